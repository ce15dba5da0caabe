// Tests of a function change with the real line functions: the host codes in their order when the old
// function carries an alarm message, the old function with its alarm message made again from its
// records when the new one fails, and the line left without function (and without leftovers) when the
// old one cannot be made again either.
#include "KavModulHost.h"
#include "TZeileTestBasis.h"

#include "TKavAlarmMeldung.h"
#include "TKavFktSchalten.h"
#include "TKavFktWert.h"

using namespace KavZeileTest;
using KavModulHost::Abbild;
using KavModulHost::ObjekteUndRegister;
using NobexKavFkt::TKavAlarmMeldung;

namespace {

// A function with its alarm switched on and a few values changed in the grid, among them values kept
// in side records (texts of language 2, the alarm's second text).
struct TAlarmFall
{
    const char* pszName;
    int nNummer;
    int nAlarmRow;
    std::vector<std::pair<int, const char*>> lstTexte; // row id, text typed
    int nSpinRow;                                      // a spin row set to nSpinWert (0: none)
    int nSpinWert;
};

void PrintTo(const TAlarmFall& Fall, std::ostream* os) { *os << Fall.pszName; }

const TAlarmFall aAlarmFaelle[] = {
    {"Schalten", 5, 25, {{22, "An"}, {24, "Zu"}, {37, "Alarm eins"}, {38, "Alarm one"}}, 20, 12},
    {"Wert", 4, 19, {{37, "Grenze"}, {38, "Limit"}}, 32, 5},
};

class TZeileWiederherstellungTest : public TZeileTestBasis, public ::testing::WithParamInterface<TAlarmFall>
{
protected:
    TZeileWiederherstellungTest() : TZeileTestBasis(false) {}

    void Tippe(int nRowId, const char* pszText)
    {
        const int r = Zeile(nRowId);
        ASSERT_GE(r, 0) << "row id " << nRowId;
        Grid.UserSelectCell(1, r);
        Grid.UserEditText(Utf8ToAnsi(pszText));
        Grid.UserLeaveCell();
    }

    // The line carries the case's function with its alarm message and the changed values.
    void RichteEin(const TAlarmFall& Fall)
    {
        WaehleFunktion(Fall.nNummer);
        BaueGrid();
        WaehleWert(Fall.nAlarmRow, 1);
        Grid.UserLeaveCell();
        BaueGrid();
        for (const auto& [nRow, pszText] : Fall.lstTexte) {
            Tippe(nRow, pszText);
            BaueGrid();
        }
        if (Fall.nSpinRow > 0) {
            Grid.UserSelectCell(1, Zeile(Fall.nSpinRow));
            Grid.UserSetSpinValue(Fall.nSpinWert);
            Grid.UserLeaveCell();
        }
        Host.Pump();
        Host.ClearNachrichten();
        ASSERT_NE(Alarm(), nullptr);
    }

    TKavAlarmMeldung* Alarm() const
    {
        for (TDataBasis* p : Host.KinderVon(pZeile->GetHandle()))
            if (auto* pAlarm = dynamic_cast<TKavAlarmMeldung*>(p))
                return pAlarm;
        return nullptr;
    }

    // Picks the function in the choice row and answers the codes of the change (not those of
    // building the grid).
    std::vector<int> WechsleZu(int nNummer)
    {
        BaueGrid();
        const std::size_t nAb = Host.Codes().size();
        WaehleWert(0, nNummer);
        Grid.UserLeaveCell();
        const std::vector<int> lst = Host.Codes();
        return std::vector<int>(lst.begin() + static_cast<std::ptrdiff_t>(std::min(nAb, lst.size())), lst.end());
    }

