/*
 * Runs the command line in process through TEts2Kommandozeile::Run and checks exit code, standard
 * output and error text exactly as a shell user would see them. Each test starts with its own
 * folder and a database path in it at which no file exists until init runs. Within a test the runs
 * share nothing but that database, so the order of the calls fixes the ids that later lines
 * expect. Where the command line cannot set up or show a state, a test opens the same file through
 * TEts2Datenbank. The last test also starts a separate client program and talks to it over a
 * socket.
 */
#include "Ets2TestFolder.h"
#include "TEts2Datenbank.h"
#include "TEts2Kommandozeile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Ets2;

namespace
{

// What one run left behind: the exit code and the two output streams, kept apart so that a test
// can demand that a failure prints nothing on standard output.
struct RecRun
{
    int nRc = 0;
    std::string sOut;
    std::string sErr;
    // Gives the whole text when there is no newline, because find then returns npos and substr
    // takes everything.
    std::string FirstErrorLine() const { return sErr.substr(0, sErr.find('\n')); }
};

// The database outlives a single Run but not the test, as gtest builds a new fixture object for
// each TEST_F.
class Ets2KommandozeileTest : public ::testing::Test
{
protected:
    // Takes the arguments by value because it puts its own in front of them, so the caller's list
    // stays as it was.
    RecRun Run(std::vector<std::string> args)
    {
        // The options go before the command, so even an empty argument list reaches the parser as
        // four arguments. Run({"list"}) becomes --db, the path, --work-dir, the folder, list.
        args.insert(args.begin(), {"--db", sDb, "--work-dir", folder.Path().string()});
        std::ostringstream out, err;
        RecRun r;
        r.nRc = TEts2Kommandozeile::Run(args, out, err);
        r.sOut = out.str();
        r.sErr = err.str();
        return r;
    }

