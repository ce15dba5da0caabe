// TObject: common base of the class library: the grid, its in-place editors and the forms; the handlers receive it as sender.
//
// The handlers tell the editors apart by ClassName() ("TDrawGridSEEdit", "TDrawGridSEComboBox",
// "TNobSpinEdit") or by dynamic_cast; every class here answers its own name exactly.
#pragma once

#include "AnsiString.h"

class TObject
{
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The class's own name, without namespace.
    virtual AnsiString ClassName() const { return AnsiString("TObject"); }
};
