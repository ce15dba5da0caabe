// TRessourcenManager: the panel's resources (communication objects, associations, group addresses,
// timers and the three memory areas RAM, EEPROM and small EEPROM area): numbers and places new items,
// packs the memory anew and checks planned changes against the limits, from a snapshot of the
// device's records.
//
// Use: the device instance creates one manager per panel instance on first use,
//   TRessourcenManager(102, 200, AnzGrpAdr, 1280, 3504, 80, 80),
// and refreshes its snapshot (SetUpdatedDmData) every time it hands the manager out. The manager
// reads the records of the snapshot (806 communication objects, 900 registers, 901 timers, 902
// variables) and, through WM_USER_GETDATAPOINTER to the host window, the model objects of their
// handles (memory kind, position, bit, links). It changes nothing: the moves of an optimisation are
// reported to the caller, which applies them to its items.
//
// Memory: kinds 0 RAM, 3 EEPROM, 4 small EEPROM area; positions are byte offsets from 0 in each area
// plus a bit (0 to 7) for objects of 1 to 7 bits. The top of the RAM holds the flag tables: half a
// byte per object number 0..highest and half a byte per register.
//
// Placement (GetObjNrAndMemoryPos and the three like it) with the caller's optimised flag and list of
// moves:
//
//   call --fits--> true (position, bit, number)
//     |--no place, flag false--> OptimizeMemory: complete --> moves in the list, flag true, false;
//     |                                          the caller applies the moves and calls again
//     |                          failed ------> list unchanged, flag false, false
//     '--no place, flag true---> false
//
// An optimisation hands out its moves only when every item found a place, so a caller never applies
// half of one.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "AnsiString.h"
#include "NobexHostMessages.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "TElement.h"
#include "WinTypes.h"

namespace NobexUlvoEts {
class TMemoryData;
class TObjektBasis;
} // namespace NobexUlvoEts

namespace KavConfig {

// One entry of the resource-check lists: an object type code (0 none, 1..7 bits, 8..15 bytes) with
// its memory kind (0 counts in RAM, any other in EEPROM).
struct tagRecObjectType
{
    std::uint8_t eObjektTyp = 0;
    std::uint8_t emdMemory = 0;
};

// One register, variable or timer of a resource check: size type (bytes) and memory kind (0, 3, 4).
struct tagRecSizeType
{
    std::uint8_t eSizeType = 0;
    std::uint8_t emdMemory = 0;
};

// One move of the memory optimisation: the item (record handle) and its new byte position and bit.
struct tagRecModifiedMemoryPos
{
    std::int32_t nHandle = 0;
    std::int32_t nPosition = 0;
    std::uint8_t bBit = 0;
};

// A memory size: whole bytes and bits beyond them.
struct tagRecMemorySize
{
    int nBytes = 0;
    unsigned char bBits = 0;
};

// The resource figures of the status bar.
struct tagRecRessourcenStatus
{
    int nGruppenAdressen = 0;  // distinct ETS2 group addresses linked
    int nAssoziationen = 0;    // sub-group links plus internal links
    int nObjekte = 0;
    int nTimer = 0;
    int nRamBytes = 0;         // flag bytes included
    int nRamBits = 0;
    int nEepromBytes = 0;      // EEPROM and small area together
    int nEepromBits = 0;
};

class TRessourcenManager
{
public:
    static constexpr int ncEtsObjekt = 806;
    static constexpr int ncRegister = 900;
    static constexpr int ncMemoryTimer = 901;
    static constexpr int ncVariable = 902;

    TRessourcenManager(int nMaxObjekte, int nMaxAssoziationen, int nMaxGrpAdr, int nRamGroesse, int nEepromGroesse,
                       int nKleinerBereichGroesse, int nMaxTimer);
    virtual ~TRessourcenManager();
    TRessourcenManager(const TRessourcenManager&) = delete;
    TRessourcenManager& operator=(const TRessourcenManager&) = delete;

