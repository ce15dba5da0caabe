/*
 * Keeps the settings of one controller function: the mode, the number of loops and six stages with
 * their control type, kind, band, reset time and hysteresis limits. InitFromDB() and Write() move
 * them between the members and a main record with a chain of three side records, and must agree
 * field by field. StufenInBetrieb() picks the stages that mode and loop count use, and the
 * cycle-time and sending answers are derived from it. Saving, setting defaults and restoring, in
 * that order, let a caller try a mode and take it back.
 */
#include "TReglerFunktion.h"

#include "NobexLogFkt.h"
#include "ReglerHostAnfragen.h"
#include "ReglerTypen.h"

namespace NobexModulRtr {

using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;

TReglerFunktion::TReglerFunktion(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                 int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TReglerFunktion::TReglerFunktion");
    m_nHelpOffset = 400;
    // Heating stages start with 50 / 150, cooling stages with 50 / 240; hysteresis 5 / -5 everywhere.
    Kuehlen().nNachstellzeit = 240;
    ZusatzKuehlen().nNachstellzeit = 240;
    ZusatzKuehlen().eArtRegelung = earZweiPunkt;
    KuehlenRk2().nNachstellzeit = 240;
}

TReglerFunktion::~TReglerFunktion()
{
    LOGFKT("TReglerFunktion::~TReglerFunktion");
}

int TReglerFunktion::GetQuickHelpIndexOffset() const
{
    LOGFKT("TReglerFunktion::GetQuickHelpIndexOffset");
    return m_nHelpOffset;
}

AnsiString TReglerFunktion::GetName(bool /*bMitPosition*/) const
{
    LOGFKT("TReglerFunktion::GetName");
    return TDataBasis::GetName(false);
}

int TReglerFunktion::GetTyp() const
{
    LOGFKT("TReglerFunktion::GetTyp");
    return ncKavReglerFunktion;
}

int TReglerFunktion::ListStyle() const
{
    LOGFKT("TReglerFunktion::ListStyle");
    return 1;
}

int TReglerFunktion::GetIcon() const
{
    LOGFKT("TReglerFunktion::GetIcon");
    return 45;
}

bool TReglerFunktion::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TReglerFunktion::AllowChild");
    return false;
}

bool TReglerFunktion::AllowDrop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TReglerFunktion::AllowDrop");
    return false;
}

void TReglerFunktion::Drop(TDataBasis* /*pObjekt*/)
{
    LOGFKT("TReglerFunktion::Drop");
}

bool TReglerFunktion::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TReglerFunktion::DatenAbgleich");
    // The base class goes first, and the standard name is asked for only when it agreed.
    if (!TDataBasis::DatenAbgleich(bParameter1, bParameter2))
        return false;
    return FrageStandardName();
}

// Accepts the records only when at least one is of this type, then passes the whole map to the
// base class. The return inside the loop keeps several matches from inserting twice; an empty map
// gives false.
bool TReglerFunktion::Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze)
{
    LOGFKT("TReglerFunktion::Einfuegen");
    for (const auto& [nKey, Datensatz] : mapDatensaetze)
        if (Datensatz.Typ == ncKavReglerFunktion)
            return TDataBasis::Einfuegen(mapDatensaetze);
    return false;
}

// --- Accessors --------------------------------------------------------------------------------------

std::uint8_t TReglerFunktion::GetValueOfRegelkreise() const
{
    LOGFKT("TReglerFunktion::GetValueOfRegelkreise");
    // Back to unsigned: a field of 255 was read as -1 by LowByte() and comes out as 255 again.
    return static_cast<std::uint8_t>(m_eRegelkreise);
}

int TReglerFunktion::GetValueOfReglerBetriebsart() const
{
    LOGFKT("TReglerFunktion::GetValueOfReglerBetriebsart");
    return m_eReglerBetriebsart;
}

int TReglerFunktion::GetValueOfReglerBedienungSperrbar() const
{
    LOGFKT("TReglerFunktion::GetValueOfReglerBedienungSperrbar");
    return m_eReglerBedienungSperrbar;
}

