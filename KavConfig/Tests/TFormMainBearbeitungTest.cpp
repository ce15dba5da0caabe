// Tests of the main window's editing and group-address commands on project windows of the data side:
// the physical-address text to its word (the mended range), copy and paste through the private
// clipboard format, jumping to an object, rename, reset (No changes nothing, Yes keeps window 0 only)
// and deleting a selection (the device refusing the second object, the second going with the
// first); the nodes of objects and group addresses the device makes, handed on by the main window
// to its project windows.
#include "TFormMainBearbeitung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <ostream>
#include <string>

#include "Clipboard.h"
#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "Messages.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDrawGridSE.h"
#include "Timers.h"
#include "TEtsDeviceParam.h"
#include "TEtsMainGroup.h"
#include "TEtsMiddleGroup.h"
#include "TEtsSubGroup.h"
#include "TFormMainKav.h"
#include "TFormVerwKav.h"
#include "Timers.h"
#include "TListViewModel.h"
#include "TGrpAdrOrdner.h"
#include "TGrpAdrOrdnerIntern.h"
#include "TStringList.h"
#include "TUlvoInternGrpSub.h"
#include "TTreeViewModel.h"
#include "TUlvoGrpAdrBasis.h"
#include "TEtsObjekt.h"
#include "TEts2Datenbank.h"

#include <tuple>

namespace {

using KavConfig::TFormMainBearbeitung;
using KavConfig::TFormVerwKav;

struct TAdressFall
{
    const char* sText;
    std::uint16_t wWort;
};

void PrintTo(const TAdressFall& f, std::ostream* os) { *os << '"' << f.sText << '"'; }

class TMergeGrpAdrTest : public ::testing::TestWithParam<TAdressFall>
{
};

TEST_P(TMergeGrpAdrTest, TextToWord)
{
    EXPECT_EQ(TFormMainBearbeitung::MergeGrpAdrStringToWord(GetParam().sText), GetParam().wWort);
}

// The last three rows would overlap their neighbours as plain shifts (0x1000, 0x0105, 0x0100).
INSTANTIATE_TEST_SUITE_P(Faelle, TMergeGrpAdrTest,
                         ::testing::Values(TAdressFall{"1.2.3", 0x1203}, TAdressFall{"15.7.255", 0xF7FF},
                                           TAdressFall{"1.1.5", 0x1105}, TAdressFall{"01.01.005", 0x1105},
                                           TAdressFall{"1.2", 0}, TAdressFall{"a.2.3", 0}, TAdressFall{"", 0},
                                           TAdressFall{"1.-1.3", 0}, TAdressFall{"1.16.0", 0},
                                           TAdressFall{"16.1.5", 0}, TAdressFall{"0.0.256", 0}),
                         [](const ::testing::TestParamInfo<TAdressFall>& info) {
                             return "Nr" + std::to_string(info.index);
                         });

// A panel instance that records what copy and paste hand it.
class TKopierGeraet : public KavConfig::TDeviceInstanzKav
{
public:
    using TDeviceInstanzKav::TDeviceInstanzKav;
    bool GetCopyData(TDataBasis*, TStringList* pZeilen) override
    {
        for (const std::string& s : lstKopie)
            pZeilen->Add(s.c_str());
        return bKopieOk;
    }
    bool Einfuegen(TDataBasis* pZiel, TStringList* pZeilen) override
    {
        pEinfuegeZiel = pZiel;
        lstEingefuegt.clear();
        for (int i = 0; i < pZeilen->Count(); ++i)
            lstEingefuegt.push_back((*pZeilen)[i].str());
        return bEinfuegenOk;
    }
    bool Reset(bool) override
    {
        ++nResets;
        if (bResetWirft)
            throw Exception("WaitSvCopyData(DalGetDeviceParamData)");
        return bResetOk;
    }
    // Refuses the object named in pLoeschFehler; deletes nothing.
    bool DeleteData(TDataBasis* pObjekt) override
    {
        lstGeloescht.push_back(pObjekt);
        return pObjekt != pLoeschFehler;
    }
    std::vector<TDataBasis*> lstGeloescht;
    TDataBasis* pLoeschFehler = nullptr;
    int nResets = 0;
    bool bResetWirft = false;   // as a reset whose call to ETS2 gets no answer
    bool bResetOk = true;
    std::vector<std::string> lstKopie{"1,a,6347", "2,b,6349"};
    bool bKopieOk = true;
    bool bEinfuegenOk = true;
    TDataBasis* pEinfuegeZiel = nullptr;
    std::vector<std::string> lstEingefuegt{"unberuehrt"};
};

class TBearbeitungTest : public TScriptedDialogsTest
{
protected:
    TBearbeitungTest()
    {
        SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
        KavConfigTest::Schreibe(Ordner.Pfad() / "Pertano" / "CharacterSet" / "CharSetPertano.nft",
                                KavConfigTest::Zeichensatz());
        TFormVerwKav::ResetZaehler();
        // The process's clipboard outlives a test.
        if (OpenClipboard(nullptr))
        {
            EmptyClipboard();
            CloseClipboard();
        }
        pDM = std::make_unique<KavConfig::TDMKav>();
        pMain = std::make_unique<KavConfig::TFormMainKav>(*pDM, "317_ID");
        pBefehle = std::make_unique<TFormMainBearbeitung>(*pMain);
        auto p = std::make_unique<TKopierGeraet>(pMain.get(), KavConfigTest::Geraet(4711), nullptr);
        pGeraet = p.get();
        pMain->AktDevInst = p.get();
        EXPECT_TRUE(KavConfigTest::LadeLeeresGeraet(*p));
        pMain->MapDevInst[4711] = std::move(p);
        NeuesFenster();
        pBefehle->FensterZerstoeren = [this](KavConfig::TFormVerw* p) {
            lstFenster.erase(std::remove_if(lstFenster.begin(), lstFenster.end(),
                                            [p](const auto& q) { return q.get() == p; }),
                             lstFenster.end());
        };
    }
    ~TBearbeitungTest() override
    {
        lstFenster.clear();
        pMain.reset();
        pDM.reset();
        SetNativeProgramFileName(TNativePath());
    }
    TFormVerwKav* NeuesFenster()
    {
        lstFenster.push_back(std::make_unique<TFormVerwKav>(*pDM, pMain->GetHandle(), true));
        TFormVerwKav* p = lstFenster.back().get();
        Pump();
        p->InitData(pGeraet->GetPointerList(), pMain->GetHandle());
        p->SetDeviceInstanz(pGeraet);
        Aktuell(lstFenster.front().get());
        return p;
    }
    void Aktuell(TFormVerwKav* p)
    {
        pMain->FormVerw = p;
        pGeraet->SetFormVerw(p);
    }
    void Pump()
    {
        MSG Msg;
        while (PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&Msg);
    }
    TFormVerwKav& Fenster0() { return *lstFenster.front(); }
    std::string Zwischenablage(const AnsiString& sFormat)
    {
        std::string s = "(keine)";
        if (OpenClipboard(nullptr))
        {
            if (HANDLE h = GetClipboardData(RegisterClipboardFormat(sFormat)))
                s = static_cast<const char*>(GlobalLock(h));
            CloseClipboard();
        }
        return s;
    }
    void LegeAb(const AnsiString& sFormat, const std::string& sText)
    {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sText.size() + 1);
        std::copy(sText.c_str(), sText.c_str() + sText.size() + 1, static_cast<char*>(GlobalLock(h)));
        GlobalUnlock(h);
        ASSERT_TRUE(OpenClipboard(nullptr));
        SetClipboardData(RegisterClipboardFormat(sFormat), h);
        CloseClipboard();
    }
    AnsiString Version()
    {
        AnsiString s;
        return pGeraet->GetVersion(s);
    }

