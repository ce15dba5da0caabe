/*
 * Keeps the nine parameters of a rocker's value run and moves them between the record, the member
 * fields and the property grid. LeseParameter and Write mirror each other over Param3 to Param11,
 * so a change to one needs the same change in the other. BuildInfoWindow shows the fields under
 * row ids 6 to 14, and the two grid handlers use the same ids to find the field behind an edited
 * row. An edit that changes a value goes into the field first and is then saved through
 * SchreibeEigenenDatensatz.
 */
#include "TWippenFunktionUniversalwertgeber.h"

#include "NobexLogFkt.h"
#include "TCell.h"

namespace NobexModulTs {

// The parameter fields keep their in-class initial values here. These equal what
// SetDefaultFunctionValues sets, so a new object is usable before InitFromDB has run.
TWippenFunktionUniversalwertgeber::TWippenFunktionUniversalwertgeber(void* pMainHandle, int nSystemHandle,
                                                                     int nParentHandle, AnsiString sName, int nHandle)
    : TFunktionBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TWippenFunktionUniversalwertgeber::TWippenFunktionUniversalwertgeber");
    m_nHelpOffset = 1170;
}

TWippenFunktionUniversalwertgeber::~TWippenFunktionUniversalwertgeber()
{
    LOGFKT("TWippenFunktionUniversalwertgeber::~TWippenFunktionUniversalwertgeber");
}

int TWippenFunktionUniversalwertgeber::GetQuickHelpIndexOffset() const
{
    LOGFKT("TWippenFunktionUniversalwertgeber::GetQuickHelpIndexOffset");
    return m_nHelpOffset;
}

int TWippenFunktionUniversalwertgeber::GetTyp() const
{
    LOGFKT("TWippenFunktionUniversalwertgeber::GetTyp");
    return ncTyp;
}

void TWippenFunktionUniversalwertgeber::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TWippenFunktionUniversalwertgeber::Write");
    // Own parameters are set after the base call, so nothing the base puts into Param3 to Param11
    // can outlast them.
    TDataBasis::Write(rDatensatz);
    // The three choice codes are signed bytes and pass through ParamAusByte, while the six numbers
    // are stored as they are. With the default values, Param3 to Param11 become 0, 0, 10, 0, 10,
    // 10, 0, 127, 255.
    rDatensatz.Param3 = ParamAusByte(m_eWirkungssinnLinkeTaste);
    rDatensatz.Param4 = ParamAusByte(m_eReaktionAufTastendruck);
    rDatensatz.Param5 = m_nAnzahlStufen;
    rDatensatz.Param6 = ParamAusByte(m_eZeitbasisDurchlauf);
    rDatensatz.Param7 = m_nZeitfaktorTeilbereich1;
    rDatensatz.Param8 = m_nZeitfaktorTeilbereich2;
    rDatensatz.Param9 = m_nStartwert;
    rDatensatz.Param10 = m_nStuetzwert;
    rDatensatz.Param11 = m_nZielwert;
}

void TWippenFunktionUniversalwertgeber::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TWippenFunktionUniversalwertgeber::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    LeseParameter(rDatensatz);
}

// Shared by InitFromDB and Paste, so a loaded and a pasted record are read alike. The numbers are
// taken over without a range check: a 300 in Param11 stays 300 in the field, and Write puts it
// back.
void TWippenFunktionUniversalwertgeber::LeseParameter(const TDatenStruktur& rDatensatz)
{
    LOGFKT("TWippenFunktionUniversalwertgeber::LeseParameter");
    m_eWirkungssinnLinkeTaste = ByteAusParam(rDatensatz.Param3);
    m_eReaktionAufTastendruck = ByteAusParam(rDatensatz.Param4);
    m_nAnzahlStufen = rDatensatz.Param5;
    m_eZeitbasisDurchlauf = ByteAusParam(rDatensatz.Param6);
    m_nZeitfaktorTeilbereich1 = rDatensatz.Param7;
    m_nZeitfaktorTeilbereich2 = rDatensatz.Param8;
    m_nStartwert = rDatensatz.Param9;
    m_nStuetzwert = rDatensatz.Param10;
    m_nZielwert = rDatensatz.Param11;
}

// Changes the fields only; saving them and refreshing the view are left to the caller. The numbers
// lie within the limits of their spin rows, for example 10 steps in 1..15.
void TWippenFunktionUniversalwertgeber::SetDefaultFunctionValues()
{
    LOGFKT("TWippenFunktionUniversalwertgeber::SetDefaultFunctionValues");
    m_eWirkungssinnLinkeTaste = ewltStartZumZielwert;
    m_eReaktionAufTastendruck = eratDurchlaufStartenStoppen;
    m_eZeitbasisDurchlauf = ezbd0_5s;
    m_nAnzahlStufen = 10;
    m_nZeitfaktorTeilbereich1 = 10;
    m_nZeitfaktorTeilbereich2 = 10;
    m_nStartwert = 0;
    m_nStuetzwert = 127;
    m_nZielwert = 255;
}

