// TDlgSelectDevice: the middle step of the global-parameter tool - lists the other devices of the
// edited device's kind in its project, lets the user choose some, and writes the edited object's
// marked parameters into the matching record of each chosen device's blob; the report follows.
//
// Calling order: construct, FormCreate (texts, the list under an extended progress dialog), ShowModal
// (the user sorts, selects, presses "&Weiter"), delete. Modal results: 1 written and the report
// closed, 3 Back, 2 Cancel.
//
// Writing one device: BlobRead -> the whole blob backed up under a free name (no backup, no write)
// -> version check -> the object writes its marks into the matching record of the blob's "DB"
// section -> one BlobWrite of the whole blob (every byte outside "DB" kept, "GlobalParam" appended)
// -> the device's parameter flag reset -> the host drops a loaded instance of that device. A failure
// becomes the device's status and message and the run goes on; a lost link ends the run (the rest
// stay "not processed"). The edited device is never written.
//
// The dialog owns a window (its handle goes into the progress record) that takes
// WM_USER_PROGRESSSTOPEX: the cancel flag is set and the progress dialog closed; the loops test the
// flag before each device.
//
// The request (kind Custom, name "TDlgSelectDevice") carries the dialog as its model; a drawing shows
// Items and the buttons and calls the handlers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "AnsiString.h"
#include "SDeviceData.h"
#include "TUserDialog.h"
#include "WinTypes.h"

class TMemoryStream;
class TStringList;

namespace EtsBridge {
class TEts2Cdi;
}
namespace NobexBasic {
class TDataBasis;
class TDatenStruktur;
template <class T>
class TDatenManager;
}

namespace KavConfig {

class TDeviceInstanzKav;
class TFormMain;

class TDlgSelectDevice : public TUserDialogModel
{
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int mrBack = 3;
    static constexpr const char* pszDialogName = "TDlgSelectDevice";

    // What the dialog asks of the main window.
    struct THost
    {
        TFormMain* pMain = nullptr;
        // The device being edited (its version, records and blob sections).
        TDeviceInstanzKav* pInstanz = nullptr;
        // Writes the stream into the file (folders made); reports its own failures.
        std::function<bool(TMemoryStream& Stream, const AnsiString& sDatei)> fnSichern;
        // A device's blob was written: a loaded instance of it is stale.
        std::function<void(long lDeviceId)> fnGeschrieben;
    };

    // Keys of the edited object that find its counterpart in another device's records.
    struct TSchluessel
    {
        int nZeile = 0;      // a display line below level 1: the position of its level's owner
        int nSensor = 0;     // below an external push-button sensor: that sensor's position
        int nGatter = 0;     // a logic-gate input or output: the gate's position
    };

    // One item of the list view.
    struct TEintrag
    {
        AnsiString sCaption;        // the address
        SDeviceData* pData = nullptr;
        AnsiString sName;
        AnsiString sBeschreibung;
        bool bSelected = false;
    };

    TDlgSelectDevice(void* pOwner, TStringList* pParamTabelle, long lEtsDeviceId, NobexBasic::TDataBasis* pObjekt,
                     EtsBridge::TEts2Cdi* pLink, THost Host);
    ~TDlgSelectDevice() override;
    TDlgSelectDevice(const TDlgSelectDevice&) = delete;
    TDlgSelectDevice& operator=(const TDlgSelectDevice&) = delete;

    void FormCreate();
    int ShowModal();
    HWND Handle() const { return m_hWnd; }

    // Loading the list.
    bool InitData();
    bool GetDeviceData(long lDeviceId, long& lProjektId, long& lKindId);
    bool GetDevicesFromProject(long lProjektId, long lKindId);
    bool FillListView();
    bool GetPhysAddress(long lDeviceId, std::uint16_t& wAdresse);
    static bool PhysAddressToWord(std::uint16_t& wAdresse, int nBereich, int nLinie, int nGeraet);
    static bool PhysAddressToString(AnsiString& sText, std::uint16_t wAdresse, char cTrenner);
    void ClearViewList();