    KavConfigTest::TTempOrdner Ordner;
    std::unique_ptr<KavConfig::TDMKav> pDM;
    std::unique_ptr<KavConfig::TFormMainKav> pMain;
    TKopierGeraet* pGeraet = nullptr;
    std::vector<std::unique_ptr<TFormVerwKav>> lstFenster;
    std::unique_ptr<TFormMainBearbeitung> pBefehle;
};

TEST_F(TBearbeitungTest, CopyAndPasteThroughThePrivateFormat)
{
    LegeAb(Version(), "alt");
    // A device that gives no copy data leaves the clipboard as it was.
    pGeraet->bKopieOk = false;
    pBefehle->Kopieren();
    EXPECT_EQ(Zwischenablage(Version()), "alt");
    pGeraet->bKopieOk = true;
    LegeAb("Text", "fremd");
    pBefehle->Kopieren();
    EXPECT_EQ(Zwischenablage(Version()), "1,a,6347\r\n2,b,6349");
    EXPECT_EQ(Zwischenablage("Text"), "fremd"); // other formats stay

    pBefehle->Einfuegen();
    EXPECT_EQ(pGeraet->pEinfuegeZiel, pGeraet->GetDevice());
    EXPECT_EQ(pGeraet->lstEingefuegt, (std::vector<std::string>{"1,a,6347", "2,b,6349"}));
}

TEST_F(TBearbeitungTest, ActionsRunTheCommands)
{
    pBefehle->BindeAktionen(*pDM);
    pDM->Aktion("ACopy").fnHandler();
    EXPECT_EQ(Zwischenablage(Version()), "1,a,6347\r\n2,b,6349");
    pDM->Aktion("APaste").fnHandler();
    EXPECT_EQ(pGeraet->lstEingefuegt.size(), 2u);
}

TEST_F(TBearbeitungTest, DeleteStopsAtTheFirstObjectTheDeviceRefuses)
{
    std::vector<NobexBasic::TDataBasis*> lstAuswahl;
    for (int n = 1; n <= 3; ++n)
        lstAuswahl.push_back(pGeraet->CreateInternGrpAdr(n, AnsiString("G") + AnsiString(n), false, false));
    ASSERT_EQ(std::count(lstAuswahl.begin(), lstAuswahl.end(), nullptr), 0);
    for (NobexBasic::TDataBasis* p : lstAuswahl)
    {
        TListItem* pItem = Fenster0().GetListViewModel().Add();
        pItem->pData = p;
        pItem->bSelected = true;
    }
    Fenster0().SetFokus(TFormVerwKav::TFokus::fkListView);
    pGeraet->pLoeschFehler = lstAuswahl[1];
    pBefehle->DeleteData();
    EXPECT_EQ(pGeraet->lstGeloescht, (std::vector<NobexBasic::TDataBasis*>{lstAuswahl[0], lstAuswahl[1]}));
}

TEST_F(TBearbeitungTest, DeleteInternGrpAdrTakesOnlyInternalGroupsOfAMixedSelection)
{
    auto* pA = pGeraet->CreateInternGrpAdr(1, "A", false, false);
    auto* pB = pGeraet->CreateInternGrpAdr(2, "B", false, false);
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    TFormVerwKav& F = Fenster0();
    for (NobexBasic::TDataBasis* p : {static_cast<NobexBasic::TDataBasis*>(pA), pGeraet->GetDevice(),
                                      static_cast<NobexBasic::TDataBasis*>(pB)})
    {
        TListItem* pItem = F.GetListViewModel().Add();
        pItem->pData = p;
        pItem->bSelected = true;
    }
    F.SetFokus(TFormVerwKav::TFokus::fkListView);
    // The first goes, the panel between is skipped, the second is refused and stays.
    Dialogs->Expect(IDYES, Ansi("Bestätigen"), "Interne Gruppe");
    Dialogs->Expect(IDNO, Ansi("Bestätigen"), "Interne Gruppe");
    pBefehle->DeleteInternGrpAdr();
    std::list<NobexBasic::TDataBasis*> lstRest;
    pGeraet->GetAllPointerFromDatentyp(5006, lstRest, pGeraet->GetGrpAdrOrdnerIntern());
    EXPECT_EQ(lstRest, std::list<NobexBasic::TDataBasis*>{pB});
    EXPECT_NE(pGeraet->GetDevice(), nullptr);
}

