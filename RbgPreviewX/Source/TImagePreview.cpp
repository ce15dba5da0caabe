#include "TImagePreview.h"

#include "QtBildDatei.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace RbgPreviewX {

TImagePreview::TImagePreview(QWidget* pParent) : QScrollArea(pParent), m_pLabel(new QLabel)
{
    setObjectName("TImagePreview");
    m_pLabel->setAlignment(Qt::AlignCenter);
    setWidget(m_pLabel);
    setWidgetResizable(true);
}

void TImagePreview::previewUrl(const QString& sDatei)
{
    // Read bounded: a pipe at the name never blocks the file dialog; a file that cannot be read has
    // no preview.
    QImage img;
    try
    {
        img = WinQt::BildAusDatei(TNativePath(sDatei.toStdString()), VclFileIo::TNameOf::User);
    }
    catch (const EStreamError&)
    {
    }
    if (img.isNull())
        m_pLabel->setText(QCoreApplication::translate("TImagePreview", "This is not an image"));
    else
        m_pLabel->setPixmap(QPixmap::fromImage(img));
}

} // namespace RbgPreviewX
