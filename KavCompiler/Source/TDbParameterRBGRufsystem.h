// TDbParameterRBGRufsystem: the panel's call system - its record (lighting, signal) and up to five
// call messages with four text lines in two languages each. Base of both processors' call builders.
#pragma once

#include "AnsiString.h"

#include <array>
#include <cstdint>

namespace KavCompiler {

class TCompiler;

constexpr int ncKavRufsystem = 6340;
constexpr int ncKavMeldung = 6341;

class TDbParameterRBGRufsystem
{
public:
    static constexpr int nMaxMeldungen = 5;

    // Reads the first call-system record, its chain and the messages below it, as many as there
    // are up to five; a message number outside 1..5 is a finding naming it.
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nParent = 0;
    std::int32_t nHandle = 0;
    std::uint8_t eLcdBeleuchtung = 0;   // Param4
    std::uint8_t eAkustischesSignal = 0; // Param5
    // Slot = message number - 1; 0 where no message has that number.
    std::array<std::int32_t, nMaxMeldungen> nMeldungHandle{};
    std::array<std::array<AnsiString, 4>, nMaxMeldungen> sTextSpr1; // String2..String5 of the message
    std::array<std::array<AnsiString, 4>, nMaxMeldungen> sTextSpr2; // String2..String5 of its side record
};

} // namespace KavCompiler
