// TRtfText: the plain text of a rich-text file.
#include "TRtfText.h"
#include "NobexLogFkt.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace KavConfig {

namespace {

// The comparison is exact and covers the whole word. Laeufe asks only for the first control word
// of a group, since a destination is named there.
bool IstZielOhneText(const std::string& sWort)
{
    for (const char* s : {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "headerl",
                          "headerr", "headerf", "footerl", "footerr", "footerf", "listtable", "listoverridetable",
                          "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping", "latentstyles",
                          "datastore", "object", "field", "fldinst"})
        if (sWort == s)
            return true;
    return false;
}

int HexWert(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Windows-1252 byte of a Unicode character, '?' when the code page has none.
char AlsAnsi(long nZeichen)
{
    if (nZeichen < 0)
        nZeichen += 65536; // RTF writes characters above 32767 as negative numbers
    // Below 0x80 and from 0xA0 to 0xFF, Unicode and Windows-1252 have the same numbers. The gap
    // from 0x80 to 0x9F differs and goes through the conversion: the euro sign U+20AC becomes the
    // UTF-8 bytes E2 82 AC and then the single byte 0x80.
    if (nZeichen < 0x80 || (nZeichen >= 0xA0 && nZeichen <= 0xFF))
        return static_cast<char>(nZeichen);
    std::string sUtf8;
    if (nZeichen < 0x800)
    {
        sUtf8 += static_cast<char>(0xC0 | (nZeichen >> 6));
        sUtf8 += static_cast<char>(0x80 | (nZeichen & 0x3F));
    }
    else
    {
        sUtf8 += static_cast<char>(0xE0 | (nZeichen >> 12));
        sUtf8 += static_cast<char>(0x80 | ((nZeichen >> 6) & 0x3F));
        sUtf8 += static_cast<char>(0x80 | (nZeichen & 0x3F));
    }
    const AnsiString s = Utf8ToAnsi(sUtf8);
    return s.Length() == 1 ? s[1] : '?';
}

bool IstUnterstreichung(const std::string& sWort)
{
    for (const char* s : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
                          "ulthd", "ulthdash", "ulw", "ulwave"})
        if (sWort == s)
            return true;
    return false;
}

} // namespace

AnsiString TRtfText::PlainText(const AnsiString& sRtf)
{
    LOGFKT("TRtfText::PlainText");
    return Text(Laeufe(sRtf));
}

