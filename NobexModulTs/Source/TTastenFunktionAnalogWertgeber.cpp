/*
 * Keeps the settings of one key function, moves them to and from Param3 to Param12 of a record,
 * and lets the user edit them in a grid. BuildInfoWindow lays out the rows from the members;
 * GridComboBoxChange and GridExitCell take the edits back and find the member by the row id given
 * there. Some rows depend on other settings, so a change to one of those rebuilds the grid. A
 * newly chosen function is kept only if the key re-creates its communication objects. Row ids and
 * Param numbers are shared between methods and must be changed on both sides.
 */
#include "TTastenFunktionAnalogWertgeber.h"

#include <cmath>

#include "BasisTexte.h"
#include "Exception.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCell.h"
#include "TDrawGridSEEdit.h"
#include "TNobSpinEdit.h"
#include "TTsTaste.h"
#include "TsTexte.h"

namespace NobexModulTs {

using namespace NobexBasic;

TTastenFunktionAnalogWertgeber::TTastenFunktionAnalogWertgeber(void* pMainHandle, int nSystemHandle,
                                                               int nParentHandle, AnsiString sName, int nHandle)
    : TFunktionBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TTastenFunktionAnalogWertgeber::TTastenFunktionAnalogWertgeber");
    // The cast also gives null when the parent is an object of another class. Without a key the
    // settings can still be loaded, edited and written, but a change of the function is rolled
    // back.
    m_pTaste = dynamic_cast<TTsTaste*>(GetDataPointerFromHandle(nParentHandle));
}

TTastenFunktionAnalogWertgeber::~TTastenFunktionAnalogWertgeber()
{
    LOGFKT("TTastenFunktionAnalogWertgeber::~TTastenFunktionAnalogWertgeber");
}

int TTastenFunktionAnalogWertgeber::GetQuickHelpIndexOffset() const
{
    LOGFKT("TTastenFunktionAnalogWertgeber::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

int TTastenFunktionAnalogWertgeber::GetTyp() const
{
    LOGFKT("TTastenFunktionAnalogWertgeber::GetTyp");
    return ncTyp;
}

// Counterpart of InitFromDB: both must use the same Param for the same member, or stored records
// are read into the wrong settings. All values are written, including those whose grid row is
// hidden, so a brightness value survives while the temperature function is chosen.
void TTastenFunktionAnalogWertgeber::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionAnalogWertgeber::Write");
    TFunktionBasis::Write(rDatensatz);
    rDatensatz.Param3 = ParamAusByte(m_eWerteVerstellungLang);
    rDatensatz.Param4 = ParamAusByte(m_eFunktion);
    rDatensatz.Param5 = ParamAusByte(m_eStatusLed);
    rDatensatz.Param6 = ParamAusByte(m_eZeitZwTelegrammen);
    rDatensatz.Param7 = m_nHelligkeitSchritt;
    rDatensatz.Param8 = m_nHelligkeitWert;
    rDatensatz.Param9 = m_nTemperaturSchritt;
    rDatensatz.Param10 = m_nTemperaturWert;
    rDatensatz.Param11 = ParamAusByte(m_eSchrittweiteEis10);
    rDatensatz.Param12 = m_nWertEis10;
}

// The brightness and temperature steps (Param7, Param9) have no grid row; they come from the
// record or the defaults and go back out through Write.
void TTastenFunktionAnalogWertgeber::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TTastenFunktionAnalogWertgeber::InitFromDB");
    TFunktionBasis::InitFromDB(rDatensatz);
    m_eWerteVerstellungLang = ByteAusParam(rDatensatz.Param3);
    m_eFunktion = ByteAusParam(rDatensatz.Param4);
    m_eStatusLed = ByteAusParam(rDatensatz.Param5);
    m_eZeitZwTelegrammen = ByteAusParam(rDatensatz.Param6);
    m_nHelligkeitSchritt = rDatensatz.Param7;
    m_nHelligkeitWert = rDatensatz.Param8;
    m_nTemperaturSchritt = rDatensatz.Param9;
    m_nTemperaturWert = rDatensatz.Param10;
    m_eSchrittweiteEis10 = ByteAusParam(rDatensatz.Param11);
    m_nWertEis10 = rDatensatz.Param12;
}

