// TRecoKavDisplayEbene1: display level 1 - its folder record (Typ 6374) and its twelve lines, each
// rebuilt by a TRecoKavZeile; the first line that fails ends the level.
#pragma once

#include "TRecoKavTeil.h"

namespace NobexKavReco {

class TRecoKavDisplayEbene1 : public TRecoKavTeil
{
public:
    // pBereich1: the bus-side user memory; pBereich2: the display processor's flash; pBereich3 and
    // pBereich4 (general parameter area, EEPROM) are handed to the lines.
    TRecoKavDisplayEbene1(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2, TUlvoDatenbank* pDb,
                          const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                          TRecoDataManagament* pBereich3, TRecoDataManagament* pBereich4, int nParent,
                          int nByteOrderAsStored, void* hHost);

    bool RecoParameter() override;
    // Line nZeile (1 to 12) under the folder nParent.
    bool RecoParameterZeile(int nParent, int nZeile);

private:
    TRecoDataManagament* m_pBereich3;
    TRecoDataManagament* m_pBereich4;
    int m_nParent;
    int m_nByteOrderAsStored;
    void* m_hHost;
    int m_nHandle = 0;
};

} // namespace NobexKavReco
