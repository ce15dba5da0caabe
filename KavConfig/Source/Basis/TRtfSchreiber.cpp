/*
 * Turns runs of formatted text into an RTF document or into bare text. For RTF it goes through the
 * runs twice: the first pass collects fonts and colours, the second writes each run with its
 * positions in these tables, so both tables must be complete before the body starts. Font names
 * and run text go through the same escaping.
 */
#include "TRtfSchreiber.h"
#include "NobexLogFkt.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace KavConfig {

AnsiString TRtfSchreiber::Maskiere(const AnsiString& sText)
{
    LOGFKT("TRtfSchreiber::Maskiere");
    std::string s;
    const std::string& sQuelle = sText.str();
    for (std::size_t i = 0; i < sQuelle.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(sQuelle[i]);
        // The CR of a CR LF pair is dropped because the LF alone writes the \par; a CR without LF
        // ends up in the hex branch as \'0d.
        if (c == '\r' && i + 1 < sQuelle.size() && sQuelle[i + 1] == '\n')
            continue;
        if (c == '\n')
            s += "\\par\r\n";
        else if (c == '\\' || c == '{' || c == '}')
        {
            s += '\\';
            s += static_cast<char>(c);
        }
        else if (c == '\t')
            s += "\\tab ";
        else if (c >= 0x80 || c < 0x20)
        {
            char sHex[8];
            // c is unsigned so that the byte 0xE4 gives \'e4; a negative char would be widened to
            // ffffffe4.
            std::snprintf(sHex, sizeof sHex, "\\'%02x", c);
            s += sHex;
        }
        else
            s += static_cast<char>(c);
    }
    return AnsiString(s);
}

AnsiString TRtfSchreiber::Rtf(const std::vector<NobexReport::TTextLauf>& lstLaeufe)
{
    LOGFKT("TRtfSchreiber::Rtf");
    std::vector<std::string> lstSchriften;
    std::vector<std::uint32_t> lstFarben = {0x000000, 0x008000, 0x0000FF};
    for (const auto& l : lstLaeufe)
    {
        if (std::find(lstSchriften.begin(), lstSchriften.end(), l.sSchrift.str()) == lstSchriften.end())
            lstSchriften.push_back(l.sSchrift.str());
        if (std::find(lstFarben.begin(), lstFarben.end(), l.dwFarbe) == lstFarben.end())
            lstFarben.push_back(l.dwFarbe);
    }
    std::string s = "{\\rtf1\\ansi\\ansicpg1252\\deff0\r\n{\\fonttbl";
    for (std::size_t i = 0; i < lstSchriften.size(); ++i)
        s += "{\\f" + std::to_string(i) + "\\fnil\\fcharset0 " + Maskiere(lstSchriften[i].c_str()).str() + ";}";
    s += "}\r\n{\\colortbl ;";
    for (std::uint32_t dw : lstFarben)
        s += "\\red" + std::to_string(dw & 0xFF) + "\\green" + std::to_string((dw >> 8) & 0xFF) + "\\blue" +
             std::to_string((dw >> 16) & 0xFF) + ";";
    s += "}\r\n";
    for (const auto& l : lstLaeufe)
    {
        const auto nSchrift = std::find(lstSchriften.begin(), lstSchriften.end(), l.sSchrift.str()) - lstSchriften.begin();
        // Entry 0 of the colour table is the empty one before the first ";", hence the + 1: black
        // is 1, green 2, red 3, the first further colour 4.
        const auto nFarbe = std::find(lstFarben.begin(), lstFarben.end(), l.dwFarbe) - lstFarben.begin() + 1;
        // The size is in half points, so 10 becomes \fs20. The run's own braces end its bold and
        // underline, and the blank after the last control word is its delimiter, so a blank or
        // digit at the start of the text is kept.
        s += "{\\f" + std::to_string(nSchrift) + "\\fs" + std::to_string(l.nGroesse * 2) + "\\cf" +
             std::to_string(nFarbe) + (l.bFett ? "\\b" : "") + (l.bUnterstrichen ? "\\ul" : "") + " " +
             Maskiere(l.sText).str() + "}";
    }
    s += "\r\n}\r\n";
    return AnsiString(s);
}

AnsiString TRtfSchreiber::Text(const std::vector<NobexReport::TTextLauf>& lstLaeufe)
{
    LOGFKT("TRtfSchreiber::Text");
    std::string s;
    for (const auto& l : lstLaeufe)
        s += l.sText.str();
    return AnsiString(s);
}

} // namespace KavConfig
