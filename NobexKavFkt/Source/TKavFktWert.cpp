/*
 * Shows a numeric bus value at a position on a display line, lets the user set it up in a grid and
 * can attach an alarm message to it. The value type leads: it picks the communication object and
 * line register requested from the host, the rows the grid offers and the range of the limits.
 * Grid handlers find the edited member by row id, collect the consequences in a TGridAenderung and
 * pass that to GridHandlerAbschluss; row ids not known here go on to the alarm message. That
 * message is a function of its own, so type, limits, offset and gain must be handed to it again
 * after they change. Settings are stored in a main record and a secondary record linked through
 * Next.
 */
#include "TKavFktWert.h"

#include <list>
#include <memory>

#include "DetailMessageBox.h"
#include "KavDatenTypen.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TDrawGridSEEdit.h"
#include "TKavAlarmMeldung.h"
#include "TKavFktRegister.h"
#include "TNobSpinEdit.h"

namespace NobexKavFkt {

using namespace NobexBasic;

namespace {

constexpr const char* pszQuelle = "KavFktWert";

// The initializer runs for its side effect: it puts a creator for this class into the register
// under key 4. The variable itself is not read, hence the attribute. Functions made this way start
// with handle 0.
[[maybe_unused]] const bool bRegistriert =
    TKavFktRegister::Registriere(4, [](const TKavFktRegister::TErzeugung& e) -> std::unique_ptr<TFunktionBasisKav> {
        return std::make_unique<TKavFktWert>(e.pMainHandle, e.nSystemHandle, e.nParentHandle, e.sName, 0);
    });

// The value object and line register of a data type.
struct TEisObjekt
{
    // Search key of the table; EisObjekt returns the first match, so a type may appear in one row
    // only.
    T_DB_EnumFunktionWert::TEnumEISTyp eTyp;
    // Used as it stands for the communication object, and with the prefix "Zeilenregister:" for
    // the line register.
    const char* pszFunktionsText;
    std::uint8_t eObjektTyp;    // size type of the communication object
    // Tells the objects of a line apart. ModifyEisTyp narrows it to one byte when it asks the host
    // for an object, so a new number must not exceed 255.
    int nIdentifier;
    std::uint8_t eRegisterTyp;  // size type of the line register
};

// The signed and unsigned variants of a type share text and sizes but have their own identifiers,
// for example 66 and 67 for EIS 10, so a search for one does not find the other. A type without a
// row here is refused by ModifyEisTyp.
constexpr TEisObjekt aEisObjekte[] = {
    {T_DB_EnumFunktionWert::eisEis5, "EIS 5 Objekt", 9, 63, 4},
    {T_DB_EnumFunktionWert::eisEis6, "EIS 6 Objekt", 8, 64, 1},
    {T_DB_EnumFunktionWert::eisEis9, "EIS 9 Objekt", 11, 65, 4},
    {T_DB_EnumFunktionWert::eisEis10Signed, "EIS 10 Objekt", 9, 66, 2},
    {T_DB_EnumFunktionWert::eisEis10Unsigned, "EIS 10 Objekt", 9, 67, 2},
    {T_DB_EnumFunktionWert::eisEis11Signed, "EIS 11 Objekt", 11, 68, 4},
    {T_DB_EnumFunktionWert::eisEis11Unsigned, "EIS 11 Objekt", 11, 69, 4},
    {T_DB_EnumFunktionWert::eisEis14Signed, "EIS 14 Objekt", 8, 70, 1},
    {T_DB_EnumFunktionWert::eisEis14Unsigned, "EIS 14 Objekt", 8, 71, 1},
};

// Takes an int, so a type read from a record can be looked up even if it matches no enumerator.
// Such a value gives nullptr, and the caller has to test for it.
const TEisObjekt* EisObjekt(int nTyp)
{
    for (const auto& Eintrag : aEisObjekte)
        if (Eintrag.eTyp == nTyp)
            return &Eintrag;
    return nullptr;
}

} // namespace

TKavFktWert::TKavFktWert(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TFunktionWertBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TKavFktWert::TKavFktWert");
    // Limits both the length of the texts for '0' and '1' and the highest X position offered in
    // the grid. It is also part of that row's caption.
    m_nMaxDisplayBreite = 22;
    SetGlobalParameter();
}

TKavFktWert::~TKavFktWert()
{
    LOGFKT("TKavFktWert::~TKavFktWert");
}

int TKavFktWert::GetQuickHelpIndexOffset() const
{
    LOGFKT("TKavFktWert::GetQuickHelpIndexOffset");
    return m_nQuickHelpIndexOffset;
}

int TKavFktWert::GetTyp() const
{
    LOGFKT("TKavFktWert::GetTyp");
    return ncKavFktWert;
}

int TKavFktWert::ListStyle() const
{
    LOGFKT("TKavFktWert::ListStyle");
    return 1;
}

int TKavFktWert::GetIcon() const
{
    LOGFKT("TKavFktWert::GetIcon");
    return 0;
}

bool TKavFktWert::AllowChild(int /*nTyp*/) const
{
    LOGFKT("TKavFktWert::AllowChild");
    return false;
}

bool TKavFktWert::GlobalParameterEnabled() const
{
    LOGFKT("TKavFktWert::GlobalParameterEnabled");
    return true;
}

// Goes by the pointer, not by m_eAlarmfunktion or the stored handle. After InitFromDB has read a
// handle, this can answer true only once DatenAbgleich has looked the message up.
bool TKavFktWert::HaveAlarm() const
{
    LOGFKT("TKavFktWert::HaveAlarm");
    return m_pAlarmMeldung != nullptr;
}

// Order matters here: the type is stored before Init, which checks against the range of that type,
// and the digits are set after Init so that they replace what it chose. GetMinMax comes last
// because it is not told the type and has to work from the members.
void TKavFktWert::SetDefaultFunctionValues()
{
    LOGFKT("TKavFktWert::SetDefaultFunctionValues");
    DatenAbgleich(true, true);
    m_nXPositionDesWertes = 17;
    m_eEisTyp = eisEis5;
    Init(eisEis5);
    // Two decimals although the position was checked for one: the position is not checked again.
    m_nVorkommastellen = 3;
    m_nNachkommastellen = 2;
    m_eEis6AnzeigeFormat = ef0bis100Prozent;
    m_sText0Sprache1 = "Aus";
    m_sText1Sprache1 = "Ein";
    m_sText0Sprache2 = "Off";
    m_sText1Sprache2 = "On";
    m_nAuszuwertendesBit = 0;
    m_eAlarmfunktion = T_DB_EnumDataBasis::ebFalse;
    m_nAlarmMeldungHandle = 0;
    m_dSchrittweite = 1.0;
    m_dOffset = 0.0;
    m_dVerstaerkung = 1.0;
    m_eFktDrueckenDesDrehknopfes = efdKeineFunktion;
    AnsiString sError;
    GetMinMax(m_sMinWert, m_sMaxWert, false, sError);
}

// --- Record -----------------------------------------------------------------------------------------

void TKavFktWert::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktWert::InitFromDB");
    TFunktionBasisKav::InitFromDB(rDatensatz);
    // The low byte is read as signed, so a stored 255 becomes -1 and not 255. WriteGlobalParameter
    // decodes the field in the same way before it compares types.
    m_eEisTyp = static_cast<TEnumEISTyp>(static_cast<std::int8_t>(LOBYTE(rDatensatz.Param13)));
    // A double takes two integer fields, low half first. Write and WriteGlobalParameter use the
    // same pairs: 8 and 9 for the offset, 10 and 11 for the gain, 17 and 18 for the step width.
    m_dOffset = ParamsToDouble(rDatensatz.Param8, rDatensatz.Param9);
    m_dVerstaerkung = ParamsToDouble(rDatensatz.Param10, rDatensatz.Param11);
    m_dSchrittweite = ParamsToDouble(rDatensatz.Param17, rDatensatz.Param18);
    m_eEis6AnzeigeFormat = static_cast<TEnumEis6AnzeigeFormat>(static_cast<std::int8_t>(LOBYTE(rDatensatz.Param12)));
    m_sText0Sprache1 = rDatensatz.String3;
    m_sText1Sprache1 = rDatensatz.String4;
    m_nAuszuwertendesBit = rDatensatz.Param16;
    m_nVorkommastellen = rDatensatz.Param14;
    m_nNachkommastellen = rDatensatz.Param15;
    // The limits, the texts of language 2 and the alarm settings did not fit the main record and
    // sit in the secondary one. Without that record these members keep the values they had before
    // the call.
    if (const TDatenStruktur* pNeben = GetGeladenenNebenDatensatz(rDatensatz.Next)) {
        m_sMinWert = pNeben->String1;
        m_sMaxWert = pNeben->String2;
        m_sText0Sprache2 = pNeben->String3;
        m_sText1Sprache2 = pNeben->String4;
        m_eAlarmfunktion = LOBYTE(pNeben->Param2);
        // Just the handle is known at this point; DatenAbgleich turns it into a pointer.
        m_nAlarmMeldungHandle = pNeben->Param3;
    }
}

