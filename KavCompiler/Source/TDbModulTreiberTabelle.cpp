// TDbModulTreiberTabelle: reading the module drivers.
#include "TDbModulTreiberTabelle.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDatensatzKette.h"
#include "TEts2Cdi.h"
#include "TKavZielsystem.h"

#include <memory>
#include "KavKonstanten.h"

namespace KavCompiler {

using namespace KavKonstanten;

using NobexBasic::TDatenStruktur;

// Builds the list of module drivers in two passes. The table first copies the matching records and
// counts them, then sets the number of wanted descriptors in the compiler and lets each row look
// up its own descriptor by module type. The collecting order fixes the row order: controllers,
// panels, logic gates, then at most one push-button entry. Without a push-button record, a
// comparison with the driver in the device decides whether an entry with Handle -1 takes its
// place.
void TDbKavModulTreiber::Einlesen(TCompiler* pCompiler, TDatenStruktur Ds)
{
    CompilerLogEintrag("TDbKavModulTreiber::Einlesen()");
    // A record with a handle, 0 included, is read again through its chain and only the front is
    // kept. A placeholder has no record to find, so its Handle of -1 must bypass the lookup.
    if (Ds.Handle >= 0)
        Ds = TDatensatzKette::Lesen(pCompiler, Ds.Handle, "TDbKavModulTreiber::Einlesen()").front();
    nParent = Ds.Parent;
    nHandle = Ds.Handle;
    wTyp = Ds.Typ;

    // Translates the record type into the module type word by which the compiler looks up
    // descriptors; a controller record of type 6342, for example, asks for 0x10.
    std::uint16_t wTypWort = 0;
    switch (Ds.Typ)
    {
    case ncKavRaumbediengeraet: wTypWort = wModulTypRaumbediengeraet; break;
    case ncKavReglerFunktion: wTypWort = wModulTypRegler; break;
    case ncKavVerknuepfungsKontroller: wTypWort = wModulTypVerknuepfung; break;
    case ncKavExternTastsensorFunktion: wTypWort = wModulTypExternTastsensor; break;
    default: CompilerFehler("TDbKavModulTreiber::Einlesen()", "Dieses enum 'TEnumDatenTyp' wird nicht unterstuetzt!");
    }

    tagModulTreiberInfo Soll;
    pCompiler->GetSollModulTreiberDescriptor(wTypWort, Soll);
    wModulTyp = Soll.wModulTyp;
    bDescriptorByte1 = Soll.bKennung;
    bDescriptorByte2 = Soll.bVersion;
    wSollNr = Soll.wIndex;

    // The area follows the type reported by the descriptor, not the record type. Both bounds are
    // inclusive, and the four areas adjoin without a gap: push-button code ends at 0x118FF and
    // panel code starts at 0x11900.
    switch (wModulTyp)
    {
    case wModulTypRaumbediengeraet: dwCodeStart = 0x11900; dwCodeEnd = 0x15FFF; break;
    case wModulTypRegler: dwCodeStart = 0x16000; dwCodeEnd = 0x1DBFF; break;
    case wModulTypVerknuepfung: dwCodeStart = 0x1DC00; dwCodeEnd = 0x1DFFF; break;
    case wModulTypExternTastsensor: dwCodeStart = 0xE900; dwCodeEnd = 0x118FF; break;
    default: CompilerFehler("TDbKavModulTreiber::Einlesen()", "Dieses enum 'TEnumModulTyp' wird nicht unterstuetzt!");
    }
}

bool TDbModulTreiberTabelle::PlatzhalterGewuenscht(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbModulTreiberTabelle::PlatzhalterGewuenscht()");
    AnsiString sUnload;
    try
    {
        pCompiler->Ets2Cdi->ProfileRead(sIniDownload, sIniUnloadModules, "", sUnload);
    }
    catch (...)
    {
        sUnload = AnsiString(); // the link down counts as not "1"
    }
    // Only the exact text "1" gives up the driver in the device; an empty, different or unreadable
    // setting goes on to the comparison.
    if (sUnload == "1")
        return false;

    tagModulTreiberInfo Vorhanden;
    try
    {
        pCompiler->GetModulTreiberDescriptor(wModulTypExternTastsensor, Vorhanden);
    }
    catch (...)
    {
        return false; // the device holds no extern push-button driver
    }
    // The placeholder is not counted yet, so the descriptor count is raised by one for the query.
    // With three modules 4 is set here; Einlesen later sets 4 if the placeholder is taken and 3 if
    // not, so the raised value does not outlast a refusal.
    pCompiler->SetSollModulTreiberDescriptorAnzahl(static_cast<std::uint16_t>(nAnzahl + 1));
    tagModulTreiberInfo Soll;
    pCompiler->GetSollModulTreiberDescriptor(wModulTypExternTastsensor, Soll);
    // The list positions are not compared.
    return Vorhanden.wModulTyp == Soll.wModulTyp && Vorhanden.bKennung == Soll.bKennung &&
           Vorhanden.bVersion == Soll.bVersion && Vorhanden.wCodeAdresse == Soll.wCodeAdresse;
}

void TDbModulTreiberTabelle::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbModulTreiberTabelle::Einlesen()");
    nAnzahl = 0;
    std::vector<TDatenStruktur> Module;
    struct TArt
    {
        int nTyp;
        const char* sBefund;
        std::int32_t* pAnzahl;
    };
    // The order of these entries becomes the order of the driver rows. Each entry ties a record
    // type to its error text and to the counter that the loop raises.
    const TArt Arten[] = {
        {ncKavReglerFunktion, "Suchfehler: Src->Filter<int>(Typ, ncKavReglerFunktion)", &nAnzahlRegler},
        {ncKavRaumbediengeraet, "Suchfehler: Src->Filter<int>(Typ, ncKavRaumbediengeraet)", &nAnzahlRaumbediengeraet},
        {ncKavVerknuepfungsKontroller, "Suchfehler: Src->Filter<int>(Typ, ncKavVerknuepfungsKontroller)",
         &nAnzahlVerknuepfungsKontroller},
    };
    for (const TArt& Art : Arten)
    {
        // The filtered table is freed at the end of each pass, so the records are copied into
        // Module and no pointer into it is kept.
        std::unique_ptr<TCompiler::TDaten> pArt(pCompiler->Src->Filter<int>("Typ", Art.nTyp));
        if (!pArt)
            CompilerFehler("TDbModulTreiberTabelle::Einlesen()", Art.sBefund);
        for (const TDatenStruktur* p = pArt->GetFirst(); p; p = pArt->GetNext())
        {
            Module.push_back(*p);
            ++nAnzahl;
            ++*Art.pAnzahl;
        }
    }

