// TModellZeichnung: the frame of a drawing of a dialog with a model - the model cast from the
// request (a request without one answers its default answer) and the dialog with the request's
// caption and its size (its first size, or with a fixed border the only one: the user cannot resize
// it), over its owner or in the middle of the screen; the drawing fills the dialog and runs it.
// FesterRahmen gives a dialog without a model the same fixed border.
#pragma once

#include "QtText.h"
#include "TQtDialogFace.h"

#include <QDialog>
#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QSize>

#include <functional>

namespace KavFenster {

// The dialog's border: resizable by the user, or fixed at the dialog's size (with a minimise button
// where the dialog has one).
enum class TRand
{
    Veraenderbar,
    Fest,
    FestMinimierbar
};

// A fixed border around a client area of that size, which the user cannot change; of the border
// icons the system menu with its close box, and the minimise button when asked for; no maximise
// button. The hints are given in full, so a window manager that honours them shows just these.
inline void FesterRahmen(QDialog& Dlg, QSize Groesse, bool bMinimierbar = false)
{
    Qt::WindowFlags Flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (bMinimierbar)
        Flags |= Qt::WindowMinimizeButtonHint;
    Dlg.setWindowFlags(Flags);
    Dlg.setFixedSize(Groesse);
}

// Where the dialog opens: over its owner (Qt's own placing), or in the middle of the screen.
enum class TLage
{
    UeberBesitzer,
    Bildschirmmitte
};

// Puts the dialog it watches, frame included, in the middle of its screen when it is shown (the
// frame's size is known only then).
class TBildschirmMitte : public QObject
{
public:
    bool eventFilter(QObject* pObjekt, QEvent* pEreignis) override
    {
        auto* pFenster = qobject_cast<QWidget*>(pObjekt);
        if (pEreignis->type() == QEvent::Show && pFenster != nullptr && pFenster->screen() != nullptr)
        {
            QRect Rahmen = pFenster->frameGeometry();
            Rahmen.moveCenter(pFenster->screen()->availableGeometry().center());
            pFenster->move(Rahmen.topLeft());
        }
        return false;
    }
};

template <class TModell>
WinQt::TQtDialogFace::TZeichnung ModellZeichnung(QSize Groesse,
                                                 std::function<int(TUserDialogRequest&, TModell&, QDialog&)> fnZeichnung,
                                                 TRand Rand = TRand::Veraenderbar,
                                                 TLage Lage = TLage::UeberBesitzer)
{
    return [Groesse, fnZeichnung, Rand, Lage](TUserDialogRequest& r, QWidget* pParent) {
        auto* pModell = dynamic_cast<TModell*>(r.pModel);
        if (pModell == nullptr)
            return r.nDefaultAnswer;
        TBildschirmMitte Mitte; // outlives the dialog it watches
        QDialog Dlg(pParent);
        Dlg.setWindowTitle(WinQt::ZuQt(r.sCaption));
        if (Rand == TRand::Veraenderbar)
            Dlg.resize(Groesse);
        else
            FesterRahmen(Dlg, Groesse, Rand == TRand::FestMinimierbar);
        if (Lage == TLage::Bildschirmmitte)
            Dlg.installEventFilter(&Mitte);
        return fnZeichnung(r, *pModell, Dlg);
    };
}

} // namespace KavFenster
