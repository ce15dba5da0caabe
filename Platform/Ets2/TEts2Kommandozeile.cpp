/*
 * Runs the kav-ets2 command line, from the raw arguments to an exit code. Run passes them through
 * Parse to RunCommand, which checks the command, its options and its numbers before it opens the
 * project database. The database commands then print their result and end, while serve and send
 * put a server on the database and keep calling ProcessMessages so that the link is served. Errors
 * travel as exceptions up to Run, where EUsage means a wrong call and other exceptions a failed
 * one. Text comes in as UTF-8, is held as AnsiString and goes out as UTF-8 again.
 */
#include "TEts2Kommandozeile.h"

#include "CrossProcessConnection.h"
#include "EEts2Fehler.h"
#include "Ets2Protocol.h"
#include "Messages.h"
#include "Process.h"
#include "RecEts2Einstellungen.h"
#include "TClock.h"
#include "TEts2BusInterface.h"
#include "TEts2Datenbank.h"
#include "TEts2Fortschritt.h"
#include "TEts2Server.h"

#include <atomic>
#include <charconv>
#include <filesystem>
#include <csignal>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>

namespace Ets2
{

namespace P = EtsBridge;

namespace
{

// Printed for help and after each usage error. The ranges and defaults named here are written a
// second time in the code, in Settings, Send, BuildRequest and RunCommand, so a change has to be
// made in both places.
const char* const pszUsage = R"(usage: kav-ets2 [options] <command> [arguments]

Project database (file ets2.db in the current folder unless --db names one):
  init NAME                      create a project
  add-area A [NAME]              create area A (0..15)
  add-line A.L [NAME]            create line L (0..15) in area A (made when missing)
  add-device A.L.D               create device D (0..255) on line A.L (area and line made when
                                 missing); --name, --description, --product
  add-group M/I/S [NAME]         create the group address M/I/S (0..15/0..7/0..255)
  list                           show projects, areas, lines, devices and group addresses
  blob DEVICE-ID                 show a device's blob (--out FILE writes its exact bytes)

Link:
  serve                          serve the link on the socket until SIGINT/SIGTERM; prints
                                 "ready <socket>" once listening
  send REQUEST [arguments]       start --program with the module name as its only argument and the
                                 socket in KAV_ETS2_SOCKET, send one request, print "result N",
                                 then stop the program. REQUEST is one of
                                   create DEVICE-ID [--mode N] [--text T]
                                   delete DEVICE-ID
                                   edit DEVICE-ID
                                   import DEVICE-ID
                                   export DEVICE-ID          (also prints "file NAME" lines)
                                   copy NEW-DEVICE-ID SOURCE-DEVICE-ID [--flag]
                                   download DEVICE-ID [--mode N] [--new-address A.L.D]
                                                      [--old-address A.L.D]
                                   reconstruct DEVICE-ID [--mode N] [--path P]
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
  --program FILE         program that send starts
  --timeout-ms N         send: wait this long for the answer (default 120000)
  --connect-timeout-ms N send: wait this long for the program to connect (default 30000)
  --verbose              print the link's events and meter calls on the error stream
)";

// A wrong call, as opposed to work that failed. Run answers it with the usage text and an exit
// code of its own.
class EUsage : public Exception
{
public:
    using Exception::Exception;
};

// Set by SIGINT / SIGTERM while serve runs.
std::atomic<bool> g_bStop{false};

// Just sets the flag, since little else is allowed inside a signal handler. The loop in Serve sees
// it at its next turn.
extern "C" void OnStopSignal(int)
{
    g_bStop = true;
}

// The command line split up but not yet checked against the command. Options are kept under their
// full names with both dashes.
struct RecArgs
{
    std::string sCommand;
    // What follows the command, without the command itself. For send the first entry is the kind
    // of request.
    std::vector<std::string> vPositional;
    std::map<std::string, std::string> mapOption;
    std::set<std::string> setFlag;
};

// Options that take the next argument as their value. A new option has to be listed here or among
// the flags, or Parse refuses it; unless it is global, the command must also allow it in its call
// of Expect.
const std::set<std::string> setValueOptions = {
    "--db", "--work-dir", "--plugin-dir", "--module", "--version", "--version4", "--project", "--socket",
    "--program", "--timeout-ms", "--connect-timeout-ms", "--name", "--description", "--product", "--out",
    "--mode", "--text", "--path", "--new-address", "--old-address"};
const std::set<std::string> setFlagOptions = {"--verbose", "--flag"};
// Accepted with each command, even where the command has no use for them.
const std::set<std::string> setGlobalOptions = {"--db", "--work-dir", "--plugin-dir", "--module", "--version",
                                                "--version4", "--verbose"};

// Sorts the arguments into command, positionals, options and flags; options may stand anywhere.
// For example, send create 5 --mode 2 gives the command send, the positionals create and 5, and
// --mode with the value 2.
RecArgs Parse(const std::vector<std::string>& args)
{
    RecArgs a;
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& s = args[i];
        // A lone -- and words with a single dash are ordinary arguments, so a negative number can
        // be given as a positional.
        if (s.size() > 2 && s.compare(0, 2, "--") == 0)
        {
            if (setFlagOptions.count(s))
                a.setFlag.insert(s);
            else if (setValueOptions.count(s))
            {
                if (i + 1 >= args.size())
                    throw EUsage("option " + AnsiString(s) + " needs a value");
                if (a.mapOption.count(s))
                    throw EUsage("option " + AnsiString(s) + " given twice");
                // Takes the next argument whatever it looks like, so --name --flag sets the name
                // to --flag. The increment keeps the value from being read again as an argument.
                a.mapOption[s] = args[++i];
            }
            else
                throw EUsage("unknown option '" + Utf8ToAnsi(s) + "'");
        }
        else if (a.sCommand.empty())
            a.sCommand = s;
        else
            a.vPositional.push_back(s);
    }
    // An empty argument does not count as a command either.
    if (a.sCommand.empty())
        throw EUsage("no command given");
    return a;
}

