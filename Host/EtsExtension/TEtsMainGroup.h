// TEtsMainGroup: one main group of the ETS2 project with the middle groups loaded below it.
#pragma once

#include "AnsiString.h"

#include <cstddef>
#include <vector>

class TEtsGruppenAdressen;
class TEtsMiddleGroup;

class TEtsMainGroup
{
public:
    // Made by the group reader only; it owns the object.
    TEtsMainGroup(TEtsGruppenAdressen* pOwner, long lEtsId, int nNummer, const AnsiString& sName);

    long GetEtsId() const { return m_lEtsId; }
    int GetNummer() const { return m_nNummer; }   // 0 to 15
    const AnsiString& GetName() const { return m_sName; }
    TEtsGruppenAdressen* GetOwner() const { return m_pOwner; }

    // Walk of the loaded middle groups, ascending by number; null ends the walk.
    TEtsMiddleGroup* GetMiddleGroupFirst();
    TEtsMiddleGroup* GetMiddleGroupNext();
    const std::vector<TEtsMiddleGroup*>& MiddleGroups() const { return m_lstMiddle; }

    // Used by the group reader.
    void AddMiddleGroup(TEtsMiddleGroup* pMiddle);
    bool bMiddleGroupsGeladen = false;

private:
    TEtsGruppenAdressen* m_pOwner;
    long m_lEtsId;
    int m_nNummer;
    AnsiString m_sName;
    std::vector<TEtsMiddleGroup*> m_lstMiddle;
    std::size_t m_nWalk = 0;
};
