// TDlgGlobalParameterStatus: the report of a global-parameter run - title, header (time, project,
// device, versions), the edited object, the text table of its parameters, then the devices changed
// (green) and those not changed (red) with status and message. Built once as formatted runs; saved as
// RTF or plain text, printed as PDF; shown through the user-dialog service.
//
// Calling order: construct (none of the pointers is owned; all must outlive the dialog), FormCreate
// (texts and the report), ShowModal, delete. The modal result is always OK (1).
//
// The request (kind Custom, name "TDlgGlobalParameterStatus") carries the dialog as its model and the
// report as "Text" (plain, CR LF) and "Rtf", "Speichern"/"Drucken" ("1"/"0") for the buttons' states.
#pragma once

#include <functional>
#include <vector>

#include "AnsiString.h"
#include "SDeviceData.h"
#include "SysUtils.h"
#include "TTextDruck.h"
#include "TUserDialog.h"

class TStringList;

namespace NobexBasic {
class TDataBasis;
}

namespace KavConfig {

class TDeviceInstanz;
class TFormMain;

class TDlgGlobalParameterStatus : public TUserDialogModel
{
public:
    static constexpr int mrOk = 1;
    static constexpr const char* pszDialogName = "TDlgGlobalParameterStatus";

    TDlgGlobalParameterStatus(void* pOwner, TStringList* pParamTabelle, std::vector<SDeviceData*>* pListe,
                              NobexBasic::TDataBasis* pObjekt, TFormMain* pMain, TDeviceInstanz* pInstanz);

    // Texts, the report, the buttons (enabled when the list is not empty).
    void FormCreate();
    int ShowModal();

    void FillMemoWitchDeviceStatus();
    bool AddDeviceStatus(const SDeviceData* pDevice, const NobexReport::TTextLauf* pSchrift,
                         const NobexReport::TTextLauf* pFarbe);
    static bool PhysAddressToString(AnsiString& sText, std::uint16_t wAdresse);
    static bool StatusToString(AnsiString& sText, int nStatus);
    void MakeDateTimeStamp(AnsiString& sText) const;
    // The first n (1 to 4) numbers of a dotted version, missing ones as 0; empty when it does not
    // begin with a number or n is out of range.
    static void GetFormatedVersion(const AnsiString& sVersion, int n, AnsiString& sText);

    // The save dialog (filter index 2 = RTF, 3 = text) and the save itself; false when cancelled or when
    // the file could not be written (the error box named it and why).
    void BtnSaveAsClick();
    bool OpenSaveAsDialog(AnsiString& sDatei);
    // The name as the type change of the save dialog makes it: index 2 ".rtf", 3 ".txt", else unchanged.
    static AnsiString SaveDialogTypeChange(const AnsiString& sDatei, int nFilterIndex);
    // Saves the report: plain text when the extension is exactly "txt", else RTF (the name then gets
    // ".rtf"). The name actually written.
    AnsiString SpeichereBericht(const AnsiString& sDatei) const;
    // The print: a PDF file chosen in a save dialog, the job title 'Status "Globale Parameter"'.
    void BtnPrintClick();

    const std::vector<NobexReport::TTextLauf>& Bericht() const { return m_lstBericht; }
    AnsiString Text() const;
    AnsiString Rtf() const;

    AnsiString Caption;
    bool bBtnSaveAsEnabled = false;
    bool bBtnPrintEnabled = false;
    // The clock of the time stamp; tests fix it.
    std::function<TDateTime()> fnJetzt = [] { return Now(); };

protected:
    int OkHandler() override { return mrOk; }

private:
    void OutText(const AnsiString& sText, const NobexReport::TTextLauf* pSchrift);
    void OutLine(const AnsiString& sText, const NobexReport::TTextLauf* pSchrift);
    void LeereZeile();

    void* m_pOwner;
    TStringList* m_pParamTabelle;
    std::vector<SDeviceData*>* m_pListe;
    NobexBasic::TDataBasis* m_pObjekt;
    TFormMain* m_pMain;
    TDeviceInstanz* m_pInstanz;
    bool m_bKopf = true;
    bool m_bTabelle = true;
    NobexReport::TTextLauf m_Start;       // the control's font
    std::vector<NobexReport::TTextLauf> m_lstBericht;
};

} // namespace KavConfig
