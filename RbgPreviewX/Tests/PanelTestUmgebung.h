// The test bench of the panel engine: a window-less core on the test clock, loaded with the parts
// of a new panel's preview compile (data/NeuesGeraet61_4.sim) and the test font G, in which glyph c
// is six columns of the byte c, so that a cell's code can be read back from its dots.
#pragma once

#include "HexText.h"
#include "TClock.h"
#include "TEmbeddedCore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace RbgPreviewTest {

using RbgPreviewEngine::TBytes;

inline TBytes Hex(const std::string& s)
{
    return RbgPreviewEngine::HexZuBytes(s);
}

// The eight parts of the preview compile's dump, by tag.
inline std::map<std::string, std::string> KompilierteTeile()
{
    std::ifstream f(std::string(KAV_TEST_DATA_DIR) + "/NeuesGeraet61_4.sim", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string s = ss.str();
    std::map<std::string, std::string> m;
    for (std::size_t n = s.find('<'); n != std::string::npos; n = s.find('<', n))
    {
        const std::size_t e = s.find('>', n);
        const std::string sTag = s.substr(n + 1, e - n - 1);
        const std::size_t nEnde = s.find("</" + sTag + ">", e);
        m[sTag] = s.substr(e + 3, nEnde - e - 5); // between the CR LF after the tag and before the end tag
        n = nEnde + sTag.size() + 3;
    }
    return m;
}

inline std::string SchriftG()
{
    TBytes a;
    for (int c = 0; c < 256; ++c)
        for (int i = 0; i < 8; ++i)
            a.push_back(i < 6 ? static_cast<std::uint8_t>(c) : 0);
    return RbgPreviewEngine::BytesZuHex(a);
}

// A readable 5 x 7 font for the pictures: the characters the renders show; the position indicator's
// codes 10-19 as the digits 0-9, code 1 as 'N' and 2 as 'E' (normal and extended access).
inline std::string SchriftLesbar()
{
    static const std::pair<int, const char*> aGlyphen[] = {
        {'0', "01110100011001110101110011000101110"}, {'1', "00100011000010000100001000010001110"},
        {'2', "01110100010000100010001000100011111"}, {'3', "11111000100010000010000011000101110"},
        {'4', "00010001100101010010111110001000010"}, {'5', "11111100001111000001000011000101110"},
        {'6', "00110010001000011110100011000101110"}, {'7', "11111000010001000100010000100001000"},
        {'8', "01110100011000101110100011000101110"}, {'9', "01110100011000101111000010001001100"},
        {'.', "00000000000000000000000000110001100"}, {':', "00000011000110000000011000110000000"},
        {'-', "00000000000000011111000000000000000"}, {'#', "01010010101111101010111110101001010"},
        {'Z', "11111000010001000100010001000011111"}, {'e', "00000000000111010001111111000001110"},
        {'i', "00100000000110000100001000010001110"}, {'l', "01100001000010000100001000010001110"},
        {'U', "10001100011000110001100011000101110"}, {'P', "11110100011000111110100001000010000"},
        {'R', "11110100011000111110101001001010001"}, {'C', "01110100011000010000100001000101110"},
        {'H', "10001100011000111111100011000110001"}, {'W', "10001100011000110101101011010101010"},
        {'E', "11111100001000011110100001000011111"}, {'V', "10001100011000110001100010101000100"},
        {'S', "01111100001000001110000010000111110"}, {'B', "11110100011000111110100011000111110"},
        {'G', "01110100011000010111100011000101111"}, {'N', "10001110011010110011100011000110001"}};
    TBytes a(2048, 0);
    const auto Setze = [&](int c, const char* sBits) {
        for (int r = 0; r < 7; ++r)
            for (int x = 0; x < 5; ++x)
                if (sBits[5 * r + x] == '1')
                    a[std::size_t(8 * c + x)] |= static_cast<std::uint8_t>(0x80 >> (r + 1));
    };
    for (const auto& [c, sBits] : aGlyphen)
    {
        Setze(c, sBits);
        if (c >= '0' && c <= '9')
            Setze(10 + c - '0', sBits);
        if (c == 'N')
            Setze(1, sBits);
        if (c == 'E')
            Setze(2, sBits);
    }
    return RbgPreviewEngine::BytesZuHex(a);
}

inline std::string Bild(const RbgPreviewEngine::TPanelEngine::TAnzeige& a)
{
    std::string s = "\n";
    for (const auto& p : a)
        s += RbgPreviewEngine::BytesZuHex(p.data(), p.size()) + "\n";
    return s;
}

class TPanelTest
{
public:
    // Reset at construction on 14.12.2025 12:34:56; the parts in the host's order, then the test
    // font G or, for pictures, the readable font; one main step.
    explicit TPanelTest(bool bSchriftG = true)
        : Core([] { return RbgPreviewEngine::TEmbeddedCore::TDatumZeit{14, 12, 2025, 12, 34, 56}; })
    {
        const auto m = KompilierteTeile();
        const std::pair<int, const char*> aTeile[] = {{0, "Parameter"}, {16, "Texte1"}, {17, "Texte2"},
                                                      {24, "TexteEnum"}, {30, "RegisterTabelle"}, {25, "Passwort"},
                                                      {26, "Szenen"}, {27, "Timer"}};
        for (const auto& [nTeil, sTag] : aTeile)
        {
            EXPECT_TRUE(Core.SetParametersHexString(nTeil, m.at(sTag))) << sTag;
        }
        EXPECT_TRUE(Core.SetParametersHexString(29, bSchriftG ? SchriftG() : SchriftLesbar()));
        Schritte(1);
    }

    // Main steps of 50 ms on the test clock; the knob-push timer fires when due.
    void Schritte(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            Uhr.Advance(50);
            Core.KnopfTimerPruefen();
            Core.OnTimerEmbedded();
        }
    }
    // Presses the knob, holds it for nMs and lets go; then the menu handler runs.
    void Druck(int nMs)
    {
        Core.KnopfDruecken();
        Schritte(nMs / 50);
        Core.KnopfLoslassen();
        Schritte(2);
    }
    TBytes Register(int n)
    {
        const std::uint8_t* p = Core.Engine().Register(n);
        return p ? TBytes(p, p + Core.Engine().RegisterLaenge(n)) : TBytes();
    }
    std::string SchreibeRegister(int n, const TBytes& a)
    {
        return Core.SimulateE2IWrite(n, RbgPreviewEngine::BytesZuHex(a), false);
    }
    const RbgPreviewEngine::TPanelEngine::TAnzeige& Anzeige() const { return Core.Engine().Anzeige(); }
    // Text row r read back through the test font G (a zero cell reads as '\0').
    std::string Reihentext(int r) const
    {
        std::string s;
        const auto& a = Anzeige();
        const int y = 10 * r;
        for (int c = 0; c < 22; ++c)
        {
            std::uint8_t b = 0;
            for (int k = 0; k < 8; ++k)
            {
                const int yy = y + k;
                b = static_cast<std::uint8_t>(b << 1 | ((a[std::size_t(yy / 8)][std::size_t(6 * c)] >> (7 - yy % 8)) & 1));
            }
            s += static_cast<char>(b);
        }
        return s;
    }

    TTestClock Uhr;
    RbgPreviewEngine::TEmbeddedCore Core;
};

