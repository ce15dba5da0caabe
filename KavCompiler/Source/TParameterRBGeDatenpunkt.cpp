// TParameterRBGeDatenpunkt: number counter, collection and the data point block.
#include "TParameterRBGeDatenpunkt.h"

#include "CompilerFehler.h"
#include "RBGeEnumFehler.h"
#include "CompilerTexte.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"

#include <algorithm>

namespace KavCompiler {

namespace {

// Shared by Ziehen and AddDatenpunkt, so running out of numbers and running out of records show
// the same text.
AnsiString ZuVieleDatenpunkte()
{
    return CompilerText(21126) + "\r\n\r\n" + CompilerText(21127) + "\r\n";
}

} // namespace

TParameterRBGeDatenpunkt::TParameterRBGeDatenpunkt(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), nHandle(nHandleArg)
{
}

TParameterRBGeDatenpunkt::~TParameterRBGeDatenpunkt() = default;

void TParameterRBGeDatenpunkt::Einlesen()
{
    CompilerLogEintrag("TParameterRBGeDatenpunkt::Einlesen()");
}

std::uint16_t TParameterRBGeDatenpunkt::Ziehen(int nAnzahl)
{
    CompilerLogEintrag("TParameterRBGeDatenpunkt::Ziehen()");
    // Tests the last number of the requested run before the counter moves. Four numbers from 145
    // end at 148 and pass; four from 146 would end at 149 and fail.
    if (nNaechsterIndex + nAnzahl - 1 > nMaxGezogen)
        CompilerFehler("TParameterRBGeDatenpunkt::Ziehen()", ZuVieleDatenpunkte());
    const std::uint16_t wErster = nNaechsterIndex;
    // nAnzahl is the parameter here and hides the member of the same name, which counts added
    // points and is untouched by drawing.
    nNaechsterIndex = static_cast<std::uint16_t>(nNaechsterIndex + nAnzahl);
    return wErster;
}

void TParameterRBGeDatenpunkt::AddDatenpunkt(const TDbRBGeDatenpunkt& Datenpunkt)
{
    CompilerLogEintrag("TParameterRBGeDatenpunkt::AddDatenpunkt()");
    // Points may arrive in any number order, since Erstellen sorts them. The limit below is on how
    // many points are added; their numbers are not checked until Erstellen.
    Datenpunkte.push_back(Datenpunkt);
    ++nAnzahl;
    if (nAnzahl > nMaxDatenpunkte)
        CompilerFehler("TParameterRBGeDatenpunkt::AddDatenpunkt()", ZuVieleDatenpunkte());
}

void TParameterRBGeDatenpunkt::Erstellen()
{
    CompilerLogEintrag("TParameterRBGeDatenpunkt::Erstellen()");
    // Sorting a copy leaves Datenpunkte in the order of adding.
    std::vector<TDbRBGeDatenpunkt> Sortiert = Datenpunkte;
    std::stable_sort(Sortiert.begin(), Sortiert.end(),
                     [](const TDbRBGeDatenpunkt& a, const TDbRBGeDatenpunkt& b) { return a.nIndex < b.nIndex; });
    // Counts records written, zero records included, and so equals the number of the last record
    // in the block.
    int nGeschrieben = 0;
    for (const TDbRBGeDatenpunkt& Punkt : Sortiert)
    {
        // A number above 180 is passed over without a finding; after the sort, the points behind
        // it are above 180 too.
        if (Punkt.nIndex > nMaxDatenpunkte)
            continue;
        // A number below 1 or one already written has no place in the table: two builders would
        // share a record, and the gap before it would be negative.
        if (Punkt.nIndex <= nGeschrieben)
            CompilerFehler("TParameterRBGeDatenpunkt::Erstellen()",
                           "Datenpunktnummer mehrfach vergeben oder ungültig: "_ansi + AnsiString(Punkt.nIndex));
        // With points 1, 2 and 5, two records are written when 5 comes up: 5 - 1 - 2 = 2 missing
        // records, or 52 zero bytes, so that point 5 lands in the fifth place.
        const int nLuecke = Punkt.nIndex - 1 - nGeschrieben;
        if (nLuecke != 0)
        {
            const std::vector<std::uint8_t> aNullen(static_cast<std::size_t>(nLuecke * nRecordLaenge), 0);
            Block->AddData(aNullen.data(), static_cast<std::uint32_t>(aNullen.size()));
            nGeschrieben += nLuecke;
        }
        ErstellenDatenpunkt(Punkt);
        // Nothing is filled in after the last point, so the block reaches its full 180 records
        // only through a point numbered 180.
        ++nGeschrieben;
    }
}

void TParameterRBGeDatenpunkt::ErstellenDatenpunkt(const TDbRBGeDatenpunkt& Punkt)
{
    CompilerLogEintrag("TParameterRBGeDatenpunkt::ErstellenDatenpunkt()");
    Block->AddData(Punkt.eDatentyp);
    if (Punkt.eDatentyp == 0)
    {
        // Type 0 uses the four bytes after the type for a 24-bit text address, low byte first, and
        // the highest text index. Address 0x012345 goes out as 45 23 01.
        Block->AddData(static_cast<std::uint8_t>(Punkt.nTextAdresse & 0xFF));
        Block->AddData(static_cast<std::uint8_t>((Punkt.nTextAdresse >> 8) & 0xFF));
        Block->AddData(static_cast<std::uint8_t>((Punkt.nTextAdresse >> 16) & 0xFF));
        Block->AddData(Punkt.nMaxTextIndex);
    }
    else if ((Punkt.eDatentyp >= 1 && Punkt.eDatentyp <= 8) || Punkt.eDatentyp == 255)
        Block->AddData(Punkt.nMinimum);
    else
        EnumNichtUnterstuetzt("TParameterRBGeDatenpunkt::ErstellenDatenpunkt()", "TEnumDatentyp",
                              static_cast<int>(Punkt.eDatentyp));
    // From here the layout is the same for all types. Both forms above must take up equal space,
    // because the gap calculation counts on nRecordLaenge bytes per record.
    Block->AddData(Punkt.nMaximum);
    Block->AddData(Punkt.fOffset);
    Block->AddData(Punkt.fFaktor);
    // Two four-bit values share the byte: low part 1 and high part 2 give 0x21.
    std::uint8_t bFlags = 0;
    TFunktionen::SetBitfeld(bFlags, 4, 0, Punkt.nFlagsLow);
    TFunktionen::SetBitfeld(bFlags, 4, 4, Punkt.nFlagsHigh);
    Block->AddData(bFlags);
    Block->AddData(Punkt.fSchritt1);
    Block->AddData(Punkt.fSchritt2);
}

} // namespace KavCompiler
