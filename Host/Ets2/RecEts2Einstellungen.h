// RecEts2Einstellungen: the stand-in's settings (identification, folders, files) with their defaults.
//
// Setting          default              meaning
// dwVersion        1299                 ETS2 version number; 1299 lets the program write object names
// sVersion4        "1.2.0.101"          four-part version; the program accepts 1.2.0.101 and above
// sWorkFolder      the current folder   ETS2's work folder (its own Ets20.ini, what an import unpacks)
// sPluginFolder    the work folder      plug-in folder: holds the module profile <module>.ini
// sModulName       "317_ID"             module name: the program's only argument, the profile's name
// sDatabase        "ets2.db"            project database file (relative: in the current folder)
// nBlobWriteRefused 0                   a device whose blob writes are refused (not acknowledged, so the
//                                       program's write runs into its time-out); 0: none
// Folders are native paths; in the identification record each must fit a 260-byte field with its
// terminating zero. The module name is a bare file name.
#pragma once

#include "AnsiString.h"

#include <cstdint>

namespace Ets2
{

struct RecEts2Einstellungen
{
    std::uint32_t dwVersion = 1299;
    AnsiString sVersion4 = "1.2.0.101";
    AnsiString sWorkFolder;     // empty: the current folder
    AnsiString sPluginFolder;   // empty: the work folder
    AnsiString sModulName = "317_ID";
    AnsiString sDatabase = "ets2.db";
    std::int32_t nBlobWriteRefused = 0;

    // Fills the empty folders with their defaults (absolute paths) and checks every setting;
    // throws EEts2Einstellungen naming the setting, the value and what is expected.
    void Complete();

    // The four 16-bit parts of sVersion4 as two words: high part first (MS = 1.2 -> 0x00010002).
    std::uint32_t VersionMS() const;
    std::uint32_t VersionLS() const;
};

} // namespace Ets2
