// TDatenManager: a table of project records by key, read from and written to record text, with
// filtered child tables that write their records back into the table they came from.
//
// Keys and order: records are kept in a map by key. LoadFromStream numbers the records 1, 2, 3 ... in
// line order; AddDatensatz uses key 0 in an empty table, else the largest key plus 1. The walking order
// (GetFirst/GetNext, Find, Filter, WriteToStream) is ascending key order, or the sorted view after Sort.
// The sorted view is fixed when Sort runs: records added later are walked after it, removed ones are
// left out.
//
// Ownership of derived tables:
//
//   root table (from a stream)
//     +-- Filter(...)      child: copies of the matching records under the same keys, in the walking
//     |                    order of the table; owned by the table, deleted with it, or earlier by the
//     |                    caller. On deletion it writes its records back into the table by key: changed
//     |                    records replace the originals, records it no longer holds are removed,
//     |                    records added to it are added.
//     +-- TDatenManager(&table)  copy: all records under the same keys; owned by whoever made it. It
//                          writes back like a child when deleted; when the table goes first it is
//                          only detached.
//
// A table whose content was replaced (LoadFromStream, Clear) no longer takes write-backs from the
// children made before, as their keys name other records now. Keys of records added anywhere in a
// family of tables never collide: AddDatensatz takes the largest key of the whole family plus 1.
//
// GetFirst/GetNext hand out pointers to the records held by the table; they stay valid until the
// record is removed or the table is deleted. GetFirst takes the walking order of that moment: records
// removed meanwhile are skipped, records added meanwhile are not walked.
#pragma once

#include <map>
#include <string_view>
#include <type_traits>
#include <vector>

#include "AnsiString.h"
#include "E_DatenManager.h"
#include "NobexLogFkt.h"
#include "TDatenStruktur.h"

class TMemoryStream;
class TStringList;

namespace NobexBasic {

// Shows the box that asks for a field name (Filter with the field "" or "0").
void _DatenManagerFeldnameFehlt();

template <class T>
class TDatenManager
{
public:
    // A root table read from the stream (LoadFromStream); an empty stream gives an empty table.
    // A null stream raises E_DatenManager.
    explicit TDatenManager(TMemoryStream* pStream);
    // A copy of every record of pQuelle under the same keys and in its walking order, with pQuelle as
    // its parent (see above). A null table raises E_DatenManager.
    explicit TDatenManager(TDatenManager* pQuelle);
    virtual ~TDatenManager();

    TDatenManager(const TDatenManager&) = delete;
    TDatenManager& operator=(const TDatenManager&) = delete;

    // Replaces the records with those of the record text in the stream, read from position 0: every
    // non-empty line that does not begin with "#" is one record (LF or CR LF line ends). A malformed
    // line raises E_DatenManager "Zeile n: " + what is wrong, and the table stays as it was.
    void LoadFromStream(TMemoryStream* pStream);
    // The same from a record text in place (a part of a larger text read without a copy of it).
    void LoadFromText(std::string_view sText);
    // Reads every record line of the text as LoadFromText does, each into the fresh record that
    // fNeu() hands out (a T&, in line order), and raises the same E_DatenManager on a malformed line
    // (a reader that keeps the records elsewhere takes them without a table).
    template <class F>
    static void DatensaetzeLesen(std::string_view sText, F fNeu);

    // Replaces the stream's content with the header line, the comment line, the lines before, one line
    // per record in walking order and the lines after, each ended by CR LF; the position is left at 0.
    void WriteToStream(TMemoryStream* pStream, TStringList* pZeilenVorher = nullptr,
                       TStringList* pZeilenNachher = nullptr);
    // The same text of the records given, in their order, without a table (a writer whose records
    // lie elsewhere takes no copy of them).
    static void WriteToStream(TMemoryStream* pStream, const std::vector<const T*>& lstDatensaetze,
                              TStringList* pZeilenVorher, TStringList* pZeilenNachher);

