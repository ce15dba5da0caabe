// The print dialog of the program's face, offscreen: Qt's print dialog over the system's printers,
// its file printer writing a PDF of the text; cancelled, nothing is printed.
#include "TDruckAuftrag.h"
#include "TKavDialogeQt.h"
#include "TQtDialogFace.h"
#include "TQtTestApplication.h"
#include "Paths.h"
#include "PdfDaten.h"
#include "TPipeWaechter.h"
#include "TScriptedDialogsGTest.h"
#include "TTextDruck.h"
#include "TUnschreibbareZiele.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

#include <filesystem>
#include <functional>

#include <unistd.h>

namespace {

// Plays the next print dialog: fn looks at it and ends it.
void Spaeter(std::function<void(QDialog&)> fn)
{
    QTimer::singleShot(0, [fn] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        fn(*pDlg);
        if (pDlg->isVisible())
            pDlg->reject();
    });
}

class TDruckdialogQtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WinQt::TestApplication();
        pFace = std::make_shared<WinQt::TQtDialogFace>();
        KavFenster::RegistriereKavDialoge(*pFace);
        pScope = std::make_unique<TUserDialogFaceScope>(pFace);
    }
    void TearDown() override { std::filesystem::remove(Pdf); }

    const std::vector<NobexReport::TTextLauf> lstText{{"Globale Parameter\r\n", "Arial", 14, true, true, 0},
                                                      {"Panel Bad  Ok", "Courier New", 10, false, false, 0x008000}};
    const std::filesystem::path Pdf =
        std::filesystem::temp_directory_path() / ("druck-" + std::to_string(::getpid()) + ".pdf");
    std::shared_ptr<WinQt::TQtDialogFace> pFace;
    std::unique_ptr<TUserDialogFaceScope> pScope;
};

TEST_F(TDruckdialogQtTest, CancelledPrintsNothing)
{
    QString sName;
    Spaeter([&](QDialog& Dlg) {
        sName = Dlg.objectName();
        Dlg.reject();
    });
    EXPECT_FALSE(NobexReport::TTextDruck::Drucke(lstText, "Status \"Globale Parameter\"", nullptr));
    EXPECT_EQ(sName.toStdString(), NobexReport::TDruckAuftrag::pszDialogName);
}

// The file printer is one of the dialog's printers; chosen with a file name, the print is that PDF.
TEST_F(TDruckdialogQtTest, TheFilePrinterWritesThePdf)
{
    bool bDatei = false;
    Spaeter([&](QDialog& Dlg) {
        auto* pDrucker = Dlg.findChild<QComboBox*>("printers");
        ASSERT_NE(pDrucker, nullptr);
        // The file printer is the last entry of the system's printers.
        const int nDatei = pDrucker->count() - 1;
        bDatei = nDatei >= 0 && pDrucker->itemText(nDatei).contains("PDF");
        pDrucker->setCurrentIndex(nDatei);
        auto* pName = Dlg.findChild<QLineEdit*>("filename");
        ASSERT_NE(pName, nullptr);
        pName->setText(QString::fromStdString(Pdf.string()));
        Dlg.accept();
    });
    EXPECT_TRUE(NobexReport::TTextDruck::Drucke(lstText, "Status \"Globale Parameter\"", nullptr));
    EXPECT_TRUE(bDatei) << "a PDF file among the printers";
    ASSERT_TRUE(std::filesystem::exists(Pdf));
    EXPECT_GT(std::filesystem::file_size(Pdf), 500u);
}

