/*
 * Gathers the six units' texts into one map, converted to Windows-1252 at the first call, and
 * answers look-ups and the ascending id list from it.
 */
#include "KavTexte.h"

#include <map>

namespace KavConfig {

namespace {

const std::map<int, AnsiString>& Texte()
{
    static const std::map<int, AnsiString> mapTexte = [] {
        std::map<int, AnsiString> m;
        for (auto fnUnit : {KavSpredit, KavSprcheckga, KavSprEtsObjekte, KavSprdontomultitypeobject, KavSprFaultReport,
                            KavSprRecoBase})
            for (const TKavTextEintrag& e : fnUnit())
                m.emplace(e.nId, Utf8ToAnsi(e.sUtf8));
        return m;
    }();
    return mapTexte;
}

} // namespace

const AnsiString& GetKavText(int nId)
{
    // Static, because the function returns a reference that must outlive the call for unknown ids
    // too.
    static const AnsiString sLeer;
    const auto& m = Texte();
    const auto it = m.find(nId);
    return it == m.end() ? sLeer : it->second;
}

std::vector<int> GetKavTextIds()
{
    std::vector<int> lstIds;
    for (const auto& [nId, s] : Texte())
        lstIds.push_back(nId);
    return lstIds;
}

} // namespace KavConfig