int TReglerFunktion::GetValueOfStellgrHeizenKuehlenGemObjekt() const
{
    LOGFKT("TReglerFunktion::GetValueOfStellgrHeizenKuehlenGemObjekt");
    return m_bStellgrGemObjekt ? 1 : 0;
}

// Lists the stages that take part in control, base before additional stage and heating before
// cooling. The pointers lead into this object, so they are valid only while it lives. The list is
// empty when the combination has no stages, and callers must cope with that.
std::vector<const TReglerFunktion::TStufe*> TReglerFunktion::StufenInBetrieb() const
{
    LOGFKT("TReglerFunktion::StufenInBetrieb");
    // With two loops only pure heating and pure cooling have stages, one per loop. Any other mode
    // gives an empty list, so erbHeizenKuehlen has two stages with one loop and none with two.
    if (m_eRegelkreise == erkZweiRegelkreise) {
        switch (m_eReglerBetriebsart) {
        case erbHeizen:
            return {&Heizen(), &HeizenRk2()};
        case erbKuehlen:
            return {&Kuehlen(), &KuehlenRk2()};
        default:
            return {};
        }
    }
    switch (m_eReglerBetriebsart) {
    case erbHeizen:
        return {&Heizen()};
    case erbKuehlen:
        return {&Kuehlen()};
    case erbHeizenKuehlen:
        return {&Heizen(), &Kuehlen()};
    case erbGrundZusatzHeizen:
        return {&Heizen(), &ZusatzHeizen()};
    case erbGrundZusatzKuehlen:
        return {&Kuehlen(), &ZusatzKuehlen()};
    case erbGrundZusatzHeizenKuehlen:
        return {&Heizen(), &ZusatzHeizen(), &Kuehlen(), &ZusatzKuehlen()};
    default:
        return {};
    }
}

// Answers 2 when no active stage switches by PWM, 1 when all do and 3 when they are mixed. With
// erbGrundZusatzHeizen, a steady base stage and a PWM additional stage, nPwm is 1 of 2 and the
// answer is 3.
int TReglerFunktion::GetArtZykluszeit() const
{
    LOGFKT("TReglerFunktion::GetArtZykluszeit");
    const auto lstStufen = StufenInBetrieb();
    std::size_t nPwm = 0;
    for (const TStufe* pStufe : lstStufen)
        nPwm += pStufe->eArtRegelung == earSchaltendPwm ? 1 : 0;
    // Must come before the comparison below: with an empty list 0 == 0 would otherwise answer 1.
    if (nPwm == 0)
        return 2;
    return nPwm == lstStufen.size() ? 1 : 3;
}

// One steady PI stage among the active ones is enough for 1; stages that the mode does not use are
// not looked at, whatever type they hold.
int TReglerFunktion::GetAutomatischesSenden() const
{
    LOGFKT("TReglerFunktion::GetAutomatischesSenden");
    for (const TStufe* pStufe : StufenInBetrieb())
        if (pStufe->eArtRegelung == earStetigPi)
            return 1;
    return 0;
}

bool TReglerFunktion::GetAccessMode() const
{
    LOGFKT("TReglerFunktion::GetAccessMode");
    return HatVollzugriff(*this);
}

// --- Records ----------------------------------------------------------------------------------------

