// TUlvoDatenbank: the record database of one reconstruction - the rebuilt project records, each
// with a fresh handle, found by handle or field, and written as record text with the version and
// record sections of a device blob.
//
// The database owns its records; callers get plain pointers, fill the fields and never delete them
// (a pointer lives until DeleteDatensatz of its handle or the database's end). Handles come from
// the database's own TUlvoHandle: they rise from 1 and a deleted handle is not given again.
#pragma once

#include "AnsiString.h"
#include "TDatenStruktur.h"
#include "TMemoryStream.h"

#include <list>
#include <map>
#include <memory>

namespace NobexRecoBase {

class TUlvoHandle;

// Record type ids as the records store them (Typ).
using Datentyp = int;

class TUlvoDatenbank
{
public:
    TUlvoDatenbank();
    ~TUlvoDatenbank();
    TUlvoDatenbank(const TUlvoDatenbank&) = delete;
    TUlvoDatenbank& operator=(const TUlvoDatenbank&) = delete;

    // A new empty record with a new handle; throws the handle table's exception when none is left.
    NobexBasic::TDatenStruktur* CreateDatensatz(int nSystem, Datentyp eTyp, int nParent);
    bool DeleteDatensatz(int nHandle);
    NobexBasic::TDatenStruktur* GetByHandle(int nHandle);
    // The first record in handle order whose field equals the value; null when none. A field name
    // no record knows raises the record's E_DatenStruktur.
    NobexBasic::TDatenStruktur* Find(const AnsiString& sFeld, int nWert);
    NobexBasic::TDatenStruktur* Find(const AnsiString& sFeld, const AnsiString& sWert);
    NobexBasic::TDatenStruktur* Find(const AnsiString& sFeld, bool bWert);
    // A text value given as a literal is a text: without this overload the pointer would convert to
    // bool and pick the flag comparison.
    NobexBasic::TDatenStruktur* Find(const AnsiString& sFeld, const char* pszWert);
    // Empties lst, then lists every record whose field equals the value; true when one was found.
    bool Filter(const AnsiString& sFeld, int nWert, std::list<NobexBasic::TDatenStruktur*>& lst);
    bool Filter(const AnsiString& sFeld, const AnsiString& sWert, std::list<NobexBasic::TDatenStruktur*>& lst);
    bool Filter(const AnsiString& sFeld, bool bWert, std::list<NobexBasic::TDatenStruktur*>& lst);
    bool Filter(const AnsiString& sFeld, const char* pszWert, std::list<NobexBasic::TDatenStruktur*>& lst);
    // Replaces the stream's content by the database text and leaves the position at 0.
    bool Write(TMemoryStream* pStream, const AnsiString& sVersion);

private:
    template <class T>
    NobexBasic::TDatenStruktur* FindT(const AnsiString& sFeld, const T& wert);
    template <class T>
    bool FilterT(const AnsiString& sFeld, const T& wert, std::list<NobexBasic::TDatenStruktur*>& lst);

    std::unique_ptr<TUlvoHandle> m_pHandleTable;
    std::map<int, std::unique_ptr<NobexBasic::TDatenStruktur>> m_mapDatensaetze;
};

} // namespace NobexRecoBase
