/*
 * Builds the display's line table, 240 entries of 8 bytes, and registers the data points and
 * enumeration texts its rows use. Erstellen places each row by its index and hands it to
 * ErstellenZeile, where Funktionsschritt picks the handler by row type: Ebene0, Menuezeile (with
 * Wertzeile and Helligkeitszeile) or Systemzeile. The handlers leave results partly in a tagWerte
 * and partly in the row itself, so packing can start only after them. The texts share one running
 * address in RBGeTexte with the scene builder. Unsupported input ends the run through helpers that
 * do not return.
 */
#include "TParameterRBGeZeilen.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDbFkt.h"
#include "TDbParameterRBGDisplayEbene0.h"
#include "TDbRBGeDatenpunkt.h"
#include "TFunktionen.h"
#include "TModulTabelle.h"
#include "TParameterRBGAllgemein.h"
#include "TParameterRBGZeilen.h"
#include "TParameterRBGeDatenpunkt.h"
#include "TParameterRBGeSzenen.h"
#include "RBGeEnumFehler.h"
#include "RBGeParameterZahl.h"
#include "TRBGeTexte.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace KavCompiler {

namespace {

constexpr const char* sWo = "TParameterRBGeZeilen::ErstellenZeile()";
constexpr std::int32_t nEnumTexteEnde = 0x16100 + 32000;
// The single-precision number nearest to 100/255, the brightness lines' factor.
constexpr std::uint32_t fHelligkeitsFaktor = 0x3EC8C8C9;

// Offsets, gains and steps travel as raw 32-bit patterns in unsigned fields: 1.0f becomes
// 0x3F800000. memcpy keeps the bits, where a cast would convert the value.
std::uint32_t Bits(float f)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &f, 4);
    return u;
}

float AusBits(std::uint32_t u)
{
    float f = 0;
    std::memcpy(&f, &u, 4);
    return f;
}

// Because it does not return, code after a range check may index a table with the checked value.
// Ort defaults to the caller's position, and Bool hands its own on so that the finding names the
// place of use.
[[noreturn]] void Enum(const char* sEnum, int nWert, const std::source_location& Ort = std::source_location::current())
{
    EnumNichtUnterstuetzt(sWo, sEnum, nWert, Ort);
}

[[noreturn]] void Ungueltig(std::int32_t nHandle, const char* sParameter, const AnsiString& sWert,
                            const std::source_location& Ort = std::source_location::current())
{
    ParameterBefund(sWo, TEnumParameterZahl::pzKeineZahl, nHandle, sParameter, sWert, Ort);
}

// The finding of a limit that the gain cannot turn into the data point's unsigned 32-bit value (a
// gain of 0, a negative quotient, one past 32 bits).
[[noreturn]] void NichtDarstellbar(std::int32_t nHandle, const char* sParameter, double dFaktor,
                                   const std::source_location& Ort = std::source_location::current())
{
    char sz[200];
    std::snprintf(sz, sizeof sz, "Grenzwert durch die Verstärkung nicht darstellbar!\r\nHandle: %ld\r\nParameter: %s\r\nVerstärkung: %g",
                  static_cast<long>(nHandle), sParameter, dFaktor);
    CompilerFehler(sWo, Utf8ToAnsi(sz), Ort);
}

// A limit divided by the line's factor, plus 0.5, truncated toward zero: the data point's unsigned
// 32-bit value. The division runs in double on the single-precision factor; a result that the 32
// unsigned bits do not hold (from a factor of 0, a negative limit or factor, a text such as "1e12")
// is the finding, not a cast. A quotient above -1 truncates to 0.
std::uint32_t Skaliert(double dWert, double dFaktor, std::int32_t nHandle, const char* sParameter,
                       const std::source_location& Ort = std::source_location::current())
{
    const double d = dWert / dFaktor + 0.5;
    // Written as a negated range so that NaN, which 0 divided by 0 gives, fails it too. The upper
    // bound is 2^32, the first value that no longer fits.
    if (!(d > -1.0 && d < 4294967296.0))
        NichtDarstellbar(nHandle, sParameter, dFaktor, Ort);
    return static_cast<std::uint32_t>(d);
}

// The decimal point takes a column only when there are decimals: 3 and 2 digits give 6, 3 and 0
// give 3. The mask fits the result to its one byte in the entry.
int Breite(int nVor, int nNach)
{
    return (nVor + nNach + (nNach > 0 ? 1 : 0)) & 0xFF;
}

// Width of date and time as one field, from the start of the left one to the end of the right one,
// plus one; the date counts 13 columns and the time 5. Date at 0 and time at 14 give 14 + 5 - 0 +
// 1 = 20.
int DatumUhrzeitBreite(int nDatum, int nUhrzeit)
{
    return (nUhrzeit < nDatum ? nDatum + 13 - nUhrzeit + 1 : nUhrzeit + 5 - nDatum + 1) & 0xFF;
}