// The file printer and the print into a file, into a file that cannot be written: the box names it
// and why, nothing counts as printed and nothing waits at a pipe; into a good file the PDF is made.
TEST(TDruckAuftragDatei, AFileThatCannotBeWrittenIsNamedInTheBoxAndNothingIsPrinted)
{
    WinQt::TestApplication();
    TScriptedDialogsGuard Dialogs;
    const std::vector<NobexReport::TTextLauf> lstText{{"Globale Parameter\r\n", "Arial", 14, true, true, 0}};
    const std::filesystem::path Ordner =
        std::filesystem::temp_directory_path() / ("druckziele-" + std::to_string(::getpid()));
    const auto Drucke = [&](NobexReport::TDruckAuftrag& Auftrag, const std::filesystem::path& Datei, bool bDrucker) {
        if (!bDrucker)
            return Auftrag.DruckeInDatei(SystemPath(Datei));
        QPrinter Drucker(QPrinter::HighResolution);
        Drucker.setOutputFormat(QPrinter::PdfFormat);
        Drucker.setOutputFileName(QString::fromStdString(Datei.string()));
        Auftrag.Drucke(Drucker);
        return Auftrag.Gedruckt();
    };
    for (const bool bDrucker : {true, false})
        for (const RecUnschreibbar& z : UnschreibbareZiele())
        {
            SCOPED_TRACE(std::string(bDrucker ? "file printer, " : "print into a file, ") + z.pszName);
            const std::filesystem::path Hier = Ordner / (std::string(bDrucker ? "d-" : "f-") + z.pszName);
            std::filesystem::create_directories(Hier);
            const std::filesystem::path Datei = z.fnAnlegen(Hier);
            NobexReport::TDruckAuftrag Auftrag(lstText, "Status");
            Dialogs->Expect(IDOK, "Drucken", z.Meldung(bDrucker ? ShownPath(TNativePath(Datei.string())) : SystemPath(Datei)));
            bool bGedruckt = true;
            {
                const TUnschreibbarerSchreibvorgang Vorgang(z);
                ASSERT_TRUE(Vorgang.Bereit());
                const TPipeWaechter Waechter(Datei.string(), 5000, TPipeWaechter::TWartender::Schreiber);
                bGedruckt = Drucke(Auftrag, Datei, bDrucker);
                EXPECT_FALSE(Waechter.Gewartet()) << "the print waited at the pipe";
            }
            EXPECT_FALSE(bGedruckt);
            EXPECT_TRUE(z.fnUnveraendert(Datei));
            Dialogs.Check();
        }
    for (const bool bDrucker : {true, false})
    {
        const std::filesystem::path Datei = Ordner / (bDrucker ? "drucker.pdf" : "datei.pdf");
        NobexReport::TDruckAuftrag Auftrag(lstText, "Status");
        EXPECT_TRUE(Drucke(Auftrag, Datei, bDrucker));
        EXPECT_GT(std::filesystem::file_size(Datei), 500u);
    }
    std::filesystem::remove_all(Ordner);
}

// The page preview draws its pages on the printer without printing: only its print counts as the
// print into the PDF file, which the file layer writes.
TEST(TDruckAuftragDatei, ThePreviewsDrawingIsNoPrintIntoTheFile)
{
    WinQt::TestApplication();
    const std::filesystem::path Datei =
        std::filesystem::temp_directory_path() / ("vorschau-" + std::to_string(::getpid()) + ".pdf");
    QPrinter Drucker(QPrinter::ScreenResolution);
    Drucker.setOutputFormat(QPrinter::PdfFormat);
    Drucker.setOutputFileName(QString::fromStdString(Datei.string()));
    QPrintPreviewWidget Vorschau(&Drucker);
    std::vector<bool> lstInDatei;
    QObject::connect(&Vorschau, &QPrintPreviewWidget::paintRequested,
                     [&](QPrinter* p) { lstInDatei.push_back(NobexReport::DrucktInPdfDatei(*p)); });
    Vorschau.show();
    Vorschau.updatePreview();
    QApplication::processEvents();
    ASSERT_FALSE(lstInDatei.empty());
    EXPECT_FALSE(lstInDatei.back()) << "the preview's drawing";
    Vorschau.print();
    EXPECT_TRUE(lstInDatei.back()) << "the print";
    EXPECT_FALSE(std::filesystem::exists(Datei)) << "the printer itself opened nothing";
}

} // namespace
