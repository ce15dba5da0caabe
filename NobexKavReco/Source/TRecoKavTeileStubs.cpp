#include "TRecoKavTeileStubs.h"

namespace NobexKavReco {

TRecoKavDisplayEbene1::TRecoKavDisplayEbene1(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2,
                                             TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                             TRecoObjectManagement* pObjekte, TRecoDataManagament*,
                                             TRecoDataManagament*, int, int, void*)
    : TRecoKavTeil(pBereich1, pBereich2, pDb, sGruppe, pFehler, pObjekte)
{
}

TRecoTastsensorFunktion::TRecoTastsensorFunktion(TRecoDataManagament* pBereich1, TRecoDataManagament* pAllgemein,
                                                 TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                                 TRecoObjectManagement* pObjekte, TRecoDataManagament*, bool, int, int,
                                                 bool)
    : TRecoKavTeil(pBereich1, pAllgemein, pDb, sGruppe, pFehler, pObjekte)
{
}

TRecoSzenenFunktion::TRecoSzenenFunktion(TRecoDataManagament* pBereich1, TRecoDataManagament* pFlash,
                                         TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                         TRecoObjectManagement* pObjekte, TRecoDataManagament*, TRecoDataManagament*,
                                         int, int)
    : TRecoKavTeil(pBereich1, pFlash, pDb, sGruppe, pFehler, pObjekte)
{
}

TRecoKavSoftwareModule::TRecoKavSoftwareModule(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pBereich2,
                                               TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                               TRecoObjectManagement* pObjekte, TRecoDataManagament*, int)
    : TRecoKavTeil(pUserSoftware, pBereich2, pDb, sGruppe, pFehler, pObjekte)
{
}

TRecoKavHardwareModule::TRecoKavHardwareModule(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pBereich2,
                                               TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                               TRecoObjectManagement* pObjekte, TRecoDataManagament*, int)
    : TRecoKavTeil(pUserSoftware, pBereich2, pDb, sGruppe, pFehler, pObjekte)
{
}

} // namespace NobexKavReco
