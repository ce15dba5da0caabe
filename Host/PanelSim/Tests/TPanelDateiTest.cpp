// The panel's state file: the golden file of a new panel, a round trip of every field, the refusal
// of malformed files (naming the line, changing nothing) and a file changed by another process.
#include "EPanelSim.h"
#include "PanelSimTestHilfen.h"
#include "TClock.h"
#include "TPanelDatei.h"
#include "TEts2Kommandozeile.h"
#include "TPanelKommandozeile.h"
#include "TPanelSimBus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace PanelSim;
using namespace PanelSimTest;

namespace
{

std::string Golden()
{
    return Lesen(std::string(KAV_TEST_DATA_DIR) + "/neues-panel.txt");
}

TEST(PanelDatei, NewPanelIsTheGoldenFile)
{
    TTestOrdner ordner;
    const std::string sDatei = ordner.File("p.txt");
    TPanelSimBus::NeuesPanel(TNativePath(sDatei), TPanelSimBus::HerstellerAusModul("317_ID"), 0x1105);
    EXPECT_EQ(Lesen(sDatei), Golden());
    const RecPanelZustand z = TPanelDatei::Laden(TNativePath(sDatei));
    EXPECT_EQ(z.PhysAddr(), 0x1105);
    EXPECT_EQ(z.Hersteller(), 0x3D);
    EXPECT_EQ(z.Koppler().At(0x116), 0x01);
    EXPECT_EQ(z.wFirmwareId, 0xFFFF);
    EXPECT_THROW(TPanelSimBus::NeuesPanel(TNativePath(sDatei), 0x3D, 0x1105), EPanelSim) << "an existing file is not replaced";
    EXPECT_EQ(Lesen(sDatei), Golden());
    // Nor a link that names nothing: it was replaced by a file, the link lost.
    const std::string sLink = ordner.File("link.txt");
    std::filesystem::create_symlink("nirgends/p.txt", sLink);
    try
    {
        TPanelSimBus::NeuesPanel(TNativePath(sLink), 0x3D, 0x1105);
        ADD_FAILURE() << "accepted";
    }
    catch (const EPanelSim& e)
    {
        EXPECT_EQ(std::string(e.Message.c_str()), "panel file '" + sLink + "' exists already (a link to nothing)");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(sLink));
}

// The file is read by its name as given: a folder whose name Windows-1252 cannot write is no bar.
TEST(PanelDatei, APanelFileInAFolderBeyondWindows1252IsRead)
{
    TTestOrdner ordner;
    std::filesystem::create_directory(ordner.File("日本"));
    const TNativePath sDatei(ordner.File("日本/p.txt"));
    TPanelSimBus::NeuesPanel(sDatei, 0x3D, 0x1105);
    EXPECT_EQ(TPanelDatei::Laden(sDatei).PhysAddr(), 0x1105);
}

TEST(PanelDatei, EveryFieldSurvivesTheRoundTrip)
{
    RecPanelZustand z = RecPanelZustand::Neu(0x2C);
    z.SetPhysAddr(0xF0A3);
    z.wMaske = 0x0701;
    z.wBootloaderId = 0x0104;
    z.wHardwareId = 0x0202;
    z.wFirmwareId = 0x1234;
    z.bProgMode = false;
    z.bAnwendung = false;
    z.bVerbunden = true;
    z.wGeraet = 1;
    z.eSpeicher = 2;
    z.bFenster = true;
    z.dwFensterStart = 0x10200;
    z.dwFensterGroesse = 0x100;
    z.antwort = {0xAA, 0x44};
    z.qwAntwortBereitUs = 123456789012ULL;
    z.bWatchdogS = 255;
    z.qwLetzterBefehlUs = 42;
    z.qwZeitUs = 99;
    z.zaehler = {10, 2, 300, 4000, 5, {{"D", 3}, {"ReadUserMemBlock", 2}}, 6, 70, 800};
    z.vFehler = {{TEnumFehlerArt::Badsum, "D", 4, false, true, 17, true}, {TEnumFehlerArt::Linklost, "telegram", 9, true}};
    for (RecSpeicher& m : z.speicher)
    {
        m.ab.front() = 0x01;
        m.ab.back() = 0x00;
    }
    const std::string sText = TPanelDatei::Text(z);
    const RecPanelZustand r = TPanelDatei::AusText(sText, "x");
    EXPECT_EQ(TPanelDatei::Text(r), sText);
    EXPECT_EQ(r.PhysAddr(), 0xF0A3);
    EXPECT_EQ(r.zaehler, z.zaehler);
    EXPECT_EQ(r.vFehler, z.vFehler);
    for (std::size_t i = 0; i < z.speicher.size(); ++i)
        EXPECT_EQ(r.speicher[i].ab, z.speicher[i].ab) << z.speicher[i].pszName;
    EXPECT_NE(sText.find("PhysAddr=15.0.163\r\n"), std::string::npos);
    EXPECT_NE(sText.find("Fenster=0x010200 0x000100\r\n"), std::string::npos);
    EXPECT_NE(sText.find("badsum D 4 once done 17 pending\r\n"), std::string::npos);
    EXPECT_NE(sText.find("<Device1Flash>\r\n10000: 01 FF"), std::string::npos);
    EXPECT_NE(sText.find("1DDE0: FF FF"), std::string::npos) << "the row of the last byte";

    // LF alone is read as well.
    std::string sLf;
    for (char c : sText)
        if (c != '\r')
            sLf += c;
    EXPECT_EQ(TPanelDatei::Text(TPanelDatei::AusText(sLf, "x")), sText);
}

TEST(PanelDatei, PhysicalAddressKeyWinsOverTheCouplerRow)
{
    std::string s = Golden();
    s.replace(s.find("PhysAddr=1.1.5"), 14, "PhysAddr=1.1.6");
    EXPECT_EQ(TPanelDatei::AusText(s, "x").PhysAddr(), 0x1106);
}

// One row: a change of the golden file and the refusal it must give.
struct RecKaputt
{
    const char* pszName;
    const char* pszAlt;   // replaced in the golden file ("" appends)
    const char* pszNeu;
    const char* pszMeldung;
};

void PrintTo(const RecKaputt& k, std::ostream* os)
{
    *os << k.pszName;
}

class PanelDateiKaputt : public ::testing::TestWithParam<RecKaputt>
{
};

TEST_P(PanelDateiKaputt, IsRefusedNamingTheLine)
{
    const RecKaputt& k = GetParam();
    std::string s = Golden();
    if (*k.pszAlt)
    {
        const std::size_t n = s.find(k.pszAlt);
        ASSERT_NE(n, std::string::npos);
        s.replace(n, std::string(k.pszAlt).size(), k.pszNeu);
    }
    else
        s += k.pszNeu;
    try
    {
        TPanelDatei::AusText(s, "p.txt");
        FAIL() << "accepted";
    }
    catch (const EPanelSim& e)
    {
        EXPECT_EQ(std::string(e.Message.c_str()), std::string("panel file 'p.txt', ") + k.pszMeldung);
    }
}

const RecKaputt aKaputt[] = {
    {"ValueNotHexadecimal", "Maske=0x0012", "Maske=0x00G2", "line 4: Maske='0x00G2' is not a hexadecimal number"},
    {"ValueTooLarge", "Maske=0x0012", "Maske=0x10000", "line 4: Maske='0x10000' is not a hexadecimal number"},
    {"BadAddress", "PhysAddr=1.1.5", "PhysAddr=16.1.5", "line 2: PhysAddr='16.1.5' is not an address A.L.D (0..15.0..15.0..255)"},
    {"UnknownKey", "ProgMode=1", "Farbe=rot", "line 8: unknown key 'Farbe' in <Panel>"},
    {"MissingKey", "ProgMode=1\r\n", "", "line 18: <Panel> lacks the key ProgMode"},
    {"KeyTwice", "ProgMode=1", "ProgMode=1\r\nProgMode=0", "line 9: key ProgMode given twice"},
    {"UnknownSection", "<Device1Eeprom>\r\n</Device1Eeprom>", "<Device2Eeprom>\r\n</Device2Eeprom>",
     "line 41: unknown section <Device2Eeprom>"},
    {"UnclosedSection", "</Device1Eeprom>\r\n", "", "line 41: section <Device1Eeprom> is not closed"},
    {"RowNotAligned", "00100:", "00101:", "line 33: row 00101 is no 32-byte row of <Koppler>"},
    {"RowOutsideItsMemory", "<Device0Eeprom>\r\n",
     "<Device0Eeprom>\r\n01000: FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF\r\n",
     "line 38: row 01000 is no 32-byte row of <Device0Eeprom>"},
    {"ShortRow", " 05 FF FF FF FF FF FF FF\r\n", " 05 FF FF FF FF FF FF\r\n",
     "line 33: expected a row \"AAAAA:\" and 32 hexadecimal bytes, found '00100: FF FF FF FF 3D FF FF FF FF FF 00 FF FF "
     "FF...'"},
    {"BadFault", "<Fehler>\r\n", "<Fehler>\r\ntimeout D 0 once\r\n", "line 31: k '0' is no number from 1"},
    {"UnknownFault", "<Fehler>\r\n", "<Fehler>\r\nflood D 1 once\r\n",
     "line 31: unknown fault 'flood' (timeout, busy, corrupt, badsum, reset, linklost)"},
    {"TextOutsideSections", "", "hallo\r\n", "line 43: expected a section line such as <Panel>, found 'hallo'"},
};

INSTANTIATE_TEST_SUITE_P(Datei, PanelDateiKaputt, ::testing::ValuesIn(aKaputt),
                         [](const ::testing::TestParamInfo<RecKaputt>& i) { return std::string(i.param.pszName); });

// Mended: a fault line's refusal quoted the refused word as it stood: a byte FF reached a UTF-8
// console as "ÿ", a NUL cut the message there, a word of 4,000 bytes was printed whole. Each is
// quoted as the file's other refusals quote: short, every byte that is no printable ASCII as \xNN.
struct RecFehlerWort
{
    const char* pszName;
    std::string sZeile;   // the fault line in <Fehler>
    std::string sMeldung; // after "line 31: "
};

void PrintTo(const RecFehlerWort& r, std::ostream* os)
{
    *os << r.pszName;
}

class PanelDateiFehlerWort : public ::testing::TestWithParam<RecFehlerWort>
{
};

TEST_P(PanelDateiFehlerWort, IsQuotedAsAnExcerpt)
{
    std::string s = Golden();
    s.replace(s.find("<Fehler>\r\n"), 10, "<Fehler>\r\n" + GetParam().sZeile + "\r\n");
    try
    {
        TPanelDatei::AusText(s, "p.txt");
        FAIL() << "accepted";
    }
    catch (const EPanelSim& e)
    {
        EXPECT_EQ(e.Message.str(), "panel file 'p.txt', line 31: " + GetParam().sMeldung);
    }
}

const RecFehlerWort aFehlerWoerter[] = {
    {"ByteFFAsTheKind", "\xFF D 1 once", "unknown fault '\\xFF' (timeout, busy, corrupt, badsum, reset, linklost)"},
    {"NulInK", std::string("timeout D 1\0" "2 once", 18), "k '1\\x002' is no number from 1"},
    {"WordOf4000BytesForOnce", "timeout D 1 " + std::string(4000, 'x'),
     "'" + std::string(48, 'x') + "...' is neither once nor always"},
    {"ByteFFAfterTheFault", "timeout D 1 once \xFF", "unexpected '\\xFF'"},
};

INSTANTIATE_TEST_SUITE_P(Datei, PanelDateiFehlerWort, ::testing::ValuesIn(aFehlerWoerter),
                         [](const ::testing::TestParamInfo<RecFehlerWort>& i) { return std::string(i.param.pszName); });

// A file that another process changed is read before the next call; a malformed one is left as it
// is, and the call answers as without bus interface.
TEST(PanelDatei, BusReadsChangesOfOthersAndLeavesAMalformedFileAlone)
{
    TTestClock clock;
    TTestOrdner ordner;
    const std::string sDatei = ordner.File("p.txt");
    TPanelSimBus::NeuesPanel(TNativePath(sDatei), 0x3D, 0x1105);
    TPanelSimBus bus(TNativePath(sDatei), 0x3D);
    std::vector<std::string> vLog;
    bus.SetLogSink([&](const AnsiString& s) { vLog.push_back(s.c_str()); });
    ASSERT_EQ(bus.SetAddress(1, 0x1105), 0);
    ASSERT_EQ(bus.StartComm(), 0);
    EXPECT_NE(Lesen(sDatei).find("Aufruf.StartComm=1\r\n"), std::string::npos) << "saved after the call";

    // Another process moves the panel to 1.1.6.
    {
        TPanelSimBus anderer(TNativePath(sDatei), 0x3D);
        anderer.Aendern([](RecPanelZustand& z) { z.SetPhysAddr(0x1106); });
    }
    EXPECT_EQ(bus.StartComm(), TPanelSimBus::nLibUnquittiert) << "1.1.5 is gone";
    ASSERT_EQ(bus.SetAddress(1, 0x1106), 0);
    EXPECT_EQ(bus.StartComm(), 0);

    std::string s = Lesen(sDatei);
    s.replace(s.find("Maske=0x0012"), 12, "Maske=zwoelf");
    Schreiben(sDatei, s);
    EXPECT_EQ(bus.StartComm(), TPanelSimBus::nLibLeitungWeg);
    std::vector<std::uint8_t> d;
    EXPECT_EQ(bus.ReadMemBlock(0x104, 0x104, d), TPanelSimBus::nLibLeitungWeg);
    EXPECT_EQ(Lesen(sDatei), s) << "left as it is";
    ASSERT_FALSE(vLog.empty());
    EXPECT_EQ(vLog.back(), "simulated panel: panel file '" + sDatei
                               + "', line 4: Maske='zwoelf' is not a hexadecimal number; the call is answered as "
                                 "without bus interface");
    EXPECT_THROW(TPanelSimBus(TNativePath(sDatei), 0x3D), EPanelSim);
}

// Mended: a call whose state could not be saved answered success and went on in memory, so that a
// download onto a full disk answered 1 while the panel held nothing. A panel that cannot keep what
// it received fails the call as without bus interface and is what its file holds. The failure (here
// a folder where the temporary file goes) is reported once for a run of failing calls; after a
// save that succeeds, a new failure is reported again.
TEST(PanelDatei, AFileThatCannotBeWrittenFailsTheCallAndIsReportedOnce)
{
    TTestClock clock;
    TTestOrdner ordner;
    const std::string sDatei = ordner.File("p.txt");
    TPanelSimBus::NeuesPanel(TNativePath(sDatei), 0x3D, 0x1105);
    TPanelSimBus bus(TNativePath(sDatei), 0x3D);
    std::vector<std::string> vLog;
    bus.SetLogSink([&](const AnsiString& s) { vLog.push_back(s.c_str()); });
    ASSERT_EQ(bus.SetAddress(1, 0x1105), 0);
    ASSERT_EQ(bus.StartComm(), 0);
    const std::string sSperre = sDatei + ".tmp" + std::to_string(::getpid());
    // A folder that is not empty: the failed save's clean-up cannot remove it.
    auto Sperren = [&] {
        ASSERT_TRUE(std::filesystem::create_directory(sSperre));
        Schreiben(sSperre + "/x", "x");
    };
    std::vector<std::uint8_t> d;

    const std::string sVorher = Lesen(sDatei);
    ASSERT_NO_FATAL_FAILURE(Sperren());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(bus.WriteMemBlock(0x150, 0x150, {0x42}, {0xFF}), TPanelSimBus::nLibLeitungWeg) << i;
    const std::vector<std::string> vEinmal = {"simulated panel: panel file '" + sDatei +
                                              "' cannot be written: Is a directory; the panel keeps nothing of the "
                                              "call, which fails as without bus interface"};
    EXPECT_EQ(vLog, vEinmal);
    EXPECT_EQ(Lesen(sDatei), sVorher) << "the file stays as it was";
    EXPECT_EQ(bus.GetZustand().Koppler().At(0x150), 0xFF) << "the panel holds what its file holds";

    std::filesystem::remove_all(sSperre);
    EXPECT_EQ(bus.ReadMemBlock(0x104, 0x104, d), 0);
    EXPECT_NE(Lesen(sDatei).find("Aufruf.ReadMemBlock=1\r\n"), std::string::npos) << "the failed calls were not kept";
    ASSERT_NO_FATAL_FAILURE(Sperren());
    EXPECT_EQ(bus.ReadMemBlock(0x104, 0x104, d), TPanelSimBus::nLibLeitungWeg);
    EXPECT_EQ(vLog.size(), 2u);
    std::filesystem::remove_all(sSperre);
}

// The same on a file system that is full: a file size limit of this process (RLIMIT_FSIZE, which
// needs no privileges) makes every write of the state file fail as a full disk does, without
// filling a real one; the test process gets the limit back afterwards.
TEST(PanelDatei, ADownloadOntoAFullFileSystemFails)
{
    TTestClock clock;
    TTestOrdner ordner;
    const std::string sDatei = ordner.File("p.txt");
    TPanelSimBus::NeuesPanel(TNativePath(sDatei), 0x3D, 0x1105);
    TPanelSimBus bus(TNativePath(sDatei), 0x3D);
    bus.SetLogSink([](const AnsiString&) {});
    ASSERT_EQ(bus.SetAddress(1, 0x1105), 0);
    const std::string sVorher = Lesen(sDatei);
    rlimit alt{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &alt), 0);
    const auto sigAlt = std::signal(SIGXFSZ, SIG_IGN);
    rlimit voll = alt;
    voll.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &voll), 0);
    const std::int16_t nStart = bus.StartComm();
    const std::int16_t nSchreiben = bus.WriteMemBlock(0x150, 0x150, {0x42}, {0xFF});
    ::setrlimit(RLIMIT_FSIZE, &alt);
    std::signal(SIGXFSZ, sigAlt);
    EXPECT_EQ(nStart, TPanelSimBus::nLibLeitungWeg);
    EXPECT_EQ(nSchreiben, TPanelSimBus::nLibLeitungWeg);
    EXPECT_EQ(Lesen(sDatei), sVorher);
    for (const auto& e : std::filesystem::directory_iterator(ordner.File("")))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// Mended: a save cut short (a kill, a file-size limit) left its new file "FILE.tmp<pid>" beside the
