/*
 * Lets the user pick devices of the same product in the ETS project and writes the edited object's
 * global parameter into each of them. FormCreate loads the list through the link, walking the
 * project's devices and resolving their addresses, and ShowModal runs the dialog. Next confirms,
 * then handles the selected devices one by one: read blob, back it up, change its record table in
 * memory, write it back, note a status. The status dialog then shows the results. List items and
 * work lists only point at the device records this dialog owns. The flag bAbbruch, set by the
 * progress dialog's stop message, ends both long loops.
 */
#include "TDlgSelectDevice.h"

#include <algorithm>
#include <cstdio>

#include "DlgProgressEx.h"
#include "Exception.h"
#include "GeraeteAnzeige.h"
#include "KavKonstanten.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCursorHourGlass.h"
#include "TDM.h"
#include "TDataBasis.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "TDeviceInstanzKav.h"
#include "TDlgGlobalParameterStatus.h"
#include "TEts2Cdi.h"
#include "TEtsDeviceParam.h"
#include "TFormMain.h"
#include "TMemoryStream.h"
#include "TStringList.h"
#include "TWindowManager.h"
#include "TZeile.h"

namespace KavConfig {

using namespace KavKonstanten;

namespace {

using NobexBasic::TDatenManager;
using NobexBasic::TDatenStruktur;

// Dispatch compares with the NobexBasic constant while the progress dialog has its own in
// NobexDialogs. If the two values differed, a cancel would no longer be recognised.
static_assert(NobexDialogs::WM_USER_PROGRESSSTOPEX == NobexBasic::WM_USER_PROGRESSSTOPEX);

constexpr const char* sSektionDb = "DB";
constexpr const char* sSektionVersion = "Version";

// Values of the Typ field in the device's record table. Schluessel and PasstZiel both branch on
// them, so a type added to one needs its counterpart in the other.
constexpr int ncZeile = 6335;
constexpr int ncTasteA = 6354;
constexpr int ncTasteB = 6355;
constexpr int ncWippeA = 6356;
constexpr int ncWippeB = 6366;
constexpr int ncTastsensorExtern = 6353;
constexpr int ncGatterEingang = 6349;
constexpr int ncGatterAusgang = 6350;
constexpr int ncLogikgatter = 6347;

bool IstTaste(int nTyp) { return nTyp == ncTasteA || nTyp == ncTasteB; }
bool IstWippe(int nTyp) { return nTyp == ncWippeA || nTyp == ncWippeB; }

// The progress record as this dialog fills it.
RecDlgProgressEx Fortschritt(HWND hWnd, int nMaximum, bool bSchreiben)
{
    // Loading passes a maximum of 0, because the number of devices is not known before the walk
    // ends; writing passes the count of chosen devices. The two flags from bSchreiben are
    // opposites, so one of them is set in either mode.
    return RecDlgProgressEx{GetKavText(9474), GetKavText(9030), 0, nMaximum, 0, false, hWnd, 1,
                            bSchreiben, !bSchreiben, false};
}

// Closes the progress dialog on every way out.
struct TFortschrittEnde
{
    ~TFortschrittEnde()
    {
        // After a cancel, Dispatch has already stopped the progress dialog, so this is then a
        // second stop for the same start.
        LOGFKT("TFortschrittEnde::~TFortschrittEnde");
        _StopDlgProgressEx();
    }
};

bool Datensatz(const TDatenManager<TDatenStruktur>& Tabelle, int nHandle, TDatenStruktur& Rec)
{
    return Tabelle.Find("Handle", nHandle, Rec);
}

// Version fields of "SX Version:%2d.%2d Typ:%s"; false when not all three are read.
bool LiesVersion(const AnsiString& s, int& nMajor, int& nMinor)
{
    // %2d skips leading blanks, so "SX Version: 1. 2 Typ:X" gives 1 and 2. An empty type yields
    // two fields and so false. The width 255 leaves room for the terminating null in sTyp. On
    // false the numbers may already be partly overwritten.
    char sTyp[256] = {};
    return std::sscanf(s.c_str(), "SX Version:%2d.%2d Typ:%255s", &nMajor, &nMinor, sTyp) == 3;
}

} // namespace

TDlgSelectDevice::TDlgSelectDevice(void* pOwner, TStringList* pParamTabelle, long lEtsDeviceId,
                                   NobexBasic::TDataBasis* pObjekt, EtsBridge::TEts2Cdi* pLink, THost Host)
    : m_pOwner(pOwner), m_pParamTabelle(pParamTabelle), m_lEtsDeviceId(lEtsDeviceId), m_pObjekt(pObjekt),
      m_pLink(pLink), m_Host(std::move(Host))
{
    LOGFKT("TDlgSelectDevice::TDlgSelectDevice");
    // The handler captures this, so the window must not outlive the object and the object must
    // stay at its address.
    m_hWnd = CreateStandInWindow([this](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) { return Dispatch(nMsg, wParam, lParam); },
                                 "TDlgSelectDevice");
    SetButtons();
    Sortiere();
}

TDlgSelectDevice::~TDlgSelectDevice()
{
    LOGFKT("TDlgSelectDevice::~TDlgSelectDevice");
    // The window goes first: no message can then reach Dispatch while the lists are being torn
    // down.
    DestroyWindow(m_hWnd);
    ClearViewList();
}

// Call it before ShowModal. It also loads the device list, and a failed or cancelled load is not
// reported to the caller: it shows as an empty list with Next disabled.
void TDlgSelectDevice::FormCreate()
{
    LOGFKT("TDlgSelectDevice::FormCreate");
    Caption = GetKavText(9467);
    asSpalte[0] = GetKavText(9468);
    asSpalte[1] = GetKavText(9469);
    asSpalte[2] = GetKavText(9444);
    sBtnAll = GetKavText(9438);
    sBtnBack = GetKavText(9466);
    sBtnNext = GetKavText(9437);
    sBtnCancel = GetKavText(9050);
    InitData();
}

int TDlgSelectDevice::ShowModal()
{
    LOGFKT("TDlgSelectDevice::ShowModal");
    nModalResult = 0;
    bSichtbar = true;
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::Custom;
    Anfrage.sName = pszDialogName;
    Anfrage.sCaption = Caption;
    Anfrage.hOwner = m_Host.pMain != nullptr ? m_Host.pMain->GetHandle() : nullptr;
    Anfrage.nDefaultAnswer = mrCancel;
    Anfrage.pModel = this;
    const int nAntwort = UserDialogs().Show(Anfrage);
    // A result set by BtnNextClick wins. If none was set, an OK answer from the face counts as
    // cancel, since no device was processed; other answers are passed on unchanged.
    if (nModalResult == 0)
        nModalResult = nAntwort == mrOk ? mrCancel : nAntwort;
    return nModalResult;
}

// Answers 0 when nothing is selected or the user declines the question, because BtnNextClick then
// leaves nModalResult as ShowModal set it.
int TDlgSelectDevice::OkHandler()
{
    LOGFKT("TDlgSelectDevice::OkHandler");
    BtnNextClick();
    return nModalResult;
}

LRESULT TDlgSelectDevice::Dispatch(UINT nMsg, WPARAM, LPARAM)
{
    LOGFKT("TDlgSelectDevice::Dispatch");
    if (nMsg == NobexBasic::WM_USER_PROGRESSSTOPEX)
    {
        // Only the flag is set here; the loops look at it before their next device, so the device
        // in progress is still finished.
        bAbbruch = true;
        _StopDlgProgressEx();
    }
    return 0;
}

bool TDlgSelectDevice::InitData()
{
    LOGFKT("TDlgSelectDevice::InitData");
    // A cancel left over from an earlier run would otherwise end the loading at once.
    bAbbruch = false;
    _StartDlgProgressEx(Fortschritt(m_hWnd, 0, false));
    TFortschrittEnde Ende;
    long lProjekt = 0;
    long lKind = 0;
    if (!GetDeviceData(m_lEtsDeviceId, lProjekt, lKind) || !GetDevicesFromProject(lProjekt, lKind))
    {
        // A cancel or a link that gave no answer ends the loading: no item, so nothing can be chosen,
        // and no device of the list is asked for its address.
        Items.clear();
        nItemFocused = -1;
        SetButtons();
        return false;
    }
    return FillListView();
}

// Looks up the edited device to learn which project to walk and which product the candidates must
// share. Both outputs stay untouched on false.
bool TDlgSelectDevice::GetDeviceData(long lDeviceId, long& lProjektId, long& lKindId)
{
    LOGFKT("TDlgSelectDevice::GetDeviceData");
    if (m_pLink == nullptr)
        return false;
    EtsBridge::DAL_DEVICE d;
    if (m_pLink->DalGetDeviceData(EtsBridge::DAL_MODE_BY_ID, lDeviceId, -1, -1, -1, -1, &d) != EtsBridge::DAL_OK)
        return false;
    lProjektId = d.lProjectId;
    lKindId = d.lProductId;
    return true;
}

bool TDlgSelectDevice::GetDevicesFromProject(long lProjektId, long lKindId)
{
    LOGFKT("TDlgSelectDevice::GetDevicesFromProject");
    ClearViewList();
    if (m_pLink == nullptr)
        return false;
    // The link keeps the position of the walk: the first call uses DAL_MODE_FIRST, later ones
    // DAL_MODE_NEXT, and any answer but DAL_OK ends it. Only a cancel or a null link makes the
    // method return false.
    for (int nModus = EtsBridge::DAL_MODE_FIRST;; nModus = EtsBridge::DAL_MODE_NEXT)
    {
        if (bAbbruch)
            return false;
        EtsBridge::DAL_DEVICE d;
        if (m_pLink->DalGetDeviceData(nModus, -1, -1, -1, -1, lProjektId, &d) != EtsBridge::DAL_OK)
            break;
        // The edited device is the source of the values, so it is not offered as a target.
        if (d.lProductId == lKindId && d.lDeviceId != m_lEtsDeviceId)
        {
            // Each record is allocated on its own, so its address stays valid while the vector
            // grows. Items and the lists handed to the status dialog rely on that.
            auto p = std::make_unique<SDeviceData>();
            p->lDeviceId = d.lDeviceId;
            p->sName = d.sName;
            p->sBeschreibung = EinZeilig(d.sDescription);
            m_lstGeraete.push_back(std::move(p));
            if (fnNachGeladen)
                fnNachGeladen(*m_lstGeraete.back());
        }
        // Lets the stop message reach Dispatch; without it bAbbruch could not change during this
        // loop.
        ProcessMessages();
    }
    return true;
}

bool TDlgSelectDevice::FillListView()
{
    LOGFKT("TDlgSelectDevice::FillListView");
    Items.clear();
    for (const auto& p : m_lstGeraete)
    {
        // Stores the address in the device record, where sorting, the progress text and the backup
        // name read it later. A device whose address cannot be resolved gets no item and so cannot
        // be chosen, though its record stays in m_lstGeraete.
        if (!GetPhysAddress(p->lDeviceId, p->wPhysAdr))
            continue;
        TEintrag e;
        PhysAddressToString(e.sCaption, p->wPhysAdr, '.');
        e.pData = p.get();
        e.sName = p->sName;
        e.sBeschreibung = p->sBeschreibung;
        Items.push_back(std::move(e));
    }
    // In the project's order, the captions without a sort mark until a column is clicked.
    nItemFocused = Items.empty() ? -1 : 0;
    SetButtons();
    return true;
}

// Needs three lookups, as each level holds only its own part: the device gives its number and line
// id, the line its number and area id, the area its number. One failed lookup gives false and
// leaves wAdresse alone.
bool TDlgSelectDevice::GetPhysAddress(long lDeviceId, std::uint16_t& wAdresse)
{
    LOGFKT("TDlgSelectDevice::GetPhysAddress");
    if (m_pLink == nullptr)
        return false;
    EtsBridge::DAL_DEVICE d;
    EtsBridge::DAL_LINE l;
    EtsBridge::DAL_AREA a;
    if (m_pLink->DalGetDeviceData(EtsBridge::DAL_MODE_BY_ID, lDeviceId, -1, -1, -1, -1, &d) != EtsBridge::DAL_OK ||
        m_pLink->DalGetLineData(EtsBridge::DAL_MODE_BY_ID, d.lLineId, -1, &l) != EtsBridge::DAL_OK ||
        m_pLink->DalGetAreaData(EtsBridge::DAL_MODE_BY_ID, l.lAreaId, -1, &a) != EtsBridge::DAL_OK)
        return false;
    return PhysAddressToWord(wAdresse, a.wAreaNumber, l.wLineNumber, static_cast<int>(d.dwDeviceAddress));
}

bool TDlgSelectDevice::PhysAddressToWord(std::uint16_t& wAdresse, int nBereich, int nLinie, int nGeraet)
{
    LOGFKT("TDlgSelectDevice::PhysAddressToWord");
    // Packs area, line and device into 4, 4 and 8 bits: 1.2.3 becomes 4096 + 512 + 3 = 4611. The
    // parts are not range checked here.
    wAdresse = static_cast<std::uint16_t>(nBereich * 4096 + nLinie * 256 + nGeraet);
    return true;
}

bool TDlgSelectDevice::PhysAddressToString(AnsiString& sText, std::uint16_t wAdresse, char cTrenner)
{
    LOGFKT("TDlgSelectDevice::PhysAddressToString");
    sText = PhysAdrText(wAdresse, cTrenner);
    return true;
}

// Both lists are emptied together because the items hold raw pointers into m_lstGeraete. Pointers
// from AddSelectedDevicesToList become invalid here too.
void TDlgSelectDevice::ClearViewList()
{
    LOGFKT("TDlgSelectDevice::ClearViewList");
    Items.clear();
    m_lstGeraete.clear();
}

void TDlgSelectDevice::lvProjectDevicesColumnClick(int nSpalte)
{
    LOGFKT("TDlgSelectDevice::lvProjectDevicesColumnClick");
    // A second click on the same column reverses the order; another column starts ascending.
    if (nSpalte == nSortSpalte)
        bAufsteigend = !bAufsteigend;
    else
    {
        nSortSpalte = nSpalte;
        bAufsteigend = true;
    }
    TCursorHourGlass Sanduhr;
    Sortiere();
    // The captions are reloaded so that the previous column loses its mark before the new one gets
    // it.
    asSpalte[0] = GetKavText(9468);
    asSpalte[1] = GetKavText(9469);
    asSpalte[2] = GetKavText(9444);
    if (nSortSpalte >= 0 && nSortSpalte < 3)
        asSpalte[nSortSpalte] += " *";
}

// Compares addresses as numbers, so 1.1.9 comes before 1.1.10, and texts by AnsiCompareText. A
// null record or an unknown column counts as equal. The result is brought to -1, 0 or 1 before the
// direction turns its sign.
int TDlgSelectDevice::lvProjectDevicesCompare(const SDeviceData* p1, const SDeviceData* p2, int nSpalte, bool bAufsteigend)
{
    LOGFKT("TDlgSelectDevice::lvProjectDevicesCompare");
    if (p1 == nullptr || p2 == nullptr)
        return 0;
    int n = 0;
    switch (nSpalte)
    {
    case 0: n = p1->wPhysAdr < p2->wPhysAdr ? -1 : (p2->wPhysAdr < p1->wPhysAdr ? 1 : 0); break;
    case 1: n = AnsiCompareText(p1->sName, p2->sName); break;
    case 2: n = AnsiCompareText(p1->sBeschreibung, p2->sBeschreibung); break;
    }
    n = n < 0 ? -1 : (n > 0 ? 1 : 0);
    return bAufsteigend ? n : -n;
}

// Whole items are moved, so each keeps its selection flag and its device pointer.
void TDlgSelectDevice::Sortiere()
{
    LOGFKT("TDlgSelectDevice::Sortiere");
    // A strict order, stable: equal keys keep the order of the list.
    std::stable_sort(Items.begin(), Items.end(), [this](const TEintrag& a, const TEintrag& b) {
        return lvProjectDevicesCompare(a.pData, b.pData, nSortSpalte, bAufsteigend) < 0;
    });
}

// Must follow each change of the selection or of Items, as Next's state is stored and not computed
// when asked for.
void TDlgSelectDevice::SetButtons()
{
    LOGFKT("TDlgSelectDevice::SetButtons");
    bBtnNextEnabled = std::any_of(Items.begin(), Items.end(), [](const TEintrag& e) { return e.bSelected; });
}

void TDlgSelectDevice::BtnAllClick()
{
    LOGFKT("TDlgSelectDevice::BtnAllClick");
    // One selected item is enough to make the click clear everything; only with none selected does
    // it select all. With 1 of 5 selected, the first click gives 0 and the second 5.
    const bool bAuswahl = std::any_of(Items.begin(), Items.end(), [](const TEintrag& e) { return e.bSelected; });
    for (TEintrag& e : Items)
        e.bSelected = !bAuswahl;
    SetButtons();
    bListFocused = true;
}

// The pointers are borrowed from m_lstGeraete and come in the order shown, so the current sorting
// also decides the order in which devices are written.
std::vector<SDeviceData*> TDlgSelectDevice::AddSelectedDevicesToList() const
{
    LOGFKT("TDlgSelectDevice::AddSelectedDevicesToList");
    std::vector<SDeviceData*> lst;
    for (const TEintrag& e : Items)
        if (e.bSelected && e.pData != nullptr)
            lst.push_back(e.pData);
    return lst;
}

// An empty selection or any answer but Yes returns with nModalResult unchanged and nothing
// written. After Yes there is no way back to the list.
void TDlgSelectDevice::BtnNextClick()
{
    LOGFKT("TDlgSelectDevice::BtnNextClick");
    std::vector<SDeviceData*> lst = AddSelectedDevicesToList();
    if (lst.empty())
        return;
    if (MessageBox(m_hWnd, GetKavText(9471), GetKavText(9013), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    EditDevicesFromList(lst);
    bSichtbar = false;
    if (fnSichtbar)
        fnSichtbar(false);
    // The dialog stays hidden: it ends whatever the report answers.
    nModalResult = CreateDlgGlobalParameterStatus(lst) == mrOk ? mrOk : mrCancel;
}

// Handles each device separately, so a failure in one does not stop the others unless the link is
// lost. Devices not reached after a cancel or a lost link keep the status and message they had
// before.
void TDlgSelectDevice::EditDevicesFromList(std::vector<SDeviceData*> lstGeraete)
{
    LOGFKT("TDlgSelectDevice::EditDevicesFromList");
    bAbbruch = false;
    RecDlgProgressEx Rec = Fortschritt(m_hWnd, static_cast<int>(lstGeraete.size()), true);
    _StartDlgProgressEx(Rec);
    TFortschrittEnde Ende;
    // The edited object's keys are the same for every device.
    const TSchluessel Schl = Schluessel();
    TMemoryStream Stream;
    int nZaehler = 0;
    for (SDeviceData* p : lstGeraete)
    {
        if (bAbbruch)
            break;
        if (p == nullptr)
            continue;
        ++nZaehler;
        // Starting from the error status means that a failed read, which sets nothing else, is
        // reported as an error.
        int nStatus = TEnumGlobalParameterStatus::gsFehler;
        AnsiString sMeldung;
        Rec.sText = VclFormat::FormatC("%s [%s]", p->sName.c_str(), PhysAdrText(p->wPhysAdr).c_str());
        _SetDlgProgressEx(nZaehler, Rec);
        bool bLinkVerloren = false;
        try
        {
            if (p->lDeviceId == m_lEtsDeviceId)
                sMeldung = "";   // the edited device is never written
            else if (ReadBlobFromDevice(p->lDeviceId, Stream))
            {
                // The read worked; this status stands if the blob turns out to have no data.
                nStatus = TEnumGlobalParameterStatus::gsLeer;
                if (Stream.Size() > 0)
                {
                    AnsiString sDatei;
                    // The backup must come before WriteGlobalParam, which changes Stream in place;
                    // afterwards the device's old content is no longer in memory. sDatei is filled
                    // even on failure and names the file in the message.
                    if (!BackupBlobData(Stream, *p, sDatei))
                    {
                        // No backup, no write.
                        nStatus = TEnumGlobalParameterStatus::gsFehler;
                        sMeldung = "Keine Sicherung: " + sDatei;
                    }
                    else
                    {
                        nStatus = WriteGlobalParam(Stream, sMeldung, Schl);
                        // Only a positive result leads to a write. Zero or a negative status
                        // leaves the device as it was.
                        if (nStatus > 0 && WriteBlobToDevice(p->lDeviceId, Stream))
                        {
                            // The blob is stored: whatever fails after this shows in the message only.
                            nStatus = TEnumGlobalParameterStatus::gsOk;
                            // The inner try keeps an exception from reaching the outer handler,
                            // which would turn the successful write into an error status.
                            try
                            {
                                if (m_Host.fnGeschrieben)
                                    m_Host.fnGeschrieben(p->lDeviceId);
                                ResetParameterFlag(p->lDeviceId, sMeldung);
                            }
                            catch (const std::exception& e)
                            {
                                sMeldung += AnsiString(" Clear Par-Flag ") + e.what();
                                bLinkVerloren = m_pLink == nullptr || !m_pLink->IsInOrder();
                            }
                        }
                    }
                }
            }
        }
        catch (const std::exception& e)
        {
            // The device failed with the link's text; a lost link ends the run.
            nStatus = TEnumGlobalParameterStatus::gsFehler;
            sMeldung = e.what();
            bLinkVerloren = m_pLink == nullptr || !m_pLink->IsInOrder();
        }
        p->bStatus = static_cast<std::int8_t>(nStatus);
        p->SetMeldung(sMeldung);
        Rec.sText = "";
        _SetDlgProgressEx(nZaehler, Rec);
        ProcessMessages();
        if (fnNachGeraet)
            fnNachGeraet(*p);
        // Tested last, so the device at which the link was lost still gets its status, message and
        // callback.
        if (bLinkVerloren)
            break;
    }
}

// True with an empty Stream means the device has no data; false means the read failed. The caller
// reports these as different statuses. Stream is cleared first because it is reused for all
// devices.
bool TDlgSelectDevice::ReadBlobFromDevice(long lDeviceId, TMemoryStream& Stream)
{
    LOGFKT("TDlgSelectDevice::ReadBlobFromDevice");
    Stream.Clear();
    if (m_pLink == nullptr)
        return false;
    BYTE* pDaten = nullptr;
    DWORD dwGroesse = 0;
    if (!m_pLink->BlobRead(&pDaten, &dwGroesse, lDeviceId))
        return false;
    if (dwGroesse == 0)
        return true;
    return pDaten != nullptr && Stream.Write(pDaten, static_cast<int>(dwGroesse)) == static_cast<int>(dwGroesse);
}

AnsiString TDlgSelectDevice::BackupFileName(const SDeviceData& Device) const
{
    LOGFKT("TDlgSelectDevice::BackupFileName");
    const AnsiString sProgramm = m_Host.pMain != nullptr ? m_Host.pMain->GetDM().GetExeFileName() : AnsiString();
    const AnsiString sOrdner = ExtractFilePath(sProgramm) + sGeraeteArtRbg + "\\" + sOrdnerGlobalParameter + "\\";
    const AnsiString sBasis = PhysAdrText(Device.wPhysAdr, '_') + "_" + IntToStr(static_cast<long>(Device.lDeviceId));
    const AnsiString sEndung = AnsiString(".") + sExtGps;
    AnsiString sDatei = sOrdner + sBasis + sEndung;
    // Looks for a free name by counting up. For device 57 at 1.2.3 the base is 1_2_3_57; if that
    // file exists, 1_2_3_57_1 is tried, then 1_2_3_57_2.
    for (int n = 1; FileExists(sDatei); ++n)
        sDatei = sOrdner + sBasis + "_" + IntToStr(n) + sEndung;
    return sDatei;
}

bool TDlgSelectDevice::BackupBlobData(TMemoryStream& Stream, const SDeviceData& Device, AnsiString& sDatei)
{
    LOGFKT("TDlgSelectDevice::BackupBlobData");
    sDatei = BackupFileName(Device);
    // Never over an existing file: the free name is taken again right before the write.
    if (!m_Host.fnSichern || FileExists(sDatei))
        return false;
    // A reported success is not enough: the file must also be there, otherwise the caller does not
    // touch the device. Without a fnSichern handler no device can be written at all.
    return m_Host.fnSichern(Stream, sDatei) && FileExists(sDatei);
}

// Handles differ from device to device, so the edited object's place is described by Param1 values
// of its surrounding records. PasstZiel compares these with the records of the target device. A
// key that does not apply keeps its initial value.
TDlgSelectDevice::TSchluessel TDlgSelectDevice::Schluessel()
{
    LOGFKT("TDlgSelectDevice::Schluessel");
    TSchluessel Schl;
    if (m_pObjekt == nullptr || m_Host.pInstanz == nullptr)
        return Schl;
    TMemoryStream Leer;
    TDatenManager<TDatenStruktur> Eigene(&Leer);
    TMemoryStream Text;
    // Works on a copy of the instance's records in memory, so the lookups below do not touch the
    // edited device's own table.
    m_Host.pInstanz->CopyStrukturDatenToDB(&Eigene, &Text);
    const int nTyp = m_pObjekt->GetTyp();
    const int nParent = m_pObjekt->GetParentHandle();
    TDatenStruktur r1;
    TDatenStruktur r2;
    if (nTyp == ncZeile)
    {
        const auto* pZeile = dynamic_cast<const NobexKav::TZeile*>(m_pObjekt);
        // The key is Param1 of the record two levels above the line. It stays unset when a parent
        // record is missing or the line belongs to display level 1.
        if (pZeile != nullptr && !pZeile->IsZeileFromDisplayEbene1() && Datensatz(Eigene, nParent, r1) &&
            Datensatz(Eigene, r1.Parent, r2))
            Schl.nZeile = r2.Param1;
    }
    // Finds the record that may be the external sensor: a key's parent, but a rocker's
    // grandparent, since a rocker has one more record in between. Other types leave nStart at 0
    // and skip the lookup.
    int nStart = 0;
    if (IstTaste(nTyp))
        nStart = nParent;
    else if (IstWippe(nTyp) && nParent > 0 && Datensatz(Eigene, nParent, r1))
        nStart = r1.Parent;
    if (nStart > 0 && Datensatz(Eigene, nStart, r2) && r2.Typ == ncTastsensorExtern)
        Schl.nSensor = r2.Param1;
    if ((nTyp == ncGatterEingang || nTyp == ncGatterAusgang) && Datensatz(Eigene, nParent, r1) && r1.Typ == ncLogikgatter)
        Schl.nGatter = r1.Param1;
    return Schl;
}

// Changes the blob in memory only; storing it is left to the caller. Every check and the object's
// own WriteGlobalParameter run before Blob is touched, so a return before ReplaceData leaves it as
// read. A result above 0 means the blob is ready to be stored.
int TDlgSelectDevice::WriteGlobalParam(TMemoryStream& Blob, AnsiString& sMeldung, const TSchluessel& Schl)
{
    LOGFKT("TDlgSelectDevice::WriteGlobalParam");
    TDeviceInstanzKav* pInstanz = m_Host.pInstanz;
    if (m_pObjekt == nullptr || m_Host.pMain == nullptr || pInstanz == nullptr)
        return TEnumGlobalParameterStatus::gsFehler;
    AnsiString sEigene;
    pInstanz->GetVersion(sEigene);
    int nMajor = 0;
    int nMinor = 0;
    // Must precede the parsing of the records: a blob of another version is refused before its
    // table is interpreted.
    if (!CheckBlobVersion(Blob, sEigene, true, nMajor, nMinor))
        return TEnumGlobalParameterStatus::gsNichtKompatibel;
    TMemoryStream Db;
    if (!pInstanz->ParseData(&Blob, &Db, sSektionDb))
        return TEnumGlobalParameterStatus::gsFehler;
    TDatenManager<TDatenStruktur> Tabelle(&Db);

    const int nTyp = m_pObjekt->GetTyp();
    const int nPos = m_pObjekt->GetPosId();
    // The first record of the object's type that matches, by walking the table in order.
    int nZiel = -1;
    for (TDatenStruktur* p = Tabelle.GetFirst(); p != nullptr; p = Tabelle.GetNext())
        if (p->Typ == nTyp && PasstZiel(Tabelle, *p, nTyp, nPos, Schl))
        {
            nZiel = p->Handle;
            break;
        }
    if (nZiel < 0)
        return TEnumGlobalParameterStatus::gsKeinGegenstueck;
    // The search kept only the handle. This second walk fetches the record inside Tabelle itself,
    // so that WriteGlobalParameter changes the table which is written out below.
    TDatenStruktur* pZiel = nullptr;
    for (TDatenStruktur* p = Tabelle.GetFirst(); p != nullptr && pZiel == nullptr; p = Tabelle.GetNext())
        if (p->Typ == nTyp && p->Handle == nZiel)
            pZiel = p;
    const int nErgebnis = m_pObjekt->WriteGlobalParameter(&Tabelle, pZiel, sMeldung);
    if (nErgebnis <= 0)
        return nErgebnis;

    // The new "DB" text is the record lines alone, without the header and comment lines: the record
    // text reads back whole without them, and the device writes them again when it is next saved.
    // The section keeps the line end before its closing tag: no line end after the last record.
    TMemoryStream Neu;
    bool bErste = true;
    for (TDatenStruktur* p = Tabelle.GetFirst(); p != nullptr; p = Tabelle.GetNext())
    {
        const AnsiString s = (bErste ? AnsiString() : AnsiString("\r\n")) + p->GetDatensatzString();
        Neu.Write(s.c_str(), s.Length());
        bErste = false;
    }
    // A blob whose "DB" section cannot take the new records is not stored.
    if (!pInstanz->ReplaceData(&Blob, &Neu, sSektionDb))
        return TEnumGlobalParameterStatus::gsFehler;
    // Comes after the replacement, so a blob whose records could not be replaced does not get the
    // tag.
    pInstanz->AddGlobalParamTagToBlob(&Blob);
    return nErgebnis;
}

// Decides whether a target record sits in the same place as the edited object. Type and Param1
// must agree first; then the parents are followed as in Schluessel and their Param1 compared with
// the keys. A missing parent record means no match where a parent is needed.
bool TDlgSelectDevice::PasstZiel(const NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>& Tabelle,
                                 const NobexBasic::TDatenStruktur& r, int nTyp, int nPos, const TSchluessel& Schl)
{
    LOGFKT("TDlgSelectDevice::PasstZiel");
    if (r.Typ != nTyp || r.Param1 != nPos)
        return false;
    TDatenStruktur r1;
    TDatenStruktur r2;
    if (nTyp == ncZeile)
    {
        // With Param12 equal to 1 the grandparent must carry the same key: nZeile 3 matches only
        // below a record with Param1 3. Other lines match only when the key is 0, so the two kinds
        // are never mixed.
        if (r.Param12 == 1)
            return Schl.nZeile > 0 && Datensatz(Tabelle, r.Parent, r1) && Datensatz(Tabelle, r1.Parent, r2) &&
                   r2.Param1 == Schl.nZeile;
        return Schl.nZeile == 0;
    }
    if (IstTaste(nTyp) || IstWippe(nTyp))
    {
        // Same path as in Schluessel: one level up for a key, two for a rocker. The two methods
        // must stay in step.
        int nSensor = r.Parent;
        if (IstWippe(nTyp))
            nSensor = r.Parent > 0 && Datensatz(Tabelle, r.Parent, r1) ? r1.Parent : 0;
        if (nSensor <= 0 || !Datensatz(Tabelle, nSensor, r2))
            return false;
        // A record below an external sensor needs that sensor's number, and one elsewhere needs
        // key 0. With nSensor 2, key 1 of external sensor 2 matches, but key 1 of sensor 3 or of
        // the device itself does not.
        if (r2.Typ == ncTastsensorExtern)
            return Schl.nSensor > 0 && r2.Param1 == Schl.nSensor;
        return Schl.nSensor == 0;
    }
    if (nTyp == ncGatterEingang || nTyp == ncGatterAusgang)
        return Datensatz(Tabelle, r.Parent, r1) && r1.Typ == ncLogikgatter && r1.Param1 == Schl.nGatter;
    // Other types have no surrounding key; type and Param1 alone decide.
    return true;
}

bool TDlgSelectDevice::CheckBlobVersion(TMemoryStream& Blob, const AnsiString& sEigene, bool bAnzeigen, int& nMajor,
                                        int& nMinor)
{
    LOGFKT("TDlgSelectDevice::CheckBlobVersion");
    int nEigenMajor = 0;
    int nEigenMinor = 0;
    if (!LiesVersion(sEigene, nEigenMajor, nEigenMinor) || m_Host.pInstanz == nullptr)
        return false;
    TMemoryStream Sektion;
    // The result of ParseData is not tested: a section that yields no "Version" value is refused
    // by the empty check below. That refusal shows no message, whereas an unreadable value does if
    // bAnzeigen is set.
    m_Host.pInstanz->ParseData(&Blob, &Sektion, sSektionVersion);
    // The section holds several entries ("Application=" first): the line "Version=" is taken.
    TStringList Zeilen;
    Sektion.Seek(0, soFromBeginning);
    Zeilen.LoadFromStream(&Sektion);
    const AnsiString sWert = Zeilen.GetValue("Version");
    if (sWert.IsEmpty())
        return false;
    if (!LiesVersion(sWert, nMajor, nMinor))
    {
        if (bAnzeigen)
            MessageBox(m_hWnd, GetKavText(9129) + "\n" + sWert + "\n" + GetKavText(9136) + ":\n" + sEigene,
                       GetKavText(9134), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The device's own version is accepted whatever its number; other versions must be in the
    // fixed list of CheckBlobVersionNo. The type text is read but not compared.
    if (nMajor == nEigenMajor && nMinor == nEigenMinor)
        return true;
    return CheckBlobVersionNo(nMajor, nMinor);
}

bool TDlgSelectDevice::CheckBlobVersionNo(int nMajor, int nMinor)
{
    LOGFKT("TDlgSelectDevice::CheckBlobVersionNo");
    // Accepts 0.5 and 1.0 to 1.2; 0.4 and 1.3 are refused unless they equal the own version, which
    // the caller tests first.
    return (nMajor == 0 && nMinor == 5) || (nMajor == 1 && nMinor >= 0 && nMinor <= 2);
}

bool TDlgSelectDevice::WriteBlobToDevice(long lDeviceId, TMemoryStream& Stream)
{
    LOGFKT("TDlgSelectDevice::WriteBlobToDevice");
    if (m_pLink == nullptr)
        return false;
    return m_pLink->BlobWrite(static_cast<const BYTE*>(Stream.Memory()), static_cast<DWORD>(Stream.Size()), lDeviceId);
}

// Failures are appended to sMeldung, so text already there survives. The caller ignores the return
// value, because the blob is stored by then and the message carries the problem.
bool TDlgSelectDevice::ResetParameterFlag(long lDeviceId, AnsiString& sMeldung)
{
    LOGFKT("TDlgSelectDevice::ResetParameterFlag");
    if (m_pLink == nullptr)
        return false;
    if (lDeviceId <= 0)
        return true;
    TEtsDeviceParam Param(m_pLink, lDeviceId);
    // The parameter is set to 1 and then to the device id. The second write runs only if the first
    // returned 0, and the code that stopped the sequence selects the text below.
    std::uint8_t r = Param.SetDeviceParamData("DeviceId", 1);
    if (r == 0)
        r = Param.SetDeviceParamData("DeviceId", lDeviceId);
    if (r == 0)
        return true;
    sMeldung += " Clear Par-Flag " + GetKavText(r == 1 ? 9090 : 9092) + " [DeviceId]";
    return false;
}

// The status dialog gets the address of the caller's list, whose devices belong to m_lstGeraete;
// both must stay alive until ShowModal returns.
int TDlgSelectDevice::CreateDlgGlobalParameterStatus(std::vector<SDeviceData*>& lstGeraete)
{
    LOGFKT("TDlgSelectDevice::CreateDlgGlobalParameterStatus");
    TDlgGlobalParameterStatus Dlg(this, m_pParamTabelle, &lstGeraete, m_pObjekt, m_Host.pMain, m_Host.pInstanz);
    Dlg.FormCreate();
    return Dlg.ShowModal();
}

} // namespace KavConfig
