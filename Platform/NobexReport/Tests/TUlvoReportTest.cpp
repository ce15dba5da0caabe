// The printout as PDF, read back with pdftotext (text) and pdfimages (the tree icons).
#include "Paths.h"
#include "TDataBasis.h"
#include "TDrawGridSE.h"
#include "TScriptedDialogsGTest.h"
#include "TPipeWaechter.h"
#include "TTreeViewModel.h"
#include "TUnschreibbareZiele.h"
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
        // The caption differs for each object, so finding it in the PDF shows that this object's
        // row was printed.
        AddRowCaption(pGrid, 1, m_sZeile, "wert", TCell::gtsImmerOffen, false);
    }
    // Counts how often the report asks for this object's rows; one print should ask once.
    void BeginPrinting() override { ++nDruck; }
    int GetTyp() const override { return 1; }
    int ListStyle() const override { return 1; }
    int GetIcon() const override { return 3; }

    int nDruck = 0;

private:
    AnsiString m_sZeile;
};

// Returns the text of a PDF by way of a .txt file beside it, which TearDown removes with the
// folder. A failed tool gives a marker text instead of stopping the test, so the caller's search
// fails.
std::string PdfText(const std::filesystem::path& Datei)
{
    const std::string sTxt = Datei.string() + ".txt";
    // The quotes keep a path with spaces in one piece for the shell.
    const std::string sBefehl = "pdftotext -layout '" + Datei.string() + "' '" + sTxt + "'";
    if (std::system(sBefehl.c_str()) != 0)
        return "<pdftotext failed>";
    std::ifstream f(sTxt);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Gives each test an empty folder for its PDFs. The process id in the name keeps test processes
// running at the same time apart.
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
    // Added after the second root on purpose: in order of insertion it would follow "Taste 1", and
    // only a depth-first walk puts it before. It has no object, so it prints its text and no rows.
    Tree.Items().AddChild(pSystem, "Ordner ohne Objekt");
    TDrawGridSE Grid;
    NobexReport::TRecReportInfo Info;
    Info.sTitel = "Panel A";
    NobexReport::TUlvoReport Report(&Tree.Items(), &Grid, nullptr, Info, nullptr, nullptr, {});
    // The header is Windows-1252, where \xE4 is the a-umlaut; the escape ends there because t is
    // no hex digit. The PDF text is compared as UTF-8, so the check for this line also covers the
    // conversion.
    Report.SetHeader("Projekt: Haus\r\nGer\xE4t: Panel A, Phys.Adr.: 01.01.005\r\n[Zeile 1 Zeile 2]");
    const auto Datei = Ordner / "doku.pdf";
    // The script must be set before Start, which asks for the file name while it runs.
    Dialogs->ExpectFile(TUserDialogKind::FileSave, SystemPath(Datei));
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
    // The tree and the grid are the caller's: after the print the report holds neither.
    EXPECT_TRUE(Report.BaumZeilen().empty());
    // The title and three header lines stay, since Start drops only the tree and the grid.
    EXPECT_EQ(Report.KopfZeilen().size(), 4u);
}

// The images of a PDF as pdfimages lists them: one line per image drawn, after two header lines.
int PdfBilder(const std::filesystem::path& Datei)
{
    const std::string sTxt = Datei.string() + ".bilder";
    if (std::system(("pdfimages -list '" + Datei.string() + "' > '" + sTxt + "'").c_str()) != 0)
        return -1;
    std::ifstream f(sTxt);
    int nZeilen = 0;
    for (std::string s; std::getline(f, s);)
        ++nZeilen;
    // Three drawn images give five lines, so 5 - 2 = 3; a PDF without images gives 0. The -1 above
    // for a failed tool matches no expected count.
    return nZeilen - 2;
}

