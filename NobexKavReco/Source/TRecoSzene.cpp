/*
 * Rebuilds a light scene from three sources: the flash gives its display line and texts, the
 * bus-side block m_pSzenen its call object, and the EEPROM its output values. RecoParameter first
 * checks that the scene is in use, then has CreateDatenmanagerParameterSzenen copy the scene's
 * bytes into m_pStream with m_pWerte as the reader over them, and last calls RecoSzeneAusgang for
 * each output. That method needs m_pWerte and returns false without it. Prozent undoes the
 * percentage scaling of a value byte.
 */
#include "TRecoSzene.h"

#include "TDatenStruktur.h"
#include "TMemoryStream.h"
#include "TRecoDataManagament.h"
#include "TRecoErrors.h"
#include "TRecoSzenenFunktion.h"

namespace NobexKavReco {

namespace {

constexpr std::uint32_t dwSzenenZeile = 0x11132; // byte 1 of the display line of scene 1, 8 bytes a line
constexpr std::uint32_t dwSzenenWerte = 0x100;   // EEPROM, 51 bytes a scene
constexpr std::uint32_t nSzenenGroesse = 51;

// The compiler's percentage byte: p times the double nearest 2.55, taken exactly and cut.
std::uint32_t Prozentwert(int p)
{
    // The factor lies just under 2.55, so a product that would be whole is cut to one less: 20
    // gives 50, not 51, and 100 gives 254.
    return static_cast<std::uint32_t>((static_cast<unsigned __int128>(p) * 5742089524897382ULL) >> 51);
}

} // namespace

TRecoSzene::TRecoSzene(TRecoDataManagament* pBereich1, TRecoDataManagament* pFlash, TUlvoDatenbank* pDb,
                       const AnsiString& sName, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                       TRecoDataManagament* pSzenen, TRecoDataManagament* pEeprom, int nParent, int nSzene,
                       int nByteOrderAsStored)
    : TRecoKavTeil(pBereich1, pFlash, pDb, sName, pFehler, pObjekte), m_pSzenen(pSzenen), m_pEeprom(pEeprom),
      m_nParent(nParent), m_nSzene(nSzene), m_nByteOrderAsStored(nByteOrderAsStored)
{
}

// The reader goes before its stream.
TRecoSzene::~TRecoSzene()
{
    m_pWerte.reset();
}

int TRecoSzene::Prozent(std::uint8_t bWert)
{
    int p = 0;
    // Counts up while the next percentage's byte still fits: 128 gives 50, since 50 makes 127 and
    // 51 makes 130. Bytes 254 and 255 both give 100.
    while (p < 100 && Prozentwert(p + 1) <= bWert)
        ++p;
    return p;
}

void TRecoSzene::GetStartAddressTexteSzene(std::uint32_t& dwSprache1, std::uint32_t& dwSprache2) const
{
    dwSprache1 = 0x135D6 + 22 * (m_nSzene - 1);
    dwSprache2 = 0x14FD6 + 22 * (m_nSzene - 1);
}

bool TRecoSzene::RecoObjekt(int nParent, const AnsiString& sName, const AnsiString& sFunktion, int nP9,
                            int nPosBasis, std::uint16_t wObjekt)
{
    return TRecoKavTeil::RecoObjekt(nParent, sName, sFunktion, nP9, nPosBasis, wObjekt);
}

bool TRecoSzene::CreateDatenmanagerParameterSzenen()
{
    if (!m_pBereich || !m_pEeprom)
        return false;
    // The old reader stands on the old stream, so it is dropped before the stream is replaced.
    m_pWerte.reset();
    m_pStream = std::make_unique<TMemoryStream>();
    // Scene 2 starts at 0x100 + 51 = 0x133.
    const std::uint32_t dwStart = dwSzenenWerte + nSzenenGroesse * (m_nSzene - 1);
    if (!m_pEeprom->GetMemoryBlock(dwStart, nSzenenGroesse, m_pStream.get()))
        return false;
    // The reader keeps the EEPROM addresses, its range starting at dwStart. RecoSzeneAusgang
    // therefore adds the start address for address reads, but gives plain offsets for bits.
    m_pWerte = std::make_unique<TRecoDataManagament>(m_pStream.get(), dwStart, dwStart + nSzenenGroesse - 1, 0,
                                                     m_nByteOrderAsStored != 0);
    return true;
}

bool TRecoSzene::RecoParameter()
{
    if (!m_pDb || !m_pBereich)
        return false;
    std::uint8_t bDa = 0;
    if (!m_pBereich->GetBitsFromAddr(dwSzenenZeile + 8 * (m_nSzene - 1), 5, 2, bDa))
        return false;
    if (bDa == 0)
        return true;
    // With the values loaded before NeuerSatz, a failed EEPROM read creates no scene record.
    if (!CreateDatenmanagerParameterSzenen())
        return false;
    TDatenStruktur* p = NeuerSatz(6386, m_nParent);
    if (!p)
        return false;
    p->Param1 = m_nSzene;
    p->Name = m_sGruppe;
    p->String4 = "Lichtszene 1";
    p->String5 = "Lightscene 1";
    p->Bool4 = false;
    p->Param4 = 1;

    std::uint32_t dw1 = 0, dw2 = 0;
    GetStartAddressTexteSzene(dw1, dw2);
    AnsiString s;
    if (GetText(m_pBereich, dw1, s))
        p->String4 = s;
    else
        Standardwert("Lichtszenen-Text (Sprache 1)", "Lichtszene 1");
    if (GetText(m_pBereich, dw2, s))
        p->String5 = s;
    else
        Standardwert("Lichtszenen-Text (Sprache 2)", "Lightscene 1");

    std::uint16_t w = 0;
    // Scene 1 has its object word at 28 and scene 8 at 42, right behind the twelve output words at
    // 4 to 26.
    if (!m_pSzenen || !m_pSzenen->GetWord(28 + 2 * (m_nSzene - 1), w))
        return false;
    if (w != wKeinObjekt)
    {
        p->Bool4 = true;
        std::uint8_t bInvertiert = 0;
        if (!RecoObjekt(p->Handle, m_sGruppe, "Lichtszenenabruf, EIS 1", 16, -1000, w) ||
            !m_pSzenen->GetBits(1, static_cast<std::uint8_t>(m_nSzene - 1), 1, bInvertiert))
            return false;
        p->Param4 = bInvertiert ? 0 : 1;
    }

    TDatenStruktur* pVor = p;
    for (int m = 1; m <= 12; ++m)
    {
        TDatenStruktur* pAusgang = Nebensatz(p, pVor);
        if (!pAusgang || !RecoSzeneAusgang(pAusgang, m))
            return false;
        pVor = pAusgang;
    }
    return true;
}

bool TRecoSzene::RecoSzeneAusgang(TDatenStruktur* pS, int m)
{
    if (!pS || !m_pWerte)
        return false;
    pS->Bool3 = false;
    pS->Param3 = 0;
    pS->Param4 = 0;
    // Param5, a blind output's position, keeps the record store's value: the image does not carry it.
    pS->Bool4 = true;
    std::uint8_t bSenden = 0, bWert = 0;
    const std::uint32_t dwBasis = m_pWerte->GetStartAddress();
    // The send bits of outputs 1 to 8 are bits 0 to 7 of byte 49, those of outputs 9 to 12 bits 0
    // to 3 of byte 50. The values stand four bytes apart: output 1 at offset 1, output 12 at 45.
    if (!m_pWerte->GetBits(m <= 8 ? 49 : 50, static_cast<std::uint8_t>(m <= 8 ? m - 1 : m - 9), 1, bSenden) ||
        !m_pWerte->GetByteFromAddr(dwBasis + 1 + 4 * (m - 1), bWert))
        return false;
    pS->Bool3 = bSenden;
    // The value is written for every output, sent in this scene or not.
    int nTyp = 1, nWerteTyp = 1;
    if (!TRecoSzenenFunktion::Datentyp(m_pSzenen, m_pBereich, m, nTyp))
        return false;
    if (nTyp == 1)
    {
        // A nonzero byte counts as on; one above 1 is also reported, but only if the scene sends
        // this output.
        if (bWert > 1 && bSenden && m_pFehler)
            m_pFehler->ErrorDefaultParam(m_sGruppe, "Ausgang " + AnsiString(m) + " - Wert", "Ein", "");
        pS->Bool4 = bWert != 0;
        return true;
    }
    if (!TRecoSzenenFunktion::WerteTyp(m_pBereich, m, nWerteTyp))
        return false;
    if (nWerteTyp == 1)
        pS->Param3 = Prozent(bWert);
    else
        pS->Param4 = bWert;
    return true;
}

} // namespace NobexKavReco