std::uint8_t Bool(int n, const char* sEnum, const std::source_location& Ort = std::source_location::current())
{
    if (n != 0 && n != 1)
        Enum(sEnum, static_cast<std::int8_t>(n), Ort);
    return static_cast<std::uint8_t>(n);
}

} // namespace

TParameterRBGeZeilen::TParameterRBGeZeilen(TCompiler* pCompiler, TAsmBlock* pBlockArg, TAsmBlock*, int nHandleArg,
                                           TParameterRBGZeilen* pRBGZeilenArg, TParameterRBGAllgemein* pRBGAllgemeinArg)
    : TDbParameterRBGZeilen(nHandleArg), Compiler(pCompiler), Block(pBlockArg), nModulWert(nHandleArg),
      RBGZeilen(pRBGZeilenArg), RBGAllgemein(pRBGAllgemeinArg)
{
}

TParameterRBGeZeilen::~TParameterRBGeZeilen() = default;

void TParameterRBGeZeilen::Einlesen()
{
    CompilerLogEintrag("TParameterRBGeZeilen::Einlesen()");
    TDbParameterRBGZeilen::Einlesen(Compiler);
    // The bus-side general builder holds the level-0 display record's Bool4 (its read phase runs
    // before this one); without it the record is read here.
    if (RBGAllgemein != nullptr)
        bEbene0Passwort = RBGAllgemein->bPasswortBeimVerlassen;
    else
    {
        TDbParameterRBGDisplayEbene0 Ebene0(nModulWert);
        Ebene0.Einlesen(Compiler);
        bEbene0Passwort = Ebene0.bPasswortBeimVerlassen;
    }
    // These fields belong to the builder, not to one row, and hold for the rows that follow;
    // Systemzeile assigns the last three again with the same values.
    eZeileInvers = 0;
    eZeileBlinkend = 0;
    eZeileTrennzeichen = 0;
    eBarGraphAnbindung = 0xFF;
    bDpAttribut1 = 1;
    bDpAttribut2 = 0;
}

bool TParameterRBGeZeilen::SzeneVorhanden(int nFunktionsCode) const
{
    CompilerLogEintrag("TParameterRBGeZeilen::SzeneVorhanden()");
    if (!Compiler->ParameterRBGeSzenen)
        return false;
    // Function codes 9 to 16 stand for scenes 1 to 8. The scene builder's read phase has to be
    // over by now, or its table would still be empty.
    return Compiler->ParameterRBGeSzenen->SzeneVorhanden(nFunktionsCode - 8);
}

// Rows are paired with the bus side's by position up to the end of the shorter list. The point
// numbers are copied before any row is written, since ErstellenZeile uses them for the data point
// and for the entry's third byte. Rows must come in ascending index order, because the table is
// built strictly front to back.
void TParameterRBGeZeilen::Erstellen()
{
    CompilerLogEintrag("TParameterRBGeZeilen::Erstellen()");
    // The bus side's rows are the same lines in the same order.
    if (RBGZeilen != nullptr)
        for (std::size_t p = 0; p < Zeilen.size() && p < RBGZeilen->Zeilen.size(); ++p)
            Zeilen[p].nDatenpunktNr = RBGZeilen->Zeilen[p].nDatenpunktNr;
    // Same layout as an entry from ErstellenZeile; the 0xFF sits in the sixth byte, the bar-graph
    // field, where Einlesen sets the same value.
    static constexpr std::uint8_t aLeer[8] = {0, 0, 0, 0, 0, 0xFF, 0, 0};
    int n = 0;
    for (TDbKavRBGZeile& Zeile : Zeilen)
    {
        // Two rows of one index or an index past the table would shift every later entry.
        if (Zeile.nZeilenIndex < n || Zeile.nZeilenIndex > 239)
            CompilerFehler("TParameterRBGeZeilen::Erstellen()",
                           "Ungültiger Zeilenindex: "_ansi + AnsiString(Zeile.nZeilenIndex));
        // With rows 0 and 3, n is 1 after row 0, so two empty entries go in and row 3 lands at
        // byte 24 of the table.
        for (; n < Zeile.nZeilenIndex; ++n)
            Block->AddData(aLeer, 8);
        ErstellenZeile(Zeile);
        ++n;
    }
    for (; n < 240; ++n)
        Block->AddData(aLeer, 8);
}