// A paste the device takes: no box, and window 0 shows the target again with the grid's column 1,
// row 0 re-activated and the focus in the grid.
TEST_F(TBearbeitungTest, PasteThatSucceedsShowsNoBoxAndReactivatesTheGridCell)
{
    LegeAb(Version(), "1,a,6347");
    TFormVerwKav& F = Fenster0();
    F.SetFokus(TFormVerwKav::TFokus::fkTree);
    F.GetGrid()->Clear();
    int nCol = -1, nRow = -1;
    ASSERT_FALSE(F.GetGrid()->GetActiveCell(nCol, nRow) && nCol == 1 && nRow == 0);
    pBefehle->Einfuegen();
    EXPECT_EQ(F.GetFokus(), TFormVerwKav::TFokus::fkGrid);
    Pump(); // the panel's grid asks the main window for the cell
    EXPECT_TRUE(Dialogs->Shown().empty());
    EXPECT_EQ(pGeraet->lstEingefuegt, std::vector<std::string>{"1,a,6347"});
    ASSERT_TRUE(F.GetGrid()->GetActiveCell(nCol, nRow));
    EXPECT_EQ(nCol, 1);
    EXPECT_EQ(nRow, 0);
}

TEST_F(TBearbeitungTest, PasteOfAnotherVersionFindsNothingAndARefusalIsShown)
{
    LegeAb("SX Version: 9. 9 Typ:ULVO/Pertano", "1,x,6347");
    pGeraet->bEinfuegenOk = false;
    Dialogs->Expect(IDOK, "Fehler", Ansi("Einfügen abgebrochen"));
    pBefehle->Einfuegen();
    EXPECT_TRUE(pGeraet->lstEingefuegt.empty());
}

TEST_F(TBearbeitungTest, JumpToObjectWithoutAnObjectOfThatNumber)
{
    for (const char* sEingabe : {"", "x", "-1", "999"})
    {
        TScriptedDialogFace::TAnswer a;
        a.nAnswer = 1;
        a.sName = "TDlgJumpToObj";
        a.Results["EditObjNr"] = sEingabe;
        Dialogs->Expect(a);
        Dialogs->Expect(IDOK, "Gehe zu Objekt", "Objekt nicht gefunden.");
        pBefehle->JumpToObject();
    }
    // Cancel: nothing follows.
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = 2;
    a.sName = "TDlgJumpToObj";
    Dialogs->Expect(a);
    pBefehle->JumpToObject();
}

// The record check's box for each outcome, with the OK button alone and no icon: nothing found; an
// orphan record the user keeps (No to the device's question), which the box names; an orphan
// removed (Yes), which the box reports as corrected.
TEST_F(TBearbeitungTest, RecordCheckShowsTheBoxOfItsOutcome)
{
    pBefehle->BindeAktionen(*pDM);
    Dialogs->Expect(IDOK, Ansi("Datensatzüberprüfung"));
    pDM->Aktion("ACheckDs").fnHandler();

    const AnsiString sKopf = Ansi("Beim Pürfen der Datensaetze ist folgender Fehler aufgetreten:\n\n");
    pGeraet->GetDatenSatz(pGeraet->GetDevice()->GetSystemHandle(), 60001, 60002)->Name = "Waise";
    Dialogs->Expect(IDNO, "Fehler", "Handle: 60002 / Name: Waise");
    Dialogs->Expect(IDOK, "Fehler", sKopf);
    pBefehle->CheckDatensaetze();
    Dialogs->Expect(IDYES, "Fehler", "Handle: 60002 / Name: Waise");
    Dialogs->Expect(IDOK, "Fehler", sKopf);
    pBefehle->CheckDatensaetze();

    const auto Shown = Dialogs->Shown();
    ASSERT_EQ(Shown.size(), 5u);
    for (std::size_t i : {0u, 2u, 4u})
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Shown[i].nFlags, static_cast<UINT>(MB_OK)) << "OK alone, no icon";
    }
    EXPECT_EQ(Shown[0].sCaption, Ansi("Datensatzüberprüfung"));
    EXPECT_EQ(Shown[0].sText, "Es wurden keine Fehler gefunden.");
    // The device's report of the orphan it kept follows the heading.
    const std::string sKept = Shown[2].sText.str();
    EXPECT_EQ(sKept.rfind(sKopf.str(), 0), 0u);
    EXPECT_NE(sKept.find("Handle: 60002 / Name: Waise", sKopf.Length()), std::string::npos);
    EXPECT_EQ(Shown[4].sText, sKopf + "Die Daten wurden korrigiert");
    EXPECT_EQ(pGeraet->FindDatenSatz(pGeraet->GetDevice()->GetSystemHandle(), -1, 60002), nullptr);
}

TEST_F(TBearbeitungTest, RenameWritesTheNameIntoTheRecord)
{
    Fenster0().SetFokus(TFormVerwKav::TFokus::fkTree);
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = 1;
    a.sName = "TDlgMyInputQuery";
    a.sCaptionPart = "Umbenennen";
    a.Results["EditText"] = "Mein Panel";
    Dialogs->Expect(a);
    pBefehle->RenameNode();
    EXPECT_EQ(pGeraet->GetDevice()->GetName(false), "Mein Panel");
    EXPECT_EQ(pGeraet->GetDatenSatz(pGeraet->GetDevice())->Name, "Mein Panel");
}

