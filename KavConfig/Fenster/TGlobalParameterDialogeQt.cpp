#include "TGlobalParameterDialogeQt.h"

#include "QtText.h"
#include "TQtSchutz.h"
#include "SDeviceData.h"
#include "TDlgGlobalParameter.h"
#include "TDlgGlobalParameterStatus.h"
#include "TDlgSelectDevice.h"
#include "TDrawGridSE.h"
#include "TFormVerwFenster.h"
#include "TGlyphen.h"
#include "TListViewModel.h"
#include "TListenBindung.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace KavFenster {

using WinQt::ZuQt;

namespace {

QPushButton* Knopf(QBoxLayout& Layout, const AnsiString& sText, const char* sName)
{
    auto* p = new QPushButton(ZuQt(sText));
    p->setObjectName(sName);
    Layout.addWidget(p);
    return p;
}

QString Html(const std::vector<NobexReport::TTextLauf>& lst)
{
    QString s = "<html><body style=\"white-space: pre\">";
    for (const auto& l : lst)
    {
        QString sText = ZuQt(l.sText).toHtmlEscaped();
        sText.remove('\r');
        sText.replace('\n', "<br/>");
        s += QString("<span style=\"font-family:'%1'; font-size:%2pt; color:#%3%4%5;%6%7\">%8</span>")
                 .arg(ZuQt(l.sSchrift))
                 .arg(l.nGroesse)
                 .arg(l.dwFarbe & 0xFF, 2, 16, QChar('0'))
                 .arg((l.dwFarbe >> 8) & 0xFF, 2, 16, QChar('0'))
                 .arg((l.dwFarbe >> 16) & 0xFF, 2, 16, QChar('0'))
                 .arg(l.bFett ? " font-weight:bold;" : "")
                 .arg(l.bUnterstrichen ? " text-decoration:underline;" : "")
                 .arg(sText);
    }
    return s + "</body></html>";
}

} // namespace

