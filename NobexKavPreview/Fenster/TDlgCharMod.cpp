/*
 * Runs a small dialog of fixed size in which the dots of one character are toggled with the mouse.
 * Two character objects start from the same words: the edit one takes the presses, and the preview
 * one is handed the edited words after each change. The paint boxes keep no picture; a paint event
 * lends its canvas to the matching character for one call. The starting words are kept so that a
 * discard can restore both, and the modified flag decides which result the OK button gives.
 */
#include "TDlgCharMod.h"

#include <QFrame>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <functional>

#include "QtText.h"
#include "TQtCanvas.h"
#include "TQtSchutz.h"
#include "TStringList.h"

namespace NobexKavPreviewFenster {

namespace {

// A paint box: its painting and its mouse presses go to the dialog's handlers.
class TPaintBox : public QWidget
{
public:
    TPaintBox(QWidget* pParent, TColor nHintergrund, std::function<void(TQtCanvas&)> fnPaint,
              std::function<void(int, int)> fnMausDruck = {})
        : QWidget(pParent), m_nHintergrund(nHintergrund), m_fnPaint(std::move(fnPaint)),
          m_fnMausDruck(std::move(fnMausDruck))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        // The ground is filled at each paint, since the handlers draw only the character and its
        // frame on top.
        Painter.fillRect(rect(), TQtCanvas::Farbe(m_nHintergrund));
        TQtCanvas Canvas(Painter, m_nHintergrund);
        WinQt::Schuetzen([&] { m_fnPaint(Canvas); });
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        // The press handler is optional: the preview box passes none, so a press on it does
        // nothing. The button is not looked at, so each one counts.
        if (m_fnMausDruck)
            WinQt::Schuetzen([&] { m_fnMausDruck(p.x(), p.y()); });
    }

private:
    TColor m_nHintergrund;
    std::function<void(TQtCanvas&)> m_fnPaint;
    std::function<void(int, int)> m_fnMausDruck;
};

constexpr TColor clBtnFace = 0xF0F0F0;

// pKind fills the client area of pHalter (its contents rectangle, which follows a new caption).
void Fuellen(QWidget* pHalter, QWidget* pKind)
{
    // Built with pHalter as its parent, the layout belongs to it and makes pKind its child. Zero
    // margins let pKind cover the whole contents rectangle.
    auto* pLayout = new QVBoxLayout(pHalter);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(pKind);
}

} // namespace

TDlgCharMod::TDlgCharMod(QWidget* pOwner, std::vector<unsigned long> vecWorte, const TStringList* pTexte)
    : QDialog(pOwner), m_vecWorteStart(std::move(vecWorte))
{
    setObjectName("DlgCharMod");
    setWindowTitle("Zeichen bearbeiten");
    setFixedSize(285, 166);
    setAutoFillBackground(true);
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, TQtCanvas::Farbe(clBtnFace));
    setPalette(Palette);

    // The paint boxes fill their holders' client areas: inside Panel3's two bevels (lowered outer,
    // raised inner: a groove) and inside GroupBox1's frame, below its caption, so both stay seen.
    auto* pPanel3 = new QFrame(this);
    pPanel3->setObjectName("Panel3");
    pPanel3->setGeometry(0, 0, 100, 166);
    pPanel3->setFrameStyle(QFrame::Box | QFrame::Sunken);
    pPanel3->setLineWidth(1);
    pPanel3->setMidLineWidth(0);
    pPanel3->setAutoFillBackground(true);
    QPalette Weiss = pPanel3->palette();
    Weiss.setColor(QPalette::Window, TQtCanvas::Farbe(NobexKavPreview::clWhite));
    pPanel3->setPalette(Weiss);
    // The handlers use m_pEdit and m_pVorschau, which are created further down. Paint and mouse
    // events come only once the dialog is shown, so both exist by then.
    PaintBoxEdit = new TPaintBox(
        pPanel3, NobexKavPreview::clWhite, [this](TQtCanvas& c) { PaintBoxEditPaint(c); },
        [this](int x, int y) { PaintBoxEditMouseDown(x, y); });
    PaintBoxEdit->setObjectName("PaintBoxEdit");
    Fuellen(pPanel3, PaintBoxEdit);

    GroupBox1 = new QGroupBox("Vorschau", this);
    GroupBox1->setObjectName("GroupBox1");
    GroupBox1->setGeometry(112, 32, 60, 100);
    PaintBoxShow = new TPaintBox(GroupBox1, clBtnFace, [this](TQtCanvas& c) { PaintBoxShowPaint(c); });
    PaintBoxShow->setObjectName("PaintBoxShow");
    Fuellen(GroupBox1, PaintBoxShow);

    auto* pPanel2 = new QWidget(this);
    pPanel2->setObjectName("Panel2");
    pPanel2->setGeometry(180, 0, 105, 166);
    BitBtn1 = new QPushButton("OK", pPanel2);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setGeometry(8, 48, 90, 25);
    BitBtn1->setDefault(true);
    // The OK kind and the abort kind of button carry their glyphs beside the caption.
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    ButtonVerwerfen = new QPushButton("Verwerfen", pPanel2);
    ButtonVerwerfen->setObjectName("ButtonVerwerfen");
    ButtonVerwerfen->setGeometry(8, 88, 90, 25);
    BitBtn2 = new QPushButton("Abbrechen", pPanel2);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setGeometry(8, 128, 90, 25);
    BitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(BitBtn1, &QPushButton::clicked, this, WinQt::Geschuetzt([this] { BitBtn1Click(); }));
    connect(ButtonVerwerfen, &QPushButton::clicked, this, WinQt::Geschuetzt([this] { ButtonVerwerfenClick(); }));
    connect(BitBtn2, &QPushButton::clicked, this, WinQt::Geschuetzt([this] { BitBtn2Click(); }));

    // Each character starts empty (no columns, no rows), then takes its values.
    m_pVorschau = std::make_unique<NobexKavPreview::TDispChar>(nullptr);
    m_pEdit = std::make_unique<NobexKavPreview::TDispCharEdit>(nullptr);
    // Both are filled from the member, as the parameter vecWorte was moved from in the initialiser
    // list.
    Einrichten(*m_pEdit, 10, 20, m_vecWorteStart);
    Einrichten(*m_pVorschau, 24, 30, m_vecWorteStart);

    // The highest index read here is 29, so the check for 31 entries covers each Get.
    if (pTexte != nullptr && pTexte->Count() >= 31)
    {
        setWindowTitle(WinQt::ZuQt(pTexte->Get(15)));
        BitBtn1->setText(WinQt::ZuQt(pTexte->Get(26)));
        BitBtn2->setText(WinQt::ZuQt(pTexte->Get(27)));
        ButtonVerwerfen->setText(WinQt::ZuQt(pTexte->Get(28)));
        GroupBox1->setTitle(WinQt::ZuQt(pTexte->Get(29)));
    }
}

