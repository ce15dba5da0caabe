// TAsmKlasse: one address class of an assembler image: a named, numbered address range that its
// blocks are placed into.
//
// A class covers Start() to Ende() inclusive; Groesse() is the number of bytes, and the caller may
// set it (the range then ends at Start() + size - 1). Classes of one assembler may overlap and share
// names: the linker checks the bytes written, not the ranges (see TAssembler).
#pragma once

#include "AnsiString.h"

#include <cstdint>

class TAssembler;

class TAsmKlasse
{
public:
    // Kind of a class. The linker treats both alike; the kind is kept for the caller.
    enum TEnumAsmKlasse : int
    {
        akCode = 0,
        akDaten = 1
    };

    TAsmKlasse(const TAsmKlasse&) = delete;
    TAsmKlasse& operator=(const TAsmKlasse&) = delete;

    const AnsiString& Name() const { return m_sName; }
    int Nummer() const { return m_nNummer; }
    TEnumAsmKlasse Art() const { return m_eArt; }
    uint32_t Start() const { return m_dwStart; }
    uint32_t Ende() const { return static_cast<uint32_t>(m_dwStart + m_dwGroesse - 1); }
    uint32_t Groesse() const { return m_dwGroesse; }
    // A size of 0, or one that runs past 0xFFFFFFFF, raises EAssemblerLinker.
    void SetGroesse(uint32_t dwGroesse);

    const TAssembler* Assembler() const { return m_pAssembler; }

private:
    friend class TAssembler;
    TAsmKlasse(const TAssembler* pAssembler, const AnsiString& sName, int nNummer, uint32_t dwStart,
               uint32_t dwGroesse, TEnumAsmKlasse eArt);

    const TAssembler* m_pAssembler;
    AnsiString m_sName;
    int m_nNummer;
    uint32_t m_dwStart;
    uint32_t m_dwGroesse;
    TEnumAsmKlasse m_eArt;
};
