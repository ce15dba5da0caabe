// TWippenFunktionKeineFkt: the function object of a rocker without function: no parameters, no rows,
// no communication object.
//
// Record (type 6367): the TDataBasis fields only.
#pragma once

#include "TFunktionBasis.h"

namespace NobexModulTs {

class TWippenFunktionKeineFkt : public TFunktionBasis
{
public:
    static constexpr int ncTyp = 6367;

    TWippenFunktionKeineFkt(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TWippenFunktionKeineFkt() override;

    int GetQuickHelpIndexOffset() const override; // 1145
    int GetTyp() const override;                  // 6367
    // No rows; WM_USER_SETACTIVECELL as every function.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    // Needs a record of type 6367 in the table, of which nothing is taken.
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;
    void SetDefaultFunctionValues() override; // nothing

private:
    int m_nHelpOffset = 1145;
};

} // namespace NobexModulTs
