/*
 * Builds the window's frame, an empty group box above a Close button, and sets its texts both at
 * construction and on each language change. The derived class lays out the group box's content.
 */
#include "TDlgCharacterSetBase.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace RbgPreviewX {

TDlgCharacterSetBase::TDlgCharacterSetBase(QWidget* pParent, const char* pName, bool bModal, Qt::WindowFlags fl)
    : QDialog(pParent, fl)
{
    setObjectName(pName ? pName : "TDlgCharacterSetBase");
    setModal(bModal);
    setSizeGripEnabled(true);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(11, 11, 11, 11);
    pLayout->setSpacing(6);
    pBgCharacterSet = new QGroupBox(this);
    pBgCharacterSet->setObjectName("pBgCharacterSet");
    pLayout->addWidget(pBgCharacterSet);
    auto* pZeile = new QHBoxLayout;
    pZeile->setSpacing(6);
    pZeile->addStretch();
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName("buttonCancel");
    // As the form's one push button, it is also what Enter presses.
    buttonCancel->setAutoDefault(true);
    pZeile->addWidget(buttonCancel);
    pLayout->addLayout(pZeile);
    connect(buttonCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs once the widgets exist and before resize, whose minimum size depends on the texts.
    TDlgCharacterSetBase::languageChange();
    resize(QSize(402, 546).expandedTo(minimumSizeHint()));
}

void TDlgCharacterSetBase::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    // The call is virtual, so an override in a derived class is reached too.
    if (e->type() == QEvent::LanguageChange)
        languageChange();
}

void TDlgCharacterSetBase::languageChange()
{
    const auto T = [](const char* s) { return QCoreApplication::translate("TDlgCharacterSetBase", s); };
    setWindowTitle(T("Character set"));
    pBgCharacterSet->setTitle(T("Please click character to edit"));
    buttonCancel->setText(T("&Close"));
}

} // namespace RbgPreviewX
