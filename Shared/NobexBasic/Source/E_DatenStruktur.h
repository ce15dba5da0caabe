// E_DatenStruktur: raised by a project record for a field name it does not have and for a record line
// that cannot be read.
#pragma once

#include <source_location>

#include "E_Basis.h"

namespace NobexBasic {

class E_DatenStruktur : public E_Basis
{
public:
    // Error number 1, error-log key "0"; the source position is the place of the throw.
    explicit E_DatenStruktur(const AnsiString& sMessage,
                             const std::source_location& Ort = std::source_location::current());
};

} // namespace NobexBasic
