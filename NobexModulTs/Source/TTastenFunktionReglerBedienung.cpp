/*
 * Edits and stores the settings of a key that selects an operating mode of the room temperature
 * controller, together with its status LED. InitFromDB reads both from Param3 and Param5, Write
 * returns them there, and in between the members hold the current state. BuildInfoWindow shows
 * them as rows 6 and 7, and GridComboBoxChange maps those ids back to the members. There is no
 * spin row, so all edits of this type's own rows arrive through the combo box handler.
 */
#include "TTastenFunktionReglerBedienung.h"

#include "NobexLogFkt.h"
#include "TCell.h"

namespace NobexModulTs {

TTastenFunktionReglerBedienung::TTastenFunktionReglerBedienung(void* pMainHandle, int nSystemHandle,
                                                               int nParentHandle, AnsiString sName, int nHandle)
    : TFunktionBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TTastenFunktionReglerBedienung::TTastenFunktionReglerBedienung");
}

TTastenFunktionReglerBedienung::~TTastenFunktionReglerBedienung()
{
    LOGFKT("TTastenFunktionReglerBedienung::~TTastenFunktionReglerBedienung");
}

int TTastenFunktionReglerBedienung::GetQuickHelpIndexOffset() const
{
    LOGFKT("TTastenFunktionReglerBedienung::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

int TTastenFunktionReglerBedienung::GetTyp() const
{
    LOGFKT("TTastenFunktionReglerBedienung::GetTyp");
    return ncTyp;
}

void TTastenFunktionReglerBedienung::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionReglerBedienung::Write");
    // The base part goes first, then this type's own fields. Param4 is not used by this type: it
    // is neither set here nor read in InitFromDB.
    TFunktionBasis::Write(rDatensatz);
    rDatensatz.Param3 = ParamAusByte(m_eStatusLed);
    rDatensatz.Param5 = ParamAusByte(m_eBetriebsmodus);
}

void TTastenFunktionReglerBedienung::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionReglerBedienung::InitFromDB");
    TFunktionBasis::InitFromDB(rDatensatz);
    m_eStatusLed = ByteAusParam(rDatensatz.Param3);
    m_eBetriebsmodus = ByteAusParam(rDatensatz.Param5);
}

bool TTastenFunktionReglerBedienung::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TTastenFunktionReglerBedienung::Paste");
    // Held locally before the base Paste is called, so the mode below comes from the record as it
    // was read here. Only Param5 is taken, which keeps the LED of the target key.
    const TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TFunktionBasis::Paste(pTabelle, sText);
    m_eBetriebsmodus = ByteAusParam(Quelle.Param5);
    return bErgebnis;
}

void TTastenFunktionReglerBedienung::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/,
                                                     bool /*bErsteZeileAnhaengen*/, int nSpalte, int nZeile)
{
    LOGFKT("TTastenFunktionReglerBedienung::BuildInfoWindow");
    if (!BeginneGrid(pGrid))
        return;
    AddRowStatusLed(pGrid, {0, 1, 4}, m_eStatusLed, m_nHelpIndexStatusLed);
    // Ties each caption to its enum value, and that value is what ends up in Param5: choosing
    // "Nachtbetrieb" stores ebmNacht, that is 2. Captions may be reworded or reordered freely, but
    // a changed number would give existing records another meaning.
    AddRowComboBox(pGrid, Ansi("Betriebsmodus"), 7,
                   {{Ansi("Komfortbetrieb"), ebmKomfort},
                    {Ansi("Standby-Betrieb"), ebmStandby},
                    {Ansi("Nachtbetrieb"), ebmNacht},
                    {Ansi("Frost-/Hitzeschutzbetrieb"), ebmFrostHitzeschutz}},
                   m_eBetriebsmodus, 0, true);
    PostSetActiveCell(nSpalte, nZeile);
}

void TTastenFunktionReglerBedienung::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTastenFunktionReglerBedienung::GridComboBoxChange");
    int nNeu = -1;
    // The value is fetched before the row is known, which works because both rows carry their
    // values in the list. If the read fails, the method ends before nNeu is used.
    if (pSender == nullptr || !ComboWert(pSender, nNeu))
        return;
    bool bGeaendert = false;
    // An id other than 6 or 7 leaves bGeaendert false, so nothing is stored or reported. Neither
    // row affects which rows exist, hence the false passed to NachAenderung.
    if (Cell.nRowId == 6)
        bGeaendert = Uebernimm(m_eStatusLed, nNeu);
    else if (Cell.nRowId == 7)
        bGeaendert = Uebernimm(m_eBetriebsmodus, nNeu);
    if (bGeaendert)
        NachAenderung(false, nCol, nRow);
}

T_DB_EnumFunktionBasis::TEnumFktStatusLed TTastenFunktionReglerBedienung::GetFktStatusLed() const
{
    LOGFKT("TTastenFunktionReglerBedienung::GetFktStatusLed");
    return static_cast<TEnumFktStatusLed>(m_eStatusLed);
}

void TTastenFunktionReglerBedienung::SetFktStatusLed(TEnumFktStatusLed eStatusLed)
{
    LOGFKT("TTastenFunktionReglerBedienung::SetFktStatusLed");
    // Writes the member directly, without Uebernimm or NachAenderung, unlike an edit in the grid.
    // The enum value must fit into an int8_t.
    m_eStatusLed = static_cast<std::int8_t>(eStatusLed);
}

// Must stay in step with the member initialisers, which give a newly built object the same state
// before InitFromDB has run.
void TTastenFunktionReglerBedienung::SetDefaultFunctionValues()
{
    LOGFKT("TTastenFunktionReglerBedienung::SetDefaultFunctionValues");
    m_eStatusLed = efslBetaetigungsanzeige;
    m_eBetriebsmodus = ebmKomfort;
}

} // namespace NobexModulTs
