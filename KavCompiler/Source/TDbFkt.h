// TDbFkt: the ten line-function kinds of the panel's display lines - one row class TDbKavFkt<X> per
// kind, read from the function record and its side records, and the table reader TDbFkt<X> that
// collects the panel module's records of that kind.
//
// The readers copy the bytes as the records hold them; range checks are the line builders' work.
// A row's Parent is the handle of the display line that carries the function.
#pragma once

#include "AnsiString.h"

#include <array>
#include <cstdint>
#include <vector>

namespace NobexBasic {
struct TDatenStruktur;
}

namespace KavCompiler {

class TCompiler;

constexpr int ncKavFktDatumUhrzeit = 6375;
constexpr int ncKavFktHelligkeitswert = 6376;
constexpr int ncKavFktSchalten = 6377;
constexpr int ncKavFktJalousie = 6378;
constexpr int ncKavFktZwangsfuehrung = 6379;
constexpr int ncKavFktAscii = 6380;
constexpr int ncKavFktLichtszene = 6381;
constexpr int ncKavFktZugangskontrolle = 6382;
constexpr int ncKavFktMenuepunkt = 6383;
constexpr int ncKavFktWert = 6387;

using TFktKette = std::vector<NobexBasic::TDatenStruktur>;

// The members every row begins with.
class TDbKavFktBasis
{
public:
    std::int32_t nParent = 0;
    std::int32_t nHandle = 0;
    std::int32_t nPosition = 0;                    // Param1
    std::uint8_t eFktDrueckenDesDrehknopfes = 0;   // Param4, low byte
protected:
    void BasisLesen(const NobexBasic::TDatenStruktur& R);
};

class TDbKavFktAscii : public TDbKavFktBasis
{
public:
    static constexpr int nTyp = ncKavFktAscii;
    static constexpr const char* sArt = "Ascii";
    void Einlesen(TCompiler* pCompiler, int nHandle);
    std::int32_t nXPosWert = 0;       // Param7 - 1
    std::int32_t nTextLaenge = 0;     // Param9
    std::uint8_t eRueckmeldeArt = 0;  // Param10: 0 not inverted, 1 inverted
    std::uint8_t bMitRueckmeldung = 0; // Param8: 1 with feedback object (function 9)
};

class TDbKavFktDatumUhrzeit : public TDbKavFktBasis
{
public:
    static constexpr int nTyp = ncKavFktDatumUhrzeit;
    static constexpr const char* sArt = "DatumUhrzeit";
    void Einlesen(TCompiler* pCompiler, int nHandle);
    std::int32_t nXPosDatum = 0;   // Param9 - 1
    std::int32_t nXPosUhrzeit = 0; // Param8 - 1
};

class TDbKavFktHelligkeitswert : public TDbKavFktBasis
{
public:
    static constexpr int nTyp = ncKavFktHelligkeitswert;
    static constexpr const char* sArt = "Helligkeitswert";
    void Einlesen(TCompiler* pCompiler, int nHandle);
    std::int32_t nXPosWert = 0;
    AnsiString sMinWert = "0";      // String3
    AnsiString sMaxWert = "0";      // String4
    AnsiString sSchrittweite = "0"; // String5
};

class TDbKavFktJalousie : public TDbKavFktBasis
{
public:
    static constexpr int nTyp = ncKavFktJalousie;
    static constexpr const char* sArt = "Jalousie";
    void Einlesen(TCompiler* pCompiler, int nHandle);
    std::int32_t nXPosWert = 0;
    std::array<AnsiString, 6> sAbbildungstext; // up, down, stop; each language 1 then 2
    std::uint8_t eAuswahlfunktionen = 0;       // Param10
};

class TDbKavFktLichtszene : public TDbKavFktBasis
{
public:
    static constexpr int nTyp = ncKavFktLichtszene;
    static constexpr const char* sArt = "Lichtszene";
    void Einlesen(TCompiler* pCompiler, int nHandle);
    std::int32_t nXPosWert = 0;
    std::array<AnsiString, 4> sAbbildungstext{"0", "", "0", ""}; // recall, store; language 1 then 2
    std::int32_t nSzenenNummer = 0;                               // Param9
    std::uint8_t eLichtszene = 0;                                 // Param10: 0 recall, 1 recall and store
};

class TDbKavFktMenuepunkt : public TDbKavFktBasis
{
public:
    static constexpr int nTyp = ncKavFktMenuepunkt;
    static constexpr const char* sArt = "Menuepunkt";
    void Einlesen(TCompiler* pCompiler, int nHandle);
    std::int32_t nXPosWert = 0;
    std::uint8_t eZeilentextAlsUeberschrift = 0; // Bool4
};

class TDbKavFktSchalten : public TDbKavFktBasis
{
public:
    static constexpr int nTyp = ncKavFktSchalten;
    static constexpr const char* sArt = "Schalten";
    void Einlesen(TCompiler* pCompiler, int nHandle);
    std::int32_t nXPosWert = 0;
    std::array<AnsiString, 4> sAbbildungstext; // state 1, state 0; language 1 then 2
    std::uint8_t eAlarmfunktion = 0;           // Param10
    std::int32_t nAlarmMeldung = 0;            // Param11: handle of the alarm message record
};

class TDbKavFktZugangskontrolle : public TDbKavFktBasis
{
public:
    static constexpr int nTyp = ncKavFktZugangskontrolle;
    static constexpr const char* sArt = "Zugangskontrolle";
    void Einlesen(TCompiler* pCompiler, int nHandle);
    std::int32_t nXPosWert = 0;
    std::uint8_t eAnzeigeArt = 0;  // Param9: 0 code number, 1 status byte
    std::uint8_t eStatusByte = 0;  // Param10: bit 4..7
    std::array<AnsiString, 4> sAbbildungstext; // 0 and 1 in language 1, then 0 and 1 in language 2
};

class TDbKavFktZwangsfuehrung : public TDbKavFktBasis
{
public:
    static constexpr int nTyp = ncKavFktZwangsfuehrung;
    static constexpr const char* sArt = "Zwangsfuehrung";
    void Einlesen(TCompiler* pCompiler, int nHandle);
    std::int32_t nXPosWert = 0;
    std::array<AnsiString, 12> sAbbildungstext; // six pairs of language 1 and 2
};

class TDbKavFktWert : public TDbKavFktBasis
{
public:
    static constexpr int nTyp = ncKavFktWert;
    static constexpr const char* sArt = "Wert";
    void Einlesen(TCompiler* pCompiler, int nHandle);
    std::int32_t nXPosWert = 0;
    std::uint8_t eEisTyp = 0;            // Param13
    std::uint8_t eEis6AnzeigeFormat = 0; // Param12
    double dOffset = 0.0;                // Param8 low, Param9 high 32 bits
    double dVerstaerkung = 0.0;          // Param10, Param11
    double dSchrittweite = 0.0;          // Param17, Param18
    std::array<AnsiString, 4> sAbbildungstext; // 0 and 1 in language 1, then 0 and 1 in language 2
    std::int32_t nAuszuwertendesBit = 0; // Param16
    std::int32_t nVorkommastellen = 0;   // Param14
    std::int32_t nNachkommastellen = 0;  // Param15
    AnsiString sWertMinWf;               // side 1 String1
    AnsiString sWertMaxWf;               // side 1 String2
    std::int32_t nAlarmMeldung = 0;      // side 1 Param3
    std::uint8_t eAlarmfunktion = 0;     // side 1 Param2
};

// The function records of one kind that lie below the panel module, one row each in record order.
template <class TZeile>
class TDbFkt : public TZeile
{
public:
    explicit TDbFkt(int nModulHandleArg) : nModulHandle(nModulHandleArg) {}
    void Einlesen(TCompiler* pCompiler);
    // The last row whose Parent is the line nZeilenHandle, or null.
    const TZeile* FuerZeile(int nZeilenHandle) const;