// panel file for good. The next save removes those of processes that are gone, and nothing else: not
// a live process's, not another file's or another name's, and never what a link of that form reaches.
TEST(PanelDatei, ASaveRemovesTheNewFilesOfGoneProcessesOnly)
{
    TTestOrdner ordner;
    const std::string sDatei = ordner.File("p.txt");
    TPanelSimBus::NeuesPanel(TNativePath(sDatei), 0x3D, 0x1105);
    // Processes that are gone: two that ran and were reaped.
    std::vector<pid_t> vWeg;
    for (int i = 0; i < 2; ++i)
    {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(0);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
        vWeg.push_back(pid);
    }
    const std::string sWeg = std::to_string(vWeg[0]);
    Schreiben(ordner.File("ziel.txt"), "kept\n");
    const std::vector<std::string> vBleiben = {"p.txt.tmp1", "q.txt.tmp" + sWeg, "p.txt.tmp" + sWeg + "x",
                                               "p.txt.tmp0" + sWeg, "xp.txt.tmp" + sWeg};
    for (const std::string& s : vBleiben)
        Schreiben(ordner.File(s), "other\n");
    Schreiben(ordner.File("p.txt.tmp" + sWeg), "left behind\n");
    const std::string sLink = "p.txt.tmp" + std::to_string(vWeg[1]);
    std::filesystem::create_symlink("ziel.txt", ordner.File(sLink));

    TPanelDatei::Speichern(TNativePath(sDatei), TPanelDatei::Laden(TNativePath(sDatei)));

    EXPECT_FALSE(std::filesystem::exists(ordner.File("p.txt.tmp" + sWeg)));
    for (const std::string& s : vBleiben)
        EXPECT_EQ(Lesen(ordner.File(s)), "other\n") << s;
    EXPECT_TRUE(std::filesystem::is_symlink(ordner.File(sLink)));
    EXPECT_EQ(Lesen(ordner.File("ziel.txt")), "kept\n");
    EXPECT_EQ(Lesen(sDatei), Golden());
}

