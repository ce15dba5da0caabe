// SzTypen: the record type ids of the scene module's objects and the communication-object
// identifiers they own.
#pragma once

namespace NobexModulSz {

constexpr int ncKavSzenenFunktion = 6385; // TSzenenFunktion
constexpr int ncKavSzene = 6386;          // TSzene

// Identifiers of the communication objects (unique per owner).
constexpr int ncIdSzenenabruf = 16;           // a scene's call object
constexpr int ncIdNebenstellenEingang = 20;   // the scene function's scene-extension input
constexpr int ncIdAusgangSchalten = 146;      // + output number 1..12
constexpr int ncIdAusgangWert = 159;          // + output number
constexpr int ncIdAusgangJalousie = 172;      // + output number

constexpr int ncAnzahlAusgaenge = 12;
constexpr int ncMaxSzenen = 8;

} // namespace NobexModulSz
