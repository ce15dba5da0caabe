#include "TQtDialogFace.h"

#include "MessageBox.h"
#include "Paths.h"
#include "QtText.h"
#include "SysUtils.h"
#include "TQtSchutz.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <exception>
#include <iostream>
#include <vector>

namespace WinQt {

namespace {

QMessageBox::Icon Symbol(UINT nFlags)
{
    switch (nFlags & MB_ICONMASK)
    {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole Rolle(int nAnswer)
{
    switch (nAnswer)
    {
    case IDOK:
    case IDYES:
    case IDRETRY: return QMessageBox::AcceptRole;
    case IDNO: return QMessageBox::NoRole;
    case IDCANCEL:
    case IDABORT: return QMessageBox::RejectRole;
    }
    return QMessageBox::ActionRole;
}

// The Cancel road of the progress dialog's latest request: the dialog's canceled signal (its
// button, Escape, the window's close) runs it at the press.
class TAbbruchMelder : public QObject
{
public:
    explicit TAbbruchMelder(QProgressDialog* pDlg) : QObject(pDlg)
    {
        setObjectName(pszName);
        QObject::connect(pDlg, &QProgressDialog::canceled, this, [this] {
            if (fnAbbruch)
                fnAbbruch();
        });
    }
    // The dialog's one (the class has no meta object of its own: it is found by its name).
    static TAbbruchMelder& Von(QProgressDialog& Dlg)
    {
        return *static_cast<TAbbruchMelder*>(Dlg.findChild<QObject*>(pszName, Qt::FindDirectChildrenOnly));
    }
    std::function<void()> fnAbbruch;

private:
    static constexpr const char* pszName = "TAbbruchMelder";
};

// While the progress dialog handles its events, the user's input goes to it alone: keys, the mouse,
// short cuts, drops and a close by the user aimed at any other window are dropped, so that no
// command starts inside the work the dialog shows (the dialog's own Cancel only posts its message).
// Painting, timers and posted calls run as ever.
class TNurFortschrittEingabe : public QObject
{
public:
    explicit TNurFortschrittEingabe(QProgressDialog* pDlg) : m_pDlg(pDlg) { QCoreApplication::instance()->installEventFilter(this); }
    ~TNurFortschrittEingabe() override { QCoreApplication::instance()->removeEventFilter(this); }
    TNurFortschrittEingabe(const TNurFortschrittEingabe&) = delete;
    TNurFortschrittEingabe& operator=(const TNurFortschrittEingabe&) = delete;

protected:
    bool eventFilter(QObject* pZiel, QEvent* pEvent) override
    {
        switch (pEvent->type())
        {
        case QEvent::Close:
            // A window the program itself closes meanwhile closes.
            if (!pEvent->spontaneous())
                return false;
            [[fallthrough]];
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return !ImDialog(pZiel);
        default:
            return false;
        }
    }

private:
    bool ImDialog(QObject* pZiel) const
    {
        if (!m_pDlg)
            return false;
        if (auto* pWidget = qobject_cast<QWidget*>(pZiel))
            return pWidget == m_pDlg || m_pDlg->isAncestorOf(pWidget);
        if (auto* pFenster = qobject_cast<QWindow*>(pZiel))
            return pFenster == m_pDlg->windowHandle();
        return false;
    }

    QPointer<QProgressDialog> m_pDlg;
};

// Lets the dialog paint and take its clicks now, with the user's input for it alone.
void FortschrittPumpen(QProgressDialog* pDlg)
{
    const TNurFortschrittEingabe Nur(pDlg);
    QCoreApplication::processEvents();
}

} // namespace

TQtDialogFace::TQtDialogFace(std::function<QWidget*()> fnParent) : m_fnParent(std::move(fnParent)) {}

TQtDialogFace::~TQtDialogFace()
{
    if (m_pFortschritt)
        delete m_pFortschritt.data();
}

void TQtDialogFace::RegisterCustomDialog(const AnsiString& sName, TZeichnung fnZeichnung)
{
    std::lock_guard lock(m_mutex);
    m_Zeichnungen[sName] = std::move(fnZeichnung);
}

bool TQtDialogFace::HasCustomDialog(const AnsiString& sName)
{
    std::lock_guard lock(m_mutex);
    return m_Zeichnungen.count(sName) != 0;
}

QString TQtDialogFace::QtFilter(const AnsiString& sFilter)
{
    const QStringList teile = ZuQt(sFilter).split('|');
    QStringList filter;
    for (int i = 0; i + 1 < teile.size(); i += 2)
        filter << teile[i] + " (" + QString(teile[i + 1]).replace(';', ' ') + ")";
    return filter.join(";;");
}

QString TQtDialogFace::ButtonText(int nAnswer)
{
    switch (nAnswer)
    {
    case IDOK: return "OK";
    case IDCANCEL: return "Abbrechen";
    case IDABORT: return "Abbrechen";
    case IDRETRY: return "Wiederholen";
    case IDIGNORE: return "Ignorieren";
    case IDYES: return "Ja";
    case IDNO: return "Nein";
    }
    return "OK";
}

QWidget* TQtDialogFace::Parent() const
{
    if (m_fnParent)
        if (QWidget* p = m_fnParent())
            return p;
    return QApplication::activeWindow();
}

int TQtDialogFace::Show(TUserDialogRequest& request)
{
    QCoreApplication* pApp = QCoreApplication::instance();
    if (!pApp || QThread::currentThread() == pApp->thread())
        return ShowHere(request);
    // Run on the GUI thread; what it lets out comes back to the caller's thread, not through Qt.
    int nAntwort = 0;
    std::exception_ptr pAusnahme;
    QMetaObject::invokeMethod(
        pApp,
        [&] {
            try
            {
                nAntwort = ShowHere(request);
            }
            catch (...)
            {
                pAusnahme = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (pAusnahme)
        std::rethrow_exception(pAusnahme);
    return nAntwort;
}

int TQtDialogFace::ZeigeMitFoto(TUserDialogRequest& request, const QString& sDatei, bool& bGeschrieben)
{
    bGeschrieben = false;
    QCoreApplication* pApp = QCoreApplication::instance();
    if (pApp && QThread::currentThread() != pApp->thread())
    {
        int nAntwort = 0;
        std::exception_ptr pAusnahme;
        QMetaObject::invokeMethod(
            pApp,
            [&] {
                try
                {
                    nAntwort = ZeigeMitFoto(request, sDatei, bGeschrieben);
                }
                catch (...)
                {
                    pAusnahme = std::current_exception();
                }
            },
            Qt::BlockingQueuedConnection);
        if (pAusnahme)
            std::rethrow_exception(pAusnahme);
        return nAntwort;
    }
    // The drawing runs its own loop; the timer looks for its window there.
    const QString sName = ZuQt(request.sName);
    bool bFertig = false;
    QTimer Uhr;
    Uhr.setInterval(50);
    QObject::connect(&Uhr, &QTimer::timeout, Geschuetzt([&] {
        if (bFertig)
            return;
        QDialog* pDlg = nullptr;
        for (QWidget* p : QApplication::topLevelWidgets())
            if (p->isVisible() && p->objectName() == sName)
                pDlg = qobject_cast<QDialog*>(p);
        if (!pDlg)
            pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!pDlg || !pDlg->isVisible())
            return;
        bFertig = true;
        bGeschrieben = pDlg->grab().save(sDatei, "PNG");
        pDlg->reject();
    }));
    Uhr.start();
    return ShowHere(request);
}

int TQtDialogFace::ShowHere(TUserDialogRequest& request)
{
    switch (request.eKind)
    {
    case TUserDialogKind::MessageBox: return MessageBoxZeigen(request, false);
    case TUserDialogKind::DetailBox: return MessageBoxZeigen(request, true);
    case TUserDialogKind::FileOpen:
    case TUserDialogKind::FileSave: return DateiDialog(request);
    case TUserDialogKind::Progress: return Fortschritt(request);
    case TUserDialogKind::Custom: break;
    }
    TZeichnung fn;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_Zeichnungen.find(request.sName);
        if (it != m_Zeichnungen.end())
            fn = it->second;
    }
    if (!fn)
    {
        std::cerr << "KavConfig: no window for the dialog \"" << AnsiToUtf8(request.sName) << "\"" << std::endl;
        return request.nDefaultAnswer;
    }
    return fn(request, Parent());
}

int TQtDialogFace::MessageBoxZeigen(TUserDialogRequest& request, bool bDetail)
{
    QMessageBox Box(Symbol(request.nFlags), ZuQt(request.sCaption), ZuQt(request.sText), QMessageBox::NoButton,
                    Parent());
    Box.setTextFormat(Qt::PlainText);
    std::vector<std::pair<QAbstractButton*, int>> knoepfe;
    const std::vector<int> antworten = bDetail ? std::vector<int>{IDOK} : MessageBoxButtons(request.nFlags);
    const int nVorgabe = bDetail ? IDOK : request.nDefaultAnswer;
    int nSchliessen = nVorgabe;
    for (int n : antworten)
    {
        QPushButton* p = Box.addButton(ButtonText(n), Rolle(n));
        knoepfe.emplace_back(p, n);
        if (n == nVorgabe)
            Box.setDefaultButton(p);
        if (n == IDCANCEL || (antworten.size() == 1))
        {
            Box.setEscapeButton(p);
            nSchliessen = n;
        }
    }
    if (bDetail)
    {
        AnsiString sDetail = request.sDetail;
        const AnsiString sOrt = "Datei: " + request.Field(UserDialogField::SourceFile) + "\nZeile: " +
                                request.Field(UserDialogField::Line) + "\nFunktion: " +
                                request.Field(UserDialogField::Function);
        Box.setDetailedText(ZuQt(sDetail.IsEmpty() ? sOrt : sDetail + "\n\n" + sOrt));
    }
    Box.exec();
    for (const auto& [p, n] : knoepfe)
        if (Box.clickedButton() == p)
            return n;
    return nSchliessen;
}

int TQtDialogFace::DateiDialog(TUserDialogRequest& request)
{
    QString sVorschlag = ZuQt(request.Field(UserDialogField::FileName));
    const QString sOrdner = ZuQt(request.Field(UserDialogField::InitialDir));
    if (!sOrdner.isEmpty() && !sVorschlag.contains('/'))
        sVorschlag = sOrdner + "/" + sVorschlag;
    QFileDialog Dlg(Parent(), ZuQt(request.sCaption), sVorschlag, QtFilter(request.Field(UserDialogField::Filter)));
    Dlg.setAcceptMode(request.eKind == TUserDialogKind::FileSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    Dlg.setFileMode(request.eKind == TUserDialogKind::FileSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    Dlg.setOption(QFileDialog::DontUseNativeDialog);
    const QString sExt = ZuQt(request.Field(UserDialogField::DefaultExt));
    if (!sExt.isEmpty())
        Dlg.setDefaultSuffix(sExt.startsWith('.') ? sExt.mid(1) : sExt);
    // The filter shown first (1-based; none or out of range: the first), and the type change.
    const QStringList lstFilter = Dlg.nameFilters();
    const int nIndex = StrToIntDef(request.Field(UserDialogField::FilterIndex), 1);
    if (nIndex >= 1 && nIndex <= lstFilter.size())
        Dlg.selectNameFilter(lstFilter[nIndex - 1]);
    if (request.fnFilterChange)
        QObject::connect(&Dlg, &QFileDialog::filterSelected, &Dlg, Geschuetzt([&](const QString& sFilter) {
            auto* pName = Dlg.findChild<QLineEdit*>("fileNameEdit");
            const QString sAlt = pName != nullptr ? pName->text() : QFileInfo(sVorschlag).fileName();
            const AnsiString sNeu = request.fnFilterChange(VonQt(sAlt), static_cast<int>(lstFilter.indexOf(sFilter)) + 1);
            const QString sNeuerName = QFileInfo(ZuQt(sNeu)).fileName();
            if (pName != nullptr && sNeuerName != sAlt)
                pName->setText(sNeuerName);
        }));
    for (;;)
    {
        if (Dlg.exec() != QDialog::Accepted || Dlg.selectedFiles().isEmpty())
            return IDCANCEL;
        const std::string sGewaehlt = Dlg.selectedFiles().first().toStdString();
        const QFileInfo Gewaehlt(Dlg.selectedFiles().first());
        const bool bSpeichern = request.eKind == TUserDialogKind::FileSave;
        // The path must exist: a name in a folder that is not there is refused with a warning, and
        // the user chooses again (an open dialog takes only existing files anyway).
        if (bSpeichern && request.Field(UserDialogField::PathMustExist) == "1" &&
            !QFileInfo(Gewaehlt.absolutePath()).isDir())
        {
            QMessageBox::warning(&Dlg, Dlg.windowTitle(),
                                 Gewaehlt.absolutePath() + "\nThe path does not exist.\nCheck the path and try again.");
            continue;
        }
        // The create prompt: a name that does not exist yet is taken only when the user says so;
        // No lets the user choose again. (The question before replacing a file is the dialog's own.)
        if (bSpeichern && request.Field(UserDialogField::CreatePrompt) == "1" && !Gewaehlt.exists() &&
            QMessageBox::question(&Dlg, Dlg.windowTitle(),
                                  Gewaehlt.fileName() + " does not exist.\nDo you want to create it?") != QMessageBox::Yes)
            continue;
        try
        {
            request.SetField(UserDialogField::FileName, SystemPath(sGewaehlt));
            request.SetField(UserDialogField::FilterIndex,
                             IntToStr(static_cast<int>(lstFilter.indexOf(Dlg.selectedNameFilter())) + 1));
            return IDOK;
        }
        catch (const EPathNotSystemText& e)
        {
            // A name that Windows-1252 cannot carry would be written under another one: the user is
            // told and chooses again.
            QMessageBox::warning(&Dlg, Dlg.windowTitle(),
                                 QString::fromStdString("\"" + e.sPath + "\" holds " + e.sBad +
                                                        "; file names are carried in Windows-1252. Choose another name."));
        }
    }
}

int TQtDialogFace::Fortschritt(TUserDialogRequest& request)
{
    const AnsiString sZustand = request.Field("State");
    if (sZustand == "stop")
    {
        const bool bAbbruch = m_pFortschritt && m_pFortschritt->wasCanceled();
        if (m_pFortschritt)
            delete m_pFortschritt.data();
        return bAbbruch ? IDCANCEL : 0;
    }
    if (sZustand == "start" && m_pFortschritt)
        delete m_pFortschritt.data();
    if (!m_pFortschritt)
    {
        m_pFortschritt = new QProgressDialog(Parent());
        m_pFortschritt->setAutoClose(false);
        m_pFortschritt->setAutoReset(false);
        m_pFortschritt->setMinimumDuration(0);
        m_pFortschritt->setWindowModality(Qt::NonModal);
        m_pFortschritt->setCancelButtonText(ButtonText(IDCANCEL));
        new TAbbruchMelder(m_pFortschritt);
    }
    QProgressDialog& Dlg = *m_pFortschritt;
    TAbbruchMelder::Von(Dlg).fnAbbruch = request.fnAbbruch;
    Dlg.setWindowTitle(ZuQt(request.sCaption));
    Dlg.setLabelText(ZuQt(request.sText));
    // A cancelled dialog has hidden itself; it stays hidden until the caller stops it (a move of the
    // bar would show it again).
    if (!Dlg.wasCanceled())
    {
        Dlg.setRange(StrToIntDef(request.Field("Minimum"), 0), StrToIntDef(request.Field("Maximum"), 0));
        Dlg.setValue(StrToIntDef(request.Field("Position"), 0));
        Dlg.show();
    }
    // Paints the dialog and lets a click on Cancel arrive while the caller works.
    FortschrittPumpen(&Dlg);
    return m_pFortschritt && m_pFortschritt->wasCanceled() ? IDCANCEL : 0;
}

void TQtDialogFace::FortschrittBedienen()
{
    // Only on the GUI thread, and only while a dialog is shown.
    const QCoreApplication* pApp = QCoreApplication::instance();
    if (pApp == nullptr || QThread::currentThread() != pApp->thread() || !m_pFortschritt ||
        !m_pFortschritt->isVisible())
        return;
    FortschrittPumpen(m_pFortschritt);
}

} // namespace WinQt
