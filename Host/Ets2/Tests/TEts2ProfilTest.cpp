/*
 * Checks the per-module ini access and the settings record that fills in its own defaults. The
 * profile tests write through one object in a fresh folder, then read the raw bytes back, so both
 * the lookup and the file's layout are fixed. The settings tests run Complete() on valid values
 * and on one bad value at a time, comparing the exception text.
 */
#include "EEts2Fehler.h"
#include "Ets2TestFolder.h"
#include "Paths.h"
#include "RecEts2Einstellungen.h"
#include "TEts2Profil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace Ets2;

namespace
{

TEST(Ets2Profil, ReadAndWriteIgnoreCaseAndGiveTheDefault)
{
    Ets2Test::TTestFolder folder;
    const TEts2Profil profil(SystemPath(folder.Path().string()), "317_ID");
    EXPECT_EQ(profil.GetFileName(), AnsiString(folder.File("317_ID.ini")));

    EXPECT_EQ(profil.Read("DEBUG", "DoOnCdiDoDownload2", "1"), "1") << "no file yet";
    ASSERT_TRUE(profil.Write("Download", "MaxRepeat", "5"));
    // Replaces the value in place: the file read below still holds the spelling of the first
    // write, with 7 for 5.
    ASSERT_TRUE(profil.Write("download", "MAXREPEAT", "7")) << "same key, other case";
    EXPECT_EQ(profil.Read("DOWNLOAD", "maxrepeat", "3"), "7");
    EXPECT_EQ(profil.Read("Download", "UserMemAlles", "0"), "0") << "missing key";
    EXPECT_EQ(profil.Read("Default", "MaxRepeat", "3"), "3") << "missing section";

    // One line for the key, CR LF, as the program's own profile access expects.
    std::ifstream in(folder.File("317_ID.ini"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "[Download]\r\nMaxRepeat=7\r\n");

    // At most 255 bytes come back, as ProfileRead gives them.
    ASSERT_TRUE(profil.Write("Long", "Value", AnsiString::StringOfChar('x', 300)));
    EXPECT_EQ(profil.Read("Long", "Value", "").Length(), 255);
}

// The program names its switches' section with the brackets of its line ("[Switches]"): that is
// the section Switches of the file, for a read and a write; a name with one bracket stays as given.
TEST(Ets2Profil, ASectionNamedWithItsBracketsIsThatSection)
{
    Ets2Test::TTestFolder folder;
    {
        // The inner block closes the stream, so the lines are on disk before the profile reads
        // them.
        std::ofstream out(folder.File("317_ID.ini"), std::ios::binary);
        out << "[Switches]\r\nCdiLinkObjToSubGroup=1\r\n";
    }
    const TEts2Profil profil(SystemPath(folder.Path().string()), "317_ID");
    EXPECT_EQ(profil.Read("[Switches]", "CdiLinkObjToSubGroup", "0"), "1");
    EXPECT_EQ(profil.Read("Switches", "CdiLinkObjToSubGroup", "0"), "1");
    // The default 0 differs from the stored 1, so this answer shows that the section was not
    // found.
    EXPECT_EQ(profil.Read("[Switches", "CdiLinkObjToSubGroup", "0"), "0");
    ASSERT_TRUE(profil.Write("[Switches]", "CdiLinkObjToSubGroup", "0"));
    std::ifstream in(folder.File("317_ID.ini"), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "[Switches]\r\nCdiLinkObjToSubGroup=0\r\n");
}

TEST(Ets2Profil, ModuleNameMustBeABareFileName)
{
    for (const char* psz : {"../317_ID", "a/b", "a\\b", "..", ""})
    {
        EXPECT_THROW(TEts2Profil("/tmp", psz), EEts2Einstellungen) << psz;
    }
}

TEST(Ets2Einstellungen, DefaultsAndRefusedValues)
{
    RecEts2Einstellungen s;
    s.sWorkFolder = "/tmp/ets2work";
    s.Complete();
    EXPECT_EQ(s.dwVersion, 1299u);
    EXPECT_EQ(s.sPluginFolder, "/tmp/ets2work");
    EXPECT_EQ(s.VersionMS(), 0x00010002u);
    EXPECT_EQ(s.VersionLS(), 0x00000065u);
    // Complete() may run again on a completed record; the version words then follow the new text.
    s.sVersion4 = "1.3.0.0";
    s.Complete();
    EXPECT_EQ(s.VersionMS(), 0x00010003u);
    EXPECT_EQ(s.VersionLS(), 0u);

    struct Case
    {
        const char* pszName;
        void (*fnChange)(RecEts2Einstellungen&);
        // Null where only a fragment of the message is checked, as for the folder of "/" plus 259
        // letters: 260 characters, one over the limit.
        const char* pszMessage;
    };
    const Case aCases[] = {
        {"three-part version", [](RecEts2Einstellungen& r) { r.sVersion4 = "1.2.0"; },
         "version '1.2.0' is not four numbers 0..65535 as in 1.2.0.101"},
        {"part too large", [](RecEts2Einstellungen& r) { r.sVersion4 = "1.2.0.65536"; },
         "version '1.2.0.65536' is not four numbers 0..65535 as in 1.2.0.101"},
        {"module with folder", [](RecEts2Einstellungen& r) { r.sModulName = "x/317_ID"; },
         "module name 'x/317_ID' is no bare file name (no '/', '\\' or '..')"},
        {"folder too long", [](RecEts2Einstellungen& r) { r.sPluginFolder = "/" + AnsiString::StringOfChar('p', 259); },
         nullptr},
    };
    for (const Case& c : aCases)
    {
        // A fresh record for each case, so that the one changed field is the only possible cause
        // of the refusal.
        RecEts2Einstellungen r;
        r.sWorkFolder = "/tmp";
        c.fnChange(r);
        try
        {
            r.Complete();
            // Records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << c.pszName << ": accepted";
        }
        catch (const EEts2Einstellungen& e)
        {
            if (c.pszMessage)
            {
                EXPECT_EQ(e.Message, c.pszMessage) << c.pszName;
            }
            else
            {
                EXPECT_NE(e.Message.Pos("at most 259"), 0) << e.Message;
            }
        }
    }
}

} // namespace