int ZeichneDlgGlobalParameter(TUserDialogRequest& r, QWidget* pParent)
{
    auto* pM = dynamic_cast<KavConfig::TDlgGlobalParameter*>(r.pModel);
    if (pM == nullptr)
        return r.nDefaultAnswer;
    QDialog Dlg(pParent);
    Dlg.setObjectName("TDlgGlobalParameter");
    Dlg.setWindowTitle(ZuQt(pM->Caption));
    Dlg.setMinimumSize(300, 300);
    Dlg.resize(pM->nWidth, pM->nHeight);
    auto* pLayout = new QVBoxLayout(&Dlg);
    auto* pStapel = new QStackedWidget;
    auto* pListe = new QListWidget;
    pListe->setObjectName("ListView");
    pListe->setIconSize(QSize(TGlyphen::nGroesse, TGlyphen::nGroesse));
    // The list style of a folder's children, as the project window shows them: items in columns
    // from top to bottom, a new column where the view ends, each column as wide as the dialog
    // measured it in this list's font.
    pListe->setViewMode(QListView::ListMode);
    pListe->setFlow(QListView::TopToBottom);
    pListe->setWrapping(true);
    pListe->setResizeMode(QListView::Adjust);
    pM->SetTextBreite([pListe](const AnsiString& s) { return pListe->fontMetrics().horizontalAdvance(ZuQt(s)); });
    auto* pTabelle = new QTableView;
    pTabelle->setObjectName("Grid");
    auto* pModell = new TGridModell(*pM->Grid(), pTabelle);
    pTabelle->setModel(pModell);
    auto* pDelegate = new TGridDelegate(*pM->Grid(), pTabelle);
    pTabelle->setItemDelegate(pDelegate);
    pTabelle->horizontalHeader()->hide();
    pTabelle->verticalHeader()->hide();
    pTabelle->horizontalHeader()->setStretchLastSection(true);
    pTabelle->setEditTriggers(QAbstractItemView::AllEditTriggers);
    pStapel->addWidget(pListe);
    pStapel->addWidget(pTabelle);
    pLayout->addWidget(pStapel, 1);
    auto* pKnoepfe = new QHBoxLayout;
    QPushButton* pAlle = Knopf(*pKnoepfe, pM->sBtnAll, "BtnAll");
    pKnoepfe->addStretch(1);
    QPushButton* pWeiter = Knopf(*pKnoepfe, pM->sBtnNext, "BtnNext");
    QPushButton* pAbbrechen = Knopf(*pKnoepfe, pM->sBtnCancel, "BtnCancel");
    pLayout->addLayout(pKnoepfe);

    const auto Zeigen = [=, &Dlg] {
        // The rebuilt grid's active cell (the one whose mark changed) is the view's current cell
        // again, with its editor: the keyboard goes on from there.
        GridAussehen(*pTabelle, *pM->Grid());
        pModell->NeuZeigen(*pTabelle, *pDelegate);
        // The captions at the grid's default width, the program's standard column width, when
        // automatic sizing is off (as the project window shows them); automatic (a default width of
        // 1): as wide as they need, up to half the dialog. The marks take the rest.
        if (const int nStandard = pM->Grid()->nDefaultColWidth; nStandard > 1)
            pTabelle->setColumnWidth(0, nStandard);
        else
        {
            pTabelle->resizeColumnToContents(0);
            pTabelle->setColumnWidth(0, std::min(pTabelle->columnWidth(0), pM->nWidth / 2));
        }
        // A folder's children with their images, as the project window shows them.
        const TListViewModel& L = *pM->ListView();
        pListe->clear();
        for (int i = 0; i < L.Count(); ++i)
        {
            const TListItem* p = L.Item(i);
            pListe->addItem(new QListWidgetItem(TGlyphen::Icon(p->nImageIndex), ZuQt(p->sCaption)));
        }
        pListe->setGridSize(QSize(L.nColumnWidth, L.nItemHeight + 4));
        pListe->setDragEnabled(L.bDragAutomatic);
        pStapel->setCurrentIndex(pM->bListeSichtbar ? 0 : 1);
        pWeiter->setEnabled(pM->bBtnNextEnabled);
        // The rebuilt grid laid out: the dialog widens to its range.
        pM->Verbreitern();
        if (Dlg.width() < pM->nWidth)
            Dlg.resize(pM->nWidth, Dlg.height());
    };
    // The range of the grid: every column as wide as the face shows it or its content needs. The
    // last column stretches to the view and so says nothing of its own: its content counts, also
    // when it is the only one (the cleared grid behind a folder's list).
    pM->fnCellWidth = [pTabelle] {
        const QAbstractItemModel& m = *pTabelle->model();
        int n = 0;
        for (int c = 0; c < m.columnCount(); ++c)
        {
            if (c == 0 && m.columnCount() > 1)
            {
                n += pTabelle->columnWidth(0);
                continue;
            }
            int nSpalte = 0;
            for (int z = 0; z < m.rowCount(); ++z)
                nSpalte = std::max(nSpalte, pTabelle->sizeHintForIndex(m.index(z, c)).width());
            n += nSpalte;
        }
        return n;
    };
    pDelegate->Binden(Zeigen);
    Zeigen();
    QObject::connect(pAlle, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([=] { pM->BtnAllClick(); }));
    QObject::connect(pAbbrechen, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&Dlg, pM] {
        pM->BtnCancelClick();
        Dlg.done(KavConfig::TDlgGlobalParameter::mrCancel);
    }));
    // Hiding a dialog ends its modal loop: when the device selection comes back (Back, Cancel) the
    // dialog is shown modally again with its marks.
    bool bWieder = false;
    QObject::connect(pWeiter, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&Dlg, &bWieder, pM] {
        Dlg.hide();
        if (pM->PressOk() == KavConfig::TDlgGlobalParameter::mrOk)
            Dlg.done(KavConfig::TDlgGlobalParameter::mrOk);
        else
            bWieder = pM->bSichtbar;
    }));
    int n = QDialog::Rejected;
    do
    {
        bWieder = false;
        n = Dlg.exec();
    } while (bWieder);
    pM->Grid()->OnModelChanged = nullptr;
    pM->fnCellWidth = nullptr;
    pM->SetTextBreite(nullptr);
    return n == QDialog::Rejected ? KavConfig::TDlgGlobalParameter::mrCancel : n;
}

