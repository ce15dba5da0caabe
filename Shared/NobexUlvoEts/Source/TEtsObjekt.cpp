/*
 * Keeps a communication object in step with a host that is reached through SendToHost. Changes to
 * a flag or to the sending address are put to the host first, and the local state follows only
 * when the answer is not 0. DatenAbgleich works the other way round and corrects the local flags
 * by the host's answers. Write and InitFromDB carry the object's own fields to and from a database
 * record, after the base class has handled its part.
 */
#include "TEtsObjekt.h"

#include "NobexLogFkt.h"

namespace NobexUlvoEts {

using namespace NobexBasic;

TEtsObjekt::TEtsObjekt(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, long lObjectId,
                       long lDeviceObjectId, long lNummer, long lWertA, long lDisplayOrder, long lWertB,
                       TEnumEtsObjektArt eArt, TEnumObjectType eTyp, TEnumIOTyp eIOTyp, int nIdentifier, int nHandle)
    : TObjektBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), eTyp, nIdentifier, nHandle),
      m_lObjectId(lObjectId), m_lDeviceObjectId(lDeviceObjectId), m_lWertA(lWertA), m_lWertB(lWertB), m_eArt(eArt)
{
    LOGFKT("TEtsObjekt::TEtsObjekt");
    nObjektNummer = static_cast<int>(lNummer);
    nDisplayOrder = lDisplayOrder;
    m_eIOTyp = eIOTyp;
}

TEtsObjekt::~TEtsObjekt()
{
    LOGFKT("TEtsObjekt::~TEtsObjekt");
}

long TEtsObjekt::GetObjectId() const
{
    LOGFKT("TEtsObjekt::GetObjectId");
    return m_lObjectId;
}

void TEtsObjekt::SetObjectId(long lId)
{
    LOGFKT("TEtsObjekt::SetObjectId");
    m_lObjectId = lId;
}

long TEtsObjekt::GetDeviceObjectId() const
{
    LOGFKT("TEtsObjekt::GetDeviceObjectId");
    return m_lDeviceObjectId;
}

// Flag requests and sending address messages identify the object to the host by this id, so it has
// to be right before ChangeFlag, SetGrpAdrSend or DatenAbgleich runs. Setting it sends nothing.
void TEtsObjekt::SetDeviceObjectId(long lId)
{
    LOGFKT("TEtsObjekt::SetDeviceObjectId");
    m_lDeviceObjectId = lId;
}

long TEtsObjekt::GetWertA() const
{
    LOGFKT("TEtsObjekt::GetWertA");
    return m_lWertA;
}

long TEtsObjekt::GetWertB() const
{
    LOGFKT("TEtsObjekt::GetWertB");
    return m_lWertB;
}

void TEtsObjekt::SetWertB(long lWert)
{
    LOGFKT("TEtsObjekt::SetWertB");
    m_lWertB = lWert;
}

TEnumEtsObjektArt TEtsObjekt::GetEtsObjektArt() const
{
    LOGFKT("TEtsObjekt::GetEtsObjektArt");
    return m_eArt;
}

void TEtsObjekt::SetHidden(bool bHidden)
{
    LOGFKT("TEtsObjekt::SetHidden");
    m_bHidden = bHidden;
}

bool TEtsObjekt::IsHidden() const
{
    LOGFKT("TEtsObjekt::IsHidden");
    return m_bHidden;
}

int TEtsObjekt::GetTyp() const
{
    LOGFKT("TEtsObjekt::GetTyp");
    return ncTyp;
}

bool TEtsObjekt::IsVisible() const
{
    LOGFKT("TEtsObjekt::IsVisible");
    return !m_bHidden;
}

int TEtsObjekt::IconFrei() const
{
    LOGFKT("TEtsObjekt::IconFrei");
    return ncIconFrei;
}

int TEtsObjekt::IconVerbunden() const
{
    LOGFKT("TEtsObjekt::IconVerbunden");
    return ncIconVerbunden;
}

// Builds the request on the stack and passes its address as LPARAM, so the pointer is good only
// until this call returns and the receiver must not keep it. bPruefen goes into WPARAM: 1 for the
// checks of DatenAbgleich, 0 for a change.
LRESULT TEtsObjekt::SendFlagRequest(TEnumObjektFlag eFlag, bool bWert, bool bPruefen)
{
    LOGFKT("TEtsObjekt::SendFlagRequest");
    tagRecDatenTransport Anfrage;
    Anfrage.nHandle = GetHandle();
    Anfrage.bCode = eFlag;
    Anfrage.pObject = this;
    Anfrage.nHandle2 = static_cast<std::int32_t>(m_lDeviceObjectId);
    Anfrage.nValue2 = eFlag;
    Anfrage.nValue3 = bWert ? 1 : 0;
    return SendToHost(WM_USER_OBJEKTFLAG, bPruefen ? 1 : 0, reinterpret_cast<LPARAM>(&Anfrage));
}

