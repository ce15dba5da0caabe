// TModellZeichnung: the frame of a drawing of a dialog with a model - the model cast from the
// request (a request without one answers its default answer) and the dialog with the request's
// caption and its size (its first size, or with a fixed border the only one: the user cannot resize
// it), over its owner or in the middle of the screen; the drawing fills the dialog and runs it.
#pragma once

#include "QtText.h"
#include "TQtDialogFace.h"

#include <QDialog>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSize>

#include <functional>

namespace KavFenster {

// The dialog's border: resizable by the user, or fixed at the dialog's size.
enum class TRand
{
    Veraenderbar,
    Fest
};

// Where the dialog opens: over its owner (Qt's own placing), or in the middle of the screen.
enum class TLage
{
    UeberBesitzer,
    Bildschirmmitte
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
        QDialog Dlg(pParent);
        Dlg.setWindowTitle(WinQt::ZuQt(r.sCaption));
        if (Rand == TRand::Fest)
            Dlg.setFixedSize(Groesse);
        else
            Dlg.resize(Groesse);
        if (Lage == TLage::Bildschirmmitte)
        {
            // A dialog that was moved keeps its place when shown (Qt places only unmoved ones).
            const QScreen* pBildschirm = pParent != nullptr ? pParent->screen() : QGuiApplication::primaryScreen();
            if (pBildschirm != nullptr)
                Dlg.move(pBildschirm->availableGeometry().center() - QRect(QPoint(0, 0), Groesse).center());
        }
        return fnZeichnung(r, *pModell, Dlg);
    };
}

} // namespace KavFenster
