// The main window's export, import and copy: the tool's three requests, which move a device's blob
// text between devices and projects, and the menu commands Import and Export, which move it between
// the current device and a file.
#include "TFormMainKav.h"

#include "DateiFehlerBox.h"
#include "Exception.h"
#include "KavKonstanten.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "NobexKavTexte.h"
#include "NobexLogFkt.h"
#include "Paths.h"
#include "SysUtils.h"
#include "TCursorHourGlass.h"
#include "TDMKav.h"
#include "TDatenManager.h"
#include "TDeviceInstanzKav.h"
#include "TDrawGridSE.h"
#include "TEts2Cdi_Extended1.h"
#include "TEtsProgressDialog.h"
#include "TFDlgImport.h"
#include "TFormVerw.h"
#include "TMemoryStream.h"
#include "TAmEnde.h"
#include "TStringList.h"
#include "TUpdateGuard.h"
#include "TUserDialog.h"
#include "Timers.h"

#include <functional>

namespace KavConfig {

using namespace KavKonstanten;

namespace {

// The tool's progress meter of an import or copy request: opened with its kind, wrapped in the
// progress dialog, closed on every path (an exception of the link included).
class TAnfrageMeter
{
public:
    TAnfrageMeter(EtsBridge::TEts2Cdi& Link, HWND hMain, int nArt, const AnsiString& sCaption)
        : m_Link(Link), m_lMeter(Link.CoMeterDlgOpen(hMain, nArt)), m_pDialog(std::make_unique<TEtsProgressDialog>(&Link, m_lMeter))
    {
        LOGFKT("TAnfrageMeter::TAnfrageMeter");
        m_Link.CoMeterSetCaption(m_lMeter, sCaption);
        m_pDialog->EtsMeterSetText(GetKavText(9030));
    }
    // Ends the request's meter also when the link is gone: the request's own failure is what the
    // caller hears of, never an exception from here.
    ~TAnfrageMeter()
    {
        LOGFKT("TAnfrageMeter::~TAnfrageMeter");
        TEtsProgressDialog::SchliesseMeter(&m_Link, m_lMeter);
        m_pDialog.reset();
    }
    TAnfrageMeter(const TAnfrageMeter&) = delete;
    TAnfrageMeter& operator=(const TAnfrageMeter&) = delete;

