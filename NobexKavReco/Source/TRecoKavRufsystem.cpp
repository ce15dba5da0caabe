/*
 * Rebuilds the call system record with its light and signal settings, its two objects and five
 * messages. Settings and texts come from absolute flash addresses, the object numbers from the
 * call system's own area. Each message is a pair of linked records, one for each of its two sets
 * of four text lines.
 */
#include "TRecoKavRufsystem.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"

#include <string>

namespace NobexKavReco {

TRecoKavRufsystem::TRecoKavRufsystem(TRecoDataManagament* pBereich1, TRecoDataManagament* pFlash, TUlvoDatenbank* pDb,
                                     const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                                     TRecoDataManagament* pRufsystem, int nParent)
    : TRecoKavTeil(pBereich1, pFlash, pDb, sGruppe, pFehler, pObjekte), m_pRufsystem(pRufsystem), m_nParent(nParent)
{
}

bool TRecoKavRufsystem::RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9, int nPosBasis,
                                   std::uint16_t wObjekt)
{
    // Relies on m_nHandle, which RecoParameter sets right after making the record.
    return TRecoKavTeil::RecoObjekt(m_nHandle, sName, sFunktion, nP9, nPosBasis, wObjekt);
}

bool TRecoKavRufsystem::RecoParameter()
{
    if (!m_pDb || !m_pObjekte || !m_pBereich || !m_pRufsystem)
        return false;
    TDatenStruktur* p = NeuerSatz(6340, m_nParent);
    if (!p)
        return false;
    p->Param1 = 6;
    p->Name = m_sGruppe;
    m_nHandle = p->Handle;

    std::uint8_t bLicht = 0, bSignal = 0;
    if (!m_pBereich->GetBitsFromAddr(0x126FA, 5, 2, bLicht) || !m_pBereich->GetBitsFromAddr(0x126FA, 0, 3, bSignal))
        return false;
    // Stored 0 and 1 change places while 2 stays; the two bits can also hold 3, which is not in
    // the list and takes the default 1.
    p->Param4 = Abbilden(bLicht, {{0, 1}, {1, 0}, {2, 2}}, 1, "LCD-Beleuchtung bei Eintreffen eines Rufes", "Ein");
    // Three bits can hold 4 to 7 as well; these take the default 1.
    p->Param5 = Abbilden(bSignal, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 1, "Akustisches Signal", "Signal 1");

    std::uint16_t w = 0;
    // A failed read ends the run, while wKeinObjekt merely skips the object.
    if (!m_pRufsystem->GetWord(0, w) ||
        (w != wKeinObjekt && !RecoObjekt(m_sGruppe, "Meldungsnummer, EIS 6", 144, -1500, w)))
        return false;
    if (!m_pRufsystem->GetWord(2, w) || (w != wKeinObjekt && !RecoObjekt(m_sGruppe, "Text, EIS 15", 145, -1000, w)))
        return false;
    return RecoRufsystemMeldung(p->Handle);
}

void TRecoKavRufsystem::GetStartAddressTexteRufsystemMeldung(int n, std::uint32_t& dwText1, std::uint32_t& dwText2)
{
    // A message takes 88 bytes, four lines of 22. The first base is one message below message 1,
    // hence n here and n - 1 in the next line: message 1 has its texts at 0x13DA8 and 0x157A8,
    // message 5 at 0x13F08 and 0x15908.
    dwText1 = 0x13D50u + 88u * static_cast<std::uint32_t>(n);
    dwText2 = 0x157A8u + 88u * static_cast<std::uint32_t>(n - 1);
}

bool TRecoKavRufsystem::RecoRufsystemMeldung(int nRufsystem)
{
    if (!m_pDb || !m_pBereich || !m_pRufsystem)
        return false;
    for (int n = 1; n <= 5; ++n)
    {
        TDatenStruktur* m = NeuerSatz(6341, nRufsystem);
        if (!m)
            return false;
        m->Param1 = n;
        m->Name = "Meldung";
        // The second record hangs below the message and takes the second set of texts. The message
        // is still written through m after this call, so making a record must not move earlier
        // ones.
        TDatenStruktur* s = NeuerSatz(2, m->Handle);
        if (!s)
            return false;
        // The model's name of a message carries its number.
        s->Name = "Next from " + m->Name + " " + AnsiString(n) + " " + AnsiString(m->Handle);
        m->Next = s->Handle;

        std::uint32_t dw1 = 0, dw2 = 0;
        GetStartAddressTexteRufsystemMeldung(n, dw1, dw2);
        AnsiString* const a1[4] = {&m->String2, &m->String3, &m->String4, &m->String5};
        AnsiString* const a2[4] = {&s->String2, &s->String3, &s->String4, &s->String5};
        for (std::uint32_t k = 0; k < 4; ++k)
        {
            const std::string sZeile = "Zeile " + std::to_string(k + 1);
            const std::string sLine = "Line " + std::to_string(k + 1);
            if (!GetText(m_pBereich, dw1 + 22 * k, *a1[k]))
            {
                *a1[k] = AnsiString(sZeile);
                Standardwert(sZeile.c_str(), sZeile.c_str());
            }
            if (!GetText(m_pBereich, dw2 + 22 * k, *a2[k]))
            {
                *a2[k] = AnsiString(sLine);
                // The setting keeps its German name here; only the substituted text is English.
                Standardwert(sZeile.c_str(), sLine.c_str());
            }
        }
    }
    return true;
}

} // namespace NobexKavReco