// Refuses options that the command does not take, and a wrong number of arguments.
void Expect(const RecArgs& a, std::size_t nMin, std::size_t nMax, std::set<std::string> setAllowed)
{
    // The set was passed by value, so the global options can be added to this copy.
    setAllowed.insert(setGlobalOptions.begin(), setGlobalOptions.end());
    for (const auto& [sOption, sValue] : a.mapOption)
        if (!setAllowed.count(sOption))
            throw EUsage("option " + AnsiString(sOption) + " does not go with '" + Utf8ToAnsi(a.sCommand) + "'");
    for (const std::string& sFlag : a.setFlag)
        if (!setAllowed.count(sFlag))
            throw EUsage("option " + AnsiString(sFlag) + " does not go with '" + Utf8ToAnsi(a.sCommand) + "'");
    // With equal bounds the message names one number, otherwise a range such as 1 to 2.
    if (a.vPositional.size() < nMin || a.vPositional.size() > nMax)
        throw EUsage("'" + Utf8ToAnsi(a.sCommand) + "' takes " + AnsiString(static_cast<int>(nMin))
                     + (nMax == nMin ? AnsiString() : " to " + AnsiString(static_cast<int>(nMax))) + " argument(s), "
                     + AnsiString(static_cast<int>(a.vPositional.size())) + " given");
}

// Accepts decimal digits with an optional minus sign and nothing else. std::from_chars skips no
// blanks and takes no plus sign, and the test of p refuses a rest: 12x stops at x and fails. A
// number too large for long long fails through ec, before the range is looked at.
long long Number(const std::string& s, const char* pszWhat, long long nMin, long long nMax)
{
    long long n = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || n < nMin || n > nMax)
        throw EUsage(AnsiString(pszWhat) + " '" + Utf8ToAnsi(s) + "' is no number in " + AnsiString(nMin) + ".."
                     + AnsiString(nMax));
    return n;
}

// "1.1.5" (separator '.') or "1/2/3" (separator '/') into exactly nParts numbers 0..vMax[i].
std::vector<int> Parts(const std::string& s, char cSeparator, std::size_t nParts, const char* pszWhat,
                       const std::vector<int>& vMax)
{
    // Starts with one empty token, so that n separators give n + 1 tokens: 1.1.5 becomes three.
    // Two separators in a row leave an empty token, which is refused below.
    std::vector<std::string> vToken(1);
    for (char c : s)
    {
        if (c == cSeparator)
            vToken.emplace_back();
        else
            vToken.back() += c;
    }
    std::vector<int> v;
    // With the wrong number of tokens the loop does not run at all, so v stays empty. That also
    // keeps the index into vMax, which must hold nParts entries, within its bounds.
    for (std::size_t i = 0; i < vToken.size() && vToken.size() == nParts; ++i)
    {
        const std::string& t = vToken[i];
        int n = 0;
        const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
        if (t.empty() || ec != std::errc() || p != t.data() + t.size() || n < 0 || n > vMax[i])
            break;
        v.push_back(n);
    }
    // Catches both a wrong number of parts and a bad part, since the break above leaves v short.
    if (v.size() != nParts)
    {
        std::string sForm;
        // Builds the expected form from the same limits, for example 0..15.0..15.0..255 for a
        // device address.
        for (std::size_t i = 0; i < nParts; ++i)
            sForm += (i ? std::string(1, cSeparator) : std::string()) + "0.." + std::to_string(vMax[i]);
        throw EUsage(AnsiString(pszWhat) + " '" + Utf8ToAnsi(s) + "' is not of the form " + AnsiString(sForm));
    }
    return v;
}

