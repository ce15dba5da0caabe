#include "TKavDialogeQt.h"

#include "DlgSprache.h"
#include "TDlgDarstellungZeilen.h"
#include "TDlgLinkToGrpAdr.h"
#include "TFDlgImage.h"
#include "TGrpAdrDialogeQt.h"
#include "TModellZeichnung.h"
#include "TTastenFilter.h"

#include "MessageBox.h"
#include "NobexDialogs.h"
#include "Paths.h"
#include "QtBildDatei.h"
#include "QtFarbe.h"
#include "TOptionenDialogQt.h"
#include "TQtSchutz.h"
#include "QtText.h"
#include "SysUtils.h"
#include "TCursorHourGlass.h"
#include "TGlobalParameterDialogeQt.h"
#include "TDruckAuftrag.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolTip>
#include <QVBoxLayout>

#include <cstring>
#include <functional>

namespace KavFenster {

using WinQt::VonQt;
using WinQt::ZuQt;

namespace {

constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// OK and Cancel with the request's captions; OK is the default button (Enter presses it). OK
// accepts the dialog, or runs fnOk where the model decides.
QPushButton* Knoepfe(QDialog& Dlg, QBoxLayout& Layout, const TUserDialogRequest& r, const char* sOk,
                     const char* sAbbrechen, std::function<void()> fnOk = {})
{
    auto* pBox = new QDialogButtonBox;
    QPushButton* pOk = pBox->addButton(ZuQt(r.Field(sOk)), QDialogButtonBox::AcceptRole);
    pBox->addButton(ZuQt(r.Field(sAbbrechen)), QDialogButtonBox::RejectRole);
    pOk->setDefault(true);
    if (fnOk)
        QObject::connect(pBox, &QDialogButtonBox::accepted, &Dlg, WinQt::Geschuetzt(std::move(fnOk)));
    else
        QObject::connect(pBox, &QDialogButtonBox::accepted, &Dlg, &QDialog::accept);
    QObject::connect(pBox, &QDialogButtonBox::rejected, &Dlg, &QDialog::reject);
    Layout.addWidget(pBox);
    return pOk;
}

QLineEdit* Feld(const TUserDialogRequest& r, const char* sFeld)
{
    auto* p = new QLineEdit(ZuQt(r.Field(sFeld)));
    p->setObjectName(sFeld);
    return p;
}

int Ergebnis(QDialog& Dlg) { return Dlg.exec() == QDialog::Accepted ? mrOk : mrCancel; }

// The name input: a fixed border around a client area of 273 x 114, the prompt, the edit of 257
// pixels, OK (the default button) and Cancel.
int InputQuery(TUserDialogRequest& r, QWidget* pParent)
{
    QDialog Dlg(pParent);
    Dlg.setWindowTitle(ZuQt(r.sCaption));
    FesterRahmen(Dlg, QSize(273, 114));
    auto* pLayout = new QVBoxLayout(&Dlg);
    pLayout->setContentsMargins(8, 8, 8, 8);
    pLayout->addWidget(new QLabel(ZuQt(r.Field("LabelText"))));
    QLineEdit* pEdit = Feld(r, "EditText");
    pEdit->setFixedWidth(257);
    pLayout->addWidget(pEdit);
    QPushButton* pOk = Knoepfe(Dlg, *pLayout, r, "btnOk", "btnCancel");
    const bool bLeerErlaubt = r.Field("AllowEmpty") == "1";
    auto Pruefe = [=] { pOk->setEnabled(bLeerErlaubt || !pEdit->text().trimmed().isEmpty()); };
    QObject::connect(pEdit, &QLineEdit::textChanged, &Dlg, WinQt::Geschuetzt(Pruefe));
    Pruefe();
    const int n = Ergebnis(Dlg);
    r.SetField("EditText", VonQt(pEdit->text()));
    return n;
}

// A bevelled frame of its own around the inputs of a fixed dialog.
QFrame* Rahmen()
{
    auto* p = new QFrame;
    p->setFrameStyle(QFrame::Box | QFrame::Sunken);
    return p;
}

// The jump: a fixed border around a client area of 239 x 128, the number's label and edit in a
// bevelled frame, OK and Cancel below it.
int JumpToObj(TUserDialogRequest& r, QWidget* pParent)
{
    QDialog Dlg(pParent);
    Dlg.setWindowTitle(ZuQt(r.sCaption));
    FesterRahmen(Dlg, QSize(239, 128));
    auto* pLayout = new QVBoxLayout(&Dlg);
    QFrame* pRahmen = Rahmen();
    auto* pForm = new QFormLayout(pRahmen);
    QLineEdit* pEdit = Feld(r, "EditObjNr");
    pForm->addRow(ZuQt(r.Field("Label1")), pEdit);
    pLayout->addWidget(pRahmen);
    Knoepfe(Dlg, *pLayout, r, "ButtonOk", "ButtonCancel");
    pEdit->setFocus();
    const int n = Ergebnis(Dlg);
    r.SetField("EditObjNr", VonQt(pEdit->text()));
    return n;
}

// Both link dialogs: a fixed border with the system menu around a client area of 293 x 165; in a
// bevelled frame of 285 x 125 the info, the address (101 pixels; for internal groups "int/" in front
// of 73 pixels) and the name (165 pixels); OK and Cancel below. OK hands both texts to the model's OK
// handler while the dialog is open: a refused entry keeps it open (the focus where the model puts
// it, else where it was); Abbrechen and the close box are the model's Cancel.
int Verbinden(TUserDialogRequest& r, QWidget* pParent)
{
    auto* pM = dynamic_cast<KavConfig::TDlgLinkModell*>(r.pModel);
    if (pM == nullptr)
        return r.nDefaultAnswer;
    QDialog Dlg(pParent);
    Dlg.setWindowTitle(ZuQt(r.sCaption));
    FesterRahmen(Dlg, QSize(293, 165));
    auto* pLayout = new QVBoxLayout(&Dlg);
    pLayout->setContentsMargins(4, 4, 4, 4);
    QFrame* pRahmen = Rahmen();
    pRahmen->setFixedSize(285, 125);
    auto* pInnen = new QVBoxLayout(pRahmen);
    pInnen->addWidget(new QLabel(ZuQt(r.Field("LabelInfo"))));
    auto* pGitter = new QGridLayout;
    QLineEdit* pAdresse = Feld(r, "EditGrpAdr");
    QLineEdit* pName = Feld(r, "EditGrpAdrName");
    // Typing takes only the filter's characters, Backspace and Enter (which presses OK); pasted text
    // is not filtered: the dialog class's parser decides on it at OK.
    const AnsiString sFilter = r.Field("KeyFilter");
    auto* pFilter = new TTastenFilter(
        [sFilter](char c) { return c == '\r' || c == '\b' || (c != '\0' && std::strchr(sFilter.c_str(), c) != nullptr); },
        pAdresse);
    pAdresse->installEventFilter(pFilter);
    pName->setFixedWidth(165);
    pGitter->addWidget(new QLabel(ZuQt(r.Field("LabelAdresse"))), 0, 0);
    // The address and "int/" in one row, as wide as the name below them.
    auto* pZeile = new QHBoxLayout;
    pZeile->setSpacing(2);
    const bool bIntern = !r.Field("LabelInt").IsEmpty();
    if (bIntern)
    {
        auto* pInt = new QLabel(ZuQt(r.Field("LabelInt")));
        pInt->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pZeile->addWidget(pInt);
    }
    pAdresse->setFixedWidth(bIntern ? 73 : 101);
    pZeile->addWidget(pAdresse);
    pZeile->addStretch();
    pGitter->addLayout(pZeile, 0, 1);
    pGitter->addWidget(new QLabel(ZuQt(r.Field("LabelName"))), 1, 0);
    pGitter->addWidget(pName, 1, 1);
    pInnen->addLayout(pGitter);
    pLayout->addWidget(pRahmen);
    const auto Fokus = [&] { (r.Field("FocusControl") == "EditGrpAdr" ? pAdresse : pName)->setFocus(); };
    Knoepfe(Dlg, *pLayout, r, "BtnOk", "BtnAbbrechen", [&] {
        r.SetField("EditGrpAdr", VonQt(pAdresse->text()));
        r.SetField("EditGrpAdrName", VonQt(pName->text()));
        // A refused entry leaves the focus where the user was, unless the model names a field.
        if (const int n = pM->PressOk(); n != 0)
            Dlg.done(n);
        else if (!r.Field("FocusControl").IsEmpty())
            Fokus();
    });
    QObject::connect(&Dlg, &QDialog::rejected, &Dlg, WinQt::Geschuetzt([pM] { pM->BtnAbbrechenClick(); }));
    Fokus();
    const int n = Dlg.exec();
    r.SetField("EditGrpAdr", VonQt(pAdresse->text()));
    r.SetField("EditGrpAdrName", VonQt(pName->text()));
    return n == QDialog::Rejected ? mrCancel : n;
}

// Six arrangements with their line strips (the picked one's in the request's colour), the quick
// help of the picked one below, OK only for another choice than the one at opening. A fixed border
// around a client area of 467 x 409: panels of 145 x 108 in two rows of three, the help field of
// 449 x 89 beneath, which the Tab key skips. OK runs the model's handler while the dialog is open
// (its question's No keeps it open); Abbrechen and the close box are the model's Cancel.
int DarstellungZeilen(TUserDialogRequest& r, QWidget* pParent)
{
    auto* pM = dynamic_cast<KavConfig::TDlgDarstellungZeilen*>(r.pModel);
    if (pM == nullptr)
        return r.nDefaultAnswer;
    QDialog Dlg(pParent);
    Dlg.setWindowTitle(ZuQt(r.sCaption));
    FesterRahmen(Dlg, QSize(467, 409));
    auto* pLayout = new QVBoxLayout(&Dlg);
    pLayout->setContentsMargins(9, 9, 9, 9);
    auto* pGitter = new QGridLayout;
    pGitter->setSpacing(7);
    QButtonGroup Gruppe;
    const int nStart = StrToIntDef(r.Field("DarstellungStart"), -1);
    const int nWahl = StrToIntDef(r.Field("Darstellung"), -1);
    const QColor Auswahl = WinQt::ZuQtFarbe(ZuQt(r.Field("FarbeAuswahl")).toUInt(nullptr, 0), Dlg.palette());
    std::vector<std::vector<QLabel*>> Streifen(6);
    for (int i = 0; i < 6; ++i)
    {
        auto* pPanel = new QFrame;
        pPanel->setObjectName(ZuQt("PanelDarstellung" + IntToStr(i + 1)));
        pPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        pPanel->setFixedSize(145, 108);
        auto* pPanelLayout = new QVBoxLayout(pPanel);
        pPanelLayout->setContentsMargins(2, 4, 2, 4);
        pPanelLayout->setSpacing(4);
        auto* p = new QRadioButton(ZuQt(r.Field("RbtnDarstellung" + IntToStr(i + 1))));
        p->setObjectName(ZuQt("RbtnDarstellung" + IntToStr(i + 1)));
        Gruppe.addButton(p, i);
        pPanelLayout->addWidget(p);
        auto* pBild = new QFrame;
        pBild->setFrameStyle(QFrame::Box | QFrame::Plain);
        pBild->setFixedSize(131, 70);
        auto* pBildLayout = new QVBoxLayout(pBild);
        pBildLayout->setContentsMargins(1, 1, 1, 1);
        pBildLayout->setSpacing(0);
        const QStringList Zeilen = ZuQt(r.Field("PanelDarstellung" + IntToStr(i + 1))).split(',', Qt::SkipEmptyParts);
        for (int z = 0; z < Zeilen.size(); ++z)
        {
            auto* pStreifen = new QLabel(ZuQt(r.Field("Zeile")) + " " + QString::number(z + 1));
            pStreifen->setAlignment(Qt::AlignCenter);
            pStreifen->setFrameStyle(QFrame::Panel | QFrame::Raised);
            pStreifen->setAutoFillBackground(true);
            pStreifen->setFixedHeight(17 * Zeilen[z].toInt());
            pBildLayout->addWidget(pStreifen);
            Streifen[i].push_back(pStreifen);
        }
        pBildLayout->addStretch();
        pPanelLayout->addWidget(pBild, 0, Qt::AlignHCenter);
        pGitter->addWidget(pPanel, i / 3, i % 3);
    }
    pLayout->addLayout(pGitter);
    auto* pHilfe = new QTextEdit;
    pHilfe->setObjectName("RichEditFeld");
    pHilfe->setReadOnly(true);
    pHilfe->setTabChangesFocus(true);
    pHilfe->setFocusPolicy(Qt::ClickFocus);
    pHilfe->setFixedSize(449, 89);
    // A horizontal scroll bar only: lines are not wrapped, and there is no vertical bar.
    pHilfe->setLineWrapMode(QTextEdit::NoWrap);
    pHilfe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pHilfe->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pHilfe->setPalette(QToolTip::palette());
    pLayout->addWidget(pHilfe);
    QPushButton* pOk = Knoepfe(Dlg, *pLayout, r, "BtnOk", "BtnAbbrechen", [&] {
        r.SetField("Darstellung", IntToStr(Gruppe.checkedId()));
        if (const int n = pM->PressOk(); n != 0)
            Dlg.done(n);
    });
    QObject::connect(&Dlg, &QDialog::rejected, &Dlg, WinQt::Geschuetzt([pM] { pM->BtnAbbrechenClick(); }));
    const auto Zeigen = [&] {
        const int n = Gruppe.checkedId();
        for (int i = 0; i < 6; ++i)
            for (QLabel* p : Streifen[i])
            {
                QPalette Farben = p->palette();
                Farben.setColor(QPalette::Window, i == n ? Auswahl : Dlg.palette().color(QPalette::Button));
                p->setPalette(Farben);
            }
        pOk->setEnabled(n >= 0 && n != nStart);
    };
    // A rich-text section with its formatting, a text file's as it stands. The field is writable only
    // while it is filled; a rich-text section fills it hidden, under the wait cursor.
    const auto Hilfe = [&](int n) {
        const AnsiString sFormatiert = r.Field("HilfeFormat" + IntToStr(n));
        pHilfe->setReadOnly(false);
        if (sFormatiert.IsEmpty())
            pHilfe->setPlainText(ZuQt(r.Field("Hilfe" + IntToStr(n))));
        else
        {
            const TCursorHourGlass Sanduhr;
            pHilfe->clear();
            pHilfe->hide();
            pHilfe->setHtml(ZuQt(sFormatiert));
            pHilfe->show();
        }
        pHilfe->setReadOnly(true);
    };
    if (nWahl >= 0 && nWahl < 6)
    {
        Gruppe.button(nWahl)->setChecked(true);
        Hilfe(nWahl);
    }
    QObject::connect(&Gruppe, &QButtonGroup::idClicked, &Dlg, WinQt::Geschuetzt([&](int n) {
        Zeigen();
        Hilfe(n);
    }));
    Zeigen();
    const int n = Dlg.exec();
    r.SetField("Darstellung", IntToStr(Gruppe.checkedId()));
    return n == KavConfig::TDlgDarstellungZeilen::mrOk ? n : KavConfig::TDlgDarstellungZeilen::mrCancel;
}

// The panel front behind the picture preview: our own drawing of the device with its display.
QPixmap PanelBild(const std::optional<KavConfig::TMonoBild>& Bild)
{
    QPixmap Panel(228, 220);
    Panel.fill(Qt::transparent);
    QPainter Maler(&Panel);
    Maler.setRenderHint(QPainter::Antialiasing);
    Maler.setBrush(QColor(0xE8, 0xE8, 0xE4));
    Maler.setPen(QColor(0x90, 0x90, 0x90));
    Maler.drawRoundedRect(QRectF(2, 2, 224, 216), 14, 14);
    Maler.setBrush(QColor(0x30, 0x30, 0x30));
    Maler.drawRect(QRect(26, 31, 176, 71));
    const QRect Anzeige(32, 37, 164, 59);
    Maler.fillRect(Anzeige, QColor(0xB8, 0xD0, 0x98));
    for (int i = 0; i < 4; ++i)
    {
        Maler.setBrush(QColor(0xC8, 0xC8, 0xC4));
        Maler.drawRoundedRect(QRectF(24 + i * 47, 130, 38, 60), 6, 6);
    }
    if (Bild.has_value())
    {
        // White is transparent; the dark pixels lie on the display.
        QImage Punkte(Bild->Breite(), Bild->Hoehe(), QImage::Format_ARGB32);
        Punkte.fill(Qt::transparent);
        for (int y = 0; y < Bild->Hoehe(); ++y)
            for (int x = 0; x < Bild->Breite(); ++x)
                if (!Bild->Weiss(x, y))
                    Punkte.setPixel(x, y, qRgb(0x10, 0x20, 0x10));
        Maler.drawImage(Anzeige, Punkte);
    }
    return Panel;
}

// The picture list (a fixed border with the system menu and a minimise button).
int Bilderliste(TUserDialogRequest& r, KavConfig::TFDlgImage& M, QDialog& Dlg)
{
    auto* pLayout = new QVBoxLayout(&Dlg);
    auto* pOben = new QHBoxLayout;
    auto* pPanel = new QLabel;
    pPanel->setObjectName("Panel");
    pPanel->setFixedSize(228, 220);
    pOben->addWidget(pPanel);
    auto* pKnoepfe = new QVBoxLayout;
    const auto Knopf = [&](const char* sFeld) {
        auto* p = new QPushButton(ZuQt(r.Field(sFeld)));
        p->setObjectName(sFeld);
        p->setAutoDefault(false);
        pKnoepfe->addWidget(p);
        return p;
    };
    QPushButton* pHinzu = Knopf("ButtonAdd");
    QPushButton* pNeu = Knopf("ButtonNew");
    QPushButton* pLoeschen = Knopf("ButtonDelete");
    QPushButton* pBearbeiten = Knopf("ButtonBearbeiten");
    pKnoepfe->addStretch();
    pOben->addLayout(pKnoepfe);
    pLayout->addLayout(pOben);
    auto* pListe = new QListWidget;
    pListe->setObjectName("ListView");
    pLayout->addWidget(pListe);
    auto* pUnten = new QHBoxLayout;
    pUnten->addStretch();
    auto* pOk = new QPushButton(ZuQt(r.Field("ButtonOk")));
    auto* pAbbrechen = new QPushButton(ZuQt(r.Field("ButtonCancel")));
    auto* pHilfe = new QPushButton(ZuQt(r.Field("ButtonHelp")));
    pHilfe->setEnabled(false);
    for (QPushButton* p : {pOk, pAbbrechen, pHilfe})
        pUnten->addWidget(p);
    pLayout->addLayout(pUnten);

    bool bFuellen = false;
    const QStyle* pStil = QApplication::style();
    const std::function<void()> Zeigen = [&] {
        bFuellen = true;
        pListe->clear();
        for (int i = 0; i < M.ListView().Count(); ++i)
        {
            const TListItem& Item = *M.ListView().Item(i);
            auto* p = new QListWidgetItem(
                pStil->standardIcon(Item.nImageIndex == 0 ? QStyle::SP_DialogCancelButton : QStyle::SP_FileIcon),
                ZuQt(Item.sCaption), pListe);
            if (Item.bSelected)
                pListe->setCurrentItem(p);
        }
        pPanel->setPixmap(PanelBild(M.Vorschau()));
        pHinzu->setEnabled(M.AddEnabled());
        pLoeschen->setEnabled(M.DeleteEnabled());
        pBearbeiten->setEnabled(M.BearbeitenEnabled());
        bFuellen = false;
    };
    QObject::connect(pListe, &QListWidget::currentRowChanged, &Dlg, WinQt::Geschuetzt([&](int n) {
        if (bFuellen)
            return;
        M.Auswaehlen(n);
        pPanel->setPixmap(PanelBild(M.Vorschau()));
        pLoeschen->setEnabled(M.DeleteEnabled());
        pBearbeiten->setEnabled(M.BearbeitenEnabled());
    }));
    const auto Klick = [&](QPushButton* p, void (KavConfig::TFDlgImage::*fn)()) {
        QObject::connect(p, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&M, fn, &Zeigen] {
            (M.*fn)();
            Zeigen();
        }));
    };
    Klick(pHinzu, &KavConfig::TFDlgImage::ButtonAddClick);
    Klick(pNeu, &KavConfig::TFDlgImage::ButtonNewClick);
    Klick(pLoeschen, &KavConfig::TFDlgImage::ButtonDeleteClick);
    Klick(pBearbeiten, &KavConfig::TFDlgImage::ButtonBearbeitenClick);
    QObject::connect(pOk, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&] {
        if (const int n = M.PressOk(); n != 0)
            Dlg.done(n);
    }));
    QObject::connect(pAbbrechen, &QPushButton::clicked, &Dlg, &QDialog::reject);
    Zeigen();
    return Dlg.exec() == KavConfig::TFDlgImage::mrOk ? KavConfig::TFDlgImage::mrOk : KavConfig::TFDlgImage::mrCancel;
}