void TKavFktWert::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TKavFktWert::Write");
    // Taken before the base class writes the record, so that ErneuereNebenDatensatz receives the
    // link the record had on entry.
    const int nAltNext = rDatensatz.Next;
    TFunktionBasisKav::Write(rDatensatz);
    DoubleToParams(m_dOffset, rDatensatz.Param8, rDatensatz.Param9);
    DoubleToParams(m_dVerstaerkung, rDatensatz.Param10, rDatensatz.Param11);
    rDatensatz.Param12 = m_eEis6AnzeigeFormat;
    rDatensatz.Param13 = m_eEisTyp;
    rDatensatz.Param14 = m_nVorkommastellen;
    rDatensatz.Param15 = m_nNachkommastellen;
    rDatensatz.Param16 = m_nAuszuwertendesBit;
    DoubleToParams(m_dSchrittweite, rDatensatz.Param17, rDatensatz.Param18);
    rDatensatz.String3 = m_sText0Sprache1;
    rDatensatz.String4 = m_sText1Sprache1;
    // The field layout here must mirror InitFromDB, and WriteGlobalParameter addresses the same
    // String fields; a moved field has to be moved in all three.
    if (TDatenStruktur* pNeben = ErneuereNebenDatensatz(rDatensatz, nAltNext)) {
        pNeben->String1 = m_sMinWert;
        pNeben->String2 = m_sMaxWert;
        pNeben->String3 = m_sText0Sprache2;
        pNeben->String4 = m_sText1Sprache2;
        pNeben->Param2 = static_cast<std::int8_t>(m_eAlarmfunktion);
        pNeben->Param3 = m_nAlarmMeldungHandle;
    }
}

