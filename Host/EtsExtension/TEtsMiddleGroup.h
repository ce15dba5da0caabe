// TEtsMiddleGroup: one middle group of the ETS2 project with the sub groups loaded below it.
#pragma once

#include "AnsiString.h"

#include <cstddef>
#include <vector>

class TEtsGruppenAdressen;
class TEtsSubGroup;

class TEtsMiddleGroup
{
public:
    // Made by the group reader only; it owns the object.
    TEtsMiddleGroup(TEtsGruppenAdressen* pOwner, long lEtsId, long lMainGroupId, int nNummer, const AnsiString& sName);

    long GetEtsId() const { return m_lEtsId; }
    long GetMainGroupId() const { return m_lMainGroupId; }
    int GetNummer() const { return m_nNummer; }   // 0 to 7
    const AnsiString& GetName() const { return m_sName; }
    TEtsGruppenAdressen* GetOwner() const { return m_pOwner; }

    // Walk of the loaded sub groups, ascending by number; null ends the walk.
    TEtsSubGroup* GetSubGroupFirst();
    TEtsSubGroup* GetSubGroupNext();
    const std::vector<TEtsSubGroup*>& SubGroups() const { return m_lstSub; }

    // Used by the group reader.
    void AddSubGroup(TEtsSubGroup* pSub);
    bool bSubGroupsGeladen = false;

private:
    TEtsGruppenAdressen* m_pOwner;
    long m_lEtsId;
    long m_lMainGroupId;
    int m_nNummer;
    AnsiString m_sName;
    std::vector<TEtsSubGroup*> m_lstSub;
    std::size_t m_nWalk = 0;
};
