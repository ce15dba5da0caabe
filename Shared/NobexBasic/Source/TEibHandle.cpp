/*
 * Keeps the handles as a bitmap in which a set bit means free, with two summary levels above it
 * that show where free bits remain. Both constructors copy the loaded handles and enter them
 * through BuildNewTable. After that, GetNew, SetUsed and FreeHandle change the bitmap through
 * MarkiereBelegt and MarkiereFrei, which keep the summary levels and the count in step. Those two
 * check nothing themselves, so their callers must settle range and state first. Konvert draws
 * through GetNew and notes the pair for Get.
 */
#include "TEibHandle.h"

#include <bit>

#include "NobexLogFkt.h"

namespace NobexBasic {

namespace {

// Both ends count as inside. The check keeps the word index within the array (0xFFFE >> 6 is 1023)
// and must come before a bit is read, because the clear bits of 0 and 0xFFFF would look like
// handles in use.
bool IstImBereich(int nHandle)
{
    return nHandle >= TEibHandle::ncErsterHandle && nHandle <= TEibHandle::ncLetzterHandle;
}

} // namespace

TEibHandle::TEibHandle(const std::list<int>& lstHandles) : m_lstStartHandles(lstHandles.begin(), lstHandles.end())
{
    LOGFKT("TEibHandle::TEibHandle");
    // Built at once, so that a table used before BuildNewTable never hands out a loaded handle.
    BuildNewTable();
}

TEibHandle::TEibHandle(std::span<const int> lstHandles) : m_lstStartHandles(lstHandles.begin(), lstHandles.end())
{
    LOGFKT("TEibHandle::TEibHandle");
    BuildNewTable();
}

TEibHandle::~TEibHandle()
{
    LOGFKT("TEibHandle::~TEibHandle");
}

void TEibHandle::BuildNewTable()
{
    LOGFKT("TEibHandle::BuildNewTable");
    Leeren();
    // SetUsed rather than MarkiereBelegt, because the start list may hold duplicates, which would
    // be counted twice, or values out of range.
    for (int nHandle : m_lstStartHandles)
        SetUsed(nHandle);
}

void TEibHandle::Leeren()
{
    LOGFKT("TEibHandle::Leeren");
    // Every handle 1..0xFFFE free; bit 0 (handle 0) and bit 0xFFFF stay clear.
    m_aFrei.fill(~std::uint64_t{0});
    m_aFrei.front() &= ~std::uint64_t{1};
    m_aFrei.back() &= ~(std::uint64_t{1} << 63);
    m_aFreiWort.fill(~std::uint64_t{0});
    m_wFreiGruppe = 0xFFFF;
    m_nTop = 0;
    m_nAnzahl = 0;
    m_mapKonvert.clear();
}

void TEibHandle::MarkiereBelegt(int nHandle)
{
    LOGFKT("TEibHandle::MarkiereBelegt");
    // Handle 130 lies in word 2 (130 >> 6) at bit 2 (130 & 63), and word 2 belongs to group 0.
    const unsigned nWort = static_cast<unsigned>(nHandle) >> 6;
    m_aFrei[nWort] &= ~(std::uint64_t{1} << (nHandle & 63));
    // A summary bit goes out when the last free bit below it is gone.
    if (m_aFrei[nWort] == 0) {
        const unsigned nGruppe = nWort >> 6;
        m_aFreiWort[nGruppe] &= ~(std::uint64_t{1} << (nWort & 63));
        if (m_aFreiWort[nGruppe] == 0)
            m_wFreiGruppe = static_cast<std::uint16_t>(m_wFreiGruppe & ~(1u << nGruppe));
    }
    ++m_nAnzahl;
    if (nHandle > m_nTop)
        m_nTop = nHandle;
}

void TEibHandle::MarkiereFrei(int nHandle)
{
    LOGFKT("TEibHandle::MarkiereFrei");
    const unsigned nWort = static_cast<unsigned>(nHandle) >> 6;
    const unsigned nGruppe = nWort >> 6;
    m_aFrei[nWort] |= std::uint64_t{1} << (nHandle & 63);
    m_aFreiWort[nGruppe] |= std::uint64_t{1} << (nWort & 63);
    // The top is left as it is, so a freed handle is not drawn again until the top has reached
    // 0xFFFE.
    m_wFreiGruppe = static_cast<std::uint16_t>(m_wFreiGruppe | (1u << nGruppe));
    --m_nAnzahl;
}

int TEibHandle::NiedrigsterFreier() const
{
    LOGFKT("TEibHandle::NiedrigsterFreier");
    // With no bit set the scans below would return the full bit width and index past the arrays.
    if (m_wFreiGruppe == 0)
        return -1;
    const int nGruppe = std::countr_zero(m_wFreiGruppe);
    const int nWort = nGruppe * 64 + std::countr_zero(m_aFreiWort[nGruppe]);
    return nWort * 64 + std::countr_zero(m_aFrei[nWort]);
}

bool TEibHandle::IsUsed(int nHandle) const
{
    LOGFKT("TEibHandle::IsUsed");
    if (!IstImBereich(nHandle))
        return false;
    return (m_aFrei[static_cast<unsigned>(nHandle) >> 6] & (std::uint64_t{1} << (nHandle & 63))) == 0;
}

bool TEibHandle::SetUsed(int nHandle)
{
    LOGFKT("TEibHandle::SetUsed");
    if (!IstImBereich(nHandle))
        return false;
    if (!IsUsed(nHandle))
        MarkiereBelegt(nHandle);
    return true;
}

bool TEibHandle::FreeHandle(int nHandle)
{
    LOGFKT("TEibHandle::FreeHandle");
    if (!IsUsed(nHandle))
        return false;
    MarkiereFrei(nHandle);
    return true;
}

int TEibHandle::GetNew()
{
    LOGFKT("TEibHandle::GetNew");
    // Above the top every handle is free, because the top is at least every handle in use.
    const int nHandle = m_nTop < ncLetzterHandle ? m_nTop + 1 : NiedrigsterFreier();
    if (nHandle < 0)
        return -1;
    MarkiereBelegt(nHandle);
    return nHandle;
}

int TEibHandle::Konvert(int nAlterHandle)
{
    LOGFKT("TEibHandle::Konvert");
    const int nNeu = GetNew();
    if (nNeu < 0)
        return -1;
    m_mapKonvert.try_emplace(nAlterHandle, nNeu);
    return nNeu;
}

int TEibHandle::Get(int nAlterHandle) const
{
    LOGFKT("TEibHandle::Get");
    const auto it = m_mapKonvert.find(nAlterHandle);
    return it == m_mapKonvert.end() ? -1 : it->second;
}

void TEibHandle::ClearKonvertListe()
{
    LOGFKT("TEibHandle::ClearKonvertListe");
    m_mapKonvert.clear();
}

} // namespace NobexBasic
