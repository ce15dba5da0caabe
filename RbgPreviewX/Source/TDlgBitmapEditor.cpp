/*
 * Joins the form's buttons and zoom box to a drawing canvas and hands the edited picture to
 * whoever listens. Picture, zoom, colours and undo history live in the canvas; the dialog forwards
 * to it and keeps two flags of its own, one raised while Apply emits and one for whether the zoom
 * box leads the canvas. Pictures enter through SetImage, the clipboard or a chosen file and leave
 * through ImageChanged or the clipboard. The zoom runs from the box's text through OnCmbZoom to
 * the canvas, so a change of that text is a change of zoom.
 */
#include "TDlgBitmapEditor.h"

#include "TQtSchutz.h"

#include "DateiFehlerBox.h"
#include "QtBildDatei.h"

#include "Meldung.h"
#include "Steuerelementsymbol.h"
#include "TCtrlBitmapEditor.h"
#include "TImagePreview.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QImageReader>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace RbgPreviewX {

namespace {
QString Tr(const char* s)
{
    return QCoreApplication::translate("TDlgBitmapEditor", s);
}
} // namespace

// The base constructor must run first, because it creates m_pFrame, the parent that owns the
// canvas.
TDlgBitmapEditor::TDlgBitmapEditor(QWidget* pParent, const char* pName, bool bModal, Qt::WindowFlags fl)
    : TDlgBitmapEditorBase(pParent, pName ? pName : "TDlgBitmapEditor", bModal, fl), m_pCanvas(new TCtrlBitmapEditor(m_pFrame)),
      m_pGruppeModus(new QButtonGroup(this)), m_pGruppeWerkzeug(new QButtonGroup(this))
{
    setWindowIcon(Steuerelementsymbol());
    auto* pRahmen = new QVBoxLayout(m_pFrame);
    pRahmen->setObjectName("m_pFrameLayout");
    pRahmen->setContentsMargins(0, 0, 0, 0);
    pRahmen->setSpacing(6);
    pRahmen->addWidget(m_pCanvas);

    // The ids are the values SetPixelMode receives: 1 set, 0 unset, 2 invert. The canvas's
    // starting mode must be one of these, since button() returns null for an unknown id.
    m_pGruppeModus->setExclusive(true);
    m_pGruppeModus->addButton(m_pTbSet, 1);
    m_pGruppeModus->addButton(m_pTbUnset, 0);
    m_pGruppeModus->addButton(m_pTbInvert, 2);
    m_pGruppeModus->button(m_pCanvas->GetPixelMode())->setChecked(true);
    m_pGruppeWerkzeug->setExclusive(true);
    // Tools are numbered in list order, from 1 for select to 6 for fill, and the number goes to
    // SetDrawingTool, so reordering the list changes what a button selects.
    int i = 1;
    for (QToolButton* p : {m_pTbSelect, m_pTbFreehand, m_pTbLine, m_pTbRectangle, m_pTbEllipse, m_pTbFill})
        m_pGruppeWerkzeug->addButton(p, i++), p->hide();
    if (QAbstractButton* p = m_pGruppeWerkzeug->button(m_pCanvas->GetDrawingTool()))
        p->setChecked(true);
    m_pTbCut->hide();

    connect(m_pCmbZoom, &QComboBox::editTextChanged, this, WinQt::Geschuetzt(this, &TDlgBitmapEditor::OnCmbZoom));
    connect(m_pPbApply, &QPushButton::clicked, this, WinQt::Geschuetzt(this, &TDlgBitmapEditor::OnPbApply));
    connect(m_pTbOpen, &QToolButton::clicked, this, WinQt::Geschuetzt(this, &TDlgBitmapEditor::OnOpenImage));
    connect(m_pTbUndo, &QToolButton::clicked, m_pCanvas, WinQt::Geschuetzt(m_pCanvas, &TCtrlBitmapEditor::Undo));
    connect(m_pTbRedo, &QToolButton::clicked, m_pCanvas, WinQt::Geschuetzt(m_pCanvas, &TCtrlBitmapEditor::Redo));
    connect(m_pTbCut, &QToolButton::clicked, this, WinQt::Geschuetzt(this, &TDlgBitmapEditor::OnBtnCut));
    connect(m_pTbCopy, &QToolButton::clicked, this, WinQt::Geschuetzt(this, &TDlgBitmapEditor::OnBtnCopy));
    connect(m_pTbPaste, &QToolButton::clicked, this, WinQt::Geschuetzt(this, &TDlgBitmapEditor::OnBtnPaste));
    connect(m_pGruppeModus, &QButtonGroup::idClicked, m_pCanvas, WinQt::Geschuetzt(m_pCanvas, &TCtrlBitmapEditor::SetPixelMode));
    connect(m_pGruppeWerkzeug, &QButtonGroup::idClicked, m_pCanvas, WinQt::Geschuetzt(m_pCanvas, &TCtrlBitmapEditor::SetDrawingTool));
    connect(m_pCanvas, &TCtrlBitmapEditor::ModeChanged, this, WinQt::Geschuetzt(this, &TDlgBitmapEditor::UpdateButtons));
    connect(buttonOk, &QPushButton::clicked, this, WinQt::Geschuetzt(this, &TDlgBitmapEditor::accept));
    connect(buttonCancel, &QPushButton::clicked, this, WinQt::Geschuetzt(this, &TDlgBitmapEditor::reject));
    // No ModeChanged has arrived yet, so undo and redo get their first enabled state here.
    UpdateButtons();
    m_pPbApply->setFocus();
}

