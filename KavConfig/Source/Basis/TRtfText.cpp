// TRtfText: the plain text of a rich-text file.
#include "TRtfText.h"

#include <cctype>
#include <string>
#include <vector>

namespace KavConfig {

namespace {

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

} // namespace

AnsiString TRtfText::PlainText(const AnsiString& sRtf)
{
    const std::string& s = sRtf.str();
    std::string sText;
    struct TGruppe
    {
        bool bUeberspringen = false;
        int nUc = 1;
    };
    std::vector<TGruppe> lstGruppen{TGruppe{}};
    int nAuslassen = 0;   // fallback characters still to skip after \uN
    bool bGruppeAnfang = false; // the next control word is the group's first
    auto Aktuell = [&]() -> TGruppe& { return lstGruppen.back(); };
    auto Ausgabe = [&](char c) {
        if (nAuslassen > 0)
        {
            --nAuslassen;
            return;
        }
        if (!Aktuell().bUeberspringen)
            sText += c;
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
            if (lstGruppen.size() > 1)
                lstGruppen.pop_back();
            bGruppeAnfang = false;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n')
        {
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
            nZahl = nZahl * 10 + (s[j++] - '0');
        }
        if (bNegativ)
            nZahl = -nZahl;
        if (j < n && s[j] == ' ')
            ++j; // the delimiter belongs to the word
        i = j;

        const bool bAnfang = bGruppeAnfang;
        bGruppeAnfang = false;
        if (bAnfang && IstZielOhneText(sWort))
            Aktuell().bUeberspringen = true;
        else if (sWort == "par" || sWort == "line")
        {
            Ausgabe('\r');
            Ausgabe('\n');
        }
        else if (sWort == "tab")
            Ausgabe('\t');
        else if (sWort == "uc" && bMitZahl)
            Aktuell().nUc = static_cast<int>(nZahl);
        else if (sWort == "u" && bMitZahl)
        {
            Ausgabe(AlsAnsi(nZahl));
            nAuslassen = Aktuell().nUc;
        }
    }
    return AnsiString(sText);
}

} // namespace KavConfig
