// TDbReglerFunktion: reading the controller's records into members.
#include "TDbReglerFunktion.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

namespace {

// Reads the room controller's settings from several records into the members of one object.
// TDbReglerFunktion::Einlesen drives it: it finds the controller record, fetches the driver
// descriptor, settles which side record applies, and then runs the three inherited readers, each
// of which looks up its own child record below the controller. Choice codes are cut to a signed
// byte, while times, limits and temperature steps keep their full width. False means that the
// record sought does not exist.
std::int8_t LowByte(std::int32_t n)
{
    // The result is signed: 5 stays 5, but 200 becomes -56 and 255 becomes -1.
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(n & 0xFF));
}

// The first child of the controller with that Typ, in key order.
bool KindDatensatz(const TReglerDaten& Src, int nReglerHandle, int nTyp, TDatenStruktur& rDs)
{
    for (const TDatenStruktur* pKind : Src.KinderVon(nReglerHandle))
        if (pKind->Typ == nTyp)
        {
            rDs = *pKind;
            return true;
        }
    // rDs is left as it was, so callers must test the result before using it.
    return false;
}

} // namespace

// Looks for the setpoint record first and writes no member until it is found, so a false result
// leaves the object unchanged.
bool TDbReglerSollwerte::Einlesen(const TReglerDaten& Src, int nReglerHandle)
{
    CompilerLogEintrag("TDbReglerSollwerte::Einlesen()");
    TDatenStruktur Ds;
    if (!KindDatensatz(Src, nReglerHandle, ncKavReglerSollwerte, Ds))
        return false;
    nSollwerteHandle = Ds.Handle;
    nSollwerteParent = Ds.Parent;
    eTempAenderungNacht = LowByte(Ds.Param4);
    eTempAenderungStandby = LowByte(Ds.Param5);
    eTotzonenPosition = LowByte(Ds.Param8);
    eTotzonenVerschiebung = LowByte(Ds.Param19);
    bBasisSollwertDauerhaft = Ds.Bool3;
    bVerschiebungDauerhaft = Ds.Bool4;
    eAenderungSollwertBasisTemp = LowByte(Ds.Param18);
    // Param3 counts in tenths: 215 gives 21.5. The product is formed in double, because 0.1 is
    // one, and then rounded to float.
    fBasisSollwert = static_cast<float>(static_cast<float>(Ds.Param3) * 0.1);
    nFrostschutzSollwert = Ds.Param6;
    nHitzeschutzSollwert = Ds.Param7;
    nTotzoneHeizenKuehlen = Ds.Param9;
    nSendenSolltempAenderungUm = Ds.Param10;
    nZyklischesSendenSolltemp = Ds.Param11;
    nVerstellungBasisSolltempOben = Ds.Param12;
    nVerstellungBasisSolltempUnten = Ds.Param13;
    nAbsenkenSolltempStandbyHeizen = Ds.Param14;
    nAbsenkenSolltempNachtHeizen = Ds.Param15;
    nAnhebenSolltempStandbyKuehlen = Ds.Param16;
    nAnhebenSolltempNachtKuehlen = Ds.Param17;
    return true;
}

// Leaves its members untouched when the controller has no such child. Of the parameters read here
// only the extension time, Param5, keeps its full width; the others are codes.
bool TDbReglerFunktionalitaet::Einlesen(const TReglerDaten& Src, int nReglerHandle)
{
    CompilerLogEintrag("TDbReglerFunktionalitaet::Einlesen()");
    TDatenStruktur Ds;
    if (!KindDatensatz(Src, nReglerHandle, ncKavReglerFunktionalitaet, Ds))
        return false;
    nFunktionalitaetHandle = Ds.Handle;
    nFunktionalitaetParent = Ds.Parent;
    eBetriebsmodusNachReset = LowByte(Ds.Param3);
    eAnwesenheitsErfassung = LowByte(Ds.Param4);
    nDauerKomfortVerlaengerung = Ds.Param5;
    eArtPraesenz = LowByte(Ds.Param6);
    bKomfortVerlaengerung = Ds.Bool3;
    return true;
}

// Works like the two readers above, for the control output and status settings: the child is found
// first, then the members are filled.
bool TDbReglerStellgroessenStatusAusgabe::Einlesen(const TReglerDaten& Src, int nReglerHandle)
{
    CompilerLogEintrag("TDbReglerStellgroessenStatusAusgabe::Einlesen()");
    TDatenStruktur Ds;
    if (!KindDatensatz(Src, nReglerHandle, ncKavReglerStellgroessenStatusAusgabe, Ds))
        return false;
    nAusgabeHandle = Ds.Handle;
    nAusgabeParent = Ds.Parent;
    nAutoSendenAenderungUm = Ds.Param3;
    nZykluszeitSchaltendeStellgroesse = Ds.Param4;
    nZykluszeitAutoSenden = Ds.Param5;
    ePolaritaetHeizen = LowByte(Ds.Param6);
    ePolaritaetKuehlen = LowByte(Ds.Param7);
    eStatusRegler = LowByte(Ds.Param8);
    eEinzelStatus = LowByte(Ds.Param9);
    bBool3 = Ds.Bool3;
    bMeldungHeizen = Ds.Bool4;
    bMeldungKuehlen = Ds.Bool5;
    return true;
}

