// TKavTestFunktion: a line function for tests of the line and its factory: it asks the host for one
// communication object and one line register below its line, as the real line functions do, and
// counts the calls that the factory makes.
#pragma once

#include <cstdint>

#include "TFunktionBasisKav.h"

namespace KavTestHost {

class TKavTestFunktion : public NobexKavFkt::TFunktionBasisKav
{
public:
    TKavTestFunktion(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle,
                     int nTyp = 6377);

    int GetQuickHelpIndexOffset() const override { return 1500; }
    int GetTyp() const override { return m_nTyp; }
    int ListStyle() const override { return 1; }
    int GetIcon() const override { return 0; }
    bool AllowChild(int) const override { return false; }
    bool GlobalParameterEnabled() const override { return true; }
    bool HaveAlarm() const override { return bAlarm; }
    // Knob-press function 2 and x position 10, so that a test sees that the defaults were applied.
    void SetDefaultFunctionValues() override;
    // One object (identifier nIdentifier, size type 1) and one register (function number -1) in one
    // list; posts WM_USER_TREESORT (0, this) when the host carried it out.
    bool CreateObjects() override;
    bool RestoreObjects() override;
    bool DeleteAlarmMeldung() override;
    // The function's own rows: an edit row with id 20.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bAnhaengen, int nSpalte, int nZeile) override;
    // Row 20: writes the record and posts the refresh of the other windows (the common tail).
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Copies Param10 of the source into the target when id 20 is marked; answers 4.
    int WriteGlobalParameter(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pTabelle,
                             NobexBasic::TDatenStruktur* pDatensatz, AnsiString& sMeldung) override;
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;

    void SetzeFktDrueckenDesDrehknopfes(TEnumFktDrueckenDesDrehknopfes e) { m_eFktDrueckenDesDrehknopfes = e; }

    int nIdentifier = 11;
    int nParam10 = 0;
    bool bAlarm = false;
    int nDefaults = 0;
    int nCreateObjects = 0;
    int nRestoreObjects = 0;
    int nDeleteAlarm = 0;
    int nEditChange = 0;

private:
    int m_nTyp;
};

} // namespace KavTestHost
