// TTastenFunktionDimmen: a dimming key (code 2) - switching object (window offset 1), dimming object
// (2), status object (0) and the key's own timer (function number = slot index).
#pragma once

#include "TDbWippeStatus.h"
#include "TTastenFunktionBasis.h"

namespace KavCompiler {

class TTastenFunktionDimmen : public TTastenFunktionBasis
{
public:
    TTastenFunktionDimmen(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex) override;
    void Erstellen() override;

    std::int32_t nSchaltenDimmenFaktor = 0;
    std::uint8_t eTelegrammWiederholung = 0;
    std::uint8_t eStoptelegramm = 0;
    std::uint8_t eDimmenTastenFunktion = 0; // 0 darker, 1 brighter, 2 toggle
    std::uint8_t eHellerDimmen = 0;
    std::uint8_t eDunklerDimmen = 0;
    std::uint8_t eSchaltenDimmenBasis = 0;
    std::uint8_t eZeitZwischenDimmtelegrammen = 0;
    std::uint16_t wObjNrSchalten = 0xFFFF;
    std::uint16_t wObjNrDimmen = 0xFFFF;
    std::uint16_t wObjNrStatus = 0xFFFF;
};

// The record bytes a dimming key and a dimming rocker half share (objects, timer, bytes 1 to 13);
// bRocker selects the rocker's differences.
struct TDimmenDaten
{
    std::int32_t nSchaltenDimmenFaktor = 0;
    std::uint8_t eTelegrammWiederholung = 0;
    std::uint8_t eStoptelegramm = 0;
    std::uint8_t bBefehl = 0; // TEnumDimmenTastenFunktion value of the key or the rocker half
    std::uint8_t eHellerDimmen = 0;
    std::uint8_t eDunklerDimmen = 0;
    std::uint8_t eSchaltenDimmenBasis = 0;
    std::uint8_t eZeitZwischenDimmtelegrammen = 0;
    std::uint8_t eEinflaechenbedienung = 0;
    std::uint8_t bSeite = 0; // rocker half: 0 left, 1 right (its status LED)
};

// Objects, timer and bytes 0..13 of a dimming record, reported under sWo. pWippe is the rocker
// half's status reader (null for a key); a rocker half's bBefehl 0xFF is an unknown pattern.
void DimmenErstellen(TTastenFunktionBasis& Fkt, const TDimmenDaten& d, const TDbWippeStatus* pWippe, const char* sWo,
                     std::uint16_t& wSchalten, std::uint16_t& wDimmen, std::uint16_t& wStatus);

} // namespace KavCompiler