// The import choice: a fixed border around a client area of 556 x 318, in a bevelled frame two radio
// buttons with their explanations ("without" is checked at first), OK (the active control) and Cancel.
int Import(TUserDialogRequest& r, QWidget* pParent)
{
    QDialog Dlg(pParent);
    Dlg.setWindowTitle(ZuQt(r.sCaption));
    FesterRahmen(Dlg, QSize(556, 318));
    auto* pLayout = new QVBoxLayout(&Dlg);
    QFrame* pRahmen = Rahmen();
    auto* pRahmenLayout = new QVBoxLayout(pRahmen);
    QButtonGroup Gruppe;
    const auto Wahl = [&](const char* sFeld, const char* sLabel) {
        auto* p = new QRadioButton(ZuQt(r.Field(AnsiString(sFeld) + ".Caption")));
        p->setObjectName(sFeld);
        p->setChecked(r.Field(sFeld) == "1");
        Gruppe.addButton(p);
        pRahmenLayout->addWidget(p);
        auto* pText = new QLabel(ZuQt(r.Field(sLabel)));
        pText->setWordWrap(true);
        pText->setIndent(20);
        pRahmenLayout->addWidget(pText);
        return p;
    };
    QRadioButton* pOhne = Wahl("RBWithoutGroupAddress", "LabelOhneGa");
    QRadioButton* pMit = Wahl("RBWithGroupAddress", "LabelMitGa");
    pLayout->addWidget(pRahmen);
    QPushButton* pOk = Knoepfe(Dlg, *pLayout, r, "ButtonOk", "ButtonCancel");
    pOk->setFocus();
    const int n = Ergebnis(Dlg);
    r.SetField("RBWithoutGroupAddress", pOhne->isChecked() ? "1" : "0");
    r.SetField("RBWithGroupAddress", pMit->isChecked() ? "1" : "0");
    return n;
}