// Mended: a panel file reached through a symbolic link split in two (the save renamed a new file
// over the link, the real file kept the old state), and its lock was per name, so two names of one
// panel did not exclude each other. The link's target is served, saved and locked; a file with
// hard links is refused, since a save that replaces it would leave its other names behind.
TEST(PanelDatei, APanelFileReachedThroughALinkStaysOneFile)
{
    TTestClock clock;
    TTestOrdner ordner;
    const std::string sDatei = ordner.File("p.txt"), sLink = ordner.File("link.txt"), sHart = ordner.File("hart.txt");
    TPanelSimBus::NeuesPanel(TNativePath(sDatei), 0x3D, 0x1105);
    std::filesystem::create_symlink("p.txt", sLink);
    {
        TPanelSimBus bus(TNativePath(sLink), 0x3D);
        ASSERT_EQ(bus.SetAddress(1, 0x1105), 0);
        ASSERT_EQ(bus.StartComm(), 0);
        ASSERT_EQ(bus.WriteMemBlock(0x150, 0x150, {0x42}, {0xFF}), 0);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(sLink));
    EXPECT_EQ(TPanelDatei::Laden(TNativePath(sDatei)).Koppler().At(0x150), 0x42);
    EXPECT_TRUE(std::filesystem::exists(sDatei + ".lock"));
    EXPECT_FALSE(std::filesystem::exists(sLink + ".lock")) << "one lock for the file, whatever its name";

    std::filesystem::create_hard_link(sDatei, sHart);
    const std::string sVorher = Lesen(sDatei);
    for (const std::string& s : {sDatei, sHart, sLink})
    {
        SCOPED_TRACE(s);
        try
        {
            TPanelSimBus bus(TNativePath(s), 0x3D);
            ADD_FAILURE() << "accepted";
        }
        catch (const EPanelSim& e)
        {
            EXPECT_EQ(std::string(e.Message.c_str()),
                      "panel file '" + s + "' has 2 names (hard links): a save replaces the file, and the other names "
                      "would keep the old state; give a file with one name, or a symbolic link to it");
        }
    }
    EXPECT_EQ(Lesen(sDatei), sVorher);
}

