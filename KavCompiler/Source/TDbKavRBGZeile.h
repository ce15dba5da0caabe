// TDbKavRBGZeile: one display line of the panel as both processors' line builders and the display
// alarm builder take it - the level-0 part, the menu-line part, the line's identity and index, and the
// slots later builders fill (data point and register number, the identifier-24 object, data type,
// value code).
#pragma once

#include "AnsiString.h"

#include <cstdint>
#include <vector>

namespace NobexBasic {
struct TDatenStruktur;
}

namespace KavCompiler {

class TCompiler;

constexpr int ncKavZeileDisplayEbene0 = 6334;
constexpr int ncKavZeileDisplayEbene1 = 6335;
constexpr int ncKavSystemZeile = 6389; // the reader's own rows; no record has this type

// The highest index of a line record: 0..3 level 0, 4..15 level 1, 16..159 the level-2 pages;
// 160..239 belong to the system rows.
constexpr int nMaxZeilenIndex = 159;

// Level-0 part (record 6334).
class TDbKavRBGZeileE0
{
public:
    void Einlesen(TCompiler* pCompiler, int nHandle);

    std::int32_t nXPosText = 0;     // Param4 - 1
    std::uint8_t eZeilenFunktion = 0; // TEnumZeilenFunktion, Param5: 0 none, 1 value, 2 date, 3 time, 4 both
    std::uint8_t eArtDesWertes = 0; // Param6
    std::int32_t nXPosWert = 0;     // Param7 - 1
    std::uint8_t eZeilenHoehe = 0;  // Param8
    std::int32_t nZeilenNummer = 0; // Param9
    AnsiString sString3 = "0";
    AnsiString sTextSprache1;       // String4
    AnsiString sTextSprache2;       // String4 of the first side record
    std::int32_t nXPosDatum = 0;    // Param11 - 1
    std::int32_t nXPosUhrzeit = 0;  // Param10 - 1
    std::int32_t nVorkommastellen = 0;  // Param12
    std::int32_t nNachkommastellen = 0; // Param13
};

// Menu-line part (record 6335).
class TDbKavRBGZeileE1
{
public:
    void Einlesen(TCompiler* pCompiler, int nHandle);

    std::uint8_t eFunktion = 0;         // TEnumFunktion, Param4: 0..13
    std::int32_t nFunktionHandle = 0;   // Param5
    std::int32_t nXPosText = 0;         // Param6 - 1
    // Param8: the model keeps a byte here that it writes sign-extended and sets to 0 for a new line;
    // read as the line height.
    std::uint8_t eZeilenHoehe = 0;
    std::int32_t nZeilenNummer = 0;     // Param9
    std::uint8_t eDisplayEbene = 0;     // Param12
    // Bool4: in the model "selectable with the rotary knob"; 0 gives the line mode 0.
    std::uint8_t bZeileAktiv = 0;
    std::uint8_t bServiceZeile = 0;     // Bool5
    std::uint8_t bPasswortSchutz = 0;   // Bool6
    AnsiString sString3 = "0";
    AnsiString sTextSprache1 = "0";     // String4
    AnsiString sTextSprache2 = "0";     // String4 of the first side record
};

class TDbKavRBGZeile : public TDbKavRBGZeileE0, public TDbKavRBGZeileE1
{
public:
    // Reads the line record nHandle with its chain, gives the row its index and enters its two
    // texts into the compiler's text store at that index.
    void Einlesen(TCompiler* pCompiler, int nHandle);

    std::int32_t nParent = 0;
    std::int32_t nHandle = 0;
    std::int32_t nPosition = 0;    // Param1
    std::int32_t nZeilenIndex = 0;
    std::int32_t nTyp = 0;         // 6334, 6335 or 6389
    std::uint16_t nDatenpunktNr = 0xFFFF; // bus-side line builder: the line's data point number
    std::uint16_t nRegisterNr = 0xFFFF;   // bus-side line builder: the line register number
    std::int16_t nObjektNr24 = -1;        // bus-side line builder: number of the line's identifier-24 object
    std::uint8_t eDatentyp = 0;    // display-side line entry
    std::uint8_t eWertKennung = 0; // display-side line entry
};

// The record and its side records; a line record without side record, a missing record and a Next
// loop are findings with caption sWo.
std::vector<NobexBasic::TDatenStruktur> ZeilenKette(TCompiler* pCompiler, int nHandle, const char* sWo);

} // namespace KavCompiler
