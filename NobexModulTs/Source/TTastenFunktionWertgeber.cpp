/*
 * Holds the settings of a key function that sends a value, and moves them between the record, the
 * property grid and the members. InitFromDB and Paste fill the members from a record, Write puts
 * them back, and BuildInfoWindow shows them as grid rows. An edit returns through
 * GridComboBoxChange for the lists or GridExitCell for the spin fields. Both find the field by row
 * id, so the ids given in BuildInfoWindow and those tested in the handlers must stay in step.
 */
#include "TTastenFunktionWertgeber.h"

#include "BasisTexte.h"
#include "NobexLogFkt.h"
#include "TCell.h"
#include "TsTexte.h"

namespace NobexModulTs {

TTastenFunktionWertgeber::TTastenFunktionWertgeber(void* pMainHandle, int nSystemHandle, int nParentHandle,
                                                   AnsiString sName, int nHandle)
    : TFunktionBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TTastenFunktionWertgeber::TTastenFunktionWertgeber");
}

TTastenFunktionWertgeber::~TTastenFunktionWertgeber()
{
    LOGFKT("TTastenFunktionWertgeber::~TTastenFunktionWertgeber");
}

int TTastenFunktionWertgeber::GetQuickHelpIndexOffset() const
{
    LOGFKT("TTastenFunktionWertgeber::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

int TTastenFunktionWertgeber::GetTyp() const
{
    LOGFKT("TTastenFunktionWertgeber::GetTyp");
    return ncTyp;
}

// Param3, Param5 and Param6 hold the byte-sized choices and go through ParamAusByte, while the
// step width and the value are stored as plain ints. InitFromDB reads the same slots with the
// inverse helper, so a change to one method needs the same change in the other. Step width and
// pause are stored even while the adjustment is locked, so they are still there when it is enabled
// again.
void TTastenFunktionWertgeber::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionWertgeber::Write");
    TFunktionBasis::Write(rDatensatz);
    rDatensatz.Param3 = ParamAusByte(m_eWerteVerstellungLang);
    rDatensatz.Param5 = ParamAusByte(m_eStatusLed);
    rDatensatz.Param6 = ParamAusByte(m_eZeitZwTelegrammen);
    rDatensatz.Param7 = m_nSchrittweite;
    rDatensatz.Param8 = m_nWert;
}

void TTastenFunktionWertgeber::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionWertgeber::InitFromDB");
    TFunktionBasis::InitFromDB(rDatensatz);
    m_eWerteVerstellungLang = ByteAusParam(rDatensatz.Param3);
    m_eStatusLed = ByteAusParam(rDatensatz.Param5);
    m_eZeitZwTelegrammen = ByteAusParam(rDatensatz.Param6);
    m_nSchrittweite = rDatensatz.Param7;
    m_nWert = rDatensatz.Param8;
}

bool TTastenFunktionWertgeber::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TTastenFunktionWertgeber::Paste");
    // The source record is copied before the base class gets the table, so nothing the base does
    // to pTabelle can alter the four parameters read afterwards. They are taken over whatever the
    // base returns; its result is only passed on.
    const TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TFunktionBasis::Paste(pTabelle, sText);
    m_eWerteVerstellungLang = ByteAusParam(Quelle.Param3);
    m_eZeitZwTelegrammen = ByteAusParam(Quelle.Param6);
    m_nSchrittweite = Quelle.Param7;
    m_nWert = Quelle.Param8;
    return bErgebnis;
}

