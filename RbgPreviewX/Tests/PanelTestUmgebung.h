// The test bench of the panel engine: a window-less core on the test clock, loaded with the parts
// of a new panel's preview compile (data/NeuesGeraet61_4.sim) and the test font G, in which glyph c
// is six columns of the byte c, so that a cell's code can be read back from its dots.
#pragma once

#include "HexText.h"
#include "TClock.h"
#include "TEmbeddedCore.h"

#include <gtest/gtest.h>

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
    // The host's order of the parts; bSchriftG false keeps the compiled font.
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
        if (bSchriftG)
        {
            EXPECT_TRUE(Core.SetParametersHexString(29, SchriftG()));
        }
        Core.Reset();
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

} // namespace RbgPreviewTest
