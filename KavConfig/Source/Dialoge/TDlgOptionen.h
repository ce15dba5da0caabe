// TDlgOptionen: the options dialog - the program's grid, auto-save, preview and display settings
// (the program's INI and the data module) and the download settings of the module profile.
//
// Calling order: construct, FormCreate (texts, INI, profile, colours), ShowModal, delete. Modal
// results: 7 after OK (everything stored before the dialog ends), 2 after Cancel or the close box.
// Both undo a colour preview: the close box acts as Cancel.
//
// The controls are public members; a face shows them, writes what the user changes into them and
// calls the matching handler (a check box: the new state, then its ...Click).
//
// The request (kind Custom, name "TDlgOptionen") carries the dialog as its model and the texts as
// fields. The colour dialog is the custom request "TColorDialog": field "Color" (the colour value
// in decimal, in and out) and "CustomColors" (the custom colours, "ColorA=E1FFFF\nColorB=..."),
// answer IDOK when the user chose a colour.
#pragma once

#include "AnsiString.h"
#include "TDeviceInstanz.h"
#include "TUserDialog.h"
#include "WinTypes.h"

#include <functional>
#include <map>
#include <vector>

namespace EtsBridge {
class TEts2Cdi;
}

namespace KavConfig {

class TDMKav;

class TDlgOptionen : public TUserDialogModel
{
public:
    static constexpr int mrCancel = 2;
    static constexpr int mrNo = 7;
    static constexpr const char* pszDialogName = "TDlgOptionen";
    static constexpr const char* pszColorDialogName = "TColorDialog";

    enum TSeite
    {
        pgTabelle = 0,
        pgOptionen = 1,
        pgHardware = 2
    };
    enum TFarbe
    {
        fbGridCommon,
        fbGridCell,
        fbGridTitle,
        fbGridCellReadOnly
    };

    // fnSetTimerAutoSave: the main window's auto-save timer (started when true); may be empty.
    TDlgOptionen(TDMKav& DM, HWND hMain, EtsBridge::TEts2Cdi* pLink, tagRecDeviceEtsInfo Info,
                 std::function<void(bool)> fnSetTimerAutoSave = {});

    void FormCreate();
    int ShowModal();

    // Event handlers.
    void EditColorDblClick(TFarbe eFarbe);
    void EditColorGridCommonDblClick() { EditColorDblClick(fbGridCommon); }
    void EditColorGridCellDblClick() { EditColorDblClick(fbGridCell); }
    void EditColorGridTitleDblClick() { EditColorDblClick(fbGridTitle); }
    void EditColorGridCellReadOnlyDblClick() { EditColorDblClick(fbGridCellReadOnly); }
    void ButtonColorPreviewClick();
    void CBGridLineClick();
    void CBGridAutoSizeClick();
    void EditGridColDefSizeEnter();
    void EditGridColDefSizeExit();
    void CheckBoxAutoCellClick();
    void EditAutoCellRowExit();
    void CBShowGlobalParameterTagClick();
    void CBAutoSaveClick();
    void EditAutoSaveChange();
    void UpDownAutoSaveChanging(int nPosition);
    void CBPreviewAutoUpdateClick();
    void EditAutoUpdateChange();
    void UpDownAutoUpdateChanging(int nPosition);
    void ButtonDBCheckClick();
    // The debug buttons (shown with bDebugVisible): the data module's actions ACheckDs, ADefragMemory.
    void ButtonCheckDsClick();
    void ButtonDefragMemoryClick();
    void EditRepeatExit();
    void ButtonDefaultClick();
    int BtnOkClick();
    int BtnCancelClick();

    // The controls.
    int nPage = pgTabelle;
    bool bCBGridAutoSize = false;
    AnsiString sEditGridColDefSize;
    bool bEditGridColDefSizeEnabled = true;
    int nColorGridCommon = 0;
    int nColorGridCell = 0;
    int nColorGridTitle = 0;
    int nColorGridCellReadOnly = 0;
    bool bCBGridLine = false;
    bool bCheckBoxAutoCell = false;
    AnsiString sEditAutoCellRow;
    bool bEditAutoCellRowEnabled = true;
    bool bGlobalParameterVisible = false;
    bool bCBShowGlobalParameterTag = false;
    bool bCBAutoSave = false;
    AnsiString sEditAutoSave;
    int nUpDownAutoSave = 1;
    bool bCBPreviewAutoUpdate = false;
    AnsiString sEditAutoUpdate;
    int nUpDownAutoUpdate = 1;
    bool bEditAutoUpdateEnabled = true;
    bool bDebugVisible = false;
    bool bCheckBoxZuweisung = false;
    std::vector<AnsiString> ComboBoxZuweisungItems;
    int nComboBoxZuweisung = -1;   // item index, -1 none
    AnsiString sEditRepeat;
    bool bCheckBoxModuleVerlernen = false;
    bool bCheckBoxAllTransfer = false;
    bool bCheckBoxFirmware = false;
    bool bCheckBoxModule = false;
    // The colour dialog's custom colours.
    AnsiString sCustomColors;
    // Captions by control name (LadeTexte).
    std::map<AnsiString, AnsiString> Texte;

    // The colour value of a swatch.
    int& Farbe(TFarbe eFarbe);

protected:
    int OkHandler() override { return BtnOkClick(); }

private:
    void LadeTexte();
    void GetRegData();
    void SetRegData();
    void GetEtsRegData();
    void SetEtsRegData();
    int& DMFarbe(TFarbe eFarbe);
    void SetzeUpDownAutoSave(int n);
    void SetzeUpDownAutoUpdate(int n);
    static void Fehler(const char* pszMethode, const char* pszWas, const AnsiString& sKey, int nLine);

    TDMKav& m_DM;
    HWND m_hMain;
    // State of the dialog.
    bool m_bAutoSave = false;
    bool m_bShowGlobalParameterTag = false;
    int m_nAltColorGridCommon = 0;
    int m_nAltColorGridCell = 0;
    int m_nAltColorGridTitle = 0;
    int m_nAltColorGridCellReadOnly = 0;
    int m_nAltGitternetzlinien = 0;
    int m_nAltGridColDefSize = 0;
    int m_nAutoSaveMinuten = 1;
    int m_nPreviewMinuten = 1;
    int m_nMaxRepeat = 3;
    bool m_bUserMemAlles = false;
    EtsBridge::TEts2Cdi* m_pLink;
    tagRecDeviceEtsInfo m_DeviceEtsInfo;
    std::function<void(bool)> m_fnSetTimerAutoSave;
    bool m_bAbgebrochen = false;
};

} // namespace KavConfig
