/*
 * Draws three modal Qt dialogs over group-address models: a check list, a change dialog with edit
 * and tree, and a selection between two lists. Each drawing function builds its widgets, connects
 * their signals to calls of the model M, and runs the dialog until it ends with a result code. The
 * model holds the state: after a call that may change it, a local lambda named Zeigen reads it
 * back into the widgets. The bindings, filters and lambdas refer to locals of the drawing
 * function, so they work only while that function waits in exec. RegistriereGrpAdrDialoge makes
 * the three known to the dialog face by name.
 */
#include "TGrpAdrDialogeQt.h"

#include "TModellZeichnung.h"

#include "TBaumBindung.h"
#include "TFokusBindung.h"
#include "TGlyphen.h"
#include "TListenBindung.h"
#include "TTastenFilter.h"

#include "QtText.h"
#include "TQtSchutz.h"
#include "TDlgSelGrpAddr.h"
#include "TFDlgGaCheck.h"
#include "TFDlgGrpAddrChange.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace KavFenster {

using WinQt::VonQt;
using WinQt::ZuQt;

namespace {

// One name serves twice: as the request's field that holds the caption and as the object name of
// the button. The button is made without a parent; it gets one once its layout belongs to a
// widget, so the caller must add the layout to the dialog's layouts.
QPushButton* Knopf(const TUserDialogRequest& r, const char* sFeld, QBoxLayout& Layout)
{
    auto* p = new QPushButton(ZuQt(r.Field(sFeld)));
    p->setObjectName(sFeld);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a line edit
    // would then press one of them.
    p->setAutoDefault(false);
    Layout.addWidget(p);
    return p;
}

// The narrowest column of the check's list.
constexpr int nMinSpaltenBreite = 100;

// The check's image list: 0 the column headers' image, 3 to 5 the statuses of the rows.
QIcon StatusBild(int nBild)
{
    const QStyle* pStil = QApplication::style();
    switch (nBild)
    {
    case 0: return pStil->standardIcon(QStyle::SP_FileDialogDetailedView);
    case 3: return pStil->standardIcon(QStyle::SP_DialogApplyButton);
    case 4: return pStil->standardIcon(QStyle::SP_MessageBoxWarning);
    // Takes 5 and also any number not named above, so an unexpected image index still shows an
    // icon.
    default: return pStil->standardIcon(QStyle::SP_MessageBoxCritical);
    }
}

// Runs the check: the list shows the model's rows, and the buttons, header clicks and double
// clicks go to the model first and are followed by Zeigen. Returns the model's code from PressOk,
// mrAbort for the cancel button, or mrCancel when the dialog is closed another way.
int GaCheck(TUserDialogRequest& r, KavConfig::TFDlgGaCheck& M, QDialog& Dlg)
{
    auto* pLayout = new QVBoxLayout(&Dlg);
    auto* pListe = new QTreeWidget;
    pListe->setObjectName("ListView");
    pListe->setRootIsDecorated(false);
    pListe->setColumnCount(4);
    pListe->setMinimumSize(305, 270);
    pListe->header()->setSectionsClickable(true);
    pLayout->addWidget(pListe);
    auto* pKnoepfe = new QHBoxLayout;
    QPushButton* pErzeugen = Knopf(r, "ButtonCreateFailedGa", *pKnoepfe);
    QPushButton* pAendern = Knopf(r, "ButtonChange", *pKnoepfe);
    pKnoepfe->addStretch();
    QPushButton* pOk = Knopf(r, "ButtonOk", *pKnoepfe);
    QPushButton* pAbbrechen = Knopf(r, "ButtonCancel", *pKnoepfe);
    pLayout->addLayout(pKnoepfe);

    TListenQuelle Quelle = TListenQuelle::Von(M.ListView());
    // Image and tip find the item by its row number at the moment they are asked for, so they hold
    // no item pointer across a sort or a change of the list.
    Quelle.fnBild = [&M](int i) { return StatusBild(M.ListView().Item(i)->nImageIndex); };
    Quelle.fnTip = [&M](int i) { return ZuQt(M.ListViewInfoTip(M.ListView().Item(i))); };
    // One row selected at a time: the current one.
    Quelle.fnAuswaehlen = [](int, bool) {};
    // Without a current item indexOfTopLevelItem answers -1, so Auswaehlen must accept -1 as no
    // row.
    TListenBindung Liste(*pListe, Quelle, [&] { M.Auswaehlen(pListe->indexOfTopLevelItem(pListe->currentItem())); });
    // Takes captions, header images and rows from the model again, but leaves the column widths
    // alone; those are set by Spaltenbreiten.
    const auto Zeigen = [&] {
        QStringList Spalten;
        for (const AnsiString& s : M.Spalten())
            Spalten << ZuQt(s);
        pListe->setHeaderLabels(Spalten);
        // Counts the columns after setHeaderLabels, which adds columns when there are more
        // captions than the tree has.
        for (int s = 0; s < pListe->columnCount(); ++s)
            pListe->headerItem()->setIcon(s, StatusBild(KavConfig::TFDlgGaCheck::nSpaltenBild));
        Liste.Zeigen();
    };
    // The columns as the list makes them: each as wide as its header (the last one too: it does not
    // stretch), at least 100 pixels, which is also the narrowest the user can drag a column to.
    pListe->header()->setMinimumSectionSize(nMinSpaltenBreite);
    pListe->header()->setStretchLastSection(false);
    // Must run after Zeigen, as the size hint depends on the header's text and image. A hint of 64
    // gives 100 pixels, one of 130 gives 130. It is called on opening and after
    // ButtonCreateFailedGaClick; a sort or a change keeps the widths the user dragged.
    const auto Spaltenbreiten = [pListe] {
        for (int s = 0; s < pListe->columnCount(); ++s)
            pListe->header()->resizeSection(s, std::max(nMinSpaltenBreite, pListe->header()->sectionSizeHint(s)));
    };
    QObject::connect(pListe->header(), &QHeaderView::sectionClicked, &Dlg, WinQt::Geschuetzt([&](int nSpalte) {
        M.ListViewColumnClick(nSpalte);
        Zeigen();
    }));
    // The list is rebuilt after the item's own signal has ended.
    QObject::connect(pListe, &QTreeWidget::itemDoubleClicked, &Dlg, WinQt::Geschuetzt([&] {
        M.ListViewDblClick();
        QMetaObject::invokeMethod(&Dlg, WinQt::Geschuetzt([&] { Zeigen(); }), Qt::QueuedConnection);
    }));
    QObject::connect(pAendern, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&] {
        M.ButtonChangeClick();
        Zeigen();
    }));
    QObject::connect(pErzeugen, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&] {
        M.ButtonCreateFailedGaClick();
        Zeigen();
        Spaltenbreiten();
    }));
    QObject::connect(pOk, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&] {
        // A 0 from PressOk means the dialog stays open; any other value closes it and becomes its
        // result.
        if (const int n = M.PressOk(); n != 0)
            Dlg.done(n);
    }));
    QObject::connect(pAbbrechen, &QPushButton::clicked, &Dlg,
                     WinQt::Geschuetzt([&] { Dlg.done(KavConfig::TFDlgGaCheck::mrAbort); }));
    // Comes before the first Zeigen, so that what it changes in the model is in the first picture.
    M.FormShow();
    Zeigen();
    Spaltenbreiten();
    const int n = Dlg.exec();
    // Rejected is 0, a value the OK handler does not pass to done. It comes from Escape or the
    // title bar and is turned into the model's own mrCancel, distinct from the button's mrAbort.
    return n == QDialog::Rejected ? KavConfig::TFDlgGaCheck::mrCancel : n;
}