void TReglerFunktion::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TReglerFunktion::InitFromDB");
    // The base class reads its part first. Fields read through LowByte() become signed codes and
    // are not checked against the enums, so later switches need a default. Param7 is neither read
    // here nor set in Write().
    TDataBasis::InitFromDB(rDatensatz);
    m_eBetriebsmodusUmschaltung = LowByte(rDatensatz.Param3);
    m_eReglerBetriebsart = LowByte(rDatensatz.Param4);
    m_eReglerBedienungSperrbar = LowByte(rDatensatz.Param5);
    m_eReglerAbschalten = LowByte(rDatensatz.Param6);
    m_eHeizenKuehlenUmschaltung = LowByte(rDatensatz.Param8);
    m_eBetriebsartHeizenKuehlenReset = LowByte(rDatensatz.Param9);
    m_eAutoSendUmschaltung = LowByte(rDatensatz.Param10);
    m_eFrostschutzAutomatik = LowByte(rDatensatz.Param11);
    // Taken whole: these times may go up to 255, and LowByte() would turn 200 into -56.
    m_nVerzoegerungFensterstatus = rDatensatz.Param12;
    m_nFrostschutzdauerAutomatik = rDatensatz.Param13;
    m_nZyklischesSendenUmschaltung = rDatensatz.Param14;
    m_eRegelkreise = LowByte(rDatensatz.Param15);
    Heizen().eArtRegelung = LowByte(rDatensatz.Param16);
    Heizen().eArt = LowByte(rDatensatz.Param17);
    Kuehlen().eArtRegelung = LowByte(rDatensatz.Param18);
    Kuehlen().eArt = LowByte(rDatensatz.Param19);
    m_bVentilschutz = rDatensatz.Bool3;
    m_bStellgrGemObjekt = rDatensatz.Bool4;
    m_bSperrobjektZusatzstufe = rDatensatz.Bool5;
    // The common type has no field of its own: it is taken from the heating stage, and Write()
    // saves only the stages. A cooling stage with another type does not affect it.
    m_eArtRegelungGem = Heizen().eArtRegelung;

    // Reading stops at the first side record that is missing; the members behind keep their values.
    const TDatenStruktur* pNeben1 = HoleNebenDatensatz(rDatensatz.Next);
    if (pNeben1 == nullptr)
        return;
    Heizen().nProportionalbereich = pNeben1->Param2;
    Heizen().nNachstellzeit = pNeben1->Param3;
    Heizen().nObereHysterese = pNeben1->Param4;
    Kuehlen().nProportionalbereich = pNeben1->Param5;
    Kuehlen().nNachstellzeit = pNeben1->Param6;
    Kuehlen().nObereHysterese = pNeben1->Param7;
    // The lower limits follow after the other numbers of both stages, unlike in the later side
    // records, where the four numbers of a stage stand together.
    Heizen().nUntereHysterese = pNeben1->Param8;
    Kuehlen().nUntereHysterese = pNeben1->Param9;
    ZusatzHeizen().eArtRegelung = LowByte(pNeben1->Param10);
    ZusatzKuehlen().eArtRegelung = LowByte(pNeben1->Param11);
    ZusatzHeizen().eArt = LowByte(pNeben1->Param12);
    ZusatzKuehlen().eArt = LowByte(pNeben1->Param13);
    m_eFensterstatus = LowByte(pNeben1->Param14);
    m_eArtRegelungZusatzstufeGem = ZusatzHeizen().eArtRegelung;

    const TDatenStruktur* pNeben2 = HoleNebenDatensatz(pNeben1->Next);
    if (pNeben2 == nullptr)
        return;
    ZusatzHeizen().nProportionalbereich = pNeben2->Param2;
    ZusatzHeizen().nNachstellzeit = pNeben2->Param3;
    ZusatzHeizen().nObereHysterese = pNeben2->Param4;
    ZusatzHeizen().nUntereHysterese = pNeben2->Param5;
    ZusatzKuehlen().nProportionalbereich = pNeben2->Param6;
    ZusatzKuehlen().nNachstellzeit = pNeben2->Param7;
    ZusatzKuehlen().nObereHysterese = pNeben2->Param8;
    ZusatzKuehlen().nUntereHysterese = pNeben2->Param9;

    const TDatenStruktur* pNeben3 = HoleNebenDatensatz(pNeben2->Next);
    if (pNeben3 == nullptr)
        return;
    HeizenRk2().eArtRegelung = LowByte(pNeben3->Param2);
    KuehlenRk2().eArtRegelung = LowByte(pNeben3->Param3);
    HeizenRk2().eArt = LowByte(pNeben3->Param4);
    KuehlenRk2().eArt = LowByte(pNeben3->Param5);
    HeizenRk2().nProportionalbereich = pNeben3->Param6;
    HeizenRk2().nNachstellzeit = pNeben3->Param7;
    HeizenRk2().nObereHysterese = pNeben3->Param8;
    HeizenRk2().nUntereHysterese = pNeben3->Param9;
    KuehlenRk2().nProportionalbereich = pNeben3->Param10;
    KuehlenRk2().nNachstellzeit = pNeben3->Param11;
    KuehlenRk2().nObereHysterese = pNeben3->Param12;
    KuehlenRk2().nUntereHysterese = pNeben3->Param13;
}