TEST_F(TBearbeitungTest, ResetAnsweredNoChangesNothingAndYesKeepsWindowZeroOnly)
{
    NeuesFenster();
    NeuesFenster();
    Pump();
    ASSERT_EQ(pMain->ListFormVerw.size(), 3u);
    Aktuell(lstFenster[2].get());
    Dialogs->Expect(IDNO, Ansi("Bestätigen"), "ALLE parametrierten Daten");
    pBefehle->ResetAktDevInst();
    EXPECT_EQ(pMain->ListFormVerw.size(), 3u);
    EXPECT_GT(Fenster0().GetTree().Items().Count(), 0);

    EXPECT_EQ(pGeraet->nResets, 0);
    Dialogs->Expect(IDYES, Ansi("Bestätigen"));
    pBefehle->ResetAktDevInst();
    Pump();
    EXPECT_EQ(pGeraet->nResets, 1);
    ASSERT_EQ(pMain->ListFormVerw.size(), 1u);
    EXPECT_EQ(pMain->FormVerw, lstFenster.front().get());
    EXPECT_EQ(lstFenster.front()->GetNummer(), 0);
    EXPECT_FALSE(lstFenster.front()->GetTree().Items().IsUpdating());
}

// A reset that ETS2 cuts off (the link throws) goes on to the command's report, and leaves the tree
// filled from the device, out of its update, and the auto-save timer running again.
TEST_F(TBearbeitungTest, ResetThatThrowsLeavesTheTreeFilledAndTheAutoSaveRunning)
{
    pDM->bAutoSave = true;
    pDM->nAutoSaveMinuten = 5;
    pGeraet->bResetWirft = true;
    Dialogs->Expect(IDYES, Ansi("Bestätigen"));
    EXPECT_THROW(pBefehle->ResetAktDevInst(), Exception);
    EXPECT_EQ(pGeraet->nResets, 1);
    EXPECT_GT(Fenster0().GetTree().Items().Count(), 0);
    EXPECT_FALSE(Fenster0().GetTree().Items().IsUpdating());
    EXPECT_TRUE(KillTimer(pMain->GetHandle(), KavConfig::TFormMainKav::tmAutoSave)) << "the auto-save timer runs";
}

// Yes to the reset, whether the device's reset succeeds or not: the auto-save timer runs again and
// window 0's tree is out of its update.
TEST_F(TBearbeitungTest, ResetRestartsTheAutoSaveTimerAndEndsTheTreeUpdateWhetherItSucceedsOrNot)
{
    for (const bool bOk : {true, false})
    {
        pGeraet->bResetOk = bOk;
        pDM->bAutoSave = true;
        pDM->nAutoSaveMinuten = 10;
        KillTimer(pMain->GetHandle(), KavConfig::TFormMainKav::tmAutoSave);
        Dialogs->Expect(IDYES, Ansi("Bestätigen"));
        pBefehle->ResetAktDevInst();
        Pump();
        EXPECT_TRUE(KillTimer(pMain->GetHandle(), KavConfig::TFormMainKav::tmAutoSave)) << bOk;
        EXPECT_FALSE(Fenster0().GetTree().Items().IsUpdating()) << bOk;
        // The tree's nodes went before the reset; this device makes no objects of its own, so
        // nothing brings new ones.
        EXPECT_EQ(Fenster0().GetTree().Items().Count(), 0) << bOk;
    }
}

