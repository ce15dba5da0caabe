// TMemoryData: base of the memory items of a module (TRegister 900, TMemoryTimer 901, TVariable 902):
// a named item that the resource manager places in the device memory and the compiler enters into
// the firmware's tables.
//
// Record: Param4 number (the item's function number within its owner; the owner finds it by it),
// Param8 TEnumSizeType, Param10 TEnumMemoryDirection (its signed byte value), Param11 byte address,
// Param12 bit, Param14 TEnumTransmissionPriority, Param16 value (the target system of a register:
// 1 bus processor, 2 display processor, 3 both), Bool4/Bool5/Bool7/Bool6/Bool3 the five memory
// flags 1 to 5 (the firmware's communication, read, write, transmit and status bits), and for a
// timer Param15 its timer kind.
#pragma once

#include <array>

#include "T_DB_EnumMemoryData.h"
#include "TDataBasis.h"

namespace NobexUlvoEts {

class TMemoryData : public NobexBasic::TDataBasis, public T_DB_EnumMemoryData
{
public:
    TMemoryData(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TMemoryData() override;

    // --- Members that the device instance reads directly.
    int nNummer = 0;
    TEnumSizeType eSizeType = est0Byte;
    TEnumMemoryDirection eMemoryDirection = emdRam;
    unsigned long dwAdresse = 0;       // byte position in its memory area
    unsigned char bBit = 0;            // 0 to 7
    TEnumTransmissionPriority ePrioritaet = etpNiedrig;
    std::array<bool, 5> abFlags{};     // memory flags 1 to 5
    int nWert = 0;

    // The values of a new item, in the order of the modify record.
    void SetDefaultValues(int nNummer, TEnumSizeType eSize, TEnumMemoryDirection eDirection, unsigned long dwPosition,
                          unsigned char bBit, TEnumTransmissionPriority ePrio, bool bFlag1, bool bFlag2, bool bFlag3,
                          bool bFlag4, bool bFlag5, int nWert);
    // Moves the item (the resource manager's memory optimisation).
    void SetMemoryPos(unsigned long dwPosition, unsigned char bBit);

    int GetNummer() const;
    TEnumSizeType GetSizeType() const;
    TEnumMemoryDirection GetMemoryDirection() const;
    unsigned long GetAdresse() const;
    unsigned char GetBit() const;

    int ListStyle() const override;
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;
};

} // namespace NobexUlvoEts
