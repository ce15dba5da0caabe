// TDbParameterRBGAllgemein: the panel record and the display record with its first continuation
// record, copied into members for the general block and the display processor's knob, buzzer,
// display, presentation and password builders. Param fields are kept as their low byte.
#pragma once

#include "AnsiString.h"

#include <cstdint>

namespace KavCompiler {

class TCompiler;

class TDbParameterRBGAllgemein
{
public:
    // Fails (box, E_ErrorStr) without a panel or display record, on a broken chain, and without
    // the display's continuation record, which the model always writes.
    void Einlesen(TCompiler* pCompiler);

    // Panel record (6331).
    std::int32_t nParentRBG = 0;
    std::int32_t nHandleRBG = 0;
    std::uint16_t wModulTyp = 0;       // wanted driver descriptor of 0x43: type word
    std::uint8_t bDescriptorByte2 = 0; // the byte after it
    std::uint8_t bDescriptorByte3 = 0; // the next byte
    std::uint16_t wRegisterIndex = 0;  // set by the general builder
    std::uint8_t bReserviert = 0;
    std::uint8_t eDatumFormat = 0;     // Param4
    std::uint8_t eUhrzeitFormat = 0;   // Param5
    std::uint8_t bSignal[3][4] = {};   // Param6..17: pitch, volume, duration, pause of signals 1..3
    std::uint8_t bAmPmAnzeige = 0;     // Bool4
    std::uint8_t bDatumUhrzeitAnfordern = 0; // Bool5
    std::uint8_t bBool6RBG = 0;        // Bool6
    // Display record (6332).
    std::int32_t nParentDisplay = 0;
    std::int32_t nHandleDisplay = 0;
    std::uint8_t eStandbyModus = 0;            // Param4
    std::uint8_t ePolFreigabeStandby = 0;      // Param5
    std::uint8_t eZeitOhneBedienung = 0;       // Param6
    std::uint8_t eHintergrundBeleuchtung = 0;  // Param7
    std::uint8_t eDauerLcdBeleuchtung = 0;     // Param8
    std::uint8_t ePolFreigabeBeleuchtung = 0;  // Param9
    std::uint8_t ePolSchaltenBeleuchtung = 0;  // Param10
    std::uint8_t eBeleuchtungsstaerkeVorgabe = 0; // Param11
    std::uint8_t eDatenformatStaerke = 0;      // Param12
    std::uint8_t ePolSchaltenStaerke = 0;      // Param13
    std::uint8_t bBeleuchtungsstaerke = 0;     // Param14
    std::uint8_t eKontrast = 0;                // Param15
    std::uint8_t ePolSymbolHaus = 0;           // Param16
    std::uint8_t ePolSymbolInnen = 0;          // Param17
    std::uint8_t ePolSymbolAussen = 0;         // Param18
    std::uint8_t ePolSymbolLuefter = 0;        // Param19
    std::uint8_t bObjFreigabeBeleuchtung = 0;  // Bool4
    std::uint8_t bObjStaerke = 0;              // Bool5
    std::uint8_t bObjSymbolHaus = 0;           // Bool6
    std::uint8_t bObjSymbolInnen = 0;          // Bool7
    std::uint8_t bObjSymbolAussen = 0;         // Bool8
    std::uint8_t bObjSymbolLuefter = 0;        // Bool9
    std::uint8_t bObjWertLuefter = 0;          // Bool10
    // First continuation record of the display record.
    std::uint8_t eAutomatischZurEbene0 = 0;    // Param4
    std::uint8_t eDrehknopfBeleuchtung = 0;    // Param5
    std::uint8_t ePolDrehknopfBeleuchtung = 0; // Param6
    std::uint8_t bZeitLangerTastendruck = 0;   // Param7, 0.1 s
    std::uint8_t bZeitServiceModus = 0;        // Param8, 0.1 s
    std::uint8_t eEmpfindlichkeitDrehknopf = 0; // Param9
    std::uint8_t eSprachenVorgabe = 0;         // Param10
    std::uint8_t ePolSprachauswahl = 0;        // Param11
    std::uint8_t bDrehknopfAnschlag = 0;       // Bool4
    std::uint8_t eMenueEbenenAnzeige = 0;      // Bool5
    std::uint8_t bObjSprachauswahl = 0;        // Bool6
    std::uint8_t bObjPasswortAufheben = 0;     // Bool7
    std::uint8_t bObjPasswortAenderung = 0;    // Bool8
    AnsiString sPasswort;                      // String3
    std::uint8_t bSymboleReglerStatus = 0;     // Param12
    std::uint8_t eSymboleReglerBetriebsart = 0; // Param13: 0 controller general, 1 Standard
};

} // namespace KavCompiler