    TEtsProgressDialog& Dialog()
    {
        LOGFKT("TAnfrageMeter::Dialog");
        return *m_pDialog;
    }
    // Moves the meter; true while the user has not aborted.
    bool Position(unsigned short wPosition)
    {
        LOGFKT("TAnfrageMeter::Position");
        m_pDialog->EtsMeterSetPosition(wPosition);
        return !m_pDialog->EtsGetAbortFlag();
    }
    // The end of a request that went through: both text lines emptied, the positions 80 to 99.
    void Abschluss()
    {
        LOGFKT("TAnfrageMeter::Abschluss");
        m_pDialog->EtsMeterSetText1("");
        m_pDialog->EtsMeterSetText2("");
        for (unsigned short w = 80; w < 100; ++w)
            m_pDialog->EtsMeterSetPosition(w);
    }

private:
    EtsBridge::TEts2Cdi& m_Link;
    long m_lMeter;
    std::unique_ptr<TEtsProgressDialog> m_pDialog;
};

// Runs its action when it ends before Erfolg() was called: on a failure and on an exception alike.
class TBeiFehler
{
public:
    explicit TBeiFehler(std::function<void()> fn) : m_fn(std::move(fn))
    {
        LOGFKT("TBeiFehler::TBeiFehler");
    }
    ~TBeiFehler()
    {
        LOGFKT("TBeiFehler::~TBeiFehler");
        if (!m_bErfolg)
            m_fn();
    }
    TBeiFehler(const TBeiFehler&) = delete;
    TBeiFehler& operator=(const TBeiFehler&) = delete;
    bool Erfolg(bool b)
    {
        LOGFKT("TBeiFehler::Erfolg");
        m_bErfolg = b;
        return b;
    }

private:
    std::function<void()> m_fn;
    bool m_bErfolg = false;
};

// " (*.rbg)|*.rbg|" and the filter of all files, after the description.
AnsiString RbgFilter(const AnsiString& sBeschreibung)
{
    const AnsiString sMuster = AnsiString("*.") + sExtrbg;
    return sBeschreibung + " (" + sMuster + ")|" + sMuster + "|" + NobexKav::GetNobexKavText(NobexKav::ktAlleDateienFilter);
}

// The open or save dialog of a file in the blob text form; the chosen name, empty when cancelled.
AnsiString RbgDateiWaehlen(HWND hOwner, TUserDialogKind eArt, const AnsiString& sCaption,
                           const AnsiString& sBeschreibung, const AnsiString& sOrdner = AnsiString())
{
    TUserDialogRequest Anfrage;
    Anfrage.eKind = eArt;
    Anfrage.sCaption = sCaption;
    Anfrage.hOwner = hOwner;
    Anfrage.SetField(UserDialogField::Filter, RbgFilter(sBeschreibung));
    Anfrage.SetField(UserDialogField::DefaultExt, sExtrbg);
    Anfrage.SetField(UserDialogField::FileName, "");
    if (!sOrdner.IsEmpty())
        Anfrage.SetField(UserDialogField::InitialDir, sOrdner);
    if (UserDialogs().Show(Anfrage) != IDOK)
        return AnsiString();
    return Anfrage.Field(UserDialogField::FileName);
}

} // namespace

bool TFormMainKav::IstBearbeitet(long lDeviceId) const
{
    LOGFKT("TFormMain::IstBearbeitet");
    if (!EditDevInst)
        return false;
    if (DeviceIdOf(EditDevInst) == lDeviceId)
        return true;
    const auto it = MapDevInst.find(lDeviceId);
    return it != MapDevInst.end() && it->second.get() == EditDevInst;
}

TDeviceInstanzKav* TFormMainKav::AnfrageInstanz(const EtsBridge::DAL_DEVICE& Device)
{
    LOGFKT("TFormMain::AnfrageInstanz");
    auto it = MapDevInst.find(Device.lDeviceId);
    if (it != MapDevInst.end())
    {
        if (!it->second)
            return nullptr;
        // The data are read into a fresh instance: a loaded one (not edited) holds only what the
        // blob held and is made anew.
        if (AktDevInst == it->second.get())
            AktDevInst = nullptr;
        MapDevInst.erase(it);
    }
    AktDevInst = MapDevInst.emplace(Device.lDeviceId, std::make_unique<TDeviceInstanzKav>(this, Device, FormVerw))
                     .first->second.get();
    return AktDevInst;
}

void TFormMainKav::NachImport(TDeviceInstanzKav& Instanz)
{
    LOGFKT("TFormMain::NachImport");
    if (Instanz.bKonvHardwareOrdner)
    {
        Instanz.CreateHardwareModulOrdner(true);
        Instanz.bKonvHardwareOrdner = false;
    }
    Instanz.UpdateAllEtsObjectName();
    if (Instanz.bKonvResetUpdateFlags)
    {
        Instanz.ResetAllObjectUpdateFlag();
        Instanz.bKonvResetUpdateFlags = false;
    }
    if (Instanz.bKonvCheckDatenstruktur)
    {
        Instanz.CheckDatenstruktur(nullptr);
        Instanz.bKonvCheckDatenstruktur = false;
    }
    // The write-all mark stays with the instance.
    if (Instanz.bKonvWriteAll)
        Instanz.WriteAll();
}

// --- Export request.

void TFormMainKav::OnCdiExportDevice(bool& bSendReturn, int& nResult, long lDeviceId, TStringList* pDateien)
{
    LOGFKT("TFormMain::OnCdiExportDevice");
    DeleteDeviceId = -1;
    bSendReturn = true;
    nResult = 0;
    if (!EtsVersionCheck())
        return;
    StartLog();
    KillTimer(m_hWnd, tmTimeoutClose);
    nResult = 1;
    if (!SetParamDeviceIdToEts(lDeviceId))
    {
        ShowMessageBox(GetKavText(9096), GetKavText(9097), MB_OK | MB_ICONERROR);
        nResult = 0;
        TimerTimeoutCloseStart();
        return;
    }
    // The edited device is taken as it is loaded: the file holds what its window shows.
    if (!SetDevice(lDeviceId, false))
        nResult = 0;
    else
    {
        if (!EditDevInst)
            m_DM.bDataChanged = false;
        if (!AktDevInst)
            nResult = 0;
        else
        {
            const AnsiString sDatei = ChangeFileExt(AktDevInst->GetAutoSaveFileName(), AnsiString(".") + sExtrbg);
            if (!AktDevInst->UpdateGroupAddressFromId())
                nResult = 0;   // the export goes on with the addresses it has
            // The file holds the compiler data itself (the device instance always writes them).
            if (SaveToFile(sDatei))
            {
                // The tool opens the file: it gets the path the file system knows.
                if (pDateien)
                    pDateien->Add(SystemPath(NativePath(sDatei)));
            }
            else
            {
                // The boxes before it named the file and why it could not be written.
                ShowMessageBox(GetKavText(9096) + " : 1", GetKavText(9097), MB_OK);
                nResult = 0;
            }
        }
    }
    RestoreEdited();
    TimerTimeoutCloseStart();
    if (!EditDevInst)
        SetTimerAutoSave(false);
}

// --- Import request.

void TFormMainKav::OnCdiImportDevice(bool& bSendReturn, int& nResult, long lDeviceId)
{
    LOGFKT("TFormMain::OnCdiImportDevice");
    DeleteDeviceId = -1;
    StartLog();
    KillTimer(m_hWnd, tmTimeoutClose);
    bSendReturn = true;
    nResult = 0;
    // The end of the request, also when the import throws: the edited device is current again (its
    // window's edits reach it), the idle close runs again.
    TAmEnde Ende([this, &nResult] {
        RestoreEdited();
        if (!EditDevInst)
        {
            if (nResult == 0)
                m_DM.bDataChanged = false;
            SetTimerAutoSave(false);
        }
        TimerTimeoutCloseStart();
    });
    // The edited device's data are not replaced under its window.
    if (!IstBearbeitet(lDeviceId))
        nResult = ImportDevice(lDeviceId) ? 1 : 0;
}

bool TFormMainKav::ImportDevice(long lDeviceId)
{
    LOGFKT("TFormMain::ImportDevice");
    EtsBridge::DAL_DEVICE Device;
    // Without the device's record nothing can be imported: no meter, no instance.
    if (m_pEts2Cdi->DalGetDeviceData(3, lDeviceId, -1, -1, -1, -1, &Device) != 0)
        return false;
    TDeviceInstanzKav* pInstanz = AnfrageInstanz(Device);
    if (!pInstanz)
        return false;
    // No half-read device stays behind: a later request loads it from the project.
    TBeiFehler Entfernen([this, lDeviceId] {
        AktDevInst = nullptr;
        MapDevInst.erase(lDeviceId);
    });
    {
        TAnfrageMeter Meter(*m_pEts2Cdi, m_hWnd, 2, GetKavText(9098));
        const auto Fehler = [&] {
            ShowMessageBox(GetKavText(9100) + "\n" + pInstanz->GetPhysAdr(lDeviceId), GetKavText(9098),
                       MB_OK | MB_ICONERROR);
            return false;
        };
        const auto Importieren = [&]() -> bool {
            long lAlteId = 0;
            if (!GetParamDeviceIdFromEts(lDeviceId, lAlteId))
                return Fehler();
            EtsBridge::tagETSINFO Info;
            if (!LiesEtsInfo(Info))
                return Fehler();
            // The file the tool unpacked, named by the id the device had; the id is a number, so
            // the name stays in the work folder.
            AnsiString sDatei = Info.sEtsWorkDir + "\\" + AnsiString(lAlteId) + "." + sExtrbg;
            bool bEntpackt = true;
            if (!FileExists(sDatei))
            {
                ShowMessageBox(GetKavText(9101) + "\nDeviceId = " + AnsiString(lAlteId), GetKavText(9098), MB_OK);
                sDatei = RbgDateiWaehlen(m_hWnd, TUserDialogKind::FileOpen, GetKavText(9098), "", ExtractFilePath(sDatei));
                if (sDatei.IsEmpty())
                    return Fehler();
                bEntpackt = false;   // the user's own file: it stays
            }
            // A file that cannot be read (too large, not readable, no plain file): its box names
            // the file and why, then the import's box names the device.
            TMemoryStream Stream;
            if (!MitDateiFehlerBox(m_hWnd, GetKavText(9098), [&] {
                    Stream.LoadFromFile(sDatei, nMaxProjektDatei,
                                        bEntpackt ? VclFileIo::TNameOf::Program : VclFileIo::TNameOf::User);
                }))
                return Fehler();
            if (!Meter.Position(2))
                return Fehler();
            // The refusal of a damaged file names it as the file system knows it.
            if (!pInstanz->UlvoCdiImport(&Stream, &Meter.Dialog(), SystemPath(NativePath(sDatei))))
                return Fehler();
            // Until the device is stored in the project the file is its only copy: it stays.
            if (!pInstanz->WriteBlob(m_DM.nBlobDestination))
                return Fehler();
            if (!SetParamDeviceIdToEts(lDeviceId))
                return Fehler();
            NachImport(*pInstanz);
            if (!pInstanz->WriteBlob(m_DM.nBlobDestination))
                return Fehler();
            if (bEntpackt)
                DeleteFile(sDatei);
            Meter.Abschluss();
            return true;
        };
        return Entfernen.Erfolg(Importieren());
    }
}

// --- Copy request.

void TFormMainKav::OnCdiCopyDevice(bool& bSendReturn, int& nResult, long lNewDeviceId, long lSourceDeviceId,
                                   bool bFlag)
{
    LOGFKT("TFormMain::OnCdiCopyDevice");
    DeleteDeviceId = -1;
    StartLog();
    bSendReturn = true;
    nResult = 0;
    if (!IstBearbeitet(lNewDeviceId))
    {
        nResult = CopyDevice(lNewDeviceId, lSourceDeviceId, bFlag) ? 1 : 0;
        RestoreEdited();
    }
    if (!EditDevInst)
    {
        if (nResult == 0)
            m_DM.bDataChanged = false;
        SetTimerAutoSave(false);
    }
}

bool TFormMainKav::CopyDevice(long lNewDeviceId, long lSourceDeviceId, bool bFlag)
{
    LOGFKT("TFormMain::CopyDevice");
    // A device copied onto itself would be emptied before it is read: refused before anything changes.
    if (lNewDeviceId == lSourceDeviceId)
    {
        ShowMessageBox(GetKavText(9102) + Ansi("\nQuelle und Ziel sind dasselbe Gerät."), GetKavText(9103),
                   MB_OK | MB_ICONERROR);
        return false;
    }
    TAnfrageMeter Meter(*m_pEts2Cdi, m_hWnd, 13, GetKavText(9103));
    EtsBridge::DAL_DEVICE Device;
    if (m_pEts2Cdi->DalGetDeviceData(3, lNewDeviceId, -1, -1, -1, -1, &Device) != 0)
        Device.lDeviceId = lNewDeviceId;
    TDeviceInstanzKav* pInstanz = AnfrageInstanz(Device);
    if (!pInstanz)
        return false;
    TBeiFehler Entfernen([this, lNewDeviceId] {
        AktDevInst = nullptr;
        MapDevInst.erase(lNewDeviceId);
    });
    {
        const auto Fehler = [&] {
            ShowMessageBox(GetKavText(9102), GetKavText(9103), MB_OK | MB_ICONERROR);
            return false;
        };
        const auto Kopieren = [&]() -> bool {
            if (!Meter.Position(5))
                return Fehler();
            // Asked before the blob is read: the blob's bytes lie in the link's buffer until the next call.
            const AnsiString sQuelle = Ansi("Quellgerät ") + pInstanz->GetPhysAdr(lSourceDeviceId);
            BYTE* pDaten = nullptr;
            DWORD dwGroesse = 0;
            bool bGelesen = false;
            try
            {
                bGelesen = m_pEts2Cdi->BlobRead(&pDaten, &dwGroesse, lSourceDeviceId);
            }
            catch (const Exception&)
            {
                bGelesen = false;
            }
            // A source without blob is no device to copy, as a load treats it.
            if (!bGelesen || dwGroesse == 0)
            {
                ShowMessageBox(GetKavText(9102) + "\n" + sQuelle + ": " +
                               (bGelesen ? AnsiString("keine Projektierungsdaten (der Blob ist leer)")
                                         : AnsiString("der Blob konnte nicht gelesen werden")),
                           GetKavText(9103), MB_OK | MB_ICONERROR);
                return false;
            }
            TMemoryStream Stream;
            Stream.Write(pDaten, static_cast<int>(dwGroesse));
            Stream.SetPosition(0);
            if (!Meter.Position(9))
                return Fehler();
            if (!pInstanz->UlvoCdiCopy(&Stream, bFlag, &Meter.Dialog(), sQuelle))
                return Fehler();
            if (!SetParamDeviceIdToEts(lNewDeviceId))
                return Fehler();
            NachImport(*pInstanz);
            if (!pInstanz->WriteBlob(m_DM.nBlobDestination))
                return Fehler();
            Meter.Abschluss();
            return true;
        };
        return Entfernen.Erfolg(Kopieren());
    }
}

// --- Menu commands.

void TFormMainKav::Export()
{
    LOGFKT("TFormMain::Export");
    const TCursorHourGlass Sanduhr;
    if (!AktDevInst)
    {
        ShowMessageBox("Device not found!!!", GetKavText(9199), MB_OK | MB_ICONWARNING);
        return;
    }
    const AnsiString sDatei = RbgDateiWaehlen(m_hWnd, TUserDialogKind::FileSave, GetKavText(9151),
                                              NobexKav::GetNobexKavText(NobexKav::ktProduktName));
    if (sDatei.IsEmpty())
        return;
    const AnsiString sOrdner = ExtractFilePath(sDatei);
    if (!sOrdner.IsEmpty() && !DirectoryExists(sOrdner) && !ForceDirectories(sOrdner))
    {
        ShowMessageBox("Can not create file :\n" + ShownPath(sDatei), GetKavText(9151), MB_OK | MB_ICONWARNING);
        return;
    }
    // The complete blob text through a temporary file; a failed write shows its own box.
    if (SaveToFile(sDatei, VclFileIo::TNameOf::User))
        ShowMessageBox(GetKavText(9200), GetKavText(9151), MB_OK);
}

void TFormMainKav::Import()
{
    LOGFKT("TFormMain::Import");
    if (ShowMessageBox(GetKavText(9153), GetKavText(9152), MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    if (!AktDevInst)
    {
        ShowMessageBox("Device not found!!!", GetKavText(9199), MB_OK | MB_ICONWARNING);
        return;
    }
    const AnsiString sDatei = RbgDateiWaehlen(m_hWnd, TUserDialogKind::FileOpen, GetKavText(9152),
                                              NobexKav::GetNobexKavText(NobexKav::ktProduktName));
    if (!sDatei.IsEmpty())
        DatenImport(sDatei);   // its result box, unless cancelled
    if (AktDevInst)
        AktDevInst->UpdateAllEtsObjectName();
    UpdatePreview(true);
}

TImportErgebnis::Enum TFormMainKav::DatenImport(const AnsiString& sDatei)
{
    LOGFKT("TFormMain::DatenImport");
    const TAutoSavePause Pause(*this);
    TFDlgImport Dialog(m_hWnd);
    if (Dialog.ShowModal() != TFDlgImport::mrOk)
        return TImportErgebnis::ieAbgebrochen;
    const TCursorHourGlass Sanduhr;
    return DateiImportieren(sDatei, Dialog.MitGruppenAdressen());
}

TImportErgebnis::Enum TFormMainKav::DateiImportieren(const AnsiString& sDatei, bool bMitGruppenAdressen)
{
    LOGFKT("TFormMain::DateiImportieren");
    if (!AktDevInst)
        return TImportErgebnis::ieFehler;
    TMemoryStream Stream;
    // The whole file is read first: a damaged one changes nothing of the device.
    try
    {
        Stream.LoadFromFile(sDatei, nMaxProjektDatei, VclFileIo::TNameOf::User);
        if (const AnsiString sRest = AktDevInst->RestNachLetzterSektion(Stream); !sRest.IsEmpty())
            throw Exception(sRest);
        TMemoryStream Pruefung;
        AktDevInst->ParseData(&Stream, &Pruefung, "DB");
        NobexBasic::TDatenManager<NobexBasic::TDatenStruktur> Tabelle(&Pruefung);
    }
    catch (const Exception& e)
    {
        ShowMessageBox(GetKavText(9165) + "\n\n" + ShownPath(sDatei) + ":\n" + e.Message, GetKavText(9152),
                   MB_OK | MB_ICONWARNING);
        return TImportErgebnis::ieFehler;
    }
    Stream.SetPosition(0);
    TImportErgebnis::Enum eErgebnis = TImportErgebnis::ieFehler;
    const std::vector<TFormVerw*> lstFenster = ListFormVerw;
    for (TFormVerw* p : lstFenster)
        if (TDrawGridSE* pGrid = p->GetGrid())
            pGrid->Clear();
    {
        const TUpdateGuard<TFormVerw> Update(lstFenster);
        if (FormVerw)
        {
            if (TDrawGridSE* pGrid = FormVerw->GetGrid())
                pGrid->DeleteZellenKomponente();
            FormVerw->ClearTree();
        }
        if (AktDevInst->UlvoImport(&Stream, bMitGruppenAdressen))
            eErgebnis = AktDevInst->GetImportErgebnis() == TImportErgebnis::ieAbgebrochen ? TImportErgebnis::ieAbgebrochen
                                                                                          : TImportErgebnis::ieImportiert;
        AbgleichFormVerw(FormVerw);
        if (FormVerw)
            FormVerw->AktualisiereAnsicht(nullptr, 1, 0);
        // A cancel changed nothing and is not reported.
        if (eErgebnis == TImportErgebnis::ieImportiert)
            ShowMessageBox(GetKavText(9154), GetKavText(9152), MB_OK);
        else if (eErgebnis == TImportErgebnis::ieFehler)
        {
            // The one box of a failed import names the record line or request that ended it.
            const AnsiString& sGrund = AktDevInst->GetImportFehler();
            ShowMessageBox(sGrund.IsEmpty() ? GetKavText(9165) : GetKavText(9165) + "\n\n" + sGrund,
                       GetKavText(9152), MB_OK | MB_ICONWARNING);
        }
    }
    for (TFormVerw* p : lstFenster)
        p->TreeSort(nullptr, true);
    return eErgebnis;
}

} // namespace KavConfig
