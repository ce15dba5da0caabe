// KavConfigTestUmgebung: what the device instance's tests stand on - a temporary program folder, a
// fake data module, project window and main window (whose window procedure routes the device
// messages through TDeviceNachrichtenVerteiler, as the main program does), and optionally the
// engineering-tool stand-in in the test process with a panel device of the panel product.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Messages.h"
#include "Paths.h"
#include "TBenutzerSkript.h"
#include "TDM.h"
#include "TDataBasis.h"
#include "TDeviceInstanzKav.h"
#include "TDeviceNachrichtenVerteiler.h"
#include "TEts2BusInterface.h"
#include "TEts2Cdi.h"
#include "TEts2Datenbank.h"
#include "TEts2Fortschritt.h"
#include "TEts2PanelProdukt.h"
#include "TEts2Server.h"
#include "TEtsDeviceParam.h"
#include "TFormMain.h"
#include "TFormVerw.h"
#include "TScriptedDialogsGTest.h"
#include "TMemoryStream.h"
#include "SysUtils.h"
#include "TStringList.h"
#include "TWindowManager.h"
#include "ZeichensatzText.h"

namespace KavConfigTest {

class TTempOrdner
{
public:
    TTempOrdner()
    {
        std::string sVorlage = (std::filesystem::temp_directory_path() / "kavconfig-XXXXXX").string();
        if (char* p = mkdtemp(sVorlage.data()))
            m_Pfad = p;
    }
    ~TTempOrdner()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_Pfad, ec);
    }
    TTempOrdner(const TTempOrdner&) = delete;
    TTempOrdner& operator=(const TTempOrdner&) = delete;
    const std::filesystem::path& Pfad() const { return m_Pfad; }
    AnsiString Text(const std::string& sRelativ = "") const { return SystemPath((m_Pfad / sRelativ).string()); }

private:
    std::filesystem::path m_Pfad;
};

class TFakeDM : public KavConfig::TDM
{
public:
    explicit TFakeDM(const TTempOrdner& Ordner) : m_Ordner(Ordner) {}

    AnsiString GetIniFileName() const override { return m_Ordner.Text("KavConfig.ini"); }
    AnsiString GetExeFileName() const override { return m_Ordner.Text("KavConfig"); }
    AnsiString GetFileVersion() const override { return "1.0.0.1"; }
    void LoadZeichentabellenTexte(TStringList* pTexte) const override
    {
        for (const char* s : {"", "", "Unbekannte Version", "Unbekannter Versionstyp.", "Versions-\xDC" "berpr\xFC" "fung"})
            pTexte->Add(s);
    }
    bool GetBlobExtern() const override { return bBlobExtern; }
    void SetBlobExtern(bool b) override { bBlobExtern = b; }
    void ClearCompilerExtern() override {}
    bool GetGlobalParameterMarker() const override { return bGlobalParam; }
    void SetGlobalParameterMarker(bool b) override { bGlobalParam = b; }
    AnsiString GetCreatedVersion() const override { return sCreatedVersion; }
    void SetCreatedVersion(const AnsiString& s) override { sCreatedVersion = s; }
    AnsiString GetCreatedDate() const override { return sCreatedDate; }
    void SetCreatedDate(const AnsiString& s) override { sCreatedDate = s; }
    AnsiString GetCompilerFolder() const override { return m_Ordner.Text("Compiler") + "/"; }
    AnsiString GetBlobFolder() const override { return m_Ordner.Text("Blob") + "/"; }
    AnsiString GetBlobExtension() const override { return "blob"; }
    AnsiString GetDefaultCharSetFile() const override { return m_Ordner.Text("CharSetPertano.nft"); }
    AnsiString GetQuickHelpFile() const override { return m_Ordner.Text(sQuickHelpDatei); }
    bool GetCreateHWOrdner() const override { return bCreateHWOrdner; }
    int GetBlobDestination() const override { return 0; }
    bool GetEnableBezToSprache() const override { return bEnableBezToSprache; }
    int GetBezToSpracheNr() const override { return nBezToSpracheNr; }
    int GetGrpAdrStufen() const override { return nGrpAdrStufen; }
    int GetAnzGrpAdr() const override { return nAnzGrpAdr; }
    int GetVersionAnzahlStellen() const override { return nVersionAnzahlStellen; }

