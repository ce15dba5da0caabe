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

// Owns the preview window and is handed to it at construction. Since the host finds the members by
// name through Qt's meta-object, renaming a slot or changing an argument type breaks callers
// without any compile error. The references from Core(), Wrapper() and Fenster() are good only as
// long as the proxy lives.
class TDlgKavPreviewProxy : public QWidget
{
    Q_OBJECT
    // The colours as properties, each the same value as its Get/Set pair.
    Q_PROPERTY(QColor clrEditorPixelOn READ GetEditorPixelOnColor WRITE SetEditorPixelOnColor)
    Q_PROPERTY(QColor clrEditorPixelOff READ GetEditorPixelOffColor WRITE SetEditorPixelOffColor)
    Q_PROPERTY(QColor clrEditorBackground READ GetEditorBackgroundColor WRITE SetEditorBackgroundColor)
    Q_PROPERTY(QColor clrLEDIllumination READ GetLEDIlluminationColor WRITE SetLEDIlluminationColor)
    Q_PROPERTY(QColor clrDisplayIllumination READ GetDisplayIlluminationColor WRITE SetDisplayIlluminationColor)

public:
    // Used until SetEventMessageId is called. It lies between WM_USER (1024) and 32767, the range
    // Windows leaves to private window messages; a host that relies on the default listens for
    // exactly this number.
    static constexpr int nStandardMessageId = 17969;

    // The enumerations of the members' arguments (passed as int); the set kinds combine by OR.
    enum eOverrideFlags_t
    {
        // Single bits from 1 to 64 and two sums. A new flag would take 128 and has to be added to
        // OVERRIDE_ALL as well.
        OVERRIDE_NONE = 0,
        OVERRIDE_CONTRAST = 1,
        OVERRIDE_SYMBOLS = 2,
        OVERRIDE_7SEGMENT = 4,
        OVERRIDE_MATRIX = 8,
        OVERRIDE_BACKLIGHT = 16,
        // The five display flags together: 1 + 2 + 4 + 8 + 16.
        OVERRIDE_DISPLAY = 31,
        OVERRIDE_LEDS = 32,
        OVERRIDE_BEEPER = 64,
        // OVERRIDE_DISPLAY plus LEDs and beeper: 31 + 32 + 64.
        OVERRIDE_ALL = 127
    };
    // Makes the names readable at run time through QMetaEnum; the macro has to stand after its
    // enum, inside the class.
    Q_ENUM(eOverrideFlags_t)
    enum eSymbols_t
    {
        // One bit per symbol, so a set is the OR of its members: night with heat is 8 + 16 = 24.
        // These are the masks SetSymbol and GetSymbol expect.
        SYMBOL_MAN_OUTSIDE = 1,
        SYMBOL_MAN_INSIDE = 2,
        SYMBOL_MAN_HOUSE = 4,
        SYMBOL_NIGHT = 8,
        SYMBOL_HEAT = 16,
        SYMBOL_COOL = 32,
        SYMBOL_DEW = 64,
        SYMBOL_TEMP_HOUSE = 128,
        SYMBOL_TEMP_INSIDE = 256,
        SYMBOL_TEMP_OUTSIDE = 512,
        SYMBOL_TIMER = 1024,
        SYMBOL_LOCK = 2048,
        SYMBOL_FAN = 4096,
        SYMBOL_WRENCH = 8192,
        SYMBOL_HAND = 16384,
        SYMBOL_ATTENTION = 32768,
        // From here on the values need more than 16 bits, so a symbol set must not be stored in a
        // 16-bit type.
        SYMBOL_DOWN = 65536,
        // The highest bit; all symbols together make 262143.
        SYMBOL_UP = 131072
    };
    Q_ENUM(eSymbols_t)
    enum eLEDs_t
    {
        // LED n is bit n - 1: LED_4 is 1 shifted left by 3, which is 8.
        LED_1 = 1,
        LED_2 = 2,
        LED_3 = 4,
        LED_4 = 8,
        LED_5 = 16,
        LED_6 = 32,
        LED_7 = 64,
        LED_8 = 128,
        // The ninth bit, so a full LED set (511) does not fit into a byte.
        LED_KNOB = 256
    };
    Q_ENUM(eLEDs_t)
    enum eButtons_t
    {
        // Plain numbers, not bits, and not to be combined: button 3 is 3, while LED_3 is 4. The
        // knob is 0 here but has the highest bit among the LEDs.
        BUTTON_KNOB = 0,
        BUTTON_1 = 1,
        BUTTON_2 = 2,
        BUTTON_3 = 3,
        BUTTON_4 = 4,
        BUTTON_5 = 5,
        BUTTON_6 = 6,
        BUTTON_7 = 7,
        BUTTON_8 = 8
    };
    Q_ENUM(eButtons_t)
    enum eParametersPart_t
    {
        // The values for ePart in the parameter methods. They cross the interface as int, so an
        // entry must keep its number; inserting one in the middle would shift what existing hosts
        // address.
        PARAMETERS_COMPLETE = 0,
        PARAMETERS_KNOB = 1,
        PARAMETERS_BEEPER = 2,
        PARAMETERS_TEMPERATURE = 3,
        PARAMETERS_DISPLAY = 4,
        PARAMETERS_IMAGE = 5,
        PARAMETERS_BARGRAPH = 6,
        PARAMETERS_SYMBOLS = 7,
        PARAMETERS_BACKLIGHT = 8,
        PARAMETERS_DATE_TIME_FORMAT = 9,
        PARAMETERS_LINES = 10,
        PARAMETERS_DATA_POINTS = 11,
        PARAMETERS_SCENE_MIN_SEND_TIME = 12,
        PARAMETERS_ALARMS = 13,
        PARAMETERS_CALL_SYSTEM = 14,
        PARAMETERS_PASSWORDS = 15,
        // From here to 23 the texts come in pairs, even for language 1 and odd for language 2: the
        // second is the first plus 1, as in 20 and 21 for the alarms.
        TEXTS_COMPLETE_LANGUAGE1 = 16,
        TEXTS_COMPLETE_LANGUAGE2 = 17,
        TEXTS_LINE_LANGUAGE1 = 18,
        TEXTS_LINE_LANGUAGE2 = 19,
        TEXTS_ALARM_LANGUAGE1 = 20,
        TEXTS_ALARM_LANGUAGE2 = 21,
        TEXTS_CALL_SYSTEM_LANGUAGE1 = 22,
        TEXTS_CALL_SYSTEM_LANGUAGE2 = 23,
        // The pairs end here: this part has one number for its texts, not one per language.
        ENUM_TEXTS = 24,
        EEPROM_PASSWORD = 25,
        EEPROM_SCENES = 26,
        EEPROM_TIMER = 27,
        RAW_IMAGE_DATA = 28,
        RAW_CHARACTER_SET_DATA = 29,
        E2I_REGISTER_TABLE = 30
    };
    Q_ENUM(eParametersPart_t)

