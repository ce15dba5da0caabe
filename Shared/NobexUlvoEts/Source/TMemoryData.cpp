/*
 * Holds the placement, size, priority and flags of one memory item and moves them between the
 * members and a database record. Write and InitFromDB are mirror images: each calls the base first
 * and then handles the same fields, so a field added to one needs its counterpart in the other.
 * The setters change members only and do not touch the record.
 */
#include "TMemoryData.h"

#include "NobexLogFkt.h"

namespace NobexUlvoEts {

using namespace NobexBasic;

TMemoryData::TMemoryData(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TMemoryData::TMemoryData");
}

TMemoryData::~TMemoryData()
{
    LOGFKT("TMemoryData::~TMemoryData");
}

void TMemoryData::SetDefaultValues(int nNeueNummer, TEnumSizeType eSize, TEnumMemoryDirection eDirection,
                                   unsigned long dwPosition, unsigned char bNeuesBit, TEnumTransmissionPriority ePrio,
                                   bool bFlag1, bool bFlag2, bool bFlag3, bool bFlag4, bool bFlag5, int nNeuerWert)
{
    LOGFKT("TMemoryData::SetDefaultValues");
    nNummer = nNeueNummer;
    eSizeType = eSize;
    eMemoryDirection = eDirection;
    dwAdresse = dwPosition;
    bBit = bNeuesBit;
    ePrioritaet = ePrio;
    abFlags = {bFlag1, bFlag2, bFlag3, bFlag4, bFlag5};
    nWert = nNeuerWert;
}

// Size and memory direction stay as they are, so the new position has to suit both.
void TMemoryData::SetMemoryPos(unsigned long dwPosition, unsigned char bNeuesBit)
{
    LOGFKT("TMemoryData::SetMemoryPos");
    dwAdresse = dwPosition;
    bBit = bNeuesBit;
}

int TMemoryData::GetNummer() const
{
    LOGFKT("TMemoryData::GetNummer");
    return nNummer;
}

TEnumSizeType TMemoryData::GetSizeType() const
{
    LOGFKT("TMemoryData::GetSizeType");
    return eSizeType;
}

TEnumMemoryDirection TMemoryData::GetMemoryDirection() const
{
    LOGFKT("TMemoryData::GetMemoryDirection");
    return eMemoryDirection;
}

unsigned long TMemoryData::GetAdresse() const
{
    LOGFKT("TMemoryData::GetAdresse");
    return dwAdresse;
}

unsigned char TMemoryData::GetBit() const
{
    LOGFKT("TMemoryData::GetBit");
    return bBit;
}

int TMemoryData::ListStyle() const
{
    LOGFKT("TMemoryData::ListStyle");
    return 1;
}

// The flags do not lie in the order of the Bool fields: flag 3 goes to Bool7, flag 4 to Bool6 and
// flag 5 to Bool3.
void TMemoryData::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TMemoryData::Write");
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param4 = nNummer;
    rDatensatz.Param8 = eSizeType;
    // Stored with its sign: a byte value of 0xFF is written as -1, and the mask with 0xFF in
    // InitFromDB turns it back into 255.
    rDatensatz.Param10 = static_cast<signed char>(eMemoryDirection);
    rDatensatz.Param11 = static_cast<int>(dwAdresse);
    rDatensatz.Param12 = bBit;
    rDatensatz.Param14 = ePrioritaet;
    rDatensatz.Param16 = nWert;
    rDatensatz.Bool4 = abFlags[0];
    rDatensatz.Bool5 = abFlags[1];
    rDatensatz.Bool7 = abFlags[2];
    rDatensatz.Bool6 = abFlags[3];
    rDatensatz.Bool3 = abFlags[4];
}

void TMemoryData::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TMemoryData::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    nNummer = rDatensatz.Param4;
    eSizeType = static_cast<TEnumSizeType>(rDatensatz.Param8 & 0xFF);
    eMemoryDirection = static_cast<TEnumMemoryDirection>(rDatensatz.Param10 & 0xFF);
    dwAdresse = static_cast<unsigned long>(rDatensatz.Param11);
    bBit = static_cast<unsigned char>(rDatensatz.Param12 & 0xFF);
    ePrioritaet = static_cast<TEnumTransmissionPriority>(rDatensatz.Param14 & 0xFF);
    nWert = rDatensatz.Param16;
    // Must list the Bool fields in the same crossed order as Write, otherwise flags change places
    // on each save and load.
    abFlags = {rDatensatz.Bool4, rDatensatz.Bool5, rDatensatz.Bool7, rDatensatz.Bool6, rDatensatz.Bool3};
}

} // namespace NobexUlvoEts
