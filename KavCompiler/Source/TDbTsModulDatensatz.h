// TDbTsModulDatensatz: the record lookups the push-button readers share - the module row of a
// module handle, the records of one type below it, and the Next-chain check of a record used.
#pragma once

#include "AnsiString.h"
#include "TDatenStruktur.h"

#include <cstdint>
#include <source_location>
#include <vector>

namespace KavCompiler {

class TCompiler;
class TDbKavModul;

// The last module row with that handle; null when there is none.
const TDbKavModul* TsModulZeile(TCompiler* pCompiler, std::int32_t nModulHandle);
// The records of Typ nTyp (in the filtered table's order) that lie below the module. sFilterBefund
// is the finding when the filter gives no table.
std::vector<NobexBasic::TDatenStruktur> TsModulDatensaetze(TCompiler* pCompiler, const TDbKavModul* pModul, int nTyp,
                                                           const AnsiString& sWo, const AnsiString& sFilterBefund,
                                                           const std::source_location& Ort =
                                                               std::source_location::current());
// Follows the record's Next chain; a Next that names no record (or a loop) is sBefund.
void TsNextKettePruefen(TCompiler* pCompiler, const NobexBasic::TDatenStruktur& Ds, const AnsiString& sWo,
                        const AnsiString& sBefund, const std::source_location& Ort = std::source_location::current());

} // namespace KavCompiler