    bool bBlobExtern = false;
    bool bGlobalParam = false;
    bool bCreateHWOrdner = false;
    int nGrpAdrStufen = 3;
    int nVersionAnzahlStellen = 3;
    int nAnzGrpAdr = 112;
    bool bEnableBezToSprache = false;  // a line's label goes to a display text
    int nBezToSpracheNr = 1;           // the language it goes to
    std::string sQuickHelpDatei = "Help/Pertano_deu.txt";   // below the program folder
    AnsiString sCreatedVersion;
    AnsiString sCreatedDate;

private:
    const TTempOrdner& m_Ordner;
};

class TFakeFormVerw : public KavConfig::TFormVerw
{
public:
    void DeleteGrpAdr() override { ++nDeleteGrpAdr; }
    void InitData(const MPointerList& mapObjekte, HWND) override
    {
        nObjekte = static_cast<int>(mapObjekte.size());
        ++nInitData;
    }
    void SetDeviceInstanz(KavConfig::TDeviceInstanz* p) override { pInstanz = p; }
    void InitGrpAdr(HWND, NobexUlvoEts::TGrpAdrOrdner*, const MGrpAdr&, const MGrpAdr&) override { ++nInitGrpAdr; }
    TTreeNode* AddChildNode2Data(NobexBasic::TDataBasis*, NobexBasic::TDataBasis* p, bool) override
    {
        if (p != nullptr)
            lstChildNode.push_back(p->GetHandle());
        return nullptr;
    }
    TTreeNode* GetNodeFromData(NobexBasic::TDataBasis*) override { return nullptr; }
    void DeleteNode(TTreeNode*, NobexBasic::TDataBasis* p) override
    {
        if (fnBeiDeleteNode)
            fnBeiDeleteNode(p);
        ++nDeleteNode;
        nDeleteNodeOhneUpdate += nUpdateTiefe == 0 ? 1 : 0;
        if (p != nullptr)
            lstDeleteNode.push_back(p->GetHandle());
    }
    void UpdateTreeNamesAndIcon() override {}
    void ClearTree() override { nObjekte = 0; }
    void TreeBeginUpdate() override
    {
        ++nUpdateTiefe;
        ++nBeginUpdate;
    }
    void TreeEndUpdate() override { --nUpdateTiefe; }

    int nUpdateTiefe = 0;          // open tree updates
    int nBeginUpdate = 0;
    int nDeleteNodeOhneUpdate = 0; // nodes removed while no tree update was open
    int nDeleteGrpAdr = 0;
    int nInitGrpAdr = 0;
    int nDeleteNode = 0;
    std::vector<int> lstDeleteNode;  // the handles of the objects whose nodes went, in order
    std::vector<int> lstChildNode;   // the handles of the objects that got a node, in order
    std::function<void(NobexBasic::TDataBasis*)> fnBeiDeleteNode; // called first, while the node goes
    int nObjekte = -1;
    int nInitData = 0;   // how often the window was filled from the device
    KavConfig::TDeviceInstanz* pInstanz = nullptr;
};

// The main window: its window procedure hands the device messages to the current instance.
class TFakeFormMain : public KavConfig::TFormMain
{
public:
    struct TNachricht
    {
        UINT nMsg = 0;
        WPARAM wParam = 0;
        LPARAM lParam = 0;
    };

    explicit TFakeFormMain(const TTempOrdner& Ordner) : m_DM(Ordner)
    {
        m_hWnd = CreateStandInWindow(
            [this](HWND, UINT nMsg, WPARAM wParam, LPARAM lParam) -> LRESULT {
                LRESULT nErgebnis = 0;
                if (KavConfig::TDeviceNachrichtenVerteiler::Verteile(*this, pInstanz, nMsg, wParam, lParam, nErgebnis))
                    return nErgebnis;
                lstNachrichten.push_back({nMsg, wParam, lParam});
                return 0;
            },
            "TFakeFormMain");
    }
    ~TFakeFormMain() override { DestroyWindow(m_hWnd); }

