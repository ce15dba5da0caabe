// TEtsSubGroup: one sub group (group address) of the ETS2 project, as the group reader loaded it.
#pragma once

#include "AnsiString.h"

#include <cstdint>

class TEtsGruppenAdressen;

class TEtsSubGroup
{
public:
    // Made by the group reader only; it owns the object for its own lifetime.
    TEtsSubGroup(TEtsGruppenAdressen* pOwner, long lEtsId, long lMiddleGroupId, int nNummer,
                 std::uint16_t wGrpAddr, const AnsiString& sName, int nSizeType = -1);

    long GetEtsId() const { return m_lEtsId; }
    // ETS id of the middle group above it.
    long GetParentId() const { return m_lMiddleGroupId; }
    // Own number below the middle group (0 to 255; up to 2047 in a two-level project).
    int GetNummer() const { return m_nNummer; }
    // The full group address word: main * 2048 + middle * 256 + sub.
    std::uint16_t GetGrpAddr() const { return m_wGrpAddr; }
    // Size code of the objects linked to the group (0 to 15), -1 while it is free: ETS2's value from
    // the sub-group record, as of the last time the reader read that record.
    int GetSizeType() const { return m_nSizeType; }
    void SetSizeType(int nSizeType) { m_nSizeType = nSizeType; }
    const AnsiString& GetName() const { return m_sName; }
    TEtsGruppenAdressen* GetOwner() const { return m_pOwner; }

private:
    TEtsGruppenAdressen* m_pOwner;
    long m_lEtsId;
    long m_lMiddleGroupId;
    int m_nNummer;
    std::uint16_t m_wGrpAddr;
    AnsiString m_sName;
    int m_nSizeType;
};
