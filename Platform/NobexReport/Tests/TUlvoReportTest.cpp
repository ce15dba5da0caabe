// The printout as PDF, read back with pdftotext.
#include "TDataBasis.h"
#include "TDrawGridSE.h"
#include "TScriptedDialogsGTest.h"
#include "TTreeViewModel.h"
#include "TUlvoReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// An object with one grid row of its own.
class TObjekt : public NobexBasic::TDataBasis
{
public:
    TObjekt(int nHandle, const char* sName, const char* sZeile) : TDataBasis(nullptr, 1, 0, sName, nHandle), m_sZeile(sZeile) {}
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView*, bool, int, int) override
    {
        AddRowCaption(pGrid, 1, m_sZeile, "wert", TCell::gtsImmerOffen, false);
    }
    void BeginPrinting() override { ++nDruck; }
    int GetTyp() const override { return 1; }
    int ListStyle() const override { return 1; }
    int GetIcon() const override { return 3; }

    int nDruck = 0;

private:
    AnsiString m_sZeile;
};

std::string PdfText(const std::filesystem::path& Datei)
{
    const std::string sTxt = Datei.string() + ".txt";
    const std::string sBefehl = "pdftotext -layout '" + Datei.string() + "' '" + sTxt + "'";
    if (std::system(sBefehl.c_str()) != 0)
        return "<pdftotext failed>";
    std::ifstream f(sTxt);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class TUlvoReportTest : public TScriptedDialogsTest
{
protected:
    std::filesystem::path Ordner = std::filesystem::temp_directory_path() / ("report-" + std::to_string(::getpid()));
    void SetUp() override { std::filesystem::create_directories(Ordner); }
    void TearDown() override { std::filesystem::remove_all(Ordner); }
};

TEST_F(TUlvoReportTest, PdfHoldsTitleHeaderAndEveryNodeWithItsRowsDepthFirst)
{
    TTreeView Tree;
    TObjekt System(10, "System", "Systemzeile"), Display(11, "Display", "Helligkeit"), Taste(12, "Taste 1", "Funktion");
    TTreeNode* pSystem = Tree.Items().AddChildObject(nullptr, "[2] System", &System);
    Tree.Items().AddChildObject(pSystem, "[3] Display", &Display);
    Tree.Items().AddChildObject(nullptr, "Taste 1", &Taste);
    Tree.Items().AddChild(pSystem, "Ordner ohne Objekt");
    TDrawGridSE Grid;
    NobexReport::TRecReportInfo Info;
    Info.sTitel = "Panel A";
    NobexReport::TUlvoReport Report(&Tree.Items(), &Grid, nullptr, Info, nullptr, nullptr, {});
    Report.SetHeader("Projekt: Haus\r\nGer\xE4t: Panel A, Phys.Adr.: 01.01.005\r\n[Zeile 1 Zeile 2]");
    const auto Datei = Ordner / "doku.pdf";
    Dialogs->ExpectFile(TUserDialogKind::FileSave, Datei.string().c_str());
    ASSERT_TRUE(Report.Start());
    EXPECT_EQ(Dialogs->Shown()[0].Field(UserDialogField::Filter), "PDF-Datei|*.pdf");
    const std::string s = PdfText(Datei);
    for (const char* sTeil : {"Panel A", "Projekt: Haus", "Gerät: Panel A, Phys.Adr.: 01.01.005", "[Zeile 1 Zeile 2]",
                              "[2] System", "Systemzeile", "[3] Display", "Helligkeit", "Ordner ohne Objekt",
                              "Taste 1", "Funktion"})
        EXPECT_NE(s.find(sTeil), std::string::npos) << sTeil << " in\n" << s;
    // Depth first: the display and the folder below the system, before the next root.
    EXPECT_LT(s.find("[3] Display"), s.find("Ordner ohne Objekt"));
    EXPECT_LT(s.find("Ordner ohne Objekt"), s.find("Taste 1"));
    EXPECT_EQ(Display.nDruck, 1);
}

TEST_F(TUlvoReportTest, CancelledSaveDialogWritesNothing)
{
    TTreeView Tree;
    NobexReport::TUlvoReport Report(&Tree.Items(), nullptr, nullptr, {}, nullptr, nullptr, {});
    Report.SetHeader("Projekt: Haus");
    Dialogs->ExpectFile(TUserDialogKind::FileSave, "", IDCANCEL);
    EXPECT_FALSE(Report.Start());
    EXPECT_TRUE(std::filesystem::is_empty(Ordner));
    EXPECT_EQ(Report.KopfZeilen(), (std::vector<AnsiString>{"", "Projekt: Haus"}));
}

} // namespace
