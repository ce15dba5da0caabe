// TModellZeichnung: the frame of a drawing of a dialog with a model - the model cast from the
// request (a request without one answers its default answer) and the dialog with the request's
// caption and its size (its first size, or with a fixed border the only one: the user cannot resize
// it); the drawing fills the dialog and runs it.
#pragma once

#include "QtText.h"
#include "TQtDialogFace.h"

#include <QDialog>
#include <QSize>

#include <functional>

namespace KavFenster {

// The dialog's border: resizable by the user, or fixed at the dialog's size.
enum class TRand
{
    Veraenderbar,
    Fest
};

template <class TModell>
WinQt::TQtDialogFace::TZeichnung ModellZeichnung(QSize Groesse,
                                                 std::function<int(TUserDialogRequest&, TModell&, QDialog&)> fnZeichnung,
                                                 TRand Rand = TRand::Veraenderbar)
{
    return [Groesse, fnZeichnung, Rand](TUserDialogRequest& r, QWidget* pParent) {
        auto* pModell = dynamic_cast<TModell*>(r.pModel);
        if (pModell == nullptr)
            return r.nDefaultAnswer;
        QDialog Dlg(pParent);
        Dlg.setWindowTitle(WinQt::ZuQt(r.sCaption));
        if (Rand == TRand::Fest)
            Dlg.setFixedSize(Groesse);
        else
            Dlg.resize(Groesse);
        return fnZeichnung(r, *pModell, Dlg);
    };
}

} // namespace KavFenster
