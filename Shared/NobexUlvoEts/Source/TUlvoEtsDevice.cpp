/*
 * Ties a system to its device number, an object counter and a physical address, and carries all
 * three through the database record. Write and InitFromDB mirror each other field by field, so a
 * change to one needs the same change in the other. After loading, the host may replace the stored
 * address.
 */
#include "TUlvoEtsDevice.h"

#include "NobexLogFkt.h"

namespace NobexUlvoEts {

using namespace NobexBasic;

TUlvoEtsDevice::TUlvoEtsDevice(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                               long lDeviceNr, long lObjektCounter, int nHandle)
    : TSystem(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle), m_lDeviceNr(lDeviceNr),
      m_lObjektCounter(lObjektCounter)
{
    LOGFKT("TUlvoEtsDevice::TUlvoEtsDevice");
}

TUlvoEtsDevice::~TUlvoEtsDevice()
{
    LOGFKT("TUlvoEtsDevice::~TUlvoEtsDevice");
}

long TUlvoEtsDevice::GetDeviceNr() const
{
    LOGFKT("TUlvoEtsDevice::GetDeviceNr");
    return m_lDeviceNr;
}

void TUlvoEtsDevice::SetDeviceNr(long lDeviceNr)
{
    LOGFKT("TUlvoEtsDevice::SetDeviceNr");
    m_lDeviceNr = lDeviceNr;
}

long TUlvoEtsDevice::GetObjektCounter() const
{
    LOGFKT("TUlvoEtsDevice::GetObjektCounter");
    return m_lObjektCounter;
}

void TUlvoEtsDevice::SetObjektCounter(long lCounter)
{
    LOGFKT("TUlvoEtsDevice::SetObjektCounter");
    m_lObjektCounter = lCounter;
}

const AnsiString& TUlvoEtsDevice::GetPhysAdr() const
{
    LOGFKT("TUlvoEtsDevice::GetPhysAdr");
    return m_sPhysAdr;
}

void TUlvoEtsDevice::SetPhysAdr(const AnsiString& sPhysAdr)
{
    LOGFKT("TUlvoEtsDevice::SetPhysAdr");
    m_sPhysAdr = sPhysAdr;
}

void TUlvoEtsDevice::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TUlvoEtsDevice::Write");
    TSystem::Write(rDatensatz);
    // Set after the base call, so these values stand whatever the base put there.
    rDatensatz.Param4 = static_cast<int>(m_lDeviceNr);
    rDatensatz.Param5 = static_cast<int>(m_lObjektCounter);
    rDatensatz.String1 = m_sPhysAdr;
}

void TUlvoEtsDevice::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TUlvoEtsDevice::InitFromDB");
    TSystem::InitFromDB(rDatensatz);
    m_lDeviceNr = rDatensatz.Param4;
    m_lObjektCounter = rDatensatz.Param5;
    m_sPhysAdr = rDatensatz.String1;
    // Starts empty so that no answer can be told from an answer; the host gets a pointer to this
    // local, which is valid only during the call.
    AnsiString sPhysAdr;
    if (m_lDeviceNr > 0)
        SendToHost(WM_USER_GETPHYSADR, static_cast<WPARAM>(m_lDeviceNr), reinterpret_cast<LPARAM>(&sPhysAdr));
    // With stored 1.1.5, a reply of 1.1.7 wins; an empty reply, or device number 0, keeps 1.1.5.
    if (!sPhysAdr.IsEmpty())
        m_sPhysAdr = sPhysAdr;
}

} // namespace NobexUlvoEts
