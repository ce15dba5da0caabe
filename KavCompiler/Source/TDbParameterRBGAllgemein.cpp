// TDbParameterRBGAllgemein: reading the panel and display records.
#include "TDbParameterRBGAllgemein.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDbKavRBGZeile.h"
#include "TRBGeTexte.h"

#include <set>
#include <vector>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

namespace {

// Copies the settings of the panel and of its display from the model into one object. Each of the
// two is found by record type and followed along its Next chain by a common helper, which reports
// missing records and loops. The panel part uses the first record and the wanted driver
// descriptor; the display part needs its first record and the continuation behind it. This caption
// is shared so that the helper's errors name the reading method.
constexpr const char* sWo = "TDbParameterRBGAllgemein::Einlesen()";

std::uint8_t Byte(std::int32_t n)
{
    // Parameters are 32 bits wide and the settings one byte, so higher bits are dropped: 257
    // becomes 1.
    return static_cast<std::uint8_t>(n & 0xFF);
}

std::vector<TDatenStruktur> Kette(TCompilerQuelle& Src, int nTyp, const char* sBefund)
{
    TDatenStruktur Ds;
    // The start record is searched by type alone, without a module handle, so the caller cannot
    // choose among several records of that type.
    if (!Src.Find<int>("Typ", nTyp, Ds))
        CompilerFehler(sWo, sBefund);
    std::vector<TDatenStruktur> L{Ds};
    // The start handle is entered at once so that a chain leading back to its beginning is
    // noticed: for 10, 11, 10 the second 10 is refused. Without this set such a chain would never
    // reach Next = 0 and the loop would not end.
    std::set<int> Gesehen{Ds.Handle};
    while (Ds.Next != 0)
    {
        if (!Src.Find<int>("Handle", Ds.Next, Ds))
            CompilerFehler(sWo, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)");
        if (!Gesehen.insert(Ds.Handle).second)
            CompilerFehler(sWo, "Schleife in der Next-Kette: der Datensatz mit dem Handle " + AnsiString(Ds.Handle) +
                                    " kommt zweimal vor");
        L.push_back(Ds);
    }
    return L;
}

} // namespace

void TDbParameterRBGAllgemein::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbParameterRBGAllgemein::Einlesen()");
    TCompilerQuelle& Src = *pCompiler->Src;
    const auto P = Kette(Src, ncKavRaumbediengeraet, "Suchfehler: Src->Find<int>(Typ, ncKavRaumbediengeraet)");
    // Index 0 always exists, because the helper puts the start record in the list before following
    // the chain. Later records of the panel chain are not evaluated, but a break or loop among
    // them still stops the reading.
    const TDatenStruktur& R = P[0];
    nParentRBG = R.Parent;
    nHandleRBG = R.Handle;
    tagModulTreiberInfo Descriptor;
    // The descriptor bytes are numbered differently from the driver row: bKennung goes to
    // bDescriptorByte2 here, but to bDescriptorByte1 in TDbKavModulTreiber.
    pCompiler->GetSollModulTreiberDescriptor(wModulTypRaumbediengeraet, Descriptor);
    wModulTyp = Descriptor.wModulTyp;
    bDescriptorByte2 = Descriptor.bKennung;
    bDescriptorByte3 = Descriptor.bVersion;
    eDatumFormat = Byte(R.Param4);
    eUhrzeitFormat = Byte(R.Param5);
    const std::int32_t aSignal[12] = {R.Param6,  R.Param7,  R.Param8,  R.Param9,  R.Param10, R.Param11,
                                      R.Param12, R.Param13, R.Param14, R.Param15, R.Param16, R.Param17};
    // Spreads the twelve parameters over three groups of four: i = 5, which is Param11, lands in
    // bSignal[1][1].
    for (int i = 0; i < 12; ++i)
        bSignal[i / 4][i % 4] = Byte(aSignal[i]);
    bAmPmAnzeige = R.Bool4;
    bDatumUhrzeitAnfordern = R.Bool5;
    bBool6RBG = R.Bool6;

    const auto D = Kette(Src, ncKavDisplay, "Suchfehler: Src->Find<int>(Typ, ncKavDisplay)");
    const TDatenStruktur& Dsp = D[0];
    nParentDisplay = Dsp.Parent;
    nHandleDisplay = Dsp.Handle;
    eStandbyModus = Byte(Dsp.Param4);
    ePolFreigabeStandby = Byte(Dsp.Param5);
    eZeitOhneBedienung = Byte(Dsp.Param6);
    eHintergrundBeleuchtung = Byte(Dsp.Param7);
    eDauerLcdBeleuchtung = Byte(Dsp.Param8);
    ePolFreigabeBeleuchtung = Byte(Dsp.Param9);
    ePolSchaltenBeleuchtung = Byte(Dsp.Param10);
    eBeleuchtungsstaerkeVorgabe = Byte(Dsp.Param11);
    eDatenformatStaerke = Byte(Dsp.Param12);
    ePolSchaltenStaerke = Byte(Dsp.Param13);
    bBeleuchtungsstaerke = Byte(Dsp.Param14);
    eKontrast = Byte(Dsp.Param15);
    ePolSymbolHaus = Byte(Dsp.Param16);
    ePolSymbolInnen = Byte(Dsp.Param17);
    ePolSymbolAussen = Byte(Dsp.Param18);
    ePolSymbolLuefter = Byte(Dsp.Param19);
    bObjFreigabeBeleuchtung = Dsp.Bool4;
    bObjStaerke = Dsp.Bool5;
    bObjSymbolHaus = Dsp.Bool6;
    bObjSymbolInnen = Dsp.Bool7;
    bObjSymbolAussen = Dsp.Bool8;
    bObjSymbolLuefter = Dsp.Bool9;
    bObjWertLuefter = Dsp.Bool10;
    // The model writes the continuation record with every display record.
    if (D.size() < 2)
        CompilerFehler(sWo, "Datensatz ohne Folgedatensatz: Handle " + AnsiString(Dsp.Handle));
    // From here on the parameter numbers refer to the continuation record. Param4 to Param11 occur
    // in both records with different meanings, so Dsp and F must not be mixed up.
    const TDatenStruktur& F = D[1];
    eAutomatischZurEbene0 = Byte(F.Param4);
    eDrehknopfBeleuchtung = Byte(F.Param5);
    ePolDrehknopfBeleuchtung = Byte(F.Param6);
    bZeitLangerTastendruck = Byte(F.Param7);
    bZeitServiceModus = Byte(F.Param8);
    eEmpfindlichkeitDrehknopf = Byte(F.Param9);
    eSprachenVorgabe = Byte(F.Param10);
    ePolSprachauswahl = Byte(F.Param11);
    bDrehknopfAnschlag = F.Bool4;
    eMenueEbenenAnzeige = F.Bool5;
    bObjSprachauswahl = F.Bool6;
    bObjPasswortAufheben = F.Bool7;
    bObjPasswortAenderung = F.Bool8;
    sPasswort = F.String3;
    bSymboleReglerStatus = Byte(F.Param12);
    eSymboleReglerBetriebsart = Byte(F.Param13);
}

} // namespace KavCompiler