    // Everything the line holds, to compare before and after.
    struct TStand
    {
        int nNummer = 0;
        int nTyp = 0;
        int nAlarmHandle = 0;
        std::vector<std::string> lstFunktion, lstAlarm, lstObjekte;
        std::size_t nDatensaetze = 0;
        int nObjekte = 0;
    };
    TStand Stand()
    {
        TStand s;
        s.nNummer = pZeile->GetFunktionsNr();
        s.nTyp = pZeile->GetFunctionType();
        if (pZeile->GetFunktionObjekt() != nullptr)
            s.lstFunktion = Abbild(Host, nSystem, pZeile->GetFunktionObjekt()->GetHandle());
        if (TKavAlarmMeldung* pAlarm = Alarm()) {
            s.nAlarmHandle = pAlarm->GetHandle();
            s.lstAlarm = Abbild(Host, nSystem, pAlarm->GetHandle());
        }
        s.lstObjekte = ObjekteUndRegister(Host, pZeile->GetHandle());
        s.nDatensaetze = Host.Datensaetze().size();
        s.nObjekte = Host.AnzahlObjekte();
        return s;
    }

    KavModulHost::TKavModulHost Modul{Host, nSystem};
};

} // namespace

// With an old function present, its alarm message goes inside code 17 and the function with code 1,
// then the registers, then the new function registers.
TEST_P(TZeileWiederherstellungTest, ReplacingAFunctionWithAlarmRunsTheSpecifiedOrder)
{
    RichteEin(GetParam());
    const int nAlarmHandle = Alarm()->GetHandle();
    const int nFunktionHandle = pZeile->GetFunktionHandle();
    BaueGrid();
    const std::size_t nAb = Host.UserDeviceAufrufe().size();
    WaehleWert(0, 7);
    Grid.UserLeaveCell();
    std::vector<int> lstCodes;
    for (std::size_t i = nAb; i < Host.UserDeviceAufrufe().size(); ++i)
        lstCodes.push_back(Host.UserDeviceAufrufe()[i].bCode);
    EXPECT_EQ(lstCodes, (std::vector<int>{47, 48, 17, 1, 1, 64, 0}));
    // Inside 17 the function has its alarm message removed (sender the line), then the line removes
    // the function itself.
    ASSERT_GE(Host.UserDeviceAufrufe().size(), nAb + 5);
    EXPECT_EQ(Host.UserDeviceAufrufe()[nAb + 3].nHandle, pZeile->GetHandle());
    EXPECT_EQ(Host.UserDeviceAufrufe()[nAb + 4].nHandle, pZeile->GetHandle());
    EXPECT_EQ(Host.Objekt(nFunktionHandle), nullptr);
    EXPECT_EQ(pZeile->GetFunctionType(), NobexKavFkt::ncKavFktJalousie);
    EXPECT_EQ(Host.Objekt(nAlarmHandle), nullptr);
    EXPECT_EQ(Host.AnzahlDatensaetze(NobexKavFkt::ncKavAlarmMeldung), 0);
}

TEST_P(TZeileWiederherstellungTest, FailedReplacementBringsFunctionAndAlarmBackAsTheyWere)
{
    RichteEin(GetParam());
    const TStand Vorher = Stand();
    ASSERT_FALSE(Vorher.lstAlarm.empty());
    NobexKavFkt::TFunktionBasisKav* pAlt = pZeile->GetFunktionObjekt();

    const int nAltHandle = pAlt->GetHandle();
    Host.SkriptModifyAntwort(0); // the blind's objects do not fit

    // Removed in order; the blind's leftovers removed; function and alarm message registered again.
    EXPECT_EQ(WechsleZu(7), (std::vector<int>{47, 48, 17, 1, 1, 64, 48, 17, 64, 0, 0}));
    EXPECT_EQ(Host.Objekt(nAltHandle), nullptr);
    EXPECT_NE(pZeile->GetFunktionHandle(), nAltHandle);
    const TStand Nachher = Stand();
    EXPECT_EQ(Nachher.nNummer, Vorher.nNummer);
    EXPECT_EQ(Nachher.nTyp, Vorher.nTyp);
    EXPECT_EQ(Nachher.lstFunktion, Vorher.lstFunktion);
    EXPECT_EQ(Nachher.nAlarmHandle, Vorher.nAlarmHandle); // the function's record names it
    EXPECT_EQ(Nachher.lstAlarm, Vorher.lstAlarm);
    EXPECT_EQ(Nachher.lstObjekte, Vorher.lstObjekte);
    EXPECT_EQ(Nachher.nDatensaetze, Vorher.nDatensaetze);
    EXPECT_EQ(Nachher.nObjekte, Vorher.nObjekte);
    EXPECT_EQ(Datensatz(pZeile)->Param4, Vorher.nNummer);
    EXPECT_EQ(Datensatz(pZeile)->Param5, pZeile->GetFunktionHandle());
    EXPECT_EQ(pZeile->GetIcon(), 66); // the function found its alarm message again

    // The function made again works as the old one: switching its alarm off removes the alarm message.
    BaueGrid();
    WaehleWert(GetParam().nAlarmRow, 0);
    Grid.UserLeaveCell();
    EXPECT_EQ(Alarm(), nullptr);
    EXPECT_EQ(Host.AnzahlDatensaetze(NobexKavFkt::ncKavAlarmMeldung), 0);
}

