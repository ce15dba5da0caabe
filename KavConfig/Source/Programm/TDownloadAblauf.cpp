#include "TDownloadAblauf.h"
#include "NobexLogFkt.h"

#include "DetailMessageBox.h"
#include "Ets2Protocol.h"
#include "Exception.h"
#include "KavTexte.h"
#include "TCharSetConverter.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "TEts2Cdi.h"
#include "TKavZielsystem.h"
#include "TMemoryStream.h"
#include "ZeichensatzExport.h"

#include <string>

namespace KavConfig {

namespace {

// The real target-system object behind the request's view of it.
class TDownloadZielKav : public TDownloadZiel
{
public:
    TDownloadZielKav(EtsBridge::TEts2Cdi* pEts2Cdi, TEtsDeviceParam* pParam, bool b8263) : m_Ziel(pEts2Cdi, pParam, b8263)
    {
        LOGFKT("TDownloadZielKav::TDownloadZielKav");
    }
    void SetMedium(int n) override
    {
        LOGFKT("TDownloadZielKav::SetMedium");
        m_Ziel.SetMedium(static_cast<KavUlvoZielsystem::TEnumMedium>(n));
    }
    void SetWndSupport(void* p) override
    {
        LOGFKT("TDownloadZielKav::SetWndSupport");
        m_Ziel.SetWndSupport(p);
    }
    void SetDeviceId(std::int32_t l) override
    {
        LOGFKT("TDownloadZielKav::SetDeviceId");
        m_Ziel.SetDeviceId(l);
    }
    void SetNewPhysAddr(std::uint16_t w) override
    {
        LOGFKT("TDownloadZielKav::SetNewPhysAddr");
        m_Ziel.SetNewPhysAddr(w);
    }
    void SetOldPhysAddr(std::uint16_t w) override
    {
        LOGFKT("TDownloadZielKav::SetOldPhysAddr");
        m_Ziel.SetOldPhysAddr(w);
    }
    void SetProg(const EtsBridge::tagEIB_BASE_PROGRAMMING* p) override
    {
        LOGFKT("TDownloadZielKav::SetProg");
        m_Ziel.SetProg(p);
    }
    void SetMode(std::int16_t w) override
    {
        LOGFKT("TDownloadZielKav::SetMode");
        m_Ziel.SetMode(w);
    }
    std::int16_t GetMode() const override
    {
        LOGFKT("TDownloadZielKav::GetMode");
        return m_Ziel.GetMode();
    }
    bool ProgPhysAddress() override
    {
        LOGFKT("TDownloadZielKav::ProgPhysAddress");
        return m_Ziel.ProgPhysAddress();
    }
    bool Auslesen() override
    {
        LOGFKT("TDownloadZielKav::Auslesen");
        return m_Ziel.Auslesen();
    }
    bool Download() override
    {
        LOGFKT("TDownloadZielKav::Download");
        return m_Ziel.Download();
    }
    KavZielsystem::TKavZielsystem* Kav() override
    {
        LOGFKT("TDownloadZielKav::Kav");
        return &m_Ziel;
    }

private:
    KavZielsystem::TKavZielsystem m_Ziel;
};

constexpr int nMediumEib = 1;
constexpr int nVersionskennung8263 = 300;

} // namespace

TDownloadNachbarn TDownloadNachbarn::Echt()
{
    LOGFKT("TDownloadNachbarn::Echt");
    TDownloadNachbarn N;
    N.fnZielsystem = [](EtsBridge::TEts2Cdi* pCdi, TEtsDeviceParam* pParam, bool b8263) -> std::unique_ptr<TDownloadZiel> {
        return std::make_unique<TDownloadZielKav>(pCdi, pParam, b8263);
    };
    N.fnCompiler = [](TDownloadZiel* pZiel, TDatenTabelle* pDaten, TEtsDeviceParam* pParam,
                      KavCompiler::TObjectAssociations* pMap, TMemoryStream* pImage, int nObj, int nReg,
                      TMemoryStream* pZeichensatz, TMemoryStream* pNewData, KavCompiler::TSimulationsDaten* pSim) {
        return KavCompiler::_KavCompiler(pZiel ? pZiel->Kav() : nullptr, pDaten, pParam, pMap, pImage, nObj, nReg,
                                         pZeichensatz, pNewData, pSim);
    };
    return N;
}

void DoDownload2(TDownloadHost& Host, const TDownloadNachbarn& Nachbarn, bool& bSendReturn, int& nResult,
                 void* pWndSupport, long lDeviceId, std::uint16_t wNewPhysAddr, std::uint16_t wOldPhysAddr,
                 const EtsBridge::tagEIB_BASE_PROGRAMMING& Prog, std::uint16_t wMode)
{
    // Switched off in the module profile: the request is refused with an error and nothing else is
    // touched; the request queue shows the error and answers the tool with 0.
    if (Host.ProfileRead("DEBUG", "DoOnCdiDoDownload2", "1") == "0")
        throw Exception("OnCdiDoDownload2 ist ausgeschaltet!");
    Host.SetRequestDeviceId(-1);
    nResult = 0;
    if (!Host.EtsVersionCheck())
        return;
    Host.TimerTimeoutCloseStop();
    Host.StartLog();

    auto Abschluss = [&] {
        Host.ClearDataChanged();
        bSendReturn = true;
        Host.TimerTimeoutCloseStart();
        Host.SetTimerAutoSave(false);
    };

    if (!Host.SetDevice(lDeviceId) || !Host.HatGeraet())
    {
        Host.MessageBoxOk("TFormMain::OnCdiDoDownload2, SetDevice", "Fehler");
        nResult = 0;
        Abschluss();
        return;
    }
    if (!Host.UpdateGroupAddressFromId())
    {
        nResult = 0;
        bSendReturn = true;
        Host.TimerTimeoutCloseStart();
        Host.SetTimerAutoSave(false);
        return;
    }
    const bool b8263 = Host.IsApplication8263(Host.GetEtsDeviceId());

    // Without the link (the tool that asked is gone) the target system has no working folder, no
    // profile and no bus: nothing reaches the panel or the project, the answer is 0.
    EtsBridge::TEts2Cdi* pCdi = Host.IsEts2Weg() ? nullptr : Host.GetEts2Cdi();
    if (!pCdi)
    {
        nResult = 0;
        Abschluss();
        return;
    }
    // The object lives until the end of the request, also when an error passes through.
    std::unique_ptr<TDownloadZiel> pZiel = Nachbarn.fnZielsystem(pCdi, Host.GetEtsDeviceParam(), b8263);
    pZiel->SetMedium(nMediumEib);
    pZiel->SetWndSupport(pWndSupport);
    pZiel->SetDeviceId(static_cast<std::int32_t>(lDeviceId));
    pZiel->SetNewPhysAddr(wNewPhysAddr);
    pZiel->SetOldPhysAddr(wOldPhysAddr);
    pZiel->SetProg(&Prog);
    pZiel->SetMode(static_cast<std::int16_t>(wMode));

    const auto wGelesen = static_cast<std::uint16_t>(pZiel->GetMode());
    bool bPhysAdr = (wGelesen & 1) != 0;
    bool bDownload = (wGelesen & 2) != 0;
    if (wGelesen & 4)
    {
        bPhysAdr = false;
        bDownload = true;
    }
    // A request that downloads needs every object of the device in the project: the flags and links
    // of one the project does not deliver are not known, so no compile of the device would be right.
    // A device without a character set would put a font of blank bytes into the panel. Either stops
    // before anything reaches the panel or the project, also the physical address of a request that
    // would program both. A request that programs the address alone reads neither.
    if (bDownload && (!Host.CheckEtsObjekteVorhanden() || !HatZeichensatz(Host)))
    {
        nResult = 0;
        Abschluss();
        return;
    }
    bool bErfolg = true;
    if (bPhysAdr)
    {
        nResult = 0;
        bErfolg = pZiel->ProgPhysAddress();
        if (bErfolg)
            nResult = 1;
    }
    if (bErfolg && bDownload)
    {
        nResult = 0;
        // Once the tool that asked is gone (killed, crashed) no further step starts: no read-out,
        // compile, download or blob write; the program ends on the tool's stop, which the link's
        // end counts as.
        bErfolg = !Host.IsEts2Weg() && pZiel->Auslesen();
        if (bErfolg)
            bErfolg = !Host.IsEts2Weg() && Kompiliere(Host, Nachbarn, pZiel.get(), nullptr);
        if (bErfolg && !Host.IsEts2Weg())
            nResult = pZiel->Download() ? 1 : 0;
        // The project's data are stored whatever the outcome; a download whose data could not be
        // stored is not a success. With the tool gone there is no project to store them in.
        if (Host.IsEts2Weg() || !Host.WriteBlob())
            nResult = 0;
    }
    Abschluss();
}

bool HatZeichensatz(TDownloadHost& Host)
{
    LOGFKT("HatZeichensatz");
    TMemoryStream* pZeichensatz = Host.GetZeichensatzStream();
    if (pZeichensatz != nullptr && pZeichensatz->Size() > 0)
        return true;
    _ShowDetailMessageBox(GetKavText(9414), Host.GetGeraeteName(),
                          "Kein Zeichensatz\n" + GetKavText(9415), __FILE__,
                          std::to_string(__LINE__).c_str(), "HatZeichensatz", MB_ICONWARNING);
    return false;
}

bool Kompiliere(TDownloadHost& Host, const TDownloadNachbarn& Nachbarn, TDownloadZiel* pZiel,
                KavCompiler::TSimulationsDaten* pSimulation)
{
    KavCompiler::TObjectAssociations Map;
    if (!Host.HatGeraet())
        return false;
    if (!Host.UpdateObjectAssociations(Map))
        return false;
    int nObjectFlags = 0;
    int nRegisterFlags = 0;
    if (!Host.GetRamSizes(nObjectFlags, nRegisterFlags))
        return false;
    TEtsDeviceParam* pParam = Host.GetEtsDeviceParam();

    TMemoryStream Db;
    TDatenTabelle Tabelle(&Db);
    Host.CopyStrukturDatenToDB(&Tabelle);

    // The font: S-record text -> swapped 16-bit words -> the display controller's 8-byte glyphs. A
    // device without a character set is not compiled for a download (its image would put blank
    // glyphs into the panel); the preview's compile takes the blank glyphs and shows the rest.
    if (pSimulation == nullptr && !HatZeichensatz(Host))
        return false;
    TMemoryStream Woerter;
    TMemoryStream Zeichensatz;
    AnsiString sFehler;
    TMemoryStream Leer;
    TMemoryStream* pQuelle = Host.GetZeichensatzStream() != nullptr ? Host.GetZeichensatzStream() : &Leer;
    pQuelle->SetPosition(0);
    bool bFont = NobexKavPreview::_LoadS19ToHexStream(&Woerter, pQuelle, sFehler);
    if (bFont)
    {
        Woerter.SetPosition(0);
        bFont = NobexKavPreview::_ConvertZeichensatzToZarnFormat(&Woerter, &Zeichensatz, sFehler);
    }
    if (!bFont)
    {
        _ShowDetailMessageBox(GetKavText(9413), GetKavText(9199), sFehler, __FILE__, std::to_string(__LINE__).c_str(),
                              "TFormMain::Compiler", MB_ICONWARNING);
        return false;
    }
    Zeichensatz.SetPosition(0);

    try
    {
        return Nachbarn.fnCompiler(pZiel, &Tabelle, pParam, &Map, Host.GetUsedImageStream(), nObjectFlags,
                                   nRegisterFlags, &Zeichensatz, Host.GetNewDataStream(), pSimulation);
    }
    catch (const Exception& e)
    {
        Host.MessageBoxOk("Exception from Server:\r\n" + e.Message, "Compiler");
    }
    catch (...)
    {
        Host.MessageBoxOk("Unknown Exception from Server", "Compiler");
    }
    return false;
}

bool IsApplication8263(const std::function<int(int nMode, EtsBridge::DAL_DEVICE_PARAM& Rec)>& fnDeviceParam,
                       const std::function<int(long lParameterId, EtsBridge::DAL_PARAMETER& Rec)>& fnParameter)
{
    std::vector<EtsBridge::DAL_DEVICE_PARAM> Records;
    int nCode = 0;
    for (int nMode = 1;; nMode = 2)
    {
        EtsBridge::DAL_DEVICE_PARAM Rec;
        nCode = fnDeviceParam(nMode, Rec);
        if (nCode != 0)
            break;
        Records.push_back(Rec);
    }
    if (nCode == 5)
        return false;
    for (const EtsBridge::DAL_DEVICE_PARAM& Rec : Records)
    {
        EtsBridge::DAL_PARAMETER Par;
        if (fnParameter(Rec.lParameterId, Par) != 0)
            return false;
        if (Par.sName == "Versionskennung")
            return Rec.lValue == nVersionskennung8263;
    }
    return false;
}

bool IsApplication8263(EtsBridge::TEts2Cdi* pEts2Cdi, long lEtsDeviceId)
{
    if (!pEts2Cdi)
        return false;
    return IsApplication8263(
        [&](int nMode, EtsBridge::DAL_DEVICE_PARAM& Rec) {
            return pEts2Cdi->DalGetDeviceParamData(nMode, -1, lEtsDeviceId, &Rec);
        },
        [&](long lParameterId, EtsBridge::DAL_PARAMETER& Rec) {
            return pEts2Cdi->DalGetParameterData(3, lParameterId, -1, -1, &Rec);
        });
}

} // namespace KavConfig
