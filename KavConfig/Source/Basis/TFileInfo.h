// TFileInfo: the name and the ten version texts of a program file, read from its version block.
//
// The ten texts are the standard values of a version block, in their standard order (GetItem's
// indices 1 to 10). A file that does not exist leaves all eleven texts empty; a file without a
// version block, without a translation or without a value leaves those values empty.
#pragma once

#include <array>

#include "AnsiString.h"
#include "TNativePath.h"

namespace KavConfig {

class TFileInfo
{
public:
    // GetItem's indices.
    enum : int
    {
        fiFileName,
        fiCompanyName,
        fiFileDescription,
        fiFileVersion,
        fiInternalName,
        fiLegalCopyright,
        fiOriginalFilename,
        fiProductName,
        fiProductVersion,
        fiComments,
        fiLegalTrademarks,
        fiAnzahl
    };

    // sFileName is a system path.
    explicit TFileInfo(const TSystemPathArg& sFileName);
    // A file of this machine (the running program's own); its name's text is as a message shows it.
    explicit TFileInfo(const TNativePath& sFileName);
    // The text of an index; any other index gives an empty text.
    AnsiString GetItem(int nIndex) const;

private:
    void ReadFileVersionInfo(const TPathArg& sFileName);

    std::array<AnsiString, fiAnzahl> m_asItems;
};

} // namespace KavConfig
