// TUlvoHandle: the handle table of a set of records outside a device instance - issues new 16-bit
// handles, converts the handles of imported records while skipping blocked ones, and answers what
// an old handle became.
//
// Handles run from 1 to 0xFFFE (0xFFFF is "none"). GetNew gives the one above the highest in use,
// the lowest free one once the top is reached, and throws when none is left; Konvert gives the one
// above the highest (past the blocked list) and throws beyond 0xFFFE. The record database of the
// reconstruction owns one table. Exceptions are the class library's Exception with a text.
#pragma once

#include "AnsiString.h"

#include <list>
#include <map>

namespace NobexRecoBase {

class TUlvoHandle
{
public:
    explicit TUlvoHandle(std::list<int>& lstStartHandles);
    ~TUlvoHandle();

    // Start shows a box and goes on when BuildNewTable is already running; End clears the flag.
    void Start();
    void End();
    // The table becomes the start handles.
    void BuildNewTable();
    int GetNew();
    int GetNewNextFree();
    int Get(const int nAlt);
    int Get(const char* sAlt);
    int Get(const AnsiString& sAlt);
    int Get_E(const int nAlt);
    int Konvert(const int nAlt);
    void ClearKonvertListe();
    void MakeSperrListe(std::list<int>& lstSperr);

    static bool fAktiv;

    static constexpr int ncMaxHandle = 0xFFFE;
    static constexpr int ncKeinHandle = 0xFFFF;

private:
    int Hoechstes() const;

    std::map<int, int> m_mapHandles;
    std::map<int, int> m_mapKonvert;
    std::list<int> m_lstStartHandles;
    std::list<int> m_lstSperrHandles;
};

} // namespace NobexRecoBase