    HWND GetHandle() const override { return m_hWnd; }
    EtsBridge::TEts2Cdi* GetEts2Cdi() const override { return pLink; }
    KavConfig::TDM& GetDM() const override { return m_DM; }
    std::vector<KavConfig::TFormVerw*> GetFormVerwListe() const override { return {&FormVerw}; }
    bool IsApplication8263(long) override { return false; }
    void CreateGroupAddressNodes(NobexUlvoEts::TUlvoGrpAdrBasis*, NobexUlvoEts::TUlvoGrpAdrBasis*,
                                 NobexUlvoEts::TUlvoGrpAdrBasis*) override {}
    // A failing stand-in when bMakeNode is false (the main window's own always answers true); every
    // call is noted (parent, object).
    bool MakeNode(NobexBasic::TDataBasis* pOrdner, NobexBasic::TDataBasis* pObjekt, int) override
    {
        lstKnoten.emplace_back(pOrdner, pObjekt);
        return bMakeNode;
    }
    void SetStatusBar(int nArt, int nWert, const AnsiString& sText) override
    {
        lstStatusBar.push_back(IntToStr(nArt) + "," + IntToStr(nWert) + "," + sText);
        if (fnBeiStatusBar)
            fnBeiStatusBar(lstStatusBar.back());
    }
    void UpdateStatusBar() override { ++nUpdateStatusBar; }

    // Runs the posted messages (logged as every message the instance does not take).
    void Pump()
    {
        MSG Msg;
        while (PeekMessage(&Msg, m_hWnd, 0, 0, PM_REMOVE))
            DispatchMessage(&Msg);
    }
    int Anzahl(UINT nMsg) const
    {
        int n = 0;
        for (const auto& m : lstNachrichten)
            n += m.nMsg == nMsg ? 1 : 0;
        return n;
    }
    TFakeDM& DM() { return m_DM; }

    KavConfig::TDeviceInstanzKav* pInstanz = nullptr;
    EtsBridge::TEts2Cdi* pLink = nullptr;
    bool bMakeNode = true;
    std::vector<std::pair<NobexBasic::TDataBasis*, NobexBasic::TDataBasis*>> lstKnoten;
    int nUpdateStatusBar = 0;
    std::vector<AnsiString> lstStatusBar;  // "kind,value,text" of every SetStatusBar, in order
    std::function<void(const AnsiString&)> fnBeiStatusBar;  // called after each, with its entry
    mutable TFakeFormVerw FormVerw;
    std::vector<TNachricht> lstNachrichten;

private:
    mutable TFakeDM m_DM;
    HWND m_hWnd = nullptr;
};

// The product parameter of the panel that carries object nNummer (display order 1000 + n); 0 when
// the product has none.
inline std::int32_t PanelParameterId(Ets2::TEts2Datenbank& Db, int nNummer)
{
    Ets2::RecDalFilter f;
    f.aFilter[0] = Ets2::ncPanelProduktId;
    f.aFilter[1] = Ets2::ncPanelDisplayOrderBasis + nNummer;
    Ets2::RecParameter Parameter;
    return Db.FindParameter(f, 0, Parameter) ? Parameter.nId : 0;
}

// That parameter of the device (its device-parameter record), or none.
inline std::optional<Ets2::RecDeviceParam> PanelGeraeteParameter(Ets2::TEts2Datenbank& Db, std::int32_t nDevice,
                                                                  int nNummer)
{
    const std::int32_t nParameter = PanelParameterId(Db, nNummer);
    Ets2::RecDalFilter g;
    g.aFilter[0] = nDevice;
    Ets2::RecDeviceParam Rec;
    for (std::int64_t nNach = 0; nParameter != 0 && Db.FindDeviceParam(g, nNach, Rec); nNach = Rec.nId)
        if (Rec.nParameterId == nParameter)
            return Rec;
    return std::nullopt;
}

