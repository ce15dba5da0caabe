/*
 * Adds no state and no record fields to TDataBasis; it only answers the base's queries for type,
 * list style, icon and children with constants, so loading and writing run entirely in the base.
 */
#include "THeizungsuhr.h"

#include "NobexLogFkt.h"

namespace NobexKav {

THeizungsuhr::THeizungsuhr(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("THeizungsuhr::THeizungsuhr");
}

THeizungsuhr::~THeizungsuhr()
{
    LOGFKT("THeizungsuhr::~THeizungsuhr");
}

int THeizungsuhr::GetTyp() const
{
    LOGFKT("THeizungsuhr::GetTyp");
    return ncKavHeizungsuhr;
}

int THeizungsuhr::ListStyle() const
{
    LOGFKT("THeizungsuhr::ListStyle");
    return 1;
}

int THeizungsuhr::GetIcon() const
{
    LOGFKT("THeizungsuhr::GetIcon");
    return 36;
}

// False whatever the type asked for.
bool THeizungsuhr::AllowChild(int /*nTyp*/) const
{
    LOGFKT("THeizungsuhr::AllowChild");
    return false;
}

} // namespace NobexKav
