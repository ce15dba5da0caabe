// TEnumProcessor: loading, editing and packing the enumeration texts of the data points.
#include "TEnumProcessor.h"

#include "HexText.h"

#include <gtest/gtest.h>

namespace {

using RbgPreviewEngine::BytesZuHex;
using RbgPreviewEngine::HexZuBytes;
using RbgPreviewEngine::TBytes;
using RbgPreviewEngine::TEnumProcessor;

// Appends the characters and a terminating zero, so a text takes its length plus one byte; the
// offsets in these tests count on that.
void Text(TBytes& a, const std::string& s)
{
    a.insert(a.end(), s.begin(), s.end());
    a.push_back(0);
}

struct TBloecke
{
    // 180 records of 26 bytes, all zero at first; record i starts at 26 * i.
    TBytes abPunkte = TBytes(4680);
    TBytes abTexte;

    // Data point i refers to offset o of the text block with highest value n.
    void Verweis(int i, std::size_t o, int n)
    {
        // Only the low three bytes of the address are stored, lowest first, in record bytes 1 to
        // 3; byte 0 is the type, 0 for an enumeration.
        const std::uint32_t dw = TEnumProcessor::dwTextAdresse + static_cast<std::uint32_t>(o);
        std::uint8_t* p = &abPunkte[26 * std::size_t(i)];
        p[0] = 0, p[1] = std::uint8_t(dw), p[2] = std::uint8_t(dw >> 8), p[3] = std::uint8_t(dw >> 16);
        // The highest index, not the count: three values give 2.
        p[4] = static_cast<std::uint8_t>(n);
    }
};

// Reserved pair, then one list "Aus/Off Ein/On Auto/Auto" used by data points 3 and 7, and a list
// "Zu/Closed Offen/Open" for 5.
TBloecke Beispiel()
{
    TBloecke b;
    for (const char* s : {"-", "--", "Aus", "Off", "Ein", "On", "Auto", "Auto", "Zu", "Closed", "Offen", "Open"})
        Text(b.abTexte, s);
    b.Verweis(3, 5, 2);
    b.Verweis(7, 5, 2);
    // The reserved pair takes 2 + 3 = 5 bytes and the first list 4 + 4 + 4 + 3 + 5 + 5 = 25, so
    // the second list starts at offset 30.
    b.Verweis(5, 5 + 25, 1);
    for (int i : {0, 1, 2, 4, 6})
        b.abPunkte[26 * std::size_t(i)] = 1; // numbers, not enumerations
    return b;
}

TEnumProcessor Geladen(const TBloecke& b)
{
    TEnumProcessor e;
    // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void; after
    // a failed load the calling test still runs on.
    EXPECT_TRUE(e.EnumSetConfigHexStrings(BytesZuHex(b.abPunkte), BytesZuHex(b.abTexte)));
    return e;
}

TEST(TEnumProcessorTest, LoadsListsAndThePackedBlockSharesEqualLists)
{
    const TBloecke b = Beispiel();
    TEnumProcessor e = Geladen(b);
    EXPECT_EQ(e.EnumGetNumValues(3), 3);
    EXPECT_EQ(e.EnumGetNumValues(5), 2);
    // Data point 0 has type 1, so it has no values.
    EXPECT_EQ(e.EnumGetNumValues(0), 0);
    std::string s1, s2;
    // Index -1 reaches the reserved pair at the start of the text block.
    ASSERT_TRUE(e.EnumGetValue(-1, 0, s1, s2));
    EXPECT_EQ(s1 + "|" + s2, "-|--");
    ASSERT_TRUE(e.EnumGetValue(7, 2, s1, s2));
    EXPECT_EQ(s1 + "|" + s2, "Auto|Auto");

    std::string sPunkte, sTexte;
    ASSERT_TRUE(e.EnumGetConfigHexStrings(sPunkte, sTexte));
    const TBytes abPunkte = HexZuBytes(sPunkte), abTexte = HexZuBytes(sTexte);
    // One place for the shared list; lists in byte order: "Aus..." before "Zu...".
    TBytes abSoll;
    for (const char* s : {"-", "--", "Aus", "Off", "Ein", "On", "Auto", "Auto", "Zu", "Closed", "Offen", "Open"})
        Text(abSoll, s);
    EXPECT_EQ(abTexte, abSoll);
    // Type 0, the address lowest byte first, then highest value 2; data point 7 must get the same
    // bytes, as it shares the list at offset 5.
    EXPECT_EQ(TBytes(abPunkte.begin() + 26 * 3, abPunkte.begin() + 26 * 3 + 5), (TBytes{0, 0x05, 0x61, 0x01, 2}));
    EXPECT_EQ(TBytes(abPunkte.begin() + 26 * 7, abPunkte.begin() + 26 * 7 + 5), (TBytes{0, 0x05, 0x61, 0x01, 2}));
    // 0x1E is offset 30, just behind the shared list.
    EXPECT_EQ(TBytes(abPunkte.begin() + 26 * 5, abPunkte.begin() + 26 * 5 + 5), (TBytes{0, 0x1E, 0x61, 0x01, 1}));
    EXPECT_EQ(sPunkte, BytesZuHex(abPunkte)) << "capitals";
}

TEST(TEnumProcessorTest, SwapChangesOnlyTheOrderOfThatList)
{
    TEnumProcessor e = Geladen(Beispiel());
    ASSERT_TRUE(e.EnumRemoveAllValues(7)); // data point 3's list is its own now
    std::string sPunkteVorher, sTexteVorher;
    ASSERT_TRUE(e.EnumGetConfigHexStrings(sPunkteVorher, sTexteVorher));
    // Exchanges both texts of values 0 and 2. The list stays 25 bytes long and still sorts before
    // "Zu", so data point 5's offset does not move.
    ASSERT_TRUE(e.EnumSwapValues(3, 0, 2));
    std::string sPunkte, sTexte;
    ASSERT_TRUE(e.EnumGetConfigHexStrings(sPunkte, sTexte));
    TBytes abSoll;
    for (const char* s : {"-", "--", "Auto", "Auto", "Ein", "On", "Aus", "Off", "Zu", "Closed", "Offen", "Open"})
        Text(abSoll, s);
    EXPECT_EQ(HexZuBytes(sTexte), abSoll);
    EXPECT_EQ(sPunkte, sPunkteVorher) << "same places, same highest values";
    std::string s1, s2;
    ASSERT_TRUE(e.EnumGetValue(3, 0, s1, s2));
    EXPECT_EQ(s1 + "|" + s2, "Auto|Auto");
}

TEST(TEnumProcessorTest, RefusesWhatItCannotTakeAndChangesNothing)
{
    TEnumProcessor e = Geladen(Beispiel());
    // 179 is the last data point, so 180 is the first index out of range.
    EXPECT_FALSE(e.EnumAddValue(180, "a", "b"));
    std::string s1, s2;
    // The list holds indices 0 to 2; 3 is one past its end, for reading as well as for swapping.
    EXPECT_FALSE(e.EnumGetValue(3, 3, s1, s2));
    EXPECT_FALSE(e.EnumSwapValues(3, 0, 3));
    EXPECT_FALSE(e.EnumRemoveValue(0, 0));
    EXPECT_FALSE(e.EnumRemoveAllValues(0));
    EXPECT_FALSE(e.EnumUpdateValue(-1, 1, "x", "y"));
    EXPECT_FALSE(e.EnumUpdateDataPoint(3, std::string(50, '0'))) << "25 bytes";
    // 52 digits make a whole record of 26 bytes. Its reference bytes are zero too, yet the list
    // stays.
    EXPECT_TRUE(e.EnumUpdateDataPoint(3, std::string(52, '0')));
    EXPECT_EQ(e.EnumGetNumValues(3), 3) << "type 0 keeps the list";
    EXPECT_TRUE(e.EnumUpdateDataPoint(3, "01" + std::string(50, '0')));
    EXPECT_EQ(e.EnumGetNumValues(3), 0) << "another type drops it";
    TEnumProcessor Leer;
    // One byte short of the 4680 that the data points take.
    EXPECT_FALSE(Leer.EnumSetConfigHexStrings(std::string(2 * 4679, '0'), ""));
    // The load above was refused, so there is nothing to pack.
    EXPECT_FALSE(Leer.EnumGetConfigHexStrings(s1, s2));
}

TEST(TEnumProcessorTest, TheFixedEnumerationAlwaysCarriesTwoValuesAndWritesHighestZero)
{
    TEnumProcessor e = Geladen(Beispiel());
    ASSERT_TRUE(e.EnumAddValue(179, "Abrufen", "Recall"));
    ASSERT_TRUE(e.EnumAddValue(179, "Speichern", "Save"));
    std::string sPunkte, sTexte;
    ASSERT_TRUE(e.EnumGetConfigHexStrings(sPunkte, sTexte));
    const TBytes abPunkte = HexZuBytes(sPunkte);
    // Two values would otherwise give a highest value of 1 here.
    EXPECT_EQ(abPunkte[26 * 179 + 4], 0);
    TEnumProcessor f;
    ASSERT_TRUE(f.EnumSetConfigHexStrings(sPunkte, sTexte));
    EXPECT_EQ(f.EnumGetNumValues(179), 2) << "read as four texts whatever byte 4 says";
}

TEST(TEnumProcessorTest, ABlockOf32511BytesIsAcceptedAndOneMoreIsTooLarge)
{
    TEnumProcessor e = Geladen(Beispiel());
    // Reserved pair (5 bytes) + two lists (25 + 21 bytes) = 51; a list of one value with texts of
    // n and 0 characters adds n + 2.
    const std::size_t nFrei = 32511 - 51 - 2;
    // 32458 characters and two terminators make 32460 bytes; with the 51 already there the block
    // is exactly 32511.
    ASSERT_TRUE(e.EnumAddValue(10, std::string(nFrei, 'x'), ""));
    std::string sPunkte, sTexte;
    EXPECT_TRUE(e.EnumGetConfigHexStrings(sPunkte, sTexte));
    EXPECT_EQ(sTexte.size(), 2u * 32511);
    ASSERT_TRUE(e.EnumUpdateValue(10, 0, std::string(nFrei + 1, 'x'), ""));
    EXPECT_FALSE(e.EnumGetConfigHexStrings(sPunkte, sTexte));
    EXPECT_EQ(sTexte.size(), 2u * 32512) << "both texts are still returned";
}

TEST(TEnumProcessorTest, ReferenceOutsideTheBlockAndRemovedLastValueGiveNoList)
{
    TBloecke b = Beispiel();
    // Offset 10000 lies far behind the 51 bytes of text; loading still succeeds and only this data
    // point goes without a list.
    b.Verweis(9, 10000, 0);
    TEnumProcessor e = Geladen(b);
    EXPECT_EQ(e.EnumGetNumValues(9), 0);
    ASSERT_TRUE(e.EnumRemoveValue(5, 0));
    // Index 0 again: the second value moved down when the first was removed.
    ASSERT_TRUE(e.EnumRemoveValue(5, 0));
    EXPECT_EQ(e.EnumGetNumValues(5), 0);
    std::string sPunkte, sTexte;
    ASSERT_TRUE(e.EnumGetConfigHexStrings(sPunkte, sTexte));
    // An emptied list is no list: bytes 1-4 become 0 rather than a highest value of 255.
    const TBytes abPunkte = HexZuBytes(sPunkte);
    EXPECT_EQ(TBytes(abPunkte.begin() + 26 * 5, abPunkte.begin() + 26 * 5 + 5), (TBytes{0, 0, 0, 0, 0}));
}

TEST(HexTextTest, TwoDigitsPerByteOthersSkippedLoneLastDigitDropped)
{
    // Small digits are read as well; space and line break are skipped, and the final "c" has no
    // partner.
    EXPECT_EQ(HexZuBytes("0a B1\r\nc"), (TBytes{0x0A, 0xB1}));
    // Skipped characters do not break a pair: 1 and 2 join across the "x", and 3 is left over.
    EXPECT_EQ(HexZuBytes("1x2y3"), (TBytes{0x12}));
    EXPECT_EQ(BytesZuHex(TBytes{0x0A, 0xFF}), "0AFF");
}

} // namespace
