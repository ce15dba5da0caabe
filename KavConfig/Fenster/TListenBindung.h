// TListenBindung: the one binding between a list model and the QTreeWidget (a flat list with
// columns) a face shows it in, used by every face with a list.
//
// The rows come from a TListenQuelle: the TListViewModel form (Von) serves the lists of
// TListViewModel; a dialog that keeps its rows otherwise fills the functions itself.
// Model to view (Zeigen): the rows with their texts, icons and tips, which rows are selected, the
// focused row as the view's current item (the selection untouched) and bFocused as the keyboard
// focus. View to model: every change of the selection, by mouse or keys, goes row by row into the
// model, then fnGeaendert runs; the current row, moved by the keys, goes to fnFokusSetzen; the
// view's focus goes into bFocused.
//
// The binding lives as long as the view and the model; it never owns either.
#pragma once

#include "TFokusBindung.h"

#include <QIcon>
#include <QObject>
#include <QStringList>

#include <functional>

class QTreeWidget;
class TListViewModel;

namespace KavFenster {

struct TListenQuelle
{
    std::function<int()> fnAnzahl;
    std::function<QStringList(int)> fnTexte;
    std::function<bool(int)> fnAusgewaehlt;
    std::function<void(int, bool)> fnAuswaehlen;
    bool* pbFocused = nullptr;
    // Optional.
    std::function<QIcon(int)> fnBild;
    std::function<QString(int)> fnTip;
    std::function<int()> fnFokusItem;        // the focused row, -1 none
    std::function<void(int)> fnFokusSetzen;  // the view's current row moved

    // Rows of a TListViewModel: caption and sub-items, bSelected, bFocused.
    static TListenQuelle Von(TListViewModel& Liste);
};

class TListenBindung : public QObject
{
public:
    TListenBindung(QTreeWidget& View, TListenQuelle Quelle, std::function<void()> fnGeaendert = {});

    void Zeigen();

private:
    QTreeWidget& m_View;
    TListenQuelle m_Quelle;
    std::function<void()> m_fnGeaendert;
    TFokusBindung* m_pFokus = nullptr;
    bool m_bZeigen = false;
};

} // namespace KavFenster
