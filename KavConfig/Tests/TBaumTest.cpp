// Tree editing of the panel: moving nodes among their siblings, the limit of hardware modules, the
// preview events and the default names.
#include <gtest/gtest.h>

#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "MessageBox.h"
#include "NobexHostMessages.h"
#include "TDisplayEbene1.h"
#include "TDisplayEbene2.h"
#include "TOrdner.h"
#include "TOrdnerHardwareModul.h"
#include "TRegister.h"
#include "TReglerStellgroessenStatusAusgabe.h"
#include "TZeile.h"

namespace {

using namespace KavConfigTest;
using NobexBasic::TDataBasis;

class TBaumTest : public TInstanzTest
{
protected:
    void SetUp() override
    {
        TInstanzTest::SetUp();
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    }
    // Registers the object with its record, at that position id below its parent.
    TDataBasis* Eintragen(TDataBasis* p, int nPosId)
    {
        p->SetPosId(nPosId);
        pInstanz->SetPointer2List(p);
        p->Write(*pInstanz->GetDatenSatz(p));
        return p;
    }
    TDataBasis* Zeile(int nHandle, int nParent, int nPosId)
    {
        return Eintragen(new NobexKav::TZeile(Main.GetHandle(), 1, nParent, "Zeile", nHandle), nPosId);
    }
    TDataBasis* Ordner(int nHandle, int nPosId)
    {
        return Eintragen(new NobexKav::TOrdnerHardwareModul(Main.GetHandle(), 1, 1, "e2i-Module", nHandle), nPosId);
    }
    // Forgets what building the fixture posted.
    void Vergessen()
    {
        Main.Pump();
        Main.lstNachrichten.clear();
    }
    int Record(TDataBasis* p) { return pInstanz->GetDatenSatz(p)->Param1; }
};

// The system's beeps, counted.
int g_nPiepser = 0;
void Zaehle(UINT) { ++g_nPiepser; }

TEST_F(TBaumTest, MoveAtEitherEndChangesNothing)
{
    TDataBasis* pErste = Zeile(20, 1, 1);
    Zeile(21, 1, 2);
    TDataBasis* pLetzte = Zeile(22, 1, 3);
    Vergessen();
    g_nPiepser = 0;
    const TMessageBeepFace fnVorher = SetMessageBeepFace(&Zaehle);
    EXPECT_FALSE(pInstanz->MoveNodeUpDown(pErste, 0));
    EXPECT_EQ(g_nPiepser, 1) << "the system beep at the top";
    EXPECT_FALSE(pInstanz->MoveNodeUpDown(pLetzte, 1));
    EXPECT_EQ(g_nPiepser, 2) << "and at the bottom";
    SetMessageBeepFace(fnVorher);
    EXPECT_EQ(pErste->GetPosId(), 1);
    EXPECT_EQ(pLetzte->GetPosId(), 3);
    EXPECT_EQ(Record(pErste), 1);
    EXPECT_EQ(Record(pLetzte), 3);
    Main.Pump();
    EXPECT_TRUE(Main.lstNachrichten.empty());
    EXPECT_FALSE(pInstanz->MoveNodeUpDown(nullptr, 1));
}

// Renumbering keeps the order of the old position ids and closes the gaps, in the objects and their
// records; children of another type or parent keep theirs.
TEST_F(TBaumTest, RenumberingGivesOneTwoThreeInTheOldOrder)
{
    TDataBasis* p20 = Zeile(20, 1, 20);
    TDataBasis* p3 = Zeile(21, 1, 3);
    TDataBasis* p7 = Zeile(22, 1, 7);
    TDataBasis* pAndererParent = Zeile(23, 30, 9);
    TDataBasis* pOrdner = Ordner(24, 45);
    ASSERT_TRUE(pInstanz->ModifyTreePosId(pInstanz->FindHandle(1), static_cast<short>(p20->GetTyp())));
    EXPECT_EQ(p20->GetPosId(), 3);
    EXPECT_EQ(p3->GetPosId(), 1);
    EXPECT_EQ(p7->GetPosId(), 2);
    EXPECT_EQ(Record(p20), 3);
    EXPECT_EQ(Record(p3), 1);
    EXPECT_EQ(Record(p7), 2);
    EXPECT_EQ(pAndererParent->GetPosId(), 9);
    EXPECT_EQ(pOrdner->GetPosId(), 45);
    EXPECT_FALSE(pInstanz->ModifyTreePosId(nullptr, static_cast<short>(p20->GetTyp())));
}

TEST_F(TBaumTest, MovingALineSwapsWithTheNeighbourAndAlsoPostsTheResourceChange)
{
    TDataBasis* pErste = Zeile(20, 1, 1);
    TDataBasis* pMitte = Zeile(21, 1, 5);
    TDataBasis* pLetzte = Zeile(22, 1, 9);
    Vergessen();
    ASSERT_TRUE(pInstanz->MoveNodeUpDown(pMitte, 1));
    EXPECT_EQ(pMitte->GetPosId(), 9);
    EXPECT_EQ(pLetzte->GetPosId(), 5);
    EXPECT_EQ(Record(pMitte), 9);
    EXPECT_EQ(Record(pLetzte), 5);
    ASSERT_TRUE(pInstanz->MoveNodeUpDown(pLetzte, 0));
    EXPECT_EQ(pLetzte->GetPosId(), 1);
    EXPECT_EQ(pErste->GetPosId(), 5);
    Main.Pump();
    // Two moves: each the two tree messages and, for a line, the resource change with the object.
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_UPDATETREENAMES), 2);
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_TREESORT), 2);
    std::vector<LPARAM> lstSortiert, lstRessourcen;
    for (const auto& m : Main.lstNachrichten)
    {
        if (m.nMsg == NobexBasic::WM_USER_TREESORT)
            lstSortiert.push_back(m.lParam);
        if (m.nMsg == NobexBasic::WM_USER_RESSOURCENCHANGED)
            lstRessourcen.push_back(m.lParam);
    }
    const auto lParent = reinterpret_cast<LPARAM>(pInstanz->GetDevice());
    EXPECT_EQ(lstSortiert, (std::vector<LPARAM>{lParent, lParent}));
    EXPECT_EQ(lstRessourcen, (std::vector<LPARAM>{reinterpret_cast<LPARAM>(pMitte), reinterpret_cast<LPARAM>(pLetzte)}));
}

