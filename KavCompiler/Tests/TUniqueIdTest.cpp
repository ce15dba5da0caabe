// The unique-id block: the ids read from the panel, 80 x 0xFF on request, the one-time request handed
// to the target-system object only by a successful download compile (its download sets the key back
// once it has ended well), and ids that could not be read.
#include "TTabellenFixture.h"

#include "TUniqueId.h"

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

class TUniqueIdTest : public TTabellenFixture
{
protected:
    void SetUp() override
    {
        TTabellenFixture::SetUp();
        for (int i = 0; i < 80; ++i)
            pZiel->abUniqueIds[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        pCompiler = NeuerCompiler("");
        pBlock = NeuerBlock("UserUniqueId", 6, 80);
    }
    std::string Erstellt()
    {
        TUniqueId Ids(pCompiler.get(), pBlock);
        Ids.Einlesen();
        Ids.Erstellen();
        return Hex(pBlock);
    }
    static std::string Gelesen()
    {
        std::vector<std::uint8_t> a(80);
        for (int i = 0; i < 80; ++i)
            a[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        return Hex(a);
    }
    std::unique_ptr<TCompiler> pCompiler;
    TAsmBlock* pBlock = nullptr;
};

TEST_F(TUniqueIdTest, IdsAsReadUnlessExactlyOne)
{
    for (const char* s : {"", "0", "01", "true"})
    {
        SetProfil("Download", "CleanModuleIds", s);
        pBlock = NeuerBlock("UserUniqueId", 6, 80);
        EXPECT_EQ(Erstellt(), Gelesen()) << "'" << s << "'";
    }
    SetProfil("Download", "CleanModuleIds", "1");
    pBlock = NeuerBlock("UserUniqueId", 6, 80);
    EXPECT_EQ(Erstellt(), Hex(std::vector<std::uint8_t>(80, 0xFF)));
}

// The key used to be reset in every write phase, so a preview or a failed compile used up the request;
// later a successful compile reset it before the download, so a download cut off used it up too.
TEST_F(TUniqueIdTest, RequestIsKeptUntilTheDownloadHasEndedWell)
{
    SetProfil("Download", "CleanModuleIds", "1");
    Erstellt();
    EXPECT_EQ(std::string(Profil("Download", "CleanModuleIds").c_str()), "1") << "write phase alone";
    EXPECT_FALSE(pZiel->bCleanModuleIdsZuruecksetzen);
    TUniqueId Ids(pCompiler.get(), pBlock);
    Ids.NachErfolgreichemDownloadCompile();
    EXPECT_EQ(std::string(Profil("Download", "CleanModuleIds").c_str()), "1") << "the download has not run";
    EXPECT_TRUE(pZiel->bCleanModuleIdsZuruecksetzen);
}

// Ids that could not be read are 80 x 0xFF in the target-system object; written as ids they used to
// erase the panel's ids.
// The box names the options dialog's field that overrides the refusal.
TEST_F(TUniqueIdTest, UnreadIdsStopADownloadCompile)
{
    pZiel->bUniqueIdsGelesen = false;
    pZiel->abUniqueIds.fill(0xFF);
    ErwarteBefund("TUniqueId::Erstellen()",
                  "Die Unique-Ids konnten nicht aus dem Gerät gelesen werden\n"
                  "Ohne sie lädt der Download das Gerät nur mit der Option \"Modulkennungen löschen (verlernen)\" "
                  "(Optionen, Hardware, Download; [Download] CleanModuleIds = 1); die Modulkennungen im Gerät "
                  "gehen dabei verloren."_ansi,
                  [&] { Erstellt(); });
    SetProfil("Download", "CleanModuleIds", "1");
    EXPECT_EQ(Erstellt(), Hex(std::vector<std::uint8_t>(80, 0xFF))) << "clearing them needs no ids";
}

// A new panel after the project's first download (the request to clear was used up by it): its id
// table reads erased, so there are no ids to lose; the user's setting is left as it was.
TEST_F(TUniqueIdTest, AnErasedPanelGetsEmptyIdsWithoutTheRequest)
{
    pZiel->bUniqueIdsGelesen = false;
    pZiel->bUniqueIdTabelleGeloescht = true;
    pZiel->abUniqueIds.fill(0xFF);
    SetProfil("Download", "CleanModuleIds", "0");
    EXPECT_EQ(Erstellt(), Hex(std::vector<std::uint8_t>(80, 0xFF)));
    EXPECT_EQ(std::string(Profil("Download", "CleanModuleIds").c_str()), "0");
}

TEST_F(TUniqueIdTest, WholeRunsUseTheRequestOnlyOnSuccessfulDownloadCompiles)
{
    SetProfil("Download", "CleanModuleIds", "1");
    SollTreiber({0x11});
    std::filesystem::create_directories(WorkDir() / "317/Nobex/Pertano/Log"); // the preview's output
    const std::string sGatter = Satz(3, 6346, 0);
    pSimulation = std::make_unique<TSimulationsDaten>();
    ASSERT_TRUE(Kompilieren(sGatter));
    EXPECT_FALSE(pZiel->bCleanModuleIdsZuruecksetzen) << "preview";
    pSimulation.reset();
    ASSERT_TRUE(Kompilieren(sGatter));
    EXPECT_TRUE(pZiel->bCleanModuleIdsZuruecksetzen) << "download";
    EXPECT_EQ(std::string(Profil("Download", "CleanModuleIds").c_str()), "1") << "left to the download";
}

} // namespace

} // namespace KavCompilerTest
