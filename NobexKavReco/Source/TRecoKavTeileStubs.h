// The part readers not yet rebuilt (push-button sensor, scene function, software and hardware
// modules): here with their constructors; each answers true and creates nothing until
// its own reconstruction is built.
#pragma once

#include "TRecoKavTeil.h"

class TMemoryStream;

namespace NobexKavReco {

// A parent can create and run this reader like any other part: it gets success and no records.
class TRecoTastsensorFunktion : public TRecoKavTeil
{
public:
    // Takes the byte order as a bool in last place, after the parent handle, whereas the other
    // readers here take it as an int.
    TRecoTastsensorFunktion(TRecoDataManagament* pBereich1, TRecoDataManagament* pAllgemein, TUlvoDatenbank* pDb,
                            const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                            TRecoDataManagament* pTasten, bool bExtern, int nModul, int nParent, bool bByteOrderAsStored);
    // Answers true so that a parent which combines the results of its parts does not fail because
    // of this one.
    bool RecoParameter() override { return true; }
};

class TRecoSzenenFunktion : public TRecoKavTeil
{
public:
    // The last two arguments are both int, parent first and byte order second; swapping them
    // compiles without an error.
    TRecoSzenenFunktion(TRecoDataManagament* pBereich1, TRecoDataManagament* pFlash, TUlvoDatenbank* pDb,
                        const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                        TRecoDataManagament* pSzenen, TRecoDataManagament* pEeprom, int nParent, int nByteOrderAsStored);
    bool RecoParameter() override { return true; }
};

class TRecoKavSoftwareModule : public TRecoKavTeil
{
public:
    // Unlike the two readers above, it takes no parent handle.
    TRecoKavSoftwareModule(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pBereich2, TUlvoDatenbank* pDb,
                           const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                           TRecoDataManagament* pKonfig, int nByteOrderAsStored);
    bool RecoParameter() override { return true; }
};

// Its constructor matches that of TRecoKavSoftwareModule, so only the type name tells the two
// apart at the place of creation.
class TRecoKavHardwareModule : public TRecoKavTeil
{
public:
    TRecoKavHardwareModule(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pBereich2, TUlvoDatenbank* pDb,
                           const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                           TRecoDataManagament* pKonfig, int nByteOrderAsStored);
    bool RecoParameter() override { return true; }
};

} // namespace NobexKavReco