inline EtsBridge::DAL_DEVICE Geraet(std::int32_t nId, const char* sName = "Panel")
{
    EtsBridge::DAL_DEVICE d;
    d.lDeviceId = nId;
    d.sName = sName;
    return d;
}

inline std::string Lies(const std::filesystem::path& Pfad)
{
    std::ifstream f(Pfad, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void Schreibe(const std::filesystem::path& Pfad, const std::string& s)
{
    std::filesystem::create_directories(Pfad.parent_path());
    std::ofstream f(Pfad, std::ios::binary);
    f << s;
}

inline std::string Text(TMemoryStream& s)
{
    return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(s.Size()));
}

// Empty when equal, otherwise the first line that differs in both texts (for short failure output).
inline std::string ErsteAbweichung(const std::string& a, const std::string& b)
{
    if (a == b)
        return "";
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    const std::size_t nZeile = a.rfind('\n', i == 0 ? 0 : i - 1);
    const std::size_t nStart = nZeile == std::string::npos ? 0 : nZeile + 1;
    return "byte " + std::to_string(i) + ": \"" + a.substr(nStart, 120) + "\" vs \"" + b.substr(nStart, 120) + "\"";
}

inline void Fuelle(TMemoryStream& s, const std::string& sText)
{
    s.Clear();
    s.Write(sText.data(), static_cast<int>(sText.size()));
}

// What the program says once it has carried out every step of the user script sSkript (each of its
// lines a step): a run that got to the script's last step, not only one that answered as expected.
inline std::string AlleSchritte(const std::string& sSkript)
{
    return KavConfig::TBenutzerSkript::AlleSchritteZeile(
        static_cast<int>(std::count(sSkript.begin(), sSkript.end(), '\n')));
}

// A character-set text as the character-set editor writes it.
inline std::string Zeichensatz()
{
    return ZeichensatzText::Text(ZeichensatzText::Bild(ZeichensatzText::MusterWort));
}

// An instance without the engineering tool: the shell fakes and a default character-set file.
class TInstanzTest : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        Schreibe(Ordner.Pfad() / "CharSetPertano.nft", Zeichensatz());
        pInstanz = std::make_unique<KavConfig::TDeviceInstanzKav>(&Main, Geraet(nDevice), &Main.FormVerw);
        Main.pInstanz = pInstanz.get();
    }
    void TearDown() override
    {
        Main.pInstanz = nullptr;
        pInstanz.reset();
    }

    std::int32_t nDevice = 4711;
    TTempOrdner Ordner;
    TFakeFormMain Main{Ordner};
    std::unique_ptr<KavConfig::TDeviceInstanzKav> pInstanz;
};

