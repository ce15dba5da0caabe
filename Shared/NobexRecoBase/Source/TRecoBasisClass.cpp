/*
 * Stores the two readers, the database, the part name and the error list for derived classes,
 * without testing the pointers; null is accepted here.
 */
#include "TRecoBasisClass.h"

namespace NobexRecoBase {

TRecoBasisClass::TRecoBasisClass(TRecoDataManagament* pDataManagement1, TRecoDataManagament* pDataManagement2,
                                 TUlvoDatenbank* pDatenbank, const AnsiString& sName, TRecoErrors* pRecoErrors)
    : m_pDataManagement1(pDataManagement1), m_pDataManagement2(pDataManagement2), m_pDatenbank(pDatenbank),
      m_sName(sName), m_pRecoErrors(pRecoErrors)
{
}

TRecoBasisClass::~TRecoBasisClass() = default;

} // namespace NobexRecoBase
