// The part readers that the display levels and the module parts rebuild (display levels 0 and 1,
// room temperature measurement, call system, software and hardware modules): here with their
// constructors; each answers true and creates nothing until its own reconstruction is built.
#pragma once

#include "TRecoKavTeil.h"
#include "TRecoSzenenFunktion.h"
#include "TRecoTastsensorFunktion.h"

class TMemoryStream;

namespace NobexKavReco {

class TRecoKavDisplayEbene0 : public TRecoKavTeil
{
public:
    TRecoKavDisplayEbene0(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2, TUlvoDatenbank* pDb,
                          const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                          TRecoDataManagament* pBereich3, TRecoDataManagament* pBereich4, TMemoryStream* pBildDaten,
                          int nParent, void* hHost, int nByteOrderAsStored);
    bool RecoParameter() override { return true; }
};

class TRecoKavDisplayEbene1 : public TRecoKavTeil
{
public:
    TRecoKavDisplayEbene1(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2, TUlvoDatenbank* pDb,
                          const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                          TRecoDataManagament* pBereich3, TRecoDataManagament* pBereich4, int nParent,
                          int nByteOrderAsStored, void* hHost);
    bool RecoParameter() override { return true; }
};

class TRecoKavRaumtemperaturMessung : public TRecoKavTeil
{
public:
    TRecoKavRaumtemperaturMessung(TRecoDataManagament* pBereich1, TRecoDataManagament* pTemperatur,
                                  TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                  TRecoObjectManagement* pObjekte, int nParent);
    bool RecoParameter() override { return true; }
};

class TRecoKavRufsystem : public TRecoKavTeil
{
public:
    TRecoKavRufsystem(TRecoDataManagament* pBereich1, TRecoDataManagament* pFlash, TUlvoDatenbank* pDb,
                      const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                      TRecoDataManagament* pRufsystem, int nParent);
    bool RecoParameter() override { return true; }
};

class TRecoKavSoftwareModule : public TRecoKavTeil
{
public:
    TRecoKavSoftwareModule(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pBereich2, TUlvoDatenbank* pDb,
                           const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                           TRecoDataManagament* pKonfig, int nByteOrderAsStored);
    bool RecoParameter() override { return true; }
};

class TRecoKavHardwareModule : public TRecoKavTeil
{
public:
    TRecoKavHardwareModule(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pBereich2, TUlvoDatenbank* pDb,
                           const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                           TRecoDataManagament* pKonfig, int nByteOrderAsStored);
    bool RecoParameter() override { return true; }
};

} // namespace NobexKavReco
