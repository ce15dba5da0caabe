#include "ZeichentabelleFenster.h"

#include <QEventLoop>
#include <QPointer>

#include "Messages.h"
#include "TFormCharTab.h"

namespace NobexKavPreviewFenster {

namespace {

// A null caller gets nothing (a null handle would post to the calling thread).
void Poste(HWND hCaller, UINT nMsg, LPARAM lParam)
{
    if (hCaller != nullptr)
        PostMessage(hCaller, nMsg, 0, lParam);
}

// The window deletes itself after a close; the pointer then reads null.
QPointer<TFormCharTab>& Fenster()
{
    static QPointer<TFormCharTab> p;
    return p;
}

void Vorne(TFormCharTab& f)
{
    f.show();
    f.raise();
    f.activateWindow();
}

} // namespace

bool _Zeichentabelle(QWidget* pOwner, HWND hCaller, void*, void*, void*, TStream* pCharSet, TStringList* pTexte)
{
    if (!Fenster())
        Fenster() = new TFormCharTab(pOwner, hCaller, pCharSet, pTexte);
    Poste(hCaller, TCharTabMessages::WM_USER_SETCHARTABWINDOW, reinterpret_cast<LPARAM>(Fenster().data()));
    Vorne(*Fenster());
    return true;
}

bool _ZeichentabelleModal(QWidget* pOwner, HWND hCaller, void*, void*, void*, TStream* pCharSet, TStringList* pTexte)
{
    QPointer<TFormCharTab> p = new TFormCharTab(pOwner, hCaller, pCharSet, pTexte);
    Fenster() = p;
    Poste(hCaller, TCharTabMessages::WM_USER_SETMODALCHARTABWINDOW, reinterpret_cast<LPARAM>(p.data()));
    p->setWindowModality(Qt::ApplicationModal);
    QEventLoop Schleife;
    QObject::connect(p, &QObject::destroyed, &Schleife, &QEventLoop::quit);
    Vorne(*p);
    Schleife.exec();
    delete p.data();
    Fenster() = nullptr;
    return true;
}

bool _DeleteZeichentabelle(HWND hCaller)
{
    if (TFormCharTab* p = Fenster().data())
    {
        Fenster() = nullptr;
        p->OhneFrageLoeschen();
    }
    Poste(hCaller, TCharTabMessages::WM_USER_CHARTABCLOSED, 0);
    return true;
}

bool _ClearPointerZeichentabelle()
{
    Fenster() = nullptr;
    return true;
}

TFormCharTab* ZeichentabelleFenster()
{
    return Fenster().data();
}

void ZeichentabelleNachVorne(void* pFenster)
{
    // Only a window that is still alive: the pointer came in a posted message.
    if (TFormCharTab* p = Fenster().data(); p && p == pFenster)
        Vorne(*p);
}

} // namespace NobexKavPreviewFenster
