// The main window's reconstruct and print requests and its reconstruction menu: the window and its
// current device behind the reconstruction's host interface (TRekoAblauf).
#include "TFormMainKav.h"

#include "DateiFehlerBox.h"
#include "DetailMessageBox.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCursorHourGlass.h"
#include "TDMKav.h"
#include "TDeviceInstanzKav.h"
#include "TDrawGridSE.h"
#include "TEts2Cdi.h"
#include "TEtsProgressDialog.h"
#include "TFormMainBearbeitung.h"
#include "TFormVerwKav.h"
#include "TMemoryStream.h"
#include "TRecoDataPrintToFile.h"
#include "TRessourcenManager.h"
#include "TTreeViewModel.h"
#include "TUpdateGuard.h"
#include "TUserDialog.h"

#include <list>
#include "KavKonstanten.h"

namespace KavConfig {

using namespace KavKonstanten;

// Passes the reconstruction's calls on to the main window and its current device. It holds nothing
// but a reference to the window, so every request below builds its own host on the stack, and
// whatever must last longer than one request has to be stored in the window.
class TFormMainRekoHost : public TRekoHost
{
public:
    explicit TFormMainRekoHost(TFormMainKav& Form) : m_Form(Form)
    {
        LOGFKT("TFormMainRekoHost::TFormMainRekoHost");
    }

    void TimerTimeoutCloseStart() override
    {
        LOGFKT("TFormMainRekoHost::TimerTimeoutCloseStart");
        m_Form.TimerTimeoutCloseStart();
    }
    bool SetDevice(long lDeviceId) override
    {
        LOGFKT("TFormMainRekoHost::SetDevice");
        return m_Form.SetDevice(lDeviceId, false);
    }
    EtsBridge::TEts2Cdi* GetEts2Cdi() override
    {
        LOGFKT("TFormMainRekoHost::GetEts2Cdi");
        return m_Form.GetEts2Cdi();
    }
    HWND GetHandle() override
    {
        LOGFKT("TFormMainRekoHost::GetHandle");
        return m_Form.m_hWnd;
    }
    // The pointer goes into the window and not into this object, because a host lives only as long
    // as the request that built it.
    void SetAuslesung(TRekoAuslesung* p) override
    {
        LOGFKT("TFormMainRekoHost::SetAuslesung");
        m_Form.AktAuslesung = p;
    }
    bool GetSaveRecoDataInFile() override
    {
        LOGFKT("TFormMainRekoHost::GetSaveRecoDataInFile");
        return m_Form.SaveRecoDataInFile;
    }
    void MessageBoxOk(const AnsiString& sText, const AnsiString& sCaption) override
    {
        LOGFKT("TFormMainRekoHost::MessageBoxOk");
        m_Form.ShowMessageBox(sText, sCaption, MB_OK);
    }
    void MessageBoxFehler(const AnsiString& sText, const AnsiString& sCaption) override
    {
        LOGFKT("TFormMainRekoHost::MessageBoxFehler");
        m_Form.ShowMessageBox(sText, sCaption, MB_OK | MB_ICONERROR);
    }
    // The file and line handed on are those of this forwarding call and say nothing about where
    // the error arose; only sWo, from the caller, can tell that.
    void DetailBox(const AnsiString& sText, const AnsiString& sCaption, const AnsiString& sDetail,
                   const AnsiString& sWo) override
    {
        LOGFKT("TFormMainRekoHost::DetailBox");
        _ShowDetailMessageBox(sText, sCaption, sDetail, AnsiString(__FILE__), AnsiString(std::to_string(__LINE__)),
                              sWo, MB_OK | MB_ICONERROR);
    }
    // Returns 0 when the window has no bridge object. The caption call below likewise does nothing
    // without one, so a caller need not check before using the meter.
    long MeterOpen(int nArt) override
    {
        LOGFKT("TFormMainRekoHost::MeterOpen");
        EtsBridge::TEts2Cdi* pCdi = GetEts2Cdi();
        return pCdi ? pCdi->CoMeterDlgOpen(m_Form.m_hWnd, nArt) : 0;
    }
    void MeterSetCaption(long lMeter, const AnsiString& sCaption) override
    {
        LOGFKT("TFormMainRekoHost::MeterSetCaption");
        if (EtsBridge::TEts2Cdi* pCdi = GetEts2Cdi())
            pCdi->CoMeterSetCaption(lMeter, sCaption);
    }
    // Declared noexcept: an exception leaving it would end the program, so whatever is added here
    // must handle its own errors.
    void MeterClose(long lMeter) noexcept override
    {
        LOGFKT("TFormMainRekoHost::MeterClose");
        TEtsProgressDialog::SchliesseMeter(GetEts2Cdi(), lMeter);
    }

