// The version block: its bytes as the builder lays them out, found in a file between other bytes,
// its values queried, and files that hold none or a broken one.
#include "FileVersion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr FileVersion::TEntry aEintraege[] = {
    {"\\VarFileInfo\\Translation", std::string_view("\x07\x04\xE4\x04", 4)},
    FileVersion::Text("\\StringFileInfo\\040704E4\\FileVersion", "2.3.4.5"),
};
// Laid out at compile time; the size has to be worked out first because it is a template argument.
constexpr auto aBlock = FileVersion::Block<FileVersion::BlockSize(aEintraege)>(aEintraege);

std::string Bytes(const auto& a) { return std::string(a.begin(), a.end()); }

// Gives each test a folder named after the process id and removes it with its files afterwards.
class FileVersionTest : public ::testing::Test
{
protected:
    FileVersionTest() : Ordner(fs::temp_directory_path() / ("kav-fileversion-" + std::to_string(::getpid())))
    {
        fs::create_directories(Ordner);
    }
    ~FileVersionTest() override { fs::remove_all(Ordner); }
    // Writes a file and returns its path. Binary mode keeps the bytes as they are, and the
    // temporary stream closes at the end of its statement, so the file is complete before anyone
    // reads it.
    std::string Datei(const std::string& sName, const std::string& sInhalt)
    {
        const fs::path p = Ordner / sName;
        std::ofstream(p, std::ios::binary) << sInhalt;
        return p.string();
    }
    fs::path Ordner;
};

} // namespace

TEST(FileVersionBlock, LaysOutMarkLengthAndEntries)
{
    // The total 0x5A is 90: a header of 8 + 2, then 2 + 24 + 2 + 4 = 32 for the first entry and 2
    // + 36 + 2 + 8 = 48 for the second. Pieces holding zero bytes need explicit lengths, or the
    // string would end at the first zero.
    const std::string sSoll = std::string("KAVVERS\x01", 8) + std::string("\x5A\x00", 2) +
                              std::string("\x18\x00", 2) + "\\VarFileInfo\\Translation" + std::string("\x04\x00", 2) +
                              "\x07\x04\xE4\x04" + std::string("\x24\x00", 2) + "\\StringFileInfo\\040704E4\\FileVersion" +
                              std::string("\x08\x00", 2) + std::string("2.3.4.5\0", 8);
    EXPECT_EQ(Bytes(aBlock), sSoll);
}

TEST_F(FileVersionTest, FindsTheBlockBehindAFalseMarkAndAnswersItsValues)
{
    // A mark whose length runs past the file's end comes first: no block, the search goes on.
    const std::string sFalsch = std::string("KAVVERS\x01\xFF\x7F", 10);
    // The false mark claims 0x7FFF = 32767 bytes, far more than the file holds. The search must
    // pass over it without skipping the real block close behind.
    const std::string sDatei = Datei("prog", std::string(300, '\0') + sFalsch + "junk" + Bytes(aBlock) + "tail");
    // Larger than the block and filled with a pattern, so the bytes compared below must have been
    // written by the call.
    std::vector<char> aPuffer(2048, '\x55');
    ASSERT_TRUE(GetFileVersionInfo(TNativePath(sDatei), 0, 2048, aPuffer.data()));
    EXPECT_EQ(std::string(aPuffer.data(), aBlock.size()), Bytes(aBlock));

    void* p = nullptr;
    UINT n = 0;
    ASSERT_TRUE(VerQueryValue(aPuffer.data(), "\\VarFileInfo\\Translation", &p, &n));
    EXPECT_EQ(std::string(static_cast<const char*>(p), n), "\x07\x04\xE4\x04");
    ASSERT_TRUE(VerQueryValue(aPuffer.data(), "\\stringfileinfo\\040704e4\\fileversion", &p, &n))
        << "keys without regard to case";
    EXPECT_EQ(std::string(static_cast<const char*>(p), n), std::string("2.3.4.5\0", 8));
    // Values set beforehand show that a failed query leaves both outputs untouched.
    p = nullptr;
    n = 99;
    EXPECT_FALSE(VerQueryValue(aPuffer.data(), "\\StringFileInfo\\040704E4\\CompanyName", &p, &n));
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(n, 99u);
}

TEST_F(FileVersionTest, ABufferShorterThanTheBlockKeepsTheEntriesThatFit)
{
    const std::string sDatei = Datei("prog", Bytes(aBlock));
    // 50 bytes hold the header and the first entry, 10 + 32 = 42. The second entry would need 48
    // more and gets 8, so its key must not be found, though the call itself succeeds.
    std::vector<char> aPuffer(50);
    ASSERT_TRUE(GetFileVersionInfo(TNativePath(sDatei), 0, 50, aPuffer.data()));
    void* p = nullptr;
    UINT n = 0;
    EXPECT_TRUE(VerQueryValue(aPuffer.data(), "\\VarFileInfo\\Translation", &p, &n));
    EXPECT_FALSE(VerQueryValue(aPuffer.data(), "\\StringFileInfo\\040704E4\\FileVersion", &p, &n));
    // The mark and the length take ten bytes, so nine are one too few.
    EXPECT_FALSE(GetFileVersionInfo(TNativePath(sDatei), 0, 9, aPuffer.data())) << "no room for the header";
}

TEST_F(FileVersionTest, FilesWithoutABlockOrWithABrokenOneGiveNone)
{
    std::string sEintragZuLang = Bytes(aBlock);
    // Byte 10 is the low byte of the first key's length. Changed from 24 to 127 it points past the
    // 90 bytes of the block.
    sEintragZuLang[10] = '\x7F';   // the first key runs past the block's end
    std::string sOhneSchluessel = Bytes(aBlock);
    // Both bytes of the length become zero, which gives a key without characters.
    sOhneSchluessel[10] = '\0';
    sOhneSchluessel[11] = '\0';
    // The files are written while this table is being built. In the "no entry" case the length is
    // 10, the header alone, and the zero bytes behind it lie outside the block.
    const struct
    {
        const char* pszName;
        std::string sPfad;
    } aFaelle[] = {
        {"missing file", (Ordner / "fehlt").string()},
        {"folder", Ordner.string()},
        {"no mark", Datei("leer", "just some bytes")},
        {"cut header", Datei("kopf", std::string("KAVVERS\x01\x48", 9))},
        {"block cut by the file's end", Datei("kurz", Bytes(aBlock).substr(0, 50))},
        {"key beyond the block", Datei("lang", sEintragZuLang)},
        {"empty key", Datei("null", sOhneSchluessel)},
        {"no entry", Datei("ohne", std::string("KAVVERS\x01\x0A\x00", 10) + std::string(6, '\0'))},
    };
    for (const auto& f : aFaelle)
    {
        std::vector<char> aPuffer(2048);
        EXPECT_FALSE(GetFileVersionInfo(TNativePath(f.sPfad), 0, 2048, aPuffer.data())) << f.pszName;
    }
    // Without a file name the call must fail before it needs the buffer, which is null here as
    // well.
    EXPECT_FALSE(GetFileVersionInfo(nullptr, 0, 2048, nullptr));
    // A query must check for the mark itself, as a caller can hand it a buffer that was not filled
    // by GetFileVersionInfo.
    std::vector<char> aKeinBlock(64, 'x');
    void* p = nullptr;
    UINT n = 0;
    EXPECT_FALSE(VerQueryValue(aKeinBlock.data(), "\\VarFileInfo\\Translation", &p, &n));
}