void TTastenFunktionWertgeber::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/,
                                               bool /*bErsteZeileAnhaengen*/, int nSpalte, int nZeile)
{
    LOGFKT("TTastenFunktionWertgeber::BuildInfoWindow");
    if (!BeginneGrid(pGrid))
        return;
    AddRowStatusLed(pGrid, {0, 1, 4}, m_eStatusLed, m_nHelpIndexStatusLed);
    // The spin row runs from 0 to 255, the range of the one byte that is sent.
    AddRowSpinEdit(pGrid, GetTsText(12046), 7, 255, 0, 1, m_nWert, 0, true);
    AddRowComboBox(pGrid, Ansi("Werteverstellung über langen Tastendruck"), 8,
                   {{GetTsText(NobexBasic::btGesperrt), ewvlGesperrt}, {GetTsText(NobexBasic::btFreigegeben), ewvlFreigegeben}},
                   m_eWerteVerstellungLang, 0, true);
    // The pause and the step width matter only for the long press, so their rows exist only while
    // it is enabled. Changing row 8 therefore changes the number of rows in the grid.
    if (m_eWerteVerstellungLang == ewvlFreigegeben) {
        AddRowComboBox(pGrid, Ansi("Zeit zwischen zwei Telegrammen"), 9,
                       {{Ansi("0,5 s"), ezzt0_5s}, {Ansi("1 s"), ezzt1s}, {Ansi("2 s"), ezzt2s}, {Ansi("3 s"), ezzt3s}},
                       m_eZeitZwTelegrammen, 0, true);
        AddRowSpinEdit(pGrid, Ansi("Schrittweite (1..10)"), 10, 10, 1, 1, m_nSchrittweite, 0, true);
    }
    // The cell is chosen last, when the rows it may refer to have been added.
    PostSetActiveCell(nSpalte, nZeile);
}

void TTastenFunktionWertgeber::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTastenFunktionWertgeber::GridComboBoxChange");
    int nNeu = -1;
    if (pSender == nullptr || !ComboWert(pSender, nNeu))
        return;
    // A field is followed up by NachAenderung only when Uebernimm returns true. Row 8 alone passes
    // true as the first argument, and it is also the one row whose value decides which other rows
    // are shown.
    switch (Cell.nRowId) {
    case 6:
        if (Uebernimm(m_eStatusLed, nNeu))
            NachAenderung(false, nCol, nRow);
        break;
    case 8:
        if (Uebernimm(m_eWerteVerstellungLang, nNeu))
            NachAenderung(true, nCol, nRow);
        break;
    case 9:
        if (Uebernimm(m_eZeitZwTelegrammen, nNeu))
            NachAenderung(false, nCol, nRow);
        break;
    default:
        break;
    }
}

void TTastenFunktionWertgeber::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTastenFunktionWertgeber::GridExitCell");
    int nNeu = 0;
    // The row id is tested before SpinWert is called, so leaving a list row ends here. Past this
    // line the id is 7 or 10, which is why the choice of rFeld below needs no third case.
    if (pGrid == nullptr || (Cell.nRowId != 7 && Cell.nRowId != 10) || !SpinWert(pSender, nNeu))
        return;
    int& rFeld = Cell.nRowId == 7 ? m_nWert : m_nSchrittweite;
    if (Uebernimm(rFeld, nNeu))
        NachAenderung(false, nCol, nRow);
}

T_DB_EnumFunktionBasis::TEnumFktStatusLed TTastenFunktionWertgeber::GetFktStatusLed() const
{
    LOGFKT("TTastenFunktionWertgeber::GetFktStatusLed");
    return static_cast<TEnumFktStatusLed>(m_eStatusLed);
}

void TTastenFunktionWertgeber::SetFktStatusLed(TEnumFktStatusLed eStatusLed)
{
    LOGFKT("TTastenFunktionWertgeber::SetFktStatusLed");
    m_eStatusLed = static_cast<std::int8_t>(eStatusLed);
}

// Sets the same values as the member initialisers in the header, so both places must be changed
// together. Only the members change here; the record keeps its old content until Write is called.
void TTastenFunktionWertgeber::SetDefaultFunctionValues()
{
    LOGFKT("TTastenFunktionWertgeber::SetDefaultFunctionValues");
    m_eWerteVerstellungLang = ewvlGesperrt;
    m_eStatusLed = efslBetaetigungsanzeige;
    m_eZeitZwTelegrammen = ezzt1s;
    m_nSchrittweite = 10;
    m_nWert = 255;
}

} // namespace NobexModulTs