int ZeichneDlgSelectDevice(TUserDialogRequest& r, QWidget* pParent)
{
    auto* pM = dynamic_cast<KavConfig::TDlgSelectDevice*>(r.pModel);
    if (pM == nullptr)
        return r.nDefaultAnswer;
    QDialog Dlg(pParent);
    Dlg.setObjectName("TDlgSelectDevice");
    Dlg.setWindowTitle(ZuQt(pM->Caption));
    Dlg.setMinimumSize(495, 300);
    Dlg.resize(495, 327);
    auto* pLayout = new QVBoxLayout(&Dlg);
    auto* pListe = new QTreeWidget;
    pListe->setObjectName("lvProjectDevices");
    pListe->setRootIsDecorated(false);
    pListe->setSelectionMode(QAbstractItemView::ExtendedSelection);
    pListe->setColumnCount(3);
    pListe->header()->setSectionsClickable(true);
    pLayout->addWidget(pListe, 1);
    auto* pKnoepfe = new QHBoxLayout;
    QPushButton* pAlle = Knopf(*pKnoepfe, pM->sBtnAll, "BtnAll");
    pKnoepfe->addStretch(1);
    QPushButton* pZurueck = Knopf(*pKnoepfe, pM->sBtnBack, "BtnBack");
    QPushButton* pWeiter = Knopf(*pKnoepfe, pM->sBtnNext, "BtnNext");
    QPushButton* pAbbrechen = Knopf(*pKnoepfe, pM->sBtnCancel, "BtnCancel");
    pLayout->addLayout(pKnoepfe);

    TListenQuelle Quelle;
    Quelle.fnAnzahl = [pM] { return static_cast<int>(pM->Items.size()); };
    Quelle.fnTexte = [pM](int i) {
        const auto& e = pM->Items[static_cast<std::size_t>(i)];
        return QStringList{ZuQt(e.sCaption), ZuQt(e.sName), ZuQt(e.sBeschreibung)};
    };
    Quelle.fnAusgewaehlt = [pM](int i) { return pM->Items[static_cast<std::size_t>(i)].bSelected; };
    Quelle.fnAuswaehlen = [pM](int i, bool b) { pM->Items[static_cast<std::size_t>(i)].bSelected = b; };
    Quelle.pbFocused = &pM->bListFocused;
    Quelle.fnFokusItem = [pM] { return pM->nItemFocused; };
    Quelle.fnFokusSetzen = [pM](int i) { pM->nItemFocused = i; };
    auto* pBindung = new TListenBindung(*pListe, Quelle, [=] {
        pM->lvProjectDevicesClick();
        pWeiter->setEnabled(pM->bBtnNextEnabled);
    });
    const auto Fuellen = [=] {
        pListe->setHeaderLabels({ZuQt(pM->asSpalte[0]), ZuQt(pM->asSpalte[1]), ZuQt(pM->asSpalte[2])});
        pBindung->Zeigen();
        // At least the dialog's widths, wider where the font needs it.
        for (const auto& [nSpalte, nBreite] : {std::pair{0, 65}, std::pair{1, 150}})
        {
            pListe->resizeColumnToContents(nSpalte);
            pListe->setColumnWidth(nSpalte, std::max(nBreite, pListe->columnWidth(nSpalte)));
        }
        pWeiter->setEnabled(pM->bBtnNextEnabled);
    };
    Fuellen();
    pListe->setFocus();
    QObject::connect(pListe->header(), &QHeaderView::sectionClicked, &Dlg, WinQt::Geschuetzt([=](int n) {
        pM->lvProjectDevicesColumnClick(n);
        Fuellen();
    }));
    QObject::connect(pAlle, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([=] {
        pM->BtnAllClick();
        Fuellen();
    }));
    QObject::connect(pZurueck, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&Dlg, pM] {
        pM->BtnBackClick();
        Dlg.done(KavConfig::TDlgSelectDevice::mrBack);
    }));
    QObject::connect(pAbbrechen, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&Dlg, pM] {
        pM->BtnCancelClick();
        Dlg.done(KavConfig::TDlgSelectDevice::mrCancel);
    }));
    // Writing hides the dialog before the report; it then ends with the model's result.
    pM->fnSichtbar = [&Dlg](bool b) { Dlg.setVisible(b); };
    const auto Weiter = [&Dlg, pM] {
        if (const int n = pM->PressOk(); n != 0)
            Dlg.done(n);
    };
    QObject::connect(pWeiter, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt(Weiter));
    QObject::connect(pListe, &QTreeWidget::itemDoubleClicked, &Dlg, WinQt::Geschuetzt(Weiter));
    const int n = Dlg.exec();
    pM->fnSichtbar = nullptr;
    if (pM->nModalResult != 0)
        return pM->nModalResult;
    return n == QDialog::Rejected ? KavConfig::TDlgSelectDevice::mrCancel : n;
}

