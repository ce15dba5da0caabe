/*
 * Stands for a rocker without a function, so that such a rocker is handled through the same
 * interface as the others. It has no parameters and therefore overrides neither Write nor
 * InitFromDB.
 */
#include "TWippenFunktionKeineFkt.h"

#include "NobexLogFkt.h"

namespace NobexModulTs {

TWippenFunktionKeineFkt::TWippenFunktionKeineFkt(void* pMainHandle, int nSystemHandle, int nParentHandle,
                                                 AnsiString sName, int nHandle)
    : TFunktionBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TWippenFunktionKeineFkt::TWippenFunktionKeineFkt");
    m_nHelpOffset = 1145;
}

TWippenFunktionKeineFkt::~TWippenFunktionKeineFkt()
{
    LOGFKT("TWippenFunktionKeineFkt::~TWippenFunktionKeineFkt");
}

int TWippenFunktionKeineFkt::GetQuickHelpIndexOffset() const
{
    LOGFKT("TWippenFunktionKeineFkt::GetQuickHelpIndexOffset");
    return m_nHelpOffset;
}

int TWippenFunktionKeineFkt::GetTyp() const
{
    LOGFKT("TWippenFunktionKeineFkt::GetTyp");
    return ncTyp;
}

// The grid is still started and the active cell still posted, as in the other functions; between
// the two no row is added.
void TWippenFunktionKeineFkt::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/,
                                              bool /*bErsteZeileAnhaengen*/, int nSpalte, int nZeile)
{
    LOGFKT("TWippenFunktionKeineFkt::BuildInfoWindow");
    if (!BeginneGrid(pGrid))
        return;
    PostSetActiveCell(nSpalte, nZeile);
}

// The source record is looked up and its content dropped, since there are no parameters to take
// over. The result comes from the base paste alone.
bool TWippenFunktionKeineFkt::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TWippenFunktionKeineFkt::Paste");
    (void)PasteQuelle(pTabelle);
    return TDataBasis::Paste(pTabelle, sText);
}

// Must exist although there is nothing to reset, and it leaves the base fields untouched.
void TWippenFunktionKeineFkt::SetDefaultFunctionValues()
{
    LOGFKT("TWippenFunktionKeineFkt::SetDefaultFunctionValues");
}

} // namespace NobexModulTs
