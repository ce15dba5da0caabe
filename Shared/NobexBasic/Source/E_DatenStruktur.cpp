/*
 * Builds an E_Basis with a fixed number, class name and key, leaving message and position to the
 * throw.
 */
#include "E_DatenStruktur.h"

#include "NobexLogFkt.h"

namespace NobexBasic {

E_DatenStruktur::E_DatenStruktur(const AnsiString& sMessage, const std::source_location& Ort)
    : E_Basis(1, "E_DatenStruktur", Ort.file_name(), static_cast<int>(Ort.line()), "0", sMessage)
{
    LOGFKT("E_DatenStruktur::E_DatenStruktur");
}

} // namespace NobexBasic
