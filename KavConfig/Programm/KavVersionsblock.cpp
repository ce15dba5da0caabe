// The program's version block, stamped into the program file by the build: KAV_FILE_VERSION comes
// from the build's settings. The data module reads it back from the running program's file
// (TFileInfo), as the status report and the about box show it.
#include "FileVersion.h"

#ifndef KAV_FILE_VERSION
#error "the build gives the program's version as KAV_FILE_VERSION"
#endif

namespace {

// German (0x0407), code page 1252 (0x04E4): the key "040704E4" of the texts.
constexpr FileVersion::TEntry aEintraege[] = {
    {"\\VarFileInfo\\Translation", std::string_view("\x07\x04\xE4\x04", 4)},
    FileVersion::Text("\\StringFileInfo\\040704E4\\CompanyName", "Pertano"),
    FileVersion::Text("\\StringFileInfo\\040704E4\\FileDescription", "KavConfig"),
    FileVersion::Text("\\StringFileInfo\\040704E4\\FileVersion", KAV_FILE_VERSION),
    FileVersion::Text("\\StringFileInfo\\040704E4\\InternalName", "KavConfig"),
    FileVersion::Text("\\StringFileInfo\\040704E4\\OriginalFilename", "KavConfig"),
    FileVersion::Text("\\StringFileInfo\\040704E4\\ProductName", "KavConfig"),
    FileVersion::Text("\\StringFileInfo\\040704E4\\ProductVersion", KAV_FILE_VERSION),
};

// Kept by the linker although nothing refers to it; its own section lets tools find it too.
[[gnu::used, gnu::section(".kav_version")]] constinit const auto aVersionsblock =
    FileVersion::Block<FileVersion::BlockSize(aEintraege)>(aEintraege);

} // namespace
