// TRbgPreviewControl with the real preview plug-in, offscreen, on a registry file of the test: the
// error text of an unregistered class, the [Preview] settings read and written, the zoom clamp, the
// visible state, the preview window's handle and the parts sent as hex text.
#include "Exception.h"
#include "TClock.h"
#include "TQtTestApplication.h"
#include "TRbgPreviewControl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace {

using KavConfig::TRbgPreviewControl;

const CLSID clsidPreview{0x2B4D2CB6, 0xB211, 0x416D, {0x8C, 0x7A, 0x6A, 0x6A, 0xDC, 0x22, 0x2A, 0xAC}};

class TRbgPreviewControlTest : public testing::Test
{
protected:
    TRbgPreviewControlTest()
    {
        WinQt::TestApplication();
        Registry = std::filesystem::temp_directory_path() / ("KavPreviewRegistry" + std::to_string(::getpid()) + ".ini");
        std::filesystem::remove(Registry);
        std::ofstream(Registry) << "[Anderes]\r\nWert=1\r\n";
        setenv("KAV_COM_REGISTRY", Registry.c_str(), 1);
    }
    ~TRbgPreviewControlTest() override
    {
        unsetenv("KAV_COM_REGISTRY");
        std::filesystem::remove(Registry);
    }
    TRbgPreviewControl::TEinstellungen Einstellungen()
    {
        return {[this](const char* s, int n) { return mWerte.count(s) ? mWerte[s] : n; },
                [this](const char* s, int n) { mWerte[s] = n; }};
    }
    TTestClock Uhr;
    std::filesystem::path Registry;
    std::map<std::string, int> mWerte;
};

TEST_F(TRbgPreviewControlTest, UnregisteredClassRaisesTheCreateText)
{
    try
    {
        TRbgPreviewControl Host(nullptr, 0xC123, Einstellungen());
        FAIL() << "no error";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(std::string(e.Message.c_str()), "TRbgPreviewControl::CreateControl ::CoCreateInstance()\n"
                                                  "REGDB_E_CLASSNOTREG: A specified class is not registered in the registration database.");
    }
}

TEST_F(TRbgPreviewControlTest, SettingsZoomVisibilityHandleAndParts)
{
    ASSERT_TRUE(ComRegisterClass(clsidPreview, KAV_PLUGIN_FILE, "Both"));
    mWerte["Zoom"] = 100000; // a settings file may hold any number
    mWerte["PreviewPosLeft"] = 30;
    TRbgPreviewControl Host(reinterpret_cast<HWND>(std::intptr_t(77)), 0xC123, Einstellungen());
    HWND h = nullptr;
    UINT id = 0;
    ASSERT_EQ(Host.GetCommunicationData(h, id), 0);
    EXPECT_EQ(h, reinterpret_cast<HWND>(std::intptr_t(77)));
    EXPECT_EQ(id, 0xC123u);
    int n = 0;
    ASSERT_EQ(Host.GetPreviewSize(n), 0);
    EXPECT_EQ(n, 4000);
    ASSERT_EQ(Host.SetPreviewSize(500), 0);
    EXPECT_EQ(Host.SetButtonConfig(22), 0);
    EXPECT_EQ(Host.EnableContextMenu(false), 0);
    ASSERT_EQ(Host.ShowPreview(true), 0);
    bool bSichtbar = false;
    ASSERT_EQ(Host.IsVisible(bSichtbar), 0);
    EXPECT_TRUE(bSichtbar);
    EXPECT_EQ(mWerte["Zoom"], 500);
    int nLinks = 0, nOben = 0;
    ASSERT_EQ(Host.GetPos(nLinks, nOben), 0);
    EXPECT_EQ(mWerte["PreviewPosLeft"], nLinks);
    EXPECT_EQ(mWerte["PreviewPosTop"], nOben);
    ASSERT_EQ(Host.GetDlgHandle(h), 0);
    EXPECT_NE(h, nullptr);

    std::istringstream Teil(std::string(2 * 4, '0') + "\r\n");
    EXPECT_EQ(Host.SetParametersHexString(25, &Teil), 0);
    EXPECT_EQ(Host.SetParametersHexString(25, nullptr), 1);
    AnsiString s;
    EXPECT_EQ(Host.GetErrorText(s), 1);
    EXPECT_EQ(std::string(s.c_str()), "TRbgPreviewControl::SetParametersHexString : No input data");
}

} // namespace
