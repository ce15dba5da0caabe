/*
 * Checks a text table built from rows of id and UTF-8 text: a known id gives its text in
 * Windows-1252, an unknown id gives an empty text, and the first of two rows with the same id
 * wins.
 */
#include <gtest/gtest.h>

#include "TTextTabelle.h"

namespace {

using NobexBasic::TTextEintrag;
using NobexBasic::TTextTabelle;

constexpr TTextEintrag aBeispiel[] = {
    {100, "Verzögerung"},
    {101, "Größe"},
    {205, "Aus"},
};

TEST(TTextTabelle, HoldsEveryRowAsWindows1252)
{
    const TTextTabelle Tabelle(aBeispiel);
    EXPECT_EQ(Tabelle.Text(100), "Verz\xF6gerung");
    EXPECT_EQ(Tabelle.Text(100).Length(), 11);
    // The literal is split because a hex escape swallows every hex digit after it, so an unsplit
    // "\xDFe" would be read as one number.
    EXPECT_EQ(Tabelle.Text(101), "Gr\xF6\xDF" "e");
    EXPECT_EQ(Tabelle.Text(205), "Aus");
}

TEST(TTextTabelle, UnknownIdGivesEmptyText)
{
    const TTextTabelle Tabelle(aBeispiel);
    EXPECT_EQ(Tabelle.Text(102), "");
    EXPECT_EQ(Tabelle.Text(0), "");
    EXPECT_EQ(Tabelle.Text(-1), "");
}

TEST(TTextTabelle, FirstRowOfAnIdCounts)
{
    constexpr TTextEintrag aDoppelt[] = {{7, "Ein"}, {7, "Aus"}};
    const TTextTabelle Tabelle(aDoppelt);
    EXPECT_EQ(Tabelle.Text(7), "Ein");
}

} // namespace
