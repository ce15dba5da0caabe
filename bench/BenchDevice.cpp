// The device instance on a large panel: blob text -> record store and model objects -> blob text,
// the resource manager handed out (a fresh snapshot of the records each time), and the resource check
// of a 13-object modify list. The panel's module objects (display lines and their functions, scenes,
// gates, controller) arrive with the module host; until then records of type 1, which the instance
// keeps without a model object, stand in for them. After the benchmarks it prints the blob read and
// the blob write each as a multiple of one copy of the device's records ("blob read/copy R").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>

#include "LeeresGeraet.h"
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

// Answers the instance's settings with fixed values and places its files below the folder passed
// in. The setters do nothing, so a getter answers the same however often the instance stores
// something, and one run cannot change the settings of the next.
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
    AnsiString GetQuickHelpFile() const override { return AnsiString(); }
    bool GetCreateHWOrdner() const override { return true; }
    int GetBlobDestination() const override { return 0; }
    bool GetEnableBezToSprache() const override { return false; }
    int GetBezToSpracheNr() const override { return 1; }
    int GetGrpAdrStufen() const override { return 3; }
    int GetAnzGrpAdr() const override { return 112; }
    int GetVersionAnzahlStellen() const override { return 3; }

private:
    std::string m_sOrdner;
};

// Tree calls end here without effect: no nodes are made, and the two node queries answer nullptr.
// The measured times therefore hold no work on a tree.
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

// The host window of the instance. The model objects get its handle, and a message sent to that
// handle goes through the distributor to pInstanz.
class TBenchMain : public TFormMain
{
public:
    explicit TBenchMain(const std::string& sOrdner) : m_DM(sOrdner)
    {
        // The handler captures this, so the object must stay at its address as long as the window
        // exists.
        m_hWnd = CreateStandInWindow(
            [this](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) -> LRESULT {
                LRESULT n = 0;
                // pInstanz is read anew for each message, so a change of the pointer takes effect
                // with the next one. The answer comes back through n, which stays 0 unless the
                // distributor sets it.
                TDeviceNachrichtenVerteiler::Verteile(*this, pInstanz, nMsg, wParam, lParam, n);
                return n;
            },
            "TBenchMain");
    }
    // The destructor body runs before the members go, so m_DM still exists while the window is
    // being destroyed.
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

    // Not owned. TGrossesGeraet sets it once the instance exists and clears it before the instance
    // is destroyed.
    TDeviceInstanzKav* pInstanz = nullptr;

private:
    // Mutable because GetDM is const but hands out a non-const reference.
    mutable TBenchDM m_DM;
    HWND m_hWnd = nullptr;
};

