// THeizungsuhr: the heating clock below the room panel device. It is loaded from records only (the
// module editing host never creates one) and holds nothing but the base fields: the panel keeps its
// switching times itself, and the compiler writes only the first byte of the heating-clock block.
//
// Record 6339: Handle, Name, Typ, Parent (the room panel), System, Param1 position id.
#pragma once

#include "AnsiString.h"
#include "KavTypen.h"
#include "TDataBasis.h"

namespace NobexKav {

class THeizungsuhr : public NobexBasic::TDataBasis
{
public:
    // As TDataBasis.
    THeizungsuhr(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~THeizungsuhr() override;

    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;
    bool AllowChild(int nTyp) const override;
};

} // namespace NobexKav
