/*
 * Edits and stores the settings of a key that serves as an extension unit for a light scene: scene
 * number, store function and status LED. InitFromDB and Write move them between the members and
 * Param4, Param5 and Bool3. BuildInfoWindow shows them as rows 6 to 8, and the ids lead an edit
 * back to its member: the combo boxes through GridComboBoxChange, the scene number through
 * GridExitCell. Both report a change through NachAenderung, and only if Uebernimm says that there
 * was one.
 */
#include "TTastenFunktionLichtszenennebenstelle.h"

#include "NobexLogFkt.h"
#include "TCell.h"

namespace NobexModulTs {

TTastenFunktionLichtszenennebenstelle::TTastenFunktionLichtszenennebenstelle(void* pMainHandle, int nSystemHandle,
                                                                             int nParentHandle, AnsiString sName,
                                                                             int nHandle)
    : TFunktionBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TTastenFunktionLichtszenennebenstelle::TTastenFunktionLichtszenennebenstelle");
}

TTastenFunktionLichtszenennebenstelle::~TTastenFunktionLichtszenennebenstelle()
{
    LOGFKT("TTastenFunktionLichtszenennebenstelle::~TTastenFunktionLichtszenennebenstelle");
}

int TTastenFunktionLichtszenennebenstelle::GetQuickHelpIndexOffset() const
{
    LOGFKT("TTastenFunktionLichtszenennebenstelle::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

int TTastenFunktionLichtszenennebenstelle::GetTyp() const
{
    LOGFKT("TTastenFunktionLichtszenennebenstelle::GetTyp");
    return ncTyp;
}

void TTastenFunktionLichtszenennebenstelle::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionLichtszenennebenstelle::Write");
    TFunktionBasis::Write(rDatensatz);
    rDatensatz.Param4 = ParamAusByte(m_eStatusLed);
    rDatensatz.Param5 = m_nLichtszene;
    // The store function is a byte in memory but a bool in the record: esfNein (0) becomes false,
    // anything else true. InitFromDB turns it back into exactly esfNein or esfJa.
    rDatensatz.Bool3 = m_eSpeicherfunktion != 0;
}

void TTastenFunktionLichtszenennebenstelle::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionLichtszenennebenstelle::InitFromDB");
    TFunktionBasis::InitFromDB(rDatensatz);
    m_eStatusLed = ByteAusParam(rDatensatz.Param4);
    // Taken over without a range check; the limits 1 to 64 are given only to the spin editor in
    // BuildInfoWindow.
    m_nLichtszene = rDatensatz.Param5;
    m_eSpeicherfunktion = rDatensatz.Bool3 ? esfJa : esfNein;
}

bool TTastenFunktionLichtszenennebenstelle::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TTastenFunktionLichtszenennebenstelle::Paste");
    // Fetched before the base Paste, so the two fields below come from the record as read here.
    // Param4 is not taken, which leaves the LED as it was.
    const TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TFunktionBasis::Paste(pTabelle, sText);
    m_eSpeicherfunktion = Quelle.Bool3 ? esfJa : esfNein;
    m_nLichtszene = Quelle.Param5;
    return bErgebnis;
}

void TTastenFunktionLichtszenennebenstelle::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/,
                                                            bool /*bErsteZeileAnhaengen*/, int nSpalte, int nZeile)
{
    LOGFKT("TTastenFunktionLichtszenennebenstelle::BuildInfoWindow");
    if (!BeginneGrid(pGrid))
        return;
    AddRowStatusLed(pGrid, {0, 1, 4}, m_eStatusLed, m_nHelpIndexStatusLed);
    // 64 is the upper and 1 the lower limit. The number is stored as shown, with no shift to a
    // zero-based count: scene 64 is written to Param5 as 64.
    AddRowSpinEdit(pGrid, Ansi("Lichtszene (1..64)"), 7, 64, 1, 1, m_nLichtszene, 0, true);
    AddRowComboBoxYes(pGrid, Ansi("Speicherfunktion"), 8, m_eSpeicherfunktion, 0, true);
    PostSetActiveCell(nSpalte, nZeile);
}

void TTastenFunktionLichtszenennebenstelle::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTastenFunktionLichtszenennebenstelle::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    int nNeu = -1;
    bool bGeaendert = false;
    // The two rows are read differently. The LED row yields the value tied to the entry, while the
    // yes/no row yields the entry's index, which is stored directly and so has to agree with
    // esfNein = 0 and esfJa = 1. The && keeps Uebernimm from running with the -1 of a failed read.
    if (Cell.nRowId == 6)
        bGeaendert = ComboWert(pSender, nNeu) && Uebernimm(m_eStatusLed, nNeu);
    else if (Cell.nRowId == 8)
        bGeaendert = ComboIndex(pSender, nNeu) && Uebernimm(m_eSpeicherfunktion, nNeu);
    if (bGeaendert)
        NachAenderung(false, nCol, nRow);
}

void TTastenFunktionLichtszenennebenstelle::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol,
                                                         int nRow)
{
    LOGFKT("TTastenFunktionLichtszenennebenstelle::GridExitCell");
    int nNeu = 0;
    // Only row 7 has a spin editor. The order of the tests means that SpinWert is not called for
    // another row or without a grid.
    if (pGrid == nullptr || Cell.nRowId != 7 || !SpinWert(pSender, nNeu))
        return;
    if (Uebernimm(m_nLichtszene, nNeu))
        NachAenderung(false, nCol, nRow);
}

T_DB_EnumFunktionBasis::TEnumFktStatusLed TTastenFunktionLichtszenennebenstelle::GetFktStatusLed() const
{
    LOGFKT("TTastenFunktionLichtszenennebenstelle::GetFktStatusLed");
    return static_cast<TEnumFktStatusLed>(m_eStatusLed);
}

void TTastenFunktionLichtszenennebenstelle::SetFktStatusLed(TEnumFktStatusLed eStatusLed)
{
    LOGFKT("TTastenFunktionLichtszenennebenstelle::SetFktStatusLed");
    m_eStatusLed = static_cast<std::int8_t>(eStatusLed);
}

// Sets the same values as the member initialisers: scene 1, the lowest number the editor allows,
// and no store function. It changes members only; the record follows when Write is called.
void TTastenFunktionLichtszenennebenstelle::SetDefaultFunctionValues()
{
    LOGFKT("TTastenFunktionLichtszenennebenstelle::SetDefaultFunctionValues");
    m_eStatusLed = efslBetaetigungsanzeige;
    m_eSpeicherfunktion = esfNein;
    m_nLichtszene = 1;
}

} // namespace NobexModulTs
