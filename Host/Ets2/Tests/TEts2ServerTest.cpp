// The server window against the real client link (TEts2Cdi_Extended1) in one process: the server
// runs on a thread of its own, the client on the test thread; the client's connect message reaches
// the server window directly, as it reaches it through the transport between processes.
#include "Ets2Protocol.h"
#include "Ets2TestFolder.h"
#include "Messages.h"
#include "Paths.h"
#include "TClock.h"
#include "TEts2BusInterface.h"
#include "TEts2Cdi_Extended1.h"
#include "TEts2Datenbank.h"
#include "TEts2Fortschritt.h"
#include "TEts2Server.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <deque>
#include <filesystem>
#include <future>
#include <thread>

using namespace Ets2;
namespace P = EtsBridge;

namespace
{

// Runs a real server on its own thread against a small project database, with the client link on
// the test thread. Tests reach the server object only through OnServer, which queues a task for
// that thread; calls of the link go the normal way by window messages. Both threads must keep
// pumping messages, or a call from the other side would wait in vain.
class Ets2ServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.sWorkFolder = SystemPath(folder.Path().string());
        settings.sPluginFolder = SystemPath((folder.Path() / "plugin").string());
        std::filesystem::create_directory(folder.Path() / "plugin");
        settings.Complete();
        pDb = std::make_unique<TEts2Datenbank>(TNativePath(folder.File("ets2.db")));
        const auto nProject = pDb->CreateProject("Haus");
        const auto nLine = pDb->CreateLine(pDb->CreateArea(nProject, 1, ""), 1, "");
        // Device 5 is the only one in the project, so a walk that starts with DAL_MODE_FIRST finds
        // it.
        nDev5 = pDb->CreateDevice(nLine, 5, 317, "Panel A", "Flur");
        RecDeviceObject o;
        o.nDeviceId = nDev5;
        nObj = pDb->AddDeviceObject(o);
        nSub = pDb->GetOrCreateGroupAddress(nProject, 1, 2, 3, "Licht");

