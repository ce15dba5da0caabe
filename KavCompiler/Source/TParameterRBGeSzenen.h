// TParameterRBGeSzenen: the display processor's scenes - the delay between scene telegrams, eight
// 51-byte scene slots in the EEPROM image (output values and send mask), the texts of the scene and
// scene-output lines, the state texts of switching and blind outputs, and the settings of the scene
// outputs' data points 149 to 160.
//
// It reads the panel module's scene records (6386, sorted by scene number) and its scene function
// (6385, two side records per output) itself, by the rules of the bus side's scene readers. A scene
// number outside 1 to 8 or used twice is a finding: it has no slot of its own.
#pragma once

#include "AnsiString.h"

#include <array>
#include <cstdint>
#include <vector>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

constexpr int ncKavSzenenFunktion = 6385;
constexpr int ncKavSzene = 6386;

class TParameterRBGeSzenen
{
public:
    static constexpr int nAusgaenge = 12;
    static constexpr int nSlotGroesse = 51;

    struct tagSzenenAusgang
    {
        std::uint8_t bProzent = 0;   // Param3
        std::uint8_t bRohwert = 0;   // Param4
        std::uint8_t eJalousie = 0;  // Param5
        std::uint8_t bSenden = 0;    // Bool3
        std::uint8_t bSchaltwert = 0; // Bool4
    };
    struct tagSzene
    {
        std::int32_t nHandle = 0;
        std::int32_t nNummer = 0; // Param1
        AnsiString sTextSpr1;     // String4
        AnsiString sTextSpr2;     // String5
        std::array<tagSzenenAusgang, nAusgaenge> Ausgaenge{};
    };
    struct tagAusgang
    {
        std::uint8_t eDatentyp = 0; // 1 switching, 2 value, 3 blind
        std::uint8_t eWerteTyp = 0; // 1 percentage, 2 raw byte
        AnsiString sTextSpr1, sTextSpr2;
        std::array<AnsiString, 4> sZustand; // state 0 language 1, 2; state 1 language 1, 2
    };

    TParameterRBGeSzenen(TCompiler* pCompiler, TAsmBlock* pBlockArg, TAsmBlock* pBlockEEPROMArg,
                         TAsmBlock* pBlockDatenpunktArg, int nHandleArg);
    ~TParameterRBGeSzenen();
    TParameterRBGeSzenen(const TParameterRBGeSzenen&) = delete;
    TParameterRBGeSzenen& operator=(const TParameterRBGeSzenen&) = delete;

    void Einlesen();
    void Erstellen();
    void ErstellenSzene(const tagSzene& Szene);
    // floor(p x 2.55) with the double nearest 2.55, exactly (100 % gives 254).
    static std::uint32_t Prozentwert(std::uint8_t p);

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    TAsmBlock* BlockEEPROM = nullptr;
    int nModulHandle = 0;
    bool bGelesen = false;
    std::int32_t nVerzoegerung = 0; // Param3 of the scene function, 0.1 s
    std::array<tagAusgang, nAusgaenge> Ausgaenge{};
    std::vector<tagSzene> Szenen;
};

} // namespace KavCompiler