    // Stores a copy of the record under a new key (see above); the caller keeps the record.
    void AddDatensatz(const T* pDatensatz);
    // Removes every record (and the sorted view).
    void Clear();

    int Count() const { return static_cast<int>(m_Daten.size()); }
    int size() const { return Count(); }

    // First and next record of the walking order, null after the last. GetNext without GetFirst starts
    // at the first record.
    T* GetFirst();
    T* GetNext();

    // A child table with copies of the records whose named field equals the value (empty when none
    // does). The field "" or "0" shows a message box and gives null. An unknown field name raises
    // E_DatenStruktur "Feld nicht vorhanden: " + name, and no child is made.
    template <class V>
    TDatenManager* Filter(const AnsiString& sFeld, V Wert);

    // Copies the first record (walking order) whose named field equals the value into rZiel and
    // answers true; false leaves rZiel unchanged. The field "" or "0" compares the key. The table and
    // its walking position are not changed.
    template <class V>
    bool Find(const AnsiString& sFeld, V Wert, T& rZiel) const;

    // Sorts the walking order ascending by the field, stable (records with equal values keep their
    // order). An unknown field raises E_DatenStruktur and the order stays.
    void Sort(const AnsiString& sFeld);

    // The records by key.
    const std::map<int, T>& GetDaten() const { return m_Daten; }
    // Hands every record over by key and leaves the table empty, as Clear does (a reader that keeps
    // the records takes them without a copy).
    std::map<int, T> Entnehmen();
    // The table this one writes back into; null for a root table.
    TDatenManager* GetParent() const { return m_pParent; }

private:
    TDatenManager(TDatenManager* pParent, bool bGehoertParent);

    static bool IstSchluesselFeld(const AnsiString& sFeld) { return sFeld.IsEmpty() || sFeld == "0"; }
    // The comparison of the named field with the value; raises E_DatenStruktur for an unknown name.
    template <class V>
    static typename T::TVergleich Vergleich(const AnsiString& sFeld, const V& Wert);
    // Calls fBesuch(key, record) in walking order until it answers true.
    template <class F>
    void Durchlaufen(F fBesuch) const;
    // Registers a Filter child holding these records, in this walking order.
    TDatenManager* NeuesKind(std::map<int, T> Daten, std::vector<int> Reihenfolge);

    std::vector<int> Laufordnung() const;     // keys in walking order
    void RecordsErsetzen(std::map<int, T> Neu); // new content: no view, fresh generation
    void Zurueckschreiben();                  // into the parent, at deletion
    void Abmelden(TDatenManager* pKind);
    int GroessterSchluessel(bool& bGefunden) const; // over this table and its descendants

    std::map<int, T> m_Daten;
    bool m_bSortiert = false;
    std::vector<int> m_Sortierung; // the sorted view, keys

    // Walking position: index into the walking order taken at GetFirst.
    std::vector<int> m_Lauf;
    std::size_t m_nLaufPos = 0;
    bool m_bLaufBegonnen = false;

