// TOrdner: base of the folder objects of the project tree (module folders, display-level folders):
// a name, a record, an empty grid.
#pragma once

#include "TDataBasis.h"

namespace NobexBasic {

class TOrdner : public TDataBasis
{
public:
    // As TDataBasis (handle 0 draws a new handle).
    TOrdner(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TOrdner() override;

    // Help offset 0, shown as the list of its children, no children by drop.
    int GetQuickHelpIndexOffset() const override;
    int ListStyle() const override;
    bool AllowChild(int nTyp) const override;
    // The plain name, whatever the flag.
    AnsiString GetName(bool bMitPosition) const override;
    // The record as TDataBasis writes it.
    void Write(TDatenStruktur& rDatensatz) override;
    // Called by the device instance after loading: asks the device for the standard name of the
    // folder's type (data-transport code 15, the name comes back through pData) and takes it when the
    // device answers not 0; always true.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    // Empties grid and list view; while printing only the grid, whose Tag then becomes -1 (a folder
    // has nothing to print).
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
};

} // namespace NobexBasic
