// The character-table window offscreen, driven as a user would: the table's geometry, the status
// bar, an edit through the one-character dialog, the message trace to the caller, import, export
// and the window exports' edges.
#include "ApplicationException.h"
#include "CharTabTexte.h"
#include "DlgProgressStop.h"
#include "Messages.h"
#include "Paths.h"
#include "QtText.h"
#include "TDlgCharMod.h"
#include "TFormCharTab.h"
#include "TMemoryStream.h"
#include "TQtAnwendung.h"
#include "TZeichensatzLeser.h"
#include "ZeichensatzFehlerFaelle.h"
#include "ZeichentabelleFenster.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace NobexKavPreviewFenster;
using TMsg = TCharTabMessages;

std::string Text(TMemoryStream& s)
{
    return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

void Fuelle(TMemoryStream& s, const std::string& sText)
{
    s.Clear();
    s.Write(sText.data(), static_cast<int>(sText.size()));
    s.SetPosition(0);
}

class TFormCharTabTest : public CharTabTest::TQtTest
{
protected:
    TFormCharTabTest()
    {
        m_hCaller = CreateStandInWindow(
            [this](HWND, UINT n, WPARAM, LPARAM l) {
                aPost.push_back({n, l});
                return LRESULT(0);
            },
            "Caller");
        NobexKavPreview::TZeichensatzLeser::SaveS19Stream(&Stream, std::vector<unsigned long>(1536, 0));
        sNullFont = Text(Stream);
    }
    ~TFormCharTabTest() override
    {
        _DeleteZeichentabelle(m_hCaller);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DestroyWindow(m_hCaller);
    }

    TFormCharTab& Oeffne(TMemoryStream& s)
    {
        _Zeichentabelle(nullptr, m_hCaller, nullptr, nullptr, nullptr, &s, pTexte.get());
        TFormCharTab* p = ZeichentabelleFenster();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // The messages posted to the caller since the last call.
    std::vector<std::pair<UINT, LPARAM>> Trace()
    {
        ProcessMessages();
        return std::exchange(aPost, {});
    }
    static void Schliesse()
    {
        if (TFormCharTab* p = ZeichentabelleFenster())
            p->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    HWND m_hCaller = nullptr;
    std::vector<std::pair<UINT, LPARAM>> aPost;
    std::unique_ptr<TStringList> pTexte = CharTabTest::Texte();
    TMemoryStream Stream;
    std::string sNullFont;
};

// Click the top-left dot of the next one-character dialog and press OK; bGesehen tells it came.
void EditiereSpaeter(bool* pbGesehen, bool bKlick = true)
{
    QTimer::singleShot(0, [=] {
        auto* pDlg = qobject_cast<TDlgCharMod*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        *pbGesehen = true;
        if (bKlick)
            pDlg->PaintBoxEditMouseDown(15, 25);
        pDlg->BitBtn1->click();
    });
}

TEST_F(TFormCharTabTest, TableStatusBarEditAndCloseWithNo)
{
    TFormCharTab& f = Oeffne(Stream);
    const LPARAM lFenster = reinterpret_cast<LPARAM>(&f);
    EXPECT_EQ(Trace(), (std::vector<std::pair<UINT, LPARAM>>{{TMsg::WM_USER_SETCHARTABWINDOW, lFenster}}));
    ASSERT_EQ(f.Rows().size(), 16u);
    for (const auto& r : f.Rows())
        EXPECT_EQ(r.GetCount(), 16);
    EXPECT_EQ(f.Gitter.nCellWidth, 22);
    EXPECT_EQ(f.Gitter.nCellHeight, 21);
    EXPECT_EQ(f.Gitter.nRight - f.Gitter.nLeft, 352);
    EXPECT_EQ(f.Gitter.nBottom - f.Gitter.nTop, 336);
    EXPECT_EQ(f.Image1->width(), 382);
    EXPECT_EQ(f.Image1->height(), 357);
    EXPECT_EQ(f.windowTitle(), "Zeichensatz");

    f.PaintBox1MouseMove(45, 100);
    EXPECT_EQ(f.aPanels[0]->text(), "Tastenkombination: Alt + 0065");
    EXPECT_EQ(f.aPanels[1]->text(), "Zeichen = A");
    f.PaintBox1MouseMove(2, 2);
    EXPECT_EQ(f.aPanels[1]->text(), "Zeichen = A") << "over no character the panels keep their texts";

    bool bGesehen = false;
    EditiereSpaeter(&bGesehen);
    f.PaintBox1DblClick(45, 100);
    ASSERT_TRUE(bGesehen);
    EXPECT_EQ(f.GetSelected(), 65);
    EXPECT_TRUE(f.GetModified());
    auto aAlt = ZeichensatzText::Zeilen(sNullFont);
    auto aNeu = ZeichensatzText::Zeilen(Text(Stream));
    ASSERT_EQ(aNeu.size(), aAlt.size());
    aAlt[2 + 0x300 / 32] = "S12303000000000000000000000000000001000000000000000000000000000000000000D8";
    EXPECT_EQ(aNeu, aAlt) << "only the record at 0x0300 changes";
    EXPECT_EQ(Trace(), (std::vector<std::pair<UINT, LPARAM>>{{TMsg::WM_USER_UPDATEPREVIEWCHARDATA, 0}}));

    Dialogs->Expect(IDNO, "Best\xE4tigen", "Sollen die \xC4nderungen");
    Schliesse();
    EXPECT_EQ(ZeichentabelleFenster(), nullptr);
    EXPECT_EQ(Trace(), (std::vector<std::pair<UINT, LPARAM>>{{TMsg::WM_USER_UPDATEPREVIEWCHARDATA, 0},
                                                             {TMsg::WM_USER_CHARTABCLOSED, 0}}));
    EXPECT_EQ(Text(Stream), sNullFont) << "the stream has its content at opening back";
}

// A single border of fixed size with the system menu, its close box and the minimise button only,
// centred on the screen at the size of the built table.
TEST_F(TFormCharTabTest, FixedBorderWithoutMaximiseCentredOnTheScreen)
{
    TFormCharTab& f = Oeffne(Stream);
    const Qt::WindowFlags fl = f.windowFlags();
    EXPECT_TRUE(fl.testFlag(Qt::CustomizeWindowHint)) << "only a customised set names its buttons";
    EXPECT_TRUE(fl.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(fl.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(fl.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(fl.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    QRect Mitte(QPoint(0, 0), f.size());
    Mitte.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    EXPECT_EQ(f.pos(), Mitte.topLeft()) << "the window's corner, so that it stands in the middle";
}

// A stream that fails the header check: its box, then the window opens without rows at its
// design-time size, with nothing to export and the caller's stream untouched.
TEST_F(TFormCharTabTest, HeaderRefusedAtOpeningGivesAWindowWithoutTable)
{
    auto aZeilen = ZeichensatzText::Zeilen(sNullFont);
    aZeilen[0] = "SX Version: 1. 0 Typ:ULVO/Fremd";
    Fuelle(Stream, ZeichensatzText::Zusammen(aZeilen));
    const std::string sVorher = Text(Stream);
    Dialogs->Expect(IDOK, "Versions-", "Unbekannter Versionstyp.");
    TFormCharTab& f = Oeffne(Stream);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Rows().empty());
    EXPECT_EQ(f.Image1->width(), 381);
    f.MDateiClick();
    EXPECT_FALSE(f.MExport->isEnabled());
    EXPECT_EQ(Text(Stream), sVorher);
    EXPECT_EQ(Stream.Position(), 0);
    Schliesse();
    EXPECT_EQ(Trace().back(), (std::pair<UINT, LPARAM>{TMsg::WM_USER_CHARTABCLOSED, 0})) << "closing asks nothing";
}

TEST_F(TFormCharTabTest, OkWithoutChangeWritesNothingAndCloseAsksNothing)
{
    TFormCharTab& f = Oeffne(Stream);
    Trace();
    bool bGesehen = false;
    EditiereSpaeter(&bGesehen, false);
    f.PaintBox1DblClick(45, 100);
    ASSERT_TRUE(bGesehen);
    EXPECT_FALSE(f.GetModified());
    Schliesse();
    EXPECT_EQ(Trace(), (std::vector<std::pair<UINT, LPARAM>>{{TMsg::WM_USER_CHARTABCLOSED, 0}}));
    EXPECT_EQ(Text(Stream), sNullFont);
}

TEST_F(TFormCharTabTest, SecondCallOnlyRaisesCodeZeroAndCopy)
{
    TFormCharTab& f = Oeffne(Stream);
    TMemoryStream Anders;
    Fuelle(Anders, "anders");
    _Zeichentabelle(nullptr, m_hCaller, nullptr, nullptr, nullptr, &Anders, pTexte.get());
    EXPECT_EQ(ZeichentabelleFenster(), &f);
    EXPECT_EQ(Text(Anders), "anders");
    const LPARAM l = reinterpret_cast<LPARAM>(&f);
    EXPECT_EQ(Trace(), (std::vector<std::pair<UINT, LPARAM>>{{TMsg::WM_USER_SETCHARTABWINDOW, l},
                                                             {TMsg::WM_USER_SETCHARTABWINDOW, l}}));

    // Code 0 can be framed and edited, but its menu items stay disabled.
    bool bGesehen = false;
    EditiereSpaeter(&bGesehen, false);
    f.PaintBox1DblClick(25, 15);
    EXPECT_TRUE(bGesehen);
    EXPECT_EQ(f.GetSelected(), 0);
    EXPECT_GE(f.GetFrame().Top, 0);
    f.MBearbeitenClick();
    EXPECT_FALSE(f.MWork->isEnabled());
    EXPECT_FALSE(f.MCopy->isEnabled());

    f.PaintBox1Click(45, 100);
    f.MBearbeitenClick();
    EXPECT_TRUE(f.MCopy->isEnabled());
    f.MCopyClick();
    EXPECT_EQ(QApplication::clipboard()->text(), "A");
    f.PaintBox1Click(2, 2);
    EXPECT_EQ(f.GetSelected(), -1);
    EXPECT_LT(f.GetFrame().Top, 0) << "a click beside every character clears the frame";
}

TEST_F(TFormCharTabTest, DeleteWithoutWindowStillPostsClosedAndDeleteSkipsTheQuestion)
{
    _DeleteZeichentabelle(m_hCaller);
    EXPECT_EQ(Trace(), (std::vector<std::pair<UINT, LPARAM>>{{TMsg::WM_USER_CHARTABCLOSED, 0}}));

    TFormCharTab& f = Oeffne(Stream);
    bool bGesehen = false;
    EditiereSpaeter(&bGesehen);
    f.PaintBox1DblClick(45, 100);
    const std::string sGeaendert = Text(Stream);
    Trace();
    _DeleteZeichentabelle(m_hCaller);
    EXPECT_EQ(ZeichentabelleFenster(), nullptr);
    EXPECT_EQ(Trace(), (std::vector<std::pair<UINT, LPARAM>>{{TMsg::WM_USER_CHARTABCLOSED, 0}}));
    EXPECT_EQ(Text(Stream), sGeaendert) << "the changes made so far stay";
}

// The main program closing its device while the one-character dialog is open: the dialog closes,
// nothing more is written into the stream (it may be gone with the device), the window goes.
TEST_F(TFormCharTabTest, DeleteWhileTheDialogIsOpenWritesNothing)
{
    TFormCharTab& f = Oeffne(Stream);
    Trace();
    bool bGesehen = false;
    QTimer::singleShot(0, [&] {
        auto* pDlg = qobject_cast<TDlgCharMod*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        bGesehen = true;
        pDlg->PaintBoxEditMouseDown(15, 25);
        _DeleteZeichentabelle(m_hCaller);
    });
    f.PaintBox1DblClick(45, 100);
    EXPECT_TRUE(bGesehen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ZeichentabelleFenster(), nullptr);
    EXPECT_EQ(Text(Stream), sNullFont);
    EXPECT_EQ(Trace(), (std::vector<std::pair<UINT, LPARAM>>{{TMsg::WM_USER_CHARTABCLOSED, 0}}));
}

// The build shows the wait cursor on the screen while its progress box is up, and takes it back when cancelled.
TEST_F(TFormCharTabTest, CancelledBuildLeavesNoRows)
{
    bool bSanduhrImKasten = false;
    TScriptedDialogFace::TAnswer Abbruch;
    Abbruch.nAnswer = IDCANCEL;
    Abbruch.eKind = TUserDialogKind::Progress;
    Abbruch.Play = [&](TUserDialogRequest&) {
        const QCursor* p = QGuiApplication::overrideCursor();
        bSanduhrImKasten = p && p->shape() == Qt::WaitCursor;
        return IDCANCEL;
    };
    Dialogs->Expect(Abbruch);
    TFormCharTab& f = Oeffne(Stream);
    EXPECT_TRUE(bSanduhrImKasten);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(f.Rows().empty());
    EXPECT_FALSE(_DlgProgressActive());
    f.PaintBox1MouseMove(45, 100);
    EXPECT_EQ(f.aPanels[0]->text(), "");
    Schliesse();
    EXPECT_EQ(Text(Stream), sNullFont);
}

// While another progress dialog is open the build cannot start its own: it says so, builds no rows
// and leaves the other dialog open.
TEST_F(TFormCharTabTest, BuildWhileAnotherProgressDialogIsOpenSaysSoAndBuildsNothing)
{
    RecDlgProgress Anderer;
    Anderer.sCaption = "Plug-In starten";
    Anderer.nMaximum = 10;
    ASSERT_TRUE(_StartDlgProgress(Anderer));
    Dialogs->Expect(IDOK, "Zeichensatz", "Es ist bereits ein Prozess aktiv.\nBitte warten Sie bis dieser beendet ist.");
    TFormCharTab& f = Oeffne(Stream);
    EXPECT_TRUE(f.Rows().empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(_DlgProgressActive()) << "the other dialog stays open";
    ASSERT_TRUE(_StopDlgProgress());
    const auto shown = Dialogs->Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().sCaption, AnsiString("Plug-In starten"));
    Schliesse();
    EXPECT_EQ(Text(Stream), sNullFont);
}

class TFormCharTabImport : public TFormCharTabTest,
                           public ::testing::WithParamInterface<ZeichensatzText::TFehlerText>
{
};

// A refused import shows its one box (a record error none) and changes nothing: stream, map, rows, flag; no message posted.
TEST_P(TFormCharTabImport, RefusedFileChangesNothing)
{
    TFormCharTab& f = Oeffne(Stream);
    Trace();
    const auto mapVorher = f.ZeichenMap();
    const std::string sDatei = ::testing::TempDir() + "kav-chartab-import-" + std::to_string(::getpid()) + ".nft";
    std::ofstream(sDatei, std::ios::binary) << GetParam().sText;
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, SystemPath(sDatei));
    if (GetParam().sCaption)
        Dialogs->Expect(IDOK, GetParam().sCaption, GetParam().sBox);
    f.MImportClick();
    EXPECT_EQ(Text(Stream), sNullFont);
    EXPECT_EQ(f.ZeichenMap(), mapVorher);
    EXPECT_EQ(f.Rows().size(), 16u);
    EXPECT_FALSE(f.GetModified());
    EXPECT_TRUE(Trace().empty());
    f.MDateiClick();
    EXPECT_TRUE(f.MExport->isEnabled());
    std::remove(sDatei.c_str());
    Schliesse();
}

INSTANTIATE_TEST_SUITE_P(Texte, TFormCharTabImport, ::testing::ValuesIn(ZeichensatzText::FehlerTexte()),
                         [](const auto& info) { return std::string(info.param.sName); });

// A file that cannot be read: its box under "Error" (not the header check's caption), and nothing changes.
TEST_F(TFormCharTabTest, AnUnreadableImportFileIsAnErrorNotAVersionCheck)
{
    TFormCharTab& f = Oeffne(Stream);
    Trace();
    const std::string sDatei = ::testing::TempDir() + "kav-chartab-fehlt-" + std::to_string(::getpid()) + ".nft";
    std::remove(sDatei.c_str());
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, SystemPath(sDatei));
    Dialogs->Expect(IDOK, "Error", "kav-chartab-fehlt-");
    f.MImportClick();
    EXPECT_EQ(Dialogs->Shown().back().sCaption, AnsiString("Error"));
    EXPECT_EQ(Text(Stream), sNullFont);
    EXPECT_FALSE(f.GetModified());
    EXPECT_TRUE(Trace().empty());
    Schliesse();
}

// A pipe at the import's name is not waited on (with no writer it holds nothing, so no font comes of
// it); a file over 16 MiB is not loaded and an export into a target that cannot be made (a folder
// name that is a file) is refused, each with the error box naming the file. Table, map, stream and
// flag stay as they were, the window open.
TEST_F(TFormCharTabTest, UnreadableImportAndUnwritableExportShowTheBoxAndChangeNothing)
{
    TFormCharTab& f = Oeffne(Stream);
    Trace();
    const auto mapVorher = f.ZeichenMap();
    const std::filesystem::path Ordner =
        std::filesystem::path(::testing::TempDir()) / ("kav-chartab-dateien-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Ordner);
    ASSERT_EQ(::mkfifo((Ordner / "pipe.nft").c_str(), 0600), 0);
    std::ofstream(Ordner / "gross.nft").close();
    std::filesystem::resize_file(Ordner / "gross.nft", 16 * 1024 * 1024 + 1);
    std::ofstream(Ordner / "datei") << "x";
    struct TFall
    {
        TUserDialogKind eArt;
        std::filesystem::path Pfad;
        const char* pCaption;
    };
    const std::string sTitel = WinQt::VonQt(f.windowTitle()).c_str();
    for (const TFall& c : {TFall{TUserDialogKind::FileOpen, Ordner / "pipe.nft", nullptr},
                           TFall{TUserDialogKind::FileOpen, Ordner / "gross.nft", "Error"},
                           TFall{TUserDialogKind::FileSave, Ordner / "datei" / "aus.nft", sTitel.c_str()}})
    {
        Dialogs->ExpectFile(c.eArt, SystemPath(c.Pfad.string()));
        if (c.pCaption != nullptr)
            Dialogs->Expect(IDOK, c.pCaption, SystemPath(c.Pfad.filename().string()));
        if (c.eArt == TUserDialogKind::FileOpen)
            f.MImportClick();
        else
            f.MExportClick();
        EXPECT_TRUE(Dialogs->Failures().empty()) << c.Pfad;
        ASSERT_FALSE(Dialogs->Shown().empty());
        if (c.pCaption != nullptr)
        {
            EXPECT_EQ(Dialogs->Shown().back().sCaption, AnsiString(c.pCaption)) << c.Pfad;
            EXPECT_EQ(Dialogs->Shown().back().nFlags & MB_ICONSTOP, static_cast<UINT>(MB_ICONSTOP)) << c.Pfad;
        }
        EXPECT_EQ(Text(Stream), sNullFont) << c.Pfad;
        EXPECT_EQ(f.ZeichenMap(), mapVorher) << c.Pfad;
        EXPECT_EQ(f.Rows().size(), 16u) << c.Pfad;
        EXPECT_FALSE(f.GetModified()) << c.Pfad;
        EXPECT_TRUE(Trace().empty()) << c.Pfad;
        EXPECT_EQ(ZeichentabelleFenster(), &f);
        EXPECT_TRUE(f.isVisible()) << c.Pfad;
    }
    EXPECT_FALSE(std::filesystem::exists(Ordner / "datei" / "aus.nft"));
    std::filesystem::remove_all(Ordner);
    Schliesse();
}

// A dialog service that fails as a broken face would: every request throws.
class TWerfenderDialog : public IUserDialogFace
{
public:
    int Show(TUserDialogRequest&) override { throw std::runtime_error("Dialog kaputt"); }
};

// A handler of the table window that throws (its file dialog fails): the menu item's guard stops it,
// the application's handler gets it, nothing passes through Qt, the window stays open and unchanged
// and its next command works.
TEST_F(TFormCharTabTest, AThrowingHandlerIsStoppedByTheGuardAndTheWindowGoesOn)
{
    TFormCharTab& f = Oeffne(Stream);
    Trace();
    std::vector<std::string> lstAusnahmen;
    const TApplicationExceptionScope Ausnahmen(
        [&](std::exception_ptr p) { lstAusnahmen.push_back(AnsiToUtf8(ApplicationExceptionText(p))); });
    const int nDurchQt = WinQt::TQtAnwendung::DurchQt();
    {
        const TUserDialogFaceScope Kaputt(std::make_shared<TWerfenderDialog>());
        f.MDateiClick();
        f.MImport->trigger();
        f.MExport->trigger();
        QApplication::processEvents();
    }
    EXPECT_EQ(lstAusnahmen, (std::vector<std::string>{"Dialog kaputt", "Dialog kaputt"}));
    EXPECT_EQ(WinQt::TQtAnwendung::DurchQt(), nDurchQt) << "an exception passed through Qt's code";
    EXPECT_EQ(ZeichentabelleFenster(), &f);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(Text(Stream), sNullFont);
    EXPECT_FALSE(f.GetModified());
    // The window goes on: the next import runs.
    const std::string sDatei = ::testing::TempDir() + "kav-chartab-danach-" + std::to_string(::getpid()) + ".nft";
    const std::string sMuster = ZeichensatzText::Text(ZeichensatzText::Bild(ZeichensatzText::MusterWort));
    std::ofstream(sDatei, std::ios::binary) << sMuster;
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, SystemPath(sDatei));
    f.MImport->trigger();
    EXPECT_EQ(Text(Stream), sMuster);
    std::remove(sDatei.c_str());
    Dialogs->Expect(IDYES, "Best\xE4tigen");
    Schliesse();
}

TEST_F(TFormCharTabTest, ImportRewritesTheStreamAndExportWritesTheFont)
{
    TFormCharTab& f = Oeffne(Stream);
    Trace();
    const std::string sDatei = ::testing::TempDir() + "kav-chartab-muster-" + std::to_string(::getpid()) + ".nft";
    const std::string sMuster = ZeichensatzText::Text(ZeichensatzText::Bild(ZeichensatzText::MusterWort));
    std::ofstream(sDatei, std::ios::binary) << sMuster;
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, SystemPath(sDatei));
    f.MImportClick();
    EXPECT_TRUE(f.GetModified());
    EXPECT_EQ(Text(Stream), sMuster) << "the writer gives the same text";
    EXPECT_EQ(f.Rows()[15].GetCharData(15)[5], static_cast<unsigned long>((255 * 6 + 5) & 0x3FF));
    EXPECT_EQ(Trace(), (std::vector<std::pair<UINT, LPARAM>>{{TMsg::WM_USER_UPDATEPREVIEWCHARDATA, 0}}));

    const std::string sAus = ::testing::TempDir() + "kav-chartab-export-" + std::to_string(::getpid()) + ".nft";
    Dialogs->ExpectFile(TUserDialogKind::FileSave, SystemPath(sAus));
    f.MExportClick();
    std::ifstream in(sAus, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), sMuster);
    std::remove(sDatei.c_str());
    std::remove(sAus.c_str());
    Dialogs->Expect(IDYES, "Best\xE4tigen");
    Schliesse();
    EXPECT_EQ(Text(Stream), sMuster);
    // The file dialogs carry no title of their own (the face's default shows, no menu text with its
    // ampersand), and the close question no icon. The export's save dialog takes names only in
    // folders that exist and asks before it creates a file; the import's open dialog takes only
    // files that exist.
    int nDateien = 0, nFragen = 0;
    for (const TUserDialogRequest& r : Dialogs->Shown())
        if (r.eKind == TUserDialogKind::FileOpen || r.eKind == TUserDialogKind::FileSave)
        {
            ++nDateien;
            EXPECT_TRUE(r.sCaption.IsEmpty()) << r.sCaption.c_str();
            EXPECT_EQ(r.Field(UserDialogField::CreatePrompt), r.eKind == TUserDialogKind::FileSave ? "1" : "");
            EXPECT_EQ(r.Field(UserDialogField::PathMustExist), r.eKind == TUserDialogKind::FileSave ? "1" : "");
        }
        else if (r.eKind == TUserDialogKind::MessageBox)
        {
            ++nFragen;
            EXPECT_EQ(r.nFlags & MB_ICONMASK, 0u) << r.sText.c_str();
        }
    EXPECT_EQ(nDateien, 2);
    EXPECT_EQ(nFragen, 1);
}

// The table of the default font with A framed, compared with the golden picture (no text in it, so
// the pixels do not depend on fonts); a mismatch leaves the actual picture in build/screenshots.
TEST_F(TFormCharTabTest, TableOfTheDefaultFontMatchesTheGoldenPicture)
{
    TMemoryStream Font;
    Font.LoadFromFile(Utf8ToAnsi(KAV_CHARSET_FILE), VclFileIo::MiB(16), VclFileIo::TNameOf::User);
    TFormCharTab& f = Oeffne(Font);
    f.PaintBox1Click(45, 100);
    ASSERT_EQ(f.GetSelected(), 65);
    const QImage Bild = f.Bild().convertToFormat(QImage::Format_RGB32);
    CharTabTest::VergleicheMitGolden(Bild, "chartab-table.png");
    // The frame is drawn by inversion: a second one removes it.
    f.DrawSelection();
    f.PaintBox1Click(2, 2);
    EXPECT_NE(f.Bild().convertToFormat(QImage::Format_RGB32), Bild);
    Schliesse();
}

// The window as the user sees it (the picture in README.md): the default font's table in a fixed
// font, A clicked and framed, the mouse over it, so that the status bar shows its key combination
// and the character.
TEST_F(TFormCharTabTest, WindowOfTheDefaultFontMatchesTheGoldenPicture)
{
    CharTabTest::TFesteSchrift Schrift;
    TMemoryStream Font;
    Font.LoadFromFile(Utf8ToAnsi(KAV_CHARSET_FILE), VclFileIo::MiB(16), VclFileIo::TNameOf::User);
    TFormCharTab& f = Oeffne(Font);
    f.PaintBox1Click(45, 100);
    f.PaintBox1MouseMove(45, 100);
    QCoreApplication::processEvents();
    CharTabTest::VergleicheMitGolden(f.grab().toImage(), "chartab.png");
    Schliesse();
}

// Commands that arrive while the table is built wait or are refused: the close comes after the build.
TEST_F(TFormCharTabTest, CloseDuringTheBuildWaitsForItsEnd)
{
    TFormCharTab& f = Oeffne(Stream);
    Trace();
    const std::string sDatei = ::testing::TempDir() + "kav-chartab-bau-" + std::to_string(::getpid()) + ".nft";
    std::ofstream(sDatei, std::ios::binary) << sNullFont;
    int nWaehrend = 0;
    HWND hStoerer = CreateStandInWindow([&](HWND, UINT n, WPARAM, LPARAM) {
        if (n != WM_USER)
            return LRESULT(0);
        ++nWaehrend;
        f.close();
        f.MImportClick();   // refused: no file dialog comes
        return LRESULT(0);
    });
    Dialogs->ExpectFile(TUserDialogKind::FileOpen, SystemPath(sDatei));
    PostMessage(hStoerer, WM_USER, 0, 0);
    Dialogs->Expect(IDYES, "Best\xE4tigen");
    f.MImportClick();
    EXPECT_EQ(nWaehrend, 1);
    EXPECT_EQ(ZeichentabelleFenster(), &f) << "the import ends first";
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ZeichentabelleFenster(), nullptr) << "closed after the build";
    EXPECT_EQ(Trace(), (std::vector<std::pair<UINT, LPARAM>>{{TMsg::WM_USER_UPDATEPREVIEWCHARDATA, 0},
                                                             {TMsg::WM_USER_CHARTABCLOSED, 0}}));
    DestroyWindow(hStoerer);
    std::remove(sDatei.c_str());
}

} // namespace
