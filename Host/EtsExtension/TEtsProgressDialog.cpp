/*
 * Passes the texts, the position and the abort queries of one request on to a meter of the link.
 * The text and position calls first go through EnsureMeter, which tries to open an own meter once
 * at most, and then swallow a std::exception of the link. Both abort queries set the same member,
 * and neither of them opens a meter.
 */
#include "TEtsProgressDialog.h"

#include "TEts2Cdi.h"

using namespace EtsBridge;

// The attempt counts as made, so a dialog given meter 0 stays silent instead of opening a meter
// that its destructor would not close.
TEtsProgressDialog::TEtsProgressDialog(TEts2Cdi* pLink, long lMeter)
    : m_pLink(pLink), m_lMeter(lMeter), m_bOeffnenVersucht(true)
{
}

TEtsProgressDialog::TEtsProgressDialog(TEts2Cdi* pLink, void* /*pWndSupport*/) : m_pLink(pLink), m_bEigenerMeter(true)
{
}

TEtsProgressDialog::~TEtsProgressDialog()
{
    if (m_bEigenerMeter && m_lMeter != 0)
        SchliesseMeter(m_pLink, m_lMeter);
}

void TEtsProgressDialog::SchliesseMeter(EtsBridge::TEts2Cdi* pLink, long lMeter) noexcept
{
    if (!pLink)
        return;
    try
    {
        pLink->CoMeterDlgClose(lMeter);
    }
    catch (const std::exception&)
    {
        // The link is gone; so is the meter.
    }
}

bool TEtsProgressDialog::EnsureMeter()
{
    if (m_lMeter != 0)
        return true;
    if (m_bOeffnenVersucht || !m_pLink)
        return false;
    // Set before the call, so after a failed open every later text or position returns at once
    // instead of trying again.
    m_bOeffnenVersucht = true;
    try
    {
        m_lMeter = m_pLink->CoMeterDlgOpen(nullptr, nEigeneMeterArt);
    }
    catch (const std::exception&)
    {
        m_lMeter = 0;
    }
    return m_lMeter != 0;
}

void TEtsProgressDialog::SetLine(int nLine, const AnsiString& sText)
{
    if (!EnsureMeter())
        return;
    try
    {
        m_pLink->CoMeterSetText(m_lMeter, nLine, sText);
    }
    catch (const std::exception&)
    {
    }
}

void TEtsProgressDialog::EtsMeterSetText(const AnsiString& sText)
{
    SetLine(0, sText);
}

void TEtsProgressDialog::EtsMeterSetText1(const AnsiString& sText)
{
    SetLine(1, sText);
}

void TEtsProgressDialog::EtsMeterSetText2(const AnsiString& sText)
{
    SetLine(2, sText);
}

void TEtsProgressDialog::EtsMeterSetPosition(unsigned short wPosition)
{
    if (!EnsureMeter())
        return;
    try
    {
        m_pLink->CoMeterSetPosition(m_lMeter, wPosition);
    }
    catch (const std::exception&)
    {
    }
}

void TEtsProgressDialog::EtsShowMeter(bool /*bFlag*/)
{
    EnsureMeter();
}

bool TEtsProgressDialog::EtsGetAbortFlag()
{
    // A known abort is answered from the member, so ETS2 clearing its flag later does not take it
    // back.
    if (m_bAbgebrochen || m_lMeter == 0 || !m_pLink)
        return m_bAbgebrochen;
    try
    {
        // If the call throws, the assignment does not happen and the flag stays false.
        m_bAbgebrochen = m_pLink->CoMeterGetAbortFlag(m_lMeter);
    }
    catch (const std::exception&)
    {
    }
    return m_bAbgebrochen;
}

bool TEtsProgressDialog::EtsAbortNotified()
{
    if (!m_bAbgebrochen && m_lMeter != 0 && m_pLink)
        m_bAbgebrochen = m_pLink->CoMeterAbortNotified(m_lMeter);
    return m_bAbgebrochen;
}