// A save writes only a file it made itself: a link planted at its temporary name (the name is
// foreseeable, it holds the process's id) is not written through, so the file the link names (here
// a stand-in for the project database) stays as it was, and the panel file becomes no link to it.
TEST(PanelDatei, ASaveNeverWritesThroughALinkAtItsTemporaryName)
{
    TTestOrdner ordner;
    const std::string sDatei = ordner.File("p.txt"), sOpfer = ordner.File("ets2.db");
    TPanelSimBus::NeuesPanel(TNativePath(sDatei), 0x3D, 0x1105);
    Schreiben(sOpfer, "database\r\n");
    std::filesystem::create_symlink("ets2.db", sDatei + ".tmp" + std::to_string(::getpid()));
    RecPanelZustand z = TPanelDatei::Laden(TNativePath(sDatei));
    z.SetPhysAddr(0x1106);
    TPanelDatei::Speichern(TNativePath(sDatei), z);
    EXPECT_EQ(Lesen(sOpfer), "database\r\n");
    EXPECT_FALSE(std::filesystem::is_symlink(sDatei));
    EXPECT_EQ(TPanelDatei::Laden(TNativePath(sDatei)).PhysAddr(), 0x1106);
    for (const auto& e : std::filesystem::directory_iterator(ordner.File("")))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// A change that cannot be saved (here the temporary file cannot be made) is not made, and the
// command that asked for it fails with the reason instead of answering success.
TEST(PanelDatei, AFaultThatCannotBeSavedIsNotArmedAndTheCommandFails)
{
    TTestOrdner ordner;
    const std::string sDatei = ordner.File("p.txt");
    TPanelSimBus::NeuesPanel(TNativePath(sDatei), 0x3D, 0x1105);
    const std::string sVorher = Lesen(sDatei);
    const std::string sSperre = sDatei + ".tmp" + std::to_string(::getpid());
    ASSERT_TRUE(std::filesystem::create_directory(sSperre));
    Schreiben(sSperre + "/x", "x");

    TPanelSimBus bus(TNativePath(sDatei), 0x3D);
    EXPECT_THROW(bus.FehlerSetzen(TEnumFehlerArt::Timeout, "A", 1, false), EPanelSim);
    EXPECT_TRUE(bus.GetZustand().vFehler.empty());
    std::ostringstream out, err;
    EXPECT_EQ(TPanelKommandozeile::Run({"fault", sDatei, "timeout", "A", "1"}, out, err), Ets2::TEts2Kommandozeile::nExitFailed);
    EXPECT_EQ(err.str(), "kav-ets2: panel file '" + sDatei + "' cannot be written: Is a directory\n");
    EXPECT_EQ(Lesen(sDatei), sVorher);
    std::filesystem::remove_all(sSperre);
    EXPECT_EQ(TPanelKommandozeile::Run({"fault", sDatei, "timeout", "A", "1"}, out, err), 0);
    EXPECT_EQ(TPanelDatei::Laden(TNativePath(sDatei)).vFehler.size(), 1u);
}

// A file of random bytes: named with what is wrong in one short line; a missing or damaged file
// leaves no lock file behind.
TEST(PanelDatei, ADamagedOrMissingFileIsNamedBrieflyAndLeavesNoLock)
{
    std::string sMuell(3000, '\0');
    std::uint32_t x = 3671;
    for (char& c : sMuell)
    {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    sMuell[0] = '\x8F';
    sMuell[1] = '\x00';
    sMuell[2] = 'A';
    try
    {
        TPanelDatei::AusText(sMuell, "p.txt");
        FAIL() << "accepted";
    }
    catch (const EPanelSim& e)
    {
        const std::string s = e.Message.c_str();
        EXPECT_EQ(s.rfind("panel file 'p.txt', line 1: expected a section line such as <Panel>, found '\\x8F\\x00A", 0), 0u) << s;
        EXPECT_LT(s.size(), 200u) << s;
        EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F; })) << s;
    }

    TTestOrdner ordner;
    const std::string sKaputt = ordner.File("kaputt.txt"), sFehlt = ordner.File("fehlt.txt");
    Schreiben(sKaputt, sMuell);
    std::ostringstream out, err;
    for (const std::string& sDatei : {sKaputt, sFehlt})
    {
        SCOPED_TRACE(sDatei);
        EXPECT_EQ(TPanelKommandozeile::Run({"stats", sDatei}, out, err), Ets2::TEts2Kommandozeile::nExitFailed);
        EXPECT_EQ(TPanelKommandozeile::Run({"fault", sDatei, "clear"}, out, err), Ets2::TEts2Kommandozeile::nExitFailed);
        EXPECT_FALSE(std::filesystem::exists(sDatei + ".lock"));
    }
    EXPECT_EQ(Lesen(sKaputt), sMuell);
}

} // namespace

