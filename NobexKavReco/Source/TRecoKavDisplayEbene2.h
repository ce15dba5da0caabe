// TRecoKavDisplayEbene2: one level-2 page, the page that a menu-item line of display level 1 opens -
// its record (Typ 6384) under that line's record and the page's twelve lines (TRecoKavZeile on
// level 2); the first line that fails ends the page.
//
// Only a level-1 line opens a page (TRecoKavZeile), so pages never nest; a page number outside
// the twelve level-1 lines has no lines in the image and is refused before anything is made.
#pragma once

#include "TRecoKavTeil.h"

namespace NobexKavReco {

class TRecoKavDisplayEbene2 : public TRecoKavTeil
{
public:
    // nParent: the menu-item line's record; nSeite: that line's number on level 1 (1 to 12).
    TRecoKavDisplayEbene2(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2, TUlvoDatenbank* pDb,
                          const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                          TRecoDataManagament* pBereich3, TRecoDataManagament* pBereich4, int nParent, int nSeite,
                          int nByteOrderAsStored, void* hHost);

    bool RecoParameter() override;
    // Line nZeile (1 to 12) of the page under the page record nParent.
    bool RecoParameterZeile(int nParent, int nZeile);

private:
    TRecoDataManagament* m_pBereich3;
    TRecoDataManagament* m_pBereich4;
    int m_nParent;
    int m_nSeite;
    int m_nByteOrderAsStored;
    void* m_hHost;
    int m_nHandle = 0;
};

} // namespace NobexKavReco
