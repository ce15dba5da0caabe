// TDisplayEbene1: the folder of display level 1 below the display; it holds the level-1 menu lines.
#pragma once

#include "TOrdner.h"

namespace NobexKav {

class TDisplayEbene1 : public NobexBasic::TOrdner
{
public:
    // As TOrdner (handle 0 draws a new handle).
    TDisplayEbene1(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TDisplayEbene1() override;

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
    // Called by the host after loading: asks the device for the standard name of its type
    // (data-transport code 15) and takes it; false, name kept, when the device has none.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
};

} // namespace NobexKav
