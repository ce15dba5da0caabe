// TRekoAblauf: the main program's half of ETS2's reconstruct (1700) and print (1701) requests over
// two narrow seams, as the download has them.
//
// TRekoHost is what the requests need of the main window and its current device; the main window
// implements it (TFormMain_Reko.cpp), tests use a fake. TRekoNachbarn holds the read-out object's
// factory and the two calls on the reconstruction driver; Echt() gives the real TRecoKavZielsystem
// and TRecoKav, tests put recording stand-ins in their place.
//
// The menu commands (TFormMain_Reko.cpp) run the same read-out and reconstruction (Auslesen,
// Rekonstruieren) and then replace the current device's data.
//
// Mode 0: communication read-out into the path's folder -> communication file beside it.
// Mode 2: device loaded -> reconstruction from the image -> ETS2 import under the meter -> memory
// re-packed, registers, variables and timers created -> blob written. Any other mode: nothing.
// Everything runs on the GUI thread.
#pragma once

#include "AnsiString.h"
#include "WinTypes.h"

#include <cstdint>
#include <functional>
#include <memory>

class TMemoryStream;

namespace EtsBridge {
class TEts2Cdi;
}

namespace KavConfig {

// A running read-out as the request uses it (the real one wraps TRecoKavZielsystem).
class TRekoAuslesung
{
public:
    virtual ~TRekoAuslesung() = default;
    virtual bool ReadoutDeviceImage() = 0;
    // Sets the cancel flag; the read-out stops at its next check.
    virtual void Abbrechen() = 0;
};

struct TRekoNachbarn
{
    // The read-out object: link, physical address, owner window, ask flag, file name (by
    // reference: the read-out leaves the saved file's name in it), communication-image flag.
    std::function<std::unique_ptr<TRekoAuslesung>(EtsBridge::TEts2Cdi*, std::uint16_t wPhysAddr, HWND hOwner,
                                                  bool bAsk, AnsiString& sFileName, bool bCommunication)>
        fnAuslesung;
    // The communication data text of an image into sTextFile.
    std::function<bool(const AnsiString& sImage, HWND hOwner, const AnsiString& sTextFile)> fnKommunikation;
    // The reconstruction of an image into pOut (RecoDeviceImage with an empty object-data map); pCdi
    // is the engineering tool's link, whose module profile gives the default display password.
    std::function<bool(EtsBridge::TEts2Cdi* pCdi, const AnsiString& sImage, HWND hOwner, TMemoryStream* pOut,
                       bool bSaveToFile, const AnsiString& sSaveFileName, const AnsiString& sDeviceText,
                       const AnsiString& sVersionText, AnsiString& sErrorText)>
        fnRekonstruktion;

    static TRekoNachbarn Echt();
};

// What the requests need of the main window and its current device.
class TRekoHost
{
public:
    virtual ~TRekoHost() = default;

    virtual void TimerTimeoutCloseStart() = 0;
    virtual bool SetDevice(long lDeviceId) = 0;
    virtual EtsBridge::TEts2Cdi* GetEts2Cdi() = 0;
    virtual HWND GetHandle() = 0;
    // The main window's running read-out (null outside one), which the cancel message reaches.
    virtual void SetAuslesung(TRekoAuslesung* p) = 0;
    virtual bool GetSaveRecoDataInFile() = 0;
    virtual void MessageBoxOk(const AnsiString& sText, const AnsiString& sCaption) = 0;
    virtual void MessageBoxFehler(const AnsiString& sText, const AnsiString& sCaption) = 0;
    virtual void DetailBox(const AnsiString& sText, const AnsiString& sCaption, const AnsiString& sDetail,
                           const AnsiString& sWo) = 0;
    // ETS2's progress meter. MeterClose is called from the meter's destructor, also when the link
    // is gone: it never throws.
    virtual long MeterOpen(int nArt) = 0;
    virtual void MeterSetCaption(long lMeter, const AnsiString& sCaption) = 0;
    virtual void MeterClose(long lMeter) noexcept = 0;

    // The current device; the operations below are called only while HatGeraet() is true.
    virtual bool HatGeraet() = 0;
    virtual AnsiString GetRecoFileVtr() = 0;
    virtual AnsiString GetVersionText() = 0;
    virtual AnsiString GetDeviceText() = 0;
    // ReconstructionItToolImport under the meter lMeter.
    virtual bool ItToolImport(TMemoryStream* pText, long lMeter) = 0;
    // Memory re-packed (OptimizeMemory), the moves carried into the records (ModifyDatensatz), the
    // registers, variables and timers created; false at the first step that fails.
    virtual bool NachRekonstruktion() = 0;
    virtual bool WriteBlob() = 0;

    // The communication read-out of mode 0 (KommunikationAuslesen with these neighbours); the main
    // window runs it as its member ReadDeviceCommunicationImage. lValue8 is not read.
    virtual bool ReadDeviceCommunicationImage(const TRekoNachbarn& Nachbarn, AnsiString& sPath, long lValue8);
};

// The product name, the caption of the reconstruction's boxes.
inline constexpr const char* sRekoProdukt = "Pertano";

// A read-out made by the neighbours and run while the host's member points at it; deleted, the
// member null again, before it returns. True when the panel was read out.
bool Auslesen(TRekoHost& Host, const TRekoNachbarn& Nachbarn, std::uint16_t wPhysAddr, bool bAsk, AnsiString& sFile,
              bool bCommunication);

// The reconstruction of the image sFile into Daten, saved into the device's reconstruction text
// file when the host's switch is on; a failure is shown in the detail box. True on success.
bool Rekonstruieren(TRekoHost& Host, const TRekoNachbarn& Nachbarn, const AnsiString& sFile, TMemoryStream& Daten);

// The communication read-out: the image in the folder of sPath (its name left in sPath), the
// communication file "ItRecoCommunicationData.txt" beside it. True when the panel was read out.
bool KommunikationAuslesen(TRekoHost& Host, const TRekoNachbarn& Nachbarn, AnsiString& sPath);

// The reconstruction of sFile imported into the ETS2 project, ready to compile. True on success.
bool ReconstructDeviceImageEts(TRekoHost& Host, const TRekoNachbarn& Nachbarn, const AnsiString& sFile);

// The reconstruct request (1700). Answers through bSendReturn and nResult.
void DoReconstruct(TRekoHost& Host, const TRekoNachbarn& Nachbarn, bool& bSendReturn, int& nResult, long lDeviceId,
                   long lValue8, long lMode, const AnsiString& sPath);

// The print request (1701): not implemented, answers 0.
void DoPrint(TRekoHost& Host, bool& bSendReturn, int& nResult);

} // namespace KavConfig