bool TKavFktWert::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TKavFktWert::DatenAbgleich");
    const bool bErgebnis = TFunktionWertBasis::DatenAbgleich(bParameter1, bParameter2);
    // A handle of 0 means that there is no alarm message, and the pointer is then left alone.
    // Otherwise the message is looked up again and given the current format, because its display
    // depends on values that are stored with this function. A message that is not found does not
    // change the result, which comes from the base class alone.
    if (m_nAlarmMeldungHandle > 0) {
        m_pAlarmMeldung = TKavAlarmMeldung::FindeFuerBesitzer(*this, m_nAlarmMeldungHandle);
        if (m_pAlarmMeldung != nullptr)
            m_pAlarmMeldung->SetFormat(TKavAlarmMeldung::eaaGrenzwert, m_eEisTyp, m_sMinWert, m_sMaxWert, m_dOffset,
                                       m_dVerstaerkung);
    }
    return bErgebnis;
}

// --- Grid -------------------------------------------------------------------------------------------

void TKavFktWert::BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                                  int nZeile)
{
    LOGFKT("TKavFktWert::BuildInfoWindow");
    // Derived from type and format during the build, so it has to be reset first; otherwise it
    // would survive a change to another type.
    m_bBitorientiert = false;
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(m_bGlobalParameter ? 3 : 2);

    if (AddRowFunktionsparameter(pGrid, m_eGroupTitleState1, bErsteZeileAnhaengen)) {
        std::list<TComboWert> lstTypen;
        for (const auto& [eTyp, pszText] : std::initializer_list<std::pair<TEnumEISTyp, const char*>>{
                 {eisEis5, "EIS 5 (Value)"},
                 {eisEis6, "EIS 6 (Scaling)"},
                 {eisEis9, "EIS 9 (Float value)"},
                 {eisEis10Signed, "EIS 10 (2 Byte counter signed)"},
                 {eisEis10Unsigned, "EIS 10 (2 Byte counter unsigned)"},
                 {eisEis11Signed, "EIS 11 (4 Byte counter signed)"},
                 {eisEis11Unsigned, "EIS 11 (4 Byte counter unsigned)"},
                 {eisEis14Signed, "EIS 14 (1 Byte counter signed)"},
                 {eisEis14Unsigned, "EIS 14 (1 Byte counter unsigned)"}})
            lstTypen.emplace_back(AnsiString(pszText), eTyp, -1, -1, -1);
        AddRowComboBox(pGrid, "Werttyp", 20, lstTypen, m_eEisTyp, 0, true);

        if (m_eEisTyp == eisEis6) {
            const std::list<TComboWert> lstFormate = {{Ansi("0..100%"), ef0bis100Prozent, -1, -1, -1},
                                                      {Ansi("0..255"), ef0bis255, -1, -1, -1},
                                                      {Ansi("0..360°"), ef0bis360Grad, -1, -1, -1},
                                                      {Ansi("Bitorientiert"), efBitorientiert, -1, -1, -1}};
            AddRowComboBox(pGrid, "Anzeigeformat", 24, lstFormate, m_eEis6AnzeigeFormat, 0, true);
            if (m_eEis6AnzeigeFormat == efBitorientiert) {
                m_bBitorientiert = true;
                // The spin edits take the maximum before the minimum: 7, 0 allows bits 0 to 7,
                // just as 8, 1 further down gives the 1 to 8 integer digits named in the caption.
                AddRowSpinEdit(pGrid, "Auszuwertendes Bit", 29, 7, 0, 1, m_nAuszuwertendesBit, 0, true);
                AddRowEditFeld(pGrid, Ansi("Abbildungstext für '0' (Sprache 1)"), 25, m_sText0Sprache1, 0, true,
                               m_nMaxDisplayBreite);
                AddRowEditFeld(pGrid, Ansi("Abbildungstext für '0' (Sprache 2)"), 27, m_sText0Sprache2, 0, true,
                               m_nMaxDisplayBreite);
                AddRowEditFeld(pGrid, Ansi("Abbildungstext für '1' (Sprache 1)"), 26, m_sText1Sprache1, 0, true,
                               m_nMaxDisplayBreite);
                AddRowEditFeld(pGrid, Ansi("Abbildungstext für '1' (Sprache 2)"), 28, m_sText1Sprache2, 0, true,
                               m_nMaxDisplayBreite);
            }
        } else if (m_eEisTyp == eisEis5 || m_eEisTyp == eisEis9) {
            AddRowEditFeld(pGrid, "Offset", 21, FloatToStr(m_dOffset), 0, true, 0);
            AddRowEditFeld(pGrid, Ansi("Verstärkung"), 22, FloatToStr(m_dVerstaerkung), 0, true, 0);
            AddRowSpinEdit(pGrid, "Vorkommastellen (1..8)", 32, 8, 1, 1, m_nVorkommastellen, 0, true);
            AddRowSpinEdit(pGrid, "Nachkommastellen (0..2)", 33, 2, 0, 1, m_nNachkommastellen, 0, true);
        }

        AddRowSpinEdit(pGrid, Format("X-Position des Wertes (1..%d)", m_nMaxDisplayBreite), 18, m_nMaxDisplayBreite, 1,
                       1, m_nXPositionDesWertes, 0, true);
        // A value shown as a mapped bit text is not offered for editing with the knob.
        if (!m_bBitorientiert && GetParamAnwahlUeberDrehknopfMoeglich())
            AddRowDrehknopf(pGrid, {TComboWert("Editieren", efdEditieren, -1, -1, -1)});
        // The limits and the step width matter for editing with the knob, so they appear when the
        // knob is set to edit.
        if (m_eFktDrueckenDesDrehknopfes == efdEditieren) {
            AddRowEditFeld(pGrid, "Minimalwert", 30, m_sMinWert, 0, true, 0);
            AddRowEditFeld(pGrid, "Maximalwert", 31, m_sMaxWert, 0, true, 0);
            // EIS 6 needs a numeric format to have a step width: 0..100%, 0..255 and 0..360°
            // qualify, the bit display does not. For the other types it is enough that the type is
            // known.
            const bool bSchrittweite =
                m_eEisTyp != eisEis6 ? IsBekannterEisTyp(m_eEisTyp)
                                     : (m_eEis6AnzeigeFormat == ef0bis255 || m_eEis6AnzeigeFormat == ef0bis100Prozent ||
                                        m_eEis6AnzeigeFormat == ef0bis360Grad);
            if (bSchrittweite)
                AddRowEditFeld(pGrid, "Schrittweite", 17, FloatToStr(m_dSchrittweite), 0, true, 0);
        }
    }

    if (m_bBitorientiert)
        return;
    // The second group title follows the first group: it always gets a row of its own.
    AddRowCaption(pGrid, 34, "Alarmmeldung", "", m_eGroupTitleState2, true);
    if (GruppeSichtbar(m_eGroupTitleState2)) {
        AddRowAlarmfunktion(pGrid, 19, CheckAnzahlAlarmMeldungen(), m_eAlarmfunktion, m_pAlarmMeldung, pListView,
                            nSpalte, nZeile);
    }
}