bool TTastenFunktionAnalogWertgeber::Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText)
{
    LOGFKT("TTastenFunktionAnalogWertgeber::Paste");
    // The source record is copied before the base class pastes, so the values read below do not
    // depend on what that call does to the table or to this object.
    TDatenStruktur Quelle = PasteQuelle(pTabelle);
    const bool bErgebnis = TFunktionBasis::Paste(pTabelle, sText);
    // Everything from Param3 to Param12, as InitFromDB reads it, but the position id stays.
    Quelle.Param1 = m_nPosId;
    InitFromDB(Quelle);
    return bErgebnis;
}

// The number after each caption is the row id that comes back as Cell.nRowId in the two grid
// handlers; the status LED row arrives there as 6. Of the rows 10, 12 and 14 just the one
// belonging to the current function is added.
void TTastenFunktionAnalogWertgeber::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/,
                                                     bool /*bErsteZeileAnhaengen*/, int nSpalte, int nZeile)
{
    LOGFKT("TTastenFunktionAnalogWertgeber::BuildInfoWindow");
    if (!BeginneGrid(pGrid))
        return;
    AddRowStatusLed(pGrid, {0, 1, 2, 3}, m_eStatusLed, m_nHelpIndexStatusLed);
    AddRowComboBox(pGrid, Ansi("Funktion als"), 7,
                   {{Ansi("Temperaturwertgeber, EIS 5"), eawfTemperatur},
                    {Ansi("Helligkeitswertgeber (EIS 5)"), eawfHelligkeit},
                    {Ansi("Wertgeber, Eis10"), eawfWertEis10}},
                   m_eFunktion, 0, true);
    if (m_eFunktion == eawfTemperatur)
        AddRowSpinEdit(pGrid, Ansi("Temperaturwert (0..40) * 1°C"), 10, 40, 0, 1, m_nTemperaturWert, 0, true);
    // The arguments after the row id are maximum, minimum and increment. The increment of 50 is
    // what makes GridExitCell snap a typed value; the temperature row, with increment 1, skips
    // that step.
    if (m_eFunktion == eawfHelligkeit)
        AddRowSpinEdit(pGrid, Ansi("Helligkeitswert (0..1500) * 1 Lux, in 50 Lux Schritten"), 12, 1500, 0, 50,
                       m_nHelligkeitWert, 0, true);
    if (m_eFunktion == eawfWertEis10) {
        // GridExitCell compares the edited text with this member to detect a change, so it has to
        // match the number shown in the row.
        m_sWertEis10 = IntToStr(m_nWertEis10);
        AddRowEditFeld(pGrid, Ansi("Wert (0..65535)"), 14, m_sWertEis10, 0, true, 0);
    }
    AddRowComboBox(pGrid, Ansi("Werteverstellung über langen Tastendruck"), 8,
                   {{GetTsText(btGesperrt), ewvlGesperrt}, {GetTsText(btFreigegeben), ewvlFreigegeben}},
                   m_eWerteVerstellungLang, 0, true);
    if (m_eWerteVerstellungLang == ewvlFreigegeben)
        AddRowComboBox(pGrid, Ansi("Zeit zwischen zwei Telegrammen"), 9,
                       {{Ansi("0,5 s"), ezzt0_5s}, {Ansi("1 s"), ezzt1s}, {Ansi("2 s"), ezzt2s}, {Ansi("3 s"), ezzt3s}},
                       m_eZeitZwTelegrammen, 0, true);
    // The step width matters only for the EIS 10 value with long-press adjustment released, hence
    // both conditions.
    if (m_eFunktion == eawfWertEis10 && m_eWerteVerstellungLang == ewvlFreigegeben) {
        static const char* const apszSchritte[] = {"1", "2", "5", "10", "20", "50", "75", "100", "200", "500", "750", "1000"};
        std::list<TComboWert> lstSchritte;
        // The list position is what gets stored, not the number shown: "10" stands at index 3,
        // which is esw10. Inserting or reordering entries would change the meaning of stored
        // records, and the bound 12 must follow the length of the array.
        for (int i = 0; i < 12; ++i)
            lstSchritte.emplace_back(AnsiString(apszSchritte[i]), i);
        AddRowComboBox(pGrid, Ansi("Schrittweite"), 15, lstSchritte, m_eSchrittweiteEis10, 0, true);
    }
    PostSetActiveCell(nSpalte, nZeile);
}

