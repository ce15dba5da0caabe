// TRecoKavSoftwareModule: the software modules of a panel image - the folder record 6390 and the
// reconstruction of the first controller module and of every logic-gate module of the module table.
//
// Created by the driver after the system and panel parts, run once, deleted. Both walks run: a
// controller that cannot be rebuilt does not lose the logic gates; the part is true when both are.
#pragma once

#include "TMemoryStream.h"
#include "TRecoKavTeil.h"

#include <memory>

namespace NobexKavReco {

class TRecoKavSoftwareModule : public TRecoKavTeil
{
public:
    TRecoKavSoftwareModule(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pBereich2, TUlvoDatenbank* pDb,
                           const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                           TRecoDataManagament* pKonfig, int nByteOrderAsStored);
    bool RecoParameter() override;

    // True when the table's first controller module was found and rebuilt.
    bool RecoRaumtemperaturReglerModule();
    // True when at least one logic-gate module was found and every one was rebuilt.
    bool RecoVerknuepfungsKontrollerModule();

private:
    bool RecoRaumtemperaturReglerParam(int nModul, TRecoDataManagament* pBlock);
    bool RecoVerknuepfungsKontrollerParam(int nModul, TRecoDataManagament* pBlock);

    TRecoDataManagament* m_pKonfig;
    bool m_bByteOrderAsStored;
    TMemoryStream m_Block;
    int m_nOrdner = 0;
};

} // namespace NobexKavReco
