// Tests of the menu item on real menu lines: the level-2 menu that it has the host create below a
// level-1 line, its removal (after asking) when the action or the line's function changes, the menu item
// on a level-2 line, and a replacement that is taken back.
//
// The host's codes 47, 51 and 52 for the menu item and its level-2 menu are added here as the module
// editing host answers them.
#include "TZeileTestBasis.h"

#include <algorithm>
#include <utility>

#include "MessageBox.h"
#include "Messages.h"
#include "SysUtils.h"
#include "TDatenManager.h"
#include "TDisplayEbene2.h"
#include "TKavFktMenuepunkt.h"
#include "TMemoryStream.h"

using namespace KavZeileTest;
using NobexKavFkt::TKavFktMenuepunkt;

namespace {

class TKavFktMenuepunktZeileTest : public TZeileTestBasis
{
protected:
    TKavFktMenuepunktZeileTest()
    {
        // 47: a line with a menu item first lets it give up its level-2 menu.
        Host.SetUserDeviceHandler(47, [](tagWmUserDevice& Anfrage) -> LRESULT {
            auto* pLinie = dynamic_cast<TZeile*>(Anfrage.pObject);
            if (pLinie == nullptr)
                return 0;
            if (pLinie->GetFunktionsNr() != T_DB_EnumFunktionsContainerKav::efMenuepunkt)
                return 1;
            auto* pMenue = dynamic_cast<TKavFktMenuepunkt*>(pLinie->GetFunktionObjekt());
            return pMenue != nullptr && pMenue->ModifyDisplayEbene2(TKavFktMenuepunkt::efdKeineFunktion) ? 1 : 0;
        });
        // 51: a level-2 folder below the line with a first line, unless there is one.
        Host.SetUserDeviceHandler(51, [this](tagWmUserDevice& Anfrage) -> LRESULT {
            auto* pLinie = dynamic_cast<TZeile*>(Anfrage.pObject);
            if (pLinie == nullptr || Ebene2(pLinie) != nullptr)
                return 0;
            auto* pEbene2 = Host.Uebernehme(std::make_unique<TDisplayEbene2>(
                Host.Host(), pLinie->GetSystemHandle(), pLinie->GetHandle(),
                "Display-Ebene 2-" + IntToStr(pLinie->GetZeilenNummer()), 0));
            pEbene2->SetPosId(1);
            Host.SchreibeDatensatz(pEbene2);
            auto* pErste = Host.Uebernehme(
                std::make_unique<TZeile>(Host.Host(), pLinie->GetSystemHandle(), pEbene2->GetHandle(), "Zeile", 0));
            pErste->SetPosId(1);
            pErste->SetZeilenNummer(1);
            pErste->SetBezeichnungZeile("Zeile");
            pErste->SetDisplayEbene(T_DB_EnumZeile::edeDisplayEbene2);
            Host.SchreibeDatensatz(pErste);
            return 1;
        });
        // 52: after asking, the level-2 folder goes with its lines and their functions.
        Host.SetUserDeviceHandler(52, [this](tagWmUserDevice& Anfrage) -> LRESULT {
            auto* pLinie = dynamic_cast<TZeile*>(Anfrage.pObject);
            TDataBasis* pEbene2 = pLinie != nullptr ? Ebene2(pLinie) : nullptr;
            if (pEbene2 == nullptr)
                return 0;
            if (MessageBox(nullptr, Ansi("Soll die Display-Ebene 2 und alle untergeordneten Zeilen gelöscht werden?"),
                           AnsiString("Hinweis"), MB_YESNO | MB_ICONQUESTION) != IDYES)
                return 0;
            for (TDataBasis* pZeile2 : Host.KinderVon(pEbene2->GetHandle())) {
                for (TDataBasis* pKind : Host.KinderVon(pZeile2->GetHandle()))
                    Entferne(pKind);
                Entferne(pZeile2);
            }
            Entferne(pEbene2);
            PostMessage(Host.Handle(), WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
            return 1;
        });
    }

    // The level-2 folder below the line, null when there is none.
    TDataBasis* Ebene2(const TDataBasis* pLinie) const
    {
        for (TDataBasis* pKind : Host.KinderVon(pLinie->GetHandle()))
            if (pKind->GetTyp() == NobexKavFkt::ncKavDisplayEbene2)
                return pKind;
        return nullptr;
    }

    void Entferne(TDataBasis* pObjekt)
    {
        tagWmUserDevice Anfrage;
        Anfrage.bCode = 1;
        Anfrage.pData = pObjekt;
        Host.StandardUserDevice(Anfrage);
    }

    TKavFktMenuepunkt* Menuepunkt(const TZeile* p) const
    {
        return dynamic_cast<TKavFktMenuepunkt*>(p->GetFunktionObjekt());
    }

    // The line carries a menu item with its level-2 menu.
    TKavFktMenuepunkt* MitMenuepunkt()
    {
        WaehleFunktion(T_DB_EnumFunktionsContainerKav::efMenuepunkt);
        Host.Pump();
        Host.ClearNachrichten();
        return Menuepunkt(pZeile);
    }

    std::vector<int> CodesSeit(std::size_t nAb) const
    {
        const std::vector<int> lst = Host.Codes();
        return std::vector<int>(lst.begin() + static_cast<std::ptrdiff_t>(std::min(nAb, lst.size())), lst.end());
    }

    const AnsiString sFrage = Ansi("Display-Ebene 2 und alle");
};

TEST_F(TKavFktMenuepunktZeileTest, MenuItemOnALevelOneLineCreatesItsLevelTwoMenu)
{
    pZeile->SetZeilenNummer(3);
    Host.SchreibeDatensatz(pZeile);
    TKavFktMenuepunkt* pMenue = MitMenuepunkt();
    ASSERT_NE(pMenue, nullptr);
    // A new line has no function to remove: the check, the menu item's level question and menu, registration.
    EXPECT_EQ(Host.Codes(), (std::vector<int>{47, 50, 51, 0}));
    EXPECT_EQ(pZeile->GetFunktionsNr(), 12);
    EXPECT_EQ(pZeile->GetDrehknopfFunktion(), 3);
    EXPECT_EQ(AnsiToUtf8(pMenue->GetName(true)), "Menüpunkt");
    const TDatenStruktur* pFkt = Datensatz(pMenue);
    ASSERT_NE(pFkt, nullptr);
    EXPECT_EQ(pFkt->Typ, NobexKavFkt::ncKavFktMenuepunkt);
    EXPECT_EQ(pFkt->Param4, 3);

    TDataBasis* pEbene2 = Ebene2(pZeile);
    ASSERT_NE(pEbene2, nullptr);
    EXPECT_EQ(pEbene2->GetName(false), "Display-Ebene 2-3");
    const auto lstZeilen = Host.KinderVon(pEbene2->GetHandle());
    ASSERT_EQ(lstZeilen.size(), 1u);
    const auto* pErste = dynamic_cast<TZeile*>(lstZeilen[0]);
    ASSERT_NE(pErste, nullptr);
    EXPECT_EQ(pErste->GetDisplayEbene(), T_DB_EnumZeile::edeDisplayEbene2);
}

TEST_F(TKavFktMenuepunktZeileTest, ReplacingTheMenuItemAsksAndNoKeepsMenuItemAndLevelTwo)
{
    TKavFktMenuepunkt* pMenue = MitMenuepunkt();
    TDataBasis* pEbene2 = Ebene2(pZeile);
    ASSERT_NE(pEbene2, nullptr);
    // The level-2 line carries a function of its own, which goes with it later.
    auto* pZeile2 = dynamic_cast<TZeile*>(Host.KinderVon(pEbene2->GetHandle())[0]);
    int nNummer = 5;
    ASSERT_TRUE(pZeile2->CreateFunction(nNummer));
    Host.Pump();

    Dialogs->Expect(IDNO, "Hinweis", sFrage);
    std::size_t nVorher = Host.Codes().size();
    WaehleFunktion(5);
    // Building the grid asks the line (49, 50) for the menu item's rows.
    EXPECT_EQ(CodesSeit(nVorher), (std::vector<int>{49, 50, 47, 52}));
    EXPECT_EQ(Menuepunkt(pZeile), pMenue);
    EXPECT_EQ(pZeile->GetFunktionsNr(), 12);
    EXPECT_TRUE(Host.IstLebendig(pEbene2));

    Dialogs->Expect(IDYES, "Hinweis", sFrage);
    nVorher = Host.Codes().size();
    const int nFunktion2 = pZeile2->GetFunktionHandle();
    WaehleFunktion(5);
    EXPECT_EQ(CodesSeit(nVorher), (std::vector<int>{49, 50, 47, 52, 48, 17, 1, 64, 0}));
    EXPECT_EQ(pZeile->GetFunktionsNr(), 5);
    EXPECT_EQ(Ebene2(pZeile), nullptr);
    EXPECT_FALSE(Host.IstLebendig(pZeile2));
    EXPECT_EQ(Host.Objekt(nFunktion2), nullptr);
    EXPECT_EQ(Host.AnzahlDatensaetze(NobexKavFkt::ncKavDisplayEbene2), 0);
}

TEST_F(TKavFktMenuepunktZeileTest, OnALevelTwoLineTheMenuItemOffersNoSubLevel)
{
    MitMenuepunkt();
    auto* pZeile2 = dynamic_cast<TZeile*>(Host.KinderVon(Ebene2(pZeile)->GetHandle())[0]);
    ASSERT_NE(pZeile2, nullptr);
    const std::size_t nVorher = Host.Codes().size();
    int nNummer = 12;
    ASSERT_TRUE(pZeile2->CreateFunction(nNummer));
    EXPECT_EQ(CodesSeit(nVorher), (std::vector<int>{47, 50, 0}));
    TKavFktMenuepunkt* pMenue2 = Menuepunkt(pZeile2);
    ASSERT_NE(pMenue2, nullptr);
    EXPECT_EQ(pMenue2->GetDrehknopfFunktion(), TKavFktMenuepunkt::efdKeineFunktion);
    EXPECT_EQ(Ebene2(pZeile2), nullptr);

    Grid.Reset(2);
    pMenue2->BuildInfoWindow(&Grid, &ListView, true, -1, -1);
    std::vector<int> lstWerte;
    for (const auto& Wert : Grid.GetCell(1, Zeile(16))->lstComboWerte)
        lstWerte.push_back(Wert.nWert);
    EXPECT_EQ(lstWerte, (std::vector<int>{0, 4, 5, 6}));
}

TEST_F(TKavFktMenuepunktZeileTest, ActionChangeThroughTheLineDeletesAndRecreatesTheLevelTwoMenu)
{
    TKavFktMenuepunkt* pMenue = MitMenuepunkt();
    const int nAlteEbene2 = Ebene2(pZeile)->GetHandle();
    BaueGrid();
    Dialogs->Expect(IDYES, "Hinweis", sFrage);
    WaehleWert(16, TKavFktMenuepunkt::efdSprungZurLichtszenenseite);
    EXPECT_EQ(pMenue->GetDrehknopfFunktion(), TKavFktMenuepunkt::efdSprungZurLichtszenenseite);
    EXPECT_EQ(Ebene2(pZeile), nullptr);
    Grid.UserLeaveCell();
    Host.Pump();
    EXPECT_EQ(Host.Gepostet(WM_USER_RESSOURCENCHANGED).back().pObjekt, pZeile);

    // Back to the sub-level: a new, empty level-2 menu with one line.
    BaueGrid();
    WaehleWert(16, TKavFktMenuepunkt::efdSprungInUnterebene);
    TDataBasis* pNeu = Ebene2(pZeile);
    ASSERT_NE(pNeu, nullptr);
    EXPECT_NE(pNeu->GetHandle(), nAlteEbene2);
    EXPECT_EQ(Host.KinderVon(pNeu->GetHandle()).size(), 1u);
    EXPECT_EQ(Datensatz(pMenue)->Param4, 3);
}

TEST_F(TKavFktMenuepunktZeileTest, TakenBackReplacementGivesTheMenuItemANewLevelTwoMenu)
{
    const int nAltHandle = MitMenuepunkt()->GetHandle();
    Host.SetMaxKommObjekte(0); // the new function's object does not fit
    Dialogs->Expect(IDYES, "Hinweis", sFrage);
    const std::size_t nVorher = Host.Codes().size();
    WaehleFunktion(5);
    // The old menu item goes before the new function is made; it is made again from its record,
    // registered (0) and asks for its level-2 menu again (51).
    EXPECT_EQ(CodesSeit(nVorher), (std::vector<int>{49, 50, 47, 52, 48, 17, 1, 64, 48, 17, 64, 0, 51}));
    EXPECT_EQ(Host.Objekt(nAltHandle), nullptr);
    TKavFktMenuepunkt* pMenue = Menuepunkt(pZeile);
    ASSERT_NE(pMenue, nullptr);
    EXPECT_EQ(pZeile->GetFunktionsNr(), 12);
    EXPECT_EQ(pMenue->GetDrehknopfFunktion(), TKavFktMenuepunkt::efdSprungInUnterebene);
    // The jump into the sub-level has a sub-level to go to again.
    EXPECT_NE(Ebene2(pZeile), nullptr);
}

// A new menu item that the host does not register after it made its level-2 menu takes that menu
// back (after asking) before the old function is restored: no empty level stays below the line.
TEST_F(TKavFktMenuepunktZeileTest, RefusedNewMenuItemTakesItsLevelTwoMenuBack)
{
    WaehleFunktion(5);
    ASSERT_EQ(pZeile->GetFunktionsNr(), 5);
    // Only the new menu item is refused; the old function's restoration is registered.
    Host.SetUserDeviceHandler(0, [this, bErster = true](tagWmUserDevice& Anfrage) mutable {
        if (std::exchange(bErster, false))
            return LRESULT(0);
        return Host.StandardUserDevice(Anfrage);
    });
    Dialogs->Expect(IDYES, "Hinweis", sFrage);
    const std::size_t nVorher = Host.Codes().size();
    WaehleFunktion(T_DB_EnumFunktionsContainerKav::efMenuepunkt);
    Host.SetUserDeviceHandler(0, nullptr);
    const std::vector<int> lstCodes = CodesSeit(nVorher);
    const auto it51 = std::find(lstCodes.begin(), lstCodes.end(), 51);
    ASSERT_GE(lstCodes.end() - it51, 4) << ::testing::PrintToString(lstCodes);
    // The refused registration (0), then the level-2 menu's removal (52) before the line's objects go.
    EXPECT_EQ(std::vector<int>(it51, it51 + 4), (std::vector<int>{51, 0, 52, 48})) << ::testing::PrintToString(lstCodes);
    Dialogs.Check();
    EXPECT_EQ(Ebene2(pZeile), nullptr);
    EXPECT_EQ(pZeile->GetFunktionsNr(), 5);
    EXPECT_EQ(Menuepunkt(pZeile), nullptr);
}

TEST_F(TKavFktMenuepunktZeileTest, PastingAMenuItemLineOntoAMenuItemGivesTheNewOneAFreshLevelTwoMenu)
{
    const int nAltMenue = MitMenuepunkt()->GetHandle();
    const TDataBasis* pAltEbene2 = Ebene2(pZeile);
    ASSERT_NE(pAltEbene2, nullptr);
    const int nAltEbene2 = pAltEbene2->GetHandle();

    TMemoryStream Stream;
    TDatenManager<TDatenStruktur> Ablage(&Stream);
    TDatenStruktur Kopie;
    Kopie.Typ = 6335;
    Kopie.Param4 = T_DB_EnumFunktionsContainerKav::efMenuepunkt;
    Ablage.AddDatensatz(&Kopie);
    AnsiString sText;
    Dialogs->Expect(IDYES, "Hinweis", sFrage);
    EXPECT_TRUE(pZeile->Paste(&Ablage, sText));

    EXPECT_EQ(Host.Objekt(nAltMenue), nullptr);
    EXPECT_EQ(Host.Objekt(nAltEbene2), nullptr);
    TKavFktMenuepunkt* pNeu = Menuepunkt(pZeile);
    ASSERT_NE(pNeu, nullptr);
    EXPECT_EQ(pZeile->GetFunktionsNr(), 12);
    const TDataBasis* pNeuEbene2 = Ebene2(pZeile);
    ASSERT_NE(pNeuEbene2, nullptr);
    EXPECT_NE(pNeuEbene2->GetHandle(), nAltEbene2);
}

} // namespace
