// TDbParameterLichtszenen: reading the scene function and the scenes.
#include "TDbParameterLichtszenen.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDatensatzKette.h"
#include "TDbFkt.h"

#include <algorithm>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

namespace {

// Reads a panel's scene function and its scenes from the records below the panel module. A shared
// helper picks the handles by record type and child list; the function then unpacks its side
// records in pairs, while each scene unpacks one side record per output. The scenes are sorted by
// number after reading, and the separate number check relies on that order, so it must run after
// Einlesen.
constexpr int ncKavSzenenFunktion = 6385;
constexpr int ncKavSzene = 6386;

// Keeps the low eight bits: 300 becomes 44 and -1 becomes 255.
std::uint8_t Byte(std::int32_t n)
{
    return static_cast<std::uint8_t>(n & 0xFF);
}

// The handles of the records of that type below the panel module, in walking order.
std::vector<int> PanelSaetze(TCompiler* pCompiler, int nModulHandle, int nTyp, const char* sWo)
{
    // The binary search below needs this list in ascending order; an unsorted list would silently
    // lose records.
    const std::vector<std::int32_t>& Kinder = PanelKinder(pCompiler, nModulHandle, sWo);
    std::vector<int> Handles;
    // The walk moves the position in Src itself, so callers get finished handles and start their
    // own lookups only after it has ended.
    for (const TDatenStruktur* pDs = pCompiler->Src->GetFirst(); pDs != nullptr; pDs = pCompiler->Src->GetNext())
        if (pDs->Typ == nTyp && std::binary_search(Kinder.begin(), Kinder.end(), pDs->Handle))
            Handles.push_back(pDs->Handle);
    return Handles;
}

} // namespace

void TDbParameterRBGLichtszFkt::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbParameterRBGLichtszFkt::Einlesen()");
    constexpr const char* sWo = "TDbParameterRBGLichtszFkt::Einlesen()";
    const std::vector<int> Handles = PanelSaetze(pCompiler, nModulHandle, ncKavSzenenFunktion, sWo);
    // A panel without a scene function is no error; the fields keep their defaults.
    if (Handles.empty())
        return;
    // Only the first scene function in walking order counts; further ones are ignored.
    const std::vector<TDatenStruktur> Kette = TDatensatzKette::Lesen(pCompiler, Handles.front(), sWo);
    const TDatenStruktur& R = Kette[0];
    nParent = R.Parent;
    nHandle = R.Handle;
    nVerzoegerungszeit = R.Param3;
    eLichtszenenFunktion = R.Bool4;
    const std::size_t nNeben = Kette.size() - 1;
    if (nNeben > 2 * nMaxAusgaenge)
        CompilerFehler(sWo, "Zu viele Ausgänge für die Lichtszenenfkt"_ansi);
    // Each step takes a pair: k = 1 fills output 0, k = 3 output 1, and k = 23 the last one, 11.
    // With five side records k = 5 fails the test 6 <= 5, so B is never read past the end.
    for (std::size_t k = 1; k + 1 <= nNeben; k += 2)
    {
        const TDatenStruktur& A = Kette[k];
        const TDatenStruktur& B = Kette[k + 1];
        TAusgang& a = Ausgang[(k - 1) / 2];
        a.eDatentypAusgang = Byte(A.Param4);
        a.eWerteTyp = Byte(A.Param5);
        a.sTextSprache1 = A.String2;
        a.sTextSprache2 = A.String3;
        a.sAbbildung0Sprache1 = B.String2;
        a.sAbbildung0Sprache2 = B.String3;
        a.sAbbildung1Sprache1 = B.String4;
        a.sAbbildung1Sprache2 = B.String5;
    }
}

void TDbParameterRBGLichtszene::Einlesen(TCompiler* pCompiler, int nSrcHandle)
{
    CompilerLogEintrag("TDbParameterRBGLichtszene::Einlesen()");
    constexpr const char* sWo = "TDbParameterRBGLichtszene::Einlesen()";
    TDatenStruktur Ds;
    if (!pCompiler->Src->Find<int>("Handle", nSrcHandle, Ds))
        CompilerFehler(sWo, "Suchfehler: Src->Find<int>(Typ, nSrcHandle)");
    const std::vector<TDatenStruktur> Kette = TDatensatzKette::Lesen(pCompiler, nSrcHandle, sWo);
    const TDatenStruktur& R = Kette[0];
    nParent = R.Parent;
    nHandle = R.Handle;
    nSzenenNummer = R.Param1;
    ePolaritaetObjekt = Byte(R.Param4);
    eSzenenabrufUeberObjekt = R.Bool4;
    sString3 = R.String3;
    sTextSprache1 = R.String4;
    sTextSprache2 = R.String5;
    // Both limits are needed: a short chain leaves the remaining outputs at zero, and a long one
    // must not write past the twelfth.
    for (std::size_t j = 1; j < Kette.size() && j <= Ausgaenge.size(); ++j)
    {
        const TDatenStruktur& N = Kette[j];
        tagSzenenAusgangWert& w = Ausgaenge[j - 1];
        w.nProzentwert = Byte(N.Param3);
        w.nWert = Byte(N.Param4);
        w.eJalousiePosition = Byte(N.Param5);
        w.eAusgangSenden = N.Bool3;
        w.eEinAus = N.Bool4;
    }
}

void TDbParameterLichtszenen::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbParameterLichtszenen::Einlesen()");
    const std::vector<int> Handles =
        PanelSaetze(pCompiler, nModulHandle, ncKavSzene, "TDbParameterLichtszenen::Einlesen()");
    nAnzahlSzenen = static_cast<std::int32_t>(Handles.size());
    for (int h : Handles)
    {
        TDbParameterRBGLichtszene Szene;
        Szene.Einlesen(pCompiler, h);
        Lichtszenen.push_back(Szene);
    }
    // Sorting puts equal numbers side by side for SzenenNummernPruefen; being stable, it keeps
    // scenes with the same number in reading order.
    std::stable_sort(Lichtszenen.begin(), Lichtszenen.end(),
                     [](const TDbParameterRBGLichtszene& a, const TDbParameterRBGLichtszene& b) {
                         return a.nSzenenNummer < b.nSzenenNummer;
                     });
}

// The default argument for Ort is evaluated at the call, so the error names the calling builder's
// position rather than this method. An empty scene list passes.
void TDbParameterLichtszenen::SzenenNummernPruefen(const AnsiString& sWo, const std::source_location& Ort) const
{
    CompilerLogEintrag("TDbParameterLichtszenen::SzenenNummernPruefen()");
    // The rows are sorted by number, so a number used twice stands next to itself.
    for (std::size_t i = 0; i < Lichtszenen.size(); ++i)
    {
        // The range is tested before the duplicate. For the numbers 1, 3, 3 the third row equals
        // its predecessor and is reported; the first row has no predecessor, hence the test i > 0.
        const std::int32_t s = Lichtszenen[i].nSzenenNummer;
        if (s < 1 || s > 8)
            CompilerFehler(sWo, "Ungültige Lichtszenennummer: "_ansi + AnsiString(s), Ort);
        if (i > 0 && s == Lichtszenen[i - 1].nSzenenNummer)
            CompilerFehler(sWo, "Lichtszenennummer mehrfach vergeben: "_ansi + AnsiString(s), Ort);
    }
}

} // namespace KavCompiler