    // --- Snapshot, numbers and the group-address budget.
    // Replaces the snapshot with a copy of the records; the caller keeps its table.
    void SetUpdatedDmData(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pDaten, HWND hHost);
    // The model object of a handle through the host window; null when the host does not know it or
    // it is no communication object (memory item).
    NobexUlvoEts::TObjektBasis* GetPointerToObject(int nHandle) const;
    NobexUlvoEts::TMemoryData* GetPointerToMemoryData(int nHandle) const;

    int GetNumberOfUsedObject() const;
    int GetNumberOfUsedTimer() const;
    // The largest object number in use, -1 without objects.
    int GetHighestUsedObjectNumber() const;
    // The number of registers (a count, not a highest number).
    int GetUsedNumberRegister() const;
    // The number of a new object or timer: the lowest number from 0 not in use; -1 (after a box) at
    // the limit.
    int GetNextFreeObjectNumber();
    static long GetNextFreeObjectNr(std::list<long> lstNummern);
    int GetNextFreeTimerNumber();
    // Whether the count after the change stays within the limit.
    bool CheckObjectNumber(int nNeu, int nAlt) const;
    bool CheckTimerNumber(int nNeu, int nAlt) const;
    // Appends the ETS2 sub-group ids (a link without an id as -(address + 1)) and the internal-group
    // handles of every object's links.
    void GetAllUsedGAIds(std::list<int>& lstGruppenIds, std::list<int>& lstInternIds) const;
    // Whether one more link to that ETS2 sub group stays within the association and group-address limits.
    bool CheckVerbindung(int nNeueGruppenId) const;

    // --- Sizes, positions and the RAM check.
    // The size of an object type code; a code without size shows a box and throws E_DetailMsgBox.
    bool GetObjectMemorySize(unsigned char eObjektTyp, tagRecMemorySize& Groesse) const;
    // The bytes of a memory item; 0 for null or a type other than 900..902. An unknown size type
    // throws Exception.
    int GetMemoryDataSize(NobexUlvoEts::TMemoryData* pItem) const;
    static void CalculateMemorySize(tagRecMemorySize& Summe, bool bAddieren, int nBytes, unsigned char bBits);
    // Appends one element per object and memory item of the kind; false (after a box) on an error.
    bool GetUsedElements(unsigned char bArt, std::list<TElement>& lstBelegt) const;
    // A place for an item of the size among the used elements below the highest position: the first
    // exact fit, else the smallest larger free piece.
    static bool GetMemoryPosition(int& nPosition, unsigned char& bBit, tagRecMemorySize Groesse,
                                  std::list<TElement> lstBelegt, int nHoechste);
    // The first byte behind the highest RAM item (a partly used byte counts as used).
    unsigned int GetHighestFreeRamPos() const;
    // Flag bytes for the larger of the highest object number and nObjektNr, and for the registers
    // plus nZusatzRegister when that is positive.
    int GetRamSizeObjRegRamFlags(int nObjektNr, int nZusatzRegister) const;
    int GetRamSizeObjectFlags() const;
    int GetRamSizeRegisterFlags() const;
    bool CheckRamSize(int nObjektNr, int nZusatzRegister) const;
    void GetUsedRamEepromSize(tagRecMemorySize& Ram, tagRecMemorySize& Eeprom, tagRecMemorySize& KleinerBereich) const;

    // The place (and number) of a new item; see the diagram above. nArt is the memory kind.
    bool GetObjNrAndMemoryPos(NobexBasic::tagRecModifyObject* pAnfrage, int nArt, int& nPosition, unsigned char& bBit,
                              int& nObjektNr, std::list<tagRecModifiedMemoryPos>* pMoves, bool& bOptimiert,
                              AnsiString& sMeldung);
    bool GetTimerNrAndMemoryPos(NobexBasic::tagRecModifyTimer* pAnfrage, int nArt, int& nPosition, unsigned char& bBit,
                                int& nTimerNr, std::list<tagRecModifiedMemoryPos>* pMoves, bool& bOptimiert,
                                AnsiString& sMeldung);
    bool GetVariableMemoryPos(NobexBasic::tagRecModifyVariable* pAnfrage, int nArt, int& nPosition, unsigned char& bBit,
                              std::list<tagRecModifiedMemoryPos>* pMoves, bool& bOptimiert, AnsiString& sMeldung);
    bool GetRegisterMemoryPos(NobexBasic::tagRecModifyRegister* pAnfrage, int nArt, int& nPosition, unsigned char& bBit,
                              std::list<tagRecModifiedMemoryPos>* pMoves, bool& bOptimiert, AnsiString& sMeldung);