// A clipboard another holds: copy shows the system's text of the error under the step's name and
// leaves the clipboard's data as it was.
TEST_F(TBearbeitungTest, CopyToAClipboardHeldElsewhereShowsTheSystemError)
{
    LegeAb(Version(), "alt");
    ASSERT_TRUE(OpenClipboard(nullptr));
    Dialogs->Expect(IDOK, "OpenClipboard", SystemErrorText(ERROR_ACCESS_DENIED).str());
    pBefehle->Kopieren();
    CloseClipboard();
    const auto Boxen = Dialogs->Shown();
    ASSERT_EQ(Boxen.size(), 1u);
    EXPECT_EQ(Boxen[0].sText, SystemErrorText(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Boxen[0].nFlags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(Zwischenablage(Version()), "alt");
}

// Objects the device makes get their nodes in the current project window through the main window;
// other windows learn of them when they are brought in step later. Without a current window the
// creation still succeeds.
TEST_F(TBearbeitungTest, NewObjectsOfTheDeviceGetTheirNodesInTheCurrentWindow)
{
    NeuesFenster();
    TFormVerwKav& F = Fenster0();
    auto Knoten = [](TFormVerwKav& V, const NobexBasic::TDataBasis* p) { return V.GetTree().Items().FindData(p); };
    auto Erstes = [this](int nTyp, NobexBasic::TDataBasis* pParent) -> NobexBasic::TDataBasis* {
        std::list<NobexBasic::TDataBasis*> lst;
        pGeraet->GetAllPointerFromDatentyp(nTyp, lst, pParent);
        return lst.empty() ? nullptr : lst.front();
    };

    // Folders through the module host: the logic-gate folder (with its variables) and the folder of
    // hardware modules, both below the panel.
    ASSERT_TRUE(pGeraet->CreateVerknuepfungsKontroller(pMain->GetHandle(), pGeraet->GetDevice(), true));
    ASSERT_TRUE(pGeraet->CreateHardwareModulOrdner(true));
    for (int nTyp : {6346, 6391})
    {
        NobexBasic::TDataBasis* pOrdner = Erstes(nTyp, pGeraet->GetDevice());
        ASSERT_NE(pOrdner, nullptr) << nTyp;
        ASSERT_NE(Knoten(F, pOrdner), nullptr) << nTyp;
        EXPECT_EQ(Knoten(F, pOrdner)->Parent(), Knoten(F, pGeraet->GetDevice()));
        EXPECT_EQ(Knoten(*lstFenster[1], pOrdner), nullptr) << "only the current window";
    }

    // An internal group below the folder of internal groups.
    auto* pGruppe = pGeraet->CreateInternGrpAdr(7, "Licht", true, false);
    ASSERT_NE(pGruppe, nullptr);
    ASSERT_NE(Knoten(F, pGruppe), nullptr);
    EXPECT_EQ(Knoten(F, pGruppe)->Parent(), Knoten(F, pGeraet->GetGrpAdrOrdnerIntern()));
    Pump();
    EXPECT_NE(Knoten(F, pGruppe), nullptr);

    // No current window: nothing to add to, and no "Creating Treenode" box.
    Aktuell(nullptr);
    const int nVorher = F.GetTree().Items().Count();
    auto* pZweite = pGeraet->CreateInternGrpAdr(8, "Jalousie", true, false);
    ASSERT_NE(pZweite, nullptr);
    EXPECT_EQ(Knoten(F, pZweite), nullptr);
    EXPECT_EQ(F.GetTree().Items().Count(), nVorher);
}

// The project windows of a device with a group-address folder, over the device's group maps.
class TBearbeitungGruppenTest : public TBearbeitungTest
{
protected:
    TBearbeitungGruppenTest()
    {
        pMainEts->AddMiddleGroup(pMiddleEts.get());
        pMiddleEts->AddSubGroup(pSubEts.get());
        NeuesFenster();
        for (const auto& p : lstFenster)
            p->InitGrpAdr(pMain->GetHandle(), &Ordner, pGeraet->GetMidSubGrpMap(), pGeraet->GetMainGrpMap());
    }
    // The windows show the folder and the device's groups, which point into the ETS groups here.
    ~TBearbeitungGruppenTest() override { lstFenster.clear(); }

    std::unique_ptr<TEtsMainGroup> pMainEts = std::make_unique<TEtsMainGroup>(nullptr, 100, 1, "Licht");
    std::unique_ptr<TEtsMiddleGroup> pMiddleEts = std::make_unique<TEtsMiddleGroup>(nullptr, 110, 100, 2, "EG");
    std::unique_ptr<TEtsSubGroup> pSubEts = std::make_unique<TEtsSubGroup>(nullptr, 111, 110, 3, 0x0A03, "Bad");
    NobexUlvoEts::TGrpAdrOrdner Ordner{nullptr, 0, 0, "Gruppenadressen", 1};
};

TEST_F(TBearbeitungGruppenTest, NewGroupAddressGetsItsChainInEveryWindow)
{
    ASSERT_TRUE(pGeraet->InsertGrpAddr(0x0A03, pMainEts.get(), pMiddleEts.get(), pSubEts.get()));
    ASSERT_EQ(pGeraet->GetMainGrpMap().count(100), 1u);
    NobexBasic::TDataBasis* pHaupt = pGeraet->GetMainGrpMap().at(100).get();
    NobexBasic::TDataBasis* pMitte = pGeraet->GetMidSubGrpMap().at(110).get();
    NobexBasic::TDataBasis* pUnter = pGeraet->GetMidSubGrpMap().at(111).get();
    for (const auto& p : lstFenster)
    {
        const TTreeNodes& Nodes = p->GetTree().Items();
        ASSERT_NE(Nodes.FindData(pUnter), nullptr) << "window " << p->GetNummer();
        EXPECT_EQ(Nodes.FindData(pUnter)->Parent(), Nodes.FindData(pMitte));
        ASSERT_NE(Nodes.FindData(pMitte), nullptr);
        EXPECT_EQ(Nodes.FindData(pMitte)->Parent(), Nodes.FindData(pHaupt));
        ASSERT_NE(Nodes.FindData(pHaupt), nullptr);
        EXPECT_EQ(Nodes.FindData(pHaupt)->Parent(), Nodes.FindData(&Ordner));
    }
    // The same address again: the chain is there and stays single.
    const int nVorher = Fenster0().GetTree().Items().Count();
    ASSERT_TRUE(pGeraet->InsertGrpAddr(0x0A03, pMainEts.get(), pMiddleEts.get(), pSubEts.get()));
    EXPECT_EQ(Fenster0().GetTree().Items().Count(), nVorher);
    Pump();
    EXPECT_NE(Fenster0().GetTree().Items().FindData(pUnter), nullptr);
}

// A gate and its own input selected: deleting the gate takes the input with it, and the command
// does not hand the freed input to the device afterwards.
class TLoeschTest : public KavConfigTest::TEts2Test
{
};

TEST_F(TLoeschTest, SecondObjectGoneWithTheFirstIsSkipped)
{
    SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
    std::list<tagDAL_OBJECT_INFO> lst;
    ASSERT_EQ(pInstanz->GetEtsDeviceParam()->SetDeviceParamData(61, 4, lst), 0);
    ASSERT_TRUE(pInstanz->CreateNewDevice(Main.GetHandle()));
    NobexBasic::TDataBasis* pOrdner = pInstanz->GetPointerFromDatenTyp(pInstanz->GetDevice(), 6346);
    ASSERT_NE(pOrdner, nullptr);
    ASSERT_TRUE(pInstanz->AddData(pOrdner, 6347));
    ASSERT_TRUE(pInstanz->AddData(pOrdner, 6347));
    std::list<NobexBasic::TDataBasis*> lstGatter;
    pInstanz->GetAllPointerFromDatentyp(6347, lstGatter, pOrdner);
    ASSERT_EQ(lstGatter.size(), 2u);
    std::list<NobexBasic::TDataBasis*> lstEingaenge;
    pInstanz->GetAllPointerFromDatentyp(6349, lstEingaenge, lstGatter.front());
    ASSERT_FALSE(lstEingaenge.empty());

    // The main window of the program core over the same instance, with one project window.
    KavConfig::TDMKav DM;
    KavConfig::TFormMainKav Haupt(DM, "317_ID");
    Haupt.AktDevInst = pInstanz.get();
    TFormVerwKav Verw(DM, Haupt.GetHandle(), true);
    Haupt.FormVerw = &Verw;
    Verw.InitData(pInstanz->GetPointerList(), Haupt.GetHandle());
    for (NobexBasic::TDataBasis* p : {lstGatter.front(), lstEingaenge.front()})
    {
        TListItem* pItem = Verw.GetListViewModel().Add();
        pItem->pData = p;
        pItem->bSelected = true;
    }
    Verw.SetFokus(TFormVerwKav::TFokus::fkListView);
    Dialogs->Expect(IDYES); // the association question, should one come
    TFormMainBearbeitung Befehle(Haupt);
    Befehle.DeleteData();
    Dialogs.Face().Reset();
    std::list<NobexBasic::TDataBasis*> lstRest;
    pInstanz->GetAllPointerFromDatentyp(6347, lstRest, pOrdner);
    EXPECT_EQ(lstRest.size(), 1u);
    Haupt.AktDevInst = nullptr;
    Haupt.FormVerw = nullptr;
    SetNativeProgramFileName(TNativePath());
}

// A project window that notes each object whose children the main window has it sort.
class TSortFenster : public TFormVerwKav
{
public:
    using TFormVerwKav::TFormVerwKav;
    using TFormVerwKav::TreeSort;
    void TreeSort(NobexBasic::TDataBasis* pObjekt, bool bRekursiv) override
    {
        lstSortiert.push_back(pObjekt);
        TFormVerwKav::TreeSort(pObjekt, bRekursiv);
    }
    std::vector<NobexBasic::TDataBasis*> lstSortiert;
};

// The main window of the program core over a panel of the engineering-tool stand-in, with one project
// window of the class given and the editing commands bound to it; all of them go before the
// stand-in's test ends.
template <class TFenster>
class THauptfensterTest : public KavConfigTest::TEts2Test
{
protected:
    void TearDown() override
    {
        pBefehle.reset();
        if (pHaupt)
        {
            pHaupt->AktDevInst = nullptr;
            pHaupt->FormVerw = nullptr;
        }
        pVerw.reset();
        pHaupt.reset();
        pDM.reset();
        SetNativeProgramFileName(TNativePath());
        KavConfigTest::TEts2Test::TearDown();
    }

    std::unique_ptr<KavConfig::TDMKav> pDM;
    std::unique_ptr<KavConfig::TFormMainKav> pHaupt;
    std::unique_ptr<TFenster> pVerw;
    std::unique_ptr<TFormMainBearbeitung> pBefehle;
};

// The add and move commands through their actions, on a new panel of the engineering-tool stand-in
// with the folder of plugged-on modules, a scene function and a logic gate, with the main window of
// the program core and one project window that shows it.
class TNeuesGeraetBefehleTest : public THauptfensterTest<TSortFenster>
{
protected:
    void SetUp() override
    {
        KavConfigTest::TEts2Test::SetUp();
        SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
        ASSERT_TRUE(NeuesGeraet());
        ASSERT_TRUE(pInstanz->CreateHardwareModulOrdner(true));
        NobexBasic::TDataBasis* pSoftware = Objekt(6390);
        ASSERT_NE(pSoftware, nullptr);
        ASSERT_TRUE(pInstanz->CreateSzenenFunktion(Main.GetHandle(), pSoftware, true));
        ASSERT_TRUE(pInstanz->AddData(Objekt(6346), 6347));
        pDM = std::make_unique<KavConfig::TDMKav>();
        pHaupt = std::make_unique<KavConfig::TFormMainKav>(*pDM, "317_ID");
        pHaupt->AktDevInst = pInstanz.get();
        pVerw = std::make_unique<TSortFenster>(*pDM, pHaupt->GetHandle(), true);
        ProcessMessages();
        ASSERT_EQ(pHaupt->ListFormVerw.size(), 1u);
        pHaupt->FormVerw = pVerw.get();
        pVerw->InitData(pInstanz->GetPointerList(), pHaupt->GetHandle());
        pBefehle = std::make_unique<TFormMainBearbeitung>(*pHaupt);
        pBefehle->BindeAktionen(*pDM);
    }
    // The first object of the type, in handle order.
    NobexBasic::TDataBasis* Objekt(int nTyp) const { return Erstes<NobexBasic::TDataBasis>(nTyp); }
    std::list<NobexBasic::TDataBasis*> Kinder(int nTyp, NobexBasic::TDataBasis* pParent)
    {
        std::list<NobexBasic::TDataBasis*> lst;
        pInstanz->GetAllPointerFromDatentyp(static_cast<short>(nTyp), lst, pParent);
        return lst;
    }
    // The object's node becomes the tree's selection.
    void Waehle(NobexBasic::TDataBasis* p)
    {
        pVerw->SelectNode(p);
        ASSERT_NE(pVerw->GetTree().Selected(), nullptr);
        ASSERT_EQ(pVerw->GetTree().Selected()->Data(), p);
    }

};

struct TAddFall
{
    const char* sAktion;
    int nParentTyp;
    int nKindTyp;
};

void PrintTo(const TAddFall& f, std::ostream* os) { *os << f.sAktion; }

class TAddAktionTest : public TNeuesGeraetBefehleTest, public ::testing::WithParamInterface<TAddFall>
{
};

// Each add action on a parent that takes its type: one more child of that type below the parent, and
// the main window has the parent's children sorted.
TEST_P(TAddAktionTest, AddsOneChildAndSortsTheParentsChildren)
{
    const TAddFall& f = GetParam();
    NobexBasic::TDataBasis* pParent = Objekt(f.nParentTyp);
    ASSERT_NE(pParent, nullptr);
    Waehle(pParent);
    const std::size_t nVorher = Kinder(f.nKindTyp, pParent).size();
    Dialogs->Expect(IDYES); // a question of the module, should one come
    pDM->Aktion(f.sAktion).fnHandler();
    Dialogs.Face().Reset();
    EXPECT_EQ(Kinder(f.nKindTyp, pParent).size(), nVorher + 1);
    EXPECT_EQ(pVerw->lstSortiert, std::vector<NobexBasic::TDataBasis*>{pParent});
    EXPECT_FALSE(pVerw->GetTree().Items().IsUpdating());
}

INSTANTIATE_TEST_SUITE_P(Aktionen, TAddAktionTest,
                         ::testing::Values(TAddFall{"AZeileAdd", 6374, 6335}, TAddFall{"ALogikgatterAdd", 6346, 6347},
                                           TAddFall{"ALogikgatterEingangAdd", 6347, 6349},
                                           TAddFall{"ATastsensorAdd", 6391, 6353}, TAddFall{"ASzeneAdd", 6385, 6386}),
                         [](const ::testing::TestParamInfo<TAddFall>& info) { return std::string(info.param.sAktion); });

// Moving the selected line down: it takes the place of the next line of its level, which takes its
// place; the order is written into both records.
TEST_F(TNeuesGeraetBefehleTest, MoveNodeDownSwapsTheSelectedLineWithTheNextOne)
{
    NobexBasic::TDataBasis* pEbene = Objekt(6374);
    ASSERT_NE(pEbene, nullptr);
    ASSERT_TRUE(pInstanz->AddData(pEbene, 6335));
    auto lstZeilen = Kinder(6335, pEbene);
    lstZeilen.sort([](const auto* a, const auto* b) { return a->GetPosId() < b->GetPosId(); });
    ASSERT_GE(lstZeilen.size(), 2u);
    NobexBasic::TDataBasis* pErste = lstZeilen.front();
    NobexBasic::TDataBasis* pZweite = *std::next(lstZeilen.begin());
    const int nErste = pErste->GetPosId(), nZweite = pZweite->GetPosId();
    ASSERT_LT(nErste, nZweite);
    Waehle(pErste);
    pDM->Aktion("AMoveNodeDown").fnHandler();
    EXPECT_EQ(pErste->GetPosId(), nZweite);
    EXPECT_EQ(pZweite->GetPosId(), nErste);
    EXPECT_EQ(pInstanz->GetDatenSatz(pErste)->Param1, nZweite);
    EXPECT_EQ(pInstanz->GetDatenSatz(pZweite)->Param1, nErste);
    EXPECT_FALSE(pVerw->GetTree().Items().IsUpdating());
}

// The group-address commands on a panel of the engineering-tool stand-in, with the main window of
// the program core and one project window in which an ETS object of the panel is selected.
class TGruppenBefehleTest : public THauptfensterTest<TFormVerwKav>
{
protected:
    void SetUp() override
    {
        KavConfigTest::TEts2Test::SetUp();
        SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
        ASSERT_TRUE(KavConfigTest::LadeLeeresGeraet(*pInstanz));
        pObjekt = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(
            pInstanz->AddEtsObjectByDisplayOrder(1000 + 3, 1, 0, pInstanz->GetDevice(), false, true));
        ASSERT_NE(pObjekt, nullptr);
        pInstanz->LoadGrpAdr(nullptr);
        pDM = std::make_unique<KavConfig::TDMKav>();
        pHaupt = std::make_unique<KavConfig::TFormMainKav>(*pDM, "317_ID");
        pHaupt->AktDevInst = pInstanz.get();
        pVerw = std::make_unique<TFormVerwKav>(*pDM, pHaupt->GetHandle(), true);
        pHaupt->FormVerw = pVerw.get();
        pVerw->InitData(pInstanz->GetPointerList(), pHaupt->GetHandle());
        Waehle(pObjekt);
        pBefehle = std::make_unique<TFormMainBearbeitung>(*pHaupt);
        pBefehle->BindeAktionen(*pDM);
        Nachrichten();
    }
    // The selection of the project window's list: that object alone.
    void Waehle(NobexBasic::TDataBasis* p)
    {
        pVerw->GetListViewModel().Clear();
        TListItem* pItem = pVerw->GetListViewModel().Add();
        pItem->pData = p;
        pItem->bSelected = true;
        pVerw->SetFokus(TFormVerwKav::TFokus::fkListView);
    }
    // The user messages posted to the main window since the last look, as number, wParam, lParam.
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> Nachrichten()
    {
        std::vector<std::tuple<UINT, WPARAM, LPARAM>> lst;
        MSG Msg;
        while (PeekMessage(&Msg, pHaupt->GetHandle(), 0, 0, PM_REMOVE))
            if (Msg.message >= WM_USER)
                lst.emplace_back(Msg.message, Msg.wParam, Msg.lParam);
        return lst;
    }
    static TScriptedDialogFace::TAnswer Eingabe(const char* pszDialog, int nAntwort, const char* pszAdresse = "",
                                                const char* pszName = "")
    {
        TScriptedDialogFace::TAnswer a;
        a.nAnswer = nAntwort;
        a.eKind = TUserDialogKind::Custom;
        a.sName = pszDialog;
        if (nAntwort == 1)
            a.Results = {{"EditGrpAdr", pszAdresse}, {"EditGrpAdrName", pszName}};
        return a;
    }
    // The internal group of that number, or none.
    NobexUlvoEts::TUlvoInternGrpSub* InterneGruppe(int nNummer) { return KavConfigTest::InterneGruppe(*pInstanz, nNummer); }

    NobexUlvoEts::TEtsObjekt* pObjekt = nullptr;
};

// A number the device's objects have selects that object's node in the current window, and no box
// follows; once no device is loaded, every number ends in the box.
TEST_F(TGruppenBefehleTest, JumpToObjectSelectsTheObjectOfThatNumber)
{
    const std::string sNummer = std::to_string(pObjekt->GetObjektNummer());
    TTreeView& Baum = pVerw->GetTree();
    ASSERT_NE(Baum.Items().FindData(pObjekt), nullptr);
    ASSERT_NE(Baum.Selected(), Baum.Items().FindData(pObjekt));
    auto Antwort = [](const std::string& s) {
        TScriptedDialogFace::TAnswer a;
        a.nAnswer = 1;
        a.sName = "TDlgJumpToObj";
        a.Results["EditObjNr"] = s.c_str();
        return a;
    };
    Dialogs->Expect(Antwort(sNummer));
    pBefehle->JumpToObject();
    ASSERT_NE(Baum.Selected(), nullptr);
    EXPECT_EQ(Baum.Selected()->Data(), pObjekt);
    EXPECT_EQ(Dialogs->Shown().back().sName, AnsiString("TDlgJumpToObj")) << "no box after the jump";

    pHaupt->AktDevInst = nullptr;
    for (const std::string& s : {sNummer, std::string("1")})
    {
        Dialogs->Expect(Antwort(s));
        Dialogs->Expect(IDOK, "Gehe zu Objekt", "Objekt nicht gefunden.");
        pBefehle->JumpToObject();
    }
}

// The selected object linked to a new group address: the dialog proposes the next free address;
// Cancel changes nothing; OK creates the address in the project with its name and links the object
// to it there and in the model. An object that is no communication object gets no dialog.
TEST_F(TGruppenBefehleTest, LinkToANewGroupAddressCreatesItAndLinksTheObject)
{
    bool bDreiStufig = false;
    const AnsiString sVorschlag = pInstanz->GetNextHighestAndFreeGrpAdr(bDreiStufig);
    Dialogs->Expect(Eingabe("TDlgLinkToGrpAdr", 2));
    pDM->Aktion("ALinkObjToGrpAdr").fnHandler();
    EXPECT_TRUE(pObjekt->vecGrpAdrId.empty());
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].Field("EditGrpAdr"), sVorschlag);
    EXPECT_EQ(Dialogs->Shown()[0].sCaption, "Mit Gruppenadresse verbinden");

    Dialogs->Expect(Eingabe("TDlgLinkToGrpAdr", 1, "1/2/7", "Flur"));
    pDM->Aktion("ALinkObjToGrpAdr").fnHandler();
    ASSERT_EQ(pObjekt->vecGrpAdrId.size(), 1u);
    EXPECT_EQ(pObjekt->vecGrpAdrId.front().address, (1 << 11) | (2 << 8) | 7);
    Ets2::RecDalFilter f;
    f.nId = static_cast<std::int32_t>(pObjekt->vecGrpAdrId.front().id);
    Ets2::RecSubGroup Sub;
    ASSERT_TRUE(pDb->FindSubGroup(f, 0, Sub)) << "the address is in the project";
    EXPECT_EQ(Sub.sName, AnsiString("Flur"));
    Ets2::RecDalFilter g;
    g.aFilter[1] = static_cast<std::int32_t>(pObjekt->GetDeviceObjectId());
    Ets2::RecSubToObject Assoziation;
    ASSERT_TRUE(pDb->FindSubToObject(g, 0, Assoziation)) << "the object is linked in the project";
    EXPECT_EQ(Assoziation.nSubGroupId, Sub.nId);

    Waehle(pInstanz->GetDevice());
    pDM->Aktion("ALinkObjToGrpAdr").fnHandler();
    pDM->Aktion("ALinkObjToInternAdr").fnHandler();
    EXPECT_EQ(Dialogs->Shown().size(), 2u) << "no dialog for the panel";
}

