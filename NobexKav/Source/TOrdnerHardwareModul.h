// TOrdnerHardwareModul: the folder of the device's hardware modules below the panel system object.
#pragma once

#include "TOrdner.h"

namespace NobexKav {

class TOrdnerHardwareModul : public NobexBasic::TOrdner
{
public:
    // As TOrdner (handle 0 draws a new handle).
    TOrdnerHardwareModul(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TOrdnerHardwareModul() override;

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
};

} // namespace NobexKav
