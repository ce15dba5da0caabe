// TRecoKavDisplayEbene2: one level-2 page below a menu-item line of display level 1 - here with its
// constructor only; it answers true and creates nothing until the page's reconstruction is built.
#pragma once

#include "TRecoKavTeil.h"

namespace NobexKavReco {

class TRecoKavDisplayEbene2 : public TRecoKavTeil
{
public:
    // nParent: the menu-item line's record; nSeite: that line's number on level 1.
    TRecoKavDisplayEbene2(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2, TUlvoDatenbank* pDb,
                          const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                          TRecoDataManagament* pBereich3, TRecoDataManagament* pBereich4, int nParent, int nSeite,
                          int nByteOrderAsStored, void* hHost);
    bool RecoParameter() override { return true; }
};

} // namespace NobexKavReco
