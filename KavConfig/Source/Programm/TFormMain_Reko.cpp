// The main window's reconstruct and print requests: the window and its current device behind the
// reconstruction's host interface (TRekoAblauf).
#include "TFormMainKav.h"

#include "DetailMessageBox.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "TDMKav.h"
#include "TDeviceInstanzKav.h"
#include "TEts2Cdi.h"
#include "TEtsProgressDialog.h"
#include "TRessourcenManager.h"

#include <list>

namespace KavConfig {

class TFormMainRekoHost : public TRekoHost
{
public:
    explicit TFormMainRekoHost(TFormMainKav& Form) : m_Form(Form) {}

    void TimerTimeoutCloseStart() override { m_Form.TimerTimeoutCloseStart(); }
    bool SetDevice(long lDeviceId) override { return m_Form.SetDevice(lDeviceId, false); }
    EtsBridge::TEts2Cdi* GetEts2Cdi() override { return m_Form.GetEts2Cdi(); }
    HWND GetHandle() override { return m_Form.m_hWnd; }
    void SetAuslesung(TRekoAuslesung* p) override { m_Form.AktAuslesung = p; }
    bool GetSaveRecoDataInFile() override { return m_Form.SaveRecoDataInFile; }
    void MessageBoxOk(const AnsiString& sText, const AnsiString& sCaption) override
    {
        MessageBox(m_Form.m_hWnd, sText, sCaption, MB_OK);
    }
    void MessageBoxFehler(const AnsiString& sText, const AnsiString& sCaption) override
    {
        MessageBox(m_Form.m_hWnd, sText, sCaption, MB_OK | MB_ICONERROR);
    }
    void DetailBox(const AnsiString& sText, const AnsiString& sCaption, const AnsiString& sDetail,
                   const AnsiString& sWo) override
    {
        _ShowDetailMessageBox(sText, sCaption, sDetail, AnsiString(__FILE__), AnsiString(std::to_string(__LINE__)),
                              sWo, MB_OK | MB_ICONERROR);
    }
    long MeterOpen(int nArt) override
    {
        EtsBridge::TEts2Cdi* pCdi = GetEts2Cdi();
        return pCdi ? pCdi->CoMeterDlgOpen(m_Form.m_hWnd, nArt) : 0;
    }
    void MeterSetCaption(long lMeter, const AnsiString& sCaption) override
    {
        if (EtsBridge::TEts2Cdi* pCdi = GetEts2Cdi())
            pCdi->CoMeterSetCaption(lMeter, sCaption);
    }
    void MeterClose(long lMeter) override
    {
        if (EtsBridge::TEts2Cdi* pCdi = GetEts2Cdi())
            pCdi->CoMeterDlgClose(lMeter);
    }

    bool HatGeraet() override { return m_Form.AktDevInst != nullptr; }
    AnsiString GetRecoFileVtr() override { return m_Form.AktDevInst->GetRecoFileVtr(); }
    AnsiString GetVersionText() override
    {
        AnsiString s;
        return m_Form.AktDevInst->GetVersion(s);
    }
    AnsiString GetDeviceText() override { return m_Form.AktDevInst->GetDeviceEtsInfo().sGeraeteName; }
    bool ItToolImport(TMemoryStream* pText, long lMeter) override
    {
        TEtsProgressDialog Meter(GetEts2Cdi(), lMeter);
        return m_Form.AktDevInst->ReconstructionItToolImport(pText, &Meter);
    }
    bool NachRekonstruktion() override
    {
        TDeviceInstanzKav* pGeraet = m_Form.AktDevInst;
        TRessourcenManager* pRes = pGeraet->GetPointerRessourcenManager();
        if (!pRes)
            return false;
        std::list<tagRecModifiedMemoryPos> lstMoves;
        if (!pRes->OptimizeMemory(&lstMoves))
            return false;
        return pGeraet->ModifyDatensatz(lstMoves) && pGeraet->CreateDsRegisterVariablenAndTimerAfterReco() != 0;
    }
    bool WriteBlob() override
    {
        return m_Form.AktDevInst && m_Form.AktDevInst->WriteBlob(m_Form.m_DM.GetBlobDestination());
    }

private:
    TFormMainKav& m_Form;
};

void TFormMainKav::OnCdiDoReconstruct(bool& bSendReturn, int& nResult, long lDeviceId, long lValue8, long lMode,
                                      const AnsiString& sPath)
{
    TFormMainRekoHost Host(*this);
    DoReconstruct(Host, RekoNachbarn, bSendReturn, nResult, lDeviceId, lValue8, lMode, sPath);
}

void TFormMainKav::OnCdiDoPrint(bool& bSendReturn, int& nResult)
{
    TFormMainRekoHost Host(*this);
    DoPrint(Host, bSendReturn, nResult);
    _CloseLogFkt();
}

} // namespace KavConfig
