/*
 * Builds the options dialog by hand over its model and runs a separate colour dialog on plain
 * request fields. In the options dialog each bound control leaves a function in one shared list
 * that copies the model into the control. A user's action takes the opposite way: the value is
 * stored in the model, the model's handler runs, and usually the whole list is run again, so that
 * side effects on other controls become visible. The signals used for input come from the user's
 * actions, which keeps this refresh from calling the handlers again.
 */
#include "TOptionenDialogQt.h"

#include "MessageBox.h"
#include "QtFarbe.h"
#include "QtText.h"
#include "TQtSchutz.h"
#include "SysUtils.h"
#include "TDlgOptionen.h"
#include "TModellZeichnung.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

#include <functional>
#include <vector>

namespace KavFenster {

namespace {

using KavConfig::TDlgOptionen;
using WinQt::VonQt;
using WinQt::ZuQt;

// Runs fn on one kind of event of the watched widget (entering a field, a click on a label).
class TEreignisFilter : public QObject
{
public:
    TEreignisFilter(QObject* pParent, QEvent::Type eTyp, std::function<void()> fn)
        : QObject(pParent), m_eTyp(eTyp), m_fn(std::move(fn))
    {
    }

protected:
    bool eventFilter(QObject* pObjekt, QEvent* pEvent) override
    {
        // A disabled widget still passes its events through here, so the check keeps a greyed
        // control from starting its action. The event itself is then handled as usual, because the
        // base class returns false.
        if (pEvent->type() == m_eTyp && pObjekt->isWidgetType() && static_cast<QWidget*>(pObjekt)->isEnabled())
            WinQt::Schuetzen(m_fn);
        return QObject::eventFilter(pObjekt, pEvent);
    }

private:
    QEvent::Type m_eTyp;
    std::function<void()> m_fn;
};

int Optionen(TUserDialogRequest& r, TDlgOptionen& M, QDialog& Dlg)
{
    // The handlers below keep references to the model and to locals of this function, such as
    // Alles and nErgebnis. They are therefore valid only until it returns, and exec holds it open
    // while the user works.
    Dlg.setObjectName(TDlgOptionen::pszDialogName);
    // Filled while the controls are built and run in that order by Alles. A control that shows
    // model state needs an entry here, or it stays as it was created.
    std::vector<std::function<void()>> Zeigen;
    const auto Alles = [&] {
        for (const auto& f : Zeigen)
            f();
    };
    const auto Text = [&](const char* s) { return ZuQt(r.Field(s)); };
    const auto Box = [&](QLayout* pIn, const char* sName, bool& bWert, std::function<void()> fnClick) {
        auto* p = new QCheckBox(Text(sName));
        p->setObjectName(sName);
        pIn->addWidget(p);
        // The box gets its first state from this entry too, not at creation. setChecked does not
        // emit clicked, so a refresh never looks like a click of the user.
        Zeigen.push_back([p, &bWert] { p->setChecked(bWert); });
        // The flag is stored before fnClick runs, so the model's handler already finds the new
        // state. An empty fnClick means that storing the flag is all there is to do.
        QObject::connect(p, &QCheckBox::clicked, WinQt::Geschuetzt([&bWert, fnClick, &Alles](bool b) {
            bWert = b;
            if (fnClick)
                fnClick();
            Alles();
        }));
        return p;
    };
    // A number field: its text goes into the model when the field is left (or, with bJedeAenderung,
    // on every change the user makes), then fnEnde; entering it runs fnEnter. The label beside it is
    // greyed with it.
    const auto Feld = [&](QLayout* pIn, const char* sName, AnsiString& sWert, std::function<void()> fnEnde,
                          const bool* pEnabled, QLabel* pLabel = nullptr, bool bJedeAenderung = false,
                          std::function<void()> fnEnter = {}) {
        auto* p = new QLineEdit;
        p->setObjectName(sName);
        pIn->addWidget(p);
        Zeigen.push_back([p, &sWert, pEnabled, pLabel] {
            // setText puts the cursor at the end of the field. With a field taken on every
            // keystroke, writing back an equal text would make the cursor jump while the user
            // types in the middle.
            if (p->text() != ZuQt(sWert))
                p->setText(ZuQt(sWert));
            // Without pEnabled the field keeps its enabled state, and so does a label passed with
            // it.
            if (pEnabled)
                p->setEnabled(*pEnabled);
            if (pEnabled && pLabel)
                pLabel->setEnabled(*pEnabled);
        });
        // fnEnde gets no argument, so the text has to be in the model before it runs. The refresh
        // afterwards shows what the handler left there, so a text it replaces changes in the field
        // as well.
        const auto Uebernehmen = [p, &sWert, fnEnde, &Alles] {
            sWert = VonQt(p->text());
            fnEnde();
            Alles();
        };
        // textEdited reports only the user's typing, not setText, so the refresh does not call
        // this again. editingFinished comes when Enter is pressed or the field loses the focus.
        if (bJedeAenderung)
            QObject::connect(p, &QLineEdit::textEdited, WinQt::Geschuetzt(Uebernehmen));
        else
            QObject::connect(p, &QLineEdit::editingFinished, WinQt::Geschuetzt(Uebernehmen));
        // The filter is a child of the field and is deleted with it.
        if (fnEnter)
            p->installEventFilter(new TEreignisFilter(p, QEvent::FocusIn, fnEnter));
        return p;
    };
    // An up-down beside a field: its arrows move the position by one within nMin to nMax.
    const auto UpDown = [&](QLayout* pIn, const char* sName, int& nPosition, int nMin, int nMax,
                            std::function<void(int)> fnChanging, const bool* pEnabled) {
        auto* pUpDown = new QWidget;
        pUpDown->setObjectName(sName);
        auto* pPfeile = new QVBoxLayout(pUpDown);
        pPfeile->setContentsMargins(0, 0, 0, 0);
        pPfeile->setSpacing(0);
        for (const auto& [ePfeil, nSchritt, pszName] :
             {std::tuple{Qt::UpArrow, 1, "Up"}, std::tuple{Qt::DownArrow, -1, "Down"}})
        {
            auto* pPfeil = new QToolButton;
            pPfeil->setObjectName(QString(sName) + pszName);
            pPfeil->setArrowType(ePfeil);
            // Holding an arrow down repeats clicked, so each repeat makes one more step.
            pPfeil->setAutoRepeat(true);
            pPfeil->setFixedSize(16, 11);
            pPfeile->addWidget(pPfeil);
            // A copy of the structured binding, which a lambda cannot capture before C++20. The
            // copies e and fnKlick further down serve the same end.
            const int n = nSchritt;
            QObject::connect(pPfeil, &QToolButton::clicked,
                             WinQt::Geschuetzt([&nPosition, n, nMin, nMax, fnChanging, &Alles] {
                                 // nPosition is not written here; fnChanging has to take the new
                                 // value over. At 60 with a range of 1 to 60, Up clamps 61 to 60
                                 // and no call follows. From 0, Down clamps -1 to 1, so even that
                                 // arrow brings a position below the range up into it.
                                 const int nNeu = std::clamp(nPosition + n, nMin, nMax);
                                 if (nNeu != nPosition)
                                     fnChanging(nNeu);
                                 Alles();
                             }));
        }
        pIn->addWidget(pUpDown);
        if (pEnabled)
            Zeigen.push_back([pUpDown, pEnabled] { pUpDown->setEnabled(*pEnabled); });
        return pUpDown;
    };
    const auto Beschriftung = [&](QLayout* pIn, const char* sName) {
        auto* p = new QLabel(Text(sName));
        p->setObjectName(sName);
        pIn->addWidget(p);
        return p;
    };
    const auto Knopf = [&](QLayout* pIn, const char* sName, std::function<void()> fn) {
        auto* p = new QPushButton(Text(sName));
        p->setObjectName(sName);
        // In a QDialog push buttons are auto-default, and Enter in a number field would click one
        // of them. Switched off, Enter only finishes the field.
        p->setAutoDefault(false);
        pIn->addWidget(p);
        // The refresh runs after fn even when fn has closed the dialog. This works because accept
        // and reject only hide it and end exec, while the controls still exist.
        QObject::connect(p, &QPushButton::clicked, WinQt::Geschuetzt([fn, &Alles] {
            fn();
            Alles();
        }));
        return p;
    };

    auto* pLayout = new QVBoxLayout(&Dlg);
    auto* pSeiten = new QTabWidget;
    pSeiten->setObjectName("PageControl");
    pLayout->addWidget(pSeiten);

    // Tabelle.
    auto* pTabelle = new QWidget;
    auto* pT = new QVBoxLayout(pTabelle);
    auto* pSpalten = new QGroupBox(Text("GroupSpalten"));
    auto* pS = new QHBoxLayout(pSpalten);
    Box(pS, "CBGridAutoSize", M.bCBGridAutoSize, [&] { M.CBGridAutoSizeClick(); });
    QLabel* pBreite = Beschriftung(pS, "LabelGridColDefSize");
    Feld(pS, "EditGridColDefSize", M.sEditGridColDefSize, [&] { M.EditGridColDefSizeExit(); },
         &M.bEditGridColDefSizeEnabled, pBreite, false, [&] { M.EditGridColDefSizeEnter(); });
    pT->addWidget(pSpalten);
    auto* pFarben = new QGroupBox(Text("GroupFarben"));
    auto* pF = new QGridLayout(pFarben);
    const std::pair<const char*, TDlgOptionen::TFarbe> aFarben[] = {
        {"ColorGridCommon", TDlgOptionen::fbGridCommon},
        {"ColorGridCell", TDlgOptionen::fbGridCell},
        {"ColorGridTitle", TDlgOptionen::fbGridTitle},
        {"ColorGridCellReadOnly", TDlgOptionen::fbGridCellReadOnly}};
    int nZeile = 0;
    for (const auto& [sName, eFarbe] : aFarben)
    {
        // One name yields the keys of a row: "ColorGridCell" gives "LabelColorGridCell" for the
        // label's text and object name, and "EditColorGridCell" for the swatch.
        const std::string sLabel = std::string("Label") + sName;
        auto* pLabel = new QLabel(Text(sLabel.c_str()));
        pLabel->setObjectName(QString::fromStdString(sLabel));
        pF->addWidget(pLabel, nZeile, 0);
        // The swatch: a small read-only field filled with its colour.
        auto* pMuster = new QLineEdit;
        pMuster->setObjectName(QString("Edit") + sName);
        pMuster->setReadOnly(true);
        // Tab skips the swatch, but mouse events still reach it and with them the filter for the
        // double-click.
        pMuster->setFocusPolicy(Qt::NoFocus);
        pMuster->setFixedSize(60, 20);
        pF->addWidget(pMuster, nZeile++, 1);
        const TDlgOptionen::TFarbe e = eFarbe;
        // The colour is worked out anew at each refresh, so a choice made in the colour dialog
        // shows as soon as EditColorDblClick has returned.
        Zeigen.push_back([pMuster, &M, e] {
            const QColor c = WinQt::ZuQtFarbe(static_cast<std::uint32_t>(M.Farbe(e)), pMuster->palette());
            pMuster->setStyleSheet(QString("background-color: %1; border: 1px solid gray;").arg(c.name()));
        });
        const auto Farbwahl = [&M, e, &Alles] {
            M.EditColorDblClick(e);
            Alles();
        };
        // A double-click on the swatch or a click on its label opens the colour dialog.
        pMuster->installEventFilter(new TEreignisFilter(pMuster, QEvent::MouseButtonDblClick, Farbwahl));
        pLabel->installEventFilter(new TEreignisFilter(pLabel, QEvent::MouseButtonRelease, Farbwahl));
    }
    auto* pLinien = new QHBoxLayout;
    Box(pLinien, "CBGridLine", M.bCBGridLine, [&] { M.CBGridLineClick(); });
    Knopf(pLinien, "ButtonColorPreview", [&] { M.ButtonColorPreviewClick(); });
    // nZeile is 4 after the four colours, so this line lies under them and spans the label and
    // swatch columns.
    pF->addLayout(pLinien, nZeile, 0, 1, 2);
    pT->addWidget(pFarben);
    auto* pAuto = new QGroupBox(Text("GroupAutoCell"));
    auto* pA = new QHBoxLayout(pAuto);
    Box(pA, "CheckBoxAutoCell", M.bCheckBoxAutoCell, [&] { M.CheckBoxAutoCellClick(); });
    QLabel* pZeile = Beschriftung(pA, "LabelAutoCellRow");
    Feld(pA, "EditAutoCellRow", M.sEditAutoCellRow, [&] { M.EditAutoCellRowExit(); }, &M.bEditAutoCellRowEnabled,
         pZeile);
    pT->addWidget(pAuto);
    auto* pGlobal = new QGroupBox(Text("GroupGlobalParameter"));
    auto* pG = new QHBoxLayout(pGlobal);
    Box(pG, "CBShowGlobalParameterTag", M.bCBShowGlobalParameterTag, [&] { M.CBShowGlobalParameterTagClick(); });
    pGlobal->setVisible(M.bGlobalParameterVisible);
    pT->addWidget(pGlobal);
    pT->addStretch();
    pSeiten->addTab(pTabelle, Text("TabTabelle"));

    // Optionen.
    auto* pOptionen = new QWidget;
    auto* pO = new QVBoxLayout(pOptionen);
    // An interval: its box, the field (taken on every change), the up-down and the label "Minuten",
    // the last three greyed with pEnabled when given.
    const auto Intervall = [&](const char* sBox, bool& bWert, std::function<void()> fnClick, const char* sFeld,
                               AnsiString& sWert, std::function<void()> fnChange, const char* sUpDown,
                               int& nPosition, int nMax, std::function<void(int)> fnChanging, const bool* pEnabled) {
        auto* pZeile = new QHBoxLayout;
        Box(pZeile, sBox, bWert, fnClick);
        // Created before the field because Feld needs it for greying, but added to the layout
        // after the up-down, where it is to be read.
        auto* pMinuten = new QLabel(Text("LabelAutoSave"));
        // The last argument takes the text over at each keystroke; fnChange thus also sees
        // unfinished input such as an empty field.
        Feld(pZeile, sFeld, sWert, fnChange, pEnabled, pMinuten, true);
        UpDown(pZeile, sUpDown, nPosition, 1, nMax, fnChanging, pEnabled);
        pZeile->addWidget(pMinuten);
        pZeile->addStretch();
        pO->addLayout(pZeile);
    };
    // The null pointer leaves this field and its arrows enabled whatever the box says. The preview
    // interval below instead follows bEditAutoUpdateEnabled, and its arrows reach 100 instead of
    // 60.
    Intervall("CBAutoSave", M.bCBAutoSave, [&] { M.CBAutoSaveClick(); }, "EditAutoSave", M.sEditAutoSave,
              [&] { M.EditAutoSaveChange(); }, "UpDownAutoSave", M.nUpDownAutoSave, 60,
              [&](int n) { M.UpDownAutoSaveChanging(n); }, nullptr);
    Intervall("CBPreviewAutoUpdate", M.bCBPreviewAutoUpdate, [&] { M.CBPreviewAutoUpdateClick(); }, "EditAutoUpdate",
              M.sEditAutoUpdate, [&] { M.EditAutoUpdateChange(); }, "UpDownAutoUpdate", M.nUpDownAutoUpdate, 100,
              [&](int n) { M.UpDownAutoUpdateChanging(n); }, &M.bEditAutoUpdateEnabled);
    auto* pPruefen = new QHBoxLayout;
    pPruefen->addWidget(new QLabel(Text("LabelDBCheck")));
    Knopf(pPruefen, "ButtonDBCheck", [&] { M.ButtonDBCheckClick(); });
    pPruefen->addStretch();
    pO->addLayout(pPruefen);
    // The data module's debug actions, in its debug mode only.
    if (M.bDebugVisible)
        for (const auto& [pszLabel, pszKnopf, fn] :
             {std::tuple{"LabelCheckDs", "ButtonCheckDs", &TDlgOptionen::ButtonCheckDsClick},
              std::tuple{"LabelDefragMemory", "ButtonDefragMemory", &TDlgOptionen::ButtonDefragMemoryClick}})
        {
            auto* pDebug = new QHBoxLayout;
            Beschriftung(pDebug, pszLabel);
            const auto fnKlick = fn;
            // fnKlick is a pointer to a member function, so one loop body serves both rows and the
            // call needs M as its object.
            Knopf(pDebug, pszKnopf, [&M, fnKlick] { (M.*fnKlick)(); });
            pDebug->addStretch();
            pO->addLayout(pDebug);
        }
    auto* pDisplay = new QGroupBox(Text("GroupDisplay"));
    auto* pD = new QVBoxLayout(pDisplay);
    Box(pD, "CheckBoxZuweisung", M.bCheckBoxZuweisung, {});
    auto* pListe = new QComboBox;
    pListe->setObjectName("ComboBoxZuweisung");
    for (const AnsiString& s : M.ComboBoxZuweisungItems)
        pListe->addItem(ZuQt(s));
    pD->addWidget(pListe);
    Zeigen.push_back([pListe, &M] { pListe->setCurrentIndex(M.nComboBoxZuweisung); });
    // activated comes only from the user's choice, not from setCurrentIndex. The index goes
    // straight into the model; no handler and no refresh follow.
    QObject::connect(pListe, &QComboBox::activated, WinQt::Geschuetzt([&M](int n) { M.nComboBoxZuweisung = n; }));
    pO->addWidget(pDisplay);
    pO->addStretch();
    pSeiten->addTab(pOptionen, Text("TabOptionen"));

    // Hardware.
    auto* pHardware = new QWidget;
    auto* pH = new QVBoxLayout(pHardware);
    auto* pDownload = new QGroupBox(Text("GroupDownload"));
    auto* pDl = new QVBoxLayout(pDownload);
    auto* pWdh = new QHBoxLayout;
    pWdh->addWidget(new QLabel(Text("LabelRepeat")));
    Feld(pWdh, "EditRepeat", M.sEditRepeat, [&] { M.EditRepeatExit(); }, nullptr);
    pWdh->addStretch();
    pDl->addLayout(pWdh);
    Box(pDl, "CheckBoxModuleVerlernen", M.bCheckBoxModuleVerlernen, {});
    Box(pDl, "CheckBoxAllTransfer", M.bCheckBoxAllTransfer, {});
    Box(pDl, "CheckBoxFirmware", M.bCheckBoxFirmware, {});
    Box(pDl, "CheckBoxModule", M.bCheckBoxModule, {});
    pH->addWidget(pDownload);
    auto* pReset = new QHBoxLayout;
    Knopf(pReset, "ButtonDefault", [&] { M.ButtonDefaultClick(); });
    pReset->addStretch();
    pH->addLayout(pReset);
    pH->addStretch();
    pSeiten->addTab(pHardware, Text("TabHardware"));
    // Connected only after the pages are added: the first addTab emits currentChanged(0), which
    // would overwrite a remembered nPage of 2 before setCurrentIndex reads it below.
    QObject::connect(pSeiten, &QTabWidget::currentChanged, WinQt::Geschuetzt([&M](int n) { M.nPage = n; }));

    // OK, Cancel, Help (disabled).
    auto* pUnten = new QHBoxLayout;
    pUnten->addStretch();
    // The answer when neither button is used: closing by the title bar or Escape ends exec without
    // BtnCancelClick.
    int nErgebnis = TDlgOptionen::mrCancel;
    Knopf(pUnten, "BtnOk", [&] {
        // The dialog's answer is what PressOk returns, not the result of exec. An exception from
        // PressOk skips accept.
        nErgebnis = M.PressOk();
        Dlg.accept();
    });
    Knopf(pUnten, "BtnCancel", [&] {
        nErgebnis = M.BtnCancelClick();
        Dlg.reject();
    });
    Knopf(pUnten, "BtnHelp", [] {})->setEnabled(false);
    pLayout->addLayout(pUnten);

    // The first fill, needed before exec because the controls were created without their values.
    Alles();
    pSeiten->setCurrentIndex(M.nPage);
    Dlg.exec();
    return nErgebnis;
}

// The colour dialog: QColorDialog over the colour value of "Color" and the custom colours.
int Farbdialog(TUserDialogRequest& r, QWidget* pParent)
{
    QColorDialog Dlg(pParent);
    Dlg.setObjectName("TColorDialog");
    Dlg.setOption(QColorDialog::DontUseNativeDialog);
    int nBenutzer = 0;
    // Each line reads as name=hex digits. Lines without '=', with nothing before it or with no
    // valid number are skipped and use up no slot, so the colours that remain move up.
    for (const QString& s : ZuQt(r.Field("CustomColors")).split('\n'))
    {
        const int nGleich = static_cast<int>(s.indexOf('='));
        bool bOk = false;
        const unsigned n = s.mid(nGleich + 1).toUInt(&bOk, 16);
        // Custom colours are static in QColorDialog and so shared by its dialogs in the program.
        // Entries beyond customCount are dropped.
        if (nGleich > 0 && bOk && nBenutzer < QColorDialog::customCount())
            QColorDialog::setCustomColor(nBenutzer++, WinQt::ZuQtFarbe(n, Dlg.palette()));
    }
    // The field holds a decimal number; a text that is none counts as 0.
    Dlg.setCurrentColor(WinQt::ZuQtFarbe(static_cast<std::uint32_t>(StrToIntDef(r.Field("Color"), 0)), Dlg.palette()));
    // On cancel the field "Color" keeps its old value.
    if (Dlg.exec() != QDialog::Accepted)
        return IDCANCEL;
    const QColor c = Dlg.selectedColor();
    // Red goes into the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
    r.SetField("Color", IntToStr(c.red() | (c.green() << 8) | (c.blue() << 16)));
    return IDOK;
}

} // namespace

void RegistriereOptionenDialog(WinQt::TQtDialogFace& Face)
{
    Face.RegisterCustomDialog(TDlgOptionen::pszDialogName,
                              ModellZeichnung<TDlgOptionen>(QSize(583, 463), Optionen, TRand::Fest));
    // Registered without ModellZeichnung because Farbdialog works on request fields alone; that
    // frame would answer the default answer for a request without a model.
    Face.RegisterCustomDialog(TDlgOptionen::pszColorDialogName, Farbdialog);
}

} // namespace KavFenster
