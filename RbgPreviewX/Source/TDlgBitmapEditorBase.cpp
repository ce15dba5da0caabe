/*
 * Builds the editor's widgets and layouts in code and leaves their behaviour to the derived class,
 * which fills m_pFrame and connects the buttons. The constructor creates everything without texts,
 * then calls languageChange for titles, zoom steps, shortcuts and tips, and sizes the window last.
 * A later change of language comes in through changeEvent and runs the same text step again, this
 * time through the virtual call, so a derived class can add its own work.
 */
#include "TDlgBitmapEditorBase.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace RbgPreviewX {

namespace {
// The buttons' icons: a short sign drawn on a 16 x 16 picture.
QIcon Symbol(const QString& sZeichen)
{
    QPixmap pm(16, 16);
    // A new pixmap has undefined content, so it is cleared before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont f = p.font();
    // The size counts UTF-16 units: a single sign such as "O" is drawn 13 pixels high, two or more
    // at 8 so that they fit the 16 pixel width.
    f.setPixelSize(sZeichen.size() > 1 ? 8 : 13);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, sZeichen);
    return QIcon(pm);
}

// A button made with bUmschalter true stays down when clicked, which the exclusive groups of tools
// and pixel modes rely on. The parent owns the button.
QToolButton* Knopf(QWidget* pEltern, const char* pName, const QString& sZeichen, bool bUmschalter)
{
    auto* p = new QToolButton(pEltern);
    p->setObjectName(pName);
    p->setAutoRaise(true);
    p->setMouseTracking(true);
    p->setIcon(Symbol(sZeichen));
    p->setCheckable(bUmschalter);
    return p;
}
} // namespace

TDlgBitmapEditorBase::TDlgBitmapEditorBase(QWidget* pParent, const char* pName, bool bModal, Qt::WindowFlags fl)
    : QDialog(pParent, fl)
{
    setObjectName(pName ? pName : "TDlgBitmapEditorBase");
    setModal(bModal);
    setSizeGripEnabled(true);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(11, 11, 11, 11);
    pLayout->setSpacing(6);

    auto* pZeile12 = new QHBoxLayout;
    pZeile12->setObjectName("layout12");
    pZeile12->setSpacing(6);
    auto* pWerkzeuge = new QHBoxLayout;
    pWerkzeuge->setObjectName("layout11");
    pWerkzeuge->setSpacing(2);
    m_pTbOpen = Knopf(this, "m_pTbOpen", "O", false);
    m_pTbUndo = Knopf(this, "m_pTbUndo", QString(QChar(0x21B6)), false);
    m_pTbRedo = Knopf(this, "m_pTbRedo", QString(QChar(0x21B7)), false);
    m_pTbCut = Knopf(this, "m_pTbCut", "X", false);
    m_pTbCopy = Knopf(this, "m_pTbCopy", "C", false);
    m_pTbPaste = Knopf(this, "m_pTbPaste", "V", false);
    pWerkzeuge->addWidget(m_pTbOpen);
    pWerkzeuge->addSpacing(8);
    pWerkzeuge->addWidget(m_pTbUndo);
    pWerkzeuge->addWidget(m_pTbRedo);
    pWerkzeuge->addSpacing(8);
    pWerkzeuge->addWidget(m_pTbCut);
    pWerkzeuge->addWidget(m_pTbCopy);
    pWerkzeuge->addWidget(m_pTbPaste);
    pZeile12->addLayout(pWerkzeuge);
    pZeile12->addStretch();
    textLabel1 = new QLabel(this);
    textLabel1->setObjectName("textLabel1");
    textLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pZeile12->addWidget(textLabel1);
    m_pCmbZoom = new QComboBox(this);
    m_pCmbZoom->setObjectName("m_pCmbZoom");
    m_pCmbZoom->setEditable(true);
    // Text typed and confirmed with Enter is not added to the list of steps.
    m_pCmbZoom->setInsertPolicy(QComboBox::NoInsert);
    pZeile12->addWidget(m_pCmbZoom);
    pLayout->addLayout(pZeile12);

    auto* pZeile10 = new QHBoxLayout;
    pZeile10->setObjectName("layout10");
    auto* pSpalte = new QVBoxLayout;
    pSpalte->setObjectName("layout9");
    pSpalte->setSpacing(2);
    // One stretch stands above the tools and one between tools and pixel modes, so the modes stay
    // at the bottom even when the tools are hidden.
    pSpalte->addStretch();
    m_pTbSelect = Knopf(this, "m_pTbSelect", "S", true);
    m_pTbFreehand = Knopf(this, "m_pTbFreehand", "P", true);
    m_pTbLine = Knopf(this, "m_pTbLine", "/", true);
    m_pTbRectangle = Knopf(this, "m_pTbRectangle", QString(QChar(0x25A1)), true);
    m_pTbEllipse = Knopf(this, "m_pTbEllipse", QString(QChar(0x25CB)), true);
    m_pTbFill = Knopf(this, "m_pTbFill", "F", true);
    for (QToolButton* p : {m_pTbSelect, m_pTbFreehand, m_pTbLine, m_pTbRectangle, m_pTbEllipse, m_pTbFill})
        pSpalte->addWidget(p);
    pSpalte->addStretch();
    m_pTbSet = Knopf(this, "m_pTbSet", QString(QChar(0x25A0)), true);
    m_pTbUnset = Knopf(this, "m_pTbUnset", QString(QChar(0x25A1)), true);
    m_pTbInvert = Knopf(this, "m_pTbInvert", QString(QChar(0x25D1)), true);
    for (QToolButton* p : {m_pTbSet, m_pTbUnset, m_pTbInvert})
        pSpalte->addWidget(p);
    pZeile10->addLayout(pSpalte);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName("m_pFrame");
    m_pFrame->setFrameShape(QFrame::NoFrame);
    // The frame takes the spare space when the window grows. It gets no layout here; the derived
    // class installs one.
    m_pFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pZeile10->addWidget(m_pFrame);
    pLayout->addLayout(pZeile10);

    auto* pZeile17 = new QHBoxLayout;
    pZeile17->setObjectName("layout17");
    pZeile17->addStretch();
    buttonOk = new QPushButton(this);
    buttonOk->setObjectName("buttonOk");
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName("buttonCancel");
    m_pPbApply = new QPushButton(this);
    m_pPbApply->setObjectName("m_pPbApply");
    // Push buttons in a QDialog are auto-default unless told otherwise; with both settings off,
    // Enter in the zoom box does not press one of them.
    for (QPushButton* p : {buttonOk, buttonCancel, m_pPbApply})
        p->setAutoDefault(false), p->setDefault(false), pZeile17->addWidget(p);
    pLayout->addLayout(pZeile17);

    // All widgets must exist by now, as their texts are set here. A derived override cannot run
    // during this constructor, so its members need not be ready.
    TDlgBitmapEditorBase::languageChange();
    // Follows the texts because the minimum size depends on them: a hint of 340 x 300 would give
    // 340 x 382.
    resize(QSize(327, 382).expandedTo(minimumSizeHint()));
}

