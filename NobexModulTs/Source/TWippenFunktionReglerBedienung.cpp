/*
 * Keeps a single command code for a rocker that operates a controller, and passes it between
 * Param3 of the record and one combo box row. InitFromDB, Paste and SetDefaultFunctionValues set
 * the code, Write stores it. With one parameter there is no separate reading method, so a change
 * to how Param3 is read has to be made in both InitFromDB and Paste.
 */
#include "TWippenFunktionReglerBedienung.h"

#include "NobexLogFkt.h"
#include "TCell.h"
#include "TsTexte.h"

namespace NobexModulTs {

TWippenFunktionReglerBedienung::TWippenFunktionReglerBedienung(void* pMainHandle, int nSystemHandle,
                                                               int nParentHandle, AnsiString sName, int nHandle)
    : TFunktionBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TWippenFunktionReglerBedienung::TWippenFunktionReglerBedienung");
    m_nHelpOffset = 1185;
}

TWippenFunktionReglerBedienung::~TWippenFunktionReglerBedienung()
{
    LOGFKT("TWippenFunktionReglerBedienung::~TWippenFunktionReglerBedienung");
}

int TWippenFunktionReglerBedienung::GetQuickHelpIndexOffset() const
{
    LOGFKT("TWippenFunktionReglerBedienung::GetQuickHelpIndexOffset");
    return m_nHelpOffset;
}

int TWippenFunktionReglerBedienung::GetTyp() const
{
    LOGFKT("TWippenFunktionReglerBedienung::GetTyp");
    return ncTyp;
}

// Param3 is set after the base has written its fields, so the command is what remains there.
void TWippenFunktionReglerBedienung::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TWippenFunktionReglerBedienung::Write");
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param3 = ParamAusByte(m_eBefehlDrueckenWippe);
}

void TWippenFunktionReglerBedienung::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TWippenFunktionReglerBedienung::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    m_eBefehlDrueckenWippe = ByteAusParam(rDatensatz.Param3);
}

void TWippenFunktionReglerBedienung::SetDefaultFunctionValues()
{
    LOGFKT("TWippenFunktionReglerBedienung::SetDefaultFunctionValues");
    m_eBefehlDrueckenWippe = ebdwUmschaltenBetriebsmodi;
}

// The list has one entry, so the user can confirm the command but not choose another.
void TWippenFunktionReglerBedienung::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/,
                                                     bool /*bErsteZeileAnhaengen*/, int nSpalte, int nZeile)
{
    LOGFKT("TWippenFunktionReglerBedienung::BuildInfoWindow");
    if (!BeginneGrid(pGrid))
        return;
    const std::list<TComboWert> lstBefehle = {
        {Ansi("Umschalten zwischen den Betriebsmodi Komfort-, Standby- und Nachtbetrieb"), ebdwUmschaltenBetriebsmodi}};
    AddRowComboBox(pGrid, GetTsText(12012), 6, lstBefehle, m_eBefehlDrueckenWippe, 0, true);
    PostSetActiveCell(nSpalte, nZeile);
}

// As the list offers one code, a change happens just when the member holds a different one. If a
// record brought in 5, choosing the entry with code 0 replaces it and writes the record; choosing
// it again finds 0 equal to 0 and returns.
void TWippenFunktionReglerBedienung::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TWippenFunktionReglerBedienung::GridComboBoxChange");
    int nNeu = -1;
    if (pSender == nullptr || Cell.nRowId != 6 || !ComboWert(pSender, nNeu) ||
        static_cast<std::int8_t>(nNeu) == m_eBefehlDrueckenWippe)
        return;
    m_eBefehlDrueckenWippe = static_cast<std::int8_t>(nNeu);
    SchreibeEigenenDatensatz();
    PostAktualisiereAnsicht(nCol, nRow);
}

// The command is read from a copy taken before the base paste, and is taken over whether or not
// that paste reports success.
bool TWippenFunktionReglerBedienung::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TWippenFunktionReglerBedienung::Paste");
    const TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TDataBasis::Paste(pTabelle, sText);
    m_eBefehlDrueckenWippe = ByteAusParam(Quelle.Param3);
    return bErgebnis;
}

} // namespace NobexModulTs
