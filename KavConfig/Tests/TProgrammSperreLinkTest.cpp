// The lock file beside the settings file is the program's own: the hold is taken only on the
// regular file at its name, never on a file a link there names (the holder's id would overwrite it).
#include "TProgrammSperre.h"

#include "KavConfigTestUmgebung.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace KavConfigTest;

TEST(TProgrammSperreLinkTest, ALinkAtTheLockFilesNameIsRefusedNamingTheFile)
{
    TTempOrdner Ordner;
    const auto Ziel = Ordner.Pfad() / "ets2.db";
    Schreibe(Ziel, "kostbar");
    std::filesystem::create_symlink(Ziel, Ordner.Pfad() / "KavConfig.lock");
    const AnsiString sDatei((Ordner.Pfad() / "KavConfig.lock").string());

    const KavConfig::TProgrammSperre Sperre(sDatei);
    EXPECT_FALSE(Sperre.IstGehalten());
    EXPECT_EQ(Sperre.GetFehler(), "Cannot open file \"" + sDatei + "\". A symbolic link stands at its name");
    EXPECT_EQ(Lies(Ziel), "kostbar");
}

} // namespace