// Stores the texts back to back and notes where they begin, the longest length as width, and the
// highest enumeration value. nMax is passed in because it does not follow from the number of
// texts: a switching row has four texts and a maximum of 1. The order of the list becomes the
// order in the store, and callers rearrange their texts for it. Lengths 3, 2, 3 and 3 take 15
// bytes and give a width of 3.
void TParameterRBGeZeilen::EnumTexte(tagWerte& w, const std::vector<AnsiString>& Texte, int nMax)
{
    CompilerLogEintrag("TParameterRBGeZeilen::EnumTexte()");
    TRBGeTexte& Store = *Compiler->RBGeTexte;
    int nSumme = 0;
    int nLaengste = 0;
    for (const AnsiString& s : Texte)
    {
        nSumme += s.Length() + 1;
        nLaengste = std::max(nLaengste, s.Length());
    }
    // The enumeration block holds 32000 bytes; more would be written past its class.
    if (Store.EnumTextAdresse + nSumme > nEnumTexteEnde)
        CompilerFehler(sWo, "Zu viele Aufzählungstexte für Raumbediengerät"_ansi);
    // The start must be read before the running address moves past these texts.
    w.nEnumAdresse = Store.EnumTextAdresse;
    for (const AnsiString& s : Texte)
        Store.EinlesenEnumText(s);
    Store.EnumTextAdresse += nSumme;
    w.nEnumMax = nMax;
    w.nBreite = nLaengste & 0xFF;
}

// Data type 0xFF goes with the rows for text, date and time, which show no value. nHilfswert
// changes its meaning with the row function: the number of decimals for a value, the date's column
// for date and time together.
void TParameterRBGeZeilen::Ebene0(TDbKavRBGZeile& Zeile, tagWerte& w)
{
    CompilerLogEintrag("TParameterRBGeZeilen::Ebene0()");
    switch (Zeile.eZeilenFunktion)
    {
    case 0:
        Zeile.eDatentyp = 0xFF;
        break;
    case 1:
        if (Zeile.eArtDesWertes > 1)
            Enum("TEnumArtDesWertes", static_cast<std::int8_t>(Zeile.eArtDesWertes));
        w.nXPosWert = Zeile.TDbKavRBGZeileE0::nXPosWert;
        w.nBreite = Breite(Zeile.TDbKavRBGZeileE0::nVorkommastellen, Zeile.TDbKavRBGZeileE0::nNachkommastellen);
        w.nHilfswert = Zeile.TDbKavRBGZeileE0::nNachkommastellen;
        Zeile.eDatentyp = 7;
        // Data type 7 takes its limits as float bit patterns, while the integer types put plain
        // integers in the same fields.
        w.nMinimum = Bits(-1000.0f);
        w.nMaximum = Bits(1000.0f);
        w.fOffset = Bits(0.0f);
        w.fFaktor = Bits(1.0f);
        w.fSchritt = 0;
        break;
    case 2:
        w.nXPosWert = Zeile.TDbKavRBGZeileE0::nXPosDatum;
        w.nBreite = 13;
        Zeile.eDatentyp = 0xFF;
        break;
    case 3:
        w.nXPosWert = Zeile.TDbKavRBGZeileE0::nXPosUhrzeit;
        w.nBreite = 5;
        Zeile.eDatentyp = 0xFF;
        break;
    case 4:
        w.nXPosWert = Zeile.TDbKavRBGZeileE0::nXPosUhrzeit;
        w.nBreite = DatumUhrzeitBreite(Zeile.TDbKavRBGZeileE0::nXPosDatum, Zeile.TDbKavRBGZeileE0::nXPosUhrzeit);
        w.nHilfswert = Zeile.TDbKavRBGZeileE0::nXPosDatum;
        Zeile.eDatentyp = 0xFF;
        break;
    default:
        Enum("TEnumZeilenFunktion", static_cast<std::int8_t>(Zeile.eZeilenFunktion));
    }
    w.nDrehknopf = 0;
}