// Returns false, with nothing changed, when the source holds no controller record. Once there is a
// controller, a side record is mandatory and its absence is an error, not a false result.
bool TDbReglerFunktion::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbReglerFunktion::Einlesen()");
    TCompilerQuelle& Src = *pCompiler->Src;
    TDatenStruktur Regler;
    if (!Src.Find<int>("Typ", ncKavReglerFunktion, Regler))
        return false;
    // Set before the child lookups below, which all search under this handle.
    nReglerHandle = Regler.Handle;
    nReglerParent = Regler.Parent;

    tagModulTreiberInfo Descriptor;
    pCompiler->GetSollModulTreiberDescriptor(wModulTypRegler, Descriptor);
    wDescriptorTyp = Descriptor.wModulTyp;
    bDescriptorByte1 = Descriptor.bKennung;
    bDescriptorByte2 = Descriptor.bVersion;

    // The controller model chains its side records through Next; the first of the chain carries the
    // bands, reset times and hysteresis limits of circuit 1. Records without a chain fall back to the
    // first side record below the controller.
    TDatenStruktur Neben;
    bool bNeben = false;
    if (Regler.Next != 0)
    {
        const TDatenStruktur* pNeben = Src.GetHandle(Regler.Next);
        // A Next that leads to no record, or to one of another type, counts as no chain, so the
        // fallback search still runs.
        if (pNeben != nullptr && pNeben->Typ == ncNebenDatensatz)
        {
            Neben = *pNeben;
            bNeben = true;
        }
    }
    if (!bNeben)
        bNeben = KindDatensatz(Src, nReglerHandle, ncNebenDatensatz, Neben);
    if (!bNeben)
        CompilerFehler("TDbReglerFunktion::Einlesen()", "dmParent->Find<int>(ncNebenDatensatz)");

    // The class names are needed because this class's own Einlesen hides the inherited ones. The
    // results are not evaluated: if a child record is absent, its group keeps the values it had
    // and the read goes on.
    TDbReglerSollwerte::Einlesen(Src, nReglerHandle);
    TDbReglerFunktionalitaet::Einlesen(Src, nReglerHandle);
    TDbReglerStellgroessenStatusAusgabe::Einlesen(Src, nReglerHandle);

    // These come from the controller record itself. Param12 to Param14 are the ones kept at full
    // width; the other parameters pass through LowByte.
    eBetriebsmodusUmschaltung = LowByte(Regler.Param3);
    eReglerBetriebsart = LowByte(Regler.Param4);
    eReglerBedienungSperrbar = LowByte(Regler.Param5);
    eReglerAbschalten = LowByte(Regler.Param6);
    eParam7 = LowByte(Regler.Param7);
    eHeizenKuehlenUmschaltung = LowByte(Regler.Param8);
    eBetriebsartHeizenKuehlenReset = LowByte(Regler.Param9);
    eAutoSendUmschaltung = LowByte(Regler.Param10);
    eFrostschutzAutomatik = LowByte(Regler.Param11);
    nVerzoegerungFensterstatus = Regler.Param12;
    nParam13 = Regler.Param13;
    nZyklischesSendenUmschaltung = Regler.Param14;
    eRegelkreise = LowByte(Regler.Param15);
    eArtRegelungHeizen = LowByte(Regler.Param16);
    eParam17 = LowByte(Regler.Param17);
    eArtRegelungKuehlen = LowByte(Regler.Param18);
    eParam19 = LowByte(Regler.Param19);
    bVentilschutz = Regler.Bool3;
    bStellgroesseGemeinsam = Regler.Bool4;

    // The side record's values start at Param2, not Param3. Param2 to Param4 belong to heating and
    // Param5 to Param7 to cooling, each as band, reset time and upper limit; the two lower limits
    // follow in Param8 and Param9.
    nProportionalbereichHeizen = Neben.Param2;
    nNachstellzeitHeizen = Neben.Param3;
    nObereHysteresegrenze2PunktReglerHeizen = Neben.Param4;
    nProportionalbereichKuehlen = Neben.Param5;
    nNachstellzeitKuehlen = Neben.Param6;
    nObereHysteresegrenze2PunktReglerKuehlen = Neben.Param7;
    nUntereHysteresegrenze2PunktReglerHeizen = Neben.Param8;
    nUntereHysteresegrenze2PunktReglerKuehlen = Neben.Param9;
    return true;
}

} // namespace KavCompiler
