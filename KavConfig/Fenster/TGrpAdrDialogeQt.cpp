#include "TGrpAdrDialogeQt.h"

#include "QtText.h"
#include "TFDlgGaCheck.h"
#include "TFDlgGrpAddrChange.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace KavFenster {

using WinQt::VonQt;
using WinQt::ZuQt;

namespace {

QPushButton* Knopf(const TUserDialogRequest& r, const char* sFeld, QBoxLayout& Layout)
{
    auto* p = new QPushButton(ZuQt(r.Field(sFeld)));
    p->setObjectName(sFeld);
    p->setAutoDefault(false);
    Layout.addWidget(p);
    return p;
}

QIcon StatusBild(int nBild)
{
    const QStyle* pStil = QApplication::style();
    switch (nBild)
    {
    case 3: return pStil->standardIcon(QStyle::SP_DialogApplyButton);
    case 4: return pStil->standardIcon(QStyle::SP_MessageBoxWarning);
    default: return pStil->standardIcon(QStyle::SP_MessageBoxCritical);
    }
}

int GaCheck(TUserDialogRequest& r, QWidget* pParent)
{
    auto* pModell = dynamic_cast<KavConfig::TFDlgGaCheck*>(r.pModel);
    if (pModell == nullptr)
        return r.nDefaultAnswer;
    KavConfig::TFDlgGaCheck& M = *pModell;
    QDialog Dlg(pParent);
    Dlg.setWindowTitle(ZuQt(r.sCaption));
    Dlg.resize(544, 450);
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

    bool bFuellen = false;
    const auto Zeigen = [&] {
        bFuellen = true;
        QStringList Spalten;
        for (const AnsiString& s : M.Spalten())
            Spalten << ZuQt(s);
        pListe->setHeaderLabels(Spalten);
        pListe->clear();
        for (int i = 0; i < M.ListView().Count(); ++i)
        {
            const TListItem& Item = *M.ListView().Item(i);
            QStringList Texte{ZuQt(Item.sCaption)};
            for (const AnsiString& s : Item.lstSubItems)
                Texte << ZuQt(s);
            auto* p = new QTreeWidgetItem(pListe, Texte);
            p->setIcon(0, StatusBild(Item.nImageIndex));
            const QString sTip = ZuQt(M.ListViewInfoTip(&Item));
            for (int s = 0; s < 4; ++s)
                p->setToolTip(s, sTip);
            p->setSelected(Item.bSelected);
            if (Item.bSelected)
                pListe->setCurrentItem(p);
        }
        for (int s = 0; s < 4; ++s)
            pListe->resizeColumnToContents(s);
        bFuellen = false;
    };
    QObject::connect(pListe, &QTreeWidget::itemSelectionChanged, &Dlg, [&] {
        if (!bFuellen)
            M.Auswaehlen(pListe->indexOfTopLevelItem(pListe->currentItem()));
    });
    QObject::connect(pListe->header(), &QHeaderView::sectionClicked, &Dlg, [&](int nSpalte) {
        M.ListViewColumnClick(nSpalte);
        Zeigen();
    });
    // The list is rebuilt after the item's own signal has ended.
    QObject::connect(pListe, &QTreeWidget::itemDoubleClicked, &Dlg, [&] {
        M.ListViewDblClick();
        QMetaObject::invokeMethod(&Dlg, [&] { Zeigen(); }, Qt::QueuedConnection);
    });
    QObject::connect(pAendern, &QPushButton::clicked, &Dlg, [&] {
        M.ButtonChangeClick();
        Zeigen();
    });
    QObject::connect(pErzeugen, &QPushButton::clicked, &Dlg, [&] {
        M.ButtonCreateFailedGaClick();
        Zeigen();
    });
    QObject::connect(pOk, &QPushButton::clicked, &Dlg, [&] {
        if (const int n = M.PressOk(); n != 0)
            Dlg.done(n);
    });
    QObject::connect(pAbbrechen, &QPushButton::clicked, &Dlg,
                     [&] { Dlg.done(KavConfig::TFDlgGaCheck::mrAbort); });
    M.FormShow();
    Zeigen();
    pListe->setFocus();
    const int n = Dlg.exec();
    return n == QDialog::Rejected ? KavConfig::TFDlgGaCheck::mrCancel : n;
}

// Hands every typed character to the change dialog's key filter.
class TTastenFilter : public QObject
{
public:
    TTastenFilter(KavConfig::TFDlgGrpAddrChange& M, std::function<void()> fnZeigen)
        : m_M(M), m_fnZeigen(std::move(fnZeigen))
    {
    }

protected:
    bool eventFilter(QObject* pObjekt, QEvent* pEvent) override
    {
        if (pEvent->type() != QEvent::KeyPress)
            return QObject::eventFilter(pObjekt, pEvent);
        auto* pTaste = static_cast<QKeyEvent*>(pEvent);
        char c = 0;
        if (pTaste->key() == Qt::Key_Return || pTaste->key() == Qt::Key_Enter)
            c = '\r';
        else if (pTaste->key() == Qt::Key_Backspace)
            c = '\b';
        else if (pTaste->text().size() == 1 && pTaste->text()[0].unicode() < 128)
            c = static_cast<char>(pTaste->text()[0].unicode());
        else if (!pTaste->text().isEmpty())
            return true;   // no character the filter takes
        else
            return QObject::eventFilter(pObjekt, pEvent);   // cursor keys and the like
        const bool bDurch = m_M.EditSollGaKeyPress(c);
        m_fnZeigen();
        return !bDurch;
    }

private:
    KavConfig::TFDlgGrpAddrChange& m_M;
    std::function<void()> m_fnZeigen;
};

void Knoten(QTreeWidgetItem* pParent, QTreeWidget* pBaum, TTreeNode* pNode, const KavConfig::TFDlgGrpAddrChange& M,
            QTreeWidgetItem*& pAuswahl)
{
    auto* p = pParent ? new QTreeWidgetItem(pParent, QStringList{ZuQt(pNode->Text())})
                      : new QTreeWidgetItem(pBaum, QStringList{ZuQt(pNode->Text())});
    p->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(pNode)));
    const QStyle* pStil = QApplication::style();
    p->setIcon(0, M.Overlay(pNode) ? pStil->standardIcon(QStyle::SP_MessageBoxWarning)
                  : pNode->ImageIndex == KavConfig::TFDlgGrpAddrChange::biUnter ? pStil->standardIcon(QStyle::SP_FileIcon)
                                                                                 : pStil->standardIcon(QStyle::SP_DirIcon));
    if (pNode->Selected())
        pAuswahl = p;
    for (TTreeNode* k = pNode->GetFirstChild(); k != nullptr; k = k->GetNextSibling())
        Knoten(p, pBaum, k, M, pAuswahl);
    p->setExpanded(pNode->Expanded());
}

