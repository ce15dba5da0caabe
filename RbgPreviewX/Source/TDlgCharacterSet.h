// TDlgCharacterSet: the preview's window "Character set" - one TCtrlCharacterSet; a glyph the user
// changed is passed on with its picture.
#pragma once

#include "Editorfenster.h"
#include "TDlgCharacterSetBase.h"

#include <QByteArray>
#include <QColor>
#include <QImage>

namespace RbgPreviewX {

class TCtrlCharacterSet;

class TDlgCharacterSet : public TDlgCharacterSetBase
{
    Q_OBJECT
public:
    explicit TDlgCharacterSet(QWidget* pParent = nullptr, const char* pName = nullptr, bool bModal = false,
                              Qt::WindowFlags fl = flEditorfenster);

    TCtrlCharacterSet& Tabelle() { return *m_pTabelle; }
    void SetCharacterImage(int c, const QImage& img);
    bool SetCharacterImageHexString(int idx, const QByteArray& sHex);
    bool IsCharacterEditorDirty() const;
    void SetBackgroundColor(const QColor& c);
    void SetPixelOffColor(const QColor& c);
    void SetPixelOnColor(const QColor& c);

signals:
    void CharacterImageChanged(int c, const QImage& img);

protected slots:
    void OnCharacterImageChanged(int c);

private:
    TCtrlCharacterSet* m_pTabelle;
};

} // namespace RbgPreviewX
