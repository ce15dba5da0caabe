#include "TEts2Kommandozeile.h"

#include "EEts2Fehler.h"
#include "Ets2Protocol.h"
#include "IniFile.h"
#include "Messages.h"
#include "Paths.h"
#include "RecEts2Einstellungen.h"
#include "TClock.h"
#include "TEts2BusInterface.h"
#include "TEts2BusSchalter.h"
#include "TEts2Datenbank.h"
#include "TEts2Fortschritt.h"
#include "TEts2GeraeteSperre.h"
#include "TEts2KnxIpAdresse.h"
#include "TEts2PanelProdukt.h"
#include "TEts2Sendung.h"
#include "TEts2Server.h"
#include "TEts2Sqlite.h"
#include "TEts2StopSignale.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>

namespace Ets2
{

namespace P = EtsBridge;

namespace
{

RecEts2PanelAnschluss& PanelAnschluss()
{
    static RecEts2PanelAnschluss anschluss;
    return anschluss;
}

const char* const pszUsage = R"(usage: kav-ets2 [options] <command> [arguments]

Project database (file ets2.db in the current folder unless --db names one):
  init NAME                      create a project
  add-area A [NAME]              create area A (0..15)
  add-line A.L [NAME]            create line L (0..15) in area A (made when missing)
  add-device A.L.D               create device D (0..255) on line A.L (area and line made when
                                 missing); --name, --description, --product (317, the room
                                 operating panel: its product description is entered with it)
  add-group M/I/S [NAME]         create the group address M/I/S (0..15/0..7/0..255, not 0/0/0)
  link-object DEVICE-ID NUMBER M/I/S
                                 associate the device's object NUMBER with the group address M/I/S
                                 of its project (--send: as the object's sending address)
  list                           show projects, areas, lines, devices and group addresses
  blob DEVICE-ID                 show a device's blob (--out FILE writes its exact bytes)
                                 (list and blob only read: they work in a read-only folder
                                 and on a full disk)

Link:
  serve                          serve the link on the socket until SIGINT/SIGTERM; prints
                                 "ready <socket>" once listening
  send REQUEST [arguments]       start --program with the module name as its only argument and the
                                 socket in KAV_ETS2_SOCKET, send one request, print "result N"
                                 (exit 1 for "result 0"), then stop the program. REQUEST is one of
                                   create DEVICE-ID [--mode N] [--text T]
                                   delete DEVICE-ID
                                   edit DEVICE-ID
                                   edit-object DEVICE-OBJECT-ID
                                   link DEVICE-ID GROUP-ID
                                   unlink DEVICE-ID GROUP-ID
                                   import DEVICE-ID [--unpack FILE --former-id N]
                                                     (first as the tool's project import: N into
                                                     the device's "DeviceId", FILE into the work
                                                     folder as N.rbg)
                                   export DEVICE-ID          (also prints "file NAME" lines)
                                   copy NEW-DEVICE-ID SOURCE-DEVICE-ID [--flag]
                                   download DEVICE-ID [--mode N] [--new-address A.L.D]
                                                      [--old-address A.L.D]
                                   reconstruct DEVICE-ID [--mode 0|2] --path P
                                                     (mode 0: P an existing folder, the read-out
                                                     goes into it as <address>.x19; mode 2: P the
                                                     read-out file to rebuild the device from)
                                   print DEVICE-ID            (the program answers "not
                                                              implemented"; its menu prints)
                                   stop

Options:
  --db FILE              project database file (default ets2.db)
  --work-dir DIR         ETS2 work folder in the identification (default: the current folder)
  --plugin-dir DIR       plug-in folder, holds the module profile <module>.ini (default: work folder)
  --module NAME          module name (default 317_ID)
  --version N            version number (default 1299)
  --version4 A.B.C.D     four-part version (default 1.2.0.101)
  --project ID           project of add-... (default: the first project)
  --socket PATH          socket of serve and send (default $XDG_RUNTIME_DIR/kav-ets2-<pid>.sock)
  --panel FILE           serve, send: the bus reaches the simulated panel kept in FILE (see panel new);
                         without it (and without --bus) every bus call fails as without bus interface
  --bus knxnetip://HOST[:PORT]
                         serve, send: the bus reaches a KNX line through the KNXnet/IP tunnelling
                         server at the IPv4 address HOST (an IP interface or router, or knxd), UDP
                         port PORT (default 3671); nothing is sent to any other host
  --refuse-blob-write ID serve, send: the device's blob writes are not acknowledged (the program's
                         write runs into its time-out and fails); nothing is stored
  --program FILE         program that send starts
  --timeout-ms N         send: wait this long for the answer (default 120000); a request not
                         answered by then is given up: the program's bus access is cut off and it
                         is stopped, which may take up to 10 s more (then it is killed). The time
                         is looked at between the program's bus calls: one under way ends first
                         (with --bus, a silent interface holds a call for up to 10 s)
  --connect-timeout-ms N send: wait this long for the program to connect (default 30000)
  --verbose              print the link's events and meter calls on the error stream

Only init creates a database. Names are one line of Windows-1252 text that fits the link's field
(project and device names 255 bytes, descriptions 163, area, line and group names 99).
Exit codes: 0 done; 2 malformed command line (nothing is touched); 1 refused or failed at run time
(send: also when the program answers "result 0").
)";

// A malformed command line: exit 2, with a pointer to the usage. Refused: a refusal at run time, exit 1. Their
// texts are UTF-8 as the console shows them, so that what the user typed comes back unchanged.
class EUsage : public std::runtime_error
{
public:
    explicit EUsage(const std::string& sUtf8) : std::runtime_error(sUtf8) {}
    explicit EUsage(const char* pszUtf8) : std::runtime_error(pszUtf8) {}
    explicit EUsage(const AnsiString& s) : std::runtime_error(AnsiToUtf8(s)) {}
};

class ERefused : public std::runtime_error
{
public:
    explicit ERefused(const std::string& sUtf8) : std::runtime_error(sUtf8) {}
};

// Sizes of the link's text fields that carry the names (Ets2Protocol.h), closing zero included.
constexpr std::size_t nProjectNameField = 256; // DAL_PROJECT
constexpr std::size_t nAreaNameField = 100;    // DAL_AREA, DAL_LINE
constexpr std::size_t nDeviceNameField = 256;  // DAL_DEVICE
constexpr std::size_t nDescriptionField = 164; // DAL_DEVICE
constexpr std::size_t nGroupNameField = 100;   // DAL_SUBGROUP

struct RecArgs
{
    std::string sCommand;
    std::vector<std::string> vPositional;
    std::map<std::string, std::string> mapOption;
    std::set<std::string> setFlag;
};

const std::set<std::string> setValueOptions = {
    "--db", "--work-dir", "--plugin-dir", "--module", "--version", "--version4", "--project", "--socket",
    "--program", "--timeout-ms", "--connect-timeout-ms", "--name", "--description", "--product", "--out",
    "--mode", "--text", "--path", "--new-address", "--old-address", "--panel", "--bus", "--refuse-blob-write",
    "--unpack", "--former-id"};
const std::set<std::string> setFlagOptions = {"--verbose", "--flag", "--send"};
const std::set<std::string> setGlobalOptions = {"--db", "--work-dir", "--plugin-dir", "--module", "--version",
                                                "--version4", "--verbose"};

RecArgs Parse(const std::vector<std::string>& args)
{
    RecArgs a;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& s = args[i];
        if (s.size() > 2 && s.compare(0, 2, "--") == 0)
        {
            if (setFlagOptions.count(s))
                a.setFlag.insert(s);
            else if (setValueOptions.count(s))
            {
                if (i + 1 >= args.size())
                    throw EUsage("option " + s + " needs a value");
                if (a.mapOption.count(s))
                    throw EUsage("option " + s + " given twice");
                a.mapOption[s] = args[++i];
            }
            else
                throw EUsage("unknown option '" + s + "'");
        }
        else if (a.sCommand.empty())
            a.sCommand = s;
        else
            a.vPositional.push_back(s);
    }
    if (a.sCommand.empty())
        throw EUsage("no command given");
    return a;
}

// Refuses options that the command does not take, and a wrong number of arguments.
void Expect(const RecArgs& a, std::size_t nMin, std::size_t nMax, std::set<std::string> setAllowed)
{
    setAllowed.insert(setGlobalOptions.begin(), setGlobalOptions.end());
    for (const auto& [sOption, sValue] : a.mapOption)
        if (!setAllowed.count(sOption))
            throw EUsage("option " + sOption + " does not go with '" + a.sCommand + "'");
    for (const std::string& sFlag : a.setFlag)
        if (!setAllowed.count(sFlag))
            throw EUsage("option " + sFlag + " does not go with '" + a.sCommand + "'");
    if (a.vPositional.size() < nMin || a.vPositional.size() > nMax)
        throw EUsage("'" + a.sCommand + "' takes " + std::to_string(nMin)
                     + (nMax == nMin ? std::string() : " to " + std::to_string(nMax)) + " argument(s), "
                     + std::to_string(a.vPositional.size()) + " given");
}

long long Number(const std::string& s, const char* pszWhat, long long nMin, long long nMax)
{
    long long n = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || n < nMin || n > nMax)
        throw EUsage(std::string(pszWhat) + " '" + s + "' is no number in " + std::to_string(nMin) + ".."
                     + std::to_string(nMax));
    return n;
}

