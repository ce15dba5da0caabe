/*
 * Converts the rows into a map by id once, so that a lookup only hands out references.
 */
#include "TTextTabelle.h"
#include "NobexLogFkt.h"

namespace NobexBasic {

TTextTabelle::TTextTabelle(std::span<const TTextEintrag> aTexte)
{
    LOGFKT("TTextTabelle::TTextTabelle");
    for (const TTextEintrag& Eintrag : aTexte)
        m_mapTexte.emplace(Eintrag.nId, Ansi(Eintrag.sUtf8));
}

const AnsiString& TTextTabelle::Text(int nTextId) const
{
    LOGFKT("TTextTabelle::Text");
    // Static, because the returned reference must outlive the call.
    static const AnsiString sLeer;
    const auto it = m_mapTexte.find(nTextId);
    return it == m_mapTexte.end() ? sLeer : it->second;
}

} // namespace NobexBasic
