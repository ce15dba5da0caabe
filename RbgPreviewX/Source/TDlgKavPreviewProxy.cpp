#include "TDlgKavPreviewProxy.h"

#include "Messages.h"

#include <QSettings>

namespace RbgPreviewX {

namespace {
// The panel password the simulation holds until the host sends part 25: a per-user setting.
std::uint16_t StandardPasswort()
{
    const QSettings Einstellungen("Vexa", "RbgPreviewX");
    const int n = Einstellungen.value("Simulation/Passwort", RbgPreviewEngine::TEmbeddedCore::wStandardPasswort).toInt();
    return static_cast<std::uint16_t>(n >= 0 && n <= 9999 ? n : RbgPreviewEngine::TEmbeddedCore::wStandardPasswort);
}
} // namespace

TDlgKavPreviewProxy::TDlgKavPreviewProxy(QWidget* pParent) : QWidget(pParent), m_Wrapper(nullptr, nullptr, StandardPasswort())
{
}

void TDlgKavPreviewProxy::Posten(int nArt, int nWert)
{
    if (m_iEventTarget != 0)
        PostMessage(reinterpret_cast<HWND>(static_cast<std::intptr_t>(m_iEventTarget)), static_cast<UINT>(m_idEventMessage),
                    static_cast<WPARAM>(nArt), static_cast<LPARAM>(nWert));
}

void TDlgKavPreviewProxy::ForwardButtonClick(int i) { emit ButtonClicked(i); Posten(1, i); }
void TDlgKavPreviewProxy::ForwardLEDClick(int i) { emit LEDClicked(i); Posten(2, i); }
void TDlgKavPreviewProxy::ForwardLineClick(int i) { emit LineClicked(i); Posten(3, i); }
void TDlgKavPreviewProxy::ForwardBackgroundImageChanged() { emit BackgroundImageChanged(); Posten(4, 0); }
void TDlgKavPreviewProxy::ForwardCharacterImageChanged(int n) { emit CharacterImageChanged(n); Posten(5, n); }

// --- on the engine core -------------------------------------------------------------------------------

bool TDlgKavPreviewProxy::SetParametersHexString(int ePart, const QByteArray& s)
{
    return m_Wrapper.SetParametersHexStringIndex(ePart, s.toStdString(), -1);
}

QByteArray TDlgKavPreviewProxy::GetParametersHexString(int ePart)
{
    return QByteArray::fromStdString(m_Wrapper.GetParametersHexStringIndex(ePart, -1));
}

bool TDlgKavPreviewProxy::SetParametersHexStringIndex(int ePart, const QByteArray& s, int iOff)
{
    return m_Wrapper.SetParametersHexStringIndex(ePart, s.toStdString(), iOff);
}

QByteArray TDlgKavPreviewProxy::GetParametersHexStringIndex(int ePart, int iOff)
{
    return QByteArray::fromStdString(m_Wrapper.GetParametersHexStringIndex(ePart, iOff));
}

QByteArray TDlgKavPreviewProxy::SimulateE2IWrite(int iSubAddress, const QByteArray& s, bool bASCII)
{
    return QByteArray::fromStdString(m_Wrapper.SimulateE2IWrite(iSubAddress, s.toStdString(), bASCII));
}

void TDlgKavPreviewProxy::SetEventTargetHWND(int i) { m_iEventTarget = i; }
int TDlgKavPreviewProxy::GetEventTargetHWND() { return m_iEventTarget; }
void TDlgKavPreviewProxy::SetEventMessageId(int i) { m_idEventMessage = i; }
int TDlgKavPreviewProxy::GetEventMessageId() { return m_idEventMessage; }

// --- bound to the preview window, which joins later: false, 0 or empty -------------------------------

void TDlgKavPreviewProxy::ShowPreview(bool) {}
bool TDlgKavPreviewProxy::IsPreviewVisible() { return false; }
void TDlgKavPreviewProxy::ShowBroken(bool) {}
bool TDlgKavPreviewProxy::IsBroken() { return false; }
void TDlgKavPreviewProxy::SetOverrideFlags(int) {}
int TDlgKavPreviewProxy::GetOverrideFlags() { return 0; }
void TDlgKavPreviewProxy::SetDisplayIllumination(bool) {}
bool TDlgKavPreviewProxy::IsDisplayIlluminated() { return false; }
void TDlgKavPreviewProxy::SetSymbol(int, bool) {}
bool TDlgKavPreviewProxy::GetSymbol(int) { return false; }
void TDlgKavPreviewProxy::SetSymbols(int) {}
int TDlgKavPreviewProxy::GetSymbols() { return 0; }
void TDlgKavPreviewProxy::Set7Segment(int) {}
int TDlgKavPreviewProxy::Get7Segment() { return 0; }
void TDlgKavPreviewProxy::SetLEDs(int) {}
int TDlgKavPreviewProxy::GetLEDs() { return 0; }
void TDlgKavPreviewProxy::SetButtonConfig(int) {}
int TDlgKavPreviewProxy::GetButtonConfig() { return 0; }
void TDlgKavPreviewProxy::SetDisplayIlluminationColor(const QColor&) {}
QColor TDlgKavPreviewProxy::GetDisplayIlluminationColor() { return {}; }
void TDlgKavPreviewProxy::SetLEDIlluminationColor(const QColor&) {}
QColor TDlgKavPreviewProxy::GetLEDIlluminationColor() { return {}; }
void TDlgKavPreviewProxy::SetContrastRatio(int, int) {}
void TDlgKavPreviewProxy::GetContrastRatio(int& nOn, int& nOff) { nOn = nOff = 0; }
void TDlgKavPreviewProxy::SetLogicalButtonAdressing(bool) {}
bool TDlgKavPreviewProxy::HasLogicalButtonAdressing() { return false; }
void TDlgKavPreviewProxy::SetBackgroundImage(const QImage& img) { m_Wrapper.SetBackgroundImage(img); }
QImage TDlgKavPreviewProxy::GetBackgroundImage() { return m_Wrapper.GetBackgroundImage(); }
void TDlgKavPreviewProxy::SetPreviewSize(int) {}
int TDlgKavPreviewProxy::GetPreviewSize() { return 0; }
int TDlgKavPreviewProxy::GetPreviewSizeX() { return 0; }
int TDlgKavPreviewProxy::GetPreviewSizeY() { return 0; }
void TDlgKavPreviewProxy::SetPreviewPos(int, int) {}
int TDlgKavPreviewProxy::GetPreviewPosX() { return 0; }
int TDlgKavPreviewProxy::GetPreviewPosY() { return 0; }
bool TDlgKavPreviewProxy::PlayBeeperConfig(int k) { return m_Wrapper.PlayBeeperConfig(k); }
void TDlgKavPreviewProxy::StopBeeper() { m_Wrapper.StopBeeper(); }
void TDlgKavPreviewProxy::ShowImageEditor(bool) {}
bool TDlgKavPreviewProxy::IsImageEditorVisible() { return false; }
bool TDlgKavPreviewProxy::IsImageEditorDirty() { return false; }
void TDlgKavPreviewProxy::ShowCharacterSet(bool) {}
bool TDlgKavPreviewProxy::IsCharacterSetVisible() { return false; }
bool TDlgKavPreviewProxy::IsCharacterEditorDirty() { return false; }
void TDlgKavPreviewProxy::SetCharacterImage(int n, const QImage& img) { m_Wrapper.SetCharacterImage(n, img); }
QImage TDlgKavPreviewProxy::GetCharacterImage(int n) { return m_Wrapper.GetCharacterImage(n); }
void TDlgKavPreviewProxy::SetEditorBackgroundColor(const QColor&) {}
QColor TDlgKavPreviewProxy::GetEditorBackgroundColor() { return {}; }
void TDlgKavPreviewProxy::SetEditorPixelOffColor(const QColor&) {}
QColor TDlgKavPreviewProxy::GetEditorPixelOffColor() { return {}; }
void TDlgKavPreviewProxy::SetEditorPixelOnColor(const QColor&) {}
QColor TDlgKavPreviewProxy::GetEditorPixelOnColor() { return {}; }
void TDlgKavPreviewProxy::SetLanguage(const QString&, int) {}
int TDlgKavPreviewProxy::GetPreviewHWND() { return 0; }
void TDlgKavPreviewProxy::EnableContextMenu(bool) {}
bool TDlgKavPreviewProxy::IsContextMenuEnabled() { return false; }

} // namespace RbgPreviewX
