// TEtsObjekt: a communication object that stands for one device object of the device in the ETS2
// project (type 806); its flags and its sending address live in ETS2 too.
//
// Flags go through the host (WM_USER_OBJEKTFLAG with a tagRecDatenTransport: the device-object id in
// nHandle2, the flag kind in bCode and nValue2, the value in nValue3; wParam 1 checks, 0 sets): a
// change is kept only when the host answers not 0. DatenAbgleich checks the five ETS2 flags and
// takes the other value of each flag whose check answers 0. SetGrpAdrSend tells ETS2 first
// (WM_USER_RESETGRPADRSENDEND for the old sending address, then WM_USER_SETGRPADRSENDEND for the new
// one, each with the sub-group id and the device-object id) and changes the model only when both
// were answered.
//
// Record: the fields of TObjektBasis and Param3 ETS communication-object id, Param5 value A (a
// further ETS number), Param7 TEnumEtsObjektArt, Param10 ETS device-object id, Param17 value B (the
// parameter value that makes ETS2 create the object), Bool1 the hidden mark.
#pragma once

#include "T_DB_EnumEtsObjekt.h"
#include "TObjektBasis.h"

namespace NobexUlvoEts {

class TEtsObjekt : public TObjektBasis, public T_DB_EnumEtsObjekt
{
public:
    static constexpr int ncTyp = 806;
    static constexpr int ncIconFrei = 40;
    static constexpr int ncIconVerbunden = 41;

    TEtsObjekt(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, long lObjectId,
               long lDeviceObjectId, long lNummer, long lWertA, long lDisplayOrder, long lWertB,
               TEnumEtsObjektArt eArt, TEnumObjectType eTyp, TEnumIOTyp eIOTyp, int nIdentifier, int nHandle);
    ~TEtsObjekt() override;

    long GetObjectId() const;
    void SetObjectId(long lId);
    long GetDeviceObjectId() const;
    void SetDeviceObjectId(long lId);
    long GetWertA() const;
    long GetWertB() const;
    void SetWertB(long lWert);
    TEnumEtsObjektArt GetEtsObjektArt() const;
    // The hidden mark: a hidden object has no tree node.
    void SetHidden(bool bHidden);
    bool IsHidden() const;

    // Sends one flag request; the host's answer.
    LRESULT SendFlagRequest(TEnumObjektFlag eFlag, bool bWert, bool bPruefen);

    int GetTyp() const override;
    bool IsVisible() const override;
    // Sets the six flags in ETS2 (kinds 0 to 5, each sent); keeps each one ETS2 accepted. True when
    // all were accepted.
    bool SetFlags(bool bKommunikation, bool bLesen, bool bSchreiben, bool bUebertragen, bool bAktualisieren,
                  bool bStatus, bool bUnbenutzt) override;
    bool ChangeFlag(TEnumObjektFlag eFlag, bool bWert) override;
    bool SetGrpAdrSend(long lId) override;
    // Checks the flags communication to update against ETS2 (the two flags are not used).
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;

protected:
    int IconFrei() const override;
    int IconVerbunden() const override;

private:
    long m_lObjectId;
    long m_lDeviceObjectId;
    long m_lWertA;
    long m_lWertB;
    TEnumEtsObjektArt m_eArt;
    bool m_bHidden = false;
};

} // namespace NobexUlvoEts
