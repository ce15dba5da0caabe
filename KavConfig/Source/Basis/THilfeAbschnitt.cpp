/*
 * Cuts one numbered section out of a help file, from its "#id" marker to the next one. Plain text
 * is handled line by line, whereas RTF is cut by character position in its unformatted text so
 * that the formatting runs survive. Callers receive the lines and, on request, the runs.
 */
#include "THilfeAbschnitt.h"
#include "NobexLogFkt.h"

#include <algorithm>

#include "KavKonstanten.h"
#include "SysUtils.h"
#include "TMemoryStream.h"
#include "TRtfText.h"

namespace KavConfig {

using namespace KavKonstanten;

namespace {

// The lines of a text, split at CR LF, LF or CR.
std::vector<AnsiString> Zeilen(const AnsiString& sText)
{
    // A CR LF pair counts as one break, and a closing break adds no empty line: "a\r\n\r\nb\r\n"
    // gives "a", "" and "b".
    std::vector<AnsiString> lst;
    const std::string& s = sText.str();
    std::size_t nStart = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == '\r' || s[i] == '\n')
        {
            lst.emplace_back(s.substr(nStart, i - nStart));
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            nStart = i + 1;
        }
    if (nStart < s.size())
        lst.emplace_back(s.substr(nStart));
    return lst;
}

AnsiString DateiText(const AnsiString& sDatei)
{
    TMemoryStream Stream;
    Stream.LoadFromFile(sDatei, VclFileIo::MiB(16), VclFileIo::TNameOf::Program);   // a help file of the program's folder
    return AnsiString(static_cast<const char*>(Stream.Memory()), static_cast<int>(Stream.Size()));
}

// Position of sWas in sIn from nAb on, without regard to case; npos when absent.
std::size_t FindeOhneFall(const AnsiString& sIn, const AnsiString& sWas, std::size_t nAb)
{
    if (nAb > static_cast<std::size_t>(sIn.Length()))
        return std::string::npos;
    return sIn.LowerCase().str().find(sWas.LowerCase().str(), nAb);
}

} // namespace

// The result tells whether the file exists and has a supported extension, not whether the section
// was found: an absent marker still gives true. When it is false, lstZeilen and pLaeufe are left
// untouched.
bool THilfeAbschnitt::Lesen(const AnsiString& sDatei, int nIndex, bool bIndexZeigen, std::vector<AnsiString>& lstZeilen,
                            std::vector<TRtfText::TLauf>* pLaeufe)
{
    LOGFKT("THilfeAbschnitt::Lesen");
    if (!FileExists(sDatei))
        return false;
    const AnsiString sKey = "#id" + AnsiString(nIndex);
    const AnsiString sEndung = ExtractFileExt(sDatei);
    if (sEndung == AnsiString(".") + sExtTxt)
    {
        const std::vector<AnsiString> lstDatei = Zeilen(DateiText(sDatei));
        lstZeilen.clear();
        for (std::size_t i = 0; i < lstDatei.size(); ++i)
        {
            // The whole line must equal the marker, so "#id1" does not stop at "#id12".
            if (lstDatei[i].LowerCase() != sKey.LowerCase())
                continue;
            for (std::size_t j = i + 1; j < lstDatei.size(); ++j)
            {
                if (lstDatei[j].SubString(1, 3).LowerCase() == "#id")
                    break;
                lstZeilen.push_back(lstDatei[j]);
            }
            // The first matching marker wins; a later duplicate is ignored.
            break;
        }
        if (pLaeufe != nullptr)
            pLaeufe->clear();   // plain text has no formatting
        return true;
    }
    if (!IstRtf(sDatei))
        return false;
    const std::vector<TRtfText::TLauf> lstDatei = TRtfText::Laeufe(DateiText(sDatei));
    const AnsiString sText = TRtfText::Text(lstDatei);
    const std::size_t nL = static_cast<std::size_t>(sText.Length());
    // The 2 covers CR LF, and min keeps the start inside the text when the marker ends it. For
    // "#id5\r\nAbc\r\n#id6" and index 5, nStart is 6 and nEnde 11, leaving "Abc\r\n". Without a
    // marker both become nL and the section is empty.
    const std::size_t p = FindeOhneFall(sText, sKey, 0);
    // The marker and its line break go with the text before the section.
    const std::size_t nStart = p != std::string::npos ? std::min(nL, p + static_cast<std::size_t>(sKey.Length()) + 2) : nL;
    // Searching from nStart keeps the section's own marker from being taken as its end.
    const std::size_t e = FindeOhneFall(sText, "#id", nStart);
    const std::size_t nEnde = e != std::string::npos ? e : nL;
    std::vector<TRtfText::TLauf> lstAbschnitt = TRtfText::Ausschnitt(lstDatei, nStart, nEnde);
    if (bIndexZeigen)
        lstAbschnitt.insert(lstAbschnitt.begin(),
                            {TRtfText::TLauf{"Index: " + sKey}, TRtfText::TLauf{"\r\n", TRtfText::raAbsatzende}});
    // The lines must be taken before the runs are moved out below; coming after the insert, they
    // include the index line too.
    lstZeilen = Zeilen(TRtfText::Text(lstAbschnitt));
    if (pLaeufe != nullptr)
        *pLaeufe = std::move(lstAbschnitt);
    return true;
}

bool THilfeAbschnitt::IstRtf(const AnsiString& sDatei)
{
    LOGFKT("THilfeAbschnitt::IstRtf");
    return ExtractFileExt(sDatei) == AnsiString(".") + sExtRtf;
}

} // namespace KavConfig
