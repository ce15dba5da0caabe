/*
 * Holds the options dialog's state in plain fields and moves it between the stored settings, the
 * ETS profile and the data module. FormCreate has to run before ShowModal, because it loads the
 * texts and settings and remembers the colours and grid-line value for undoing. Some handlers
 * write to the data module at once, which lets the main window preview a change; others keep the
 * value in members until OK. BtnOkClick saves and notifies the main window, while BtnCancelClick
 * puts the remembered colours and grid lines back.
 */
#include "TDlgOptionen.h"

#include "NobexLogFkt.h"

#include "MessageBox.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "SysColor.h"
#include "SysUtils.h"
#include "TDMKav.h"
#include "TEtsProfile.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include "KavKonstanten.h"

namespace KavConfig {

using namespace KavKonstanten;

namespace {

// The text as a decimal integer, nDefault when it is no number.
int Zahl(const AnsiString& s, int nDefault) { return StrToIntDef(s.Trim(), nDefault); }

AnsiString Text(int nId) { return TDMKav::Text(nId); }

AnsiString Hex(std::uint32_t n)
{
    // At least three digits, more where needed: 0 gives "000", 0xE1FFFF gives "E1FFFF". Eight hex
    // digits and the terminator fit the buffer.
    char sz[16];
    std::snprintf(sz, sizeof sz, "%03X", static_cast<unsigned>(n));
    return sz;
}

} // namespace

TDlgOptionen::TDlgOptionen(TDMKav& DM, HWND hMain, EtsBridge::TEts2Cdi* pLink, tagRecDeviceEtsInfo Info,
                           std::function<void(bool)> fnSetTimerAutoSave)
    : m_DM(DM), m_hMain(hMain), m_pLink(pLink), m_DeviceEtsInfo(std::move(Info)),
      m_fnSetTimerAutoSave(std::move(fnSetTimerAutoSave))
{
    LOGFKT("TDlgOptionen::TDlgOptionen");
}

// Gives the dialog's own copy of a colour as a reference, so callers can read it and assign to it.
// The read-only colour leaves the switch by break and shares the final return, which also catches
// a value outside the enumerators.
int& TDlgOptionen::Farbe(TFarbe eFarbe)
{
    LOGFKT("TDlgOptionen::Farbe");
    switch (eFarbe)
    {
    case fbGridCommon: return nColorGridCommon;
    case fbGridCell: return nColorGridCell;
    case fbGridTitle: return nColorGridTitle;
    case fbGridCellReadOnly: break;
    }
    return nColorGridCellReadOnly;
}

// The data module's counterpart of Farbe, with the same pairing of cases. A further colour needs a
// case in both methods, an entry in the loop of BtnOkClick and an undo copy.
int& TDlgOptionen::DMFarbe(TFarbe eFarbe)
{
    LOGFKT("TDlgOptionen::DMFarbe");
    switch (eFarbe)
    {
    case fbGridCommon: return m_DM.nColorGridCommmon;
    case fbGridCell: return m_DM.nColorGridCell;
    case fbGridTitle: return m_DM.nColorGridTitle;
    case fbGridCellReadOnly: break;
    }
    return m_DM.nColorGridCellReadOnly;
}

void TDlgOptionen::FormCreate()
{
    LOGFKT("TDlgOptionen::FormCreate");
    // The texts come first: GetRegData checks the stored language against the list that LadeTexte
    // fills, and with an empty list it would always end with no selection.
    LadeTexte();
    GetRegData();
    GetEtsRegData();
    // The edit copy and the undo copy both start from the data module. They must be taken before a
    // colour handler runs, since EditColorDblClick overwrites the data module's value directly.
    nColorGridCommon = m_nAltColorGridCommon = m_DM.nColorGridCommmon;
    nColorGridCell = m_nAltColorGridCell = m_DM.nColorGridCell;
    nColorGridTitle = m_nAltColorGridTitle = m_DM.nColorGridTitle;
    nColorGridCellReadOnly = m_nAltColorGridCellReadOnly = m_DM.nColorGridCellReadOnly;
    bCBGridLine = m_DM.nGitternetzlinien > 0;
    m_nAltGitternetzlinien = m_DM.nGitternetzlinien;
    sCustomColors = "ColorA=E1FFFF\nColorB=" + Hex(GetSysColor(COLOR_INFOBK));
    bDebugVisible = m_DM.bShwDbgMd;
    bGlobalParameterVisible = m_DM.bEnableGlobalParameter;
    // Where global parameters are enabled the box follows the data module; otherwise it keeps what
    // GetRegData read from the settings.
    if (bGlobalParameterVisible)
        bCBShowGlobalParameterTag = m_DM.bShowGlobalParameterTag;
}

void TDlgOptionen::LadeTexte()
{
    LOGFKT("TDlgOptionen::LadeTexte");
    const std::pair<const char*, int> aTexte[] = {
        {"Caption", 9104},
        {"TabTabelle", 9109},
        {"TabOptionen", 9106},
        {"TabHardware", 9208},
        {"BtnOk", 9049},
        {"BtnCancel", 9050},
        {"BtnHelp", 9166},
        {"GroupSpalten", 9117},
        {"CBGridAutoSize", 9118},
        {"LabelGridColDefSize", 9119},
        {"GroupFarben", 9110},
        {"LabelColorGridCommon", 9111},
        {"LabelColorGridCell", 9112},
        {"LabelColorGridTitle", 9113},
        {"LabelColorGridCellReadOnly", 9114},
        {"CBGridLine", 9115},
        {"ButtonColorPreview", 9297},
        {"GroupAutoCell", 9169},
        {"CheckBoxAutoCell", 9167},
        {"LabelAutoCellRow", 9168},
        {"GroupGlobalParameter", 9474},
        {"CBShowGlobalParameterTag", 9475},
        {"CBAutoSave", 9107},
        {"LabelAutoSave", 9108},
        {"CBPreviewAutoUpdate", 9428},
        {"LabelAutoUpdate", 9108},
        {"LabelDBCheck", 9120},
        {"ButtonDBCheck", 9121},
        {"GroupDisplay", 11561},
        {"CheckBoxZuweisung", 11560},
        {"GroupDownload", 9203},
        {"LabelRepeat", 9205},
        {"CheckBoxModuleVerlernen", 11557},
        {"CheckBoxAllTransfer", 9204},
        {"CheckBoxFirmware", 9431},
        {"CheckBoxModule", 9430},
        {"ButtonDefault", 9206},
    };
    // The control name is the key, so a text number may serve several controls, as 9108 does for
    // both minute labels.
    for (const auto& [sName, nId] : aTexte)
        Texte[sName] = Text(nId);
    Texte["LabelCheckDs"] = Ansi("Datensatz-Überprüfung");
    Texte["LabelDefragMemory"] = "Memory defragmentieren";
    // The two buttons borrow the captions of the actions they execute; without the action no
    // caption is set here.
    if (const TAction* p = m_DM.FindeAktion("ACheckDs"))
        Texte["ButtonCheckDs"] = p->sCaption;
    if (const TAction* p = m_DM.FindeAktion("ADefragMemory"))
        Texte["ButtonDefragMemory"] = p->sCaption;
    // The position in this list is the stored language number minus one, so the order matters. The
    // entries are appended: a second call would double them and let larger numbers pass the check
    // in GetRegData.
    ComboBoxZuweisungItems.push_back(Text(11558));
    ComboBoxZuweisungItems.push_back(Text(11559));
}

// Reads the stored settings, with a default for each missing one, into the control fields and
// partly straight into the data module. The enabled states of dependent edits are derived here
// too, because the click handlers that normally set them have not run yet.
void TDlgOptionen::GetRegData()
{
    LOGFKT("TDlgOptionen::GetRegData");
    TDMKav& D = m_DM;
    m_bAutoSave = bCBAutoSave = D.ReadBool(sIniOptions, sIniAutoSave, true);
    D.bPreviewUpdateAutomaticEnabled = D.ReadBool(sIniPreview, sIniPreviewUpdateAutomaticEnabled, true);
    bCBPreviewAutoUpdate = bEditAutoUpdateEnabled = D.bPreviewUpdateAutomaticEnabled;
    D.bGridAutoSize = bCBGridAutoSize = D.ReadBool(sIniOptions, sIniGridAutoSize, true);
    D.nGridColDefSize = D.ReadNumber(sIniOptions, sIniGridColDefSize, 150);
    sEditGridColDefSize = IntToStr(D.nGridColDefSize);
    // The fixed column width can be edited only while automatic sizing is off.
    bEditGridColDefSizeEnabled = !D.bGridAutoSize;
    D.bTableAutoCellActivate = bCheckBoxAutoCell = D.ReadBool(sIniOptions, sIniTableAutoCellActivate, true);
    bEditAutoCellRowEnabled = bCheckBoxAutoCell;
    D.nTabelAutoCellActivateRowNumber = D.ReadNumber(sIniOptions, sIniTabelAutoCellActivateRowNumber, 0);
    // The row is stored counting from 0 and shown counting from 1: a stored 0 appears as "1", and
    // SetRegData subtracts the one again.
    sEditAutoCellRow = IntToStr(D.nTabelAutoCellActivateRowNumber + 1);
    m_bShowGlobalParameterTag = bCBShowGlobalParameterTag = D.ReadBool(sIniOptions, sIniShowGlobalParameterTag, false);
    bCheckBoxZuweisung = D.ReadBool(sIniOptions, sIniEnableBezToSprache, true);
    // Stored numbers count from 1, list entries from 0. With two entries the default 1 selects
    // entry 0, while a stored 0 or 3 gives -1, no selection.
    const int nSprache = D.ReadNumber(sIniOptions, sIniBezToSpracheNr, 1) - 1;
    nComboBoxZuweisung = nSprache >= 0 && nSprache < static_cast<int>(ComboBoxZuweisungItems.size()) ? nSprache : -1;
    SetzeUpDownAutoSave(D.ReadNumber(sIniOptions, sIniAutoSaveMinuten, 10));
    // Milliseconds become whole minutes: 300000 gives 5 and 90000 gives 1. Anything under a minute
    // gives 0, which the setter raises to 1. The time comes from the data module, not from the
    // settings read here.
    SetzeUpDownAutoUpdate(D.nPreviewUpdateTime / 60000);
    const int nSeite = D.ReadNumber(sIniOptions, sIniDlgOptregKarte, 0);
    // A page number outside the known tabs falls back to the table page.
    nPage = nSeite >= pgTabelle && nSeite <= pgHardware ? nSeite : pgTabelle;
}

void TDlgOptionen::SetzeUpDownAutoSave(int n)
{
    LOGFKT("TDlgOptionen::SetzeUpDownAutoSave");
    // The position, the edit text and the minutes to be saved are set together from the limited
    // value, so they cannot drift apart. Typing, the up-down control and loading all pass through
    // here.
    nUpDownAutoSave = std::clamp(n, TDMKav::nAutoSaveMinutenMindestens, TDMKav::nAutoSaveMinutenHoechstens);
    sEditAutoSave = IntToStr(nUpDownAutoSave);
    m_nAutoSaveMinuten = nUpDownAutoSave;
}

void TDlgOptionen::SetzeUpDownAutoUpdate(int n)
{
    LOGFKT("TDlgOptionen::SetzeUpDownAutoUpdate");
    // The limits are 1 and 100 minutes: 0 becomes 1 and 250 becomes 100, in the edit text as well.
    nUpDownAutoUpdate = std::clamp(n, 1, 100);
    sEditAutoUpdate = IntToStr(nUpDownAutoUpdate);
    m_nPreviewMinuten = nUpDownAutoUpdate;
}

// Shows which key failed and where. __FILE__ is expanded here and names this source file, so the
// line has to be handed in by the caller. Callers write "return Fehler(...)", which shows the box
// and leaves their own method in one statement.
void TDlgOptionen::Fehler(const char* pszMethode, const char* pszWas, const AnsiString& sKey, int nLine)
{
    LOGFKT("TDlgOptionen::Fehler");
    MessageBox(nullptr,
               AnsiString(pszWas) + sKey + "\nFile: " + ExtractFileName(__FILE__) + "\nLine: " + IntToStr(nLine) + "\n",
               AnsiString("TDlgOptionen::") + pszMethode + "-Error", MB_OK | MB_ICONSTOP);
}

// Reads the download settings key by key. The first key that cannot be read ends the method after
// its box, so the fields of the keys after it keep the values they had.
void TDlgOptionen::GetEtsRegData()
{
    LOGFKT("TDlgOptionen::GetEtsRegData");
    TEtsProfile Profil(m_pLink);
    const char* pszRead = "Can't read: ";
    if (!Profil.Read(sIniDownload, sIniCleanModuleIds, false, bCheckBoxModuleVerlernen))
        return Fehler("GetEtsRegData", pszRead, sIniCleanModuleIds, __LINE__);
    if (!Profil.Read(sIniDownload, sIniMaxRepeat, 3, m_nMaxRepeat))
        return Fehler("GetEtsRegData", pszRead, sIniMaxRepeat, __LINE__);
    sEditRepeat = IntToStr(m_nMaxRepeat);
    if (!Profil.Read(sIniDownload, sIniUserMemAlles, false, m_bUserMemAlles))
        return Fehler("GetEtsRegData", pszRead, sIniUserMemAlles, __LINE__);
    bCheckBoxAllTransfer = m_bUserMemAlles;
    if (!Profil.Read(sIniDownload, sIniForceFirmware, false, bCheckBoxFirmware))
        return Fehler("GetEtsRegData", pszRead, sIniForceFirmware, __LINE__);
    if (!Profil.Read(sIniDownload, sIniForceModules, false, bCheckBoxModule))
        return Fehler("GetEtsRegData", pszRead, sIniForceModules, __LINE__);
}

// Writes the same keys in the same order as GetEtsRegData reads them. A failure ends the method
// after its box: keys already written stay written, the later ones are not attempted.
void TDlgOptionen::SetEtsRegData()
{
    LOGFKT("TDlgOptionen::SetEtsRegData");
    TEtsProfile Profil(m_pLink);
    const char* pszWrite = "Can't write: ";
    if (!Profil.Write(sIniDownload, sIniCleanModuleIds, bCheckBoxModuleVerlernen))
        return Fehler("SetEtsRegData", pszWrite, sIniCleanModuleIds, __LINE__);
    // Text that is no number is replaced by the last repeat count that was read.
    if (!Profil.Write(sIniDownload, sIniMaxRepeat, Zahl(sEditRepeat, m_nMaxRepeat)))
        return Fehler("SetEtsRegData", pszWrite, sIniMaxRepeat, __LINE__);
    if (!Profil.Write(sIniDownload, sIniUserMemAlles, bCheckBoxAllTransfer))
        return Fehler("SetEtsRegData", pszWrite, sIniUserMemAlles, __LINE__);
    if (!Profil.Write(sIniDownload, sIniForceFirmware, bCheckBoxFirmware))
        return Fehler("SetEtsRegData", pszWrite, sIniForceFirmware, __LINE__);
    if (!Profil.Write(sIniDownload, sIniForceModules, bCheckBoxModule))
        return Fehler("SetEtsRegData", pszWrite, sIniForceModules, __LINE__);
}

// Saves the state at OK, partly from the members the handlers maintain and partly from the data
// module. WriteGridFarben gets no values passed, so BtnOkClick copies the colours into the data
// module before calling this.
void TDlgOptionen::SetRegData()
{
    LOGFKT("TDlgOptionen::SetRegData");
    TDMKav& D = m_DM;
    D.WriteBool(sIniOptions, sIniAutoSave, m_bAutoSave);
    D.WriteNumber(sIniOptions, sIniAutoSaveMinuten, m_nAutoSaveMinuten);
    D.WriteBool(sIniOptions, sIniGridAutoSize, D.bGridAutoSize);
    D.WriteNumber(sIniOptions, sIniGridColDefSize, D.nGridColDefSize);
    D.bTableAutoCellActivate = bCheckBoxAutoCell;
    D.WriteBool(sIniOptions, sIniTableAutoCellActivate, bCheckBoxAutoCell);
    // Back to counting from 0: "3" is stored as 2, and unreadable text counts as row 1, stored as
    // 0.
    D.nTabelAutoCellActivateRowNumber = Zahl(sEditAutoCellRow, 1) - 1;
    D.WriteNumber(sIniOptions, sIniTabelAutoCellActivateRowNumber, D.nTabelAutoCellActivateRowNumber);
    D.WriteGridFarben();
    D.WriteBool(sIniOptions, sIniShowGlobalParameterTag, m_bShowGlobalParameterTag);
    D.bPreviewUpdateAutomaticEnabled = bCBPreviewAutoUpdate;
    D.WriteBool(sIniPreview, sIniPreviewUpdateAutomaticEnabled, bCBPreviewAutoUpdate);
    // Minutes become milliseconds again, 5 to 300000, matching the division in GetRegData.
    D.nPreviewUpdateTime = m_nPreviewMinuten * 60000;
    D.WriteNumber(sIniPreview, sIniPreviewUpdateTime, D.nPreviewUpdateTime);
    D.bEnableBezToSprache = bCheckBoxZuweisung;
    D.WriteBool(sIniOptions, sIniEnableBezToSprache, bCheckBoxZuweisung);
    // Keeps the check mark of the action in step with the box; a missing action is passed over.
    if (TAction* p = D.FindeAktion("ADisplayTextZuweisung"))
        p->bChecked = bCheckBoxZuweisung;
    // No selection, -1, is stored as 0, which GetRegData turns back into -1.
    D.nBezToSpracheNr = nComboBoxZuweisung + 1;
    D.WriteNumber(sIniOptions, sIniBezToSpracheNr, D.nBezToSpracheNr);
    D.WriteNumber(sIniOptions, sIniDlgOptregKarte, nPage);
}

// --- Editing.

void TDlgOptionen::EditColorDblClick(TFarbe eFarbe)
{
    LOGFKT("TDlgOptionen::EditColorDblClick");
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::Custom;
    Anfrage.sName = pszColorDialogName;
    Anfrage.hOwner = m_hMain;
    Anfrage.nDefaultAnswer = IDCANCEL;
    // The colour travels as a decimal number, in both directions.
    Anfrage.SetField("Color", IntToStr(DMFarbe(eFarbe)));
    Anfrage.SetField("CustomColors", sCustomColors);
    if (UserDialogs().Show(Anfrage) != IDOK)
        return;
    // A face that answers no colour value changes nothing.
    const int nFarbe = Zahl(Anfrage.Field("Color"), INT_MIN);
    if (nFarbe == INT_MIN)
        return;
    // Both copies change together: the data module for the preview, the dialog's copy because
    // BtnOkClick writes it over the data module.
    DMFarbe(eFarbe) = Farbe(eFarbe) = nFarbe;
    sCustomColors = Anfrage.Field("CustomColors");
}

void TDlgOptionen::ButtonColorPreviewClick()
{
    LOGFKT("TDlgOptionen::ButtonColorPreviewClick");
    // The message carries no colours; the chosen ones are already in the data module.
    SendMessage(m_hMain, NobexBasic::WM_USER_LOADCOLOR, 0, 0);
}

void TDlgOptionen::CBGridLineClick()
{
    LOGFKT("TDlgOptionen::CBGridLineClick");
    // The box knows just on and off, so a stored value above 1 becomes 1 once this runs.
    m_DM.nGitternetzlinien = bCBGridLine ? 1 : 0;
}

void TDlgOptionen::CBGridAutoSizeClick()
{
    LOGFKT("TDlgOptionen::CBGridAutoSizeClick");
    m_DM.bGridAutoSize = bCBGridAutoSize;
    bEditGridColDefSizeEnabled = !bCBGridAutoSize;
}

void TDlgOptionen::EditGridColDefSizeEnter()
{
    LOGFKT("TDlgOptionen::EditGridColDefSizeEnter");
    m_nAltGridColDefSize = m_DM.nGridColDefSize;
}

void TDlgOptionen::EditGridColDefSizeExit()
{
    LOGFKT("TDlgOptionen::EditGridColDefSizeExit");
    // The 0 for unreadable text fails the same test as a typed 0 or a negative width. The width
    // remembered on entering the field then applies, so the enter handler has to run first.
    const int n = Zahl(sEditGridColDefSize, 0);
    m_DM.nGridColDefSize = n > 0 ? n : m_nAltGridColDefSize;
}

void TDlgOptionen::CheckBoxAutoCellClick()
{
    LOGFKT("TDlgOptionen::CheckBoxAutoCellClick");
    bEditAutoCellRowEnabled = bCheckBoxAutoCell;
}

void TDlgOptionen::EditAutoCellRowExit()
{
    LOGFKT("TDlgOptionen::EditAutoCellRowExit");
    // "0", "-4" and unreadable text become "1"; a positive row such as "7" stays.
    const int n = Zahl(sEditAutoCellRow, 1);
    sEditAutoCellRow = IntToStr(n > 0 ? n : 1);
}

void TDlgOptionen::CBShowGlobalParameterTagClick()
{
    LOGFKT("TDlgOptionen::CBShowGlobalParameterTagClick");
    m_bShowGlobalParameterTag = bCBShowGlobalParameterTag;
}

void TDlgOptionen::CBAutoSaveClick()
{
    LOGFKT("TDlgOptionen::CBAutoSaveClick");
    m_bAutoSave = bCBAutoSave;
}

void TDlgOptionen::EditAutoSaveChange()
{
    LOGFKT("TDlgOptionen::EditAutoSaveChange");
    // Unreadable text and negative numbers are refused alike, and the last accepted value returns
    // to the edit. A 0 passes this test and is left to the limits in the setter.
    const int n = Zahl(sEditAutoSave, -1);
    if (n >= 0)
        SetzeUpDownAutoSave(n);
    else
        sEditAutoSave = IntToStr(nUpDownAutoSave);
}

void TDlgOptionen::UpDownAutoSaveChanging(int nPosition)
{
    LOGFKT("TDlgOptionen::UpDownAutoSaveChanging");
    SetzeUpDownAutoSave(nPosition);
}

void TDlgOptionen::CBPreviewAutoUpdateClick()
{
    LOGFKT("TDlgOptionen::CBPreviewAutoUpdateClick");
    bEditAutoUpdateEnabled = bCBPreviewAutoUpdate;
}

void TDlgOptionen::EditAutoUpdateChange()
{
    LOGFKT("TDlgOptionen::EditAutoUpdateChange");
    const int n = Zahl(sEditAutoUpdate, -1);
    // "12" is taken, "0" is raised to 1 by the setter, and "x" brings the previous number back.
    if (n >= 0)
        SetzeUpDownAutoUpdate(n);
    else
        sEditAutoUpdate = IntToStr(nUpDownAutoUpdate);
}

void TDlgOptionen::UpDownAutoUpdateChanging(int nPosition)
{
    LOGFKT("TDlgOptionen::UpDownAutoUpdateChanging");
    SetzeUpDownAutoUpdate(nPosition);
}

void TDlgOptionen::ButtonDBCheckClick()
{
    LOGFKT("TDlgOptionen::ButtonDBCheckClick");
    // SendMessage returns after the main window has handled the message, so the box appears once
    // that is finished.
    SendMessage(m_hMain, NobexBasic::WM_USER_CHECKDATENSTRUKTUR, 0, 0);
    MessageBox(m_hMain, Text(9036), Text(9120), MB_OK | MB_ICONINFORMATION);
}

void TDlgOptionen::ButtonCheckDsClick()
{
    LOGFKT("TDlgOptionen::ButtonCheckDsClick");
    if (TAction* p = m_DM.FindeAktion("ACheckDs"))
        p->Execute();
}

void TDlgOptionen::ButtonDefragMemoryClick()
{
    LOGFKT("TDlgOptionen::ButtonDefragMemoryClick");
    if (TAction* p = m_DM.FindeAktion("ADefragMemory"))
        p->Execute();
}

void TDlgOptionen::EditRepeatExit()
{
    LOGFKT("TDlgOptionen::EditRepeatExit");
    // Also tidies the text: " 4 " becomes "4", and unreadable text becomes the last count read.
    sEditRepeat = IntToStr(Zahl(sEditRepeat, m_nMaxRepeat));
}

// Brings the defaults into the dialog. Each value is read with a fallback and written back to the
// default section, so a key that was missing exists afterwards. The download section itself does
// not change until OK runs SetEtsRegData; a failure stops after its box with the earlier steps in
// effect.
void TDlgOptionen::ButtonDefaultClick()
{
    LOGFKT("TDlgOptionen::ButtonDefaultClick");
    TEtsProfile Profil(m_pLink);
    if (!Profil.Read(sIniDefault, sIniMaxRepeat, 3, m_nMaxRepeat))
        return Fehler("ButtonDefaultClick", "Can't read: ", sIniMaxRepeat, __LINE__);
    if (!Profil.Write(sIniDefault, sIniMaxRepeat, m_nMaxRepeat))
        return Fehler("ButtonDefaultClick", "Can't write: ", sIniMaxRepeat, __LINE__);
    sEditRepeat = IntToStr(m_nMaxRepeat);
    if (!Profil.Read(sIniDefault, sIniUserMemAlles, false, m_bUserMemAlles))
        return Fehler("ButtonDefaultClick", "Can't read: ", sIniUserMemAlles, __LINE__);
    if (!Profil.Write(sIniDefault, sIniUserMemAlles, m_bUserMemAlles))
        return Fehler("ButtonDefaultClick", "Can't write: ", sIniUserMemAlles, __LINE__);
    bCheckBoxAllTransfer = m_bUserMemAlles;
    bCheckBoxModuleVerlernen = false;
}

// --- OK and Cancel.

int TDlgOptionen::BtnOkClick()
{
    LOGFKT("TDlgOptionen::BtnOkClick");
    // The colours and grid lines must be in the data module before the messages below, which carry
    // no values, and before SetRegData saves the colours.
    for (TFarbe e : {fbGridCommon, fbGridCell, fbGridTitle, fbGridCellReadOnly})
        DMFarbe(e) = Farbe(e);
    m_DM.nGitternetzlinien = bCBGridLine ? 1 : 0;
    SendMessage(m_hMain, NobexBasic::WM_USER_LOADCOLOR, 0, 0);
    SendMessage(m_hMain, NobexBasic::WM_USER_LOADSIZE, 0, 0);
    SetRegData();
    SetEtsRegData();
    m_DM.bAutoSave = m_bAutoSave;
    m_DM.nAutoSaveMinuten = m_nAutoSaveMinuten;
    // The callback may be empty. It runs after the data module has the new auto-save state and
    // minutes.
    if (m_fnSetTimerAutoSave)
        m_fnSetTimerAutoSave(m_bAutoSave);
    // Compared before the assignment below, which would hide the change. Unlike SendMessage,
    // PostMessage queues the request and returns without waiting for the view to be refreshed.
    if (m_DM.bShowGlobalParameterTag != m_bShowGlobalParameterTag)
        PostMessage(m_hMain, NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1);
    m_DM.bShowGlobalParameterTag = m_bShowGlobalParameterTag;
    // This dialog reports OK as mrNo, and ShowModal tests for exactly that value.
    return mrNo;
}

int TDlgOptionen::BtnCancelClick()
{
    LOGFKT("TDlgOptionen::BtnCancelClick");
    // The old values go back first and the message follows, so that a preview already shown in the
    // main window is replaced by the former colours.
    m_DM.nColorGridCommmon = m_nAltColorGridCommon;
    m_DM.nColorGridCell = m_nAltColorGridCell;
    m_DM.nColorGridTitle = m_nAltColorGridTitle;
    m_DM.nColorGridCellReadOnly = m_nAltColorGridCellReadOnly;
    m_DM.nGitternetzlinien = m_nAltGitternetzlinien;
    SendMessage(m_hMain, NobexBasic::WM_USER_LOADCOLOR, 0, 0);
    // Tells ShowModal that the undoing is done, so it is not repeated there.
    m_bAbgebrochen = true;
    return mrCancel;
}

int TDlgOptionen::ShowModal()
{
    LOGFKT("TDlgOptionen::ShowModal");
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::Custom;
    Anfrage.sName = pszDialogName;
    Anfrage.sCaption = Texte["Caption"];
    Anfrage.hOwner = m_hMain;
    Anfrage.nDefaultAnswer = mrCancel;
    Anfrage.pModel = this;
    for (const auto& [sName, sText] : Texte)
        Anfrage.SetField(sName, sText);
    m_bAbgebrochen = false;
    const int nErgebnis = UserDialogs().Show(Anfrage);
    // The answer alone is not enough: saving happens in the OK handler, so mrNo without a pressed
    // OK is treated as Cancel.
    if (nErgebnis == mrNo && OkPressed())
        return mrNo;
    // Cancel, the close box or a face that did not play the dialog: the colour preview is undone.
    if (!m_bAbgebrochen)
        BtnCancelClick();
    return mrCancel;
}

} // namespace KavConfig
