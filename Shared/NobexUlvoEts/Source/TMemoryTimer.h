// TMemoryTimer: a memory timer of a module (type 901): a memory item with its own timer kind (the
// time base the firmware's timer table codes: 4, 12 or 19), kept in Param15 of its record.
#pragma once

#include "TMemoryData.h"

namespace NobexUlvoEts {

class TMemoryTimer : public TMemoryData
{
public:
    static constexpr int ncTyp = 901;
    static constexpr int ncIcon = 71;

    TMemoryTimer(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TMemoryTimer() override;

    // The timer kind; 4 until the device instance sets the one of the modify record.
    unsigned char bTimerArt = 4;

    int GetTyp() const override;
    int GetIcon() const override;
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;
};

} // namespace NobexUlvoEts
