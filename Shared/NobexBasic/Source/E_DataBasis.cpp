/*
 * Both constructors pass the class name "E_DataBasis" to E_Basis and differ only in where the
 * source position comes from.
 */
#include "E_DataBasis.h"

#include "NobexLogFkt.h"

namespace NobexBasic {

// Ort.line() is unsigned, hence the cast to the int that E_Basis stores.
E_DataBasis::E_DataBasis(int nErrorNr, const AnsiString& sKommentar, const AnsiString& sErrorLogKey,
                         const std::source_location& Ort)
    : E_Basis(nErrorNr, "E_DataBasis", Ort.file_name(), static_cast<int>(Ort.line()), sErrorLogKey, sKommentar)
{
    LOGFKT("E_DataBasis::E_DataBasis");
}

E_DataBasis::E_DataBasis(int nErrorNr, const AnsiString& sKommentar, const AnsiString& sErrorLogKey,
                         const AnsiString& sDatei, int nZeile)
    : E_Basis(nErrorNr, "E_DataBasis", sDatei, nZeile, sErrorLogKey, sKommentar)
{
    LOGFKT("E_DataBasis::E_DataBasis");
}

} // namespace NobexBasic
