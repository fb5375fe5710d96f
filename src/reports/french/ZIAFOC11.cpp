/*
 * Holds French group 11, transport: a static description and sample jobs, which WriteGroupPage
 * sends to the shared French page writer.
 */
#include "reports/french/ZIAFOC11.h"

// Ten pieces of one paragraph. Each piece but the last ends with a space, so nothing runs together
// when they are joined.
const std::vector<std::string> TZIAFROccupation11::Description = {
    "Les personnes qui travaillent dans le transport ",
    "conduisent des véhicules pour transporter des gens et ",
    "du matériel. Certaines conduisent de l'équipement lourd ",
    "ou travaillent sur des bateaux. Pour la plupart de ces ",
    "emplois, il faut un permis spécial ou une formation. ",
    "Ces personnes vérifient aussi leurs véhicules pour ",
    "s'assurer qu'ils sont en bon état. Elles travaillent ",
    "pour des compagnies de camionnage, des compagnies ",
    "d'autobus, des entreprises de livraison, des villes et ",
    "des entreprises de construction.",
};

// Fifteen entries sorted by code; 7512 and 7513 each appear twice. 7521 also appears in group 10's
// list, so a code is not tied to one group.
const std::vector<std::string> TZIAFROccupation11::Jobs = {
    "Mécanicien/mécanicienne de locomotive|7361",
    "Chef de train|7362",
    "Grutier/grutière|7371",
    "Conducteur/conductrice de chariot élévateur|7452",
    "Camionneur/camionneuse|7511",
    "Chauffeur/chauffeuse d'autobus|7512",
    "Chauffeur/chauffeuse d'autobus scolaire|7512",
    "Chauffeur/chauffeuse de taxi|7513",
    "Chauffeur/chauffeuse de limousine|7513",
    "Chauffeur-livreur/chauffeuse-livreuse|7514",
    "Conducteur/conductrice de bouteur|7521",
    "Opérateur/opératrice de chasse-neige|7522",
    "Matelot de pont|7532",
    "Opérateur/opératrice de traversier|7533",
    "Préposé/préposée à l'aire de trafic|7534",
};

// Writes the page from Description and Jobs, in that argument order.
void TZIAFROccupation11::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
