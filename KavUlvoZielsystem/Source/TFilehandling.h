// TFilehandling: the last-image file of a panel - "X%08X.lim" with the project id, in the project
// folder below the ETS work folder; named, read, deleted and written (through a temporary file).
#pragma once

#include "AnsiString.h"
#include "TMemoryStream.h"

#include <cstdint>

namespace KavUlvoZielsystem {

class TZielsystem;

class TFilehandling
{
public:
    explicit TFilehandling(TZielsystem* pZielsystem) : pZielsystem(pZielsystem) {}

    AnsiString ProjektPfad();
    static AnsiString MakeFileName(std::uint32_t dwProjektId);
    // Folder, "\" and file name of an id.
    AnsiString DateiPfad(std::uint32_t dwProjektId);
    // Stores the stream as the file of dwNewProjektId; the old file is replaced only when the new one
    // is complete.
    void WriteNewDataToFile(TMemoryStream* pStream);
    // Deletes the file of the id the panel reported (dwProjektId).
    void DeleteOldDataFile();
    // Loads the file of dwProjektId; true when it was loaded.
    bool ReadOldDataFromFile(TMemoryStream* pStream);

    AnsiString sText;
    TZielsystem* pZielsystem;
};

} // namespace KavUlvoZielsystem