    // The list view.
    void lvProjectDevicesColumnClick(int nSpalte);
    // -1, 0 or 1 by the column (0 address, 1 name, 2 description, names without regard to case);
    // descending turns it round. 0 when either has no data.
    static int lvProjectDevicesCompare(const SDeviceData* p1, const SDeviceData* p2, int nSpalte, bool bAufsteigend);
    void Sortiere();
    void lvProjectDevicesClick() { SetButtons(); }
    void lvProjectDevicesDblClick() { BtnNextClick(); }
    void SetButtons();
    void BtnAllClick();
    void BtnBackClick() { nModalResult = mrBack; }
    void BtnCancelClick() { nModalResult = mrCancel; }
    // Asks, writes, hides the dialog, shows the report; the modal result is 1 when the report closed
    // with 1, else 2 (a hidden dialog does not come back).
    void BtnNextClick();

    // Writing.
    std::vector<SDeviceData*> AddSelectedDevicesToList() const;
    void EditDevicesFromList(std::vector<SDeviceData*> lstGeraete);
    bool ReadBlobFromDevice(long lDeviceId, TMemoryStream& Stream);
    // The file the backup of the device goes to: Rbg\GlobalParameter\<aa_ll_ddd>_<id>[_n].gps in the
    // program's folder, the first name that does not exist.
    AnsiString BackupFileName(const SDeviceData& Device) const;
    bool BackupBlobData(TMemoryStream& Stream, const SDeviceData& Device, AnsiString& sDatei);
    TSchluessel Schluessel();
    // Whether the record is the counterpart of an object of that type and position with those keys.
    static bool PasstZiel(const NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>& Tabelle,
                          const NobexBasic::TDatenStruktur& r, int nTyp, int nPos, const TSchluessel& Schl);
    int WriteGlobalParam(TMemoryStream& Blob, AnsiString& sMeldung, const TSchluessel& Schl);
    bool CheckBlobVersion(TMemoryStream& Blob, const AnsiString& sEigene, bool bAnzeigen, int& nMajor, int& nMinor);
    static bool CheckBlobVersionNo(int nMajor, int nMinor);
    bool WriteBlobToDevice(long lDeviceId, TMemoryStream& Stream);
    bool ResetParameterFlag(long lDeviceId, AnsiString& sMeldung);
    int CreateDlgGlobalParameterStatus(std::vector<SDeviceData*>& lstGeraete);

    LRESULT Dispatch(UINT nMsg, WPARAM wParam, LPARAM lParam);

    AnsiString Caption;
    AnsiString asSpalte[3];
    AnsiString sBtnAll, sBtnBack, sBtnNext, sBtnCancel;
    std::vector<TEintrag> Items;
    // The list's focus mark (the row, -1 none) and whether the list has the keyboard focus.
    int nItemFocused = -1;
    bool bListFocused = false;
    bool bBtnNextEnabled = false;
    int nModalResult = 0;
    // False once the writing ran: the report stands alone. A face that shows the dialog hides it in
    // fnSichtbar (called with the new state).
    bool bSichtbar = true;
    std::function<void(bool)> fnSichtbar;
    bool bAbbruch = false;
    int nSortSpalte = 1;
    bool bAufsteigend = true;
    // All devices listed, the unresolved ones too (owned).
    const std::vector<std::unique_ptr<SDeviceData>>& Liste() const { return m_lstGeraete; }
    // Called after each device of a writing run (tests cancel here).
    std::function<void(const SDeviceData&)> fnNachGeraet;
    // Called after each device taken into the list while loading (tests cancel here).
    std::function<void(const SDeviceData&)> fnNachGeladen;

protected:
    // OK of the drawing is "&Weiter".
    int OkHandler() override;

private:
    void* m_pOwner;
    TStringList* m_pParamTabelle;
    long m_lEtsDeviceId;
    NobexBasic::TDataBasis* m_pObjekt;
    EtsBridge::TEts2Cdi* m_pLink;
    THost m_Host;
    HWND m_hWnd = nullptr;
    std::vector<std::unique_ptr<SDeviceData>> m_lstGeraete;
};

} // namespace KavConfig
