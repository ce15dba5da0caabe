// VkTexte: the user-interface texts of the logic-gate module (German, Windows-1252), by text id.
//
// The ids 16400 to 16436 are the module's; the module host and the reconstruction use some of them
// (the names of new objects, the limit messages). 16427 and 16428 are kept although nothing shows them.
#pragma once

#include "AnsiString.h"

namespace NobexModulVk {

enum TEnumVkText
{
    vkVerhaltenSperr0Freigegeben = 16400,
    vkVerhaltenSperr1Freigegeben = 16401,
    vkAenderungDesAusgangs = 16402,
    vkArtDerVerknuepfung = 16403,
    vkFiltern = 16404,
    vkBezeichnung = 16405,
    vkSendenBei = 16406,
    vkSperrobjektVorhanden = 16407,
    vkVerhaltenAusgang = 16408,
    vkVerhaltenEingang = 16409,
    vkVerhaltenSperrobjekt = 16410,
    vkLogikgatter = 16411,
    vkAusgang = 16412,
    vkEingang = 16413,
    vkInvertiert = 16414,
    vkNormal = 16415,
    vkEingangNichtLoeschbar = 16416,
    vkMaxLogikgatter = 16417,
    vkMaxAusgaenge = 16418,
    vkMaxEingaenge = 16419,
    vkXor = 16420,
    vkExclusivOder = 16421,
    vkJedemEingangsereignis = 16422,
    vkNein = 16423,
    vkNur0Telegramme = 16424,
    vkNur1Telegramme = 16425,
    vkFunktionEingang = 16426,
    vkAusgangsobjekt = 16427,
    vkEingangsobjekt = 16428,
    vkSperrobjekt = 16429,
    vkOderSuffix = 16430,
    vkOder = 16431,
    vkUndSuffix = 16432,
    vkUnd = 16433,
    vkFunktionAusgang = 16434,
    vkNichtUmbenannt = 16435,
    vkFehler = 16436
};

// The text of an id; "" for an id that is no text of the module.
const AnsiString& GetVkText(int nTextId);

} // namespace NobexModulVk
