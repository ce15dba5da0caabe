// Background image of display level 0 and the fixed A/D converter block: the picture from a BMP
// stream, page layout, the level-0 record of the panel module, and the BMP checks.
#include "TTabellenFixture.h"

#include "TMemoryStream.h"
#include "TModulTabelle.h"
#include "TParameterRBGeADWandler.h"
#include "TParameterRBGeImage.h"

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

using Bytes = std::vector<std::uint8_t>;

// A BMP file: 14-byte file header, 40-byte information header, two-colour table, rows padded to 4
// bytes, bottom-up (top-down for a negative height). fnPixel(x, y) gives the colour index of
// picture pixel (x, y), y from the top.
struct tagBmp
{
    // The defaults describe a valid picture, so Bmp({}, ...) needs no values. Tests override by
    // position, in the order width, height, bits, compression; reordering the fields would change
    // their meaning in each braced list.
    std::int32_t nBreite = 133;
    std::int32_t nHoehe = 48;
    std::uint16_t wBits = 1;
    std::uint32_t dwKompression = 0;
};

// Writes the low n bytes of v at offset i, lowest byte first, as BMP headers store numbers. The
// array must already reach to i + n.
void Wort(Bytes& a, std::size_t i, std::uint32_t v, int n)
{
    for (int k = 0; k < n; ++k)
        a[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}

Bytes Bmp(const tagBmp& b, int (*fnPixel)(int, int))
{
    // Rounds a row up to whole 32-bit words: 133 pixels of 1 bit need 5 words, 20 bytes. With 48
    // rows and 62 bytes before the pixels the default file has 1022 bytes.
    const int nZeile = ((b.nBreite * b.wBits + 31) / 32) * 4;
    const int nZeilen = b.nHoehe < 0 ? -b.nHoehe : b.nHoehe;
    Bytes a(62 + static_cast<std::size_t>(nZeile * nZeilen), 0);
    a[0] = 'B';
    a[1] = 'M';
    Wort(a, 2, static_cast<std::uint32_t>(a.size()), 4);
    Wort(a, 10, 62, 4);
    Wort(a, 14, 40, 4);
    Wort(a, 18, static_cast<std::uint32_t>(b.nBreite), 4);
    // A negative height is written in two's complement, which marks the rows as stored top-down.
    Wort(a, 22, static_cast<std::uint32_t>(b.nHoehe), 4);
    Wort(a, 26, 1, 2);
    Wort(a, 28, b.wBits, 2);
    Wort(a, 30, b.dwKompression, 4);
    // The colour table starts at 54 with four bytes per entry, so 58 is colour 1; colour 0 stays
    // zero from the initialisation.
    Wort(a, 58, 0xFFFFFF, 4); // colour 1 white, colour 0 black
    // Other depths keep zeroed pixel data of the right length, so such a file is refused for its
    // depth and not for its size. In a 1-bit row the leftmost pixel is the top bit: x = 132 is bit
    // 0x08 of byte 16.
    if (b.wBits == 1)
        for (int y = 0; y < nZeilen; ++y)
            for (int x = 0; x < b.nBreite; ++x)
                if (fnPixel(x, y) != 0)
                    a[62 + static_cast<std::size_t>((b.nHoehe < 0 ? y : nZeilen - 1 - y) * nZeile + x / 8)] |=
                        static_cast<std::uint8_t>(0x80 >> (x % 8));
    return a;
}

int Schwarz(int, int) { return 0; }
int Weiss(int, int) { return 1; }
int NurObenLinks(int x, int y) { return x == 0 && y == 0 ? 0 : 1; }
int NurUntenRechts(int x, int y) { return x == 132 && y == 47 ? 0 : 1; }
// A 60-row picture: row 12 (the top row of its bottom 48) and row 11 (the last row above them) dark.
int Zeilen11Und12(int, int y) { return y == 11 || y == 12 ? 0 : 1; }

// Runs a picture through TParameterRBGeImage and splits the 815-byte result: Bild returns the 17
// header bytes as hex and leaves the 798 pixel bytes in m_aPixel for the test to compare. The
// finding tests derive from this class for its records and compiler setup, but run the steps
// themselves.
class TParameterRBGeImageTest : public TTabellenFixture
{
protected:
    // The panel module 1 with its display 5 and level-0 record 16; record 30 is another module's.
    void SetUp() override
    {
        TTabellenFixture::SetUp();
        SollTreiber({0x43});
    }
    // The module table has to be filled before a level-0 record is read, since that record is
    // searched for by its module.
    std::unique_ptr<TCompiler> CompilerMitModulen(const std::string& sSaetze)
    {
        auto p = NeuerCompiler(sSaetze);
        p->ModulTabelle = std::make_unique<TModulTabelle>(p.get(), nullptr);
        p->ModulTabelle->Einlesen();
        return p;
    }
    static std::string Saetze()
    {
        return Text({TSatz(1, 6331, 0), TSatz(5, 6332, 1), TSatz(16, 6333, 5).P(4, 2).P(9, 255).B(5).Next(17),
                     TSatz(17, 2, 16)});
    }
    std::string Bild(const Bytes& aBmp)
    {
        // Tests call Bild several times, so the previous picture must go first. An empty aBmp
        // leaves the stream empty, which is the case without a picture.
        ImageStream.Clear();
        if (!aBmp.empty())
            ImageStream.WriteBuffer(aBmp.data(), static_cast<int>(aBmp.size()));
        auto pCompiler = CompilerMitModulen(Saetze());
        TAsmBlock* pBlock = NeuerBlock("UserParameterRBGeImage", 0x108EF, 815);
        TParameterRBGeImage Bild(pCompiler.get(), pBlock, 1);
        Bild.Einlesen();
        Bild.Erstellen();
        // EXPECT and not ASSERT, because the fatal macros only compile in functions returning
        // void.
        EXPECT_EQ(pBlock->Daten().size(), 815u);
        m_aPixel.assign(pBlock->Daten().begin() + 17, pBlock->Daten().end());
        return Hex(Bytes(pBlock->Daten().begin(), pBlock->Daten().begin() + 17));
    }
    // Six pages of 133 bytes, one byte per column and eight rows. Pixel (x, y) is in byte (y / 8)
    // * 133 + x at bit 0x80 >> (y % 8); a set bit is dark.
    Bytes m_aPixel;
};

const char* const sKopf = "00 4C 43 44 2D 49 6D 61 67 65 20 31 2E 30";

TEST_F(TParameterRBGeImageTest, NoPictureAllBlackAndSinglePixels)
{
    EXPECT_EQ(Bild({}), std::string(sKopf) + " 00 00 00");
    EXPECT_EQ(m_aPixel, Bytes(798, 0x00));
    // The last three header bytes are the width 133, the height 48 and the 6 pages; without a
    // picture they are 0.
    EXPECT_EQ(Bild(Bmp({}, Schwarz)), std::string(sKopf) + " 85 30 06");
    EXPECT_EQ(m_aPixel, Bytes(798, 0xFF));
    Bild(Bmp({}, Weiss));
    EXPECT_EQ(m_aPixel, Bytes(798, 0x00));
    Bild(Bmp({}, NurObenLinks));
    Bytes a(798, 0);
    a[0] = 0x80;
    EXPECT_EQ(m_aPixel, a);
    Bild(Bmp({}, NurUntenRechts));
    a.assign(798, 0);
    // Pixel (132, 47) is in page 47 / 8 = 5 and, with 47 % 8 = 7, in the lowest bit: the last byte
    // of the block.
    a[5 * 133 + 132] = 0x01;
    EXPECT_EQ(m_aPixel, a);
}

// A taller file gives its first 48 rows: of a bottom-up file the bottom of the picture, of a
// top-down file the top; a top-down picture stands the right way up.
TEST_F(TParameterRBGeImageTest, TallerAndTopDownPictures)
{
    Bild(Bmp({133, 60}, Zeilen11Und12)); // picture rows 12..59: row 12 is display row 0
    Bytes aOben(798, 0);
    // Row 12 becomes display row 0, the top bit of page 0. Row 11 is dark as well and would show
    // up if the cut were one row off.
    for (int x = 0; x < 133; ++x)
        aOben[static_cast<std::size_t>(x)] = 0x80;
    EXPECT_EQ(m_aPixel, aOben);
    Bild(Bmp({133, -60}, Zeilen11Und12)); // picture rows 0..47
    Bytes aMitte(798, 0);
    for (int x = 0; x < 133; ++x)
        aMitte[static_cast<std::size_t>(133 + x)] = 0x18; // rows 11 and 12: bits 4 and 3 of page 1
    EXPECT_EQ(m_aPixel, aMitte);
    // The stored height is -48, but the header must still show 48 = 0x30.
    EXPECT_EQ(Bild(Bmp({133, -48}, NurObenLinks)), std::string(sKopf) + " 85 30 06");
    Bytes aEins(798, 0);
    aEins[0] = 0x80;
    EXPECT_EQ(m_aPixel, aEins);
}

TEST_F(TParameterRBGeImageTest, LevelZeroRecordOfThePanelModule)
{
    // Record 30 comes first but belongs to no display of module 1, and 18 is a second match below
    // display 5. The expected handle 16 shows that the parent is checked and that the first match
    // counts.
    const std::string s = Text({TSatz(30, 6333, 0).P(4, 7), TSatz(1, 6331, 0), TSatz(5, 6332, 1),
                                TSatz(16, 6333, 5).P(4, 0x102).P(8, 1).P(9, 200).B(4).B(7).B(9),
                                TSatz(18, 6333, 5).P(4, 9)});
    auto pCompiler = CompilerMitModulen(s);
    TDbParameterRBGDisplayEbene0 Ebene0(1);
    Ebene0.Einlesen(pCompiler.get());
    EXPECT_EQ(Ebene0.nHandleEbene0, 16);
    EXPECT_EQ(Ebene0.nParentEbene0, 5);
    EXPECT_EQ(Ebene0.eZeilenAnordnung, 2) << "the low byte";
    EXPECT_EQ(Ebene0.eMasterDatenformat, 1);
    EXPECT_EQ(Ebene0.bMasterWert, 200);
    EXPECT_EQ(Ebene0.bPasswortBeimVerlassen, 1);
    EXPECT_EQ(Ebene0.bSymbolHaus, 1);
    EXPECT_EQ(Ebene0.bSymbolInnenTemperatur, 0);
    EXPECT_EQ(Ebene0.bSymbolAussenTemperatur, 1);

    // Record 16 is attached directly to module 1 here and is still found; the finding comes from
    // its Next handle 99, which no record has.
    auto pOhne = CompilerMitModulen(Text({TSatz(1, 6331, 0), TSatz(16, 6333, 1).Next(99)}));
    TDbParameterRBGDisplayEbene0 Kaputt(1);
    ErwarteBefund("TDbParameterRBGDisplayEbene0::Einlesen()", "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)",
                  [&] { Kaputt.Einlesen(pOhne.get()); });
    // 16 leads to 17 and back to 16. Following the chain without noticing the repeat would never
    // end.
    auto pSchleife = CompilerMitModulen(Text({TSatz(1, 6331, 0), TSatz(16, 6333, 1).Next(17), TSatz(17, 2, 16).Next(16)}));
    TDbParameterRBGDisplayEbene0 Kreis(1);
    ErwarteBefund("TDbParameterRBGDisplayEbene0::Einlesen()",
                  "Schleife in der Next-Kette: der Datensatz mit dem Handle 16 kommt zweimal vor",
                  [&] { Kreis.Einlesen(pSchleife.get()); });
}

struct tagBmpFehler
{
    // Becomes part of the test name, so it must be unique and consist of letters, digits or
    // underscores.
    const char* sName;
    Bytes aBmp;
    const char* sGrund;
};

// GoogleTest finds this function through the parameter's namespace and prints the text instead of
// the raw bytes of the struct.
void PrintTo(const tagBmpFehler& f, std::ostream* os)
{
    *os << f.sName << " -> " << f.sGrund;
}

Bytes OhneKennung()
{
    Bytes a = Bmp({}, Weiss);
    a[0] = 'X';
    return a;
}

// Cuts the file but leaves its header alone, so the size stored there no longer matches the real
// length.
Bytes Gekuerzt(std::size_t n)
{
    Bytes a = Bmp({}, Weiss);
    a.resize(n);
    return a;
}

class TParameterRBGeImageFehler : public TParameterRBGeImageTest, public ::testing::WithParamInterface<tagBmpFehler>
{
};

// The picture used to be taken unchecked: a wrong file gave a garbage picture and success.
TEST_P(TParameterRBGeImageFehler, IsAFinding)
{
    // Bild cannot be used here: it expects a full block after Erstellen, whereas this test needs
    // Erstellen on its own inside ErwarteBefund.
    ImageStream.Clear();
    ImageStream.WriteBuffer(GetParam().aBmp.data(), static_cast<int>(GetParam().aBmp.size()));
    auto pCompiler = CompilerMitModulen(Saetze());
    TAsmBlock* pBlock = NeuerBlock("UserParameterRBGeImage", 0x108EF, 815);
    TParameterRBGeImage Bild(pCompiler.get(), pBlock, 1);
    Bild.Einlesen();
    ErwarteBefund("TParameterRBGeImage::Erstellen()", "Ungültiges Hintergrundbild: "_ansi + Utf8ToAnsi(GetParam().sGrund),
                  [&] { Bild.Erstellen(); });
    // The picture must be checked before the first byte is written, so a refused one leaves the
    // block empty.
    EXPECT_TRUE(pBlock->Daten().empty());
}

// Each file has one fault, so the reason in the finding is unambiguous. The height is compared
// without its sign but reported with it, as -47 shows. 1021 bytes is one less than the full 1022,
// the smallest possible cut.
INSTANTIATE_TEST_SUITE_P(
    Bmp, TParameterRBGeImageFehler,
    ::testing::Values(
        tagBmpFehler{"Breite200", Bmp({200, 48}, Weiss), "Größe 200 x 48 statt 133 x 48 (oder höher)"},
        tagBmpFehler{"Niedriger", Bmp({133, 47}, Weiss), "Größe 133 x 47 statt 133 x 48 (oder höher)"},
        tagBmpFehler{"VonObenNiedriger", Bmp({133, -47}, Weiss), "Größe 133 x -47 statt 133 x 48 (oder höher)"},
        tagBmpFehler{"Bits24", Bmp({133, 48, 24}, Weiss), "24 Bit pro Pixel statt 1"},
        tagBmpFehler{"Komprimiert", Bmp({133, 48, 1, 1}, Weiss), "komprimiert (Kompression 1)"},
        tagBmpFehler{"OhneBM", OhneKennung(), "keine BMP-Datei (Kennung \"BM\" fehlt)"},
        tagBmpFehler{"NurKopf", Gekuerzt(20), "Datei zu kurz (20 Bytes)"},
        tagBmpFehler{"BilddatenGekuerzt", Gekuerzt(1021), "Datei zu kurz (1021 Bytes, Bilddaten ab 62)"}),
    [](const auto& info) { return std::string(info.param.sName); });

class TADWandlerTest : public TTabellenFixture
{
};

TEST_F(TADWandlerTest, BlockIsFixed)
{
    auto pCompiler = NeuerCompiler("");
    TAsmBlock* pBlock = NeuerBlock("UserParameterRBGeADWandler", 0x10067, 111);
    TParameterRBGeADWandler AD(pCompiler.get(), pBlock, 1);
    AD.Einlesen();
    AD.Erstellen();
    const std::string s = Hex(pBlock);
    ASSERT_EQ(pBlock->Daten().size(), 111u);
    // 32 characters are the first 11 bytes; the 11 characters below are the last four. The bytes
    // between them are covered only by the length check.
    EXPECT_EQ(s.substr(0, 32), "00 00 0A 00 70 17 04 5C F8 0C FE");
    EXPECT_EQ(s.substr(s.size() - 11), "3E 44 94 11");
}

} // namespace

} // namespace KavCompilerTest
