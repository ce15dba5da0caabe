/*
 * Keeps the values of an error beside the exception's message and joins them into one line of
 * detail text on request.
 */
#include "E_Basis.h"

#include "NobexLogFkt.h"

namespace NobexBasic {

E_Basis::E_Basis(int nErrorNr, const AnsiString& sKlasse, const AnsiString& sDatei, int nZeile,
                 const AnsiString& sErrorLogKey, const AnsiString& sKommentar)
    : Exception(sKommentar), m_nErrorNr(nErrorNr), m_sKlasse(sKlasse), m_sDatei(sDatei), m_nZeile(nZeile),
      m_sErrorLogKey(sErrorLogKey), m_sKommentar(sKommentar)
{
    LOGFKT("E_Basis::E_Basis");
}

AnsiString E_Basis::GetDetails() const
{
    LOGFKT("E_Basis::GetDetails");
    // Only the file name: a build path says nothing to the reader of an error box.
    AnsiString sDatei = m_sDatei;
    const int nTrenner = sDatei.LastDelimiter("/\\");
    // Positions count from 1 and 0 means no separator, so a bare file name stays whole; for
    // "src/A.cpp" nTrenner is 4 and SubString(5, 5) leaves "A.cpp".
    if (nTrenner > 0)
        sDatei = sDatei.SubString(nTrenner + 1, sDatei.Length() - nTrenner);
    AnsiString sText = m_sKlasse + " Nr. " + AnsiString(m_nErrorNr);
    // Without a file name the line number is dropped too.
    if (!sDatei.IsEmpty())
        sText += ", " + sDatei + " Zeile " + AnsiString(m_nZeile);
    if (!m_sErrorLogKey.IsEmpty())
        sText += ", Key " + m_sErrorLogKey;
    return sText;
}

} // namespace NobexBasic
