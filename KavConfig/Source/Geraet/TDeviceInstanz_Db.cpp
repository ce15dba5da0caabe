// TDeviceInstanz: the device blob - section scan and replace, the load road (GetDataFromServer) and
// the save road (WriteBlob), the character-set and compiler-data sections.
#include "TDeviceInstanz.h"

#include <cstring>
#include <new>

#include "DetailMessageBox.h"
#include "E_InstVerw.h"
#include "Exception.h"
#include "IniFile.h"
#include "KavKonstanten.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "NobexDialogs.h"
#include "NobexLogFkt.h"
#include "Paths.h"
#include "SysUtils.h"
#include "TDM.h"
#include "TDataBasis.h"
#include "TEibHandle.h"
#include "TEts2Cdi.h"
#include "TEtsGruppenAdressen.h"
#include "TEtsMainGroup.h"
#include "TFormMain.h"
#include "TGrpAdrOrdner.h"
#include "TMemoryStream.h"
#include "TStringList.h"
#include "TUlvoEtsDevice.h"
#include "TUlvoGrpAdrMain.h"
#include "TZeichensatzLeser.h"

namespace KavConfig {

using namespace NobexBasic;
using namespace KavKonstanten;

namespace {

// Shown in the detail boxes together with __LINE__, so a report from a user leads back to the
// place that raised it.
constexpr const char* ncDatei = "DevInst_Db";

// The content of a stream as text lines (key=value lines of a section).
void AlsZeilen(TMemoryStream& Stream, TStringList& Zeilen)
{
    // ParseData leaves the stream positioned behind the last byte it wrote; without the rewind the
    // lines would be read from there and the list would stay empty.
    Stream.Seek(0, soFromBeginning);
    Zeilen.LoadFromStream(&Stream);
}

// A bool of the settings file as the registry reads it: 1 or true (any case); missing: false.
bool IniBool(const AnsiString& sDatei, const char* sSektion, const char* sSchluessel)
{
    // The value is trimmed before the comparison. Other spellings such as "yes" or "2" count as
    // false, just like a missing key, for which the default "0" comes back.
    const AnsiString s = GetPrivateProfileString(sSektion, sSchluessel, "0", sDatei).Trim();
    return s == "1" || AnsiCompareText(s, "true") == 0;
}

// Writes the characters without a terminating zero at the stream's current position, so the caller
// has to seek to the end first.
void Anhaengen(TMemoryStream& Stream, const AnsiString& s)
{
    Stream.Write(s.c_str(), s.Length());
}

} // namespace

// --- Sections --------------------------------------------------------------------------------------

bool TDeviceInstanz::ParseData(TMemoryStream* pQuelle, TMemoryStream* pZiel, const AnsiString& sName)
{
    LOGFKT("TDeviceInstanz::ParseData");
    if (pQuelle == nullptr || pZiel == nullptr)
        return false;
    // The first section of this name counts; a later one with the same name is not looked at.
    const TSektion Sektion = FindeSektion(TextVon(*pQuelle), sName.str());
    if (!Sektion.bGeschlossen)
        return false;
    // The target is not cleared here, so a caller that wants this section alone must pass an empty
    // stream. A closed but empty section writes nothing and still answers true; false means a null
    // stream, a missing section or one without its closing tag.
    if (!Sektion.sInhalt.empty())
        pZiel->Write(Sektion.sInhalt.data(), static_cast<int>(Sektion.sInhalt.size()));
    return true;
}

// The view points into the stream's own memory and copies nothing. It must not be used after the
// stream was written to, cleared or destroyed; ReplaceData rewrites its stream and therefore works
// on a copy of the text instead.
std::string_view TDeviceInstanz::TextVon(TMemoryStream& Stream)
{
    LOGFKT("TDeviceInstanz::TextVon");
    return {static_cast<const char*>(Stream.Memory()), static_cast<std::size_t>(Stream.Size())};
}

// Searches from nAb for the opening tag and then for the closing tag behind it. Three results are
// possible: nothing found, found but not closed (the text was cut short), or closed, and sInhalt
// and nNachEnde are set only in the last case. sInhalt is a view into sText and lives no longer
// than the text behind it. Names are matched with their angle brackets and case-sensitively, so a
// name that merely begins with sName does not match.
TDeviceInstanz::TSektion TDeviceInstanz::FindeSektion(std::string_view sText, std::string_view sName,
                                                      std::size_t nAb)
{
    LOGFKT("TDeviceInstanz::FindeSektion");
    TSektion Sektion;
    const std::string sAuf = "<" + std::string(sName) + ">";
    const std::string sZu = "</" + std::string(sName) + ">";
    std::size_t i = sText.find(sAuf, nAb);
    if (i == std::string_view::npos)
        return Sektion;
    Sektion.bGefunden = true;
    const std::size_t n = sText.size();
    const std::size_t nAuf = sAuf.size();
    // A line end after the opening tag is dropped only when it begins with CR.
    if (i + nAuf < n && sText[i + nAuf] == '\r')
    {
        // Moving i instead of a separate offset shifts the content start by the length of the line
        // end. Example with a section X holding abc between CR LF pairs: the tag starts at 0 and
        // is 3 long, i goes from 0 to 2, and the content starts at 5.
        ++i;
        if (i + nAuf < n && sText[i + nAuf] == '\n')
            ++i;
    }
    const std::size_t nStart = i + nAuf;
    // Starting behind the "<" of the opening tag is enough, since the closing tag cannot begin
    // inside the opening one.
    const std::size_t q = sText.find(sZu, i + 1);
    if (q == std::string_view::npos)
        return Sektion;
    // One line end before the closing tag belongs to the tag and not to the content, be it CR LF
    // or a lone LF. In the example with abc the closing tag lies at 10, so the end moves back to 8
    // and the content is the three characters from 5 to 7. Further blank lines before it stay in
    // the content.
    std::size_t nEnde = q;
    if (q >= 1 && sText[q - 1] == '\n')
    {
        nEnde = q - 1;
        if (q >= 2 && sText[q - 2] == '\r')
            nEnde = q - 2;
    }
    Sektion.bGeschlossen = true;
    // First position behind the closing tag; RestNachLetzterSektion compares these positions to
    // find the section that ends last.
    Sektion.nNachEnde = q + sZu.size();
    // In a section with nothing but one CR LF, both tags claim the same line end: the start is 5
    // and the end 3. Without the comparison the unsigned difference would wrap to a huge length;
    // so the content stays empty while the section still counts as closed.
    if (nEnde > nStart)
        Sektion.sInhalt = sText.substr(nStart, nEnde - nStart);
    return Sektion;
}

// The one list of sections that both checks below walk through; a section missing here is neither
// checked for its end nor counted as known text. The pointers refer to members of this object and
// are valid only as long as it lives.
std::array<const AnsiString*, 8> TDeviceInstanz::SektionsNamen() const
{
    LOGFKT("TDeviceInstanz::SektionsNamen");
    return {&m_sBlobInfo, &m_sVersion, &m_sHeader, &m_sDB, &m_sImage, &m_sCompData, &m_sCharSet, &m_sGlobalParam};
}

// Names a section that has an opening but no closing tag, or answers an empty string when there is
// none. With several open sections the first in the order of SektionsNamen is named, not the first
// in the text. A section that is missing altogether is no error here.
AnsiString TDeviceInstanz::OffeneSektion(TMemoryStream& Blob) const
{
    LOGFKT("TDeviceInstanz::OffeneSektion");
    const std::string_view sText = TextVon(Blob);
    for (const AnsiString* p : SektionsNamen())
        if (const TSektion Sektion = FindeSektion(sText, p->str()); Sektion.bGefunden && !Sektion.bGeschlossen)
            return *p;
    return AnsiString();
}

// Looks for the closed section that ends furthest back, whatever the order in the text, and
// describes what follows it. Blanks, tabs and line ends alone do not count as a remainder, and
// without a closed section the answer is empty.
AnsiString TDeviceInstanz::RestNachLetzterSektion(TMemoryStream& Text) const
{
    LOGFKT("TDeviceInstanz::RestNachLetzterSektion");
    const std::string_view sText = TextVon(Text);
    std::size_t nEnde = 0;
    const AnsiString* pLetzte = nullptr;
    for (const AnsiString* p : SektionsNamen())
        if (const TSektion Sektion = FindeSektion(sText, p->str()); Sektion.bGeschlossen && Sektion.nNachEnde > nEnde)
        {
            nEnde = Sektion.nNachEnde;
            pLetzte = p;
        }
    if (pLetzte == nullptr || sText.find_first_not_of(" \t\r\n", nEnde) == std::string_view::npos)
        return AnsiString();
    // The number counts from the closing tag on, including the white space in front of the first
    // foreign character: CR LF and five letters are reported as 7 bytes.
    return "nach </" + *pLetzte + "> folgen " + AnsiString(static_cast<unsigned long>(sText.size() - nEnde))
           + Ansi(" Bytes, die zu keinem Abschnitt gehören");
}

// Puts the new content between the tags of the first section of this name, with the same rules for
// line ends as FindeSektion. All checks come before the blob is touched, so it is unchanged
// whenever the answer is false. Example: abc in a section X, replaced by de, keeps both tags and
// both line ends, and only the bytes from 5 to 7 are exchanged.
bool TDeviceInstanz::ReplaceData(TMemoryStream* pBlob, TMemoryStream* pInhalt, const AnsiString& sName)
{
    LOGFKT("TDeviceInstanz::ReplaceData");
    if (pBlob == nullptr || pInhalt == nullptr || sName.IsEmpty())
        return false;
    const std::string sAuf = "<" + sName.str() + ">";
    const std::string sZu = "</" + sName.str() + ">";
    // A copy, because the blob's own memory is cleared below while parts of the old text are still
    // needed.
    const std::string sAlt(static_cast<const char*>(pBlob->Memory()), static_cast<std::size_t>(pBlob->Size()));
    // Signed numbers, because the end can come to lie before the start: for a section with just
    // one CR LF the difference below is 3 - 5 = -2, which an unsigned type would turn into a large
    // positive length.
    const long long n = static_cast<long long>(sAlt.size());
    const long long nAuf = static_cast<long long>(sAuf.size());
    const std::size_t nTag = sAlt.find(sAuf);
    if (nTag == std::string::npos)
        return false;
    long long i = static_cast<long long>(nTag);
    if (i + nAuf < n && sAlt[i + nAuf] == '\r')
    {
        ++i;
        if (i + nAuf < n && sAlt[i + nAuf] == '\n')
            ++i;
    }
    const long long nStart = i + nAuf;
    const std::size_t nZu = sAlt.find(sZu, static_cast<std::size_t>(i + 1));
    if (nZu == std::string::npos)
        return false;
    const long long q = static_cast<long long>(nZu);
    long long nEnde = q;
    if (q >= 1 && sAlt[q - 1] == '\n')
    {
        nEnde = q - 1;
        if (q >= 2 && sAlt[q - 2] == '\r')
            nEnde = q - 2;
    }
    // A section without content is not filled; the answer is false, as for a missing one.
    if (nEnde - nStart <= 0)
        return false;
    // The old text resumes at the end position itself, so the line end before the closing tag (or the
    // tag's "<" when none precedes it) stays whole.
    std::string sNeu = sAlt.substr(0, static_cast<std::size_t>(nStart));
    // Read before pBlob is cleared, so the result would be right even if both pointers named the
    // same stream.
    sNeu.append(static_cast<const char*>(pInhalt->Memory()), static_cast<std::size_t>(pInhalt->Size()));
    sNeu.append(sAlt, static_cast<std::size_t>(nEnde), std::string::npos);
    pBlob->Clear();
    pBlob->Write(sNeu.data(), static_cast<int>(sNeu.size()));
    return true;
}

// Makes sure the blob has a section for the global parameters, adding an empty one if needed. A
// second call finds the section and changes nothing.
bool TDeviceInstanz::AddGlobalParamTagToBlob(TMemoryStream* pBlob)
{
    LOGFKT("TDeviceInstanz::AddGlobalParamTagToBlob");
    if (pBlob == nullptr)
        return false;
    // ParseData serves only as the test for a closed section here; the content it copies is
    // dropped.
    TMemoryStream Inhalt;
    if (!ParseData(pBlob, &Inhalt, m_sGlobalParam))
    {
        // Appended after the last byte; the text before stays whole.
        pBlob->Seek(0, soFromEnd);
        Anhaengen(*pBlob, "\r\n<" + m_sGlobalParam + ">\r\n</" + m_sGlobalParam + ">\r\n");
    }
    return true;
}

// Builds the section that WriteBlob puts in front of the data and LoadBlobInfo reads back, so the
// key names must agree in both. The old content of sText is replaced, and the same text is also
// returned.
AnsiString TDeviceInstanz::GetBlobInfoString(AnsiString& sText)
{
    LOGFKT("TDeviceInstanz::GetBlobInfoString");
    sText = "<" + m_sBlobInfo + ">\r\n";
    sText += AnsiString("fBlobDataExtern=") + (DM().GetBlobExtern() ? "1" : "0") + "\r\n";
    sText += "BlobFile=" + GetBlobFileName(true) + "\r\n";
    sText += "</" + m_sBlobInfo + ">\r\n";
    return sText;
}

// Has to run before the project data are used, because it sets the storage mode that tells
// GetDataFromServer whether the data lie in the blob itself or in a file.
void TDeviceInstanz::LoadBlobInfo(TMemoryStream* pBlob)
{
    LOGFKT("TDeviceInstanz::LoadBlobInfo");
    TMemoryStream Inhalt;
    // The answer may be ignored: without the section the list stays empty, which leads to storage
    // inside the blob and an empty file name.
    ParseData(pBlob, &Inhalt, m_sBlobInfo);
    TStringList Zeilen;
    AlsZeilen(Inhalt, Zeilen);
    DM().SetBlobExtern(Zeilen.GetValue("fBlobDataExtern").Trim().ToIntDef(0) != 0);
    const AnsiString sDatei = Zeilen.GetValue("BlobFile");
    // The name is emptied first, so that after a refused name neither that one nor the name of an
    // earlier load is still set when GetBlobFileName is asked below.
    SetBlobFileName(AnsiString());
    if (sDatei.IsEmpty() || IsSafeFileName(sDatei))
    {
        SetBlobFileName(sDatei);
        return;
    }
    // The blob file lies in the Blob folder: a name with a folder part would lead out of it.
    const AnsiString sNeu = GetBlobFileName(true);
    MessageBox(MainHandle(),
               "Der Name der Blob-Datei \"" + sDatei + "\" ist kein einfacher Dateiname.\nEs wird \"" + sNeu +
                   "\" verwendet.",
               AnsiString("Fehler"), MB_OK | MB_ICONWARNING);
}

// Takes the name of the compiler file from the header section, under the same rule for file names
// as the blob file.
void TDeviceInstanz::LoadHeaderData(TMemoryStream* pBlob)
{
    LOGFKT("TDeviceInstanz::LoadHeaderData");
    TMemoryStream Inhalt;
    ParseData(pBlob, &Inhalt, m_sHeader);
    TStringList Zeilen;
    AlsZeilen(Inhalt, Zeilen);
    const AnsiString sDatei = Zeilen.GetValue("CompilerFile");
    // Emptied before the check for the same reason as in LoadBlobInfo: a refused name must not
    // leave an earlier one in force.
    SetCompilerFileName(AnsiString());
    if (sDatei.IsEmpty() || IsSafeFileName(sDatei))
    {
        SetCompilerFileName(sDatei);
        return;
    }
    const AnsiString sNeu = GetCompilerFileName(true);
    MessageBox(MainHandle(),
               "Der Name der Compiler-Datei \"" + sDatei + "\" ist kein einfacher Dateiname.\nEs wird \"" + sNeu +
                   "\" verwendet.",
               AnsiString("Fehler"), MB_OK | MB_ICONWARNING);
}

void TDeviceInstanz::LoadCompilerData(TMemoryStream* pBlob)
{
    LOGFKT("TDeviceInstanz::LoadCompilerData");
    // ParseData appends, so the data of an earlier load have to go first; if the section is
    // missing, the stream stays empty.
    m_pCompilerDaten->Clear();
    ParseData(pBlob, m_pCompilerDaten.get(), m_sCompData);
}

// Tries the font from the blob first and falls back to the default file when the section is
// missing, empty or not readable. In the last case the user has already seen the warning of
// VersionCheckCharData before the default is tried.
void TDeviceInstanz::LoadCharSetData(TMemoryStream* pBlob, TMemoryStream* pZeichensatz)
{
    LOGFKT("TDeviceInstanz::LoadCharSetData");
    if (pBlob == nullptr || pZeichensatz == nullptr)
        return;
    pZeichensatz->Clear();
    ParseData(pBlob, pZeichensatz, m_sCharSet);
    const AnsiString sStandard = DM().GetDefaultCharSetFile();
    if (pZeichensatz->Size() > 0 && VersionCheckCharData(pZeichensatz))
        return;
    // The default font goes into the device only when it reads whole: a damaged one is reported
    // like a missing file (with what is wrong), and the device goes on without it.
    AnsiString sFehler;
    if (FileExists(sStandard))
    {
        try
        {
            TMemoryStream Datei;
            Datei.LoadFromFile(sStandard, nMaxZeichensatzDatei, VclFileIo::TNameOf::Program);
            TStringList Texte;
            DM().LoadZeichentabellenTexte(&Texte);
            // A map for the trial read only, so m_mapZeichen is not touched by it; what is handed
            // on is the raw content of the file.
            MZeichenMap mapPruefung;
            if (NobexKavPreview::_LoadS19StreamToMap(&Datei, mapPruefung, &Texte, &sFehler))
            {
                // The bytes of a font from the blob that did not read may still be in the stream.
                pZeichensatz->Clear();
                pZeichensatz->Write(Datei.Memory(), static_cast<int>(Datei.Size()));
                return;
            }
        }
        catch (const Exception& e)
        {
            sFehler = e.Message;
        }
    }
    // Reached when the default file is missing, cannot be loaded or does not read as a font. For a
    // missing file sFehler is empty and the box shows just the path.
    _ShowDetailMessageBox(AnsiString("Pertano:\n\nDer Zeichensatz konnte nicht geladen werden.\n\nImportieren Sie im "
                                     "Zeichensatzeditor einen g\xFC" "ltigen Zeichensatz."),
                          AnsiString("Zeichensatz laden"),
                          "Fehler beim Lesen der Datei:\n" + sStandard + (sFehler.IsEmpty() ? AnsiString() : "\n" + sFehler),
                          AnsiString(ncDatei), IntToStr(__LINE__), AnsiString("TDeviceInstanz::LoadCharSetData"),
                          MB_ICONERROR);
}

// Compares no version number: the check is whether the font can be read whole. As a side effect it
// fills m_mapZeichen, the map of this device, so a call is more than a question.
bool TDeviceInstanz::VersionCheckCharData(TMemoryStream* pZeichensatz)
{
    LOGFKT("TDeviceInstanz::VersionCheckCharData");
    TStringList Texte;
    DM().LoadZeichentabellenTexte(&Texte);
    if (NobexKavPreview::_LoadS19StreamToMap(pZeichensatz, m_mapZeichen, &Texte))
        return true;
    _ShowDetailMessageBox(AnsiString("Der Zeichensatz konnte nicht geladen werden."), m_Device.sName,
                          AnsiString("Importieren Sie im Zeichensatzeditor einen g\xFC" "ltigen Zeichensatz."),
                          AnsiString(ncDatei), IntToStr(__LINE__), AnsiString("TDeviceInstanz::VersionCheckCharData"),
                          MB_ICONWARNING);
    return false;
}

bool TDeviceInstanz::ClearDatenStream()
{
    LOGFKT("TDeviceInstanz::ClearDatenStream");
    m_pBlob->Clear();
    return true;
}

// --- Load -------------------------------------------------------------------------------------------

bool TDeviceInstanz::InitData()
{
    LOGFKT("TDeviceInstanz::InitData");
    try
    {
        // CopyDBDatenToStruktur fills the list with handles while it builds the objects, and the
        // handle manager is then made from it. If the copy fails, the previous handle manager
        // stays.
        std::vector<int> lstHandles;
        if (!CopyDBDatenToStruktur(lstHandles))
            return false;
        m_pHandleManager = std::make_unique<TEibHandle>(std::span<const int>(lstHandles)); // built at once
        InitDataMainStruktur();
        return true;
    }
    catch (const std::bad_alloc&)
    {
        // Lack of memory is passed on as the program's own exception with the log key, so callers
        // meet it as E_InstVerw and not as bad_alloc.
        throw E_InstVerw(2, __FILE__, __LINE__, m_sErrorLogKey, "InitData: ram allocation");
    }
}

// Runs InitData but keeps the creation version and date that the data module held before. A guard
// object restores them on leaving, on success, on false and on an exception alike.
bool TDeviceInstanz::InitDataMitErsteller()
{
    LOGFKT("TDeviceInstanz::InitDataMitErsteller");
    struct TErsteller
    {
        // Both values are copied here, before InitData runs; a reference would show the values
        // after the load.
        explicit TErsteller(TDM& Dm) : m_Dm(Dm), sVersion(Dm.GetCreatedVersion()), sDatum(Dm.GetCreatedDate())
        {
            LOGFKT("TErsteller::TErsteller");
        }
        ~TErsteller()
        {
            LOGFKT("TErsteller::~TErsteller");
            m_Dm.SetCreatedVersion(sVersion);
            m_Dm.SetCreatedDate(sDatum);
        }
        TDM& m_Dm;
        const AnsiString sVersion;
        const AnsiString sDatum;
    };
    const TErsteller Ersteller(DM());
    return InitData();
}

// The counter moves on even when no dialog is shown, so a caller's step numbers stay right. Both
// pointers may be null independently; without a counter the dialog is set to step 0.
void TDeviceInstanz::Fortschritt(RecDlgProgress* pProgress, int* pSchritt, const AnsiString& sText)
{
    LOGFKT("TDeviceInstanz::Fortschritt");
    if (pSchritt != nullptr)
        ++*pSchritt;
    if (pProgress != nullptr)
    {
        pProgress->sText = sText;
        _SetDlgProgress(*pProgress, pSchritt ? *pSchritt : 0);
    }
}

// Loads in a fixed order: blob, storage mode, possibly the external file, objects, group
// addresses, comparison, windows. Each step uses what the one before left in the members. A
// missing link throws, while the failures handled here show a box and answer false; an error when
// loading the external file is not caught here. With bFensterFuellen the main window must be set.
bool TDeviceInstanz::GetDataFromServer(HWND hMain, bool bFensterFuellen, RecDlgProgress* pProgress, int* pSchritt,
                                       int)
{
    LOGFKT("TDeviceInstanz::GetDataFromServer");
    Fortschritt(pProgress, pSchritt, "Daten auslesen");
    BYTE* pDaten = nullptr;
    DWORD dwGroesse = 0;
    EtsBridge::TEts2Cdi* pLink = Link();
    if (pLink == nullptr)
        throw Exception("not in order");
    try
    {
        pLink->BlobRead(&pDaten, &dwGroesse, m_lEtsDeviceId);
    }
    catch (const Exception& e)
    {
        // The request answers 0 after the box; the exception used to end the request's handler.
        _ShowDetailMessageBox(AnsiString("Projektierungsdaten konnten nicht gelesen werden."), AnsiString("Pertano"),
                              "Error Read Blob\n" + e.Message, AnsiString(ncDatei), IntToStr(__LINE__),
                              AnsiString("TDeviceInstanz::GetDataFromServer"), MB_ICONERROR);
        return false;
    }
    if (dwGroesse == 0)
    {
        _ShowDetailMessageBox(AnsiString("Projektierungsdaten konnten nicht gelesen werden."), AnsiString("Pertano"),
                              AnsiString("BlobSize == 0"), AnsiString(ncDatei), IntToStr(__LINE__),
                              AnsiString("TDeviceInstanz::GetDataFromServer"), MB_ICONERROR);
        return false;
    }
    m_pBlob->Clear();
    m_pBlob->Write(pDaten, static_cast<int>(dwGroesse));
    LoadBlobInfo(m_pBlob.get());
    if (DM().GetBlobExtern())
    {
        // The blob from ETS2 held no more than the reference in this mode; the content of the file
        // takes its place in m_pBlob, and the steps below no longer see a difference.
        const AnsiString sDatei = GetBlobFileName(false);
        if (!FileExists(sDatei))
        {
            MessageBox(hMain, "Abbruch: Projektdaten nicht gefunden.\n\n" + ShownPath(sDatei), AnsiString("Fehler"), MB_OK | MB_ICONERROR);
            return false;
        }
        m_pBlob->LoadFromFile(sDatei, nMaxProjektDatei, VclFileIo::TNameOf::Program);
    }
    if (IniBool(DM().GetIniFileName(), sIniDebug, "WriteReadBlob"))
    {
        // The dump is written only over a file that already exists, so the setting alone creates
        // nothing.
        const AnsiString sDump = GetPrivateProfileString(sIniDebug, "ReadBlob", "ReadBlob.txt", DM().GetIniFileName());
        if (FileExists(sDump))
            m_pBlob->SaveToFile(sDump, VclFileIo::TNameOf::Program);
    }
    // A blob cut short (a section without its end) is not loaded: a save would write the part back.
    if (const AnsiString sOffen = OffeneSektion(*m_pBlob); !sOffen.IsEmpty() && !AutoSaveStattBlob(hMain, sOffen))
        return false;
    Fortschritt(pProgress, pSchritt, "initialisiere Daten...");
    if (!InitData())
        return false;
    Fortschritt(pProgress, pSchritt, "Lade Gruppenadressen...");
    // Needs to come before the windows are filled, since they are handed the folder and the group
    // maps renewed here.
    GetGrpAdrFromServer();
    Fortschritt(pProgress, pSchritt, "interner Datenabgleich...");
    if (!DatenAbgleich(true, false))
    {
        // The literals are split because a hex escape takes in all hex digits that follow: the b
        // and the f behind the umlaut would otherwise become part of it. On this way out the
        // objects loaded above stay, but windows and physical address are not brought up to date.
        MessageBox(hMain,
                   AnsiString("Die Daten konnten nicht vollst\xE4" "ndig abgeglichen werden.\nBitte \xFC" "berpr\xFC"
                              "fen Sie die Projektierung."),
                   AnsiString("Fehler"), MB_OK | MB_ICONWARNING);
        return false;
    }
    Fortschritt(pProgress, pSchritt, "Initialisiere Fenster...");
    if (bFensterFuellen)
        for (TFormVerw* pFenster : m_pFormMain->GetFormVerwListe())
        {
            pFenster->DeleteGrpAdr();
            pFenster->InitData(m_mapObjekte, hMain);
            pFenster->SetDeviceInstanz(this);
            pFenster->InitGrpAdr(hMain, m_pGrpAdrOrdner.get(), m_mapMidSubGrp, m_mapMainGrp);
        }
    if (auto* pSystem = dynamic_cast<NobexUlvoEts::TUlvoEtsDevice*>(m_pDevice))
    {
        // The address is asked from ETS2 on each load, as it can have been changed there since the
        // last save, and is then written into the device's record.
        pSystem->SetPhysAdr(GetPhysAdr(m_lEtsDeviceId));
        pSystem->Write(*GetDatenSatz(pSystem));
    }
    return true;
}

// Offers the last automatic backup in place of a blob that was cut short. True means that m_pBlob
// now holds the backup and the load can go on; without a backup, after a No, or when it cannot be
// used, the answer is false and m_pBlob is unchanged.
bool TDeviceInstanz::AutoSaveStattBlob(HWND hMain, const AnsiString& sOffen)
{
    LOGFKT("TDeviceInstanz::AutoSaveStattBlob");
    _ShowDetailMessageBox(GetKavText(9416), AnsiString("Pertano"),
                          "Error Read Blob\n<" + sOffen + "> ohne </" + sOffen + ">", AnsiString(ncDatei),
                          IntToStr(__LINE__), AnsiString("TDeviceInstanz::GetDataFromServer"), MB_ICONERROR);
    if (!FileExists(m_sAutoSaveFile))
        return false;
    if (MessageBox(hMain,
                   GetKavText(9416) + "\nSollen die Daten der letzten automatischen Sicherung wiederhergestellt "
                                      "werden?\n\n" + ShownPath(m_sAutoSaveFile),
                   GetKavText(9080), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // Read into a stream of its own, so that m_pBlob is replaced only after the backup has passed
    // the same check for open sections.
    TMemoryStream Kopie;
    try
    {
        Kopie.LoadFromFile(m_sAutoSaveFile, nMaxProjektDatei, VclFileIo::TNameOf::Program);
    }
    catch (const Exception& e)
    {
        MessageBox(hMain, GetKavText(9010) + ShownPath(m_sAutoSaveFile) + "\n" + e.Message, GetKavText(9080),
                   MB_OK | MB_ICONWARNING);
        return false;
    }
    // The backup can be cut short as well, and would then bring back the very state this method is
    // meant to replace.
    if (const AnsiString s = OffeneSektion(Kopie); !s.IsEmpty())
    {
        _ShowDetailMessageBox(GetKavText(9416), AnsiString("Pertano"),
                              "Error Read Blob\n" + ShownPath(m_sAutoSaveFile) + ": <" + s + "> ohne </" + s + ">",
                              AnsiString(ncDatei), IntToStr(__LINE__), AnsiString("TDeviceInstanz::GetDataFromServer"),
                              MB_ICONERROR);
        return false;
    }
    // The copy holds the sections after BlobInfo; the storage mode stays the one the blob named.
    m_pBlob->Clear();
    m_pBlob->Write(Kopie.Memory(), static_cast<int>(Kopie.Size()));
    return true;
}

// Reads the main groups from ETS2 and builds their nodes anew. Without a link it returns at once
// and the old nodes stay. m_mapMidSubGrp is only emptied here, not filled.
void TDeviceInstanz::GetGrpAdrFromServer()
{
    LOGFKT("TDeviceInstanz::GetGrpAdrFromServer");
    if (Link() == nullptr)
        return;
    // Made once and used again on later loads; the number of address levels is set anew each time,
    // before the groups are loaded.
    if (!m_pEtsGruppenAdressen)
        m_pEtsGruppenAdressen = std::make_unique<TEtsGruppenAdressen>(Link(), m_lEtsDeviceId);
    m_pEtsGruppenAdressen->bDreiStufig = DM().GetGrpAdrStufen() == 3;
    m_pEtsGruppenAdressen->LoadAllMainGroups(m_lEtsDeviceId);
    // The group-address nodes are made anew: nothing may call the old ones.
    if (m_pFormMain != nullptr && (!m_mapMainGrp.empty() || !m_mapMidSubGrp.empty()))
        m_pFormMain->ObjekteGehen(*this, nullptr);
    m_mapMainGrp.clear();
    m_mapMidSubGrp.clear();
    for (TEtsMainGroup* pMain = m_pEtsGruppenAdressen->GetMainGroupFirst(); pMain != nullptr;
         pMain = m_pEtsGruppenAdressen->GetMainGroupNext())
    {
        auto pNode = std::make_unique<NobexUlvoEts::TUlvoGrpAdrMain>(MainHandle(), 0, 0, AnsiString(), 1, pMain);
        // The node takes its position from the group address, but the map is keyed by the ETS2 id.
        // Should two groups report the same id, the later node replaces the earlier one.
        pNode->SetPosId(pNode->GetGrpAddr());
        const int nId = pNode->GetEtsId();
        m_mapMainGrp[nId] = std::move(pNode);
    }
    // Unlike the nodes, the folder is made only once, so a pointer to it held by a window stays
    // valid when the groups are loaded again.
    if (!m_pGrpAdrOrdner)
    {
        m_pGrpAdrOrdner = std::make_unique<NobexUlvoEts::TGrpAdrOrdner>(MainHandle(), 0, 0, "Gruppenadressen", 1);
        m_pGrpAdrOrdner->SetPosId(100);
    }
}

// --- Save -------------------------------------------------------------------------------------------

bool TDeviceInstanz::WriteBlob(int)
{
    LOGFKT("TDeviceInstanz::WriteBlob");
    AnsiString sInfo;
    GetBlobInfoString(sInfo);
    // The device's record is brought up to date before CopyStrukturDatenToDB gathers the data into
    // m_pBlob; the other way round its latest values would be missing from the blob.
    if (m_pDevice != nullptr)
        m_pDevice->Write(*GetDatenSatz(m_pDevice));
    CopyStrukturDatenToDB(nullptr, m_pBlob.get());
    const bool bExtern = DM().GetBlobExtern();

    // Extern mode: the blob file first (written beside and renamed over the old one when complete),
    // so that the engineering tool never points at a file that was not written.
    if (bExtern)
    {
        const AnsiString sDatei = GetBlobFileName(false);
        bool bGeschrieben = false;
        try
        {
            m_pBlob->SaveToFile(sDatei, VclFileIo::TNameOf::Program);
            bGeschrieben = true;
        }
        catch (const Exception& e)
        {
            const int nAntwort = MessageBox(
                MainHandle(),
                "Beim Schreiben der Projektdaten ist ein Fehler aufgetreten.\n\n" + e.Message +
                    "\n\nBitte beseitigen Sie die Fehlerursache.\nMit Ok wird der Speichervorgang wiederholt, mit "
                    "Abbrechen gehen alle Daten verloren.",
                AnsiString("Fehler"), MB_OKCANCEL | MB_ICONSTOP);
            // One repetition only: if the second attempt fails too, its error is shown and the
            // save ends like after Cancel.
            if (nAntwort == IDOK)
            {
                try
                {
                    m_pBlob->SaveToFile(sDatei, VclFileIo::TNameOf::Program);
                    bGeschrieben = true;
                }
                catch (const Exception& e2)
                {
                    MessageBox(MainHandle(), "Beim Schreiben der Projektdaten ist ein Fehler aufgetreten.\n\n" + e2.Message,
                               AnsiString("Fehler"), MB_OK | MB_ICONSTOP);
                }
            }
        }
        // ETS2 is not written in this case and keeps the blob of the last save.
        if (!bGeschrieben)
            return false;
    }

    // In extern mode ETS2 gets the BlobInfo section alone, otherwise the data follow directly
    // behind it. Appending with an explicit length keeps zero bytes in the data.
    std::string sPuffer = sInfo.str();
    if (!bExtern)
        sPuffer.append(static_cast<const char*>(m_pBlob->Memory()), static_cast<std::size_t>(m_pBlob->Size()));
    EtsBridge::TEts2Cdi* pLink = Link();
    const bool bGespeichert =
        pLink != nullptr && pLink->BlobWrite(reinterpret_cast<const BYTE*>(sPuffer.data()),
                                             static_cast<DWORD>(sPuffer.size()), m_lEtsDeviceId);
    // A missing link ends here too, since bGespeichert is then false. In extern mode the new file
    // is already in place at this point and is not taken back.
    if (!bGespeichert)
        MessageBox(MainHandle(), AnsiString("Beim Speichern der Daten ist ein Fehler aufgetreten."), AnsiString("Fehler"),
                   MB_OK | MB_ICONWARNING);

    // Runs after a failed save as well, so the data can still be looked at. The dump shows m_pBlob
    // without the BlobInfo text put in front of it for ETS2.
    if (IniBool(DM().GetIniFileName(), sIniDebug, "WriteSaveBlob"))
    {
        const AnsiString sDump = GetPrivateProfileString(sIniDebug, "SaveBlob", "ReadBlob.txt", DM().GetIniFileName());
        if (FileExists(sDump))
            m_pBlob->SaveToFile(sDump, VclFileIo::TNameOf::Program);
    }
    return bGespeichert;
}

} // namespace KavConfig
