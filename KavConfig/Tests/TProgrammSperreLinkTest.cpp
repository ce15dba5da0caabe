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
    // A symbolic link (also one to nothing), and a hard link: another name of the file that the holder's id would replace.
    const struct
    {
        void (*fnLink)(const std::filesystem::path& Ziel, const std::filesystem::path& Name);
        const char* pszFehler;
    } aFaelle[] = {
        {[](const auto& z, const auto& n) { std::filesystem::create_symlink(z, n); }, "A symbolic link stands at its name"},
        {[](const auto& z, const auto& n) { std::filesystem::create_symlink(z.string() + ".neu", n); },
         "A symbolic link stands at its name"},
        {[](const auto& z, const auto& n) { std::filesystem::create_hard_link(z, n); },
         "Another name links to the same file (a hard link)"},
    };
    for (const auto& f : aFaelle)
    {
        SCOPED_TRACE(f.pszFehler);
        TTempOrdner Ordner;
        const auto Ziel = Ordner.Pfad() / "ets2.db";
        Schreibe(Ziel, "kostbar");
        f.fnLink(Ziel, Ordner.Pfad() / "KavConfig.lock");
        const AnsiString sDatei((Ordner.Pfad() / "KavConfig.lock").string());

        const KavConfig::TProgrammSperre Sperre(sDatei);
        EXPECT_FALSE(Sperre.IstGehalten());
        EXPECT_EQ(Sperre.GetFehler(), "Cannot open file \"" + sDatei + "\". " + f.pszFehler);
        EXPECT_EQ(Lies(Ziel), "kostbar");
    }
}

} // namespace