std::uint16_t PhysAdr(const std::string& s, const char* pszWhat)
{
    const auto v = Parts(s, '.', 3, pszWhat, {15, 15, 255});
    // Four bits of area, four bits of line, eight bits of device: 1.1.5 becomes 0x1105. The limits
    // checked in Parts keep the fields from running into each other.
    return static_cast<std::uint16_t>((v[0] << 12) | (v[1] << 8) | v[2]);
}

// The default applies when the option is missing. An option given with an empty value stays empty.
AnsiString Option(const RecArgs& a, const char* pszName, const char* pszDefault = "")
{
    auto it = a.mapOption.find(pszName);
    return Utf8ToAnsi(it == a.mapOption.end() ? pszDefault : it->second);
}

// Checks the range of a given value; the default is returned unchecked, so it has to lie inside
// the range by itself.
long long NumberOption(const RecArgs& a, const char* pszName, long long nDefault, long long nMin, long long nMax)
{
    auto it = a.mapOption.find(pszName);
    return it == a.mapOption.end() ? nDefault : Number(it->second, pszName, nMin, nMax);
}

std::string Utf8(const AnsiString& s)
{
    return AnsiToUtf8(s);
}

// The quotes make an empty name visible in the list.
std::string Quoted(const AnsiString& s)
{
    std::string sQuoted(1, '"');
    sQuoted.append(AnsiToUtf8(s)).push_back('"');
    return sQuoted;
}

// Turns the options into settings. Folders that were not given go into Complete as empty text.
// RunCommand reports an EEts2Einstellungen thrown from here as a usage error.
RecEts2Einstellungen Settings(const RecArgs& a)
{
    RecEts2Einstellungen s;
    s.sDatabase = Option(a, "--db", "ets2.db");
    s.sWorkFolder = Option(a, "--work-dir");
    s.sPluginFolder = Option(a, "--plugin-dir");
    s.sModulName = Option(a, "--module", "317_ID");
    s.dwVersion = static_cast<std::uint32_t>(NumberOption(a, "--version", 1299, 0, 0xFFFFFFFFLL));
    s.sVersion4 = Option(a, "--version4", "1.2.0.101");
    s.Complete();
    return s;
}

// The project of the add-... commands: --project, else the first one.
std::int32_t Project(TEts2Datenbank& db, const RecArgs& a)
{
    RecDalFilter f;
    // Without the option nId stays -1, which matches any project, so the search from -1 gives the
    // first one. The same -1 picks the message below.
    if (a.mapOption.count("--project"))
        f.nId = static_cast<std::int32_t>(NumberOption(a, "--project", 0, 1, 0x7FFFFFFF));
    RecProject rec;
    if (!db.FindProject(f, -1, rec))
        throw EEts2Datenbank(f.nId == -1 ? AnsiString("the database holds no project; create one with 'init NAME'")
                                         : "no project with id " + AnsiString(static_cast<int>(f.nId)));
    return rec.nId;
}

// Walks the areas of one project, each search starting after the id found last, until the number
// fits. In the filter -1 leaves a field open and the first of the four values is the parent's id.
// A missing area is created without a name.
std::int32_t GetOrCreateArea(TEts2Datenbank& db, std::int32_t nProject, int nArea)
{
    RecArea area;
    for (std::int64_t nAfter = -1; db.FindArea(RecDalFilter{-1, {nProject, -1, -1, -1}}, nAfter, area); nAfter = area.nId)
        if (area.nNumber == nArea)
            return area.nId;
    return db.CreateArea(nProject, nArea, "");
}

// Makes the area first when it is missing, then looks for the line among that area's lines in the
// same way.
std::int32_t GetOrCreateLine(TEts2Datenbank& db, std::int32_t nProject, int nArea, int nLine)
{
    const std::int32_t nAreaId = GetOrCreateArea(db, nProject, nArea);
    RecLine line;
    for (std::int64_t nAfter = -1; db.FindLine(RecDalFilter{-1, {nAreaId, -1, -1, -1}}, nAfter, line); nAfter = line.nId)
        if (line.nNumber == nLine)
            return line.nId;
    return db.CreateLine(nAreaId, nLine, "");
}