// Runs the change of one address. The edit, the tree and the two search buttons all work on the
// same model, so a step in one place is shown in the others through Felder or Zeigen. The result
// codes follow the same rule as in GaCheck.
int GrpAddrChange(TUserDialogRequest& r, KavConfig::TFDlgGrpAddrChange& M, QDialog& Dlg)
{
    auto* pLayout = new QVBoxLayout(&Dlg);
    auto* pOben = new QHBoxLayout;
    auto* pIst = new QGroupBox(ZuQt(r.Field("GroupBoxIst")));
    auto* pIstLayout = new QVBoxLayout(pIst);
    // This label and the two after it are read once, while the dialog is built; Zeigen refreshes
    // only the tree, the edit and the buttons.
    pIstLayout->addWidget(new QLabel(ZuQt(M.LabelIstAdresse())));
    pIstLayout->addWidget(new QLabel(ZuQt(M.LabelStatus())));
    auto* pSoll = new QGroupBox(ZuQt(r.Field("GroupBoxSoll")));
    auto* pSollLayout = new QVBoxLayout(pSoll);
    pSollLayout->addWidget(new QLabel(ZuQt(M.LabelTyp())));
    auto* pEdit = new QLineEdit;
    pEdit->setObjectName("EditSollGa");
    pEdit->setFixedWidth(75);
    pSollLayout->addWidget(pEdit);
    auto* pSollKnoepfe = new QHBoxLayout;
    QPushButton* pSuchen = Knopf(r, "btnSearchAdd", *pSollKnoepfe);
    QPushButton* pKeine = Knopf(r, "btnNoGroupAddr", *pSollKnoepfe);
    pSollLayout->addLayout(pSollKnoepfe);
    pOben->addWidget(pIst);
    pOben->addWidget(pSoll);
    pLayout->addLayout(pOben);
    auto* pBaum = new QTreeWidget;
    pBaum->setObjectName("TreeView");
    pBaum->setHeaderHidden(true);
    pBaum->setIndentation(19);
    pLayout->addWidget(pBaum);
    auto* pUnten = new QHBoxLayout;
    pUnten->addStretch();
    QPushButton* pOk = Knopf(r, "ButtonOk", *pUnten);
    QPushButton* pAbbrechen = Knopf(r, "ButtonCancel", *pUnten);
    pLayout->addLayout(pUnten);

    // Set while the model's text is written into the edit. setText sends textChanged at once, and
    // without the flag the model would get its own value back as if the user had typed it.
    bool bFuellen = false;
    const auto Felder = [&] {
        bFuellen = true;
        // An equal text is not set again, as setText would move the cursor to the end and drop the
        // undo history while the user edits in the middle.
        if (pEdit->text() != ZuQt(M.EditSollGa()))
            pEdit->setText(ZuQt(M.EditSollGa()));
        pSuchen->setEnabled(M.SearchAddEnabled());
        pOk->setEnabled(M.OkEnabled());
        bFuellen = false;
    };
    // The node's image of the dialog's own list; a sub group of another type with the mark drawn over it.
    TBaumBindung Baum(
        *pBaum, M.TreeView(),
        [&M](const TTreeNode* pNode) {
            // The second argument is the mark's image, with -1 for a node without a mark.
            return TGlyphen::MitMarke(pNode->ImageIndex,
                                      M.Overlay(pNode) ? KavConfig::TFDlgGrpAddrChange::biOverlay : -1,
                                      TGlyphen::TListe::ilGrpAdr);
        },
        Felder);
    // Felder alone is also the tree binding's callback, so it must not rebuild the tree; the full
    // refresh is kept here.
    const std::function<void()> Zeigen = [&] {
        Baum.Zeigen();
        Felder();
    };
    // Every key disables OK first: the view follows after the key.
    TTastenFilter Filter([&](char c) {
        const bool bDurch = M.EditSollGaKeyPress(c);
        // Queued, so the key has finished its way through the edit, including textChanged, before
        // Zeigen compares the texts. Run at once, it would still see the text from before the key.
        QMetaObject::invokeMethod(&Dlg, WinQt::Geschuetzt([&] { Zeigen(); }), Qt::QueuedConnection);
        return bDurch;
    });
    pEdit->installEventFilter(&Filter);
    QObject::connect(pEdit, &QLineEdit::textChanged, &Dlg, WinQt::Geschuetzt([&](const QString& s) {
        if (bFuellen)
            return;
        // Passes the text on and updates just the search button; the edit itself is not written
        // from within its own signal.
        M.EditSollGaChange(VonQt(s));
        pSuchen->setEnabled(M.SearchAddEnabled());
    }));
    QObject::connect(pSuchen, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&] {
        M.btnSearchAddClick();
        Zeigen();
    }));
    QObject::connect(pKeine, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&] {
        M.btnNoGroupAddrClick();
        Zeigen();
    }));
    QObject::connect(pOk, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&] {
        if (const int n = M.PressOk(); n != 0)
            Dlg.done(n);
    }));
    QObject::connect(pAbbrechen, &QPushButton::clicked, &Dlg,
                     WinQt::Geschuetzt([&] { Dlg.done(KavConfig::TFDlgGrpAddrChange::mrAbort); }));
    M.FormActivate();
    // Asked after FormActivate, which may decide it. The dialog is not visible yet; Qt remembers
    // the focus widget and gives it the focus when the window becomes active.
    if (M.EditFocused())
        pEdit->setFocus();
    Zeigen();
    const int n = Dlg.exec();
    return n == QDialog::Rejected ? KavConfig::TFDlgGrpAddrChange::mrCancel : n;
}