// A row's cells as the inverted row shows them.
inline std::string Invers(const std::string& s)
{
    std::string r = s;
    for (char& c : r)
        c = static_cast<char>(~c);
    return r;
}

inline TBytes Float(float f)
{
    std::uint8_t a[4];
    std::memcpy(a, &f, 4);
    return TBytes(a, a + 4);
}

// A bench with line 4 (and more) on level 1 and data points whose registers lie at 0x1000 + 4n.
struct TBank : TPanelTest
{
    using TPanelTest::TPanelTest;
    void Zeile(int n, TBytes a) { ASSERT_TRUE(Core.SetParametersHexStringIndex(10, RbgPreviewEngine::BytesZuHex(a), n)); }
    void Datenpunkt(int nDp, std::uint8_t nTyp, int nLaenge, TBytes abRest = {})
    {
        TBytes a(26, 0);
        a[0] = nTyp;
        std::copy(abRest.begin(), abRest.end(), a.begin() + 1);
        ASSERT_TRUE(Core.SetParametersHexStringIndex(11, RbgPreviewEngine::BytesZuHex(a), nDp - 1));
        if (nDp > 160)
            return; // the engine's own data points (161-180) have no register
        const int nReg = nDp <= 148 ? nDp + 57 : nDp - 103;
        const std::uint32_t dw = 0x1000 + 4 * static_cast<std::uint32_t>(nDp);
        ASSERT_TRUE(Core.SetParametersHexStringIndex(
            30, RbgPreviewEngine::BytesZuHex(TBytes{std::uint8_t(nLaenge), 0, std::uint8_t(dw), std::uint8_t(dw >> 8), 0, 0}), nReg));
    }
    std::string Wert(int nDp, TBytes a) { return SchreibeRegister(nDp <= 148 ? nDp + 57 : nDp - 103, a); }
    TBytes DpWert(int nDp) { return Register(nDp <= 148 ? nDp + 57 : nDp - 103); }
    void Drehe(int n)
    {
        Core.KnopfDrehen(n);
        Schritte(2);
    }
};

