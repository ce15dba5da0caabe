// The panel's target-system object: construction without bus traffic, the wanted module drivers of
// the profile, the read-out module-driver table and the four arms of its error reporting.
#include "TKavZielsystem.h"

#include "DetailMessageBox.h"
#include "E_ErrorStr.h"
#include "EZielsystem.h"
#include "Messages.h"
#include "Paths.h"
#include "RecEts2Einstellungen.h"
#include "TEts2BusInterface.h"
#include "TEts2Cdi.h"
#include "TEts2Datenbank.h"
#include "TEts2Fortschritt.h"
#include "TEts2Profil.h"
#include "TEts2Server.h"
#include "TScriptedDialogsGTest.h"
#include "TZielsystem.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using KavZielsystem::TKavZielsystem;

// Counts every call that would reach the bus.
class TZaehlenderBus : public Ets2::TEts2BusOhneVerbindung
{
public:
    // Each override runs the base class call first and hands its result to Zaehle, so the caller
    // gets the unconnected bus's own answer and the count is a pure side effect.
    std::int16_t StartComm() override { return Zaehle(TEts2BusOhneVerbindung::StartComm()); }
    std::int16_t SetAddress(std::uint16_t a, std::uint16_t b) override
    {
        return Zaehle(TEts2BusOhneVerbindung::SetAddress(a, b));
    }
    std::int16_t ReadUserMemBlock(std::uint32_t a, std::uint32_t b, std::vector<std::uint8_t>& d) override
    {
        return Zaehle(TEts2BusOhneVerbindung::ReadUserMemBlock(a, b, d));
    }
    std::int16_t ReadMemBlock(std::uint16_t a, std::uint16_t b, std::vector<std::uint8_t>& d) override
    {
        return Zaehle(TEts2BusOhneVerbindung::ReadMemBlock(a, b, d));
    }
    // Atomic because the server that holds this bus runs on ServerThread while the test body reads
    // the count.
    std::atomic<int> nAufrufe{0};

private:
    std::int16_t Zaehle(std::int16_t r)
    {
        ++nAufrufe;
        return r;
    }
};

