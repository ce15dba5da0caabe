// TEtsGruppenAdressen: the group-address tree of the ETS2 project, loaded on demand over the link.
//
// One object per device instance, made with the link and the device's ETS2 id; it owns every group
// object it loads (TEtsMainGroup, TEtsMiddleGroup, TEtsSubGroup) and never deletes one before its own
// end, so the group-address nodes of the model may keep pointers to them. Loading adds what is new
// and keeps what is there. All calls run on the GUI thread (the link's calls are synchronous there);
// failures of the link itself are the link's exceptions and pass through.
//
// Address word of a sub group: main * 2048 + middle * 256 + sub, whatever the level setting; the
// level setting (bDreiStufig) decides the printed form (GrpAddrString) and how CreateGroupAddress
// reads its numbers.
#pragma once

#include "AnsiString.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "TEtsMainGroup.h"
#include "TEtsMiddleGroup.h"
#include "TEtsSubGroup.h"

namespace EtsBridge {
class TEts2Cdi;
struct DAL_SUBGROUP;
}

class TEtsGruppenAdressen
{
public:
    TEtsGruppenAdressen(EtsBridge::TEts2Cdi* pLink, long lDeviceId);
    ~TEtsGruppenAdressen();
    TEtsGruppenAdressen(const TEtsGruppenAdressen&) = delete;
    TEtsGruppenAdressen& operator=(const TEtsGruppenAdressen&) = delete;

    // Three-level switch: set by the device instance before loading, true when the project shows
    // three address levels.
    bool bDreiStufig = true;

    // Loads the main groups of the project the device belongs to. False when the device is not in
    // the project database (nothing loaded).
    bool LoadAllMainGroups(long lDeviceId);
    // Loads the middle groups of a loaded main group; false for an unknown main group or a failed read.
    bool LoadMiddleGroups(long lMainGroupId);
    // Loads the sub groups of a loaded middle group; false for an unknown middle group or a failed read.
    bool LoadSubGroups(long lMiddleGroupId);
    // Loads all middle and sub groups below the loaded main groups (one walk over each table).
    bool LoadMidSubGroups();

    // Walks of what is loaded (main groups ascending by number); null ends a walk.
    TEtsMainGroup* GetMainGroupFirst();
    TEtsMainGroup* GetMainGroupNext();
    TEtsMiddleGroup* GetMiddleGroupFirst(TEtsMainGroup* pMain);
    TEtsMiddleGroup* GetMiddleGroupNext(TEtsMainGroup* pMain);
    TEtsSubGroup* GetSubGroupFirst(TEtsMiddleGroup* pMiddle);
    TEtsSubGroup* GetSubGroupNext(TEtsMiddleGroup* pMiddle);

    // Creates main/middle/sub in the ETS2 project of the device (ETS2 makes missing main and middle
    // groups) and gives its sub group, entered with its main and middle group into what is loaded.
    // An address the project has already is given as it is (its name unchanged): the same object
    // when it was loaded. With two levels the caller passes middle 0 and the 11-bit sub number
    // (0 to 2047). False with pSub null for a negative number, no link, or ETS2's refusal (numbers
    // out of range, 0/0/0). One link call, and up to three record reads for what is not loaded.
    bool CreateGroupAddress(TEtsSubGroup*& pSub, short nMain, short nMiddle, short nSub, const AnsiString& sName);

    // The address word of a sub group, loading it (and the groups above it) when needed; 0 when the
    // project has no such sub group.
    std::uint16_t GetAddrFromSubId(long lSubGroupId);
    std::uint16_t GetGrpAddr(long lSubGroupId) { return GetAddrFromSubId(lSubGroupId); }
    // The printed address of a sub group: "main/middle/sub" with three levels, "main/sub" (sub 0 to
    // 2047) with two, decimal without leading zeros; "" when the project has no such sub group.
    AnsiString GrpAddrString(long lSubGroupId);

    // Look-ups of loaded groups (null when not loaded); GetSubGroup loads the sub group when needed.
    TEtsMainGroup* FindMainGroup(long lId) const;
    TEtsMiddleGroup* FindMiddleGroup(long lId) const;
    TEtsSubGroup* FindSubGroup(long lId) const;
    TEtsSubGroup* GetSubGroup(long lSubGroupId);

    EtsBridge::TEts2Cdi* GetLink() const { return m_pLink; }
    long GetDeviceId() const { return m_lDeviceId; }

    // The printed form of an address word (the form of GrpAddrString).
    static AnsiString AddressText(std::uint16_t wAddr, bool bDreiStufig);

private:
    TEtsMainGroup* AddMain(long lId, int nNummer, const AnsiString& sName);
    TEtsMiddleGroup* AddMiddle(long lId, long lMainId, int nNummer, const AnsiString& sName);
    // Enters a sub-group record (a record read again refreshes the size type of its object).
    TEtsSubGroup* AddSub(const EtsBridge::DAL_SUBGROUP& rec);
    // The middle group of an id, read from ETS2 with its main group when not loaded; null when ETS2
    // has none.
    TEtsMiddleGroup* EnsureMiddle(long lMiddleId);

    EtsBridge::TEts2Cdi* m_pLink;
    long m_lDeviceId;
    std::map<long, std::unique_ptr<TEtsMainGroup>> m_mapMain;
    std::map<long, std::unique_ptr<TEtsMiddleGroup>> m_mapMiddle;
    std::map<long, std::unique_ptr<TEtsSubGroup>> m_mapSub;
    std::vector<TEtsMainGroup*> m_lstMain;   // ascending by number
    std::size_t m_nWalk = 0;
};
