// TDbParameterRBGDisplayEbene0: reader of the panel module's level-0 display record (line
// arrangement, master function, symbols, background picture name), each field as its low byte.
// Base of the background-image builder and of the bus-side general-parameter builder.
#pragma once

#include "AnsiString.h"

#include <cstdint>

namespace KavCompiler {

class TCompiler;

constexpr int ncKavDisplayEbene0 = 6333;

class TDbParameterRBGDisplayEbene0
{
public:
    explicit TDbParameterRBGDisplayEbene0(std::int32_t nModulHandleArg);

    // The first level-0 display record below the panel module, in the records' order; its chain of
    // continuation records must be complete, and a chain that returns to one of its records is a
    // finding naming the record met twice.
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nParentEbene0 = 0;
    std::int32_t nHandleEbene0 = 0;
    std::int32_t nModulHandle = 0;
    std::uint8_t eZeilenAnordnung = 0;      // Param4
    std::uint8_t eMasterDatenformat = 0;    // Param8: 0 switching 1 bit, 1 value 1 byte
    std::uint8_t bMasterWert = 0;           // Param9
    std::uint8_t bPasswortBeimVerlassen = 0; // Bool4
    std::uint8_t bMasterFunktion = 0;       // Bool5
    std::uint8_t bMasterSchaltwert = 0;     // Bool6
    std::uint8_t bSymbolHaus = 0;           // Bool7
    std::uint8_t bSymbolInnenTemperatur = 0; // Bool8
    std::uint8_t bSymbolAussenTemperatur = 0; // Bool9
    AnsiString sHintergrundBild = "0";      // String3
};

} // namespace KavCompiler
