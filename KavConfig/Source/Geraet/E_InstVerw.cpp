/*
 * Fixes the class name "E_InstVerw" for the base exception and hands the other arguments on to it
 * unchanged.
 */
#include "E_InstVerw.h"
#include "NobexLogFkt.h"

namespace KavConfig {

E_InstVerw::E_InstVerw(int nFehlerNr, const AnsiString& sDatei, int nZeile, const AnsiString& sErrorLogKey,
                       const AnsiString& sKommentar)
    : E_Basis(nFehlerNr, "E_InstVerw", sDatei, nZeile, sErrorLogKey, sKommentar)
{
    LOGFKT("E_InstVerw::E_InstVerw");
}

} // namespace KavConfig
