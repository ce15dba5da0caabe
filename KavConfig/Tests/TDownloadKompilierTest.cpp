// The compile step on its real neighbours: a new panel device of the engineering-tool stand-in, the
// font conversion of the default font text, the target-system object and the compiler, on the
// preview road (a simulation-data record, no bus traffic).
#include "TDownloadAblauf.h"

#include "KavConfigTestUmgebung.h"
#include "TEts2Cdi.h"
#include "TEts2Profil.h"
#include "TKavZielsystem.h"
#include "TSynthFirmware.h"
#include "TZielsystem.h"
#include "TMemoryStream.h"
#include "TEmbeddedCore.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <fstream>
#include <map>

#include <string>

namespace KavConfigTest {
namespace {

// The device part of the host over the test's instance; the window part is not used by the compile.
class TInstanzHost : public KavConfig::TDownloadHost
{
public:
    TInstanzHost(KavConfig::TDeviceInstanzKav& Instanz, EtsBridge::TEts2Cdi* pLink) : m_I(Instanz), m_pLink(pLink) {}
    AnsiString ProfileRead(const AnsiString&, const AnsiString&, const AnsiString& sDefault) override { return sDefault; }
    bool EtsVersionCheck() override { return true; }
    void SetRequestDeviceId(long) override {}
    void TimerTimeoutCloseStop() override {}
    void TimerTimeoutCloseStart() override {}
    void SetTimerAutoSave(bool) override {}
    void StartLog() override {}
    bool SetDevice(long) override { return true; }
    bool IsApplication8263(long) override { return false; }
    EtsBridge::TEts2Cdi* GetEts2Cdi() override { return m_pLink; }
    void ClearDataChanged() override {}
    void MessageBoxOk(const AnsiString& sText, const AnsiString& sCaption) override
    {
        ADD_FAILURE() << sText.c_str() << " / " << sCaption.c_str();
    }
    bool HatGeraet() override { return true; }
    long GetEtsDeviceId() override { return m_I.GetEtsDeviceId(); }
    bool CheckEtsObjekteVorhanden() override { return m_I.CheckEtsObjekteVorhanden(); }
    bool UpdateGroupAddressFromId() override { return m_I.UpdateGroupAddressFromId(); }
    TEtsDeviceParam* GetEtsDeviceParam() override { return m_I.GetEtsDeviceParam(); }
    bool WriteBlob() override { return m_I.WriteBlob(0); }
    bool UpdateObjectAssociations(KavCompiler::TObjectAssociations& Map) override
    {
        return m_I.UpdateObjectAssociations(Map);
    }
    bool GetRamSizes(int& nObj, int& nReg) override
    {
        KavConfig::TRessourcenManager* p = m_I.GetPointerRessourcenManager();
        if (!p)
            return false;
        nObj = p->GetRamSizeObjectFlags();
        nReg = p->GetRamSizeRegisterFlags();
        return true;
    }
    void CopyStrukturDatenToDB(KavConfig::TDatenTabelle* pTabelle) override { m_I.CopyStrukturDatenToDB(pTabelle, nullptr); }
    TMemoryStream* GetZeichensatzStream() override { return m_I.GetZeichensatzStream(); }
    AnsiString GetGeraeteName() override { return m_I.GetDeviceRecord().sName; }
    TMemoryStream* GetUsedImageStream() override { return m_I.GetUsedImageStream(); }
    TMemoryStream* GetNewDataStream() override { return m_I.GetNewDataStream(); }

private:
    KavConfig::TDeviceInstanzKav& m_I;
    EtsBridge::TEts2Cdi* m_pLink;
};

// The bytes of the data records of an Intel HEX text (extended linear addresses applied) by address.
std::map<std::uint32_t, std::uint8_t> IntelHexBytes(const std::string& sHex)
{
    std::map<std::uint32_t, std::uint8_t> mapBytes;
    std::uint32_t dwBasis = 0;
    std::istringstream Zeilen(sHex);
    for (std::string z; std::getline(Zeilen, z);)
    {
        if (z.size() < 11 || z[0] != ':')
            continue;
        const auto Byte = [&](std::size_t i) { return static_cast<std::uint32_t>(std::stoul(z.substr(1 + 2 * i, 2), nullptr, 16)); };
        const std::uint32_t n = Byte(0), a = Byte(1) << 8 | Byte(2), t = Byte(3);
        if (t == 4)
            dwBasis = (Byte(4) << 8 | Byte(5)) << 16;
        else if (t == 0)
            for (std::uint32_t i = 0; i < n; ++i)
                mapBytes[dwBasis + a + i] = static_cast<std::uint8_t>(Byte(4 + i));
    }
    return mapBytes;
}

// The module profile and the synthetic firmware and driver files the compiler reads.
class TDownloadKompilierTest : public TEts2Test
{
protected:
    void SetUp() override
    {
        TEts2Test::SetUp();
        KavZielTest::RecFirmwareSatz Satz;
        Satz.Versionen = {24};
        Satz.wSollFirmware = 24;
        Satz.Treiber = {{0x10, 0, 5, 0xB000}, {0x43, 0, 7, 0x8C80}, {0x11, 0, 9, 0xEE00}, {0x800F, 0, 3, 0x7480}};
        Ets2::TEts2Profil Profil(Einstellungen.sPluginFolder, Einstellungen.sModulName);
        for (const auto& e : KavZielTest::TSynthFirmware::Schreiben(Ordner.Pfad() / "ets2", Satz))
            Profil.Write(e.sSection.c_str(), e.sKey.c_str(), e.sWert.c_str());
        Profil.Write("Compiler", "BcuFirmwareVersion", "1");
        Profil.Write("BcuFirmware", "1", "bcu1.s19");
        Profil.Write("CompilerLog", "SaveToFileCompilerOutput", "0");
        Schreibe(Ordner.Pfad() / "ets2" / "bcu1.s19", "S9030000FC\r\n");
        // The compiler saves the simulation text in its log folder.
        std::filesystem::create_directories(Ordner.Pfad() / "ets2" / "317" / "Nobex" / "Pertano" / "Log");
    }
};

TEST_F(TDownloadKompilierTest, PreviewCompileOfANewPanelFillsTheSimulationStreams)
{
    ASSERT_TRUE(pInstanz->CreateNewDevice(Main.GetHandle()));
    TInstanzHost Host(*pInstanz, pLink.get());
    const KavConfig::TDownloadNachbarn Nachbarn = KavConfig::TDownloadNachbarn::Echt();
    auto pZiel = Nachbarn.fnZielsystem(pLink.get(), pInstanz->GetEtsDeviceParam(), false);
    // What a read-out leaves for the compiler: the panel's firmware version and its unique ids.
    pZiel->Kav()->pZielsystem->SystemSoll[0].wFirmware = 24;
    pZiel->Kav()->bUniqueIdsGelesen = true;
    KavCompiler::TSimulationsDaten Sim;
    const bool bOk = KavConfig::Kompiliere(Host, Nachbarn, pZiel.get(), &Sim);
    for (const auto& r : Dialogs->Shown())
        ADD_FAILURE() << r.sCaption.c_str() << ": " << r.sText.c_str() << " | " << r.sDetail.c_str();
    EXPECT_TRUE(std::filesystem::exists(Ordner.Pfad() / "ets2" / "317" / "Nobex" / "Pertano" / "Log" / "RBGDaten.sim"));
    ASSERT_TRUE(bOk);

    const long long anLaenge[] = {19880, 11968, 11968, 2448, 64000, 182, 816, 4};
    for (int i = 3; i <= 10; ++i)
        EXPECT_EQ(Sim.Stream(i)->Size(), anLaenge[i - 3]) << "stream " << i;
    std::string s0(static_cast<std::size_t>(Sim.Stream(0)->Size()), '\0');
    Sim.Stream(0)->SetPosition(0);
    Sim.Stream(0)->Read(s0.data(), static_cast<int>(s0.size()));
    std::size_t nPos = 0;
    for (const char* sTeil : {"<Parameter>", "<Texte1>", "<Texte2>", "<RegisterTabelle>", "<TexteEnum>", "<Timer>",
                              "<Szenen>", "<Passwort>"})
    {
        const std::size_t n = s0.find(sTeil, nPos);
        ASSERT_NE(n, std::string::npos) << sTeil;
        nPos = n;
    }
    EXPECT_GT(pInstanz->GetNewDataStream()->Size(), 0) << "the download description stays with the device";

    // The preview control takes every part whole, the enumeration and heating-clock blocks too.
    RbgPreviewEngine::TEmbeddedCore Vorschau;
    for (const auto& [nStream, nTeil] : {std::pair{3, 0}, {4, 16}, {5, 17}, {7, 24}, {6, 30}, {10, 25}, {9, 26}, {8, 27}})
    {
        std::string s(static_cast<std::size_t>(Sim.Stream(nStream)->Size()), '\0');
        Sim.Stream(nStream)->SetPosition(0);
        Sim.Stream(nStream)->Read(s.data(), static_cast<int>(s.size()));
        EXPECT_TRUE(Vorschau.SetParametersHexString(nTeil, s)) << "part " << nTeil;
        if (nTeil != 30)
        {
            EXPECT_EQ(Vorschau.GetParametersHexString(nTeil).substr(0, s.size()), s) << "part " << nTeil;
        }
    }
    // A byte of the parameter part that no record of the flash image wrote reaches the preview as
    // "FF", as in the panel's erased flash (not the window's fill setting 0xAA).
    {
        std::string sHex(static_cast<std::size_t>(Sim.Stream(1)->Size()), '\0');
        Sim.Stream(1)->SetPosition(0);
        Sim.Stream(1)->Read(sHex.data(), static_cast<int>(sHex.size()));
        std::vector<bool> abGeschrieben(0x1271F - 0x1004B);
        for (const auto& [dw, b] : IntelHexBytes(sHex))
            if (dw >= 0x1004B && dw <= 0x1271E)
                abGeschrieben[dw - 0x1004B] = true;
        std::string s3(static_cast<std::size_t>(Sim.Stream(3)->Size()), '\0');
        Sim.Stream(3)->SetPosition(0);
        Sim.Stream(3)->Read(s3.data(), static_cast<int>(s3.size()));
        const auto it = std::find(abGeschrieben.begin(), abGeschrieben.end(), false);
        ASSERT_NE(it, abGeschrieben.end()) << "the parameter window has an unwritten byte";
        const std::size_t nOffset = static_cast<std::size_t>(it - abGeschrieben.begin());
        EXPECT_EQ(s3.substr(2 * nOffset, 2), "FF") << "parameter offset " << nOffset;
    }
    // The preview engine's tests run on this compile's parts: the dump is their fixture.
    const std::filesystem::path Fixture = std::filesystem::path(KAV_TEST_DATA_DIR) / ".." / ".." / ".." / "RbgPreviewX" /
                                          "Tests" / "data" / "NeuesGeraet61_4.sim";
    if (std::getenv("KAV_FIXTURE_SCHREIBEN"))
        std::ofstream(Fixture, std::ios::binary) << s0;
    std::ifstream Datei(Fixture, std::ios::binary);
    const std::string sFixture((std::istreambuf_iterator<char>(Datei)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(sFixture == s0) << Fixture << " differs from the compile (KAV_FIXTURE_SCHREIBEN=1 rewrites it)";
}

// The bus-side register table's rows (module base byte, register number) -> their 2-byte value
// place, as the download description's image of the bus-side application holds them.
std::map<std::pair<int, int>, std::string> RegisterPlaetze(TMemoryStream& Beschreibung)
{
    const std::string sText(static_cast<const char*>(Beschreibung.Memory()), static_cast<std::size_t>(Beschreibung.Size()));
    const std::size_t nAnfang = sText.find("<UserSoftwareUPC>");
    const std::size_t nEnde = sText.find("</UserSoftwareUPC>");
    if (nAnfang == std::string::npos || nEnde == std::string::npos)
    {
        ADD_FAILURE() << "no bus-side application in the description";
        return {};
    }
    std::map<std::uint32_t, std::uint8_t> mapBytes = IntelHexBytes(sText.substr(nAnfang, nEnde - nAnfang));
    // Block "UserRegisterTabelle" at 0x6BF8: the row count, then 10 bytes a row (base, number, value
    // place, module index, register number, flags, size).
    constexpr std::uint32_t dwTabelle = 0x6BF8;
    const int nZeilen = mapBytes[dwTabelle] | mapBytes[dwTabelle + 1] << 8;
    std::map<std::pair<int, int>, std::string> mapPlaetze;
    for (int i = 0; i < nZeilen; ++i)
    {
        const std::uint32_t dw = dwTabelle + 2 + 10 * static_cast<std::uint32_t>(i);
        char s[8];
        std::snprintf(s, sizeof s, "%02X %02X", mapBytes[dw + 2], mapBytes[dw + 3]);
        mapPlaetze[{mapBytes[dw], mapBytes[dw + 1]}] = s;
    }
    return mapPlaetze;
}

// Two plugged-on push-button modules moved past each other: the module now first takes the register
// 0 place of the first position, the second compile writes it there.
TEST_F(TDownloadKompilierTest, MovedModulesKeepTheRegisterPlacesOfTheirPositions)
{
    ASSERT_TRUE(pInstanz->CreateNewDevice(Main.GetHandle()));
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(pInstanz->CreateModulTastsensorFunktion(Main.GetHandle(), pInstanz->GetDevice(), true, false, 8), 1);
    TInstanzHost Host(*pInstanz, pLink.get());
    const KavConfig::TDownloadNachbarn Nachbarn = KavConfig::TDownloadNachbarn::Echt();
    const auto Kompilieren = [&] {
        auto pZiel = Nachbarn.fnZielsystem(pLink.get(), pInstanz->GetEtsDeviceParam(), false);
        pZiel->Kav()->pZielsystem->SystemSoll[0].wFirmware = 24;
        pZiel->Kav()->bUniqueIdsGelesen = true;
        KavCompiler::TSimulationsDaten Sim;
        EXPECT_TRUE(KavConfig::Kompiliere(Host, Nachbarn, pZiel.get(), &Sim));
        return RegisterPlaetze(*pInstanz->GetNewDataStream());
    };
    const auto mapVorher = Kompilieren();
    // Register 0 of the first and the second module (bases 0x20 and 0x30).
    ASSERT_TRUE(mapVorher.count({0x20, 0}) && mapVorher.count({0x30, 0}));
    ASSERT_NE(mapVorher.at({0x20, 0}), mapVorher.at({0x30, 0}));

    std::vector<NobexBasic::TDataBasis*> lstModule;
    for (const auto& [nHandle, p] : pInstanz->GetPointerList())
        if (p->GetTyp() == 6353)
            lstModule.push_back(p.get());
    ASSERT_EQ(lstModule.size(), 2u);
    NobexBasic::TDataBasis* pZweites = lstModule[0]->GetPosId() > lstModule[1]->GetPosId() ? lstModule[0] : lstModule[1];
    ASSERT_TRUE(pInstanz->MoveNodeUpDown(pZweites, 0));
    const auto mapNachher = Kompilieren();
    EXPECT_EQ(mapNachher.at({0x20, 0}), mapVorher.at({0x20, 0}));
    EXPECT_EQ(mapNachher.at({0x30, 0}), mapVorher.at({0x30, 0}));
    EXPECT_EQ(mapNachher.at({0x20, 1}), mapVorher.at({0x30, 1})) << "the other registers go with their module";
    for (const auto& r : Dialogs->Shown())
        ADD_FAILURE() << r.sCaption.c_str() << ": " << r.sText.c_str() << " | " << r.sDetail.c_str();
}

} // namespace
} // namespace KavConfigTest
