// TRBGeAllgemeinLeser: the fields of the panel record and of the display record with its first
// continuation record that the display processor's knob, buzzer, display, presentation and
// password blocks take, each Param and Bool field as its low byte.
//
// It stands in for the bus side's panel-record reader, whose fields these are, until the two are
// one class; it reads the records by the same rules (first record of each type in the records'
// order, the whole Next chain followed, a broken link a finding).
#pragma once

#include "AnsiString.h"

#include <array>
#include <cstdint>
#include <source_location>

namespace KavCompiler {

class TCompiler;

class TRBGeAllgemeinLeser
{
public:
    void Einlesen(TCompiler* pCompiler);

    // One buzzer signal of the panel record.
    struct tagSignal
    {
        std::uint8_t eTonhoehe = 0;
        std::uint8_t eLautstaerke = 0;
        std::uint8_t bTondauer = 0;
        std::uint8_t bTonpause = 0;
    };

    // Panel record.
    std::uint8_t eDatumFormat = 0;    // Param4
    std::uint8_t eUhrzeitFormat = 0;  // Param5
    std::array<tagSignal, 3> Signale{}; // Param6 to Param17
    std::uint8_t bAmPm = 0;           // Bool4
    // Display record.
    std::int32_t nDisplayHandle = 0;
    std::uint8_t eStandbyModus = 0;         // Param4
    std::uint8_t eZeitOhneBedienung = 0;    // Param6
    std::uint8_t eHintergrundBeleuchtung = 0; // Param7
    std::uint8_t eDauerLcdBeleuchtung = 0;  // Param8
    std::uint8_t eBeleuchtungsstaerkeVorgabe = 0; // Param11
    std::uint8_t eKontrast = 0;             // Param15
    // First continuation record of the display record.
    std::uint8_t eAutomatischZurEbene0 = 0; // Param4
    std::uint8_t bLangerTastendruck = 0;    // Param7, 0.1 s
    std::uint8_t bServiceTastendruck = 0;   // Param8, 0.1 s
    std::uint8_t eEmpfindlichkeit = 0;      // Param9
    std::uint8_t eSprachenVorgabe = 0;      // Param10
    std::uint8_t bDrehknopfAnschlag = 0;    // Bool4
    std::uint8_t eMenueEbenenAnzeige = 0;   // Bool5
    AnsiString sDisplayPasswort;            // String3
};

// "Dieses enum '" + name + " = " + value + " wird nicht unterstützt!" through the error convention
// (the quote opened before the name stays open, as the system writes it).
[[noreturn]] void EnumNichtUnterstuetzt(const char* sWo, const char* sEnum, int nWert,
                                        const std::source_location& Ort = std::source_location::current());

} // namespace KavCompiler
