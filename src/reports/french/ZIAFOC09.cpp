/*
 * Holds French group 9, plants and animals: a static description and sample jobs, which
 * WriteGroupPage passes to the French page writer.
 */
#include "reports/french/ZIAFOC09.h"

// Nine pieces; all but the last end in a space, so the text joins without words running together.
const std::vector<std::string> TZIAFROccupation09::Description = {
    "Les personnes qui prennent soin des plantes ou des ",
    "animaux aiment travailler dehors. Elles s'occupent des ",
    "plantes et des animaux et se servent souvent de ",
    "machines. Par exemple, sur une ferme laitière, elles ",
    "nourrissent les vaches, font la traite et nettoient ",
    "l'étable. Ces personnes travaillent sur des fermes, ",
    "dans des serres, dans la pêche, sur des terrains de ",
    "golf, en aménagement paysager et en exploitation ",
    "forestière.",
};

// Eleven entries sorted by code; 8431, 8432 and 8612 each appear twice.
const std::vector<std::string> TZIAFROccupation09::Jobs = {
    "Pêcheur/pêcheuse|8262",
    "Opérateur/opératrice de scie à chaîne|8421",
    "Ouvrier agricole/ouvrière agricole|8431",
    "Ouvrier/ouvrière de ferme laitière|8431",
    "Ouvrier/ouvrière de serre|8432",
    "Ouvrier/ouvrière de pépinière|8432",
    "Matelot de pont sur un bateau de pêche|8441",
    "Manoeuvre à la récolte|8611",
    "Ouvrier/ouvrière en aménagement paysager|8612",
    "Préposé/préposée à l'entretien d'un terrain de golf|8612",
    "Manoeuvre en exploitation forestière|8616",
};

// Passes the description first, then the jobs, as every French group page does.
void TZIAFROccupation09::WriteGroupPage() { WriteFrenchGroupPage(Description, Jobs); }