    // Must stay declared before sDb: members are initialised in declaration order, and the
    // initialiser of sDb calls folder.File.
    Ets2Test::TTestFolder folder;
    std::string sDb = folder.File("ets2.db");
};

// No project is created here, so each message has to come from checking the arguments alone. A
// check that moved behind the opening of the database would fail with another text and another
// exit code.
TEST_F(Ets2KommandozeileTest, BadArgumentsGiveUsageErrorsAndTouchNothing)
{
    struct Case
    {
        const char* pszName;
        std::vector<std::string> args;
        const char* pszError;
    };
    // The expected text is the first line of the error output, character for character. The rows
    // on read-out paths lean on the host: /nonexistent/dir must be absent, /dev/null must exist
    // without being a folder, and / must be one. The program "p" does not have to exist, since
    // these errors are found before it would be started.
    const Case aCases[] = {
        {"no command", {}, "kav-ets2: no command given"},
        {"unknown command", {"frobnicate"}, "kav-ets2: unknown command 'frobnicate'"},
        {"unknown option", {"list", "--colour"}, "kav-ets2: unknown option '--colour'"},
        {"option without value", {"list", "--module"}, "kav-ets2: option --module needs a value"},
        {"option of another command", {"list", "--name", "x"}, "kav-ets2: option --name does not go with 'list'"},
        {"too many arguments", {"init", "a", "b"}, "kav-ets2: 'init' takes 1 argument(s), 2 given"},
        {"bad device address", {"add-device", "1.1.256"},
         "kav-ets2: device address '1.1.256' is not of the form 0..15.0..15.0..255"},
        {"address with four parts", {"add-device", "1.1.1.1"},
         "kav-ets2: device address '1.1.1.1' is not of the form 0..15.0..15.0..255"},
        {"bad group address", {"add-group", "1/8/0"}, "kav-ets2: group address '1/8/0' is not of the form 0..15/0..7/0..255"},
        {"bad number", {"blob", "12x"}, "kav-ets2: device id '12x' is no number in 1..2147483647"},
        {"bad version", {"list", "--version4", "1.2"}, "kav-ets2: version '1.2' is not four numbers 0..65535 as in 1.2.0.101"},
        {"module with folder", {"list", "--module", "../x"},
         "kav-ets2: module name '../x' is no bare file name (no '/', '\\' or '..')"},
        {"send without request", {"send"},
         "kav-ets2: 'send' needs a request: create, delete, edit, edit-object, link, unlink, import, export, copy, download, reconstruct, print, stop"},
        {"unknown request", {"send", "explode", "1"}, "kav-ets2: unknown request 'explode'"},
        {"send without program", {"send", "edit", "5"}, "kav-ets2: 'send' needs --program FILE"},
        {"request option", {"send", "edit", "5", "--mode", "1", "--program", "p"},
         "kav-ets2: option --mode does not go with 'send edit'"},
        {"copy with one id", {"send", "copy", "5", "--program", "p"}, "kav-ets2: 'send copy' takes 2 argument(s), 1 given"},
        {"group address 0/0/0", {"add-group", "0/0/0"}, "kav-ets2: group address 0/0/0 is not allowed"},
        {"reconstruct mode it does not know", {"send", "reconstruct", "5", "--mode", "7", "--path", "/", "--program", "p"},
         "kav-ets2: reconstruct --mode 7: the request knows mode 0 (read the panel out into the folder --path) and "
         "mode 2 (rebuild the device from the read-out file --path)"},
        {"download mode it does not know", {"send", "download", "5", "--mode", "9", "--program", "p"},
         "kav-ets2: download --mode 9: the request knows the bits 1 (program the physical address), 2 (read out, "
         "compile, download) and 4 (as 2, without ever 1), so modes 0..7"},
        {"read-out without a folder", {"send", "reconstruct", "5", "--program", "p"},
         "kav-ets2: reconstruct --mode 0 needs --path FOLDER, the folder the read-out is written into"},
        {"read-out into a missing folder", {"send", "reconstruct", "5", "--path", "/nonexistent/dir/image.x19", "--program", "p"},
         "kav-ets2: reconstruct --mode 0 --path '/nonexistent/dir/image.x19': no folder; mode 0 writes the read-out "
         "into an existing folder as <address>.x19"},
        {"read-out into a file", {"send", "reconstruct", "5", "--path", "/dev/null", "--program", "p"},
         "kav-ets2: reconstruct --mode 0 --path '/dev/null': no folder; mode 0 writes the read-out into an existing "
         "folder as <address>.x19"},
        {"rebuild from a folder", {"send", "reconstruct", "5", "--mode", "2", "--path", "/", "--program", "p"},
         "kav-ets2: reconstruct --mode 2 --path '/': no file; mode 2 rebuilds the device from an existing read-out file"},
        {"refused blob writes of no device", {"serve", "--refuse-blob-write", "0"},
         "kav-ets2: --refuse-blob-write '0' is no number in 1..2147483647"},
        {"bus without its scheme", {"serve", "--bus", "192.168.1.10"},
         "kav-ets2: --bus '192.168.1.10': expected knxnetip://HOST[:PORT]"},
        {"bus at a host name", {"serve", "--bus", "knxnetip://knx.local"},
         "kav-ets2: --bus 'knxnetip://knx.local': HOST must be an IPv4 address such as 192.168.1.10"},
        {"bus without host", {"serve", "--bus", "knxnetip://:3671"},
         "kav-ets2: --bus 'knxnetip://:3671': HOST must be an IPv4 address such as 192.168.1.10"},
        {"bus at an IPv6 address", {"serve", "--bus", "knxnetip://[::1]:3671"},
         "kav-ets2: --bus 'knxnetip://[::1]:3671': IPv6 is not supported; HOST must be an IPv4 address such as 192.168.1.10"},
        // Mended: these three exited 1 where every other malformed --bus exits 2.
        {"bus at a multicast address", {"serve", "--bus", "knxnetip://224.0.23.12"},
         "kav-ets2: --bus 'knxnetip://224.0.23.12': '224.0.23.12' is a multicast address, not an interface "
         "(tunnelling needs the interface's own address)"},
        {"bus at the any address", {"serve", "--bus", "knxnetip://0.0.0.0"},
         "kav-ets2: --bus 'knxnetip://0.0.0.0': '0.0.0.0' names no host (any address), not an interface"},
        {"bus at the broadcast address", {"serve", "--bus", "knxnetip://255.255.255.255:3671"},
         "kav-ets2: --bus 'knxnetip://255.255.255.255:3671': '255.255.255.255' is the broadcast address, not an interface"},
        // Mended: said "the folder '.' does not exist".
        {"blob out without a name", {"blob", "1", "--out", ""}, "kav-ets2: --out needs a file name"},
        {"bus port out of range", {"serve", "--bus", "knxnetip://127.0.0.1:70000"},
         "kav-ets2: --bus port '70000' is no number in 1..65535"},
        {"bus and panel", {"serve", "--bus", "knxnetip://127.0.0.1", "--panel", "p.txt"},
         "kav-ets2: give --panel or --bus, not both"},
        {"bus of another command", {"list", "--bus", "knxnetip://127.0.0.1"},
         "kav-ets2: option --bus does not go with 'list'"},
    };
    for (const Case& c : aCases)
    {
        // The "no command" row has empty args, so that run consists of nothing but the two options
        // Run adds.
        const RecRun r = Run(c.args);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and pszName
        // tells which row it was.
        EXPECT_EQ(r.nRc, TEts2Kommandozeile::nExitUsage) << c.pszName;
        // Compares the complete error output, so an extra line or a printed usage text fails as
        // well as a wrong message.
        EXPECT_EQ(r.sErr, std::string(c.pszError) + "\nsee kav-ets2 --help\n") << c.pszName << ": the message, not the usage";
    }
    // One check after the loop covers all rows, because nothing else in this test could have
    // created the file.
    EXPECT_FALSE(std::filesystem::exists(sDb)) << "a usage error created the database";
}

// Mended: --help anywhere but alone was "unknown option '--help'", and the command help after options
// "unknown command 'help'". They give the usage wherever they stand, before anything is checked; as
// the value of an option --help is that value.
TEST_F(Ets2KommandozeileTest, HelpWhereverItStandsGivesTheUsage)
{
    // The first element spells out its type because the loop cannot deduce an element type from
    // nested braces alone; the others are converted to it. The list holds help first, last and in
    // the middle, and once behind an unknown command that would otherwise be a usage error.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"send", "edit", "1", "--help"}, {"add-group", "-h", "1/2/3"},
          {"--verbose", "frobnicate", "--help"}, {"-h"}, {"help"}, {"--verbose", "help"}})
    {
        const RecRun r = Run(args);
        EXPECT_EQ(r.nRc, 0) << args.back();
        // Only the beginning is compared, so the list of options and commands below it can grow
        // without touching this test.
        EXPECT_TRUE(r.sOut.starts_with("usage: kav-ets2 [options] <command> [arguments]\n")) << r.sOut;
        EXPECT_EQ(r.sErr, "");
    }
    // Here --name takes --help as its value, so add-device really runs. It then fails on the
    // missing database with nExitFailed, not nExitUsage, and does not create one on the way.
    const RecRun r = Run({"add-device", "1.1.5", "--name", "--help"});
    EXPECT_EQ(r.nRc, TEts2Kommandozeile::nExitFailed);
    EXPECT_TRUE(r.sErr.starts_with("kav-ets2: there is no project database")) << r.sErr;
    EXPECT_FALSE(std::filesystem::exists(sDb));
}

