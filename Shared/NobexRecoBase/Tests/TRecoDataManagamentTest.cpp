// Bounded image reads: every read and report of one area as a table, the byte orders, the record
// walk, and a value that starts in the area's last bytes.
#include "RecoTestHilfe.h"
#include "TRecoDataManagament.h"

#include <gtest/gtest.h>

#include <functional>

using namespace NobexRecoBase;
using RecoTest::Boxen;

namespace {

// The area 0x6000..0x871D starting 12 34 56 78, its last byte 0xAB.
std::unique_ptr<TMemoryStream> Bereich(std::uint32_t nGroesse = 0x271E, std::uint32_t nMehr = 0)
{
    // The default size is 0x871D - 0x6000 + 1 = 0x271E, as both ends belong to the area. nMehr
    // adds bytes behind the area without changing its end.
    std::string s(nGroesse + nMehr, '\0');
    s[0] = 0x12, s[1] = 0x34, s[2] = 0x56, s[3] = 0x78;
    // Offsets 4 to 6 feed the bit tests: 0x04 has just bit 2 set, 0x80 just bit 7, and 0xFD all
    // bits but bit 1.
    s[4] = 0x04, s[5] = static_cast<char>(0x80), s[6] = static_cast<char>(0xFD);
    // Indexed by nGroesse, not by the string's end, so 0xAB stays the area's last byte when nMehr
    // lengthens the stream.
    s[nGroesse - 1] = static_cast<char>(0xAB);
    return RecoTest::Stream(s);
}

// One failing read: the call, and the box it must show.
struct TFehlerFall
{
    const char* sName;
    // The reader is passed in because each test run builds its own; the call's answer is what the
    // test checks.
    std::function<bool(TRecoDataManagament&)> fnLesen;
    const char* sText;
    const char* sCaption;
    const char* sDetail;
    // The method named in the box, which need not be the one called: a read by address can fail in
    // the read by offset behind it.
    const char* sFunktion;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside the
// struct. A failing case then prints its name instead of raw bytes.
void PrintTo(const TFehlerFall& f, std::ostream* os) { *os << f.sName; }

class RecoLeseFehler : public ::testing::TestWithParam<TFehlerFall>
{
};

// Runs one row of the table below: the expected box is scripted first, then the read is made on a
// fresh area, and the recorded box is compared field by field.
TEST_P(RecoLeseFehler, ShowsItsBoxAndAnswersFalse)
{
    const TFehlerFall& f = GetParam();
    TScriptedDialogsGuard Dialogs;
    Dialogs->Expect(IDOK, f.sCaption, f.sText);
    auto s = Bereich();
    // The last argument picks the byte order: false takes the high byte first, true the low byte.
    // The 16 is the record size, which matters to GetFirst, GetNext and GetIndex.
    TRecoDataManagament r(s.get(), 0x6000, 0x871D, 16, false);
    EXPECT_FALSE(f.fnLesen(r));
    const auto v = Boxen(Dialogs);
    // ASSERT rather than EXPECT, because the lines below index v[0]. Exactly one box also means
    // that a read by address does not report a second time after the inner read has failed.
    ASSERT_EQ(v.size(), 1u);
    EXPECT_TRUE(v[0].bDetail);
    EXPECT_EQ(v[0].sText, Ansi(f.sText).str());
    EXPECT_EQ(v[0].sCaption, f.sCaption);
    EXPECT_EQ(v[0].sDetail, Ansi(f.sDetail).str());
    EXPECT_EQ(v[0].sFunction, f.sFunktion);
    EXPECT_EQ(v[0].nFlags, 16u);
}

// Targets for the table's lambdas. At namespace scope they need no capture and outlive the table;
// their values are not checked.
std::uint8_t b;
std::uint16_t w;
std::uint32_t dw;
TMemoryStream Ziel;

// The rows sit on the borders. 0x271E is the first offset behind the area; a double word at 0x271B
// would need bytes up to 0x271E, one too many; start bit 5 with 4 bits would end at bit 8 of a
// byte that ends at bit 7; two bytes from 0x871D end at 0x871E. Captions and detail texts are
// compared exactly, so "Fehler" beside "Error" and the blank before a line break count. The last
// argument makes sName part of the test name, so it must be unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Faelle, RecoLeseFehler,
    ::testing::Values(
        TFehlerFall{"AddressAboveTheArea", [](auto& r) { return r.GetByteFromAddr(0x871E, b); }, "Data could not read.",
                    "Error",
                    "Auszulesende Adresse liegt auserhalb des Speicherblocks!\r\nSpeicherblock:  0x6000 - 0x871D\r\n"
                    "Auszulesende Adresse: 0x871E",
                    "TRecoDataManagament::GetByteFromAddr"},
        TFehlerFall{"AddressBelowTheArea", [](auto& r) { return r.GetWordFromAddr(0x5FFF, w); }, "Data could not read.",
                    "Error",
                    "Auszulesende Adresse liegt auserhalb des Speicherblocks!\r\nSpeicherblock:  0x6000 - 0x871D\r\n"
                    "Auszulesende Adresse: 0x5FFF",
                    "TRecoDataManagament::GetWordFromAddr"},
        TFehlerFall{"ByteOffsetOutOfRange", [](auto& r) { return r.GetByte(0x271E, b); },
                    "The readable byte is out of range.", "Error",
                    "Auszulesende Byte-Position relativ zur Block-Startadresse: 0x271E\r\nAdressbereich Memory-Stream: "
                    "0x6000 - 0x871D",
                    "TRecoDataManagament::GetByte"},
        // A value whose first byte lies behind the area is out of range.
        TFehlerFall{"WordOffsetOutOfRange", [](auto& r) { return r.GetWord(0x271E, w); },
                    "The readable word is out of range.", "Error",
                    "Auszulesende Byte-Position relativ zur Block-Startadresse: 0x271E\r\nAdressbereich Memory-Stream: "
                    "0x6000 - 0x871D",
                    "TRecoDataManagament::GetWord"},
        TFehlerFall{"DWordOffsetOutOfRange", [](auto& r) { return r.GetDWord(0x271E, dw); },
                    "The readable dword is out of range.", "Error",
                    "Auszulesende Byte-Position relativ zur Block-Startadresse: 0x271E\r\nAdressbereich Memory-Stream: "
                    "0x6000 - 0x871D",
                    "TRecoDataManagament::GetDWord"},
        // One that starts in the area's last bytes reads on; this stream ends with the area.
        TFehlerFall{"WordAtTheLastByte", [](auto& r) { return r.GetWordFromAddr(0x871D, w); },
                    "The word could not read.", "Error",
                    "Auszulesende Byte-Position relativ zur Block-Startadresse: 0x271D\r\nAdressbereich auszulesender "
                    "Block: 0x6000 - 0x871D",
                    "TRecoDataManagament::GetWord"},
        TFehlerFall{"DWordInTheLastThreeBytes", [](auto& r) { return r.GetDWord(0x271B, dw); },
                    "The dword could not read.", "Error",
                    "Auszulesende Byte-Position relativ zur Block-Startadresse: 0x271B\r\nAdressbereich auszulesender "
                    "Block: 0x6000 - 0x871D",
                    "TRecoDataManagament::GetDWord"},
        TFehlerFall{"BitsTooManyByOffset", [](auto& r) { return r.GetBits(4, 5, 4, b); },
                    "The bits could not read.\r\nThe stated count of bits at the stated start position is to large.",
                    "Fehler", "Anzahl ausulesender Bits: 4\r\nStart-Position(Byte = Bit 7...Bit 0): 5",
                    "TRecoDataManagament::GetBits"},
        TFehlerFall{"BitsTooManyByAddress", [](auto& r) { return r.GetBitsFromAddr(0x6004, 5, 4, b); },
                    "The bits could not read.\r\nThe stated count of bits at the stated start position is to large.",
                    "Error", "Anzahl ausulesender Bits: 4\r\nStart-Position(Byte = Bit 7...Bit 0): 5",
                    "TRecoDataManagament::GetBitsFromAddr"},
        TFehlerFall{"SubRangePastTheEnd", [](auto& r) { return r.GetMemoryBlock(0x871D, 2, &Ziel); },
                    "The readable data subarea is out of range.", "Error",
                    "Adressbereich Memory-Stream: 0x6000 - 0x871D \r\nAdressbereich auszulesender Block: 0x871D - 0x871E",
                    "TRecoDataManagament::GetMemoryBlock"}),
    [](const ::testing::TestParamInfo<TFehlerFall>& info) { return std::string(info.param.sName); });

class RecoLesen : public TScriptedDialogsTest
{
};

TEST_F(RecoLesen, BothByteOrdersByOffsetAndAddress)
{
    auto s = Bereich();
    // Two readers share one stream, so the reads below also show that none depends on the position
    // the previous one left.
    TRecoDataManagament msb(s.get(), 0x6000, 0x871D, 0, false), lsb(s.get(), 0x6000, 0x871D, 0, true);
    std::uint16_t w1 = 0, w2 = 0;
    std::uint32_t d1 = 0, d2 = 0;
    ASSERT_TRUE(msb.GetWord(0, w1) && msb.GetWordFromAddr(0x6000, w2) && msb.GetDWord(0, d1) && lsb.GetDWord(0, d2));
    EXPECT_EQ(w1, 0x1234);
    EXPECT_EQ(w2, 0x1234);
    EXPECT_EQ(d1, 0x12345678u);
    EXPECT_EQ(d2, 0x78563412u);
    ASSERT_TRUE(lsb.GetWord(0, w1));
    EXPECT_EQ(w1, 0x3412);
    std::uint8_t by = 0;
    ASSERT_TRUE(msb.GetByteFromAddr(0x871D, by));
    EXPECT_EQ(by, 0xAB);
    // The last word of the area as a whole is readable.
    ASSERT_TRUE(msb.GetWordFromAddr(0x871C, w1));
    // Offset 0x271C holds 0 and 0x271D holds 0xAB; high byte first this gives 0x00AB.
    EXPECT_EQ(w1, 0x00AB);
}

// The start is the lowest bit of the field, counted from bit 0, and the result is shifted down to
// bit 0. From 0xFD (1111 1101), start 0 and count 3 give 101, which is 5.
TEST_F(RecoLesen, BitFields)
{
    auto s = Bereich();
    TRecoDataManagament r(s.get(), 0x6000, 0x871D, 0, true);
    struct
    {
        std::uint32_t dwOffset;
        std::uint8_t byStart, byCount, byErwartet;
    } aFaelle[] = {{4, 2, 1, 1}, {5, 7, 1, 1}, {6, 0, 3, 5}, {6, 3, 0, 0}, {6, 0, 8, 0xFD}};
    for (const auto& f : aFaelle)
    {
        // Prefilled with a value no case expects, so a read that answers true without writing
        // shows up. This matters for count 0, which must store 0.
        std::uint8_t by = 0x55;
        EXPECT_TRUE(r.GetBits(f.dwOffset, f.byStart, f.byCount, by));
        EXPECT_EQ(by, f.byErwartet) << f.dwOffset << " " << int(f.byStart) << " " << int(f.byCount);
        by = 0x55;
        EXPECT_TRUE(r.GetBitsFromAddr(0x6000 + f.dwOffset, f.byStart, f.byCount, by));
        EXPECT_EQ(by, f.byErwartet);
    }
}

// A word or double word that starts in the area's last bytes takes the rest from a longer stream
// (on a stream that ends with the area it cannot be read: the table above).
TEST_F(RecoLesen, AValueAtTheAreasEndReadsOnIntoALongerStream)
{
    auto s = Bereich(0x271E, 4);
    // 0x271E is the first byte behind the area; three of the four extra bytes are filled and the
    // fourth stays 0.
    s->SetPosition(0x271E);
    s->Write("\xC1\xC2\xC3", 3);
    TRecoDataManagament r(s.get(), 0x6000, 0x871D, 0, true);
    std::uint16_t w1 = 7;
    std::uint32_t d1 = 7;
    // The range check concerns the first byte only, and 0x271D is still inside. Low byte first, AB
    // C1 becomes 0xC1AB.
    EXPECT_TRUE(r.GetWord(0x271D, w1));
    EXPECT_EQ(w1, 0xC1AB) << "the area's last byte, then the stream's next";
    EXPECT_TRUE(r.GetDWordFromAddr(0x871D, d1));
    // The bytes AB C1 C2 C3, low byte first.
    EXPECT_EQ(d1, 0xC3C2C1ABu);
}

TEST_F(RecoLesen, AStreamShorterThanTheAreaCannotBeRead)
{
    auto s = RecoTest::Stream("\x01\x02");
    // The area claims 16 bytes while the stream holds 2, so offsets can pass the range check and
    // still fail in the read.
    TRecoDataManagament r(s.get(), 0x100, 0x10F, 0, true);
    Dialogs->Expect(IDOK, "Error", "The word could not read.");
    std::uint16_t w1 = 0;
    EXPECT_TRUE(r.GetWord(0, w1));
    // Offset 1 finds one byte of the two it needs; offset 0 above used both.
    EXPECT_FALSE(r.GetWord(1, w1));
    EXPECT_EQ(Boxen(Dialogs).back().sDetail,
              "Auszulesende Byte-Position relativ zur Block-Startadresse: 0x0001\r\nAdressbereich auszulesender Block: "
              "0x0100 - 0x010F");
}

TEST_F(RecoLesen, NullStream)
{
    TRecoDataManagament r(nullptr, 0x6000, 0x871D, 16, true);
    std::uint8_t by = 0;
    Dialogs->Expect(IDOK, "Error", "No valid data area available.");
    EXPECT_FALSE(r.GetByte(0, by));
    // By address: the address first, then the stream.
    Dialogs->Expect(IDOK, "Error", "Data could not read.");
    // Both the address and the stream are bad here, so the box shows which check comes first.
    EXPECT_FALSE(r.GetByteFromAddr(0x5000, by));
    Dialogs->Expect(IDOK, "Error", "No valid data area available.");
    EXPECT_FALSE(r.GetByteFromAddr(0x6000, by));
    // GetBits checks the range before the stream.
    Dialogs->Expect(IDOK, "Error", "The readable byte is out of range.");
    // 0x3000 lies behind the last offset, 0x271D. The text is the one GetByte uses for its own
    // range error.
    EXPECT_FALSE(r.GetBits(0x3000, 0, 1, by));
    EXPECT_EQ(Boxen(Dialogs).size(), 4u);
}

TEST_F(RecoLesen, SubRangesAndRecords)
{
    std::string s64;
    // Each byte equals its offset, so a copied piece shows where it came from.
    for (int i = 0; i < 64; ++i)
        s64 += static_cast<char>(i);
    auto s = RecoTest::Stream(s64);
    // 0x100 to 0x13F are 64 bytes, which makes four records of 16.
    TRecoDataManagament r(s.get(), 0x100, 0x13F, 16, true);
    TMemoryStream ganz;
    ASSERT_TRUE(r.GetMemoryBlock(0x100, 64, &ganz));
    EXPECT_EQ(RecoTest::Text(ganz), s64);
    // Length 0 copies nothing and answers true.
    EXPECT_TRUE(r.GetMemoryBlock(0x200, 0, &ganz));
    // The address 0x200 lies outside the area, yet no box comes and the earlier 64 bytes stay:
    // length 0 is settled before the range check and before the destination is touched.
    EXPECT_EQ(ganz.Size(), 64);

    TMemoryStream walk;
    ASSERT_TRUE(r.GetFirst(&walk));
    // GetFirst delivered record 0 and these three calls append records 1 to 3, so the destination
    // ends up holding the whole area.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(r.GetNext(&walk));
    EXPECT_EQ(RecoTest::Text(walk), s64);
    Dialogs->Expect(IDOK, "Error", "The readable data subarea is out of range.");
    // A fifth record would start at 0x140, one past the last address.
    EXPECT_FALSE(r.GetNext(&walk));
    TMemoryStream zwei;
    ASSERT_TRUE(r.GetIndex(2, &zwei));
    // The index counts from 0: record 2 starts at 2 * 16 = 32.
    EXPECT_EQ(RecoTest::Text(zwei), s64.substr(32, 16));
    // The walk stayed where it was: the next record is still past the end.
    Dialogs->Expect(IDOK, "Error", "The readable data subarea is out of range.");
    EXPECT_FALSE(r.GetNext(&walk));
    // A request refused by the range check leaves the destination as it was, unlike a copy that
    // breaks off part way.
    EXPECT_EQ(walk.Size(), 64);

    // Record size 0 is accepted by the constructor and reported only when a record is asked for;
    // reads by offset or address work with it, as the tests above show.
    TRecoDataManagament ohne(s.get(), 0x100, 0x13F, 0, true);
    Dialogs->Expect(IDOK, "Fehler", "Size of data subarea is zero.");
    TMemoryStream leer;
    EXPECT_FALSE(ohne.GetFirst(&leer));
    EXPECT_EQ(leer.Size(), 0);
    EXPECT_EQ(Boxen(Dialogs).back().sDetail, "Variable m_dwDataBlockSize = 0");
}

TEST_F(RecoLesen, AnIncompleteCopyEmptiesTheDestination)
{
    auto s = RecoTest::Stream(std::string(10, 'x'));
    // The area of 32 bytes covers the request, so the range check passes and the shortage appears
    // only in the copy, after 10 bytes.
    TRecoDataManagament r(s.get(), 0, 0x1F, 0, true);
    TMemoryStream ziel;
    // Earlier content, to show that a failed copy removes this too and not just the bytes it
    // added.
    ziel.WriteBuffer("ab", 2);
    Dialogs->Expect(IDOK, "Error", "The data subarea could not read complete.");
    EXPECT_FALSE(r.GetMemoryBlock(0, 0x20, &ziel));
    EXPECT_EQ(ziel.Size(), 0);
    // The sizes are decimal, padded to four digits, while addresses and offsets in the other boxes
    // are hexadecimal.
    EXPECT_EQ(Boxen(Dialogs).back().sDetail, Ansi("Grösse auszulesender Speicher-Block: 0032\r\nGrösse ausgelesener Speicher-Block: 0010").str());
}

} // namespace
