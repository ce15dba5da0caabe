// TCompilerQuelle: the compiler's own copy of the device's records (Src), with a Handle index and a
// Parent index for the lookups every builder makes.
//
// The records do not change during a run, so both indexes are built once, when the copy is made.
// Find<int>("Handle", h) and KinderVon(h) give the same results as the record table's own walk
// (first match in walking order; children in walking order, like Filter<int>("Parent", h)), without
// a walk over the whole table per call. A record added or removed since (the count or the largest
// key differs), or a record of the index whose Handle or Parent was changed since, makes the lookup
// fall back to the table's own walk. The copy is never sorted: its walking order is ascending keys.
#pragma once

#include "TDatenManager.h"
#include "TDatenStruktur.h"

#include <map>
#include <type_traits>
#include <vector>

namespace KavCompiler {

class TCompilerQuelle : public NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>
{
public:
    using TBasis = NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>;

    // A copy of every record of pDaten (its parent, which receives the records back at deletion).
    explicit TCompilerQuelle(TBasis* pDaten);

    // As the record table's Find; the field "Handle" is answered from the index.
    template <class V>
    bool Find(const AnsiString& sFeld, V Wert, NobexBasic::TDatenStruktur& rZiel) const
    {
        if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>)
            if (sFeld == "Handle")
                return FindHandle(static_cast<int>(Wert), rZiel);
        return TBasis::Find(sFeld, Wert, rZiel);
    }

    // The record with this Handle (the first in walking order), or null.
    const NobexBasic::TDatenStruktur* GetHandle(int nHandle) const;
    // The records whose Parent is nParent, in walking order (the order of Filter<int>("Parent", ...)).
    std::vector<const NobexBasic::TDatenStruktur*> KinderVon(int nParent) const;

private:
    bool FindHandle(int nHandle, NobexBasic::TDatenStruktur& rZiel) const;
    const NobexBasic::TDatenStruktur* Datensatz(int nKey) const;
    std::vector<int> Walk(const AnsiString& sFeld, int nWert) const; // keys, the table's own walk
    // No record was added or removed since the indexes were built.
    bool IndexVollstaendig() const;

    std::map<int, int> m_HandleIndex;              // Handle -> key of its first record
    std::map<int, std::vector<int>> m_ParentIndex; // Parent -> keys of its children, walking order
    int m_nAnzahl = 0;              // records when the indexes were built
    int m_nGroessterSchluessel = 0; // and their largest key (a record added later gets a larger one)
};

} // namespace KavCompiler
