// TTastenFunktionJalousie: a blind key (code 3) - operating concept, direction, slat and step/move
// times; short-time (window offset 1), long-time (2) and status (0) objects, the key's variable
// (0x100 + slot).
#pragma once

#include "TDbWippeStatus.h"
#include "TTastenFunktionBasis.h"

namespace KavCompiler {

class TTastenFunktionJalousie : public TTastenFunktionBasis
{
public:
    TTastenFunktionJalousie(TCompiler* pCompiler, TAsmBlock* pBlock);

    void Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex) override;
    void Erstellen() override;

    std::uint8_t eBedienKonzept = 0;           // Param3: 0 Move-Step, 1 Step-Move-Step
    std::uint8_t eJalousieTastenFunktion = 0;  // Param4: 0 down, 1 up
    std::uint8_t eLamellenverstellzeitBasis = 0; // Param6
    std::uint8_t eStepMoveZeitBasis = 0;       // Param8
    std::int32_t nLamellenverstellzeitFaktor = 0; // Param7
    std::int32_t nStepMoveZeitFaktor = 0;      // Param9
    std::uint16_t wObjNrKurzzeit = 0xFFFF;
    std::uint16_t wObjNrLangzeit = 0xFFFF;
    std::uint16_t wObjNrStatus = 0xFFFF;
    std::uint16_t wVariablenNr = 0;
};

// The settings a blind key and a blind rocker half share.
struct TJalousieDaten
{
    std::uint8_t eBedienKonzept = 0;
    std::uint8_t bRichtung = 0;                // 0 down, 1 up (the key's values)
    std::uint8_t eLamellenverstellzeitBasis = 0;
    std::uint8_t eStepMoveZeitBasis = 0;
    std::int32_t nLamellenverstellzeitFaktor = 0;
    std::int32_t nStepMoveZeitFaktor = 0;
    std::uint8_t eEinflaechenbedienung = 0;
};

// Objects, variable and the record of a blind function; pWippe is the rocker half's status reader
// (null for a key), bSeite its side; a rocker half's bRichtung 0xFF is an unknown pattern.
void JalousieErstellen(TTastenFunktionBasis& Fkt, const TJalousieDaten& d, const TDbWippeStatus* pWippe,
                       std::uint8_t bSeite, const char* sWo, std::uint16_t& wKurz, std::uint16_t& wLang,
                       std::uint16_t& wStatus, std::uint16_t& wVariable);

} // namespace KavCompiler
