// The main window's download request and compile step: the window and its current device behind
// the download's host interface (TDownloadAblauf).
#include "TFormMainKav.h"
#include "NobexLogFkt.h"

#include "MessageBox.h"
#include "TDMKav.h"
#include "TDeviceInstanzKav.h"
#include "TEts2Cdi.h"
#include "TEts2Cdi_Extended1.h"
#include "Timers.h"
#include "NobexLogFkt.h"

namespace KavConfig {

// Holds no device of its own: each call reads the window's AktDevInst afresh, so a change of
// device during a download applies from the next call on. Apart from HatGeraet and WriteBlob, the
// methods that go to the device use AktDevInst untested, so a device must be present before they
// are called.
class TFormMainDownloadHost : public TDownloadHost
{
public:
    explicit TFormMainDownloadHost(TFormMainKav& Form) : m_Form(Form)
    {
        LOGFKT("TFormMainDownloadHost::TFormMainDownloadHost");
    }

    AnsiString ProfileRead(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault) override
    {
        LOGFKT("TFormMainDownloadHost::ProfileRead");
        // The module profile in the plug-in folder, through the link.
        AnsiString sWert = sDefault;
        // Without a link the default stands. After a failed read it is assigned again, because the
        // call was given sWert to write to and may have changed it.
        if (m_Form.m_pEts2Cdi && !m_Form.m_pEts2Cdi->ProfileRead(sSection, sKey, sDefault, sWert))
            sWert = sDefault;
        return sWert;
    }
    bool EtsVersionCheck() override
    {
        LOGFKT("TFormMainDownloadHost::EtsVersionCheck");
        return m_Form.EtsVersionCheck();
    }
    void SetRequestDeviceId(long lDeviceId) override
    {
        LOGFKT("TFormMainDownloadHost::SetRequestDeviceId");
        // The window keeps the requested id in DeleteDeviceId, so code that reads this member also
        // sees the download's device.
        m_Form.DeleteDeviceId = lDeviceId;
    }
    void TimerTimeoutCloseStop() override
    {
        LOGFKT("TFormMainDownloadHost::TimerTimeoutCloseStop");
        // While this timer runs, a tick closes the window if it is not visible. Stopping it keeps
        // a long download from being cut off that way.
        KillTimer(m_Form.m_hWnd, TFormMainKav::tmTimeoutClose);
    }
    void TimerTimeoutCloseStart() override
    {
        LOGFKT("TFormMainDownloadHost::TimerTimeoutCloseStart");
        m_Form.TimerTimeoutCloseStart();
    }
    void SetTimerAutoSave(bool bStart) override
    {
        LOGFKT("TFormMainDownloadHost::SetTimerAutoSave");
        m_Form.SetTimerAutoSave(bStart);
    }
    void StartLog() override
    {
        LOGFKT("TFormMainDownloadHost::StartLog");
        m_Form.StartLog();
    }
    bool SetDevice(long lDeviceId) override
    {
        LOGFKT("TFormMainDownloadHost::SetDevice");
        return m_Form.SetDevice(lDeviceId, false);
    }
    bool IsApplication8263(long lEtsDeviceId) override
    {
        LOGFKT("TFormMainDownloadHost::IsApplication8263");
        // Takes the window's method and not the free function of the same name, so the answer is
        // remembered and the parameters are not walked again at each call.
        return m_Form.IsApplication8263(lEtsDeviceId);
    }
    EtsBridge::TEts2Cdi* GetEts2Cdi() override
    {
        LOGFKT("TFormMainDownloadHost::GetEts2Cdi");
        return m_Form.GetEts2Cdi();
    }
    bool IsEts2Weg() override
    {
        LOGFKT("TFormMainDownloadHost::IsEts2Weg");
        return m_Form.IsEts2Weg();
    }
    void ClearDataChanged() override
    {
        LOGFKT("TFormMainDownloadHost::ClearDataChanged");
        // The counterpart of WM_USER_DATACHANGED, which sets this flag in the window's dispatch.
        m_Form.m_DM.bDataChanged = false;
    }
    void MessageBoxOk(const AnsiString& sText, const AnsiString& sCaption) override
    {
        LOGFKT("TFormMainDownloadHost::MessageBoxOk");
        m_Form.ShowMessageBox(sText, sCaption, MB_OK);
    }

