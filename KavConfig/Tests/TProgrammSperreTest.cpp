// The program folder's lock file: the holder writes its process id into it, so it is never written
// through a link at its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <unistd.h>

#include "KavConfigTestUmgebung.h"
#include "TProgrammSperre.h"

namespace {

using namespace KavConfigTest;
namespace fs = std::filesystem;

struct RecLinkAmNamen
{
    const char* pszName;
    std::function<void(const fs::path& Ziel, const fs::path& Sperre)> fnMache;
    const char* pszFehler;
};

void PrintTo(const RecLinkAmNamen& r, std::ostream* os) { *os << r.pszName; }

class TProgrammSperreLinkTest : public ::testing::TestWithParam<RecLinkAmNamen>
{
};

// Mended: a link at the lock file's name (to the project database, say) had the linked file cut to
// the holder's process id. The folder is not held, the reason is named, and the linked file keeps
// its bytes.
TEST_P(TProgrammSperreLinkTest, IsNotWrittenThroughAndTheFolderIsNotHeld)
{
    TTempOrdner Ordner;
    const fs::path Ziel = Ordner.Pfad() / "ets2.db";
    const fs::path Sperre = Ordner.Pfad() / "KavConfig.lock";
    Schreibe(Ziel, "precious bytes");
    GetParam().fnMache(Ziel, Sperre);

    const KavConfig::TProgrammSperre s(AnsiString(Sperre.string()));
    EXPECT_FALSE(s.IstGehalten());
    EXPECT_EQ(s.GetHalter(), 0);
    EXPECT_EQ(std::string(s.GetFehler().c_str()), GetParam().pszFehler);
    EXPECT_EQ(Lies(Ziel), "precious bytes");
}

const RecLinkAmNamen aLinks[] = {
    {"SymbolicLink", [](const fs::path& z, const fs::path& s) { fs::create_symlink(z, s); },
     "it is a symbolic link, through which the lock file is never written"},
    {"DanglingSymbolicLink", [](const fs::path& z, const fs::path& s) { fs::create_symlink(z.string() + ".neu", s); },
     "it is a symbolic link, through which the lock file is never written"},
    {"HardLink", [](const fs::path& z, const fs::path& s) { fs::create_hard_link(z, s); },
     "it has 2 names (hard links), through which the lock file is never written"},
};

INSTANTIATE_TEST_SUITE_P(Namen, TProgrammSperreLinkTest, ::testing::ValuesIn(aLinks),
                         [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
