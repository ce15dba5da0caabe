/*
 * Creates a class from values that NewKlasse has already checked and lets the caller change its
 * size later, within the 32-bit address space.
 */
#include "TAsmKlasse.h"

#include "EAssemblerLinker.h"

TAsmKlasse::TAsmKlasse(const TAssembler* pAssembler, const AnsiString& sName, int nNummer, uint32_t dwStart,
                       uint32_t dwGroesse, TEnumAsmKlasse eArt)
    : m_pAssembler(pAssembler), m_sName(sName), m_nNummer(nNummer), m_dwStart(dwStart), m_dwGroesse(dwGroesse),
      m_eArt(eArt)
{
}

void TAsmKlasse::SetGroesse(uint32_t dwGroesse)
{
    // The sum is taken in 64 bits so that it cannot wrap: from 0xFFFFFFF0 a size of 16 ends at
    // 0xFFFFFFFF and passes, 17 raises.
    if (dwGroesse == 0 || uint64_t(m_dwStart) + dwGroesse - 1 > 0xFFFFFFFFull)
    {
        AnsiString sStart;
        sStart.printf("0x%X", static_cast<unsigned>(m_dwStart));
        EAssemblerLinker::Werfen("Ungültige Klassengröße"_ansi,
                                 "Klasse '"_ansi + m_sName + "' ab " + sStart + ": die Größe "_ansi +
                                     AnsiString(static_cast<unsigned>(dwGroesse)) +
                                     " passt nicht in den Adressraum."_ansi,
                                 "TAsmKlasse::SetGroesse()");
    }
    // Blocks already in the class are not looked at; a size too small for them raises at the next
    // linking.
    m_dwGroesse = dwGroesse;
}
