/*
 * Decides for each telegram which armed faults strike, before and after handing it to the wrapped
 * participant. The faults are tried in list order: one that withholds the telegram ends the
 * handling at once, so faults behind it neither hit nor count as spent. A restart or a falsified
 * checksum is only noted in the loop and applied once the inner answer is there. Progress is kept
 * in the fault records themselves, in nTreffer, bErledigt and bOffen.
 */
#include "TPanelFehlerInjektion.h"

namespace PanelSim
{

// nAb is compared with >=, so a fault with nAb 3 that is first tried at count 5 still hits there.
// A spent call fault goes on hitting while nAufruf equals the recorded nTreffer; a spent telegram
// fault is over.
bool TPanelFehlerInjektion::Trifft(RecFehler& f, const RecTelegramm& t) const
{
    const bool bTelegramm = f.sAusloeser == "telegram";
    if (!bTelegramm && f.sAusloeser != t.sAufrufArt)
        return false;
    const std::uint64_t nZaehler = bTelegramm ? t.nNummer : t.nAufrufDerArt;
    const std::uint64_t nHier = bTelegramm ? t.nNummer : t.nAufruf;
    // A reset restarts the coupler once per call: after the first telegram hit.
    if (f.eArt == TEnumFehlerArt::Reset && !bTelegramm && f.nTreffer == t.nAufruf)
        return false;
    if (f.bErledigt)
        return !bTelegramm && nHier == f.nTreffer;   // the rest of the call that was hit
    return nZaehler >= f.nAb;
}

bool TPanelFehlerInjektion::IstSummenAntwort(const RecTelegramm& a)
{
    return a.eDienst == TEnumTp1Dienst::UserMemoryResponse && !a.bAbgelehnt && a.daten.size() >= 2;
}

RecEmpfang TPanelFehlerInjektion::Empfang(const RecTelegramm& t)
{
    const bool bBefehlD = t.eDienst == TEnumTp1Dienst::UserMemoryWrite && t.dwAdresse == RecPanelZustand::dwAdrBefehl
                          && t.daten.size() >= 2 && t.daten[1] == 'D';
    const bool bAntwortLesen = t.eDienst == TEnumTp1Dienst::UserMemoryRead && t.dwAdresse == RecPanelZustand::dwAdrAntwort;
    const bool bSeiteLesen = t.eDienst == TEnumTp1Dienst::UserMemoryRead && t.dwAdresse >= RecPanelZustand::dwAdrSeite
                             && t.dwAdresse < RecPanelZustand::dwAdrSeite + 0x100;

    bool bReset = false;
    bool bFalsch = false;
    for (RecFehler& f : m_z.vFehler)
    {
        const bool bTreffer = Trifft(f, t);
        if (f.eArt == TEnumFehlerArt::Badsum)
        {
            // A pending 'D' answer is falsified whether or not this telegram hits.
            if (bAntwortLesen && f.bOffen)
                bFalsch = true;
            else if (bTreffer && (bSeiteLesen || bBefehlD || (bAntwortLesen && t.bAnzahl == 2)))
            {
                // The write of 'D' carries no checksum to falsify, so bOffen carries the hit over
                // to the later read of the answer.
                if (!bBefehlD)
                    bFalsch = true;
                else
                    f.bOffen = true;
            }
            else
                continue;   // a badsum fault waits for a checksum
        }
        else if (!bTreffer)
            continue;
        if (!f.bImmer && !f.bErledigt)
        {
            f.bErledigt = true;
            f.nTreffer = f.sAusloeser == "telegram" ? t.nNummer : t.nAufruf;
        }
        RecEmpfang e;
        switch (f.eArt)
        {
        case TEnumFehlerArt::Timeout:
            return e;
        case TEnumFehlerArt::Busy:
            e.eQuittung = TEnumTp1Quittung::Busy;
            return e;
        case TEnumFehlerArt::Corrupt:
            e.eQuittung = TEnumTp1Quittung::Nak;
            return e;
        case TEnumFehlerArt::Linklost:
            e.bLeitungWeg = true;
            return e;
        case TEnumFehlerArt::Reset:
            bReset = true;
            // Recording the call for an always fault too lets Trifft refuse the rest of this call
            // and hit the next one.
            if (f.sAusloeser != "telegram")
                f.nTreffer = t.nAufruf;
            break;
        case TEnumFehlerArt::Badsum:
            break;
        }
    }

    RecEmpfang e = m_innen.Empfang(t);
    if (bFalsch)
        for (RecTelegramm& a : e.antworten)
            if (IstSummenAntwort(a))
            {
                const bool bEcho = bAntwortLesen && a.daten[0] == 0xAA && a.daten[1] == 'D';
                // bOffen stays set on an echo, so the next poll is tried again.
                if (bEcho)
                    continue;
                if (bSeiteLesen)
                    ++a.daten[1];
                else
                {
                    // Adding to the whole word carries over: 12 FF becomes 13 00.
                    const std::uint16_t w = static_cast<std::uint16_t>((a.daten[0] << 8 | a.daten[1]) + 1);
                    a.daten[0] = static_cast<std::uint8_t>(w >> 8);
                    a.daten[1] = static_cast<std::uint8_t>(w);
                }
                if (bAntwortLesen)
                    for (RecFehler& f : m_z.vFehler)
                        if (f.eArt == TEnumFehlerArt::Badsum)
                            f.bOffen = false;
            }
    // The inner answer is already held in e, so it goes out complete despite the restart.
    if (bReset)
        m_innen.Zuruecksetzen();
    return e;
}

} // namespace PanelSim
