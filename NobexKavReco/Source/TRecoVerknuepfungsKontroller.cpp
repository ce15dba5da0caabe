/*
 * Rebuilds a logic-gate module: one controller record, up to four gate records under it, and under
 * a gate its inputs, one output and an optional lock object. RecoParameter walks the gates in
 * order, RecoLogikgatter decodes one from its start offset g, and the input and output methods
 * read their bits and object words relative to the same g.
 */
#include "TRecoVerknuepfungsKontroller.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"

namespace NobexKavReco {

namespace {

// Cannot be mistaken for a used gate: the input count in this byte would be 15, above the limit of
// 8.
constexpr std::uint8_t bLeer = 0xFF;

} // namespace

TRecoVerknuepfungsKontroller::TRecoVerknuepfungsKontroller(TRecoDataManagament* pBereich1,
                                                           TRecoDataManagament* pGatter, TUlvoDatenbank* pDb,
                                                           const AnsiString& sName, TRecoErrors* pFehler,
                                                           TRecoObjectManagement* pObjekte, int nModul, int nParent)
    : TRecoKavTeil(pBereich1, pGatter, pDb, sName, pFehler, pObjekte), m_nModul(nModul), m_nParent(nParent)
{
}

bool TRecoVerknuepfungsKontroller::ObjektAn(int nParent, const char* sName, const char* sFunktion, int nArt,
                                            std::uint32_t nOffset)
{
    std::uint16_t w = 0;
    if (!m_pBereich->GetWord(nOffset, w))
        return false;
    if (w == wKeinObjekt)
        return true;
    return RecoObjekt(nParent, Ansi(sName), Ansi(sFunktion), nArt, -10, w);
}

bool TRecoVerknuepfungsKontroller::RecoParameter()
{
    if (!m_pDb || !m_pObjekte || !m_pBereich)
        return false;
    TDatenStruktur* pKontroller = NeuerSatz(6346, m_nParent);
    if (!pKontroller)
        return false;
    pKontroller->Name = m_sGruppe;
    // The device model keeps 4 for every logic-gate module.
    pKontroller->Param1 = 4;
    for (int n = 1; n <= 4; ++n)
    {
        const std::uint32_t g = GetStartAddressLogikgatter(n);
        std::uint8_t b = 0;
        if (!m_pBereich->GetByte(g, b))
            return false;
        // The first empty gate ends the list with success, so used gates must lie without gaps:
        // gate 3 behind an empty gate 2 is not read.
        if (b == bLeer)
            return true;
        if (!RecoLogikgatter(pKontroller->Handle, g, n))
            return false;
    }
    return true;
}

bool TRecoVerknuepfungsKontroller::RecoLogikgatter(int nKontroller, std::uint32_t g, int nGatter)
{
    if (!m_pDb || !m_pBereich || nGatter < 1 || nGatter > 4)
        return false;
    TDatenStruktur* pGatter = NeuerSatz(6347, nKontroller);
    if (!pGatter)
        return false;
    // d is still written after RecoObjekt below, so the record must stay in place while others are
    // added.
    TDatenStruktur& d = *pGatter;
    d.Name = "Logikgatter";
    d.Param1 = nGatter;
    std::uint8_t nEingaenge = 0, b = 0;
    if (!m_pBereich->GetBits(g, 4, 4, nEingaenge))
        return false;
    // Four bits can give 0 to 15, but a gate has 1 to 8 inputs; the check also keeps the input
    // loop within its object words.
    if (nEingaenge == 0 || nEingaenge > 8)
        return false;
    if (!m_pBereich->GetBits(g, 0, 4, b))
        return false;
    d.Param5 = Abbilden(b, {{1, 2}, {2, 1}, {3, 3}}, 2, "Art der Verknüpfung", "ODER");
    std::uint16_t wSperre = 0;
    if (!m_pBereich->GetWord(g + 22, wSperre))
        return false;
    // The lock word follows the output word at g + 20. Param6 tells whether there is a lock
    // object.
    d.Param6 = wSperre == wKeinObjekt ? 0 : 1;
    if (d.Param6 && !RecoObjekt(d.Handle, "Logikgatter", "Sperrobjekt", 25, -10, wSperre))
        return false;
    if (!m_pBereich->GetBits(g + 2, 2, 1, b))
        return false;
    d.Param7 = b ? 2 : 1;
    if (!m_pBereich->GetBits(g + 2, 0, 1, b))
        return false;
    d.Param9 = b ? 2 : 1;
    if (!m_pBereich->GetBits(g + 3, 4, 2, b))
        return false;
    d.Param10 = Abbilden(b, {{0, 1}, {1, 3}, {2, 2}}, 1, "Filtern", "Nein");
    d.Param4 = nGatter;
    for (int i = 1; i <= nEingaenge; ++i)
        RecoLogikgatterEingang(d.Handle, g, i);
    RecoLogikgatterAusgang(d.Handle, g, 1);
    return true;
}

bool TRecoVerknuepfungsKontroller::RecoLogikgatterEingang(int nGatter, std::uint32_t g, int nEingang)
{
    if (!m_pDb || !m_pBereich || nEingang < 1 || nEingang > 8)
        return false;
    TDatenStruktur* pEingang = NeuerSatz(6349, nGatter);
    if (!pEingang)
        return false;
    pEingang->Name = "Eingang";
    pEingang->Param1 = nEingang;
    std::uint8_t b = 0;
    // Eight inputs share this byte, one bit each: input 3 uses bit 2.
    if (!m_pBereich->GetBits(g + 1, static_cast<std::uint8_t>(nEingang - 1), 1, b))
        return false;
    pEingang->Param5 = b ? 2 : 1;
    pEingang->Param4 = nEingang;
    // Two bytes per input from g + 4: input 3 is at g + 8 and input 8 at g + 18, just before the
    // output word.
    return ObjektAn(pEingang->Handle, "Eingang", "Logikgatter-Eingang", 26, g + 4 + 2 * (nEingang - 1));
}

bool TRecoVerknuepfungsKontroller::RecoLogikgatterAusgang(int nGatter, std::uint32_t g, int nAusgang)
{
    if (nAusgang != 1 || !m_pDb || !m_pBereich)
        return false;
    TDatenStruktur* pAusgang = NeuerSatz(6350, nGatter);
    if (!pAusgang)
        return false;
    pAusgang->Name = "Ausgang";
    // The numbering goes on after the eight possible inputs, so the output is 9, while Param4
    // holds its own number 1.
    pAusgang->Param1 = nAusgang + 8;
    std::uint8_t b = 0;
    if (!m_pBereich->GetBits(g + 2, 1, 1, b))
        return false;
    pAusgang->Param5 = b ? 2 : 1;
    pAusgang->Param4 = nAusgang;
    return ObjektAn(pAusgang->Handle, "Ausgang", "Logikgatter-Ausgang", 27, g + 20);
}

} // namespace NobexKavReco
