/*
 * Holds the constructors of four part readers whose RecoParameter does nothing but answer true.
 * Each passes the six common arguments to TRecoKavTeil and drops the rest, which are left unnamed
 * because nothing reads them.
 */
#include "TRecoKavTeileStubs.h"

namespace NobexKavReco {

// pAllgemein becomes the base's m_pBereich; the key area, the module number, the parent handle and
// both flags are not kept.
TRecoTastsensorFunktion::TRecoTastsensorFunktion(TRecoDataManagament* pBereich1, TRecoDataManagament* pAllgemein,
                                                 TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                                 TRecoObjectManagement* pObjekte, TRecoDataManagament*, bool, int, int,
                                                 bool)
    : TRecoKavTeil(pBereich1, pAllgemein, pDb, sGruppe, pFehler, pObjekte)
{
}

// Here the flash takes the place of m_pBereich, so reads through that member would use flash
// addresses.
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

// Takes the same arguments in the same order as the software module reader; the configuration area
// and the byte order are dropped.
TRecoKavHardwareModule::TRecoKavHardwareModule(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pBereich2,
                                               TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                               TRecoObjectManagement* pObjekte, TRecoDataManagament*, int)
    : TRecoKavTeil(pUserSoftware, pBereich2, pDb, sGruppe, pFehler, pObjekte)
{
}

} // namespace NobexKavReco