// The selected object linked to a new internal group: the dialog in its link mode proposes the next
// free number; Cancel changes nothing; OK creates the group with the name and links the object to it.
TEST_F(TGruppenBefehleTest, LinkToANewInternalGroupCreatesItAndLinksTheObject)
{
    const AnsiString sVorschlag = pInstanz->GetNextHighestAndFreeInternGrp();
    Dialogs->Expect(Eingabe("TDlgLinkToInternpAdr", 2));
    pDM->Aktion("ALinkObjToInternAdr").fnHandler();
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].sCaption, "Mit interner Gruppenadresse verbinden");
    EXPECT_EQ(Dialogs->Shown()[0].Field("EditGrpAdr"), sVorschlag);
    EXPECT_TRUE(pObjekt->vecInternGrp.empty()) << "Cancel changes nothing";

    Dialogs->Expect(Eingabe("TDlgLinkToInternpAdr", 1, "12", "Intern"));
    pDM->Aktion("ALinkObjToInternAdr").fnHandler();
    NobexUlvoEts::TUlvoInternGrpSub* pGruppe = InterneGruppe(12);
    ASSERT_NE(pGruppe, nullptr);
    EXPECT_EQ(pGruppe->GetName(false), "Intern");
    EXPECT_TRUE(pObjekt->ExistInternGroup(pGruppe->GetHandle()));
}

// Creating an internal group: the dialog in its create mode; OK creates it, Cancel does not; both
// post the main window's two refreshes, the windows' match first, each with -1 and -1.
TEST_F(TGruppenBefehleTest, CreateInternalGroupPostsBothRefreshesAlsoAfterACancel)
{
    using TNachricht = std::tuple<UINT, WPARAM, LPARAM>;
    const std::vector<TNachricht> lstErwartet{
        {NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1},
        {NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1}};
    for (const int nAntwort : {2, 1})
    {
        SCOPED_TRACE(nAntwort);
        Dialogs->Expect(Eingabe("TDlgLinkToInternpAdr", nAntwort, "13", "Neu"));
        pDM->Aktion("ACreateInternGrp").fnHandler();
        EXPECT_EQ(Dialogs->Shown().back().sCaption, "Interne Gruppe erstellen");
        EXPECT_EQ(InterneGruppe(13) != nullptr, nAntwort == 1);
        EXPECT_EQ(Nachrichten(), lstErwartet);
    }
    EXPECT_TRUE(pObjekt->vecInternGrp.empty()) << "creating links nothing";
}

} // namespace
