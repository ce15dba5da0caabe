// TTastenFunktionBasis: the base of every key and rocker function maker - which record, slot and
// module it serves, the 14-byte record frame (code byte first, padded with 0x00) and the lookups the
// makers share (module number, own objects, value window).
//
// Calling order: the function set constructs the maker, calls Einlesen (record, slot) in the read
// phase and Erstellen once in the build phase, in slot order. Each slot owns the value window
// 0x300 + 16 x (index + 1); a rocker's two sides share the window of its left slot.
#pragma once

#include "TDatenStruktur.h"

#include <cstdint>
#include <vector>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;
class TDbKavObjekt;

constexpr int MAX_TASTEN_FUNKTIONEN = 8;

class TTastenFunktionBasis
{
public:
    TTastenFunktionBasis(TCompiler* pCompiler, TAsmBlock* pBlock) : Compiler(pCompiler), Block(pBlock) {}
    virtual ~TTastenFunktionBasis() = default;
    TTastenFunktionBasis(const TTastenFunktionBasis&) = delete;
    TTastenFunktionBasis& operator=(const TTastenFunktionBasis&) = delete;

    // Read phase, called by the function set with the function record and the slot index. A maker's
    // own Einlesen calls this first.
    virtual void Einlesen(const NobexBasic::TDatenStruktur& Ds, std::uint32_t nIndex);
    // Build phase: opens the record (appends the code byte). A maker's own Erstellen calls this first.
    virtual void Erstellen();
    // Pads the record with 0x00 to 14 bytes.
    virtual void Auffuellen();

    // Status-LED code of a key (0..6).
    std::uint8_t GetStatusLedByte() const;

    // The module number of nModulHandle, 0xFFFF without a row.
    std::uint16_t ModulNummer() const;
    // The object rows whose owner is one of the handles, in table order.
    std::vector<TDbKavObjekt*> EigeneObjekte(std::int32_t nOwner1, std::int32_t nOwner2 = -1) const;
    // Start of the value window of a slot.
    static std::uint16_t Fenster(std::int32_t nIndex) { return static_cast<std::uint16_t>(0x300 + 16 * (nIndex + 1)); }

    std::uint32_t nStartPos = 0;
    std::uint32_t nEndPos = 0;
    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    std::uint8_t bFunktionsCode = 0xFF;
    std::uint8_t eFktStatusLed = 0;
    std::int32_t nHandle = 0;
    std::int32_t nParent = 0;
    std::int32_t nModulHandle = 0;
    std::uint16_t wModulTyp = 0;
    std::int32_t nTastenIndex = 0;
    std::int32_t nPaarIndex = 0;
};

} // namespace KavCompiler
