// The pixel drawing classes on a canvas that records every filled rectangle with its colour.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "TDispBitmap.h"
#include "TDispIdRow.h"

namespace {

using namespace NobexKavPreview;

// Takes the place of a drawing canvas: each FillRect is kept in call order with the brush colour
// of that moment, and nothing is drawn. Nothing here empties the list, so a second Paint would add
// to the first.
class TAufzeichnung : public TDispCanvas
{
public:
    struct TFuellung
    {
        TRect r;
        TColor nFarbe;
    };
    void FillRect(const TRect& r) override { aFuellungen.push_back({r, GetBrushColor()}); }
    // The pixels filled black (the set dots at zoom 1).
    std::set<std::pair<int, int>> Schwarz() const
    {
        // A set, so overlapping or repeated fills count once. Right and bottom are excluded, as in
        // the dots' hit test.
        std::set<std::pair<int, int>> s;
        for (const TFuellung& f : aFuellungen)
            if (f.nFarbe == clBlack)
                for (int x = f.r.Left; x < f.r.Right; ++x)
                    for (int y = f.r.Top; y < f.r.Bottom; ++y)
                        s.insert({x, y});
        return s;
    }
    std::vector<TFuellung> aFuellungen;
};

// One word per column, bit 0 on top: 0x0001 sets the top dot of column 0, and 0x0200 is bit 9, the
// bottom dot of column 5.
const std::vector<unsigned long> vecEcken = {0x0001, 0, 0, 0, 0, 0x0200};

void Glyphe(TDispChar& z, const std::vector<unsigned long>& vecWorte)
{
    z.SetCountRow(10);
    z.SetCountCol(6);
    z.SetData(vecWorte);
}

TEST(TDispCharTest, VerticalGlyphSetsExactlyItsCorners)
{
    TAufzeichnung c;
    // Inactive dots fill with the canvas's brush; white keeps them out of Schwarz.
    c.SetBrushColor(clWhite);
    TDispChar z(&c);
    Glyphe(z, vecEcken);
    EXPECT_EQ(z.GetRect(), (TRect{0, 0, 6, 10}));
    z.Paint();
    // 6 columns of 10 dots, the inactive ones filled as well.
    EXPECT_EQ(c.aFuellungen.size(), 60u);
    EXPECT_EQ(c.Schwarz(), (std::set<std::pair<int, int>>{{0, 0}, {5, 9}}));
    EXPECT_EQ(c.GetBrushColor(), clWhite) << "the canvas's brush is restored";
}

TEST(TDispCharTest, HorizontalFormKeepsSixByTenAndLaysTheWordsOnTheRows)
{
    TAufzeichnung c;
    TDispChar z(&c);
    Glyphe(z, vecEcken);
    // The six words now belong to rows 0 to 5, each with six dots for bits 0 to 5.
    z.SetHorizontal(true);
    EXPECT_EQ(z.GetCountCol(), 6);
    EXPECT_EQ(z.GetCountRow(), 10);
    EXPECT_EQ(z.GetRect(), (TRect{0, 0, 6, 10}));
    z.Paint();
    EXPECT_EQ(c.Schwarz(), (std::set<std::pair<int, int>>{{5, 0}})) << "row 0 bit 0 on the right; bit 9 of row 5 is beyond";
}

TEST(TDispCharTest, ToggleTwiceRestoresTheWordAndALineWithoutAWordChangesOnlyTheDrawing)
{
    TAufzeichnung c;
    TDispChar z(&c);
    Glyphe(z, vecEcken);
    ASSERT_TRUE(z.ChangePixel(1, 0));
    EXPECT_EQ(z.GetData()[1], 0x0001u);
    ASSERT_TRUE(z.ChangePixel(1, 0));
    EXPECT_EQ(z.GetData(), vecEcken);
    // The glyph spans x from 0 to 5, so 6 is the first miss.
    EXPECT_FALSE(z.ChangePixel(6, 0));

    // One word for six columns: column 3 has a line but no word to write back to.
    z.SetData({0x0001});
    ASSERT_TRUE(z.ChangePixel(3, 0));
    EXPECT_TRUE(z.Linie(3).GetData() & 1u);
    EXPECT_EQ(z.GetData(), std::vector<unsigned long>{0x0001});
}

TEST(TDispLineTest, BitOrderAndShrinkingAndGrowing)
{
    TAufzeichnung c;
    TDispLine h(&c);
    h.SetHorizontal(true);
    h.SetCount(8);
    // With 8 dots, bit 7 belongs to dot 8 - 1 - 7 = 0.
    h.SetData(0x80);
    EXPECT_TRUE(h.Punkt(0).GetAktiv()) << "leftmost";
    EXPECT_EQ(h.Punkt(0).GetLeft(), 0);
    for (int i = 1; i < 8; ++i)
        EXPECT_FALSE(h.Punkt(i).GetAktiv()) << i;

    TDispLine v(&c);
    v.SetCount(10);
    v.SetData(0x001);
    EXPECT_TRUE(v.Punkt(9).GetAktiv());
    EXPECT_EQ(v.Punkt(9).GetTop(), 0) << "the top dot carries bit 0";

    TDispLine l(&c);
    l.SetHorizontal(true);
    l.SetCount(8);
    l.SetData(0xA5);
    // 0xA5 is 1010 0101; four dots show the low half, 0101.
    l.SetCount(4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(l.Punkt(i).GetAktiv(), ((0x5 >> (3 - i)) & 1) != 0) << i;
    // SetCount does not cut the word, so the upper 1010 returns.
    l.SetCount(8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(l.Punkt(i).GetAktiv(), ((0xA5 >> (7 - i)) & 1) != 0) << "bits 4-7 from the word: " << i;
    EXPECT_EQ(l.GetRect(), (TRect{0, 0, 8, 1}));
}

// A copy of an edit line has the edit line's dots at every zoom, made by copying or by assignment;
// zoom 5 equals the edit dot's own size of 5.
TEST(TDispRectTest, CopiedEditLineKeepsItsDotGeometry)
{
    TAufzeichnung c;
    for (int nZoom : {1, 2, 5})
    {
        TDispLineEdit l(&c);
        l.SetZoom(nZoom);
        l.SetOffsetLeft(10);
        l.SetOffsetTop(20);
        l.SetCount(2);
        const TRect r = l.Punkt(0).GetRect();
        // Gap 1 plus dot 5, times the zoom: 6, 12 and 30.
        EXPECT_EQ(r.Right - r.Left, 6 * nZoom) << nZoom;
        EXPECT_EQ(r.Bottom - r.Top, 6 * nZoom) << nZoom;
        const TDispLineEdit Kopie(l);
        TDispLineEdit Zugewiesen(&c);
        Zugewiesen = l;
        for (const TDispLineEdit* p : std::initializer_list<const TDispLineEdit*>{&Kopie, &Zugewiesen})
        {
            ASSERT_EQ(p->GetCount(), 2) << nZoom;
            EXPECT_EQ(p->Punkt(0).GetRect(), r) << nZoom;
            EXPECT_EQ(p->Punkt(1).GetRect(), l.Punkt(1).GetRect()) << nZoom;
            EXPECT_EQ(p->Punkt(0).GetInnerRect(), l.Punkt(0).GetInnerRect()) << nZoom;
        }
    }
}

TEST(TDispRectTest, EditDotGeometryAndZooms)
{
    TAufzeichnung c;
    TDispLineEdit l(&c);
    l.SetZoom(2);
    l.SetOffsetLeft(10);
    l.SetOffsetTop(20);
    l.SetCount(1);
    const TDispRect& p = l.Punkt(0);
    // Gap 2 and dot 10 at zoom 2: 10 + 2 + 10 = 22 across and 20 + 2 + 10 = 32 down.
    EXPECT_EQ(p.GetRect(), (TRect{10, 20, 22, 32}));
    EXPECT_EQ(p.GetInnerRect(), (TRect{12, 22, 22, 32}));
    // A point in the gap, outside the inner rectangle, still hits.
    EXPECT_TRUE(p.IsMouseOver(11, 21));
    EXPECT_FALSE(p.IsMouseOver(22, 21));

    TDispRect d(&c);
    d.SetZoom(0);
    EXPECT_EQ(d.GetZoom(), 1);
    EXPECT_EQ(d.GetZoomRahmen(), 1);
    // Set outside a zoom, so 1 becomes the base that the next zooms multiply.
    d.SetRx1(1);
    d.SetZoomRahmen(3);
    EXPECT_EQ(d.GetZoom(), 3) << "coupled";
    EXPECT_EQ(d.GetPx(), 3);
    EXPECT_EQ(d.GetRx1(), 3);
    d.SetZoom(2);
    EXPECT_EQ(d.GetPx(), 2) << "zooms scale the base sizes";
    EXPECT_EQ(d.GetRx1(), 2);
    d.SetAktiv(false);
    EXPECT_TRUE(d.ChangePixel(0, 0));
    EXPECT_TRUE(d.GetAktiv());
}

TEST(TDispIdRowTest, RowLayoutAndEmptyRow)
{
    TAufzeichnung c;
    TDispIdRow r(&c);
    // A row without characters answers with an empty rectangle, -1 for a character's edges and for
    // a hit, and no words.
    EXPECT_EQ(r.GetRect(), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(r.GetCharRect(0), (TRect{-1, -1, -1, -1}));
    EXPECT_EQ(r.IsMouseOverChar(0, 0), -1);
    EXPECT_TRUE(r.GetCharData(0).empty());

    r.SetOffsetLeft(10);
    r.SetCharOffsetLeft(10);
    r.SetCharOffsetTop(1);
    std::vector<unsigned long> vecDaten(18, 0);
    // Six words per character, so index 12 is the first word of character 2.
    vecDaten[12] = 0x0001;
    r.SetData(vecDaten);
    r.SetCount(3);
    // Row offset 10 plus character offset 10 is 20; each next character adds the width 6 and
    // another 10.
    EXPECT_EQ(r.GetCharRect(0).Left, 20);
    EXPECT_EQ(r.GetCharRect(1).Left, 36);
    EXPECT_EQ(r.GetCharRect(2).Left, 52);
    EXPECT_EQ(r.GetBottom(), r.GetCharRect(0).Bottom + 1);
    EXPECT_EQ(r.GetCharData(2)[0], 0x0001u);
    EXPECT_EQ(r.IsMouseOverChar(52, 0), 2);

    r.SetCharData(0, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(r.GetData()[5], 6u);
    EXPECT_EQ(r.GetCountData(), 18);

    const TDispIdRow Kopie(r);
    EXPECT_EQ(Kopie.GetCharRect(2), r.GetCharRect(2));
    TDispIdRow Ziel(&c);
    Ziel = r;
    EXPECT_EQ(Ziel.GetCharOffsetLeft(), 0) << "assignment keeps the target's character offsets";
    // The row offset 10 is taken over while the character offset stays 0: 10 + 6 = 16.
    EXPECT_EQ(Ziel.GetCharRect(1).Left, 16);
}

TEST(TDispIdRowTest, TableGeometryAtZoomTwo)
{
    TAufzeichnung c;
    TDispIdRow r(&c);
    r.SetOffsetTop(10);
    r.SetOffsetLeft(10);
    r.SetCharOffsetTop(1);
    r.SetCharOffsetLeft(10);
    r.SetCount(16);
    r.SetZoom(2);
    r.SetData(std::vector<unsigned long>(96, 0));
    // The zoom doubles the 6 x 10 character to 12 x 20, while the offsets stay unscaled.
    EXPECT_EQ(r.GetCharRect(0), (TRect{20, 10, 32, 30}));
    EXPECT_EQ(r.GetCharRect(1).Right - r.GetCharRect(0).Right, 22);
    // Character height 20 plus the top offset of 1, which counts below the character.
    EXPECT_EQ(r.GetBottom() - r.GetTop(), 21);
}

} // namespace

namespace {

// The printout's glyph picture: a 6 x 10 character at zoom 1 in column mode on a bitmap.
TEST(TDispBitmapTest, GlyphPictureAsBmp)
{
    NobexKavPreview::TDispBitmap Bild(6, 10);
    NobexKavPreview::TDispChar z(&Bild);
    z.SetColor(NobexKavPreview::clBlack);
    z.SetCountRow(10);
    z.SetCountCol(6);
    z.SetData({0x0001, 0, 0, 0, 0, 0x0200});
    z.Paint();
    EXPECT_EQ(Bild.Pixel(0, 0), NobexKavPreview::clBlack);
    EXPECT_EQ(Bild.Pixel(5, 9), NobexKavPreview::clBlack);
    EXPECT_EQ(Bild.Pixel(1, 0), NobexKavPreview::clWhite);
    const std::string s = Bild.BmpBytes();
    // 54 header bytes, then 10 rows of 20 bytes: 254.
    ASSERT_EQ(s.size(), 54u + 10 * 20) << "rows of 18 bytes padded to 20";
    EXPECT_EQ(s.substr(0, 2), "BM");
    // The low bytes of width and height, which BMP stores little-endian at offsets 18 and 22.
    EXPECT_EQ(static_cast<unsigned char>(s[18]), 6u);
    EXPECT_EQ(static_cast<unsigned char>(s[22]), 10u);
    // The last stored row is the top row: its first pixel black, the second white.
    const std::size_t nOben = 54 + 9 * 20;
    // The length is given because the bytes start with zeros; without it the string would end at
    // the first one.
    EXPECT_EQ(s.substr(nOben, 6), std::string("\0\0\0\xFF\xFF\xFF", 6));
}

} // namespace
