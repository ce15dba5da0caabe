// Tests of the assembler: byte order, golden S-record and Intel HEX text, the linker's refusals, and
// every written file read back by objcopy and srec_cat / srec_cmp.
#include "AsmTestHilfen.h"

#include "EAssemblerLinker.h"
#include "TAssembler.h"
#include "TMemoryStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <numeric>

using namespace AsmTest;

namespace
{

constexpr auto akDaten = TAsmKlasse::akDaten;

// Consecutive test bytes starting at bErstes; Folge(5, 0x80) gives 80 81 82 83 84, so a misplaced
// byte shows by its value.
std::vector<uint8_t> Folge(size_t nAnzahl, uint8_t bErstes)
{
    std::vector<uint8_t> a(nAnzahl);
    std::iota(a.begin(), a.end(), bErstes);
    return a;
}

// Makes a class and a block of the same name and fills the block. dwGroesse is the size of the
// class, not of the data, so a class of 8 bytes may hold 5; from 0x20 a size of 40 ends at 0x47.
// An empty vector is allowed, since AddData takes a count of 0 with any pointer.
TAsmBlock* BlockMitDaten(TAssembler& Asm, const char* sName, uint32_t dwStart, uint32_t dwGroesse,
                         const std::vector<uint8_t>& aDaten)
{
    TAsmKlasse* pKlasse = Asm.NewKlasse(sName, 1, dwStart, dwStart + dwGroesse - 1, akDaten);
    TAsmBlock* pBlock = Asm.NewBlock(sName, pKlasse, false);
    pBlock->AddData(aDaten.data(), static_cast<uint32_t>(aDaten.size()));
    return pBlock;
}

// Links explicitly and then writes into a new stream. The writer links again by itself, so a
// linking error would already come from Linken here; tests of a writer's own refusal call it
// directly.
std::string IntelHex(TAssembler& Asm)
{
    TMemoryStream Stream;
    Asm.Linken();
    Asm.MakeIntelHex(&Stream);
    return Text(Stream);
}

std::string S19(TAssembler& Asm)
{
    TMemoryStream Stream;
    Asm.Linken();
    Asm.MakeS19(&Stream);
    return Text(Stream);
}

// "LL AAAA TT" of every Intel HEX record: the record structure without the data.
std::vector<std::string> RecordKoepfe(const std::string& sText)
{
    std::vector<std::string> aKoepfe;
    // Position 0 is the colon; the length stands at 1, the address at 3 and the type at 7, so
    // ":020000040001F9" gives "02 0000 04".
    for (const std::string& s : Zeilen(sText))
        aKoepfe.push_back(s.substr(1, 2) + " " + s.substr(3, 4) + " " + s.substr(7, 2));
    return aKoepfe;
}

// objcopy's reading of a file as a binary image from its lowest address (gaps read as 0).
std::vector<uint8_t> ObjcopyBinaer(const TTestOrdner& Ordner, const std::string& sText, const char* sFormat)
{
    // sFormat is both the file's extension and the format name given to objcopy. The output
    // carries no addresses, so this checks the bytes and gaps but not where the image starts.
    const std::string sEin = Ordner.Datei(std::string("ein.") + sFormat);
    const std::string sAus = Ordner.Datei("aus.bin");
    DateiSchreiben(sEin, sText);
    EXPECT_EQ(Ausfuehren({"objcopy", "-I", sFormat, "-O", "binary", sEin, sAus}), 0);
    return DateiLesen(sAus);
}

// Runs the call and returns a copy of the exception, so that a test can compare its texts. Other
// exception types pass through.
template <class F>
EAssemblerLinker Abgelehnt(F&& Aufruf)
{
    try
    {
        Aufruf();
    }
    catch (const EAssemblerLinker& e)
    {
        return e;
    }
    // A call that raises nothing marks the test as failed but still returns an object with empty
    // texts, so the caller's comparisons go on.
    ADD_FAILURE() << "no EAssemblerLinker";
    return EAssemblerLinker("", "", "", "", "", "");
}

} // namespace

// ---- byte order ----------------------------------------------------------------------------------

