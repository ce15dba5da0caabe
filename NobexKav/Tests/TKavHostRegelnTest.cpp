// The room panel's host rules that the line functions rely on, as the test host answers them with the
// real classes: a register removal finds the register by its number (so a renamed line still loses its
// alarm register), a removal of a register the owner lacks is dropped, a second removal of one
// register fails with the device's message; code 47 on a menu line; code 62 for an alarm message.
#include "KavModulHost.h"
#include "TZeileTestBasis.h"

#include "TKavAlarmMeldung.h"
#include "TKavFktSchalten.h"

using namespace KavZeileTest;
using NobexKavFkt::TKavAlarmMeldung;
using NobexKavFkt::TKavFktSchalten;

namespace {

class TKavHostRegelnTest : public TZeileTestBasis
{
protected:
    TKavHostRegelnTest() : TZeileTestBasis(false) {}

    // The line carries a switching function with its alarm message.
    TKavFktSchalten* MitAlarm()
    {
        WaehleFunktion(5);
        BaueGrid();
        WaehleWert(25, 1);
        Grid.UserLeaveCell();
        Host.Pump();
        Host.ClearNachrichten();
        auto* p = dynamic_cast<TKavFktSchalten*>(pZeile->GetFunktionObjekt());
        EXPECT_NE(p, nullptr);
        EXPECT_NE(p != nullptr ? p->GetAlarmMeldung() : nullptr, nullptr);
        return p;
    }

    static tagRecModifyE2iData RegisterWeg(TDataBasis* pOwner, const AnsiString& sName, int nNummer)
    {
        tagRecModifyE2iData e;
        e.bArt = ncModifyArtRegister;
        e.recRegister.nParentHandle = pOwner->GetHandle();
        e.recRegister.pParent = pOwner;
        e.recRegister.sName = sName;
        e.recRegister.nFunktionsNr = nNummer;
        e.recRegister.eSizeType = 1;
        e.recRegister.fNeu = false;
        return e;
    }

    KavModulHost::TKavModulHost Modul{Host, nSystem};
};

} // namespace

TEST_F(TKavHostRegelnTest, AlarmRegisterOfARenamedLineGoesByItsNumber)
{
    TKavFktSchalten* pSchalten = MitAlarm();
    ASSERT_NE(pSchalten, nullptr);
    // The register's name holds the line's old name; its number -2 finds it.
    pZeile->SetBezeichnungZeile("Flur");
    BaueGrid();
    WaehleWert(25, 0);
    Grid.UserLeaveCell();
    EXPECT_EQ(pSchalten->GetAlarmMeldung(), nullptr);
    const auto lstRegister = Host.RegisterVon(pZeile->GetHandle());
    ASSERT_EQ(lstRegister.size(), 1u); // the switching function's own
    EXPECT_NE(lstRegister[0]->nFunktionsNr, -2);
    EXPECT_EQ(Host.FindeKommObjekt(pZeile->GetHandle(), 24), nullptr);
    EXPECT_EQ(Host.AnzahlDatensaetze(NobexKavFkt::ncKavAlarmMeldung), 0);
    EXPECT_TRUE(Dialogs->Shown().empty());
}

TEST_F(TKavHostRegelnTest, RegisterRemovalsAsTheDeviceCarriesThemOut)
{
    MitAlarm();
    const std::size_t nRegister = Host.Register().size();
    const AnsiString sAlarm = Host.RegisterVon(pZeile->GetHandle())[1]->sName;

    // A register the owner does not have is dropped; the list is carried out.
    std::list<tagRecModifyE2iData> lstFehlt = {RegisterWeg(pZeile, "Zeilenregister: keines", 7)};
    EXPECT_EQ(Host.ModifyE2IMemoryData(&lstFehlt), 1);
    EXPECT_EQ(Host.Register().size(), nRegister);

    // Two removals of one register: the first takes it, the second fails with the device's message.
    Dialogs->Expect(IDOK, "Fehler", Ansi("Fehler beim Löschen der Register."));
    std::list<tagRecModifyE2iData> lstDoppelt = {RegisterWeg(pZeile, sAlarm, -2), RegisterWeg(pZeile, sAlarm, -2)};
    EXPECT_EQ(Host.ModifyE2IMemoryData(&lstDoppelt), 0);
    EXPECT_EQ(Host.Register().size(), nRegister - 1);
    const auto lstBoxen = Dialogs->Shown();
    ASSERT_EQ(lstBoxen.size(), 1u);
    EXPECT_NE(AnsiToUtf8(lstBoxen[0].sDetail).find("Funktions-Nummer Register: -2"), std::string::npos);
}

TEST_F(TKavHostRegelnTest, AlarmRemovalThatCannotRemoveItsObjectsKeepsTheAlarm)
{
    TKavFktSchalten* pSchalten = MitAlarm();
    TKavAlarmMeldung* pAlarm = pSchalten->GetAlarmMeldung();
    Host.SkriptModifyAntwort(0); // the alarm's objects cannot go
    BaueGrid();
    WaehleWert(25, 0);
    Grid.UserLeaveCell();
    EXPECT_EQ(Host.UserDeviceAufrufe().back().bCode, 62);
    EXPECT_EQ(Host.UserDeviceAufrufe().back().nAntwort, 0);
    EXPECT_EQ(pSchalten->GetAlarmMeldung(), pAlarm);
    EXPECT_TRUE(Host.IstLebendig(pAlarm));
    EXPECT_NE(Host.FindeKommObjekt(pZeile->GetHandle(), 24), nullptr);
    EXPECT_EQ(Host.Anzahl(WM_USER_ABGLEICHFORMVERW), 0);

    // Accepted: objects, object and records go, and the tree is brought in line.
    BaueGrid();
    WaehleWert(25, 0);
    Grid.UserLeaveCell();
    Host.Pump();
    EXPECT_EQ(pSchalten->GetAlarmMeldung(), nullptr);
    EXPECT_EQ(Host.FindeKommObjekt(pZeile->GetHandle(), 24), nullptr);
    EXPECT_EQ(Host.AnzahlDatensaetze(NobexKavFkt::ncKavAlarmMeldung), 0);
    const auto lstAbgleich = Host.Gepostet(WM_USER_ABGLEICHFORMVERW);
    ASSERT_FALSE(lstAbgleich.empty());
    EXPECT_EQ(lstAbgleich.front().wParam, static_cast<WPARAM>(-1));
}

TEST_F(TKavHostRegelnTest, MenuLineMayChangeOnlyWhenItsMenuItemGivesUpTheLevelTwoMenu)
{
    WaehleFunktion(12);
    ASSERT_NE(Modul.Ebene2(pZeile), nullptr);
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = pZeile->GetHandle();
    Anfrage.bCode = 47;
    Anfrage.pObject = pZeile;
    Anfrage.nValue1 = 5;
    Dialogs->Expect(IDNO, "Hinweis");
    EXPECT_EQ(Host.StandardUserDevice(Anfrage), 0);
    EXPECT_NE(Modul.Ebene2(pZeile), nullptr);
    Dialogs->Expect(IDYES, "Hinweis");
    EXPECT_EQ(Host.StandardUserDevice(Anfrage), 1);
    EXPECT_EQ(Modul.Ebene2(pZeile), nullptr);

    // A line whose record names a menu item that the device does not hold may not change.
    TZeile* pAndere = NeueZeile(2);
    Host.Finde(nSystem, -1, pAndere->GetHandle())->Param4 = 12;
    Anfrage.nHandle = pAndere->GetHandle();
    Anfrage.pObject = pAndere;
    EXPECT_EQ(Host.StandardUserDevice(Anfrage), 0);
}