TEST_F(Ets2KommandozeileTest, BuildAndListAProject)
{
    EXPECT_EQ(Run({"init", "Haus Müller"}).sOut, "project 1\n");
    EXPECT_EQ(Run({"add-device", "1.1.5", "--name", "Panel A", "--description", "Flur", "--product", "317"}).sOut,
              "device 1\n");
    // The quote and the SQL text in the name must be stored as plain characters. The listing
    // further down shows the name unchanged and the device table still there.
    EXPECT_EQ(Run({"add-device", "1.1.6", "--name", "x'; DROP TABLE device; --"}).sOut, "device 2\n");
    EXPECT_EQ(Run({"add-line", "2.3", "Linie 2.3"}).sOut, "line 2\n");
    EXPECT_EQ(Run({"add-group", "1/2/3", "Licht"}).sOut, "group 1\n");

    // A repeated address is refused with the id of the device that holds it. The attempt leaves no
    // row, as the listing still has two devices and the next one added gets id 3.
    const RecRun dup = Run({"add-device", "1.1.5"});
    EXPECT_EQ(dup.nRc, TEts2Kommandozeile::nExitFailed);
    EXPECT_EQ(dup.sOut, "");
    EXPECT_EQ(dup.sErr, "kav-ets2: device 1.1.5 exists already (id 1)\n");

    const RecRun list = Run({"list"});
    EXPECT_EQ(list.nRc, 0) << list.sErr;
    // Areas and lines created along with a device have empty names, while those added by command
    // keep theirs. Groups follow after all areas, at the same indentation as an area.
    EXPECT_EQ(list.sOut, "project 1 \"Haus Müller\"\n"
                         "  area 1 (id 1) \"\"\n"
                         "    line 1.1 (id 1) \"\"\n"
                         "      device 1.1.5 (id 1) product 317 \"Panel A\" \"Flur\", 0 objects, blob 0 bytes\n"
                         "      device 1.1.6 (id 2) product 0 \"x'; DROP TABLE device; --\" \"\", 0 objects, blob 0 bytes\n"
                         "  area 2 (id 2) \"\"\n"
                         "    line 2.3 (id 2) \"Linie 2.3\"\n"
                         "  group 1/2/3 (id 1) \"Licht\"\n");

    // The panel's product description came with its device, once: device 1 has its parameters,
    // the device of no product none.
    {
        TEts2Datenbank db{TNativePath(sDb)};
        // Counts the matching records by walking them: each call asks for the record after the id
        // in nNach, starting from -1, until none is found. A find that returned the same id again
        // would make this loop endless. In the filter, -1 leaves a field open, and the first key
        // is the device for FindDeviceParam and the product for FindParameter.
        auto Anzahl = [&](auto fnFind, const RecDalFilter& f, auto rec) {
            int n = 0;
            for (std::int64_t nNach = -1; (db.*fnFind)(f, nNach, rec); nNach = rec.nId)
                ++n;
            return n;
        };
        EXPECT_EQ(Anzahl(&TEts2Datenbank::FindDeviceParam, {-1, {1, -1, -1, -1}}, RecDeviceParam{}), 122);
        EXPECT_EQ(Anzahl(&TEts2Datenbank::FindDeviceParam, {-1, {2, -1, -1, -1}}, RecDeviceParam{}), 0);
        // Runs while db is still open, so the counts below also check that this connection sees
        // rows written through another one.
        EXPECT_EQ(Run({"add-device", "1.1.7", "--product", "317"}).sOut, "device 3\n");
        // Two devices now use product 317, yet its description must not be stored again: 122 rows
        // and not 244. Each device has its own 122 values all the same.
        EXPECT_EQ(Anzahl(&TEts2Datenbank::FindParameter, {-1, {317, -1, -1, -1}}, RecParameter{}), 122);
        EXPECT_EQ(Anzahl(&TEts2Datenbank::FindDeviceParam, {-1, {3, -1, -1, -1}}, RecDeviceParam{}), 122);
    }

    // The number 3 is a valid area, so the failure comes from the project id alone, and with
    // nExitFailed because the arguments are well formed.
    const RecRun noProject = Run({"add-area", "3", "--project", "7"});
    EXPECT_EQ(noProject.nRc, TEts2Kommandozeile::nExitFailed);
    EXPECT_EQ(noProject.sErr, "kav-ets2: no project with id 7\n");
}