struct TByteFolgeFall
{
    const char* sName;
    bool bHighByteFirst;
    std::function<void(TAsmBlock&)> Anfuegen;
    std::vector<uint8_t> aErwartet;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name instead of
// its raw bytes.
void PrintTo(const TByteFolgeFall& Fall, std::ostream* os)
{
    *os << Fall.sName;
}

class TAsmBlockByteFolge : public ::testing::TestWithParam<TByteFolgeFall>
{
};

TEST_P(TAsmBlockByteFolge, AppendsInTheBlocksByteOrder)
{
    TAssembler Asm("Asm");
    TAsmBlock* pBlock = Asm.NewBlock("B", Asm.NewKlasse("B", 1, 0x100, 0x1FF, akDaten), GetParam().bHighByteFirst);
    GetParam().Anfuegen(*pBlock);
    EXPECT_EQ(pBlock->Daten(), GetParam().aErwartet);
    EXPECT_EQ(pBlock->Laenge(), GetParam().aErwartet.size());
}

const uint8_t aPuffer[] = {0x12, 0x34, 0x56};

// The casts are needed, because a plain int literal would hit the deleted template. The high-first
// buffer case shows that the flag reorders numbers but not buffers; the empty case passes a null
// pointer, which a count of 0 allows.
INSTANTIATE_TEST_SUITE_P(
    Werte, TAsmBlockByteFolge,
    ::testing::Values(
        TByteFolgeFall{"Byte", false, [](TAsmBlock& b) { b.AddData(uint8_t(0xA5)); }, {0xA5}},
        TByteFolgeFall{"WordLowFirst", false, [](TAsmBlock& b) { b.AddData(uint16_t(0x1234)); }, {0x34, 0x12}},
        TByteFolgeFall{"WordHighFirst", true, [](TAsmBlock& b) { b.AddData(uint16_t(0x1234)); }, {0x12, 0x34}},
        TByteFolgeFall{"LongLowFirst", false, [](TAsmBlock& b) { b.AddData(uint32_t(0x11223344)); },
                       {0x44, 0x33, 0x22, 0x11}},
        TByteFolgeFall{"LongHighFirst", true, [](TAsmBlock& b) { b.AddData(uint32_t(0x11223344)); },
                       {0x11, 0x22, 0x33, 0x44}},
        TByteFolgeFall{"BufferUnchangedHighFirst", true, [](TAsmBlock& b) { b.AddData(aPuffer, 3); },
                       {0x12, 0x34, 0x56}},
        TByteFolgeFall{"EmptyBuffer", false, [](TAsmBlock& b) { b.AddData(nullptr, 0); }, {}}),
    [](const ::testing::TestParamInfo<TByteFolgeFall>& Info) { return std::string(Info.param.sName); });

TEST(TAsmBlock, NullBufferWithACountIsRefused)
{
    TAssembler Asm("Asm");
    TAsmBlock* pBlock = Asm.NewBlock("B", Asm.NewKlasse("K", 1, 0, 9, akDaten), false);
    // The count is above 0, so the null pointer is refused before a byte is added.
    const EAssemblerLinker e = Abgelehnt([&] { pBlock->AddData(nullptr, 4); });
    EXPECT_EQ(e.Text, "Keine Daten");
    EXPECT_EQ(pBlock->Laenge(), 0u);
}

// ---- golden output ---------------------------------------------------------------------------------

TEST(TAssemblerAusgabe, GroupAddressTableGivesTheGoldenSRecords)
{
    TAssembler Asm("AsmBcu");
    TAsmKlasse* pKlasse = Asm.NewKlasse("BcuGrpAddrTabelle", 1, 0x0116, 0x01FA, akDaten);
    TAsmBlock* pBlock = Asm.NewBlock("BcuGrpAddrTabelle", pKlasse, true);
    // One byte and three words make 7 bytes from 0x0116. The S1 count is 7 + 3 = 0A, and the byte
    // sum 0x50 has the complement AF, the last byte of the record.
    pBlock->AddData(uint8_t(3));
    pBlock->AddData(uint16_t(0x1105));
    pBlock->AddData(uint16_t(0x0801));
    pBlock->AddData(uint16_t(0x0A03));

    const std::string sS19 = S19(Asm);
    EXPECT_EQ(Zeilen(sS19), (std::vector<std::string>{"S009000041736D426375BB", "S10A011603110508010A03AF",
                                                       "S9030000FC"}));

    TTestOrdner Ordner;
    EXPECT_EQ(ObjcopyBinaer(Ordner, sS19, "srec"),
              (std::vector<uint8_t>{0x03, 0x11, 0x05, 0x08, 0x01, 0x0A, 0x03}));
    // srec_cmp: the S-records and the Intel HEX of the same image hold the same bytes.
    DateiSchreiben(Ordner.Datei("bcu.s19"), sS19);
    // Both outputs come from the same unchanged blocks, and srec_cmp compares addresses as well,
    // which the objcopy check leaves out.
    DateiSchreiben(Ordner.Datei("bcu.hex"), IntelHex(Asm));
    EXPECT_EQ(Ausfuehren({"srec_cmp", Ordner.Datei("bcu.s19"), "-Motorola", Ordner.Datei("bcu.hex"), "-Intel"}), 0);
}

TEST(TAssemblerAusgabe, ConfigurationTableGivesTheGoldenIntelHex)
{
    TAssembler Asm("AsmUserKonfigTabelle");
    TAsmBlock* pBlock =
        Asm.NewBlock("UserKonfigTabelle", Asm.NewKlasse("UserKonfigTabelle", 15, 0x6000, 0x6033, akDaten), false);
    // Eleven values of 4 bytes, three of 2 and two of 1 make 52 bytes and fill the class 0x6000 to
    // 0x6033 exactly. They give three records of 16 bytes and one of 4; 0x800 appears low byte
    // first as 00080000.
    for (uint32_t dw : {0x800u, 6u, 0x6034u, 0x63F6u, 0x6BF8u, 0x75F4u, 0x78C6u, 0x7AA8u, 0x7AE6u, 0x10F5u, 0x10B7u})
        pBlock->AddData(dw);
    for (int i = 0; i < 3; ++i)
        pBlock->AddData(uint16_t(0));
    pBlock->AddData(uint8_t(5));
    pBlock->AddData(uint8_t(20));

    const std::string sHex = IntelHex(Asm);
    EXPECT_EQ(Zeilen(sHex), (std::vector<std::string>{":10600000000800000600000034600000F663000095",
                                                       ":10601000F86B0000F4750000C6780000A87A000054",
                                                       ":10602000E67A0000F5100000B71000000000000044",
                                                       ":046030000000051453", ":00000001FF"}));

    TTestOrdner Ordner;
    EXPECT_EQ(ObjcopyBinaer(Ordner, sHex, "ihex"), pBlock->Daten());
    DateiSchreiben(Ordner.Datei("konfig.hex"), sHex);
    DateiSchreiben(Ordner.Datei("konfig.bin"), std::string(pBlock->Daten().begin(), pBlock->Daten().end()));
    // The binary file holds no addresses, so -offset moves it to the class's start.
    EXPECT_EQ(Ausfuehren({"srec_cmp", Ordner.Datei("konfig.hex"), "-Intel", Ordner.Datei("konfig.bin"), "-Binary",
                          "-offset", "0x6000"}),
              0);
}

// Blocks with a gap, an empty firmware class, two adjacent blocks and one across 0x10000.
TEST(TAssemblerAusgabe, IntelHexSplitsAtGapsAndAt64KiBAndWritesOnlyAppendedBytes)
{
    TAssembler Asm("AsmUserUPC");
    const auto aA = Folge(40, 0x00);
    const auto aD = Folge(5, 0x80);
    const auto aB = Folge(20, 0xA0);
    const auto aC = Folge(3, 0xF0);
    // The blocks are not made in address order: D comes last but lies between A and B, so the
    // expected output depends on the sort. A covers 0x20 to 0x47, which puts D at 0x48 directly
    // behind it.
    BlockMitDaten(Asm, "A", 0x0020, 40, aA);
    BlockMitDaten(Asm, "Firmware", 0x1000, 0x4000, {}); // a firmware class receives no data
    BlockMitDaten(Asm, "B", 0xFFF8, 64, aB);
    BlockMitDaten(Asm, "C", 0x10100, 16, aC);
    BlockMitDaten(Asm, "D", 0x0048, 8, aD); // right behind A: one run with it

    const std::string sHex = IntelHex(Asm);
    // A and D form one run of 45 bytes, cut into 16, 16 and 13. B has 8 bytes up to 0xFFFF and 12
    // from 0x10000, with the type 04 record between them. C lies under the same upper word and
    // needs no further one.
    EXPECT_EQ(RecordKoepfe(sHex), (std::vector<std::string>{"10 0020 00", "10 0030 00", "0D 0040 00", "08 FFF8 00",
                                                             "02 0000 04", "0C 0000 00", "03 0100 00",
                                                             "00 0000 01"}));
    EXPECT_EQ(Zeilen(sHex)[4], ":020000040001F9");
    for (const std::string& s : Zeilen(sHex))
        EXPECT_EQ(s.find_first_of("abcdef"), std::string::npos) << s;

    // objcopy: the image from 0x20 to 0x10102, gaps as 0.
    std::vector<uint8_t> aBild(0x10103 - 0x20, 0);
    std::copy(aA.begin(), aA.end(), aBild.begin());
    std::copy(aD.begin(), aD.end(), aBild.begin() + 0x28);
    std::copy(aB.begin(), aB.end(), aBild.begin() + (0xFFF8 - 0x20));
    std::copy(aC.begin(), aC.end(), aBild.begin() + (0x10100 - 0x20));
    TTestOrdner Ordner;
    EXPECT_EQ(ObjcopyBinaer(Ordner, sHex, "ihex"), aBild);

    // srec_cmp against srec_cat's own Intel HEX of the same pieces: the same bytes at the same
    // addresses and nothing in the gaps.
    const auto Stueck = [&](const char* sName, const std::vector<uint8_t>& a) {
        // Writes the piece and returns its path, so every input file exists by the time the
        // argument list is complete and srec_cat starts.
        DateiSchreiben(Ordner.Datei(sName), std::string(a.begin(), a.end()));
        return Ordner.Datei(sName);
    };
    const std::vector<std::string> aArgumente = {
        "srec_cat", Stueck("a.bin", aA), "-Binary", "-offset", "0x20", Stueck("d.bin", aD), "-Binary", "-offset",
        "0x48", Stueck("b.bin", aB), "-Binary", "-offset", "0xFFF8", Stueck("c.bin", aC), "-Binary", "-offset",
        "0x10100", "-o", Ordner.Datei("ref.hex"), "-Intel"};
    ASSERT_EQ(Ausfuehren(aArgumente), 0);
    DateiSchreiben(Ordner.Datei("asm.hex"), sHex);
    EXPECT_EQ(Ausfuehren({"srec_cmp", Ordner.Datei("asm.hex"), "-Intel", Ordner.Datei("ref.hex"), "-Intel"}), 0);
}

TEST(TAssemblerAusgabe, SRecordsSplitAtGapsAndAgreeWithTheIntelHex)
{
    TAssembler Asm("AsmBcu");
    BlockMitDaten(Asm, "A", 0x0100, 20, Folge(20, 1));
    BlockMitDaten(Asm, "B", 0x0200, 4, Folge(4, 0x40));
    const std::string sS19 = S19(Asm);
    std::vector<std::string> aKoepfe;
    // Type, count and address are the first 8 characters. A's 20 bytes give the counts 16 + 3 =
    // 0x13 and 4 + 3 = 0x07, the second at 0x0110; the gap before 0x0200 starts a new record.
    for (const std::string& s : Zeilen(sS19))
        aKoepfe.push_back(s.substr(0, 8));
    EXPECT_EQ(aKoepfe, (std::vector<std::string>{"S0090000", "S1130100", "S1070110", "S1070200", "S9030000"}));

    TTestOrdner Ordner;
    DateiSchreiben(Ordner.Datei("a.s19"), sS19);
    DateiSchreiben(Ordner.Datei("a.hex"), IntelHex(Asm));
    EXPECT_EQ(Ausfuehren({"srec_cmp", Ordner.Datei("a.s19"), "-Motorola", Ordner.Datei("a.hex"), "-Intel"}), 0);
    // From 0x100 to 0x203: B's 4 bytes stand at offset 0x100 and the gap reads as 0.
    std::vector<uint8_t> aBild(0x104, 0);
    const auto aA = Folge(20, 1);
    const auto aB = Folge(4, 0x40);
    std::copy(aA.begin(), aA.end(), aBild.begin());
    std::copy(aB.begin(), aB.end(), aBild.begin() + 0x100);
    EXPECT_EQ(ObjcopyBinaer(Ordner, sS19, "srec"), aBild);
}

TEST(TAssemblerAusgabe, AnImageWithoutBytesGivesOnlyTheEndRecords)
{
    TAssembler Asm("Leer");
    BlockMitDaten(Asm, "Firmware", 0x18C, 100, {});
    EXPECT_EQ(IntelHex(Asm), ":00000001FF\r\n");
    // S0 is written even without data and holds the four letters of the name, hence the count 4 +
    // 3 = 07.
    EXPECT_EQ(Zeilen(S19(Asm)), (std::vector<std::string>{"S00700004C65657270", "S9030000FC"}));
}

// ---- refusals ----------------------------------------------------------------------------------------

TEST(TAssemblerLinken, ABlockLongerThanItsClassIsRefusedWithSixTexts)
{
    TAssembler Asm("AsmUserUPC");
    TAsmBlock* pBlock = BlockMitDaten(Asm, "UserObjectTabelle", 0x6034, 962, std::vector<uint8_t>(962, 0xFF));
    Asm.Linken(); // exactly full is fine
    // Byte 963 makes the block longer than its class. AddData accepts it; the refusal comes from
    // the next Linken.
    pBlock->AddData(uint8_t(0));
    const EAssemblerLinker e = Abgelehnt([&] { Asm.Linken(); });
    EXPECT_EQ(e.Titel, "Assembler/Linker");
    EXPECT_EQ(e.Text, "Block länger als seine Klasse"_ansi);
    EXPECT_EQ(e.Detail, "Assembler 'AsmUserUPC': Block 'UserObjectTabelle' ist 963 Bytes lang, seine Klasse "
                        "'UserObjectTabelle' (Nummer 1, 0x6034 bis 0x63F5) ist 962 Bytes groß."_ansi);
    EXPECT_EQ(e.Message, e.Detail);
    EXPECT_EQ(e.Quelldatei, "TAssembler.cpp");
    // Only above 0, since the exact line moves with edits to TAssembler.cpp.
    EXPECT_GT(e.Zeile.ToInt(), 0);
    EXPECT_EQ(e.Funktion, "TAssembler::Linken()");
    // The output writers link with the same checks.
    TMemoryStream Stream;
    EXPECT_EQ(Abgelehnt([&] { Asm.MakeIntelHex(&Stream); }).Funktion, "TAssembler::MakeIntelHex()");
    EXPECT_EQ(Stream.Size(), 0);
}

TEST(TAssemblerLinken, TwoNonEmptyBlocksOnOneAddressAreRefused)
{
    TAssembler Asm("AsmUserUPC");
    BlockMitDaten(Asm, "UserObjectTabelle", 0x6034, 962, std::vector<uint8_t>(963 - 1, 0));
    // The first block ends at 0x6034 + 962 - 1 = 0x63F5, so both blocks claim that one address.
    // The second has 2 bytes, and the error text gives its end as 0x63F6, not the end of its
    // class.
    BlockMitDaten(Asm, "UserVerbindungsTabelle", 0x63F5, 2050, {0x01, 0x00}); // one byte too early
    const EAssemblerLinker e = Abgelehnt([&] { Asm.Linken(); });
    EXPECT_EQ(e.Text, "Blöcke überlappen"_ansi);
    EXPECT_EQ(e.Detail, "Assembler 'AsmUserUPC': Block 'UserObjectTabelle' (Klasse 'UserObjectTabelle', 0x6034 bis "
                        "0x63F5) und Block 'UserVerbindungsTabelle' (Klasse 'UserVerbindungsTabelle', 0x63F5 bis "
                        "0x63F6) belegen beide die Adresse 0x63F5."_ansi);
}

TEST(TAssemblerLinken, EmptyBlocksShareAnAddressWithAWrittenOne)
{
    // 50 controller modules share one parameter area; the builder writes only the last block.
    TAssembler Asm("AsmUserUPC");
    TAsmBlock* pLetzter = nullptr;
    // Each pass makes a class and a block of the same name, number and range; pLetzter ends up as
    // the fiftieth block.
    for (int i = 0; i < 50; ++i)
        pLetzter = Asm.NewBlock("UserParameterRTR", Asm.NewKlasse("UserParameterRTR", 25, 0x8206, 0x82E3, akDaten), false);
    pLetzter->AddData(uint8_t(0x42));
    // The checksum follows from 01 + 82 + 06 + 42 = CB and 0x100 - 0xCB = 0x35.
    EXPECT_EQ(Zeilen(IntelHex(Asm)), (std::vector<std::string>{":018206004235", ":00000001FF"}));

    // A byte in the first block gives address 0x8206 two owners, and linking now refuses.
    Asm.Bloecke().front()->AddData(uint8_t(1));
    EXPECT_EQ(Abgelehnt([&] { Asm.Linken(); }).Text, "Blöcke überlappen"_ansi);
}

TEST(TAssemblerLinken, ClassesAndBlocksWithFaultsAreRefused)
{
    TAssembler Asm("Asm");
    TAssembler Anderer("Anderer");
    EXPECT_EQ(Abgelehnt([&] { Asm.NewKlasse("K", 7, 0x200, 0x1FF, akDaten); }).Detail,
              "Assembler 'Asm': Klasse 'K' (Nummer 7) endet bei 0x1FF vor ihrem Anfang 0x200.");
    EXPECT_EQ(Abgelehnt([&] { Asm.NewBlock("B", nullptr, false); }).Text, "Ungültiger Block"_ansi);
    TAsmKlasse* pFremd = Anderer.NewKlasse("F", 1, 0, 1, akDaten);
    EXPECT_EQ(Abgelehnt([&] { Asm.NewBlock("B", pFremd, false); }).Detail,
              "Assembler 'Asm': Block 'B' gehört zu der Klasse 'F' eines anderen Assemblers."_ansi);
    // The refused calls raise before they store anything; the class F belongs to the other
    // assembler.
    EXPECT_TRUE(Asm.Klassen().empty());
    EXPECT_TRUE(Asm.Bloecke().empty());
}

TEST(TAssemblerLinken, SRecordsRefuseBytesAbove0xFFFF)
{
    TAssembler Asm("AsmUserRBG");
    // Ends exactly at 0xFFFF, the last address an S1 record can hold.
    BlockMitDaten(Asm, "Unten", 0xFFF0, 16, Folge(16, 0));
    EXPECT_NO_THROW(S19(Asm));
    BlockMitDaten(Asm, "UserParameterRBGeDrehgeber", 0x1004B, 8, {1, 2});
    TMemoryStream Stream;
    // MakeS19 is called directly because the stream is examined afterwards; it stays empty, as the
    // address check comes before the writing.
    const EAssemblerLinker e = Abgelehnt([&] { Asm.MakeS19(&Stream); });
    EXPECT_EQ(e.Detail, "Assembler 'AsmUserRBG': Block 'UserParameterRBGeDrehgeber' (Klasse "
                        "'UserParameterRBGeDrehgeber', 0x1004B bis 0x1004C) liegt über der Adresse 0xFFFF."_ansi);
    EXPECT_EQ(Stream.Size(), 0);
}

TEST(TAsmKlasse, SizeIsWritableAndBoundsTheBlock)
{
    TAssembler Asm("Asm");
    TAsmKlasse* pKlasse = Asm.NewKlasse("UserParameterRBGeSzenen", 45, 0x125F1, 0x125F1, akDaten);
    EXPECT_EQ(pKlasse->Groesse(), 1u);
    TAsmBlock* pBlock = Asm.NewBlock("UserParameterRBGeSzenen", pKlasse, false);
    pBlock->AddData(uint16_t(0x0102));
    EXPECT_EQ(Abgelehnt([&] { Asm.Linken(); }).Text, "Block länger als seine Klasse"_ansi);
    // The new size counts from the same start: 0x125F1 + 2 - 1 = 0x125F2. The two bytes that were
    // refused now fit, with the block unchanged.
    pKlasse->SetGroesse(2);
    EXPECT_EQ(pKlasse->Ende(), 0x125F2u);
    EXPECT_NO_THROW(Asm.Linken());
    EXPECT_EQ(Abgelehnt([&] { pKlasse->SetGroesse(0); }).Text, "Ungültige Klassengröße"_ansi);
}