// Reads the bytes once from front to back with a stack of groups. Ausgabe adds a character to the
// last run or opens a new one, Umbruch adds a break as a run of its own. Groups still open at the
// end need no closing, so cut-off input gives the runs collected so far.
std::vector<TRtfText::TLauf> TRtfText::Laeufe(const AnsiString& sRtf)
{
    LOGFKT("TRtfText::Laeufe");
    const std::string& s = sRtf.str();
    std::vector<TLauf> lstLaeufe;
    struct TGruppe
    {
        bool bUeberspringen = false;
        int nUc = 1;
        TLauf Format;   // the character formatting in effect; its text stays empty
    };
    std::vector<TGruppe> lstGruppen{TGruppe{}};
    int nAuslassen = 0;   // fallback characters still to skip after \uN
    bool bGruppeAnfang = false; // the next control word is the group's first
    auto Aktuell = [&]() -> TGruppe& { return lstGruppen.back(); };
    auto GleichesFormat = [](const TLauf& a, const TLauf& b) {
        return a.bFett == b.bFett && a.bKursiv == b.bKursiv && a.bUnterstrichen == b.bUnterstrichen &&
               a.nHalbpunkte == b.nHalbpunkte;
    };
    auto Ausgabe = [&](char c) {
        if (nAuslassen > 0)
        {
            --nAuslassen;
            return;
        }
        if (Aktuell().bUeberspringen)
            return;
        const TLauf& f = Aktuell().Format;
        // A new run starts at the beginning, after a break and when the formatting has changed.
        // Formatting words that no text follows therefore leave no empty run.
        if (lstLaeufe.empty() || lstLaeufe.back().eArt != raText || !GleichesFormat(lstLaeufe.back(), f))
        {
            lstLaeufe.push_back(f);
            lstLaeufe.back().sText = AnsiString();
        }
        lstLaeufe.back().sText += AnsiString(std::string(1, c));
    };
    auto Umbruch = [&](TArt eArt) {
        if (Aktuell().bUeberspringen)
            return;
        TLauf l = Aktuell().Format;
        l.sText = "\r\n";
        l.eArt = eArt;
        lstLaeufe.push_back(l);
    };

    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;)
    {
        const char c = s[i];
        if (c == '{')
        {
            lstGruppen.push_back(Aktuell());
            bGruppeAnfang = true;
            ++i;
            continue;
        }
        if (c == '}')
        {
            // The bottom entry stays, because Aktuell needs at least one group; a surplus "}"
            // changes nothing.
            if (lstGruppen.size() > 1)
                lstGruppen.pop_back();
            bGruppeAnfang = false;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n')
        {
            // bGruppeAnfang stays as it is, so a destination word is still recognised when the
            // file breaks the line right after the "{".
            ++i;
            continue;
        }
        if (c != '\\')
        {
            bGruppeAnfang = false;
            Ausgabe(c);
            ++i;
            continue;
        }
        // A control symbol or word.
        if (i + 1 >= n)
            break;
        const char d = s[i + 1];
        if (d == '\\' || d == '{' || d == '}')
        {
            Ausgabe(d);
            i += 2;
            bGruppeAnfang = false;
            continue;
        }
        if (d == '\'')
        {
            if (i + 3 >= n)
                break; // cut off inside the escape
            const int h = HexWert(s[i + 2]);
            const int l = HexWert(s[i + 3]);
            if (h < 0 || l < 0)
            {
                // Only the backslash and the apostrophe are dropped; the two characters after them
                // are read again as ordinary input.
                i += 2;
                continue;
            }
            Ausgabe(static_cast<char>(h * 16 + l));
            i += 4;
            bGruppeAnfang = false;
            continue;
        }
        if (d == '*')
        {
            if (bGruppeAnfang)
                Aktuell().bUeberspringen = true;
            i += 2;
            continue;
        }
        if (d == '~')
        {
            Ausgabe(' ');
            i += 2;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(d)))
        {
            // \- \_ \| \: and the like: no text of their own.
            i += 2;
            continue;
        }
        // A control word is letters, then an optional signed number, then at most one blank:
        // "\fs24 " gives the word "fs" and the number 24. A second blank is already text.
        std::size_t j = i + 1;
        std::string sWort;
        while (j < n && std::isalpha(static_cast<unsigned char>(s[j])))
            sWort += s[j++];
        bool bMitZahl = false;
        long nZahl = 0;
        bool bNegativ = false;
        if (j < n && s[j] == '-')
        {
            bNegativ = true;
            ++j;
        }
        while (j < n && std::isdigit(static_cast<unsigned char>(s[j])))
        {
            bMitZahl = true;
            // Further digits are read but not added. The largest result is 999999999, which fits a
            // 32-bit long.
            if (nZahl < 100000000)
                nZahl = nZahl * 10 + (s[j] - '0');
            ++j;
        }
        if (bNegativ)
            nZahl = -nZahl;
        if (j < n && s[j] == ' ')
            ++j; // the delimiter belongs to the word
        i = j;

        const bool bAnfang = bGruppeAnfang;
        bGruppeAnfang = false;
        // A switch word without a number or with one other than 0 switches on.
        const bool bEin = !bMitZahl || nZahl != 0;
        TLauf& f = Aktuell().Format;
        // The skipping lasts until the group's "}" takes its entry off the stack. The same word
        // later in a group has no effect.
        if (bAnfang && IstZielOhneText(sWort))
            Aktuell().bUeberspringen = true;
        else if (sWort == "par")
            Umbruch(raAbsatzende);
        else if (sWort == "line")
            Umbruch(raZeilenumbruch);
        else if (sWort == "tab")
            Ausgabe('\t');
        else if (sWort == "uc" && bMitZahl)
            Aktuell().nUc = static_cast<int>(nZahl);
        else if (sWort == "u" && bMitZahl)
        {
            Ausgabe(AlsAnsi(nZahl));
            nAuslassen = Aktuell().nUc;
        }
        else if (sWort == "b")
            f.bFett = bEin;
        else if (sWort == "i")
            f.bKursiv = bEin;
        else if (IstUnterstreichung(sWort))
            f.bUnterstrichen = bEin;
        else if (sWort == "ulnone")
            f.bUnterstrichen = false;
        else if (sWort == "fs" && bMitZahl && nZahl > 0)
            f.nHalbpunkte = static_cast<int>(nZahl);
        else if (sWort == "plain")
        {
            f.bFett = f.bKursiv = f.bUnterstrichen = false;
            f.nHalbpunkte = 0;
        }
    }
    return lstLaeufe;
}