// "1.1.5" (separator '.') or "1/2/3" (separator '/') into exactly nParts numbers 0..vMax[i].
std::vector<int> Parts(const std::string& s, char cSeparator, std::size_t nParts, const char* pszWhat,
                       const std::vector<int>& vMax)
{
    std::vector<std::string> vToken(1);
    for (char c : s)
    {
        if (c == cSeparator)
            vToken.emplace_back();
        else
            vToken.back() += c;
    }
    std::vector<int> v;
    for (std::size_t i = 0; i < vToken.size() && vToken.size() == nParts; ++i)
    {
        const std::string& t = vToken[i];
        int n = 0;
        const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
        if (t.empty() || ec != std::errc() || p != t.data() + t.size() || n < 0 || n > vMax[i])
            break;
        v.push_back(n);
    }
    if (v.size() != nParts)
    {
        std::string sForm;
        for (std::size_t i = 0; i < nParts; ++i)
            sForm += (i ? std::string(1, cSeparator) : std::string()) + "0.." + std::to_string(vMax[i]);
        throw EUsage(std::string(pszWhat) + " '" + s + "' is not of the form " + sForm);
    }
    return v;
}

std::uint16_t PhysAdr(const std::string& s, const char* pszWhat)
{
    const auto v = Parts(s, '.', 3, pszWhat, {15, 15, 255});
    return static_cast<std::uint16_t>((v[0] << 12) | (v[1] << 8) | v[2]);
}

// A text argument as system text: exactly what the user typed, or refused with the first character
// that Windows-1252 cannot write. sWhat says which argument it is.
AnsiString Text(const std::string& sArg, const std::string& sWhat)
{
    AnsiString s;
    std::string sBad;
    if (!TryUtf8ToAnsi(sArg, s, &sBad))
        throw EUsage(sWhat + " holds " + sBad);
    return s;
}

// A name to be stored: Text, one line (no control character) and short enough for the link's field
// of nField bytes that will carry it, its closing zero included.
AnsiString Name(const std::string& sArg, const std::string& sWhat, std::size_t nField)
{
    const AnsiString s = Text(sArg, sWhat);
    for (char c : s.str())
    {
        const auto b = static_cast<unsigned char>(c);
        // Below 0x20, DEL, and the five bytes Windows-1252 leaves to the C1 controls.
        if (b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
        {
            char aHex[8];
            std::snprintf(aHex, sizeof aHex, "0x%02X", b);
            throw EUsage(sWhat + " holds the control character " + aHex + "; a name is one line of text");
        }
    }
    if (static_cast<std::size_t>(s.Length()) >= nField)
        throw EUsage(sWhat + " is " + std::to_string(s.Length()) + " bytes long; the link's field holds at most "
                     + std::to_string(nField - 1));
    return s;
}

AnsiString Option(const RecArgs& a, const char* pszName, const char* pszDefault = "")
{
    auto it = a.mapOption.find(pszName);
    return it == a.mapOption.end() ? AnsiString(pszDefault) : Text(it->second, pszName);
}

AnsiString NameOption(const RecArgs& a, const char* pszName, std::size_t nField)
{
    auto it = a.mapOption.find(pszName);
    return it == a.mapOption.end() ? AnsiString() : Name(it->second, pszName, nField);
}

long long NumberOption(const RecArgs& a, const char* pszName, long long nDefault, long long nMin, long long nMax)
{
    auto it = a.mapOption.find(pszName);
    return it == a.mapOption.end() ? nDefault : Number(it->second, pszName, nMin, nMax);
}

// reconstruct's --path by the mode: 0 an existing folder, into which the program writes the read-out
// (named after the panel's address, <AAAA>.x19) and its communication text; 2 an existing read-out
// file that the program rebuilds the device from. Sent absolute, a folder with its closing '/' (the
// program takes the folder part of what it is given). The modes the request does not know, a
// missing --path and a path of the other kind are refused.
AnsiString RekoPfad(const RecArgs& a, std::int32_t lMode)
{
    if (lMode != 0 && lMode != 2)
        throw EUsage("reconstruct --mode " + std::to_string(lMode)
                     + ": the request knows mode 0 (read the panel out into the folder --path) and mode 2 (rebuild "
                       "the device from the read-out file --path)");
    const bool bOrdner = lMode == 0;
    auto it = a.mapOption.find("--path");
    if (it == a.mapOption.end())
        throw EUsage(bOrdner ? "reconstruct --mode 0 needs --path FOLDER, the folder the read-out is written into"
                             : "reconstruct --mode 2 needs --path FILE, the read-out file to rebuild the device from");
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(it->second), ec).lexically_normal();
    const bool bPasst = !ec && (bOrdner ? std::filesystem::is_directory(p, ec) : std::filesystem::is_regular_file(p, ec));
    if (!bPasst)
        throw EUsage("reconstruct --mode " + std::to_string(lMode) + " --path '" + it->second + "': "
                     + (bOrdner ? "no folder; mode 0 writes the read-out into an existing folder as <address>.x19"
                                : "no file; mode 2 rebuilds the device from an existing read-out file"));
    std::string sPfad = p.string();
    if (bOrdner && !sPfad.ends_with('/'))
        sPfad += '/';
    return Text(sPfad, "--path");
}

