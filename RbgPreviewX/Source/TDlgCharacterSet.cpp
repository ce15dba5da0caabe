/*
 * Places the glyph table in the group box that the base form provides and forwards calls to it.
 * Edits travel the other way: the table reports a code, and the dialog adds the picture and emits
 * its own signal. The glyphs stay in the table; the dialog keeps no copy.
 */
#include "TDlgCharacterSet.h"

#include "TQtSchutz.h"

#include "Steuerelementsymbol.h"
#include "TCtrlCharacterSet.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace RbgPreviewX {

TDlgCharacterSet::TDlgCharacterSet(QWidget* pParent, const char* pName, bool bModal, Qt::WindowFlags fl)
    : TDlgCharacterSetBase(pParent, pName ? pName : "TDlgCharacterSet", bModal, fl), m_pTabelle(new TCtrlCharacterSet(pBgCharacterSet))
{
    auto* pInnen = new QVBoxLayout(pBgCharacterSet);
    pInnen->setContentsMargins(11, 11, 11, 11);
    pInnen->setSpacing(6);
    auto* pGitter = new QGridLayout;
    pGitter->setAlignment(Qt::AlignTop);
    pGitter->addWidget(m_pTabelle, 0, 0);
    pInnen->addLayout(pGitter);
    setWindowIcon(Steuerelementsymbol());
    connect(m_pTabelle, &TCtrlCharacterSet::CharacterImageChanged, this, WinQt::Geschuetzt(this, &TDlgCharacterSet::OnCharacterImageChanged));
}

void TDlgCharacterSet::SetCharacterImage(int c, const QImage& img)
{
    // Checked before the cast, which would wrap other values onto real glyphs: 256 would become 0
    // and -1 would become 255.
    if (c >= 0 && c <= 255)
        m_pTabelle->SetCharacterImage(uchar(c), img);
}
bool TDlgCharacterSet::SetCharacterImageHexString(int idx, const QByteArray& s) { return m_pTabelle->SetCharacterImageHexString(idx, s); }
bool TDlgCharacterSet::IsCharacterEditorDirty() const { return m_pTabelle->IsCharacterEditorDirty(); }
void TDlgCharacterSet::SetBackgroundColor(const QColor& c) { m_pTabelle->SetBackgroundColor(c); }
void TDlgCharacterSet::SetPixelOffColor(const QColor& c) { m_pTabelle->SetPixelOffColor(c); }
void TDlgCharacterSet::SetPixelOnColor(const QColor& c) { m_pTabelle->SetPixelOnColor(c); }

void TDlgCharacterSet::OnCharacterImageChanged(int c)
{
    // The picture is fetched at the time of the signal and is a separate copy, so a receiver may
    // keep or change it.
    emit CharacterImageChanged(c, m_pTabelle->GetCharacterImage(uchar(c)));
}

} // namespace RbgPreviewX