// Combo box rows only; the value rows 10, 12 and 14 are handled in GridExitCell. Rows 7 and 8 pass
// true to NachAenderung because they decide which other rows exist; the remaining rows pass false.
void TTastenFunktionAnalogWertgeber::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TTastenFunktionAnalogWertgeber::GridComboBoxChange");
    int nNeu = -1;
    if (pSender == nullptr || !ComboWert(pSender, nNeu))
        return;
    switch (Cell.nRowId) {
    case 6:
        if (Uebernimm(m_eStatusLed, nNeu))
            NachAenderung(false, nCol, nRow);
        break;
    case 7: {
        // Uebernimm writes the new function before the key is asked, because the key builds its
        // objects for the function currently set. The old value is therefore saved first.
        const std::int8_t eAlt = m_eFunktion;
        if (!Uebernimm(m_eFunktion, nNeu))
            break;
        if (ModifyAnalogWertgeberObjekte(true)) {
            NachAenderung(true, nCol, nRow);
            PostToHost(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nCol), nRow);
        } else {
            // The objects were not re-created, so the old function returns. The refresh is needed
            // because the combo box still shows the rejected choice.
            m_eFunktion = eAlt;
            PostAktualisiereAnsicht(nCol, nRow);
        }
        break;
    }
    case 8:
        if (Uebernimm(m_eWerteVerstellungLang, nNeu))
            NachAenderung(true, nCol, nRow);
        break;
    case 9:
        if (Uebernimm(m_eZeitZwTelegrammen, nNeu))
            NachAenderung(false, nCol, nRow);
        break;
    case 15:
        if (Uebernimm(m_eSchrittweiteEis10, nNeu))
            NachAenderung(false, nCol, nRow);
        break;
    default:
        break;
    }
}

void TTastenFunktionAnalogWertgeber::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol,
                                                  int nRow)
{
    LOGFKT("TTastenFunktionAnalogWertgeber::GridExitCell");
    if (pGrid == nullptr || pSender == nullptr)
        return;
    if (Cell.nRowId == 10 || Cell.nRowId == 12) {
        TNobSpinEdit* pSpin = SpinEditor(pSender);
        if (pSpin == nullptr)
            return;
        // When no valid position can be set, cell and member both keep their old values.
        if (pSpin->Increment() > 1 && !SetValidSpinEditPosition(pSpin))
            return;
        // The cell shows the value taken: the snapped one, not the one typed, also when it is the
        // value stored already.
        const std::int16_t nNeu = pSpin->Value();
        Cell.nSpinWert = nNeu;
        Cell.sText = Cell.SpinText(nNeu);
        int& rFeld = Cell.nRowId == 10 ? m_nTemperaturWert : m_nHelligkeitWert;
        if (Uebernimm(rFeld, nNeu))
            NachAenderung(false, nCol, nRow);
        return;
    }
    if (Cell.nRowId != 14)
        return;
    auto* pEdit = dynamic_cast<TDrawGridSEEdit*>(pSender);
    if (pEdit == nullptr)
        return;
    AnsiString sText = pEdit->Text();
    if (sText == m_sWertEis10)
        return;
    // On success the text is numeric and in range, so the second conversion below works on a text
    // that has already been converted or was produced by IntToStr. For example "70000" becomes
    // "65535" and "-5" becomes "0". On failure both cell and editor get the last accepted text
    // back.
    if (!CheckAndSetWert(sText, 0, 65535, true)) {
        Cell.sText = m_sWertEis10;
        pEdit->SetText(m_sWertEis10);
        return;
    }
    // A text with a fractional part passes the range check; the value stays a whole number, the
    // nearest one (halves away from zero), and the text shows it.
    const double dWert = StrToFloat(sText);
    // The bounds are whole numbers, so rounding cannot leave 0..65535: a value of 12.5 becomes 13,
    // and 65534.6 becomes 65535. The text is replaced only if rounding changed the value;
    // otherwise the user's spelling stays until the next grid build.
    const int nWert = static_cast<int>(std::lround(dWert));
    if (static_cast<double>(nWert) != dWert)
        sText = IntToStr(nWert);
    m_sWertEis10 = sText;
    m_nWertEis10 = nWert;
    Cell.sText = sText;
    pEdit->SetText(sText);
    NachAenderung(false, nCol, nRow);
}

