#include "TKavDialogeQt.h"

#include "DlgSprache.h"
#include "MessageBox.h"
#include "NobexDialogs.h"
#include "Paths.h"
#include "QtText.h"
#include "SysUtils.h"
#include "TGlobalParameterDialogeQt.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace KavFenster {

using WinQt::VonQt;
using WinQt::ZuQt;

namespace {

constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// OK and Cancel with the request's captions; OK is the default button (Enter presses it).
QPushButton* Knoepfe(QDialog& Dlg, QBoxLayout& Layout, const TUserDialogRequest& r, const char* sOk,
                     const char* sAbbrechen)
{
    auto* pBox = new QDialogButtonBox;
    QPushButton* pOk = pBox->addButton(ZuQt(r.Field(sOk)), QDialogButtonBox::AcceptRole);
    pBox->addButton(ZuQt(r.Field(sAbbrechen)), QDialogButtonBox::RejectRole);
    pOk->setDefault(true);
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

int InputQuery(TUserDialogRequest& r, QWidget* pParent)
{
    QDialog Dlg(pParent);
    Dlg.setWindowTitle(ZuQt(r.sCaption));
    auto* pLayout = new QVBoxLayout(&Dlg);
    pLayout->addWidget(new QLabel(ZuQt(r.Field("LabelText"))));
    QLineEdit* pEdit = Feld(r, "EditText");
    pEdit->setMinimumWidth(257);
    pLayout->addWidget(pEdit);
    QPushButton* pOk = Knoepfe(Dlg, *pLayout, r, "btnOk", "btnCancel");
    const bool bLeerErlaubt = r.Field("AllowEmpty") == "1";
    auto Pruefe = [=] { pOk->setEnabled(bLeerErlaubt || !pEdit->text().trimmed().isEmpty()); };
    QObject::connect(pEdit, &QLineEdit::textChanged, &Dlg, Pruefe);
    Pruefe();
    const int n = Ergebnis(Dlg);
    r.SetField("EditText", VonQt(pEdit->text()));
    return n;
}

int JumpToObj(TUserDialogRequest& r, QWidget* pParent)
{
    QDialog Dlg(pParent);
    Dlg.setWindowTitle(ZuQt(r.sCaption));
    auto* pLayout = new QVBoxLayout(&Dlg);
    auto* pForm = new QFormLayout;
    QLineEdit* pEdit = Feld(r, "EditObjNr");
    pForm->addRow(ZuQt(r.Field("Label1")), pEdit);
    pLayout->addLayout(pForm);
    Knoepfe(Dlg, *pLayout, r, "ButtonOk", "ButtonCancel");
    pEdit->setFocus();
    const int n = Ergebnis(Dlg);
    r.SetField("EditObjNr", VonQt(pEdit->text()));
    return n;
}

// Both link dialogs: info, the address (with "int/" in front for internal groups) and the name.
int Verbinden(TUserDialogRequest& r, QWidget* pParent)
{
    QDialog Dlg(pParent);
    Dlg.setWindowTitle(ZuQt(r.sCaption));
    auto* pLayout = new QVBoxLayout(&Dlg);
    pLayout->addWidget(new QLabel(ZuQt(r.Field("LabelInfo"))));
    auto* pGitter = new QGridLayout;
    QLineEdit* pAdresse = Feld(r, "EditGrpAdr");
    QLineEdit* pName = Feld(r, "EditGrpAdrName");
    // Typing takes only the filter's characters; pasted text is checked by the dialog class.
    const QString sFilter = QRegularExpression::escape(ZuQt(r.Field("KeyFilter")));
    pAdresse->setValidator(new QRegularExpressionValidator(QRegularExpression("[" + sFilter + "]*"), pAdresse));
    pName->setMinimumWidth(165);
    pGitter->addWidget(new QLabel(ZuQt(r.Field("LabelAdresse"))), 0, 0);
    int nSpalte = 1;
    if (!r.Field("LabelInt").IsEmpty())
    {
        auto* pInt = new QLabel(ZuQt(r.Field("LabelInt")));
        pInt->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pGitter->addWidget(pInt, 0, nSpalte++);
    }
    pGitter->addWidget(pAdresse, 0, nSpalte);
    pGitter->addWidget(new QLabel(ZuQt(r.Field("LabelName"))), 1, 0);
    pGitter->addWidget(pName, 1, 1, 1, nSpalte);
    pLayout->addLayout(pGitter);
    Knoepfe(Dlg, *pLayout, r, "BtnOk", "BtnAbbrechen");
    pName->setFocus();
    const int n = Ergebnis(Dlg);
    r.SetField("EditGrpAdr", VonQt(pAdresse->text()));
    r.SetField("EditGrpAdrName", VonQt(pName->text()));
    return n;
}

int DarstellungZeilen(TUserDialogRequest& r, QWidget* pParent)
{
    QDialog Dlg(pParent);
    Dlg.setWindowTitle(ZuQt(r.sCaption));
    auto* pLayout = new QVBoxLayout(&Dlg);
    QButtonGroup Gruppe;
    const int nWahl = StrToIntDef(r.Field("Darstellung"), 0);
    for (int i = 0; i < 6; ++i)
    {
        auto* p = new QRadioButton(ZuQt(r.Field("RbtnDarstellung" + IntToStr(i + 1))));
        p->setObjectName(ZuQt("RbtnDarstellung" + IntToStr(i + 1)));
        p->setChecked(i == nWahl);
        Gruppe.addButton(p, i);
        pLayout->addWidget(p);
    }
    Knoepfe(Dlg, *pLayout, r, "BtnOk", "BtnAbbrechen");
    const int n = Ergebnis(Dlg);
    r.SetField("Darstellung", IntToStr(Gruppe.checkedId()));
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
        QObject::connect(p, &QPushButton::clicked, &Dlg, [&, nModal] {
            nErgebnis = nModal;
            Dlg.done(nModal);
        });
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
    if (const AnsiString sBild = r.Field(DlgInfoExField::Picture); !sBild.IsEmpty())
        if (QPixmap Bild(QString::fromStdString(NativePath(sBild))); !Bild.isNull())
        {
            auto* p = new QLabel;
            p->setObjectName(DlgInfoExField::Picture);
            p->setPixmap(Bild);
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

void RegistriereKavDialoge(WinQt::TQtDialogFace& Face)
{
    Face.RegisterCustomDialog("TDlgMyInputQuery", InputQuery);
    Face.RegisterCustomDialog("TDlgJumpToObj", JumpToObj);
    Face.RegisterCustomDialog("TDlgLinkToGrpAdr", Verbinden);
    Face.RegisterCustomDialog("TDlgLinkToInternpAdr", Verbinden);
    Face.RegisterCustomDialog("TDlgDarstellungZeilen", DarstellungZeilen);
    Face.RegisterCustomDialog("TFDlgSysText", SysText);
    Face.RegisterCustomDialog("TDlgInfoEx", InfoEx);
    Face.RegisterCustomDialog("TDlgSpracheinstellung", Sprache);
    RegistriereGlobalParameterDialoge(Face);
}

} // namespace KavFenster
