/*
 * Hands the message to E_Basis as the comment and splits the source location into file name and
 * line.
 */
#include "E_DatenManager.h"

#include "NobexLogFkt.h"

namespace NobexBasic {

E_DatenManager::E_DatenManager(const AnsiString& sMessage, const std::source_location& Ort)
    : E_Basis(1, "E_DatenManager", Ort.file_name(), static_cast<int>(Ort.line()), "0", sMessage)
{
    LOGFKT("E_DatenManager::E_DatenManager");
}

} // namespace NobexBasic
