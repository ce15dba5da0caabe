// TUlvoEtsDevice: base of a device's system object on the ETS side: the ETS2 device id of its device
// (its device number), an object counter and the device's physical address text.
//
// Record (of the derived system object, e.g. type 109): Param4 device number, Param5 object counter,
// String1 physical address text. InitFromDB asks the host for the current physical address of the
// device (WM_USER_GETPHYSADR with the device number) and keeps the stored text when the host gives
// none.
#pragma once

#include "TSystem.h"

namespace NobexUlvoEts {

class TUlvoEtsDevice : public NobexBasic::TSystem
{
public:
    TUlvoEtsDevice(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, long lDeviceNr,
                   long lObjektCounter, int nHandle);
    ~TUlvoEtsDevice() override;

    long GetDeviceNr() const;
    void SetDeviceNr(long lDeviceNr);
    long GetObjektCounter() const;
    void SetObjektCounter(long lCounter);
    const AnsiString& GetPhysAdr() const;
    void SetPhysAdr(const AnsiString& sPhysAdr);

    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;

protected:
    long m_lDeviceNr;
    long m_lObjektCounter;
    AnsiString m_sPhysAdr;
};

} // namespace NobexUlvoEts