int SysText(TUserDialogRequest& r, QWidget* pParent)
{
    QDialog Dlg(pParent);
    Dlg.setWindowTitle(ZuQt(r.sCaption));
    auto* pLayout = new QVBoxLayout(&Dlg);
    auto* pGitter = new QGridLayout;
    pGitter->addWidget(new QLabel(ZuQt(r.Field("Spalte1"))), 0, 1);
    pGitter->addWidget(new QLabel(ZuQt(r.Field("Spalte2"))), 0, 2);
    const int nMax = StrToIntDef(r.Field("MaxLength"), 22);
    std::vector<std::pair<AnsiString, QLineEdit*>> felder;
    for (int z = 1; !r.Field("Zeile" + IntToStr(z)).IsEmpty(); ++z)
    {
        pGitter->addWidget(new QLabel(ZuQt(r.Field("Zeile" + IntToStr(z)))), z, 0);
        for (int s = 1; s <= 2; ++s)
        {
            const AnsiString sFeld = "Text" + IntToStr(z) + "." + IntToStr(s);
            auto* p = new QLineEdit(ZuQt(r.Field(sFeld)));
            p->setMaxLength(nMax);
            pGitter->addWidget(p, z, s);
            felder.emplace_back(sFeld, p);
        }
    }
    pLayout->addLayout(pGitter);
    auto* pBox = new QDialogButtonBox;
    int nErgebnis = mrCancel;
    for (int b = 1; !r.Field("Button" + IntToStr(b)).IsEmpty(); ++b)
    {
        const int nModal = StrToIntDef(r.Field("Button" + IntToStr(b) + "Result"), 0);
        QPushButton* p = pBox->addButton(ZuQt(r.Field("Button" + IntToStr(b))), QDialogButtonBox::ActionRole);
        if (nModal == 0)
            p->setEnabled(false);   // help does not close the dialog and has nothing to show here
        QObject::connect(p, &QPushButton::clicked, &Dlg, WinQt::Geschuetzt([&, nModal] {
            nErgebnis = nModal;
            Dlg.done(nModal);
        }));
    }
    pLayout->addWidget(pBox);
    if (Dlg.exec() == 0)
        nErgebnis = mrCancel;
    for (const auto& [sFeld, p] : felder)
        r.SetField(sFeld, VonQt(p->text()));
    return nErgebnis;
}

