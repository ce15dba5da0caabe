/*
 * Handles a key without a function, whose one setting of its own is the status LED. The value
 * travels from Param3 through InitFromDB into m_eStatusLed, is shown and edited in grid row 6, and
 * returns to Param3 through Write. Pasting leaves it untouched.
 */
#include "TTastenFunktionKeineFkt.h"

#include "NobexLogFkt.h"
#include "TCell.h"

namespace NobexModulTs {

TTastenFunktionKeineFkt::TTastenFunktionKeineFkt(void* pMainHandle, int nSystemHandle, int nParentHandle,
                                                 AnsiString sName, int nHandle)
    : TFunktionBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TTastenFunktionKeineFkt::TTastenFunktionKeineFkt");
}

TTastenFunktionKeineFkt::~TTastenFunktionKeineFkt()
{
    LOGFKT("TTastenFunktionKeineFkt::~TTastenFunktionKeineFkt");
}

int TTastenFunktionKeineFkt::GetQuickHelpIndexOffset() const
{
    LOGFKT("TTastenFunktionKeineFkt::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

int TTastenFunktionKeineFkt::GetTyp() const
{
    LOGFKT("TTastenFunktionKeineFkt::GetTyp");
    return ncTyp;
}

void TTastenFunktionKeineFkt::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionKeineFkt::Write");
    TFunktionBasis::Write(rDatensatz);
    // The Param that holds the LED depends on the record type: it is Param3 here, but Param5 for
    // the blind key. A record must therefore be read by the class that fits its type.
    rDatensatz.Param3 = ParamAusByte(m_eStatusLed);
}

void TTastenFunktionKeineFkt::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionKeineFkt::InitFromDB");
    TFunktionBasis::InitFromDB(rDatensatz);
    m_eStatusLed = ByteAusParam(rDatensatz.Param3);
}

bool TTastenFunktionKeineFkt::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TTastenFunktionKeineFkt::Paste");
    // The returned record is dropped because no field is taken from it; the call remains for its
    // check of the table, ahead of the base Paste.
    PasteQuelle(pTabelle);
    return TFunktionBasis::Paste(pTabelle, sText);
}

void TTastenFunktionKeineFkt::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/,
                                              bool /*bErsteZeileAnhaengen*/, int nSpalte, int nZeile)
{
    LOGFKT("TTastenFunktionKeineFkt::BuildInfoWindow");
    if (!BeginneGrid(pGrid))
        return;
    // Offers the LED values 0 to 3; value 4, which the functions that act on a key press offer, is
    // left out.
    AddRowStatusLed(pGrid, {0, 1, 2, 3}, m_eStatusLed, m_nHelpIndexStatusLed);
    PostSetActiveCell(nSpalte, nZeile);
}

void TTastenFunktionKeineFkt::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTastenFunktionKeineFkt::GridComboBoxChange");
    int nNeu = -1;
    // The row id is tested before ComboWert, so a combo box from a row other than 6 is not read at
    // all.
    if (pSender == nullptr || Cell.nRowId != 6 || !ComboWert(pSender, nNeu))
        return;
    if (Uebernimm(m_eStatusLed, nNeu))
        NachAenderung(false, nCol, nRow);
}

T_DB_EnumFunktionBasis::TEnumFktStatusLed TTastenFunktionKeineFkt::GetFktStatusLed() const
{
    LOGFKT("TTastenFunktionKeineFkt::GetFktStatusLed");
    return static_cast<TEnumFktStatusLed>(m_eStatusLed);
}

void TTastenFunktionKeineFkt::SetFktStatusLed(TEnumFktStatusLed eStatusLed)
{
    LOGFKT("TTastenFunktionKeineFkt::SetFktStatusLed");
    m_eStatusLed = static_cast<std::int8_t>(eStatusLed);
}

void TTastenFunktionKeineFkt::SetDefaultFunctionValues()
{
    LOGFKT("TTastenFunktionKeineFkt::SetDefaultFunctionValues");
    // The default differs from the other key functions, which start with efslBetaetigungsanzeige.
    // It must agree with the member initialiser in the class.
    m_eStatusLed = efslStatusanzeige;
}

} // namespace NobexModulTs
