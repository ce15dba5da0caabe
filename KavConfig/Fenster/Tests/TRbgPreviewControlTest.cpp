// TRbgPreviewControl with the real preview plug-in, offscreen, on a registry file of the test: the
// error text of an unregistered class, the [Preview] settings read and written, the zoom clamp, the
// visible state, the preview window's handle and the parts sent as hex text; the texts of the
// calls' answers.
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

// The tests that need the plug-in register its file under this id. The control's constructor is
// not handed the id, so the value here has to be the class that the control itself creates.
const CLSID clsidPreview{0x2B4D2CB6, 0xB211, 0x416D, {0x8C, 0x7A, 0x6A, 0x6A, 0xDC, 0x22, 0x2A, 0xAC}};

// Gives a test its own COM registry file, named through an environment variable, and a map in
// place of the settings file. googletest builds a new fixture for each test, so no registration or
// setting carries over from one to the next.
class TRbgPreviewControlTest : public testing::Test
{
protected:
    TRbgPreviewControlTest()
    {
        WinQt::TestApplication();
        // The process id keeps test programs running side by side off each other's file. Tests
        // within one process share the path, hence the removal before the file is written.
        Registry = std::filesystem::temp_directory_path() / ("KavPreviewRegistry" + std::to_string(::getpid()) + ".ini");
        std::filesystem::remove(Registry);
        // The temporary stream closes at the end of the statement, so the content is written
        // before a control looks at it. The file holds only an unrelated section: it exists, but
        // the preview class is not in it.
        std::ofstream(Registry) << "[Anderes]\r\nWert=1\r\n";
        // The last argument 1 replaces a value inherited from the environment.
        setenv("KAV_COM_REGISTRY", Registry.c_str(), 1);
    }
    ~TRbgPreviewControlTest() override
    {
        unsetenv("KAV_COM_REGISTRY");
        std::filesystem::remove(Registry);
    }
    TRbgPreviewControl::TEinstellungen Einstellungen()
    {
        // The reader looks with count() first because operator[] would insert a 0 for a missing
        // key; an absent setting thus yields the caller's default n. Both lambdas hold this, so a
        // control using them must go before the fixture does, as the local Host in a test body
        // does.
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
        // Creation happens in the constructor, so the error arrives as an exception. FAIL()
        // records a failure and returns from the test if nothing is thrown.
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
    // Registration has to come before Host is constructed, since the constructor already creates
    // the class.
    ASSERT_TRUE(ComRegisterClass(clsidPreview, KAV_PLUGIN_FILE, "Both"));
    mWerte["Zoom"] = 100000; // a settings file may hold any number
    mWerte["PreviewPosLeft"] = 30;
    // 77 is an arbitrary handle value; the test only checks that GetCommunicationData hands it
    // back together with the id.
    TRbgPreviewControl Host(reinterpret_cast<HWND>(std::intptr_t(77)), 0xC123, Einstellungen());
    HWND h = nullptr;
    UINT id = 0;
    ASSERT_EQ(Host.GetCommunicationData(h, id), 0);
    EXPECT_EQ(h, reinterpret_cast<HWND>(std::intptr_t(77)));
    EXPECT_EQ(id, 0xC123u);
    int n = 0;
    ASSERT_EQ(Host.GetPreviewSize(n), 0);
    // The stored 100000 comes back cut to the upper limit of 4000.
    EXPECT_EQ(n, 4000);
    ASSERT_EQ(Host.SetPreviewSize(500), 0);
    EXPECT_EQ(Host.SetButtonConfig(22), 0);
    EXPECT_EQ(Host.EnableContextMenu(false), 0);
    ASSERT_EQ(Host.ShowPreview(true), 0);
    bool bSichtbar = false;
    ASSERT_EQ(Host.IsVisible(bSichtbar), 0);
    EXPECT_TRUE(bSichtbar);
    // The new size has replaced the preset 100000 in the settings by now.
    EXPECT_EQ(mWerte["Zoom"], 500);
    int nLinks = 0, nOben = 0;
    ASSERT_EQ(Host.GetPos(nLinks, nOben), 0);
    // The settings are compared with the position the control reports, not with the preset 30, so
    // the check does not depend on where the window ends up.
    EXPECT_EQ(mWerte["PreviewPosLeft"], nLinks);
    EXPECT_EQ(mWerte["PreviewPosTop"], nOben);
    ASSERT_EQ(Host.GetDlgHandle(h), 0);
    EXPECT_NE(h, nullptr);

    // Two hex digits a byte for four bytes: eight zeros, then the line end.
    std::istringstream Teil(std::string(2 * 4, '0') + "\r\n");
    EXPECT_EQ(Host.SetParametersHexString(25, &Teil), 0);
    // A null stream is answered with 1 and leaves the text that GetErrorText fetches below.
    EXPECT_EQ(Host.SetParametersHexString(25, nullptr), 1);
    AnsiString s;
    EXPECT_EQ(Host.GetErrorText(s), 1);
    EXPECT_EQ(std::string(s.c_str()), "TRbgPreviewControl::SetParametersHexString : No input data");
}

// The texts of the calls' answers, as the error text carries them after the call's name.
struct TTextFall
{
    // Becomes the last part of the test's name, so it must be unique in the table and consist of
    // letters and digits.
    const char* sName;
    // The call is part of the key because one result can have several texts: E_OUTOFMEMORY reads
    // differently for eaCoInitialize than for eaCoCreateInstance.
    TRbgPreviewControl::TEnumAufruf eAufruf;
    HRESULT hr;
    const char* sText;  // UTF-8
};

// googletest finds this through the argument's namespace, so it must stay beside TTextFall;
// without it a failing case would be printed as raw bytes.
inline void PrintTo(const TTextFall& f, std::ostream* os)
{
    *os << f.sName;
}

class TErgebnisTextTest : public testing::TestWithParam<TTextFall>
{
};

TEST_P(TErgebnisTextTest, TextOfTheAnswer)
{
    // The expected text is converted from UTF-8 first, since ErgebnisText answers in the program's
    // 8-bit text; the umlaut would otherwise never match.
    EXPECT_EQ(TRbgPreviewControl::ErgebnisText(GetParam().eAufruf, GetParam().hr), Ansi(GetParam().sText));
}

using A = TRbgPreviewControl;
// Texts are compared character by character, including the missing blank after "DISP_E_EXCEPTION:"
// and the trailing one of DISP_E_BADVARTYPE. A result not known for the call gives "default:" and
// the signed decimal value: E_FAIL, 0x80004005, becomes -2147467259.
INSTANTIATE_TEST_SUITE_P(
    Texte, TErgebnisTextTest,
    testing::Values(
        TTextFall{"InvokeException", A::eaInvoke, DISP_E_EXCEPTION,
                  "DISP_E_EXCEPTION:The application needs to raise an exception. In this case, the structure passed in "
                  "pExcepInfo should be filled in."},
        TTextFall{"InvokeBadParamCount", A::eaInvoke, DISP_E_BADPARAMCOUNT,
                  "DISP_E_BADPARAMCOUNT: The number of elements provided to DISPPARAMS is different from the number of "
                  "arguments accepted by the method or property."},
        TTextFall{"InvokeNoNamedArgs", A::eaInvoke, DISP_E_NONAMEDARGS,
                  "DISP_E_NONAMEDARGS: This implementation of IDispatch does not support named arguments."},
        TTextFall{"InvokeBadVarTypeWithItsBlank", A::eaInvoke, DISP_E_BADVARTYPE,
                  "DISP_E_BADVARTYPE: One of the arguments in rgvarg is not a valid variant type. "},
        TTextFall{"InvokeOverflow", A::eaInvoke, DISP_E_OVERFLOW,
                  "DISP_E_OVERFLOW: One of the arguments in rgvarg could not be coerced to the specified type."},
        TTextFall{"InvokeUnknownLcid", A::eaInvoke, DISP_E_UNKNOWNLCID,
                  "DISP_E_UNKNOWNLCID: The member being invoked interprets string arguments according to the LCID, and "
                  "the LCID is not recognized. If the LCID is not needed to interpret arguments, this error should not "
                  "be returned."},
        TTextFall{"InvokeParamNotOptional", A::eaInvoke, DISP_E_PARAMNOTOPTIONAL,
                  "DISP_E_PARAMNOTOPTIONAL: A required parameter was omitted."},
        TTextFall{"InvokeOk", A::eaInvoke, S_OK,
                  "S_OK: An instance of the specified object class was successfully created."},
        TTextFall{"InvokeOther", A::eaInvoke, E_FAIL, "default:-2147467259"},
        TTextFall{"NamesUnknownLcid", A::eaGetIDsOfNames, DISP_E_UNKNOWNLCID,
                  "DISP_E_UNKNOWNLCID: The locale Identifier LCID was not recognized"},
        TTextFall{"NamesOutOfMemory", A::eaGetIDsOfNames, E_OUTOFMEMORY, "E_OUTOFMEMORY: Out of memory."},
        TTextFall{"NamesExceptionIsNoneOfItsAnswers", A::eaGetIDsOfNames, DISP_E_EXCEPTION, "default:-2147352567"},
        TTextFall{"CreateOutOfMemory", A::eaCoCreateInstance, E_OUTOFMEMORY, "E_OUTOFMEMORY: Out of memory."},
        TTextFall{"InitializeOutOfMemory", A::eaCoInitialize, E_OUTOFMEMORY,
                  "E_OUTOFMEMORY: It was unable to initialize because the system is out of memory."},
        TTextFall{"InitializeAlreadyDone", A::eaCoInitialize, S_FALSE,
                  "S_FALSE: The library is already initialized or that it could not release default allocator."},
        TTextFall{"NoInterfaceInGerman", A::eaQueryInterface, E_NOINTERFACE,
                  "E_NoInterface: Interface wird nicht unterstützt"},
        TTextFall{"InterfaceOk", A::eaQueryInterface, S_OK,
                  "S_OK: An instance of the specified object class was successfully created."}),
    [](const auto& Info) { return std::string(Info.param.sName); });

// In the program's 8-bit text the umlaut is one byte, not the source's two UTF-8 bytes.
TEST(TErgebnisTextWindows1252Test, MissingInterfaceTextIsOneByteForTheUmlaut)
{
    // Checks the byte itself, without Ansi(). The escape \xFC ends before the "t" because that is
    // no hex digit; a following letter from a to f would be drawn into it.
    EXPECT_EQ(std::string(TRbgPreviewControl::ErgebnisText(TRbgPreviewControl::eaQueryInterface, E_NOINTERFACE).c_str()),
              "E_NoInterface: Interface wird nicht unterst\xFCtzt");
}

TEST_F(TRbgPreviewControlTest, AFailedInvokeLeavesItsText)
{
    ASSERT_TRUE(ComRegisterClass(clsidPreview, KAV_PLUGIN_FILE, "Both"));
    TRbgPreviewControl Host(nullptr, 0xC123, Einstellungen());
    DISPPARAMS Keine;
    VARIANT Ergebnis;
    // The arguments do not fit SetPreviewSize, which takes a value. The result code is returned
    // unchanged, while the text is kept for GetErrorText.
    EXPECT_EQ(Host.ExecuteFunction("SetPreviewSize", Keine, &Ergebnis, nullptr, nullptr), DISP_E_BADPARAMCOUNT);
    AnsiString s;
    Host.GetErrorText(s);
    // The name of the failed step and a line break precede the same text that the table lists for
    // InvokeBadParamCount, so a change of wording touches both places.
    EXPECT_EQ(std::string(s.c_str()), "TRbgPreviewControl::ExecuteFunction::Invoke()\nDISP_E_BADPARAMCOUNT: The number "
                                      "of elements provided to DISPPARAMS is different from the number of arguments "
                                      "accepted by the method or property.");
}

} // namespace