bool TEtsObjekt::SetFlags(bool bKommunikation, bool bLesen, bool bSchreiben, bool bUebertragen, bool bAktualisieren,
                          bool bStatus, bool /*bUnbenutzt*/)
{
    LOGFKT("TEtsObjekt::SetFlags");
    // Indexed directly by the flag's enum value, so the order here must match TEnumObjektFlag from
    // eofKommunikation to eofStatusabfrage.
    const bool abWert[] = {bKommunikation, bLesen, bSchreiben, bUebertragen, bAktualisieren, bStatus};
    bool bAlle = true;
    // ChangeFlag stands before && so that each flag is still tried after a refusal; the other
    // order would skip the rest. One refusal makes the result false, but the accepted flags stay
    // changed.
    for (int n = eofKommunikation; n <= eofStatusabfrage; ++n)
        bAlle = ChangeFlag(static_cast<TEnumObjektFlag>(n), abWert[n]) && bAlle;
    return bAlle;
}

bool TEtsObjekt::ChangeFlag(TEnumObjektFlag eFlag, bool bWert)
{
    LOGFKT("TEtsObjekt::ChangeFlag");
    // A refusal leaves the local flag as it was.
    if (SendFlagRequest(eFlag, bWert, false) == 0)
        return false;
    SetFlagDirect(eFlag, bWert);
    return true;
}

// Moves the sending mark to lId, which must already be linked to the object. The old mark is taken
// back at the host before the new one is set, and the base class changes the local state last,
// once the host has agreed.
bool TEtsObjekt::SetGrpAdrSend(long lId)
{
    LOGFKT("TEtsObjekt::SetGrpAdrSend");
    if (!ExistSubGroupId(lId))
        return false;
    // While m_bSendIntern is set, the front entry does not count as the sending address: even if
    // it equals lId the host must be told, and there is no old mark to reset.
    if (!m_bSendIntern && vecGrpAdrId.front().id == lId)
        return true;
    const WPARAM wObjekt = static_cast<WPARAM>(m_lDeviceObjectId);
    // A sending address without an id has no association in ETS2 whose mark could be taken back.
    if (!m_bSendIntern && vecGrpAdrId.front().id != 0 &&
        SendToHost(WM_USER_RESETGRPADRSENDEND, static_cast<WPARAM>(vecGrpAdrId.front().id), static_cast<LPARAM>(wObjekt)) == 0)
        return false;
    if (SendToHost(WM_USER_SETGRPADRSENDEND, static_cast<WPARAM>(lId), static_cast<LPARAM>(wObjekt)) == 0)
        return false;
    return TObjektBasis::SetGrpAdrSend(lId);
}

bool TEtsObjekt::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TEtsObjekt::DatenAbgleich");
    if (!TObjektBasis::DatenAbgleich(bParameter1, bParameter2))
        return false;
    // The status flag is left out of the comparison; the loop ends at eofAktualisieren.
    for (int n = eofKommunikation; n <= eofAktualisieren; ++n)
    {
        const auto eFlag = static_cast<TEnumObjektFlag>(n);
        const bool bWert = GetFlag(eFlag);
        // The host answers 0 when it does not confirm the value, and as a flag has two states the
        // opposite is taken: a local true becomes false. SetFlagDirect is used because ChangeFlag
        // would send the value to the host again.
        if (SendFlagRequest(eFlag, bWert, true) == 0)
            SetFlagDirect(eFlag, !bWert);
    }
    return true;
}

// The field assignment must mirror InitFromDB: a field moved in one has to move in the other, or
// stored records are read back wrongly.
void TEtsObjekt::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TEtsObjekt::Write");
    TObjektBasis::Write(rDatensatz);
    rDatensatz.Param3 = static_cast<int>(m_lObjectId);
    rDatensatz.Param5 = static_cast<int>(m_lWertA);
    rDatensatz.Param7 = m_eArt;
    rDatensatz.Param10 = static_cast<int>(m_lDeviceObjectId);
    rDatensatz.Param17 = static_cast<int>(m_lWertB);
    rDatensatz.Bool1 = m_bHidden;
}

void TEtsObjekt::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TEtsObjekt::InitFromDB");
    TObjektBasis::InitFromDB(rDatensatz);
    m_lObjectId = rDatensatz.Param3;
    m_lWertA = rDatensatz.Param5;
    // Only the low byte counts as the kind, so a stored 0x102 is read as 2.
    m_eArt = static_cast<TEnumEtsObjektArt>(rDatensatz.Param7 & 0xFF);
    m_lDeviceObjectId = rDatensatz.Param10;
    m_lWertB = rDatensatz.Param17;
    m_bHidden = rDatensatz.Bool1;
}

} // namespace NobexUlvoEts