// The about box: caption, version, the extra information, the picture when its file exists, OK.
int InfoEx(TUserDialogRequest& r, QWidget* pParent)
{
    QDialog Dlg(pParent);
    Dlg.setWindowTitle(ZuQt(r.sCaption));
    auto* pLayout = new QVBoxLayout(&Dlg);
    auto Zeile = [&](const AnsiString& sText, const char* sName) {
        if (sText.IsEmpty())
            return;
        auto* p = new QLabel(ZuQt(sText).trimmed());
        p->setObjectName(sName);
        pLayout->addWidget(p);
    };
    // The picture of the program's folder, read bounded: a file that cannot be read (a pipe at its
    // name, one too large) shows no picture.
    QImage Bild;
    if (const AnsiString sBild = r.Field(DlgInfoExField::Picture); !sBild.IsEmpty())
        try
        {
            Bild = WinQt::BildAusDatei(NativePath(sBild), VclFileIo::TNameOf::Program);
        }
        catch (const EStreamError&)
        {
        }
    if (!Bild.isNull())
    {
        auto* p = new QLabel;
        p->setObjectName(DlgInfoExField::Picture);
        p->setPixmap(QPixmap::fromImage(Bild));
        pLayout->addWidget(p);
    }
    Zeile(r.sText, "Text");
    Zeile(r.Field(DlgInfoExField::Version), DlgInfoExField::Version);
    Zeile(r.Field(DlgInfoExField::InfoEx), DlgInfoExField::InfoEx);
    auto* pBox = new QDialogButtonBox;
    QPushButton* pOk = pBox->addButton(ZuQt(r.Field(DlgInfoExField::Ok)), QDialogButtonBox::AcceptRole);
    pOk->setDefault(true);
    QObject::connect(pBox, &QDialogButtonBox::accepted, &Dlg, &QDialog::accept);
    pLayout->addWidget(pBox);
    Dlg.exec();
    return IDOK;
}

