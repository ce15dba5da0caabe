// E_UlvoEts: the exception of the ETS project objects (communication objects, groups, memory items).
#pragma once

#include <source_location>

#include "E_Basis.h"

namespace NobexUlvoEts {

class E_UlvoEts : public NobexBasic::E_Basis
{
public:
    // Error numbers: 1 an internal group number above 32767.
    static constexpr int ncInternGruppeZuGross = 1;

    // The source position is the place of the throw.
    E_UlvoEts(int nErrorNr, const AnsiString& sKommentar, const AnsiString& sErrorLogKey = "0",
              const std::source_location& Ort = std::source_location::current());
};

} // namespace NobexUlvoEts