void TReglerFunktion::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TReglerFunktion::Write");
    // Kept before the base class writes, so that the old chain start is still known if that call
    // changes Next.
    const int nAlteKette = rDatensatz.Next;
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param3 = m_eBetriebsmodusUmschaltung;
    rDatensatz.Param4 = m_eReglerBetriebsart;
    rDatensatz.Param5 = m_eReglerBedienungSperrbar;
    rDatensatz.Param6 = m_eReglerAbschalten;
    rDatensatz.Param8 = m_eHeizenKuehlenUmschaltung;
    rDatensatz.Param9 = m_eBetriebsartHeizenKuehlenReset;
    rDatensatz.Param10 = m_eAutoSendUmschaltung;
    rDatensatz.Param11 = m_eFrostschutzAutomatik;
    rDatensatz.Param12 = m_nVerzoegerungFensterstatus;
    rDatensatz.Param13 = m_nFrostschutzdauerAutomatik;
    rDatensatz.Param14 = m_nZyklischesSendenUmschaltung;
    rDatensatz.Param15 = m_eRegelkreise;
    rDatensatz.Param16 = Heizen().eArtRegelung;
    rDatensatz.Param17 = Heizen().eArt;
    rDatensatz.Param18 = Kuehlen().eArtRegelung;
    rDatensatz.Param19 = Kuehlen().eArt;
    rDatensatz.Bool3 = m_bVentilschutz;
    rDatensatz.Bool4 = m_bStellgrGemObjekt;
    rDatensatz.Bool5 = m_bSperrobjektZusatzstufe;

    // The three lambdas fill the side records in the order InitFromDB() walks them. Each field
    // number must match the one read there, or a setting would be loaded into the wrong member.
    const auto Seite1 = [this](TDatenStruktur& r) {
        r.Param2 = Heizen().nProportionalbereich;
        r.Param3 = Heizen().nNachstellzeit;
        r.Param4 = Heizen().nObereHysterese;
        r.Param5 = Kuehlen().nProportionalbereich;
        r.Param6 = Kuehlen().nNachstellzeit;
        r.Param7 = Kuehlen().nObereHysterese;
        r.Param8 = Heizen().nUntereHysterese;
        r.Param9 = Kuehlen().nUntereHysterese;
        r.Param10 = ZusatzHeizen().eArtRegelung;
        r.Param11 = ZusatzKuehlen().eArtRegelung;
        r.Param12 = ZusatzHeizen().eArt;
        r.Param13 = ZusatzKuehlen().eArt;
        r.Param14 = m_eFensterstatus;
    };
    const auto Seite2 = [this](TDatenStruktur& r) {
        r.Param2 = ZusatzHeizen().nProportionalbereich;
        r.Param3 = ZusatzHeizen().nNachstellzeit;
        r.Param4 = ZusatzHeizen().nObereHysterese;
        r.Param5 = ZusatzHeizen().nUntereHysterese;
        r.Param6 = ZusatzKuehlen().nProportionalbereich;
        r.Param7 = ZusatzKuehlen().nNachstellzeit;
        r.Param8 = ZusatzKuehlen().nObereHysterese;
        r.Param9 = ZusatzKuehlen().nUntereHysterese;
    };
    const auto Seite3 = [this](TDatenStruktur& r) {
        r.Param2 = HeizenRk2().eArtRegelung;
        r.Param3 = KuehlenRk2().eArtRegelung;
        r.Param4 = HeizenRk2().eArt;
        r.Param5 = KuehlenRk2().eArt;
        r.Param6 = HeizenRk2().nProportionalbereich;
        r.Param7 = HeizenRk2().nNachstellzeit;
        r.Param8 = HeizenRk2().nObereHysterese;
        r.Param9 = HeizenRk2().nUntereHysterese;
        r.Param10 = KuehlenRk2().nProportionalbereich;
        r.Param11 = KuehlenRk2().nNachstellzeit;
        r.Param12 = KuehlenRk2().nObereHysterese;
        r.Param13 = KuehlenRk2().nUntereHysterese;
    };
    SchreibeNebenDatensaetze(rDatensatz, nAlteKette, {Seite1, Seite2, Seite3});
}

