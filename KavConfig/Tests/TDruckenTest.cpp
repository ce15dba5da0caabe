// Printing of the device documentation: the header text, the report made anew for each print, the
// tree of the current project window in the PDF (read back with pdftotext).
#include <gtest/gtest.h>

#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TFormMainKav.h"
#include "TFormVerwKav.h"
#include "TTreeViewModel.h"
#include "TUlvoReport.h"
#include "TZeichensatzLeser.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace KavConfigTest;
using KavConfig::TFormMainKav;

TEST(TDruckKopf, DescriptionOnOneLineInBracketsOrTwoLinesWithout)
{
    KavConfig::tagRecDeviceEtsInfo Info;
    Info.sProjektName = "Haus";
    Info.sGeraeteName = "Panel A";
    Info.sPhysAdr = "01.01.005";
    EXPECT_EQ(TFormMainKav::DruckKopf(Info), "Projekt: Haus\r\nGer\xE4t: Panel A, Phys.Adr.: 01.01.005");
    Info.sBeschreibung = "Zeile 1\r\nZeile 2";
    EXPECT_EQ(TFormMainKav::DruckKopf(Info),
              "Projekt: Haus\r\nGer\xE4t: Panel A, Phys.Adr.: 01.01.005\r\n[Zeile 1 Zeile 2]");
}

// Answers the save dialog with a file and notes how many report objects live at that moment.
class TSpeichernFace : public IUserDialogFace
{
public:
    explicit TSpeichernFace(std::string sDatei) : m_sDatei(std::move(sDatei)) {}
    int Show(TUserDialogRequest& r) override
    {
        if (r.eKind != TUserDialogKind::FileSave)
            return r.nDefaultAnswer;
        lstLebend.push_back(NobexReport::TUlvoReport::Anzahl());
        r.SetField(UserDialogField::FileName, m_sDatei.c_str());
        return IDOK;
    }
    std::vector<int> lstLebend;

private:
    std::string m_sDatei;
};

TEST(TMakeDrucken, EachPrintReplacesTheReportAndThePdfShowsTheTree)
{
    TTempOrdner Ordner;
    SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
    Schreibe(Ordner.Pfad() / "Pertano" / "CharacterSet" / "CharSetPertano.nft", Zeichensatz());
    const std::string sPdf = (Ordner.Pfad() / "doku.pdf").string();
    auto pFace = std::make_shared<TSpeichernFace>(sPdf);
    TUserDialogFaceScope Scope(pFace);
    {
        KavConfig::TDMKav DM;
        TFormMainKav Main(DM, "317_ID");
        // Without a project window nothing is printed.
        Main.Drucken();
        EXPECT_TRUE(pFace->lstLebend.empty());

        KavConfig::TFormVerwKav Fenster(DM, Main.GetHandle(), true);
        Main.FormVerw = &Fenster;
        auto p = std::make_unique<KavConfig::TDeviceInstanzKav>(&Main, KavConfigTest::Geraet(4711), &Fenster);
        Main.AktDevInst = p.get();
        ASSERT_TRUE(LadeLeeresGeraet(*p));
        Fuelle(*p->GetZeichensatzStream(), Zeichensatz());
        ASSERT_TRUE(NobexKavPreview::_LoadS19StreamToMap(p->GetZeichensatzStream(), p->GetZeichenMap(), nullptr));
        Main.MapDevInst[4711] = std::move(p);
        Fenster.InitData(Main.AktDevInst->GetPointerList(), Main.GetHandle());
        ASSERT_GT(Fenster.GetTree().Items().Count(), 0);
        const AnsiString sErster = Fenster.GetTree().Items().GetFirstNode()->Text();

        // The request: the print flag, the second flag set, the other flags 0 and the second text
        // empty; the page preview differs only in its flag.
        const auto Anfrage = [&](unsigned char bPreview) {
            const NobexReport::TRecReportInfo& i = Main.Report->Info();
            EXPECT_EQ(i.bPreview, bPreview);
            EXPECT_EQ(i.bFlag2, 1);
            EXPECT_EQ(std::vector<int>({i.bFlag3, i.bFlag4, i.bCharTab, i.bFlag6}), std::vector<int>(4, 0));
            EXPECT_TRUE(i.sText2.IsEmpty());
        };
        DM.Aktion("APrint").fnHandler();
        ASSERT_NE(Main.Report, nullptr);
        Anfrage(0);
        DM.Aktion("APrintPreview").fnHandler();   // headless: the preview goes to the file as well
        EXPECT_EQ(pFace->lstLebend, (std::vector<int>{1, 1}));
        EXPECT_EQ(NobexReport::TUlvoReport::Anzahl(), 1);
        Anfrage(1);
        // The kept report holds no pointer to the print's grid (gone with MakeDrucken) or to the
        // project window's tree.
        EXPECT_TRUE(Main.Report->BaumZeilen().empty());
        // The print asks for no character table: the report gets no glyph pictures.
        EXPECT_TRUE(Main.ReportZeichen().empty());

        ASSERT_EQ(std::system(("pdftotext -layout '" + sPdf + "' '" + sPdf + ".txt'").c_str()), 0);
        std::ifstream f(sPdf + ".txt");
        std::stringstream ss;
        ss << f.rdbuf();
        EXPECT_NE(ss.str().find("Projekt:"), std::string::npos) << ss.str();
        EXPECT_NE(ss.str().find("Phys.Adr.:"), std::string::npos) << ss.str();
        EXPECT_NE(ss.str().find(AnsiToUtf8(sErster)), std::string::npos) << AnsiToUtf8(sErster) << "\n" << ss.str();
        Main.FormVerw = nullptr;
        Main.ListFormVerw.clear();
    }
    EXPECT_EQ(NobexReport::TUlvoReport::Anzahl(), 0);
    SetNativeProgramFileName(TNativePath());
}

} // namespace