TEST_F(TBaumTest, MovingAnotherObjectPostsOnlyTheTreeMessages)
{
    TDataBasis* pA = Ordner(20, 1);
    TDataBasis* pB = Ordner(21, 2);
    Vergessen();
    ASSERT_TRUE(pInstanz->MoveNodeUpDown(pA, 1));
    EXPECT_EQ(pA->GetPosId(), 2);
    EXPECT_EQ(pB->GetPosId(), 1);
    Main.Pump();
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_UPDATETREENAMES), 1);
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_TREESORT), 1);
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_RESSOURCENCHANGED), 0);
}

TEST_F(TBaumTest, SixModulesReachTheLimit)
{
    TDataBasis* pOrdner = Ordner(20, 45);
    for (int i = 0; i < 5; ++i)
        Zeile(30 + i, 20, i + 1);
    EXPECT_TRUE(pInstanz->CheckCountModule(pOrdner, true));
    Zeile(35, 20, 6);
    EXPECT_FALSE(pInstanz->CheckCountModule(pOrdner, false));  // silent
    Dialogs->Expect(IDOK, Ansi("e2i Modul hinzufügen"), "Die Maximale Anzahl von e2i-Modulen ist erreicht.");
    EXPECT_FALSE(pInstanz->CheckCountModule(pOrdner, true));
    const std::string sDetail = Dialogs->Shown().back().sDetail.c_str();
    EXPECT_EQ(Dialogs->Shown().back().nFlags & 0xF0u, static_cast<unsigned>(MB_ICONINFORMATION)) << "an information";
    const std::string sEnde = "Anzahl vorhandene Module:6";
    ASSERT_GE(sDetail.size(), sEnde.size());
    EXPECT_EQ(sDetail.substr(sDetail.size() - sEnde.size()), sEnde);
}