// --- Mode-dependent values ----------------------------------------------------------------------------

void TReglerFunktion::SaveValuesBetriebsart()
{
    LOGFKT("TReglerFunktion::SaveValuesBetriebsart");
    // Fills the single snapshot that RestoreValuesBetriebsart() copies back, so a second call
    // replaces the first. The mode and the number of loops are not in it: whoever restores must
    // put those back separately.
    m_Gespeichert.bStellgrGemObjekt = m_bStellgrGemObjekt;
    // All six stages are copied, not just those in use, because SetDefaultValuesBetriebsart() also
    // writes the second loop's stages when only one loop is active.
    for (int i = 0; i < 6; ++i) {
        // Hysteresis limits are not part of the set.
        const TStufe& Quelle = m_aStufen[i];
        TStufe& Ziel = m_Gespeichert.aStufen[i];
        Ziel.eArtRegelung = Quelle.eArtRegelung;
        Ziel.eArt = Quelle.eArt;
        Ziel.nProportionalbereich = Quelle.nProportionalbereich;
        Ziel.nNachstellzeit = Quelle.nNachstellzeit;
    }
    m_Gespeichert.eArtRegelungGem = m_eArtRegelungGem;
    m_Gespeichert.eArtRegelungZusatzstufeGem = m_eArtRegelungZusatzstufeGem;
    m_Gespeichert.eHeizenKuehlenUmschaltung = m_eHeizenKuehlenUmschaltung;
    m_Gespeichert.eBetriebsartHeizenKuehlenReset = m_eBetriebsartHeizenKuehlenReset;
}

// Undoes what SetDefaultValuesBetriebsart() changed, provided the values were saved before; the
// fields must be the same as in SaveValuesBetriebsart(). Hysteresis limits stay as they are, since
// the defaults do not touch them either.
void TReglerFunktion::RestoreValuesBetriebsart()
{
    LOGFKT("TReglerFunktion::RestoreValuesBetriebsart");
    m_bStellgrGemObjekt = m_Gespeichert.bStellgrGemObjekt;
    for (int i = 0; i < 6; ++i) {
        const TStufe& Quelle = m_Gespeichert.aStufen[i];
        TStufe& Ziel = m_aStufen[i];
        Ziel.eArtRegelung = Quelle.eArtRegelung;
        Ziel.eArt = Quelle.eArt;
        Ziel.nProportionalbereich = Quelle.nProportionalbereich;
        Ziel.nNachstellzeit = Quelle.nNachstellzeit;
    }
    m_eArtRegelungGem = m_Gespeichert.eArtRegelungGem;
    m_eArtRegelungZusatzstufeGem = m_Gespeichert.eArtRegelungZusatzstufeGem;
    m_eHeizenKuehlenUmschaltung = m_Gespeichert.eHeizenKuehlenUmschaltung;
    m_eBetriebsartHeizenKuehlenReset = m_Gespeichert.eBetriebsartHeizenKuehlenReset;
}