// Rotations one detent at a time, slower than the knob's acceleration window.
inline void Langsam(TBank& t, int n)
{
    for (int i = 0; i < std::abs(n); ++i)
    {
        t.Drehe(n < 0 ? -1 : 1);
        t.Schritte(20);
    }
}

// A data point with minimum, maximum, factor 1, knob behaviour 0x10 (the negative direction
// decreases) and steps of 1.
inline TBytes Zahl(std::int8_t nMin, std::uint8_t nMax)
{
    TBytes a = {static_cast<std::uint8_t>(nMin), nMin < 0 ? std::uint8_t(0xFF) : std::uint8_t(0),
                nMin < 0 ? std::uint8_t(0xFF) : std::uint8_t(0), nMin < 0 ? std::uint8_t(0xFF) : std::uint8_t(0),
                nMax, 0, 0, 0, 0, 0, 0, 0};
    for (const TBytes& b : {Float(1), TBytes{0x10}, Float(1), Float(1)})
        a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline TBytes Texte(std::initializer_list<const char*> as)
{
    TBytes a;
    for (const char* s : as)
        a.insert(a.end(), s, s + std::strlen(s) + 1);
    return a;
}

// A line: kind, flags (visible), data point, value column, width.
inline TBytes ZeilenEintrag(int nArt, int nDp = 255, std::uint8_t nSpalte = 0, std::uint8_t nBreite = 0, std::uint8_t b1 = 0x20)
{
    return {static_cast<std::uint8_t>(nArt << 2), b1, static_cast<std::uint8_t>(nDp), 0, nSpalte, 0xFF, nBreite, 0};
}

// Level-1 line 5 links to the heating clock; list line 184 opens block 0. The block page: 191
// weekday (161), 192 time point 0, 193 its value (162), 194 time point 1, 195 its value, 196 save.
struct THeizBank : TBank
{
    explicit THeizBank(bool bSchriftG = true) : TBank(bSchriftG)
    {
        Zeile(5, ZeilenEintrag(6));
        Zeile(183, ZeilenEintrag(0));
        Zeile(184, ZeilenEintrag(6));
        Zeile(191, ZeilenEintrag(1, 161, 12, 5));
        Zeile(192, ZeilenEintrag(1, 240, 12, 5));
        Zeile(193, ZeilenEintrag(1, 162, 12, 5));
        Zeile(194, ZeilenEintrag(1, 240, 12, 5));
        Zeile(195, ZeilenEintrag(1, 162, 12, 5));
        Zeile(196, ZeilenEintrag(1, 180, 12, 5));
        // Enumeration texts: the reserved pair "--", the day codes 0-10 from offset 6, "Ok" after.
        TBytes abEnum = Texte({"--", "--", "So", "so", "Mo", "mo", "Di", "di", "Mi", "mi", "Do", "do", "Fr", "fr", "Sa",
                              "sa", "Mo-Fr", "mo-fr", "Sa-So", "sa-so", "Alle", "alle", "Aus", "aus", ""});
        const std::size_t nOk = abEnum.size();
        const TBytes abOk = Texte({"Ok", "ok", ""});
        abEnum.insert(abEnum.end(), abOk.begin(), abOk.end());
        EXPECT_TRUE(Core.SetParametersHexString(24, RbgPreviewEngine::BytesZuHex(abEnum)));
        Datenpunkt(161, 0, 0, {0x06, 0x61, 0x01, 10});
        Datenpunkt(162, 1, 0, Zahl(0, 40));
        const std::uint32_t dwOk = 90368 + static_cast<std::uint32_t>(nOk);
        Datenpunkt(180, 0, 0, {std::uint8_t(dwOk), std::uint8_t(dwOk >> 8), std::uint8_t(dwOk >> 16), 0});
        TBytes abTimer(91, 0xFF);
        const TBytes abBlock = {7, 6, 0, 20, 22, 30, 16, 24, 0, 0, 24, 0, 0};
        std::copy(abBlock.begin(), abBlock.end(), abTimer.begin());
        EXPECT_TRUE(Core.SetParametersHexString(27, RbgPreviewEngine::BytesZuHex(abTimer)));
    }
    std::string Feld(int r) { return Reihentext(r).substr(12, 5); }
};

} // namespace RbgPreviewTest
