// TDMKav: the main program's data module - program path, settings file, working folders, the
// settings values and flags the program keeps, and the actions as data. Qt-free.
#pragma once

#include "AnsiString.h"
#include "KavKonstanten.h"
#include "TAction.h"
#include "TDM.h"
#include "TMenuItem.h"
#include "WinTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace KavConfig {

class TDMKav : public TDM
{
public:
    // Builds the paths from the program file of the platform (its long form where the long-path
    // library gives one) and creates the working folders (every one but the help folder); a folder
    // that cannot be made is not reported here.
    TDMKav();

    AnsiString GetIniFileName() const override { return sIniFileName; }
    AnsiString GetExeFileName() const override { return sExeFileName; }
    AnsiString GetFileVersion() const override;
    void LoadZeichentabellenTexte(TStringList* pTexte) const override;
    bool GetBlobExtern() const override { return bBlobExtern; }
    void SetBlobExtern(bool b) override { bBlobExtern = b; }
    void ClearCompilerExtern() override { bCompilerExtern = false; }
    bool GetGlobalParameterMarker() const override { return bGlobalParameterMarker; }
    void SetGlobalParameterMarker(bool b) override { bGlobalParameterMarker = b; }
    AnsiString GetCreatedVersion() const override { return sCreatedVersion; }
    void SetCreatedVersion(const AnsiString& s) override { sCreatedVersion = s; }
    AnsiString GetCreatedDate() const override { return sCreatedDate; }
    void SetCreatedDate(const AnsiString& s) override { sCreatedDate = s; }
    AnsiString GetCompilerFolder() const override { return sCompilerOrdner; }
    AnsiString GetQuickHelpFile() const override { return sHelpOrdner + Text(11204); }
    AnsiString GetBlobFolder() const override { return sBlobOrdner; }
    AnsiString GetBlobExtension() const override { return KavKonstanten::sExtBlob; }
    AnsiString GetDefaultCharSetFile() const override { return sCharSetOrdner + sFileCharSet; }
    bool GetCreateHWOrdner() const override { return bCreateHWOrdner; }
    int GetBlobDestination() const override { return nBlobDestination; }
    bool GetEnableBezToSprache() const override { return bEnableBezToSprache; }
    int GetBezToSpracheNr() const override { return nBezToSpracheNr; }
    int GetGrpAdrStufen() const override { return nGrpAdrStufen; }
    int GetAnzGrpAdr() const override { return nAnzGrpAdr; }
    int GetVersionAnzahlStellen() const override { return nVersionAnzahlStellen; }

    // Reads a number key. A missing key or an empty value gives the default; a value that holds no
    // number is reported (file, section, key, text) and gives the default.
    int ReadNumber(const AnsiString& sSection, const AnsiString& sKey, int nDefault);
    // The same for a number with bounds: a value outside them is reported the same way and gives the
    // nearer bound.
    int ReadNumberZwischen(const AnsiString& sSection, const AnsiString& sKey, int nDefault, int nMindestens,
                           int nHoechstens);
    bool ReadBool(const AnsiString& sSection, const AnsiString& sKey, bool bDefault);
    AnsiString ReadText(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault);
    // Stores a value: a choice of the user or the program's state, replacing whatever the key held.
    // A write that fails is not stored: a box names the file and why, once for writes that fail
    // alike one after the other, until a write succeeds; the program goes on.
    void WriteNumber(const AnsiString& sSection, const AnsiString& sKey, int nWert);
    void WriteBool(const AnsiString& sSection, const AnsiString& sKey, bool bWert);
    // Stores the grid's four colours and its line width ([Options]).
    void WriteGridFarben();
    // Writes back the value just read, so that the file shows the key; a key whose text is no
    // number keeps it for the user to mend (its read reported it).
    void WriteBackNumber(const AnsiString& sSection, const AnsiString& sKey, int nWert);
    void WriteBackBool(const AnsiString& sSection, const AnsiString& sKey, bool bWert);
    void WriteText(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sWert);
    // Writes the settings file now when a request keeps changes of it in memory (a failure as above).
    void WriteNow();
    // A reason the user was told already (the start's box of a settings file that cannot be read):
    // writes that fail for it show no box of their own.
    void SchreibFehlerGemeldet(const AnsiString& sFehler) { m_sSchreibFehler = sFehler; }
    bool KeyExists(const AnsiString& sSection, const AnsiString& sKey) const;

    // True when the section holds at least one entry.
    bool SectionHasEntry(const AnsiString& sSection) const;
    // The full-access flag: a change checks AVollzugriff and rebuilds the project windows.
    void SetHighAccess(bool bHighAccess);
    bool GetHighAccess() const { return bHighAccess; }
    // Called when the full-access flag changed (the main window rebuilds its project windows).
    std::function<void()> OnZugriffGeaendert;
    // A user-interface text of any of the program's text units.
    static AnsiString Text(int nId);

    // The help file (the help folder and its name from the texts).
    AnsiString GetHelpFile() const;
    // Opens the help file in the help viewer with the help finder (command 11) and data 10, owned by
    // the window (ADeviceHelp, F1 in a project window); false, after the viewer's box, when it
    // cannot.
    bool OpenHelpFile(HWND hOwner) const;
    // The about box: caption, version, the [InfoEx] lines, the about picture.
    void ShowAbout() const;

