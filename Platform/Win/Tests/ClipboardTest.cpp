#include "Clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Each test starts on an empty clipboard of the process.
class ClipboardTest : public ::testing::Test
{
protected:
    void SetUp() override { SetClipboardStore(nullptr); }
    void TearDown() override { SetClipboardStore(nullptr); }

    // Copies the terminating zero too, which Read relies on to find the end. The caller owns the
    // block until SetClipboardData accepts it.
    static HGLOBAL Block(const std::string& s)
    {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, s.size() + 1);
        char* p = static_cast<char*>(GlobalLock(h));
        std::memcpy(p, s.c_str(), s.size() + 1);
        GlobalUnlock(h);
        return h;
    }
    static std::string Read(UINT nFormat)
    {
        HANDLE h = GetClipboardData(nFormat);
        if (!h)
            return "<none>";
        const char* p = static_cast<const char*>(GlobalLock(h));
        std::string s(p);
        GlobalUnlock(h);
        return s;
    }
};

TEST_F(ClipboardTest, TextUnderARegisteredFormatComesBackAndOtherFormatsStay)
{
    const UINT nKav = RegisterClipboardFormat("KavConfig 1.0");
    const UINT nAnders = RegisterClipboardFormat("KavConfig 2.0");
    // Format names are compared without regard to case.
    EXPECT_EQ(nKav, RegisterClipboardFormat("kavconfig 1.0"));
    EXPECT_NE(nKav, nAnders);

    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_NE(SetClipboardData(nAnders, Block("fremd")), nullptr);
    ASSERT_NE(SetClipboardData(nKav, Block("Zeile1\r\nZeile2")), nullptr);
    ASSERT_TRUE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(Read(nKav), "Zeile1\r\nZeile2");
    EXPECT_EQ(Read(nAnders), "fremd");
    EXPECT_EQ(Read(RegisterClipboardFormat("KavConfig 3.0")), "<none>");
    // Asking for an absent format on an open clipboard is no error.
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_TRUE(IsClipboardFormatAvailable(nKav));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(nKav));
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, CallsOnAClosedOrBusyClipboardFailWithTheirLastError)
{
    HGLOBAL h = Block("x");
    // The refused block still belongs to the test, which offers it again below and finally frees
    // it.
    EXPECT_EQ(SetClipboardData(RegisterClipboardFormat("F"), h), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
    EXPECT_FALSE(CloseClipboard());

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    // A format nobody registered takes nothing; the block stays the writer's.
    EXPECT_EQ(SetClipboardData(12345, h), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_NE(SystemErrorText(ERROR_CLIPBOARD_NOT_OPEN), "");
    EXPECT_EQ(SystemErrorText(0), "");
}

TEST_F(ClipboardTest, MemoryBlocksCountTheirLocks)
{
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
    HGLOBAL h = GlobalAlloc(GHND, 4);
    EXPECT_EQ(GlobalSize(h), 4u);
    ASSERT_NE(GlobalLock(h), nullptr);
    ASSERT_NE(GlobalLock(h), nullptr);
    EXPECT_TRUE(GlobalUnlock(h));
    // Two locks are held at first: one unlock leaves 1 and answers TRUE, the next reaches 0 and
    // answers FALSE with ERROR_SUCCESS, a third fails with ERROR_NOT_LOCKED. The 99 proves that
    // the unlock itself sets the error.
    SetLastError(99);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
    EXPECT_EQ(GlobalFree(h), nullptr);
}

// A store of the GUI takes the bytes by the format's name.
TEST_F(ClipboardTest, AnInstalledStoreSeesTheFormatName)
{
    struct TStore : IClipboardStore
    {
        std::string sName, sBytes;
        void Set(const AnsiString& n, const std::string& b) override { sName = n.str(); sBytes = b; }
        bool Get(const AnsiString& n, std::string& b) override { b = sBytes; return n.str() == sName; }
        void Clear() override {}
    };
    auto pStore = std::make_shared<TStore>();
    SetClipboardStore(pStore);
    ASSERT_TRUE(OpenClipboard(nullptr));
    SetClipboardData(RegisterClipboardFormat("Version 7"), Block("abc"));
    EXPECT_EQ(Read(RegisterClipboardFormat("Version 7")), "abc");
    CloseClipboard();
    EXPECT_EQ(pStore->sName, "Version 7");
    // The length 4 is explicit because a plain literal would stop at the zero: the store gets the
    // whole block, terminator included.
    EXPECT_EQ(pStore->sBytes, std::string("abc\0", 4));
}

} // namespace