    explicit TDlgKavPreviewProxy(QWidget* pParent = nullptr);
    ~TDlgKavPreviewProxy() override;
    // Goes past the wrapper's check for the active instance and past TeilGeschrieben: a part
    // written directly here does not reach the window's editors through the proxy.
    RbgPreviewEngine::TEmbeddedCore& Core() { return m_pFenster->Wrapper().Core(); }
    // Keeps the check for the active instance, but a part written this way is not announced to the
    // window either; SetParametersHexStringIndex of the proxy does both.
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
    // Both values come back through the references, so the caller has to supply two int variables.
    void GetContrastRatio(int& nOn, int& nOff);
    void SetLogicalButtonAdressing(bool bLogical);
    bool HasLogicalButtonAdressing();
    bool SetParametersHexString(int ePart, const QByteArray& strData);
    QByteArray GetParametersHexString(int ePart);
    // False means that the core refused the data or that another wrapper of the process is the
    // active one; the return value does not tell which.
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
    // Empty for a code outside 0 to 255.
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
    // The proxy emits these from its Forward slots only, in answer to the window; the setters do
    // not emit them directly.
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
    // Called by the Forward slots alone, so no message goes out without its signal.
    void Posten(int nArt, int nWert);

    // Set in the constructor and not replaced later, which is why the methods use it without a
    // null test.
    std::unique_ptr<TDlgKavPreview> m_pFenster;
    // A window handle as int, the form in which the slots take and return it; 0 means no target.
    int m_iEventTarget = 0;
    int m_idEventMessage = nStandardMessageId;
};

} // namespace RbgPreviewX
