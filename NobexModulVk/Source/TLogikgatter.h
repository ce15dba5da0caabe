// TLogikgatter: one logic gate of the panel: combines its inputs with AND, OR or exclusive OR into its
// output, may own a lock object, and decides when the output sends and what it filters.
//
// A child of the gate controller folder; its inputs and output (TLogikgatterEingang,
// TLogikgatterAusgang) are its children. The module host creates and deletes gates, inputs and output
// and gives them their position id and memory position.
//
// Record (Typ 6347), read by the compiler and written by the reconstruction:
//   Param1 position id, Param4 memory position, Param5 kind, Param6 lock object (0/1), Param7 its
//   polarity, Param9 send-on, Param10 filter; Next 0, no side record. The byte members are read back
//   from the low byte of their field. The memory position is stored as the host gave it, unchecked.
//
// The grid edits the name (row 1), the kind (row 2) and the send-on (row 5); these row ids are also
// the ids of the parameters that the global-parameter dialog transfers into other devices.
#pragma once

#include <cstdint>
#include <map>

#include "AnsiString.h"
#include "TDataBasis.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "T_DB_EnumDataBasis.h"
#include "T_DB_EnumLogikgatter.h"

class TDrawGridSE;
class TObject;
class TCell;

namespace NobexModulVk {

class TLogikgatter : public NobexBasic::TDataBasis, public T_DB_EnumLogikgatter
{
public:
    // The base constructor, the defaults (OR, no lock object, sends on every input event, no filter,
    // memory position -1 until the host sets it), then the global parameters 1, 2 and 5.
    TLogikgatter(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);

    int GetQuickHelpIndexOffset() const override; // 1300
    ~TLogikgatter() override;
    // The base name (with the position prefix when asked), " - " and "UND", "ODER", "XOR" by kind.
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;   // 6347
    int ListStyle() const override; // 1
    int GetIcon() const override;  // 50, 51, 52 by kind, -1 for another kind
    bool AllowChild(int nTyp) const override;
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override;
    void Drop(NobexBasic::TDataBasis* pObjekt) override;
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;
    // Only the name of the first record of Typ 6347; false when there is none.
    bool Einfuegen(std::map<int, NobexBasic::TDatenStruktur>& mapDatensaetze) override;
    int GetSpeicherPosition() const override;
    // Stores the position only; nothing is written or sent.
    void SetSpeicherPosition(int nPosition) override;
    bool GlobalParameterEnabled() const override;
    // Name (id 1), kind (id 2, Param5) and send-on (id 5, Param9), each only when marked; sMeldung
    // empty, 4. Without table or record -9, nothing written.
    int WriteGlobalParameter(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pTabelle,
                             NobexBasic::TDatenStruktur* pDatensatz, AnsiString& sMeldung) override;

    // Called by the module host after a new gate's record was written: the lock object when the gate
    // has one (nothing is sent otherwise).
    bool CreateObjects() override;
    // Creates (1) or deletes (0, unless bNurErzeugen) the lock object through the host. True when
    // nothing had to be done or the host applied it, false when it refused. The setting itself is the
    // caller's to store.
    bool ModifySperrobjektVorhanden(NobexBasic::T_DB_EnumDataBasis::TEnumBool eWert, bool bNurErzeugen);
    void SetGlobalParameter();

    std::uint8_t GetArtDerVerknuepfung() const { return m_eArtDerVerknuepfung; }
    std::uint8_t GetSperrobjektVorhanden() const { return m_eSperrobjektVorhanden; }
    std::uint8_t GetVerhaltenSperrobjekt() const { return m_eVerhaltenSperrobjekt; }
    std::uint8_t GetSendenBei() const { return m_eSendenBei; }
    std::uint8_t GetFiltern() const { return m_eFiltern; }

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

private:
    int m_nQuickHelpIndexOffset = 1300;
    std::uint8_t m_eArtDerVerknuepfung = eavOder;            // Param5
    std::uint8_t m_eSperrobjektVorhanden = 0;                // Param6
    std::uint8_t m_eVerhaltenSperrobjekt = evs1Freigegeben0Gesperrt; // Param7
    std::uint8_t m_eSendenBei = esbJedemEingangsereignis;    // Param9
    std::uint8_t m_eFiltern = efNein;                        // Param10
    int m_nSpeicherPosition = -1;                            // Param4
};

} // namespace NobexModulVk