// Collects all matches of a search by using the last id as the starting point of the next one.
// This needs a Find method that answers the next higher id and a record with an nId. The result is
// complete before the caller uses it, so further searches can run inside a loop over it.
template <class Rec, class Find>
std::vector<Rec> All(TEts2Datenbank& db, Find find, const RecDalFilter& f)
{
    std::vector<Rec> v;
    Rec rec;
    for (std::int64_t nAfter = -1; (db.*find)(f, nAfter, rec); nAfter = rec.nId)
        v.push_back(rec);
    return v;
}

// Walks down from each project by parent id: areas, lines and devices first, then the group
// addresses, with deeper levels indented further.
void List(TEts2Datenbank& db, std::ostream& out)
{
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
                    // Read just for their count.
                    const auto vObjects =
                        All<RecDeviceObject>(db, &TEts2Datenbank::FindDeviceObject, {-1, {d.nId, -1, -1, -1}});
                    // Declared inside the loop, so each device starts with an empty blob and
                    // cannot show the size of the one before.
                    std::vector<std::uint8_t> blob;
                    db.ReadBlob(d.nId, blob);
                    out << "      device " << a.nNumber << "." << l.nNumber << "." << d.nNumber << " (id " << d.nId
                        << ") product " << d.nProductId << " " << Quoted(d.sName) << " " << Quoted(d.sDescription)
                        << ", " << vObjects.size() << " objects, blob " << blob.size() << " bytes\n";
                }
            }
        }
        // Main and middle groups are passed through to reach the group addresses and print no line
        // of their own.
        for (const RecMainGroup& m : All<RecMainGroup>(db, &TEts2Datenbank::FindMainGroup, {-1, {p.nId, -1, -1, -1}}))
            for (const RecMiddleGroup& mg :
                 All<RecMiddleGroup>(db, &TEts2Datenbank::FindMiddleGroup, {-1, {m.nId, -1, -1, -1}}))
                for (const RecSubGroup& s :
                     All<RecSubGroup>(db, &TEts2Datenbank::FindSubGroup, {-1, {mg.nId, -1, -1, -1}}))
                    out << "  group " << Utf8(TEts2Datenbank::GrpAdrText3(s.wGrpAdr)) << " (id " << s.nId << ") "
                        << Quoted(s.sName) << "\n";
    }
}

