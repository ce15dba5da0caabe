#include "KavConfigFenster.h"

#include "TBenutzerSkript.h"
#include "TDMKav.h"
#include "TFormMainFenster.h"
#include "TFormMainKav.h"
#include "TFormVerw.h"
#include "TFormVerwFenster.h"
#include "TFormVerwKav.h"
#include "TGlyphen.h"
#include "TKavDialogeQt.h"
#include "TQtAnwendung.h"
#include "TQtClipboardStore.h"
#include "TQtDialogFace.h"
#include "TQtMessageLoop.h"
#include "TQtOhneBildschirm.h"
#include "TQtSanduhr.h"
#include "TQtSchutz.h"
#include "TQtSignalton.h"
#include "TRbgPreviewControl.h"
#include "ApplicationException.h"
#include "Exception.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace KavFenster {

bool FensterFoto(const std::string& sDatei, const std::string& sFenster)
{
    QCoreApplication::processEvents();
    for (QWidget* p : QApplication::topLevelWidgets())
        if (p->isVisible() && p->objectName() == QString::fromStdString(sFenster))
            return p->grab().save(QString::fromStdString(sDatei), "PNG");
    return false;
}

namespace {

// The dialog face and the clipboard of a run, put back whatever way the run ends.
class TFaceWechsel
{
public:
    TFaceWechsel(std::shared_ptr<IUserDialogFace> pFace, bool bFace)
        : m_bFace(bFace), m_pAltClipboard(SetClipboardStore(std::make_shared<WinQt::TQtClipboardStore>()))
    {
        if (m_bFace)
            m_pAlt = SetUserDialogFace(std::move(pFace));
    }
    ~TFaceWechsel()
    {
        SetClipboardStore(m_pAltClipboard);
        if (m_bFace)
            SetUserDialogFace(m_pAlt);
    }
    TFaceWechsel(const TFaceWechsel&) = delete;
    TFaceWechsel& operator=(const TFaceWechsel&) = delete;

private:
    bool m_bFace;
    std::shared_ptr<IUserDialogFace> m_pAlt;
    std::shared_ptr<IClipboardStore> m_pAltClipboard;
};

int Lauf(WinQt::TQtMessageLoop& Loop, const std::shared_ptr<WinQt::TQtDialogFace>& pFace,
         QPointer<TFormMainFenster>& pFenster, KavConfig::TDMKav& DM, KavConfig::TFormMainKav& FormMain,
         KavConfig::TBenutzerSkript* pSkript)
{
    // An exception that leaves a window procedure, a slot or any other call of Qt's into the windows
    // (each guarded where Qt calls): the box with its class, then the program ends.
    const TApplicationExceptionScope Ausnahme(
        [&](std::exception_ptr p) { FormMain.UnbehandelteAusnahme("TApplication", p); });
    int nErgebnis = 0;
    {
        TFormMainFenster Fenster(FormMain, DM);
        pFenster = &Fenster;
        // The printout draws the tree's icons as the windows do.
        FormMain.ReportBilder.nWidth = FormMain.ReportBilder.nHeight = TGlyphen::nGroesse;
        FormMain.ReportBilder.fnBild = &TGlyphen::Pixel;
        // The project window of the start (number 0, no host yet): its data side announces itself to
        // the main window, which fills it when a device opens. Further windows come on demand.
        Fenster.NeuesProjektFenster(false);
        Loop.NachLauf = [&] { Fenster.Abgleichen(); };
        FormMain.PreviewVerfuegbar = true;
        // The application's idle time: before Qt's loop waits, a pending preview refresh is queued
        // (it compiles and may show boxes, so it does not run inside the dispatcher's signal).
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &Fenster,
                         WinQt::Geschuetzt([&] {
                             if (FormMain.PreviewShown && DM.bResourcesChanged)
                                 QMetaObject::invokeMethod(
                                     &Fenster, WinQt::Geschuetzt([&] { FormMain.ApplicationEvents1Idle(); }),
                                     Qt::QueuedConnection);
                         }));
        if (pSkript)
            pSkript->fnScreenshot = [&](const std::string& sDatei, NobexBasic::TDataBasis* pAuswahl,
                                        const std::string& sFenster) {
                // The picture shows what the user sees once the program was idle: a pending
                // preview refresh has run, and the preview's engine has taken a few steps.
                if (FormMain.ApplicationEvents1Idle())
                {
                    QElapsedTimer Uhr;
                    Uhr.start();
                    while (Uhr.elapsed() < 500)
                        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                }
                if (!sFenster.empty())
                    return FensterFoto(sDatei, sFenster);
                // The selected object shows in the project windows as a user's choice would.
                if (pAuswahl)
                    for (KavConfig::TFormVerw* p : FormMain.ListFormVerw)
                        p->SelectNode(pAuswahl);
                for (TFormVerwFenster* p : Fenster.findChildren<TFormVerwFenster*>())
                    p->Abgleichen();
                return Fenster.Screenshot(QString::fromStdString(sDatei));
            };
        if (pSkript)
            pSkript->fnDialogFoto = [pFace](TUserDialogRequest& r, const std::string& sDatei, int& nAntwort) {
                bool bGeschrieben = false;
                nAntwort = pFace->ZeigeMitFoto(r, QString::fromStdString(sDatei), bGeschrieben);
                return bGeschrieben;
            };
        nErgebnis = Loop.Run();
        // The preview's windows go with the application.
        FormMain.ClosePreview();
        FormMain.RbgPreviewControl.reset();
        FormMain.PreviewVerfuegbar = false;
        Loop.NachLauf = nullptr;
        FormMain.ReportBilder.fnBild = nullptr;
        if (pSkript)
        {
            pSkript->fnScreenshot = nullptr;
            pSkript->fnDialogFoto = nullptr;
        }
    }
    return nErgebnis;
}

} // namespace

