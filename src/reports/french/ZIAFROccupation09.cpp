/*
 * Supplies the plant and animal care group's page text, a description and a job list that
 * WriteGroupPage hands to WriteFrenchGroupPage.
 */
#include "reports/french/ZIAFrOccupation.h"

// Four sentence pieces; every piece but the last ends in a space, so concatenated they give one
// paragraph.
const std::vector<std::string> TZIAFROccupation09::Description = {
    "Les personnes qui prennent soin des plantes ou des animaux aiment travailler dehors "
    "avec les plantes et les animaux. ",
    "Elles plantent, arrosent et récoltent les cultures, nourrissent les animaux et s'en "
    "occupent, et conduisent des tracteurs et d'autres machines. ",
    "Par exemple, sur une ferme laitière, les travailleurs nourrissent les vaches, nettoient "
    "les étables et font marcher les trayeuses. ",
    "Les personnes de ce groupe travaillent sur des fermes et des ranchs, dans des serres, "
    "sur des bateaux de pêche, sur des terrains de golf, pour des entreprises d'aménagement "
    "paysager et dans des camps forestiers.",
};

// Eighteen entries, each a title, a vertical bar and a four-digit code, in ascending code order;
// 6563, 8432 and 8612 carry two titles each and 8431 three. The list begins with 3213 and then
// jumps to the 65xx and 8xxx codes.
const std::vector<std::string> TZIAFROccupation09::Jobs = {
    "Technicien/technicienne vétérinaire|3213",
    "Toiletteur/toiletteuse de chiens|6563",
    "Préposé/préposée de chenil|6563",
    "Surveillant/surveillante de ferme|8252",
    "Pêcheur/pêcheuse|8262",
    "Opérateur/opératrice de scie à chaîne|8421",
    "Planteur/planteuse d'arbres|8422",
    "Ouvrier agricole/ouvrière agricole|8431",
    "Ouvrier/ouvrière de ferme laitière|8431",
    "Ouvrier/ouvrière de ranch|8431",
    "Ouvrier/ouvrière de pépinière|8432",
    "Ouvrier/ouvrière de serre|8432",
    "Matelot de pont sur un bateau de pêche|8441",
    "Manoeuvre à la récolte|8611",
    "Manoeuvre en aménagement paysager|8612",
    "Ouvrier/ouvrière de terrain de golf|8612",
    "Aide de pisciculture|8613",
    "Manoeuvre en exploitation forestière|8616",
};

void TZIAFROccupation09::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