// The address column of the selection's lists is 50 to 80 pixels wide.
constexpr int nAdressSpalteMin = 50;
constexpr int nAdressSpalteMax = 80;

// Brings column 0 into its range: 40 becomes 50, 64 stays, 120 becomes 80. resizeSection sends
// sectionResized, which SelGrpAddr connects to this function again; the second call finds the
// width in range and does nothing, so the recursion ends.
void AdressSpalteBegrenzen(QTreeWidget& Liste)
{
    const int nBreite = Liste.header()->sectionSize(0);
    if (const int nSoll = std::clamp(nBreite, nAdressSpalteMin, nAdressSpalteMax); nSoll != nBreite)
        Liste.header()->resizeSection(0, nSoll);
}

// Makes one of the two lists, without a parent until the caller puts it into a layout. Several
// rows can be selected at once, and the header must be clickable for sectionClicked to arrive.
QTreeWidget* AdressListe(const char* sName, const QString& sHinweis)
{
    auto* p = new QTreeWidget;
    p->setObjectName(sName);
    p->setRootIsDecorated(false);
    p->setColumnCount(2);
    p->setSelectionMode(QAbstractItemView::ExtendedSelection);
    p->setToolTip(sHinweis);
    p->header()->setSectionsClickable(true);
    return p;
}