void TParameterRBGeZeilen::Wertzeile(TDbKavRBGZeile& Zeile, tagWerte& w)
{
    CompilerLogEintrag("TParameterRBGeZeilen::Wertzeile()");
    const TDbKavFktWert* f = DbFktWert->FuerZeile(Zeile.TDbKavRBGZeile::nHandle);
    // Without a function record the row is still written, with the data type it came with and the
    // offset 0 and factor 1 from ErstellenZeile.
    if (f == nullptr)
        return;
    w.nDrehknopf = f->eFktDrueckenDesDrehknopfes;
    w.nXPosWert = f->nXPosWert;
    w.nBreite = Breite(f->nVorkommastellen, f->nNachkommastellen);
    w.nHilfswert = f->nNachkommastellen;
    w.fOffset = Bits(static_cast<float>(f->dOffset));
    w.fFaktor = Bits(static_cast<float>(f->dVerstaerkung));
    // For EIS type 3 the step depends on the display format and is set below: the numeric formats
    // take it over, the text format sets 0.
    if (f->eEisTyp != 3)
        w.fSchritt = Bits(static_cast<float>(f->dSchrittweite));
    auto Dezimal = [&](const AnsiString& s, const char* sName) {
        double d = 0;
        if (!Dezimalzahl(s, d))
            Ungueltig(f->nHandle, sName, s);
        return Bits(static_cast<float>(d));
    };
    // Data types 2, 4 and 6 are signed.
    // A decimal integer with an optional sign: up to INT32_MAX for a signed data type, up to
    // UINT32_MAX (the value's 32 bits) for an unsigned one.
    auto Ganz = [&](const AnsiString& s, const char* sName) {
        long long n = 0;
        // The data type is read at the moment of the call, so a case must set Zeile.eDatentyp
        // before it uses Ganz. A limit of -5 is returned as its two's complement, 0xFFFFFFFB.
        const bool bMitVorzeichen = Zeile.eDatentyp == 2 || Zeile.eDatentyp == 4 || Zeile.eDatentyp == 6;
        const auto e = Ganzzahl32(s, INT32_MIN, bMitVorzeichen ? INT32_MAX : UINT32_MAX, n);
        if (e != TEnumParameterZahl::pzZahl)
            ParameterBefund(sWo, e, f->nHandle, sName, s);
        return static_cast<std::uint32_t>(n);
    };
    auto OhneVorzeichen = [&](const AnsiString& s, const char* sName) {
        std::uint32_t n = 0;
        const auto e = OhneVorzeichen32(s, n);
        if (e != TEnumParameterZahl::pzZahl)
            ParameterBefund(sWo, e, f->nHandle, sName, s);
        return n;
    };
    switch (f->eEisTyp)
    {
    case 2:
    case 4:
        Zeile.eDatentyp = 7;
        w.nMinimum = Dezimal(f->sWertMinWf, "sWertMinWf");
        w.nMaximum = Dezimal(f->sWertMaxWf, "sWertMaxWf");
        break;
    case 3:
    {
        Zeile.eWertKennung = f->eEis6AnzeigeFormat;
        switch (f->eEis6AnzeigeFormat)
        {
        case 0:
        case 1:
        case 2:
        {
            Zeile.eDatentyp = 1;
            w.fSchritt = Bits(static_cast<float>(f->dSchrittweite));
            w.nMinimum = Ganz(f->sWertMinWf, "sWertMinWf");
            w.nMaximum = Ganz(f->sWertMaxWf, "sWertMaxWf");
            // Formats 1 and 2 have their limits divided by the gain: with a gain of 0.5 a maximum
            // of 100 becomes 100 / 0.5 + 0.5 = 200.5, cut to 200. The offset takes no part, and
            // format 0 limits stay as they are.
            if (f->eEis6AnzeigeFormat != 0)
            {
                const double dFaktor = AusBits(w.fFaktor);
                w.nMinimum = Skaliert(static_cast<double>(w.nMinimum), dFaktor, f->nHandle, "sWertMinWf");
                w.nMaximum = Skaliert(static_cast<double>(w.nMaximum), dFaktor, f->nHandle, "sWertMaxWf");
            }
            break;
        }
        case 4:
            Zeile.eDatentyp = 0;
            w.fSchritt = 0;
            EnumTexte(w, {f->sAbbildungstext[0], f->sAbbildungstext[2], f->sAbbildungstext[1], f->sAbbildungstext[3]}, 1);
            break;
        default:
            Enum("T_DB_EnumFunktionWert::TEnumEis6AnzeigeFormat", static_cast<std::int8_t>(f->eEis6AnzeigeFormat));
        }
        break;
    }
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 13:
    case 14:
    {
        // Indexed by EIS type; the case labels let only 5 to 9 and 12 to 14 through, so the other
        // entries are mere filling. Type 9 gives 6, a signed type, and 14 gives 1, an unsigned
        // one, which decides the range Ganz accepts next.
        static constexpr std::uint8_t abTyp[15] = {0, 0, 0, 0, 0, 4, 4, 3, 6, 6, 0, 0, 2, 2, 1};
        Zeile.eDatentyp = abTyp[f->eEisTyp];
        w.nMinimum = Ganz(f->sWertMinWf, "sWertMinWf");
        w.nMaximum = Ganz(f->sWertMaxWf, "sWertMaxWf");
        break;
    }
    case 10:
        Zeile.eDatentyp = 5;
        w.nMinimum = OhneVorzeichen(f->sWertMinWf, "sWertMinWf");
        w.nMaximum = OhneVorzeichen(f->sWertMaxWf, "sWertMaxWf");
        break;
    default:
        Enum("TEnumEISTyp", static_cast<std::int8_t>(f->eEisTyp));
    }
}

