/*
 * Checks the path helpers on plain strings and the file functions against a real temporary folder.
 * Names go in as Windows-1252 AnsiStrings through dir / name, while the results are checked
 * through dir.Path() with UTF-8 names, so the conversion between the two is tested as well. Apart
 * from the empty folder name, which throws, the refusals here are reported as false.
 */
#include "SysUtils.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

TEST(FileNameTest, PartsOfAPathWithEitherSeparator)
{
    // The extension runs from the last dot of the file name, so the dot in the folder of
    // "/tmp/a.b/datei" does not count and ".profil" is all extension. ChangeFileExt cuts there and
    // appends: "datei.tar.gz" becomes "datei.tar.bak", ".profil" becomes ".bak".
    struct Case { const char* pName; const char* pPath; const char* pFile; const char* pExt; const char* pChanged; };
    const Case aCases[] = {
        {"C:\\Daten\\Projekt.blob", "C:\\Daten\\", "Projekt.blob", ".blob", "C:\\Daten\\Projekt.bak"},
        {"/tmp/a.b/datei", "/tmp/a.b/", "datei", "", "/tmp/a.b/datei.bak"},
        {"mixed/dir\\f.txt", "mixed/dir\\", "f.txt", ".txt", "mixed/dir\\f.bak"},
        {"datei.tar.gz", "", "datei.tar.gz", ".gz", "datei.tar.bak"},
        {"dir/", "dir/", "", "", "dir/.bak"},
        {".profil", "", ".profil", ".profil", ".bak"},
        {"name.", "", "name.", ".", "name.bak"},
        {"", "", "", "", ".bak"},
    };
    for (const auto& c : aCases)
    {
        const AnsiString sName(c.pName);
        EXPECT_EQ(ExtractFilePath(sName), c.pPath) << c.pName;
        EXPECT_EQ(ExtractFileName(sName), c.pFile) << c.pName;
        EXPECT_EQ(ExtractFileExt(sName), c.pExt) << c.pName;
        EXPECT_EQ(ChangeFileExt(sName, ".bak"), c.pChanged) << c.pName;
    }
}

TEST(FileFunctionsTest, FoldersAreCreatedWithBackslashesAndWindows1252Names)
{
    TempDir dir;
    const AnsiString sFolder = dir / Ansi("Müller\\Projekte\\");
    EXPECT_FALSE(DirectoryExists(sFolder));
    EXPECT_TRUE(ForceDirectories(sFolder));
    EXPECT_TRUE(ForceDirectories(sFolder)); // exists already
    EXPECT_TRUE(DirectoryExists(sFolder));
    // FileExists answers for files only, so an existing folder gives false.
    EXPECT_FALSE(FileExists(sFolder));
    // On disk the name is UTF-8.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "Müller" / "Projekte"));

    TempDir::WriteBytes(dir.Path() / "datei", "x");
    EXPECT_FALSE(ForceDirectories(dir / "datei/unter")); // a file is in the way
    EXPECT_THROW(ForceDirectories(""), EInOutError);
    EXPECT_FALSE(DirectoryExists(""));
    EXPECT_FALSE(FileExists(""));
}

TEST(FileFunctionsTest, DeleteAndRenameAnswerSuccess)
{
    TempDir dir;
    TempDir::WriteBytes(dir.Path() / "a.txt", "A");
    TempDir::WriteBytes(dir.Path() / "b.txt", "B");
    EXPECT_TRUE(FileExists(dir / "a.txt"));

    // The new name must not exist, so nothing is overwritten by a rename.
    EXPECT_FALSE(RenameFile(dir / "a.txt", dir / "b.txt"));
    // The refused rename must leave the target's bytes alone, not just return false.
    EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "b.txt"), "B");
    EXPECT_TRUE(RenameFile(dir / "a.txt", dir / Ansi("ä.txt")));
    EXPECT_FALSE(FileExists(dir / "a.txt"));
    EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "ä.txt"), "A");
    EXPECT_FALSE(RenameFile(dir / "fehlt", dir / "neu"));

    EXPECT_TRUE(DeleteFile(dir / Ansi("ä.txt")));
    EXPECT_FALSE(DeleteFile(dir / Ansi("ä.txt")));
    EXPECT_FALSE(FileExists(dir / Ansi("ä.txt")));
    ASSERT_TRUE(ForceDirectories(dir / "ordner"));
    // DeleteFile does not remove folders, not even an empty one.
    EXPECT_FALSE(DeleteFile(dir / "ordner"));
}

} // namespace