    // The preview's pop-up menu as the actions stand now: AlwaysOnTop1 bound to AAlwaysOnTop, and
    // AShowDisplayOnly1 with its own caption "AShowDisplayOnly", whose click runs AShowDisplayOnly.
    std::vector<TMenuItem> PopupMenuPreview();
    // A click on a menu item: runs its action when the item is shown and enabled and the action is
    // enabled.
    void MenuKlick(const TMenuItem& Item);

    // The action of that name, null when there is none.
    TAction* FindeAktion(const AnsiString& sName);
    TAction& Aktion(const AnsiString& sName);

    // Paths; folders end with '/'.
    AnsiString sExeFileName;
    AnsiString sIniFileName;
    AnsiString sDatenOrdner;
    AnsiString sHelpOrdner;
    AnsiString sBlobOrdner;
    AnsiString sCompilerOrdner;
    AnsiString sCharSetOrdner;
    AnsiString sImagesOrdner;
    AnsiString sAboutImageOrdner;

    // Settings values.
    int nAnzGrpAdr = 80;
    int nBlobDestination = 0;
    bool bAutoSave = true;
    int nAutoSaveMinuten = 10;
    // The range of minutes between two automatic saves (the options dialog's range).
    static constexpr int nAutoSaveMinutenMindestens = 1;
    static constexpr int nAutoSaveMinutenHoechstens = 60;
    bool bCreateHWOrdner = false;
    AnsiString sFileCharSet = "CharSetPertano.nft";
    AnsiString sStandardPasswort = "7395";
    // Full access: off until the settings are read.
    bool bHighAccess = false;
    bool bEnableBezToSprache = true;
    int nBezToSpracheNr = 1;
    int nGrpAdrStufen = 3;
    bool bLogStart = false;
    int nPriority = 1024;
    int nLogFreigabe = -1;
    bool bLogTime = true;
    // The property grids: colours (VCL colour values, system colours 0x80000000 + index), grid
    // lines, column sizes, the cell a chosen tree node activates.
    int nColorGridCommmon = static_cast<int>(0x80000010u);
    int nColorGridTitle = static_cast<int>(0x8000000Fu);
    int nColorGridCell = static_cast<int>(0x80000018u);
    int nColorGridCellReadOnly = static_cast<int>(0x8000000Fu);
    int nGitternetzlinien = 1;
    bool bGridAutoSize = true;
    int nGridColDefSize = 150;
    bool bTableAutoCellActivate = true;
    int nTabelAutoCellActivateRowNumber = 0;
    bool bEnableGlobalParameter = false;
    bool bShowGlobalParameterTag = false;
    int nVersionAnzahlStellen = 3;
    // The preview: update interval and switch, the z-order place of its window (-1 top-most, 0 top,
    // -2 not top-most).
    int nPreviewUpdateTime = 60000;
    bool bPreviewUpdateAutomaticEnabled = true;
    int nPreviewZOrder = -1;
    // [Debug] switches of the tree and the debug actions.
    bool bShwInvTN = false;
    bool bShwDbgMd = false;
    // [InfoEx]: the about box's extra information, one line each.
    AnsiString sInfoEx;
    // ETS2's INI file and where in it the group-address level count stands.
    AnsiString sEts20Ini;
    AnsiString sGrpAdrLevelSection = "Common";
    AnsiString sGrpAdrLevelName = "GroupAddressLevels";

    // Flags.
    bool bDataChanged = false;
    // The view-refresh flag: set while a view refresh of the main window runs, and by a dialog while a
    // model object builds its grid; a view refresh that arrives meanwhile is dropped.
    bool bAnsichtAktualisierung = false;
    bool bResourcesChanged = false;
    bool bLanguageChanged = false;
    bool bBlobExtern = false;
    bool bCompilerExtern = false;
    bool bGlobalParameterMarker = false;
    AnsiString sCreatedVersion;
    AnsiString sCreatedDate;

    std::vector<TAction> Aktionen;

private:
    // The running program's full path: the module file name, or its long form where the optional
    // long-path library Quillex ("Quillex.dll", Libraries.h) is present and exports
    // GetLongPathName_Self.
    static AnsiString ErmittleExeFileName();
    // The warning box of a bad number: the finding, file, section, key, the text found and the value
    // that holds.
    void MeldeUngueltigeZahl(const char* sBefund, const AnsiString& sSection, const AnsiString& sKey,
                             const AnsiString& sText, int nGilt) const;
    // The key holds a text that is no number.
    bool HaeltKeineZahl(const AnsiString& sSection, const AnsiString& sKey) const;
    // Reports a write that failed (see WriteNumber).
    void Geschrieben(bool bGeschrieben);
    // Why the last write failed, as its box said; empty after a write that succeeded.
    AnsiString m_sSchreibFehler;
    // The running program's version, read from its file at the first call (the file stays as it is).
    mutable std::optional<AnsiString> m_sFileVersion;
};

} // namespace KavConfig
