// TRecoKavHardwareModule: the hardware modules of a panel image - the folder record 6391 and the
// reconstruction of every external push-button module of the module table.
//
// Created by the driver after the software modules, run once, deleted. The folder is made first,
// also for a panel without external push-button modules.
#pragma once

#include "TMemoryStream.h"
#include "TRecoKavTeil.h"

#include <memory>

namespace NobexKavReco {

class TRecoKavHardwareModule : public TRecoKavTeil
{
public:
    TRecoKavHardwareModule(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pBereich2, TUlvoDatenbank* pDb,
                           const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                           TRecoDataManagament* pKonfig, int nByteOrderAsStored);
    bool RecoParameter() override;

    // True when at least one external push-button module was found and every one was rebuilt.
    bool RecoTastsensorModule();

protected:
    // Called by the walk for each external push-button module (numbered from 1, table order) with
    // the readers of its general block (18 bytes) and key-function block (112 bytes).
    virtual bool RecoTastsensormodulParam(int nModul, TRecoDataManagament* pAllgemein, TRecoDataManagament* pTasten);

    int m_nOrdner = 0;
    bool m_bByteOrderAsStored;

private:
    TRecoDataManagament* m_pKonfig;
    TMemoryStream m_Allgemein, m_Tasten;
};

} // namespace NobexKavReco
