// The module profile through "kav-ets2 send create" against the real program: a profile that exists
// but does not read refuses the request, naming the file, and is left as it was.
#include <gtest/gtest.h>

#include "TEts2SendTest.h"

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <ostream>

namespace {

using namespace KavConfigTest;
namespace fs = std::filesystem;

// What stands at the profile's name, the reason the box gives (%s: the file's name), and how to
// tell afterwards that it was left as it was.
struct RecFremdesProfil
{
    const char* pszName;
    std::function<void(const fs::path&)> fnAnlegen;
    const char* pszGrund;
    std::function<bool(const fs::path&)> fnUnveraendert;
};

void PrintTo(const RecFremdesProfil& f, std::ostream* pOut) { *pOut << f.pszName; }

class TModulProfilGrenzeTest : public TEts2SendTest, public ::testing::WithParamInterface<RecFremdesProfil>
{
};

// Mended: a link to /dev/zero at the profile's name made the program grow until the memory ran out;
// a pipe there held the request until the send gave up, blaming the bus access. Now the request is
// refused at once with a box that names the file and why; no device is made.
TEST_P(TModulProfilGrenzeTest, ARequestIsRefusedAtOnceNamingTheProfile)
{
    const fs::path Datei = Ordner.Pfad() / "ets2" / "317_ID.ini";
    fs::remove(Datei);
    GetParam().fnAnlegen(Datei);
    const std::int32_t nA = PanelA();
    // A short guard: today's read of such a file never ends within it.
    const std::unique_ptr<TTestProcess> p = Starte({"send", "create", std::to_string(nA)}, "s");
    const std::string sOut = p->WaitForLine("", 30000);
    ASSERT_EQ(sOut, "result 0") << p->Errors();
    p->WaitForExit(20000);
    const std::string sErr = p->Errors();
    // The file as the program names it: the plug-in folder, '\\', the module's name.
    const std::string sName = (Ordner.Pfad() / "ets2").string() + "\\317_ID.ini";
    char acGrund[512];
    std::snprintf(acGrund, sizeof acGrund, GetParam().pszGrund, sName.c_str());
    EXPECT_NE(sErr.find("Das Modulprofil kann nicht gelesen werden; der Auftrag wird abgewiesen.\n  " +
                        std::string(acGrund) + "\n"),
              std::string::npos)
        << sErr;
    EXPECT_EQ(Blob(nA), "");
    EXPECT_TRUE(GetParam().fnUnveraendert(Datei)) << "the profile stays as it was";
}

const RecFremdesProfil aFremdeProfile[] = {
    {"LinkToDevZero", [](const fs::path& n) { fs::create_symlink("/dev/zero", n); },
     "Cannot open file \"%s\". It is not a regular file",
     [](const fs::path& n) { return fs::read_symlink(n) == "/dev/zero"; }},
    {"Fifo", [](const fs::path& n) { ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0); },
     "Cannot open file \"%s\". It is not a regular file", [](const fs::path& n) { return fs::is_fifo(n); }},
    {"PastTheBound",
     [](const fs::path& n) {
         Schreibe(n, "[Zielsystem]\r\nLog=0\r\n");
         fs::resize_file(n, std::uintmax_t(4) * 1024 * 1024 + 1);
     },
     "Cannot read file \"%s\". It holds more than 4 MiB, the most this file may hold",
     [](const fs::path& n) { return fs::file_size(n) == std::uintmax_t(4) * 1024 * 1024 + 1; }},
};

INSTANTIATE_TEST_SUITE_P(Dateien, TModulProfilGrenzeTest, ::testing::ValuesIn(aFremdeProfile),
                         [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
