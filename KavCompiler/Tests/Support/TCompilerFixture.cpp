// TCompilerFixture: stand-in, link, target-system object, seeded profile and records for compiles.
#include "TCompilerFixture.h"

#include "Messages.h"
#include "Paths.h"
#include "TEts2Server.h"
#include "TZielsystem.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace KavCompilerTest {

namespace {

// The wanted drivers and the files the profile names for them.
struct RecTreiber
{
    std::uint16_t wTyp;
    unsigned bVersion;
    unsigned wWort;
    const char* sSection;
};
constexpr RecTreiber aTreiber[] = {
    {0x10, 5, 0xB000, "UserRTRFirmware"},
    {0x43, 7, 0x8C80, "UserRBGFirmware"},
    {0x11, 9, 0xEE00, "UserVKFirmware"},
    {0x800F, 3, 0x7480, "UserTSFirmware"},
};

} // namespace

void TCompilerFixture::SetUp()
{
    std::string sVorlage = (std::filesystem::temp_directory_path() / "kavcompiler-XXXXXX").string();
    ASSERT_NE(mkdtemp(sVorlage.data()), nullptr);
    m_Ordner = sVorlage;
    m_WorkDir = m_Ordner / "work";
    std::filesystem::create_directories(m_WorkDir);
    std::filesystem::create_directories(m_Ordner / "plugin");
    Einstellungen.sWorkFolder = SystemPath(m_WorkDir.string());
    Einstellungen.sPluginFolder = SystemPath((m_Ordner / "plugin").string());
    Einstellungen.Complete();
    pDb = std::make_unique<Ets2::TEts2Datenbank>(m_Ordner / "ets2.db");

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

    // The seeded module profile and the synthetic firmware files.
    SollTreiber({0x10, 0x43, 0x11, 0x800F});
    for (const RecTreiber& t : aTreiber)
    {
        const std::string sDatei = std::string("fw_") + t.sSection + ".hex";
        SetProfil(t.sSection, AnsiString(t.bVersion), AnsiString(sDatei));
        SchreibeDatei(sDatei, std::string(":00000001FF\r\n"));
    }
    SetProfil("UserBiosFirmware", "24", "bios24.hex");
    SchreibeDatei("bios24.hex", ":02019000123427\r\n:00000001FF\r\n");
    SetProfil("Compiler", "BcuFirmwareVersion", "1");
    SetProfil("BcuFirmware", "1", "bcu1.s19");
    SchreibeDatei("bcu1.s19", "S9030000FC\r\n");
    SetProfil("CompilerLog", "SaveToFileCompilerOutput", "0");

    // A character set of the display controller's size, so that the display builder takes it.
    const std::string sZeichen(2048, '\0');
    Zeichensatz.Write(sZeichen.data(), static_cast<int>(sZeichen.size()));

    pZiel = std::make_unique<KavZielsystem::TKavZielsystem>(pLink.get(), nullptr, false);
    pZiel->SetNewPhysAddr(0x1105);
    pZiel->pZielsystem->SystemSoll[0].wFirmware = 24; // what the read-out leaves for the compiler
    pZiel->bUniqueIdsGelesen = true;                  // and the panel's unique ids, read
}

void TCompilerFixture::SollTreiber(std::initializer_list<std::uint16_t> Typen, unsigned bKennung)
{
    unsigned i = 0;
    for (std::uint16_t wTyp : Typen)
        for (const RecTreiber& t : aTreiber)
            if (t.wTyp == wTyp)
            {
                AnsiString sZeile;
                sZeile.sprintf("0x%X 0x%X  0x%X  0x%X", unsigned(t.wTyp), bKennung, t.bVersion, t.wWort);
                SetProfil("SollModulTreiberDescriptor", AnsiString(i++), sZeile);
            }
    SetProfil("SollModulTreiberDescriptor", "Anzahl", AnsiString(i));
}

void TCompilerFixture::ServerBeenden()
{
    bStop = true;
    if (ServerThread.joinable())
        ServerThread.join();
}