// Runs the selection: entries stand in a source and a destination list, and the arrow buttons call
// the model, which holds both. Every handler ends either in a full Zeigen or, where only the
// selection or the typed text changed, in Knoepfe.
int SelGrpAddr(TUserDialogRequest& r, KavConfig::TDlgSelGrpAddr& M, QDialog& Dlg)
{
    auto* pLayout = new QVBoxLayout(&Dlg);
    auto* pMitte = new QHBoxLayout;
    auto* pLinks = new QGroupBox(ZuQt(r.Field("GroupBoxSource")));
    auto* pLinksLayout = new QVBoxLayout(pLinks);
    auto* pSuche = new QHBoxLayout;
    pSuche->addWidget(new QLabel(ZuQt(r.Field("Label"))));
    auto* pEdit = new QLineEdit;
    pEdit->setObjectName("edtGrpAddr");
    pEdit->setFixedWidth(73);
    pSuche->addWidget(pEdit);
    QPushButton* pSuchen = Knopf(r, "btnSearchAdd", *pSuche);
    pSuche->addStretch();
    pLinksLayout->addLayout(pSuche);
    QTreeWidget* pQuelle = AdressListe("lvGrpAddrSource", ZuQt(r.Field("HintSource")));
    pLinksLayout->addWidget(pQuelle);
    auto* pKnoepfe = new QVBoxLayout;
    // The arrows have fixed captions, not texts of the request, and therefore do not go through
    // Knopf.
    const auto Pfeil = [&](const char* sText, const char* sName) {
        auto* p = new QPushButton(sText);
        p->setObjectName(sName);
        p->setAutoDefault(false);
        pKnoepfe->addWidget(p);
        return p;
    };
    QPushButton* pEin = Pfeil(">", "btnInclude");
    QPushButton* pAlleEin = Pfeil(">>", "btnIncludeAll");
    QPushButton* pAus = Pfeil("<", "btnExclude");
    QPushButton* pAlleAus = Pfeil("<<", "btnExcludeAll");
    pKnoepfe->addStretch();
    auto* pRechts = new QGroupBox(ZuQt(r.Field("GroupBoxDest")));
    auto* pRechtsLayout = new QVBoxLayout(pRechts);
    QTreeWidget* pZiel = AdressListe("lvGrpAddrDest", ZuQt(r.Field("HintDest")));
    pRechtsLayout->addWidget(pZiel);
    pMitte->addWidget(pLinks);
    pMitte->addLayout(pKnoepfe);
    pMitte->addWidget(pRechts);
    pLayout->addLayout(pMitte);
    auto* pUnten = new QHBoxLayout;
    pUnten->addStretch();
    QPushButton* pOk = Knopf(r, "BitBtnOk", *pUnten);
    QPushButton* pAbbrechen = Knopf(r, "BitBtnCancel", *pUnten);
    Knopf(r, "BitBtnHelp", *pUnten)->setEnabled(false);
    pLayout->addLayout(pUnten);

    bool bFuellen = false;
    // Builds the binding for one list. Its lambdas keep a reference to the model's list, which
    // must stay in place as long as the dialog runs.
    const auto Bindung = [&](QTreeWidget* pWidget, TListViewModel& Liste) {
        TListenQuelle q = TListenQuelle::Von(Liste);
        q.fnTexte = [&Liste](int i) {
            const TListItem& Item = *Liste.Item(i);
            // The second column is the first sub-item, so every item of both lists needs at least
            // one.
            return QStringList{ZuQt(Item.sCaption), ZuQt(Item.lstSubItems.at(0))};
        };
        q.fnFokusItem = [&M, &Liste] { return M.ItemFocused(Liste); };
        return std::make_unique<TListenBindung>(*pWidget, q, [&M] { M.ListClick(); });
    };
    // Works in both directions: the edit's focus is reported to the model here, and Zeigen brings
    // the focus the model wants back to the edit.
    auto* pEditFokus = new TFokusBindung(*pEdit, [&M](bool b) { M.SetEditFocused(b); });
    const auto pQuelleBindung = Bindung(pQuelle, M.Source());
    const auto pZielBindung = Bindung(pZiel, M.Dest());
    // Inside this lambda the name Liste means the parameter, the model's list, not the lambda
    // itself.
    const auto Liste = [&](QTreeWidget* pWidget, TListViewModel& Liste) {
        QStringList Spalten;
        for (const AnsiString& s : M.Spalten(Liste))
            Spalten << ZuQt(s);
        pWidget->setHeaderLabels(Spalten);
        (pWidget == pQuelle ? pQuelleBindung : pZielBindung)->Zeigen();
        // The rows must be in place before the width is measured, and the limit comes last:
        // contents of 95 pixels end at 80.
        pWidget->resizeColumnToContents(0);
        AdressSpalteBegrenzen(*pWidget);
    };
    const auto Knoepfe = [&] {
        pEin->setEnabled(M.IncludeEnabled());
        pAlleEin->setEnabled(M.IncludeAllEnabled());
        pAus->setEnabled(M.ExcludeEnabled());
        pAlleAus->setEnabled(M.ExcludeAllEnabled());
        pSuchen->setEnabled(M.SearchAddEnabled());
    };
    const std::function<void()> Zeigen = [&] {
        // Filling the lists can change their selection and setText changes the edit. The handlers
        // of both skip their work while the flag is set, so Knoepfe runs once, after both lists
        // are complete.
        bFuellen = true;
        Liste(pQuelle, M.Source());
        Liste(pZiel, M.Dest());
        if (pEdit->text() != ZuQt(M.EditGrpAddr()))
            pEdit->setText(ZuQt(M.EditGrpAddr()));
        Knoepfe();
        pEditFokus->Zeigen(M.EditFocused());
        bFuellen = false;
    };
    // For signals sent by the lists or keys still on their way: Zeigen rebuilds the very widgets
    // involved, so it waits until the event loop is back. The plain buttons are not rebuilt and
    // call Zeigen directly.
    const auto Spaeter = [&] {
        QMetaObject::invokeMethod(&Dlg, WinQt::Geschuetzt([&] { Zeigen(); }), Qt::QueuedConnection);
    };
    // pWidget and pListe end with each pass of the loop, so the lambdas that use them must capture
    // them by value. Those with only a reference capture use nothing but locals of the whole
    // function.
    for (auto [pWidget, pListe] : {std::pair{pQuelle, &M.Source()}, std::pair{pZiel, &M.Dest()}})
    {
        // The user drags the address column no narrower or wider either.
        QObject::connect(pWidget->header(), &QHeaderView::sectionResized, &Dlg,
                         WinQt::Geschuetzt([pWidget](int nSpalte) {
                             if (nSpalte == 0)
                                 AdressSpalteBegrenzen(*pWidget);
                         }));
        QObject::connect(pWidget, &QTreeWidget::itemSelectionChanged, &Dlg, WinQt::Geschuetzt([&] {
            if (!bFuellen)
                Knoepfe();
        }));
        QObject::connect(pWidget->header(), &QHeaderView::sectionClicked, &Dlg,
                         WinQt::Geschuetzt([&, pListe](int nSpalte) {
                             M.ListColumnClick(*pListe, nSpalte);
                             Spaeter();
                         }));
        QObject::connect(pWidget, &QTreeWidget::itemDoubleClicked, &Dlg, WinQt::Geschuetzt([&, pListe] {
            M.ListDblClick(*pListe);
            Spaeter();
        }));
    }
    TTastenFilter Filter([&](char c) {
        const bool bDurch = M.edtGrpAddrKeyPress(c);
        // For a key that the model passes on nothing is queued: if it alters the text, textChanged
        // tells the model and updates the buttons.
        if (!bDurch)
            Spaeter();
        return bDurch;
    });
    pEdit->installEventFilter(&Filter);
    QObject::connect(pEdit, &QLineEdit::textChanged, &Dlg, WinQt::Geschuetzt([&](const QString& s) {
        if (bFuellen)
            return;
        M.edtGrpAddrChange(VonQt(s));
        Knoepfe();
    }));
    // Connects a button to a model method followed by a full refresh. fn is captured by value
    // because it is a parameter that ends with this call; M and Zeigen live on in the function
    // around it.
    const auto Klick = [&](QPushButton* p, void (KavConfig::TDlgSelGrpAddr::*fn)()) {
        QObject::connect(p, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&M, fn, &Zeigen] {
            (M.*fn)();
            Zeigen();
        }));
    };
    Klick(pEin, &KavConfig::TDlgSelGrpAddr::btnIncludeClick);
    Klick(pAlleEin, &KavConfig::TDlgSelGrpAddr::btnIncludeAllClick);
    Klick(pAus, &KavConfig::TDlgSelGrpAddr::btnExcludeClick);
    Klick(pAlleAus, &KavConfig::TDlgSelGrpAddr::btnExcludeAllClick);
    Klick(pSuchen, &KavConfig::TDlgSelGrpAddr::btnSearchAddClick);
    QObject::connect(pOk, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&] {
        if (const int n = M.PressOk(); n != 0)
            Dlg.done(n);
    }));
    QObject::connect(pAbbrechen, &QPushButton::clicked, &Dlg,
                     WinQt::Geschuetzt([&] { Dlg.done(KavConfig::TDlgSelGrpAddr::mrAbort); }));
    Zeigen();
    const int n = Dlg.exec();
    // Here closing by Escape or the title bar counts the same as the cancel button: both give
    // mrAbort, unlike the other two dialogs with their mrCancel.
    return n == QDialog::Rejected ? KavConfig::TDlgSelGrpAddr::mrAbort : n;
}

} // namespace