void TDlgBitmapEditor::SetImage(const QImage& img)
{
    if (!m_bApplying)
        m_pCanvas->SetImage(img);
}

QImage TDlgBitmapEditor::GetImage() const { return m_pCanvas->GetImage(); }
int TDlgBitmapEditor::GetZoom() const { return m_pCanvas->GetZoom(); }
bool TDlgBitmapEditor::IsDirty() const { return m_pCanvas->IsDirty(); }
void TDlgBitmapEditor::SetBackgroundColor(const QColor& c) { m_pCanvas->SetBackgroundColor(c); }
QColor TDlgBitmapEditor::GetBackgroundColor() const { return m_pCanvas->GetBackgroundColor(); }
void TDlgBitmapEditor::SetPixelOffColor(const QColor& c) { m_pCanvas->SetPixelOffColor(c); }
QColor TDlgBitmapEditor::GetPixelOffColor() const { return m_pCanvas->GetPixelOffColor(); }
void TDlgBitmapEditor::SetPixelOnColor(const QColor& c) { m_pCanvas->SetPixelOnColor(c); }
QColor TDlgBitmapEditor::GetPixelOnColor() const { return m_pCanvas->GetPixelOnColor(); }

// SetZoom(200) writes "200%" into the box, whose signal brings 200 to the canvas by way of
// OnCmbZoom. While m_bZoomFuehrt is false the canvas is also called directly, which covers a box
// that already shows this text and so sends no signal.
void TDlgBitmapEditor::SetZoom(int nProzent)
{
    m_pCmbZoom->setEditText(QString::asprintf("%i%%", nProzent));
    if (!m_bZoomFuehrt)
        m_pCanvas->SetZoom(nProzent);
}

// Keeps the digits alone, so "150%" gives 150. It runs on each edit: typing 200 into an empty box
// sends 2, 20 and 200. Text without digits, or a number too large for int, gives 0; no range is
// applied here.
void TDlgBitmapEditor::OnCmbZoom(const QString& sText)
{
    QString sZiffern;
    for (QChar c : sText)
        if (c.isDigit())
            sZiffern += c;
    m_pCanvas->SetZoom(sZiffern.toInt());
}

void TDlgBitmapEditor::languageChange()
{
    m_bZoomFuehrt = false;
    // Read before the base refills the box: clearing and refilling change its text, and those
    // changes reach the canvas through OnCmbZoom.
    const int nZoom = m_pCanvas->GetZoom();
    TDlgBitmapEditorBase::languageChange();
    SetZoom(nZoom);
    m_bZoomFuehrt = true;
}

void TDlgBitmapEditor::UpdateButtons()
{
    m_pTbUndo->setEnabled(m_pCanvas->CanUndo());
    m_pTbRedo->setEnabled(m_pCanvas->CanRedo());
}

void TDlgBitmapEditor::OnBtnCut() { OnBtnCopy(); }

void TDlgBitmapEditor::OnBtnCopy()
{
    QApplication::clipboard()->setImage(m_pCanvas->GetImage());
}

namespace {

constexpr const char* ncFormatBmp = "image/bmp";

} // namespace