void TWippenFunktionUniversalwertgeber::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/,
                                                        bool /*bErsteZeileAnhaengen*/, int nSpalte, int nZeile)
{
    LOGFKT("TWippenFunktionUniversalwertgeber::BuildInfoWindow");
    if (!BeginneGrid(pGrid))
        return;
    // Each entry pairs its text with the code kept in the field, so texts can be reworded without
    // touching stored records.
    const std::list<TComboWert> lstWirkungssinn = {
        {Ansi("Vom Start- zum Zielwert laufen (rechte Taste entgegengesetzt)"), ewltStartZumZielwert},
        {Ansi("Vom Ziel- zum Startwert laufen"), ewltZielZumStartwert}};
    const std::list<TComboWert> lstReaktion = {
        {Ansi("Durchlauf starten bzw. stoppen"), eratDurchlaufStartenStoppen},
        {Ansi("Durchlauf, solange Taste gedrückt"), eratDurchlaufSolangeGedrueckt}};
    const std::list<TComboWert> lstZeitbasis = {{Ansi("ca. 0,5 s"), ezbd0_5s}, {Ansi("ca. 1 s"), ezbd1s},
                                                {Ansi("ca. 2 s"), ezbd2s},   {Ansi("ca. 3 s"), ezbd3s},
                                                {Ansi("ca. 5 s"), ezbd5s}};

    AddRowComboBox(pGrid, Ansi("Wirkungssinn linke Taste"), 6, lstWirkungssinn, m_eWirkungssinnLinkeTaste, 0, true);
    AddRowComboBox(pGrid, Ansi("Reaktion auf Tastendruck"), 7, lstReaktion, m_eReaktionAufTastendruck, 0, true);
    // The upper limit comes before the lower one after the row id: 15, 1 stands for 1..15, and
    // 253, 0 further down for 0..253.
    AddRowSpinEdit(pGrid, Ansi("Anzahl der Stufen (je Teilbereich) (1..15)"), 8, 15, 1, 1, m_nAnzahlStufen, 0, true);
    AddRowComboBox(pGrid, Ansi("Zeitbasis für Durchlauf"), 9, lstZeitbasis, m_eZeitbasisDurchlauf, 0, true);
    AddRowSpinEdit(pGrid, Ansi("Zeitfaktor für Teilbereich 1 (1..255)"), 10, 255, 1, 1, m_nZeitfaktorTeilbereich1, 0,
                   true);
    AddRowSpinEdit(pGrid, Ansi("Zeitfaktor für Teilbereich 2 (1..255)"), 11, 255, 1, 1, m_nZeitfaktorTeilbereich2, 0,
                   true);
    // The limits of the next three rows are staggered by one, which leaves room for rising values.
    // Each row has its own fixed limits, so start 200 and target 100 both fit.
    AddRowSpinEdit(pGrid, Ansi("Startwert (0..253)"), 12, 253, 0, 1, m_nStartwert, 0, true);
    AddRowSpinEdit(pGrid, Ansi("Stützwert (1..254)"), 13, 254, 1, 1, m_nStuetzwert, 0, true);
    AddRowSpinEdit(pGrid, Ansi("Zielwert (2..255)"), 14, 255, 2, 1, m_nZielwert, 0, true);
    // Comes last so that all nine rows have been added when the active cell is requested.
    PostSetActiveCell(nSpalte, nZeile);
}

void TWippenFunktionUniversalwertgeber::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TWippenFunktionUniversalwertgeber::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    // The three choice fields share one type, so a single pointer can stand for whichever row was
    // changed. Any other row id gives nullptr and ends the method below.
    std::int8_t* pFeld = Cell.nRowId == 6   ? &m_eWirkungssinnLinkeTaste
                         : Cell.nRowId == 7 ? &m_eReaktionAufTastendruck
                         : Cell.nRowId == 9 ? &m_eZeitbasisDurchlauf
                                            : nullptr;
    int nNeu = -1;
    // The order of the tests matters: the pointer is checked before it is read, and ComboWert
    // fills nNeu before the comparison. Choosing code 2 while the field already holds 2 ends here,
    // without a write or a refresh.
    if (pFeld == nullptr || !ComboWert(pSender, nNeu) || static_cast<std::int8_t>(nNeu) == *pFeld)
        return;
    *pFeld = static_cast<std::int8_t>(nNeu);
    // The field must already hold the new value at this point, because Write fills the record from
    // the fields.
    SchreibeEigenenDatensatz();
    PostAktualisiereAnsicht(nCol, nRow);
}

void TWippenFunktionUniversalwertgeber::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int /*nCol*/,
                                                     int /*nRow*/)
{
    LOGFKT("TWippenFunktionUniversalwertgeber::GridExitCell");
    if (pGrid == nullptr)
        return;
    int* pFeld = nullptr;
    switch (Cell.nRowId) {
    case 8:
        pFeld = &m_nAnzahlStufen;
        break;
    case 10:
        pFeld = &m_nZeitfaktorTeilbereich1;
        break;
    case 11:
        pFeld = &m_nZeitfaktorTeilbereich2;
        break;
    case 12:
        pFeld = &m_nStartwert;
        break;
    case 13:
        pFeld = &m_nStuetzwert;
        break;
    case 14:
        pFeld = &m_nZielwert;
        break;
    // Leaving a combo row (6, 7 or 9) ends here, since GridComboBoxChange has already dealt with
    // its change.
    default:
        return;
    }
    int nNeu = 0;
    // Leaving a cell without changing its number does not write the record.
    if (!SpinWert(pSender, nNeu) || nNeu == *pFeld)
        return;
    *pFeld = nNeu;
    SchreibeEigenenDatensatz();
    PostAktualisiereAndere();
}

bool TWippenFunktionUniversalwertgeber::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TWippenFunktionUniversalwertgeber::Paste");
    // Taken as a local copy before the base call, so the parameters read below are those the
    // source had at this moment, whatever the base does to the table.
    const TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TDataBasis::Paste(pTabelle, sText);
    // Replaces all nine fields with those of the source. The result returned is the one from the
    // base call.
    LeseParameter(Quelle);
    return bErgebnis;
}

} // namespace NobexModulTs