    // --- Optimisation, resource check and figures.
    // Places every object and memory item anew from byte 0 of each area. True: one move per item is
    // appended to the list. False: no item found a place somewhere, and the list is left as it was.
    bool OptimizeMemory(std::list<tagRecModifiedMemoryPos>* pMoves);
    // One step of the optimisation: the objects of the type and the items of the size in the area.
    bool FindTypeAndSaveNewMemoryPos(unsigned char bArt, unsigned char eObjektTyp, unsigned char eSizeType,
                                     std::list<TElement>& lstPlatziert, std::list<tagRecModifiedMemoryPos>* pMoves);
    // Whether the planned change fits; shows "Nicht genügend System-Resourcen vorhanden." when not.
    bool CheckSystemRessourcen(std::list<tagRecObjectType> lstNeueObjekte, std::list<tagRecObjectType> lstAlteObjekte,
                               std::list<tagRecSizeType> lstNeueItems, std::list<tagRecSizeType> lstAlteItems,
                               std::list<tagRecSizeType> lstNeueTimer, std::list<tagRecSizeType> lstAlteTimer);
    bool CheckSysResForNewObject(tagRecMemorySize& Ram, tagRecMemorySize& Eeprom,
                                 const std::list<tagRecObjectType>& lstNeu, const std::list<tagRecObjectType>& lstAlt);
    bool CheckSysResForMemoryData(tagRecMemorySize& Ram, tagRecMemorySize& Eeprom, tagRecMemorySize& KleinerBereich,
                                  const std::list<tagRecSizeType>& lstNeu, const std::list<tagRecSizeType>& lstAlt);
    bool GetRessourcenDataStatusBar(tagRecRessourcenStatus& Status);
    AnsiString& GetRessourcenDetailText(AnsiString& sText);

    // The snapshot of the last refresh (null before the first).
    NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* GetDaten() const { return m_pDaten.get(); }

private:
    // What the manager reads of one record.
    struct TEintrag
    {
        int nHandle = 0;
        int nNummer = 0; // Param4
        int nParam8 = 0; // object type code or size type
    };

    // The highest position for placement in an area; an unknown kind throws Exception.
    int GetHoechstePosition(int nArt, int nRamFlags) const;
    // Steps 2 to 8 shared by the four placement calls.
    bool Platziere(int nArt, tagRecMemorySize Groesse, int nObjektNr, int nZusatzRegister, int& nPosition,
                   unsigned char& bBit, std::list<tagRecModifiedMemoryPos>* pMoves, bool& bOptimiert,
                   AnsiString& sMeldung);
    static int NaechsteFreieNummer(const std::vector<TEintrag>& vecEintraege);
    void FehlerBox(const AnsiString& sMeldung, const AnsiString& sDetails, int nZeile, const char* sMethode) const;

    int m_nMaxObjekte;
    int m_nMaxAssoziationen;
    int m_nMaxGrpAdr;
    int m_nRamGroesse;
    int m_nEepromGroesse;
    int m_nKleinerBereichGroesse;
    int m_nMaxTimer;
    std::unique_ptr<NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>> m_pDaten;
    HWND m_hHost = nullptr;

    // The records of the snapshot by type, in record order (built at each refresh).
    std::vector<TEintrag> m_vecObjekte;
    std::vector<TEintrag> m_vecTimer;
    std::vector<TEintrag> m_vecVariablen;
    std::vector<TEintrag> m_vecRegister;
};

} // namespace KavConfig
