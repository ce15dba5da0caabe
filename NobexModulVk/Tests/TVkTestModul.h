// TVkTestModul: the logic-gate module in the module test host, doing what the module editing host does
// for it: the controller folder with its four gate variables, gates with two inputs and their output,
// inputs and output placed by the free-position rules, the limit and minimum boxes, the resource check
// before a creation, an input or the output taken back when its object is refused, deleting with the
// association question, the loader and the add and delete chain members. The real module host must
// pass the same tests.
//
// The controller folder hangs below a software-module folder handle that names no object. The host
// owns every object; the pointers stay valid until the object is deleted.
#pragma once

#include <ostream>
#include <vector>

#include "ModulGridBedienung.h"
#include "NobexHostMessages.h"
#include "TDatenStruktur.h"
#include "TDrawGridSE.h"
#include "TLogikgatter.h"
#include "TLogikgatterAusgang.h"
#include "TLogikgatterEingang.h"
#include "TModulTestHost.h"
#include "TOrdnerVerknuepfungsKontroller.h"

namespace NobexBasic {
// Shows a record as its text line in test failures.
inline void PrintTo(const TDatenStruktur& d, std::ostream* os) { *os << AnsiToUtf8(d.GetDatensatzString()); }
} // namespace NobexBasic

namespace VkTest {

using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;
using NobexModulVk::TLogikgatter;
using NobexModulVk::TLogikgatterAusgang;
using NobexModulVk::TLogikgatterEingang;
using NobexModulVk::TOrdnerVerknuepfungsKontroller;

class TVkTestModul
{
public:
    static constexpr int ncSystem = 1;
    static constexpr int ncSoftwareOrdner = 2; // no object here; the handle is taken

    TVkTestModul();

    ModulTestHost::TModulTestHost Host;

    // --- The module host's members.
    // The controller folder "Verknüpfungs-Kontroller" at position id 4 with its variables; false, nothing
    // made, when the parent has one.
    bool CreateVerknuepfungsKontroller(int nParent);
    // A gate with two inputs and its output; the limit box at four gates.
    bool CreateLogikgatter(TDataBasis* pOrdner);
    bool CreateLogikgatterEingang(TDataBasis* pGatter);
    bool CreateLogikgatterAusgang(TDataBasis* pGatter);
    bool DeleteLogikgatter(TDataBasis* pGatter);
    bool DeleteLogikgatterEingang(TDataBasis* pEingang);
    bool DeleteLogikgatterAusgang(TDataBasis* pAusgang);
    // True when the gate may go: no linked object below it, or the user agreed.
    bool CheckLogikgatterChildObjVerbunden(TDataBasis* pGatter);
    // The number of children of the type below the parent, and the lowest free position id and memory
    // position for a new one (from the stored records).
    int GetSpeicherAndTreePosModulVk(TDataBasis* pParent, int& nPosId, int nStart, short nTyp, int& nSpeicher);
    bool CreateVerknuepfungsKontrollerVariablen(int nHandle, TDataBasis* pObjekt);
    // The loader: the object of the record's type, read from it and registered; false for another type.
    bool InitDaten_VerknuepfungsKontroller(TDatenStruktur& rDatensatz);
    bool AddData_VerknuepfungsKontroller(TDataBasis* pParent, short nTyp);
    bool DeleteData_VerknuepfungsKontroller(TDataBasis* pObjekt);

    // --- Test helpers.
    // The limit of the resource check before a creation (and of the host's modify lists); -1 none.
    void SetMaxKommObjekte(int nMax);
    TOrdnerVerknuepfungsKontroller* Ordner() const;
    std::vector<TLogikgatter*> Gatter() const;
    std::vector<TLogikgatterEingang*> Eingaenge(const TDataBasis& Gatter) const;
    TLogikgatterAusgang* Ausgang(const TDataBasis& Gatter) const;
    // The object's own record in the host's store (null when there is none).
    TDatenStruktur* Datensatz(const TDataBasis& Objekt);
    // The posted refreshes among WM_USER_ABGLEICHFORMVERW, WM_USER_AKTUALISIEREANSICHT,
    // WM_USER_AKTUALISIEREANDERE, WM_USER_UPDATETREENAMES, WM_USER_SETACTIVECELL and WM_USER_TREESORT,
    // in order, after running the posted messages.
    std::vector<UINT> Refreshs();
    // Forgets the logged messages and requests.
    void Vergiss();

private:
    bool RessourcenCheck(int nNeueObjekte);
    // Deletes the owner's communication objects; with bFragen asks once when one is linked.
    bool DeleteAllEtsObjectsFromParent(TDataBasis* pParent, bool bFragen);
    // Removes the object with its record and Next chain (and the host's object).
    void NimmHeraus(TDataBasis* pObjekt);
    void Poste(UINT nMsg, WPARAM wParam, LPARAM lParam);

    int m_nMaxKommObjekte = -1;
};

// Reading and user input of the grid, shared by the module tests.
using ModulTestHost::RowIds;
using ModulTestHost::Waehle;
using ModulTestHost::Wertzelle;
using ModulTestHost::Zeile;
// Types the text into the edit row and leaves the cell (the gate rows edit only texts).
inline void Tippe(TDrawGridSE& Grid, int nRowId, const AnsiString& sText)
{
    ModulTestHost::Schreibe(Grid, nRowId, sText);
}

} // namespace VkTest
