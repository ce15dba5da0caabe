/*
 * Runs the read-out of a device image and the reconstruction of a device from such an image, on
 * request of DoReconstruct. Mode 0 goes through the host to KommunikationAuslesen and Auslesen;
 * mode 2 loads the device, rebuilds its data into a memory stream, imports that, completes the
 * records and writes the blob. The work itself sits behind the functions in TRekoNachbarn, which
 * Echt binds to the real classes, while windows, meter and device state come from TRekoHost. Small
 * guard objects make sure that the host's read-out pointer and the meter are reset on every way
 * out.
 */
#include "TRekoAblauf.h"
#include "NobexLogFkt.h"

#include "KavTexte.h"
#include "SysUtils.h"
#include "TMemoryStream.h"
#include "TRecoKav.h"
#include "TRecoKavZielsystem.h"

#include <map>

namespace KavConfig {

namespace {

// Written to the folder of the image that was read.
const char* const sKommunikationsDatei = "ItRecoCommunicationData.txt";
constexpr int nMeterImport = 2;

// Adapts TRecoKavZielsystem to the TRekoAuslesung interface, so that the host can cancel a
// read-out without knowing the class behind it.
class TRekoAuslesungKav : public TRekoAuslesung
{
public:
    TRekoAuslesungKav(EtsBridge::TEts2Cdi* pCdi, std::uint16_t wPhys, HWND hOwner, bool bAsk, AnsiString& sFile,
                      bool bComm)
        : m_Ziel(pCdi, wPhys, hOwner, bAsk, sFile, bComm)
    {
        LOGFKT("TRekoAuslesungKav::TRekoAuslesungKav");
    }
    bool ReadoutDeviceImage() override
    {
        LOGFKT("TRekoAuslesungKav::ReadoutDeviceImage");
        return m_Ziel.ReadoutDeviceImage();
    }
    // Only raises the flag and returns at once; it does not wait for the read-out to end.
    void Abbrechen() override
    {
        LOGFKT("TRekoAuslesungKav::Abbrechen");
        m_Ziel.fAbbruch = true;
    }

private:
    NobexKavReco::TRecoKavZielsystem m_Ziel;
};

// The main window's member points at the read-out only while it runs.
class TLaufendeAuslesung
{
public:
    TLaufendeAuslesung(TRekoHost& Host, TRekoAuslesung* p) : m_Host(Host)
    {
        LOGFKT("TLaufendeAuslesung::TLaufendeAuslesung");
        m_Host.SetAuslesung(p);
    }
    ~TLaufendeAuslesung()
    {
        LOGFKT("TLaufendeAuslesung::~TLaufendeAuslesung");
        m_Host.SetAuslesung(nullptr);
    }
    // A copy's destructor would clear the host's pointer while the read-out is still running.
    TLaufendeAuslesung(const TLaufendeAuslesung&) = delete;
    TLaufendeAuslesung& operator=(const TLaufendeAuslesung&) = delete;

private:
    TRekoHost& m_Host;
};

// ETS2's meter, closed on every path.
class TImportMeter
{
public:
    // Opens the meter in the initializer list, so the handle exists before the caption is set and
    // the destructor closes the same one.
    TImportMeter(TRekoHost& Host) : m_Host(Host), m_lMeter(Host.MeterOpen(nMeterImport))
    {
        LOGFKT("TImportMeter::TImportMeter");
        m_Host.MeterSetCaption(m_lMeter, GetKavText(9098));
    }
    ~TImportMeter()
    {
        LOGFKT("TImportMeter::~TImportMeter");
        m_Host.MeterClose(m_lMeter);
    }
    // With a copy, the same meter would be closed twice.
    TImportMeter(const TImportMeter&) = delete;
    TImportMeter& operator=(const TImportMeter&) = delete;
    long Handle() const
    {
        LOGFKT("TImportMeter::Handle");
        return m_lMeter;
    }

private:
    TRekoHost& m_Host;
    long m_lMeter;
};

} // namespace

// Each function builds its worker object anew. The two that use TRecoKav keep it only for the one
// call, so no state passes from the communication text to a reconstruction; the read-out object
// goes to the caller, who owns it.
TRekoNachbarn TRekoNachbarn::Echt()
{
    LOGFKT("TRekoNachbarn::Echt");
    TRekoNachbarn N;
    N.fnAuslesung = [](EtsBridge::TEts2Cdi* pCdi, std::uint16_t wPhys, HWND hOwner, bool bAsk, AnsiString& sFile,
                       bool bComm) -> std::unique_ptr<TRekoAuslesung> {
        return std::make_unique<TRekoAuslesungKav>(pCdi, wPhys, hOwner, bAsk, sFile, bComm);
    };
    N.fnKommunikation = [](const AnsiString& sImage, HWND hOwner, const AnsiString& sTextFile) {
        NobexKavReco::TRecoKav Reco(sImage, hOwner);
        return Reco.CreateCommunicationPart(sTextFile);
    };
    N.fnRekonstruktion = [](EtsBridge::TEts2Cdi* pCdi, const AnsiString& sImage, HWND hOwner, TMemoryStream* pOut,
                            bool bSave, const AnsiString& sSaveFile, const AnsiString& sDeviceText,
                            const AnsiString& sVersionText, AnsiString& sErrorText) {
        NobexKavReco::TRecoKav Reco(sImage, hOwner);
        // A reconstruction may also run without the ETS2 interface; it is then simply not set.
        if (pCdi != nullptr)
            Reco.SetEts2Cdi(pCdi);
        return Reco.RecoDeviceImage(pOut, bSave, sSaveFile, sDeviceText, sVersionText, {}, sErrorText);
    };
    return N;
}

// Blocks until the read-out has ended. sFile is passed by reference, so the read-out can change
// the path the caller goes on with.
bool Auslesen(TRekoHost& Host, const TRekoNachbarn& Nachbarn, std::uint16_t wPhysAddr, bool bAsk, AnsiString& sFile,
              bool bCommunication)
{
    std::unique_ptr<TRekoAuslesung> pAuslesung =
        Nachbarn.fnAuslesung(Host.GetEts2Cdi(), wPhysAddr, Host.GetHandle(), bAsk, sFile, bCommunication);
    // Declared after pAuslesung and therefore destroyed before it: the host's pointer is cleared
    // while the object still exists.
    TLaufendeAuslesung Laufend(Host, pAuslesung.get());
    return pAuslesung->ReadoutDeviceImage();
}

// Reads with address 0 and without asking. sPath is used for the text file only after the
// read-out, which may have changed it.
bool KommunikationAuslesen(TRekoHost& Host, const TRekoNachbarn& Nachbarn, AnsiString& sPath)
{
    const bool bOk = Auslesen(Host, Nachbarn, 0, false, sPath, true);
    if (bOk)
        // The communication text is an addition; its result does not change the read-out's.
        Nachbarn.fnKommunikation(sPath, Host.GetHandle(), ExtractFilePath(sPath) + sKommunikationsDatei);
    return bOk;
}

// The last parameter is ignored here, so the lValue8 that DoReconstruct passes on has no effect in
// this implementation.
bool TRekoHost::ReadDeviceCommunicationImage(const TRekoNachbarn& Nachbarn, AnsiString& sPath, long)
{
    LOGFKT("TRekoHost::ReadDeviceCommunicationImage");
    return KommunikationAuslesen(*this, Nachbarn, sPath);
}

// Fills Daten and returns true, or shows the reason in a detail box and returns false. Callers
// therefore add no message of their own. The copy's name is asked for only when saving is on;
// otherwise it stays empty.
bool Rekonstruieren(TRekoHost& Host, const TRekoNachbarn& Nachbarn, const AnsiString& sFile, TMemoryStream& Daten)
{
    const bool bSpeichern = Host.GetSaveRecoDataInFile();
    const AnsiString sVtr = bSpeichern ? Host.GetRecoFileVtr() : AnsiString();
    // The copy's folder in the program folder is made here: without it every reconstruction with
    // the copy on would fail.
    if (bSpeichern && !ExtractFilePath(sVtr).IsEmpty() && !DirectoryExists(ExtractFilePath(sVtr)))
        ForceDirectories(ExtractFilePath(sVtr));
    AnsiString sFehler;
    if (Nachbarn.fnRekonstruktion(Host.GetEts2Cdi(), sFile, Host.GetHandle(), &Daten, bSpeichern, sVtr,
                                  Host.GetDeviceText(), Host.GetVersionText(), sFehler))
        return true;
    Host.DetailBox(GetKavText(24209), sRekoProdukt, sFehler, "TFormMain::ReconstructDeviceImage");
    return false;
}

bool ReconstructDeviceImageEts(TRekoHost& Host, const TRekoNachbarn& Nachbarn, const AnsiString& sFile)
{
    TMemoryStream Daten;
    if (!Rekonstruieren(Host, Nachbarn, sFile, Daten))
        return false;
    {
        // The inner block closes the meter before NachRekonstruktion starts, and also on the early
        // return.
        TImportMeter Meter(Host);
        if (!Host.ItToolImport(&Daten, Meter.Handle()))
        {
            Host.MessageBoxOk(GetKavText(24207), sRekoProdukt);
            return false;
        }
    }
    // The imported records carry no named registers, variables and timers yet; without them the
    // next compile of the device fails.
    return Host.NachRekonstruktion();
}

// nResult is 1 only when the whole chain succeeded: in mode 2, a failed WriteBlob after a good
// import still gives 0. Any mode other than 0 and 2 does nothing and also answers 0.
void DoReconstruct(TRekoHost& Host, const TRekoNachbarn& Nachbarn, bool& bSendReturn, int& nResult, long lDeviceId,
                   long lValue8, long lMode, const AnsiString& sPath)
{
    Host.TimerTimeoutCloseStart();
    nResult = 0;
    if (lMode == 0)
    {
        // A copy, because the read-out takes a path it may change; a changed path does not get
        // back to the caller.
        AnsiString sDatei = sPath;
        nResult = Host.ReadDeviceCommunicationImage(Nachbarn, sDatei, lValue8) ? 1 : 0;
    }
    else if (lMode == 2)
    {
        // A failed load leaves another device current (or none): rebuilding that one would
        // overwrite the wrong device's blob.
        if (!Host.SetDevice(lDeviceId) || !Host.HatGeraet())
            Host.MessageBoxOk("TFormMain::OnCdiDoReconstruct", "Fehler");
        else if (ReconstructDeviceImageEts(Host, Nachbarn, sPath) && Host.WriteBlob())
            nResult = 1;
    }
    // Set on every path, so a failure is answered as well, with nResult 0.
    bSendReturn = true;
}

void DoPrint(TRekoHost& Host, bool& bSendReturn, int& nResult)
{
    Host.MessageBoxFehler("not implemented ", "TFormMain::OnCdiDoPrint()");
    nResult = 0;
    bSendReturn = true;
}

} // namespace KavConfig