    // The question to ask before GetRecoFileVtr, GetVersionText, GetDeviceText, ItToolImport and
    // NachRekonstruktion: those five use the current device without testing the pointer. WriteBlob
    // tests it itself.
    bool HatGeraet() override
    {
        LOGFKT("TFormMainRekoHost::HatGeraet");
        return m_Form.AktDevInst != nullptr;
    }
    AnsiString GetRecoFileVtr() override
    {
        LOGFKT("TFormMainRekoHost::GetRecoFileVtr");
        return m_Form.AktDevInst->GetRecoFileVtr();
    }
    AnsiString GetVersionText() override
    {
        LOGFKT("TFormMainRekoHost::GetVersionText");
        AnsiString s;
        return m_Form.AktDevInst->GetVersion(s);
    }
    AnsiString GetDeviceText() override
    {
        LOGFKT("TFormMainRekoHost::GetDeviceText");
        return m_Form.AktDevInst->GetDeviceEtsInfo().sGeraeteName;
    }
    bool ItToolImport(TMemoryStream* pText, long lMeter) override
    {
        LOGFKT("TFormMainRekoHost::ItToolImport");
        // Built from the caller's meter number and passed to the import by address, so it has to
        // live until the import has returned.
        TEtsProgressDialog Meter(GetEts2Cdi(), lMeter);
        return m_Form.AktDevInst->ReconstructionItToolImport(pText, &Meter);
    }
    // Tidies the device after an import in three steps, each needing the one before: the memory is
    // optimised, the moves this produced are applied to the records, then the register variables
    // and timers are created. The first failure returns false, and steps already done are not
    // undone here.
    bool NachRekonstruktion() override
    {
        LOGFKT("TFormMainRekoHost::NachRekonstruktion");
        TDeviceInstanzKav* pGeraet = m_Form.AktDevInst;
        TRessourcenManager* pRes = pGeraet->GetPointerRessourcenManager();
        if (!pRes)
            return false;
        // Filled by OptimizeMemory and consumed by ModifyDatensatz; without the second call the
        // records would not learn of the moved positions.
        std::list<tagRecModifiedMemoryPos> lstMoves;
        if (!pRes->OptimizeMemory(&lstMoves))
            return false;
        // The && keeps the order: nothing is created when the records could not be modified. A
        // result of 0 from the create call counts as failure.
        return pGeraet->ModifyDatensatz(lstMoves) && pGeraet->CreateDsRegisterVariablenAndTimerAfterReco() != 0;
    }
    bool WriteBlob() override
    {
        LOGFKT("TFormMainRekoHost::WriteBlob");
        return m_Form.AktDevInst && m_Form.AktDevInst->WriteBlob(m_Form.m_DM.GetBlobDestination());
    }
    // The neighbours argument is ignored, because the window's method works with its own
    // RekoNachbarn and builds a further host for the read-out.
    bool ReadDeviceCommunicationImage(const TRekoNachbarn&, AnsiString& sPath, long lValue8) override
    {
        LOGFKT("TFormMainRekoHost::ReadDeviceCommunicationImage");
        return m_Form.ReadDeviceCommunicationImage(sPath, lValue8);
    }

private:
    TFormMainKav& m_Form;
};

namespace {

// The main window's open or save dialog on read-out images; the chosen name, empty when cancelled.
AnsiString ImageDateiWaehlen(HWND hOwner, TUserDialogKind eArt, const AnsiString& sCaption, const AnsiString& sVorschlag)
{
    TUserDialogRequest Anfrage;
    Anfrage.eKind = eArt;
    Anfrage.sCaption = sCaption;
    Anfrage.hOwner = hOwner;
    Anfrage.SetField(UserDialogField::Filter, GetKavText(24205));
    Anfrage.SetField(UserDialogField::FilterIndex, "1");
    Anfrage.SetField(UserDialogField::DefaultExt, sExtX19);
    Anfrage.SetField(UserDialogField::FileName, sVorschlag);
    // The image is written into the chosen folder after the whole read-out: a folder that is not
    // there is refused in the dialog. (The open dialog takes only existing files anyway.)
    if (eArt == TUserDialogKind::FileSave)
        Anfrage.SetField(UserDialogField::PathMustExist, "1");
    if (UserDialogs().Show(Anfrage) != IDOK)
        return AnsiString();
    return Anfrage.Field(UserDialogField::FileName);
}

} // namespace

// Both answers, bSendReturn and nResult, travel back through the reference parameters, which
// DoReconstruct receives unchanged.
void TFormMainKav::OnCdiDoReconstruct(bool& bSendReturn, int& nResult, long lDeviceId, long lValue8, long lMode,
                                      const AnsiString& sPath)
{
    LOGFKT("TFormMain::OnCdiDoReconstruct");
    TFormMainRekoHost Host(*this);
    DoReconstruct(Host, RekoNachbarn, bSendReturn, nResult, lDeviceId, lValue8, lMode, sPath);
}

void TFormMainKav::OnCdiDoPrint(bool& bSendReturn, int& nResult)
{
    LOGFKT("TFormMain::OnCdiDoPrint");
    TFormMainRekoHost Host(*this);
    DoPrint(Host, bSendReturn, nResult);
    // Comes after the print so that the print's own log entries are still written to the open log.
    _CloseLogFkt();
}

// Reads the current device into an image file. sFile works in both directions: with bAsk it is the
// suggested name and is replaced by the chosen one, without bAsk its content is overwritten by the
// device's own image name. After a cancelled dialog it keeps the suggestion.
bool TFormMainKav::ReadDeviceImage(bool bAsk, AnsiString& sFile)
{
    LOGFKT("TFormMain::ReadDeviceImage");
    if (!AktDevInst)
        return false;
    const std::uint16_t wPhysAddr =
        TFormMainBearbeitung::MergeGrpAdrStringToWord(AktDevInst->GetPhysAdr(AktDevInst->GetEtsDeviceId()));
    if (!bAsk)
        sFile = AktDevInst->GetRecoFileX19();
    else
    {
        // A save dialog on a file that must exist could never name a new image: only its folder must.
        const AnsiString sGewaehlt = ImageDateiWaehlen(m_hWnd, TUserDialogKind::FileSave, GetKavText(24219), sFile);
        if (sGewaehlt.IsEmpty())
            return false;
        sFile = sGewaehlt;
    }
    TFormMainRekoHost Host(*this);
    const bool bOk = Auslesen(Host, RekoNachbarn, wPhysAddr, bAsk, sFile, false);
    // Success is reported only to a user who chose the file. In the quiet run from
    // ReconstructDevice the image is an intermediate step, and a box here would interrupt the
    // sequence.
    if (bOk && bAsk)
        ShowMessageBox(GetKavText(24220), sRekoProdukt, MB_OK);
    return bOk;
}

bool TFormMainKav::ReadDeviceCommunicationImage(AnsiString& sPath, long)
{
    LOGFKT("TFormMain::ReadDeviceCommunicationImage");
    TFormMainRekoHost Host(*this);
    return KommunikationAuslesen(Host, RekoNachbarn, sPath);
}

// Rebuilds the device's objects from an image file. The image is turned into an import stream, the
// stream is imported while the trees are held still, the memory is tidied by NachRekonstruktion,
// and at last everything is written. True is returned only when the final write succeeded too.
bool TFormMainKav::ReconstructDeviceImage(bool bAsk, AnsiString sFile, bool bEts)
{
    LOGFKT("TFormMain::ReconstructDeviceImage");
    if (bAsk)
    {
        sFile = ImageDateiWaehlen(m_hWnd, TUserDialogKind::FileOpen, GetKavText(24206), sFile);
        // Covers both the cancelled dialog, which yields an empty name, and a name behind which
        // there is no file.
        if (sFile.IsEmpty() || !FileExists(sFile))
            return false;
    }
    TFormMainRekoHost Host(*this);
    // This branch leaves before the device check below, so it does not require a current device
    // here.
    if (bEts)
        return ReconstructDeviceImageEts(Host, RekoNachbarn, sFile);
    if (!AktDevInst)
        return false;
    TMemoryStream Daten;
    if (!Rekonstruieren(Host, RekoNachbarn, sFile, Daten))
        return false;
    // Writing leaves the stream's position behind the data; without the rewind the import would
    // start reading at the end.
    Daten.SetPosition(0);

    bool bOk = false;
    // A copy of the list, so that the loop, the sorting and the update guard all work on the same
    // windows even if ListFormVerw changes during the import. The windows themselves are not
    // copied and must outlive this method.
    const std::vector<TFormVerw*> lstFenster = ListFormVerw;
    // Open cell editors go first in every window, because they belong to cells showing objects
    // that the import is about to replace.
    for (TFormVerw* p : lstFenster)
        if (TDrawGridSE* pGrid = p->GetGrid())
            pGrid->DeleteZellenKomponente();
    {
        // The trees neither paint nor sort while the device's objects are replaced; both resume on
        // every path, also when an error is raised (painting first, then the sort by data).
        struct TSortieren
        {
            const std::vector<TFormVerw*>& lst;
            ~TSortieren()
            {
                LOGFKT("TSortieren::~TSortieren");
                for (TFormVerw* p : lst)
                    p->TreeSort(nullptr, true);
            }
        } const Sortieren{lstFenster};
        // Must stay declared after Sortieren: C++ destroys locals in reverse order, and that alone
        // makes painting resume before the sort runs.
        const TUpdateGuard<TFormVerw> Update(lstFenster);
        if (FormVerw)
            if (TDrawGridSE* pGrid = FormVerw->GetGrid())
                pGrid->DeleteZellenKomponente();
        // A cancelled import also returns true here, so the result has to be asked for separately
        // before the import counts as done.
        if (!AktDevInst->UlvoImport(&Daten, true))
        {
            const AnsiString& sGrund = AktDevInst->GetImportFehler();
            ShowMessageBox(sGrund.IsEmpty() ? GetKavText(24207) : GetKavText(24207) + "\n\n" + sGrund,
                       sRekoProdukt, MB_OK);
        }
        else if (AktDevInst->GetImportErgebnis() == TImportErgebnis::ieAbgebrochen)
        {
            // The user cancelled the import: the device stays as it was, and nothing is reported.
        }
        else if (Host.NachRekonstruktion())
        {
            bOk = true;
            // The windows are brought in line first and the right-hand view is rebuilt afterwards,
            // since it would otherwise still show the objects from before the import. Column 1,
            // row 0 asks for the first row's second cell.
            AbgleichFormVerw(FormVerw);
            if (FormVerw)
                FormVerw->AktualisiereAnsicht(nullptr, 1, 0);
        }
    }
    // The guards have ended with the block above, so the trees paint again and are sorted before
    // the write and its message boxes.
    if (!bOk)
        return false;
    // The success box only when the objects reached their records.
    if (!AktDevInst->WriteAll())
    {
        ShowMessageBox(GetKavText(24207), sRekoProdukt, MB_OK);
        return false;
    }
    ShowMessageBox(GetKavText(24208), sRekoProdukt, MB_OK);
    return true;
}

// The menu's complete run: confirm, read the device quietly, rebuild from that image. Exceptions
// from any of the steps end here in a message box and do not reach the caller.
void TFormMainKav::ReconstructDevice()
{
    LOGFKT("TFormMain::ReconstructDevice");
    try
    {
        if (ShowMessageBox(GetKavText(24252), GetKavText(24248), MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return;
        // Left empty on purpose: with bAsk false, ReadDeviceImage fills in the device's own image
        // name, which the next step then reads.
        AnsiString sDatei;
        if (!ReadDeviceImage(false, sDatei))
            return;
        ReconstructDeviceImage(false, sDatei, false);
    }
    catch (const Exception& e)
    {
        ShowMessageBox(GetKavText(24249) + "\n\n" + e.Message, GetKavText(24248), MB_OK);
    }
    catch (...)
    {
        ShowMessageBox(GetKavText(24249), GetKavText(24248), MB_OK);
    }
}

bool TFormMainKav::RecoDataPrintToFile()
{
    LOGFKT("TFormMain::RecoDataPrintToFile");
    // The cast yields null for a missing window as well as for one of another kind, so the test
    // below covers both.
    auto* pFenster = dynamic_cast<TFormVerwKav*>(FormVerw);
    if (!AktDevInst || !pFenster)
        return false;
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::FileSave;
    Anfrage.hOwner = m_hWnd;
    Anfrage.SetField(UserDialogField::Filter, sExtTxt);
    Anfrage.SetField(UserDialogField::FilterIndex, "2");
    Anfrage.SetField(UserDialogField::DefaultExt, sExtTxt);
    Anfrage.SetField(UserDialogField::FileName, "");
    if (UserDialogs().Show(Anfrage) != IDOK)
        return false;
    const AnsiString sDatei = Anfrage.Field(UserDialogField::FileName);
    const TCursorHourGlass Sanduhr;
    const AnsiString sGeraet = AktDevInst->GetDeviceEtsInfo().sGeraeteName;
    // The print gets a hidden grid of its own and so leaves the window's visible grid alone. Druck
    // keeps its address, therefore it is declared first and destroyed last.
    TDrawGridSE Grid;
    Grid.bVisible = false;
    Grid.Clear();
    NobexRecoBase::TRecoDataPrintToFile Druck(&pFenster->GetTree().Items(), &Grid, m_hWnd, sGeraet, sDatei);
    // A file that cannot be written (a missing or read-only folder, a full disk, a folder or pipe at
    // its name) is named in the box, with why; the device and its edit stay as they are.
    bool bGeschrieben = false;
    // The flag is set only when Start returns. If a file error interrupts it, the flag stays false
    // and the caller learns that nothing complete was written.
    MitDateiFehlerBox(m_hWnd, "KavConfig", [&] { bGeschrieben = Druck.Start(); });
    return bGeschrieben;
}

} // namespace KavConfig