void TCompilerFixture::TearDown()
{
    pZiel.reset();
    pDaten.reset();
    pLink.reset();
    ServerBeenden();
    std::error_code ec;
    std::filesystem::remove_all(m_Ordner, ec);
}

std::string TCompilerFixture::Satz(int nHandle, int nTyp, int nParent, int nNext, std::initializer_list<int> Params,
                                   std::initializer_list<int> Bools)
{
    std::ostringstream s;
    s << nHandle << ",R" << nHandle << "," << nTyp << "," << nParent << ",0," << nNext;
    int i = 0;
    for (int n : Params)
    {
        s << "," << n;
        ++i;
    }
    for (; i < 19; ++i)
        s << ",0";
    int b = 0;
    for (int n : Bools)
    {
        s << "," << (n != 0 ? 1 : 0);
        ++b;
    }
    for (; b < 10; ++b)
        s << ",0";
    s << ",,,,,,Ende\r\n";
    return s.str();
}

// A controller 2 with its side record and its set points, functionality and output records, values
// inside every range the controller block checks.
std::string TCompilerFixture::Regler()
{
    using F = TCompilerFixture;
    return F::Satz(2, 6342, 0, 6) + F::Satz(6, 2, 2, 0, {0, 50, 150, 5, 50, 240, 5, -5, -5}) +
           F::Satz(7, 6343, 2, 0, {0, 0, 210, 0, 0, 7, 35, 0, 20, 1, 0, 3, -3, -20, -40, 20, 40, 2}) +
           F::Satz(8, 6344, 2, 0, {0, 0, 1, 0, 30}, {0, 0, 1}) +
           F::Satz(9, 6345, 2, 0, {0, 0, 0, 15, 10, 1, 1}, {0, 0, 0, 1});
}

// Panel 1 with the records every panel the model writes has and the panel builders read: the
// display record 60 with its five side records and its display level 0 (70); the system record 61, push-button sensor function 62, lock behaviour 63 and
// actuation 64 of its own keys.
std::string TCompilerFixture::Panel()
{
    using F = TCompilerFixture;
    // The display's side records 65 to 69 hold the system texts the line builder reads.
    std::string sSystemtexte;
    for (int h = 65; h <= 69; ++h)
        sSystemtexte += F::Satz(h, 2, 60, h < 69 ? h + 1 : 0);
    return F::Satz(1, 6331, 0) + F::Satz(60, 6332, 1, 65) + sSystemtexte + F::Satz(70, 6333, 60) +
           F::Satz(61, 109, 1, 0, {0, 0, 0, 0, 0, 0, 200}) +
           F::Satz(62, 6352, 1, 0, {0, 0, 0, 0, 2, 8}) + F::Satz(63, 6354, 1) + F::Satz(64, 6355, 1) +
           TasterSpeicher(1, 80, 9) + Rufsystem() + SzenenFunktion();
}

// The scene function 400 with twelve switching outputs, two side records each (401 to 424), as the
// model writes it for a new panel; the display processor's scene builder requires it.
std::string TCompilerFixture::SzenenFunktion()
{
    std::string s = Satz(400, 6385, 1, 401);
    for (int h = 401; h <= 424; ++h)
        s += (h - 401) % 2 == 0 ? Satz(h, 2, 400, h + 1, {0, 0, 0, 1}) : Satz(h, 2, 400, h < 424 ? h + 1 : 0);
    return s;
}

// The call system 71, the panel's call-text variables 72..76 (functions 5, 6, 7, 8, 10), which the
// call block requires, the controller status variable 77 (function 11) of the general block, and
// the temperature measurement with its timers and variables.
std::string TCompilerFixture::Rufsystem()
{
    std::string s = Satz(71, 6340, 1);
    int h = 72;
    for (int nFunktion : {5, 6, 7, 8, 10, 11})
        s += Satz(h++, 902, 1, 0, {0, 0, 0, nFunktion});
    // The room temperature measurement 95 with the panel's measurement timers 96, 97 (functions 16,
    // 17) and variables 98..102 (functions 0 to 4), which the temperature block requires.
    s += Satz(95, 6336, 1);
    for (int nFunktion : {16, 17})
        s += Satz(80 + nFunktion, 901, 1, 0, {0, 0, 0, nFunktion, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4});
    for (int nFunktion = 0; nFunktion <= 4; ++nFunktion)
        s += Satz(98 + nFunktion, 902, 1, 0, {0, 0, 0, nFunktion});
    // The light-scene delay timer 103 (function 18) and status variable 104 (function 9).
    s += Satz(103, 901, 1, 0, {0, 0, 0, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4});
    s += Satz(104, 902, 1, 0, {0, 0, 0, 9});
    return s;
}

