// The data module: paths, settings access and the actions.
#include "TDMKav.h"
#include "NobexLogFkt.h"

#include "DateiFehlerBox.h"
#include "IniFile.h"
#include "Libraries.h"
#include "KavTexte.h"
#include "NobexKavTexte.h"
#include "SzTexte.h"
#include "MessageBox.h"
#include "NobexDialogs.h"
#include "Paths.h"
#include "Process.h"
#include "SysUtils.h"
#include "TFileInfo.h"
#include "TMyRegistry.h"
#include "TStringList.h"
#include "WinHelp.h"
#include "NobexLogFkt.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include "KavKonstanten.h"

namespace KavConfig {

using namespace KavKonstanten;

namespace {

// True when s is an optional sign followed by decimal digits (blanks around allowed).
bool IstZahl(const AnsiString& sText, int& nWert)
{
    const AnsiString s = sText.Trim();
    if (s.IsEmpty())
        return false;
    // AnsiString counts characters from 1, while str() below counts from 0, so i is the zero-based
    // place of the first digit: 1 for "-5", 0 for "5".
    std::size_t i = (s[1] == '-' || s[1] == '+') ? 1 : 0;
    // A sign alone is no number.
    if (i == static_cast<std::size_t>(s.Length()))
        return false;
    // The digits are checked by hand because stoll stops quietly at the first other character and
    // would read "12abc" as 12.
    for (std::size_t k = i; k < static_cast<std::size_t>(s.Length()); ++k)
        if (s.str()[k] < '0' || s.str()[k] > '9')
            return false;
    try
    {
        // Two limits apply: stoll throws when the digits exceed long long, and the comparison
        // refuses what exceeds int. 2147483648 passes stoll but is refused here. nWert is written
        // only on success.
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

// One row of the action table. The rows are filled by position, so a field inserted or moved here
// shifts the values of every row; bAutoCheck stands last with a default so that most rows can
// leave it out.
struct TAktionDaten
{
    const char* sName;
    const char* sKategorie;
    int nCaption;               // text id; 0: the form's caption
    const char* sFormCaption;   // the form's caption when it is not the name
    int nHint;
    const char* sShortCut;
    int nImage;
    bool bEnabled;
    bool bVisible;
    bool bAutoCheck = false;
};

// Module actions, placeholders, the program's commands.
const std::vector<TAktionDaten>& AktionsTabelle()
{
    // Built once, at the first call. The constructor copies the rows in this order into Aktionen,
    // and sName is the key by which handlers, menus and FindeAktion reach an action, so renaming a
    // row breaks those look-ups.
    static const std::vector<TAktionDaten> a = {
        {"ALogikgatterAdd", "VerknuepfungsKontroller", 11260, nullptr, 11249, "", 67, true, true},
        {"ALogikgatterDelete", "VerknuepfungsKontroller", 11261, nullptr, 0, "", -1, true, true},
        {"ALogikgatterEingangAdd", "VerknuepfungsKontroller", 11262, nullptr, 11250, "", 54, true, true},
        {"ALogikgatterEingangDelete", "VerknuepfungsKontroller", 11263, nullptr, 0, "", -1, true, true},
        {"AZeileAdd", "DisplayEbene", 11266, nullptr, 11253, "", 33, true, true},
        {"AZeileDelete", "DisplayEbene", 11267, nullptr, 0, "", -1, true, true},
        {"ASzeneAdd", "Szene", 16048, nullptr, 16047, "", 36, true, true},
        {"ASzeneDelete", "Szene", 16049, nullptr, 0, "", -1, true, true},
        {"ATastsensorAdd", "Hardwaremodule", 9424, nullptr, 9425, "", -1, true, true},
        {"ATastsensorDelete", "Hardwaremodule", 9427, nullptr, 9426, "", -1, true, true},
        {"AReconstructDevice", "Rekonstruktion", 24202, nullptr, 0, "", -1, true, true},
        {"AReadDeviceImage", "Rekonstruktion", 24203, nullptr, 0, "", -1, true, true},
        {"AReconstructDeviceImage", "Rekonstruktion", 24204, nullptr, 0, "", -1, true, true},
        {"ARecoDataPrintToFile", "Rekonstruktion", 24250, nullptr, 0, "", -1, true, true},
        {"AAdd", "Dummy", 9318, nullptr, 0, "", -1, true, true},
        {"ADelete", "Dummy", 9319, nullptr, 0, "", -1, true, true},
        {"AMenueAdd", "Dummy", 9318, nullptr, 0, "", -1, true, true},
        {"AMenueDelete", "Dummy", 9319, nullptr, 0, "", -1, true, true},
        {"APrint", "Datei", 9063, nullptr, 9312, "Ctrl+P", 1, true, true},
        {"AImport", "Datei", 9061, nullptr, 0, "", -1, true, true},
        {"AExport", "Datei", 9060, nullptr, 0, "", -1, true, true},
        {"ABeenden", "Datei", 9057, nullptr, 9313, "Ctrl+Q", 0, true, true},
        {"AVerwerfen", "Datei", 9068, nullptr, 0, "", -1, false, false},
        {"APrintPreview", "Datei", 9064, nullptr, 9311, "", 2, true, true},
        {"ARestoreSaveCopy", "Datei", 9065, nullptr, 0, "", -1, true, true},
        {"AAutoSave", "Datei", 9194, nullptr, 0, "", -1, true, true},
        {"ACollapseAll", "Projektierung", 9077, nullptr, 9309, "Ctrl+E", 7, true, true},
        {"AExpandAll", "Projektierung", 9078, nullptr, 9310, "Ctrl+A", 8, true, true},
        {"AExpand", "Projektierung", 9042, nullptr, 0, "", -1, true, true},
        {"ACopy", "Projektierung", 9039, nullptr, 0, "Ctrl+C", -1, false, false},
        {"APaste", "Projektierung", 9040, nullptr, 0, "Ctrl+V", -1, false, false},
        {"AMoveNodeUp", "Projektierung", 9317, nullptr, 9308, "", 9, true, true},
        {"AMoveNodeDown", "Projektierung", 9316, nullptr, 9307, "", 10, true, true},
        {"ADefault", "Projektierung", 9041, nullptr, 0, "", -1, true, true},
        {"ARename", "Projektierung", 9195, nullptr, 0, "", -1, true, true},
        {"ATreeSort", "Projektierung", 0, nullptr, 0, "F5", -1, true, true},
        {"ACollapse", "Projektierung", 9232, nullptr, 0, "", -1, true, true},
        {"AVollzugriff", "Projektierung", 0, nullptr, 0, "", -1, true, true, true},
        {"AJumpToObject", "Projektierung", 9408, nullptr, 9429, "Ctrl+G", 18, true, true},
        {"AUpdateEtsObjectNames", "Projektierung", 0, nullptr, 0, "Ctrl+U", -1, true, true},
        {"AProjektierungsfenster", "Ansicht", 9079, nullptr, 0, "Ctrl+N", -1, true, true},
        {"AResMon", "Ansicht", 9227, nullptr, 0, "", 11, true, true},
        {"ACharTab", "Ansicht", 9274, nullptr, 9275, "", 13, true, true},
        {"APreviewLittleMode", "Ansicht", 9294, nullptr, 0, "", 15, false, false},
        {"AUeberlappend", "Fenster", 9072, nullptr, 0, "Shift+F5", 3, true, true},
        {"ANebeneinander", "Fenster", 9071, nullptr, 0, "Shift+F4", 5, true, true},
        {"AUebereinander", "Fenster", 9070, nullptr, 0, "", 4, true, true},
        {"ASymbole", "Fenster", 9076, nullptr, 0, "", -1, true, true},
        {"AOption", "Einstellung", 9062, nullptr, 0, "", -1, true, true},
        {"ASprache", "Einstellung", 9066, nullptr, 0, "", -1, true, true},
        {"ADisplayTextZuweisung", "Einstellung", 11563, nullptr, 11562, "", 17, true, true, true},
        {"AComSetup", "Download", 9315, nullptr, 0, "", -1, true, true},
        {"ADownload", "Download", 9314, nullptr, 0, "", -1, true, true},
        {"ADeviceHelp", "Hilfe", 9074, nullptr, 0, "F1", 6, false, true},
        {"AQuickHelp", "Hilfe", 9043, nullptr, 0, "Ctrl+F1", -1, true, true},
        {"AAbout", "Hilfe", 9073, nullptr, 0, "", -1, true, true},
        {"ALinkObjToGrpAdr", "Gruppenadressen", 9181, nullptr, 0, "", -1, true, true},
        {"ALinkObjToInternAdr", "Gruppenadressen", 9179, nullptr, 0, "", -1, true, true},
        {"ACreateInternGrp", "Gruppenadressen", 9191, nullptr, 9268, "Shift+Ctrl+A", 12, true, true},
        {"ADeleteInternGrp", "Gruppenadressen", 9192, nullptr, 0, "", -1, true, true},
        {"ACreateGrpAdr", "Gruppenadressen", 9320, nullptr, 9306, "", -1, true, true},
        {"APreview", "Preview", 0, nullptr, 9292, "", 14, true, true, true},
        {"AAlwaysOnTop", "Preview", 9295, nullptr, 0, "", -1, true, true},
        {"AProperty", "Preview", 0, nullptr, 0, "", -1, true, true},
        {"AUpdatePreview", "Preview", 9421, nullptr, 9422, "Ctrl+F5", 16, false, true},
        {"AShowDisplayOnly", "Preview", 9296, nullptr, 0, "", -1, true, true},
        {"APreviewClose", "Preview", 0, nullptr, 0, "", -1, true, true},
        {"ACheckDs", "Debug", 0, "Start", 0, "", -1, true, false},
        {"ADefragMemory", "Debug", 0, "Start", 0, "", -1, true, false},
        {"AGlobalParameter", "", 9472, nullptr, 0, "", -1, true, true},
    };
    return a;
}

} // namespace

// Picks the text table by id range: 11260 comes from the NobexKav texts, 16048 from the Sz texts,
// 9063 from the program's own. An id outside the two special ranges falls through to GetKavText,
// which gives an empty text if it has none.
AnsiString TDMKav::Text(int nId)
{
    LOGFKT("TDM::Text");
    if (nId >= 11000 && nId <= 11614)
        return NobexKav::GetNobexKavText(nId);
    if (nId >= 16000 && nId <= 16072)
        return NobexModulSz::GetSzText(nId);
    return GetKavText(nId);
}

AnsiString TDMKav::ErmittleExeFileName()
{
    LOGFKT("TDM::ErmittleExeFileName");
    AnsiString sPfad = ProgramFileName();
    // The optional long-path library gives the long form of the path; it is loaded for this call
    // only. Its function fills the buffer and answers the length of the text; 0 (no long form) or
    // the size it needs (the buffer is too small) keeps the module file name.
    constexpr DWORD nPuffer = 260;
    using TFnGetLongPathNameSelf = DWORD (*)(const char* pszPfad, char* pszLang, DWORD nGroesse);
    if (HMODULE hQuillex = LoadLibrary("Quillex.dll"))
    {
        if (auto fn = reinterpret_cast<TFnGetLongPathNameSelf>(GetProcAddress(hQuillex, "GetLongPathName_Self")))
        {
            // With a buffer of 260 characters, an answer of 259 is the longest accepted; 260 or
            // more means that the text did not fit. strnlen then stops at a zero byte that comes
            // earlier than the reported length.
            char aLang[nPuffer] = {};
            const DWORD nLaenge = fn(sPfad.c_str(), aLang, nPuffer);
            if (nLaenge > 0 && nLaenge < nPuffer)
                sPfad = AnsiString(aLang, static_cast<int>(strnlen(aLang, nLaenge)));
        }
        // fn must not be called after this point. sPfad holds its own copy of the characters, so
        // it stays valid.
        FreeLibrary(hQuillex);
    }
    return sPfad;
}

// Works in a fixed order: the program path first, from it the settings file (Prog.exe gives
// Prog.ini) and the folders, then the actions, and last the handlers, which need their actions to
// be found by name.
TDMKav::TDMKav()
{
    LOGFKT("TDM::TDM");
    sExeFileName = ErmittleExeFileName();
    sIniFileName = ChangeFileExt(sExeFileName, ".ini");
    sDatenOrdner = ExtractFilePath(sExeFileName) + sProduktOrdner + "/";
    sHelpOrdner = sDatenOrdner + sOrdnerHelp + "/";
    sBlobOrdner = sDatenOrdner + sOrdnerBlob + "/";
    sCompilerOrdner = sDatenOrdner + sOrdnerCompiler + "/";
    sCharSetOrdner = sDatenOrdner + sOrdnerCharacterSet + "/";
    sImagesOrdner = sDatenOrdner + sOrdnerImages + "/";
    sAboutImageOrdner = sDatenOrdner + sOrdnerAboutImage + "/";
    // The help folder is not in this list, so it is not created here. The data folder needs no
    // entry of its own, because ForceDirectories also creates missing parents.
    for (const AnsiString& s : {sBlobOrdner, sCompilerOrdner, sCharSetOrdner, sImagesOrdner, sAboutImageOrdner})
        if (!DirectoryExists(s))
            ForceDirectories(s);

    // The actions with their category, caption, hint, short-cut, image and initial state; captions
    // and hints with a text id come from the user-interface texts, the others keep the form's.
    for (const TAktionDaten& d : AktionsTabelle())
    {
        TAction a;
        a.sName = d.sName;
        a.sKategorie = d.sKategorie;
        // Three sources in turn: the text id, the form's caption, the action's name. APrint shows
        // text 9063, ACheckDs shows "Start", and AVollzugriff, which has neither, shows its own
        // name.
        a.sCaption = d.nCaption ? Text(d.nCaption) : AnsiString(d.sFormCaption ? d.sFormCaption : d.sName);
        a.sHint = d.nHint ? Text(d.nHint) : AnsiString();
        a.sShortCut = d.sShortCut;
        a.nImageIndex = d.nImage;
        a.bEnabled = d.bEnabled;
        a.bVisible = d.bVisible;
        a.bAutoCheck = d.bAutoCheck;
        Aktionen.push_back(std::move(a));
    }
    // The data module's own commands; the main window binds the others.
    Aktion("AVollzugriff").fnHandler = [this] { SetHighAccess(Aktion("AVollzugriff").bChecked); };
    Aktion("ADisplayTextZuweisung").fnHandler = [this] {
        bEnableBezToSprache = Aktion("ADisplayTextZuweisung").bChecked;
        WriteBool(sIniOptions, sIniEnableBezToSprache, bEnableBezToSprache);
    };
    Aktion("AAbout").fnHandler = [this] { ShowAbout(); };
}

AnsiString TDMKav::GetHelpFile() const
{
    LOGFKT("TDM::GetHelpFile");
    return sHelpOrdner + Text(11246);
}

bool TDMKav::OpenHelpFile(HWND hOwner) const
{
    LOGFKT("TDM::OpenHelpFile");
    // The help viewer at its contents (the help finder), data 10; it tells the user when it cannot.
    return WinHelp(hOwner, GetHelpFile(), HELP_FINDER, 10) != FALSE;
}

void TDMKav::ShowAbout() const
{
    LOGFKT("TDM::ShowAbout");
    RecDlgInfoEx rec;
    rec.sCaption = Text(9045);
    rec.bVersion = true;
    rec.asText[itVersion] = Text(9046);
    rec.asText[itInfoEx] = sInfoEx;
    rec.asText[itBild] = sAboutImageOrdner + sProduktOrdner + ".bmp";
    rec.asText[itOk] = Text(9049);
    rec.asText[itInfo] = Text(9462);
    rec.abWert[iwInfoEx] = 1;
    rec.abWert[iwBild] = 1;
    // The dialog record holds this count in one byte, so only the low eight bits are kept: 3 stays
    // 3, 258 would become 2.
    rec.abWert[iwVersionStellen] = static_cast<std::uint8_t>(nVersionAnzahlStellen & 0xFF);
    int i = 0;
    // The order of the ids is the order of the entries in asModulText, starting at 0.
    for (int nId : {9458, 9460, 9464, 9461, 9459, 9463, 9443, 9453, 9455})
        rec.asModulText[i++] = Text(nId);
    // Handed over before the dialog starts, because the version is not part of the record.
    SetDlgInfoExProgramVersion(GetFileVersion());
    StartDlgInfoEx(nullptr, rec);
}

AnsiString TDMKav::GetFileVersion() const
{
    LOGFKT("TDM::GetFileVersion");
    // The version the build stamped into the running program's own file.
    if (!m_sFileVersion)
    {
        // Read from the file once and kept. A program without a version text stores an empty one,
        // which counts as read, so the file is not opened again at each call.
        m_sFileVersion = TFileInfo(NativeRunningProgramFileName()).GetItem(TFileInfo::fiFileVersion);
    }
    return *m_sFileVersion;
}

void TDMKav::LoadZeichentabellenTexte(TStringList* pTexte) const
{
    LOGFKT("TDM::LoadZeichentabellenTexte");
    // The character-set editor takes them by position.
    for (int nId : {9130, 9131, 9129, 9132, 9134, 9276, 9013, 9277, 9289, 9290, 9058, 9280, 9278, 9279, 9039, 9281,
                    9282, 9288, 9283, 9284, 9285, 9286, 9287, 11203, 9411, 9410, 9049, 9050, 9412, 9409, 9417})
        pTexte->Add(Text(nId));
}

void TDMKav::SetHighAccess(bool bHighAccess)
{
    LOGFKT("TDM::SetHighAccess");
    // Without a change nothing is reported, so a listener that sets the same value again does not
    // start a loop. The parameter hides the member of the same name, hence the this->.
    if (bHighAccess == this->bHighAccess)
        return;
    this->bHighAccess = bHighAccess;
    // The check mark follows for callers that do not come through the action. Both values are set
    // before the callback, so a listener sees them in agreement.
    Aktion("AVollzugriff").bChecked = bHighAccess;
    if (OnZugriffGeaendert)
        OnZugriffGeaendert();
}

bool TDMKav::SectionHasEntry(const AnsiString& sSection) const
{
    LOGFKT("TDM::SectionHasEntry");
    return TMyRegistry().ReadIniSection(sIniFileName, sSection);
}

// A missing or blank entry gives the default silently; "12" gives 12; "abc" gives the default and
// a message box. The settings file is not changed in any of these cases.
int TDMKav::ReadNumber(const AnsiString& sSection, const AnsiString& sKey, int nDefault)
{
    LOGFKT("TDM::ReadNumber");
    // Read as text first: the registry's integer read takes a text that is no number for 0, which
    // the user is told about here instead.
    AnsiString s;
    if (!TMyRegistry().ReadIniString(sIniFileName, sSection, "", s, sKey) || s.Trim().IsEmpty())
        return nDefault;
    int nWert = 0;
    if (IstZahl(s, nWert))
        return nWert;
    MeldeUngueltigeZahl("Einstellung ohne Zahl: ", sSection, sKey, s, nDefault);
    return nDefault;
}

// Limits the value to the given range and tells the user which value applies. With the range 1 to
// 8, an entry of 12 gives 8 and one of -2 gives 1. The default passes through the same limits, so
// it should lie inside them, and nMindestens must not exceed nHoechstens.
int TDMKav::ReadNumberZwischen(const AnsiString& sSection, const AnsiString& sKey, int nDefault, int nMindestens,
                               int nHoechstens)
{
    LOGFKT("TDM::ReadNumberZwischen");
    const int nWert = ReadNumber(sSection, sKey, nDefault);
    if (nWert > nHoechstens)
    {
        MeldeUngueltigeZahl("Einstellung zu hoch: ", sSection, sKey, AnsiString(nWert), nHoechstens);
        return nHoechstens;
    }
    if (nWert < nMindestens)
    {
        MeldeUngueltigeZahl("Einstellung zu niedrig: ", sSection, sKey, AnsiString(nWert), nMindestens);
        return nMindestens;
    }
    return nWert;
}

// Shows where the entry stands, what it holds and the value used instead, for example [Options]
// with the text "12" and "es gilt 8". It only reports; the callers return the value themselves.
void TDMKav::MeldeUngueltigeZahl(const char* sBefund, const AnsiString& sSection, const AnsiString& sKey,
                                 const AnsiString& sText, int nGilt) const
{
    LOGFKT("TDM::MeldeUngueltigeZahl");
    MessageBox(nullptr,
               sBefund + sIniFileName + ", [" + sSection + "] " + sKey + "=\"" + sText +
                   "\"; es gilt " + AnsiString(nGilt) + ".",
               "Einstellungen", MB_OK | MB_ICONWARNING);
}

bool TDMKav::ReadBool(const AnsiString& sSection, const AnsiString& sKey, bool bDefault)
{
    LOGFKT("TDM::ReadBool");
    // Every number but 0 counts as true. A word such as "true" is no number, so ReadNumber reports
    // it and the default applies.
    return ReadNumber(sSection, sKey, bDefault ? 1 : 0) != 0;
}

AnsiString TDMKav::ReadText(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault)
{
    LOGFKT("TDM::ReadText");
    AnsiString s;
    // The success flag is not needed, since the default is passed into the call. Unlike
    // ReadNumber, this judges nothing about the text and shows no message.
    TMyRegistry().ReadIniString(sIniFileName, sSection, sDefault, s, sKey);
    return s;
}

void TDMKav::WriteNumber(const AnsiString& sSection, const AnsiString& sKey, int nWert)
{
    LOGFKT("TDM::WriteNumber");
    // The outcome goes to Geschrieben, which tells the user of a failure; the caller gets no
    // result.
    Geschrieben(TMyRegistry().WriteIniInteger(sIniFileName, sSection, nWert, sKey));
}

void TDMKav::WriteBool(const AnsiString& sSection, const AnsiString& sKey, bool bWert)
{
    LOGFKT("TDM::WriteBool");
    Geschrieben(TMyRegistry().WriteIniBool(sIniFileName, sSection, bWert, sKey));
}

// Five separate writes. If the file cannot be written, each one fails, and Geschrieben turns equal
// failures into a single message.
void TDMKav::WriteGridFarben()
{
    LOGFKT("TDM::WriteGridFarben");
    WriteNumber(sIniOptions, sIniColorGridCommmon, nColorGridCommmon);
    WriteNumber(sIniOptions, sIniColorGridTitle, nColorGridTitle);
    WriteNumber(sIniOptions, sIniColorGridCell, nColorGridCell);
    WriteNumber(sIniOptions, sIniColorGridCellReadOnly, nColorGridCellReadOnly);
    WriteNumber(sIniOptions, sIniGitternetzlinien, nGitternetzlinien);
}

void TDMKav::WriteNow()
{
    LOGFKT("TDM::WriteNow");
    // With section, key and value all null, the call changes no entry but asks for the file's
    // pending settings to be written out.
    Geschrieben(WritePrivateProfileString(nullptr, nullptr, nullptr, sIniFileName) != FALSE);
}

// Takes the result of each settings write and shows a failure once, until either the error text
// changes or a write succeeds.
void TDMKav::Geschrieben(bool bGeschrieben)
{
    LOGFKT("TDM::Geschrieben");
    if (bGeschrieben)
    {
        // A success forgets the last error, so if the same failure returns later it is shown
        // again.
        m_sSchreibFehler = AnsiString();
        return;
    }
    // Fetched right after the failed write, before another profile write can replace it. If no
    // reason is recorded, a general text with the file's path stands in, so the comparison below
    // always has something to compare.
    AnsiString sFehler = LastProfileWriteError();
    if (sFehler.IsEmpty())
        sFehler = "Cannot write file \"" + ShownPath(sIniFileName) + "\"";
    // The settings are written many at a time: one box for them.
    if (sFehler == m_sSchreibFehler)
        return;
    // Remembered before the box opens, so a write that fails in the same way while it is open does
    // not bring up a second one.
    m_sSchreibFehler = sFehler;
    ShowFileErrorBox(nullptr, Ansi("Die Einstellungen können nicht gespeichert werden.\n") + sFehler, "Einstellungen");
}

// True only for an entry that exists, is not blank and cannot be read as an int. Missing and blank
// entries give false, so the write-back methods may fill them. nWert is only there because IstZahl
// needs a place for its result.
bool TDMKav::HaeltKeineZahl(const AnsiString& sSection, const AnsiString& sKey) const
{
    LOGFKT("TDM::HaeltKeineZahl");
    AnsiString s;
    int nWert = 0;
    return TMyRegistry().ReadIniString(sIniFileName, sSection, "", s, sKey) && !s.Trim().IsEmpty() &&
           !IstZahl(s, nWert);
}

// Writes a setting back without destroying an entry the user mistyped: "abc" stays in the file to
// be corrected, while "12", a blank or a missing entry is overwritten with nWert.
void TDMKav::WriteBackNumber(const AnsiString& sSection, const AnsiString& sKey, int nWert)
{
    LOGFKT("TDM::WriteBackNumber");
    if (!HaeltKeineZahl(sSection, sKey))
        WriteNumber(sSection, sKey, nWert);
}

void TDMKav::WriteBackBool(const AnsiString& sSection, const AnsiString& sKey, bool bWert)
{
    LOGFKT("TDM::WriteBackBool");
    // The test is for a number here too, because ReadBool reads its value through ReadNumber.
    if (!HaeltKeineZahl(sSection, sKey))
        WriteBool(sSection, sKey, bWert);
}

void TDMKav::WriteText(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sWert)
{
    LOGFKT("TDM::WriteText");
    Geschrieben(TMyRegistry().WriteIniString(sIniFileName, sSection, sWert, sKey));
}

bool TDMKav::KeyExists(const AnsiString& sSection, const AnsiString& sKey) const
{
    LOGFKT("TDM::KeyExists");
    return TMyRegistry().IniKeyExists(sIniFileName, sSection, sKey);
}

std::vector<TMenuItem> TDMKav::PopupMenuPreview()
{
    LOGFKT("TDM::PopupMenuPreview");
    TMenuItem AlwaysOnTop1("AlwaysOnTop1");
    // This item is bound to its action, while the second one below gets only the action's name and
    // a fixed caption. Both work on a click, because MenuKlick goes by sAktion.
    AlwaysOnTop1.Binde(Aktion("AAlwaysOnTop"));
    TMenuItem AShowDisplayOnly1("AShowDisplayOnly1");
    AShowDisplayOnly1.sCaption = "AShowDisplayOnly";
    AShowDisplayOnly1.sAktion = "AShowDisplayOnly";
    return {AlwaysOnTop1, AShowDisplayOnly1};
}

// Runs the action behind a menu item if both are enabled. The action is looked up anew at each
// click, so one that was disabled after the menu was made does not run even if the item still
// looks enabled. A name without an action is ignored.
void TDMKav::MenuKlick(const TMenuItem& Item)
{
    LOGFKT("TDM::MenuKlick");
    if (!Item.bVisible || !Item.bEnabled)
        return;
    if (TAction* p = FindeAktion(Item.sAktion); p != nullptr && p->bEnabled)
        p->Execute();
}

// Searches from the front and gives the first match, or null. The pointer leads into Aktionen
// itself, so changes made through it reach every user of the action, and it must not be kept
// across changes to that container.
TAction* TDMKav::FindeAktion(const AnsiString& sName)
{
    LOGFKT("TDM::FindeAktion");
    for (TAction& a : Aktionen)
        if (a.sName == sName)
            return &a;
    return nullptr;
}

// For names that must exist: a misspelt one throws here, where FindeAktion would return null. The
// constructor uses it to attach its handlers, so a row missing from the table shows up at the
// start of the program.
TAction& TDMKav::Aktion(const AnsiString& sName)
{
    LOGFKT("TDM::Aktion");
    if (TAction* p = FindeAktion(sName))
        return *p;
    throw std::invalid_argument("unknown action " + sName.str());
}

} // namespace KavConfig