void TParameterRBGeZeilen::Helligkeitszeile(TDbKavRBGZeile& Zeile, tagWerte& w)
{
    CompilerLogEintrag("TParameterRBGeZeilen::Helligkeitszeile()");
    const TDbKavFktHelligkeitswert* f = DbFktHelligkeitswert->FuerZeile(Zeile.TDbKavRBGZeile::nHandle);
    // Set before the null check, so a row without a brightness record still goes out as type 1
    // with three columns.
    Zeile.eDatentyp = 1;
    w.nBreite = 3;
    if (f == nullptr)
        return;
    w.nDrehknopf = f->eFktDrueckenDesDrehknopfes;
    w.nXPosWert = f->nXPosWert;
    w.fFaktor = fHelligkeitsFaktor;
    w.fOffset = Bits(0.0f);
    // The percentage in single precision, divided in double (single precision would give 128 for a
    // minimum of 50).
    const double dFaktor = AusBits(fHelligkeitsFaktor);
    auto Prozent = [&](const AnsiString& s, const char* sName) {
        double d = 0;
        if (!Dezimalzahl(s, d))
            Ungueltig(f->nHandle, sName, s);
        return Skaliert(static_cast<double>(static_cast<float>(d)), dFaktor, f->nHandle, sName);
    };
    // 50 gives 50 / 0.39215687 + 0.5, a shade under 128, and thus 127; 100 gives 255.
    w.nMinimum = Prozent(f->sMinWert, "sMinWert");
    w.nMaximum = Prozent(f->sMaxWert, "sMaxWert");
    double d = 0;
    if (!Dezimalzahl(f->sSchrittweite, d))
        Ungueltig(f->nHandle, "sSchrittweite", f->sSchrittweite);
    w.fSchritt = Bits(static_cast<float>(d));
}

// Where a case sets a data type, it does so before looking up the record, so a row whose record is
// absent still has one and otherwise keeps the defaults. ErstellenZeile needs the knob function
// twice: for the knob bit and, on menu items, for the function code.
void TParameterRBGeZeilen::Menuezeile(TDbKavRBGZeile& Zeile, tagWerte& w)
{
    CompilerLogEintrag("TParameterRBGeZeilen::Menuezeile()");
    const int h = Zeile.TDbKavRBGZeile::nHandle;
    auto Basis = [&](const auto* f) {
        w.nDrehknopf = f->eFktDrueckenDesDrehknopfes;
        w.nXPosWert = f->nXPosWert;
    };
    switch (Zeile.eFunktion)
    {
    case 0:
        Zeile.eDatentyp = 0xFF;
        w.nDrehknopf = 0;
        break;
    case 1:
    case 2:
    case 3:
    {
        Zeile.eDatentyp = 0xFF;
        const TDbKavFktDatumUhrzeit* f = DbFktDatumUhrzeit->FuerZeile(h);
        if (f == nullptr)
            break;
        w.nDrehknopf = f->eFktDrueckenDesDrehknopfes;
        if (Zeile.eFunktion == 1)
        {
            w.nXPosWert = f->nXPosDatum;
            w.nBreite = 13;
        }
        else if (Zeile.eFunktion == 2)
        {
            w.nXPosWert = f->nXPosUhrzeit;
            w.nBreite = 5;
        }
        else
        {
            w.nXPosWert = f->nXPosUhrzeit;
            w.nBreite = DatumUhrzeitBreite(f->nXPosDatum, f->nXPosUhrzeit);
            w.nHilfswert = f->nXPosDatum;
        }
        break;
    }
    case 4:
        Wertzeile(Zeile, w);
        break;
    case 5:
        Zeile.eDatentyp = 0;
        if (const TDbKavFktSchalten* f = DbFktSchalten->FuerZeile(h))
        {
            Basis(f);
            const auto& t = f->sAbbildungstext;
            EnumTexte(w, {t[2], t[3], t[0], t[1]}, 1);
        }
        break;
    case 6:
        Helligkeitszeile(Zeile, w);
        break;
    case 7:
        Zeile.eDatentyp = 0;
        if (const TDbKavFktJalousie* f = DbFktJalousie->FuerZeile(h))
        {
            Basis(f);
            EnumTexte(w, std::vector<AnsiString>(f->sAbbildungstext.begin(), f->sAbbildungstext.end()), 2);
        }
        break;
    case 8:
    case 9:
        Zeile.eDatentyp = 8;
        if (const TDbKavFktAscii* f = DbFktAscii->FuerZeile(h))
        {
            Basis(f);
            w.nBreite = f->nTextLaenge & 0xFF;
        }
        break;
    case 10:
        Zeile.eDatentyp = 0;
        if (const TDbKavFktLichtszene* f = DbFktLichtszene->FuerZeile(h))
        {
            Basis(f);
            // Checked first because the value itself serves as the enumeration maximum.
            if (f->eLichtszene > 1)
                Enum("TEnumLichtszene", static_cast<std::int8_t>(f->eLichtszene));
            EnumTexte(w, std::vector<AnsiString>(f->sAbbildungstext.begin(), f->sAbbildungstext.end()), f->eLichtszene);
        }
        break;
    case 11:
        Zeile.eDatentyp = 0;
        if (const TDbKavFktZwangsfuehrung* f = DbFktZwangsfuehrung->FuerZeile(h))
        {
            Basis(f);
            EnumTexte(w, std::vector<AnsiString>(f->sAbbildungstext.begin(), f->sAbbildungstext.end()), 5);
            w.fFaktor = Bits(1.0f);
        }
        break;
    case 12:
        Zeile.eDatentyp = 0xFF;
        if (const TDbKavFktMenuepunkt* f = DbFktMenuepunkt->FuerZeile(h))
        {
            Basis(f);
            w.nBreite = 0;
            w.nUeberschrift = f->eZeilentextAlsUeberschrift;
        }
        break;
    case 13:
        Zeile.eDatentyp = 0;
        if (const TDbKavFktZugangskontrolle* f = DbFktZugangskontrolle->FuerZeile(h))
        {
            Basis(f);
            const auto& t = f->sAbbildungstext;
            EnumTexte(w, {t[0], t[2], t[1], t[3]}, 1);
            // EnumTexte has to come first: display kind 0 then replaces the width of the longest
            // text by 6 and the type by 5, while the stored texts and their address stay in w.
            if (f->eAnzeigeArt == 0)
            {
                Zeile.eDatentyp = 5;
                w.fOffset = Bits(0.0f);
                w.fFaktor = Bits(1.0f);
                w.nBreite = 6;
            }
            else if (f->eAnzeigeArt == 1)
            {
                if (f->eStatusByte < 4 || f->eStatusByte > 7)
                    Enum("T_DB_EnumKavFktZugangskontrolle::TEnumStatusByte", static_cast<std::int8_t>(f->eStatusByte));
            }
            else
                Enum("T_DB_EnumKavFktZugangskontrolle::TEnumAnzeigeArt", static_cast<std::int8_t>(f->eAnzeigeArt));
        }
        break;
    default:
        Enum("TEnumFunktion", static_cast<std::int8_t>(Zeile.eFunktion));
    }
}