// Only a text outside the range is rewritten. One inside it is left as typed, fraction included,
// so rounding is up to the caller.
bool TTastenFunktionAnalogWertgeber::CheckAndSetWert(AnsiString& sText, long long nMin, long long nMax, bool bMeldung)
{
    LOGFKT("TTastenFunktionAnalogWertgeber::CheckAndSetWert");
    double dWert = 0.0;
    try {
        dWert = StrToFloat(sText);
    } catch (const Exception& e) {
        if (bMeldung)
            MessageBox(nullptr, e.Message, GetTsText(9199), MB_OK);
        return false;
    }
    if (dWert > static_cast<double>(nMax))
        sText = IntToStr(nMax);
    else if (dWert < static_cast<double>(nMin))
        sText = IntToStr(nMin);
    return true;
}

// The null test comes first, so a missing key gives the same answer as a key that fails to create
// its objects.
bool TTastenFunktionAnalogWertgeber::ModifyAnalogWertgeberObjekte(bool bAbfrage)
{
    LOGFKT("TTastenFunktionAnalogWertgeber::ModifyAnalogWertgeberObjekte");
    return m_pTaste != nullptr && m_pTaste->CreateObjects(bAbfrage);
}

T_DB_EnumFunktionBasis::TEnumFktStatusLed TTastenFunktionAnalogWertgeber::GetFktStatusLed() const
{
    LOGFKT("TTastenFunktionAnalogWertgeber::GetFktStatusLed");
    return static_cast<TEnumFktStatusLed>(m_eStatusLed);
}

void TTastenFunktionAnalogWertgeber::SetFktStatusLed(TEnumFktStatusLed eStatusLed)
{
    LOGFKT("TTastenFunktionAnalogWertgeber::SetFktStatusLed");
    m_eStatusLed = static_cast<std::int8_t>(eStatusLed);
}

// Repeats the member initialisers of the class, so a changed default belongs in both places. The
// EIS 10 text is not set here, since BuildInfoWindow derives it from the number. The brightness
// default of 500 is a multiple of its increment of 50.
void TTastenFunktionAnalogWertgeber::SetDefaultFunctionValues()
{
    LOGFKT("TTastenFunktionAnalogWertgeber::SetDefaultFunctionValues");
    m_eWerteVerstellungLang = ewvlGesperrt;
    m_eFunktion = eawfTemperatur;
    m_eStatusLed = efslStatusanzeige;
    m_eZeitZwTelegrammen = ezzt1s;
    m_nHelligkeitSchritt = 50;
    m_nHelligkeitWert = 500;
    m_nTemperaturSchritt = 1;
    m_nTemperaturWert = 25;
    m_eSchrittweiteEis10 = esw10;
    m_nWertEis10 = 0;
}

} // namespace NobexModulTs
