// The main program's text units against the reviewed golden listing Tests/data/KavTexte.txt (UTF-8,
// "id<TAB>text", line feed and carriage return written as \n and \r).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "KavTexte.h"

namespace {

// Turns each line feed and carriage return into its two-character escape, so the three characters
// a, LF, b become the four of a\nb and fit on one golden line.
std::string Maskiert(const std::string& s)
{
    std::string r;
    for (char c : s)
        r += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    return r;
}

struct TGolden
{
    std::map<int, std::string> mapTexte;
    // Ids met a second time; the map keeps the first text, because emplace does not overwrite.
    std::vector<int> lstDoppelt;
};

TGolden LiesGolden()
{
    TGolden g;
    // Binary mode prevents newline translation, so a carriage return before a line feed would end
    // up in the text.
    std::ifstream f(std::filesystem::path(KAV_TEST_DATA_DIR) / "KavTexte.txt", std::ios::binary);
    std::string sZeile;
    while (std::getline(f, sZeile))
    {
        if (sZeile.empty() || sZeile[0] == '#')
            continue;
        // Only the first tab separates, so later tabs belong to the text.
        const auto nTab = sZeile.find('\t');
        const int nId = std::stoi(sZeile.substr(0, nTab));
        if (!g.mapTexte.emplace(nId, sZeile.substr(nTab + 1)).second)
            g.lstDoppelt.push_back(nId);
    }
    return g;
}

TEST(TKavTexteTest, EveryIdOfTheSixUnitsHasItsGoldenText)
{
    const TGolden g = LiesGolden();
    // The six id ranges add up to this: 479 + 22 + 48 + 73 + 12 + 52 = 686. An unreadable file
    // gives 0 and stops the test here.
    ASSERT_EQ(g.mapTexte.size(), 686u);
    EXPECT_TRUE(g.lstDoppelt.empty());
    std::vector<int> lstGolden;
    for (const auto& [nId, s] : g.mapTexte)
        lstGolden.push_back(nId);
    // The map iterates in ascending order, so GetKavTextIds must return its ids sorted as well.
    EXPECT_EQ(KavConfig::GetKavTextIds(), lstGolden);
    for (const auto& [nId, sText] : g.mapTexte)
        EXPECT_EQ(Maskiert(AnsiToUtf8(KavConfig::GetKavText(nId))), sText) << "text " << nId;
}

TEST(TKavTexteTest, UnitsHoldTheirIdRangesCompletely)
{
    struct TUnit
    {
        std::span<const KavConfig::TKavTextEintrag> lst;
        int nVon;
        int nBis;
    };
    const TUnit aUnits[] = {{KavConfig::KavSpredit(), 9000, 9478},
                            {KavConfig::KavSprcheckga(), 8000, 8021},
                            {KavConfig::KavSprEtsObjekte(), 1000, 1047},
                            {KavConfig::KavSprdontomultitypeobject(), 24001, 24073},
                            {KavConfig::KavSprFaultReport(), 1, 12},
                            {KavConfig::KavSprRecoBase(), 24201, 24252}};
    for (const TUnit& u : aUnits)
    {
        // The right size plus consecutive ids rules out gaps, duplicates and wrong order.
        ASSERT_EQ(static_cast<int>(u.lst.size()), u.nBis - u.nVon + 1) << u.nVon;
        for (std::size_t i = 0; i < u.lst.size(); ++i)
            EXPECT_EQ(u.lst[i].nId, u.nVon + static_cast<int>(i));
    }
}

TEST(TKavTexteTest, TextsAreWindows1252AndAnUnknownIdIsEmpty)
{
    // "Außenfühler": eleven characters, eleven bytes.
    EXPECT_EQ(KavConfig::GetKavText(24023), AnsiString("Au\xDF" "enf\xFC" "hler"));
    // Pos counts from 1, so 54 bytes precede the pair, which is line feed first.
    EXPECT_EQ(KavConfig::GetKavText(9385).Pos("\n\r"), 55);
    // 9479 is one past the last id of KavSpredit.
    EXPECT_TRUE(KavConfig::GetKavText(9479).IsEmpty());
    EXPECT_TRUE(KavConfig::GetKavText(0).IsEmpty());
}

} // namespace