// Runs a real server on its own thread and a client link on the test thread, both working in a
// fresh temporary folder.
class TKavZielsystemTest : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        std::string sVorlage = (std::filesystem::temp_directory_path() / "kavziel-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer and the
        // folder name is valid only after this call.
        ASSERT_NE(mkdtemp(sVorlage.data()), nullptr);
        m_Ordner = sVorlage;
        Einstellungen.sWorkFolder = SystemPath(m_Ordner.string());
        Einstellungen.Complete();
        pDb = std::make_unique<Ets2::TEts2Datenbank>(m_Ordner / "ets2.db");
        // The server is built, pumped and destroyed on this one thread. It holds references to
        // fixture members, so the thread must be joined before they go away.
        ServerThread = std::thread([this] {
            Ets2::TEts2Server Server(*pDb, Einstellungen, Meter, Bus);
            // Publishing the handle releases the wait in SetUp, which must not create the link
            // before the server has its window.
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
        // Pumps this thread's messages while the link comes up, and gives up after 5000 rounds of
        // at least 1 ms each, about five seconds or more.
        for (int i = 0; i < 5000 && !pLink->IsInOrder(); ++i)
        {
            ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(pLink->IsInOrder());
    }
    void TearDown() override
    {
        // The link goes first, while the server still processes messages; only then is the loop
        // told to stop.
        pLink.reset();
        bStop = true;
        // SetUp can abort at mkdtemp before a thread exists, and joining a thread that was not
        // started would throw.
        if (ServerThread.joinable())
            ServerThread.join();
        std::error_code ec;
        std::filesystem::remove_all(m_Ordner, ec);
    }
    void SetProfil(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sWert)
    {
        Ets2::TEts2Profil(Einstellungen.sPluginFolder, Einstellungen.sModulName).Write(sSection, sKey, sWert);
    }
    // Returns an empty string if the log does not exist. Binary mode leaves line ends untouched,
    // so a search for "\n" is exact.
    std::string Log() const
    {
        std::ifstream f(m_Ordner / "Zielsystem.log", std::ios::binary);
        std::ostringstream s;
        s << f.rdbuf();
        return s.str();
    }

    std::filesystem::path m_Ordner;
    Ets2::RecEts2Einstellungen Einstellungen;
    std::unique_ptr<Ets2::TEts2Datenbank> pDb;
    Ets2::TEts2Fortschritt Meter;
    TZaehlenderBus Bus;
    std::thread ServerThread;
    std::atomic<HWND> hServer{nullptr};
    std::atomic<bool> bStop{false};
    std::unique_ptr<EtsBridge::TEts2Cdi> pLink;
};

TEST_F(TKavZielsystemTest, GebautUndGeloeschtOhneBusverkehr)
{
    {
        // The inner scope destroys this object before the bus count is checked, so its destructor
        // is covered as well.
        TKavZielsystem Ziel(pLink.get(), nullptr, false);
        Ziel.SetNewPhysAddr(0x1105);
        Ziel.SetMode(6);
        EXPECT_EQ(Ziel.GetNewPhysAddr(), 0x1105);
        EXPECT_EQ(Ziel.GetMode(), 6);
        EXPECT_EQ(Ziel.pEts2Cdi, pLink.get());
        EXPECT_EQ(Ziel.pKonfigTabelle, nullptr);
        EXPECT_EQ(Ziel.dwRBGProjektId, 0u);
        EXPECT_FALSE(Ziel.bUniqueIdsGelesen);
        EXPECT_TRUE(Ziel.pZielsystem->pDescription->Size() == 0);
        EXPECT_EQ(Ziel.SollFirmwareKey().str(), "System.Soll.wFirmware0");
    }
    TKavZielsystem Ziel8263(pLink.get(), nullptr, true);
    EXPECT_EQ(Ziel8263.SollFirmwareKey().str(), "System8263.Soll.wFirmware0");
    EXPECT_EQ(Ziel8263.SollModulTreiberSection().str(), "SollModulTreiberDescriptor8263");
    // The counter is not reset after SetUp, so establishing the link must not have reached the bus
    // either.
    EXPECT_EQ(Bus.nAufrufe, 0);
}

TEST_F(TKavZielsystemTest, SollDescriptoren)
{
    TKavZielsystem Ziel(pLink.get(), nullptr, false);
    Ziel.SetSollModulTreiberDescriptorAnzahl(3);
    EXPECT_EQ(Ziel.GetSollModulTreiberDescriptorAnzahl(), 3);
    SetProfil("SollModulTreiberDescriptor", "0", "0x43 0x1  0x5  0x8C80");
    // The same four numbers as entry 0 in decimal (67 = 0x43, 35968 = 0x8C80). Without the 0x
    // prefix the entry is rejected: an empty descriptor comes back and sText quotes the text.
    SetProfil("SollModulTreiberDescriptor", "1", "67 1 5 35968");
    // Too wide for the 16-bit module type: 0x5A678 keeps its low 16 bits, 0xA678, and is not an
    // error.
    SetProfil("SollModulTreiberDescriptor", "2", "0x5A678 0x0 0x0 0x0");
    const auto d = Ziel.GetSollModulTreiberDescriptor(0);
    EXPECT_EQ(d, (KavZielsystem::tagModulTreiberDescriptor{0x43, 1, 5, 0x8C80}));
    EXPECT_EQ(Ziel.GetSollModulTreiberDescriptor(1), KavZielsystem::tagModulTreiberDescriptor{});
    EXPECT_EQ(Ziel.sText.str(), "sscanf-ERROR - '67 1 5 35968'");
    EXPECT_EQ(Ziel.GetSollModulTreiberDescriptor(2).wModulTyp, 0xA678);
    // Index 7 has no profile entry. The wanted table answers with an empty descriptor and a
    // message in sText, whereas the read-out table throws for a bad index.
    EXPECT_EQ(Ziel.GetSollModulTreiberDescriptor(7), KavZielsystem::tagModulTreiberDescriptor{});
    EXPECT_EQ(Ziel.sText.str(), Ansi("ERROR - keine Daten für Modul #7").str());
}

TEST_F(TKavZielsystemTest, IstTabelleUndIndexUeberDerAnzahl)
{
    TKavZielsystem Ziel(pLink.get(), nullptr, false);
    EXPECT_EQ(Ziel.GetModulTreiberDescriptorAnzahl(), 0);
    Ziel.pModulTreiberTabelle = std::make_unique<std::uint8_t[]>(8);
    // A little-endian count word (1), then one six-byte entry: type word 0x0043, the bytes 1 and
    // 7, and the word 0x8C80 stored as 0x80, 0x8C.
    const std::uint8_t aTabelle[8] = {1, 0, 0x43, 0, 0x01, 0x07, 0x80, 0x8C};
    std::copy(std::begin(aTabelle), std::end(aTabelle), Ziel.pModulTreiberTabelle.get());
    EXPECT_EQ(Ziel.GetModulTreiberDescriptor(0), (KavZielsystem::tagModulTreiberDescriptor{0x43, 1, 7, 0x8C80}));
    try
    {
        // With one entry, index 1 equals the count and is the first invalid one. FAIL catches the
        // case where nothing is thrown.
        Ziel.GetModulTreiberDescriptor(1);
        FAIL();
    }
    catch (const KavUlvoZielsystem::EZielsystem& e)
    {
        EXPECT_EQ(e.sDetail.str(), "wNr >= wModulTreiberAnzahl\nwNr = 1\nwModulTreiberAnzahl = 1");
        EXPECT_EQ(e.sFunktion.str(), "TKavZielsystem::GetModulTreiberDescriptor");
    }
}

// One kind of exception together with the log line and message box it must produce.
struct RecArm
{
    const char* sName;
    std::function<void()> fnWerfen;
    const char* sLog;     // the log line's text after the stamp
    const char* sKopf;    // heading of the box
    const char* sTitel;
    unsigned nIcon;
};

TEST_F(TKavZielsystemTest, VierArme)
{
    SetProfil("Zielsystem", "Log", "1");
    TKavZielsystem Ziel(pLink.get(), nullptr, false);
    // The last row throws a type that ends in the catch-all arm, so its own text "x" shows up in
    // neither log nor box.
    const RecArm aArme[] = {
        {"Abbruch", [] { throw KavUlvoZielsystem::EBenutzerAbbruch("Benutzer-Abbruch"); },
         "Benutzer-Abbruch: Benutzer-Abbruch", "Benutzer-Abbruch", "Kav", 0},
        {"EZielsystem",
         [] { throw KavUlvoZielsystem::EZielsystem("Zielsystem", "Error", "D", "ZielsystemKav", 12,
                                                   "TKavZielsystem::Auslesen"); },
         "EZielsystem: Detail=\"D\", File=\"ZielsystemKav\", Zeile=#12, Funkt=TKavZielsystem::Auslesen", "Error",
         "Zielsystem", 16},
        {"Exception", [] { throw Exception("kaputt"); }, "kaputt", "Exception", "Kav", 0},
        {"Sonstiges", [] { throw KavZielsystem::E_ErrorStr("x"); }, "nicht spezifizierter Abbruch",
         "nicht spezifizierter Abbruch", "Kav", 0},
    };
    for (const RecArm& a : aArme)
    {
        // The answer must be queued before the call, because the box opens inside
        // MitFehlerbericht.
        Dialogs->Expect(IDOK, a.sTitel, a.sKopf);
        // The callback's return true is not reached, so the false result comes from the error
        // handling.
        EXPECT_FALSE(Ziel.MitFehlerbericht([&] {
            a.fnWerfen();
            return true;
        })) << a.sName;
        const auto Shown = Dialogs->Shown();
        ASSERT_FALSE(Shown.empty());
        // The mask keeps only the icon bits of the box flags: 16 is 0x10, and 0 means no icon.
        EXPECT_EQ(Shown.back().nFlags & 0xF0u, a.nIcon) << a.sName;
        // The leading ": " and the trailing line end pin the whole text after the stamp, so extra
        // words on either side would fail.
        EXPECT_NE(Log().find(std::string(": ") + a.sLog + "\n"), std::string::npos) << a.sName;
    }
    // Without an exception the callback's own result is passed through.
    EXPECT_TRUE(Ziel.MitFehlerbericht([] { return true; }));
}

} // namespace