    std::int32_t nAnzahl = 0;
    std::int32_t nModulHandle = 0;
    std::vector<TZeile> Funktionen;
};

using TDbFktAscii = TDbFkt<TDbKavFktAscii>;
using TDbFktDatumUhrzeit = TDbFkt<TDbKavFktDatumUhrzeit>;
using TDbFktHelligkeitswert = TDbFkt<TDbKavFktHelligkeitswert>;
using TDbFktJalousie = TDbFkt<TDbKavFktJalousie>;
using TDbFktLichtszene = TDbFkt<TDbKavFktLichtszene>;
using TDbFktMenuepunkt = TDbFkt<TDbKavFktMenuepunkt>;
using TDbFktSchalten = TDbFkt<TDbKavFktSchalten>;
using TDbFktWert = TDbFkt<TDbKavFktWert>;
using TDbFktZugangskontrolle = TDbFkt<TDbKavFktZugangskontrolle>;
using TDbFktZwangsfuehrung = TDbFkt<TDbKavFktZwangsfuehrung>;

// The panel module's row of the compiler's module table (the last with that handle); a handle no
// row carries is a finding with caption sWo.
const std::vector<std::int32_t>& PanelKinder(TCompiler* pCompiler, int nModulHandle, const char* sWo);

} // namespace KavCompiler
