/*
 * Builds the object as TDataBasis does, then replaces the system handle with the object's own
 * handle.
 */
#include "TSystem.h"

#include "NobexLogFkt.h"

namespace NobexBasic {

TSystem::TSystem(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TSystem::TSystem");
    // Must follow the base constructor, which settles m_nHandle.
    m_nSystemHandle = m_nHandle;
}

TSystem::~TSystem()
{
    LOGFKT("TSystem::~TSystem");
}

} // namespace NobexBasic
