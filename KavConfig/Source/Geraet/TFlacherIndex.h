// TFlacherIndex: a multimap from int keys to small values in one open table (linear probing), for an
// index that is filled anew with every load: no allocation per entry, and emptying keeps the room.
// A key may hold several entries; they are visited in no particular order. A pointer to a value
// stays valid until the next insertion.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace KavConfig {

template <class T>
class TFlacherIndex
{
public:
    void Einfuegen(int nSchluessel, const T& Wert)
    {
        // At most three quarters of the slots in use or removed: every search ends at a free slot.
        if ((m_nBelegt + m_nEntfernt + 1) * 4 > m_aZustand.size() * 3)
            NeuAnlegen(m_nBelegt + 1);
        std::size_t i = Start(nSchluessel);
        while (m_aZustand[i] == ncBelegt)
            i = (i + 1) & m_nMaske;
        if (m_aZustand[i] == ncEntfernt)
            --m_nEntfernt;
        m_aZustand[i] = ncBelegt;
        m_aEintraege[i] = {nSchluessel, Wert};
        ++m_nBelegt;
    }

    // Calls fBesuch(value) for every entry of the key; an entry for which it answers true is removed.
    template <class F>
    void Durchlaufen(int nSchluessel, F fBesuch)
    {
        if (m_aZustand.empty())
            return;
        for (std::size_t i = Start(nSchluessel); m_aZustand[i] != ncFrei; i = (i + 1) & m_nMaske)
            if (m_aZustand[i] == ncBelegt && m_aEintraege[i].first == nSchluessel && fBesuch(m_aEintraege[i].second))
            {
                m_aZustand[i] = ncEntfernt;
                --m_nBelegt;
                ++m_nEntfernt;
            }
    }

    bool Enthaelt(int nSchluessel) const
    {
        if (m_aZustand.empty())
            return false;
        for (std::size_t i = Start(nSchluessel); m_aZustand[i] != ncFrei; i = (i + 1) & m_nMaske)
            if (m_aZustand[i] == ncBelegt && m_aEintraege[i].first == nSchluessel)
                return true;
        return false;
    }

    std::size_t size() const { return m_nBelegt; }

    // Removes every entry; the room stays.
    void clear()
    {
        std::fill(m_aZustand.begin(), m_aZustand.end(), ncFrei);
        m_nBelegt = 0;
        m_nEntfernt = 0;
    }

    // Room for n entries without a new table.
    void reserve(std::size_t n)
    {
        if ((n + m_nEntfernt) * 4 > m_aZustand.size() * 3)
            NeuAnlegen(std::max(n, m_nBelegt));
    }

private:
    static constexpr std::uint8_t ncFrei = 0;
    static constexpr std::uint8_t ncBelegt = 1;
    static constexpr std::uint8_t ncEntfernt = 2; // a removed entry: searches go on past it

    std::size_t Start(int nSchluessel) const
    {
        const std::uint64_t n = static_cast<std::uint32_t>(nSchluessel) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(n >> m_nVerschiebung) & m_nMaske;
    }

    // A table of twice the room for n entries (a power of two); the entries move over.
    void NeuAnlegen(std::size_t n)
    {
        std::size_t nGroesse = 16;
        int nBits = 4;
        while (nGroesse < 2 * n)
        {
            nGroesse *= 2;
            ++nBits;
        }
        std::vector<std::uint8_t> aZustand(nGroesse, ncFrei);
        std::vector<std::pair<int, T>> aEintraege(nGroesse);
        std::swap(aZustand, m_aZustand);
        std::swap(aEintraege, m_aEintraege);
        m_nMaske = nGroesse - 1;
        m_nVerschiebung = 64 - nBits;
        m_nBelegt = 0;
        m_nEntfernt = 0;
        for (std::size_t i = 0; i < aZustand.size(); ++i)
            if (aZustand[i] == ncBelegt)
                Einfuegen(aEintraege[i].first, aEintraege[i].second);
    }

    std::vector<std::uint8_t> m_aZustand;
    std::vector<std::pair<int, T>> m_aEintraege;
    std::size_t m_nMaske = 0;
    int m_nVerschiebung = 60;
    std::size_t m_nBelegt = 0;
    std::size_t m_nEntfernt = 0;
};

} // namespace KavConfig
