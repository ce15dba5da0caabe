// TEibHandle: the handle manager of one device: issues the 16-bit object handles and converts old
// handles of imported data into new ones.
//
// Handles are 1 to 0xFFFE; 0 is no handle and 0xFFFF means none, neither is ever issued.
//
// Calling order (the device instance owns one table, built at every load):
//   TEibHandle(handles of the loaded records) -> BuildNewTable() -> GetNew() / SetUsed() / FreeHandle()
// The model objects reach the table through WM_USER_GETHANDLEMANAGER and draw handles with GetNew().
//
// Issuing rule: a new handle is one above the highest handle ever used in this table, so handles rise
// without gaps in an ordinary session and a deleted record's handle does not come back soon. When the
// top 0xFFFE has been used, GetNew() gives the lowest handle that is free. GetNew() therefore fails
// (answers -1) only when all 65,534 handles are in use; it never gives a handle that is in use.
// For that the table must learn about records that come and go after it was built: the device instance
// calls SetUsed() for a record it inserts with a handle of its own (imports) and FreeHandle() for every
// record it deletes (side-record chains are deleted and drawn anew at every Write of their owner).
// Every operation is O(1); used on the GUI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <span>
#include <unordered_map>
#include <vector>

namespace NobexBasic {

class TEibHandle
{
public:
    static constexpr int ncErsterHandle = 1;
    static constexpr int ncLetzterHandle = 0xFFFE;
    static constexpr int ncKeinHandle = 0xFFFF;

    // The handles in use; values outside 1 to 0xFFFE are ignored. The table is usable at once.
    explicit TEibHandle(const std::list<int>& lstHandles = {});
    explicit TEibHandle(std::span<const int> lstHandles);
    ~TEibHandle();

    // Rebuilds the table from the constructor's handles: everything issued, marked or freed since is
    // forgotten, and the conversion list is emptied.
    void BuildNewTable();

    // A new handle, entered as in use; -1 when every handle is in use.
    int GetNew();

    // Marks a handle as in use (a record inserted with its own handle). False for a value outside
    // 1 to 0xFFFE; a handle already in use stays in use.
    bool SetUsed(int nHandle);
    // Gives a handle back (its record was deleted). False for a value outside 1 to 0xFFFE or a
    // handle that was not in use.
    bool FreeHandle(int nHandle);
    bool IsUsed(int nHandle) const;
    // Number of handles in use.
    int GetAnzahl() const { return m_nAnzahl; }

    // Conversion of imported handles: Konvert gives the old handle a new one (as GetNew) and notes
    // old -> new; a second Konvert of the same old handle draws another handle but keeps the first
    // entry. -1 when no handle is free (nothing noted). Get answers the noted new handle, -1 when the
    // old handle was not converted.
    int Konvert(int nAlterHandle);
    int Get(int nAlterHandle) const;
    void ClearKonvertListe();

private:
    void Leeren();
    void MarkiereBelegt(int nHandle);
    void MarkiereFrei(int nHandle);
    int NiedrigsterFreier() const;

    std::vector<int> m_lstStartHandles;

    // Three-level bitmap of the free handles (bit set = free), so that the lowest free handle is
    // found with three bit scans: m_aFrei holds one bit per handle, m_aFreiWort one bit per word of
    // m_aFrei that has a free bit, m_wFreiGruppe one bit per word of m_aFreiWort that is not 0.
    std::array<std::uint64_t, 1024> m_aFrei{};
    std::array<std::uint64_t, 16> m_aFreiWort{};
    std::uint16_t m_wFreiGruppe = 0;

    int m_nTop = 0;      // highest handle used since the table was built
    int m_nAnzahl = 0;   // handles in use
    std::unordered_map<int, int> m_mapKonvert;
};

} // namespace NobexBasic
