#include "Paths.h"

#include <gtest/gtest.h>

TEST(SafeFileName, TakesABareNameAndRefusesEverythingThatCouldLeaveTheFolder)
{
    EXPECT_EQ(SafeFileName("/data/Blob", "Dev.blob"), "/data/Blob/Dev.blob");
    EXPECT_EQ(SafeFileName("C:\\Pertano\\Blob\\", "Dev.blob"), "C:\\Pertano\\Blob\\Dev.blob");
    EXPECT_EQ(SafeFileName("Pertano\\Blob", Ansi("Gerät..blob")), Ansi("Pertano\\Blob\\Gerät..blob"));

    for (const char* sBad : {"..\\x", "a/b", "/etc/passwd", "..", ".", "", "x\\"})
    {
        try
        {
            SafeFileName("/data/Blob", sBad);
            ADD_FAILURE() << "taken: " << sBad;
        }
        catch (const EUnsafeFileName& e)
        {
            EXPECT_EQ(e.Message, AnsiString("File name \"") + sBad +
                                     "\" refused for folder \"/data/Blob\": only a bare file name without folder or "
                                     "\"..\" is allowed");
        }
    }
    EXPECT_FALSE(IsSafeFileName(AnsiString(std::string("a\0b", 3))));
}

TEST(NativePath, TurnsBackslashesAndWindows1252IntoTheNativePath)
{
    EXPECT_EQ(NativePath(Ansi("Pertano\\Blob\\Gerät.blob")), "Pertano/Blob/Gerät.blob");
}

TEST(ProgramFolder, IsTheRunningProgramsFolderUnlessSetOtherwise)
{
    EXPECT_EQ(ProgramFileName().SubString(1, ProgramFolder().Length()), ProgramFolder());
    EXPECT_EQ(ProgramFileName().SubString(ProgramFolder().Length() + 1, 100), "WinTests");
    SetProgramFileName("/tmp/kav/NobexKav");
    EXPECT_EQ(ProgramFolder(), "/tmp/kav/");
    EXPECT_EQ(ProgramPath("Pertano\\Blob\\"), "/tmp/kav/Pertano\\Blob\\");
    SetProgramFileName("");
    EXPECT_NE(ProgramFolder(), "/tmp/kav/");
}
