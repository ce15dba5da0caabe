// TAsmBlock: the bytes that one builder appends for one address class of an assembler image.
//
// A block starts at its class's first address; AddData appends at its end. Words go low byte
// first, unless the block was made with the high-byte-first flag (the bus coupler's image).
// Only the fixed-width overloads exist: a call with int, long or bool does not compile, so that a
// value's width never depends on the platform.
#pragma once

#include "AnsiString.h"

#include <cstdint>
#include <vector>

class TAsmKlasse;

class TAsmBlock
{
public:
    TAsmBlock(const TAsmBlock&) = delete;
    TAsmBlock& operator=(const TAsmBlock&) = delete;

    void AddData(uint8_t bWert);
    void AddData(uint16_t wWert);
    void AddData(uint32_t dwWert);
    // nAnzahl bytes from pDaten, unchanged; a null pointer with a count above 0 raises EAssemblerLinker.
    void AddData(const void* pDaten, uint32_t nAnzahl);
    template <class T>
    void AddData(T) = delete;

    const AnsiString& Name() const { return m_sName; }
    TAsmKlasse* Klasse() const { return m_pKlasse; }
    // Bytes appended so far.
    uint32_t Laenge() const { return static_cast<uint32_t>(m_aDaten.size()); }
    bool HighByteFirst() const { return m_bHighByteFirst; }
    const std::vector<uint8_t>& Daten() const { return m_aDaten; }

private:
    friend class TAssembler;
    TAsmBlock(const AnsiString& sName, TAsmKlasse* pKlasse, bool bHighByteFirst);

    AnsiString m_sName;
    TAsmKlasse* m_pKlasse;
    bool m_bHighByteFirst;
    std::vector<uint8_t> m_aDaten;
};
