// TDM: the program settings and values of the data module that the device instance reads and
// writes, as an interface; the main program's data module implements it, tests use a fake.
//
// Folder texts end with a separator. The number of group-address levels is read at every use.
#pragma once

#include "AnsiString.h"
#include "VclFileIo.h"

#include <cstdint>

class TStringList;

namespace KavConfig {

// The most a file of the program's project data (a project file, a blob file, an auto-save copy)
// and a character-set file may hold: far beyond any panel's, short of filling the memory.
constexpr std::uint64_t nMaxProjektDatei = VclFileIo::MiB(64);
constexpr std::uint64_t nMaxZeichensatzDatei = VclFileIo::MiB(16);

class TDM
{
public:
    virtual ~TDM() = default;

    // The program's settings INI file.
    virtual AnsiString GetIniFileName() const = 0;
    // Full path of the program file; the program folder is its folder.
    virtual AnsiString GetExeFileName() const = 0;
    // The "FileVersion" text of the running program's version block (TFileInfo); empty without.
    virtual AnsiString GetFileVersion() const = 0;
    // The character-table texts of the character-set library.
    virtual void LoadZeichentabellenTexte(TStringList* pTexte) const = 0;

    // Blob kept in a file beside the program (extern mode); set by every load, cleared by a new instance.
    virtual bool GetBlobExtern() const = 0;
    virtual void SetBlobExtern(bool bExtern) = 0;
    virtual void ClearCompilerExtern() = 0;
    // The loaded blob carries the GlobalParam marker section.
    virtual bool GetGlobalParameterMarker() const = 0;
    virtual void SetGlobalParameterMarker(bool bMarker) = 0;
    // SW-Created-Version and SW-Created-Date of the device.
    virtual AnsiString GetCreatedVersion() const = 0;
    virtual void SetCreatedVersion(const AnsiString& s) = 0;
    virtual AnsiString GetCreatedDate() const = 0;
    virtual void SetCreatedDate(const AnsiString& s) = 0;

    // Program folder + "Compiler\", program folder + "Blob\", the blob extension "blob".
    virtual AnsiString GetCompilerFolder() const = 0;
    virtual AnsiString GetBlobFolder() const = 0;
    virtual AnsiString GetBlobExtension() const = 0;
    // [Options] FileCharSet: the default character-set file.
    virtual AnsiString GetDefaultCharSetFile() const = 0;
    // The quick-help file: the help folder followed by its name from the texts.
    virtual AnsiString GetQuickHelpFile() const = 0;
    // [Options] CreateHWOrdner and [Options] BlobDestination.
    virtual bool GetCreateHWOrdner() const = 0;
    virtual int GetBlobDestination() const = 0;
    // [Options] EnableBezToSprache: copy a line's new name into a display text; [Options]
    // BezToSpracheNr: the language the text goes to. Two values, so the number stands as written
    // whenever the switch is on.
    virtual bool GetEnableBezToSprache() const = 0;
    virtual int GetBezToSpracheNr() const = 0;
    // Group-address levels: 2 or 3.
    virtual int GetGrpAdrStufen() const = 0;
    // [Options] AnzGrpAdr: limit of group addresses.
    virtual int GetAnzGrpAdr() const = 0;
    // [Options] VersionAnzahlStellen: how many parts of the program's version the texts show.
    virtual int GetVersionAnzahlStellen() const = 0;
};

} // namespace KavConfig
