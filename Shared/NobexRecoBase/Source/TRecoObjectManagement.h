// TRecoObjectManagement: the communication tables of a device image - group-address table, link
// table and object table - decoded per communication object, and turned into the project records of
// a communication object (object record, continuation records, internal-group records).
//
// The owner passes the three table readers and the tables' geometry; the constructor builds the map
// object number -> linked group addresses (link-table order, the first one the sending address), and
// the object is read-only afterwards but for the ETS object data and the four settings. Readers,
// database and error list stay with the owner, which destroys this object before them.
#pragma once

#include "AnsiString.h"
#include "T_DB_EnumMemoryData.h"

#include <cstdint>
#include <list>
#include <map>

namespace NobexRecoBase {

class TRecoDataManagament;
class TRecoErrors;
class TUlvoDatenbank;

struct tagGROUP_ADDRESS
{
    std::list<std::uint16_t> lstExtern;   // group addresses, link-table order
    std::list<std::uint16_t> lstIntern;   // internal group values (bit 15 set), link-table order
    bool bSendingIntern = false;          // the first link found was an internal one
};

struct tagRecEtsDbObjectData
{
    int nObjectNr = 0;
    int lObjectId = 0;
    int nEtsKey1 = 0;
    int nEtsKey2 = 0;
    AnsiString sObjectName;
    AnsiString sFunctionName;
};

class TRecoObjectManagement
{
public:
    TRecoObjectManagement(TRecoDataManagament* pObjTable, TRecoDataManagament* pGaTable, TRecoDataManagament* pLinkTable,
                          TUlvoDatenbank* pDatenbank, TRecoErrors* pRecoErrors, std::uint32_t dwObjTableStart,
                          std::uint8_t byObjHeaderSize, std::uint8_t byObjEntrySize, std::uint8_t byObjConfigOffset,
                          std::uint8_t byObjTypeOffset, bool bBit7IsStatus, std::uint8_t byRamByteOffset,
                          std::uint8_t byRamByteWidth, std::uint8_t byRamBitOffset, std::uint8_t byRamBitCount,
                          std::uint8_t byRamBitStart, bool bLowByteFirst, std::uint8_t byLinkCountWidth,
                          std::uint8_t byLinkEntrySize, std::uint8_t byLinkGaWidth);
    ~TRecoObjectManagement();
    TRecoObjectManagement(const TRecoObjectManagement&) = delete;
    TRecoObjectManagement& operator=(const TRecoObjectManagement&) = delete;

    // Called by the constructor only.
    void FillListGroupAddresses();
    int GetLengthLinkTable();
    // Link nLink (from 1): its object number, group-address number and whether that is an internal
    // group value.
    void GetObjectNrAndLinkedGaNr(int nLink, int& nObjectNr, int& nGaNr, bool& bIntern);
    static bool IsGroupAddressIntern(std::uint16_t wValue) { return (wValue & 0x8000) != 0; }
    // Copies of the object's two lists (both empty, and the flag untouched, for an unlinked object).
    void GetObjektGroupAddresses(int nObjectNr, bool& bSendingIntern, std::list<std::uint16_t>& lstExtern,
                                 std::list<std::uint16_t>& lstIntern);
    // Descriptor of object-table entry nEntry (from 0): configuration byte, type byte, length in bits.
    bool GetObjektData(int nEntry, std::uint8_t& byConfig, std::uint8_t& byType, std::uint8_t& byLengthInBits);
    bool GetRamOffsetByte(TRecoDataManagament* pEntry, int& nValue);
    bool GetRamOffsetBit(TRecoDataManagament* pEntry, int& nValue);
    // The records of one communication object (called by the owner of a rebuild).
    virtual bool CreateObjektDatensatz(int nEntry, int nParent, AnsiString sName, AnsiString sFunctionName,
                                       int nParam1, int nParam9, int nParam13, int nEtsKey1, int nEtsKey2, int nParam18,
                                       bool bBool10, NobexUlvoEts::TEnumMemoryDirection eDirection, bool bOtherFlag);
    void SetListEtsDbObjectData(std::multimap<int, tagRecEtsDbObjectData> mapData);
    bool GetObjectEtsDbData(int nObjectNr, int nEtsKey1, int nEtsKey2, long& lObjectId, AnsiString& sName,
                            AnsiString& sFunctionName);
    void SetObjectNrOffset(int nOffset) { m_iObjectNrOffset = nOffset; }

    // The value length in bits of a value-size code (0 for 15 and above).
    static std::uint8_t LengthInBits(std::uint8_t byType);

private:
    bool LeseLink(int nLink, int& nObjectNr, int& nGaNr, bool& bIntern, bool& bGaGelesen);
    bool LeseZahl(TRecoDataManagament* p, std::uint32_t dwOffset, int nBreite, std::uint32_t& dwWert);

    std::map<int, tagGROUP_ADDRESS> m_mapGroupAddresses;
    TRecoDataManagament* m_pObjTable;
    TRecoDataManagament* m_pGaTable;
    TRecoDataManagament* m_pLinkTable;
    TUlvoDatenbank* m_pDatenbank;
    std::multimap<int, tagRecEtsDbObjectData> m_mapEtsDbObjectData;
    std::uint32_t dwObjTableStart;
    std::uint8_t byObjHeaderSize, byObjEntrySize, byObjConfigOffset, byObjTypeOffset;
    bool bBit7IsStatus;
    std::uint8_t byRamByteOffset, byRamByteWidth, byRamBitOffset, byRamBitCount, byRamBitStart;
    bool bLowByteFirst;
    std::uint8_t byLinkCountWidth, byLinkEntrySize, byLinkGaWidth;

public:
    bool m_bObjectNrFromOne = false;
    bool m_bTakeFunctionName = false;
    int m_iInternGroupFolder = 0;
    int m_iObjectNrOffset = 0;

private:
    TRecoErrors* m_pRecoErrors;
};

} // namespace NobexRecoBase