// The row index alone decides what a system row gets. Limits, offset, gain and step are set for
// all of them first and the branches then change what differs, so the order counts. An index
// without a branch is a finding that reports nPosition.
void TParameterRBGeZeilen::Systemzeile(TDbKavRBGZeile& Zeile, tagWerte& w)
{
    CompilerLogEintrag("TParameterRBGeZeilen::Systemzeile()");
    w.nMinimum = 0;
    w.nMaximum = 255;
    w.fOffset = Bits(0.0f);
    w.fFaktor = Bits(1.0f);
    w.fSchritt = 0;
    bDpAttribut1 = 1;
    bDpAttribut2 = 0;
    eBarGraphAnbindung = 0xFF;
    const int i = Zeile.nZeilenIndex;
    if (i == 160 || i == 169)
        w.nFunktionsCode = 8;
    else if (i >= 161 && i <= 168)
    {
        // Row 161 gets 9 and row 168 gets 16. A scene that is not in the table leaves its row at
        // mode 0.
        w.nFunktionsCode = i - 152;
        w.nUeberschrift = 1;
        w.nDrehknopf = 1;
        w.nZeilenModus = SzeneVorhanden(w.nFunktionsCode) ? 1 : 0;
    }
    else if (i == 170)
    {
        w.nFunktionsCode = 1;
        w.nDrehknopf = 1;
        w.nXPosWert = 18;
        // The two empty texts still take one byte each and keep the group at four. The call also
        // sets the width from the longer OK text.
        EnumTexte(w, {sOkSpr1, sOkSpr2, AnsiString(), AnsiString()}, 1);
        Zeile.eDatentyp = 0;
        w.nMinimum = 0;
        w.nMaximum = 0;
        w.fOffset = Bits(0.0f);
        w.fFaktor = Bits(0.0f);
        w.fSchritt = Bits(1.0f);
        Zeile.nDatenpunktNr = 180;
    }
    else if (i >= 171 && i <= 182)
    {
        w.nFunktionsCode = 1;
        w.nDrehknopf = 1;
        w.nXPosWert = 15;
        w.nBreite = 6;
        // Row 171 uses point 149 and row 182 point 160. They are registered with general settings
        // here; the scene builder's write phase later finds them by number and puts in the
        // output's type and factor.
        Zeile.nDatenpunktNr = static_cast<std::uint16_t>(149 + (i - 171));
    }
    else if (i == 235)
    {
        w.nFunktionsCode = 0;
        w.nUeberschrift = 1;
        w.nDrehknopf = 1;
        // Centres the heading in 22 columns: a 12-character text gives (22 - 12) / 2 = 5, one
        // longer than 22 gives 0. The length in the first language decides for both.
        w.nXPosWert = std::max(0, 22 - sAlarmlisteSpr1.Length()) / 2;
    }
    else if (i == 236 || i == 237)
    {
        w.nFunktionsCode = 0;
        w.nDrehknopf = 1;
    }
    else if (i == 238)
    {
        w.nXPosText = std::max(0, 22 - sPasswortEingabeSpr1.Length()) / 2;
        w.nBreite = 16;
    }
    else if (i == 239)
    {
        w.nFunktionsCode = 1;
        w.nHoehe = 1;
        w.nDrehknopf = 1;
        w.nBreite = 22;
        Zeile.nDatenpunktNr = 241;
    }
    else
        Enum("int", Zeile.TDbKavRBGZeile::nPosition);
}