TEST_F(TUlvoReportTest, NodesCarryTheIconsOfTheImageListThatHasThem)
{
    TTreeView Tree;
    TTreeNode* pSystem = Tree.Items().AddChild(nullptr, "[2] System");
    pSystem->ImageIndex = 2;
    Tree.Items().AddChild(pSystem, "[3] Display")->ImageIndex = 3;
    Tree.Items().AddChild(pSystem, "[4] Taste")->ImageIndex = 3;   // the same icon again
    Tree.Items().AddChild(pSystem, "Ordner")->ImageIndex = 9;       // the list has none for it
    Tree.Items().AddChild(pSystem, "ohne Bild");
    NobexReport::TImageList Bilder;
    Bilder.nWidth = 4;
    Bilder.nHeight = 2;
    std::vector<int> lstGefragt;
    // Records every index asked for, so the test can tell one lookup per icon from one per node.
    Bilder.fnBild = [&](int n) {
        lstGefragt.push_back(n);
        // Eight pixels fill the 4 x 2 size set above; another count would make the report leave
        // the icon out. Index 9 gets the empty answer that means no icon.
        return n == 9 ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>(8, 0xFF000000u | (n * 40u));
    };
    struct TFall
    {
        const char* sName;
        const NobexReport::TImageList* pBilder;
        // Images drawn, not stored: with the full list icon 2 counts once and icon 3 twice, while
        // 9 has none, which makes 3.
        int nBilder;
    };
    // Has a size but no function, which the report must treat like a missing list.
    const NobexReport::TImageList Leer;
    for (const TFall& f : {TFall{"mit", &Bilder, 3}, TFall{"ohne", nullptr, 0}, TFall{"leer", &Leer, 0}})
    {
        SCOPED_TRACE(f.sName);
        // A new report for each case, as Start makes a report forget its tree. The tree itself
        // stays intact and is shared by all three.
        NobexReport::TUlvoReport Report(&Tree.Items(), nullptr, nullptr, {}, f.pBilder, nullptr, {});
        const auto Datei = Ordner / (std::string(f.sName) + ".pdf");
        Dialogs->ExpectFile(TUserDialogKind::FileSave, SystemPath(Datei));
        ASSERT_TRUE(Report.Start());
        // Icon 3 is drawn twice from one image.
        EXPECT_EQ(PdfBilder(Datei), f.nBilder);
        EXPECT_NE(PdfText(Datei).find("ohne Bild"), std::string::npos);
    }
    // Only the first case asks this list. Icon 3 is asked for once despite its two nodes, because
    // the report remembers each index it has looked up.
    EXPECT_EQ(lstGefragt, (std::vector<int>{2, 3, 9}));
}

// A print into a file that cannot be written ends at once with the box that names the file and why;
// the print is no success, nothing stands at the name, and the next print into a good file is made.
TEST_F(TUlvoReportTest, AFileThatCannotBeWrittenIsNamedInTheBoxAndThePrintFails)
{
    TTreeView Tree;
    Tree.Items().AddChild(nullptr, "Knoten");
    for (const RecUnschreibbar& z : UnschreibbareZiele())
    {
        SCOPED_TRACE(z.pszName);
        const std::filesystem::path Hier = Ordner / z.pszName;
        std::filesystem::create_directories(Hier);
        const std::filesystem::path Datei = z.fnAnlegen(Hier);
        const AnsiString sDatei = SystemPath(Datei);
        NobexReport::TUlvoReport Report(&Tree.Items(), nullptr, nullptr, {}, nullptr, nullptr, {});
        // Two answers in the order Start needs them: first the save dialog with the bad name, then
        // the error box with the message for this target.
        Dialogs->ExpectFile(TUserDialogKind::FileSave, sDatei);
        Dialogs->Expect(IDOK, "Drucken", z.Meldung(sDatei));
        // Starts as true, so the false expected below can only come from Start.
        bool bGedruckt = true;
        {
            // The inner block ends this object and the pipe watcher before the target is examined.
            const TUnschreibbarerSchreibvorgang Vorgang(z);
            ASSERT_TRUE(Vorgang.Bereit());
            const TPipeWaechter Waechter(Datei.string(), 5000, TPipeWaechter::TWartender::Schreiber);
            bGedruckt = Report.Start();
            EXPECT_FALSE(Waechter.Gewartet()) << "the print waited at the pipe";
        }
        EXPECT_FALSE(bGedruckt);
        EXPECT_EQ(Dialogs->Shown().back().nFlags, MB_OK | MB_ICONSTOP);
        EXPECT_TRUE(z.fnUnveraendert(Datei));
        Dialogs.Check();
    }
    // No failed print may spoil a later one: the same tree goes into a good file.
    NobexReport::TUlvoReport Report(&Tree.Items(), nullptr, nullptr, {}, nullptr, nullptr, {});
    Dialogs->ExpectFile(TUserDialogKind::FileSave, SystemPath(Ordner / "gut.pdf"));
    EXPECT_TRUE(Report.Start());
    EXPECT_NE(PdfText(Ordner / "gut.pdf").find("Knoten"), std::string::npos);
}

TEST_F(TUlvoReportTest, CancelledSaveDialogWritesNothing)
{
    TTreeView Tree;
    NobexReport::TUlvoReport Report(&Tree.Items(), nullptr, nullptr, {}, nullptr, nullptr, {});
    Report.SetHeader("Projekt: Haus");
    Dialogs->ExpectFile(TUserDialogKind::FileSave, "", IDCANCEL);
    // Added after the report was built, yet Start would still see it, since the report holds a
    // pointer to the items. The tree is therefore not empty, and the empty lines below come from
    // the report forgetting it.
    Tree.Items().AddChild(nullptr, "Knoten");
    EXPECT_FALSE(Report.Start());
    EXPECT_TRUE(std::filesystem::is_empty(Ordner));
    EXPECT_TRUE(Report.BaumZeilen().empty()) << "a cancelled print forgets the tree as well";
    // The empty title still takes the first line, so the header follows as the second.
    EXPECT_EQ(Report.KopfZeilen(), (std::vector<AnsiString>{"", "Projekt: Haus"}));
}

} // namespace