// The sample holds what a careless text path would damage: a byte above 0x7F, a CR LF pair, a zero
// byte and 0xFF.
TEST_F(Ets2KommandozeileTest, BlobIsShownAndWrittenExactly)
{
    Run({"init", "Haus"});
    Run({"add-device", "1.1.5"});
    const std::vector<std::uint8_t> blob = {'[', 'K', 0xE4, ']', '\r', '\n', 0, 0xFF};
    {
        // The inner scope closes the database before the command opens it.
        TEts2Datenbank db{TNativePath(sDb)};
        ASSERT_TRUE(db.WriteBlob(1, blob));
    }
    const RecRun shown = Run({"blob", "1"});
    EXPECT_EQ(shown.nRc, 0);
    // Every byte is shown as the character of the same code in UTF-8: 0xE4 becomes C3 A4 and 0xFF
    // becomes C3 BF, so 8 bytes turn into 10. The zero byte is added as a string of length 1
    // because a literal would end there.
    EXPECT_EQ(shown.sOut, std::string("[K\xC3\xA4]\r\n") + std::string(1, '\0') + "\xC3\xBF") << "UTF-8 on the console";

    // With --out the bytes go to the file unconverted, unlike on the console. Both ends must be
    // binary to keep CR LF intact.
    const std::string sOut = folder.File("blob.bin");
    EXPECT_EQ(Run({"blob", "1", "--out", sOut}).nRc, 0);
    std::ifstream in(sOut, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(back, blob);

    const RecRun unknown = Run({"blob", "9"});
    EXPECT_EQ(unknown.nRc, TEts2Kommandozeile::nExitFailed);
    EXPECT_EQ(unknown.sErr, "kav-ets2: no device with id 9\n");
}

// The command names the object by its number within the device, while the database keys it by its
// own id. The test uses number 4 and prints both, so a mix-up of the two shows.
TEST_F(Ets2KommandozeileTest, LinkObjectAssociatesADeviceObjectWithAGroupAddress)
{
    Run({"init", "Haus"});
    Run({"add-device", "1.1.5"});
    Run({"add-group", "1/2/3", "Licht"});
    std::int32_t nObjekt = 0;
    {
        // The object is inserted directly, since adding a device without a product gave it none.
        TEts2Datenbank db{TNativePath(sDb)};
        RecDeviceObject o;
        o.nDeviceId = 1;
        o.nNumber = 4;
        o.nSizeCode = 0;
        nObjekt = db.AddDeviceObject(o);
    }
    RecRun r = Run({"link-object", "1", "4", "1/2/3", "--send"});
    ASSERT_EQ(r.nRc, 0) << r.sErr;
    EXPECT_EQ(r.sOut, "linked object 4 of device 1 (object id " + std::to_string(nObjekt) + ") to group 1/2/3 (group id 1)\n");
    {
        // Reads the row back by id, to prove that the link was stored and not merely reported.
        TEts2Datenbank db{TNativePath(sDb)};
        RecDeviceObject o;
        ASSERT_TRUE(db.FindDeviceObject(RecDalFilter{nObjekt, {-1, -1, -1, -1}}, -1, o));
        EXPECT_EQ(o.sGrpAdr3.str(), "1/2/3");
    }
    // Each row changes one argument of the call that worked above: the object number, the group
    // address, then the device.
    struct
    {
        std::vector<std::string> args;
        std::string sErr;
    } const aFaelle[] = {
        {{"link-object", "1", "5", "1/2/3"}, "kav-ets2: device 1 has no object number 5"},
        {{"link-object", "1", "4", "1/2/4"}, "kav-ets2: the device's project has no group address 1/2/4"},
        {{"link-object", "9", "4", "1/2/3"}, "kav-ets2: no device with id 9"},
    };
    for (const auto& f : aFaelle)
    {
        r = Run(f.args);
        EXPECT_EQ(r.nRc, TEts2Kommandozeile::nExitFailed) << f.sErr;
        EXPECT_EQ(r.FirstErrorLine(), f.sErr);
    }
    // 1/9/3 is malformed, as the middle part ends at 7, and so is a usage error. 1/2/4 above is
    // well formed but absent from the project, which is a failure.
    EXPECT_EQ(Run({"link-object", "1", "4", "1/9/3"}).nRc, TEts2Kommandozeile::nExitUsage);
}

// send starts a real plug-in program (ets2-testclient) with the module name and the socket.
TEST_F(Ets2KommandozeileTest, SendDrivesAProgramThroughTheSocket)
{
    Run({"init", "Haus"});
    Run({"add-device", "1.1.5", "--name", "Panel A"});
    const std::string sSocket = folder.File("s.sock");
    const std::vector<std::string> link = {"--program", ETS2_TEST_CLIENT, "--socket", sSocket, "--timeout-ms", "20000"};
    // Wraps a request into a full command: {"create", "1"} becomes send create 1 --program ...
    // --socket ... --timeout-ms 20000, before Run adds its own options in front.
    auto Send = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "send");
        args.insert(args.end(), link.begin(), link.end());
        return Run(args);
    };

    RecRun r = Send({"create", "1"});
    ASSERT_EQ(r.nRc, 0) << r.sErr;
    EXPECT_EQ(r.sOut, "result 1\n");
    std::vector<std::uint8_t> blob;
    {
        TEts2Datenbank db{TNativePath(sDb)};
        // The blob can be checked right after the run, because send returns only once the program
        // has answered. The text contains the device name, which the client could only get from
        // the project.
        ASSERT_TRUE(db.ReadBlob(1, blob));
    }
    EXPECT_EQ(std::string(blob.begin(), blob.end()), "created:Panel A") << "the program read and wrote the project";

    r = Send({"export", "1"});
    ASSERT_EQ(r.nRc, 0) << r.sErr;
    EXPECT_EQ(r.sOut, "result 1\nfile 317_ID-1.kav\nfile 317_ID-1.txt\n");
    // The answer is still printed on standard output although the exit code reports failure, so a
    // script can tell a refusal from a program that never answered.
    r = Send({"delete", "1"});
    EXPECT_EQ(r.sOut, "result 0\n");
    EXPECT_EQ(r.nRc, TEts2Kommandozeile::nExitFailed) << "0 is the program's refusal";
    EXPECT_EQ(r.sErr, "kav-ets2: the program answered 0: the request was refused or failed\n");
    // Mended: a request other than an edit answered 0 while the program keeps the device as not
    // closed from an earlier edit (its settings beside the program file list it) was said to have
    // closed the device without saving it, with the question its next opening asks. It was refused
    // or failed, and the mark is named in one line.
    std::filesystem::create_symlink(ETS2_TEST_CLIENT, folder.Path() / "client");
    // The settings file lies beside the link and carries its name, client.ini for client, so the
    // folder of the real client is not touched. Device 1 is second in the list, so the entry must
    // be found past the first. The temporary stream is closed at the end of the statement, before
    // the client starts.
    std::ofstream(folder.Path() / "client.ini", std::ios::binary) << "[Options]\r\nNotClosed=3,1\r\n";
    // Calls Run directly because Send would append the path of the real client as the program.
    r = Run({"send", "delete", "1", "--program", folder.File("client"), "--socket", sSocket});
    EXPECT_EQ(r.sOut, "result 0\n");
    EXPECT_EQ(r.sErr, "kav-ets2: the program answered 0: the request was refused or failed\n"
                      "kav-ets2: device 1 is still marked as not closed in the program, from an earlier edit that "
                      "was not saved\n");
    // An object the project holds is sent (the client answers its id); one it does not hold is refused
    // before the program is started.
    std::int32_t nObjekt = 0;
    {
        TEts2Datenbank db{TNativePath(sDb)};
        RecDeviceObject o;
        o.nDeviceId = 1;
        o.nNumber = 3;
        nObjekt = db.AddDeviceObject(o);
    }
    r = Send({"edit-object", std::to_string(nObjekt)});
    EXPECT_EQ(r.sOut, "result " + std::to_string(nObjekt) + "\n");
    EXPECT_EQ(r.nRc, 0) << r.sErr;
    // No object has id 77, and the empty output shows that no "result" line was printed.
    r = Send({"edit-object", "77"});
    EXPECT_EQ(r.nRc, TEts2Kommandozeile::nExitFailed);
    EXPECT_EQ(r.sOut, "");
    EXPECT_EQ(r.sErr, "kav-ets2: no device object with id 77\n");
    // The client's answer carries both ids, and its sign tells link from unlink, so swapped
    // arguments or a swapped request would be noticed.
    r = Send({"link", "1", "23"});
    EXPECT_EQ(r.sOut, "result 1023\n") << r.sErr;
    r = Send({"unlink", "1", "23"});
    EXPECT_EQ(r.sOut, "result -1023\n") << r.sErr;
    r = Send({"download", "1", "--mode", "1"});
    EXPECT_EQ(r.sOut, "result 1\n") << r.sErr;
    // Stop has no result to print, so success shows in the exit code alone.
    r = Send({"stop"});
    EXPECT_EQ(r.nRc, 0) << r.sErr;
    EXPECT_EQ(r.sOut, "");
    EXPECT_FALSE(std::filesystem::exists(sSocket)) << "socket left behind";

    // A program that cannot be started is a failure and not a usage error. The message must name
    // the file; its other wording is left open here.
    r = Run({"send", "edit", "1", "--program", folder.File("no-such-program"), "--socket", sSocket});
    EXPECT_EQ(r.nRc, TEts2Kommandozeile::nExitFailed);
    EXPECT_NE(r.sErr.find("no-such-program"), std::string::npos) << r.sErr;
}

} // namespace
