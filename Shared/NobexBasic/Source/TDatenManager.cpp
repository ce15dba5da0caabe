/*
 * Holds records in a map under int keys, reads and writes them as text, and makes child tables
 * whose contents flow back into their source when they are destroyed. A child remembers the keys
 * it started with and the generation of its parent, and it merges back only while that generation
 * still stands. Replacing the whole content raises the generation and so cuts off older children.
 * The sort order is a key list beside the map, so code that inserts or erases records has to keep
 * both in step.
 */
#include "TDatenManager.h"
#include "NobexLogFkt.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

#include "MessageBox.h"
#include "TMemoryStream.h"
#include "TStringList.h"

namespace NobexBasic {

namespace {

// Replaces the stream's content with the text and leaves the position at 0.
void StreamErsetzen(TMemoryStream* pStream, const std::string& sText)
{
    pStream->Clear();
    pStream->WriteBuffer(sText.data(), static_cast<int>(sText.size()));
    pStream->SetPosition(0);
}

// A null list adds nothing; otherwise each line gets its own CR LF, the last one too.
void ZeilenAnhaengen(std::string& sText, TStringList* pZeilen)
{
    if (!pZeilen)
        return;
    for (int i = 0; i < pZeilen->Count(); ++i)
    {
        sText += pZeilen->Get(i).str();
        sText += "\r\n";
    }
}

} // namespace

void _DatenManagerFeldnameFehlt()
{
    LOGFKT("_DatenManagerFeldnameFehlt");
    MessageBox(nullptr, Ansi("Filter: kein Feldname angegeben."), "TDatenManager::Filter", MB_OK | MB_ICONWARNING);
}

template <class T>
TDatenManager<T>::TDatenManager(TMemoryStream* pStream)
{
    LOGFKT("TDatenManager::TDatenManager");
    if (!pStream)
        throw E_DatenManager("TDatenManager: kein Datenstrom angegeben");
    LoadFromStream(pStream);
}

// The delegated constructor checks for null before pQuelle is dereferenced here and registers the
// copy. The source does not own the copy, yet a copy destroyed first still writes back; m_Herkunft
// lets it pass on deletions too.
template <class T>
TDatenManager<T>::TDatenManager(TDatenManager* pQuelle) : TDatenManager(pQuelle, false)
{
    LOGFKT("TDatenManager::TDatenManager");
    m_Daten = pQuelle->m_Daten;
    m_bSortiert = pQuelle->m_bSortiert;
    m_Sortierung = pQuelle->m_Sortierung;
    for (const auto& Eintrag : m_Daten)
        m_Herkunft.push_back(Eintrag.first);
}

template <class T>
TDatenManager<T>::TDatenManager(TDatenManager* pParent, bool bGehoertParent)
{
    LOGFKT("TDatenManager::TDatenManager");
    if (!pParent)
        throw E_DatenManager("TDatenManager: keine Quelltabelle angegeben");
    pParent->m_Kinder.reserve(pParent->m_Kinder.size() + 1); // so that registering below cannot fail
    m_pParent = pParent;
    m_bGehoertParent = bGehoertParent;
    m_nParentGeneration = pParent->m_nGeneration;
    pParent->m_Kinder.push_back(this);
}

// Children go first, so that their changes are already in m_Daten when this table writes to its
// own parent.
template <class T>
TDatenManager<T>::~TDatenManager()
{
    LOGFKT("TDatenManager::~TDatenManager");
    // Filter children write back into this table and deregister; copies are only detached.
    while (!m_Kinder.empty())
    {
        // Deleting an owned child removes it from m_Kinder through Abmelden, so only the copy
        // branch pops; a pop after the delete would lose a second child.
        TDatenManager* pKind = m_Kinder.back();
        if (pKind->m_bGehoertParent)
            delete pKind;
        else
        {
            pKind->m_pParent = nullptr;
            m_Kinder.pop_back();
        }
    }
    if (m_pParent)
    {
        // A child made at generation 3 finds 4 after the parent was cleared or reloaded; its keys
        // then belong to the old content and nothing is merged.
        if (m_nParentGeneration == m_pParent->m_nGeneration)
            Zurueckschreiben();
        m_pParent->Abmelden(this);
    }
}

template <class T>
TDatenManager<T>* TDatenManager<T>::NeuesKind(std::map<int, T> Daten, std::vector<int> Reihenfolge)
{
    LOGFKT("TDatenManager::NeuesKind");
    TDatenManager* pKind = new TDatenManager(this, true);
    pKind->m_Daten = std::move(Daten);
    // Must stay a copy, because Reihenfolge is moved from below when the table is sorted.
    pKind->m_Herkunft = Reihenfolge;
    if (m_bSortiert)
    {
        pKind->m_bSortiert = true;
        pKind->m_Sortierung = std::move(Reihenfolge);
    }
    return pKind;
}

// Merges by key. With m_Herkunft 3, 5, 8 and own records 3, 8, 9, the parent loses 5, has 3 and 8
// overwritten and gains 9. Unedited records are copied as well, so of two children holding the
// same key the one destroyed last wins.
template <class T>
void TDatenManager<T>::Zurueckschreiben()
{
    LOGFKT("TDatenManager::Zurueckschreiben");
    TDatenManager& Ziel = *m_pParent;
    for (int nKey : m_Herkunft)
        if (!m_Daten.count(nKey))
            Ziel.m_Daten.erase(nKey);
    for (const auto& [nKey, Datensatz] : m_Daten)
    {
        // Existing records are assigned in place, so pointers to them stay valid. New keys go to
        // the end of the sort order; nothing is sorted again.
        const auto [it, bNeu] = Ziel.m_Daten.insert_or_assign(nKey, Datensatz);
        if (bNeu && Ziel.m_bSortiert)
            Ziel.m_Sortierung.push_back(nKey);
    }
    if (Ziel.m_bSortiert)
        std::erase_if(Ziel.m_Sortierung, [&](int nKey) { return !Ziel.m_Daten.count(nKey); });
}

template <class T>
void TDatenManager<T>::Abmelden(TDatenManager* pKind)
{
    LOGFKT("TDatenManager::Abmelden");
    std::erase(m_Kinder, pKind);
}

// Shared by loading, Clear and Entnehmen. Ends a running GetFirst/GetNext pass and drops the sort
// order, since both name old keys.
template <class T>
void TDatenManager<T>::RecordsErsetzen(std::map<int, T> Neu)
{
    LOGFKT("TDatenManager::RecordsErsetzen");
    m_Daten = std::move(Neu);
    m_bSortiert = false;
    m_Sortierung.clear();
    m_Lauf.clear();
    m_nLaufPos = 0;
    m_bLaufBegonnen = false;
    ++m_nGeneration;
}

template <class T>
void TDatenManager<T>::LoadFromStream(TMemoryStream* pStream)
{
    LOGFKT("TDatenManager::LoadFromStream");
    if (!pStream)
        throw E_DatenManager("TDatenManager::LoadFromStream: kein Datenstrom angegeben");
    // Read in place: the stream is not touched while the lines are read.
    LoadFromText(std::string_view(static_cast<const char*>(pStream->Memory()), static_cast<std::size_t>(pStream->Size())));
}

template <class T>
void TDatenManager<T>::LoadFromText(std::string_view sText)
{
    LOGFKT("TDatenManager::LoadFromText");
    std::map<int, T> Neu;
    // Loaded records get the keys 1, 2, 3 in text order. They collect in Neu, so an exception
    // while reading leaves the old content and generation untouched.
    int nKey = 1;
    // Read straight into the table's new records; a bad line drops the whole new content.
    DatensaetzeLesen(sText, [&]() -> T& { return Neu.emplace_hint(Neu.end(), nKey++, T())->second; });
    RecordsErsetzen(std::move(Neu));
}

template <class T>
void TDatenManager<T>::WriteToStream(TMemoryStream* pStream, TStringList* pZeilenVorher, TStringList* pZeilenNachher)
{
    LOGFKT("TDatenManager::WriteToStream");
    std::vector<const T*> lstDatensaetze;
    lstDatensaetze.reserve(m_Daten.size());
    Durchlaufen([&](int, const T& Datensatz) {
        lstDatensaetze.push_back(&Datensatz);
        return false;
    });
    WriteToStream(pStream, lstDatensaetze, pZeilenVorher, pZeilenNachher);
}

template <class T>
void TDatenManager<T>::WriteToStream(TMemoryStream* pStream, const std::vector<const T*>& lstDatensaetze,
                                     TStringList* pZeilenVorher, TStringList* pZeilenNachher)
{
    LOGFKT("TDatenManager::WriteToStream");
    if (!pStream)
        throw E_DatenManager("TDatenManager::WriteToStream: kein Datenstrom angegeben");
    // An empty record serves only to supply the header and comment lines.
    const T Muster;
    std::string sText;
    sText += Muster.GetHeaderString("").str() + "\r\n";
    sText += Muster.GetKommentarString("").str() + "\r\n";
    ZeilenAnhaengen(sText, pZeilenVorher);
    for (const T* pDatensatz : lstDatensaetze)
    {
        pDatensatz->DatensatzAnhaengen(sText);
        sText += "\r\n";
    }
    ZeilenAnhaengen(sText, pZeilenNachher);
    // The stream is replaced only after the whole text is built, so an exception while formatting
    // leaves its old content.
    StreamErsetzen(pStream, sText);
}

// Searches this table and its descendants. bGefunden is only ever set to true, so the caller
// starts it at false; it tells an empty tree from a real key of INT_MIN.
template <class T>
int TDatenManager<T>::GroessterSchluessel(bool& bGefunden) const
{
    LOGFKT("TDatenManager::GroessterSchluessel");
    int nMax = INT_MIN;
    if (!m_Daten.empty())
    {
        nMax = m_Daten.rbegin()->first;
        bGefunden = true;
    }
    for (const TDatenManager* pKind : m_Kinder)
        nMax = std::max(nMax, pKind->GroessterSchluessel(bGefunden));
    return nMax;
}

template <class T>
void TDatenManager<T>::AddDatensatz(const T* pDatensatz)
{
    LOGFKT("TDatenManager::AddDatensatz");
    if (!pDatensatz)
        throw E_DatenManager("TDatenManager::AddDatensatz: kein Datensatz angegeben");
    // The key is drawn from the whole tree, so siblings cannot collide on write-back: with 12 as
    // the greatest key, one child adds 13 and the next child gets 14.
    const TDatenManager* pWurzel = this;
    while (pWurzel->m_pParent)
        pWurzel = pWurzel->m_pParent;
    bool bGefunden = false;
    const int nMax = pWurzel->GroessterSchluessel(bGefunden);
    if (bGefunden && nMax == INT_MAX)
        throw E_DatenManager("TDatenManager::AddDatensatz: kein freier Schlüssel");
    // An empty tree starts at 0; the check above keeps nMax + 1 from overflowing.
    const int nKey = bGefunden ? nMax + 1 : 0;
    m_Daten.emplace(nKey, *pDatensatz);
    if (m_bSortiert)
        m_Sortierung.push_back(nKey);
}

template <class T>
void TDatenManager<T>::Clear()
{
    LOGFKT("TDatenManager::Clear");
    RecordsErsetzen({});
}

template <class T>
std::map<int, T> TDatenManager<T>::Entnehmen()
{
    LOGFKT("TDatenManager::Entnehmen");
    std::map<int, T> Daten = std::move(m_Daten);
    // Also resets sort order, pass and generation, so existing children do not put records back
    // into the emptied table.
    RecordsErsetzen({});
    return Daten;
}

template <class T>
std::vector<int> TDatenManager<T>::Laufordnung() const
{
    LOGFKT("TDatenManager::Laufordnung");
    std::vector<int> Keys;
    Keys.reserve(m_Daten.size());
    Durchlaufen([&](int nKey, const T&) {
        Keys.push_back(nKey);
        return false;
    });
    return Keys;
}

template <class T>
T* TDatenManager<T>::GetFirst()
{
    LOGFKT("TDatenManager::GetFirst");
    // The pass runs over a snapshot of the keys: records added later are not visited, and a second
    // GetFirst on the same table restarts the one shared pass.
    m_Lauf = Laufordnung();
    m_nLaufPos = 0;
    m_bLaufBegonnen = true;
    return GetNext();
}

template <class T>
T* TDatenManager<T>::GetNext()
{
    LOGFKT("TDatenManager::GetNext");
    if (!m_bLaufBegonnen)
        return GetFirst();
    // Records removed since GetFirst (by a child's write-back) are skipped.
    while (m_nLaufPos < m_Lauf.size())
    {
        // The position advances before the lookup, so a missing key is passed over once. At the
        // end the result stays null until GetFirst or a replaced content starts a new pass.
        const auto it = m_Daten.find(m_Lauf[m_nLaufPos++]);
        if (it != m_Daten.end())
            return &it->second;
    }
    return nullptr;
}

template <class T>
void TDatenManager<T>::Sort(const AnsiString& sFeld)
{
    LOGFKT("TDatenManager::Sort");
    const TSortDaten Ordnung(sFeld);
    std::vector<std::pair<int, const T*>> Eintraege;
    Eintraege.reserve(m_Daten.size());
    Durchlaufen([&](int nKey, const T& Datensatz) {
        Eintraege.emplace_back(nKey, &Datensatz);
        return false;
    });
    // Stable, so records equal in the field keep the order in which they were collected. Only
    // pointers move; the records keep their keys and places in the map.
    std::stable_sort(Eintraege.begin(), Eintraege.end(),
                     [&](const auto& a, const auto& b) { return Ordnung.sort_daten(*a.second, *b.second); });
    m_Sortierung.clear();
    for (const auto& Eintrag : Eintraege)
        m_Sortierung.push_back(Eintrag.first);
    m_bSortiert = true;
}

// The member bodies live in this source file, so another record type needs its own instantiation
// here to link.
template class TDatenManager<TDatenStruktur>;

} // namespace NobexBasic
