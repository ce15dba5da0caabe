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
#include "TQtClipboardStore.h"
#include "TQtDialogFace.h"
#include "TQtMessageLoop.h"
#include "TQtOhneBildschirm.h"
#include "TQtSanduhr.h"
#include "TRbgPreviewControl.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace KavFenster {

namespace {

bool Gesetzt(const char* sName)
{
    const char* s = std::getenv(sName);
    return s && *s;
}

} // namespace

bool FensterGewuenscht()
{
    if (const char* s = std::getenv("KAV_WINDOWS"); s && *s)
        return std::strcmp(s, "0") != 0;
    if (const char* s = std::getenv("QT_QPA_PLATFORM"); s && (std::strncmp(s, "offscreen", 9) == 0 ||
                                                             std::strncmp(s, "minimal", 7) == 0))
        return false;
    return Gesetzt("DISPLAY") || Gesetzt("WAYLAND_DISPLAY");
}

bool FensterFoto(const std::string& sDatei, const std::string& sFenster)
{
    QCoreApplication::processEvents();
    for (QWidget* p : QApplication::topLevelWidgets())
        if (p->isVisible() && p->objectName() == QString::fromStdString(sFenster))
            return p->grab().save(QString::fromStdString(sDatei), "PNG");
    return false;
}

int FensterLauf(int argc, char** argv, KavConfig::TDMKav& DM, KavConfig::TFormMainKav& FormMain,
                KavConfig::TBenutzerSkript* pSkript)
{
    const WinQt::TQtOhneBildschirm OhneBildschirm;
    QApplication App(argc, argv);
    App.setQuitOnLastWindowClosed(false);   // the program waits hidden for the tool's requests
    // Every hourglass of the program and its windows shows on the screen while its work runs.
    const WinQt::TQtSanduhr Sanduhr;
    WinQt::TQtMessageLoop Loop;
    Loop.OnException = [&](const std::string& s) { FormMain.ShowException(s.c_str()); };

    QPointer<TFormMainFenster> pFenster;
    auto pFace = std::make_shared<WinQt::TQtDialogFace>([&]() -> QWidget* { return pFenster.data(); });
    RegistriereKavDialoge(*pFace);
    std::shared_ptr<IUserDialogFace> pAlt;
    if (!pSkript)
        pAlt = SetUserDialogFace(pFace);
    auto pAltClipboard = SetClipboardStore(std::make_shared<WinQt::TQtClipboardStore>());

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
                         [&] {
                             if (FormMain.PreviewShown && DM.bResourcesChanged)
                                 QMetaObject::invokeMethod(
                                     &Fenster, [&] { FormMain.ApplicationEvents1Idle(); }, Qt::QueuedConnection);
                         });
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
    SetClipboardStore(pAltClipboard);
    if (!pSkript)
        SetUserDialogFace(pAlt);
    return nErgebnis;
}

} // namespace KavFenster