namespace
{

// Mended: a folder given as the panel file was named "line 1: the file has no section <Panel>", and
// "panel --help" exited 2 asking for the panel file before it showed the usage.
TEST(PanelKommandozeile, HelpAndAFolderAsThePanelFile)
{
    TTestOrdner ordner;
    const std::string sOrdner = ordner.File("ordner");
    std::filesystem::create_directory(sOrdner);
    std::ostringstream out, err;
    EXPECT_EQ(TPanelKommandozeile::Run({"stats", sOrdner}, out, err), Ets2::TEts2Kommandozeile::nExitFailed);
    EXPECT_EQ(err.str(), "kav-ets2: panel file '" + sOrdner + "' is a folder, no panel file\n");
    EXPECT_FALSE(std::filesystem::exists(sOrdner + ".lock"));
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}, {"stats", "--help"}})
    {
        std::ostringstream hOut, hErr;
        EXPECT_EQ(TPanelKommandozeile::Run(args, hOut, hErr), 0) << hErr.str();
        EXPECT_EQ(hOut.str(), TPanelKommandozeile::Usage());
        EXPECT_EQ(hErr.str(), "");
    }
}

} // namespace

namespace
{

// A call that waits for another process's call on the same panel says so once, then goes on.
TEST(PanelDatei, AWaitForAnotherProcessIsSaid)
{
    TTestClock clock;
    TTestOrdner ordner;
    const std::string sDatei = ordner.File("p.txt");
    TPanelSimBus::NeuesPanel(TNativePath(sDatei), 0x3D, 0x1105);
    TPanelSimBus bus(TNativePath(sDatei), 0x3D);
    std::vector<std::string> vLog;
    bus.SetLogSink([&](const AnsiString& s) { vLog.push_back(s.c_str()); });
    ASSERT_EQ(bus.SetAddress(1, 0x1105), 0);
    // Another open of the lock file holds it, as another process's call would, for 100 ms.
    const int fd = ::open((sDatei + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::thread anderer([fd] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::flock(fd, LOCK_UN);
    });
    EXPECT_EQ(bus.StartComm(), 0);
    anderer.join();
    ::close(fd);
    EXPECT_EQ(vLog, (std::vector<std::string>{"simulated panel: panel file '" + sDatei +
                                              "' is in use by another process (a stand-in's or face's call); waiting for it"}));
}

} // namespace
