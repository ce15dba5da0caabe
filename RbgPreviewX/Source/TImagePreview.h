// TImagePreview: the picture preview beside the file dialog that loads a picture - shows the file
// the dialog offers, or says that it is not a picture.
#pragma once

#include <QScrollArea>

class QLabel;

namespace RbgPreviewX {

class TImagePreview : public QScrollArea
{
    Q_OBJECT
public:
    explicit TImagePreview(QWidget* pParent = nullptr);
    QLabel* Label() const { return m_pLabel; }

public slots:
    // Connected to the file dialog's currentChanged.
    void previewUrl(const QString& sDatei);

private:
    QLabel* m_pLabel;
};

} // namespace RbgPreviewX