// The language dialog: the prompt, the list of languages (the current one chosen), OK and Cancel.
int Sprache(TUserDialogRequest& r, QWidget* pParent)
{
    QDialog Dlg(pParent);
    Dlg.setObjectName("TDlgSpracheinstellung");
    Dlg.setWindowTitle(ZuQt(r.sCaption));
    auto* pLayout = new QVBoxLayout(&Dlg);
    pLayout->addWidget(new QLabel(ZuQt(r.Field(DlgSpracheField::Prompt))));
    auto* pListe = new QListWidget;
    pListe->setObjectName(DlgSpracheField::Sprachen);
    QString sNamen = ZuQt(r.Field(DlgSpracheField::Sprachen));
    sNamen.remove('\r');
    if (!sNamen.isEmpty())
        pListe->addItems(sNamen.split('\n'));
    pListe->setCurrentRow(StrToIntDef(r.Field(DlgSpracheField::Auswahl), -1));
    pLayout->addWidget(pListe);
    Knoepfe(Dlg, *pLayout, r, DlgSpracheField::Ok, DlgSpracheField::Abbrechen);
    if (Dlg.exec() != QDialog::Accepted)
        return IDCANCEL;
    r.SetField(DlgSpracheField::Auswahl, IntToStr(pListe->currentRow()));
    return IDOK;
}

} // namespace