// Handles the four lists that belong to this function. Choosing the entry that is already set
// returns early for type, format and alarm, so nothing is written and no objects are exchanged.
void TKavFktWert::GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktWert::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    const int nRowId = Cell.nRowId;
    // The list must match the cases of the switch below. An id missing here would be sent to the
    // alarm message and its case would never run.
    if (nRowId != 16 && nRowId != 19 && nRowId != 20 && nRowId != 24) {
        if (m_pAlarmMeldung != nullptr)
            m_pAlarmMeldung->GridComboBoxChange(pSender, Cell, nCol, nRow);
        GridHandlerAbschluss(TGridAenderung(), nCol, nRow);
        return;
    }
    int nWert = -1;
    if (!ComboWert(pSender, Cell, nWert))
        return;
    TGridAenderung Aenderung;
    AnsiString sError;
    switch (nRowId) {
    case 16:
        if (!UebernimmDrehknopf(nWert, m_bAnzeigeGeaendert, Aenderung))
            return;
        break;
    case 20:
        if (nWert == m_eEisTyp)
            return;
        // ModifyEisTyp has the host exchange the objects and gives the digits and other values
        // their defaults for the new type. The limits are then derived from that type, and after
        // that the alarm message is updated, since it receives the limits as arguments.
        if (ModifyEisTyp(static_cast<TEnumEISTyp>(nWert))) {
            m_eEisTyp = static_cast<TEnumEISTyp>(nWert);
            GetMinMax(m_sMinWert, m_sMaxWert, false, sError);
            UpdateAlarmMeldung();
            Aenderung.bWrite = true;
            Aenderung.bAbgleich = true;
            Aenderung.bTreeNames = true;
            m_bAnzeigeGeaendert = true;
        }
        // On failure the grid shows the old type again.
        Aenderung.bAnsicht = true;
        break;
    case 24:
        if (nWert == m_eEis6AnzeigeFormat)
            return;
        // A false result covers the user declining to lose the alarm message. Nothing is written
        // then, but the view is refreshed so that the list shows the stored format.
        if (ModifyEis6AnzeigeFormatAndCheckAlarm(static_cast<TEnumEis6AnzeigeFormat>(nWert))) {
            m_eEis6AnzeigeFormat = static_cast<TEnumEis6AnzeigeFormat>(nWert);
            UpdateAlarmMeldung();
            Aenderung.bWrite = true;
            Aenderung.bAbgleich = true;
            m_bAnzeigeGeaendert = true;
        }
        Aenderung.bAnsicht = true;
        break;
    case 19:
        if (nWert == m_eAlarmfunktion)
            return;
        // The second argument has an effect on removal alone; creating a message ignores it. The
        // member is set here because ModifyAlarmfunktion leaves it unchanged.
        if (ModifyAlarmfunktion(static_cast<T_DB_EnumDataBasis::TEnumBool>(nWert), true)) {
            m_eAlarmfunktion = static_cast<std::uint8_t>(nWert);
            Aenderung.bWrite = true;
            Aenderung.bTreeNames = true;
        }
        Aenderung.bAnsicht = true;
        break;
    default:
        break;
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

// Takes over the four mapping texts while they are typed. The switch picks the member, so the
// comparison and the flags are written once for all of them.
void TKavFktWert::GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktWert::GridEditChange");
    if (pSender == nullptr)
        return;
    AnsiString* pText = nullptr;
    switch (Cell.nRowId) {
    case 25: pText = &m_sText0Sprache1; break;
    case 26: pText = &m_sText1Sprache1; break;
    case 27: pText = &m_sText0Sprache2; break;
    case 28: pText = &m_sText1Sprache2; break;
    // A number is incomplete while it is typed: a lone minus sign would be refused at once.
    // GridExitCell therefore checks these rows on leaving the cell.
    case 17:
    case 21:
    case 22:
    case 30:
    case 31:
        return; // taken when the cell is left
    default:
        if (m_pAlarmMeldung != nullptr)
            m_pAlarmMeldung->GridEditChange(pSender, Cell, nCol, nRow);
        GridHandlerAbschluss(TGridAenderung(), nCol, nRow);
        return;
    }
    // The control holds the newest text; the cell's copy is the fallback when the sender is not an
    // edit field.
    const auto* pEdit = dynamic_cast<const TDrawGridSEEdit*>(pSender);
    const AnsiString sNeu = pEdit != nullptr ? pEdit->Text() : Cell.sText;
    TGridAenderung Aenderung;
    if (sNeu != *pText) {
        *pText = sNeu;
        Aenderung.bWrite = true;
        Aenderung.bAndere = true;
        m_bAnzeigeGeaendert = true;
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

// Works like GridEditChange, with an int member chosen by row id. Position and digit counts take
// effect at every step of the control, the bit number on leaving the cell.
void TKavFktWert::GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktWert::GridSpinEditChange");
    if (pSender == nullptr)
        return;
    int* pFeld = nullptr;
    switch (Cell.nRowId) {
    case 18: pFeld = &m_nXPositionDesWertes; break;
    case 32: pFeld = &m_nVorkommastellen; break;
    case 33: pFeld = &m_nNachkommastellen; break;
    case 29:
        return; // taken when the cell is left
    default:
        if (m_pAlarmMeldung != nullptr)
            m_pAlarmMeldung->GridSpinEditChange(pSender, Cell, nCol, nRow);
        GridHandlerAbschluss(TGridAenderung(), nCol, nRow);
        return;
    }
    auto* pSpin = dynamic_cast<TNobSpinEdit*>(pSender);
    const int nWert = pSpin != nullptr ? pSpin->Value() : Cell.nSpinWert;
    TGridAenderung Aenderung;
    if (nWert != *pFeld) {
        *pFeld = nWert;
        Aenderung.bWrite = true;
        Aenderung.bAndere = true;
        m_bAnzeigeGeaendert = true;
    } else if (Cell.nRowId == 18 && pSpin != nullptr) {
        pSpin->SetValue(m_nXPositionDesWertes);
    }
    GridHandlerAbschluss(Aenderung, nCol, nRow);
}

// Takes over the values that the change handlers left alone, checks them, and tells the host once
// about display changes made since the last report. The class name of the control decides the
// branch, then the row id decides the member.
void TKavFktWert::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktWert::GridExitCell");
    if (pSender == nullptr)
        return;
    const AnsiString sKlasse = pSender->ClassName();
    TGridAenderung Aenderung;
    auto Weiter = [&] {
        if (m_pAlarmMeldung != nullptr)
            m_pAlarmMeldung->GridExitCell(pGrid, pSender, Cell, nCol, nRow);
    };

    if (sKlasse == "TDrawGridSEEdit") {
        auto* pEdit = dynamic_cast<TDrawGridSEEdit*>(pSender);
        const AnsiString sText = pEdit != nullptr ? pEdit->Text() : Cell.sText;
        // Offset, gain and step width: a refused text gives the cell the stored number again.
        auto Zahl = [&](double dVorher, bool bOk, bool bAlarm) {
            if (bOk) {
                // Offset and gain are part of the format handed to the alarm message, so it is
                // updated for them. The step width is not, and its caller passes false.
                if (bAlarm)
                    UpdateAlarmMeldung();
                Aenderung.bWrite = true;
                Aenderung.bAndere = true;
                m_bAnzeigeGeaendert = true;
                return;
            }
            // With 1.5 stored and "abc" entered, for example, cell and control both go back to the
            // text for 1.5. Setting just one would leave the grid and its editor showing different
            // texts.
            const AnsiString sVorher = FloatToStr(dVorher);
            Cell.sText = sVorher;
            if (pEdit != nullptr)
                pEdit->SetText(sVorher);
            Aenderung.bAnsicht = true;
        };
        // Minimum and maximum: a refused text was put on the range's bound, which is written too.
        auto Grenze = [&](TEnumWertArt eArt) {
            AnsiString sError;
            // The check stores the limit itself through eArt. The message is updated after that
            // because it receives both limits as texts.
            if (CheckAndSetWert(sText, eArt, true, sError, true)) {
                UpdateAlarmMeldung();
                Aenderung.bAndere = true;
                m_bAnzeigeGeaendert = true;
            } else {
                Aenderung.bAnsicht = true;
            }
            Aenderung.bWrite = true;
        };
        switch (Cell.nRowId) {
        case 21: {
            // Read in a statement of its own: the order in which function arguments are evaluated
            // is not fixed, so reading the member inside the call could already give the new
            // value. The gain and the step width below follow the same pattern.
            const double dVorher = m_dOffset;
            Zahl(dVorher, CheckAndSetOffset(sText), true);
            break;
        }
        case 22: {
            const double dVorher = m_dVerstaerkung;
            Zahl(dVorher, CheckAndSetGain(sText), true);
            break;
        }
        case 17: {
            const double dVorher = m_dSchrittweite;
            Zahl(dVorher, CheckAndSetSchrittweite(sText), false);
            break;
        }
        case 30:
            Grenze(ewMinWert);
            break;
        case 31:
            Grenze(ewMaxWert);
            break;
        default:
            Weiter();
            break;
        }
        // Undo must not bring back a text that was refused or already taken over.
        if (pEdit != nullptr)
            pEdit->ClearUndo();
    } else if (sKlasse == "TDrawGridSEComboBox") {
        // The lists of this function are complete once GridComboBoxChange has run, so leaving one
        // concerns just the alarm message.
        Weiter();
    } else if (sKlasse == "TNobSpinEdit") {
        if (Cell.nRowId == 29) {
            const auto* pSpin = dynamic_cast<const TNobSpinEdit*>(pSender);
            const int nWert = pSpin != nullptr ? pSpin->Value() : Cell.nSpinWert;
            if (nWert != m_nAuszuwertendesBit) {
                m_nAuszuwertendesBit = nWert;
                Aenderung.bWrite = true;
                Aenderung.bAndere = true;
                m_bAnzeigeGeaendert = true;
            }
        } else {
            Weiter();
        }
    }

    // The resources-changed post names the line, not this function.
    const bool bRessourcen = Aenderung.bRessourcen || m_bAnzeigeGeaendert;
    // Cleared so that GridHandlerAbschluss does not report the resources as well; the message
    // below carries the line's data pointer instead.
    Aenderung.bRessourcen = false;
    GridHandlerAbschluss(Aenderung, nCol, nRow);
    if (bRessourcen) {
        PostToHost(WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(GetDataPointerFromHandle(m_nParentHandle)));
        m_bAnzeigeGeaendert = false;
    }
}