int FensterProgramm(const AnsiString& sModul, KavConfig::TBenutzerSkript* pSkript)
{
    // Every hourglass of the program and its windows shows on the screen while its work runs.
    const WinQt::TQtSanduhr Sanduhr;
    // The model's beeps are the toolkit's.
    const WinQt::TQtSignalton Signalton;
    WinQt::TQtMessageLoop Loop;
    QPointer<TFormMainFenster> pFenster;
    auto pFace = std::make_shared<WinQt::TQtDialogFace>([&]() -> QWidget* { return pFenster.data(); });
    RegistriereKavDialoge(*pFace);
    const TFaceWechsel Wechsel(pFace, pSkript == nullptr);
    // The start of the program, as the entry function runs it: an exception that leaves the making
    // of the data module or the main window, or the loop, is shown once with its time stamp.
    try
    {
        KavConfig::TDMKav DM;
        KavConfig::TFormMainKav FormMain(DM, sModul);
        if (pSkript)
            FormMain.OnFensterSichtbar = [&] { pSkript->Lauf(DM, FormMain); };
        return Lauf(Loop, pFace, pFenster, DM, FormMain, pSkript);
    }
    catch (...)
    {
        Loop.NachLauf = nullptr;   // the window and the core went with the start
        StartAusnahmeZeigen(std::current_exception());
    }
    return 0;
}

void StartAusnahmeZeigen(std::exception_ptr pAusnahme)
{
    try
    {
        std::rethrow_exception(pAusnahme);
    }
    catch (const Exception& e)
    {
        KavConfig::TFormMainKav::ShowStartException(e.Message, true);
    }
    catch (...)
    {
        KavConfig::TFormMainKav::ShowStartException(AnsiString(), false);
    }
}

int FensterLauf(int argc, char** argv, const AnsiString& sModul, KavConfig::TBenutzerSkript* pSkript)
{
    const WinQt::TQtOhneBildschirm OhneBildschirm;
    WinQt::TQtAnwendung App(argc, argv);
    App.setQuitOnLastWindowClosed(false);   // the program waits hidden for the tool's requests
    return FensterProgramm(sModul, pSkript);
}

} // namespace KavFenster
