/*
 * Writes the display's call records and passes the texts and data points behind them to their own
 * collectors. Erstellen calls ErstellenMeldung once per record; for a configured message that
 * hands the four lines in both languages to RBGeTexte, while the last record registers four points
 * at ParameterRBGeDatenpunkt. The bus-side RBGRufsystem supplies the first point number, so it
 * must have its number before this write phase; without one the record gets 0xFF entries.
 */
#include "TParameterRBGeRufsystem.h"

#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDbRBGeDatenpunkt.h"
#include "TFunktionen.h"
#include "TParameterRBGRufsystem.h"
#include "TParameterRBGeDatenpunkt.h"
#include "RBGeEnumFehler.h"
#include "TRBGeTexte.h"

namespace KavCompiler {

TParameterRBGeRufsystem::TParameterRBGeRufsystem(TCompiler* pCompiler, TAsmBlock* pBlockArg, int,
                                                 TParameterRBGRufsystem* pRBGRufsystemArg)
    : Compiler(pCompiler), Block(pBlockArg), RBGRufsystem(pRBGRufsystemArg)
{
}

TParameterRBGeRufsystem::~TParameterRBGeRufsystem() = default;

void TParameterRBGeRufsystem::Einlesen()
{
    CompilerLogEintrag("TParameterRBGeRufsystem::Einlesen()");
    TDbParameterRBGRufsystem::Einlesen(Compiler);
}

void TParameterRBGeRufsystem::Erstellen()
{
    CompilerLogEintrag("TParameterRBGeRufsystem::Erstellen()");
    for (int i = 0; i < nDatensaetze; ++i)
        ErstellenMeldung(i);
}

void TParameterRBGeRufsystem::ErstellenMeldung(int i)
{
    CompilerLogEintrag("TParameterRBGeRufsystem::ErstellenMeldung()");
    constexpr const char* sWo = "TParameterRBGeRufsystem::ErstellenMeldung()";
    if (i < nMaxMeldungen)
        for (int j = 0; j < 4; ++j)
            Compiler->RBGeTexte->EinlesenRufText(sTextSpr1[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)],
                                                 sTextSpr2[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)],
                                                 4 * i + j);
    std::uint8_t b0 = 0;
    if (eAkustischesSignal > 3)
        EnumNichtUnterstuetzt(sWo, "TEnumCAkustischesSignal", static_cast<std::int8_t>(eAkustischesSignal));
    TFunktionen::SetBitfeld(b0, 3, 0, eAkustischesSignal);
    TFunktionen::SetBitfeld(b0, 2, 3, 0);
    static constexpr std::uint8_t abLcd[3] = {1, 0, 2};
    // Checked before abLcd is indexed, which has three entries. Signal 3 with backlight 0 gives 3
    // | (1 << 5) = 0x23.
    if (eLcdBeleuchtung > 2)
        EnumNichtUnterstuetzt(sWo, "TEnumCLcdBeleuchtung", static_cast<std::int8_t>(eLcdBeleuchtung));
    TFunktionen::SetBitfeld(b0, 2, 5, abLcd[eLcdBeleuchtung]);
    Block->AddData(b0);
    std::uint8_t b1 = 0;
    TFunktionen::SetBitfeld(b1, 3, 0, 1);
    TFunktionen::SetBitfeld(b1, 1, 3, 0);
    Block->AddData(b1);
    const std::uint8_t r = RBGRufsystem != nullptr ? RBGRufsystem->bDatenpunktNr : 0xFF;
    if (r == 0xFF || i < nMaxMeldungen)
    {
        static constexpr std::uint8_t aKeine[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        Block->AddData(aKeine, 4);
        return;
    }
    for (int j = 0; j < 4; ++j)
    {
        // With r = 40 the lines get points 40 to 43, each registered and then named in the record.
        // Type 8 is also what the line table gives its ASCII rows.
        TDbRBGeDatenpunkt Dp;
        Dp.SetDatenpunkt(r + j, 8, 0, 0, 0, 255, 0, 1, 0, 0, 1, 0);
        Compiler->ParameterRBGeDatenpunkt->AddDatenpunkt(Dp);
        Block->AddData(static_cast<std::uint8_t>(r + j));
    }
}

} // namespace KavCompiler
