// The device instance on a large panel: blob text -> record store and model objects -> blob text,
// the resource manager handed out (a fresh snapshot of the records each time), and the resource check
// of a 13-object modify list. The panel's module objects (display lines and their functions, scenes,
// gates, controller) arrive with the module host; until then records of type 1, which the instance
// keeps without a model object, stand in for them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "NobexHostMessages.h"
#include "TDM.h"
#include "TDeviceInstanzKav.h"
#include "TDeviceNachrichtenVerteiler.h"
#include "TFormMain.h"
#include "TFormVerw.h"
#include "TMemoryStream.h"
#include "TMemoryTimer.h"
#include "TRegister.h"
#include "TStringList.h"
#include "TUlvoInternGrpSub.h"
#include "TUlvoObjekt.h"
#include "TUserDialog.h"
#include "TVariable.h"
#include "TWindowManager.h"

namespace {

using namespace KavConfig;

// Every dialog answers its default button without being shown.
class TStilleDialoge : public IUserDialogFace
{
public:
    int Show(TUserDialogRequest& r) override { return r.nDefaultAnswer; }
};

class TBenchDM : public TDM
{
public:
    explicit TBenchDM(std::string sOrdner) : m_sOrdner(std::move(sOrdner)) {}
    AnsiString GetIniFileName() const override { return AnsiString(m_sOrdner + "/KavConfig.ini"); }
    AnsiString GetExeFileName() const override { return AnsiString(m_sOrdner + "/KavConfig"); }
    AnsiString GetFileVersion() const override { return "1.0.0.1"; }
    void LoadZeichentabellenTexte(TStringList*) const override {}
    bool GetBlobExtern() const override { return false; }
    void SetBlobExtern(bool) override {}
    void ClearCompilerExtern() override {}
    bool GetGlobalParameterMarker() const override { return false; }
    void SetGlobalParameterMarker(bool) override {}
    AnsiString GetCreatedVersion() const override { return "1.0.0.1"; }
    void SetCreatedVersion(const AnsiString&) override {}
    AnsiString GetCreatedDate() const override { return "17.12.2026 02:00:00"; }
    void SetCreatedDate(const AnsiString&) override {}
    AnsiString GetCompilerFolder() const override { return AnsiString(m_sOrdner + "/Compiler/"); }
    AnsiString GetBlobFolder() const override { return AnsiString(m_sOrdner + "/Blob/"); }
    AnsiString GetBlobExtension() const override { return "blob"; }
    AnsiString GetDefaultCharSetFile() const override { return AnsiString(m_sOrdner + "/CharSetPertano.nft"); }
    bool GetCreateHWOrdner() const override { return true; }
    int GetBlobDestination() const override { return 0; }
    int GetTextFolgtBezeichnungSprache() const override { return 0; }
    int GetGrpAdrStufen() const override { return 3; }
    int GetAnzGrpAdr() const override { return 112; }

private:
    std::string m_sOrdner;
};

class TBenchVerw : public TFormVerw
{
public:
    void DeleteGrpAdr() override {}
    void InitData(const MPointerList&, HWND) override {}
    void SetDeviceInstanz(TDeviceInstanz*) override {}
    void InitGrpAdr(HWND, NobexUlvoEts::TGrpAdrOrdner*, const MGrpAdr&, const MGrpAdr&) override {}
    TTreeNode* AddChildNode2Data(NobexBasic::TDataBasis*, NobexBasic::TDataBasis*, bool) override { return nullptr; }
    TTreeNode* GetNodeFromData(NobexBasic::TDataBasis*) override { return nullptr; }
    void DeleteNode(TTreeNode*, NobexBasic::TDataBasis*) override {}
    void UpdateTreeNamesAndIcon() override {}
    void ClearTree() override {}
};

class TBenchMain : public TFormMain
{
public:
    explicit TBenchMain(const std::string& sOrdner) : m_DM(sOrdner)
    {
        m_hWnd = CreateStandInWindow(
            [this](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) -> LRESULT {
                LRESULT n = 0;
                TDeviceNachrichtenVerteiler::Verteile(pInstanz, m_hWnd, nMsg, wParam, lParam, n);
                return n;
            },
            "TBenchMain");
    }
    ~TBenchMain() override { DestroyWindow(m_hWnd); }
    HWND GetHandle() const override { return m_hWnd; }
    EtsBridge::TEts2Cdi* GetEts2Cdi() const override { return nullptr; }
    TDM& GetDM() const override { return m_DM; }
    std::vector<TFormVerw*> GetFormVerwListe() const override { return {}; }
    bool IsApplication8263(long) override { return false; }
    void CreateGroupAddressNodes(NobexUlvoEts::TUlvoGrpAdrBasis*, NobexUlvoEts::TUlvoGrpAdrBasis*,
                                 NobexUlvoEts::TUlvoGrpAdrBasis*) override {}
    bool MakeNode(NobexBasic::TDataBasis*, NobexBasic::TDataBasis*, int) override { return true; }
    void SetStatusBar(int, int, const AnsiString&) override {}
    void UpdateStatusBar() override {}