std::string TCompilerFixture::TasterSpeicher(int nOwner, int nErster, int nTimer)
{
    // The variables 0..3 and timers 0..9 of a push-button module: variable 3 has the function 0x108,
    // timer 9 the function 8 (the general key parameters take them).
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += Satz(nErster + i, 902, nOwner, 0, {0, 0, 0, i == 3 ? 0x108 : 1});
    for (int i = 0; i < nTimer; ++i)
        s += Satz(nErster + 4 + i, 901, nOwner, 0,
                  {0, 0, 0, i == nTimer - 1 ? 8 : 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4});
    return s;
}

// An extern push-button module with its actuation record (handle + 100).
std::string TCompilerFixture::ExternTaster(int nHandle, int nParam1)
{
    using F = TCompilerFixture;
    return F::Satz(nHandle, 6353, 0, 0, {nParam1, 0, 1, 300, 0, 4}) + F::Satz(nHandle + 100, 6355, nHandle) +
           TasterSpeicher(nHandle, 10000 + 20 * nHandle) +
           Satz(nHandle + 200, 900, nHandle, 0, {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}); // start register
}

NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* TCompilerFixture::Datensaetze(const std::string& sText)
{
    TMemoryStream Strom;
    if (!sText.empty())
        Strom.Write(sText.data(), static_cast<int>(sText.size()));
    pDaten = std::make_unique<NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>>(&Strom);
    return pDaten.get();
}

std::unique_ptr<KavCompiler::TCompiler> TCompilerFixture::NeuerCompiler(const std::string& sText)
{
    return std::make_unique<KavCompiler::TCompiler>(pZiel.get(), Datensaetze(sText), nullptr, &Associations,
                                                    &ImageStream, nRamSizeObjectFlags, nRamSizeRegisterFlags,
                                                    &Zeichensatz, &NewData, pSimulation.get());
}

bool TCompilerFixture::Kompilieren(const std::string& sText)
{
    return KavCompiler::_KavCompiler(pZiel.get(), Datensaetze(sText), nullptr, &Associations, &ImageStream,
                                     nRamSizeObjectFlags, nRamSizeRegisterFlags, &Zeichensatz, &NewData,
                                     pSimulation.get());
}

AnsiString TCompilerFixture::Profil(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault)
{
    Ets2::TEts2Profil Datei(Einstellungen.sPluginFolder, Einstellungen.sModulName);
    return Datei.Read(sSection, sKey, sDefault);
}

void TCompilerFixture::SetProfil(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sValue)
{
    Ets2::TEts2Profil Datei(Einstellungen.sPluginFolder, Einstellungen.sModulName);
    Datei.Write(sSection, sKey, sValue);
}

void TCompilerFixture::SchreibeDatei(const std::string& sName, const std::string& sInhalt)
{
    std::string sNativ = sName;
    for (char& c : sNativ)
        if (c == '\\')
            c = '/';
    const std::filesystem::path Pfad = m_WorkDir / sNativ;
    std::filesystem::create_directories(Pfad.parent_path());
    std::ofstream(Pfad, std::ios::binary) << sInhalt;
}

std::string TCompilerFixture::LiesDatei(const std::string& sName) const
{
    std::ifstream f(m_WorkDir / sName, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool TCompilerFixture::DateiDa(const std::string& sName) const
{
    return std::filesystem::exists(m_WorkDir / sName);
}

std::string TCompilerFixture::Text(TMemoryStream* pStream)
{
    const auto* p = static_cast<const char*>(pStream->Memory());
    return std::string(p, p + pStream->Size());
}

} // namespace KavCompilerTest
