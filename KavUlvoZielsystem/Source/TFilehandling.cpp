#include "TFilehandling.h"

#include "EZielsystem.h"
#include "MessageBox.h"
#include "Paths.h"
#include "SysUtils.h"
#include "TLogSchreiber.h"
#include "TZielsystem.h"
#include "TZielsystemLog.h"
#include "TZielsystemProfile.h"
#include "ZielsystemTexte.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <system_error>

namespace KavUlvoZielsystem {

namespace {

// The most the last image of a device may hold (Intel HEX text of its memory).
constexpr std::uint64_t nMaxAltdatenDatei = VclFileIo::MiB(16);

// Something other than a folder stands at the name: a file, or a symbolic link whatever it names
// (also a dangling one, or one naming a folder). The last-image file's name is the program's own,
// so such a link is deleted like the file, never followed.
bool AmNamen(const AnsiString& sPfad)
{
    struct stat st{};
    return ::lstat(NativePath(sPfad).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Anything stands at the name: also a folder or a dangling link, which FileExists passes over.
bool BelegtDenNamen(const AnsiString& sPfad)
{
    struct stat st{};
    return ::lstat(NativePath(sPfad).c_str(), &st) == 0;
}

// A path of the last image as the log and the boxes show it and the file calls take it: the
// machine's separator throughout, and the doubled one that an empty "ProjektPfad" leaves (work
// folder, "\", "", "\", file name) once.
AnsiString EineForm(const AnsiString& sPfad)
{
    std::string s = ShownPath(sPfad).str();
    s.erase(std::unique(s.begin(), s.end(), [](char a, char b) { return a == '/' && b == '/'; }), s.end());
    return AnsiString(std::move(s));
}

} // namespace

AnsiString TFilehandling::ProjektPfad()
{
    const AnsiString sUnter = pZielsystem->pProfile->ProfileRead("Zielsystem", "ProjektPfad", AnsiString());
    // The user's own setting, relative to the ETS work folder (subfolders and ".." included).
    return pZielsystem->sEtsWorkDir + "\\" + sUnter;
}

void TFilehandling::ProjektPfadPruefen()
{
    pZielsystem->pLog->Write("*** TFilehandling::ProjektPfadPruefen");
    const AnsiString sOrdner = EineForm(ProjektPfad());
    const TNativePath Ordner = NativePath(sOrdner);
    struct stat st{};
    AnsiString sGrund;
    auto Grund = [](int nErrno) { return Utf8ToAnsi(std::error_code(nErrno, std::generic_category()).message()); };
    if (::stat(Ordner.c_str(), &st) != 0)
    {
        const int nErrno = errno;
        sGrund = nErrno == ENOENT || nErrno == ENOTDIR
                     ? Ansi("Der Ordner für die Datei des letzten Downloads existiert nicht:")
                     : Ansi("Der Ordner für die Datei des letzten Downloads kann nicht erreicht werden (") +
                           Grund(nErrno) + "):";
    }
    else if (!S_ISDIR(st.st_mode))
        sGrund = Ansi("Der Ordner für die Datei des letzten Downloads ist kein Ordner:");
    else if (::access(Ordner.c_str(), W_OK | X_OK) != 0)
        sGrund = Ansi("In den Ordner für die Datei des letzten Downloads kann nicht geschrieben werden (") +
                 Grund(errno) + "):";
    else
        return;
    const AnsiString sEinstellung =
        "[Zielsystem] ProjektPfad=" + pZielsystem->pProfile->ProfileRead("Zielsystem", "ProjektPfad", AnsiString());
    pZielsystem->pLog->WriteEingerueckt(sGrund + " \"" + sOrdner + "\"");
    ZS_THROW(ZsText(2263), sGrund + "\n" + sOrdner + Ansi("\n\nEs wurde nichts zum Gerät gesendet."),
             sEinstellung, "Filehandling", "TFilehandling::ProjektPfadPruefen");
}

AnsiString TFilehandling::MakeFileName(std::uint32_t dwProjektId)
{
    AnsiString s;
    s.printf("X%08X.lim", dwProjektId);
    return s;
}

AnsiString TFilehandling::DateiPfad(std::uint32_t dwProjektId)
{
    return ProjektPfad() + "\\" + MakeFileName(dwProjektId);
}

void TFilehandling::WriteNewDataToFile(TMemoryStream* pStream)
{
    TZielsystemLog& log = *pZielsystem->pLog;
    log.Write("*** TFilehandling::WriteNewDataToFile");
    const std::uint32_t dwId = pZielsystem->dwNewProjektId;
    if (dwId == 0)
        ZS_THROW(ZsText(2263), "dwProjektId == NULL", "dwProjektId == NULL", "Filehandling",
                 "TFilehandling::WriteNewDataToFile");
    const AnsiString sPfad = EineForm(DateiPfad(dwId));
    // Written to a temporary file first: the old file is replaced only by a complete new one.
    const AnsiString sTemp = sPfad + ".tmp";
    pStream->SaveToFile(sTemp, VclFileIo::TNameOf::Program);
    if (AmNamen(sPfad))
    {
        sText.printf("FileExists(): \"%s\"", sPfad.c_str());
        log.Write(sText);
        const bool bOk = DeleteFile(sPfad);
        sText.printf("DeleteFile(): \"%s\" => %s", sPfad.c_str(), bOk ? "deleted" : "ERROR");
        log.Write(sText);
    }
    if (!RenameFile(sTemp, sPfad))
    {
        DeleteFile(sTemp);
        ZS_THROW(ZsText(2263), "SaveToFile()", sPfad, "Filehandling", "TFilehandling::WriteNewDataToFile");
    }
    sText.printf("SaveToFile(): \"%s\"", sPfad.c_str());
    log.Write(sText);
    if (pStream->Size() == 0)
        sText = "Size=\"keine Daten\"";
    else
        sText.printf("Size[Byte]=%lu", static_cast<unsigned long>(pStream->Size()));
    log.WriteEingerueckt(sText);
}

void TFilehandling::DeleteOldDataFile()
{
    TZielsystemLog& log = *pZielsystem->pLog;
    log.Write("*** TFilehandling::DeleteOldDataFile");
    const std::uint32_t dwId = pZielsystem->dwProjektId;
    if (dwId == 0)
        log.WriteEingerueckt("-->!? dwProjektId == NULL");
    const AnsiString sPfad = EineForm(DateiPfad(dwId));
    // A link at the name is deleted, not followed (also a dangling one); a folder stays and is named.
    if (BelegtDenNamen(sPfad))
    {
        const bool bOk = DeleteFile(sPfad);
        const int nErrno = errno;
        if (bOk)
            sText.printf("DeleteFile(): \"%s\" => deleted", sPfad.c_str());
        else
            sText.printf("DeleteFile(): \"%s\" => ERROR: %s", sPfad.c_str(),
                         Utf8ToAnsi(std::error_code(nErrno, std::generic_category()).message()).c_str());
    }
    else
        sText.printf("DeleteFile(): \"%s\" => NICHT vorhanden!", sPfad.c_str());
    log.WriteEingerueckt(sText);
}

bool TFilehandling::ReadOldDataFromFile(TMemoryStream* pStream)
{
    TZielsystemLog& log = *pZielsystem->pLog;
    log.Write("*** TFilehandling::ReadOldDataFromFile");
    bool bErgebnis = false;
    const AnsiString sPfad = EineForm(DateiPfad(pZielsystem->dwProjektId));
    if (BelegtDenNamen(sPfad))
    {
        sText.printf("OldDataFile exists: \"%s\"", sPfad.c_str());
        log.Write(sText);
        AnsiString sFehler;
        try
        {
            pStream->LoadFromFile(sPfad, nMaxAltdatenDatei, VclFileIo::TNameOf::Program);
            bErgebnis = true;
        }
        catch (const Exception& e)
        {
            sFehler = e.Message;
        }
        // Any other error of the read (memory, the library) is named as far as it is known and
        // passed over like these: the download goes on as a full one.
        catch (const std::exception& e)
        {
            sFehler = Utf8ToAnsi(e.what());
        }
        catch (...)
        {
            sFehler = "unknown error";
        }
        if (!bErgebnis)
        {
            // Something stands at the name that is no readable file (a folder, a dangling link, a
            // pipe, a device): said, not passed over, and the download goes on without it.
            pStream->Clear();
            log.WriteEingerueckt("OldDataFile not readable: " + sFehler);
            MessageBox(static_cast<HWND>(pZielsystem->GetWndSupport()),
                       Ansi("Die Datei des letzten Downloads kann nicht gelesen werden:\n") + sPfad + "\n" + sFehler +
                           Ansi("\n\nDer Download überträgt alle Daten neu."),
                       ZsText(2247), MB_OK | MB_ICONWARNING);
        }
    }
    if (pStream->Size() == 0)
        sText = "Size=\"no data\"";
    else
        sText.printf("Size[Byte]=%lu", static_cast<unsigned long>(pStream->Size()));
    log.WriteEingerueckt(sText);
    return bErgebnis;
}

} // namespace KavUlvoZielsystem