int GrpAddrChange(TUserDialogRequest& r, QWidget* pParent)
{
    auto* pModell = dynamic_cast<KavConfig::TFDlgGrpAddrChange*>(r.pModel);
    if (pModell == nullptr)
        return r.nDefaultAnswer;
    KavConfig::TFDlgGrpAddrChange& M = *pModell;
    QDialog Dlg(pParent);
    Dlg.setWindowTitle(ZuQt(r.sCaption));
    Dlg.resize(469, 478);
    auto* pLayout = new QVBoxLayout(&Dlg);
    auto* pOben = new QHBoxLayout;
    auto* pIst = new QGroupBox(ZuQt(r.Field("GroupBoxIst")));
    auto* pIstLayout = new QVBoxLayout(pIst);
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

    bool bFuellen = false;
    const std::function<void()> Zeigen = [&] {
        bFuellen = true;
        pBaum->clear();
        QTreeWidgetItem* pAuswahl = nullptr;
        for (TTreeNode* p = M.TreeView().Items().GetFirstNode(); p != nullptr; p = p->GetNextSibling())
            Knoten(nullptr, pBaum, p, M, pAuswahl);
        if (pAuswahl != nullptr)
        {
            pBaum->setCurrentItem(pAuswahl);
            pBaum->scrollToItem(pAuswahl);
        }
        if (pEdit->text() != ZuQt(M.EditSollGa()))
            pEdit->setText(ZuQt(M.EditSollGa()));
        pSuchen->setEnabled(M.SearchAddEnabled());
        pOk->setEnabled(M.OkEnabled());
        bFuellen = false;
    };
    TTastenFilter Filter(M, [&] {
        if (!bFuellen)
            QMetaObject::invokeMethod(&Dlg, [&] { Zeigen(); }, Qt::QueuedConnection);
    });
    pEdit->installEventFilter(&Filter);
    QObject::connect(pEdit, &QLineEdit::textChanged, &Dlg, [&](const QString& s) {
        if (bFuellen)
            return;
        M.EditSollGaChange(VonQt(s));
        pSuchen->setEnabled(M.SearchAddEnabled());
    });
    QObject::connect(pBaum, &QTreeWidget::itemClicked, &Dlg, [&](QTreeWidgetItem* p) {
        M.TreeViewSelect(reinterpret_cast<TTreeNode*>(p->data(0, Qt::UserRole).value<quintptr>()));
        QMetaObject::invokeMethod(&Dlg, [&] { Zeigen(); }, Qt::QueuedConnection);
    });
    QObject::connect(pSuchen, &QPushButton::clicked, &Dlg, [&] {
        M.btnSearchAddClick();
        Zeigen();
    });
    QObject::connect(pKeine, &QPushButton::clicked, &Dlg, [&] {
        M.btnNoGroupAddrClick();
        Zeigen();
    });
    QObject::connect(pOk, &QPushButton::clicked, &Dlg, [&] {
        if (const int n = M.PressOk(); n != 0)
            Dlg.done(n);
    });
    QObject::connect(pAbbrechen, &QPushButton::clicked, &Dlg,
                     [&] { Dlg.done(KavConfig::TFDlgGrpAddrChange::mrAbort); });
    M.FormActivate();
    Zeigen();
    if (M.EditFocused())
        pEdit->setFocus();
    else
        pBaum->setFocus();
    const int n = Dlg.exec();
    return n == QDialog::Rejected ? KavConfig::TFDlgGrpAddrChange::mrCancel : n;
}

} // namespace

void RegistriereGrpAdrDialoge(WinQt::TQtDialogFace& Face)
{
    Face.RegisterCustomDialog(KavConfig::TFDlgGaCheck::pszDialogName, GaCheck);
    Face.RegisterCustomDialog(KavConfig::TFDlgGrpAddrChange::pszDialogName, GrpAddrChange);
}

} // namespace KavFenster