void TKavFktWert::GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow)
{
    LOGFKT("TKavFktWert::GridEllipseClick");
    if (pSender == nullptr)
        return;
    if (m_pAlarmMeldung != nullptr)
        m_pAlarmMeldung->GridEllipseClick(pSender, Cell, nCol, nRow);
    GridHandlerAbschluss(TGridAenderung(), nCol, nRow);
}

void TKavFktWert::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TKavFktWert::GridExit");
}

void TKavFktWert::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                                       int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktWert::GridSpinEditOverflow");
}

void TKavFktWert::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                                        int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TKavFktWert::GridSpinEditUnderflow");
}

// Row 15 opens and closes the function parameters, row 34 the alarm group. The view is rebuilt
// just when a state really changed; other titles belong to the alarm message.
void TKavFktWert::GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState)
{
    LOGFKT("TKavFktWert::GridGroupTitleClick");
    bool bGeaendert = false;
    if (Cell.nRowId == 15)
        bGeaendert = ChangeGroupTitleState(m_eGroupTitleState1);
    else if (Cell.nRowId == 34)
        bGeaendert = ChangeGroupTitleState(m_eGroupTitleState2);
    else if (m_pAlarmMeldung != nullptr)
        m_pAlarmMeldung->GridGroupTitleClick(pSender, Cell, nCol, nRow, nState);
    if (bGeaendert)
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
}

