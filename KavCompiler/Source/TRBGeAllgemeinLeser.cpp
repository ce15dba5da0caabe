/*
 * Collects the panel's and display's general settings as single bytes for the builders that write
 * them out. Einlesen has Kette fetch the first panel record with its followers, then the first
 * display record with its followers, and copies from the panel's first record and the display's
 * first two. A failed lookup ends the read through CompilerFehler; by the time the display is
 * searched, the panel fields are already set.
 */
#include "TRBGeAllgemeinLeser.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TRBGeTexte.h"

#include <set>
#include <vector>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

namespace {

constexpr const char* sWo = "TDbParameterRBGAllgemein::Einlesen()";

// The record and its Next chain; a chain that returns to one of its records ends there.
std::vector<TDatenStruktur> Kette(TCompilerQuelle& Src, int nTyp, const char* sSuchfehler)
{
    TDatenStruktur Ds;
    if (!Src.Find<int>("Typ", nTyp, Ds))
        CompilerFehler(sWo, sSuchfehler);
    std::vector<TDatenStruktur> L{Ds};
    std::set<int> Gesehen{Ds.Handle};
    // The handles seen so far end a loop quietly: records 5 -> 7 -> 5 give the list 5, 7.
    // TRBGeTexte reports the same loop as an error.
    while (L.back().Next != 0 && !Gesehen.contains(L.back().Next))
    {
        if (!Src.Find<int>("Handle", L.back().Next, Ds))
            CompilerFehler(sWo, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)");
        Gesehen.insert(Ds.Handle);
        L.push_back(Ds);
    }
    return L;
}

std::uint8_t B(int n)
{
    // Keeps the low byte without a range check: 256 becomes 0 and -1 becomes 255.
    return static_cast<std::uint8_t>(n);
}

} // namespace

void EnumNichtUnterstuetzt(const char* sWo, const char* sEnum, int nWert, const std::source_location& Ort)
{
    // Ort is handed on so that the finding carries the caller's position instead of this helper's.
    CompilerFehler(sWo, "Dieses enum '"_ansi + sEnum + " = " + AnsiString(nWert) + " wird nicht unterstützt!"_ansi, Ort);
}

void TRBGeAllgemeinLeser::Einlesen(TCompiler* pCompiler)
{
    TCompilerQuelle& Src = *pCompiler->Src;
    const std::vector<TDatenStruktur> Panel =
        Kette(Src, ncKavRaumbediengeraet, "Suchfehler: Src->Find<int>(Typ, ncKavRaumbediengeraet)");
    const TDatenStruktur& P = Panel[0];
    eDatumFormat = B(P.Param4);
    eUhrzeitFormat = B(P.Param5);
    // Row i starts at Param(6 + 4 * i), so row 1 starts at Param10. The columns must keep the
    // member order of tagSignal, because the loop below fills the struct by position.
    const int aSignal[3][4] = {{P.Param6, P.Param7, P.Param8, P.Param9},
                               {P.Param10, P.Param11, P.Param12, P.Param13},
                               {P.Param14, P.Param15, P.Param16, P.Param17}};
    for (std::size_t i = 0; i < 3; ++i)
        Signale[i] = {B(aSignal[i][0]), B(aSignal[i][1]), B(aSignal[i][2]), B(aSignal[i][3])};
    bAmPm = P.Bool4;

    const std::vector<TDatenStruktur> Display =
        Kette(Src, ncKavDisplay, "Suchfehler: Src->Find<int>(Typ, ncKavDisplay)");
    const TDatenStruktur& D = Display[0];
    // The panel model always writes the continuation record; without it the settings are unknown.
    if (Display.size() < 2)
        CompilerFehler(sWo, "Display ohne Folgedatensatz (Handle " + AnsiString(D.Handle) + ")");
    const TDatenStruktur& F = Display[1];
    nDisplayHandle = D.Handle;
    eStandbyModus = B(D.Param4);
    eZeitOhneBedienung = B(D.Param6);
    eHintergrundBeleuchtung = B(D.Param7);
    eDauerLcdBeleuchtung = B(D.Param8);
    eBeleuchtungsstaerkeVorgabe = B(D.Param11);
    eKontrast = B(D.Param15);
    eAutomatischZurEbene0 = B(F.Param4);
    bLangerTastendruck = B(F.Param7);
    bServiceTastendruck = B(F.Param8);
    eEmpfindlichkeit = B(F.Param9);
    eSprachenVorgabe = B(F.Param10);
    bDrehknopfAnschlag = F.Bool4;
    eMenueEbenenAnzeige = F.Bool5;
    sDisplayPasswort = F.String3;
}

} // namespace KavCompiler
