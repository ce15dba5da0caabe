// TTastenFunktionen: the eight key and rocker function slots (14 bytes each, 112 in all) of the
// panel's own keys or of one extern push-button module.
//
// Read phase: the module's key (6356) and rocker (6366) records are collected; each key gives its
// slot n - 1 a maker for its function record, each rocker (after the keys) its slots 2m - 2 and
// 2m - 1 one maker per side; the slots left over get an empty key function. Build phase: the makers
// append their records in slot order. The set owns its makers.
#pragma once

#include "TDbBetaetigung.h"
#include "TTastenFunktionBasis.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

constexpr int ncKavTsTaste = 6356;
constexpr int ncKavTsWippe = 6366;
constexpr int ncTs2WippeUniversalwertgeber = 6372;

class TTastenFunktionen : public TDbBetaetigung
{
public:
    TTastenFunktionen(TCompiler* pCompiler, TAsmBlock* pBlockArg, int nModulHandleArg, std::uint16_t wModulTypArg);
    ~TTastenFunktionen();
    TTastenFunktionen(const TTastenFunktionen&) = delete;
    TTastenFunktionen& operator=(const TTastenFunktionen&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    // The maker of a function record type for a key (nSeite -1) or a rocker side; null for a type
    // that is no function of that kind.
    static std::unique_ptr<TTastenFunktionBasis> NeueFunktion(int nTyp, int nSeite, TCompiler* pCompiler,
                                                              TAsmBlock* pBlock);

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    std::vector<NobexBasic::TDatenStruktur> TastenListe;
    std::vector<NobexBasic::TDatenStruktur> WippenListe;
    std::array<std::unique_ptr<TTastenFunktionBasis>, MAX_TASTEN_FUNKTIONEN> Funktionen;

private:
    void FunktionenZuordnen();
    void TastenFunktionEinlesen(const NobexBasic::TDatenStruktur& DsTaste);
    void WippenFunktionEinlesen(const NobexBasic::TDatenStruktur& DsWippe);
};

} // namespace KavCompiler
