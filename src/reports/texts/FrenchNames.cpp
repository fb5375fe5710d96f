/*
 * Defines the two French name tables that the header declares, each holding 12 entries: the scale
 * names first, then the occupational group names. The scale names are the short labels the profile
 * graph prints. The group names are the longer forms that give both the masculine and feminine
 * word for workers.
 */
#include "reports/texts/FrenchNames.h"

// Exactly 12 names must be listed here: a thirteenth is a compile error, and too few would leave
// the trailing entries as null pointers.
const std::array<const char*, 12> FrenchScaleNames = {"Arts et artisanat",
                                                      "Vente",
                                                      "Bureau",
                                                      "Services de sécurité",
                                                      "Services alimentaires",
                                                      "Services personnels",
                                                      "Services de santé",
                                                      "Services généraux",
                                                      "Soin de plantes ou d'animaux",
                                                      "Construction",
                                                      "Transportation",
                                                      "Mécanique"};

// Group 1 is spelled "Travaileurs" as on the printed reports.
const std::array<const char*, 12> FrenchGroupNames = {"Travaileurs/travailleuses en art et artisanat",
                                                      "Professions de la vente",
                                                      "Travailleurs/travailleuses de bureau général",
                                                      "Travailleurs/travailleuses en services de protection",
                                                      "Travailleurs/travailleuses en services alimentaires",
                                                      "Travailleurs/travailleuses en services personnels",
                                                      "Travailleurs/travailleuses en services de la santé",
                                                      "Travailleurs/travailleuses en services généraux",
                                                      "Soins de plantes ou d'animaux",
                                                      "Travailleurs/travailleuses en construction",
                                                      "Travailleurs/travailleuses en transportation",
                                                      "Professions de l'assemblage et de la réparation"};