// A display level: line 410 with its register 500, line 420 with a level-2 menu 430 holding line 440,
// a register 450 of the level itself and a level-2 menu 600 of the level holding line 610; records in
// that order below their parents. (The handles stand apart: the lines' side records draw the free
// handles next to theirs.)
TEST_F(TBaumTest, ChildListsWithAndWithoutTypeOnADisplayLevel)
{
    TDataBasis* pEbene = Eintragen(new NobexKav::TDisplayEbene1(Main.GetHandle(), 1, 1, "Ebene 1", 400), 1);
    Zeile(410, 400, 1);
    Eintragen(new NobexUlvoEts::TRegister(Main.GetHandle(), 1, 410, "R", 500), 1);
    Zeile(420, 400, 2);
    Eintragen(new NobexKav::TDisplayEbene2(Main.GetHandle(), 1, 420, "Ebene 2", 430), 1);
    Zeile(440, 430, 1);
    Eintragen(new NobexUlvoEts::TRegister(Main.GetHandle(), 1, 400, "R", 450), 3);
    Eintragen(new NobexKav::TDisplayEbene2(Main.GetHandle(), 1, 400, "Ebene 2", 600), 4);
    Zeile(610, 600, 1);
    const auto Handles = [](const std::list<TDataBasis*>& lst) {
        std::vector<int> v;
        for (TDataBasis* p : lst)
            v.push_back(p->GetHandle());
        return v;
    };
    struct TFall
    {
        const char* sName;
        int nTyp;  // 0: without type
        bool bRekursiv;
        std::vector<int> lstErwartet;
    };
    for (const TFall& f : {TFall{"all, recursive", 0, true, {410, 500, 420, 430, 440, 450, 600, 610}},
                           TFall{"all, children", 0, false, {410, 420, 450, 600}},
                           // The lines and everything below every child: the level's own register
                           // and menu are no lines, the line below that menu is listed.
                           TFall{"lines, recursive", 6335, true, {410, 500, 420, 430, 440, 610}},
                           TFall{"lines, children", 6335, false, {410, 420}},
                           TFall{"registers, children", 900, false, {450}}})
    {
        std::list<TDataBasis*> lst;
        const bool bErgebnis = f.nTyp == 0 ? pInstanz->GetAllPointerFromParent(&lst, pEbene, f.bRekursiv)
                                           : pInstanz->GetAllPointerFromParentWithDatentyp(f.nTyp, &lst, pEbene,
                                                                                          f.bRekursiv);
        EXPECT_TRUE(bErgebnis) << f.sName;
        EXPECT_EQ(Handles(lst), f.lstErwartet) << f.sName;
    }
    std::list<TDataBasis*> lst;
    EXPECT_FALSE(pInstanz->GetAllPointerFromParentWithDatentyp(6335, &lst, pInstanz->FindHandle(440), true))
        << "nothing below a line without children";
    EXPECT_FALSE(pInstanz->GetAllPointerFromParent(&lst, nullptr, true));
    EXPECT_FALSE(pInstanz->GetAllPointerFromParentWithDatentyp(6335, &lst, nullptr, true));
    lst.push_back(pEbene);
    EXPECT_TRUE(pInstanz->GetAllPointerFromParent(&lst, pInstanz->FindHandle(440), false)) << "entries before count";
}

// The registers of an owner go with their own records only; a register has no side records, so the
// record its Next names is not followed (the load's record check takes such strays away).
TEST_F(TBaumTest, DeletingAllRegistersOfAnOwnerFollowsNoNext)
{
    Eintragen(new NobexKav::TDisplayEbene1(Main.GetHandle(), 1, 1, "Ebene 1", 400), 1);
    TDataBasis* pZeile = Zeile(410, 400, 1);
    TDataBasis* pRegister = Eintragen(new NobexUlvoEts::TRegister(Main.GetHandle(), 1, 410, "R", 500), 1);
    TDataBasis* pAndere = Eintragen(new NobexUlvoEts::TRegister(Main.GetHandle(), 1, 400, "R", 450), 2);
    pInstanz->GetDatenSatz(1, 500, 460)->Typ = 2;
    pInstanz->GetDatenSatz(pRegister)->Next = 460;
    // A register record without its register (a stray line of a blob) is no register of the owner.
    pInstanz->GetDatenSatz(1, 410, 470)->Typ = 900;

    EXPECT_TRUE(pInstanz->DeleteAllRegisterFromParent(pZeile));
    EXPECT_EQ(pInstanz->FindHandle(500), nullptr);
    EXPECT_EQ(pInstanz->FindDatenSatz(1, 410, 500), nullptr);
    EXPECT_NE(pInstanz->FindDatenSatz(1, 500, 460), nullptr) << "Next is not followed";
    EXPECT_EQ(pInstanz->FindHandle(450), pAndere) << "registers of other owners stay";
    EXPECT_NE(pInstanz->FindDatenSatz(1, 410, 470), nullptr) << "the stray record stays for the record check";
    EXPECT_FALSE(pInstanz->DeleteAllRegisterFromParent(nullptr));
}

TEST_F(TBaumTest, ModuleCountCountsModelObjectsNotStrayRecords)
{
    TDataBasis* pOrdner = Ordner(20, 45);
    for (int i = 0; i < 5; ++i)
        Zeile(30 + i, 20, i + 1);
    // A record below the folder without a model object (a side record, a stray line of a blob).
    NobexBasic::TDatenStruktur* pSatz = pInstanz->GetDatenSatz(1, 20, 99);
    pSatz->Typ = 2;
    EXPECT_TRUE(pInstanz->CheckCountModule(pOrdner, true)) << "five modules";
}

TEST_F(TBaumTest, PictureEventsHaveNoModelObject)
{
    for (unsigned nArt : {0u, 4u, 5u, 99u})
        EXPECT_EQ(pInstanz->GetEventData(nArt, 0), nullptr) << nArt;
}