// --- Objects ----------------------------------------------------------------------------------------

bool TKavFktWert::CreateObjects()
{
    LOGFKT("TKavFktWert::CreateObjects");
    // Passing the current type as the new one makes ModifyEisTyp request the objects without
    // resetting the values to defaults.
    return ModifyEisTyp(m_eEisTyp);
}

bool TKavFktWert::RestoreObjects()
{
    LOGFKT("TKavFktWert::RestoreObjects");
    // The value object comes first; if it fails, the alarm message is not asked to create its
    // objects. A function without an alarm message is complete after this step.
    if (!CreateObjects())
        return false;
    return m_pAlarmMeldung == nullptr || m_pAlarmMeldung->CreateObjects();
}

// Swaps the value object and line register for those of eNeu in one list of entries sent to the
// host. The members change after the host has accepted, so a false result leaves the function with
// its old type and values.
bool TKavFktWert::ModifyEisTyp(TEnumEISTyp eNeu, bool /*bUnbenutzt*/)
{
    LOGFKT("TKavFktWert::ModifyEisTyp");
    TDataBasis* pZeile = GetZeileFuerObjekte(pszQuelle, "TKavFktWert::ModifyEisTyp", __LINE__);
    if (pZeile == nullptr)
        return false;
    // An unknown type is refused before anything is sent, so the line keeps what it has.
    const TEisObjekt* pNeu = EisObjekt(eNeu);
    if (pNeu == nullptr)
        return false;
    // The current type's object goes when the line has it (a new line has none).
    const TEisObjekt* pAlt = EisObjekt(m_eEisTyp);
    const bool bAltDa =
        pAlt != nullptr &&
        SendToHost(WM_USER_FINDOBJECT, static_cast<WPARAM>(static_cast<std::uint8_t>(pAlt->nIdentifier)),
                   m_nParentHandle) != 0;

    auto Objekt = [&](const TEisObjekt& e, bool bNeu) {
        tagRecModifyE2iData Eintrag =
            ObjektEintrag(pZeile, e.pszFunktionsText, e.eObjektTyp, e.nIdentifier, -10, true, bNeu);
        Eintrag.recObjekt.fAbfrage = true;
        return Eintrag;
    };
    auto Register = [&](const TEisObjekt& e, bool bNeu) {
        return RegisterEintrag(pZeile, AnsiString("Zeilenregister:") + e.pszFunktionsText, e.eRegisterTyp, bNeu);
    };

    // Going from EIS 5 to EIS 6 on a line that has the old object sends four entries: create
    // object 64, remove object 63, create the register of size 1, remove the register of size 4.
    // On a new line the second entry is left out and three remain.
    std::list<tagRecModifyE2iData> lstEintraege;
    lstEintraege.push_back(Objekt(*pNeu, true));
    if (bAltDa)
        lstEintraege.push_back(Objekt(*pAlt, false));
    lstEintraege.push_back(Register(*pNeu, true));
    // The line's register goes every time, whether or not the line still has the old value object:
    // the host removes the register the line holds (by owner and number) before it creates the new
    // one, and drops the removal when there is none. It names the register of the current type, the
    // one the line holds.
    lstEintraege.push_back(Register(pAlt != nullptr ? *pAlt : *pNeu, false));
    if (!SendeEintraege(lstEintraege, this))
        return false;
    // A new type takes its defaults (Init checks against the new type's range, so the type is stored
    // first). The objects of the current type (CreateObjects, RestoreObjects) leave the values as
    // they are: a new function keeps the defaults it was given, a restored one its stored values.
    if (eNeu != m_eEisTyp) {
        m_eEisTyp = eNeu;
        Init(eNeu);
    }
    return true;
}