// When the old function cannot be made again either, nothing of either function stays: no object,
// register or record, and the line carries no function.
TEST_P(TZeileWiederherstellungTest, FailedRestoreEndsWithoutFunctionAndLeavesNothingBehind)
{
    struct TFehler
    {
        const char* pszName;
        std::vector<LRESULT> lstModify; // scripted answers of the modify lists, in order
        int nCode0Abgelehnt;            // the n-th registration (code 0) refused, 0: none
    };
    const TFehler aFehler[] = {
        {"function objects", {0, 0}, 0},
        {"alarm objects", {0, 1, 0}, 0},
        {"function registration", {0}, 1},
        {"alarm registration", {0}, 2},
    };
    // The line without function holds this many handles; every failed case ends there again, also
    // when the restored alarm message, made with its old handle, is refused.
    const int nHandlesOhne = Host.HandleManager().GetAnzahl();
    RichteEin(GetParam());
    const TStand Mit = Stand();
    const std::size_t nDatensaetzeOhne = Mit.nDatensaetze - Mit.lstFunktion.size() - Mit.lstAlarm.size();
    const int nObjekteOhne = Mit.nObjekte - 2;

    for (const auto& Fehler : aFehler) {
        SCOPED_TRACE(Fehler.pszName);
        // Each case starts from the function with its alarm message.
        if (pZeile->GetFunktionsNr() != GetParam().nNummer)
            RichteEin(GetParam());
        for (LRESULT n : Fehler.lstModify)
            Host.SkriptModifyAntwort(n);
        int nCode0 = 0;
        Host.SetUserDeviceHandler(0, [&](tagWmUserDevice& Anfrage) {
            return ++nCode0 == Fehler.nCode0Abgelehnt ? LRESULT(0) : Host.StandardUserDevice(Anfrage);
        });
        WaehleFunktion(7);
        Host.SetUserDeviceHandler(0, nullptr);
        Host.Pump();

        EXPECT_EQ(pZeile->GetFunktionsNr(), 0);
        EXPECT_EQ(pZeile->GetFunktionObjekt(), nullptr);
        EXPECT_EQ(Datensatz(pZeile)->Param4, 0);
        EXPECT_EQ(Datensatz(pZeile)->Param5, 0);
        EXPECT_EQ(Alarm(), nullptr);
        EXPECT_TRUE(ObjekteUndRegister(Host, pZeile->GetHandle()).empty());
        EXPECT_EQ(Host.AnzahlObjekte(), nObjekteOhne);
        EXPECT_EQ(Host.Datensaetze().size(), nDatensaetzeOhne);
        EXPECT_EQ(Host.AnzahlDatensaetze(GetParam().nNummer == 5 ? NobexKavFkt::ncKavFktSchalten : NobexKavFkt::ncKavFktWert), 0);
        EXPECT_EQ(Host.AnzahlDatensaetze(NobexKavFkt::ncKavAlarmMeldung), 0);
        EXPECT_EQ(Host.HandleManager().GetAnzahl(), nHandlesOhne);
        Host.ClearNachrichten();
    }
}

INSTANTIATE_TEST_SUITE_P(AlarmFunktionen, TZeileWiederherstellungTest, ::testing::ValuesIn(aAlarmFaelle),
                         [](const ::testing::TestParamInfo<TAlarmFall>& Info) { return std::string(Info.param.pszName); });
