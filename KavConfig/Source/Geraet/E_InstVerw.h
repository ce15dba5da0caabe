// E_InstVerw: the exception of the device instance (error number, source, line, error-log key and
// comment text).
#pragma once

#include "E_Basis.h"

namespace KavConfig {

class E_InstVerw : public NobexBasic::E_Basis
{
public:
    E_InstVerw(int nFehlerNr, const AnsiString& sDatei, int nZeile, const AnsiString& sErrorLogKey,
               const AnsiString& sKommentar);
};

} // namespace KavConfig
