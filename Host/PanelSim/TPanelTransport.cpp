/*
 * Receives telegrams for the panel in Empfang and either answers them here with T_ACK, T_NAK or
 * T_Disconnect or passes them to the inner participant, whose answers then get their addresses and
 * numbers. Whether a connection stands is split in two: the partner is known here, the connected
 * flag lies in the shared panel state, and both must hold. Time is read from that state's clock,
 * so the owner has to call Fristen once NaechsteFrist is reached.
 */
#include "TPanelTransport.h"

namespace PanelSim
{

namespace
{

// Numbers are 4 bits wide, so 15 is followed by 0.
std::uint8_t Naechste(std::uint8_t b) { return static_cast<std::uint8_t>((b + 1) & 0x0F); }

} // namespace

void TPanelTransport::Zuruecksetzen()
{
    Schliessen();
    m_innen.Zuruecksetzen();
}

void TPanelTransport::Schliessen()
{
    // The sequence numbers stay as they are here; the next accepted T_Connect sets both to 0.
    m_bPartner = false;
    m_z.bVerbunden = false;
    m_offen.reset();
}

RecEmpfang TPanelTransport::Quittiert()
{
    RecEmpfang r;
    r.eQuittung = TEnumTp1Quittung::Ack;
    return r;
}

RecTelegramm TPanelTransport::An(TEnumTp1Dienst::TEnum e, std::uint16_t wZiel, std::uint8_t bSequenz) const
{
    RecTelegramm a;
    a.eDienst = e;
    a.wQuelle = m_z.PhysAddr();
    a.wZiel = wZiel;
    a.bSequenz = bSequenz;
    return a;
}

RecEmpfang TPanelTransport::Nur(TEnumTp1Dienst::TEnum e, const RecTelegramm& an, std::uint8_t bSequenz) const
{
    RecEmpfang r = Quittiert();
    r.antworten.push_back(An(e, an.wQuelle, bSequenz));
    return r;
}

void TPanelTransport::Offen(const RecTelegramm& a)
{
    m_offen = a;
    m_qwGesendetUs = m_z.qwZeitUs;
    m_nWiederholt = 0;
}

std::optional<std::uint64_t> TPanelTransport::NaechsteFrist() const
{
    if (!Verbunden())
        return std::nullopt;
    // A pending response sent at 10 s is due at 13 s. With none pending, a partner last heard at
    // 10 s is due at 16 s.
    return m_offen ? m_qwGesendetUs + qwQuittungUs : m_qwLetzteUs + qwZeitueberschreitungUs;
}

std::vector<RecTelegramm> TPanelTransport::Fristen()
{
    std::vector<RecTelegramm> v;
    const std::optional<std::uint64_t> qwFrist = NaechsteFrist();
    if (!qwFrist || m_z.qwZeitUs < *qwFrist)
        return v;
    if (m_offen && m_nWiederholt < nWiederholungen)
    {
        ++m_nWiederholt;
        // A response sent at 0 s goes out again at 3, 6 and 9 s and the connection ends at 12 s.
        // Moving m_qwLetzteUs along keeps the silence check in Empfang from closing it meanwhile.
        m_qwGesendetUs = m_qwLetzteUs = m_z.qwZeitUs;
        v.push_back(*m_offen);
        return v;
    }
    v.push_back(An(TEnumTp1Dienst::TDisconnect, m_wPartner));
    Schliessen();
    return v;
}

RecEmpfang TPanelTransport::Empfang(const RecTelegramm& t)
{
    // The same telegrams the panel takes; the broadcasts pass the connection by.
    const bool bAdressiert = t.Erreicht(m_z.PhysAddr());
    auto Weiter = [&] {
        RecEmpfang e = m_innen.Empfang(t);
        for (RecTelegramm& a : e.antworten)
        {
            a.wQuelle = m_z.PhysAddr();
            if (!a.bBroadcast)
                a.wZiel = t.wQuelle;
        }
        if (!m_z.bVerbunden)
        {
            m_bPartner = false;   // the panel restarted or never was connected
            m_offen.reset();
        }
        return e;
    };
    if (!bAdressiert || t.bBroadcast || t.bGruppe)
        return Weiter();
    // Closed without a telegram, so that a T_Connect from another address is accepted even when
    // Fristen has not run yet.
    if (Verbunden() && m_z.qwZeitUs > m_qwLetzteUs + qwZeitueberschreitungUs)
        Schliessen();
    if (Verbunden() && t.wQuelle == m_wPartner)
        m_qwLetzteUs = m_z.qwZeitUs;

    switch (t.eDienst)
    {
    case TEnumTp1Dienst::TConnect:
        if (Verbunden() && t.wQuelle != m_wPartner)
            return Nur(TEnumTp1Dienst::TDisconnect, t);
        {
            RecEmpfang e = Weiter();
            // The partner is taken only when the panel itself went connected. A second T_Connect
            // from the same partner starts the numbers anew and drops a pending response.
            if (m_z.bVerbunden)
            {
                m_bPartner = true;
                m_wPartner = t.wQuelle;
                m_qwLetzteUs = m_z.qwZeitUs;
                m_bEmpfangen = m_bSenden = 0;
                m_offen.reset();
            }
            return e;
        }
    case TEnumTp1Dienst::TDisconnect:
        if (!Verbunden() || t.wQuelle != m_wPartner)
            return Quittiert();   // not ours to close: ignored
        {
            RecEmpfang e = Weiter();
            Schliessen();
            return e;
        }
    case TEnumTp1Dienst::TAck:
    case TEnumTp1Dienst::TNak:
    {
        if (!Verbunden() || t.wQuelle != m_wPartner)
            return Quittiert();   // ignored
        if (m_offen && t.bSequenz == m_bSenden)
        {
            RecEmpfang e = Quittiert();
            if (t.eDienst == TEnumTp1Dienst::TNak)
            {
                e.antworten.push_back(*m_offen);
                // A T_NAK restarts the 3 s but leaves m_nWiederholt alone: that counts the
                // time-outs.
                m_qwGesendetUs = m_z.qwZeitUs;
            }
            else
            {
                m_offen.reset();
                m_bSenden = Naechste(m_bSenden);
            }
            return e;
        }
        RecEmpfang e = Nur(TEnumTp1Dienst::TDisconnect, t);
        Schliessen();
        return e;
    }
    default:
        break;
    }
    if (!t.IstVerbunden())
        return Weiter();   // a response from elsewhere: the panel ignores it
    if (!Verbunden() || t.wQuelle != m_wPartner)
        return Nur(TEnumTp1Dienst::TDisconnect, t);
    // Adding 15 modulo 16 is one step back: with 0 expected, 15 is the repetition.
    if (t.bSequenz == ((m_bEmpfangen + 15) & 0x0F))
        return Nur(TEnumTp1Dienst::TAck, t, t.bSequenz);   // a repetition: taken already
    if (t.bSequenz != m_bEmpfangen)
        return Nur(TEnumTp1Dienst::TNak, t, t.bSequenz);
    if (m_offen)
    {
        // The partner asks the next while the response waits for its T_ACK: it had the response.
        m_offen.reset();
        m_bSenden = Naechste(m_bSenden);
    }
    const std::uint8_t bSenden = m_bSenden;
    RecEmpfang e = Weiter();
    m_bEmpfangen = Naechste(m_bEmpfangen);
    // The T_ACK takes the request's number, the response the panel's own. After a restart
    // Verbunden() is false and no response is left pending.
    for (RecTelegramm& a : e.antworten)
        if (a.eDienst == TEnumTp1Dienst::TAck)
            a.bSequenz = t.bSequenz;
        else if (a.IstVerbunden() && Verbunden())
        {
            a.bSequenz = bSenden;
            Offen(a);
        }
    return e;
}

} // namespace PanelSim
