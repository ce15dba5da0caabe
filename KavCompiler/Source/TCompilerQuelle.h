// TCompilerQuelle: the compiler's own copy of the device's records (Src), with a Handle index and a
// Parent index for the lookups every builder makes.
//
// The records do not change during a run, so both indexes are built once, when the copy is made.
// Find<int>("Handle", h) and KinderVon(h) give the same results as the record table's own walk
// (first match in walking order; children in walking order, like Filter<int>("Parent", h)), without
// a walk over the whole table per call. Each lookup first compares the key, Handle and Parent of
// every record with what they were when the indexes were built (a few integers per record, no copy);
// a record added, removed or given another Handle or Parent since, in any way, makes the lookup use
// the table's own walk. The copy is not sorted (Sort is not offered), so its walking order stays.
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

    // A sorted walking order would no longer be the one the indexes hold.
    void Sort(const AnsiString& sFeld) = delete;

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
    // Every record has the key, Handle and Parent it had when the indexes were built, and no other
    // record is there.
    bool IndexVollstaendig() const;

    std::map<int, int> m_HandleIndex;              // Handle -> key of its first record
    std::map<int, std::vector<int>> m_ParentIndex; // Parent -> keys of its children, walking order
    struct RecAbbild
    {
        int nKey, nHandle, nParent;
    };
    std::vector<RecAbbild> m_Abbild; // every record when the indexes were built, by key
};

} // namespace KavCompiler
