/*
 * Connects the host with one preview window: calls go in to the window or its engine wrapper, and
 * clicks and picture changes come out as signals plus posted messages. Parts, registers, pictures
 * and the beeper go through Wrapper(), nearly everything else to the window itself. In the outward
 * direction the window's signals arrive in the Forward methods, which emit the proxy's own signal
 * and then call Posten. Besides the window, the proxy's own fields are just the target handle and
 * the message id, read afresh at each post, so the host may change them at any time.
 */
#include "TDlgKavPreviewProxy.h"

#include "TQtSchutz.h"

#include "Meldung.h"
#include "Messages.h"

#include <string>

#include <QCoreApplication>
#include <QSettings>

namespace RbgPreviewX {

namespace {
// The panel password the simulation holds until the host sends part 25: a per-user setting.
std::uint16_t StandardPasswort()
{
    const QSettings Einstellungen("Vexa", "RbgPreviewX");
    // A missing key yields the default. Text that is no number converts to 0, which passes the
    // range test below.
    const int n = Einstellungen.value("Simulation/Passwort", RbgPreviewEngine::TEmbeddedCore::wStandardPasswort).toInt();
    // The range is tested on the int, before the cast: 70000 cut to 16 bits would be 4464 and look
    // like a valid password, whereas here it gives the default.
    return static_cast<std::uint16_t>(n >= 0 && n <= 9999 ? n : RbgPreviewEngine::TEmbeddedCore::wStandardPasswort);
}
} // namespace

// The password setting is read once, while the window is constructed; a later change of the
// setting reaches only proxies created after it.
TDlgKavPreviewProxy::TDlgKavPreviewProxy(QWidget* pParent)
    : QWidget(pParent), m_pFenster(std::make_unique<TDlgKavPreview>(this, StandardPasswort()))
{
    // With the proxy as context object Qt drops these connections when the proxy is destroyed, so
    // no Forward method is called on a dead object.
    connect(m_pFenster.get(), &TDlgKavPreview::ButtonClicked, this, WinQt::Geschuetzt(this, &TDlgKavPreviewProxy::ForwardButtonClick));
    connect(m_pFenster.get(), &TDlgKavPreview::LEDClicked, this, WinQt::Geschuetzt(this, &TDlgKavPreviewProxy::ForwardLEDClick));
    connect(m_pFenster.get(), &TDlgKavPreview::LineClicked, this, WinQt::Geschuetzt(this, &TDlgKavPreviewProxy::ForwardLineClick));
    connect(m_pFenster.get(), &TDlgKavPreview::BackgroundImageChanged, this, WinQt::Geschuetzt(this, &TDlgKavPreviewProxy::ForwardBackgroundImageChanged));
    connect(m_pFenster.get(), &TDlgKavPreview::CharacterImageChanged, this, WinQt::Geschuetzt(this, &TDlgKavPreviewProxy::ForwardCharacterImageChanged));
}

// The window is a member and is therefore destroyed before the QWidget base deletes its remaining
// children. A window that is still a child takes itself off the parent's list at that moment, so
// it is not deleted twice.
TDlgKavPreviewProxy::~TDlgKavPreviewProxy() = default;

// Queues the message and returns without waiting, so the host handles it when its own message loop
// runs. The result of the post is dropped: a message that can't be queued is lost without a
// report, though the signal has gone out.
void TDlgKavPreviewProxy::Posten(int nArt, int nWert)
{
    // The handle is kept as an int and widened with its sign through intptr_t before it becomes a
    // pointer; this is the reverse of the narrowing in GetPreviewHWND.
    if (m_iEventTarget != 0)
        PostMessage(reinterpret_cast<HWND>(static_cast<std::intptr_t>(m_iEventTarget)), static_cast<UINT>(m_idEventMessage),
                    static_cast<WPARAM>(nArt), static_cast<LPARAM>(nWert));
}

void TDlgKavPreviewProxy::ForwardButtonClick(int i) { emit ButtonClicked(i); Posten(1, i); }
void TDlgKavPreviewProxy::ForwardLEDClick(int i) { emit LEDClicked(i); Posten(2, i); }
void TDlgKavPreviewProxy::ForwardLineClick(int i) { emit LineClicked(i); Posten(3, i); }
// This event has no number of its own, so lParam is a plain 0.
void TDlgKavPreviewProxy::ForwardBackgroundImageChanged() { emit BackgroundImageChanged(); Posten(4, 0); }
void TDlgKavPreviewProxy::ForwardCharacterImageChanged(int n) { emit CharacterImageChanged(n); Posten(5, n); }

// --- on the engine core -------------------------------------------------------------------------------

bool TDlgKavPreviewProxy::SetParametersHexString(int ePart, const QByteArray& s)
{
    // Goes through the indexed method, not straight to the wrapper, so that the window is told of
    // the written part here too; -1 stands in for the offset.
    return SetParametersHexStringIndex(ePart, s, -1);
}

QByteArray TDlgKavPreviewProxy::GetParametersHexString(int ePart)
{
    // Reading needs no notice to the window. The text is empty when this proxy's wrapper is not
    // the active one.
    return QByteArray::fromStdString(Wrapper().GetParametersHexStringIndex(ePart, -1));
}

bool TDlgKavPreviewProxy::SetParametersHexStringIndex(int ePart, const QByteArray& s, int iOff)
{
    // A write that the core refuses, or that meets an inactive wrapper, ends here, so the window
    // hears only of parts that were really taken over.
    if (!Wrapper().SetParametersHexStringIndex(ePart, s.toStdString(), iOff))
        return false;
    // Must follow the write: whatever the window reads back from the core in this call is then the
    // new data.
    m_pFenster->TeilGeschrieben(ePart, iOff);
    return true;
}

QByteArray TDlgKavPreviewProxy::GetParametersHexStringIndex(int ePart, int iOff)
{
    return QByteArray::fromStdString(Wrapper().GetParametersHexStringIndex(ePart, iOff));
}

QByteArray TDlgKavPreviewProxy::SimulateE2IWrite(int iSubAddress, const QByteArray& s, bool bASCII)
{
    // The core's answer is handed back as text; TeilGeschrieben is not called on this path.
    return QByteArray::fromStdString(Wrapper().SimulateE2IWrite(iSubAddress, s.toStdString(), bASCII));
}

// Takes effect with the next event; 0 switches posting off again, while the signals go on.
void TDlgKavPreviewProxy::SetEventTargetHWND(int i) { m_iEventTarget = i; }
int TDlgKavPreviewProxy::GetEventTargetHWND() { return m_iEventTarget; }
void TDlgKavPreviewProxy::SetEventMessageId(int i) { m_idEventMessage = i; }
int TDlgKavPreviewProxy::GetEventMessageId() { return m_idEventMessage; }

// --- forwarded to the preview window ------------------------------------------------------------------

void TDlgKavPreviewProxy::ShowPreview(bool bShow)
{
    m_pFenster->Zeigen(bShow);
    // The host creates the proxy without a parent window: the one activated is the window the
    // preview belongs to, the host's main window.
    if (bShow)
        if (QWidget* p = m_pFenster->Hauptfenster())
            p->activateWindow();
}
// QWidget's sense of visible: also true while other windows cover the preview.
bool TDlgKavPreviewProxy::IsPreviewVisible() { return m_pFenster->isVisible(); }
void TDlgKavPreviewProxy::ShowBroken(bool b) { m_pFenster->ShowBroken(b); }
bool TDlgKavPreviewProxy::IsBroken() { return m_pFenster->IsBroken(); }
void TDlgKavPreviewProxy::SetOverrideFlags(int n) { m_pFenster->SetOverrideFlags(n); }
int TDlgKavPreviewProxy::GetOverrideFlags() { return m_pFenster->GetOverrideFlags(); }
void TDlgKavPreviewProxy::SetDisplayIllumination(bool b) { m_pFenster->SetDisplayIllumination(b); }
bool TDlgKavPreviewProxy::IsDisplayIlluminated() { return m_pFenster->IsDisplayIlluminated(); }
void TDlgKavPreviewProxy::SetSymbol(int iSymbol, bool bOn)
{
    // iSymbol is a mask, not an index, and the other bits are kept. With 5 set, switching 8 on
    // gives 13 and switching 4 off gives 1.
    m_pFenster->SetSymbols(bOn ? m_pFenster->GetSymbols() | iSymbol : m_pFenster->GetSymbols() & ~iSymbol);
}
// One matching bit is enough: the mask 24 answers true when only 8 is set. A mask of 0 answers
// false.
bool TDlgKavPreviewProxy::GetSymbol(int iSymbol) { return (m_pFenster->GetSymbols() & iSymbol) != 0; }
void TDlgKavPreviewProxy::SetSymbols(int n) { m_pFenster->SetSymbols(n); }
int TDlgKavPreviewProxy::GetSymbols() { return m_pFenster->GetSymbols(); }
void TDlgKavPreviewProxy::Set7Segment(int n) { m_pFenster->Set7Segment(n); }
int TDlgKavPreviewProxy::Get7Segment() { return m_pFenster->Get7Segment(); }
void TDlgKavPreviewProxy::SetLEDs(int n) { m_pFenster->SetLEDs(n); }
int TDlgKavPreviewProxy::GetLEDs() { return m_pFenster->GetLEDs(); }
void TDlgKavPreviewProxy::SetButtonConfig(int n) { m_pFenster->SetButtonConfig(n); }
int TDlgKavPreviewProxy::GetButtonConfig() { return m_pFenster->GetButtonConfig(); }
void TDlgKavPreviewProxy::SetDisplayIlluminationColor(const QColor& c) { m_pFenster->SetDisplayIlluminationColor(c); }
QColor TDlgKavPreviewProxy::GetDisplayIlluminationColor() { return m_pFenster->GetDisplayIlluminationColor(); }
void TDlgKavPreviewProxy::SetLEDIlluminationColor(const QColor& c) { m_pFenster->SetLEDIlluminationColor(c); }
QColor TDlgKavPreviewProxy::GetLEDIlluminationColor() { return m_pFenster->GetLEDIlluminationColor(); }
void TDlgKavPreviewProxy::SetContrastRatio(int nOn, int nOff) { m_pFenster->SetContrastRatio(nOn, nOff); }
void TDlgKavPreviewProxy::GetContrastRatio(int& nOn, int& nOff) { m_pFenster->GetContrastRatio(nOn, nOff); }
void TDlgKavPreviewProxy::SetLogicalButtonAdressing(bool b) { m_pFenster->SetLogicalButtonAdressing(b); }
bool TDlgKavPreviewProxy::HasLogicalButtonAdressing() { return m_pFenster->HasLogicalButtonAdressing(); }
void TDlgKavPreviewProxy::SetBackgroundImage(const QImage& img) { Wrapper().SetBackgroundImage(img); }
// Drawn anew from the core's dots as a two-colour picture, so size and colours differ from the
// image that was set.
QImage TDlgKavPreviewProxy::GetBackgroundImage() { return Wrapper().GetBackgroundImage(); }
void TDlgKavPreviewProxy::SetPreviewSize(int n) { m_pFenster->SetPreviewSize(n); }
int TDlgKavPreviewProxy::GetPreviewSize() { return m_pFenster->GetPreviewSize(); }
// Width and height are the widget's current measures in pixels, whereas SetPreviewSize takes a
// per-mille figure.
int TDlgKavPreviewProxy::GetPreviewSizeX() { return m_pFenster->width(); }
int TDlgKavPreviewProxy::GetPreviewSizeY() { return m_pFenster->height(); }
void TDlgKavPreviewProxy::SetPreviewPos(int x, int y) { m_pFenster->Platzieren(x, y); }
int TDlgKavPreviewProxy::GetPreviewPosX() { return m_pFenster->x(); }
int TDlgKavPreviewProxy::GetPreviewPosY() { return m_pFenster->y(); }
// Bypasses the wrapper's record of engine requests: while the engine keeps asking for silence the
// sound goes on, and a new request between 0 and 4 stops or replaces it.
bool TDlgKavPreviewProxy::PlayBeeperConfig(int k) { return Wrapper().PlayBeeperConfig(k); }
void TDlgKavPreviewProxy::StopBeeper() { Wrapper().StopBeeper(); }
void TDlgKavPreviewProxy::SetCharacterImage(int n, const QImage& img) { Wrapper().SetCharacterImage(n, img); }
QImage TDlgKavPreviewProxy::GetCharacterImage(int n) { return Wrapper().GetCharacterImage(n); }
void TDlgKavPreviewProxy::SetEditorBackgroundColor(const QColor& c) { m_pFenster->SetEditorBackgroundColor(c); }
QColor TDlgKavPreviewProxy::GetEditorBackgroundColor() { return m_pFenster->GetEditorBackgroundColor(); }
void TDlgKavPreviewProxy::SetEditorPixelOffColor(const QColor& c) { m_pFenster->SetEditorPixelOffColor(c); }
QColor TDlgKavPreviewProxy::GetEditorPixelOffColor() { return m_pFenster->GetEditorPixelOffColor(); }
void TDlgKavPreviewProxy::SetEditorPixelOnColor(const QColor& c) { m_pFenster->SetEditorPixelOnColor(c); }
QColor TDlgKavPreviewProxy::GetEditorPixelOnColor() { return m_pFenster->GetEditorPixelOnColor(); }
void TDlgKavPreviewProxy::SetLanguage(const QString& strPath, int idLang)
{
    // 0 German, 1000 English; any other code is reported and German is used.
    if (idLang != 0 && idLang != 1000)
        Meldung(QCoreApplication::translate("TDlgKavPreviewProxy", "Unknown language code %1").arg(idLang),
                QCoreApplication::translate("TDlgKavPreviewProxy", "Preview warning"), MB_OK | MB_ICONWARNING);
    // Runs after the report, whose text is therefore still translated with the language in force
    // before the switch.
    m_pFenster->SetLanguage(strPath, idLang == 1000 ? "en" : "de");
}
int TDlgKavPreviewProxy::GetPreviewHWND() { return static_cast<int>(reinterpret_cast<std::intptr_t>(m_pFenster->StandInWindow())); }
void TDlgKavPreviewProxy::EnableContextMenu(bool b) { m_pFenster->EnableContextMenu(b); }
bool TDlgKavPreviewProxy::IsContextMenuEnabled() { return m_pFenster->IsContextMenuEnabled(); }

void TDlgKavPreviewProxy::ShowImageEditor(bool b) { m_pFenster->ShowImageEditor(b); }
bool TDlgKavPreviewProxy::IsImageEditorVisible() { return m_pFenster->IsImageEditorVisible(); }
bool TDlgKavPreviewProxy::IsImageEditorDirty() { return m_pFenster->IsImageEditorDirty(); }
void TDlgKavPreviewProxy::ShowCharacterSet(bool b) { m_pFenster->ShowCharacterSet(b); }
bool TDlgKavPreviewProxy::IsCharacterSetVisible() { return m_pFenster->IsCharacterSetVisible(); }
bool TDlgKavPreviewProxy::IsCharacterEditorDirty() { return m_pFenster->IsCharacterEditorDirty(); }

} // namespace RbgPreviewX
