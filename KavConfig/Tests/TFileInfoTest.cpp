// The program's version read back from its file: the main program's stamped block (also read by
// objcopy), files without a block or translation, and the data module's version of the running
// program (this test program, stamped with a version of its own).
#include <gtest/gtest.h>

#include "FileVersion.h"
#include "KavConfigTestUmgebung.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TFileInfo.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using KavConfig::TFileInfo;
using namespace KavConfigTest;

// A block for a fixture file, kept in this program with its mark spoilt: the program's own stamped
// block must stay the only one in its file.
template <std::size_t N>
constexpr std::array<char, N> Verdeckt(std::array<char, N> a)
{
    a[0] = '\0';
    return a;
}

template <std::size_t N>
std::string DateiBytes(const std::array<char, N>& a)
{
    std::string s(a.begin(), a.end());
    s[0] = 'K';
    return s;
}

std::vector<AnsiString> Alle(const TFileInfo& f)
{
    std::vector<AnsiString> lst;
    for (int i = 0; i < TFileInfo::fiAnzahl; ++i)
        lst.push_back(f.GetItem(i));
    return lst;
}

} // namespace

TEST(TFileInfo, TheMainProgramCarriesTheVersionTheBuildStamped)
{
    // The build names the program as this machine does (its folder may hold "ü").
    const TNativePath sProgramm(KAV_CONFIG_PROGRAM);
    const TFileInfo f(sProgramm);
    EXPECT_EQ(Alle(f), (std::vector<AnsiString>{ShownPath(sProgramm), "Pertano", "KavConfig", KAV_PROGRAM_VERSION, "KavConfig",
                                                "", "KavConfig", "KavConfig", KAV_PROGRAM_VERSION, "", ""}));
    EXPECT_EQ(f.GetItem(TFileInfo::fiFileVersion), KAV_PROGRAM_VERSION);
    EXPECT_EQ(f.GetItem(-1), "");
    EXPECT_EQ(f.GetItem(11), "");

    // objcopy reads the same block out of the program's section.
    TTempOrdner Ordner;
    const std::string sAus = (Ordner.Pfad() / "block.bin").string();
    ASSERT_EQ(std::system(("objcopy --dump-section '.kav_version=" + sAus + "' '" KAV_CONFIG_PROGRAM "' '" +
                           (Ordner.Pfad() / "kopie").string() + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    std::vector<char> aPuffer(2048);
    ASSERT_TRUE(GetFileVersionInfo(sProgramm, 0, 2048, aPuffer.data()));
    const std::string sBlock = Lies(sAus);
    ASSERT_GT(sBlock.size(), FileVersion::nHeaderSize);
    EXPECT_EQ(std::string(aPuffer.data(), sBlock.size()), sBlock);
}

TEST(TFileInfo, FilesWithoutBlockOrTranslationGiveEmptyTexts)
{
    TTempOrdner Ordner;
    const std::vector<AnsiString> lstLeer(TFileInfo::fiAnzahl);
    EXPECT_EQ(Alle(TFileInfo(Ordner.Text("fehlt"))), lstLeer) << "a missing file: not even its name";
    EXPECT_EQ(Alle(TFileInfo("")), lstLeer);

    Schreibe(Ordner.Pfad() / "ohne", "no version block here");
    std::vector<AnsiString> lstNurName = lstLeer;
    lstNurName[TFileInfo::fiFileName] = Ordner.Text("ohne");
    EXPECT_EQ(Alle(TFileInfo(Ordner.Text("ohne"))), lstNurName);

    // Values but no translation: no key to find them by.
    constexpr FileVersion::TEntry aOhne[] = {FileVersion::Text("\\StringFileInfo\\040704E4\\FileVersion", "3.0")};
    constexpr auto aBlock = Verdeckt(FileVersion::Block<FileVersion::BlockSize(aOhne)>(aOhne));
    Schreibe(Ordner.Pfad() / "ohneSprache", "MZ" + DateiBytes(aBlock));
    lstNurName[TFileInfo::fiFileName] = Ordner.Text("ohneSprache");
    EXPECT_EQ(Alle(TFileInfo(Ordner.Text("ohneSprache"))), lstNurName);

    // The first language and code page decide; a value of another one is not taken.
    constexpr FileVersion::TEntry aZwei[] = {
        {"\\VarFileInfo\\Translation", std::string_view("\x09\x04\xB0\x04\x07\x04\xE4\x04", 8)},
        FileVersion::Text("\\StringFileInfo\\040704E4\\FileVersion", "3.0"),
        FileVersion::Text("\\StringFileInfo\\040904B0\\CompanyName", "Firma"),
    };
    constexpr auto aZweiBlock = Verdeckt(FileVersion::Block<FileVersion::BlockSize(aZwei)>(aZwei));
    Schreibe(Ordner.Pfad() / "zwei", DateiBytes(aZweiBlock));
    const TFileInfo Zwei(Ordner.Text("zwei"));
    EXPECT_EQ(Zwei.GetItem(TFileInfo::fiCompanyName), "Firma");
    EXPECT_EQ(Zwei.GetItem(TFileInfo::fiFileVersion), "");
}

TEST(TFileInfo, TheDataModuleReadsTheRunningProgramsOwnFile)
{
    // This test program carries a block of its own (KAV_FILE_VERSION, not the main program's),
    // whatever folder the program is pointed at.
    TTempOrdner Ordner;
    SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
    const AnsiString sVersion = KavConfig::TDMKav().GetFileVersion();
    SetNativeProgramFileName(TNativePath());
    EXPECT_EQ(sVersion, KAV_FILE_VERSION);
    EXPECT_NE(sVersion, KAV_PROGRAM_VERSION);
    EXPECT_EQ(TFileInfo(NativeRunningProgramFileName()).GetItem(TFileInfo::fiFileVersion), KAV_FILE_VERSION);
}