    // The question to ask before the calls below that use the device without a test.
    bool HatGeraet() override
    {
        LOGFKT("TFormMainDownloadHost::HatGeraet");
        return m_Form.AktDevInst != nullptr;
    }
    long GetEtsDeviceId() override
    {
        LOGFKT("TFormMainDownloadHost::GetEtsDeviceId");
        return m_Form.AktDevInst->GetEtsDeviceId();
    }
    bool CheckEtsObjekteVorhanden() override
    {
        LOGFKT("TFormMainDownloadHost::CheckEtsObjekteVorhanden");
        return m_Form.AktDevInst->CheckEtsObjekteVorhanden();
    }
    bool UpdateGroupAddressFromId() override
    {
        LOGFKT("TFormMainDownloadHost::UpdateGroupAddressFromId");
        return m_Form.AktDevInst->UpdateGroupAddressFromId();
    }
    TEtsDeviceParam* GetEtsDeviceParam() override
    {
        LOGFKT("TFormMainDownloadHost::GetEtsDeviceParam");
        return m_Form.AktDevInst->GetEtsDeviceParam();
    }
    bool WriteBlob() override
    {
        LOGFKT("TFormMainDownloadHost::WriteBlob");
        // A missing device gives false, the same answer as a failed write, so the caller cannot
        // tell the two apart.
        return m_Form.AktDevInst && m_Form.AktDevInst->WriteBlob(m_Form.m_DM.GetBlobDestination());
    }
    bool UpdateObjectAssociations(KavCompiler::TObjectAssociations& Map) override
    {
        LOGFKT("TFormMainDownloadHost::UpdateObjectAssociations");
        return m_Form.AktDevInst->UpdateObjectAssociations(Map);
    }
    bool GetRamSizes(int& nObjectFlags, int& nRegisterFlags) override
    {
        LOGFKT("TFormMainDownloadHost::GetRamSizes");
        // Both sizes come from the resource manager. Without one the result is false and the two
        // output values stay as the caller set them, so they count only after true.
        TRessourcenManager* pRes = m_Form.AktDevInst->GetPointerRessourcenManager();
        if (!pRes)
            return false;
        nObjectFlags = pRes->GetRamSizeObjectFlags();
        nRegisterFlags = pRes->GetRamSizeRegisterFlags();
        return true;
    }
    void CopyStrukturDatenToDB(TDatenTabelle* pTabelle) override
    {
        LOGFKT("TFormMainDownloadHost::CopyStrukturDatenToDB");
        m_Form.AktDevInst->CopyStrukturDatenToDB(pTabelle, nullptr);
    }
    TMemoryStream* GetZeichensatzStream() override
    {
        LOGFKT("TFormMainDownloadHost::GetZeichensatzStream");
        // Passes on the instance's own pointer. The preview character update in the dispatch tests
        // the same pointer for null before it uses it, and a caller here has to do so too.
        return m_Form.AktDevInst->GetZeichensatzStream();
    }
    AnsiString GetGeraeteName() override
    {
        LOGFKT("TFormMainDownloadHost::GetGeraeteName");
        return m_Form.AktDevInst->GetDeviceRecord().sName;
    }
    TMemoryStream* GetUsedImageStream() override
    {
        LOGFKT("TFormMainDownloadHost::GetUsedImageStream");
        return m_Form.AktDevInst->GetUsedImageStream();
    }
    TMemoryStream* GetNewDataStream() override
    {
        LOGFKT("TFormMainDownloadHost::GetNewDataStream");
        return m_Form.AktDevInst->GetNewDataStream();
    }

private:
    // A reference, so the host must not outlive the window. Both places that create one keep it on
    // the stack for a single call.
    TFormMainKav& m_Form;
};

void TFormMainKav::OnCdiDoDownload2(bool& bSendReturn, int& nResult, void* pWndSupport, long lDeviceId,
                                    unsigned short wNewPhysAddr, unsigned short wOldPhysAddr,
                                    const EtsBridge::tagEIB_BASE_PROGRAMMING& Prog, unsigned short wMode)
{
    LOGFKT("TFormMain::OnCdiDoDownload2");
    TFormMainDownloadHost Host(*this);
    // bSendReturn and nResult are passed on by reference, so what DoDownload2 writes there reaches
    // the sender of the request. The host ends with this method, so nothing may hold on to it
    // afterwards.
    DoDownload2(Host, DownloadNachbarn, bSendReturn, nResult, pWndSupport, lDeviceId, wNewPhysAddr, wOldPhysAddr,
                Prog, wMode);
}

void TFormMainKav::ComSetup()
{
    LOGFKT("TFormMain::ComSetup");
}

void TFormMainKav::ComDownload()
{
    LOGFKT("TFormMain::ComDownload");
}

// Runs the compile step through the same kind of host as the download, so both work on the
// window's current device. The preview refresh passes pSimulation and afterwards reads its part
// streams from there, but only if the result is true; on false it sends nothing.
bool TFormMainKav::Compiler(TDownloadZiel* pZiel, KavCompiler::TSimulationsDaten* pSimulation)
{
    LOGFKT("TFormMain::Compiler");
    TFormMainDownloadHost Host(*this);
    return Kompiliere(Host, DownloadNachbarn, pZiel, pSimulation);
}

// Asked at every save of the records: the answer is kept for the running request (each asking
// walks all of the device's parameters over the link).
bool TFormMainKav::IsApplication8263(long lEtsDeviceId)
{
    LOGFKT("TFormMain::IsApplication8263");
    auto it = m_mapApplication8263.find(lEtsDeviceId);
    // The first question for an id, say 17, finds no entry, asks over the link and stores the
    // answer; the second returns the stored one. A stored false counts as an answer too, since the
    // test is for the entry and not for its value. A changed application is not noticed while the
    // entry exists.
    if (it == m_mapApplication8263.end())
        it = m_mapApplication8263.emplace(lEtsDeviceId, KavConfig::IsApplication8263(GetEts2Cdi(), lEtsDeviceId)).first;
    return it->second;
}

} // namespace KavConfig
