/*
 * Keeps the enumeration texts of the data points as editable lists of language pairs and converts
 * them from and to two hex blocks, one of fixed-size records and one of zero-terminated texts.
 * Loading turns each record's address into a list and keeps the raw records; the editing methods
 * then change the lists, and writing computes addresses and highest values anew from them. A pair
 * of reserved texts stands at the head of the text block and is reached as data point -1, index 0.
 * Writing needs an earlier successful load, since it starts from the kept records.
 */
#include "TEnumProcessor.h"

#include "HexText.h"

#include <algorithm>
#include <map>

namespace RbgPreviewEngine {

namespace {

constexpr int nFesterDatenpunkt = 179; // the fixed two-value enumeration

// The zero-terminated texts of the block from nOffset on; a last text without its zero ends at the
// block's end.
std::vector<std::string> Texte(const TBytes& a, std::size_t nOffset, std::size_t nAnzahl)
{
    std::vector<std::string> aTexte;
    std::size_t n = nOffset;
    while (aTexte.size() < nAnzahl && n < a.size())
    {
        std::string s;
        while (n < a.size() && a[n] != 0)
            s += static_cast<char>(a[n++]);
        ++n; // the zero
        aTexte.push_back(std::move(s));
    }
    return aTexte;
}

void Anhaengen(TBytes& a, const std::string& s)
{
    a.insert(a.end(), s.begin(), s.end());
    a.push_back(0);
}

// The packed bytes serve both as the stored form and as the key by which equal lists are found.
TBytes Gepackt(const TEnumProcessor::TListe& Liste)
{
    TBytes a;
    for (const auto& [s1, s2] : Liste)
    {
        Anhaengen(a, s1);
        Anhaengen(a, s2);
    }
    return a;
}

} // namespace

// Gives null for an index out of range as well as for a data point without a list, so callers need
// one test only. The pointer is void once the list is reset.
TEnumProcessor::TListe* TEnumProcessor::Liste(int iDataPoint)
{
    if (iDataPoint < 0 || iDataPoint >= nDatenpunkte || !m_aListen[std::size_t(iDataPoint)])
        return nullptr;
    return &*m_aListen[std::size_t(iDataPoint)];
}

const TEnumProcessor::TListe* TEnumProcessor::Liste(int iDataPoint) const
{
    return const_cast<TEnumProcessor*>(this)->Liste(iDataPoint);
}

bool TEnumProcessor::EnumSetConfigHexStrings(const std::string& strHexDataPoints, const std::string& strHexEnumStrings)
{
    TBytes abPunkte = HexZuBytes(strHexDataPoints);
    // The only check that can fail, made before anything is changed: a refused load keeps the old
    // lists.
    if (abPunkte.size() != std::size_t(nDatenpunkte * nEintrag))
        return false;
    const TBytes abTexte = HexZuBytes(strHexEnumStrings);
    for (auto& o : m_aListen)
        o.reset();
    const std::vector<std::string> aReserviert = Texte(abTexte, 0, 2);
    m_Reserviert = {aReserviert.size() > 0 ? aReserviert[0] : std::string(),
                    aReserviert.size() > 1 ? aReserviert[1] : std::string()};
    for (int i = 0; i < nDatenpunkte; ++i)
    {
        const std::uint8_t* p = &abPunkte[std::size_t(i * nEintrag)];
        // Only records with 0 in the first byte and something in the next four describe a list. A
        // skipped record still stays in the raw block.
        if (p[0] != 0 || (p[1] | p[2] | p[3] | p[4]) == 0)
            continue;
        const std::uint32_t dwAdresse = p[1] | p[2] << 8 | p[3] << 16;
        // The lower bound is tested first, as the unsigned subtraction would otherwise wrap to a
        // huge offset.
        if (dwAdresse < dwTextAdresse || dwAdresse - dwTextAdresse >= abTexte.size())
            continue;
        // Byte 4 holds the highest value, so 2 means three values and six texts. The fixed data
        // point has two values whatever that byte says.
        const std::size_t nTexte = i == nFesterDatenpunkt ? 4 : (std::size_t(p[4]) + 1) * 2;
        const std::vector<std::string> aTexte = Texte(abTexte, dwAdresse - dwTextAdresse, nTexte);
        if (aTexte.size() < 2)
            continue;
        TListe Liste;
        // Takes complete pairs only: if the block ends after five texts, two pairs remain and the
        // fifth text is dropped.
        for (std::size_t n = 0; n + 1 < aTexte.size(); n += 2)
            Liste.emplace_back(aTexte[n], aTexte[n + 1]);
        m_aListen[std::size_t(i)] = std::move(Liste);
    }
    // Moved only now, because p pointed into abPunkte during the loop.
    m_abDatenpunkte = std::move(abPunkte);
    m_bGeladen = true;
    return true;
}

bool TEnumProcessor::EnumGetConfigHexStrings(std::string& strHexDataPoints, std::string& strHexEnumStrings) const
{
    if (!m_bGeladen)
        return false;
    TBytes abTexte;
    Anhaengen(abTexte, m_Reserviert.first);
    Anhaengen(abTexte, m_Reserviert.second);
    // Each distinct list once, in the byte order of its packed texts (bytes compared unsigned, so
    // umlauts sort after the plain letters); equal lists share their place.
    std::map<TBytes, std::uint32_t> Plaetze;
    for (const auto& o : m_aListen)
        if (o)
            Plaetze.emplace(Gepackt(*o), 0);
    // Offsets can be given only when all lists are collected, since the map's order fixes their
    // places. With reserved texts of one character each, the first list starts at offset 4.
    for (auto& [abListe, dwOffset] : Plaetze)
    {
        dwOffset = static_cast<std::uint32_t>(abTexte.size());
        abTexte.insert(abTexte.end(), abListe.begin(), abListe.end());
    }
    TBytes abPunkte = m_abDatenpunkte;
    for (int i = 0; i < nDatenpunkte; ++i)
    {
        std::uint8_t* p = &abPunkte[std::size_t(i * nEintrag)];
        const auto& o = m_aListen[std::size_t(i)];
        // A list forces the first byte to 0, whatever was loaded there. A record with 0 but no
        // list loses its address and highest value, so a later load does not bring the removed
        // list back; other records keep their bytes.
        if (o)
        {
            const std::uint32_t dw = dwTextAdresse + Plaetze.at(Gepackt(*o));
            p[0] = 0;
            p[1] = static_cast<std::uint8_t>(dw);
            p[2] = static_cast<std::uint8_t>(dw >> 8);
            p[3] = static_cast<std::uint8_t>(dw >> 16);
            // Three values are stored as 2. The subtraction relies on a list having at least one
            // pair.
            p[4] = i == nFesterDatenpunkt ? 0 : static_cast<std::uint8_t>(o->size() - 1);
        }
        else if (p[0] == 0)
            std::fill(p + 1, p + 5, std::uint8_t(0));
    }
    strHexDataPoints = BytesZuHex(abPunkte);
    strHexEnumStrings = BytesZuHex(abTexte);
    // Both strings are filled even when the text block is too large and the result is false.
    return abTexte.size() < nTextBlockGrenze;
}

int TEnumProcessor::EnumGetNumValues(int iDataPoint) const
{
    const TListe* p = Liste(iDataPoint);
    return p ? static_cast<int>(p->size()) : 0;
}

// When the result is false, both strings keep what the caller had in them.
bool TEnumProcessor::EnumGetValue(int iDataPoint, int iIndex, std::string& strLang1, std::string& strLang2) const
{
    if (iDataPoint == -1 && iIndex == 0)
    {
        strLang1 = m_Reserviert.first;
        strLang2 = m_Reserviert.second;
        return true;
    }
    const TListe* p = Liste(iDataPoint);
    if (!p || iIndex < 0 || iIndex >= static_cast<int>(p->size()))
        return false;
    strLang1 = (*p)[std::size_t(iIndex)].first;
    strLang2 = (*p)[std::size_t(iIndex)].second;
    return true;
}

bool TEnumProcessor::EnumSwapValues(int iDataPoint, int i1, int i2)
{
    TListe* p = Liste(iDataPoint);
    const int n = p ? static_cast<int>(p->size()) : 0;
    if (!p || i1 < 0 || i2 < 0 || i1 >= n || i2 >= n)
        return false;
    std::swap((*p)[std::size_t(i1)], (*p)[std::size_t(i2)]);
    return true;
}

// The first value creates the list. This works without a loaded block, but a later load discards
// it.
bool TEnumProcessor::EnumAddValue(int iDataPoint, const std::string& strLang1, const std::string& strLang2)
{
    if (iDataPoint < 0 || iDataPoint >= nDatenpunkte)
        return false;
    auto& o = m_aListen[std::size_t(iDataPoint)];
    if (!o)
        o.emplace();
    o->emplace_back(strLang1, strLang2);
    return true;
}

bool TEnumProcessor::EnumUpdateValue(int iDataPoint, int iIndex, const std::string& strLang1,
                                     const std::string& strLang2)
{
    if (iDataPoint == -1 && iIndex == 0)
    {
        m_Reserviert = {strLang1, strLang2};
        return true;
    }
    TListe* p = Liste(iDataPoint);
    if (!p || iIndex < 0 || iIndex >= static_cast<int>(p->size()))
        return false;
    (*p)[std::size_t(iIndex)] = {strLang1, strLang2};
    return true;
}

bool TEnumProcessor::EnumRemoveValue(int iDataPoint, int iIndex)
{
    TListe* p = Liste(iDataPoint);
    if (!p || iIndex < 0 || iIndex >= static_cast<int>(p->size()))
        return false;
    // Later values move down by one index.
    p->erase(p->begin() + iIndex);
    // An emptied list is no list: packing must not give it a place and a highest value of -1.
    if (p->empty())
        m_aListen[std::size_t(iDataPoint)].reset();
    return true;
}

bool TEnumProcessor::EnumRemoveAllValues(int iDataPoint)
{
    if (!Liste(iDataPoint))
        return false;
    m_aListen[std::size_t(iDataPoint)].reset();
    return true;
}

// Replaces the raw record only; its address is not followed and no list is built from it. A first
// byte other than 0 drops the list, while with 0 an existing list stays and its address and
// highest value are written anew by EnumGetConfigHexStrings.
bool TEnumProcessor::EnumUpdateDataPoint(int iDataPoint, const std::string& strHexDataPoint)
{
    const TBytes a = HexZuBytes(strHexDataPoint);
    if (!m_bGeladen || iDataPoint < 0 || iDataPoint >= nDatenpunkte || a.size() != std::size_t(nEintrag))
        return false;
    std::copy(a.begin(), a.end(), m_abDatenpunkte.begin() + iDataPoint * nEintrag);
    if (a[0] != 0)
        m_aListen[std::size_t(iDataPoint)].reset();
    return true;
}

} // namespace RbgPreviewEngine