// The large panel: 102 own communication objects over the types 1 to 15 with 200 links to 112
// internal groups, 80 timers, 255 registers, 60 variables, 3000 stand-in records, 10 pictures of
// 1,022 bytes and 64 KiB of compiler data.
class TGrossesGeraet
{
public:
    // The process id in the folder name keeps two runs at the same time out of each other's files.
    TGrossesGeraet()
        : m_sOrdner((std::filesystem::temp_directory_path() / ("kav-bench-device-" + std::to_string(getpid()))).string()),
          m_Main(m_sOrdner), m_Verw()
    {
        std::filesystem::create_directories(m_sOrdner);
        // Set before the instance is built, so that a dialog during loading or filling gets its
        // default answer instead of waiting for a user.
        SetUserDialogFace(std::make_shared<TStilleDialoge>());
        m_pInstanz = std::make_unique<TDeviceInstanzKav>(&m_Main, Geraet(), &m_Verw);
        // The instance takes the window in its constructor, so the window can learn of the
        // instance only afterwards. Messages sent during that construction still find a null
        // pointer.
        m_Main.pInstanz = m_pInstanz.get();
        // The system object and the internal-group folder; the groups below go into that folder.
        if (!KavConfigTest::LadeLeeresGeraet(*m_pInstanz))
            throw std::runtime_error("the empty device did not load (no system object or internal-group folder)");
        NobexBasic::TDataBasis* pSystem = m_pInstanz->GetDevice();
        const HWND h = m_Main.GetHandle();
        const int s = pSystem->GetSystemHandle();
        std::vector<int> lstGruppen;
        // The groups come before the communication objects because the links need their handles.
        // Group g ends up at index g - 1 of lstGruppen.
        for (int g = 1; g <= 112; ++g)
        {
            auto* pGruppe = m_pInstanz->CreateInternGrpAdr(g, "Gruppe", false, false);
            if (!pGruppe)
                throw std::runtime_error("internal group " + std::to_string(g) + " was not created");
            lstGruppen.push_back(pGruppe->GetHandle());
        }
        int nLink = 0;
        for (int n = 0; n < 102; ++n)
        {
            // The types go round: n = 0 gives 1, n = 14 gives 15, n = 15 gives 1 again. With 102
            // objects the types 1 to 12 occur seven times and 13 to 15 six times.
            const auto eTyp = NobexUlvoEts::TEnumObjectType(1 + n % 15);
            auto* p = new NobexUlvoEts::TUlvoObjekt(h, s, pSystem->GetHandle(), "Objekt", true, false, true, true, false,
                                                    false, n, 1000 + n, 0, eTyp, 100 + n, 0);
            m_pInstanz->SetPointer2List(p);
            // nLink counts on across the objects, so objects 0 to 99 get two links each and the
            // last two none. The index wraps at 112: object 56 takes links 112 and 113, which are
            // groups 0 and 1 of the list again. In the end the first 88 groups have two links and
            // the other 24 have one.
            for (int k = 0; k < 2 && nLink < 200; ++k, ++nLink)
                p->AddInternGroupLink(lstGruppen[nLink % 112], false);
            // Written after the links are added, so that the object's record is filled from its
            // final state.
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
            // The records are made directly in the table. Their numbers run from 20000 to 22999,
            // clear of the 40000 to 59999 that ImportText adds.
            NobexBasic::TDatenStruktur* d = m_pInstanz->GetDatenSatz(s, pSystem->GetHandle(), 20000 + n);
            d->Typ = 1;
            d->Name = "Zeile";
            d->Param1 = n;
        }
        for (int n = 0; n < 10; ++n)
        {
            auto pBild = std::make_unique<TMemoryStream>();
            // Picture n consists of 1,022 bytes of the value n, so the ten pictures differ in
            // content.
            const std::string sBild(1022, static_cast<char>(n));
            pBild->Write(sBild.data(), static_cast<int>(sBild.size()));
            // The map takes over the stream; pBild is empty after the move.
            m_pInstanz->GetImagesMap()["Bild" + std::to_string(n)] = std::move(pBild);
        }
        const std::string sComp(65536, 'C');
        m_pInstanz->GetCompilerDatenStream()->Write(sComp.data(), static_cast<int>(sComp.size()));
        // The text is taken last, when records, pictures and compiler data are all in place.
        // m_sBlob keeps its own copy because the stream ends with the constructor.
        TMemoryStream Text;
        m_pInstanz->CopyStrukturDatenToDB(nullptr, &Text);
        m_sBlob.assign(static_cast<const char*>(Text.Memory()), static_cast<std::size_t>(Text.Size()));
    }
    // The window lets go of the instance first, so messages sent while it is being destroyed do
    // not reach it. The instance goes before the folder is removed, while window and form still
    // exist.
    ~TGrossesGeraet()
    {
        m_Main.pInstanz = nullptr;
        m_pInstanz.reset();
        std::error_code ec;
        // The overload with an error code reports a failure there instead of throwing, which a
        // destructor must not do.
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
    // Creates one numbered item, writes it into its record and enters it in the instance's list. T
    // needs the five-argument constructor and this form of SetDefaultValues; the number goes in
    // twice, as first and as fourth argument.
    template <class T>
    void Neu(NobexBasic::TDataBasis* pParent, int nNummer)
    {
        auto* p = new T(m_Main.GetHandle(), pParent->GetSystemHandle(), pParent->GetHandle(), "Item", 0);
        p->SetDefaultValues(nNummer, NobexUlvoEts::TEnumSizeType(1), NobexUlvoEts::TEnumMemoryDirection(0), nNummer, 0,
                            NobexUlvoEts::TEnumTransmissionPriority(0), false, false, false, false, false, 0);
        p->Write(*m_pInstanz->GetDatenSatz(p));
        m_pInstanz->SetPointer2List(p);
    }

    // The order of the members matters: m_Main is constructed from m_sOrdner, and the instance
    // holds pointers to m_Main and m_Verw, so it has to come after them.
    std::string m_sOrdner;
    TBenchMain m_Main;
    TBenchVerw m_Verw;
    std::unique_ptr<TDeviceInstanzKav> m_pInstanz;
    std::string m_sBlob;
};

// A benchmark ended with an error: the program ends non-zero.
bool g_bFehler = false;

// Built at the first call and destroyed at program end, which also removes its folder. All
// benchmarks share this one device, so a benchmark starts from whatever the one before it left
// loaded. If the constructor throws, the next call tries again.
TGrossesGeraet& Gross()
{
    static TGrossesGeraet g;
    return g;
}

// Reading the blob into the record table and the model objects.
bool BlobLesen(TDeviceInstanzKav& i, const std::string& sBlob)
{
    // Emptied first, so that the stream holds just this one blob however often the read is
    // repeated.
    i.ClearDatenStream();
    i.GetBlobStream()->Write(sBlob.data(), static_cast<int>(sBlob.size()));
    return i.InitData();
}

// Writing the blob text of the record table.
std::int64_t BlobSchreiben(TDeviceInstanzKav& i)
{
    TMemoryStream Aus;
    i.CopyStrukturDatenToDB(nullptr, &Aus);
    // The size gives the caller a result to hold on to, so that the write is not optimised away.
    return Aus.Size();
}

// The measure of both: one copy of every record into a record table of the instance's form.
std::size_t DatensaetzeKopieren(const TDeviceInstanzKav& i)
{
    std::size_t n = 0;
    for (const auto& [nSystem, pDaten] : i.GetDatenSystemMap())
    {
        // A copy of the whole table of one system. It is released at the end of each pass, so the
        // release counts in the measured time as well.
        TDeviceInstanzKav::MMDaten Kopie = *pDaten;
        n += Kopie.size();
        benchmark::DoNotOptimize(Kopie);
    }
    return n;
}

// The shortest of n runs, in seconds.
double Kuerzeste(int n, const std::function<void()>& fn)
{
    // A start value above any real run; with n = 0 it would come back unchanged.
    double dMin = 1e9;
    for (int k = 0; k < n; ++k)
    {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        dMin = std::min(dMin, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return dMin;
}

void BM_BlobStoreBlob(benchmark::State& state)
{
    // Fetched before the loop, so that building the device stays out of the measured time.
    TDeviceInstanzKav& i = Gross().Instanz();
    const std::string& sBlob = Gross().Blob();
    for (auto _ : state)
    {
        if (!BlobLesen(i, sBlob))
        {
            // SkipWithError marks the benchmark but does not leave the loop, hence the break. The
            // flag carries the failure to the exit code.
            g_bFehler = true;
            state.SkipWithError("the blob did not load");
            break;
        }
        // Writes back what was just read, so one iteration is the sum of a read and a write.
        benchmark::DoNotOptimize(BlobSchreiben(i));
    }
    state.counters["records"] = i.GetAnzahlDatensaetze();
    state.counters["blob_bytes"] = static_cast<double>(sBlob.size());
}
BENCHMARK(BM_BlobStoreBlob)->Unit(benchmark::kMillisecond);

void BM_DatensaetzeKopieren(benchmark::State& state)
{
    const TDeviceInstanzKav& i = Gross().Instanz();
    for (auto _ : state)
        benchmark::DoNotOptimize(DatensaetzeKopieren(i));
    state.counters["records"] = i.GetAnzahlDatensaetze();
}
BENCHMARK(BM_DatensaetzeKopieren)->Unit(benchmark::kMillisecond);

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
        // emplace_back returns the new entry, so the assignments fill the element in the list. The
        // 13 entries get the identifiers 240 to 252 and the types 1 to 13.
        auto& o = lst.emplace_back().recObjekt;
        o.nParentHandle = pSystem->GetHandle();
        o.pParent = pSystem;
        o.eIdentifier = 240 + n;
        o.eObjektTyp = static_cast<std::uint8_t>(1 + n % 15);
        o.fNeu = true;
    }
    for (auto _ : state)
    {
        // The check gets a pointer to a list it may change, so each iteration works on a fresh
        // copy. The time includes that copy.
        std::list<NobexBasic::tagRecModifyE2iData> lstKopie = lst;
        benchmark::DoNotOptimize(i.RessourcenCheckE2IMemoryData(&lstKopie));
    }
}
BENCHMARK(BM_ModifyListCheck13)->Unit(benchmark::kMillisecond);

// The large device with 20,000 records more (stand-ins of the module objects, as above), as the
// text an import brings.
const std::string& ImportText()
{
    // Put together once; later calls return the same string.
    static const std::string sText = [] {
        const std::string& sBlob = Gross().Blob();
        std::string sZeilen;
        // One comma-separated line per record, with n in the first and seventh field: n = 7 begins
        // "40007,Zeile,1,1,1,0,7,0".
        for (int n = 0; n < 20000; ++n)
            sZeilen += std::to_string(40000 + n) + ",Zeile,1,1,1,0," + std::to_string(n) +
                       ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende\r\n";
        std::string s = sBlob;
        const std::size_t nEnde = s.find("</DB>");
        if (nEnde == std::string::npos)
            throw std::runtime_error("the large device's text has no </DB>");
        // Inserted in front of the closing tag, so the new lines stand inside the DB section and
        // the rest of the text follows unchanged.
        s.insert(nEnde, sZeilen);
        return s;
    }();
    return sText;
}

// The import request's part in the device instance: the text checked and loaded, the group
// addresses, the ids converted (no meter, no engineering tool behind it).
bool Importieren(TDeviceInstanzKav& i, const std::string& sText)
{
    // The text is copied into a stream on each run, as BlobLesen does with its blob, so the import
    // and load times both contain one such copy.
    TMemoryStream Text;
    Text.Write(sText.data(), static_cast<int>(sText.size()));
    return i.UlvoCdiImport(&Text, nullptr, "bench.rbg");
}

void BM_Import20000(benchmark::State& state)
{
    TDeviceInstanzKav& i = Gross().Instanz();
    for (auto _ : state)
        if (!Importieren(i, ImportText()))
        {
            g_bFehler = true;
            state.SkipWithError("the import was refused");
            break;
        }
    state.counters["records"] = i.GetAnzahlDatensaetze();
}
BENCHMARK(BM_Import20000)->Unit(benchmark::kMillisecond);

void BM_BlobLoad20000(benchmark::State& state)
{
    TDeviceInstanzKav& i = Gross().Instanz();
    // Loads the same text as BM_Import20000, so the difference between the two is what the import
    // does beyond loading.
    for (auto _ : state)
        if (!BlobLesen(i, ImportText()))
        {
            g_bFehler = true;
            state.SkipWithError("the blob did not load");
            break;
        }
    state.counters["records"] = i.GetAnzahlDatensaetze();
}
BENCHMARK(BM_BlobLoad20000)->Unit(benchmark::kMillisecond);

// Blob read and blob write against one copy of the records, each the shortest of several runs.
bool Verhaeltnisse()
{
    TDeviceInstanzKav& i = Gross().Instanz();
    const std::string& sBlob = Gross().Blob();
    bool bGelesen = true;
    // The shortest of many runs, so that a busy machine shows the work and not the waiting.
    const double dLesen = Kuerzeste(30, [&] { bGelesen = BlobLesen(i, sBlob) && bGelesen; });
    // Checked before any ratio is formed, since a load that broke off early would give a time that
    // is too short. BlobLesen stands left of the && in the runs above, so it is called even after
    // a failure, and one failed run keeps the flag false.
    if (!bGelesen)
    {
        std::fprintf(stderr, "bench_device: the blob of the large device did not load\n");
        return false;
    }
    // Measured after the reads, so that writing and copying work on the records just loaded from
    // that blob.
    const double dSchreiben = Kuerzeste(30, [&] { benchmark::DoNotOptimize(BlobSchreiben(i)); });
    const double dKopie = Kuerzeste(100, [&] { benchmark::DoNotOptimize(DatensaetzeKopieren(i)); });
    std::printf("largest device: %d records, %zu blob bytes; one copy of its records %.3f ms\n",
                i.GetAnzahlDatensaetze(), sBlob.size(), dKopie * 1000);
    std::printf("blob read %.3f ms, blob write %.3f ms\n", dLesen * 1000, dSchreiben * 1000);
    // A read of 12 ms and a copy of 2 ms would print 6.0. Dividing by the copy makes figures from
    // faster and slower machines easier to compare.
    std::printf("blob read/copy %.1f\n", dLesen / dKopie);
    std::printf("blob write/copy %.1f\n", dSchreiben / dKopie);
    // The import of the device with 20,000 records more against a blob load of the same text.
    bool bImportiert = true;
    const double dImport = Kuerzeste(5, [&] { bImportiert = Importieren(i, ImportText()) && bImportiert; });
    // Taken before the blob load that follows, so the printed count is that of the import.
    const int nImportiert = i.GetAnzahlDatensaetze();
    const double dLaden = Kuerzeste(5, [&] { bGelesen = BlobLesen(i, ImportText()) && bGelesen; });
    if (!bImportiert || !bGelesen)
    {
        // A failed import is named first; "load" appears when the import went through and the blob
        // load did not.
        std::fprintf(stderr, "bench_device: the device with 20,000 records more did not %s\n",
                     bImportiert ? "load" : "import");
        return false;
    }
    std::printf("import of %d records %.3f ms, blob load of the same %.3f ms\n", nImportiert, dImport * 1000,
                dLaden * 1000);
    // 1.50 would mean that the import takes half as long again as the plain load.
    std::printf("import/blob load %.2f\n", dImport / dLaden);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Building the large device or the import text can throw; the message then goes to stderr and
    // the program ends with 1.
    try
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        // Verhaeltnisse stands left of the &&, so the ratios are measured and printed even after a
        // failed benchmark. The exit code is 0 only if both the ratios and the benchmarks
        // succeeded.
        return Verhaeltnisse() && !g_bFehler ? 0 : 1;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "bench_device: %s\n", e.what());
        return 1;
    }
}
