// Two processes on one panel file: this test downloads bytes into the panel through a bus of its own,
// then "kav-ets2 serve --panel FILE", a second process, answers the read-out's calls over the link
// (TEts2Cdi) with them; "kav-ets2 panel stats FILE", a third, reads the counters meanwhile. Every
// wait is bounded; a child still running when the test ends is killed.
#include "CrossProcessConnection.h"
#include "Ets2Protocol.h"
#include "Messages.h"
#include "PanelSimTestHilfen.h"
#include "TEts2Cdi_Extended1.h"
#include "TPanelSimBus.h"
#include "TTestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace PanelSim;
using namespace PanelSimTest;
namespace P = EtsBridge;

namespace
{

// Milliseconds for one wait, not for a whole test: Ende spends it up to twice, once reading and
// once waiting for the exit.
constexpr int kWarteMs = 20000;

// Polls on the calling thread until fnFertig holds. The condition is tested before the deadline,
// so it is evaluated at least once, even with nMaxMs 0, and a success on the last round still
// counts.
bool PumpenBis(const std::function<bool()>& fnFertig, int nMaxMs = kWarteMs)
{
    const auto tEnde = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMaxMs);
    for (;;)
    {
        // Messages are handled before the condition is tested, so a change they bring is seen in
        // the same round.
        ProcessMessages();
        if (fnFertig())
            return true;
        if (std::chrono::steady_clock::now() > tEnde)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The whole output of a child until it ended, and its exit code (-1 when it did not end in time).
int Ende(TTestProcess& kind, std::string& sAusgabe)
{
    // The pipe is drained before the exit is awaited: a child that fills a pipe nobody reads
    // blocks in its write and would never end.
    kind.ReadToEnd(kWarteMs, ProcessMessages);
    const int nExit = kind.WaitForExit(kWarteMs, ProcessMessages);
    sAusgabe = kind.Output();
    return nExit;
}

// Runs a child whose standard output is read through a pipe; standard error goes to the file sErr.
int Lauf(const std::vector<std::string>& argv, const std::string& sErr, std::string& sAusgabe)
{
    TTestProcess kind(argv, {}, {.bStdoutPipe = true, .sStderrFile = sErr});
    return Ende(kind, sAusgabe);
}

Bytes Befehl(std::initializer_list<std::uint8_t> b)
{
    return Bytes(b);
}

TEST(PanelSimZweiProzesse, ServeAnswersTheReadOutWithTheDownloadedBytes)
{
    TTestOrdner ordner;
    const std::string sDb = ordner.File("ets2.db"), sPanel = ordner.File("panel.txt"), sSocket = ordner.File("s.sock");
    const std::string sWork = ordner.Path().string();
    std::string sAusgabe;
    ASSERT_EQ(Lauf({KAV_ETS2_PROGRAM, "--db", sDb, "init", "Haus"}, ordner.File("init.err"), sAusgabe), 0);
    ASSERT_EQ(Lauf({KAV_ETS2_PROGRAM, "panel", "new", sPanel, "--address", "1.1.5"}, ordner.File("new.err"), sAusgabe), 0)
        << Lesen(ordner.File("new.err"));

    // The download: display processor flash from 0x10000 and its EEPROM at 0x100.
    const Bytes abBild = {'P', 'e', 'r', 't', 'a', 'n', 'o', ' ', '1', '.', '0', 0x11, 0x22, 0x33, 0x44, 0x55, 0x66,
                          0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC};
    {
        // The bus exists only in this block and is gone before the serve process starts on the
        // same file; what the read-out finds has passed through the panel file.
        TPanelSimBus bus(TNativePath(sPanel), 0x3D);
        // Sends a command as a write to 0xFFB00. The end address is inclusive, hence size minus 1:
        // {0xAA, 'A'} covers 0xFFB00 to 0xFFB01. An empty v would put the end before the start.
        auto Cmd = [&](const Bytes& v) {
            return bus.WriteUserMemBlock(0xFFB00, 0xFFB00 + static_cast<std::uint32_t>(v.size()) - 1, v,
                                         Bytes(v.size(), 0xFF));
        };
        ASSERT_EQ(bus.SetAddress(1, 0x1105), 0);
        ASSERT_EQ(bus.StartComm(), 0);
        ASSERT_EQ(Cmd({0xAA, 'A'}), 0);
        ASSERT_EQ(Cmd({0xAA, 'I', 0x00, 0x01}), 0);
        ASSERT_EQ(Cmd({0xAA, 'J', 0x03}), 0);
        ASSERT_EQ(Cmd({0xAA, 'E', 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00}), 0);
        // Written at 0x0000 to 0x0016 (23 bytes, end inclusive), between the commands E and F; the
        // read-out below finds the same bytes from 0x10000.
        ASSERT_EQ(bus.WriteUserMemBlock(0x0000, 0x0000 + 22, abBild, Bytes(23, 0xFF)), 0);
        ASSERT_EQ(Cmd({0xAA, 'F'}), 0);
        // J with 2 comes before each access to the EEPROM, J with 3 before the flash, here and in
        // the read-out.
        ASSERT_EQ(Cmd({0xAA, 'J', 0x02}), 0);
        ASSERT_EQ(bus.WriteUserMemBlock(0x100, 0x102, {0x01, 0x02, 0x03}, Bytes(3, 0xFF)), 0);
        ASSERT_EQ(Cmd({0xAA, 'B'}), 0);
        ASSERT_EQ(bus.StopComm(), 0);
    }

    TTestProcess standIn({KAV_ETS2_PROGRAM, "--db", sDb, "--work-dir", sWork, "--plugin-dir", sWork, "serve", "--socket",
                          sSocket, "--panel", sPanel},
                         {}, {.bStdoutPipe = true, .sStderrFile = ordner.File("serve.err")});
    // The link is made only after this line has come, since before it the socket may not exist
    // yet.
    ASSERT_EQ(standIn.WaitForLine("ready ", kWarteMs, ProcessMessages), "ready " + sSocket) << standIn.Errors();
    ::setenv(KAV_ETS2_SOCKET_ENV, sSocket.c_str(), 1);
    // The variable is set only around this construction, so the constructor has to pick up the
    // socket path; nothing later in this process sees it.
    P::TEts2Cdi_Extended1 link(nullptr, "317_ID");
    ::unsetenv(KAV_ETS2_SOCKET_ENV);
    // An ASSERT, because every call below goes over this link.
    ASSERT_TRUE(PumpenBis([&] { return link.IsInOrder(); })) << standIn.Errors();

    auto Cmd = [&](const Bytes& v) {
        const Bytes mask(v.size(), 0xFF);
        return link.EibWriteUserMemBlock(v.data(), 0xFFB00, 0xFFB00, 0xFFB00 + static_cast<DWORD>(v.size()) - 1,
                                         mask.data());
    };
    // The buffer is made anew with n zeros for each read, so bytes of an earlier read cannot pass
    // for an answer. n must be at least 1, as the end address is inclusive.
    auto ReadUser = [&](DWORD a, DWORD n, Bytes& d) {
        d.assign(n, 0);
        return link.EibReadUserMemBlock(d.data(), a, a, a + n - 1);
    };

    // Identification in communication-image mode: the panel is addressed at 0.
    EXPECT_EQ(link.EibSetAddress(1, 0), 0);
    EXPECT_EQ(link.EibStartComm(), 0);
    WORD wMaske = 0;
    EXPECT_EQ(link.EibGetRomMask(&wMaske), 0);
    EXPECT_EQ(wMaske, 0x0012);
    // Starts at a value other than the expected 0x00, so a call that returns 0 without filling the
    // byte is noticed.
    BYTE b = 0xEE;
    EXPECT_EQ(link.EibReadMemBlock(&b, 0x10A, 0x10A, 0x10A), 0);
    EXPECT_EQ(b, 0x00);
    EXPECT_EQ(Cmd(Befehl({0xAA, 0x43, 0xFF})), 0);
    EXPECT_EQ(Cmd(Befehl({0xAA, 0x40})), 0);
    Bytes d;
    EXPECT_EQ(ReadUser(0xFFD00, 6, d), 0);
    EXPECT_EQ(Hex(d), "01 05 00 01 FF FF");

    // The coupler's address table and the display processor's flash and EEPROM.
    Bytes bcu(0x1FA - 0x116 + 1, 0);
    // 0x116 to 0x1FA inclusive is 229 bytes in one call; only the first four are compared.
    EXPECT_EQ(link.EibReadMemBlock(bcu.data(), 0x116, 0x116, 0x1FA), 0);
    EXPECT_EQ(Hex(Bytes(bcu.begin(), bcu.begin() + 4)), "01 11 05 FF") << "length 1, address 1.1.5";
    EXPECT_EQ(Cmd(Befehl({0xAA, 'A'})), 0);
    EXPECT_EQ(Cmd(Befehl({0xAA, 'I', 0x00, 0x01})), 0);
    EXPECT_EQ(Cmd(Befehl({0xAA, 'J', 0x03})), 0);
    Bytes gelesen;
    // 23 bytes in steps of 11 make three reads: 11 at 0x10000, 11 at 0x1000B and the last 1 at
    // 0x10016.
    for (DWORD a = 0x10000; a < 0x10000 + 23; a += 11)
    {
        const DWORD n = std::min<DWORD>(11, 0x10000 + 23 - a);
        ASSERT_EQ(ReadUser(a, n, d), 0);
        gelesen.insert(gelesen.end(), d.begin(), d.end());
    }
    EXPECT_EQ(gelesen, abBild);
    EXPECT_EQ(Cmd(Befehl({0xAA, 'J', 0x02})), 0);
    EXPECT_EQ(ReadUser(0x100, 4, d), 0);
    // The download wrote only 0x100 to 0x102; the fourth byte shows that 0x103 was left at FF.
    EXPECT_EQ(Hex(d), "01 02 03 FF");
    EXPECT_EQ(Cmd(Befehl({0xAA, 0x43, 0x05})), 0);
    EXPECT_EQ(Cmd(Befehl({0xAA, 'B'})), 0);
    EXPECT_EQ(link.EibStopComm(), 0);

    // A third process reads the counters while the stand-in serves.
    ASSERT_EQ(Lauf({KAV_ETS2_PROGRAM, "panel", "stats", sPanel}, ordner.File("stats.err"), sAusgabe), 0)
        << Lesen(ordner.File("stats.err"));
    // One read at 0xFFD00, three of the flash and one of the EEPROM make 5; a change to the loop's
    // step changes this number. The line breaks on both sides keep 15 or 50 from matching.
    EXPECT_NE(sAusgabe.find("\n  ReadUserMemBlock: 5\n"), std::string::npos) << sAusgabe;
    EXPECT_NE(sAusgabe.find("\n  GetRomMask: 1\n"), std::string::npos) << sAusgabe;
    EXPECT_NE(sAusgabe.find(" s\nbus interface calls: "), std::string::npos) << "the bus time in seconds:\n" << sAusgabe;
    EXPECT_EQ(TPanelSimBus(TNativePath(sPanel), 0x3D).GetZustand().zaehler.Aufrufe("B"), 2u) << "the download's and the read-out's";

    // Ende also drains the pipe, which so far was read only for the ready line.
    standIn.Terminate();
    EXPECT_EQ(Ende(standIn, sAusgabe), 0) << standIn.Errors();
}

TEST(PanelSimZweiProzesse, CommandLineRefusesBadPanelArguments)
{
    TTestOrdner ordner;
    const std::string sPanel = ordner.File("panel.txt");
    std::string sAusgabe;
    struct RecFall
    {
        std::vector<std::string> args;
        int nExit;
        std::string sFehler;   // first line of standard error
    };
    // The cases share one panel file and depend on their order: the first two must leave no file,
    // the third makes it, the fourth fails because of that, and the fault cases need it. Malformed
    // arguments exit with 2, a file that cannot be used with 1.
    const std::vector<RecFall> faelle = {
        {{"panel", "new", sPanel, "--module", "ABC"}, 2,
         "kav-ets2: module name 'ABC' does not begin with a three-digit manufacturer number"},
        {{"panel", "new", sPanel, "--address", "1.1"}, 2, "kav-ets2: --address '1.1' is not of the form 0..15.0..15.0..255"},
        {{"panel", "new", sPanel}, 0, ""},
        {{"panel", "new", sPanel}, 1, "kav-ets2: panel file '" + sPanel + "' exists already"},
        {{"panel", "fault", sPanel, "timeout", "Z", "1"}, 2,
         "kav-ets2: unknown fault trigger 'Z' (telegram or a call kind)"},
        {{"panel", "fault", sPanel, "timeout", "D", "1", "twice"}, 2, "kav-ets2: 'twice' is neither once nor always"},
        {{"panel", "fault", sPanel, "badsum", "D", "2", "always"}, 0, ""},
        {{"panel", "stats", ordner.File("fehlt.txt")}, 1,
         "kav-ets2: panel file '" + ordner.File("fehlt.txt") + "' cannot be opened: No such file or directory"},
    };
    for (const RecFall& f : faelle)
    {
        std::vector<std::string> argv = {KAV_ETS2_PROGRAM};
        argv.insert(argv.end(), f.args.begin(), f.args.end());
        // Every case writes to the same err.txt, so the comparison holds only if each run starts
        // it empty.
        EXPECT_EQ(Lauf(argv, ordner.File("err.txt"), sAusgabe), f.nExit) << f.args[1] << " " << f.args.back();
        const std::string sErr = Lesen(ordner.File("err.txt"));
        // With empty output find gives npos and substr the empty string, which is what the
        // successful cases expect.
        EXPECT_EQ(sErr.substr(0, sErr.find('\n')), f.sFehler);
    }
    // The tags enclose this one entry directly, so the two refused fault commands stored nothing.
    EXPECT_NE(Lesen(sPanel).find("<Fehler>\r\nbadsum D 2 always\r\n</Fehler>"), std::string::npos);
    ASSERT_EQ(Lauf({KAV_ETS2_PROGRAM, "panel", "fault", sPanel, "clear"}, ordner.File("err.txt"), sAusgabe), 0);
    EXPECT_NE(Lesen(sPanel).find("<Fehler>\r\n</Fehler>"), std::string::npos);

    // serve refuses a malformed panel file before it listens.
    std::string s = Lesen(sPanel);
    // 11 is the length of "Anwendung=1"; were it not in the file, replace would throw. No line
    // break is added, so the number in the message below stays right.
    s.replace(s.find("Anwendung=1"), 11, "Anwendung=ja");
    Schreiben(sPanel, s);
    // The database is made first, so that the panel file is what serve fails on.
    ASSERT_EQ(Lauf({KAV_ETS2_PROGRAM, "--db", ordner.File("ets2.db"), "init", "Haus"}, ordner.File("init.err"), sAusgabe), 0);
    // Lauf waits for the child's end; a serve that began to listen would run into the time limit
    // instead of returning 1.
    EXPECT_EQ(Lauf({KAV_ETS2_PROGRAM, "--db", ordner.File("ets2.db"), "serve", "--socket", ordner.File("s.sock"), "--panel",
                    sPanel},
                   ordner.File("err.txt"), sAusgabe),
              1);
    EXPECT_EQ(Lesen(ordner.File("err.txt")),
              "kav-ets2: panel file '" + sPanel + "', line 9: Anwendung='ja' is not 0 or 1\n");
    EXPECT_EQ(Lesen(sPanel), s) << "left as it is";
}

} // namespace

// Mended: under a file-size limit the stand-in was killed by SIGXFSZ without a word and left its new
// file behind. The write fails, the failure names the file, and nothing is left.
TEST(PanelSimZweiProzesse, AFileSizeLimitIsNamedWithTheFile)
{
    TTestOrdner ordner;
    const std::string sPanel = ordner.File("panel.txt");
    std::string sAusgabe;
    // The shell gets program and path as $0 and $1, which spares quoting them in the script. The
    // limit survives exec, and the exit code is the program's own. It also applies to new.err, so
    // the message has to fit within it.
    const int nExit = Lauf({"/bin/sh", "-c", "ulimit -f 1 && exec \"$0\" panel new \"$1\" --address 1.1.5",
                            KAV_ETS2_PROGRAM, sPanel},
                           ordner.File("new.err"), sAusgabe);
    const std::string sErr = Lesen(ordner.File("new.err"));
    EXPECT_EQ(nExit, 1) << sErr;
    EXPECT_EQ(sErr, "kav-ets2: panel file '" + sPanel +
                        "' cannot be written: File too large (the file size limit, ulimit -f, was reached)\n");
    // The prefix also catches a temporary file named after the panel file, such as panel.txt.tmp
    // with a process number.
    for (const auto& e : std::filesystem::directory_iterator(ordner.File("")))
        EXPECT_FALSE(e.path().filename().string().starts_with("panel.txt")) << e.path();
}
