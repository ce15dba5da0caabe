// TEnumProcessorProxy: the automation object of the enum processor; each member forwards to its
// TEnumProcessor. Texts are 8-bit (Windows-1252) byte strings.
#pragma once

#include "TEnumProcessor.h"

#include <QWidget>

namespace RbgPreviewX {

// Being a QObject with its operations as public slots, it can be called by name through Qt's
// meta-object system as well as directly. As with every QWidget, a QApplication must exist before
// one is constructed.
class TEnumProcessorProxy : public QWidget
{
    Q_OBJECT
public:
    explicit TEnumProcessorProxy(QWidget* pParent = nullptr) : QWidget(pParent) {}

public slots:
    bool EnumSetConfigHexStrings(const QByteArray& strHexDataPoints, const QByteArray& strHexEnumStrings);
    bool EnumGetConfigHexStrings(QByteArray& strHexDataPoints, QByteArray& strHexEnumStrings);
    int EnumGetNumValues(int iDataPoint);
    // The texts come back through the two references and are written only when the result is true.
    bool EnumGetValue(int iDataPoint, int iIndex, QByteArray& strLang1, QByteArray& strLang2);
    bool EnumSwapValues(int iDataPoint, int i1, int i2);
    bool EnumAddValue(int iDataPoint, const QByteArray& strLang1, const QByteArray& strLang2);
    bool EnumUpdateValue(int iDataPoint, int iIndex, const QByteArray& strLang1, const QByteArray& strLang2);
    bool EnumRemoveValue(int iDataPoint, int iIndex);
    bool EnumRemoveAllValues(int iDataPoint);
    bool EnumUpdateDataPoint(int iDataPoint, const QByteArray& strHexDataPoint);

private:
    // Held by value, so each proxy has its own processor, which lives as long as the widget.
    RbgPreviewEngine::TEnumProcessor m_Processor;
};

} // namespace RbgPreviewX
