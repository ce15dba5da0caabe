// TDisplayEbene2: the folder of a level-2 menu below the level-1 line whose menu item jumps into the sub-level.
#pragma once

#include "TOrdner.h"

namespace NobexKav {

class TDisplayEbene2 : public NobexBasic::TOrdner
{
public:
    // As TOrdner (handle 0 draws a new handle).
    TDisplayEbene2(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TDisplayEbene2() override;

    int GetQuickHelpIndexOffset() const override; // 0
    int GetTyp() const override;
    int GetIcon() const override;
    int ListStyle() const override;               // 0
    bool AllowChild(int nTyp) const override;     // false for every type
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override;
    void Drop(NobexBasic::TDataBasis* pObjekt) override;
    bool GlobalParameterEnabled() const override; // false
    // Nothing to transfer: no change, 1.
    int WriteGlobalParameter(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pTabelle,
                             NobexBasic::TDatenStruktur* pDatensatz, AnsiString& sMeldung) override;
    // True, nothing else: the folder keeps its name with the line number.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
};

} // namespace NobexKav
