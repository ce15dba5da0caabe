// TFilehandling: the last-image file of a panel - "X%08X.lim" with the project id, in the project
// folder below the ETS work folder; named, read, deleted and written (through a temporary file).
// The log and the boxes show these paths with the machine's separator throughout (ShownPath).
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
    // Raises EZielsystem naming the folder when the last-image folder is missing, is no folder or
    // cannot be written: called before a download sends anything, so that a download is never
    // refused only after it has written the panel.
    void ProjektPfadPruefen();
    static AnsiString MakeFileName(std::uint32_t dwProjektId);
    // Folder, "\" and file name of an id.
    AnsiString DateiPfad(std::uint32_t dwProjektId);
    // Stores the stream as the file of dwNewProjektId; the old file is replaced only when the new one
    // is complete.
    void WriteNewDataToFile(TMemoryStream* pStream);
    // Deletes the file of the id the panel reported (dwProjektId).
    void DeleteOldDataFile();
    // Loads the file of dwProjektId; true when it was loaded. A file that is missing answers false
    // without a word; one that stands there but cannot be read (a pipe, a device, too large) is
    // named with the reason in the log and in a warning box, and answers false as well (the
    // download then takes the panel's old images another way).
    bool ReadOldDataFromFile(TMemoryStream* pStream);

    AnsiString sText;
    TZielsystem* pZielsystem;
};

} // namespace KavUlvoZielsystem