        serverThread = std::thread([this] {
            // Built on this thread because a window's messages are dispatched by the thread that
            // created it. The server also ends here, when the loop is left.
            TEts2Server server(*pDb, settings, meter, bus);
            server.SetLogSink([this](const AnsiString& s) {
                // The sink runs on the server thread while HasLogLine reads the list on the test
                // thread.
                std::lock_guard lock(logMutex);
                vLog.push_back(s);
            });
            // Published after the log sink is set: the non-null handle is what lets SetUp go on.
            hServer = server.GetServerWnd();
            while (!bStop)
            {
                std::function<void(TEts2Server&)> fn;
                {
                    // The lock covers only taking the task out. It is released before the task
                    // runs, so the test thread can queue another while a long one is at work.
                    std::lock_guard lock(taskMutex);
                    if (!tasks.empty())
                    {
                        fn = std::move(tasks.front());
                        tasks.pop_front();
                    }
                }
                if (fn)
                    fn(server);
                ProcessMessages();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        // Without this wait a test could send to a null window handle.
        while (!hServer)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void TearDown() override
    {
        // The link goes first, while the server still pumps and can take its farewell. The join
        // must come before the members are destroyed: destroying a joinable std::thread ends the
        // process.
        pLink.reset();
        bStop = true;
        serverThread.join();
    }

    // Runs fn on the server thread; the test thread pumps its own messages meanwhile.
    template <class R>
    R OnServer(std::function<R(TEts2Server&)> fn)
    {
        // Held by a shared_ptr because std::function needs a copyable callable and a packaged_task
        // can only be moved.
        auto pTask = std::make_shared<std::packaged_task<R(TEts2Server&)>>(std::move(fn));
        std::future<R> f = pTask->get_future();
        {
            std::lock_guard lock(taskMutex);
            tasks.push_back([pTask](TEts2Server& s) { (*pTask)(s); });
        }
        // A task such as SendRequest waits for the client, whose window belongs to this thread;
        // blocking in get() straight away would keep the client from answering.
        while (f.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            ProcessMessages();
        // Also rethrows here whatever fn threw on the server thread.
        return f.get();
    }

    // Makes a new link and pumps until it reports itself in order, for at most 5000 rounds of at
    // least 1 ms, so about five seconds or more. Can be called again after pLink.reset().
    void Connect()
    {
        pLink = std::make_unique<P::TEts2Cdi_Extended1>(nullptr, "317_ID");
        for (int i = 0; i < 5000 && !pLink->IsInOrder(); ++i)
        {
            ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(pLink->IsInOrder());
    }

    // Searches for a part of a line; Pos counts from 1, so 0 means not found.
    bool HasLogLine(const char* psz)
    {
        std::lock_guard lock(logMutex);
        for (const AnsiString& s : vLog)
            if (s.Pos(psz) != 0)
                return true;
        return false;
    }

    // Declared first and so destroyed last: the database and the link are gone before their
    // folder.
    Ets2Test::TTestFolder folder;
    RecEts2Einstellungen settings;
    std::unique_ptr<TEts2Datenbank> pDb;
    TEts2Fortschritt meter;
    TEts2BusOhneVerbindung bus;
    std::int32_t nDev5 = 0, nObj = 0, nSub = 0;

    std::thread serverThread;
    // Null until the server's window exists.
    std::atomic<HWND> hServer{nullptr};
    std::atomic<bool> bStop{false};
    std::mutex taskMutex;
    std::deque<std::function<void(TEts2Server&)>> tasks;
    std::mutex logMutex;
    std::vector<AnsiString> vLog;
    std::unique_ptr<P::TEts2Cdi_Extended1> pLink;
};

TEST_F(Ets2ServerTest, ClientCallsAreServed)
{
    Connect();
    // The result type is spelled out because it cannot be deduced from a lambda passed as a
    // std::function.
    EXPECT_TRUE(OnServer<bool>([](TEts2Server& s) { return s.HasClient(); }));

    P::tagETSINFO info;
    ASSERT_TRUE(pLink->GetEtsInfo(info));
    EXPECT_EQ(info.dwEtsVersion, 1299u);
    EXPECT_EQ(info.dwVersionMS, 0x00010002u);
    EXPECT_EQ(info.sModulName, "317_ID");

    P::DAL_DEVICE d;
    ASSERT_EQ(pLink->DalGetDeviceData(P::DAL_MODE_BY_ID, nDev5, -1, -1, -1, -1, &d), P::DAL_OK);
    EXPECT_EQ(d.sName, "Panel A");
    // DAL_MODE_NEXT needs a walk begun by DAL_MODE_FIRST; the read by id above does not begin one.
    EXPECT_EQ(pLink->DalGetDeviceData(P::DAL_MODE_NEXT, -1, -1, -1, -1, -1, &d), P::DAL_ERR) << "no walk";

    EXPECT_EQ(pLink->CoLinkObjectToSubGroup(nObj, nSub, -1, false, true, true), 1);
    P::DAL_SUB_TO_OBJECT link;
    // The object has just the one link made above, so FIRST finds it and NEXT reports the end.
    ASSERT_EQ(pLink->DalGetSubgroupToObjectData(P::DAL_MODE_FIRST, -1, -1, nObj, &link), P::DAL_OK);
    EXPECT_EQ(link.lSubGroupId, nSub);
    EXPECT_GT(link.nSendFlag, 0);
    EXPECT_EQ(pLink->DalGetSubgroupToObjectData(P::DAL_MODE_NEXT, -1, -1, nObj, &link), P::DAL_END);
    EXPECT_EQ(pLink->SqlSetDeviceObjectTransFlag(nObj, false), 1);

    // One MiB with a pattern that shows misplaced pieces: i * 7 alone repeats every 256 bytes, and
    // i >> 11 shifts it every 2048. Byte 0 is 0, while byte 2048 is 14336 + 1, cut to 1.
    std::vector<BYTE> blob(1024 * 1024);
    for (std::size_t i = 0; i < blob.size(); ++i)
        blob[i] = static_cast<BYTE>(i * 7 + (i >> 11));
    ASSERT_TRUE(pLink->BlobWrite(blob.data(), static_cast<DWORD>(blob.size()), nDev5));
    BYTE* pData = nullptr;
    DWORD dwSize = 0;
    ASSERT_TRUE(pLink->BlobRead(&pData, &dwSize, nDev5));
    ASSERT_EQ(dwSize, blob.size());
    EXPECT_TRUE(std::equal(blob.begin(), blob.end(), pData));

    // The program's profile access lands in <plug-in folder>/317_ID.ini.
    ASSERT_TRUE(pLink->ProfileWrite("Download", "MaxRepeat", "4"));
    AnsiString sValue;
    // The default 3 differs from the written 4, so the answer must come from the file, found in
    // spite of the other case.
    ASSERT_TRUE(pLink->ProfileRead("download", "MAXREPEAT", "3", sValue));
    EXPECT_EQ(sValue, "4");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "plugin" / "317_ID.ini"));

    const long lMeter = pLink->CoMeterDlgOpen(nullptr, 13);
    EXPECT_TRUE(pLink->CoMeterSetCaption(lMeter, "Ets-Gerät kopieren"_ansi));
    EXPECT_FALSE(pLink->CoMeterGetAbortFlag(lMeter));
    EXPECT_TRUE(pLink->CoMeterDlgClose(lMeter));
    // The umlaut must arrive unchanged. Entry 0 of the trace was left by an earlier call, so the
    // caption is entry 1.
    EXPECT_EQ(meter.GetTrace().at(1), "caption 1 " + "Ets-Gerät kopieren"_ansi);

    // The bus object without a connection supplies this code, and the link must hand it through as
    // it is.
    EXPECT_EQ(pLink->EibStartComm(), TEts2BusOhneVerbindung::nLibNotConnected);
}

// A malformed call is refused and the next call is served; a client that goes away is forgotten
// and the next one is served.
TEST_F(Ets2ServerTest, BadCallsAndLostClientsDoNotStopServing)
{
    Connect();
    // Sent straight to the server window, past the link's own encoding, which would not produce
    // such a block. The client's window goes along as the sender, as WM_COPYDATA expects.
    const std::vector<std::uint8_t> bad(47, 0);
    COPYDATASTRUCT cds;
    cds.dwData = P::FKT_DalGetDeviceData;
    cds.cbData = static_cast<DWORD>(bad.size());
    cds.lpData = const_cast<std::uint8_t*>(bad.data());
    EXPECT_EQ(SendMessage(hServer, WM_COPYDATA, reinterpret_cast<WPARAM>(pLink->GetClientWnd()),
                          reinterpret_cast<LPARAM>(&cds)),
              P::ETS2_REQUEST_REFUSED);
    // Same data, only the function code changes, so this refusal is about the code.
    cds.dwData = 4711;
    EXPECT_EQ(SendMessage(hServer, WM_COPYDATA, reinterpret_cast<WPARAM>(pLink->GetClientWnd()),
                          reinterpret_cast<LPARAM>(&cds)),
              P::ETS2_REQUEST_REFUSED);
    EXPECT_EQ(OnServer<int>([](TEts2Server& s) { return s.GetRefusedCount(); }), 2);
    EXPECT_TRUE(HasLogLine("unknown function code 4711"));

    P::DAL_DEVICE d;
    // The same link is still served after both refusals.
    EXPECT_EQ(pLink->DalGetDeviceData(P::DAL_MODE_FIRST, -1, -1, -1, -1, -1, &d), P::DAL_OK);

    pLink.reset();
    // The server may learn of the lost client only some rounds later, so it is asked repeatedly,
    // with an upper limit.
    for (int i = 0; i < 5000 && OnServer<bool>([](TEts2Server& s) { return s.HasClient(); }); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(OnServer<bool>([](TEts2Server& s) { return s.HasClient(); }));

    // A second link to the same running server, which has to accept it without a restart.
    Connect();
    EXPECT_EQ(pLink->DalGetDeviceData(P::DAL_MODE_FIRST, -1, -1, -1, -1, -1, &d), P::DAL_OK);
}

TEST_F(Ets2ServerTest, RequestsReachTheProgramsEvents)
{
    Connect();
    std::atomic<long> lCreated{0}, lMode{0};
    // What the handler puts into nResult travels back as the answer and ends the server's wait.
    pLink->OnCdiCreateDevice = [&](bool&, int& nResult, DWORD, long lDeviceId, long lModeValue, const AnsiString&) {
        lCreated = lDeviceId;
        lMode = lModeValue;
        nResult = 1;
    };
    pLink->OnCdiExportDevice = [](bool&, int& nResult, DWORD, long, TStringList* pFiles) {
        pFiles->Add("/tmp/a.kav");
        pFiles->Add("/tmp/b.kav");
        nResult = 1;
    };

    // Everything a test needs from one request, copied on the server thread so that the test
    // thread never reads the server's state itself.
    struct RecOutcome
    {
        bool bOk = false;
        int nResult = 0;
        AnsiString sError;
        AnsiString sFiles;
    };
    auto Request = [&](unsigned int nFkt, std::vector<std::uint8_t> block, DWORD dwTimeoutMs) {
        // Captures by value, so the task owns its block. The file list is fetched in the same
        // task, before another request could change it.
        return OnServer<RecOutcome>([=](TEts2Server& s) {
            RecOutcome o;
            o.bOk = s.SendRequest(nFkt, block, dwTimeoutMs, o.nResult, o.sError);
            o.sFiles = s.GetExportFiles();
            return o;
        });
    };

    P::BLOCK_CDI_CREATEDEVICE create;
    create.lDeviceId = nDev5;
    // A negative value, to show that the sign survives encoding and decoding.
    create.lMode = -2;
    RecOutcome o = Request(P::FKT_CdiCreateDevice, create.Encode(), 10000);
    ASSERT_TRUE(o.bOk) << o.sError;
    EXPECT_EQ(o.nResult, 1);
    EXPECT_EQ(lCreated, nDev5);
    EXPECT_EQ(lMode, -2);

    P::BLOCK_CDI_WORD_ID exportBlock;
    exportBlock.lId = nDev5;
    o = Request(P::FKT_CdiExportDevice, exportBlock.Encode(), 10000);
    ASSERT_TRUE(o.bOk) << o.sError;
    EXPECT_NE(o.sFiles.Pos("a.kav"), 0) << o.sFiles;
    EXPECT_NE(o.sFiles.Pos("b.kav"), 0) << o.sFiles;

    // Eight zero bytes in place of an encoded block: the client side refuses it, and the server
    // turns that into an error text naming the function.
    o = Request(P::FKT_CdiCreateDevice, std::vector<std::uint8_t>(8, 0), 10000);
    EXPECT_FALSE(o.bOk);
    EXPECT_EQ(o.sError, "the program refused FKT_CdiCreateDevice");

    // An unbound event is accepted without an answer: the wait ends with its time-out.
    P::BLOCK_CDI_DEVICE edit;
    edit.lDeviceId = nDev5;
    // The time-out is short because this wait has to run out in full.
    o = Request(P::FKT_CdiEditParameters, edit.Encode(P::BLOCK_CDI_EDITPARAMETERS_SIZE), 50);
    EXPECT_FALSE(o.bOk);
    EXPECT_EQ(o.sError, "no answer to FKT_CdiEditParameters within 50 ms");

    std::atomic<bool> bStopped{false};
    pLink->OnWmUserSvStop = [&] { bStopped = true; };
    EXPECT_TRUE(OnServer<bool>([](TEts2Server& s) { return s.SendStop(); }));
    // The stop is not taken as handled when SendStop returns; the event gets its chance while this
    // loop pumps.
    for (int i = 0; i < 5000 && !bStopped; ++i)
    {
        ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(bStopped);
}

} // namespace

namespace
{

// A socket file bound at sPath: left behind as a killed process leaves it, or (bListen) still
// listening, as a process of another pid namespace does; answers the listening descriptor.
int LeaveSocket(const std::string& sPath, bool bListen = false)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adr{};
    adr.sun_family = AF_UNIX;
    // Cuts a path that is too long for sun_path and still ends it with a zero.
    std::snprintf(adr.sun_path, sizeof adr.sun_path, "%s", sPath.c_str());
    // Binding creates the file. Closing the descriptor later does not remove it, which is how a
    // stale socket comes about.
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&adr), sizeof adr), 0) << sPath;
    // The caller owns the returned descriptor and must close it; while it is open, the socket
    // accepts connections.
    if (bListen && ::listen(fd, 1) == 0)
        return fd;
    ::close(fd);
    return -1;
}

// The pid of a process that has ended.
pid_t DeadPid()
{
    // The child leaves by _exit, so it neither runs the test program's exit handlers nor flushes
    // its copied buffers. The waitpid below reaps it; an unreaped child would still count as an
    // existing process.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

} // namespace

// Mended: a stand-in killed by SIGKILL left its socket in the runtime folder for ever. The next
// start removes the default-named sockets of processes that are gone, and nothing else.
TEST(Ets2ServerSocketTest, StaleSocketsOfDeadStandInsAreRemovedAtTheNextStart)
{
    Ets2Test::TTestFolder folder;
    // Only this file meets every condition for removal. The others each miss one: a living pid
    // (this process), another prefix, a further suffix, a plain file instead of a socket, and a
    // socket on which someone still listens. Each DeadPid() call forks anew to give the names
    // different pids.
    const std::string sDead = folder.File("kav-ets2-" + std::to_string(DeadPid()) + ".sock");
    const std::string sLive = folder.File("kav-ets2-" + std::to_string(::getpid()) + ".sock");
    const std::string sOther = folder.File("other-" + std::to_string(DeadPid()) + ".sock");
    const std::string sFile = folder.File("kav-ets2-" + std::to_string(DeadPid()) + ".sock.txt");
    const std::string sPlain = folder.File("kav-ets2-" + std::to_string(DeadPid()) + ".sock");
    const std::string sListening = folder.File("kav-ets2-" + std::to_string(DeadPid()) + ".sock");
    // Kept open until after the checks, since the listening is all that sets this socket apart
    // from the stale one.
    const int fdListening = LeaveSocket(sListening, true);
    LeaveSocket(sDead);
    LeaveSocket(sLive);
    LeaveSocket(sOther);
    std::ofstream(sFile) << "x";
    std::ofstream(sPlain) << "a file, no socket";

    EXPECT_EQ(TEts2Server::RemoveStaleSockets(folder.Path()), 1);
    EXPECT_FALSE(std::filesystem::exists(sDead));
    for (const std::string& s : {sLive, sOther, sFile, sPlain, sListening})
        EXPECT_TRUE(std::filesystem::exists(s)) << s;
    ::close(fdListening);
}