void TParameterRBGeZeilen::Funktionsschritt(TDbKavRBGZeile& Zeile, tagWerte& w)
{
    CompilerLogEintrag("TParameterRBGeZeilen::Funktionsschritt()");
    switch (Zeile.nTyp)
    {
    case ncKavZeileDisplayEbene0: Ebene0(Zeile, w); break;
    case ncKavZeileDisplayEbene1: Menuezeile(Zeile, w); break;
    case ncKavSystemZeile: Systemzeile(Zeile, w); break;
    default: CompilerFehler(sWo, "Ungültiger Typ für Zeilenparameter"_ansi);
    }
}

void TParameterRBGeZeilen::ErstellenZeile(TDbKavRBGZeile& Zeile)
{
    CompilerLogEintrag("TParameterRBGeZeilen::ErstellenZeile()");
    tagWerte w;
    w.fOffset = Bits(0.0f);
    w.fFaktor = Bits(1.0f);
    // Comes before the packing: it fills w, may set the row's data type and point number, and
    // stops on function codes that would run past the tables below.
    Funktionsschritt(Zeile, w);

    const bool bEbene0 = Zeile.nTyp == ncKavZeileDisplayEbene0;
    const bool bMenue = Zeile.nTyp == ncKavZeileDisplayEbene1;
    int nCode = w.nFunktionsCode;
    if (bEbene0)
    {
        static constexpr int anCode[5] = {0x3F, 1, 3, 2, 4};
        // Ebene0 has rejected row functions above 4, so the index fits. Date gives 3 and time 2,
        // the same codes as on the menu rows.
        nCode = anCode[Zeile.eZeilenFunktion];
    }
    else if (bMenue)
    {
        const int f = Zeile.eFunktion;
        if (f == 0)
            nCode = 0x3F;
        else if (f == 1)
            nCode = 3;
        else if (f == 2)
            nCode = 2;
        else if (f == 3)
            nCode = 4;
        else if (f == 12)
        {
            // A menu item's code comes from its knob function. Only 0 and 3 to 6 are accepted, so
            // 1 and 2, which anKnopf would take, end here.
            switch (w.nDrehknopf)
            {
            case 0: nCode = 0x3F; break;
            case 3: nCode = 0; break;
            case 4: nCode = 7; break;
            case 5: nCode = 5; break;
            case 6: nCode = 8; break;
            default: Enum("TEnumFktDrueckenDesDrehknopfes", static_cast<std::int8_t>(w.nDrehknopf));
            }
        }
        else
            nCode = 1;
    }

    std::uint8_t bDatenpunkt = 0;
    // 0xFFFF stands for no data point: nothing is registered and the entry's byte stays 0.
    // Otherwise the entry holds the low 8 bits of the number.
    if (Zeile.nDatenpunktNr != 0xFFFF)
    {
        TDbRBGeDatenpunkt Dp;
        Dp.SetDatenpunkt(Zeile.nDatenpunktNr, Zeile.eDatentyp, static_cast<std::uint8_t>(w.nEnumMax), w.nEnumAdresse,
                         w.nMinimum, w.nMaximum, w.fOffset, w.fFaktor, w.fSchritt, w.fSchritt, bDpAttribut1,
                         bDpAttribut2);
        Compiler->ParameterRBGeDatenpunkt->AddDatenpunkt(Dp);
        bDatenpunkt = static_cast<std::uint8_t>(Zeile.nDatenpunktNr);
    }

    int nHoehe = w.nHoehe;
    if (bEbene0 || bMenue)
    {
        nHoehe = bEbene0 ? Zeile.TDbKavRBGZeileE0::eZeilenHoehe : Zeile.TDbKavRBGZeileE1::eZeilenHoehe;
        if (nHoehe > 2)
            Enum("TEnumZeilenHoehe", static_cast<std::int8_t>(nHoehe));
    }
    // Height codes 0, 1 and 2 multiply the columns of level-0 and menu rows by 1, 2 and 4: text
    // column 3 at height 1 is written as 6. System rows keep their positions unscaled.
    const int nFaktor = nHoehe == 0 ? 1 : nHoehe == 1 ? 2 : 4;

    // Height in bits 0 and 1, function code in bits 2 to 7: height 1 with code 3 gives 1 + 12 =
    // 0x0D.
    std::uint8_t b0 = 0;
    TFunktionen::SetBitfeld(b0, 2, 0, static_cast<std::uint32_t>(nHoehe));
    TFunktionen::SetBitfeld(b0, 6, 2, static_cast<std::uint32_t>(nCode));
    Block->AddData(b0);

    std::uint8_t b1 = 0;
    TFunktionen::SetBitfeld(b1, 1, 0, Bool(w.nUeberschrift, "TEnumBool"));
    // Knob functions 1 and 2 clear the bit, the others set it. The range check must stay ahead of
    // the lookup, which has seven entries.
    static constexpr int anKnopf[7] = {1, 0, 0, 1, 1, 1, 1};
    if (w.nDrehknopf < 0 || w.nDrehknopf > 6)
        Enum("TEnumFktDrueckenDesDrehknopfes", static_cast<std::int8_t>(w.nDrehknopf));
    TFunktionen::SetBitfeld(b1, 1, 1, static_cast<std::uint32_t>(anKnopf[w.nDrehknopf]));
    TFunktionen::SetBitfeld(b1, 1, 2, Bool(eZeileInvers, "TEnumZeileInversRBGeC"));
    TFunktionen::SetBitfeld(b1, 1, 3, Bool(eZeileBlinkend, "TEnumZeileBlinkendRBGeC"));
    int nPasswort = 0;
    if (bEbene0)
        nPasswort = Bool(bEbene0Passwort, "TEnumBool");
    else if (bMenue)
        nPasswort = Bool(Zeile.bPasswortSchutz, "TEnumBool");
    TFunktionen::SetBitfeld(b1, 1, 4, static_cast<std::uint32_t>(nPasswort));
    // System rows keep the mode from Systemzeile. A level-0 text row gets 1 only if a text exists
    // in either language, other level-0 rows get 1 at once. A menu row gives 0 when inactive, 1
    // when active and 2 when it is also a service row.
    int nModus = w.nZeilenModus;
    if (bEbene0)
        nModus = Zeile.eZeilenFunktion == 0
                     ? (!Zeile.TDbKavRBGZeileE0::sTextSprache1.IsEmpty() || !Zeile.TDbKavRBGZeileE0::sTextSprache2.IsEmpty() ? 1 : 0)
                     : 1;
    else if (bMenue)
    {
        // Both flags are checked even for an inactive row, where the service flag no longer
        // affects the mode.
        Bool(Zeile.bZeileAktiv, "TEnumBool");
        Bool(Zeile.bServiceZeile, "TEnumBool");
        nModus = Zeile.bZeileAktiv == 0 ? 0 : (Zeile.bServiceZeile == 0 ? 1 : 2);
    }
    TFunktionen::SetBitfeld(b1, 2, 5, static_cast<std::uint32_t>(nModus));
    TFunktionen::SetBitfeld(b1, 1, 7, Bool(eZeileTrennzeichen, "TEnumZeileTrennzeichenRBGeC"));
    Block->AddData(b1);

    Block->AddData(bDatenpunkt);
    int nXText = w.nXPosText;
    if (bEbene0)
        nXText = Zeile.TDbKavRBGZeileE0::nXPosText * nFaktor;
    else if (bMenue)
        nXText = Zeile.TDbKavRBGZeileE1::nXPosText * nFaktor;
    Block->AddData(static_cast<std::uint8_t>(nXText & 0xFF));
    Block->AddData(static_cast<std::uint8_t>((bEbene0 || bMenue ? w.nXPosWert * nFaktor : w.nXPosWert) & 0xFF));
    if (eBarGraphAnbindung > 3 && eBarGraphAnbindung != 0xFF)
        Enum("TEnumBarGraphAnbindungRBGeC", static_cast<std::int8_t>(eBarGraphAnbindung));
    Block->AddData(eBarGraphAnbindung);
    Block->AddData(static_cast<std::uint8_t>(w.nBreite & 0xFF));
    const bool bDatumUhrzeit0 = bEbene0 && Zeile.eZeilenFunktion == 4;
    // A level-0 date and time row holds the date's column here, scaled like the others: column 2
    // at height 2 becomes 8. A value row's number of decimals must stay as it is.
    Block->AddData(static_cast<std::uint8_t>((bDatumUhrzeit0 ? w.nHilfswert * nFaktor : w.nHilfswert) & 0xFF));
}

} // namespace KavCompiler
