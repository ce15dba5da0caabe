// TRecoBasisClass: the common base of the part readers of a panel reconstruction - two bounded
// readers over image areas, the record database, the name of the part being rebuilt and the error
// list. Derived readers use the fields directly; nothing here is owned but the name.
#pragma once

#include "AnsiString.h"

namespace NobexRecoBase {

class TRecoDataManagament;
class TRecoErrors;
class TUlvoDatenbank;

class TRecoBasisClass
{
public:
    TRecoBasisClass(TRecoDataManagament* pDataManagement1, TRecoDataManagament* pDataManagement2,
                    TUlvoDatenbank* pDatenbank, const AnsiString& sName, TRecoErrors* pRecoErrors);
    virtual ~TRecoBasisClass();

protected:
    TRecoDataManagament* m_pDataManagement1;   // most parts read through the second; the display lines through this one
    TRecoDataManagament* m_pDataManagement2;
    TUlvoDatenbank* m_pDatenbank;
    AnsiString m_sName;
    TRecoErrors* m_pRecoErrors;
};

} // namespace NobexRecoBase
