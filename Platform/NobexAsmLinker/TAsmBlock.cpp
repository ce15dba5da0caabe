/*
 * Appends values to the byte vector of one block, in the byte order fixed when the block was made.
 * Nothing here compares the length with the class; the assembler does that when it links.
 */
#include "TAsmBlock.h"

#include "EAssemblerLinker.h"

TAsmBlock::TAsmBlock(const AnsiString& sName, TAsmKlasse* pKlasse, bool bHighByteFirst)
    : m_sName(sName), m_pKlasse(pKlasse), m_bHighByteFirst(bHighByteFirst)
{
}

void TAsmBlock::AddData(uint8_t bWert)
{
    m_aDaten.push_back(bWert);
}

void TAsmBlock::AddData(uint16_t wWert)
{
    const uint8_t bLow = static_cast<uint8_t>(wWert);
    const uint8_t bHigh = static_cast<uint8_t>(wWert >> 8);
    if (m_bHighByteFirst)
        m_aDaten.insert(m_aDaten.end(), {bHigh, bLow});
    else
        m_aDaten.insert(m_aDaten.end(), {bLow, bHigh});
}

void TAsmBlock::AddData(uint32_t dwWert)
{
    if (m_bHighByteFirst)
    {
        // The halves follow the block's order and the word overload orders each half again:
        // 0x11223344 goes in as 11 22 33 44 here, and as 44 33 22 11 in the other branch.
        AddData(static_cast<uint16_t>(dwWert >> 16));
        AddData(static_cast<uint16_t>(dwWert));
    }
    else
    {
        AddData(static_cast<uint16_t>(dwWert));
        AddData(static_cast<uint16_t>(dwWert >> 16));
    }
}

void TAsmBlock::AddData(const void* pDaten, uint32_t nAnzahl)
{
    // Tested before the pointer, because an empty buffer may come with a null pointer.
    if (nAnzahl == 0)
        return;
    if (pDaten == nullptr)
        EAssemblerLinker::Werfen("Keine Daten"_ansi,
                                 "Block '"_ansi + m_sName + "': " + AnsiString(static_cast<unsigned>(nAnzahl)) +
                                     " Bytes ohne Puffer angefügt."_ansi,
                                 "TAsmBlock::AddData()");
    const auto* p = static_cast<const uint8_t*>(pDaten);
    m_aDaten.insert(m_aDaten.end(), p, p + nAnzahl);
}