TEST_F(TBaumTest, DefaultNameKeepsTheSharpS)
{
    // "\xDF" directly before "en" once read as one hex escape and lost the letter.
    NobexModulRtr::TReglerStellgroessenStatusAusgabe Ausgabe(Main.GetHandle(), 1, 1, "x", 20);
    AnsiString sName = "alt";
    EXPECT_TRUE(pInstanz->GetDefaultName(&Ausgabe, &sName));
    EXPECT_EQ(sName, Ansi("Stellgrößen- und Status-Ausgabe"));
    // A display line has no default name: the text stays as it was.
    NobexKav::TZeile Zeile(Main.GetHandle(), 1, 1, "Zeile", 21);
    EXPECT_FALSE(pInstanz->GetDefaultName(&Zeile, &sName));
    EXPECT_EQ(sName, Ansi("Stellgrößen- und Status-Ausgabe"));
    EXPECT_FALSE(pInstanz->GetDefaultName(nullptr, &sName));
    EXPECT_FALSE(pInstanz->GetDefaultName(&Zeile, nullptr));
}

TEST_F(TBaumTest, DeleteInstanzRemovesObjectNodeAndRecordAndPostsTheRefreshes)
{
    TDataBasis* pOrdner = Ordner(20, 45);
    Zeile(30, 20, 1);
    Zeile(31, 20, 2);
    Zeile(32, 1, 1);
    Vergessen();
    ASSERT_TRUE(pInstanz->DeleteAllChildsFromDatentyp(pOrdner, 6335, true));
    EXPECT_EQ(pInstanz->FindHandle(30), nullptr);
    EXPECT_EQ(pInstanz->FindHandle(31), nullptr);
    EXPECT_EQ(pInstanz->FindDatenSatz(1, 20, 30), nullptr);
    EXPECT_NE(pInstanz->FindHandle(32), nullptr) << "another parent's line stays";
    EXPECT_EQ(Main.FormVerw.nDeleteNode, 2);
    Main.Pump();
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_ABGLEICHFORMVERW), 2);
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_UPDATETREENAMES), 2);
    EXPECT_FALSE(pInstanz->DeleteInstanz(nullptr, true));
    EXPECT_FALSE(pInstanz->DeleteAllChildsFromDatentyp(nullptr, 6335, true));
}

// An object of a type that no module handler knows.
class TFremdesObjekt : public NobexBasic::TOrdner
{
public:
    TFremdesObjekt(HWND hMain, int nHandle) : TOrdner(hMain, 1, 1, "fremd", nHandle) {}
    int GetTyp() const override { return 9999; }
    int GetIcon() const override { return 0; }
};

// Adding and deleting answer true and post the tree reconciliation (0, 0) also when no module
// handler took the request; a null parent or object answers false and posts nothing.
TEST_F(TBaumTest, AddAndDeleteThatNoModuleTakesStillPostTheReconciliation)
{
    TDataBasis* pFremd = Eintragen(new TFremdesObjekt(Main.GetHandle(), 20), 1);
    const int nVorher = pInstanz->GetAnzahlDatensaetze();
    Vergessen();
    EXPECT_TRUE(pInstanz->AddData(pInstanz->GetDevice(), 9999));
    EXPECT_TRUE(pInstanz->DeleteData(pFremd));
    EXPECT_FALSE(pInstanz->AddData(nullptr, 6335));
    EXPECT_FALSE(pInstanz->DeleteData(nullptr));
    Main.Pump();
    ASSERT_EQ(Main.lstNachrichten.size(), 2u);
    for (const auto& m : Main.lstNachrichten)
    {
        EXPECT_EQ(m.nMsg, NobexBasic::WM_USER_ABGLEICHFORMVERW);
        EXPECT_EQ(m.wParam, 0u);
        EXPECT_EQ(m.lParam, 0);
    }
    EXPECT_EQ(pInstanz->FindHandle(20), pFremd) << "no handler deleted it";
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nVorher);
    EXPECT_TRUE(Dialogs->Shown().empty());
}

TEST_F(TBaumTest, HardwareFolderAtPositionFortyFiveAndNothingToCopy)
{
    ASSERT_TRUE(pInstanz->CreateHardwareModulOrdner(false));
    TDataBasis* pOrdner = pInstanz->GetPointerFromDatenTyp(pInstanz->GetDevice(), 6391);
    ASSERT_NE(pOrdner, nullptr);
    EXPECT_EQ(pOrdner->GetPosId(), 45);
    EXPECT_EQ(pInstanz->GetDatenSatz(pOrdner)->Param1, 45);
    TStringList Zeilen;
    EXPECT_FALSE(pInstanz->GetCopyData(pOrdner, &Zeilen));
    EXPECT_EQ(Zeilen.Count(), 0);
    EXPECT_FALSE(pInstanz->Einfuegen(pOrdner, &Zeilen));
}

} // namespace
