/*
 * Keeps a reference to another model object as a handle and looks the object up again on each
 * access, so no pointer is held between calls. SetLink and RemoveLink change the member alone; the
 * record follows when Write is called.
 */
#include "TLink.h"

#include "NobexLogFkt.h"

namespace NobexUlvoEts {

using namespace NobexBasic;

TLink::TLink(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TLink::TLink");
}

TLink::~TLink()
{
    LOGFKT("TLink::~TLink");
}

int TLink::GetLinkHandle() const
{
    LOGFKT("TLink::GetLinkHandle");
    return m_nLinkHandle;
}

void TLink::SetLinkHandle(int nHandle)
{
    LOGFKT("TLink::SetLinkHandle");
    m_nLinkHandle = nHandle;
}

// A handle of 0 or less means no link and gives null without a lookup.
TDataBasis* TLink::GetLinkObjekt() const
{
    LOGFKT("TLink::GetLinkObjekt");
    return m_nLinkHandle > 0 ? GetDataPointerFromHandle(m_nLinkHandle) : nullptr;
}

int TLink::GetTyp() const
{
    LOGFKT("TLink::GetTyp");
    return ncTyp;
}

int TLink::ListStyle() const
{
    LOGFKT("TLink::ListStyle");
    return 1;
}

int TLink::GetIcon() const
{
    LOGFKT("TLink::GetIcon");
    return ncIcon;
}

bool TLink::AllowLink(TDataBasis* pObjekt)
{
    LOGFKT("TLink::AllowLink");
    return pObjekt && pObjekt != this;
}

// A new link replaces an earlier one; a refused object leaves the old link in place.
bool TLink::SetLink(TDataBasis* pObjekt)
{
    LOGFKT("TLink::SetLink");
    if (!AllowLink(pObjekt))
        return false;
    m_nLinkHandle = pObjekt->GetHandle();
    return true;
}

// Compares handles, so asking to remove an object that is not the linked one changes nothing.
bool TLink::RemoveLink(TDataBasis* pObjekt)
{
    LOGFKT("TLink::RemoveLink");
    if (!pObjekt || pObjekt->GetHandle() != m_nLinkHandle)
        return false;
    m_nLinkHandle = 0;
    return true;
}

void TLink::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TLink::Write");
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param4 = m_nLinkHandle;
}

void TLink::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TLink::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    m_nLinkHandle = rDatensatz.Param4;
}

} // namespace NobexUlvoEts