// Looks at the offered formats without decoding, so true does not promise that ZwischenablageBild
// returns a picture.
bool TDlgBitmapEditor::ZwischenablageHatBild(const QMimeData* pDaten)
{
    return pDaten != nullptr && (pDaten->hasFormat(ncFormatBmp) || pDaten->hasImage());
}

QImage TDlgBitmapEditor::ZwischenablageBild(const QMimeData* pDaten)
{
    if (pDaten == nullptr)
        return {};
    // Bitmap bytes that do not decode are no end yet; the search goes on to Qt's own picture.
    if (pDaten->hasFormat(ncFormatBmp))
        if (QImage img = QImage::fromData(pDaten->data(ncFormatBmp), "BMP"); !img.isNull())
            return img;
    if (pDaten->hasImage())
        return qvariant_cast<QImage>(pDaten->imageData());
    return {};
}

void TDlgBitmapEditor::OnBtnPaste()
{
    const QImage img = ZwischenablageBild(QApplication::clipboard()->mimeData());
    if (!img.isNull())
        m_pCanvas->PasteImage(img);
    else
        Meldung(Tr("The clipboard is empty."), Tr("Clipboard"), MB_OK | MB_ICONINFORMATION);
}

void TDlgBitmapEditor::OnPbApply()
{
    // The flag covers slots that run inside the emit; a queued slot would call SetImage after it
    // is cleared and replace the canvas's picture.
    m_bApplying = true;
    emit ImageChanged(m_pCanvas->GetImage());
    m_bApplying = false;
}

// The picture goes out before Closed, so a listener has it before it learns that editing is over.
// m_bApplying stays false here, so a SetImage sent in answer does reach the canvas.
void TDlgBitmapEditor::accept()
{
    emit ImageChanged(m_pCanvas->GetImage());
    emit Closed();
    TDlgBitmapEditorBase::accept();
}

// Sends no picture, and takes back nothing that Apply has already sent. QDialog also comes here
// for Escape and for closing the window.
void TDlgBitmapEditor::reject()
{
    emit Closed();
    TDlgBitmapEditorBase::reject();
}

void TDlgBitmapEditor::OnOpenImage()
{
    QSettings Einstellungen(QSettings::IniFormat, QSettings::UserScope, "Vexa Diveroziri GmbH", "Bramwel");
    const QString sOrdner = Einstellungen.value(pSchluesselBildordner).toString();

    QStringList aMuster;
    for (const QByteArray& s : QImageReader::supportedImageFormats())
        aMuster << QString::fromLatin1(s).toLower();
    // The join puts "*." before each later format and the literal before the first: bmp and png
    // give "*.bmp *.png".
    QFileDialog Dialog(this, Tr("Open image"), sOrdner, Tr("Images (%1)").arg("*." + aMuster.join(" *.")));
    Dialog.setObjectName("OpenImageDialog");
    // The preview is added to the dialog's own layout, which a native dialog would not show.
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setFileMode(QFileDialog::ExistingFile);
    // The contents preview stands beside the dialog's file list.
    auto* pVorschau = new TImagePreview(&Dialog);
    pVorschau->setMinimumSize(133, 48);
    pVorschau->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The column index equal to columnCount() is one past the last, so the preview gets a new
    // column, spanning all the rows.
    if (auto* pGitter = qobject_cast<QGridLayout*>(Dialog.layout()))
        pGitter->addWidget(pVorschau, 0, pGitter->columnCount(), pGitter->rowCount(), 1);
    connect(&Dialog, &QFileDialog::currentChanged, pVorschau, WinQt::Geschuetzt(pVorschau, &TImagePreview::previewUrl));
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return;
    const QString sDatei = Dialog.selectedFiles().front();
    // Stored before loading, so the folder is remembered even when the file turns out to be
    // unreadable.
    Einstellungen.setValue(pSchluesselBildordner, QFileInfo(sDatei).absolutePath());
    // Read bounded (a pipe at the name never blocks); a file that cannot be read is the error box
    // naming it and why, and the canvas stays as it was.
    QImage img;
    if (!MitDateiFehlerBox(nullptr, WinQt::VonQt(Tr("Load image")), [&] {
            img = WinQt::BildAusDatei(TNativePath(sDatei.toStdString()), VclFileIo::TNameOf::User);
        }))
        return;
    if (img.isNull())
        Meldung(Tr("Invalid image."), Tr("Load image"), MB_OK | MB_ICONWARNING);
    else
        m_pCanvas->PasteImage(img);
}

} // namespace RbgPreviewX
