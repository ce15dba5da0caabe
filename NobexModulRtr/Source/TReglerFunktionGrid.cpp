// TReglerFunktion: the property grid of the controller function and its edits.
#include "TReglerFunktion.h"

#include "BasisTexte.h"
#include "NobexLogFkt.h"
#include "ReglerHostAnfragen.h"
#include "RtrTexte.h"
#include "TDrawGridSE.h"

namespace NobexModulRtr {

using NobexBasic::TComboWert;

namespace {

// Row ids of the group titles and the group each one opens (index into the group states).
constexpr int ncRowAllgemein = 56;
constexpr int ncRowRegelkreis1 = 57;
constexpr int ncRowRegelkreis2 = 58;
constexpr int ncRowWeitere = 59;

// Which value of a stage a spin row edits.
enum TEnumStufenFeld
{
    sfBand,
    sfNachstellzeit,
    sfOben,
    sfUnten
};

// Stage index of the spin rows: 0 heating, 1 cooling, 2 additional heating, 3 additional cooling,
// 4 heating circuit 2, 5 cooling circuit 2.
struct TSpinZeile
{
    int nRowId;
    int nText;
    // Used unchecked as an index into m_aStufen, so it must stay within 0..5 and follow the order
    // of the accessors Heizen() to KuehlenRk2().
    int nStufe;
    // Selects the limits in Grenzen and the member in SpinMember; a new field needs a case in both
    // switches.
    TEnumStufenFeld eFeld;
};

// Several rows may edit one value under different texts: rows 5 and 20 both lead to the
// proportional band of stage 0, once as plain heating and once as basic heating. Each row id may
// appear only once, because the search stops at the first match. Row 45 is a spin row too but
// belongs to no stage, so it is handled outside this table.
constexpr TSpinZeile aSpinZeilen[] = {
    {5, rtPropHeizen, 0, sfBand},
    {6, rtNachstellHeizen, 0, sfNachstellzeit},
    {7, rtObereHystHeizen, 0, sfOben},
    {8, rtUntereHystHeizen, 0, sfUnten},
    {11, rtPropKuehlen, 1, sfBand},
    {12, rtNachstellKuehlen, 1, sfNachstellzeit},
    {13, rtObereHystKuehlen, 1, sfOben},
    {14, rtUntereHystKuehlen, 1, sfUnten},
    {20, rtPropGrundheizen, 0, sfBand},
    {21, rtNachstellGrundheizen, 0, sfNachstellzeit},
    {22, rtObereHystGrundheizen, 0, sfOben},
    {23, rtUntereHystGrundheizen, 0, sfUnten},
    {26, rtPropZusatzheizen, 2, sfBand},
    {27, rtNachstellZusatzheizen, 2, sfNachstellzeit},
    {28, rtObereHystZusatzheizen, 2, sfOben},
    {29, rtUntereHystZusatzheizen, 2, sfUnten},
    {48, rtPropGrundkuehlen, 1, sfBand},
    {49, rtNachstellGrundkuehlen, 1, sfNachstellzeit},
    {31, rtObereHystGrundkuehlen, 1, sfOben},
    {32, rtUntereHystGrundkuehlen, 1, sfUnten},
    {51, rtPropZusatzkuehlen, 3, sfBand},
    {52, rtNachstellZusatzkuehlen, 3, sfNachstellzeit},
    {34, rtObereHystZusatzkuehlen, 3, sfOben},
    {35, rtUntereHystZusatzkuehlen, 3, sfUnten},
    {62, rtPropHeizen, 4, sfBand},
    {63, rtNachstellHeizen, 4, sfNachstellzeit},
    {64, rtObereHystHeizen, 4, sfOben},
    {65, rtUntereHystHeizen, 4, sfUnten},
    {68, rtPropKuehlen, 5, sfBand},
    {69, rtNachstellKuehlen, 5, sfNachstellzeit},
    {70, rtObereHystKuehlen, 5, sfOben},
    {71, rtUntereHystKuehlen, 5, sfUnten},
};

// The null result is how callers tell a stage's spin row from every other row, so a row id listed
// here never reaches the switch in ZeileHinzufuegen. The pointer refers to the constant table and
// stays valid.
const TSpinZeile* FindeSpinZeile(int nRowId)
{
    for (const TSpinZeile& Zeile : aSpinZeilen)
        if (Zeile.nRowId == nRowId)
            return &Zeile;
    return nullptr;
}

// Limits of the spin rows of a stage.
void Grenzen(TEnumStufenFeld eFeld, int& nMax, int& nMin)
{
    // The maximum comes first in the parameter list, as in AddRowSpinEdit. The hysteresis ranges
    // lie on either side of zero, 5..127 above and -128..-5 below, so the two limits of a stage
    // cannot cross and stay at least 10 apart; the defaults 5 and -5 are that closest setting.
    // Every range fits into one byte, signed or unsigned.
    switch (eFeld) {
    case sfBand:
        nMax = 127;
        nMin = 10;
        break;
    case sfNachstellzeit:
        nMax = 255;
        nMin = 0;
        break;
    case sfOben:
        nMax = 127;
        nMin = 5;
        break;
    case sfUnten:
        nMax = -5;
        nMin = -128;
        break;
    }
}

// Each pair is a text id and the value behind the entry; the entries keep the order of the call.
// The texts are looked up anew on every call, since nothing is cached between two builds of the
// grid.
std::list<TComboWert> Auswahl(std::initializer_list<std::pair<int, int>> lstTextWert)
{
    std::list<TComboWert> lst;
    for (const auto& [nText, nWert] : lstTextWert)
        lst.emplace_back(GetRtrText(nText), nWert, -1, -1, -1);
    return lst;
}

// The values are codes, not positions: GridComboBoxChange puts the chosen one into the member
// without translation. Renumbering an entry would therefore change the meaning of settings already
// stored.
std::list<TComboWert> ArtenRegelung()
{
    return Auswahl({{rtStetigePiRegelung, 0}, {rtSchaltendePiRegelung, 1}, {rtSchaltende2PunktRegelung, 2}});
}

std::list<TComboWert> ArtenHeizung()
{
    return Auswahl({{rtWarmwasserheizung, 0},
                    {rtFussbodenheizung, 1},
                    {rtElektroheizung, 2},
                    {rtGeblaesekonvektor, 3},
                    {rtSplitUnit, 4},
                    {rtUeberRegelparameter, 5}});
}

// The codes differ from those of the heating kinds although some texts are the same: the fan
// convector is 3 for heating and 1 for cooling, and the entry for free control parameters is 5
// there and 3 here. A kind can only be read together with the knowledge of whether its stage heats
// or cools.
std::list<TComboWert> ArtenKuehlung()
{
    return Auswahl({{rtKuehldecke, 0}, {rtGeblaesekonvektor, 1}, {rtSplitUnit, 2}, {rtUeberRegelparameter, 3}});
}

// Rows of a yes/no choice.
bool IstJaNeinZeile(int nRowId)
{
    // Must name exactly the rows that ZeileHinzufuegen adds through JaNein, because
    // GridComboBoxChange passes the answer to LiesComboWert to have the cell read as a yes/no
    // choice. A new yes/no row has to be entered in both places.
    return nRowId == 15 || nRowId == 17 || nRowId == 46;
}

// The lists name the functions that an edit may have changed. ObjektAenderung needs them only
// after a refusal, to hand them to ObjekteAngleichen; a function left out of its list would not be
// brought back in line with the restored values.
const std::vector<int> lstDonBetriebsmodusUmschaltung = {3050, 3060};
const std::vector<int> lstDonHeizen = {3160, 3200, 3170, 3210};
const std::vector<int> lstDonKuehlen = {3180, 3220, 3190, 3230};
const std::vector<int> lstDonHeizenKuehlen = {3160, 3200, 3170, 3210, 3180, 3220, 3190, 3230};
// A change of the operating mode covers all heating and cooling functions and, in addition, 3150
// and 3090, which rows 17 and 41 otherwise change on their own.
const std::vector<int> lstDonBetriebsart = {3150, 3160, 3200, 3170, 3210, 3180, 3220, 3190, 3230, 3090};

} // namespace

bool TReglerFunktion::GruppeOffen(int nGruppe) const
{
    LOGFKT("TReglerFunktion::GruppeOffen");
    // The index is not checked and must be 0..3. While printing, every group counts as open, so
    // the printout holds the rows of collapsed groups too, and the stored state stays as the user
    // left it.
    const TCell::TEnumGroupTitleState eState = m_aeGruppenStatus[nGruppe];
    return eState == TCell::gtsOffen || eState == TCell::gtsImmerOffen || m_bPrinting;
}

int* TReglerFunktion::SpinMember(int nRowId)
{
    LOGFKT("TReglerFunktion::SpinMember");
    // Row 45 is answered before the table search because its value belongs to the controller and
    // not to a stage.
    if (nRowId == 45)
        return &m_nZyklischesSendenUmschaltung;
    const TSpinZeile* pZeile = FindeSpinZeile(nRowId);
    if (pZeile == nullptr)
        return nullptr;
    // The result points to the live member, so the same lookup serves for showing a value and for
    // storing it. Row 63, for example, finds stage 4 with sfNachstellzeit and yields the reset
    // time of HeizenRk2().
    TStufe& Stufe = m_aStufen[pZeile->nStufe];
    switch (pZeile->eFeld) {
    case sfBand:
        return &Stufe.nProportionalbereich;
    case sfNachstellzeit:
        return &Stufe.nNachstellzeit;
    case sfOben:
        return &Stufe.nObereHysterese;
    case sfUnten:
        return &Stufe.nUntereHysterese;
    }
    return nullptr;
}

void TReglerFunktion::ZeileHinzufuegen(TDrawGridSE* pGrid, int nRowId, bool bAnhaengen)
{
    LOGFKT("TReglerFunktion::ZeileHinzufuegen");
    const auto Combo = [&](int nText, const std::list<TComboWert>& lstWerte, int nWert) {
        AddRowComboBox(pGrid, GetRtrText(nText), nRowId, lstWerte, nWert, 0, bAnhaengen);
    };
    const auto JaNein = [&](int nText, bool bWert) {
        AddRowComboBoxYes(pGrid, GetRtrText(nText), nRowId, bWert ? 1 : 0, 0, bAnhaengen);
    };
    // Stage spin rows are built completely from the table: text, limits and current value.
    // Dereferencing SpinMember is possible here because it searches the same table, so a row found
    // once is found again. All remaining rows go through the switch, where an unknown id adds
    // nothing.
    if (const TSpinZeile* pZeile = FindeSpinZeile(nRowId)) {
        int nMax = 0;
        int nMin = 0;
        Grenzen(pZeile->eFeld, nMax, nMin);
        AddRowSpinEdit(pGrid, GetRtrText(pZeile->nText), nRowId, nMax, nMin, 1, *SpinMember(nRowId), 0, bAnhaengen);
        return;
    }
    switch (nRowId) {
    case 0:
        Combo(rtBetriebsmodusUmschaltung, Auswahl({{rtUeberWertByte, 0}, {rtUeberSchalten4x1Bit, 1}}),
              m_eBetriebsmodusUmschaltung);
        break;
    case 2:
        Combo(rtBetriebsart, Auswahl({{rtHeizen, 0}, {rtKuehlen, 1}, {rtHeizenUndKuehlen, 2}}), m_eReglerBetriebsart);
        break;
    // Edits the same member as row 2 but offers only heating and cooling, the two modes for which
    // BuildInfoWindow draws rows of two circuits.
    case 55:
        Combo(rtBetriebsartRegelkreise, Auswahl({{rtHeizen, 0}, {rtKuehlen, 1}}), m_eReglerBetriebsart);
        break;
    case 3:
        Combo(rtArtHeizregelung, ArtenRegelung(), Heizen().eArtRegelung);
        break;
    case 4:
        Combo(rtArtHeizung, ArtenHeizung(), Heizen().eArt);
        break;
    case 9:
        Combo(rtArtKuehlregelung, ArtenRegelung(), Kuehlen().eArtRegelung);
        break;
    case 10:
        Combo(rtArtKuehlung, ArtenKuehlung(), Kuehlen().eArt);
        break;
    case 15:
        JaNein(rtStellgrGemeinsamesObjekt, m_bStellgrGemObjekt);
        break;
    case 16:
        Combo(rtArtRegelung, ArtenRegelung(), m_eArtRegelungGem);
        break;
    case 17:
        JaNein(rtSperrobjektZusatzstufe, m_bSperrobjektZusatzstufe);
        break;
    case 18:
        Combo(rtArtGrundstufeHeizen, ArtenRegelung(), Heizen().eArtRegelung);
        break;
    case 19:
        Combo(rtArtGrundheizung, ArtenHeizung(), Heizen().eArt);
        break;
    case 24:
        Combo(rtArtZusatzstufeHeizen, ArtenRegelung(), ZusatzHeizen().eArtRegelung);
        break;
    case 25:
        Combo(rtArtZusatzheizung, ArtenHeizung(), ZusatzHeizen().eArt);
        break;
    case 47:
        Combo(rtArtGrundstufeKuehlen, ArtenRegelung(), Kuehlen().eArtRegelung);
        break;
    case 30:
        Combo(rtArtGrundkuehlung, ArtenKuehlung(), Kuehlen().eArt);
        break;
    case 50:
        Combo(rtArtZusatzstufeKuehlen, ArtenRegelung(), ZusatzKuehlen().eArtRegelung);
        break;
    case 33:
        Combo(rtArtZusatzkuehlung, ArtenKuehlung(), ZusatzKuehlen().eArt);
        break;
    // The same member as row 16 under another text: row 16 appears in the plain heating and
    // cooling mode, row 53 where there are additional stages and the common control type applies
    // to the basic stage only.
    case 53:
        Combo(rtArtRegelungGrundstufe, ArtenRegelung(), m_eArtRegelungGem);
        break;
    case 54:
        Combo(rtArtRegelungZusatzstufe, ArtenRegelung(), m_eArtRegelungZusatzstufeGem);
        break;
    case 60:
        Combo(rtArtHeizregelung, ArtenRegelung(), HeizenRk2().eArtRegelung);
        break;
    case 61:
        Combo(rtArtHeizung, ArtenHeizung(), HeizenRk2().eArt);
        break;
    case 66:
        Combo(rtArtKuehlregelung, ArtenRegelung(), KuehlenRk2().eArtRegelung);
        break;
    case 67:
        Combo(rtArtKuehlung, ArtenKuehlung(), KuehlenRk2().eArt);
        break;
    case 38:
        Combo(rtReglerAbschalten, Auswahl({{rtSperrbarNein, 0}, {rtSperrbarUeberBus, 1}}), m_eReglerAbschalten);
        break;
    case 41:
        Combo(rtUmschaltenHeizenKuehlen, Auswahl({{rtAutomatisch, 0}, {rtUeberObjekt, 1}}),
              m_eHeizenKuehlenUmschaltung);
        break;
    case 44:
        Combo(rtAutoSendenUmschaltung, Auswahl({{rtBeimAendernBetriebsart, 0}, {rtBeimAendernAusgangsgroesse, 1}}),
              m_eAutoSendUmschaltung);
        break;
    case 45:
        AddRowSpinEdit(pGrid, GetRtrText(rtZyklSendenUmschaltung), nRowId, 255, 0, 1, m_nZyklischesSendenUmschaltung,
                       0, bAnhaengen);
        break;
    case 43:
        Combo(rtBetriebsartNachReset, Auswahl({{rtHeizen, 0}, {rtKuehlen, 1}, {rtBetriebsartVorReset, 2}}),
              m_eBetriebsartHeizenKuehlenReset);
        break;
    case 46:
        JaNein(rtVentilschutz, m_bVentilschutz);
        break;
    default:
        break;
    }
}

void TReglerFunktion::StufenZeilen(TDrawGridSE* pGrid, const TStufe& Stufe, std::int8_t eArtRegelung,
                                   int nArtRegelungRow, int nArtRow, int nBandRow, int nNachstellRow, int nObenRow,
                                   int nUntenRow, bool bHeizen)
{
    LOGFKT("TReglerFunktion::StufenZeilen");
    // The control type comes as its own parameter and is not read from the stage, because with a
    // common heating and cooling object the shared type decides the layout while the kind still
    // comes from the stage. In that case the caller passes -1 here, since the shared row stands
    // above both stages.
    if (nArtRegelungRow >= 0)
        ZeileHinzufuegen(pGrid, nArtRegelungRow, true);
    if (eArtRegelung != earZweiPunkt) {
        ZeileHinzufuegen(pGrid, nArtRow, true);
        // The kinds of heating and cooling are separate enumerations with different codes for free
        // parameters, so bHeizen must match the stage. For any other kind the band and reset time
        // come from the preset and stay hidden. Plain heating with rows 3 to 8 thus shows 3, 4 for
        // hot water, 3, 4, 5, 6 for free parameters and 3, 7, 8 for two-point control.
        const int nRegelparameter = bHeizen ? static_cast<int>(eahRegelparameter) : static_cast<int>(eakRegelparameter);
        if (Stufe.eArt == nRegelparameter) {
            ZeileHinzufuegen(pGrid, nBandRow, true);
            ZeileHinzufuegen(pGrid, nNachstellRow, true);
        }
        return;
    }
    // Reached only with two-point control, where kind, band and reset time are not shown. A -1
    // leaves out the limit that the mixed heating and cooling layouts do not offer.
    if (nObenRow >= 0)
        ZeileHinzufuegen(pGrid, nObenRow, true);
    if (nUntenRow >= 0)
        ZeileHinzufuegen(pGrid, nUntenRow, true);
}

void TReglerFunktion::BuildInfoWindow(TDrawGridSE* pGrid, TListView* /*pListView*/, bool bErsteZeileAnhaengen,
                                      int nSpalte, int nZeile)
{
    LOGFKT("TReglerFunktion::BuildInfoWindow");
    if (pGrid == nullptr)
        return;
    pGrid->SetColCount(2);
    // Without full access the first group shows only row 0; operating mode, circuits and stages
    // are left out. The group of further settings does not depend on it.
    const bool bVollzugriff = GetAccessMode();
    // The handlers are assigned anew on every build and hold a plain pointer to this controller,
    // so the grid may call them only as long as the object lives.
    pGrid->OnComboChange = [this](TObject* p, TCell& c, int s, int z) { GridComboBoxChange(p, c, s, z); };
    pGrid->OnEditChange = [this](TObject* p, TCell& c, int s, int z) { GridEditChange(p, c, s, z); };
    pGrid->OnSpinChange = [this](TObject* p, TCell& c, int s, int z) { GridSpinEditChange(p, c, s, z); };
    pGrid->OnEllipsisClick = [this](TObject* p, TCell& c, int s, int z) { GridEllipseClick(p, c, s, z); };
    pGrid->OnExitCell = [this](TDrawGridSE* g, TObject* p, TCell& c, int s, int z) { GridExitCell(g, p, c, s, z); };
    pGrid->OnExit = [this](TDrawGridSE* g, TObject* p, TCell& c, int s, int z) { GridExit(g, p, c, s, z); };
    pGrid->OnSpinOverflow = [this](TDrawGridSE* g, TObject* p, TCell& c, int s, int z, double d) {
        GridSpinEditOverflow(g, p, c, s, z, d);
    };
    pGrid->OnSpinUnderflow = [this](TDrawGridSE* g, TObject* p, TCell& c, int s, int z, double d) {
        GridSpinEditUnderflow(g, p, c, s, z, d);
    };
    pGrid->OnGroupTitleClick = [this](TObject* p, TCell& c, int s, int z, int n) {
        GridGroupTitleClick(p, c, s, z, n);
    };

    const auto Zeile = [&](int nRowId) { ZeileHinzufuegen(pGrid, nRowId, true); };
    const bool bZwei = m_eRegelkreise == erkZweiRegelkreise;
    const int m = m_eReglerBetriebsart;

    // Only this first row passes on the caller's choice whether to append; every row after it is
    // appended. The captions are added even when their group is closed, because the click on the
    // title is what opens it again.
    AddRowCaption(pGrid, ncRowAllgemein, GetRtrText(rtAllgemein), "", m_aeGruppenStatus[0], bErsteZeileAnhaengen);
    if (GruppeOffen(0)) {
        Zeile(0);
        if (bVollzugriff && !bZwei) {
            Zeile(2);
            switch (m) {
            case erbHeizen:
                StufenZeilen(pGrid, Heizen(), Heizen().eArtRegelung, 3, 4, 5, 6, 7, 8, true);
                break;
            case erbKuehlen:
                StufenZeilen(pGrid, Kuehlen(), Kuehlen().eArtRegelung, 9, 10, 11, 12, 13, 14, false);
                break;
            case erbHeizenKuehlen:
                // In the mixed two-point layouts only the lower heating and the upper cooling limit show.
                Zeile(15);
                if (!m_bStellgrGemObjekt) {
                    StufenZeilen(pGrid, Heizen(), Heizen().eArtRegelung, 3, 4, 5, 6, -1, 8, true);
                    StufenZeilen(pGrid, Kuehlen(), Kuehlen().eArtRegelung, 9, 10, 11, 12, 13, -1, false);
                } else {
                    // Row 16 sets the control type for both stages, so it is passed in place of
                    // the stage's own type and the rows 3 and 9 are dropped. With two-point
                    // control the rows after the operating mode are 15, 16, 8 and 13.
                    Zeile(16);
                    StufenZeilen(pGrid, Heizen(), m_eArtRegelungGem, -1, 4, 5, 6, -1, 8, true);
                    StufenZeilen(pGrid, Kuehlen(), m_eArtRegelungGem, -1, 10, 11, 12, 13, -1, false);
                }
                break;
            case erbGrundZusatzHeizen:
                Zeile(17);
                StufenZeilen(pGrid, Heizen(), Heizen().eArtRegelung, 18, 19, 20, 21, 22, 23, true);
                StufenZeilen(pGrid, ZusatzHeizen(), ZusatzHeizen().eArtRegelung, 24, 25, 26, 27, 28, 29, true);
                break;
            case erbGrundZusatzKuehlen:
                Zeile(17);
                StufenZeilen(pGrid, Kuehlen(), Kuehlen().eArtRegelung, 47, 30, 48, 49, 31, 32, false);
                StufenZeilen(pGrid, ZusatzKuehlen(), ZusatzKuehlen().eArtRegelung, 50, 33, 51, 52, 34, 35, false);
                break;
            case erbGrundZusatzHeizenKuehlen:
                Zeile(17);
                Zeile(15);
                if (!m_bStellgrGemObjekt) {
                    StufenZeilen(pGrid, Heizen(), Heizen().eArtRegelung, 18, 19, 20, 21, -1, 23, true);
                    StufenZeilen(pGrid, ZusatzHeizen(), ZusatzHeizen().eArtRegelung, 24, 25, 26, 27, -1, 29, true);
                    StufenZeilen(pGrid, Kuehlen(), Kuehlen().eArtRegelung, 47, 30, 48, 49, 31, -1, false);
                    StufenZeilen(pGrid, ZusatzKuehlen(), ZusatzKuehlen().eArtRegelung, 50, 33, 51, 52, 34, -1,
                                 false);
                } else {
                    // Each shared control type stands directly above the two stages it governs:
                    // row 53 above basic heating and cooling, row 54 above the additional stages.
                    // The stages are therefore grouped by level here, while the branch with
                    // separate objects groups them by heating and cooling.
                    Zeile(53);
                    StufenZeilen(pGrid, Heizen(), m_eArtRegelungGem, -1, 19, 20, 21, -1, 23, true);
                    StufenZeilen(pGrid, Kuehlen(), m_eArtRegelungGem, -1, 30, 48, 49, 31, -1, false);
                    Zeile(54);
                    StufenZeilen(pGrid, ZusatzHeizen(), m_eArtRegelungZusatzstufeGem, -1, 25, 26, 27, -1, 29, true);
                    StufenZeilen(pGrid, ZusatzKuehlen(), m_eArtRegelungZusatzstufeGem, -1, 33, 51, 52, 34, -1,
                                 false);
                }
                break;
            default:
                break;
            }
        } else if (bVollzugriff) {
            // Row 55 takes the place of row 2 when there are two circuits. Each circuit gets a
            // title of its own below it, and both follow the same operating mode; in a mode other
            // than heating or cooling only row 55 itself is shown.
            Zeile(55);
            if (m == erbHeizen || m == erbKuehlen) {
                const bool bHeizen = m == erbHeizen;
                AddRowCaption(pGrid, ncRowRegelkreis1, GetRtrText(rtRegelkreis1), "", m_aeGruppenStatus[1], true);
                if (GruppeOffen(1)) {
                    if (bHeizen)
                        StufenZeilen(pGrid, Heizen(), Heizen().eArtRegelung, 3, 4, 5, 6, 7, 8, true);
                    else
                        StufenZeilen(pGrid, Kuehlen(), Kuehlen().eArtRegelung, 9, 10, 11, 12, 13, 14, false);
                }
                AddRowCaption(pGrid, ncRowRegelkreis2, GetRtrText(rtRegelkreis2), "", m_aeGruppenStatus[2], true);
                if (GruppeOffen(2)) {
                    if (bHeizen)
                        StufenZeilen(pGrid, HeizenRk2(), HeizenRk2().eArtRegelung, 60, 61, 62, 63, 64, 65, true);
                    else
                        StufenZeilen(pGrid, KuehlenRk2(), KuehlenRk2().eArtRegelung, 66, 67, 68, 69, 70, 71, false);
                }
            }
        }
    }

    AddRowCaption(pGrid, ncRowWeitere, GetRtrText(rtWeitereEinstellungen), "", m_aeGruppenStatus[3], true);
    if (GruppeOffen(3)) {
        Zeile(38);
        // Changing over between heating and cooling only has a meaning when one circuit does both.
        // Automatic changeover brings the rows for sending the state, changeover through an object
        // brings the row for the state after a reset.
        if (!bZwei && (m == erbHeizenKuehlen || m == erbGrundZusatzHeizenKuehlen)) {
            Zeile(41);
            if (m_eHeizenKuehlenUmschaltung == ehkuAutomatisch) {
                Zeile(44);
                Zeile(45);
            } else if (m_eHeizenKuehlenUmschaltung == ehkuUeberObjekt) {
                Zeile(43);
            }
        }
        Zeile(46);
    }

    // After a rebuild the caller can have a cell made active again. The request goes out as soon
    // as one of the two coordinates is not negative; -1 for both leaves it out.
    if (nSpalte >= 0 || nZeile >= 0)
        PostToHost(NobexBasic::WM_USER_SETACTIVECELL, static_cast<WPARAM>(nSpalte), nZeile);
}

// --- Edits ------------------------------------------------------------------------------------------

void TReglerFunktion::SetzeVoreinstellungHeizen(TStufe& Stufe) const
{
    LOGFKT("TReglerFunktion::SetzeVoreinstellungHeizen");
    // Replaces band and reset time without asking; the hysteresis limits stay. Going from floor
    // heating (50, 240) to electric heating gives 40 and 100, and a further change to free
    // parameters keeps these two numbers as the starting point for the user's own entries.
    switch (Stufe.eArt) {
    case eahWarmwasser:
        Stufe.nProportionalbereich = 50;
        Stufe.nNachstellzeit = 150;
        break;
    case eahFussboden:
        Stufe.nProportionalbereich = 50;
        Stufe.nNachstellzeit = 240;
        break;
    case eahElektro:
        Stufe.nProportionalbereich = 40;
        Stufe.nNachstellzeit = 100;
        break;
    case eahGeblaesekonvektor:
    case eahSplitUnit:
        Stufe.nProportionalbereich = 40;
        Stufe.nNachstellzeit = 90;
        break;
    default:
        break; // "Über Regelparameter": entered values stay
    }
}

void TReglerFunktion::SetzeVoreinstellungKuehlen(TStufe& Stufe) const
{
    LOGFKT("TReglerFunktion::SetzeVoreinstellungKuehlen");
    // Needs a stage whose kind is a cooling code. As with heating, the kind for free parameters
    // falls into the default branch and leaves band and reset time as they are.
    switch (Stufe.eArt) {
    case eakKuehldecke:
        Stufe.nProportionalbereich = 50;
        Stufe.nNachstellzeit = 240;
        break;
    case eakGeblaesekonvektor:
    case eakSplitUnit:
        Stufe.nProportionalbereich = 40;
        Stufe.nNachstellzeit = 90;
        break;
    default:
        break;
    }
}

void TReglerFunktion::ObjektAenderung(const std::function<bool(TModifyListe*)>& fnVorbereiten,
                                      const std::function<bool()>& fnAendern,
                                      const std::function<void()>& fnZuruecknehmen,
                                      const std::function<void()>& fnErfolg, const std::vector<int>& lstDon,
                                      int nSpalte, int nZeile)
{
    LOGFKT("TReglerFunktion::ObjektAenderung");
    TModifyListe lstListe;
    // The caller has already put the new value into the members, because the preparation works out
    // the variants from the current values. If the preparation fails, the host is not asked at
    // all, and if the check fails, no object is touched.
    bool bOk = fnVorbereiten(&lstListe) && CallDONRessourcenCheck(this, lstListe);
    // Taken before the change so that a refusal can be told apart: if the preparation or the
    // resource check already failed, the count is the same afterwards and there is nothing to
    // bring back in line. If, say, the third of four requests fails, the count has risen and the
    // objects need another pass.
    const int nAnfragenVorher = m_nObjektAnfragen;
    if (bOk)
        bOk = fnAendern();
    if (bOk) {
        // The follow-up must run before the record is written, since it sets further members that
        // belong to the same edit and have to reach the record with it.
        if (fnErfolg)
            fnErfolg();
        SchreibeEigenenDatensatz();
        PostToHost(NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nSpalte), nZeile);
    } else {
        // The old values must be back before ObjekteAngleichen runs, because it derives the
        // variants from the members; in the other order it would confirm the refused setting.
        // Nothing is written to the record on this path.
        fnZuruecknehmen();
        // The steps before the failure may have changed objects: they follow the old values again.
        if (m_nObjektAnfragen != nAnfragenVorher)
            ObjekteAngleichen(lstDon);
    }
    // Sent after success and refusal alike: a success may add or remove rows, and after a refusal
    // the combo box still shows the rejected choice until the view is built again.
    PostToHost(NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
}

void TReglerFunktion::GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile)
{
    LOGFKT("TReglerFunktion::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    const int nRowId = Cell.nRowId;
    int nWert = 0;
    // When no value can be read from the control, the edit ends here with all members untouched.
    if (!LiesComboWert(pSender, IstJaNeinZeile(nRowId), nWert))
        return;
    const auto eNeu = static_cast<std::int8_t>(nWert);
    const bool bNeu = nWert != 0;

    // A code row with objects: new code, then the guarded change of the row.
    const auto CodeMitObjekten = [&](std::int8_t& rMember, auto fnVorbereiten, auto fnAendern,
                                     const std::vector<int>& lstDon, std::function<void()> fnErfolg = {}) {
        // Choosing the same entry again ends here, without a resource check, a question to the
        // user or a write.
        if (rMember == eNeu)
            return;
        const std::int8_t eAlt = rMember;
        rMember = eNeu;
        // The actions run before ObjektAenderung returns, so holding the member by reference is
        // sufficient, while the old value is copied. The arguments false and true mean that the
        // functions get the variants of the new value instead of being deleted, and that the host
        // asks about group-address links first.
        ObjektAenderung(
            [this, fnVorbereiten](TModifyListe* p) { return (this->*fnVorbereiten)(p, false); },
            [this, fnAendern] { return (this->*fnAendern)(false, true); }, [&rMember, eAlt] { rMember = eAlt; },
            fnErfolg, lstDon, nSpalte, nZeile);
    };
    // A kind row: new kind and its preset.
    const auto Voreinstellung = [&](TStufe& Stufe, bool bHeizen) {
        if (Stufe.eArt == eNeu)
            return;
        // The kind must be set before the preset is applied, because the preset functions choose
        // by it. No objects are requested here, so the record is written at once; the view is
        // rebuilt since the band and reset time rows come and go with the kind.
        Stufe.eArt = eNeu;
        if (bHeizen)
            SetzeVoreinstellungHeizen(Stufe);
        else
            SetzeVoreinstellungKuehlen(Stufe);
        SchreibeEigenenDatensatz();
        PostToHost(NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
    };
    const auto Einfach = [&](auto& rMember, auto neu) {
        // For the settings of rows 43, 44 and 46, on which no other row of the grid depends. That
        // is why only WM_USER_AKTUALISIEREANDERE is posted and the controller's own view is not
        // rebuilt.
        if (rMember == neu)
            return;
        rMember = neu;
        SchreibeEigenenDatensatz();
        PostToHost(NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
    };

    switch (nRowId) {
    case 0:
        CodeMitObjekten(m_eBetriebsmodusUmschaltung, &TReglerFunktion::PrepareResCheckBetriebsmodusUmschaltungObjekte,
                        &TReglerFunktion::ModifyBetriebsmodusUmschaltungObjekte, lstDonBetriebsmodusUmschaltung);
        break;
    case 2:
    case 55: {
        if (m_eReglerBetriebsart == eNeu)
            return;
        // Kept separately because the set saved by SaveValuesBetriebsart has no field for the
        // operating mode itself.
        const std::int8_t eAlt = m_eReglerBetriebsart;
        // The order of these three steps matters: the defaults are chosen by the mode the object
        // now holds, so the new mode comes first, and the values must be saved before the defaults
        // overwrite them. After a success the defaults stay in place; the earlier entries come
        // back only when the change is refused.
        m_eReglerBetriebsart = eNeu;
        SaveValuesBetriebsart();
        SetDefaultValuesBetriebsart();
        ObjektAenderung([this](TModifyListe* p) { return PrepareResCheckReglerBetriebsartObjekte(p, false); },
                        [this] { return ModifyReglerBetriebsart(true); },
                        [this, eAlt] {
                            m_eReglerBetriebsart = eAlt;
                            RestoreValuesBetriebsart();
                        },
                        {}, lstDonBetriebsart, nSpalte, nZeile);
        break;
    }
    case 3:
    case 18:
        CodeMitObjekten(Heizen().eArtRegelung, &TReglerFunktion::PrepareResCheckArtHeizregelungObjekte,
                        &TReglerFunktion::ModifyArtHeizregelungObjekte, lstDonHeizen);
        break;
    case 9:
    case 47:
        CodeMitObjekten(Kuehlen().eArtRegelung, &TReglerFunktion::PrepareResCheckArtKuehlregelungObjekte,
                        &TReglerFunktion::ModifyArtKuehlregelungObjekte, lstDonKuehlen);
        break;
    case 15: {
        if (m_bStellgrGemObjekt == bNeu)
            return;
        // Since an unchanged choice has already returned, the previous value is certain to be the
        // opposite of bNeu, and the undo step needs no copy of it.
        m_bStellgrGemObjekt = bNeu;
        ObjektAenderung(
            [this](TModifyListe* p) { return PrepareResCheckStellgrHeizenKuehlenGemObjektObjekte(p, false); },
            [this] { return ModifyStellgrHeizenKuehlenGemObjekt(true); },
            [this, bNeu] { m_bStellgrGemObjekt = !bNeu; }, {}, lstDonHeizenKuehlen, nSpalte, nZeile);
        break;
    }
    case 16:
    case 53:
        CodeMitObjekten(m_eArtRegelungGem, &TReglerFunktion::PrepareResCheckArtRegelungObjekte,
                        &TReglerFunktion::ModifyArtRegelungObjekte, lstDonHeizen, [this] {
                            // The shared control type lives only in memory; copying it into both
                            // basic stages is what carries it into the record. This happens only
                            // after success, so a refused edit leaves the stages' own types as
                            // they were and only the shared member has to be put back.
                            Heizen().eArtRegelung = m_eArtRegelungGem;
                            Kuehlen().eArtRegelung = m_eArtRegelungGem;
                        });
        break;
    case 17: {
        if (m_bSperrobjektZusatzstufe == bNeu)
            return;
        m_bSperrobjektZusatzstufe = bNeu;
        ObjektAenderung([this](TModifyListe* p) { return PrepareResCheckSperrobjektZusatzstufeObjekte(p, false); },
                        [this] { return ModifySperrobjektZusatzstufe(false, true); },
                        [this, bNeu] { m_bSperrobjektZusatzstufe = !bNeu; }, {}, {3150}, nSpalte, nZeile);
        break;
    }
    case 24:
        CodeMitObjekten(ZusatzHeizen().eArtRegelung, &TReglerFunktion::PrepareResCheckArtZusatzstufeHeizenObjekte,
                        &TReglerFunktion::ModifyArtZusatzstufeHeizenObjekte, lstDonHeizen);
        break;
    case 50:
        CodeMitObjekten(ZusatzKuehlen().eArtRegelung, &TReglerFunktion::PrepareResCheckArtZusatzstufeKuehlenObjekte,
                        &TReglerFunktion::ModifyArtZusatzstufeKuehlenObjekte, lstDonKuehlen);
        break;
    case 54:
        CodeMitObjekten(m_eArtRegelungZusatzstufeGem, &TReglerFunktion::PrepareResCheckArtRegelungZusatzstufeObjekte,
                        &TReglerFunktion::ModifyArtRegelungZusatzstufeObjekte, lstDonHeizen, [this] {
                            // The same transfer for the additional stages, which have their own
                            // shared type and may differ from the basic stages: row 53 can be set
                            // to continuous control while row 54 is set to two-point control.
                            ZusatzHeizen().eArtRegelung = m_eArtRegelungZusatzstufeGem;
                            ZusatzKuehlen().eArtRegelung = m_eArtRegelungZusatzstufeGem;
                        });
        break;
    case 60:
        CodeMitObjekten(HeizenRk2().eArtRegelung, &TReglerFunktion::PrepareResCheckArtHeizregelungRk2Objekte,
                        &TReglerFunktion::ModifyArtHeizregelungRk2Objekte, lstDonHeizen);
        break;
    case 66:
        CodeMitObjekten(KuehlenRk2().eArtRegelung, &TReglerFunktion::PrepareResCheckArtKuehlregelungRk2Objekte,
                        &TReglerFunktion::ModifyArtKuehlregelungRk2Objekte, lstDonKuehlen);
        break;
    case 38:
        CodeMitObjekten(m_eReglerAbschalten, &TReglerFunktion::PrepareResCheckReglerSperrObjekte,
                        &TReglerFunktion::ModifyReglerSperrObjekte, {3140});
        break;
    case 41:
        CodeMitObjekten(m_eHeizenKuehlenUmschaltung, &TReglerFunktion::PrepareResCheckHeizenKuehlenUmschaltungObjekte,
                        &TReglerFunktion::ModifyHeizenKuehlenUmschaltungObjekte, {3090}, [this] {
                            // Row 43 is hidden with automatic changeover, so its value goes back
                            // to heating and no choice that the user can no longer see stays in
                            // the record.
                            if (m_eHeizenKuehlenUmschaltung == ehkuAutomatisch)
                                m_eBetriebsartHeizenKuehlenReset = ehkrHeizen;
                        });
        break;
    case 4:
    case 19:
        Voreinstellung(Heizen(), true);
        break;
    case 61:
        Voreinstellung(HeizenRk2(), true);
        break;
    case 25:
        Voreinstellung(ZusatzHeizen(), true);
        break;
    case 10:
    case 30:
        Voreinstellung(Kuehlen(), false);
        break;
    case 67:
        Voreinstellung(KuehlenRk2(), false);
        break;
    case 33:
        Voreinstellung(ZusatzKuehlen(), false);
        break;
    case 43:
        Einfach(m_eBetriebsartHeizenKuehlenReset, eNeu);
        break;
    case 44:
        Einfach(m_eAutoSendUmschaltung, eNeu);
        break;
    case 46:
        Einfach(m_bVentilschutz, bNeu);
        break;
    default:
        break;
    }
}

void TReglerFunktion::GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int /*nSpalte*/,
                                   int /*nZeile*/)
{
    LOGFKT("TReglerFunktion::GridExitCell");
    int nWert = 0;
    // Also ends the call for cells that deliver no spin value, because leaving a cell is reported
    // for other kinds of rows too.
    if (pGrid == nullptr || !LiesSpinWert(pSender, nWert))
        return;
    int* pMember = SpinMember(Cell.nRowId);
    // Moving through the rows without changing anything must not cause a write, so an equal value
    // ends here. Otherwise the number is stored directly, without a resource check or a request
    // for objects: changing row 7 from 5 to 12 sets the upper hysteresis limit of stage 0 to 12.
    // The permitted range is the one given to the grid when the row was added.
    if (pMember == nullptr || *pMember == nWert)
        return;
    *pMember = nWert;
    SchreibeEigenenDatensatz();
    PostToHost(NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
}

void TReglerFunktion::GridGroupTitleClick(TObject* /*pSender*/, TCell& Cell, int nSpalte, int nZeile, int /*nState*/)
{
    LOGFKT("TReglerFunktion::GridGroupTitleClick");
    // The grid reports one click twice; every other call acts, starting with the first.
    const bool bHandeln = m_nGroupTitleToggle == 0;
    // One toggle serves all four titles: the first report finds 0, acts and leaves 1, the second
    // finds 1, puts it back to 0 and returns. This relies on the two reports of a click always
    // arriving as a pair.
    m_nGroupTitleToggle = bHandeln ? 1 : 0;
    if (!bHandeln)
        return;
    // The numbers match the indexes that BuildInfoWindow uses for the captions and for
    // GruppeOffen. Any other row leaves through the default branch, so -1 is never used as an
    // index.
    int nGruppe = -1;
    switch (Cell.nRowId) {
    case ncRowAllgemein:
        nGruppe = 0;
        break;
    case ncRowRegelkreis1:
        nGruppe = 1;
        break;
    case ncRowRegelkreis2:
        nGruppe = 2;
        break;
    case ncRowWeitere:
        nGruppe = 3;
        break;
    default:
        return;
    }
    // The state belongs to the editor only, so no record is written. The view has to be rebuilt
    // because the rows of a closed group are not added at all.
    if (ChangeGroupTitleState(m_aeGruppenStatus[nGruppe]))
        PostToHost(NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
}

void TReglerFunktion::GridEditChange(TObject*, TCell&, int, int)
{
    LOGFKT("TReglerFunktion::GridEditChange");
}

void TReglerFunktion::GridEllipseClick(TObject*, TCell&, int, int)
{
    LOGFKT("TReglerFunktion::GridEllipseClick");
}

void TReglerFunktion::GridExit(TDrawGridSE*, TObject*, TCell&, int, int)
{
    LOGFKT("TReglerFunktion::GridExit");
}

void TReglerFunktion::GridSpinEditChange(TObject*, TCell&, int, int)
{
    // The single steps of a spin field are not taken over; the value is stored once, in
    // GridExitCell, when the cell is left. This avoids a write for every step.
    LOGFKT("TReglerFunktion::GridSpinEditChange");
}

void TReglerFunktion::GridSpinEditOverflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TReglerFunktion::GridSpinEditOverflow");
}

void TReglerFunktion::GridSpinEditUnderflow(TDrawGridSE*, TObject*, TCell&, int, int, double)
{
    LOGFKT("TReglerFunktion::GridSpinEditUnderflow");
}

} // namespace NobexModulRtr
