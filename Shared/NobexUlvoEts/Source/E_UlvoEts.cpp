/*
 * Passes an ETS object error to E_Basis, splitting the throw's source_location into the file name
 * and int line the base takes.
 */
#include "E_UlvoEts.h"
#include "NobexLogFkt.h"

namespace NobexUlvoEts {

E_UlvoEts::E_UlvoEts(int nErrorNr, const AnsiString& sKommentar, const AnsiString& sErrorLogKey,
                     const std::source_location& Ort)
    : NobexBasic::E_Basis(nErrorNr, "E_UlvoEts", Ort.file_name(), static_cast<int>(Ort.line()), sErrorLogKey,
                          sKommentar)
{
    LOGFKT("E_UlvoEts::E_UlvoEts");
}

} // namespace NobexUlvoEts
