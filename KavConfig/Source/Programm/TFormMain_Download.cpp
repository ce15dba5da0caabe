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

class TFormMainDownloadHost : public TDownloadHost
{
public:
    explicit TFormMainDownloadHost(TFormMainKav& Form) : m_Form(Form) {}

    AnsiString ProfileRead(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault) override
    {
        // The module profile in the plug-in folder, through the link.
        AnsiString sWert = sDefault;
        if (m_Form.m_pEts2Cdi && !m_Form.m_pEts2Cdi->ProfileRead(sSection, sKey, sDefault, sWert))
            sWert = sDefault;
        return sWert;
    }
    bool EtsVersionCheck() override { return m_Form.EtsVersionCheck(); }
    void SetRequestDeviceId(long lDeviceId) override { m_Form.DeleteDeviceId = lDeviceId; }
    void TimerTimeoutCloseStop() override { KillTimer(m_Form.m_hWnd, TFormMainKav::tmTimeoutClose); }
    void TimerTimeoutCloseStart() override { m_Form.TimerTimeoutCloseStart(); }
    void SetTimerAutoSave(bool bStart) override { m_Form.SetTimerAutoSave(bStart); }
    void StartLog() override { m_Form.StartLog(); }
    bool SetDevice(long lDeviceId) override { return m_Form.SetDevice(lDeviceId, false); }
    bool IsApplication8263(long lEtsDeviceId) override { return m_Form.IsApplication8263(lEtsDeviceId); }
    EtsBridge::TEts2Cdi* GetEts2Cdi() override { return m_Form.GetEts2Cdi(); }
    void ClearDataChanged() override { m_Form.m_DM.bDataChanged = false; }
    void MessageBoxOk(const AnsiString& sText, const AnsiString& sCaption) override
    {
        m_Form.ShowMessageBox(sText, sCaption, MB_OK);
    }

    bool HatGeraet() override { return m_Form.AktDevInst != nullptr; }
    long GetEtsDeviceId() override { return m_Form.AktDevInst->GetEtsDeviceId(); }
    bool UpdateGroupAddressFromId() override { return m_Form.AktDevInst->UpdateGroupAddressFromId(); }
    TEtsDeviceParam* GetEtsDeviceParam() override { return m_Form.AktDevInst->GetEtsDeviceParam(); }
    bool WriteBlob() override { return m_Form.AktDevInst && m_Form.AktDevInst->WriteBlob(m_Form.m_DM.GetBlobDestination()); }
    bool UpdateObjectAssociations(KavCompiler::TObjectAssociations& Map) override
    {
        return m_Form.AktDevInst->UpdateObjectAssociations(Map);
    }
    bool GetRamSizes(int& nObjectFlags, int& nRegisterFlags) override
    {
        TRessourcenManager* pRes = m_Form.AktDevInst->GetPointerRessourcenManager();
        if (!pRes)
            return false;
        nObjectFlags = pRes->GetRamSizeObjectFlags();
        nRegisterFlags = pRes->GetRamSizeRegisterFlags();
        return true;
    }
    void CopyStrukturDatenToDB(TDatenTabelle* pTabelle) override
    {
        m_Form.AktDevInst->CopyStrukturDatenToDB(pTabelle, nullptr);
    }
    TMemoryStream* GetZeichensatzStream() override { return m_Form.AktDevInst->GetZeichensatzStream(); }
    AnsiString GetGeraeteName() override { return m_Form.AktDevInst->GetDeviceRecord().sName; }
    TMemoryStream* GetUsedImageStream() override { return m_Form.AktDevInst->GetUsedImageStream(); }
    TMemoryStream* GetNewDataStream() override { return m_Form.AktDevInst->GetNewDataStream(); }

private:
    TFormMainKav& m_Form;
};

void TFormMainKav::OnCdiDoDownload2(bool& bSendReturn, int& nResult, void* pWndSupport, long lDeviceId,
                                    unsigned short wNewPhysAddr, unsigned short wOldPhysAddr,
                                    const EtsBridge::tagEIB_BASE_PROGRAMMING& Prog, unsigned short wMode)
{
    LOGFKT("TFormMain::OnCdiDoDownload2");
    TFormMainDownloadHost Host(*this);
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
    if (it == m_mapApplication8263.end())
        it = m_mapApplication8263.emplace(lEtsDeviceId, KavConfig::IsApplication8263(GetEts2Cdi(), lEtsDeviceId)).first;
    return it->second;
}

} // namespace KavConfig
