/*
 * Holds the records of one rebuild in a map sorted by handle and hands out plain pointers to them.
 * A new record takes its number from the handle table, while deleting one removes only the map
 * entry, so the table keeps the number as used. Field searches and the text output walk the same
 * map, so both come in rising handle order.
 */
#include "TUlvoDatenbank.h"

#include "TStringList.h"
#include "TUlvoHandle.h"

namespace NobexRecoBase {

using NobexBasic::TDatenStruktur;

TUlvoDatenbank::TUlvoDatenbank()
{
    // The table takes a non-const reference and copies the list, so a named list is needed but may
    // end here; the first GetNew then gives 1.
    std::list<int> lstLeer;
    m_pHandleTable = std::make_unique<TUlvoHandle>(lstLeer);
}

TUlvoDatenbank::~TUlvoDatenbank() = default;

TDatenStruktur* TUlvoDatenbank::CreateDatensatz(int nSystem, Datentyp eTyp, int nParent)
{
    auto p = std::make_unique<TDatenStruktur>();
    p->Handle = m_pHandleTable->GetNew();
    p->System = nSystem;
    p->Typ = static_cast<short>(eTyp);
    p->Parent = nParent;
    // Taken before the move empties p. Only the owning pointer moves, so the record's address
    // stays the same.
    TDatenStruktur* pRoh = p.get();
    m_mapDatensaetze.emplace(pRoh->Handle, std::move(p));
    return pRoh;
}

bool TUlvoDatenbank::DeleteDatensatz(int nHandle) { return m_mapDatensaetze.erase(nHandle) > 0; }

TDatenStruktur* TUlvoDatenbank::GetByHandle(int nHandle)
{
    const auto it = m_mapDatensaetze.find(nHandle);
    return it == m_mapDatensaetze.end() ? nullptr : it->second.get();
}

template <class T>
TDatenStruktur* TUlvoDatenbank::FindT(const AnsiString& sFeld, const T& wert)
{
    // The name is checked only by the records, so an empty database answers null even for an
    // unknown field.
    for (auto& [n, p] : m_mapDatensaetze)
        if (p->IsEqual(sFeld, wert))
            return p.get();
    return nullptr;
}

template <class T>
bool TUlvoDatenbank::FilterT(const AnsiString& sFeld, const T& wert, std::list<TDatenStruktur*>& lst)
{
    lst.clear();
    for (auto& [n, p] : m_mapDatensaetze)
        if (p->IsEqual(sFeld, wert))
            lst.push_back(p.get());
    return !lst.empty();
}

TDatenStruktur* TUlvoDatenbank::Find(const AnsiString& sFeld, int nWert) { return FindT(sFeld, nWert); }
TDatenStruktur* TUlvoDatenbank::Find(const AnsiString& sFeld, const AnsiString& sWert) { return FindT(sFeld, sWert); }
TDatenStruktur* TUlvoDatenbank::Find(const AnsiString& sFeld, bool bWert) { return FindT(sFeld, bWert); }
TDatenStruktur* TUlvoDatenbank::Find(const AnsiString& sFeld, const char* pszWert)
{
    return FindT(sFeld, AnsiString(pszWert));
}

bool TUlvoDatenbank::Filter(const AnsiString& sFeld, int nWert, std::list<TDatenStruktur*>& lst)
{
    return FilterT(sFeld, nWert, lst);
}
bool TUlvoDatenbank::Filter(const AnsiString& sFeld, const AnsiString& sWert, std::list<TDatenStruktur*>& lst)
{
    return FilterT(sFeld, sWert, lst);
}
bool TUlvoDatenbank::Filter(const AnsiString& sFeld, bool bWert, std::list<TDatenStruktur*>& lst)
{
    return FilterT(sFeld, bWert, lst);
}
bool TUlvoDatenbank::Filter(const AnsiString& sFeld, const char* pszWert, std::list<TDatenStruktur*>& lst)
{
    return FilterT(sFeld, AnsiString(pszWert), lst);
}

bool TUlvoDatenbank::Write(TMemoryStream* pStream, const AnsiString& sVersion)
{
    if (!pStream)
        return false;
    // An empty record used only for its header and comment text; it takes no handle and is not
    // stored.
    const TDatenStruktur Kopf;
    TStringList Zeilen;
    Zeilen.Add(Kopf.GetHeaderString(""));
    Zeilen.Add(Kopf.GetKommentarString(""));
    Zeilen.Add("<Version>");
    Zeilen.Add("Version=" + sVersion);
    Zeilen.Add("</Version>");
    Zeilen.Add("<DB>");
    for (const auto& [n, p] : m_mapDatensaetze)
        Zeilen.Add(p->GetDatensatzString(""));
    Zeilen.Add("</DB>");
    // Cleared only after all lines are built: an exception from a record's text leaves the old
    // content in place.
    pStream->Clear();
    for (int i = 0; i < Zeilen.Count(); ++i)
    {
        const AnsiString s = Zeilen[i] + "\r\n";
        pStream->WriteBuffer(s.c_str(), s.Length());
    }
    pStream->SetPosition(0);
    return true;
}

} // namespace NobexRecoBase