// A name on the console: quoted, with '"' and '\' escaped and control bytes as \xNN, so that a
// line of list stays one line and reads back unambiguously.
std::string Quoted(const AnsiString& s)
{
    AnsiString sEscaped;
    for (char c : s.str())
    {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            sEscaped += AnsiString("\\") + AnsiString(c);
        else if (b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
        {
            char aHex[8];
            std::snprintf(aHex, sizeof aHex, "\\x%02X", b);
            sEscaped += aHex;
        }
        else
            sEscaped += c;
    }
    return "\"" + AnsiToUtf8(sEscaped) + "\"";
}

// The work and plug-in folders for the identification: paths of this machine, made absolute, as
// system text. A folder that Windows-1252 cannot carry is refused, never changed.
AnsiString Folder(const RecArgs& a, const char* pszOption, const AnsiString& sDefault)
{
    auto it = a.mapOption.find(pszOption);
    std::error_code ec;
    std::filesystem::path p;
    if (it != a.mapOption.end())
        p = std::filesystem::absolute(std::filesystem::path(it->second), ec).lexically_normal();
    else if (!sDefault.IsEmpty())
        return sDefault;
    else
        p = std::filesystem::current_path(ec);
    if (!std::filesystem::is_directory(p, ec))
        throw ERefused("folder '" + (it != a.mapOption.end() ? it->second : p.string()) + "' does not exist");
    try
    {
        return SystemPath(p.string());
    }
    catch (const EPathNotSystemText& e)
    {
        const std::string sWhat = it != a.mapOption.end() ? std::string(pszOption) : "the current folder";
        const std::string sMsg =
            sWhat + " '" + e.sPath + "' holds " + e.sBad + "; the identification carries folders in Windows-1252";
        if (it != a.mapOption.end())
            throw EUsage(sMsg);
        throw ERefused(sMsg + "; give --work-dir");
    }
}

// The settings; the folders only for the link commands, which carry them in the identification.
// sDatabase keeps its default: the database file is a path of this machine and stays with the
// command line.
RecEts2Einstellungen Settings(const RecArgs& a, bool bLink)
{
    RecEts2Einstellungen s;
    s.sModulName = Option(a, "--module", "317_ID");
    s.dwVersion = static_cast<std::uint32_t>(NumberOption(a, "--version", 1299, 0, 0xFFFFFFFFLL));
    s.sVersion4 = Option(a, "--version4", "1.2.0.101");
    auto Complete = [&s] {
        try
        {
            s.Complete();
        }
        catch (const EEts2Einstellungen& e)
        {
            throw EUsage(e.Message);
        }
    };
    // Module and version first, with a folder that keeps Complete() away from the current one.
    s.sWorkFolder = s.sPluginFolder = "/";
    Complete();
    if (bLink)
    {
        s.sWorkFolder = Folder(a, "--work-dir", AnsiString());
        s.sPluginFolder = Folder(a, "--plugin-dir", s.sWorkFolder);
        Complete();
        s.nBlobWriteRefused = static_cast<std::int32_t>(NumberOption(a, "--refuse-blob-write", 0, 1, 0x7FFFFFFF));
    }
    return s;
}

// --bus knxnetip://HOST[:PORT]: HOST an IPv4 address in dotted form, PORT 1..65535 (default 3671).
std::optional<std::pair<std::string, std::uint16_t>> BusOption(const RecArgs& a)
{
    if (!a.mapOption.count("--bus"))
        return std::nullopt;
    if (a.mapOption.count("--panel"))
        throw EUsage("give --panel or --bus, not both");
    const std::string& s = a.mapOption.at("--bus");
    const std::string sSchema = "knxnetip://";
    if (s.compare(0, sSchema.size(), sSchema) != 0)
        throw EUsage("--bus '" + s + "': expected knxnetip://HOST[:PORT]");
    std::string sHost = s.substr(sSchema.size());
    if (sHost.rfind('[', 0) == 0 || std::count(sHost.begin(), sHost.end(), ':') > 1)
        throw EUsage("--bus '" + s + "': IPv6 is not supported; HOST must be an IPv4 address such as 192.168.1.10");
    std::uint16_t wPort = 3671;
    if (const std::size_t nDoppel = sHost.find(':'); nDoppel != std::string::npos)
    {
        wPort = static_cast<std::uint16_t>(Number(sHost.substr(nDoppel + 1), "--bus port", 1, 65535));
        sHost.erase(nDoppel);
    }
    in_addr adr{};
    if (sHost.empty() || ::inet_pton(AF_INET, sHost.c_str(), &adr) != 1)
        throw EUsage("--bus '" + s + "': HOST must be an IPv4 address such as 192.168.1.10");
    // An address that names no interface is as malformed as no address: the same exit code.
    if (const std::string sFehler = TEts2KnxIpAdresse::Fehler(sHost); !sFehler.empty())
        throw EUsage("--bus '" + s + "': " + sFehler);
    return std::make_pair(sHost, wPort);
}

// The project of the add-... commands: --project, else the first one.
std::int32_t Project(TEts2Datenbank& db, const RecArgs& a)
{
    RecDalFilter f;
    if (a.mapOption.count("--project"))
        f.nId = static_cast<std::int32_t>(NumberOption(a, "--project", 0, 1, 0x7FFFFFFF));
    RecProject rec;
    if (!db.FindProject(f, -1, rec))
        throw ERefused(f.nId == -1 ? std::string("the database holds no project; create one with 'init NAME'")
                                   : "no project with id " + std::to_string(f.nId));
    return rec.nId;
}

template <class Rec, class Find>
std::vector<Rec> All(TEts2Datenbank& db, Find find, const RecDalFilter& f)
{
    std::vector<Rec> v;
    Rec rec;
    for (std::int64_t nAfter = -1; (db.*find)(f, nAfter, rec); nAfter = rec.nId)
        v.push_back(rec);
    return v;
}

// The id of the child with the number below a parent, if there is one.
template <class Rec, class Find>
std::optional<std::int32_t> Child(TEts2Datenbank& db, Find find, std::int32_t nParent, int nNumber)
{
    for (const Rec& rec : All<Rec>(db, find, {-1, {nParent, -1, -1, -1}}))
        if (rec.nNumber == nNumber)
            return rec.nId;
    return std::nullopt;
}

std::optional<std::int32_t> FindArea(TEts2Datenbank& db, std::int32_t nProject, int nArea)
{
    return Child<RecArea>(db, &TEts2Datenbank::FindArea, nProject, nArea);
}

std::optional<std::int32_t> FindLine(TEts2Datenbank& db, std::int32_t nProject, int nArea, int nLine)
{
    const auto nAreaId = FindArea(db, nProject, nArea);
    return nAreaId ? Child<RecLine>(db, &TEts2Datenbank::FindLine, *nAreaId, nLine) : std::nullopt;
}

std::optional<std::int32_t> FindDevice(TEts2Datenbank& db, std::int32_t nProject, const std::vector<int>& v)
{
    const auto nLineId = FindLine(db, nProject, v[0], v[1]);
    return nLineId ? Child<RecDevice>(db, &TEts2Datenbank::FindDevice, *nLineId, v[2]) : std::nullopt;
}

std::optional<std::int32_t> FindGroup(TEts2Datenbank& db, std::int32_t nProject, const std::vector<int>& v)
{
    const auto nMain = Child<RecMainGroup>(db, &TEts2Datenbank::FindMainGroup, nProject, v[0]);
    const auto nMiddle = nMain ? Child<RecMiddleGroup>(db, &TEts2Datenbank::FindMiddleGroup, *nMain, v[1]) : std::nullopt;
    return nMiddle ? Child<RecSubGroup>(db, &TEts2Datenbank::FindSubGroup, *nMiddle, v[2]) : std::nullopt;
}

// One wording on every level: "line 1.2 exists already (id 3)".
void RequireFree(const std::optional<std::int32_t>& nId, const std::string& sWhat, const std::vector<int>& v, char cSep)
{
    if (!nId)
        return;
    std::string sAddress;
    for (std::size_t i = 0; i < v.size(); ++i)
        sAddress += (i ? std::string(1, cSep) : std::string()) + std::to_string(v[i]);
    throw ERefused(sWhat + " " + sAddress + " exists already (id " + std::to_string(*nId) + ")");
}

std::int32_t GetOrCreateArea(TEts2Datenbank& db, std::int32_t nProject, int nArea)
{
    const auto nId = FindArea(db, nProject, nArea);
    return nId ? *nId : db.CreateArea(nProject, nArea, "");
}

std::int32_t GetOrCreateLine(TEts2Datenbank& db, std::int32_t nProject, int nArea, int nLine)
{
    const std::int32_t nAreaId = GetOrCreateArea(db, nProject, nArea);
    const auto nId = Child<RecLine>(db, &TEts2Datenbank::FindLine, nAreaId, nLine);
    return nId ? *nId : db.CreateLine(nAreaId, nLine, "");
}

// What a request that was not kept left in the project, as list marks it while its put-back is
// pending: "the unsaved edit", "the 'import' that was not kept".
std::string NichtBehalten(const RecGeraetSperre& r)
{
    return TEts2GeraeteSperre::Bearbeitung(r) ? std::string("the unsaved edit")
                                              : "the '" + AnsiToUtf8(r.sAnfrage) + "' that was not kept";
}

// A device whose put-back is pending is shown as that puts it back (its objects and blob as before the
// request), marked; a group that request made, marked.
void List(TEts2Datenbank& db, std::ostream& out)
{
    const std::map<std::int32_t, RecGeraetSperre> mapAusstehend = TEts2GeraeteSperre::Ausstehende(db);
    std::map<std::int32_t, const RecGeraetSperre*> mapGruppeVon;
    for (const auto& [nDevice, r] : mapAusstehend)
        for (const std::int32_t nGruppe : r.Stand->NeueGruppen.vUnter)
            mapGruppeVon.emplace(nGruppe, &r);
    for (const RecProject& p : All<RecProject>(db, &TEts2Datenbank::FindProject, {}))
    {
        out << "project " << p.nId << " " << Quoted(p.sName) << "\n";
        for (const RecArea& a : All<RecArea>(db, &TEts2Datenbank::FindArea, {-1, {p.nId, -1, -1, -1}}))
        {
            out << "  area " << a.nNumber << " (id " << a.nId << ") " << Quoted(a.sName) << "\n";
            for (const RecLine& l : All<RecLine>(db, &TEts2Datenbank::FindLine, {-1, {a.nId, -1, -1, -1}}))
            {
                out << "    line " << a.nNumber << "." << l.nNumber << " (id " << l.nId << ") " << Quoted(l.sName)
                    << "\n";
                for (const RecDevice& d : All<RecDevice>(db, &TEts2Datenbank::FindDevice, {-1, {l.nId, -1, -1, -1}}))
                {
                    std::size_t nObjects = 0, nBlob = 0;
                    std::string sMarke;
                    if (const auto it = mapAusstehend.find(d.nId); it != mapAusstehend.end())
                    {
                        nObjects = it->second.Stand->lstObjekte.size();
                        nBlob = it->second.Stand->aBlob.size();
                        sMarke = " (as before " + NichtBehalten(it->second) + ", not put back yet)";
                    }
                    else
                    {
                        std::vector<std::uint8_t> blob;
                        db.ReadBlob(d.nId, blob);
                        nObjects =
                            All<RecDeviceObject>(db, &TEts2Datenbank::FindDeviceObject, {-1, {d.nId, -1, -1, -1}}).size();
                        nBlob = blob.size();
                    }
                    out << "      device " << a.nNumber << "." << l.nNumber << "." << d.nNumber << " (id " << d.nId
                        << ") product " << d.nProductId << " " << Quoted(d.sName) << " " << Quoted(d.sDescription)
                        << ", " << nObjects << " objects, blob " << nBlob << " bytes" << sMarke << "\n";
                }
            }
        }
        for (const RecMainGroup& m : All<RecMainGroup>(db, &TEts2Datenbank::FindMainGroup, {-1, {p.nId, -1, -1, -1}}))
            for (const RecMiddleGroup& mg :
                 All<RecMiddleGroup>(db, &TEts2Datenbank::FindMiddleGroup, {-1, {m.nId, -1, -1, -1}}))
                for (const RecSubGroup& s :
                     All<RecSubGroup>(db, &TEts2Datenbank::FindSubGroup, {-1, {mg.nId, -1, -1, -1}}))
                {
                    const auto it = mapGruppeVon.find(s.nId);
                    out << "  group " << AnsiToUtf8(TEts2Datenbank::GrpAdrText3(s.wGrpAdr)) << " (id " << s.nId << ") "
                        << Quoted(s.sName)
                        << (it == mapGruppeVon.end() ? std::string()
                                                     : " (made by " + NichtBehalten(*it->second) + " of device "
                                                           + std::to_string(it->second->nDeviceId)
                                                           + ", not put back yet)")
                        << "\n";
                }
    }
}

// Why a write to a file failed, in the user's terms.
std::string WriteFailure(const std::string& sFile, int nErrno)
{
    const std::filesystem::path folder = std::filesystem::path(sFile).parent_path();
    switch (nErrno)
    {
    case ENOENT:
    case ENOTDIR:
        return "the folder '" + (folder.empty() ? std::string(".") : folder.string()) + "' does not exist";
    case EISDIR:
        return "it is a folder";
    case EACCES:
    case EPERM:
    case EROFS:
        return "no permission to write it";
    default:
        return std::strerror(nErrno);
    }
}

// Associates a device's object (by its number) with a group address of the device's project. A
// device that a program has open (another stand-in's request holds its lock) is refused: its request
// may put the device back and so take the association away after it was reported made. The device
// is locked for the change, as a request locks it (a gone holder's lock is taken over, its device put
// back first).
void LinkObject(TEts2Datenbank& db, const RecArgs& a, const std::vector<int>& vGruppe, std::ostream& out,
                std::ostream& err, const TEts2GeraeteSperre::TFnZurueck& fnZurueck)
{
    const auto nDevice = static_cast<std::int32_t>(Number(a.vPositional[0], "device id", 1, 0x7FFFFFFF));
    const auto nNummer = static_cast<int>(Number(a.vPositional[1], "object number", 0, 0x7FFFFFFF));
    RecDevice d;
    if (!db.FindDevice(RecDalFilter{nDevice, {-1, -1, -1, -1}}, -1, d))
        throw ERefused("no device with id " + std::to_string(nDevice));
    const TEts2GeraeteSperre Sperre(db, {nDevice}, AnsiString(), "link-object", err, fnZurueck);
    std::optional<std::int32_t> nObjekt;
    for (const RecDeviceObject& o : All<RecDeviceObject>(db, &TEts2Datenbank::FindDeviceObject, {-1, {nDevice, -1, -1, -1}}))
        if (o.nNumber == nNummer)
            nObjekt = o.nId;
    if (!nObjekt)
        throw ERefused("device " + std::to_string(nDevice) + " has no object number " + std::to_string(nNummer));
    const auto nGruppe = FindGroup(db, d.nProjectId, vGruppe);
    const std::string sGruppe =
        std::to_string(vGruppe[0]) + "/" + std::to_string(vGruppe[1]) + "/" + std::to_string(vGruppe[2]);
    if (!nGruppe)
        throw ERefused("the device's project has no group address " + sGruppe);
    const int n = db.LinkObjectToSubGroup(*nObjekt, *nGruppe, a.setFlag.count("--send") ? 1 : 0);
    if (n == -2)
        throw ERefused("group address " + sGruppe + " carries objects of another size");
    if (n != 1)
        throw ERefused("object " + std::to_string(nNummer) + " of device " + std::to_string(nDevice) + " (object id " +
                       std::to_string(*nObjekt) + ") could not be associated with " + sGruppe);
    // As the user typed it, the database's ids beside.
    out << "linked object " << nNummer << " of device " << nDevice << " (object id " << *nObjekt << ") to group "
        << sGruppe << " (group id " << *nGruppe << ")\n";
}

// Why sFile must not be written: "" when it may. The project database and its side files (by any
// name that reaches them, links too), and any other file this process holds open, would be
// overwritten under the database's feet.
std::string HeldFile(const std::string& sFile, const std::string& sDb)
{
    struct stat stZiel{};
    if (::stat(sFile.c_str(), &stZiel) == 0)
    {
        for (const char* pszSeite : {"", "-wal", "-shm", "-journal"})
        {
            struct stat st{};
            if (::stat((sDb + pszSeite).c_str(), &st) == 0 && st.st_dev == stZiel.st_dev && st.st_ino == stZiel.st_ino)
                return *pszSeite ? "it is a side file of the project database" : "it is the project database";
        }
        // The standard streams are the user's: --out /dev/stdout writes where the output goes.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd", ec))
        {
            const std::string sFd = e.path().filename().string();
            struct stat st{};
            if (sFd != "0" && sFd != "1" && sFd != "2" && ::stat(e.path().c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                st.st_dev == stZiel.st_dev && st.st_ino == stZiel.st_ino)
                return "it is a file the stand-in holds open";
        }
        return std::string();
    }
    // A side file that does not exist yet: SQLite would take what was written there as its own.
    std::error_code ec;
    const auto Absolut = [&ec](const std::string& s) { return std::filesystem::absolute(s, ec).lexically_normal(); };
    for (const char* pszSeite : {"-wal", "-shm", "-journal"})
        if (Absolut(sFile) == Absolut(sDb + pszSeite))
            return "it is a side file of the project database";
    return std::string();
}

// A device whose put-back is pending gives its blob as before the request (as list shows it).
int Blob(TEts2Datenbank& db, const RecArgs& a, std::int32_t nDevice, std::ostream& out)
{
    std::vector<std::uint8_t> data;
    if (!db.ReadBlob(nDevice, data))
        throw ERefused("no device with id " + std::to_string(nDevice));
    const std::map<std::int32_t, RecGeraetSperre> mapAusstehend = TEts2GeraeteSperre::Ausstehende(db);
    if (const auto it = mapAusstehend.find(nDevice); it != mapAusstehend.end())
        data = it->second.Stand->aBlob;
    if (a.mapOption.count("--out"))
    {
        const std::string& sFile = a.mapOption.at("--out");
        if (const std::string sWhy = HeldFile(sFile, db.GetPath()); !sWhy.empty())
            throw ERefused("cannot write '" + sFile + "': " + sWhy);
        // The user's own name, taken as given: a link there is followed.
        const int fd = ::open(sFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        int nErrno = fd < 0 ? errno : 0;
        for (std::size_t nDone = 0; fd >= 0 && nErrno == 0 && nDone < data.size();)
        {
            const ssize_t n = ::write(fd, data.data() + nDone, data.size() - nDone);
            if (n < 0 && errno != EINTR)
                nErrno = errno;
            else if (n > 0)
                nDone += static_cast<std::size_t>(n);
        }
        if (fd >= 0 && ::close(fd) != 0 && nErrno == 0)
            nErrno = errno;
        if (nErrno != 0)
            throw ERefused("cannot write '" + sFile + "': " + WriteFailure(sFile, nErrno));
        return TEts2Kommandozeile::nExitOk;
    }
    out << AnsiToUtf8(AnsiString(std::string(data.begin(), data.end())));
    return TEts2Kommandozeile::nExitOk;
}

// The pumps below wake as soon as a message comes (a call of the program waits for this thread),
// at the latest after 10 ms to look at their condition again.
void Pump(DWORD dwMs)
{
    const std::uint64_t nStart = GetTickCount64();
    do
    {
        ProcessMessages();
        WaitMessageFor(10);
    } while (GetTickCount64() - nStart < dwMs);
}

int Serve(TEts2Server& server, std::ostream& out)
{
    out << "ready " << server.GetSocketPath() << std::endl;
    while (!TEts2StopSignale::Gestoppt())
    {
        ProcessMessages();
        WaitMessageFor(10);
    }
    server.SendStop();
    Pump(100);
    return TEts2Kommandozeile::nExitOk;
}

// pDb null: only the arguments are checked (download's addresses are not looked up).
RecEts2Anfrage BuildRequest(TEts2Datenbank* pDb, const RecArgs& a)
{
    if (a.vPositional.empty())
        throw EUsage("'send' needs a request: create, delete, edit, edit-object, link, unlink, import, export, copy, "
                     "download, reconstruct, print, stop");
    const std::string& sKind = a.vPositional[0];
    RecArgs rest = a;
    rest.sCommand = "send " + sKind;
    rest.vPositional.erase(rest.vPositional.begin());
    const std::set<std::string> setSend = {"--socket", "--program", "--timeout-ms", "--connect-timeout-ms", "--panel",
                                           "--bus", "--refuse-blob-write"};
    auto With = [&](std::set<std::string> s) {
        s.insert(setSend.begin(), setSend.end());
        return s;
    };
    RecEts2Anfrage r;
    auto DeviceId = [&](std::size_t i) {
        const auto nId = static_cast<std::int32_t>(Number(rest.vPositional[i], "device id", 0, 0x7FFFFFFF));
        r.vDevices.push_back(nId);
        return nId;
    };
    if (sKind == "create")
    {
        Expect(rest, 1, 1, With({"--mode", "--text"}));
        P::BLOCK_CDI_CREATEDEVICE b;
        b.lDeviceId = DeviceId(0);
        b.lMode = static_cast<std::int32_t>(NumberOption(rest, "--mode", 0, -0x80000000LL, 0x7FFFFFFF));
        b.sText = Option(rest, "--text");
        r.nFkt = P::FKT_CdiCreateDevice;
        r.block = b.Encode();
        r.bEinheit = true;
    }
    else if (sKind == "delete" || sKind == "edit")
    {
        Expect(rest, 1, 1, With({}));
        P::BLOCK_CDI_DEVICE b;
        b.lDeviceId = DeviceId(0);
        const bool bDelete = sKind == "delete";
        r.nFkt = bDelete ? P::FKT_CdiDeleteDevice : P::FKT_CdiEditParameters;
        r.block = b.Encode(bDelete ? P::BLOCK_CDI_DELETEDEVICE_SIZE : P::BLOCK_CDI_EDITPARAMETERS_SIZE);
        r.bEinheit = r.bBearbeitung = !bDelete;
    }
    else if (sKind == "edit-object")
    {
        // The object's device is edited as a whole, as with "edit". An object the project does not
        // hold is refused as a missing device is: the program would find nothing to edit.
        Expect(rest, 1, 1, With({}));
        P::BLOCK_CDI_WORD_ID b;
        b.lId = static_cast<std::int32_t>(Number(rest.vPositional[0], "device-object id", 0, 0x7FFFFFFF));
        r.nFkt = P::FKT_CdiEditObject;
        r.block = b.Encode();
        RecDeviceObject o;
        if (pDb && !pDb->FindDeviceObject(RecDalFilter{b.lId, {-1, -1, -1, -1}}, -1, o))
            throw ERefused("no device object with id " + std::to_string(b.lId));
        if (pDb)
            r.vDevices.push_back(o.nDeviceId);
        r.bEinheit = r.bBearbeitung = true;
    }
    else if (sKind == "link" || sKind == "unlink")
    {
        // Unlink: the program brings the device's blob in step with the association: answered other
        // than 1, what it wrote is taken back. Link: the program changes nothing of the device and
        // answers 0, so there is nothing to keep or to put back.
        Expect(rest, 2, 2, With({}));
        P::BLOCK_CDI_LINK b;
        b.lDeviceId = DeviceId(0);
        b.lSubGroupId = static_cast<std::int32_t>(Number(rest.vPositional[1], "group id", 0, 0x7FFFFFFF));
        r.nFkt = sKind == "link" ? P::FKT_CdiLinkObjToSubGroup : P::FKT_CdiUnlinkObjFromSubGroup;
        r.block = b.Encode();
        r.bEinheit = sKind == "unlink";
    }
    else if (sKind == "import" || sKind == "export")
    {
        Expect(rest, 1, 1, With(sKind == "import" ? std::set<std::string>{"--unpack", "--former-id"} : std::set<std::string>{}));
        if (rest.mapOption.count("--unpack") != rest.mapOption.count("--former-id"))
            throw EUsage("'send import' takes --unpack FILE and --former-id N together");
        NumberOption(rest, "--former-id", 1, 1, 0x7FFFFFFF);
        P::BLOCK_CDI_WORD_ID b;
        b.lId = DeviceId(0);
        r.nFkt = sKind == "import" ? P::FKT_CdiImportDevice : P::FKT_CdiExportDevice;
        r.block = b.Encode();
        r.bEinheit = sKind == "import";
    }
    else if (sKind == "copy")
    {
        Expect(rest, 2, 2, With({"--flag"}));
        P::BLOCK_CDI_COPYDEVICE b;
        b.lNewDeviceId = DeviceId(0);
        b.lSourceDeviceId = DeviceId(1);
        // The program would empty the device before reading it.
        if (b.lNewDeviceId == b.lSourceDeviceId)
            throw EUsage("'send copy' copies a device onto another one; device " + std::to_string(b.lNewDeviceId)
                         + " cannot be copied onto itself");
        b.wFlag = rest.setFlag.count("--flag") ? 1 : 0;
        r.nFkt = P::FKT_CdiCopyDevice;
        r.block = b.Encode();
        r.bEinheit = true;
    }
    else if (sKind == "download")
    {
        Expect(rest, 1, 1, With({"--mode", "--new-address", "--old-address"}));
        P::BLOCK_CDI_DOWNLOAD2 b;
        b.lDeviceId = DeviceId(0);
        b.wMode = static_cast<WORD>(NumberOption(rest, "--mode", 2, 0, 0xFFFF));
        if (b.wMode & ~7)
            throw EUsage("download --mode " + std::to_string(b.wMode)
                         + ": the request knows the bits 1 (program the physical address), 2 (read out, compile, "
                           "download) and 4 (as 2, without ever 1), so modes 0..7");
        if (pDb && (!rest.mapOption.count("--new-address") || !rest.mapOption.count("--old-address")))
        {
            RecDevice d;
            if (!pDb->FindDevice(RecDalFilter{b.lDeviceId, {-1, -1, -1, -1}}, -1, d))
                throw ERefused("no device with id " + std::to_string(b.lDeviceId)
                               + "; give --new-address and --old-address");
            b.wNewPhysAddr = b.wOldPhysAddr = d.wPhysAdr;
        }
        if (rest.mapOption.count("--new-address"))
            b.wNewPhysAddr = PhysAdr(rest.mapOption.at("--new-address"), "--new-address");
        if (rest.mapOption.count("--old-address"))
            b.wOldPhysAddr = PhysAdr(rest.mapOption.at("--old-address"), "--old-address");
        // With both addresses given, download may name a device the database does not know.
        if (rest.mapOption.count("--new-address") && rest.mapOption.count("--old-address"))
            r.vDevices.clear();
        r.nFkt = P::FKT_CdiDoDownload2;
        r.block = b.Encode();
    }
    else if (sKind == "reconstruct")
    {
        Expect(rest, 1, 1, With({"--mode", "--path"}));
        P::BLOCK_CDI_DORECONSTRUCT b;
        b.lDeviceId = DeviceId(0);
        b.lMode = static_cast<std::int32_t>(NumberOption(rest, "--mode", 0, -0x80000000LL, 0x7FFFFFFF));
        b.sPath = RekoPfad(rest, b.lMode);
        if (static_cast<std::size_t>(b.sPath.Length()) >= P::BLOCK_CDI_DORECONSTRUCT::kPathSize)
            throw EUsage("--path is longer than 259 bytes");
        r.nFkt = P::FKT_CdiDoReconstruct;
        r.block = b.Encode();
        // Mode 2 rebuilds the device (its parameters, objects and blob) from the read-out; mode 0
        // only reads the panel out into files.
        r.bEinheit = b.lMode != 0;
    }
    else if (sKind == "print")
    {
        Expect(rest, 1, 1, With({}));
        P::BLOCK_CDI_WORD_ID b;
        b.lId = DeviceId(0);
        r.nFkt = P::FKT_CdiDoPrint;
        r.block = b.Encode();
    }
    else if (sKind == "stop")
        Expect(rest, 0, 0, With({}));
    else
        throw EUsage("unknown request '" + sKind + "'");
    return r;
}

// send's options besides the request; a malformed one is refused (EUsage) before anything is done.
RecEts2SendOptionen SendOptionen(const RecArgs& a)
{
    if (!a.mapOption.count("--program"))
        throw EUsage("'send' needs --program FILE");
    RecEts2SendOptionen optionen;
    optionen.sAnfrage = a.vPositional.front();
    optionen.sProgramm = a.mapOption.at("--program");
    if (a.mapOption.count("--unpack"))
        optionen.sEntpacken = a.mapOption.at("--unpack");
    optionen.nFormer = static_cast<std::int32_t>(NumberOption(a, "--former-id", 1, 1, 0x7FFFFFFF));
    optionen.dwAntwortMs = static_cast<DWORD>(NumberOption(a, "--timeout-ms", 120000, 1, 0x7FFFFFFF));
    optionen.dwVerbindenMs = static_cast<DWORD>(NumberOption(a, "--connect-timeout-ms", 30000, 1, 0x7FFFFFFF));
    return optionen;
}

// send: the request checked, its devices locked and its target's state kept, the program started
// and asked, then stopped; leaving, the target is put back unless the answer was kept (TEts2Sendung).
int Send(TEts2Datenbank& db, const RecEts2Einstellungen& settings, TEts2Server& server, TEts2BusSchalter& bus,
         const RecArgs& a, std::ostream& out, std::ostream& err)
{
    TEts2Sendung Sendung(db, settings, server, bus, BuildRequest(&db, a), SendOptionen(a), out, err);
    Sendung.Pruefen();
    Sendung.Sperren();
    if (const std::optional<int> nRc = Sendung.Starten())
        return *nRc;
    if (const std::optional<int> nRc = Sendung.Fragen())
        return *nRc;
    return Sendung.Beenden();
}

// Every command but init needs a project database with content at sDb; it never makes one.
void RequireDatabase(const std::string& sDb, const RecArgs& a)
{
    const std::string sInit =
        "make one with 'kav-ets2 " + (a.mapOption.count("--db") ? "--db " + sDb + " " : std::string()) + "init NAME'";
    struct stat st{};
    if (::stat(sDb.c_str(), &st) != 0)
    {
        if (errno == ENOENT || errno == ENOTDIR)
            throw ERefused("there is no project database '" + sDb + "'; " + sInit);
        throw ERefused("cannot open project database '" + sDb + "': " + std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode))
        throw ERefused("'" + sDb + "' is a folder, no project database");
    if (S_ISREG(st.st_mode) && st.st_size == 0)
        throw ERefused("'" + sDb + "' is empty, no project database; " + sInit);
}

// A command that changes the project database needs to write its file and, for the database's
// journal, its folder. "" when both can be written, else which of them cannot.
std::string ReadOnlyPart(const std::string& sDb)
{
    auto ReadOnly = [](const std::string& sPath) {
        return ::access(sPath.c_str(), W_OK) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS);
    };
    const std::filesystem::path folder = std::filesystem::path(sDb).parent_path();
    std::error_code ec;
    const std::string sFolder = folder.empty() ? std::filesystem::current_path(ec).string() : folder.string();
    if (ReadOnly(sFolder))
        return "the project folder '" + sFolder + "'";
    if (ReadOnly(sDb))
        return "the project database '" + sDb + "'";
    return std::string();
}

// A message of the project database as the console shows it: with the file as it was typed (the
// database's messages carry it as system text).
std::string DatenbankText(const EEts2Datenbank& e, const std::string& sDb)
{
    std::string sMsg = e.what();
    const std::string sShown = "'" + AnsiToUtf8(Utf8ToAnsi(sDb)) + "'";
    if (const std::size_t nPos = sMsg.find(sShown); nPos != std::string::npos)
        sMsg.replace(nPos, sShown.size(), "'" + sDb + "'");
    return sMsg;
}

// Opens the project database. A database for a command that writes is checked for damaged pages
// first: it would take the write without a word and fail later ("malformed", in the middle of a
// request).
std::unique_ptr<TEts2Datenbank> Open(const std::string& sDb, TEts2Datenbank::TEnumOpen eOpen, bool bSchreibt)
{
    try
    {
        return std::make_unique<TEts2Datenbank>(TNativePath(sDb), eOpen, bSchreibt);
    }
    catch (const EEts2Datenbank& e)
    {
        throw ERefused(DatenbankText(e, sDb));
    }
}

// Refuses a command that would change a database that cannot be written, naming what is read-only,
// after each device whose put-back is pending (its stand-in killed in the middle of a request that
// is one unit, an edit say), as list names them: the device stays as that request left it until the
// project can be written.
void RequireWritable(const std::string& sDb, const std::string& sCommand, std::ostream& err)
{
    const std::string sPart = ReadOnlyPart(sDb);
    if (sPart.empty())
        return;
    try
    {
        const auto pDb = Open(sDb, TEts2Datenbank::TEnumOpen::ReadOnly, false);
        TEts2GeraeteSperre::MeldeAusstehende(*pDb, err, sPart + " is read-only");
    }
    catch (const std::exception&)
    {
        // A database that cannot even be read has nothing pending to name; the refusal stands.
    }
    throw ERefused(sPart + " is read-only; '" + sCommand + "' changes the project database (list and blob only read it)");
}

// Opens the project database for list and blob, which only read it: one that cannot be written
// read-only; one that can is opened as every command opens it (which leaves no side file of SQLite's
// behind), and where that finds no room (a full disk) it is read as it is. sNichtSchreibbar says why
// it cannot be written ("" when it can).
std::unique_ptr<TEts2Datenbank> OpenZumLesen(const std::string& sDb, std::string& sNichtSchreibbar)
{
    sNichtSchreibbar = ReadOnlyPart(sDb);
    if (!sNichtSchreibbar.empty())
    {
        sNichtSchreibbar += " is read-only";
        return Open(sDb, TEts2Datenbank::TEnumOpen::ReadOnly, false);
    }
    try
    {
        return std::make_unique<TEts2Datenbank>(TNativePath(sDb), TEts2Datenbank::TEnumOpen::Existing, false);
    }
    catch (const EEts2NichtSchreibbar& e)
    {
        sNichtSchreibbar = DatenbankText(e, sDb);
    }
    catch (const EEts2Datenbank& e)
    {
        throw ERefused(DatenbankText(e, sDb));
    }
    return Open(sDb, TEts2Datenbank::TEnumOpen::Inspect, false);
}

int RunCommand(const RecArgs& a, std::ostream& out, std::ostream& err)
{
    const std::string& c = a.sCommand;
    static const std::set<std::string> setCommands = {"init", "add-area", "add-line", "add-device", "add-group",
                                                      "link-object", "list", "blob", "serve", "send"};
    if (!setCommands.count(c))
        throw EUsage("unknown command '" + c + "'");
    if (c == "init")
        Expect(a, 1, 1, {});
    else if (c == "add-area" || c == "add-line" || c == "add-group")
        Expect(a, 1, 2, {"--project"});
    else if (c == "add-device")
        Expect(a, 1, 1, {"--project", "--name", "--description", "--product"});
    else if (c == "link-object")
        Expect(a, 3, 3, {"--send"});
    else if (c == "list")
        Expect(a, 0, 0, {});
    else if (c == "blob")
    {
        Expect(a, 1, 1, {"--out"});
        if (a.mapOption.count("--out") && a.mapOption.at("--out").empty())
            throw EUsage("--out needs a file name");
    }
    else if (c == "serve")
        Expect(a, 0, 0, {"--socket", "--panel", "--bus", "--refuse-blob-write"});

    // Arguments are checked before the database is touched.
    std::vector<int> vAddress;
    if (c == "add-area")
        vAddress = {static_cast<int>(Number(a.vPositional[0], "area", 0, 15))};
    else if (c == "add-line")
        vAddress = Parts(a.vPositional[0], '.', 2, "line", {15, 15});
    else if (c == "add-device")
        vAddress = Parts(a.vPositional[0], '.', 3, "device address", {15, 15, 255});
    else if (c == "add-group")
    {
        vAddress = Parts(a.vPositional[0], '/', 3, "group address", {15, 7, 255});
        if (vAddress == std::vector<int>{0, 0, 0})
            throw EUsage("group address 0/0/0 is not allowed");
    }
    const std::int32_t nProduct =
        c == "add-device" ? static_cast<std::int32_t>(NumberOption(a, "--product", 0, 0, 0x7FFFFFFF)) : 0;
    if (c == "link-object")
    {
        vAddress = Parts(a.vPositional[2], '/', 3, "group address", {15, 7, 255});
        Number(a.vPositional[0], "device id", 1, 0x7FFFFFFF);
        Number(a.vPositional[1], "object number", 0, 0x7FFFFFFF);
    }
    const std::int32_t nBlobDevice =
        c == "blob" ? static_cast<std::int32_t>(Number(a.vPositional[0], "device id", 1, 0x7FFFFFFF)) : 0;
    if (c == "send")
    {
        BuildRequest(nullptr, a);
        SendOptionen(a);
    }
    std::size_t nNameField = 0;
    if (c == "init")
        nNameField = nProjectNameField;
    else if (c == "add-area" || c == "add-line")
        nNameField = nAreaNameField;
    else if (c == "add-group")
        nNameField = nGroupNameField;
    const std::size_t nNameArg = c == "init" ? 0 : 1;
    const AnsiString sName =
        nNameField && a.vPositional.size() > nNameArg
            ? Name(a.vPositional[nNameArg], "the name (argument " + std::to_string(nNameArg + 1) + " of '" + c + "')",
                   nNameField)
            : AnsiString();
    const AnsiString sDeviceName = NameOption(a, "--name", nDeviceNameField);
    const AnsiString sDescription = NameOption(a, "--description", nDescriptionField);

    const bool bLink = c == "serve" || c == "send";
    const RecEts2Einstellungen settings = Settings(a, bLink);
    const std::optional<std::pair<std::string, std::uint16_t>> bus = BusOption(a);
    // The database file is a path of this machine: it reaches the system as the user gave it.
    const std::string sDb = a.mapOption.count("--db") ? a.mapOption.at("--db") : std::string("ets2.db");
    if (sDb.empty())
        throw EUsage("--db names no file");

    const bool bReadOnly = c == "list" || c == "blob";
    TEts2Sendung::RaeumeVerwaisteLaufzeitordnerWeg();
    if (c == "init")
    {
        struct stat st{};
        if (::stat(sDb.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            RequireWritable(sDb, c, err);
        const std::string sWhy = TEts2SqlVerbindung::WhyNotOpen(TNativePath(sDb), true);
        if (!sWhy.empty())
            throw ERefused("cannot create project database '" + sDb + "': " + sWhy);
        const auto pDb = Open(sDb, TEts2Datenbank::TEnumOpen::CreateOrOpen, true);
        const std::int32_t nId = pDb->CreateProject(sName);
        out << "project " << nId << "\n";
        return TEts2Kommandozeile::nExitOk;
    }
    RequireDatabase(sDb, a);
    if (!bReadOnly)
        RequireWritable(sDb, c, err);
    std::string sNichtSchreibbar;
    const auto pDb = bReadOnly ? OpenZumLesen(sDb, sNichtSchreibbar) : Open(sDb, TEts2Datenbank::TEnumOpen::Existing, true);
    TEts2Datenbank& db = *pDb;
    // What a stand-in that died in the middle of a request that is one unit (an edit, a create, copy,
    // import or reconstruction) left half done is put back; where nothing can be written, each such
    // device is named as not put back yet.
    const TEts2GeraeteSperre::TFnZurueck SageZurueck = [&err](const RecGeraetSperre& r) { TEts2Sendung::SageOffenNachVerwaist(err, r); };
    if (sNichtSchreibbar.empty())
        TEts2GeraeteSperre::Aufraeumen(db, err, SageZurueck);
    else
        TEts2GeraeteSperre::MeldeAusstehende(db, err, sNichtSchreibbar);

    if (c == "add-area")
    {
        const std::int32_t nProject = Project(db, a);
        RequireFree(FindArea(db, nProject, vAddress[0]), "area", vAddress, '.');
        const std::int32_t nId = db.CreateArea(nProject, vAddress[0], sName);
        out << "area " << nId << "\n";
    }
    else if (c == "add-line")
    {
        const std::int32_t nProject = Project(db, a);
        RequireFree(FindLine(db, nProject, vAddress[0], vAddress[1]), "line", vAddress, '.');
        const std::int32_t nArea = GetOrCreateArea(db, nProject, vAddress[0]);
        const std::int32_t nId = db.CreateLine(nArea, vAddress[1], sName);
        out << "line " << nId << "\n";
    }
    else if (c == "add-device")
    {
        const std::int32_t nProject = Project(db, a);
        RequireFree(FindDevice(db, nProject, vAddress), "device", vAddress, '.');
        const std::int32_t nLine = GetOrCreateLine(db, nProject, vAddress[0], vAddress[1]);
        // The panel's product description comes with its first device: the device gets its
        // parameters, and the objects the program makes through them.
        RecParameter rec;
        if (nProduct == ncPanelProduktId && !db.FindParameter(RecDalFilter{-1, {nProduct, -1, -1, -1}}, -1, rec))
            AddPanelProdukt(db, nProduct);
        const std::int32_t nId = db.CreateDevice(nLine, vAddress[2], nProduct, sDeviceName, sDescription);
        out << "device " << nId << "\n";
    }
    else if (c == "add-group")
    {
        const std::int32_t nProject = Project(db, a);
        RequireFree(FindGroup(db, nProject, vAddress), "group address", vAddress, '/');
        const std::int32_t nId = db.GetOrCreateGroupAddress(nProject, vAddress[0], vAddress[1], vAddress[2], sName);
        out << "group " << nId << "\n";
    }
    else if (c == "link-object")
        LinkObject(db, a, vAddress, out, err, SageZurueck);
    else if (c == "list")
        List(db, out);
    else if (c == "blob")
        return Blob(db, a, nBlobDevice, out);
    else
    {
        if (settings.nBlobWriteRefused != 0)
        {
            RecDevice d;
            if (!db.FindDevice(RecDalFilter{settings.nBlobWriteRefused, {-1, -1, -1, -1}}, -1, d))
                throw ERefused("--refuse-blob-write: no device with id " + std::to_string(settings.nBlobWriteRefused));
        }
        TEts2StopSignale signals;
        TEts2Fortschritt meter;
        std::unique_ptr<TEts2BusInterface> pBus;
        if (bus)
        {
            if (!PanelAnschluss().fnKnxIpBus)
                throw EUsage("--bus: this program has no KNXnet/IP bus access");
            pBus = PanelAnschluss().fnKnxIpBus(bus->first, bus->second, AnsiToUtf8(settings.sModulName),
                                               [&err](const AnsiString& s) { err << "kav-ets2: " << AnsiToUtf8(s) << std::endl; });
        }
        else if (a.mapOption.count("--panel"))
        {
            if (!PanelAnschluss().fnBus)
                throw EUsage("--panel: this program has no simulated panel");
            pBus = PanelAnschluss().fnBus(TNativePath(a.mapOption.at("--panel")), AnsiToUtf8(settings.sModulName),
                                          [&err](const AnsiString& s) { err << "kav-ets2: " << AnsiToUtf8(s) << std::endl; });
        }
        else
            pBus = std::make_unique<TEts2BusOhneVerbindung>();
        TEts2BusSchalter schalter(*pBus);
        TEts2Server server(db, settings, meter, schalter);
        if (a.setFlag.count("--verbose"))
        {
            server.SetLogSink([&err](const AnsiString& s) { err << "kav-ets2: " << AnsiToUtf8(s) << std::endl; });
            meter.SetTraceSink([&err](const AnsiString& s) { err << "kav-ets2: meter " << AnsiToUtf8(s) << std::endl; });
        }
        // A stand-in that was killed could not remove its socket: the next one does.
        if (!a.mapOption.count("--socket"))
            TEts2Server::RemoveStaleSockets(TNativePath(TEts2Server::DefaultSocketFolder()));
        const std::string sSocket =
            a.mapOption.count("--socket") ? a.mapOption.at("--socket") : TEts2Server::DefaultSocketPath();
        if (c == "serve")
        {
            server.Listen(TNativePath(sSocket));
            return Serve(server, out);
        }
        server.Listen(TNativePath(sSocket));
        return Send(db, settings, server, schalter, a, out, err);
    }
    return TEts2Kommandozeile::nExitOk;
}

} // namespace

bool TEts2Kommandozeile::NichtGeschlossen(const TNativePath& sIniFile, std::int32_t nDevice)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sIniFile, ec))
        return false;
    const std::string sListe = GetPrivateProfileString("Options", "NotClosed", "", sIniFile).str();
    for (std::size_t nPos = 0; nPos <= sListe.size();)
    {
        const std::size_t nKomma = std::min(sListe.find(',', nPos), sListe.size());
        std::string sEintrag = sListe.substr(nPos, nKomma - nPos);
        std::erase(sEintrag, ' ');
        if (sEintrag == std::to_string(nDevice))
            return true;
        nPos = nKomma + 1;
    }
    return false;
}