void TDlgBitmapEditorBase::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // Dispatches to the most derived languageChange, after QDialog has handled the event.
    if (e->type() == QEvent::LanguageChange)
        languageChange();
}

void TDlgBitmapEditorBase::languageChange()
{
    const auto T = [](const char* s) { return QCoreApplication::translate("TDlgBitmapEditorBase", s); };
    setWindowTitle(T("Bitmap editor"));
    textLabel1->setText(T("Zoom"));
    // Without clearing, each language change would append the steps again. It also empties the
    // edit text, so a derived class that wants to keep the zoom must save it beforehand.
    m_pCmbZoom->clear();
    // A translation must keep the digits, because the derived dialog reads the zoom from them.
    for (const char* s : {"50%", "100%", "150%", "200%", "300%", "400%", "600%", "800%", "1000%", "1500%", "2000%"})
        m_pCmbZoom->addItem(T(s));
    // Shortcuts are translated like the tips, so a language can bring its own keys; they are
    // therefore set again on each call.
    const struct { QToolButton* p; const char* pKuerzel; const char* pTipp; } aKnoepfe[] = {
        {m_pTbOpen, "Ctrl+O", "Load image"},         {m_pTbUndo, "Ctrl+Z", "Undo"},
        {m_pTbRedo, "Ctrl+Y", "Redo"},               {m_pTbCut, "Ctrl+X", "Cut"},
        {m_pTbCopy, "Ctrl+C", "Copy"},               {m_pTbPaste, "Ctrl+V", "Paste"},
        {m_pTbSelect, "Ctrl+A", "Select"},           {m_pTbFreehand, "Ctrl+P", "Draw freehand"},
        {m_pTbLine, "Ctrl+L", "Draw line"},          {m_pTbRectangle, "Ctrl+R", "Draw rectangle"},
        {m_pTbEllipse, "Ctrl+E", "Draw ellipse"},    {m_pTbFill, "Ctrl+F", "Fill"},
        {m_pTbSet, "Ctrl+1", "Set pixels"},          {m_pTbUnset, "Ctrl+0", "Unset pixels"},
        {m_pTbInvert, "Ctrl+2", "Invert pixels"},
    };
    for (const auto& k : aKnoepfe)
        k.p->setShortcut(QKeySequence(T(k.pKuerzel))), k.p->setToolTip(T(k.pTipp));
    buttonOk->setText(T("&OK"));
    buttonCancel->setText(T("&Cancel"));
    m_pPbApply->setText(T("&Apply"));
}

} // namespace RbgPreviewX