AnsiString TRtfText::Text(const std::vector<TLauf>& lstLaeufe)
{
    LOGFKT("TRtfText::Text");
    std::string s;
    for (const TLauf& l : lstLaeufe)
        s += l.sText.str();
    return AnsiString(s);
}

// Positions count from 0 in the string that Text gives for the same runs, so a break takes up two
// characters. nBis itself is no longer included, and an empty or reversed range gives no runs.
std::vector<TRtfText::TLauf> TRtfText::Ausschnitt(const std::vector<TLauf>& lstLaeufe, std::size_t nVon,
                                                  std::size_t nBis)
{
    LOGFKT("TRtfText::Ausschnitt");
    std::vector<TLauf> lst;
    std::size_t nPos = 0;
    for (const TLauf& l : lstLaeufe)
    {
        const std::size_t nLaenge = static_cast<std::size_t>(l.sText.Length());
        const std::size_t nAnfang = nPos;
        nPos += nLaenge;
        if (l.eArt != raText)
        {
            // A break is kept whole or left out, never split: with one at position 5, nBis = 6
            // keeps both of its characters and nVon = 6 drops them.
            if (nAnfang >= nVon && nAnfang < nBis)
                lst.push_back(l);
            continue;
        }
        const std::size_t a = std::max(nAnfang, nVon);
        const std::size_t e = std::min(nPos, nBis);
        if (a >= e)
            continue;
        TLauf t = l;
        // A run from 5 to 15 cut to 8 and 12 gives a = 8 and e = 12, that is 4 characters from
        // offset 3 of the run.
        t.sText = AnsiString(l.sText.str().substr(a - nAnfang, e - a));
        lst.push_back(t);
    }
    return lst;
}

// Collects the content of one paragraph in sInhalt and writes it out at each paragraph's end. Text
// that ends with a \par gets no extra empty paragraph after it, while an empty list still gives
// one.
AnsiString TRtfText::QtRichText(const std::vector<TLauf>& lstLaeufe)
{
    LOGFKT("TRtfText::QtRichText");
    // Paragraphs without margins, as the rich-text field shows them; an empty one keeps its line.
    const std::string sAbsatz = "<p style=\"margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px;\">";
    const std::string sLeer = "<p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; "
                              "margin-left:0px; margin-right:0px;\"><br /></p>";
    std::string s = "<html><body style=\"white-space:pre-wrap;\">";
    std::string sInhalt;   // the open paragraph's content
    auto Schliessen = [&] {
        s += sInhalt.empty() ? sLeer : sAbsatz + sInhalt + "</p>";
        sInhalt.clear();
    };
    for (const TLauf& l : lstLaeufe)
    {
        if (l.eArt == raAbsatzende)
        {
            Schliessen();
            continue;
        }
        if (l.eArt == raZeilenumbruch)
        {
            sInhalt += "<br />";
            continue;
        }
        std::string sText;
        for (char c : l.sText.str())
        {
            // These characters mean something in HTML; unescaped, a "<" in the text would be read
            // as the start of a tag.
            switch (c)
            {
            case '&': sText += "&amp;"; break;
            case '<': sText += "&lt;"; break;
            case '>': sText += "&gt;"; break;
            case '"': sText += "&quot;"; break;
            default: sText += c;
            }
        }
        std::string sStil;
        if (l.bFett)
            sStil += " font-weight:bold;";
        if (l.bKursiv)
            sStil += " font-style:italic;";
        if (l.bUnterstrichen)
            sStil += " text-decoration:underline;";
        // Half points become points: 24 gives 12pt, 21 gives 10.5pt. At 0 no size is written and
        // the widget's own applies.
        if (l.nHalbpunkte > 0)
            sStil += " font-size:" + std::to_string(l.nHalbpunkte / 2) + (l.nHalbpunkte % 2 ? ".5" : "") + "pt;";
        // Each style part starts with a blank, so substr(1) removes the first one. Text without
        // formatting gets no span.
        sInhalt += sStil.empty() ? sText : "<span style=\"" + sStil.substr(1) + "\">" + sText + "</span>";
    }
    // The last paragraph, unless the text ended with a paragraph's end.
    if (!sInhalt.empty() || lstLaeufe.empty() || lstLaeufe.back().eArt != raAbsatzende)
        Schliessen();
    return AnsiString(s + "</body></html>");
}

} // namespace KavConfig