int ZeichneDlgGlobalParameterStatus(TUserDialogRequest& r, QWidget* pParent)
{
    auto* pM = dynamic_cast<KavConfig::TDlgGlobalParameterStatus*>(r.pModel);
    if (pM == nullptr)
        return r.nDefaultAnswer;
    QDialog Dlg(pParent);
    Dlg.setObjectName("TDlgGlobalParameterStatus");
    Dlg.setWindowTitle(ZuQt(pM->Caption));
    Dlg.setMinimumSize(340, 200);
    Dlg.resize(724, 442);
    auto* pLayout = new QVBoxLayout(&Dlg);
    auto* pText = new QTextEdit;
    pText->setObjectName("RichEdit");
    pText->setReadOnly(true);
    pText->setLineWrapMode(QTextEdit::NoWrap);
    pText->setHtml(Html(pM->Bericht()));
    pLayout->addWidget(pText, 1);
    auto* pKnoepfe = new QHBoxLayout;
    pKnoepfe->addStretch(1);
    QPushButton* pOk = Knopf(*pKnoepfe, "&Ok", "BtnOk");
    QPushButton* pDrucken = Knopf(*pKnoepfe, "&Drucken...", "BtnPrint");
    QPushButton* pSpeichern = Knopf(*pKnoepfe, "&Speichern unter...", "BtnSaveAs");
    pDrucken->setEnabled(pM->bBtnPrintEnabled);
    pSpeichern->setEnabled(pM->bBtnSaveAsEnabled);
    pLayout->addLayout(pKnoepfe);
    QObject::connect(pOk, &QPushButton::clicked, &Dlg, &QDialog::accept);
    QObject::connect(pDrucken, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([pM] { pM->BtnPrintClick(); }));
    QObject::connect(pSpeichern, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([pM] { pM->BtnSaveAsClick(); }));
    Dlg.exec();
    // OK and the close box alike.
    return pM->PressOk();
}

void RegistriereGlobalParameterDialoge(WinQt::TQtDialogFace& Face)
{
    Face.RegisterCustomDialog(KavConfig::TDlgGlobalParameter::pszDialogName, ZeichneDlgGlobalParameter);
    Face.RegisterCustomDialog(KavConfig::TDlgSelectDevice::pszDialogName, ZeichneDlgSelectDevice);
    Face.RegisterCustomDialog(KavConfig::TDlgGlobalParameterStatus::pszDialogName, ZeichneDlgGlobalParameterStatus);
}

} // namespace KavFenster
