// Project windows made on demand by the main window's window maker: the action
// AProjektierungsfenster and WM_USER_OPENPROJEKTIERUNGSFENSTER give a further view of the current
// window with the device (nothing headless, without a maker); the hidden "test" command rebuilds the
// current window's tree from the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDeviceInstanzKav.h"
#include "TFormMainBearbeitung.h"
#include "TFormMainKav.h"
#include "TFormVerwKav.h"
#include "TGrpAdrOrdnerIntern.h"
#include "TTreeViewModel.h"

namespace {

using KavConfig::TFormVerwKav;

// The tree as indented text, the selected node marked with "*", expanded nodes with "+".
std::string Umriss(TFormVerwKav& F)
{
    std::string s;
    for (TTreeNode* p = F.GetTree().Items().GetFirstNode(); p != nullptr; p = p->GetNext())
        s += std::string(2 * p->Level(), ' ') + p->Text().c_str() + (p->Expanded() ? " +" : "") +
             (p->Selected() ? " *" : "") + "\n";
    return s;
}

class TProjektFensterTest : public TScriptedDialogsTest
{
protected:
    TProjektFensterTest()
    {
        SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
        KavConfigTest::Schreibe(Ordner.Pfad() / "Pertano" / "CharacterSet" / "CharSetPertano.nft",
                                KavConfigTest::Zeichensatz());
        TFormVerwKav::ResetZaehler();
        pDM = std::make_unique<KavConfig::TDMKav>();
        pMain = std::make_unique<KavConfig::TFormMainKav>(*pDM, "317_ID");
        auto p = std::make_unique<KavConfig::TDeviceInstanzKav>(pMain.get(), KavConfigTest::Geraet(4711), nullptr);
        pGeraet = p.get();
        pMain->AktDevInst = pGeraet;
        EXPECT_TRUE(KavConfigTest::LadeLeeresGeraet(*p));
        pMain->MapDevInst[4711] = std::move(p);
        // Window 0 as the program's start makes it, filled and current as after opening the device.
        lstFenster.push_back(std::make_unique<TFormVerwKav>(*pDM, pMain->GetHandle(), false));
        Fenster0().InitData(pGeraet->GetPointerList(), pMain->GetHandle());
        Fenster0().SetDeviceInstanz(pGeraet);
        Fenster0().FormActivate();
        Pump();
    }
    ~TProjektFensterTest() override
    {
        lstFenster.clear();
        pMain.reset();
        pDM.reset();
        SetNativeProgramFileName(TNativePath());
    }
    void Pump()
    {
        MSG Msg;
        while (PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&Msg);
    }
    // The program's window maker: the test owns the windows.
    void MitFensterMacher()
    {
        pMain->FensterErzeugen = [this](bool bMitHost) {
            lstFenster.push_back(std::make_unique<TFormVerwKav>(*pDM, pMain->GetHandle(), bMitHost));
            return lstFenster.back().get();
        };
    }
    TFormVerwKav& Fenster0() { return *lstFenster.front(); }
    NobexBasic::TDataBasis* Intern() const { return pGeraet->GetGrpAdrOrdnerIntern(); }

    KavConfigTest::TTempOrdner Ordner;
    std::unique_ptr<KavConfig::TDMKav> pDM;
    std::unique_ptr<KavConfig::TFormMainKav> pMain;
    KavConfig::TDeviceInstanzKav* pGeraet = nullptr;
    std::vector<std::unique_ptr<TFormVerwKav>> lstFenster;
};

TEST_F(TProjektFensterTest, FurtherWindowsShowTheCurrentOnesTreeWithTheDevice)
{
    // Headless there is no window maker: the action and the message make nothing.
    pDM->Aktion("AProjektierungsfenster").fnHandler();
    PostMessage(pMain->GetHandle(), NobexBasic::WM_USER_OPENPROJEKTIERUNGSFENSTER);
    Pump();
    EXPECT_EQ(lstFenster.size(), 1u);
    EXPECT_EQ(pMain->ListFormVerw.size(), 1u);

    MitFensterMacher();
    Fenster0().SelectNode(Intern());
    const std::string sBaum = Umriss(Fenster0());
    ASSERT_NE(sBaum.find("interne Gruppenadressen *"), std::string::npos) << sBaum;
    pDM->Aktion("AProjektierungsfenster").fnHandler();
    PostMessage(pMain->GetHandle(), NobexBasic::WM_USER_OPENPROJEKTIERUNGSFENSTER);
    Pump();
    ASSERT_EQ(lstFenster.size(), 3u);
    for (int i : {1, 2})
    {
        TFormVerwKav& F = *lstFenster[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(Umriss(F), sBaum) << "the same tree, open and selected as in the current window";
        EXPECT_EQ(F.GetTree().Selected()->Data(), Intern());
        EXPECT_EQ(F.GetDeviceInstanz(), pGeraet);
        EXPECT_EQ(F.GetHostWindow(), pMain->GetHandle());
        EXPECT_EQ(F.GetCaption(), "Projektierung:" + std::to_string(i));
        EXPECT_EQ(std::count(pMain->ListFormVerw.begin(), pMain->ListFormVerw.end(), &F), 1);
    }
    EXPECT_EQ(pMain->ListFormVerw.size(), 3u);
    EXPECT_EQ(pMain->FormVerw, &Fenster0()) << "a new window becomes current when it is activated";

    // A window that goes leaves the list; when it was current, another one becomes current.
    lstFenster[1]->FormActivate();
    Pump();
    ASSERT_EQ(pMain->FormVerw, lstFenster[1].get());
    lstFenster.erase(lstFenster.begin() + 1);
    EXPECT_EQ(pMain->ListFormVerw.size(), 2u);
    ASSERT_NE(pMain->FormVerw, nullptr);
}

TEST_F(TProjektFensterTest, TestCommandRebuildsTheCurrentWindowsTreeFromTheDevice)
{
    MitFensterMacher();
    pDM->Aktion("AProjektierungsfenster").fnHandler();
    Pump();
    ASSERT_EQ(lstFenster.size(), 2u);
    const std::string sBaum = Umriss(Fenster0());
    for (auto& p : lstFenster)
        p->DeleteNode(nullptr, Intern());
    const std::string sOhne = Umriss(Fenster0());
    ASSERT_EQ(sOhne.find("interne Gruppenadressen"), std::string::npos) << sOhne;

    // Without a device nothing is rebuilt.
    pMain->AktDevInst = nullptr;
    pMain->Bearbeitung().test1Click();
    EXPECT_EQ(Umriss(Fenster0()), sOhne);

    pMain->AktDevInst = pGeraet;
    pMain->Bearbeitung().test1Click();
    EXPECT_EQ(Umriss(Fenster0()), sBaum) << "the removed node is back, the rest as it was";
    EXPECT_EQ(Umriss(*lstFenster[1]), sOhne) << "only the current window is rebuilt";
}

} // namespace