    std::unique_ptr<TCompiler::TDaten> pExtern(pCompiler->Src->Filter<int>("Typ", ncKavExternTastsensorFunktion));
    if (!pExtern)
        CompilerFehler("TDbModulTreiberTabelle::Einlesen()",
                       "Suchfehler: Src->Filter<int>(Typ, ncKavExternTastsensorFunktion)");
    // One driver serves every extern push-button module.
    if (const TDatenStruktur* p = pExtern->GetFirst())
    {
        // Two push-button modules therefore still give one row and a count of 1.
        Module.push_back(*p);
        ++nAnzahl;
        ++nAnzahlExternTastsensor;
    }
    else if (!pCompiler->SimulationsDaten && PlatzhalterGewuenscht(pCompiler))
    {
        // Reached only without push-button records and without simulation data; the order of the
        // conditions keeps the device from being asked in the other cases.
        TDatenStruktur Platzhalter;
        Platzhalter.Typ = static_cast<short>(ncKavExternTastsensorFunktion);
        Platzhalter.Handle = -1;
        Module.push_back(Platzhalter);
        ++nAnzahl;
        ++nAnzahlExternTastsensor;
    }

    // The final count has to stand before the rows are read, because each row asks the compiler
    // for its descriptor from the list of this size.
    pCompiler->SetSollModulTreiberDescriptorAnzahl(static_cast<std::uint16_t>(nAnzahl));
    for (const TDatenStruktur& Ds : Module)
    {
        TDbKavModulTreiber Zeile;
        Zeile.Einlesen(pCompiler, Ds);
        Treiber.push_back(Zeile);
    }
}

} // namespace KavCompiler
