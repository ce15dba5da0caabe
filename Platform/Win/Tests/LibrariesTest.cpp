#include "Libraries.h"
#include "Paths.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
using TFnLangerPfad = DWORD (*)(const char*, char*, DWORD);

// A temporary program folder "Büro" (its system text differs from its bytes) holding the stand-in
// of the long-path library as "Quillex.dll"; the program folder goes back and the folder is removed
// at the end.
class TLibrariesTest : public ::testing::Test
{
protected:
    TLibrariesTest()
    {
        std::string sVorlage = (std::filesystem::temp_directory_path() / "libraries-XXXXXX").string();
        if (mkdtemp(sVorlage.data()))
            m_Wurzel = sVorlage;
        m_Ordner = m_Wurzel / "Büro";
        std::filesystem::create_directory(m_Ordner);
        std::filesystem::copy_file(KAV_LANGER_PFAD_DATEI, m_Ordner / "Quillex.dll");
    }
    ~TLibrariesTest() override
    {
        SetProgramFileName("");
        std::error_code ec;
        std::filesystem::remove_all(m_Wurzel, ec);
    }
    // True while the process holds the library of that file.
    static bool Geladen(const std::filesystem::path& pDatei)
    {
        void* p = ::dlopen(pDatei.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (p)
            ::dlclose(p);
        return p != nullptr;
    }
    std::filesystem::path m_Wurzel;
    std::filesystem::path m_Ordner;
};

// A bare name is the file in the program folder; its export is called and the library leaves the
// process with its FreeLibrary.
TEST_F(TLibrariesTest, BareNameLoadsFromTheProgramFolderUntilFreed)
{
    SetNativeProgramFileName(m_Ordner / "KavConfig");
    HMODULE h = LoadLibrary("Quillex.dll");
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(Geladen(m_Ordner / "Quillex.dll"));
    auto fn = reinterpret_cast<TFnLangerPfad>(GetProcAddress(h, "GetLongPathName_Self"));
    ASSERT_NE(fn, nullptr);
    char aLang[260] = {};
    EXPECT_EQ(fn("/a/B", aLang, 260), 8u);
    EXPECT_STREQ(aLang, "/a/BLang");
    EXPECT_EQ(GetProcAddress(h, "GetShortPathName_Self"), nullptr);
    EXPECT_EQ(FreeLibrary(h), TRUE);
    EXPECT_FALSE(Geladen(m_Ordner / "Quillex.dll"));
}

// Where nothing of that name lies, nothing loads: not from another folder of the program, nor a
// file of the working folder; a null library has no exports and frees nothing.
TEST_F(TLibrariesTest, NothingLoadsWhereTheFileIsNot)
{
    const std::filesystem::path pLeer = m_Wurzel / "Leer";
    std::filesystem::create_directory(pLeer);
    SetNativeProgramFileName(pLeer / "KavConfig");
    const std::filesystem::path pVorher = std::filesystem::current_path();
    std::filesystem::current_path(m_Ordner);
    EXPECT_EQ(LoadLibrary("Quillex.dll"), nullptr);
    // A program file set by a bare name has the working folder as its folder: not searched either.
    SetNativeProgramFileName(std::filesystem::path("KavConfig"));
    EXPECT_EQ(LoadLibrary("Quillex.dll"), nullptr);
    std::filesystem::current_path(pVorher);
    EXPECT_EQ(LoadLibrary(""), nullptr);
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "GetLongPathName_Self"), nullptr);
    EXPECT_EQ(FreeLibrary(nullptr), FALSE);
}

// A name with a folder is that file, system text or a path of this machine, each converted once.
TEST_F(TLibrariesTest, NameWithAFolderIsThatFile)
{
    for (const TPathArg& sDatei :
         {TPathArg(SystemPath(m_Ordner / "Quillex.dll")), TPathArg(TNativePath(m_Ordner / "Quillex.dll"))})
    {
        HMODULE h = LoadLibrary(sDatei);
        ASSERT_NE(h, nullptr);
        EXPECT_NE(GetProcAddress(h, "GetLongPathName_Self"), nullptr);
        EXPECT_EQ(FreeLibrary(h), TRUE);
    }
    EXPECT_FALSE(Geladen(m_Ordner / "Quillex.dll"));
}
} // namespace
