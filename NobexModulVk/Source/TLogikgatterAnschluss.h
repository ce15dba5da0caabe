// TLogikgatterAnschluss: the one implementation behind a logic gate's inputs (TLogikgatterEingang) and
// its output (TLogikgatterAusgang): the two are twins that differ only in the values of their
// TAnschlussArt (type id, help offset, caption, icons, the position prefix of the name and their
// communication object).
//
// A child of its gate. Each owns one 1-bit communication object, which it asks the host to create, and
// whose name follows its own when the user renames it (data-transport code 18).
//
// Record (Typ 6349 input, 6350 output), read by the compiler and written by the reconstruction:
//   Param1 position id (inputs 1 to 8, the output 9), Param4 memory position (the output 1),
//   Param5 behaviour (1 normal, 2 inverted; read back from the low byte); Next 0, no side record.
//   The memory position is stored as the host gave it, unchecked.
//
// Grid: row 2 the name, row 1 the behaviour; the row ids are also the global-parameter ids.
#pragma once

#include <cstdint>
#include <map>

#include "AnsiString.h"
#include "TDataBasis.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "VkHostAnfragen.h"

class TDrawGridSE;
class TObject;
class TCell;

namespace NobexModulVk {

// What tells an input from the output.
struct TAnschlussArt
{
    int nTyp;
    int nQuickHelpIndexOffset;
    int nTextVerhalten;       // caption of the behaviour row
    int nIconNormal;
    int nIconInvertiert;
    bool bPositionImNamen;    // GetName(true) puts "[position id] " before the name
    int nIdentifier;          // of the communication object
    int nTextFunktion;        // its function name
    TVkObjektFlags Flags;
};

class TLogikgatterAnschluss : public NobexBasic::TDataBasis
{
public:
    enum TEnumVerhalten
    {
        evNormal = 1,
        evInvertiert = 2
    };

    int GetQuickHelpIndexOffset() const override;
    ~TLogikgatterAnschluss() override;
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;
    int ListStyle() const override; // 1
    // Normal and inverted icon of the kind, -1 for another behaviour.
    int GetIcon() const override;
    bool AllowChild(int nTyp) const override;
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override;
    void Drop(NobexBasic::TDataBasis* pObjekt) override;
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;
    // Only the name of the first record of the own type; false when there is none.
    bool Einfuegen(std::map<int, NobexBasic::TDatenStruktur>& mapDatensaetze) override;
    int GetSpeicherPosition() const override;
    // Stores the position only; nothing is written or sent.
    void SetSpeicherPosition(int nPosition) override;
    bool GlobalParameterEnabled() const override;
    // Name (id 2) and behaviour (id 1, Param5), each only when marked; sMeldung empty, 4. Without table
    // or record -9, nothing written.
    int WriteGlobalParameter(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pTabelle,
                             NobexBasic::TDatenStruktur* pDatensatz, AnsiString& sMeldung) override;
    // Called by the module host after the record was written: the communication object. True when the
    // host created it (then WM_USER_TREESORT is posted).
    bool CreateObjects() override;
    void SetGlobalParameter();

    std::uint8_t GetVerhalten() const { return m_eVerhalten; }

    // Grid handlers, bound by BuildInfoWindow; only the combo change and the exit cell act.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile,
                              double dWert);
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile,
                               double dWert);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);

protected:
    // The base constructor, behaviour normal, memory position -1 until the host sets it, then the
    // global parameters 2 and 1.
    TLogikgatterAnschluss(const TAnschlussArt& Art, void* pMainHandle, int nSystemHandle, int nParentHandle,
                          AnsiString sName, int nHandle);

private:
    const TAnschlussArt& m_Art;
    std::uint8_t m_eVerhalten = evNormal; // Param5
    int m_nSpeicherPosition = -1;         // Param4
};

} // namespace NobexModulVk