TDlgCharMod::~TDlgCharMod() = default;

// Gives both characters the same 10 rows, 6 columns and zoom, so they differ only in where they
// stand in their paint box. The words go in last, when the size is set.
void TDlgCharMod::Einrichten(NobexKavPreview::TDispCharBasis& z, int nLeft, int nTop,
                             const std::vector<unsigned long>& vecWorte)
{
    z.SetCountCol(0);
    z.SetCountRow(0);
    z.SetOffsetLeft(nLeft);
    z.SetOffsetTop(nTop);
    z.SetHorizontal(false);
    z.SetZoom(2);
    z.SetColor(NobexKavPreview::clBlack);
    z.SetCountRow(10);
    z.SetCountCol(6);
    z.SetData(vecWorte);
}

std::vector<unsigned long> TDlgCharMod::GetWorte() const
{
    return m_pEdit->GetData();
}

void TDlgCharMod::PaintBoxEditPaint(TQtCanvas& Canvas)
{
    // The canvas lives only as long as the paint event, so the character holds the pointer just
    // for this call and is set back to null at the end.
    m_pEdit->SetCanvas(&Canvas);
    TRect r = m_pEdit->GetRect();
    // The frame stands off from the character by 2 at the left and top and by 5 at the right and
    // bottom: a rectangle from 10 to 40 is framed from 8 to 45.
    r.Left -= 2;
    r.Top -= 2;
    r.Right += 5;
    r.Bottom += 5;
    Canvas.Rectangle(r);
    // Set after the frame is drawn, so that silver applies to the character's dots and not to the
    // frame.
    Canvas.SetBrushColor(NobexKavPreview::clSilver);
    m_pEdit->Paint();
    m_pEdit->SetCanvas(nullptr);
}

void TDlgCharMod::PaintBoxShowPaint(TQtCanvas& Canvas)
{
    m_pVorschau->SetCanvas(&Canvas);
    m_pVorschau->Paint();
    m_pVorschau->SetCanvas(nullptr);
}

void TDlgCharMod::PaintBoxEditMouseDown(int x, int y)
{
    // When ChangePixel reports no change, the flag, the preview and both pictures stay as they
    // are.
    if (!m_pEdit->ChangePixel(x, y))
        return;
    m_bModified = true;
    m_pVorschau->SetData(m_pEdit->GetData());
    PaintBoxShow->update();
    PaintBoxEdit->update();
}

void TDlgCharMod::ButtonVerwerfenClick()
{
    m_pVorschau->SetData(m_vecWorteStart);
    m_pEdit->SetData(m_vecWorteStart);
    PaintBoxShow->update();
    PaintBoxEdit->update();
    // With the flag down again, OK returns ncCancel and the caller takes over nothing, unless
    // another dot is toggled first.
    m_bModified = false;
}

void TDlgCharMod::BitBtn1Click()
{
    done(m_bModified ? ncOk : ncCancel);
}

void TDlgCharMod::BitBtn2Click()
{
    done(ncAbort);
}

// QDialog brings Escape and the close box here. Its own version would end with 0, which is none of
// this dialog's three results.
void TDlgCharMod::reject()
{
    done(ncCancel);
}

} // namespace NobexKavPreviewFenster
