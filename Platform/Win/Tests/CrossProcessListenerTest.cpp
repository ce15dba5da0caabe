// Taking over a socket path: a stale socket file (nobody listens) is replaced, a live one is refused
// and its server keeps serving.
#include "CrossProcessConnection.h"
#include "CrossProcessListener.h"

#include "Messages.h"
#include "TWindowManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

class TListenerTakeOver : public ::testing::Test
{
protected:
    TListenerTakeOver()
    {
        // Short: a socket path has little room (108 bytes).
        static int s_nIndex = 0;
        Dir = std::filesystem::temp_directory_path() / ("klt" + std::to_string(::getpid()) + "_" + std::to_string(++s_nIndex));
        std::filesystem::create_directories(Dir);
        Path = (Dir / "ets2.sock").string();
        hWnd = CreateStandInWindow([](HWND, UINT m, WPARAM, LPARAM l) -> LRESULT {
            return m == WM_COPYDATA ? static_cast<LRESULT>(reinterpret_cast<const COPYDATASTRUCT*>(l)->dwData) : 0;
        }, "LtServer");
    }
    ~TListenerTakeOver() override
    {
        DestroyWindow(hWnd);
        std::filesystem::remove_all(Dir);
    }

    // Connects to the path and sends WM_COPYDATA with dwData to the offered window: its answer, or 0.
    LRESULT CallThroughPath(ULONG_PTR dwData)
    {
        auto conn = TCrossProcessConnection::Connect(TNativePath(Path));
        const HWND hServer = conn->RemoteWindow("LtServer");
        if (!hServer)
            return 0;
        COPYDATASTRUCT cds{};
        cds.dwData = dwData;
        return SendMessage(hServer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    }

    std::size_t FilesInDir() const
    {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(Dir))
            ++n;
        return n;
    }

    std::filesystem::path Dir;
    std::string Path;
    HWND hWnd = nullptr;
};

TEST_F(TListenerTakeOver, LiveSocketIsRefusedAndItsServerKeepsServing)
{
    TCrossProcessListener first(TNativePath(Path), {hWnd});
    try
    {
        TCrossProcessListener second(TNativePath(Path), {});
        FAIL() << "a second listener took over a live socket";
    }
    catch (const ECrossProcess& e)
    {
        EXPECT_EQ(e.Message, AnsiString("cross-process socket '" + Path + "': another server is listening on it"));
    }
    EXPECT_EQ(FilesInDir(), 1u) << "the refused listener left a file behind";
    EXPECT_EQ(CallThroughPath(4711), 4711);
}

TEST_F(TListenerTakeOver, StaleSocketIsReplaced)
{
    // A socket file whose server ended without removing it (as after a crash).
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, Path.c_str(), Path.size() + 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
    }
    ASSERT_TRUE(std::filesystem::is_socket(Path));
    {
        TCrossProcessListener listener(TNativePath(Path), {hWnd});
        EXPECT_EQ(CallThroughPath(815), 815);
        EXPECT_EQ(FilesInDir(), 1u);
    }
    EXPECT_FALSE(std::filesystem::exists(Path)) << "the ended listener left its socket";
    // The path is free again once the listener ended.
    TCrossProcessListener again(TNativePath(Path), {hWnd});
    EXPECT_EQ(CallThroughPath(3), 3);
}

} // namespace
