// TSzenenTestModul: the scene module in the module test host, with what the module editing host
// does for it: creating the scene function and its scenes (numbered by the lowest free position),
// the add and delete chains, loading records, and the answers to the scene codes
//   53  association question for the objects of the function and of its scenes (first linked one)
//   55  the function's objects go without asking, then every scene with its objects and records
//   56  a new scene
//   59  ModifyDefaultValues(nValue1, bValue) on every scene
//   60, 61  the questions 16043/16044 and 16045/16046 listing the scenes that send output nValue1
//   66  the language that a new name is copied into (SetTextFolgtBezeichnung), 0 none
// and helpers for records, traces and the grid.
//
// The scene function hangs below a room-panel handle that names no object. The host owns every
// object; pointers stay valid until the object is deleted.
#pragma once

#include <string>
#include <vector>

#include "ModulGridBedienung.h"
#include "NobexHostMessages.h"
#include "TDatenStruktur.h"
#include "TDrawGridSE.h"
#include "TModulTestHost.h"
#include "TSzene.h"
#include "TSzenenFunktion.h"

namespace SzTest {

using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;
using NobexModulSz::TSzene;
using NobexModulSz::TSzenenFunktion;
using NobexBasic::tagWmUserDevice;

class TSzenenTestModul
{
public:
    static constexpr int ncSystem = 1;
    static constexpr int ncRaumbediengeraet = 0x7000;

    TSzenenTestModul();

    ModulTestHost::TModulTestHost Host;
    TSzenenFunktion* Funktion = nullptr;

    // --- The module host.
    // A new scene function below the room panel (position id 4, defaults, record, CreateObjects; the
    // first scene only when it is on). False when the room panel already has one.
    bool CreateSzenenFunktion();
    // A new scene below the function at the lowest free position; the ninth is refused with the box
    // "Maximale Anzahl an Lichtszenen ist erreicht." (caption "Hinweis").
    bool CreateSzene(TSzenenFunktion* pFunktion);
    // The lowest free position among the scene records below the function; answers their number.
    int GetTreePosSzene(const TSzenenFunktion* pFunktion, int* pPos);
    // The scene's objects (asking when one is linked), then its record, chain and object.
    bool DeleteSzene(TSzene* pSzene);
    // Add chain: a scene below a scene function (Typ 6385). Delete chain: a scene (Typ 6386).
    bool AddData(TDataBasis* pEltern, short nTyp);
    bool DeleteData(TDataBasis* pObjekt);
    // Record loading: a 6385 or 6386 record becomes its object; false for other types.
    bool InitDaten(TDatenStruktur& rDatensatz);
    void SetTextFolgtBezeichnung(int nSprache) { m_nTextFolgtSprache = nSprache; }

    // --- Looking.
    // The scenes below the function, in record order.
    std::vector<TSzene*> Szenen() const;
    TDatenStruktur* Datensatz(const TDataBasis& Objekt);
    // The records that the record's Next chain names, in chain order.
    std::vector<TDatenStruktur*> Kette(const TDatenStruktur& Datensatz);
    // The owner's communication objects' identifiers, ascending.
    std::vector<int> Objekte(const TDataBasis& Owner) const;
    // The sent messages so far as text, in order: "TREEUPDATE w", "CODE c" (user-device code),
    // "FIND id" (only those of nOwner), "MODIFY n" (list of n records); then, after pumping, the
    // posted "TREESORT" (of nOwner), "ABGLEICH", "ANSICHT", "ANDERE", "TREENAMES" (the model's, not
    // the host's after a modify list), "ACTIVECELL", "RESSOURCEN".
    std::vector<std::string> Spur(int nOwner);
    // Runs the posted messages and forgets the logged messages and requests.
    void Vergiss();

private:
    LRESULT Assoziationen(tagWmUserDevice& Anfrage);
    LRESULT SzenenLoeschen(tagWmUserDevice& Anfrage);
    LRESULT Frage(tagWmUserDevice& Anfrage, int nFormat, int nSchluss);
    // Removes the owner's communication objects; with bFragen one association question first when
    // one of them is linked ("no": false, nothing removed).
    bool EntferneObjekte(int nOwner, bool bFragen);
    bool LoescheInstanz(TDataBasis* pObjekt);

    int m_nTextFolgtSprache = 0;
    std::size_t m_nModifyBasis = 0; // modify lists logged before the last Vergiss
};

// Reading and user input of the grid, shared by the module tests.
using ModulTestHost::RowIds;
using ModulTestHost::Schreibe;
using ModulTestHost::Tippe;
using ModulTestHost::Waehle;
using ModulTestHost::Wertzelle;
using ModulTestHost::Zeile;

} // namespace SzTest
