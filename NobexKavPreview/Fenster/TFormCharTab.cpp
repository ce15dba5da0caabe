/*
 * Shows a character set as a table of glyphs, sixteen to a row, and lets the user edit, copy,
 * import and export. The set is loaded into a map from code to words, BuildTable turns the map
 * into row objects, and DrawTable paints these into one image that the central widget shows. Edits
 * go into the rows and not into the map, so saving asks the rows first. Changes are written to the
 * caller's stream at once and then announced by a posted message. The build lets messages through,
 * so commands check a busy flag, and a close or delete that arrives meanwhile waits for its end.
 */
#include "TFormCharTab.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>

#include <optional>

#include "DateiFehlerBox.h"
#include "DlgProgressStop.h"
#include "Exception.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexDialogs.h"
#include "QtText.h"
#include "SysUtils.h"
#include "TCursorHourGlass.h"
#include "TDlgCharMod.h"
#include "TMemoryStream.h"
#include "TQtCanvas.h"
#include "TQtSchutz.h"
#include "TUserDialog.h"

namespace NobexKavPreviewFenster {

using NobexKavPreview::TDispIdRow;
using NobexKavPreview::TRect;
using WinQt::ZuQt;

namespace {

// The highest text index used by this window is 30, so 31 entries make each Text call find one.
constexpr int ncTexte = 31;

// A single border of fixed size with its caption, the system menu with its close box and the
// minimise button; no maximise button.
constexpr Qt::WindowFlags flFensterRahmen = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                            Qt::WindowMinimizeButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// The image: shows the window's picture and hands its mouse events to the window.
class TBildFlaeche : public QWidget
{
public:
    explicit TBildFlaeche(TFormCharTab& Fenster) : QWidget(&Fenster), m_Fenster(Fenster)
    {
        setObjectName("Image1");
        // Without tracking, Qt reports moves only while a button is held, and the status bar would
        // not follow the pointer.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        Painter.drawImage(0, 0, m_Fenster.Bild());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        WinQt::Schuetzen([&] { m_Fenster.PaintBox1MouseMove(p.x(), p.y()); });
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The release after a double click is no click of its own.
        const QPoint p = e->position().toPoint();
        if (m_bNachDoppel)
            m_bNachDoppel = false;
        else if (e->button() == Qt::LeftButton)
            WinQt::Schuetzen([&] { m_Fenster.PaintBox1Click(p.x(), p.y()); });
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // Qt delivers a double click as press, release, double click, release. The first release
        // has already been handled as a click when this runs; the flag makes the second one be
        // skipped.
        m_bNachDoppel = true;
        const QPoint p = e->position().toPoint();
        if (e->button() == Qt::LeftButton)
            WinQt::Schuetzen([&] { m_Fenster.PaintBox1DblClick(p.x(), p.y()); });
    }

private:
    TFormCharTab& m_Fenster;
    bool m_bNachDoppel = false;
};

// The whole stream as bytes into another stream, which is emptied first.
void Kopiere(TStream& Quelle, TStream& Ziel)
{
    // CopyFrom reads from the current position, so the source is wound back first. Both streams
    // end at position 0, ready for the next reader.
    Ziel.SetSize(0);
    Ziel.SetPosition(0);
    Quelle.SetPosition(0);
    Ziel.CopyFrom(&Quelle, Quelle.Size());
    Quelle.SetPosition(0);
    Ziel.SetPosition(0);
}

// A file dialog of the user-dialog service for a character-set file; false when none was chosen.
// The dialogs have no title of their own: the face shows its default one.
bool FrageDatei(TUserDialogKind eKind, const AnsiString& sFilter, AnsiString& sDatei)
{
    TUserDialogRequest Request;
    Request.eKind = eKind;
    Request.SetField(UserDialogField::Filter, sFilter);
    Request.SetField(UserDialogField::DefaultExt, "nft");
    // The export takes a name only in a folder that exists, and asks before it creates a file that
    // does not exist yet (and, as the dialog does, before it replaces one).
    if (eKind == TUserDialogKind::FileSave)
    {
        Request.SetField(UserDialogField::PathMustExist, "1");
        Request.SetField(UserDialogField::CreatePrompt, "1");
    }
    // sDatei is written only after OK; on any other answer it keeps its value.
    if (UserDialogs().Show(Request) != IDOK)
        return false;
    sDatei = Request.Field(UserDialogField::FileName);
    return !sDatei.IsEmpty();
}

} // namespace

// pCharSet stays the caller's: the window writes into it but never deletes it. A null stream
// leaves the window without a table until a file is imported.
TFormCharTab::TFormCharTab(QWidget* pOwner, HWND hCaller, TStream* pCharSet, const TStringList* pTexte)
    : QMainWindow(pOwner, flFensterRahmen), m_hCaller(hCaller), m_pCharSet(pCharSet),
      m_Leser(m_mapZeichen, &m_Texte)
{
    setObjectName("FormCharTab");
    // The window deletes itself on closing, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    // This handle is passed to the progress box as its owner, and Dispatch receives what is sent
    // to it, such as the stop message.
    m_hWnd = CreateStandInWindow([this](HWND, UINT n, WPARAM w, LPARAM l) { return Dispatch(n, w, l); },
                                 "FormCharTab");
    if (pTexte != nullptr)
        m_Texte.Assign(*pTexte);
    // The padding also means that TDlgCharMod finds its 31 entries and takes its captions from
    // this list; a text that is absent shows as an empty caption.
    while (m_Texte.Count() < ncTexte)
        m_Texte.Add(AnsiString());

    MDatei = menuBar()->addMenu("Datei");
    MDatei->setObjectName("MDatei");
    MImport = MDatei->addAction("Import");
    MImport->setObjectName("MImport");
    MExport = MDatei->addAction("Export");
    MExport->setObjectName("MExport");
    MDatei->addSeparator();
    MClose = MDatei->addAction("Beenden");
    MClose->setObjectName("MClose");
    MBearbeiten = menuBar()->addMenu("Bearbeiten");
    MBearbeiten->setObjectName("MBearbeiten");
    MCopy = MBearbeiten->addAction("Kopieren");
    MCopy->setObjectName("MCopy");
    MWork = MBearbeiten->addAction(ZuQt("Zeichen ändern"_ansi));
    MWork->setObjectName("MWork");
    connect(MDatei, &QMenu::aboutToShow, this, WinQt::Geschuetzt([this] { MDateiClick(); }));
    connect(MBearbeiten, &QMenu::aboutToShow, this, WinQt::Geschuetzt([this] { MBearbeitenClick(); }));
    connect(MImport, &QAction::triggered, this, WinQt::Geschuetzt([this] { MImportClick(); }));
    connect(MExport, &QAction::triggered, this, WinQt::Geschuetzt([this] { MExportClick(); }));
    connect(MClose, &QAction::triggered, this, WinQt::Geschuetzt([this] { MCloseClick(); }));
    connect(MCopy, &QAction::triggered, this, WinQt::Geschuetzt([this] { MCopyClick(); }));
    connect(MWork, &QAction::triggered, this, WinQt::Geschuetzt([this] { MZeichenClick(); }));

    Image1 = new TBildFlaeche(*this);
    setCentralWidget(Image1);
    for (int i = 0; i < 2; ++i)
    {
        aPanels[i] = new QLabel(statusBar());
        aPanels[i]->setObjectName(QString("Panel%1").arg(i));
        aPanels[i]->setFixedWidth(i == 0 ? 200 : 100);
        statusBar()->addWidget(aPanels[i]);
    }
    statusBar()->setSizeGripEnabled(false);
    // The picture until a table is built.
    m_Bild = QImage(380, 290, QImage::Format_RGB32);
    m_Bild.fill(QColor(0xF0, 0xF0, 0xF0));
    Groesse(381, 372);

    setWindowTitle(ZuQt(Text(7)));
    MDatei->setTitle(ZuQt(Text(10)));
    MImport->setText(ZuQt(Text(8)));
    MExport->setText(ZuQt(Text(9)));
    MClose->setText(ZuQt(Text(12)));
    MWork->setText(ZuQt(Text(30)));
    MCopy->setText(ZuQt(Text(14)));
    MBearbeiten->setTitle(ZuQt(Text(13)));
    if (m_pCharSet != nullptr)
    {
        // The copy is taken before the set is loaded, so that Schliessen can put the caller's own
        // bytes back if the user declines the changes.
        m_pBackup = std::make_unique<TMemoryStream>();
        Kopiere(*m_pCharSet, *m_pBackup);
        m_pCharSet->SetPosition(0);
        if (LoadS19Stream(m_pCharSet))
            BuildTable();
        m_pCharSet->SetPosition(0);
    }
    // Centred on the screen at its size after the table build.
    if (const QScreen* pScreen = QGuiApplication::primaryScreen())
    {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(pScreen->availableGeometry().center());
        move(r.topLeft());
    }
}

TFormCharTab::~TFormCharTab()
{
    DestroyWindow(m_hWnd);
}

LRESULT TFormCharTab::Dispatch(UINT nMsg, WPARAM, LPARAM)
{
    // Arrives from within BuildTable, through its ProcessMessages call. The flag ends the build
    // after the row in hand, and the progress box is taken down here, which is why the cancelled
    // branch there does not do it.
    if (nMsg == TCharTabMessages::WM_USER_PROGRESSSTOP)
    {
        m_bAbbruch = true;
        _StopDlgProgress();
    }
    return 0;
}

// Posting does not wait for the receiver, which reads the stream later; so the stream has to be
// written before the message goes out. Without a caller window nothing is sent.
void TFormCharTab::Poste(UINT nMsg, LPARAM lParam) const
{
    if (m_hCaller != nullptr)
        PostMessage(m_hCaller, nMsg, 0, lParam);
}

// nClientHeight covers the image and the status bar but not the menu bar. With 372 and a status
// bar of 22, the image gets 350 and the window 372 plus the menu bar. The image keeps a height of
// at least 1.
void TFormCharTab::Groesse(int nClientWidth, int nClientHeight)
{
    const int nStatus = statusBar()->sizeHint().height();
    Image1->setFixedSize(nClientWidth, std::max(nClientHeight - nStatus, 1));
    setFixedSize(nClientWidth, menuBar()->sizeHint().height() + nClientHeight);
}

void TFormCharTab::ZeichneAufBild(const std::function<void(TQtCanvas&)>& fn)
{
    {
        QPainter Painter(&m_Bild);
        TQtCanvas Canvas(Painter, NobexKavPreview::clWhite);
        fn(Canvas);
    }
    Image1->update();
}

void TFormCharTab::BuildTable()
{
    if (m_mapZeichen.empty())
    {
        Groesse(380, 310);
        return;
    }
    m_Bild = QImage(Image1->width(), Image1->height(), QImage::Format_RGB32);
    m_Bild.fill(Qt::white);

    TDispIdRow Vorlage(nullptr);
    m_vecRows.clear();
    Vorlage.SetColor(NobexKavPreview::clBlack);
    Vorlage.SetOffsetTop(10);
    Vorlage.SetOffsetLeft(10);
    Vorlage.SetCharOffsetTop(1);
    Vorlage.SetCharOffsetLeft(10);
    Vorlage.SetHorizontal(false);
    Vorlage.SetCount(16);
    Vorlage.SetZoom(m_nZoom);

    // The hourglass while the rows are built; it goes with the progress box, or with the scope.
    std::optional<TCursorHourGlass> Sanduhr(std::in_place);
    RecDlgProgress Rec;
    Rec.sCaption = WinQt::VonQt(windowTitle());
    Rec.sText = Text(16);
    Rec.nMinimum = 0;
    Rec.nMaximum = 255;
    Rec.nPosition = 0;
    Rec.bAbbrechen = false;
    Rec.hOwner = m_hWnd;
    Rec.nModus = 0;
    Rec.bModal = true;
    // The old rows are already gone at this point. If the box cannot be started, saving takes the
    // glyphs from the map.
    if (!_StartDlgProgress(Rec))
    {
        MessageBox(nullptr, Text(17), WinQt::VonQt(windowTitle()), MB_OK);
        return;
    }

    // From here until the flag is cleared, clicks and menu commands that would read or change the
    // rows return at once.
    m_bBaut = true;
    m_bAbbruch = false;
    int nCode = 0;
    // Full rows advance nCode by 16: the last one starts at 240 and leaves it at 256. The first
    // code absent from the map ends the table: with 40 absent, the third row holds the 8 codes 32
    // to 39 and nCode jumps to 255. So each row before the last is full, which CodeAt relies on.
    while (nCode < 255)
    {
        std::vector<unsigned long> vecDaten;
        int n = 0;
        for (int i = 0; i < 16; ++i)
        {
            const auto it = m_mapZeichen.find(nCode);
            if (it == m_mapZeichen.end())
            {
                nCode = 255;
                break;
            }
            vecDaten.insert(vecDaten.end(), it->second.begin(), it->second.end());
            ++n;
            ++nCode;
        }
        Vorlage.SetCount(n);
        Vorlage.SetData(vecDaten);
        // The list gets a copy, so the template can be moved to this row's bottom edge and
        // refilled for the next one.
        m_vecRows.push_back(Vorlage);
        Vorlage.SetOffsetTop(Vorlage.GetBottom());
        // Lets the stop message, a close or a delete reach the window during the build; they only
        // set flags that are looked at later.
        ProcessMessages();
        _SetDlgProgress(Rec, nCode);
        if (m_bAbbruch)
            break;
    }
    const bool bAbgebrochen = m_bAbbruch;
    m_bBaut = false;
    if (bAbgebrochen)
    {
        m_bAbbruch = false;
        // A partly built table is not kept. With no rows, CodeAt finds no character under the
        // mouse.
        m_vecRows.clear();
        Sanduhr.reset();
    }
    else
    {
        _StopDlgProgress();
        Sanduhr.reset();
        if (!m_vecRows.empty())
        {
            const TRect r0 = m_vecRows[0].GetCharRect(0);
            // With a single character the neighbour is made up, of the same width and 10 further
            // on: for 10 to 30 it runs from 40 to 60.
            const TRect r1 = m_vecRows[0].GetCount() > 1 ? m_vecRows[0].GetCharRect(1)
                                                          : TRect{r0.Right + 10, r0.Top, 2 * r0.Right - r0.Left + 10,
                                                                  r0.Bottom};
            // Puts the grid lines in the middle of the gaps. With characters at 10 to 30 and 40 to
            // 60, the left line is at 10 + (30 - 40) / 2 = 5 and the cell is 60 - 30 = 30 wide, so
            // the next line is at 35, halfway between 30 and 40.
            Gitter.nLeft = r0.Left + (r0.Right - r1.Left) / 2;
            Gitter.nCellWidth = r1.Right - r0.Right;
            Gitter.nTop = r0.Top;
            Gitter.nCellHeight = m_vecRows.size() > 1 ? m_vecRows[1].GetCharRect(0).Bottom - r0.Bottom : 0;
            Gitter.nRight = Gitter.nLeft + 16 * Gitter.nCellWidth;
            Gitter.nBottom = Gitter.nTop + static_cast<int>(m_vecRows.size()) * Gitter.nCellHeight;
        }
        const int nStatus = statusBar()->sizeHint().height();
        // Groesse takes the status bar's height off again, so the image ends up 30 wider and 21
        // higher than the grid.
        Groesse(Gitter.nRight - Gitter.nLeft + 30, Gitter.nBottom - Gitter.nTop + nStatus + 21);
        // Image1 has its final size only now, so the picture is made anew to match it.
        m_Bild = QImage(Image1->width(), Image1->height(), QImage::Format_RGB32);
        m_Bild.fill(Qt::white);
        DrawTable();
    }
    // A close or delete that came during the build runs once the command that built has ended.
    if (m_bOhneFrage)
        deleteLater();
    else if (m_bSchliessenNachBau)
    {
        m_bSchliessenNachBau = false;
        // Queued, so that MImportClick can still write the stream and post its message before
        // closeEvent runs.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
}

void TFormCharTab::DrawTable()
{
    ZeichneAufBild([this](TQtCanvas& Canvas) {
        for (TDispIdRow& Row : m_vecRows)
        {
            Row.SetCanvas(&Canvas);
            Row.Paint();
            Row.SetCanvas(nullptr);
        }
        if (!m_vecRows.empty())
        {
            // The test for a positive cell size keeps a step of 0, which a table of one row has
            // for its height, from looping without end.
            for (int y = Gitter.nTop; y <= Gitter.nBottom && y > 0 && Gitter.nCellHeight > 0; y += Gitter.nCellHeight)
                Canvas.Line(Gitter.nLeft, y, Gitter.nRight, y);
            for (int x = Gitter.nLeft; x <= Gitter.nRight && x > 0 && Gitter.nCellWidth > 0; x += Gitter.nCellWidth)
                Canvas.Line(x, Gitter.nTop, x, Gitter.nBottom);
        }
    });
    // Comes last so that the selection frame lies on top of the glyphs and grid lines.
    DrawSelection();
}

void TFormCharTab::DrawSelection()
{
    // A top of -1 stands for no selection.
    if (m_rFrame.Top >= 0)
        ZeichneAufBild([this](TQtCanvas& Canvas) { Canvas.DrawFocusRect(m_rFrame); });
}

// Returns the code under the point, or -1 when no character is hit, in which case the two outputs
// stay untouched. Index 5 in row 2 gives 16 * 2 + 5 = 37.
int TFormCharTab::CodeAt(int x, int y, int* pnRow, int* pnIndex) const
{
    for (std::size_t n = 0; n < m_vecRows.size(); ++n)
        if (const int j = m_vecRows[n].IsMouseOverChar(x, y); j >= 0)
        {
            if (pnRow)
                *pnRow = static_cast<int>(n);
            if (pnIndex)
                *pnIndex = j;
            return 16 * static_cast<int>(n) + j;
        }
    return -1;
}

// Works from the last stored mouse position. A miss resets m_nSelected but leaves m_rFrame alone,
// so the callers clear the frame beforehand.
int TFormCharTab::SelectCharAtMouse()
{
    m_nSelected = -1;
    int nRow = 0;
    int j = 0;
    if (const int nCode = CodeAt(m_nMausX, m_nMausY, &nRow, &j); nCode >= 0)
    {
        m_rFrame = m_vecRows[static_cast<std::size_t>(nRow)].GetCharRect(j);
        m_nSelected = nCode;
    }
    return m_nSelected;
}

void TFormCharTab::PaintBox1MouseMove(int x, int y)
{
    m_nMausX = x;
    m_nMausY = y;
    const int nCode = CodeAt(x, y);
    if (nCode < 0)
        return;
    // For code 65 the first panel ends in "Alt + 0065" and the second shows the character A.
    // Between characters the last texts stay.
    aPanels[0]->setText(ZuQt(Text(24) + ": Alt + " + VclFormat::FormatC("%04d", nCode)));
    const char c = static_cast<char>(nCode);
    aPanels[1]->setText(ZuQt(Text(25) + " = " + AnsiString(&c, 1)));
}

void TFormCharTab::PaintBox1Click(int x, int y)
{
    if (m_bBaut)
        return;
    m_nMausX = x;
    m_nMausY = y;
    if (m_rFrame.Top >= 0)
    {
        m_rFrame = TRect{-1, -1, -1, -1};
        DrawTable();
    }
    // Code 0 and a miss both take the full redraw. DrawTable still frames code 0, since its
    // rectangle is set, while after a miss there is no frame to draw.
    if (SelectCharAtMouse() > 0)
        DrawSelection();
    else
        DrawTable();
}

void TFormCharTab::PaintBox1DblClick(int x, int y)
{
    if (m_bBaut)
        return;
    m_nMausX = x;
    m_nMausY = y;
    // Cleared first, so that a double click beside the characters leaves no frame and
    // EditSelectedChar returns without a dialog.
    m_rFrame = TRect{-1, -1, -1, -1};
    SelectCharAtMouse();
    DrawTable();
    EditSelectedChar();
}

void TFormCharTab::EditSelectedChar()
{
    if (m_rFrame.Top < 0 || m_bBaut)
        return;
    // The character is found again by the middle of its frame, not by m_nSelected: a frame from 40
    // to 60 is looked up at 50.
    const int x = m_rFrame.Left + (m_rFrame.Right - m_rFrame.Left) / 2;
    const int y = m_rFrame.Top + (m_rFrame.Bottom - m_rFrame.Top) / 2;
    for (TDispIdRow& Row : m_vecRows)
    {
        const int j = Row.IsMouseOverChar(x, y);
        if (j < 0)
            continue;
        TDlgCharMod Dlg(this, Row.GetCharData(j), &m_Texte);
        // Lets OhneFrageLoeschen end the dialog while exec is still running; it must be null again
        // before Dlg goes out of scope.
        m_pDialog = &Dlg;
        const int nErgebnis = Dlg.exec();
        m_pDialog = nullptr;
        // Deleted meanwhile by the main program: the caller's stream may be gone with its device.
        if (m_bOhneFrage)
        {
            deleteLater();
            return;
        }
        if (nErgebnis == TDlgCharMod::ncOk)
        {
            // The new words go into the row only. They must be there before SchreibeStream, which
            // collects the glyphs from the rows, and the stream must be complete before the caller
            // is told.
            Row.SetCharData(j, Dlg.GetWorte());
            DrawTable();
            SchreibeStream();
            Poste(TCharTabMessages::WM_USER_UPDATEPREVIEWCHARDATA);
            m_bModified = true;
        }
        return;
    }
}

void TFormCharTab::SaveS19Stream(TMemoryStream* pOut) const
{
    // The output has a fixed form of 256 * 6 = 1536 words in code order, whatever the table holds.
    // Code 37 is taken from row 2, index 5.
    std::vector<unsigned long> vecWorte;
    vecWorte.reserve(256 * 6);
    for (int nCode = 0; nCode < 256; ++nCode)
    {
        const std::size_t nRow = static_cast<std::size_t>(nCode / 16);
        std::vector<unsigned long> v;
        if (nRow < m_vecRows.size())
            v = m_vecRows[nRow].GetCharData(nCode % 16);
        // A build that was cancelled leaves no rows: the glyphs as last loaded are written then.
        if (v.size() != 6)
            if (const auto it = m_mapZeichen.find(nCode); it != m_mapZeichen.end())
                v = it->second;
        // A code found in neither place is written as six zero words, and an entry of another
        // length is cut or filled to six.
        v.resize(6, 0);
        vecWorte.insert(vecWorte.end(), v.begin(), v.end());
    }
    NobexKavPreview::TZeichensatzLeser::SaveS19Stream(pOut, vecWorte);
}

void TFormCharTab::SchreibeStream()
{
    if (m_pCharSet == nullptr)
        return;
    TMemoryStream Text;
    // The set is formed in a stream of its own first, so an exception while forming it leaves the
    // caller's stream as it was.
    SaveS19Stream(&Text);
    Kopiere(Text, *m_pCharSet);
}

void TFormCharTab::MDateiClick()
{
    MExport->setEnabled(!m_mapZeichen.empty());
}

void TFormCharTab::MBearbeitenClick()
{
    // Both -1 for no selection and code 0 disable the two commands.
    MWork->setEnabled(m_nSelected > 0);
    MCopy->setEnabled(m_nSelected > 0);
}

void TFormCharTab::MImportClick()
{
    if (m_bBaut)
        return;
    AnsiString sDatei;
    if (!FrageDatei(TUserDialogKind::FileOpen, Text(11), sDatei))
        return;
    TMemoryStream Datei;
    // A file that cannot be read is the error box naming it, captioned as the reading of a character
    // set reports its exceptions (text 4 is the caption of the header check's messages only).
    if (!MitDateiFehlerBox(nullptr, "Error", [&] {
            Datei.LoadFromFile(sDatei, VclFileIo::MiB(16), VclFileIo::TNameOf::User);   // a user's character set
        }))
        return;
    if (!LoadS19Stream(&Datei))
        return;
    // Has to come before SchreibeStream, as the rows hold the former set until they are rebuilt.
    // If the user stops the build, the rows are empty and the imported glyphs are written from the
    // map.
    BuildTable();
    // The window was deleted by its caller during the build, so the stream may be gone and must
    // not be written.
    if (m_bOhneFrage)
        return;
    m_bModified = true;
    SchreibeStream();
    Poste(TCharTabMessages::WM_USER_UPDATEPREVIEWCHARDATA);
}

void TFormCharTab::MExportClick()
{
    if (m_bBaut)
        return;
    AnsiString sDatei;
    if (!FrageDatei(TUserDialogKind::FileSave, Text(11), sDatei))
        return;
    TMemoryStream Text;
    // Takes in the edits made so far. An export leaves m_bModified as it is, so closing still asks
    // about the changes.
    SaveS19Stream(&Text);
    // Written beside the file and renamed over it when complete; the file dialog's choice. A target
    // that cannot be written is the error box naming it.
    MitDateiFehlerBox(nullptr, WinQt::VonQt(windowTitle()), [&] { Text.SaveToFile(sDatei, VclFileIo::TNameOf::User); });
}

void TFormCharTab::MCloseClick()
{
    if (!m_bBaut)
        close();
}

void TFormCharTab::MZeichenClick()
{
    EditSelectedChar();
}

void TFormCharTab::MCopyClick()
{
    if (m_bBaut || m_nSelected <= 0)
        return;
    const char c = static_cast<char>(m_nSelected);
    QApplication::clipboard()->setText(ZuQt(AnsiString(&c, 1)));
}

// The window may be gone when this returns, or go a little later, so the caller must not use its
// pointer again in either case.
void TFormCharTab::OhneFrageLoeschen()
{
    m_bOhneFrage = true;
    // Inside its own build or dialog the window goes when that has ended, writing nothing more.
    if (m_pDialog != nullptr)
    {
        hide();
        // Makes exec return in EditSelectedChar, which sees m_bOhneFrage, writes nothing and
        // deletes the window later.
        m_pDialog->done(TDlgCharMod::ncCancel);
    }
    else if (m_bBaut)
        hide();
    else
        delete this;
}

void TFormCharTab::closeEvent(QCloseEvent* e)
{
    // A close whose write-back failed (its box was shown) keeps the window open.
    e->ignore();
    WinQt::Schuetzen([&] { Schliessen(*e); });
}

void TFormCharTab::Schliessen(QCloseEvent& Event)
{
    QCloseEvent* e = &Event;
    // The rows are still being filled, so the close is only noted; BuildTable asks for it again at
    // its end.
    if (m_bBaut)
    {
        m_bSchliessenNachBau = true;
        e->ignore();
        return;
    }
    // No question and no access to the stream here, because it may already be gone.
    if (m_bOhneFrage)
    {
        e->accept();
        return;
    }
    // Edits are already in the caller's stream by now. Yes writes them once more; any other answer
    // restores the backup, and the caller is told because it has been showing the edited glyphs.
    // The backup exists whenever m_pCharSet is set.
    if (m_bModified && m_pCharSet != nullptr)
    {
        if (MessageBox(nullptr, Text(5), Text(6), MB_YESNO) == IDYES)
            SchreibeStream();
        else
        {
            Kopiere(*m_pBackup, *m_pCharSet);
            Poste(TCharTabMessages::WM_USER_UPDATEPREVIEWCHARDATA);
        }
    }
    // An exception from the write-back or the restore skips both this message and the accept, so
    // the caller is not told of a close that did not happen.
    Poste(TCharTabMessages::WM_USER_CHARTABCLOSED);
    e->accept();
}

} // namespace NobexKavPreviewFenster