// Puts the question to the host under code 29 with the line's handle, its data pointer and the new
// type. Any answer other than 0 counts as yes, a missing line as no, and no member is changed.
bool TKavFktWert::CheckChangeEisTyp(TEnumEISTyp eNeu)
{
    LOGFKT("TKavFktWert::CheckChangeEisTyp");
    TDataBasis* pZeile = GetDataPointerFromHandle(m_nParentHandle);
    if (pZeile == nullptr)
        return false;
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = m_nParentHandle;
    Anfrage.bCode = 29;
    Anfrage.pObject = pZeile;
    Anfrage.nValue1 = eNeu;
    return SendeUserDevice(Anfrage) != 0;
}

// --- The alarm message ------------------------------------------------------------------------------

bool TKavFktWert::ModifyAlarmfunktion(T_DB_EnumDataBasis::TEnumBool eWert, bool bAbfrage)
{
    LOGFKT("TKavFktWert::ModifyAlarmfunktion");
    if (eWert == T_DB_EnumDataBasis::ebFalse)
        return TKavAlarmMeldung::EntferneFuerBesitzer(m_pAlarmMeldung, m_nAlarmMeldungHandle, bAbfrage);
    // A request to switch on is already met when a message exists, so no second one is created.
    // Values other than true and false are accepted without effect.
    if (eWert != T_DB_EnumDataBasis::ebTrue || m_pAlarmMeldung != nullptr)
        return true;
    m_pAlarmMeldung = TKavAlarmMeldung::NeuFuerBesitzer(*this, TKavAlarmMeldung::eaaGrenzwert, m_eEisTyp,
                                                        m_sMinWert, m_sMaxWert, m_dOffset, m_dVerstaerkung);
    // This handle goes into the secondary record, and DatenAbgleich finds the message by it after
    // loading. If creation failed it becomes 0, the mark for no message.
    m_nAlarmMeldungHandle = m_pAlarmMeldung != nullptr ? m_pAlarmMeldung->GetHandle() : 0;
    return m_pAlarmMeldung != nullptr;
}

bool TKavFktWert::CheckAnzahlAlarmMeldungen()
{
    LOGFKT("TKavFktWert::CheckAnzahlAlarmMeldungen");
    return AlarmMeldungMoeglich();
}

bool TKavFktWert::DeleteAlarmMeldung()
{
    LOGFKT("TKavFktWert::DeleteAlarmMeldung");
    return TKavAlarmMeldung::LoescheFuerBesitzer(m_pAlarmMeldung, m_nAlarmMeldungHandle);
}

// Has to follow each change of type, EIS 6 format, limits, offset or gain, because the message is
// given these values as arguments. Without a message there is nothing to do, which counts as
// success.
bool TKavFktWert::UpdateAlarmMeldung()
{
    LOGFKT("TKavFktWert::UpdateAlarmMeldung");
    if (m_pAlarmMeldung == nullptr)
        return true;
    // The bit display allows no alarm message, so here it is removed instead of reformatted.
    if (m_eEisTyp == eisEis6 && m_eEis6AnzeigeFormat == efBitorientiert) {
        // The alarm function follows only when the host really deleted the alarm message.
        if (ModifyAlarmfunktion(T_DB_EnumDataBasis::ebFalse, false))
            m_eAlarmfunktion = T_DB_EnumDataBasis::ebFalse;
    } else {
        m_pAlarmMeldung->SetFormat(TKavAlarmMeldung::eaaGrenzwert, m_eEisTyp, m_sMinWert, m_sMaxWert, m_dOffset,
                                   m_dVerstaerkung);
    }
    return true;
}

// The switch to the bit display costs the alarm message, so the user is asked first. Declining, or
// a failed removal, returns before the format is stored, and the old format stays in force.
bool TKavFktWert::ModifyEis6AnzeigeFormatAndCheckAlarm(TEnumEis6AnzeigeFormat eFormat)
{
    LOGFKT("TKavFktWert::ModifyEis6AnzeigeFormatAndCheckAlarm");
    if (m_pAlarmMeldung != nullptr && eFormat == efBitorientiert) {
        const int nAntwort =
            MessageBox(nullptr,
                       Ansi("Die gewählte Einstellung erlaubt keine Alarmmeldung.\nDie vorhandene Alarmmeldung wird "
                            "gelöscht.\n\nFortfahren?"),
                       Ansi("Änderung Anzeigeformat"), MB_YESNO);
        if (nAntwort != IDYES)
            return false;
        // The alarm function follows only when the host really deleted the alarm message.
        if (!ModifyAlarmfunktion(T_DB_EnumDataBasis::ebFalse, false))
            return false;
        m_eAlarmfunktion = T_DB_EnumDataBasis::ebFalse;
    }
    // The range checks of the new format read the format member.
    m_eEis6AnzeigeFormat = eFormat;
    return ModifyEis6AnzeigeFormat(eFormat);
}

