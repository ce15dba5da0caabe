// E_DatenManager: raised by the record table when record text cannot be read or an argument is missing.
#pragma once

#include <source_location>

#include "E_Basis.h"

namespace NobexBasic {

class E_DatenManager : public E_Basis
{
public:
    // Error number 1, error-log key "0"; the source position is the place of the throw.
    explicit E_DatenManager(const AnsiString& sMessage,
                            const std::source_location& Ort = std::source_location::current());
};

} // namespace NobexBasic