int Blob(TEts2Datenbank& db, const RecArgs& a, std::int32_t nDevice, std::ostream& out)
{
    std::vector<std::uint8_t> data;
    // A false answer means that there is no such device; a device with an empty blob goes on and
    // gives empty output.
    if (!db.ReadBlob(nDevice, data))
        throw EEts2Datenbank("no device with id " + AnsiString(static_cast<int>(nDevice)));
    if (a.mapOption.count("--out"))
    {
        const std::string sFile = a.mapOption.at("--out");
        std::ofstream f(sFile, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Closed before the test, because buffered bytes may fail to be written as late as the
        // close.
        f.close();
        if (!f)
            throw EEts2Einstellungen("cannot write '" + Utf8ToAnsi(sFile) + "'");
        return TEts2Kommandozeile::nExitOk;
    }
    // Reads the bytes as ANSI text and recodes them as UTF-8, so a byte above 0x7F comes out as
    // several. The exact bytes are had through --out.
    out << AnsiToUtf8(AnsiString(std::string(data.begin(), data.end())));
    return TEts2Kommandozeile::nExitOk;
}

// Handles messages for about dwMs milliseconds, and at least once, even for 0. The short sleep
// keeps the loop from using a whole processor core.
void Pump(DWORD dwMs)
{
    const std::uint64_t nStart = GetTickCount64();
    do
    {
        ProcessMessages();
        Sleep(10);
    } while (GetTickCount64() - nStart < dwMs);
}

// Expects a server that is already listening. Runs until a signal sets g_bStop, then says goodbye
// to the client and puts the former signal handlers back.
int Serve(TEts2Server& server, std::ostream& out)
{
    // Cleared before the handlers are installed, so a signal that comes right after them is not
    // lost.
    g_bStop = false;
    struct sigaction sa{};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    struct sigaction oldInt{}, oldTerm{};
    sigaction(SIGINT, &sa, &oldInt);
    sigaction(SIGTERM, &sa, &oldTerm);
    // The flush matters when a parent process reads this line through a pipe to know that it may
    // connect. The handlers are in place by then, so a signal sent in answer to it ends the loop
    // in an orderly way.
    out << "ready " << server.GetSocketPath() << std::endl;
    while (!g_bStop)
    {
        ProcessMessages();
        Sleep(10);
    }
    server.SendStop();
    // Keeps serving the link for a moment after the stop message instead of ending at once. The
    // own handlers are still in place, so another signal meanwhile just sets the flag again.
    Pump(100);
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    return TEts2Kommandozeile::nExitOk;
}

// One encoded request, ready for SendRequest.
struct RecRequest
{
    unsigned int nFkt = 0;       // 0: the stop message
    std::vector<std::uint8_t> block;
};

// pDb null: only the arguments are checked (download's addresses are not looked up).
RecRequest BuildRequest(TEts2Datenbank* pDb, const RecArgs& a)
{
    if (a.vPositional.empty())
        throw EUsage("'send' needs a request: create, delete, edit, import, export, copy, download, reconstruct, stop");
    const std::string& sKind = a.vPositional[0];
    // A copy with the request's kind taken out, so that index 0 is the first argument of the
    // request and messages name, say, 'send create'. sKind refers to a, not to this copy, and so
    // outlives the erase.
    RecArgs rest = a;
    rest.sCommand = "send " + sKind;
    rest.vPositional.erase(rest.vPositional.begin());
    const std::set<std::string> setSend = {"--socket", "--program", "--timeout-ms", "--connect-timeout-ms"};
    // Adds the options common to all requests to those of one request.
    auto With = [&](std::set<std::string> s) {
        s.insert(setSend.begin(), setSend.end());
        return s;
    };
    // Reads the positional without checking that it exists, so Expect must have run before.
    auto DeviceId = [&](std::size_t i) {
        return static_cast<std::int32_t>(Number(rest.vPositional[i], "device id", 0, 0x7FFFFFFF));
    };
    RecRequest r;
    if (sKind == "create")
    {
        Expect(rest, 1, 1, With({"--mode", "--text"}));
        P::BLOCK_CDI_CREATEDEVICE b;
        b.lDeviceId = DeviceId(0);
        // The mode may be any signed 32-bit number here.
        b.lMode = static_cast<std::int32_t>(NumberOption(rest, "--mode", 0, -0x80000000LL, 0x7FFFFFFF));
        b.sText = Option(rest, "--text");
        r.nFkt = P::FKT_CdiCreateDevice;
        r.block = b.Encode();
    }
    else if (sKind == "delete" || sKind == "edit")
    {
        Expect(rest, 1, 1, With({}));
        P::BLOCK_CDI_DEVICE b;
        b.lDeviceId = DeviceId(0);
        const bool bDelete = sKind == "delete";
        r.nFkt = bDelete ? P::FKT_CdiDeleteDevice : P::FKT_CdiEditParameters;
        // Both requests share one block type; the size passed to Encode sets them apart.
        r.block = b.Encode(bDelete ? P::BLOCK_CDI_DELETEDEVICE_SIZE : P::BLOCK_CDI_EDITPARAMETERS_SIZE);
    }
    else if (sKind == "import" || sKind == "export")
    {
        Expect(rest, 1, 1, With({}));
        P::BLOCK_CDI_WORD_ID b;
        b.lId = DeviceId(0);
        r.nFkt = sKind == "import" ? P::FKT_CdiImportDevice : P::FKT_CdiExportDevice;
        r.block = b.Encode();
    }
    else if (sKind == "copy")
    {
        Expect(rest, 2, 2, With({"--flag"}));
        P::BLOCK_CDI_COPYDEVICE b;
        b.lNewDeviceId = DeviceId(0);
        b.lSourceDeviceId = DeviceId(1);
        b.wFlag = rest.setFlag.count("--flag") ? 1 : 0;
        r.nFkt = P::FKT_CdiCopyDevice;
        r.block = b.Encode();
    }
    else if (sKind == "download")
    {
        Expect(rest, 1, 1, With({"--mode", "--new-address", "--old-address"}));
        P::BLOCK_CDI_DOWNLOAD2 b;
        b.lDeviceId = DeviceId(0);
        b.wMode = static_cast<WORD>(NumberOption(rest, "--mode", 2, 0, 0xFFFF));
        // The database is asked when at least one address was not given. Both are filled from the
        // stored address and the given ones then replace them: for a device at 1.1.5,
        // --new-address 1.1.6 alone gives new 0x1106 and old 0x1105.
        if (pDb && (!rest.mapOption.count("--new-address") || !rest.mapOption.count("--old-address")))
        {
            RecDevice d;
            if (!pDb->FindDevice(RecDalFilter{b.lDeviceId, {-1, -1, -1, -1}}, -1, d))
                throw EEts2Datenbank("no device with id " + AnsiString(static_cast<int>(b.lDeviceId))
                                     + "; give --new-address and --old-address");
            b.wNewPhysAddr = b.wOldPhysAddr = d.wPhysAdr;
        }
        if (rest.mapOption.count("--new-address"))
            b.wNewPhysAddr = PhysAdr(rest.mapOption.at("--new-address"), "--new-address");
        if (rest.mapOption.count("--old-address"))
            b.wOldPhysAddr = PhysAdr(rest.mapOption.at("--old-address"), "--old-address");
        r.nFkt = P::FKT_CdiDoDownload2;
        r.block = b.Encode();
    }
    else if (sKind == "reconstruct")
    {
        Expect(rest, 1, 1, With({"--mode", "--path"}));
        P::BLOCK_CDI_DORECONSTRUCT b;
        b.lDeviceId = DeviceId(0);
        b.lMode = static_cast<std::int32_t>(NumberOption(rest, "--mode", 0, -0x80000000LL, 0x7FFFFFFF));
        b.sPath = Option(rest, "--path");
        // Measured after the conversion to ANSI, so in bytes of the block and not of the UTF-8
        // argument. At least one byte of the field has to stay free.
        if (static_cast<std::size_t>(b.sPath.Length()) >= P::BLOCK_CDI_DORECONSTRUCT::kPathSize)
            throw EUsage("--path is longer than 259 bytes");
        r.nFkt = P::FKT_CdiDoReconstruct;
        r.block = b.Encode();
    }
    else if (sKind == "stop")
        Expect(rest, 0, 0, With({}));
    else
        throw EUsage("unknown request '" + Utf8ToAnsi(sKind) + "'");
    // For stop nothing was filled in: nFkt is still 0 and the block is empty.
    return r;
}

// Starts the program, waits for it to connect, sends one request and stops the program again. The
// server must already be listening, and --program must be present, which RunCommand has checked.
int Send(TEts2Datenbank& db, const RecEts2Einstellungen& settings, TEts2Server& server, const RecArgs& a,
         std::ostream& out, std::ostream& err)
{
    // Built before the program starts, so an unknown device or a bad argument ends the command
    // without leaving a process behind.
    const RecRequest request = BuildRequest(&db, a);
    const auto dwTimeout = static_cast<DWORD>(NumberOption(a, "--timeout-ms", 120000, 1, 0x7FFFFFFF));
    const auto dwConnect = static_cast<DWORD>(NumberOption(a, "--connect-timeout-ms", 30000, 1, 0x7FFFFFFF));

    TProcess program = TProcess::Start({a.mapOption.at("--program"), AnsiToUtf8(settings.sModulName)},
                                       {{KAV_ETS2_SOCKET_ENV, server.GetSocketPath()}});
    int nExit = 0;
    const std::uint64_t nStart = GetTickCount64();
    // Waits in steps of 50 ms, so that a program that ends early is noticed soon and not after the
    // whole connect time.
    while (!server.WaitForClient(50))
    {
        if (program.WaitFor(0, nExit))
        {
            err << "kav-ets2: the program ended with exit code " << nExit << " before it connected\n";
            return TEts2Kommandozeile::nExitFailed;
        }
        if (GetTickCount64() - nStart >= dwConnect)
        {
            err << "kav-ets2: the program did not connect within " << dwConnect << " ms\n";
            // The Wait after it collects the ended process.
            program.Terminate();
            program.Wait();
            return TEts2Kommandozeile::nExitFailed;
        }
    }

    int nRc = TEts2Kommandozeile::nExitOk;
    if (request.nFkt != 0)
    {
        int nResult = 0;
        AnsiString sError;
        if (server.SendRequest(request.nFkt, request.block, dwTimeout, nResult, sError))
        {
            // The number is passed on as it came: any result that arrives counts as success for
            // the exit code, and just a failed exchange changes nRc.
            out << "result " << nResult << "\n";
            if (request.nFkt == P::FKT_CdiExportDevice)
            {
                const std::string sFiles = AnsiToUtf8(server.GetExportFiles());
                std::size_t nPos = 0;
                while (nPos < sFiles.size())
                {
                    const std::size_t nEnd = sFiles.find(P::BLOCK_CDI_EXPORT_FILES::kSeparator, nPos);
                    // Without a further separator nEnd is npos, which substr takes as everything
                    // to the end. For A, separator, B the first turn prints A and moves to
                    // position 2; the second finds no separator, prints B and ends the loop.
                    const std::string sFile = sFiles.substr(nPos, nEnd == std::string::npos ? nEnd : nEnd - nPos);
                    // Skips the empty pieces that a doubled separator gives.
                    if (!sFile.empty())
                        out << "file " << sFile << "\n";
                    nPos = nEnd == std::string::npos ? sFiles.size() : nEnd + 1;
                }
            }
            // Lets a reader have the result at once and not after the program has ended, which can
            // take up to ten seconds.
            out.flush();
        }
        else
        {
            err << "kav-ets2: " << AnsiToUtf8(sError) << "\n";
            nRc = TEts2Kommandozeile::nExitFailed;
        }
    }

    // Stop the program and give it time to end; the link goes on being served meanwhile.
    server.SendStop();
    const std::uint64_t nStop = GetTickCount64();
    while (!program.WaitFor(0, nExit))
    {
        // The program gets ten seconds after the stop message before it is killed.
        if (GetTickCount64() - nStop >= 10000)
        {
            err << "kav-ets2: the program did not end after the stop message; terminated\n";
            program.Kill();
            program.Wait();
            // Having to kill the program turns a success into a failure; an earlier failure keeps
            // its code.
            return nRc == TEts2Kommandozeile::nExitOk ? TEts2Kommandozeile::nExitFailed : nRc;
        }
        ProcessMessages();
        Sleep(10);
    }
    // The program's own exit code is reported but does not change the result of the command.
    if (nExit != 0)
        err << "kav-ets2: the program ended with exit code " << nExit << "\n";
    return nRc;
}

// Goes from cheap checks to lasting effects: command name, options and counts, numbers, settings
// and folders, and then the database. A new command needs its entry in setCommands, its call of
// Expect and its branch at the end, because the last else treats whatever is left as serve or
// send.
int RunCommand(const RecArgs& a, std::ostream& out, std::ostream& err)
{
    const std::string& c = a.sCommand;
    static const std::set<std::string> setCommands = {"init", "add-area", "add-line", "add-device", "add-group",
                                                      "list", "blob", "serve", "send"};
    if (!setCommands.count(c))
        throw EUsage("unknown command '" + Utf8ToAnsi(c) + "'");
    // send is missing from this chain because BuildRequest calls Expect with the options of each
    // request.
    if (c == "init")
        Expect(a, 1, 1, {});
    else if (c == "add-area" || c == "add-line" || c == "add-group")
        Expect(a, 1, 2, {"--project"});
    else if (c == "add-device")
        Expect(a, 1, 1, {"--project", "--name", "--description", "--product"});
    else if (c == "list")
        Expect(a, 0, 0, {});
    else if (c == "blob")
        Expect(a, 1, 1, {"--out"});
    else if (c == "serve")
        Expect(a, 0, 0, {"--socket"});

    // Arguments are checked before the database is touched.
    std::vector<int> vAddress;
    // Filled for the add commands, from the highest level down; the branches below index it by the
    // number of parts checked here.
    if (c == "add-area")
        vAddress = {static_cast<int>(Number(a.vPositional[0], "area", 0, 15))};
    else if (c == "add-line")
        vAddress = Parts(a.vPositional[0], '.', 2, "line", {15, 15});
    else if (c == "add-device")
        vAddress = Parts(a.vPositional[0], '.', 3, "device address", {15, 15, 255});
    else if (c == "add-group")
        vAddress = Parts(a.vPositional[0], '/', 3, "group address", {15, 7, 255});
    const std::int32_t nProduct =
        c == "add-device" ? static_cast<std::int32_t>(NumberOption(a, "--product", 0, 0, 0x7FFFFFFF)) : 0;
    // Starts at 1, while the device ids of send may be 0.
    const std::int32_t nBlobDevice =
        c == "blob" ? static_cast<std::int32_t>(Number(a.vPositional[0], "device id", 1, 0x7FFFFFFF)) : 0;
    if (c == "send")
    {
        // Called for its exceptions alone and the result is dropped. Send builds the request again
        // with the database, which download may need for its addresses.
        BuildRequest(nullptr, a);
        if (!a.mapOption.count("--program"))
            throw EUsage("'send' needs --program FILE");
    }

    RecEts2Einstellungen settings;
    try
    {
        settings = Settings(a);
    }
    catch (const EEts2Einstellungen& e)
    {
        // A bad setting comes from the options, so it is answered like any other wrong call.
        throw EUsage(e.Message);
    }
    if (c == "serve" || c == "send")
    {
        // The program reads its profile and ETS2's INI file from these folders.
        for (const AnsiString* pFolder : {&settings.sWorkFolder, &settings.sPluginFolder})
        {
            std::error_code ec;
            // With ec given, a folder that cannot be examined counts as missing instead of
            // throwing a filesystem error.
            if (!std::filesystem::is_directory(AnsiToUtf8(*pFolder), ec))
                throw EUsage("folder '" + *pFolder + "' does not exist");
        }
    }
    TEts2Datenbank db(AnsiToUtf8(settings.sDatabase));
    // The optional name of add-area, add-line and add-group. The first positional is the address.
    const AnsiString sName = a.vPositional.size() > 1 ? Utf8ToAnsi(a.vPositional[1]) : AnsiString();

    if (c == "init")
    {
        const std::int32_t nId = db.CreateProject(Utf8ToAnsi(a.vPositional[0]));
        out << "project " << nId << "\n";
    }
    else if (c == "add-area")
    {
        const std::int32_t nId = db.CreateArea(Project(db, a), vAddress[0], sName);
        out << "area " << nId << "\n";
    }
    else if (c == "add-line")
    {
        // A missing area is made on the way, but the line itself goes straight to CreateLine,
        // without a search for an existing one.
        const std::int32_t nArea = GetOrCreateArea(db, Project(db, a), vAddress[0]);
        const std::int32_t nId = db.CreateLine(nArea, vAddress[1], sName);
        out << "line " << nId << "\n";
    }
    else if (c == "add-device")
    {
        const std::int32_t nLine = GetOrCreateLine(db, Project(db, a), vAddress[0], vAddress[1]);
        const std::int32_t nId =
            db.CreateDevice(nLine, vAddress[2], nProduct, Option(a, "--name"), Option(a, "--description"));
        out << "device " << nId << "\n";
    }
    else if (c == "add-group")
    {
        const std::int32_t nId = db.GetOrCreateGroupAddress(Project(db, a), vAddress[0], vAddress[1], vAddress[2], sName);
        out << "group " << nId << "\n";
    }
    else if (c == "list")
        List(db, out);
    else if (c == "blob")
        return Blob(db, a, nBlobDevice, out);
    else
    {
        // Meter and bus are declared before the server, which is given both, so they are destroyed
        // after it.
        TEts2Fortschritt meter;
        TEts2BusOhneVerbindung bus;
        TEts2Server server(db, settings, meter, bus);
        if (a.setFlag.count("--verbose"))
        {
            // The sinks hold err by reference. Server and meter end with this block, while err
            // belongs to the caller of Run and lives longer.
            server.SetLogSink([&err](const AnsiString& s) { err << "kav-ets2: " << AnsiToUtf8(s) << std::endl; });
            meter.SetTraceSink([&err](const AnsiString& s) { err << "kav-ets2: meter " << AnsiToUtf8(s) << std::endl; });
        }
        const std::string sSocket =
            a.mapOption.count("--socket") ? a.mapOption.at("--socket") : TEts2Server::DefaultSocketPath();
        if (c == "serve")
        {
            // Listening has to come first, because Serve announces the socket as ready.
            server.Listen(sSocket);
            return Serve(server, out);
        }
        // The socket must exist before Send starts the program, which finds its path in the
        // environment and connects to it.
        server.Listen(sSocket);
        return Send(db, settings, server, a, out, err);
    }
    return TEts2Kommandozeile::nExitOk;
}

} // namespace

const char* TEts2Kommandozeile::Usage()
{
    return pszUsage;
}

int TEts2Kommandozeile::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    try
    {
        // Help counts when it is the sole argument. It goes to the normal output with a success
        // code, while the usage text after an error goes to the error stream.
        if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h" || args[0] == "help"))
        {
            out << pszUsage;
            return nExitOk;
        }
        return RunCommand(Parse(args), out, err);
    }
    catch (const EUsage& e)
    {
        // This handler has to stay ahead of the general one, or a wrong call would be reported as
        // a failed one without the usage text.
        err << "kav-ets2: " << e.what() << "\n" << pszUsage;
        return nExitUsage;
    }
    catch (const std::exception& e)
    {
        err << "kav-ets2: " << e.what() << "\n";
        return nExitFailed;
    }
}

} // namespace Ets2