// The engineering-tool stand-in in the test process with a project that holds one panel device of
// the panel product (address 1.1.5) and the group addresses 1/2/3 and 1/2/5.
class TEts2Test : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        Einstellungen.sWorkFolder = Ordner.Text("ets2");
        Einstellungen.sPluginFolder = Ordner.Text("ets2");
        std::filesystem::create_directories(Ordner.Pfad() / "ets2");
        Einstellungen.Complete();
        // In memory: the product description alone is some two thousand rows.
        pDb = std::make_unique<Ets2::TEts2Datenbank>(TNativePath(":memory:"));
        Ets2::AddPanelProdukt(*pDb);
        const auto nProjekt = pDb->CreateProject("Haus");
        const auto nLinie = pDb->CreateLine(pDb->CreateArea(nProjekt, 1, ""), 1, "");
        nDevice = pDb->CreateDevice(nLinie, 5, Ets2::ncPanelProduktId, "Panel", "Flur");
        nSub123 = pDb->GetOrCreateGroupAddress(nProjekt, 1, 2, 3, "Bad");

        ServerThread = std::thread([this] {
            Ets2::TEts2Server Server(*pDb, Einstellungen, Meter, Bus);
            hServer = Server.GetServerWnd();
            while (!bStop)
            {
                ProcessMessages();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        while (!hServer)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pLink = std::make_unique<EtsBridge::TEts2Cdi>(nullptr, Einstellungen.sModulName);
        for (int i = 0; i < 5000 && !pLink->IsInOrder(); ++i)
        {
            ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(pLink->IsInOrder());
        Main.pLink = pLink.get();
        Schreibe(Ordner.Pfad() / "CharSetPertano.nft", Zeichensatz());
        NeueInstanz();
    }

    void TearDown() override
    {
        Main.pInstanz = nullptr;
        pInstanz.reset();
        Main.pLink = nullptr;
        pLink.reset();
        bStop = true;
        if (ServerThread.joinable())
            ServerThread.join();
    }

    // A new instance of the device (a test's own instance class when given); null when the device
    // record cannot be read (the test has failed then).
    template <class TInstanz = KavConfig::TDeviceInstanzKav>
    TInstanz* NeueInstanz()
    {
        Main.pInstanz = nullptr;
        pInstanz.reset();
        EtsBridge::DAL_DEVICE d;
        EXPECT_EQ(pLink->DalGetDeviceData(3, nDevice, -1, -1, -1, -1, &d), 0);
        if (::testing::Test::HasFailure())
            return nullptr;
        auto p = std::make_unique<TInstanz>(&Main, d, &Main.FormVerw);
        TInstanz* pNeu = p.get();
        pInstanz = std::move(p);
        Main.pInstanz = pInstanz.get();
        return pNeu;
    }

    // The link fails: ETS2 is gone for it, and its next call throws, as when ETS2 gives no answer.
    void LinkFaellt() { pLink->ReturnToEts(0); }
    // ETS2 announces itself to the link again.
    void LinkZurueck()
    {
        SendMessage(pLink->GetClientWnd(), EtsBridge::WM_USER_SV_ALIVE, reinterpret_cast<WPARAM>(hServer.load()), 0);
        ASSERT_TRUE(pLink->IsInOrder());
    }

    std::string EtsBlob()
    {
        std::vector<std::uint8_t> aDaten;
        pDb->ReadBlob(nDevice, aDaten);
        return std::string(aDaten.begin(), aDaten.end());
    }

    // A new panel with nTasten keys (device parameter 61), built as a create request builds it.
    bool NeuesGeraet(long nTasten = 4)
    {
        std::list<tagDAL_OBJECT_INFO> lst;
        if (pInstanz->GetEtsDeviceParam()->SetDeviceParamData(61, nTasten, lst) != 0)
            return false;
        return pInstanz->CreateNewDevice(Main.GetHandle());
    }

    // The records of a type (below a parent, -1: any), in handle order.
    std::vector<NobexBasic::TDatenStruktur> VomTyp(int nTyp, int nParent = -1) const
    {
        std::vector<NobexBasic::TDatenStruktur> lst;
        for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
            for (const auto& [nP, d] : *pMap)
                if (d.Typ == nTyp && (nParent == -1 || d.Parent == nParent))
                    lst.push_back(d);
        std::sort(lst.begin(), lst.end(), [](const auto& a, const auto& b) { return a.Handle < b.Handle; });
        return lst;
    }

    // The model object of the first record of a type, as T.
    template <class T>
    T* Erstes(int nTyp, int nParent = -1) const
    {
        const auto lst = VomTyp(nTyp, nParent);
        return lst.empty() ? nullptr : dynamic_cast<T*>(pInstanz->FindHandle(lst.front().Handle));
    }

    TTempOrdner Ordner;
    TFakeFormMain Main{Ordner};
    Ets2::RecEts2Einstellungen Einstellungen;
    std::unique_ptr<Ets2::TEts2Datenbank> pDb;
    Ets2::TEts2Fortschritt Meter;
    Ets2::TEts2BusOhneVerbindung Bus;
    std::thread ServerThread;
    std::atomic<HWND> hServer{nullptr};
    std::atomic<bool> bStop{false};
    std::unique_ptr<EtsBridge::TEts2Cdi> pLink;
    std::unique_ptr<KavConfig::TDeviceInstanzKav> pInstanz;
    std::int32_t nDevice = 0;
    std::int32_t nSub123 = 0;
};

} // namespace KavConfigTest
