/*
 * Rebuilds one part of display level 2, the one chosen by m_nSeite, as a folder record with twelve
 * lines below it. RecoParameter makes the record first, because its handle is the parent of the
 * lines, and then runs RecoParameterZeile for each line, which leaves the work to a TRecoKavZeile.
 */
#include "TRecoKavDisplayEbene2.h"

#include "TDatenStruktur.h"
#include "TRecoKavZeile.h"

namespace NobexKavReco {

TRecoKavDisplayEbene2::TRecoKavDisplayEbene2(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2,
                                             TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                             TRecoObjectManagement* pObjekte, TRecoDataManagament* pBereich3,
                                             TRecoDataManagament* pBereich4, int nParent, int nSeite,
                                             int nByteOrderAsStored, void* hHost)
    : TRecoKavTeil(pBereich1, pBereich2, pDb, sGruppe, pFehler, pObjekte), m_pBereich3(pBereich3),
      m_pBereich4(pBereich4), m_nParent(nParent), m_nSeite(nSeite), m_nByteOrderAsStored(nByteOrderAsStored),
      m_hHost(hHost)
{
}

bool TRecoKavDisplayEbene2::RecoParameter()
{
    // m_nSeite must lie in 1 to 12; 0 or 13 is refused before a record is made.
    if (!m_pDb || !m_pObjekte || !m_pBereich3 || !m_pBereich4 || m_nSeite < 1 || m_nSeite > 12)
        return false;
    TDatenStruktur* p = NeuerSatz(6384, m_nParent);
    if (!p)
        return false;
    p->Param1 = 1;
    p->Name = m_sGruppe;
    m_nHandle = p->Handle;
    // The first line that fails ends the loop, so the lines after it are not attempted.
    for (int n = 1; n <= 12; ++n)
        if (!RecoParameterZeile(m_nHandle, n))
            return false;
    return true;
}

bool TRecoKavDisplayEbene2::RecoParameterZeile(int nParent, int nZeile)
{
    TRecoKavZeile z(m_pUserSoftware, m_pBereich, m_pDb, "Zeile", m_pFehler, m_pObjekte, m_pBereich3, m_pBereich4,
                    nParent, nZeile, NobexKav::T_DB_EnumZeile::edeDisplayEbene2, m_nByteOrderAsStored, m_nSeite,
                    m_hHost);
    return z.RecoParameter();
}

} // namespace NobexKavReco