    TDeviceInstanzKav* pInstanz = nullptr;

private:
    mutable TBenchDM m_DM;
    HWND m_hWnd = nullptr;
};

// The large panel: 102 own communication objects over the types 1 to 15 with 200 links to 112
// internal groups, 80 timers, 255 registers, 60 variables, 3000 stand-in records, 10 pictures of
// 1,022 bytes and 64 KiB of compiler data.
class TGrossesGeraet
{
public:
    TGrossesGeraet()
        : m_sOrdner((std::filesystem::temp_directory_path() / ("kav-bench-device-" + std::to_string(getpid()))).string()),
          m_Main(m_sOrdner), m_Verw()
    {
        std::filesystem::create_directories(m_sOrdner);
        SetUserDialogFace(std::make_shared<TStilleDialoge>());
        m_pInstanz = std::make_unique<TDeviceInstanzKav>(&m_Main, Geraet(), &m_Verw);
        m_Main.pInstanz = m_pInstanz.get();
        m_pInstanz->CreateNewDevice(m_Main.GetHandle());
        NobexBasic::TDataBasis* pSystem = m_pInstanz->GetDevice();
        const HWND h = m_Main.GetHandle();
        const int s = pSystem->GetSystemHandle();
        std::vector<int> lstGruppen;
        for (int g = 1; g <= 112; ++g)
            lstGruppen.push_back(m_pInstanz->CreateInternGrpAdr(g, "Gruppe", false, false)->GetHandle());
        int nLink = 0;
        for (int n = 0; n < 102; ++n)
        {
            const auto eTyp = NobexUlvoEts::TEnumObjectType(1 + n % 15);
            auto* p = new NobexUlvoEts::TUlvoObjekt(h, s, pSystem->GetHandle(), "Objekt", true, false, true, true, false,
                                                    false, n, 1000 + n, 0, eTyp, 100 + n, 0);
            m_pInstanz->SetPointer2List(p);
            for (int k = 0; k < 2 && nLink < 200; ++k, ++nLink)
                p->AddInternGroupLink(lstGruppen[nLink % 112], false);
            p->Write(*m_pInstanz->GetDatenSatz(p));
        }
        for (int n = 0; n < 80; ++n)
            Neu<NobexUlvoEts::TMemoryTimer>(pSystem, n);
        for (int n = 0; n < 255; ++n)
            Neu<NobexUlvoEts::TRegister>(pSystem, n);
        for (int n = 0; n < 60; ++n)
            Neu<NobexUlvoEts::TVariable>(pSystem, n);
        for (int n = 0; n < 3000; ++n)
        {
            NobexBasic::TDatenStruktur* d = m_pInstanz->GetDatenSatz(s, pSystem->GetHandle(), 20000 + n);
            d->Typ = 1;
            d->Name = "Zeile";
            d->Param1 = n;
        }
        for (int n = 0; n < 10; ++n)
        {
            auto pBild = std::make_unique<TMemoryStream>();
            const std::string sBild(1022, static_cast<char>(n));
            pBild->Write(sBild.data(), static_cast<int>(sBild.size()));
            m_pInstanz->GetImagesMap()["Bild" + std::to_string(n)] = std::move(pBild);
        }
        const std::string sComp(65536, 'C');
        m_pInstanz->GetCompilerDatenStream()->Write(sComp.data(), static_cast<int>(sComp.size()));
        TMemoryStream Text;
        m_pInstanz->CopyStrukturDatenToDB(nullptr, &Text);
        m_sBlob.assign(static_cast<const char*>(Text.Memory()), static_cast<std::size_t>(Text.Size()));
    }
    ~TGrossesGeraet()
    {
        m_Main.pInstanz = nullptr;
        m_pInstanz.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_sOrdner, ec);
    }

