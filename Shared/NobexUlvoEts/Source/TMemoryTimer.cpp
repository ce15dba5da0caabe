/*
 * Extends the memory item by its timer kind and leaves all other fields to TMemoryData. Write and
 * InitFromDB call the base version first and then handle Param15, the one field added here.
 */
#include "TMemoryTimer.h"

#include "NobexLogFkt.h"

namespace NobexUlvoEts {

using namespace NobexBasic;

TMemoryTimer::TMemoryTimer(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TMemoryData(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TMemoryTimer::TMemoryTimer");
}

TMemoryTimer::~TMemoryTimer()
{
    LOGFKT("TMemoryTimer::~TMemoryTimer");
}

int TMemoryTimer::GetTyp() const
{
    LOGFKT("TMemoryTimer::GetTyp");
    return ncTyp;
}

int TMemoryTimer::GetIcon() const
{
    LOGFKT("TMemoryTimer::GetIcon");
    return ncIcon;
}

void TMemoryTimer::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TMemoryTimer::Write");
    TMemoryData::Write(rDatensatz);
    rDatensatz.Param15 = bTimerArt;
}

void TMemoryTimer::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TMemoryTimer::InitFromDB");
    TMemoryData::InitFromDB(rDatensatz);
    // Just the low byte is taken, so 19 comes back as 19, while 260 would be read as 4.
    bTimerArt = static_cast<unsigned char>(rDatensatz.Param15 & 0xFF);
}

} // namespace NobexUlvoEts
