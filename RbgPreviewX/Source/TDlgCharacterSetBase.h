// TDlgCharacterSetBase: the form of the window "Character set" - a group box for the table and a
// Close button; languageChange sets its texts.
#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;

namespace RbgPreviewX {

class TDlgCharacterSetBase : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgCharacterSetBase(QWidget* pParent = nullptr, const char* pName = nullptr, bool bModal = false,
                                  Qt::WindowFlags fl = {});

    QGroupBox* pBgCharacterSet;
    QPushButton* buttonCancel;

protected slots:
    virtual void languageChange();

protected:
    void changeEvent(QEvent* e) override;
};

} // namespace RbgPreviewX