// --- Global parameters ------------------------------------------------------------------------------

void TKavFktWert::SetGlobalParameter()
{
    LOGFKT("TKavFktWert::SetGlobalParameter");
    ClearGlobalParameterMap();
    for (const int nId : {21, 22, 32, 33, 30, 31, 17, 29, 25, 26, 27, 28, 16, 18})
        InsertGlobalParameter(nId);
}

// Reports the alarm message as the sole subfunction, or an empty list when there is none.
std::vector<TFunktionBasisKav*> TKavFktWert::GetUnterfunktionen() const
{
    LOGFKT("TKavFktWert::GetUnterfunktionen");
    if (m_pAlarmMeldung == nullptr)
        return {};
    return {m_pAlarmMeldung};
}

// Carries the global parameters over to the record of another function. The result is -9 when
// table, record or children are not available, 0 when the target does not fit, and 4 when a
// function without an alarm message is done; with one, the result of the message's own transfer is
// returned.
int TKavFktWert::WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                                      AnsiString& sMeldung)
{
    LOGFKT("TKavFktWert::WriteGlobalParameter");
    if (pTabelle == nullptr || pDatensatz == nullptr)
        return -9;
    // The values mean something else under another type or EIS 6 format.
    if (static_cast<std::int8_t>(LOBYTE(pDatensatz->Param13)) != m_eEisTyp)
        return 0;
    if (m_eEisTyp == eisEis6 && static_cast<std::int8_t>(LOBYTE(pDatensatz->Param12)) != m_eEis6AnzeigeFormat)
        return 0;
    // Every filtered copy writes its changes back into the table when it is deleted.
    std::unique_ptr<TDatenManager<TDatenStruktur>> pAlarme;
    // A function with an alarm message needs a target line that has one too. This is checked
    // before the first field is written, so an unsuitable target stays unchanged.
    if (m_pAlarmMeldung != nullptr) {
        pAlarme.reset(pTabelle->Filter<int>("Typ", ncKavAlarmMeldung));
        if (TKavAlarmMeldung::DatensatzUnterZeile(pAlarme.get(), pDatensatz->Parent) == nullptr)
            return 0;
    }

    int nLow = 0;
    int nHigh = 0;
    WriteParameter(pDatensatz->Param4, static_cast<int>(m_eFktDrueckenDesDrehknopfes), 16);
    WriteParameter(pDatensatz->Param7, m_nXPositionDesWertes, 18);
    // A double is split once and both halves are written under the same row id, so they belong to
    // one parameter. Writing one half alone would produce a different number.
    DoubleToParams(m_dOffset, nLow, nHigh);
    WriteParameter(pDatensatz->Param8, nLow, 21);
    WriteParameter(pDatensatz->Param9, nHigh, 21);
    DoubleToParams(m_dVerstaerkung, nLow, nHigh);
    WriteParameter(pDatensatz->Param10, nLow, 22);
    WriteParameter(pDatensatz->Param11, nHigh, 22);
    WriteParameter(pDatensatz->Param14, m_nVorkommastellen, 32);
    WriteParameter(pDatensatz->Param15, m_nNachkommastellen, 33);
    DoubleToParams(m_dSchrittweite, nLow, nHigh);
    WriteParameter(pDatensatz->Param17, nLow, 17);
    WriteParameter(pDatensatz->Param18, nHigh, 17);
    WriteParameter(pDatensatz->Param16, m_nAuszuwertendesBit, 29);
    WriteParameter(pDatensatz->String3, m_sText0Sprache1, 25);
    WriteParameter(pDatensatz->String4, m_sText1Sprache1, 26);

    // The limits and the texts of language 2 are in the target's secondary record, which is
    // searched among its children by the Next link.
    std::unique_ptr<TDatenManager<TDatenStruktur>> pKinder = KinderDesZiels(*pTabelle, *pDatensatz);
    if (!pKinder)
        return -9;
    TDatenStruktur* pNeben = ErsterNebenDatensatz(*pKinder, pDatensatz->Next);
    if (pNeben == nullptr)
        return FehlenderNebenDatensatz(*pDatensatz, 1, sMeldung);
    WriteParameter(pNeben->String1, m_sMinWert, 30);
    WriteParameter(pNeben->String2, m_sMaxWert, 31);
    WriteParameter(pNeben->String3, m_sText0Sprache2, 27);
    WriteParameter(pNeben->String4, m_sText1Sprache2, 28);

    if (m_pAlarmMeldung == nullptr)
        return 4;
    // The record belongs to the filtered table in pAlarme, which therefore has to live until the
    // message has written its own parameters into it.
    TDatenStruktur* pAlarm = TKavAlarmMeldung::DatensatzUnterZeile(pAlarme.get(), pDatensatz->Parent);
    return pAlarm != nullptr ? m_pAlarmMeldung->WriteGlobalParameter(pTabelle, pAlarm, sMeldung) : 0;
}

} // namespace NobexKavFkt