    TDatenManager* m_pParent = nullptr;
    bool m_bGehoertParent = false;   // a Filter child (deleted by the parent) or a copy (detached)
    unsigned m_nParentGeneration = 0; // the parent's generation when this table was made
    std::vector<int> m_Herkunft;      // keys taken from the parent
    unsigned m_nGeneration = 0;       // counts content replacements of this table
    std::vector<TDatenManager*> m_Kinder;
};

template <class T>
template <class V>
typename T::TVergleich TDatenManager<T>::Vergleich(const AnsiString& sFeld, const V& Wert)
{
    using TV = typename T::TVergleich;
    if constexpr (std::is_same_v<V, bool>)
        return TV(sFeld, Wert);
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
        return TV(sFeld, static_cast<int>(Wert));
    else
        return TV(sFeld, AnsiString(Wert));
}

template <class T>
template <class F>
void TDatenManager<T>::Durchlaufen(F fBesuch) const
{
    if (!m_bSortiert)
    {
        for (const auto& [nKey, Datensatz] : m_Daten)
            if (fBesuch(nKey, Datensatz))
                return;
        return;
    }
    for (int nKey : m_Sortierung)
    {
        const auto it = m_Daten.find(nKey);
        if (it != m_Daten.end() && fBesuch(nKey, it->second))
            return;
    }
}

template <class T>
template <class V>
TDatenManager<T>* TDatenManager<T>::Filter(const AnsiString& sFeld, V Wert)
{
    LOGFKT("TDatenManager::Filter");
    if (IstSchluesselFeld(sFeld))
    {
        _DatenManagerFeldnameFehlt();
        return nullptr;
    }
    const auto Bedingung = Vergleich(sFeld, Wert); // an unknown name fails here, also on an empty table

    std::map<int, T> Treffer;
    std::vector<int> Reihenfolge;
    Durchlaufen([&](int nKey, const T& Datensatz) {
        if (Bedingung.Passt(Datensatz))
        {
            Treffer.emplace(nKey, Datensatz);
            Reihenfolge.push_back(nKey);
        }
        return false;
    });
    return NeuesKind(std::move(Treffer), std::move(Reihenfolge));
}

template <class T>
template <class V>
bool TDatenManager<T>::Find(const AnsiString& sFeld, V Wert, T& rZiel) const
{
    LOGFKT("TDatenManager::Find");
    const T* pGefunden = nullptr;
    if (IstSchluesselFeld(sFeld))
    {
        if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
        {
            const auto it = m_Daten.find(static_cast<int>(Wert));
            if (it != m_Daten.end())
                pGefunden = &it->second;
        }
    }
    else
    {
        const auto Bedingung = Vergleich(sFeld, Wert);
        Durchlaufen([&](int, const T& Datensatz) {
            if (Bedingung.Passt(Datensatz))
                pGefunden = &Datensatz;
            return pGefunden != nullptr;
        });
    }
    if (!pGefunden)
        return false;
    rZiel = *pGefunden;
    return true;
}

template <class T>
template <class F>
void TDatenManager<T>::DatensaetzeLesen(std::string_view sText, F fNeu)
{
    int nZeile = 0;
    std::size_t nAnfang = 0;
    const std::size_t nGroesse = sText.size();
    while (nAnfang < nGroesse)
    {
        ++nZeile;
        T* pDatensatz = nullptr;
        // A usual record line is read in one pass where it stands.
        if (const char c = sText[nAnfang]; c != '#' && c != '\n' && c != '\r')
        {
            pDatensatz = &fNeu();
            if (const std::size_t nLaenge = pDatensatz->ZeileLesen(sText.substr(nAnfang)); nLaenge > 0)
            {
                nAnfang += nLaenge;
                continue;
            }
            *pDatensatz = T();
        }
        // Any other line: cut at its LF, one CR before it dropped; empty lines and comments are none.
        std::size_t nEnde = sText.find('\n', nAnfang);
        if (nEnde == std::string_view::npos)
            nEnde = nGroesse;
        std::string_view sZeile = sText.substr(nAnfang, nEnde - nAnfang);
        nAnfang = nEnde + 1;
        if (!sZeile.empty() && sZeile.back() == '\r')
            sZeile.remove_suffix(1);
        if (sZeile.empty() || sZeile.front() == '#')
            continue;
        if (pDatensatz == nullptr)
            pDatensatz = &fNeu();
        try
        {
            pDatensatz->FillNeu(sZeile);
        }
        catch (const E_DatenStruktur& e)
        {
            throw E_DatenManager("Zeile " + AnsiString(nZeile) + ": " + e.Message);
        }
    }
}

extern template class TDatenManager<TDatenStruktur>;

} // namespace NobexBasic
