/*
 * Rebuilds a temperature controller's main record 6342 and its three side records from the
 * controller's data block, and requests the objects that belong to them. RecoParameter creates and
 * presets the four records, then reads the circuit flag and the mode, which decide the control
 * stages to rebuild. A stage is a constant table row, so heating, cooling, the additional stages
 * and the second circuit share the same reading methods. The records in m_apR are the shared
 * state: Param4 and Param15 of the first one steer later decisions here and in the set points, so
 * they must be filled first. A false result stops the run at that point.
 */
#include "TRecoReglerFunktion.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"
#include "TRecoReglerFunktionalitaet.h"
#include "TRecoReglerSollwerte.h"
#include "TRecoReglerStellgroessenStatusAusgabe.h"

namespace NobexKavReco {

namespace {

constexpr const char* sSperren = "Sperrfunktion, EIS 1";
constexpr const char* sStetig = "Stetige Stellgroesse, EIS 6";
constexpr const char* sPwm1 = "PWM Stellgroesse, EIS 1";
constexpr const char* sPwm6 = "PWM Stellgroesse, EIS 6";
constexpr const char* sSchaltend = "Schaltende Stellgroesse, EIS 1";

// The kind offsets of circuit 1's objects: continuous, PWM switching, PWM value, switching.
struct TOffsets
{
    // An offset kS of 0 doubles as the mark that the mode chose no kind, so real sets must keep kS
    // above 0.
    int kS, kP, kE, kW;
};

} // namespace

// A field is (record index, pointer to member).
struct TRecoReglerFunktion::TStufe
{
    // Index into m_apR. The fields of one stage may lie in different records: aHeizen has its
    // control type in record 0 but its band in record 1, so each group of fields carries its own
    // index.
    int nArtSatz;
    int TDatenStruktur::*pArt; // control type
    // Heating and cooling share this byte and differ only in nStart, 0 for heating and 2 for
    // cooling.
    std::uint32_t nBits;       // byte of the 2-bit control type
    std::uint8_t nStart;
    const char* sFehler; // caption of an unknown control type
    int nKindSatz;
    int TDatenStruktur::*pKind; // fixed kind "Über Regelparameter"
    int nKind;
    // Byte of the proportional band. The reset time is the byte right after it and therefore has
    // no offset of its own.
    std::uint32_t nBand;
    int nBandSatz;
    int TDatenStruktur::*pBand;
    int TDatenStruktur::*pZeit;
    int nBandMax, nBandStandard;
    const char* sBand;
    std::uint32_t nOben, nUnten; // hysteresis bytes
    int nHystSatz;
    int TDatenStruktur::*pOben;
    int TDatenStruktur::*pUnten;
    const char* sWort; // caption word of the hysteresis lines
    const char* sName;
    std::uint32_t nObjekt; // actuating-value object word
    int nPosition;
    int aArt[3];           // kinds for codes 0, 1, 2 (circuit 1: the base)
    std::uint32_t nPwm;    // PWM value object word (0: none)
    int nPwmArt, nPwmPosition;
    // At most one of the two is set, and only in the circuit 1 basic stages. With both false the
    // kinds in aArt are final and the mode has no influence on them.
    bool bKreis1Heizen, bKreis1Kuehlen;
};

using D = TDatenStruktur;

// The rows are filled by position, so a field added to or moved in TStufe must be changed in all
// six rows alike. A swapped pair of int fields would still compile.
const TRecoReglerFunktion::TStufe TRecoReglerFunktion::aHeizen = {
    0, &D::Param16, 86, 0, "Art der Heizregelung", 0, &D::Param17, 5, 87, 1, &D::Param2, &D::Param3, 127, 50,
    "Proportionalbereich Heizen (10..127) * 0.1 K", 92, 91, 1, &D::Param4, &D::Param8, "Heizen",
    "Heizen (Regelkreis 1)", 194, 42, {95, 95, 95}, 202, 122, 46, true, false};
const TRecoReglerFunktion::TStufe TRecoReglerFunktion::aKuehlen = {
    0, &D::Param18, 86, 2, "Art der Kühlregelung", 0, &D::Param19, 3, 89, 1, &D::Param5, &D::Param6, 127, 50,
    "Proportionalbereich Kühlen (10..127) * 0.1 K", 94, 93, 1, &D::Param7, &D::Param9, "Kühlen",
    "Kühlen (Regelkreis 1)", 198, 44, {113, 113, 113}, 206, 131, 48, false, true};
const TRecoReglerFunktion::TStufe TRecoReglerFunktion::aZusatzHeizen = {
    1, &D::Param10, 124, 0, "Art der Zusatzstufe Heizen", 1, &D::Param12, 5, 125, 2, &D::Param2, &D::Param3, 127, 50,
    "Proportionalbereich Zusatzheizen (10..127) * 0.1 K", 130, 129, 2, &D::Param4, &D::Param5, "Zusatzheizen",
    "Zusatzheizen (Regelkreis 1)", 196, 43, {110, 109, 108}, 204, 130, 47, false, false};
const TRecoReglerFunktion::TStufe TRecoReglerFunktion::aZusatzKuehlen = {
    1, &D::Param11, 124, 2, "Art der Zusatzstufe Kühlen", 1, &D::Param13, 3, 127, 2, &D::Param6, &D::Param7, 127, 50,
    "Proportionalbereich Zusatzkühlen (10..127) * 0.1 K", 132, 131, 2, &D::Param8, &D::Param9, "Zusatzkühlen",
    "Zusatzkühlen (Regelkreis 1)", 200, 45, {122, 121, 120}, 208, 137, 49, false, false};
// The second circuit has no PWM value word, so control type 1 asks for the switching object only.
// Its fields all lie in record 3.
const TRecoReglerFunktion::TStufe TRecoReglerFunktion::aHeizenRk2 = {
    3, &D::Param2, 140, 0, "Art der Heizregelung", 3, &D::Param4, 5, 141, 3, &D::Param6, &D::Param7, 255, 40,
    "Proportionalbereich Heizen (10..127) * 0.1 K", 146, 145, 3, &D::Param8, &D::Param9, "Heizen",
    "Heizen (Regelkreis 2)", 202, 46, {129, 128, 127}, 0, 0, 0, false, false};
const TRecoReglerFunktion::TStufe TRecoReglerFunktion::aKuehlenRk2 = {
    3, &D::Param3, 140, 2, "Art der Kühlregelung", 3, &D::Param5, 3, 143, 3, &D::Param10, &D::Param11, 255, 40,
    "Proportionalbereich Kühlen (10..127) * 0.1 K", 148, 147, 3, &D::Param12, &D::Param13, "Kühlen",
    "Kühlen (Regelkreis 2)", 206, 48, {136, 135, 134}, 0, 0, 0, false, false};

TRecoReglerFunktion::TRecoReglerFunktion(TRecoDataManagament* pBereich1, TRecoDataManagament* pRegler,
                                         TUlvoDatenbank* pDb, const AnsiString& sName, TRecoErrors* pFehler,
                                         TRecoObjectManagement* pObjekte, int nModul, bool bByteOrderAsStored,
                                         int nParent)
    : TRecoReglerTeil(pBereich1, pRegler, pDb, sName, pFehler, pObjekte), m_nModul(nModul),
      m_bByteOrderAsStored(bByteOrderAsStored), m_nParent(nParent)
{
}

void TRecoReglerFunktion::InitialisiereDatensaetze()
{
    // Presets matter because stages that the mode does not use are not read later, apart from
    // circuit 1's bands and limits. Their fields keep the values set here.
    D& r0 = *m_apR[0];
    for (int* p : {&r0.Param3, &r0.Param4, &r0.Param5, &r0.Param6, &r0.Param8, &r0.Param9, &r0.Param10, &r0.Param11,
                   &r0.Param12, &r0.Param14, &r0.Param15, &r0.Param16, &r0.Param17, &r0.Param18, &r0.Param19})
        *p = 0;
    r0.Param13 = 20;
    r0.Bool3 = r0.Bool4 = r0.Bool5 = false;
    // Writes the values to Param2 and the fields after it, in order. A list may hold at most 13
    // values; a shorter one leaves the remaining fields untouched.
    auto Setze = [](D& d, std::initializer_list<int> Werte) {
        int* ap[] = {&d.Param2,  &d.Param3,  &d.Param4,  &d.Param5,  &d.Param6,  &d.Param7, &d.Param8,
                     &d.Param9,  &d.Param10, &d.Param11, &d.Param12, &d.Param13, &d.Param14};
        int i = 0;
        for (int n : Werte)
            *ap[i++] = n;
    };
    Setze(*m_apR[1], {50, 150, 5, 50, 240, 5, -5, -5, 0, 2, 0, 0, 1});
    Setze(*m_apR[2], {50, 150, 5, -5, 50, 240, 5, -5});
    // The four leading zeros cover the control types and kinds of the second circuit, Param2 to
    // Param5. The fifth value, 50, thus lands in Param6, the heating band.
    Setze(*m_apR[3], {0, 0, 0, 0, 50, 150, 5, -5, 50, 240, 5, -5});
}

bool TRecoReglerFunktion::RecoBandUndZeit(const TStufe& s, bool bMelden)
{
    std::uint8_t b = 0;
    D& d = *m_apR[s.nBandSatz];
    if (!Bereich(s.nBand, 10, s.nBandMax, s.nBandStandard, s.sBand, d.*s.pBand, bMelden) || !Byte(s.nBand + 1, b))
        return false;
    // The reset time has no range check: whatever byte is read goes into the field.
    d.*s.pZeit = b;
    return true;
}

bool TRecoReglerFunktion::RecoHysterese(const TStufe& s, bool bMelden)
{
    D& d = *m_apR[s.nHystSatz];
    // The captions are kept in local strings because c_str() must stay valid until Bereich has
    // returned.
    const std::string sOben = std::string("Obere Hysteresegrenze des 2-Punkt-Reglers ") + s.sWort + " (5..127) * 0.1 K";
    const std::string sUnten =
        std::string("Untere Hysteresegrenze des 2-Punkt-Reglers ") + s.sWort + " (-128..-5) * 0.1 K";
    return Bereich(s.nOben, 5, 127, 5, sOben.c_str(), d.*s.pOben, bMelden) &&
           Bereich(s.nUnten, -128, -5, -5, sUnten.c_str(), d.*s.pUnten, bMelden);
}

// Works in three steps: store the control type, read the one parameter set this type uses, then
// work out the object kinds and request the objects. The unknown code 3 is handled as type 0
// throughout, while bCode keeps the raw value for the error line at the end.
bool TRecoReglerFunktion::RecoArtDerRegelung(const TStufe& s, int nBetriebsart, bool bGemeinsam)
{
    std::uint8_t bCode = 0;
    if (!Bits(s.nBits, s.nStart, 2, bCode))
        return false;
    int nCode = bCode == 3 ? 0 : bCode;
    m_apR[s.nArtSatz]->*s.pArt = nCode;
    // Only the PI types 0 and 1 have a kind. A 2-point stage leaves the field at its preset 0.
    if (nCode != 2)
        m_apR[s.nKindSatz]->*s.pKind = s.nKind;
    // The set of the control type in use, with its lines (circuit 1's sets were read before,
    // silently, whatever the mode: the same bytes again).
    if (nCode == 2 ? !RecoHysterese(s) : !RecoBandUndZeit(s))
        return false;

    // The objects' kinds: fixed for the other stages, by mode and common object for circuit 1.
    int aArt[3] = {s.aArt[0], s.aArt[1], s.aArt[2]};
    // Worked on as copies, since the stage rows are constant and shared by all calls.
    int nPwmArt = s.nPwmArt;
    if (s.bKreis1Heizen || s.bKreis1Kuehlen)
    {
        TOffsets o{0, 0, 0, 0};
        if (s.bKreis1Heizen)
        {
            // Example for heating alone, mode 0: the base 95 gives kind 98 for continuous, 97 for
            // PWM switching and 96 for switching, and the PWM value gets 122 + 1 = 123. In mode 2
            // with the common object the same stage gets 101, 100, 99 and 125.
            if (nBetriebsart == 0 || (nBetriebsart == 2 && !bGemeinsam))
                o = {3, 2, 1, 1};
            else if (nBetriebsart == 2)
                o = {6, 5, 3, 4};
            else if (nBetriebsart == 3 || (nBetriebsart == 5 && !bGemeinsam))
                o = {9, 8, 2, 7};
            else if (nBetriebsart == 5)
                o = {12, 11, 4, 10};
        }
        else if (!bGemeinsam)
        {
            // With the common object the heating object carries both.
            if (nBetriebsart == 1 || nBetriebsart == 2)
                o = {3, 2, 1, 1};
            else if (nBetriebsart == 4 || nBetriebsart == 5)
                o = {6, 5, 2, 4};
        }
        // This is the normal way for circuit 1 cooling with the common object. The control type
        // and its parameters are already stored by now; only the object request is dropped, and b
        // stays true.
        if (o.kS == 0)
            nCode = -1; // the mode sets no kind: no object
        aArt[0] += o.kS;
        aArt[1] += o.kP;
        aArt[2] += o.kW;
        nPwmArt += o.kE;
    }
    bool b = true;
    // PWM is the one type with two objects, the switching one and, where the row has a word for
    // it, the value in percent form as EIS 6. With nCode at -1 none of the branches applies.
    if (nCode == 0)
        b = ObjektAn(s.nObjekt, s.sName, sStetig, aArt[0], s.nPosition);
    else if (nCode == 1)
        b = ObjektAn(s.nObjekt, s.sName, sPwm1, aArt[1], s.nPosition) &&
            (s.nPwm == 0 || ObjektAn(s.nPwm, s.sName, sPwm6, nPwmArt, s.nPwmPosition));
    else if (nCode == 2)
        b = ObjektAn(s.nObjekt, s.sName, sSchaltend, aArt[2], s.nPosition);
    // Tests bCode because nCode has been changed to 0 or -1 by now. The line is written only once
    // the objects have succeeded, so a failed read does not also report a default.
    if (b && bCode == 3)
        Standardwert(s.sFehler, "Stetige PI-Regelung");
    return b;
}

bool TRecoReglerFunktion::RecoParameter()
{
    if (!m_pDb || !m_pBereich)
        return false;
    TDatenStruktur* pR0 = NeuerSatz(6342, m_nParent);
    if (!pR0)
        return false;
    pR0->Name = m_sGruppe;
    // The device model keeps 3 for the controller whatever the module number.
    pR0->Param1 = 3;
    // Kept so that the base class knows which record this part owns.
    m_nEigenerSatz = pR0->Handle;
    m_apR[0] = pR0;
    // Each side record is created with its predecessor as second argument, so the three must be
    // made in this order. A null result ends the run before any slot is dereferenced.
    for (int i = 1; i < 4; ++i)
        if (!(m_apR[i] = Nebensatz(pR0, m_apR[i - 1])))
            return false;
    // Dereferences all four records, so it can run only after the loop has filled every slot.
    InitialisiereDatensaetze();
    D& r0 = *m_apR[0];
    D& r1 = *m_apR[1];

    std::uint8_t b = 0;
    // Byte 108 is shared: this part takes the bit at 6, the functionality part the ones from 0 to
    // 5, and the set points the one at 7.
    if (!Bits(108, 6, 1, b))
        return false;
    r0.Param3 = b;
    // Word 166 serves both variants. With 0 it is the single KONNEX mode object, joined by the
    // forced one at 174; with 1 it is the first of four switching objects at 166 to 172.
    if (b == 0)
    {
        if (!ObjektAn(166, "Betriebsmodusumsch.", "KONNEX Betriebsmodusumschaltung", 78, 28) ||
            !ObjektAn(174, "Zwangsobjekt-Betriebsmodus", "KONNEX Betriebsmodusumschaltung", 79, 32))
            return false;
    }
    else
    {
        constexpr const char* sEis1 = "Betriebsmodusumschaltung, EIS 1";
        if (!ObjektAn(166, "Komfortbetrieb", sEis1, 80, 28) || !ObjektAn(168, "Standby-Betrieb", sEis1, 81, 29) ||
            !ObjektAn(170, "Nachtbetrieb", sEis1, 82, 30) || !ObjektAn(172, "Frost-/Hitzeschutz", sEis1, 83, 31))
            return false;
    }
    if (!Bits(80, 4, 1, b))
        return false;
    // Param15 is 1 when there is a second circuit. It selects the branch below and is read again
    // by the set points.
    r0.Param15 = b;
    if (b && !ObjektAn(192, "2. Regelkreis sperren", sSperren, 95, 41))
        return false;

    // The compiler writes the common-object flag in every mode; the object kinds take it in the
    // heating-and-cooling modes only.
    if (!Bits(86, 7, 1, b))
        return false;
    r0.Bool4 = b;
    std::uint8_t c = 0;
    if (!Bits(80, 0, 4, c))
        return false;
    // Run only with an additional stage and a single circuit. That keeps word 192 free of
    // conflict, since with two circuits the same word holds the lock of the second circuit. It
    // overwrites the shared b.
    auto Zusatzsperre = [&]() {
        if (!Bits(124, 7, 1, b))
            return false;
        r0.Bool5 = b;
        return !b || ObjektAn(192, "Zusatzstufe sperren", sSperren, 94, 41);
    };
    const bool bGem = r0.Bool4;
    // The compiler writes circuit 1's bands, reset times and hysteresis limits of heating and
    // cooling whatever the mode and control type: all are read, so that hidden values come back;
    // the stages in use report theirs below.
    if (!RecoBandUndZeit(aHeizen, false) || !RecoHysterese(aHeizen, false) || !RecoBandUndZeit(aKuehlen, false) ||
        !RecoHysterese(aKuehlen, false))
        return false;
    bool bOk = true;
    // With one circuit the codes 1 to 6 become Param4 0 to 5, so code 6, heating and cooling with
    // additional stages, is stored as 5. The && chains also fix the order in which objects are
    // requested.
    if (r0.Param15 == 0)
        switch (c)
        {
        case 1: r0.Param4 = 0; bOk = RecoArtDerRegelung(aHeizen, 0, false); break;
        case 2: r0.Param4 = 1; bOk = RecoArtDerRegelung(aKuehlen, 1, false); break;
        case 3:
            r0.Param4 = 2;
            bOk = RecoArtDerRegelung(aHeizen, 2, bGem) && RecoArtDerRegelung(aKuehlen, 2, bGem);
            break;
        case 4:
            r0.Param4 = 3;
            bOk = Zusatzsperre() && RecoArtDerRegelung(aHeizen, 3, false) && RecoArtDerRegelung(aZusatzHeizen, 3, false);
            break;
        case 5:
            r0.Param4 = 4;
            bOk = Zusatzsperre() && RecoArtDerRegelung(aKuehlen, 4, false) &&
                  RecoArtDerRegelung(aZusatzKuehlen, 4, false);
            break;
        case 6:
            r0.Param4 = 5;
            bOk = Zusatzsperre() && RecoArtDerRegelung(aHeizen, 5, bGem) && RecoArtDerRegelung(aZusatzHeizen, 5, bGem) &&
                  RecoArtDerRegelung(aKuehlen, 5, bGem) && RecoArtDerRegelung(aZusatzKuehlen, 5, bGem);
            break;
        default:
            // Codes 0 and 7 to 15 are handled as heating. The error line follows only if the
            // heating stage was rebuilt.
            r0.Param4 = 0;
            bOk = RecoArtDerRegelung(aHeizen, 0, false);
            if (bOk)
                Standardwert("Betriebsart", "Heizen");
            break;
        }
    else if (c == 2)
    {
        // Two circuits know only heating or cooling, and both circuits run the same one. Each
        // circuit still has its own control type and parameters.
        r0.Param4 = 1;
        bOk = RecoArtDerRegelung(aKuehlen, 1, false) && RecoArtDerRegelung(aKuehlenRk2, 1, false);
    }
    else
    {
        r0.Param4 = 0;
        bOk = RecoArtDerRegelung(aHeizen, 0, false) && RecoArtDerRegelung(aHeizenRk2, 0, false);
        // Code 1 is plain heating and needs no line; any other code that ends up here was
        // replaced.
        if (bOk && c != 1)
            Standardwert("Betriebsart", "Heizen");
    }
    if (!bOk)
        return false;

    if (!Bits(80, 6, 2, b))
        return false;
    // Only code 2 has a lock object; code 3 is stored as 0 and reported.
    r0.Param5 = b == 3 ? 0 : b;
    if (b == 3)
        Standardwert("Bedienung Regler sperrbar", "Nein");
    if (b == 2 && !ObjektAn(188, "Reglerbedienung sperren", sSperren, 92, 39))
        return false;
    if (!Bits(80, 5, 1, b))
        return false;
    r0.Param6 = b;
    if (b && !ObjektAn(190, "Regler sperren", sSperren, 93, 40))
        return false;

    // Window contact, frost protection, delay: the compiler writes them all whatever the window
    // contact, so all are read; the frost automatic and its duration are reported only without a
    // window contact. A duration byte 0 (what the compiler writes) takes 20 and says so.
    std::uint16_t wFenster = 0;
    // Read ahead of its object because the two frost checks below need to know whether a window
    // contact exists.
    if (!Wort(178, wFenster))
        return false;
    r1.Param14 = wFenster == wKeinObjekt ? 0 : 1;
    if (!Bits(83, 4, 4, b))
        return false;
    // Code 1 has no entry in the table, so the stored value is one less than the code from 2 on:
    // code 4 gives 3. Codes outside the table fall to 0, "Aus".
    r0.Param11 = Abbilden(b, {{0, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}}, 0, "Frostschutz Automatik", "Aus",
                          wFenster == wKeinObjekt);
    if (!Byte(82, b))
        return false;
    r0.Param13 = b > 0 ? b : 20;
    if (b == 0 && wFenster == wKeinObjekt)
        Standardwert("Frostschutzdauer Automatik Betrieb (0..255) * 1 min; 0 = inaktiv", "20");
    if (!Byte(81, b))
        return false;
    r0.Param12 = b;
    // Takes the word already read above, where ObjektAn is given the offset.
    if (!RecoObjekt(Ansi("Fensterstatus"), Ansi("Fensterkontakt, EIS 1"), 85, 34, wFenster))
        return false;

    // The heating/cooling switch-over: written in every mode, in use with heating and cooling in one
    // circuit; the mode after a reset only when the switch-over goes over the object.
    if (!Bits(83, 1, 1, b))
        return false;
    r0.Param8 = b;
    if (!Bits(83, 0, 1, b))
        return false;
    r0.Param10 = b;
    if (!Byte(84, b))
        return false;
    r0.Param14 = b;
    if (!Bits(83, 2, 2, b))
        return false;
    // Relies on Param4 and Param15 from the mode branch above and must not be moved ahead of it.
    const bool bUmschaltung = r0.Param15 == 0 && (r0.Param4 == 2 || r0.Param4 == 5);
    // Codes 0 and 1 swap places, 2 stays 2, and 3 falls back to 0.
    r0.Param9 = Abbilden(b, {{0, 1}, {1, 0}, {2, 2}}, 0, "Betriebsart Heizen/Kühlen nach Reset", "Heizen",
                         bUmschaltung && r0.Param8 == 1);
    if (!ObjektAn(180, "Heizen/Kühlen Umschaltung", "Betriebsmodusumschaltung, EIS 1", 86, 35))
        return false;

    if (!Bits(86, 6, 1, b))
        return false;
    r0.Bool3 = b;
    if (!ObjektAn(160, "Ist-Temperatur", "Gemessener/angepasster Wert", 143, 53))
        return false;
    // The set points read Param4 and Param15 of the main record, so they come after everything
    // above. The && chain skips the later parts when an earlier one fails.
    return RecoParameterSollwerte() && RecoParameterFunktionalitaet() && RecoParameterStellgroessenStatusAusgabe();
}

bool TRecoReglerFunktion::RecoParameterSollwerte()
{
    // The part works on the live records, not on copies, and exists only for this call.
    TRecoReglerSollwerte t(m_pUserSoftware, m_pBereich, m_pDb, "Sollwerte", m_pFehler, m_pObjekte, m_apR[0], m_apR[1],
                           m_apR[2], m_apR[3]);
    return t.RecoParameter();
}

bool TRecoReglerFunktion::RecoParameterFunktionalitaet()
{
    // This part gets only the handle, since it needs the controller record merely as the parent of
    // its own.
    TRecoReglerFunktionalitaet t(m_pUserSoftware, m_pBereich, m_pDb, "Funktionalität"_ansi, m_pFehler, m_pObjekte,
                                 m_apR[0]->Handle);
    return t.RecoParameter();
}

bool TRecoReglerFunktion::RecoParameterStellgroessenStatusAusgabe()
{
    TRecoReglerStellgroessenStatusAusgabe t(m_pUserSoftware, m_pBereich, m_pDb, "Stellgrößen- und Status-Ausgabe"_ansi,
                                            m_pFehler, m_pObjekte, m_apR[0]);
    return t.RecoParameter();
}

} // namespace NobexKavReco