void RegistriereGrpAdrDialoge(WinQt::TQtDialogFace& Face)
{
    // The check, the change and the selection dialog have fixed borders (the user cannot resize
    // them); the check and the change dialog open in the middle of the screen. The change
    // dialog's least size of 440 x 506 is that of its frame, title bar and border counted, which its
    // fixed client area of 469 x 478 fills.
    Face.RegisterCustomDialog(KavConfig::TFDlgGaCheck::pszDialogName,
                              ModellZeichnung<KavConfig::TFDlgGaCheck>(QSize(544, 450), GaCheck, TRand::Fest,
                                                                       TLage::Bildschirmmitte));
    Face.RegisterCustomDialog(
        KavConfig::TFDlgGrpAddrChange::pszDialogName,
        ModellZeichnung<KavConfig::TFDlgGrpAddrChange>(QSize(469, 478), GrpAddrChange, TRand::Fest,
                                                       TLage::Bildschirmmitte));
    // No place is given for this dialog, so the default of ModellZeichnung applies instead of the
    // middle of the screen.
    Face.RegisterCustomDialog(KavConfig::TDlgSelGrpAddr::pszDialogName,
                              ModellZeichnung<KavConfig::TDlgSelGrpAddr>(QSize(709, 415), SelGrpAddr, TRand::Fest));
}

} // namespace KavFenster