// Gives the stages of the current mode their starting values. m_eReglerBetriebsart must therefore
// hold the new mode already, and the old values are lost unless saved before. Stages of other
// modes keep what they have.
void TReglerFunktion::SetDefaultValuesBetriebsart()
{
    LOGFKT("TReglerFunktion::SetDefaultValuesBetriebsart");
    // Raw units: band 50 is 5.0 K and reset time 150 is 150 min, as the text "Warmwasserheizung (5
    // K / 150 min)" says.
    const auto Setze = [](TStufe& Stufe, std::int8_t eArtRegelung, std::int8_t eArt, int nBand, int nNachstell) {
        Stufe.eArtRegelung = eArtRegelung;
        Stufe.eArt = eArt;
        Stufe.nProportionalbereich = nBand;
        Stufe.nNachstellzeit = nNachstell;
    };
    // Relies on erbHeizen being the lowest and erbGrundZusatzHeizenKuehlen the highest code. A
    // mode outside changes nothing, not even m_bStellgrGemObjekt, which is cleared for the valid
    // ones.
    if (m_eReglerBetriebsart < erbHeizen || m_eReglerBetriebsart > erbGrundZusatzHeizenKuehlen)
        return;
    m_bStellgrGemObjekt = false;
    switch (m_eReglerBetriebsart) {
    case erbHeizen:
        Setze(Heizen(), earStetigPi, eahWarmwasser, 50, 150);
        Setze(HeizenRk2(), earStetigPi, eahWarmwasser, 50, 150);
        m_eHeizenKuehlenUmschaltung = ehkuAutomatisch;
        m_eBetriebsartHeizenKuehlenReset = ehkrHeizen;
        break;
    case erbKuehlen:
        Setze(Kuehlen(), earStetigPi, eakKuehldecke, 50, 240);
        Setze(KuehlenRk2(), earStetigPi, eakKuehldecke, 50, 240);
        m_eHeizenKuehlenUmschaltung = ehkuAutomatisch;
        m_eBetriebsartHeizenKuehlenReset = ehkrKuehlen;
        break;
    // In the two modes with both heating and cooling m_eHeizenKuehlenUmschaltung keeps its value;
    // the others put it on ehkuAutomatisch. The second loop's stages are left alone, as
    // StufenInBetrieb() does not use them in these modes.
    case erbHeizenKuehlen:
        m_eArtRegelungGem = earStetigPi;
        Setze(Heizen(), earStetigPi, eahWarmwasser, 50, 150);
        Setze(Kuehlen(), earStetigPi, eakKuehldecke, 50, 240);
        m_eBetriebsartHeizenKuehlenReset = ehkrHeizen;
        break;
    case erbGrundZusatzHeizen:
        Setze(Heizen(), earStetigPi, eahFussboden, 50, 240);
        Setze(ZusatzHeizen(), earStetigPi, eahWarmwasser, 50, 150);
        m_eHeizenKuehlenUmschaltung = ehkuAutomatisch;
        m_eBetriebsartHeizenKuehlenReset = ehkrHeizen;
        break;
    // A cooling stage that was never changed still has 50 and 240 from construction, the pair for
    // eakKuehldecke; a band or time set since then survives the switch.
    case erbGrundZusatzKuehlen:
        // Bands and reset times stay as they are.
        Kuehlen().eArtRegelung = earZweiPunkt;
        Kuehlen().eArt = eakKuehldecke;
        ZusatzKuehlen().eArtRegelung = earZweiPunkt;
        ZusatzKuehlen().eArt = eakKuehldecke;
        m_eHeizenKuehlenUmschaltung = ehkuAutomatisch;
        m_eBetriebsartHeizenKuehlenReset = ehkrKuehlen;
        break;
    // The two common types get the same value as the stages they stand for, so that common and
    // single settings agree after the switch.
    case erbGrundZusatzHeizenKuehlen:
        m_eArtRegelungGem = earStetigPi;
        Setze(Heizen(), earStetigPi, eahWarmwasser, 50, 150);
        Setze(Kuehlen(), earStetigPi, eakKuehldecke, 50, 240);
        m_eArtRegelungZusatzstufeGem = earStetigPi;
        Setze(ZusatzHeizen(), earStetigPi, eahWarmwasser, 50, 150);
        Setze(ZusatzKuehlen(), earStetigPi, eakKuehldecke, 50, 240);
        m_eBetriebsartHeizenKuehlenReset = ehkrHeizen;
        break;
    default:
        break;
    }
}

} // namespace NobexModulRtr
