/*
 * Keeps the command and the single-surface flag of a rocker's switching function and passes them
 * between a database record and up to two grid rows. LeseParameter serves both InitFromDB and
 * Paste and has to match Write. The command also controls the layout: BuildInfoWindow adds the
 * flag's row for one command, so GridComboBoxChange posts a different refresh for each of the two
 * rows.
 */
#include "TWippenFunktionSchalten.h"

#include "NobexLogFkt.h"
#include "TCell.h"
#include "TsTexte.h"

namespace NobexModulTs {

// sName is handed on by move and must not be read in the body.
TWippenFunktionSchalten::TWippenFunktionSchalten(void* pMainHandle, int nSystemHandle, int nParentHandle,
                                                 AnsiString sName, int nHandle)
    : TFunktionBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TWippenFunktionSchalten::TWippenFunktionSchalten");
    m_nHelpOffset = 1125;
}

TWippenFunktionSchalten::~TWippenFunktionSchalten()
{
    LOGFKT("TWippenFunktionSchalten::~TWippenFunktionSchalten");
}

int TWippenFunktionSchalten::GetQuickHelpIndexOffset() const
{
    LOGFKT("TWippenFunktionSchalten::GetQuickHelpIndexOffset");
    return m_nHelpOffset;
}

int TWippenFunktionSchalten::GetTyp() const
{
    LOGFKT("TWippenFunktionSchalten::GetTyp");
    return ncTyp;
}

void TWippenFunktionSchalten::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TWippenFunktionSchalten::Write");
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param3 = ParamAusByte(m_eBefehlDrueckenWippe);
    rDatensatz.Bool3 = m_bEinflaechenbedienung != 0;
}

void TWippenFunktionSchalten::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TWippenFunktionSchalten::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    LeseParameter(rDatensatz);
}

// The command is taken as stored, without a range check. The flag becomes exactly 0 or 1, so that
// it can be compared with the position of a yes/no choice.
void TWippenFunktionSchalten::LeseParameter(const TDatenStruktur& rDatensatz)
{
    LOGFKT("TWippenFunktionSchalten::LeseParameter");
    m_eBefehlDrueckenWippe = ByteAusParam(rDatensatz.Param3);
    m_bEinflaechenbedienung = rDatensatz.Bool3 ? 1 : 0;
}

// The header's member initialisers hold the same two values; both places have to change together.
void TWippenFunktionSchalten::SetDefaultFunctionValues()
{
    LOGFKT("TWippenFunktionSchalten::SetDefaultFunctionValues");
    m_eBefehlDrueckenWippe = ebdwLinksEinRechtsAus;
    m_bEinflaechenbedienung = 0;
}

void TWippenFunktionSchalten::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/,
                                              bool /*bErsteZeileAnhaengen*/, int nSpalte, int nZeile)
{
    LOGFKT("TWippenFunktionSchalten::BuildInfoWindow");
    if (!BeginneGrid(pGrid))
        return;
    // The codes, not the positions, go into the record, so entries may be reordered freely.
    const std::list<TComboWert> lstBefehle = {
        {GetTsText(12099), ebdwLinksNichtsRechtsNichts},
        {GetTsText(12096), ebdwLinksAusRechtsEin},
        {GetTsText(12098), ebdwLinksEinRechtsAus},
        {GetTsText(12100), ebdwLinksUmRechtsUm},
    };
    AddRowComboBox(pGrid, GetTsText(12012), 6, lstBefehle, m_eBefehlDrueckenWippe, 0, true);
    // While the row is hidden the flag keeps its last value, and Write still stores it in Bool3.
    if (m_eBefehlDrueckenWippe == ebdwLinksUmRechtsUm)
        AddRowComboBoxYes(pGrid, GetTsText(12018), 7, m_bEinflaechenbedienung, 0, true);
    PostSetActiveCell(nSpalte, nZeile);
}

// Each row stores its value, then calls SchreibeEigenenDatensatz, then posts its refresh. An
// unreadable or unchanged choice returns before any of these steps.
void TWippenFunktionSchalten::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TWippenFunktionSchalten::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    int nNeu = -1;
    switch (Cell.nRowId) {
    case 6:
        if (!ComboWert(pSender, nNeu) || static_cast<std::int8_t>(nNeu) == m_eBefehlDrueckenWippe)
            return;
        m_eBefehlDrueckenWippe = static_cast<std::int8_t>(nNeu);
        SchreibeEigenenDatensatz();
        PostAktualisiereAnsicht(nCol, nRow); // row 7 depends on the command
        return;
    case 7:
        // The yes/no row is read by position, unlike the command, which is read by its code.
        if (!ComboIndex(pSender, nNeu) || static_cast<std::int8_t>(nNeu) == m_bEinflaechenbedienung)
            return;
        m_bEinflaechenbedienung = static_cast<std::int8_t>(nNeu);
        SchreibeEigenenDatensatz();
        PostAktualisiereAndere();
        return;
    default:
        return;
    }
}

// The copy is made first because the base paste receives the same table. The parameters come from
// that copy even when the base returns false.
bool TWippenFunktionSchalten::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TWippenFunktionSchalten::Paste");
    const TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TDataBasis::Paste(pTabelle, sText);
    LeseParameter(Quelle);
    return bErgebnis;
}

} // namespace NobexModulTs
