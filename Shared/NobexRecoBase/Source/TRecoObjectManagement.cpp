/*
 * Rebuilds the communication objects of a device from its object, group address and link tables
 * and stores them as database records. The constructor walks the link table once and sorts the
 * group addresses by object number into a map that later calls read. CreateObjektDatensatz then
 * copies one object-table entry, decodes its flags, type and RAM position, adds names from the
 * project data, and spreads the object's addresses over a chain of records. SetListEtsDbObjectData
 * has to come before it if those names are to be found. Widths and offsets of the table fields are
 * constructor arguments, so one code serves several table layouts.
 */
#include "TRecoObjectManagement.h"

#include "DetailMessageBox.h"
#include "Exception.h"
#include "MessageBox.h"
#include "RecoTexte.h"
#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"
#include "TRecoErrors.h"
#include "TUlvoDatenbank.h"
#include "TUlvoInternGrpSub.h"

#include <memory>
#include <vector>

namespace NobexRecoBase {

using NobexBasic::TDatenStruktur;

namespace {

constexpr const char* sUnit = "RecoObjectManagement";
constexpr int ncEtsObjekt = 806;
constexpr int ncNebenDatensatz = 2;

void Melden(const char* sText, int nZeile, const char* sFunktion)
{
    _ShowDetailMessageBox(sText, "Error", "", sUnit, AnsiString(nZeile).c_str(),
                          (AnsiString("TRecoObjectManagement::") + sFunktion).c_str(), MB_ICONERROR);
}

// The problem ends with its line break; one blank line follows before the file.
void Box(const char* sFunktion, const char* sProblem, int nZeile)
{
    AnsiString s = AnsiString("TRecoObjectManagement::") + sFunktion + sProblem + "\nFile: " + sUnit + "\nLine: " +
                   AnsiString(nZeile);
    MessageBox(nullptr, s, GetRecoText(1042), MB_OK);
}

// A new record, or null when the handle table has none left.
TDatenStruktur* NeuerSatz(TUlvoDatenbank& db, int nTyp, int nParent)
{
    try
    {
        return db.CreateDatensatz(1, nTyp, nParent);
    }
    catch (const Exception&)
    {
        return nullptr;
    }
}

// One object-table entry copied into a stream of its own and read at its absolute addresses.
struct TEintrag
{
    // Declared before the reader, which holds a pointer to it: members are destroyed in reverse
    // order, so the reader goes first. The struct is kept behind a unique_ptr so that the stream's
    // address stays fixed.
    TMemoryStream Stream;
    std::unique_ptr<TRecoDataManagament> pLeser;
};

} // namespace

TRecoObjectManagement::TRecoObjectManagement(
    TRecoDataManagament* pObjTable, TRecoDataManagament* pGaTable, TRecoDataManagament* pLinkTable,
    TUlvoDatenbank* pDatenbank, TRecoErrors* pRecoErrors, std::uint32_t dwObjTableStartArg, std::uint8_t byObjHeaderSizeArg,
    std::uint8_t byObjEntrySizeArg, std::uint8_t byObjConfigOffsetArg, std::uint8_t byObjTypeOffsetArg,
    bool bBit7IsStatusArg, std::uint8_t byRamByteOffsetArg, std::uint8_t byRamByteWidthArg, std::uint8_t byRamBitOffsetArg,
    std::uint8_t byRamBitCountArg, std::uint8_t byRamBitStartArg, bool bLowByteFirstArg, std::uint8_t byLinkCountWidthArg,
    std::uint8_t byLinkEntrySizeArg, std::uint8_t byLinkGaWidthArg)
    : m_pObjTable(pObjTable), m_pGaTable(pGaTable), m_pLinkTable(pLinkTable), m_pDatenbank(pDatenbank),
      dwObjTableStart(dwObjTableStartArg), byObjHeaderSize(byObjHeaderSizeArg), byObjEntrySize(byObjEntrySizeArg),
      byObjConfigOffset(byObjConfigOffsetArg), byObjTypeOffset(byObjTypeOffsetArg), bBit7IsStatus(bBit7IsStatusArg),
      byRamByteOffset(byRamByteOffsetArg), byRamByteWidth(byRamByteWidthArg), byRamBitOffset(byRamBitOffsetArg),
      byRamBitCount(byRamBitCountArg), byRamBitStart(byRamBitStartArg), bLowByteFirst(bLowByteFirstArg),
      byLinkCountWidth(byLinkCountWidthArg), byLinkEntrySize(byLinkEntrySizeArg), byLinkGaWidth(byLinkGaWidthArg),
      m_pRecoErrors(pRecoErrors)
{
    // Runs once all layout members are set, since it reads the tables with them. Later changes to
    // the tables do not reach the map, and unreadable tables show their boxes already during
    // construction.
    FillListGroupAddresses();
}

TRecoObjectManagement::~TRecoObjectManagement() = default;

// Reads a number whose width is known only at run time; the byte order is that of the reader
// passed in. The callers rule out widths of 0 and above 4 beforehand, as any width other than 1 or
// 2 ends in the double word read. On failure dwWert keeps its value.
bool TRecoObjectManagement::LeseZahl(TRecoDataManagament* p, std::uint32_t dwOffset, int nBreite, std::uint32_t& dwWert)
{
    if (nBreite == 1)
    {
        std::uint8_t b = 0;
        if (!p->GetByte(dwOffset, b))
            return false;
        dwWert = b;
        return true;
    }
    if (nBreite == 2)
    {
        std::uint16_t w = 0;
        if (!p->GetWord(dwOffset, w))
            return false;
        dwWert = w;
        return true;
    }
    return p->GetDWord(dwOffset, dwWert);   // 3 or 4
}

// The count stands at the very start of the table. No table, an unsupported width and a failed
// read all give 0, so the caller simply has no links to walk.
int TRecoObjectManagement::GetLengthLinkTable()
{
    if (!m_pLinkTable)
        return 0;
    if (byLinkCountWidth < 1 || byLinkCountWidth > 4)
    {
        Melden("Can't read Link count from link table!", __LINE__, "GetLengthLinkTable");
        return 0;
    }
    std::uint32_t n = 0;
    if (!LeseZahl(m_pLinkTable, 0, byLinkCountWidth, n))
        return 0;
    return static_cast<int>(n);
}

// Reads one link; links count from 1. An entry holds the group address number first, and the
// object number takes the remaining bytes. True means that both were read; a number that could not
// be read keeps the caller's value.
bool TRecoObjectManagement::LeseLink(int nLink, int& nObjectNr, int& nGaNr, bool& bIntern, bool& bGaGelesen)
{
    bIntern = false;
    bGaGelesen = false;
    // 16-bit offsets: the tables lie within 64 KiB.
    const auto wEintrag = static_cast<std::uint16_t>((nLink - 1) * byLinkEntrySize + byLinkCountWidth);
    // With a count width of 1, an entry size of 3 and an address width of 2, link 2 starts at
    // offset 4; its object number lies at offset 6 and is 1 byte wide.
    const auto wObjOffset = static_cast<std::uint16_t>(wEintrag + byLinkGaWidth);
    const int nObjBreite = byLinkEntrySize - byLinkGaWidth;
    bool bObjGelesen = false;
    if (nObjBreite >= 1 && nObjBreite <= 4)
    {
        std::uint32_t dw = 0;
        if (!LeseZahl(m_pLinkTable, wObjOffset, nObjBreite, dw))
            return false;
        nObjectNr = static_cast<int>(dw);
        bObjGelesen = true;
    }
    else
        Melden("Can't read Object-Number from link table descriptor!", __LINE__, "GetObjectNrAndLinkedGaNr");
    if (byLinkGaWidth >= 1 && byLinkGaWidth <= 4)
    {
        std::uint32_t dw = 0;
        if (LeseZahl(m_pLinkTable, wEintrag, byLinkGaWidth, dw))
        {
            nGaNr = static_cast<int>(dw);
            // In a two-byte field the top bit marks a number that is itself the internal address,
            // for example 0x8005, and not an index into the group address table. Other widths
            // cannot carry this mark.
            bIntern = byLinkGaWidth == 2 && (dw & 0x8000) != 0;
            bGaGelesen = true;
        }
    }
    else
        Melden("Can't read link-Number from link table descriptor!", __LINE__, "GetObjectNrAndLinkedGaNr");
    return bObjGelesen && bGaGelesen;
}

// Drops the success result, so the caller should preset nObjectNr and nGaNr to recognise a link
// that could not be read.
void TRecoObjectManagement::GetObjectNrAndLinkedGaNr(int nLink, int& nObjectNr, int& nGaNr, bool& bIntern)
{
    bool bGa = false;
    LeseLink(nLink, nObjectNr, nGaNr, bIntern, bGa);
}

// Builds the map from object number to its external and internal addresses. Both tables are
// needed; without either the map stays empty and every object counts as unlinked.
void TRecoObjectManagement::FillListGroupAddresses()
{
    if (!m_pLinkTable || !m_pGaTable)
        return;
    int n = GetLengthLinkTable();
    // An erased table counts 0xFFFF links; only the links that the table's area holds are read, and
    // the excess is said once.
    if (byLinkEntrySize > 0)
    {
        const std::uint64_t nGroesse = m_pLinkTable->GetMemorySize();
        // An area of 256 bytes with a count width of 1 and an entry size of 3 holds (256 - 1) / 3
        // = 85 links. The comparison comes first because the unsigned subtraction would wrap for
        // an area smaller than the count.
        const int nPlatz = nGroesse > byLinkCountWidth ? static_cast<int>((nGroesse - byLinkCountWidth) / byLinkEntrySize) : 0;
        if (n > nPlatz)
        {
            AnsiString s;
            s.printf("The link table counts %d links, its area holds %d: only these are read.", n, nPlatz);
            Melden(s.c_str(), __LINE__, "FillListGroupAddresses");
            n = nPlatz;
        }
    }
    for (int i = 1; i <= n; ++i)
    {
        int nObj = 0, nGa = 0;
        bool bIntern = false, bGa = false;
        // A link whose numbers cannot be read (the reader has said so) is left out.
        if (!LeseLink(i, nObj, nGa, bIntern, bGa))
            continue;
        std::uint16_t wWert = 0;
        // An internal link carries its address directly. Otherwise the number is an index into the
        // group address table, where the two-byte addresses follow one leading byte: number 3 lies
        // at offset 7.
        if (bIntern)
            wWert = static_cast<std::uint16_t>(nGa & 0xFFFF);
        else if (!m_pGaTable->GetWord(static_cast<std::uint32_t>(2 * static_cast<std::int64_t>(nGa) + 1), wWert))
            return;
        auto it = m_mapGroupAddresses.find(nObj);
        if (it == m_mapGroupAddresses.end())
        {
            // The first link found for an object decides whether its sending address is internal;
            // later links only append to the lists. The order of the link table is therefore kept
            // within each list and must not be changed by sorting.
            tagGROUP_ADDRESS Neu;
            Neu.bSendingIntern = IsGroupAddressIntern(wWert);
            (Neu.bSendingIntern ? Neu.lstIntern : Neu.lstExtern).push_back(wWert);
            m_mapGroupAddresses.emplace(nObj, std::move(Neu));
        }
        else
            (IsGroupAddressIntern(wWert) ? it->second.lstIntern : it->second.lstExtern).push_back(wWert);
    }
}

// For an object without links the lists come back empty, but bSendingIntern is not touched, so the
// caller has to preset it.
void TRecoObjectManagement::GetObjektGroupAddresses(int nObjectNr, bool& bSendingIntern,
                                                    std::list<std::uint16_t>& lstExtern,
                                                    std::list<std::uint16_t>& lstIntern)
{
    lstExtern.clear();
    lstIntern.clear();
    const auto it = m_mapGroupAddresses.find(nObjectNr);
    if (it == m_mapGroupAddresses.end())
        return;
    lstExtern = it->second.lstExtern;
    lstIntern = it->second.lstIntern;
    bSendingIntern = it->second.bSendingIntern;
}

std::uint8_t TRecoObjectManagement::LengthInBits(std::uint8_t byType)
{
    static constexpr std::uint8_t aBits[16] = {1, 2, 3, 4, 5, 6, 7, 8, 16, 24, 32, 48, 64, 80, 112, 0};
    // Codes from 16 upwards lie outside the table and give 0.
    return byType < 16 ? aBits[byType] : 0;
}

namespace {

// Copies one entry so that its fields can be read without reaching into the neighbouring entries:
// a field offset beyond the entry size is reported. The copy is raw, so the byte order is applied
// once, by the entry's own reader.
std::unique_ptr<TEintrag> Eintrag(TRecoDataManagament* pObjTable, std::uint32_t dwAddr, std::uint8_t bySize,
                                  bool bLowByteFirst)
{
    auto p = std::make_unique<TEintrag>();
    // The copy's result is not needed here: a failed copy leaves the entry empty, and every read of
    // it then reports through the entry's reader.
    if (pObjTable)
        pObjTable->GetMemoryBlock(dwAddr, bySize, &p->Stream);
    // The reader starts at the entry's absolute address, so a read by address and a read by offset
    // within the entry reach the same byte.
    p->pLeser = std::make_unique<TRecoDataManagament>(&p->Stream, dwAddr, dwAddr + bySize - 1, 0, bLowByteFirst);
    return p;
}

} // namespace

bool TRecoObjectManagement::GetObjektData(int nEntry, std::uint8_t& byConfig, std::uint8_t& byType,
                                          std::uint8_t& byLengthInBits)
{
    // Entries count from 0 behind the header: table start 0x4100, header size 3 and entry size 4
    // put entry 2 at 0x410B.
    const std::uint32_t dwAddr = dwObjTableStart + byObjHeaderSize + byObjEntrySize * static_cast<std::uint32_t>(nEntry);
    auto p = Eintrag(m_pObjTable, dwAddr, byObjEntrySize, bLowByteFirst);
    // A failed read leaves its out-value alone, so these presets are what the caller then gets;
    // the length is derived from the preset type in that case.
    byConfig = 0;
    byType = 0;
    p->pLeser->GetByteFromAddr(dwAddr + byObjConfigOffset, byConfig);
    p->pLeser->GetByteFromAddr(dwAddr + byObjTypeOffset, byType);
    byLengthInBits = LengthInBits(byType);
    return true;
}

// A width of 0 means that the layout has no such field and gives 0. A width above 4 is refused
// before nValue is touched. A failed read has been reported by the entry's reader and also gives 0
// with true.
bool TRecoObjectManagement::GetRamOffsetByte(TRecoDataManagament* pEntry, int& nValue)
{
    if (byRamByteWidth > 4)
    {
        Box("GetRamOffsetByte", ": Can't read Ram-Offset-Byte!\n", __LINE__);
        return false;
    }
    nValue = 0;
    if (byRamByteWidth == 0)
        return true;
    std::uint32_t dw = 0;
    if (pEntry && LeseZahl(pEntry, byRamByteOffset, byRamByteWidth, dw))
        nValue = static_cast<int>(dw);
    return true;
}

// Works like GetRamOffsetByte for a bit field: count 0 stands for no field, a count above 8 is
// refused. A field that would cross the end of its byte is caught by GetBits and leaves 0.
bool TRecoObjectManagement::GetRamOffsetBit(TRecoDataManagament* pEntry, int& nValue)
{
    if (byRamBitCount > 8)
    {
        Box("GetRamOffsetBit", ": Can't read Ram-Offset-Bit!\n", __LINE__);
        return false;
    }
    nValue = 0;
    if (byRamBitCount == 0)
        return true;
    std::uint8_t b = 0;
    if (pEntry && pEntry->GetBits(byRamBitOffset, byRamBitStart, byRamBitCount, b))
        nValue = b;
    return true;
}

// Files the entries under their own object number; the key they arrive with is ignored. Several
// entries may share a number and are told apart later by the second key. Repeated calls add to
// what is there.
void TRecoObjectManagement::SetListEtsDbObjectData(std::multimap<int, tagRecEtsDbObjectData> mapData)
{
    for (const auto& [nKey, Daten] : mapData)
        m_mapEtsDbObjectData.emplace(Daten.nObjectNr, Daten);
}

// Takes the first entry of this object number whose second key matches. The id is delivered on
// every match, but a name given by the caller has precedence: the project's name fills in only an
// empty one, and the function name is taken only along with it. Without a match all out-values
// stay as they are.
bool TRecoObjectManagement::GetObjectEtsDbData(int nObjectNr, int nEtsKey1, int nEtsKey2, long& lObjectId,
                                               AnsiString& sName, AnsiString& sFunctionName)
{
    // Two keys 0 name no object of the project; only the second key is compared below.
    if (m_mapEtsDbObjectData.empty() || (nEtsKey1 == 0 && nEtsKey2 == 0))
        return false;
    const auto [von, bis] = m_mapEtsDbObjectData.equal_range(nObjectNr);
    for (auto it = von; it != bis; ++it)
        if (it->second.nEtsKey2 == nEtsKey2)
        {
            lObjectId = it->second.lObjectId;
            if (sName.IsEmpty())
            {
                sName = it->second.sObjectName;
                if (m_bTakeFunctionName)
                    sFunctionName = it->second.sFunctionName;
            }
            return true;
        }
    return false;
}

// Creates the object's record, fills it from the table entry, the project data and the arguments,
// then adds the secondary records with the remaining addresses. A value that cannot be read does
// not stop the work; it is replaced by a default. If the first secondary record cannot be made the
// answer is false, although the object's record is already in the database.
bool TRecoObjectManagement::CreateObjektDatensatz(int nEntry, int nParent, AnsiString sName, AnsiString sFunctionName,
                                                  int nParam1, int nParam9, int nParam13, int nEtsKey1, int nEtsKey2,
                                                  int nParam18, bool bBool10,
                                                  NobexUlvoEts::TEnumMemoryDirection eDirection, bool bOtherFlag)
{
    if (!m_pDatenbank || !m_pObjTable)
        return false;
    const std::uint32_t dwAddr = dwObjTableStart + byObjHeaderSize + byObjEntrySize * static_cast<std::uint32_t>(nEntry);
    auto pEintrag = Eintrag(m_pObjTable, dwAddr, byObjEntrySize, bLowByteFirst);
    TRecoDataManagament& Leser = *pEintrag->pLeser;

    TDatenStruktur* pObj = NeuerSatz(*m_pDatenbank, ncEtsObjekt, nParent);
    if (!pObj)
        return false;
    // This number is the one stored and looked up in the project data; the table itself is still
    // addressed with nEntry.
    const int nNr = m_bObjectNrFromOne ? nEntry + 1 : nEntry;
    pObj->Param4 = nNr;
    // Stays 0 if the project has no matching entry. The name parameters are copies, so the lookup
    // may overwrite them without affecting the caller.
    long lId = 0;
    GetObjectEtsDbData(nNr, nEtsKey1, nEtsKey2, lId, sName, sFunctionName);
    // Set before the flags and the type are read, because the reports about defaults name the
    // object by it.
    pObj->Name = sName;
    pObj->Param3 = static_cast<int>(lId);
    pObj->String2 = sFunctionName;
    pObj->Param16 = nEtsKey1;
    pObj->Param17 = nEtsKey2;
    pObj->Param1 = nParam1;
    pObj->Param9 = nParam9;
    pObj->Param13 = nParam13;
    pObj->Param18 = nParam18;
    pObj->Bool10 = bBool10;

    int nRam = 0;
    pObj->Param11 = GetRamOffsetByte(&Leser, nRam) ? nRam : 0;
    nRam = 0;
    pObj->Param12 = GetRamOffsetBit(&Leser, nRam) ? nRam : 0;

    // The flags are one-bit fields of the configuration byte; one that cannot be read is false and
    // listed among the defaults.
    auto Flag = [&](std::uint8_t byBit, int nTextId) {
        // Serves as the mark of a failed read: a one-bit field can yield only 0 or 1, so 0xFF is
        // still there only if GetBits wrote nothing.
        std::uint8_t b = 0xFF;
        Leser.GetBits(byObjConfigOffset, byBit, 1, b);
        if (b == 0 || b == 1)
            return b == 1;
        if (m_pRecoErrors)
            m_pRecoErrors->ErrorDefaultParam(pObj->Name, GetRecoText(nTextId), GetRecoText(1040), "");
        return false;
    };
    pObj->Bool4 = Flag(2, 1024);
    pObj->Bool5 = Flag(3, 1026);
    pObj->Bool7 = Flag(4, 1028);
    pObj->Bool6 = Flag(6, 1030);
    // Bit 7 holds one of two flags, depending on the table layout; the one that the entry does not
    // carry comes from the caller.
    if (bBit7IsStatus)
    {
        pObj->Bool3 = Flag(7, 1032);
        pObj->Bool8 = bOtherFlag;
    }
    else
    {
        pObj->Bool8 = Flag(7, 1034);
        pObj->Bool3 = bOtherFlag;
    }

    // Preset to a value outside the valid codes, so that an unreadable type falls into the same
    // default branch as an invalid one. Stored codes are raised by 1, which leaves 0 for an
    // unknown type: code 7 becomes 8.
    std::uint8_t byTyp = 0xFF;
    Leser.GetByte(byObjTypeOffset, byTyp);
    if (byTyp < 16)
        pObj->Param8 = byTyp + 1;
    else
    {
        pObj->Param8 = 0;
        if (m_pRecoErrors)
            m_pRecoErrors->ErrorDefaultParam(pObj->Name, GetRecoText(1023), GetRecoText(1000), "");
    }
    // Two keys of -1 ask for keys derived from the object, which replace those stored above.
    // Number 5 with offset 100 and type code 7 gives 105 and 8. This has to follow the reading of
    // the type.
    if (nEtsKey1 == -1 && nEtsKey2 == -1)
    {
        pObj->Param16 = nNr + m_iObjectNrOffset;
        pObj->Param17 = byTyp + 1;
    }

    // Makes a secondary record below the object's record but does not chain it; the caller has to
    // store its handle in the predecessor's Next.
    auto NeuerNebensatz = [&]() {
        TDatenStruktur* p = NeuerSatz(*m_pDatenbank, ncNebenDatensatz, pObj->Handle);
        if (p)
            p->Name = "Next from " + pObj->Name + " " + AnsiString(pObj->Handle);
        return p;
    };
    // This record is made even for an object without addresses, because it carries the memory
    // direction.
    TDatenStruktur* pErster = NeuerNebensatz();
    if (!pErster)
        return false;
    pErster->Param1 = static_cast<std::int8_t>(eDirection);
    pObj->Next = pErster->Handle;

    bool bSendingIntern = false;
    std::list<std::uint16_t> lstExtern, lstIntern;
    // The map is searched with the zero-based entry number, also when the stored object number
    // counts from 1.
    GetObjektGroupAddresses(nEntry, bSendingIntern, lstExtern, lstIntern);
    if (lstExtern.empty() && lstIntern.empty())
    {
        pObj->Param15 = 0;
        return true;
    }
    // Replaces the value taken from the caller above, but only for an object that has addresses.
    pObj->Bool10 = bSendingIntern;

    // The object's internal values need their folder: said once, before the first is placed; the
    // records are made all the same (under no folder).
    if (!lstIntern.empty() && m_iInternGroupFolder == 0)
        MessageBox(nullptr, "Ordner Interne Gruppenadresses muss erzeugt werden!", "Fehler", MB_OK);
    // The internal-group record of a value: the database's one of that value, else a new one. Its
    // size type is the object's value-size code (Param8 holds the code + 1), as the model reads it.
    auto InternGruppe = [&](std::uint16_t wWert) {
        std::list<TDatenStruktur*> lst;
        m_pDatenbank->Filter("Param10", static_cast<int>(wWert), lst);
        // The type test keeps out records of other types that hold the same number in Param10.
        for (TDatenStruktur* p : lst)
            if (p->Typ == NobexUlvoEts::TUlvoInternGrpSub::ncTyp)
                return p->Handle;
        TDatenStruktur* p = NeuerSatz(*m_pDatenbank, NobexUlvoEts::TUlvoInternGrpSub::ncTyp, m_iInternGroupFolder);
        if (!p)
            return 0;
        // The full value is kept for the search above, so the next object with this address finds
        // the same record. Param1 gets it without the top bit: 0x8005 becomes 5.
        p->Param10 = wWert;
        p->Param1 = wWert & 0x7FFF;
        p->Param11 = pObj->Param8 - 1;
        p->Name = GetRecoText(24253);
        return p->Handle;
    };

    auto itExtern = lstExtern.begin();
    auto itIntern = lstIntern.begin();
    TDatenStruktur* pSatz = pObj;
    // Each record takes one external and one internal address while there are any. With three
    // external and one internal address the object's record gets the first of both, the first
    // secondary record the second external one, and a new record the third. The end is tested
    // after storing, so no empty record is added to the chain.
    while (true)
    {
        if (itExtern != lstExtern.end())
            pSatz->Param15 = *itExtern++;
        if (itIntern != lstIntern.end())
            pSatz->Param19 = InternGruppe(*itIntern++);
        if (itExtern == lstExtern.end() && itIntern == lstIntern.end())
            break;
        TDatenStruktur* pNaechster = nullptr;
        // The first secondary record already exists and is linked to the object's record, so it is
        // used before new ones are made.
        if (pSatz == pObj)
            pNaechster = pErster;
        else
        {
            pNaechster = NeuerNebensatz();
            // If no further record can be made the chain ends here; the addresses placed so far
            // stay and the result is still true.
            if (!pNaechster)
                break;
            pSatz->Next = pNaechster->Handle;
        }
        pSatz = pNaechster;
    }
    return true;
}

} // namespace NobexRecoBase
