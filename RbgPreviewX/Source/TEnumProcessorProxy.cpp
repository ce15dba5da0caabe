/*
 * Converts between Qt byte arrays and std::string around one engine object. Input texts are copied
 * byte for byte into strings before the call; output texts are received in local strings and then
 * copied into the caller's arrays. No index is checked here and no state is kept beside the engine
 * object, so the bool or count returned is the engine's own.
 */
#include "TEnumProcessorProxy.h"

namespace RbgPreviewX {

bool TEnumProcessorProxy::EnumSetConfigHexStrings(const QByteArray& a, const QByteArray& b)
{
    return m_Processor.EnumSetConfigHexStrings(a.toStdString(), b.toStdString());
}

bool TEnumProcessorProxy::EnumGetConfigHexStrings(QByteArray& a, QByteArray& b)
{
    std::string s1, s2;
    const bool bOk = m_Processor.EnumGetConfigHexStrings(s1, s2);
    // Both arrays are overwritten even when bOk is false, unlike in EnumGetValue.
    a = QByteArray::fromStdString(s1);
    b = QByteArray::fromStdString(s2);
    return bOk;
}

int TEnumProcessorProxy::EnumGetNumValues(int i)
{
    return m_Processor.EnumGetNumValues(i);
}

bool TEnumProcessorProxy::EnumGetValue(int i, int n, QByteArray& a, QByteArray& b)
{
    std::string s1, s2;
    // On failure a and b keep what the caller had in them.
    if (!m_Processor.EnumGetValue(i, n, s1, s2))
        return false;
    a = QByteArray::fromStdString(s1);
    b = QByteArray::fromStdString(s2);
    return true;
}

bool TEnumProcessorProxy::EnumSwapValues(int i, int a, int b) { return m_Processor.EnumSwapValues(i, a, b); }

bool TEnumProcessorProxy::EnumAddValue(int i, const QByteArray& a, const QByteArray& b)
{
    return m_Processor.EnumAddValue(i, a.toStdString(), b.toStdString());
}

bool TEnumProcessorProxy::EnumUpdateValue(int i, int n, const QByteArray& a, const QByteArray& b)
{
    return m_Processor.EnumUpdateValue(i, n, a.toStdString(), b.toStdString());
}

bool TEnumProcessorProxy::EnumRemoveValue(int i, int n) { return m_Processor.EnumRemoveValue(i, n); }
bool TEnumProcessorProxy::EnumRemoveAllValues(int i) { return m_Processor.EnumRemoveAllValues(i); }

bool TEnumProcessorProxy::EnumUpdateDataPoint(int i, const QByteArray& a)
{
    return m_Processor.EnumUpdateDataPoint(i, a.toStdString());
}

} // namespace RbgPreviewX