// The print dialog: the system's printers (a PDF file among them) through Qt's print dialog; the job
// prints on the printer chosen.
static int Druckdialog(TUserDialogRequest& r, QWidget* pParent)
{
    auto* pAuftrag = dynamic_cast<NobexReport::TDruckAuftrag*>(r.pModel);
    if (pAuftrag == nullptr)
        return r.nDefaultAnswer;
    QPrinter Drucker(QPrinter::HighResolution);
    Drucker.setDocName(ZuQt(pAuftrag->Titel()));
    QPrintDialog Dlg(&Drucker, pParent);
    Dlg.setObjectName(NobexReport::TDruckAuftrag::pszDialogName);
    Dlg.setWindowTitle(ZuQt(r.sCaption));
    if (Dlg.exec() != QDialog::Accepted)
        return IDCANCEL;
    pAuftrag->Drucke(Drucker);
    return IDOK;
}

void RegistriereKavDialoge(WinQt::TQtDialogFace& Face)
{
    Face.RegisterCustomDialog(NobexReport::TDruckAuftrag::pszDialogName, Druckdialog);
    Face.RegisterCustomDialog("TDlgMyInputQuery", InputQuery);
    Face.RegisterCustomDialog("TDlgJumpToObj", JumpToObj);
    Face.RegisterCustomDialog("TDlgLinkToGrpAdr", Verbinden);
    Face.RegisterCustomDialog("TDlgLinkToInternpAdr", Verbinden);
    Face.RegisterCustomDialog("TDlgDarstellungZeilen", DarstellungZeilen);
    Face.RegisterCustomDialog("TFDlgSysText", SysText);
    Face.RegisterCustomDialog("TDlgInfoEx", InfoEx);
    Face.RegisterCustomDialog("TFDlgImport", Import);
    Face.RegisterCustomDialog(KavConfig::TFDlgImage::pszDialogName,
                              ModellZeichnung<KavConfig::TFDlgImage>(QSize(375, 484), Bilderliste, TRand::FestMinimierbar));
    RegistriereGrpAdrDialoge(Face);
    Face.RegisterCustomDialog("TDlgSpracheinstellung", Sprache);
    RegistriereGlobalParameterDialoge(Face);
    RegistriereOptionenDialog(Face);
}

} // namespace KavFenster
