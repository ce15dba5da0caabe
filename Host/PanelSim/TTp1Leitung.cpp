/*
 * Carries a telegram to a participant, repeats it until it is acknowledged and charges each
 * completed transmission to the counters and clock of the shared panel state. Senden passes the
 * participant's answers on to Ausgeben, so both directions go through Zaehlen and, when a trace is
 * set, through Text.
 */
#include "TTp1Leitung.h"

#include <cstdio>

namespace PanelSim
{

std::string TTp1Leitung::Text(const RecTelegramm& t)
{
    std::string s = TEnumTp1Dienst::Name(t.eDienst);
    char sz[32];
    switch (t.eDienst)
    {
    case TEnumTp1Dienst::MemoryRead:
    case TEnumTp1Dienst::UserMemoryRead:
        std::snprintf(sz, sizeof sz, " 0x%05X n=%u", static_cast<unsigned>(t.dwAdresse), static_cast<unsigned>(t.bAnzahl));
        s += sz;
        break;
    case TEnumTp1Dienst::MemoryResponse:
    case TEnumTp1Dienst::MemoryWrite:
    case TEnumTp1Dienst::UserMemoryResponse:
    case TEnumTp1Dienst::UserMemoryWrite:
        std::snprintf(sz, sizeof sz, " 0x%05X:", static_cast<unsigned>(t.dwAdresse));
        s += sz;
        break;
    case TEnumTp1Dienst::Sonstiger:
        // The TPDU whole: what kind of service the panel was sent (or answers).
        std::snprintf(sz, sizeof sz, " APCI 0x%03X%s%s:", static_cast<unsigned>(t.Apci()),
                      t.bGruppe ? " to a group" : "", t.bErweitert ? " (extended)" : "");
        s += sz;
        break;
    default:
        break;
    }
    for (std::uint8_t b : t.daten)
    {
        std::snprintf(sz, sizeof sz, " %02X", b);
        s += sz;
    }
    if (t.bAbgelehnt)
        s += " refused";
    return s;
}

void TTp1Leitung::Zaehlen(const RecTelegramm& t, bool bWiederholung)
{
    RecPanelZaehler& c = m_z.zaehler;
    ++c.nTelegramme;
    if (bWiederholung)
        ++c.nWiederholungen;
    c.nOktette += t.Oktette();
    c.nBitzeiten += t.Bitzeiten();
    // Senden counts after Empfang, so the window is judged as the telegram left it.
    if (m_z.FensterImFirmwareBereich())
    {
        ++c.nFirmwareTelegramme;
        c.nFirmwareOktette += t.Oktette();
        c.nFirmwareBitzeiten += t.Bitzeiten();
    }
    // One bit at 9600 bit/s lasts 625/6 microseconds: 180 bit times make 18750. Multiplying first
    // keeps the fraction until the end.
    m_z.qwZeitUs += t.Bitzeiten() * 625 / 6;
}

RecEmpfang TTp1Leitung::Senden(ITp1Teilnehmer& teilnehmer, RecTelegramm t)
{
    RecEmpfang e;
    for (int i = 0; i <= nWiederholungen; ++i)
    {
        t.nNummer = m_z.zaehler.nTelegramme + 1;
        e = teilnehmer.Empfang(t);
        // A lost line ends the exchange before Zaehlen: this transmission is neither counted nor
        // timed, and no answers are put out.
        if (e.bLeitungWeg)
        {
            if (m_fnSpur)
                m_fnSpur("-> " + Text(t) + " (line lost)");
            return e;
        }
        Zaehlen(t, i > 0);
        if (m_fnSpur)
        {
            // Indexed by the acknowledgement's value, so the order must match TEnumTp1Quittung.
            static const char* const apsz[] = {"", " (NAK)", " (BUSY)", " (no acknowledgement)"};
            m_fnSpur("-> " + Text(t) + apsz[e.eQuittung]);
        }
        if (e.eQuittung == TEnumTp1Quittung::Ack)
            break;
    }
    // These are the answers of the last attempt; each repetition overwrites e.
    for (const RecTelegramm& a : e.antworten)
        Ausgeben(a);
    return e;
}

void TTp1Leitung::Ausgeben(const RecTelegramm& t)
{
    Zaehlen(t, false);
    if (m_fnSpur)
        m_fnSpur("<- " + Text(t));
}

} // namespace PanelSim
