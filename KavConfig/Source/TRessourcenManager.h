// TRessourcenManager: the panel's resources (communication objects, associations, group addresses,
// timers and the three memory areas RAM, EEPROM and small EEPROM area): numbers and places new items
// and checks planned changes against the limits, from a snapshot of the device's records.
//
// The device instance creates one manager per panel instance on first use,
//   TRessourcenManager(102, 200, AnzGrpAdr, 1280, 3504, 80, 80),
// and refreshes its snapshot (SetUpdatedDmData) every time it hands the manager out. This edition
// answers every request with "fits": positions 0, bit 0, object and timer numbers 0, nothing moved.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "AnsiString.h"
#include "NobexHostMessages.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "WinTypes.h"

namespace KavConfig {

// One entry of the resource-check lists: an object type code (0 none, 1..7 bits, 8..15 bytes) or a
// memory item's size type, with the memory kind (0 RAM, 3 EEPROM, 4 small EEPROM area).
struct tagRecObjectType
{
    std::uint8_t eObjektTyp = 0;
    std::uint8_t emdMemory = 0;
};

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

class TRessourcenManager
{
public:
    TRessourcenManager(int nMaxObjekte, int nMaxAssoziationen, int nMaxGrpAdr, int nRamGroesse, int nEepromGroesse,
                       int nKleinerBereichGroesse, int nMaxTimer);
    virtual ~TRessourcenManager();
    TRessourcenManager(const TRessourcenManager&) = delete;
    TRessourcenManager& operator=(const TRessourcenManager&) = delete;

    // Replaces the snapshot with a copy of the records; the caller keeps its table.
    void SetUpdatedDmData(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pDaten, HWND hHost);

    // Whether the planned additions and removals fit; shows "Nicht genügend System-Resourcen
    // vorhanden." itself when not.
    bool CheckSystemRessourcen(std::list<tagRecObjectType> lstNeueObjekte, std::list<tagRecObjectType> lstAlteObjekte,
                               std::list<tagRecSizeType> lstNeueItems, std::list<tagRecSizeType> lstAlteItems,
                               std::list<tagRecSizeType> lstNeueTimer, std::list<tagRecSizeType> lstAlteTimer);

    // The place (and number) of a new item. False with bOptimiert set: the memory was reorganised,
    // the moves are in lstMoves and must be applied before asking again.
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

    // The snapshot of the last refresh (null before the first).
    NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* GetDaten() const { return m_pDaten.get(); }

private:
    int m_nMaxObjekte;
    int m_nMaxAssoziationen;
    int m_nMaxGrpAdr;
    int m_nRamGroesse;
    int m_nEepromGroesse;
    int m_nKleinerBereichGroesse;
    int m_nMaxTimer;
    std::unique_ptr<NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>> m_pDaten;
    HWND m_hHost = nullptr;
};

} // namespace KavConfig
