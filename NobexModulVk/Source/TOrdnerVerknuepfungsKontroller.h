// TOrdnerVerknuepfungsKontroller: the folder of a panel's logic-gate module, under which the gates hang
// in the device tree.
//
// Record: written by TOrdner (Typ 6346, position id 4 from the module host); no fields of its own.
#pragma once

#include "TOrdner.h"

namespace NobexModulVk {

class TOrdnerVerknuepfungsKontroller : public NobexBasic::TOrdner
{
public:
    // As TOrdner (handle 0 draws a new handle).
    TOrdnerVerknuepfungsKontroller(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                   int nHandle);
    ~TOrdnerVerknuepfungsKontroller() override;
    int GetTyp() const override;  // 6346
    int GetIcon() const override; // 49
};

} // namespace NobexModulVk
