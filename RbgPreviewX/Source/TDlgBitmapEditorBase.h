// TDlgBitmapEditorBase: the bitmap editor's form - tool row with zoom box, tool column, the frame
// for the canvas and the OK, Cancel and Apply row; languageChange sets its texts.
#pragma once

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace RbgPreviewX {

class TDlgBitmapEditorBase : public QDialog
{
    Q_OBJECT
public:
    explicit TDlgBitmapEditorBase(QWidget* pParent = nullptr, const char* pName = nullptr, bool bModal = false,
                                  Qt::WindowFlags fl = {});

    QToolButton *m_pTbOpen, *m_pTbUndo, *m_pTbRedo, *m_pTbCut, *m_pTbCopy, *m_pTbPaste;
    QToolButton *m_pTbSelect, *m_pTbFreehand, *m_pTbLine, *m_pTbRectangle, *m_pTbEllipse, *m_pTbFill;
    QToolButton *m_pTbSet, *m_pTbUnset, *m_pTbInvert;
    QLabel* textLabel1;
    QComboBox* m_pCmbZoom;
    QFrame* m_pFrame;
    QPushButton *buttonOk, *buttonCancel, *m_pPbApply;

protected slots:
    virtual void languageChange();

protected:
    void changeEvent(QEvent* e) override;
};

} // namespace RbgPreviewX