    TDeviceInstanzKav& Instanz() { return *m_pInstanz; }
    const std::string& Blob() const { return m_sBlob; }

private:
    static EtsBridge::DAL_DEVICE Geraet()
    {
        EtsBridge::DAL_DEVICE d;
        d.lDeviceId = 1;
        d.sName = "Panel";
        return d;
    }
    template <class T>
    void Neu(NobexBasic::TDataBasis* pParent, int nNummer)
    {
        auto* p = new T(m_Main.GetHandle(), pParent->GetSystemHandle(), pParent->GetHandle(), "Item", 0);
        p->SetDefaultValues(nNummer, NobexUlvoEts::TEnumSizeType(1), NobexUlvoEts::TEnumMemoryDirection(0), nNummer, 0,
                            NobexUlvoEts::TEnumTransmissionPriority(0), false, false, false, false, false, 0);
        p->Write(*m_pInstanz->GetDatenSatz(p));
        m_pInstanz->SetPointer2List(p);
    }

    std::string m_sOrdner;
    TBenchMain m_Main;
    TBenchVerw m_Verw;
    std::unique_ptr<TDeviceInstanzKav> m_pInstanz;
    std::string m_sBlob;
};

TGrossesGeraet& Gross()
{
    static TGrossesGeraet g;
    return g;
}

void BM_BlobStoreBlob(benchmark::State& state)
{
    TDeviceInstanzKav& i = Gross().Instanz();
    const std::string& sBlob = Gross().Blob();
    for (auto _ : state)
    {
        i.ClearDatenStream();
        i.GetBlobStream()->Write(sBlob.data(), static_cast<int>(sBlob.size()));
        if (!i.InitData())
            state.SkipWithError("the blob did not load");
        TMemoryStream Aus;
        i.CopyStrukturDatenToDB(nullptr, &Aus);
        benchmark::DoNotOptimize(Aus.Size());
    }
    state.counters["records"] = i.GetAnzahlDatensaetze();
    state.counters["blob_bytes"] = static_cast<double>(sBlob.size());
}
BENCHMARK(BM_BlobStoreBlob)->Unit(benchmark::kMillisecond);

void BM_GetPointerRessourcenManager(benchmark::State& state)
{
    TDeviceInstanzKav& i = Gross().Instanz();
    for (auto _ : state)
        benchmark::DoNotOptimize(i.GetPointerRessourcenManager());
}
BENCHMARK(BM_GetPointerRessourcenManager)->Unit(benchmark::kMillisecond);

void BM_ModifyListCheck13(benchmark::State& state)
{
    TDeviceInstanzKav& i = Gross().Instanz();
    NobexBasic::TDataBasis* pSystem = i.GetDevice();
    std::list<NobexBasic::tagRecModifyE2iData> lst;
    for (int n = 0; n < 13; ++n)
    {
        auto& o = lst.emplace_back().recObjekt;
        o.nParentHandle = pSystem->GetHandle();
        o.pParent = pSystem;
        o.eIdentifier = 240 + n;
        o.eObjektTyp = static_cast<std::uint8_t>(1 + n % 15);
        o.fNeu = true;
    }
    for (auto _ : state)
    {
        std::list<NobexBasic::tagRecModifyE2iData> lstKopie = lst;
        benchmark::DoNotOptimize(i.RessourcenCheckE2IMemoryData(&lstKopie));
    }
}
BENCHMARK(BM_ModifyListCheck13)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