const char* TEts2Kommandozeile::Usage()
{
    return pszUsage;
}

void TEts2Kommandozeile::SetPanelAnschluss(RecEts2PanelAnschluss anschluss)
{
    PanelAnschluss() = std::move(anschluss);
}

int TEts2Kommandozeile::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    try
    {
        // The global options go before every command, panel's too (which has no use for them).
        std::size_t nKommando = 0;
        while (nKommando < args.size() && setGlobalOptions.count(args[nKommando]))
            nKommando += setFlagOptions.count(args[nKommando]) ? 1 : 2;
        if (nKommando < args.size() && args[nKommando] == "panel" && PanelAnschluss().fnKommando)
            return PanelAnschluss().fnKommando(std::vector<std::string>(args.begin() + nKommando + 1, args.end()), out,
                                               err);
        // --help (or -h) wherever it stands, though not as the value of an option (a name "--help"),
        // and the command "help" (after options too): the usage, before anything is checked or touched.
        bool bHilfe = false;
        bool bKommando = false;
        for (std::size_t i = 0; i < args.size() && !bHilfe; ++i)
        {
            const std::string& s = args[i];
            if (s == "--help" || s == "-h")
                bHilfe = true;
            else if (setValueOptions.count(s))
                ++i;
            else if (!bKommando && !(s.size() > 2 && s.compare(0, 2, "--") == 0))
            {
                bKommando = true;
                bHilfe = s == "help";
            }
        }
        if (bHilfe)
        {
            out << pszUsage;
            if (PanelAnschluss().fnKommando)
                out << "\n" << PanelAnschluss().pszUsage;
            return nExitOk;
        }
        return RunCommand(Parse(args), out, err);
    }
    catch (const EUsage& e)
    {
        err << "kav-ets2: " << e.what() << "\nsee kav-ets2 --help\n";
        return nExitUsage;
    }
    catch (const std::exception& e)
    {
        err << "kav-ets2: " << e.what() << "\n";
        return nExitFailed;
    }
}

} // namespace Ets2
