// TCompilerQuelle: the compiler's copy of the records with its Handle and Parent indexes.
#include "TCompilerQuelle.h"

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

TCompilerQuelle::TCompilerQuelle(TBasis* pDaten) : TBasis(pDaten)
{
    // The walking order as keys: GetFirst/GetNext hand out the records held, whose keys the map gives.
    std::map<const TDatenStruktur*, int> KeyVon;
    for (const auto& [nKey, Ds] : GetDaten())
        KeyVon.emplace(&Ds, nKey);
    for (TDatenStruktur* p = GetFirst(); p; p = GetNext())
    {
        const int nKey = KeyVon.at(p);
        m_HandleIndex.try_emplace(p->Handle, nKey);
        m_ParentIndex[p->Parent].push_back(nKey);
    }
    GetFirst(); // leave the walk at its start, as a fresh copy has it
    m_Abbild.reserve(GetDaten().size());
    for (const auto& [nKey, Ds] : GetDaten())
        m_Abbild.push_back({nKey, Ds.Handle, Ds.Parent});
}

bool TCompilerQuelle::IndexVollstaendig() const
{
    if (GetDaten().size() != m_Abbild.size())
        return false;
    auto it = m_Abbild.begin();
    for (const auto& [nKey, Ds] : GetDaten())
    {
        if (nKey != it->nKey || Ds.Handle != it->nHandle || Ds.Parent != it->nParent)
            return false;
        ++it;
    }
    return true;
}

const TDatenStruktur* TCompilerQuelle::Datensatz(int nKey) const
{
    const auto it = GetDaten().find(nKey);
    return it == GetDaten().end() ? nullptr : &it->second;
}

std::vector<int> TCompilerQuelle::Walk(const AnsiString& sFeld, int nWert) const
{
    // Only reached when a record was changed behind the index's back; a plain scan by key order
    // would be wrong for a table copied from a sorted one, so ask the table itself.
    std::vector<int> Keys;
    TBasis* pKind = const_cast<TCompilerQuelle*>(this)->Filter<int>(sFeld, nWert);
    if (!pKind)
        return Keys;
    // The child keeps the walking order of the table; take it from its own walk.
    std::map<const TDatenStruktur*, int> KeyVon;
    for (const auto& [nKey, Ds] : pKind->GetDaten())
        KeyVon.emplace(&Ds, nKey);
    for (TDatenStruktur* p = pKind->GetFirst(); p; p = pKind->GetNext())
        Keys.push_back(KeyVon.at(p));
    delete pKind; // writes the unchanged copies back
    return Keys;
}

const TDatenStruktur* TCompilerQuelle::GetHandle(int nHandle) const
{
    if (IndexVollstaendig())
    {
        const auto it = m_HandleIndex.find(nHandle);
        return it == m_HandleIndex.end() ? nullptr : Datensatz(it->second);
    }
    TDatenStruktur Ds;
    if (!TBasis::Find("Handle", nHandle, Ds))
        return nullptr;
    const std::vector<int> Keys = Walk("Handle", nHandle);
    return Keys.empty() ? nullptr : Datensatz(Keys.front());
}

bool TCompilerQuelle::FindHandle(int nHandle, TDatenStruktur& rZiel) const
{
    const TDatenStruktur* p = GetHandle(nHandle);
    if (!p)
        return false;
    rZiel = *p;
    return true;
}

std::vector<const TDatenStruktur*> TCompilerQuelle::KinderVon(int nParent) const
{
    std::vector<const TDatenStruktur*> Kinder;
    if (IndexVollstaendig())
    {
        if (const auto it = m_ParentIndex.find(nParent); it != m_ParentIndex.end())
            for (int nKey : it->second)
                Kinder.push_back(Datensatz(nKey));
        return Kinder;
    }
    for (int nKey : Walk("Parent", nParent))
        Kinder.push_back(Datensatz(nKey));
    return Kinder;
}

} // namespace KavCompiler
