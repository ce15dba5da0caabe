// KavDatenTypen: the record type ids (record Typ and GetTyp) of the panel's display parts and line functions.
//
// The compiler and the reconstruction tell the records apart by these numbers; they are fixed.
#pragma once

namespace NobexKavFkt {

// Side record: continues the parameters of its owner (Parent) and is reached through the owner's Next.
constexpr int ncNebenDatensatz = 2;

// Display parts (the device model of the panel).
constexpr int ncKavDisplay = 6332;
constexpr int ncKavDisplayEbene0 = 6333;
constexpr int ncKavZeileDisplayEbene0 = 6334;
constexpr int ncKavZeileDisplayEbene1 = 6335;  // menu line of display level 1 or 2
constexpr int ncKavRaumtemperaturMessung = 6336;
constexpr int ncKavRufsystem = 6340;
constexpr int ncKavRufsystemMeldung = 6341;
constexpr int ncKavDisplayEbene1 = 6374;        // folder of display level 1
constexpr int ncKavDisplayEbene2 = 6384;        // folder of a level-2 menu
constexpr int ncKavOrdnerSoftwareModul = 6390;
constexpr int ncKavOrdnerHardwareModul = 6391;

// Line functions of a menu line and the alarm message.
constexpr int ncKavFktDatumUhrzeit = 6375;
constexpr int ncKavFktHelligkeitswert = 6376;
constexpr int ncKavFktSchalten = 6377;
constexpr int ncKavFktJalousie = 6378;
constexpr int ncKavFktZwangsfuehrung = 6379;
constexpr int ncKavFktAscii = 6380;
constexpr int ncKavFktLichtszene = 6381;
constexpr int ncKavFktZugangskontrolle = 6382;
constexpr int ncKavFktMenuepunkt = 6383;
constexpr int ncKavFktWert = 6387;
constexpr int ncKavAlarmMeldung = 6388;

} // namespace NobexKavFkt
