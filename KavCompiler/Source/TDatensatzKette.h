// TDatensatzKette: a record of the compiler's Src with its chain of side records (Next), as every
// row reader of the firmware tables reads it.
//
// The chain ends at Next 0. A record that is not found, or a chain that meets a record a second time
// (a Next loop), is reported by the compiler's error convention with the caption sWo; the source
// position is the row reader's.
#pragma once

#include "AnsiString.h"
#include "TDatenStruktur.h"

#include <source_location>
#include <vector>

namespace KavCompiler {

class TCompiler;

class TDatensatzKette
{
public:
    // The record with Handle nHandle first, then its side records in chain order.
    static std::vector<NobexBasic::TDatenStruktur> Lesen(TCompiler* pCompiler, int nHandle, const AnsiString& sWo,
                                                         const std::source_location& Ort =
                                                             std::source_location::current());
};

} // namespace KavCompiler
