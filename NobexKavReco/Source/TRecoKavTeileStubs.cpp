#include "TRecoKavTeileStubs.h"

namespace NobexKavReco {

TRecoKavDisplayEbene0::TRecoKavDisplayEbene0(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2,
                                             TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                             TRecoObjectManagement* pObjekte, TRecoDataManagament*,
                                             TRecoDataManagament*, TMemoryStream*, int, void*, int)
    : TRecoKavTeil(pBereich1, pBereich2, pDb, sGruppe, pFehler, pObjekte)
{
}

TRecoKavDisplayEbene1::TRecoKavDisplayEbene1(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2,
                                             TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                             TRecoObjectManagement* pObjekte, TRecoDataManagament*,
                                             TRecoDataManagament*, int, int, void*)
    : TRecoKavTeil(pBereich1, pBereich2, pDb, sGruppe, pFehler, pObjekte)
{
}

TRecoKavRaumtemperaturMessung::TRecoKavRaumtemperaturMessung(TRecoDataManagament* pBereich1,
                                                             TRecoDataManagament* pTemperatur, TUlvoDatenbank* pDb,
                                                             const AnsiString& sGruppe, TRecoErrors* pFehler,
                                                             TRecoObjectManagement* pObjekte, int)
    : TRecoKavTeil(pBereich1, pTemperatur, pDb, sGruppe, pFehler, pObjekte)
{
}

TRecoKavRufsystem::TRecoKavRufsystem(TRecoDataManagament* pBereich1, TRecoDataManagament* pFlash, TUlvoDatenbank* pDb,
                                     const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                                     TRecoDataManagament*, int)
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
