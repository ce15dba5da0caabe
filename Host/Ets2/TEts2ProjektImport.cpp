/*
 * Takes over an exported device file: copies it into the work folder under the former device's
 * number, then carries that device's parameter values to the new device and stores the former
 * number in its "DeviceId" record. EntpackeProjektImport runs check, copy and database step in
 * this order; a caller may also run them singly. In that case the callback of the copy step
 * delivers the file's identity, by which RaeumeAblageWeg later recognises the copy and removes
 * nothing else.
 */
#include "TEts2ProjektImport.h"

#include "Paths.h"
#include "TEts2Datenbank.h"
#include "VclFileIo.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>

namespace Ets2
{

namespace
{

// The device's parameter records by parameter id, and the id of its record "DeviceId".
struct RecParameterDesGeraets
{
    std::map<std::int32_t, RecDeviceParam> mapNachParameter;
    std::optional<std::int32_t> nDeviceIdRecord;
};

RecParameterDesGeraets Parameter(TEts2Datenbank& db, std::int32_t nDevice)
{
    RecParameterDesGeraets r;
    RecDeviceParam rec;
    // Each search continues behind the id found last, so the loop ends when no record of the
    // device is left.
    for (std::int64_t nAfter = -1; db.FindDeviceParam(RecDalFilter{-1, {nDevice, -1, -1, -1}}, nAfter, rec);
         nAfter = rec.nId)
    {
        // The "DeviceId" record stays out of the map, so UebernimmParameter can neither copy it
        // nor overwrite it. A record whose parameter is not found goes into the map like an
        // ordinary one.
        RecParameter p;
        if (db.FindParameter(RecDalFilter{rec.nParameterId, {-1, -1, -1, -1}}, -1, p) && p.sName == "DeviceId")
            r.nDeviceIdRecord = rec.nId;
        else
            r.mapNachParameter[rec.nParameterId] = rec;
    }
    return r;
}

// The exported file's place in the work folder.
std::filesystem::path Abgelegt(const AnsiString& sWorkFolder, std::int32_t nFormer)
{
    // Number 42 gives "42.rbg" in the work folder.
    return std::filesystem::path(NativePath(sWorkFolder).str()) / (std::to_string(nFormer) + ".rbg");
}

std::runtime_error Vorhanden(const std::filesystem::path& target)
{
    return std::runtime_error("'" + target.string() + "' exists already; the import replaces no file (nor what a link "
                              "of that name reaches): remove it first");
}

// A file as RecAblage knows it.
RecAblage Kennung(const std::string& sDatei, const struct stat& st)
{
    // The seconds are widened to 64 bits before the multiplication: 5 s and 20 ns become
    // 5000000020.
    return RecAblage{sDatei, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::int64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Copies sFile to target, which must not exist: a new file beside it, complete, then linked to the
// name. link() never replaces what the name holds, so neither a symbolic link (to the project
// database, say) nor a file of that name (an earlier import's, the database itself) is written
// through or lost, even when it appears between the check and the copy. fnAngelegt (if any) is told
// the new file once it is complete, before it has the name.
void LegeAb(const std::string& sFile, const std::filesystem::path& target,
            const std::function<void(const RecAblage&)>& fnAngelegt)
{
    const auto Gescheitert = [&](int nErrno) {
        return std::runtime_error("cannot copy '" + sFile + "' to '" + target.string() + "': " + std::strerror(nErrno));
    };
    VclFileIo::TFd in(::open(sFile.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0)
        throw Gescheitert(errno);
    // The temporary file lies in the target's folder because link() cannot cross file systems; the
    // process id keeps parallel processes apart.
    const std::string sTemp = target.string() + ".~" + std::to_string(::getpid()) + ".tmp";
    // O_EXCL refuses a name already taken. That file is not this call's own, so the failure below
    // goes through Gescheitert, which deletes nothing.
    VclFileIo::TFd out(::open(sTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (out.Get() < 0)
        throw Gescheitert(errno);
    // From here on the temporary file belongs to this call, and each failure must remove it. The
    // error number comes in by value, since unlink() may change errno.
    const auto Weg = [&](int nErrno) {
        ::unlink(sTemp.c_str());
        return Gescheitert(nErrno);
    };
    char aPuffer[65536];
    for (;;)
    {
        const ssize_t n = ::read(in.Get(), aPuffer, sizeof aPuffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Weg(errno);
        if (n == 0)
            break;
        // write() may take less than it was offered: if 40000 of 65536 bytes go out, the next
        // round offers the remaining 25536.
        for (ssize_t nDone = 0; nDone < n;)
        {
            const ssize_t k = ::write(out.Get(), aPuffer + nDone, static_cast<std::size_t>(n - nDone));
            if (k < 0 && errno == EINTR)
                continue;
            // A result of 0 sets no errno and would keep the loop turning, so it is reported as a
            // full disk.
            if (k <= 0)
                throw Weg(k < 0 ? errno : ENOSPC);
            nDone += k;
        }
    }
    // Flushed before the link, so the final name never stands for contents that have not been
    // written out.
    if (::fsync(out.Get()) != 0)
        throw Weg(errno);
    // Complete: what it is known by from now on (nothing writes it any more).
    if (fnAngelegt)
    {
        // Device, inode, size and modification time survive link(), so the identity taken from the
        // temporary file already fits the target name.
        struct stat st{};
        if (::fstat(out.Get(), &st) != 0)
            throw Weg(errno);
        // If the callback throws, the target name is never created and the caller gets the
        // original exception.
        try
        {
            fnAngelegt(Kennung(target.string(), st));
        }
        catch (...)
        {
            ::unlink(sTemp.c_str());
            throw;
        }
    }
    // close() can still report a write error, so it is called by hand; Release() keeps the
    // descriptor from being closed a second time.
    if (::close(out.Release()) != 0)
        throw Weg(errno);
    // The result is saved before unlink() can change errno. After a successful link the data lives
    // on under the target name.
    const int nLink = ::link(sTemp.c_str(), target.c_str()) == 0 ? 0 : errno;
    ::unlink(sTemp.c_str());
    if (nLink == EEXIST)
        throw Vorhanden(target);
    if (nLink != 0)
        throw Gescheitert(nLink);
}

} // namespace

// Copies only parameters that both devices have, and writes only values that differ. Equal ids or
// an unknown device end it silently, without a change.
void UebernimmParameter(TEts2Datenbank& db, std::int32_t nQuelle, std::int32_t nZiel)
{
    RecDevice d;
    if (nQuelle == nZiel || !db.FindDevice(RecDalFilter{nQuelle, {-1, -1, -1, -1}}, -1, d) ||
        !db.FindDevice(RecDalFilter{nZiel, {-1, -1, -1, -1}}, -1, d))
        return;
    const RecParameterDesGeraets Ziel = Parameter(db, nZiel);
    for (const auto& [nParameter, Quelle] : Parameter(db, nQuelle).mapNachParameter)
    {
        const auto it = Ziel.mapNachParameter.find(nParameter);
        if (it != Ziel.mapNachParameter.end() && it->second.nValue != Quelle.nValue)
            db.SetDeviceParameterValue(it->second.nId, Quelle.nValue);
    }
}

void PruefeProjektImport(TEts2Datenbank& db, const TSystemPathArg& sWorkFolder, std::int32_t nDevice,
                         const TNativePath& Datei, std::int32_t nFormer)
{
    const std::string& sFile = Datei.str();
    if (!Parameter(db, nDevice).nDeviceIdRecord)
        throw std::runtime_error("device " + std::to_string(nDevice) + " has no parameter \"DeviceId\"");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sFile, ec))
        throw std::runtime_error("'" + sFile + "' is no file");
    const std::filesystem::path target = Abgelegt(sWorkFolder, nFormer);
    // symlink_status() does not follow links, so even a link that leads nowhere counts as present.
    if (std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::not_found)
        throw Vorhanden(target);
}

void EntpackeProjektImport(TEts2Datenbank& db, const TSystemPathArg& sWorkFolder, std::int32_t nDevice,
                           const TNativePath& sFile, std::int32_t nFormer)
{
    // The check comes first so that a refusal leaves no copy behind; the copy precedes the
    // database step so that a failed copy leaves the parameters unchanged.
    PruefeProjektImport(db, sWorkFolder, nDevice, sFile, nFormer);
    LegeProjektImportAb(sWorkFolder, sFile, nFormer, {});
    UebernimmProjektImport(db, nDevice, nFormer);
}

void LegeProjektImportAb(const TSystemPathArg& sWorkFolder, const TNativePath& sFile, std::int32_t nFormer,
                         const std::function<void(const RecAblage&)>& fnAngelegt)
{
    LegeAb(sFile.str(), Abgelegt(sWorkFolder, nFormer), fnAngelegt);
}

void UebernimmProjektImport(TEts2Datenbank& db, std::int32_t nDevice, std::int32_t nFormer)
{
    // Looked up before the first write: without a "DeviceId" record the function throws while the
    // device is still unchanged.
    const RecParameterDesGeraets Ziel = Parameter(db, nDevice);
    if (!Ziel.nDeviceIdRecord)
        throw std::runtime_error("device " + std::to_string(nDevice) + " has no parameter \"DeviceId\"");
    // If device nFormer is not in the database, this copies nothing and only "DeviceId" is set
    // below.
    UebernimmParameter(db, nFormer, nDevice);
    db.SetDeviceParameterValue(*Ziel.nDeviceIdRecord, nFormer);
}

void RaeumeAblageWeg(const RecAblage& Ablage, std::ostream& err)
{
    const std::string& sDatei = Ablage.sDatei;
    struct stat st{};
    // lstat() looks at the name itself, so a link put in its place is judged as a link and not by
    // its target.
    if (::lstat(sDatei.c_str(), &st) != 0)
    {
        // Not there: never named (the stand-in ended before), or removed already.
        if (errno != ENOENT && errno != ENOTDIR)
            err << "kav-ets2: the import's copy '" << sDatei << "' of its file could not be looked at: "
                << std::strerror(errno) << "\n";
        return;
    }
    const RecAblage Jetzt = Kennung(sDatei, st);
    // The inode alone is not enough, because the system may give its number to a new file after a
    // deletion; size and time must match too.
    if (!S_ISREG(st.st_mode) || Jetzt.nGeraet != Ablage.nGeraet || Jetzt.nKnoten != Ablage.nKnoten
        || Jetzt.nGroesse != Ablage.nGroesse || Jetzt.nGeschriebenNs != Ablage.nGeschriebenNs)
    {
        // Link and folder are tested before the general case; "another file" remains for a regular
        // file whose identity differs.
        const char* pszWas = S_ISLNK(st.st_mode)  ? "a symbolic link"
                             : S_ISDIR(st.st_mode) ? "a folder"
                             : !S_ISREG(st.st_mode) ? "no regular file"
                                                    : "another file";
        err << "kav-ets2: '" << sDatei << "' is " << pszWas
            << " now, not the import's copy of its file: it was left as it is\n";
        return;
    }
    // unlink() removes the name only: nothing is written, and no link is followed.
    if (::unlink(sDatei.c_str()) != 0)
        err << "kav-ets2: the import's copy '" << sDatei << "' of its file could not be removed: " << std::strerror(errno)
            << "\n";
    else
        err << "kav-ets2: the import's copy '" << sDatei << "' of its file was removed\n";
}

} // namespace Ets2
