// TParameterRBGeZeilen: the display processor's line table - one 8-byte entry per display line
// 0..239 (height, function code, flags, data point, text and value columns, width, auxiliary byte)
// and each line's data point, with the enumeration texts of enumerated values.
//
// Read phase: the display-line reader (rows sorted by line index, system rows 160..182, 235..239).
// Write phase, after the bus-side line builder: the rows take its data point numbers position by
// position; each row becomes its entry (ErstellenZeile) and leaves eDatentyp, eWertKennung and
// nDatenpunktNr for the alarm builder.
#pragma once

#include "TDbParameterRBGZeilen.h"

#include <cstdint>
#include <vector>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;
class TParameterRBGZeilen;
class TParameterRBGAllgemein;

class TParameterRBGeZeilen : public TDbParameterRBGZeilen
{
public:
    TParameterRBGeZeilen(TCompiler* pCompiler, TAsmBlock* pBlockArg, TAsmBlock* pBlockDatenpunktArg, int nHandleArg,
                         TParameterRBGZeilen* pRBGZeilenArg, TParameterRBGAllgemein* pRBGAllgemeinArg);
    ~TParameterRBGeZeilen();
    TParameterRBGeZeilen(const TParameterRBGeZeilen&) = delete;
    TParameterRBGeZeilen& operator=(const TParameterRBGeZeilen&) = delete;

    void Einlesen();
    void Erstellen();
    void ErstellenZeile(TDbKavRBGZeile& Zeile);
    // True when the scene builder holds a scene numbered nFunktionsCode - 8.
    bool SzeneVorhanden(int nFunktionsCode) const;

    std::uint8_t eZeileInvers = 0;
    std::uint8_t eZeileBlinkend = 0;
    std::uint8_t eZeileTrennzeichen = 0;
    std::uint8_t eBarGraphAnbindung = 0;
    std::uint8_t bDpAttribut1 = 0;
    std::uint8_t bDpAttribut2 = 0;
    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    int nModulWert = 0;
    TParameterRBGZeilen* RBGZeilen = nullptr;
    TParameterRBGAllgemein* RBGAllgemein = nullptr;
    // Bool4 of the panel module's level-0 display record (password protection of level-0 lines).
    std::uint8_t bEbene0Passwort = 0;

private:
    // The entry values of one line.
    struct tagWerte
    {
        int nFunktionsCode = 0x3F;
        int nHoehe = 0;
        int nUeberschrift = 0;
        int nDrehknopf = 0;
        int nZeilenModus = 1;
        int nXPosWert = 0;
        int nXPosText = 0;
        int nBreite = 0;
        int nHilfswert = 0;
        int nVorkomma = 0;
        int nEnumMax = 0;
        std::int32_t nEnumAdresse = 0;
        std::uint32_t nMinimum = 0;
        std::uint32_t nMaximum = 0;
        std::uint32_t fOffset = 0;
        std::uint32_t fFaktor = 0;
        std::uint32_t fSchritt = 0;
    };
    void Funktionsschritt(TDbKavRBGZeile& Zeile, tagWerte& w);
    void Ebene0(TDbKavRBGZeile& Zeile, tagWerte& w);
    void Menuezeile(TDbKavRBGZeile& Zeile, tagWerte& w);
    void Systemzeile(TDbKavRBGZeile& Zeile, tagWerte& w);
    void Wertzeile(TDbKavRBGZeile& Zeile, tagWerte& w);
    void Helligkeitszeile(TDbKavRBGZeile& Zeile, tagWerte& w);
    // Enters the texts in order, sets the enumeration address, maximum and the width.
    void EnumTexte(tagWerte& w, const std::vector<AnsiString>& Texte, int nMax);
};

} // namespace KavCompiler
