// The data module: paths, settings access and the actions.
#include "TDMKav.h"

#include "IniFile.h"
#include "MessageBox.h"
#include "Paths.h"
#include "SysUtils.h"
#include "TStringList.h"

#include <cstdlib>
#include <stdexcept>

#ifndef KAV_FILE_VERSION
// Applies only when the build does not define the version itself.
#define KAV_FILE_VERSION "1.0.0.1"
#endif

namespace KavConfig {

namespace {

// Passed as the default of a profile read to tell a missing key from one with a value; a key
// holding exactly this text counts as missing.
const char* const sKeinEintrag = "##kein Eintrag gefunden##";

// Section and key names in INI files ignore case, so both are upper-cased. The line feed cannot
// occur in either, which keeps "A" + "BC" apart from "AB" + "C".
std::string Schluessel(const AnsiString& sSection, const AnsiString& sKey)
{
    return sSection.UpperCase().str() + "\n" + sKey.UpperCase().str();
}

// True when s is an optional sign followed by decimal digits (blanks around allowed).
bool IstZahl(const AnsiString& sText, int& nWert)
{
    const AnsiString s = sText.Trim();
    if (s.IsEmpty())
        return false;
    // AnsiString counts from 1, the std::string behind str() from 0: for "-5" s[1] is the sign, i
    // becomes 1 and the digit test starts at str()[1]. A sign alone is refused.
    std::size_t i = (s[1] == '-' || s[1] == '+') ? 1 : 0;
    if (i == static_cast<std::size_t>(s.Length()))
        return false;
    for (std::size_t k = i; k < static_cast<std::size_t>(s.Length()); ++k)
        if (s.str()[k] < '0' || s.str()[k] > '9')
            return false;
    try
    {
        // "3000000000" converts but fails the 32-bit test; a still longer digit string makes stoll
        // throw, which the catch turns into false. nWert is set only on success.
        const long long n = std::stoll(s.str());
        if (n < INT32_MIN || n > INT32_MAX)
            return false;
        nWert = static_cast<int>(n);
        return true;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace

TDMKav::TDMKav()
{
    // Each path builds on an earlier one, so the order matters: /opt/kav/KavConfig.exe gives
    // /opt/kav/KavConfig.ini, /opt/kav/Pertano/ and /opt/kav/Pertano/Blob/.
    sExeFileName = ProgramFileName();
    sIniFileName = ChangeFileExt(sExeFileName, ".ini");
    sDatenOrdner = ExtractFilePath(sExeFileName) + "Pertano/";
    sHelpOrdner = sDatenOrdner + "Help/";
    sBlobOrdner = sDatenOrdner + "Blob/";
    sCompilerOrdner = sDatenOrdner + "Compiler/";
    sCharSetOrdner = sDatenOrdner + "CharacterSet/";
    sImagesOrdner = sDatenOrdner + "Images/";
    sAboutImageOrdner = sDatenOrdner + "AboutImage/";
    // The help folder is left out and so is not created; the data folder comes into being as the
    // parent of the others.
    for (const AnsiString& s : {sBlobOrdner, sCompilerOrdner, sCharSetOrdner, sImagesOrdner, sAboutImageOrdner})
        if (!DirectoryExists(s))
            ForceDirectories(s);

    for (const char* sName : {"AExport", "AImport", "APrint", "APrintPreview", "AAutoSave", "ARestoreSaveCopy",
                              "AVerwerfen", "ABeenden", "ACopy", "APaste", "AProjektierungsfenster", "ACharTab",
                              "APreview", "AUpdatePreview", "AMenueAdd", "AMenueDelete", "AJumpToObject",
                              "AExpandAll", "ACollapseAll", "ADefault", "AOption", "ASprache", "AReconstructDevice",
                              "AReadDeviceImage", "AReconstructDeviceImage", "ARecoDataPrintToFile",
                              "AUeberlappend", "ANebeneinander", "AUebereinander", "AQuickHelp", "ADeviceHelp",
                              "AAbout", "AMoveNodeUp", "AMoveNodeDown", "ADisplayTextZuweisung", "ALogikgatterAdd",
                              "ALogikgatterEingangAdd", "AZeileAdd", "ASzeneAdd", "ACreateInternGrp", "AShowDisplayOnly",
                              "AAlwaysOnTop"})
    {
        // The caption starts as the name, and no handler is set here; the user script treats an
        // action without one like an unknown action.
        TAktion a;
        a.sName = sName;
        a.sCaption = sName;
        Aktionen.push_back(std::move(a));
    }
}

AnsiString TDMKav::GetFileVersion() const { return KAV_FILE_VERSION; }

void TDMKav::LoadZeichentabellenTexte(TStringList* pTexte) const
{
    // The two empty entries hold places, so in an empty list the first real text lands at index 2.
    // The literals are split after \xDC and \xFC because the following "b" and "f" would be read
    // as further hex digits.
    for (const char* s : {"", "", "Unbekannte Version", "Unbekannter Versionstyp.",
                          "Versions-\xDC" "berpr\xFC" "fung"})
        pTexte->Add(s);
}

int TDMKav::ReadNumber(const AnsiString& sSection, const AnsiString& sKey, int nDefault)
{
    const AnsiString s = GetPrivateProfileString(sSection, sKey, sKeinEintrag, sIniFileName);
    // A missing or blank value is no error: the default applies without a message, and an existing
    // write lock on the key stays.
    if (s == sKeinEintrag || s.Trim().IsEmpty())
        return nDefault;
    int nWert = 0;
    if (IstZahl(s, nWert))
    {
        m_setKeinZahl.erase(Schluessel(sSection, sKey));
        return nWert;
    }
    // Remembers the key so that WriteNumber leaves the unreadable text in the file for the user to
    // correct; a later read that finds a number lifts the lock.
    m_setKeinZahl.insert(Schluessel(sSection, sKey));
    MessageBox(nullptr,
               "Einstellung ohne Zahl: " + sIniFileName + ", [" + sSection + "] " + sKey + "=\"" + s +
                   "\"; es gilt " + AnsiString(nDefault) + ".",
               "Einstellungen", MB_OK | MB_ICONWARNING);
    return nDefault;
}

bool TDMKav::ReadBool(const AnsiString& sSection, const AnsiString& sKey, bool bDefault)
{
    // Any number other than 0 is true, also "2" or "-1"; text that is no number gives the default
    // with ReadNumber's warning.
    return ReadNumber(sSection, sKey, bDefault ? 1 : 0) != 0;
}

AnsiString TDMKav::ReadText(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault)
{
    return GetPrivateProfileString(sSection, sKey, sDefault, sIniFileName);
}

void TDMKav::WriteNumber(const AnsiString& sSection, const AnsiString& sKey, int nWert)
{
    // After a value such as "abc" was read, writing is dropped silently, since saving the default
    // would destroy what the user entered.
    if (m_setKeinZahl.count(Schluessel(sSection, sKey)))
        return;
    WritePrivateProfileString(sSection, sKey, AnsiString(nWert), sIniFileName);
}

void TDMKav::WriteBool(const AnsiString& sSection, const AnsiString& sKey, bool bWert)
{
    WriteNumber(sSection, sKey, bWert ? 1 : 0);
}

// Does not look at the lock, which concerns numbers only, and does not lift it.
void TDMKav::WriteText(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sWert)
{
    WritePrivateProfileString(sSection, sKey, sWert, sIniFileName);
}

bool TDMKav::KeyExists(const AnsiString& sSection, const AnsiString& sKey) const
{
    return GetPrivateProfileString(sSection, sKey, sKeinEintrag, sIniFileName) != sKeinEintrag;
}

// The comparison respects case. The pointer leads into Aktionen, so it must not be kept across
// changes to that container.
TAktion* TDMKav::FindeAktion(const AnsiString& sName)
{
    for (TAktion& a : Aktionen)
        if (a.sName == sName)
            return &a;
    return nullptr;
}

// For names the program takes for granted: an unknown one throws, where FindeAktion returns null
// for the caller to handle.
TAktion& TDMKav::Aktion(const AnsiString& sName)
{
    if (TAktion* p = FindeAktion(sName))
        return *p;
    throw std::invalid_argument("unknown action " + sName.str());
}

} // namespace KavConfig
