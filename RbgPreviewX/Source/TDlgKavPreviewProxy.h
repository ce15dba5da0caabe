// TDlgKavPreviewProxy: the automation object of the panel preview - the 64 members the host calls by
// name, the five events and their posted messages.
//
// The members on parts, registers, the event target and the message id work on the preview's
// engine core, a written part also reaches the window's editors; the others forward to the preview
// window. Each event is emitted as a signal and then posted to the event target window (none
// while the target is 0) with the message id, wParam = the event's kind, lParam = its number.
#pragma once

#include "TDlgKavPreview.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <memory>

namespace RbgPreviewX {

class TDlgKavPreviewProxy : public QWidget
{
    Q_OBJECT
public:
    static constexpr int nStandardMessageId = 17969;

    explicit TDlgKavPreviewProxy(QWidget* pParent = nullptr);
    ~TDlgKavPreviewProxy() override;
    RbgPreviewEngine::TEmbeddedCore& Core() { return m_pFenster->Wrapper().Core(); }
    TEmbeddedWrapper& Wrapper() { return m_pFenster->Wrapper(); }
    TDlgKavPreview& Fenster() { return *m_pFenster; }

public slots:
    void ShowPreview(bool bShow);
    bool IsPreviewVisible();
    void ShowBroken(bool bBroken);
    bool IsBroken();
    void SetOverrideFlags(int nFlags);
    int GetOverrideFlags();
    void SetDisplayIllumination(bool bOn);
    bool IsDisplayIlluminated();
    void SetSymbol(int iSymbol, bool bOn);
    bool GetSymbol(int iSymbol);
    void SetSymbols(int nSymbols);
    int GetSymbols();
    void Set7Segment(int nValue);
    int Get7Segment();
    void SetLEDs(int nLEDs);
    int GetLEDs();
    void SetButtonConfig(int iType);
    int GetButtonConfig();
    void SetDisplayIlluminationColor(const QColor& clr);
    QColor GetDisplayIlluminationColor();
    void SetLEDIlluminationColor(const QColor& clr);
    QColor GetLEDIlluminationColor();
    void SetContrastRatio(int nOn, int nOff);
    void GetContrastRatio(int& nOn, int& nOff);
    void SetLogicalButtonAdressing(bool bLogical);
    bool HasLogicalButtonAdressing();
    bool SetParametersHexString(int ePart, const QByteArray& strData);
    QByteArray GetParametersHexString(int ePart);
    bool SetParametersHexStringIndex(int ePart, const QByteArray& strData, int iOff);
    QByteArray GetParametersHexStringIndex(int ePart, int iOff);
    void SetBackgroundImage(const QImage& img);
    QImage GetBackgroundImage();
    void SetPreviewSize(int nPerMille);
    int GetPreviewSize();
    int GetPreviewSizeX();
    int GetPreviewSizeY();
    void SetPreviewPos(int x, int y);
    int GetPreviewPosX();
    int GetPreviewPosY();
    bool PlayBeeperConfig(int nConfig);
    void StopBeeper();
    void ShowImageEditor(bool bShow);
    bool IsImageEditorVisible();
    bool IsImageEditorDirty();
    void ShowCharacterSet(bool bShow);
    bool IsCharacterSetVisible();
    bool IsCharacterEditorDirty();
    void SetCharacterImage(int nCode, const QImage& img);
    QImage GetCharacterImage(int nCode);
    QByteArray SimulateE2IWrite(int iSubAddress, const QByteArray& strData, bool bASCII);
    void SetEditorBackgroundColor(const QColor& clr);
    QColor GetEditorBackgroundColor();
    void SetEditorPixelOffColor(const QColor& clr);
    QColor GetEditorPixelOffColor();
    void SetEditorPixelOnColor(const QColor& clr);
    QColor GetEditorPixelOnColor();
    void SetLanguage(const QString& strPath, int idLang);
    int GetPreviewHWND();
    void SetEventTargetHWND(int iHWND);
    int GetEventTargetHWND();
    void SetEventMessageId(int idWM);
    int GetEventMessageId();
    void EnableContextMenu(bool bEnable);
    bool IsContextMenuEnabled();

signals:
    void ButtonClicked(int iButton);
    void LEDClicked(int iButton);
    void LineClicked(int iLine);
    void BackgroundImageChanged();
    void CharacterImageChanged(int nCode);

protected slots:
    // Connected to the window's events; each emits the proxy's signal and posts the message.
    void ForwardButtonClick(int iButton);
    void ForwardLEDClick(int iButton);
    void ForwardLineClick(int iLine);
    void ForwardBackgroundImageChanged();
    void ForwardCharacterImageChanged(int nCode);

private:
    void Posten(int nArt, int nWert);

    std::unique_ptr<TDlgKavPreview> m_pFenster;
    int m_iEventTarget = 0;
    int m_idEventMessage = nStandardMessageId;
};

} // namespace RbgPreviewX
