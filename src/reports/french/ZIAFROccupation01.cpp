/*
 * Holds the text for the arts and crafts group's page: a description and a job list, both handed
 * to WriteFrenchGroupPage by WriteGroupPage.
 */
#include "reports/french/ZIAFrOccupation.h"

// The pieces break mid-sentence; every piece but the last ends in a space, so joined end to end
// they give one spaced paragraph.
const std::vector<std::string> TZIAFROccupation01::Description = {
    "Les personnes qui travaillent dans le domaine des ",
    "arts et de l'artisanat aiment travailler avec leurs ",
    "mains. Ils remplissent une gamme de fonctions telles ",
    "que le dessin, la sculpture, la peinture, le tissage, ",
    "et la conception de bijoux. Ordinairement ils suivent ",
    "un plan établi, mais parfois, ils réalisent des projets ",
    "qu'ils ont conçu eux-mêmes. Les personnes qui travaillent ",
    "dans ce domaine travaillent dans des studios privés, ",
    "dans des boutiques d'artisanat, et dans des entreprises ",
    "de fabrication de vêtements.",
};

// Thirteen entries, each a job title and a four-digit code joined by a vertical bar, in ascending
// code order; several titles share a code.
const std::vector<std::string> TZIAFROccupation01::Jobs = {
    "Sculpteur/sculpteure|5136",
    "Peintre à l'huile|5136",
    "Artiste|5136",
    "Tisserand/tisserande - Métiers d'arts|5244",
    "Souffleur/souffleuse de verre|5244",
    "Décorateur floral/décoratrice florale|5244",
    "Couturier/couturière|6342",
    "Bijoutier/bijoutière|6344",
    "Peintre|7294",
    "Tricoteur/tricoteuse - textiles|9442",
    "Couseur/couseuse de draperies|9446",
    "Manutentionnaire de fils|9616",
    "Aide-tricoteur/aide-tricoteuse|9616",
};

void TZIAFROccupation01::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
