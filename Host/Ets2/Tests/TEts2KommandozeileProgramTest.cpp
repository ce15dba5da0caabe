// The real kav-ets2 on a temporary folder: a refused command leaves every file as it was, texts and
// paths arrive as the user typed them, and a stopped send leaves no program and no socket behind.
#include "Ets2TestProgram.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

using Ets2Test::Children;
using Ets2Test::Eventually;
using Ets2Test::Gone;
using Ets2Test::RecProgramRun;
using Ets2Test::RunKavEts2;
using Ets2Test::TKavEts2;
using Ets2Test::TTestFolder;

namespace
{

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& p, const std::string& sData)
{
    std::ofstream(p, std::ios::binary) << sData;
}

// Runs fixed SQL on a database file through SQLite itself (for files of "another program").
void Sql(const fs::path& p, const char* pszSql)
{
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open(p.string().c_str(), &pDb), SQLITE_OK);
    char* pszErr = nullptr;
    EXPECT_EQ(sqlite3_exec(pDb, pszSql, nullptr, nullptr, &pszErr), SQLITE_OK) << (pszErr ? pszErr : "");
    sqlite3_free(pszErr);
    sqlite3_close(pDb);
}

// The schema and every row of a SQLite file, read without a lock or side file.
std::string Dump(const fs::path& p)
{
    std::string sUri = "file:";
    for (unsigned char c : p.string())
    {
        char aHex[4];
        std::snprintf(aHex, sizeof aHex, "%%%02X", c);
        sUri += std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' ? std::string(1, static_cast<char>(c))
                                                                                : std::string(aHex);
    }
    sUri += "?immutable=1";
    sqlite3* pDb = nullptr;
    std::string sDump;
    if (sqlite3_open_v2(sUri.c_str(), &pDb, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
    {
        sqlite3_close(pDb);
        return "(cannot open)";
    }
    auto Rows = [&](const std::string& sSql, const std::function<void(sqlite3_stmt*)>& fnRow) {
        sqlite3_stmt* pStmt = nullptr;
        if (sqlite3_prepare_v2(pDb, sSql.c_str(), -1, &pStmt, nullptr) != SQLITE_OK)
            sDump += "(" + std::string(sqlite3_errmsg(pDb)) + ")\n";
        while (pStmt && sqlite3_step(pStmt) == SQLITE_ROW)
            fnRow(pStmt);
        sqlite3_finalize(pStmt);
    };
    std::vector<std::string> vTables;
    Rows("SELECT type, name, sql FROM sqlite_master ORDER BY type, name", [&](sqlite3_stmt* q) {
        const auto* pSql = sqlite3_column_text(q, 2);
        sDump += std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 1))) + ": "
                 + (pSql ? reinterpret_cast<const char*>(pSql) : "") + "\n";
        if (std::string(reinterpret_cast<const char*>(sqlite3_column_text(q, 0))) == "table")
            vTables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 1)));
    });
    for (const std::string& sTable : vTables)
        Rows("SELECT * FROM \"" + sTable + "\" ORDER BY rowid", [&](sqlite3_stmt* q) {
            sDump += sTable + ":";
            for (int i = 0; i < sqlite3_column_count(q); ++i)
            {
                const auto* p = static_cast<const char*>(sqlite3_column_blob(q, i));
                sDump += " [" + std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(q, i))) + "]";
            }
            sDump += "\n";
        });
    sqlite3_close(pDb);
    return sDump;
}

// Damages the root page of a table (its page type byte becomes 0), as a bad sector or a stray write does.
void BeschaedigeWurzelseite(const fs::path& p, const char* pszTabelle)
{
    sqlite3* pDb = nullptr;
    ASSERT_EQ(sqlite3_open_v2(p.string().c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    long long nSeite = 0, nGroesse = 0;
    sqlite3_stmt* pStmt = nullptr;
    const std::string sSql = std::string("SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master "
                                         "WHERE type = 'table' AND name = '") + pszTabelle + "'";
    if (sqlite3_prepare_v2(pDb, sSql.c_str(), -1, &pStmt, nullptr) == SQLITE_OK && sqlite3_step(pStmt) == SQLITE_ROW)
    {
        nSeite = sqlite3_column_int64(pStmt, 0);
        nGroesse = sqlite3_column_int64(pStmt, 1);
    }
    sqlite3_finalize(pStmt);
    sqlite3_close(pDb);
    ASSERT_GT(nSeite, 1) << pszTabelle;
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((nSeite - 1) * nGroesse);
    f.put('\0');
    ASSERT_TRUE(f.good());
}

// Names, sizes and checksums of everything below the folder; a SQLite file also with its dump.
std::string Snapshot(const fs::path& folder)
{
    std::vector<std::string> vLines;
    for (const auto& e : fs::recursive_directory_iterator(folder))
    {
        const std::string sName = fs::relative(e.path(), folder).string();
        if (e.is_directory())
        {
            vLines.push_back(sName + "/");
            continue;
        }
        const std::string sData = ReadFile(e.path());
        std::uint64_t nHash = 14695981039346656037ull; // FNV-1a
        for (unsigned char c : sData)
            nHash = (nHash ^ c) * 1099511628211ull;
        std::ostringstream s;
        s << sName << " " << sData.size() << " bytes, " << std::hex << nHash;
        if (sData.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0)
            s << "\n" << Dump(e.path());
        vLines.push_back(s.str());
    }
    std::sort(vLines.begin(), vLines.end());
    std::string sAll;
    for (const std::string& s : vLines)
        sAll += s + "\n";
    return sAll;
}

// The names in a folder, sorted (nothing is opened: a FIFO or a device among them is not read).
std::vector<std::string> Namen(const fs::path& d)
{
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(d))
        v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

std::string HostName()
{
    char a[256] = {};
    ::gethostname(a, sizeof a - 1);
    return a;
}

// The command that runs a shell script in a mount namespace of the test's own (as root, or mapped to
// root); empty where none can be made.
std::vector<std::string> EigeneMounts(const TTestFolder& folder)
{
    const std::vector<std::string> vUnshare = {"/usr/bin/unshare", ::geteuid() == 0 ? "--mount" : "--map-root-user",
                                               "--mount"};
    std::vector<std::string> vProbe = vUnshare;
    vProbe.emplace_back("/bin/true");
    TTestProcess probe(vProbe, {}, {.bStdinNull = true, .sStdoutFile = folder.File("probe"),
                                    .sStderrFile = folder.File("probe")});
    if (probe.Wait() != 0)
        return {};
    return vUnshare;
}

// The folder a row starts from.
enum class TEnumStart
{
    Empty,   // nothing in it
    Project, // ets2.db (project 1 "Haus", device 1.1.5 "Panel A", group 1/2/3 "Licht") and odd files
};

struct RecRefusal
{
    const char* pszName;
    TEnumStart eStart;
    std::vector<std::string> args;
    int nRc;
    std::string sError; // first line; "{dir}" stands for the test folder
};

void PrintTo(const RecRefusal& r, std::ostream* os)
{
    *os << r.pszName;
}

const std::string sLong99(99, 'x'), sLong100(100, 'x'), sLong163(163, 'x'), sLong164(164, 'x'), sLong256(256, 'x');

const RecRefusal aRefusals[] = {
    // Only init creates a database.
    {"ListWithoutDatabase", TEnumStart::Empty, {"list"}, 1,
     "kav-ets2: there is no project database 'ets2.db'; make one with 'kav-ets2 init NAME'"},
    {"ListOfATypo", TEnumStart::Empty, {"--db", "typo.db", "list"}, 1,
     "kav-ets2: there is no project database 'typo.db'; make one with 'kav-ets2 --db typo.db init NAME'"},
    {"BlobWithoutDatabase", TEnumStart::Empty, {"blob", "1"}, 1,
     "kav-ets2: there is no project database 'ets2.db'; make one with 'kav-ets2 init NAME'"},
    {"SendWithoutDatabase", TEnumStart::Empty, {"send", "edit", "1", "--program", ETS2_TEST_CLIENT, "--socket", "s.sock"},
     1, "kav-ets2: there is no project database 'ets2.db'; make one with 'kav-ets2 init NAME'"},
    {"ServeWithoutDatabase", TEnumStart::Empty, {"serve", "--socket", "s.sock"}, 1,
     "kav-ets2: there is no project database 'ets2.db'; make one with 'kav-ets2 init NAME'"},
    {"AddAreaWithoutDatabase", TEnumStart::Empty, {"add-area", "3"}, 1,
     "kav-ets2: there is no project database 'ets2.db'; make one with 'kav-ets2 init NAME'"},
    {"GroupAddressZero", TEnumStart::Empty, {"add-group", "0/0/0"}, 2, "kav-ets2: group address 0/0/0 is not allowed"},
    // Mended: failed "(step): unable to open database file" and left an empty file of that name.
    {"InitOfANameWithoutRoomForItsSideFiles", TEnumStart::Empty, {"--db", std::string(250, 'd'), "init", "Haus"}, 1,
     "kav-ets2: cannot open project database '" + std::string(250, 'd') + "': its name is 250 bytes long; with its "
     "side file (\"-journal\") it must fit the folder's 255 bytes, so at most 247"},
    {"GroupAddressZeroInAProject", TEnumStart::Project, {"add-group", "0/0/0", "x"}, 2,
     "kav-ets2: group address 0/0/0 is not allowed"},
    {"ListOfAnEmptyFile", TEnumStart::Project, {"--db", "empty.db", "list"}, 1,
     "kav-ets2: 'empty.db' is empty, no project database; make one with 'kav-ets2 --db empty.db init NAME'"},
    {"ListInANonAsciiFolder", TEnumStart::Project, {"--db", "日本/q.db", "list"}, 1,
     "kav-ets2: there is no project database '日本/q.db'; make one with 'kav-ets2 --db 日本/q.db init NAME'"},
    // Files that are no project database of ours stay byte for byte.
    {"AnotherProgramsDatabase", TEnumStart::Project, {"--db", "other.db", "list"}, 1,
     "kav-ets2: 'other.db' is no project database of the stand-in (no such table: schema_info); it was left as it is"},
    {"AnotherProgramsDatabaseInANonAsciiFolder", TEnumStart::Project, {"--db", "日本/other.db", "blob", "1"}, 1,
     "kav-ets2: '日本/other.db' is no project database of the stand-in (no such table: schema_info); it was left as it "
     "is"},
    {"InitOnAnotherProgramsWalDatabase", TEnumStart::Project, {"--db", "wal.db", "init", "X"}, 1,
     "kav-ets2: 'wal.db' is no project database of the stand-in (no such table: schema_info); it was left as it is"},
    {"AnotherSchemaVersion", TEnumStart::Project, {"--db", "v2.db", "add-area", "2"}, 1,
     "kav-ets2: project database 'v2.db' has schema version 2, expected 1; it was left as it is"},
    {"NoDatabaseAtAll", TEnumStart::Project, {"--db", "text.db", "list"}, 1,
     "kav-ets2: 'text.db' is no project database of the stand-in (file is not a database); it was left as it is"},
    {"DatabaseIsAFolder", TEnumStart::Project, {"--db", "日本", "list"}, 1,
     "kav-ets2: '日本' is a folder, no project database"},
    // Mended: a device (or a FIFO, below) as the database failed with a bare "disk I/O error".
    {"DatabaseIsADevice", TEnumStart::Project, {"--db", "/dev/null", "add-area", "2"}, 1,
     "kav-ets2: '/dev/null' is not a regular file (a character device), no project database"},
    // Mended: a database with a damaged page took the write without a word (and a send failed later,
    // "malformed"). damaged.db: the device table's root page, page 9, damaged.
    {"AddAreaOnADamagedDatabase", TEnumStart::Project, {"--db", "damaged.db", "add-area", "2"}, 1,
     "kav-ets2: project database 'damaged.db' is damaged (PRAGMA quick_check: Page 9: btreeInitPage() returns error "
     "code 11); it was left as it is, and nothing is written into it (restore it from a copy)"},
    {"InitOnADamagedDatabase", TEnumStart::Project, {"--db", "damaged.db", "init", "X"}, 1,
     "kav-ets2: project database 'damaged.db' is damaged (PRAGMA quick_check: Page 9: btreeInitPage() returns error "
     "code 11); it was left as it is, and nothing is written into it (restore it from a copy)"},
    {"SendOnADamagedDatabase", TEnumStart::Project,
     {"--db", "damaged.db", "send", "edit", "1", "--program", "./trace.sh", "--socket", "s.sock"}, 1,
     "kav-ets2: project database 'damaged.db' is damaged (PRAGMA quick_check: Page 9: btreeInitPage() returns error "
     "code 11); it was left as it is, and nothing is written into it (restore it from a copy)"},
    // A write that fails says why.
    {"InitInAMissingFolder", TEnumStart::Empty, {"--db", "nope/p.db", "init", "X"}, 1,
     "kav-ets2: cannot create project database 'nope/p.db': the folder 'nope' does not exist"},
    {"InitOnAFolder", TEnumStart::Project, {"--db", "日本", "init", "X"}, 1,
     "kav-ets2: cannot create project database '日本': it is a folder"},
    {"BlobIntoAMissingFolder", TEnumStart::Project, {"blob", "1", "--out", "nope/b.bin"}, 1,
     "kav-ets2: cannot write 'nope/b.bin': the folder 'nope' does not exist"},
    {"BlobOntoAFolder", TEnumStart::Project, {"blob", "1", "--out", "日本"}, 1,
     "kav-ets2: cannot write '日本': it is a folder"},
    // The output must not be the database it reads, by whatever name.
    {"BlobOntoTheDatabase", TEnumStart::Project, {"blob", "1", "--out", "ets2.db"}, 1,
     "kav-ets2: cannot write 'ets2.db': it is the project database"},
    {"BlobOntoTheDatabaseByALink", TEnumStart::Project, {"--db", "日本/../ets2.db", "blob", "1", "--out", "db-link"}, 1,
     "kav-ets2: cannot write 'db-link': it is the project database"},
    {"BlobOntoTheDatabasesLog", TEnumStart::Project, {"blob", "1", "--out", "./ets2.db-wal"}, 1,
     "kav-ets2: cannot write './ets2.db-wal': it is a side file of the project database"},
    // Texts are stored as typed or refused.
    {"TextBeyondWindows1252", TEnumStart::Project, {"add-group", "1/2/8", "日本語"}, 2,
     "kav-ets2: the name (argument 2 of 'add-group') holds '日' (U+65E5), which Windows-1252 lacks"},
    {"InvalidUtf8", TEnumStart::Project, {"add-device", "1.1.9", "--name", "a\xFF" "b"}, 2,
     "kav-ets2: --name holds the byte 0xFF, which is no UTF-8"},
    {"TruncatedUtf8", TEnumStart::Project, {"init", "Gr\xC3"}, 2,
     "kav-ets2: the name (argument 1 of 'init') holds the byte 0xC3, which is no UTF-8"},
    {"LineFeedInAName", TEnumStart::Project, {"add-area", "2", "a\nb"}, 2,
     "kav-ets2: the name (argument 2 of 'add-area') holds the control character 0x0A; a name is one line of text"},
    {"TabInADescription", TEnumStart::Project, {"add-device", "1.1.9", "--description", "a\tb"}, 2,
     "kav-ets2: --description holds the control character 0x09; a name is one line of text"},
    {"GroupNameTooLong", TEnumStart::Project, {"add-group", "1/2/8", sLong100}, 2,
     "kav-ets2: the name (argument 2 of 'add-group') is 100 bytes long; the link's field holds at most 99"},
    {"LineNameTooLong", TEnumStart::Project, {"add-line", "1.2", sLong100}, 2,
     "kav-ets2: the name (argument 2 of 'add-line') is 100 bytes long; the link's field holds at most 99"},
    {"DeviceNameTooLong", TEnumStart::Project, {"add-device", "1.1.9", "--name", sLong256}, 2,
     "kav-ets2: --name is 256 bytes long; the link's field holds at most 255"},
    {"DescriptionTooLong", TEnumStart::Project, {"add-device", "1.1.9", "--description", sLong164}, 2,
     "kav-ets2: --description is 164 bytes long; the link's field holds at most 163"},
    {"ProjectNameTooLong", TEnumStart::Project, {"init", sLong256}, 2,
     "kav-ets2: the name (argument 1 of 'init') is 256 bytes long; the link's field holds at most 255"},
    // Numbers that exist already, one wording on every level.
    {"ExistingArea", TEnumStart::Project, {"add-area", "1", "Neu"}, 1, "kav-ets2: area 1 exists already (id 1)"},
    {"ExistingLine", TEnumStart::Project, {"add-line", "1.1"}, 1, "kav-ets2: line 1.1 exists already (id 1)"},
    {"ExistingDevice", TEnumStart::Project, {"add-device", "1.1.5"}, 1, "kav-ets2: device 1.1.5 exists already (id 1)"},
    {"ExistingGroupAddress", TEnumStart::Project, {"add-group", "1/2/3", "Neu"}, 1,
     "kav-ets2: group address 1/2/3 exists already (id 1)"},
    {"UnknownProject", TEnumStart::Project, {"add-area", "3", "--project", "7"}, 1, "kav-ets2: no project with id 7"},
    // send refuses before it starts anything (trace.sh would leave the file "started").
    {"SendForAnUnknownDevice", TEnumStart::Project, {"send", "edit", "9", "--program", "./trace.sh", "--socket", "s.sock"},
     1, "kav-ets2: no device with id 9"},
    {"CopyFromAnUnknownDevice", TEnumStart::Project,
     {"send", "copy", "1", "9", "--program", "./trace.sh", "--socket", "s.sock"}, 1, "kav-ets2: no device with id 9"},
    // Mended: the program was started for an object the project does not hold, and ended with exit code 3.
    {"EditOfAnUnknownObject", TEnumStart::Project,
     {"send", "edit-object", "9", "--program", "./trace.sh", "--socket", "s.sock"}, 1,
     "kav-ets2: no device object with id 9"},
    // Mended: a malformed time was refused only after the device had been locked, kept and put back
    // ("device 1 was put back ..." came first).
    {"TimeoutZero", TEnumStart::Project,
     {"send", "edit", "1", "--timeout-ms", "0", "--program", "./trace.sh", "--socket", "s.sock"}, 2,
     "kav-ets2: --timeout-ms '0' is no number in 1..2147483647"},
    {"TimeoutNoNumber", TEnumStart::Project,
     {"send", "edit", "1", "--timeout-ms", "abc", "--program", "./trace.sh", "--socket", "s.sock"}, 2,
     "kav-ets2: --timeout-ms 'abc' is no number in 1..2147483647"},
    {"TimeoutNegative", TEnumStart::Project,
     {"send", "import", "1", "--timeout-ms", "-5", "--program", "./trace.sh", "--socket", "s.sock"}, 2,
     "kav-ets2: --timeout-ms '-5' is no number in 1..2147483647"},
    {"ConnectTimeoutNoNumber", TEnumStart::Project,
     {"send", "edit", "1", "--connect-timeout-ms", "1s", "--program", "./trace.sh", "--socket", "s.sock"}, 2,
     "kav-ets2: --connect-timeout-ms '1s' is no number in 1..2147483647"},
    {"SendWithAMissingPluginFolder", TEnumStart::Project,
     {"send", "edit", "1", "--plugin-dir", "/nonexistent/plugin", "--program", "./trace.sh", "--socket", "s.sock"}, 1,
     "kav-ets2: folder '/nonexistent/plugin' does not exist"},
    {"WorkFolderBeyondWindows1252", TEnumStart::Project,
     {"send", "edit", "1", "--work-dir", "日本", "--program", "./trace.sh", "--socket", "s.sock"}, 2,
     "kav-ets2: --work-dir '{dir}/日本' holds '日' (U+65E5), which Windows-1252 lacks; the identification carries "
     "folders in Windows-1252"},
};

class KavEts2RefusalTest : public ::testing::TestWithParam<RecRefusal>
{
protected:
    // The project folder is made once (by the program itself) and copied for every row.
    static void SetUpTestSuite()
    {
        s_pTemplate = new TTestFolder;
        const fs::path& d = s_pTemplate->Path();
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5", "--name", "Panel A"},
              {"add-group", "1/2/3", "Licht"}})
            ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
        fs::copy_file(d / "ets2.db", d / "v2.db");
        fs::copy_file(d / "ets2.db", d / "damaged.db");
        BeschaedigeWurzelseite(d / "damaged.db", "device");
        Sql(d / "v2.db", "UPDATE schema_info SET value = 2 WHERE key = 'version'");
        Sql(d / "other.db", "CREATE TABLE t (x); INSERT INTO t VALUES (1);");
        Sql(d / "wal.db", "PRAGMA journal_mode = WAL; CREATE TABLE t (x); INSERT INTO t VALUES ('wal');");
        WriteFile(d / "text.db", "no database\n");
        WriteFile(d / "empty.db", "");
        WriteFile(d / "trace.sh", "#!/bin/sh\ntouch started\n");
        fs::permissions(d / "trace.sh", fs::perms::owner_all);
        fs::create_directory(d / "日本");
        fs::copy_file(d / "other.db", d / "日本" / "other.db");
        fs::create_symlink("ets2.db", d / "db-link");
    }
    static void TearDownTestSuite()
    {
        delete s_pTemplate;
        s_pTemplate = nullptr;
    }

    static TTestFolder* s_pTemplate;
};

TTestFolder* KavEts2RefusalTest::s_pTemplate = nullptr;

TEST_P(KavEts2RefusalTest, LeavesEveryFileAsItWas)
{
    const RecRefusal& c = GetParam();
    TTestFolder folder;
    if (c.eStart == TEnumStart::Project)
        fs::copy(s_pTemplate->Path(), folder.Path(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const std::string sBefore = Snapshot(folder.Path());

    const RecProgramRun r = RunKavEts2(folder.Path(), c.args);

    EXPECT_EQ(r.nRc, c.nRc) << r.sErr;
    std::string sError = c.sError;
    if (const std::size_t nPos = sError.find("{dir}"); nPos != std::string::npos)
        sError.replace(nPos, 5, folder.Path().string());
    EXPECT_EQ(r.FirstErrorLine(), sError);
    EXPECT_EQ(r.sErr.find("usage: kav-ets2"), std::string::npos) << "a message, not the usage";
    EXPECT_EQ(r.sErr.find("\nsee kav-ets2 --help\n") != std::string::npos, c.nRc == 2) << r.sErr;
    EXPECT_EQ(r.sOut, "");
    EXPECT_EQ(Snapshot(folder.Path()), sBefore);
}

INSTANTIATE_TEST_SUITE_P(Roads, KavEts2RefusalTest, ::testing::ValuesIn(aRefusals),
                         [](const ::testing::TestParamInfo<RecRefusal>& info) { return info.param.pszName; });

// A path reaches the system as given, and text arrives as typed.
TEST(KavEts2Test, NonAsciiFolderAndNamesArriveAsTyped)
{
    TTestFolder folder;
    fs::create_directory(folder.Path() / "日本");
    EXPECT_EQ(RunKavEts2(folder.Path(), {"--db", "日本/p.db", "init", "Gerät \"A\" \\ B"}).sOut, "project 1\n");
    EXPECT_EQ(RunKavEts2(folder.Path(), {"--db", "日本/p.db", "add-group", "1/2/3", "Lüftung – €"}).sOut, "group 1\n");
    std::vector<std::string> vTop;
    for (const auto& e : fs::directory_iterator(folder.Path()))
        vTop.push_back(e.path().filename().string());
    EXPECT_EQ(vTop, std::vector<std::string>{"日本"}) << "no folder of question marks or other beside it";
    EXPECT_TRUE(fs::exists(folder.Path() / "日本" / "p.db"));

    const RecProgramRun list = RunKavEts2(folder.Path(), {"--db", "日本/p.db", "list"});
    EXPECT_EQ(list.nRc, 0) << list.sErr;
    EXPECT_EQ(list.sOut, "project 1 \"Gerät \\\"A\\\" \\\\ B\"\n"
                         "  group 1/2/3 (id 1) \"Lüftung – €\"\n");

    // The longest names that fit are taken.
    EXPECT_EQ(RunKavEts2(folder.Path(), {"--db", "日本/p.db", "add-group", "1/2/4", sLong99}).nRc, 0);
    EXPECT_EQ(RunKavEts2(folder.Path(), {"--db", "日本/p.db", "add-device", "1.1.1", "--description", sLong163}).nRc, 0);
}

// The global options may stand before every command, the simulated panel's too; its counters come
// in words and units.
TEST(KavEts2Test, GlobalOptionsGoBeforePanelToo)
{
    TTestFolder folder;
    RecProgramRun r = RunKavEts2(folder.Path(), {"--db", "x.db", "--verbose", "panel", "new", "p.txt"});
    EXPECT_EQ(r.nRc, 0) << r.sErr;
    EXPECT_EQ(r.sOut, "panel p.txt\n");
    r = RunKavEts2(folder.Path(), {"--db", "x.db", "panel", "stats", "p.txt"});
    EXPECT_EQ(r.nRc, 0) << r.sErr;
    EXPECT_EQ(r.sOut, "telegrams:           0\n"
                      "repetitions:         0\n"
                      "bytes:               0\n"
                      "bit times:           0 (9600 bit/s)\n"
                      "bus time:            0.0 s\n"
                      "bus interface calls: 0\n"
                      "firmware telegrams:  0\n"
                      "firmware bytes:      0\n"
                      "firmware bit times:  0\n"
                      "calls per kind:\n");
    EXPECT_FALSE(fs::exists(folder.Path() / "x.db")) << "the panel's commands leave the database alone";
}

// kav-ets2 for a run as another user (vAls: the command that switches to that user), who may not
// reach the build folder (a clone under /root, in a private temporary folder): a copy of the
// program and of the libraries it loads from outside the system's folders, in a folder every user
// can read, found first through LD_LIBRARY_PATH. sGrund says why that user cannot run the copy
// ("" when the user can).
struct RecFremdProgramm
{
    std::vector<std::string> vArgv;
    std::map<std::string, std::string> mapEnv;
    std::string sGrund;
};

RecFremdProgramm ProgrammFuerAndere(const TTestFolder& Ziel, const std::vector<std::string>& vAls)
{
    RecFremdProgramm r;
    const fs::path Programm = std::string(KAV_ETS2_PROGRAM);
    const fs::path Bin = Ziel.Path() / "bin", Lib = Ziel.Path() / "lib";
    fs::create_directories(Bin);
    fs::create_directories(Lib);
    fs::copy_file(Programm, Bin / Programm.filename());
    // ldd names each library as the loader finds it: "libX.so => /path/libX.so (0x...)".
    TTestProcess ldd({"/usr/bin/ldd", Programm.string()}, {}, {.bStdinNull = true, .bStdoutPipe = true});
    ldd.ReadToEnd(60000);
    if (ldd.Wait() != 0)
        return {{}, {}, "ldd cannot read " + Programm.string()};
    std::istringstream in(ldd.Output());
    for (std::string sZeile; std::getline(in, sZeile);)
    {
        // The path may hold blanks (a build in "Prüf ordner"): it runs from the arrow to the
        // load address in parentheses at the line's end.
        const std::size_t nPfeil = sZeile.find(" => ");
        if (nPfeil == std::string::npos)
            continue;
        const std::size_t nAnfang = sZeile.find_first_not_of(" \t");
        const std::string sName = sZeile.substr(nAnfang, nPfeil - nAnfang);
        std::string sPfad = sZeile.substr(nPfeil + 4);
        if (const std::size_t nAdresse = sPfad.rfind(" ("); nAdresse != std::string::npos)
            sPfad.erase(nAdresse);
        if (sPfad.rfind("not found", 0) == 0)
            sPfad = "not";
        if (sPfad == "not")
            return {{}, {}, "the loader finds no " + sName + " for " + Programm.string()};
        if (sPfad.rfind("/usr/", 0) == 0 || sPfad.rfind("/lib", 0) == 0)
            continue;
        fs::copy_file(sPfad, Lib / sName, fs::copy_options::overwrite_existing);
    }
    using fs::perms;
    const perms eAlle = perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec;
    for (const fs::path& p : {Ziel.Path(), Bin, Lib})
        fs::permissions(p, eAlle);
    for (const auto& e : fs::recursive_directory_iterator(Ziel.Path()))
        fs::permissions(e.path(), eAlle);
    r.vArgv = vAls;
    r.vArgv.push_back((Bin / Programm.filename()).string());
    r.mapEnv = {{"LD_LIBRARY_PATH", Lib.string()}};
    // The user must reach the copy: its folder's parents may be closed to that user too.
    std::vector<std::string> vProbe = r.vArgv;
    vProbe.push_back("--help");
    TTestFolder capture;
    TTestProcess probe(vProbe, r.mapEnv, {.bStdinNull = true, .sStdoutFile = capture.File("out"),
                                          .sStderrFile = capture.File("err")});
    if (const int nRc = probe.Wait(); nRc != 0)
        r.sGrund = "the other user cannot run the copy of kav-ets2 in " + Ziel.Path().string() + " (exit code " +
                   std::to_string(nRc) + "): " + probe.Errors();
    return r;
}

// A project folder that cannot be written: list and blob read the database, a command that would
// change it names the read-only folder, and nothing is changed. Root writes whatever the
// permissions say: there the commands run as the user nobody, on a copy of the program that nobody
// can reach.
TEST(KavEts2Test, ReadOnlyFolderIsReadAndAWriteIsRefusedNamingIt)
{
    TTestFolder folder;
    ASSERT_EQ(RunKavEts2(folder.Path(), {"init", "Haus"}).nRc, 0);
    ASSERT_EQ(RunKavEts2(folder.Path(), {"add-device", "1.1.5", "--name", "Panel A"}).nRc, 0);
    std::vector<std::string> vProgramm = {std::string(KAV_ETS2_PROGRAM)};
    std::map<std::string, std::string> mapEnv;
    TTestFolder kopie;
    if (::geteuid() == 0)
    {
        if (::access("/usr/bin/setpriv", X_OK) != 0)
            GTEST_SKIP() << "runs as root, where a folder's permissions do not stop writes, and setpriv is missing";
        RecFremdProgramm p = ProgrammFuerAndere(kopie, {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                                         "--clear-groups"});
        if (!p.sGrund.empty())
            GTEST_SKIP() << "runs as root, where a folder's permissions do not stop writes, and " << p.sGrund;
        vProgramm = p.vArgv;
        mapEnv = p.mapEnv;
    }
    const std::string sBefore = Snapshot(folder.Path());
    using fs::perms;
    const perms eLesen = perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec
                         | perms::others_read | perms::others_exec;
    fs::permissions(folder.Path(), eLesen);
    TTestFolder capture;
    auto Run = [&](const std::vector<std::string>& args) {
        std::vector<std::string> a = vProgramm;
        a.insert(a.end(), args.begin(), args.end());
        TTestProcess p(a, mapEnv, {.sStdoutFile = capture.File("out"), .sStderrFile = capture.File("err")},
                       folder.Path().string());
        RecProgramRun r;
        r.nRc = p.Wait();
        r.sOut = ReadFile(capture.File("out"));
        r.sErr = p.Errors();
        return r;
    };

    RecProgramRun r = Run({"list"});
    EXPECT_EQ(r.nRc, 0) << r.sErr;
    EXPECT_NE(r.sOut.find("device 1.1.5 (id 1) product 0 \"Panel A\""), std::string::npos) << r.sOut;
    r = Run({"blob", "1"});
    EXPECT_EQ(r.nRc, 0) << r.sErr;
    EXPECT_EQ(r.sOut, "");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"add-group", "1/2/3", "Licht"}, {"add-device", "1.1.6"}, {"init", "Zwei"}})
    {
        r = Run(args);
        EXPECT_EQ(r.nRc, 1) << args[0];
        EXPECT_EQ(r.sErr, "kav-ets2: the project folder '" + folder.Path().string() + "' is read-only; '" + args[0]
                              + "' changes the project database (list and blob only read it)\n");
    }
    fs::permissions(folder.Path(), perms::owner_all);
    EXPECT_EQ(Snapshot(folder.Path()), sBefore);
}

struct RecStop
{
    const char* pszName;
    int nSignal;
    bool bIgnoresTerm; // the program ignores SIGTERM and never connects: killed after the grace period
};

void PrintTo(const RecStop& r, std::ostream* os)
{
    *os << r.pszName;
}

class KavEts2StopTest : public ::testing::TestWithParam<RecStop>
{
};

TEST_P(KavEts2StopTest, StoppedSendEndsItsProgramAndRemovesTheSocket)
{
    const RecStop& c = GetParam();
    TTestFolder folder;
    ASSERT_EQ(RunKavEts2(folder.Path(), {"init", "Haus"}).nRc, 0);
    ASSERT_EQ(RunKavEts2(folder.Path(), {"add-device", "1.1.5"}).nRc, 0);
    WriteFile(folder.Path() / "stubborn.sh", "#!/bin/sh\ntrap '' TERM\ntouch ready\nexec sleep 600\n");
    fs::permissions(folder.Path() / "stubborn.sh", fs::perms::owner_all);
    const fs::path socket = folder.Path() / "s.sock";

    WriteFile(folder.Path() / "wait", "");
    std::vector<std::string> args = {"--verbose", "send", "reconstruct", "1", "--mode", "2", "--path", "wait",
                                     "--socket", socket.string()};
    args.insert(args.end(), {"--program", c.bIgnoresTerm ? "./stubborn.sh" : ETS2_TEST_CLIENT});
    TKavEts2 send(folder.Path(), args);
    // Waiting: for the answer that never comes, or for a program that never connects.
    ASSERT_TRUE(Eventually([&] {
        return c.bIgnoresTerm ? fs::exists(folder.Path() / "ready")
                              : send.ErrorsSoFar().find("request FKT_CdiDoReconstruct") != std::string::npos;
    })) << send.ErrorsSoFar();
    const std::vector<pid_t> vProgram = Children(send.Pid());
    ASSERT_EQ(vProgram.size(), 1u);
    EXPECT_TRUE(fs::exists(socket));

    ::kill(send.Pid(), c.nSignal);
    const RecProgramRun r = send.Wait();

    EXPECT_EQ(r.nRc, 1);
    EXPECT_NE(r.sErr.find(std::string("kav-ets2: send stopped by ") + (c.nSignal == SIGINT ? "SIGINT" : "SIGTERM")
                          + "; the program it started was ended\n"),
              std::string::npos)
        << r.sErr;
    EXPECT_TRUE(Gone(vProgram[0])) << "the program is still there";
    EXPECT_FALSE(fs::exists(socket)) << "socket left behind";
}

const RecStop aStops[] = {
    {"SigtermWhileWaitingForTheAnswer", SIGTERM, false},
    {"SigintWhileWaitingForTheAnswer", SIGINT, false},
    {"SigtermToAProgramThatIgnoresIt", SIGTERM, true},
};

INSTANTIATE_TEST_SUITE_P(Signals, KavEts2StopTest, ::testing::ValuesIn(aStops),
                         [](const ::testing::TestParamInfo<RecStop>& info) { return info.param.pszName; });

} // namespace

namespace
{

// Waits until the test client has put its pid into "held" (see Ets2TestClient.cpp); 0 when it did
// not within 20 s.
pid_t WaitForHeld(const fs::path& folder)
{
    for (int i = 0; i < 1000; ++i)
    {
        std::ifstream in(folder / "held");
        pid_t pid = 0;
        if (in >> pid)
            return pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// Removes "hold" after 15 s unless stopped: a send that the code under test does not refuse ends
// then instead of waiting for ever.
class THoldLimit
{
public:
    explicit THoldLimit(fs::path hold)
        : m_thread([hold = std::move(hold)](std::stop_token st) {
              std::mutex m;
              std::condition_variable_any cv;
              std::unique_lock lock(m);
              if (!cv.wait_for(lock, st, std::chrono::seconds(15), [] { return false; }) && !st.stop_requested())
              {
                  std::error_code ec;
                  fs::remove(hold, ec);
              }
          })
    {
    }

private:
    std::jthread m_thread;
};

// A stand-in and its program killed by SIGKILL in the middle of a request.
void KillBoth(TKavEts2& standIn, pid_t nClient)
{
    ::kill(standIn.Pid(), SIGKILL);
    standIn.Wait();
    if (nClient > 0)
        ::kill(nClient, SIGKILL);
}

// send's arguments with the test client and the work folder sFolder below d (made when missing).
// Project "Haus" with the panel "A" at 1.1.5 (device 1), made by the stand-in's own commands.
void PanelAAngelegt(const fs::path& d)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5", "--product", "317", "--name", "A"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
}

std::vector<std::string> SendArgs(const fs::path& d, std::vector<std::string> args, const std::string& sFolder)
{
    fs::create_directories(d / sFolder);
    args.insert(args.end(), {"--work-dir", sFolder, "--program", ETS2_TEST_CLIENT, "--socket", sFolder + ".sock"});
    return args;
}

} // namespace

// Mended: two stand-ins on one database edited one device through two programs, both answered
// result 1 and one change was lost. The device is locked while a program has it open: a second
// request is refused naming the holder, and the lock ends with the request or with its holder.
TEST(KavEts2Test, ADeviceOpenInAnotherProgramIsRefusedUntilItsHolderEndsOrDies)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);

    WriteFile(d / "hold", "");
    TKavEts2 a(d, SendArgs(d, {"send", "edit", "1"}, "a"));
    ASSERT_GT(WaitForHeld(d), 0) << a.ErrorsSoFar();
    RecProgramRun b;
    {
        THoldLimit limit(d / "hold");
        b = RunKavEts2(d, SendArgs(d, {"send", "edit", "1"}, "b"));
    }
    EXPECT_EQ(b.nRc, 1) << b.sOut << b.sErr;
    EXPECT_EQ(b.sOut, "") << "refused before its program was started";
    EXPECT_TRUE(b.FirstErrorLine().starts_with("kav-ets2: device 1 is open in another program: kav-ets2 (pid " +
                                               std::to_string(a.Pid())))
        << b.sErr;
    EXPECT_NE(b.sErr.find("'edit' with the work folder '" + (d / "a").string() + "') works on it; try again when that "
                          "request has ended"),
              std::string::npos)
        << b.sErr;
    fs::remove(d / "hold");
    const RecProgramRun ra = a.Wait();
    EXPECT_EQ(ra.nRc, 0) << ra.sErr;
    EXPECT_EQ(ra.sOut, "result 1\n");

    // Ended: the device is free again.
    const RecProgramRun c = RunKavEts2(d, SendArgs(d, {"send", "edit", "1"}, "b"));
    EXPECT_EQ(c.nRc, 0) << c.sErr;

    // Killed with its program: the lock of the dead holder is taken over.
    fs::remove(d / "held");
    WriteFile(d / "hold", "");
    TKavEts2 killed(d, SendArgs(d, {"send", "edit", "1"}, "a"));
    const pid_t nClient = WaitForHeld(d);
    ASSERT_GT(nClient, 0) << killed.ErrorsSoFar();
    KillBoth(killed, nClient);
    fs::remove(d / "hold");
    const RecProgramRun e = RunKavEts2(d, SendArgs(d, {"send", "edit", "1"}, "b"));
    EXPECT_EQ(e.nRc, 0) << e.sErr;
    EXPECT_EQ(e.sOut, "result 1\n");
}

namespace {

// Two devices of the panel product; device 1 carries object 3, which device 2 lacks; device 2 has a
// blob of its own, and an export file waits in the folder.
void ZweiGeraeteMitExport(const fs::path& d)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5", "--product", "317", "--name", "A"},
          {"add-device", "1.1.6", "--product", "317", "--name", "B"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    Sql(d / "ets2.db", "UPDATE device_parameter SET value = 2 WHERE device_id = 1 AND parameter_id ="
                       " (SELECT id FROM parameter WHERE name = 'Objekt 3')");
    ASSERT_EQ(RunKavEts2(d, SendArgs(d, {"send", "create", "2"}, "w")).nRc, 0);
    WriteFile(d / "export.rbg", "exported\r\n");
}

} // namespace

// Mended: a stand-in killed during an import left its target half imported (the former device's
// parameters and objects with the program's blob), and nothing put it back. The state that puts
// it back is kept in the database before the import changes anything; the next start applies it.
TEST(KavEts2Test, AnImportCutOffByAKillIsPutBackAtTheNextStart)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    ASSERT_NO_FATAL_FAILURE(ZweiGeraeteMitExport(d));
    const RecProgramRun listBefore = RunKavEts2(d, {"list"});
    const RecProgramRun blobBefore = RunKavEts2(d, {"blob", "2"});
    ASSERT_EQ(blobBefore.sOut, "created:B");

    WriteFile(d / "hold", "");
    TKavEts2 killed(d, SendArgs(d, {"send", "import", "2", "--unpack", "export.rbg", "--former-id", "1"}, "w"));
    const pid_t nClient = WaitForHeld(d);
    ASSERT_GT(nClient, 0) << killed.ErrorsSoFar();
    KillBoth(killed, nClient);
    fs::remove(d / "hold");

    const RecProgramRun list = RunKavEts2(d, {"list"});
    EXPECT_EQ(list.nRc, 0) << list.sErr;
    EXPECT_TRUE(list.sErr.starts_with("kav-ets2: device 2 was put back as it was before the 'import' that kav-ets2 (pid " +
                                      std::to_string(killed.Pid()) + " on "))
        << list.sErr;
    EXPECT_EQ(std::count(list.sErr.begin(), list.sErr.end(), '\n'), 2) << list.sErr;
    // The import's copy of its file goes with it, so that the import can be tried again.
    EXPECT_TRUE(list.sErr.ends_with("'import' with the work folder '" + (d / "w").string() +
                                    "') did not finish: that stand-in ended before the request did\n"
                                    "kav-ets2: the import's copy '" + (d / "w" / "1.rbg").string() +
                                    "' of its file was removed\n"))
        << list.sErr;
    EXPECT_EQ(list.sOut, listBefore.sOut);
    EXPECT_EQ(RunKavEts2(d, {"blob", "2"}).sOut, "created:B");
    // Once: the next start finds nothing to put back.
    EXPECT_EQ(RunKavEts2(d, {"list"}).sErr, "");
    const RecProgramRun retry =
        RunKavEts2(d, SendArgs(d, {"send", "import", "2", "--unpack", "export.rbg", "--former-id", "1"}, "w"));
    EXPECT_EQ(retry.sOut, "result 1\n") << retry.sErr;
    EXPECT_EQ(ReadFile(d / "w" / "1.rbg"), "exported\r\n");
}

// Mended: the import copied its file onto WORKDIR/N.rbg with overwrite on and through links: a link
// of that name to the project database (or the database itself under that name) was replaced by the
// export file. Whatever has that name is refused before the program starts, and stays as it was.
struct RecBelegtesZiel
{
    const char* pszName;
    std::function<void(const fs::path& d)> fnMache; // makes w/1.rbg (d: the folder of the database)
    std::string sDb;                                 // the --db option, "" for ets2.db
};

void PrintTo(const RecBelegtesZiel& r, std::ostream* os) { *os << r.pszName; }

class KavEts2ImportZielTest : public ::testing::TestWithParam<RecBelegtesZiel>
{
};

TEST_P(KavEts2ImportZielTest, IsRefusedAndKeptAsItWas)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    fs::create_directories(d / "w");
    std::vector<std::string> vDb;
    if (!GetParam().sDb.empty())
        vDb = {"--db", GetParam().sDb};
    const auto Mit = [&](std::vector<std::string> args) {
        args.insert(args.begin(), vDb.begin(), vDb.end());
        return args;
    };
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5", "--product", "317"},
          {"add-device", "1.1.6", "--product", "317"}})
        ASSERT_EQ(RunKavEts2(d, Mit(args)).nRc, 0);
    GetParam().fnMache(d);
    WriteFile(d / "export.rbg", "exported\r\n");
    const std::string sDb = GetParam().sDb.empty() ? "ets2.db" : GetParam().sDb;
    const bool bLink = fs::is_symlink(d / "w" / "1.rbg");
    const std::string sVorher = ReadFile(d / "w" / "1.rbg");
    const RecProgramRun listBefore = RunKavEts2(d, Mit({"list"}));

    const RecProgramRun r =
        RunKavEts2(d, Mit(SendArgs(d, {"send", "import", "2", "--unpack", "export.rbg", "--former-id", "1"}, "w")));
    EXPECT_EQ(r.nRc, 1) << r.sErr;
    EXPECT_EQ(r.sOut, "") << "refused before the program was started";
    EXPECT_EQ(r.sErr.find("put back"), std::string::npos) << "refused before anything was changed: " << r.sErr;
    EXPECT_NE(r.sErr.find("kav-ets2: --unpack: '" + (d / "w" / "1.rbg").string() +
                          "' exists already; the import replaces no file (nor what a link of that name reaches): "
                          "remove it first\n"),
              std::string::npos)
        << r.sErr;
    if (bLink)
    {
        EXPECT_TRUE(fs::is_symlink(d / "w" / "1.rbg")) << "the link stays a link";
    }
    else if (GetParam().sDb.empty())
    {
        EXPECT_TRUE(ReadFile(d / "w" / "1.rbg") == sVorher) << "the earlier file is kept";
    }
    EXPECT_FALSE(fs::exists(d / "elsewhere.rbg"));
    EXPECT_EQ(ReadFile(d / "export.rbg"), "exported\r\n");
    const RecProgramRun list = RunKavEts2(d, Mit({"list"}));
    EXPECT_EQ(list.nRc, 0) << list.sErr;
    EXPECT_EQ(list.sOut, listBefore.sOut);
    for (const auto& e : fs::directory_iterator(d / "w"))
        EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << "no copy is left behind: " << e.path();
}

const RecBelegtesZiel aBelegteZiele[] = {
    {"LinkToTheDatabase", [](const fs::path& d) { fs::create_symlink("../ets2.db", d / "w" / "1.rbg"); }, ""},
    {"TheDatabaseItself", [](const fs::path&) {}, "w/1.rbg"},
    {"AnEarlierImportsFile", [](const fs::path& d) { WriteFile(d / "w" / "1.rbg", "earlier\r\n"); }, ""},
    {"ADanglingLink", [](const fs::path& d) { fs::create_symlink("../elsewhere.rbg", d / "w" / "1.rbg"); }, ""},
};

INSTANTIATE_TEST_SUITE_P(Names, KavEts2ImportZielTest, ::testing::ValuesIn(aBelegteZiele),
                         [](const auto& info) { return std::string(info.param.pszName); });

// A reader of its own, as the sqlite3 tool is: a device's blob and its parameter values as text.
std::string GeraetGelesen(const fs::path& p, int nDevice)
{
    sqlite3* pDb = nullptr;
    std::string s;
    if (sqlite3_open_v2(p.string().c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        sqlite3_close(pDb);
        return "(cannot open)";
    }
    for (const char* pszSql : {"SELECT data FROM device_blob WHERE device_id = ?1",
                               "SELECT parameter_id || '=' || value FROM device_parameter WHERE device_id = ?1 ORDER BY id"})
    {
        sqlite3_stmt* q = nullptr;
        if (sqlite3_prepare_v2(pDb, pszSql, -1, &q, nullptr) != SQLITE_OK)
            s += std::string("(") + sqlite3_errmsg(pDb) + ")";
        sqlite3_bind_int(q, 1, nDevice);
        while (q && sqlite3_step(q) == SQLITE_ROW)
            s += std::string(static_cast<const char*>(sqlite3_column_blob(q, 0)), sqlite3_column_bytes(q, 0)) + ";";
        sqlite3_finalize(q);
        s += "\n";
    }
    sqlite3_close(pDb);
    return s;
}

// Mended: a reader of the database saw a half import: during the import, and after a kill of its
// stand-in until the next stand-in command put it back. The import is one transaction: readers see
// the device before it until the program has answered 1, and a kill takes it all back.
TEST(KavEts2Test, AReaderSeesAnImportWholeOrNotAtAll)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    ASSERT_NO_FATAL_FAILURE(ZweiGeraeteMitExport(d));
    const std::string sVorher = GeraetGelesen(d / "ets2.db", 2);
    ASSERT_NE(sVorher.find("created:B;"), std::string::npos) << sVorher;

    WriteFile(d / "hold", "");
    TKavEts2 killed(d, SendArgs(d, {"send", "import", "2", "--unpack", "export.rbg", "--former-id", "1"}, "w"));
    const pid_t nClient = WaitForHeld(d);
    ASSERT_GT(nClient, 0) << killed.ErrorsSoFar();
    // The program has written its blob and the tool the former device's parameters: not yet seen.
    EXPECT_EQ(GeraetGelesen(d / "ets2.db", 2), sVorher);
    const RecProgramRun blob = RunKavEts2(d, {"blob", "2"});
    EXPECT_EQ(blob.nRc, 0) << blob.sErr;
    EXPECT_EQ(blob.sOut, "created:B") << "a stand-in that reads is not stopped by the import either";
    KillBoth(killed, nClient);
    fs::remove(d / "hold");
    EXPECT_EQ(GeraetGelesen(d / "ets2.db", 2), sVorher) << "before any stand-in put it back";

    fs::remove(d / "w" / "1.rbg");
    const RecProgramRun ok = RunKavEts2(d, SendArgs(d, {"send", "import", "2", "--unpack", "export.rbg", "--former-id", "1"}, "w"));
    EXPECT_EQ(ok.sOut, "result 1\n") << ok.sErr;
    EXPECT_NE(GeraetGelesen(d / "ets2.db", 2), sVorher) << "the complete import is seen";
}

// Mended: a program whose tool was killed after starting it but before the program had connected
// (4 runs in 33 of an import killed at its start) waited in its message loop for good, holding its
// lock, so that every later request was refused. A program told of a tool's socket that it cannot
// reach ends by itself: the tool is gone. First a stand-in killed at its import's start, after it
// started the program and before the program connected; then a tool gone before the program
// starts: its socket file left behind (killed) or not there at all.
TEST(KavEts2Test, AProgramWhoseToolIsGoneBeforeItConnectsEnds)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5", "--product", "317"},
          {"add-device", "1.1.6", "--product", "317"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    WriteFile(d / "export.rbg", "exported\r\n");
    WriteFile(d / "hold-start", "");
    TKavEts2 killed(d, SendArgs(d, {"send", "import", "2", "--unpack", "export.rbg", "--former-id", "1"}, "w"));
    pid_t nClient = 0;
    for (int i = 0; i < 1000 && nClient <= 0; ++i)
    {
        std::ifstream in(d / "started");
        if (!(in >> nClient))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(nClient, 0) << killed.ErrorsSoFar();
    ::kill(killed.Pid(), SIGKILL);
    killed.Wait();
    fs::remove(d / "hold-start");
    bool bEnded = false;
    for (int i = 0; i < 750 && !bEnded; ++i)
    {
        // Gone, or a zombie its new parent has not reaped yet.
        std::ifstream stat("/proc/" + std::to_string(nClient) + "/stat");
        std::string sStat;
        std::getline(stat, sStat);
        const std::size_t nZu = sStat.rfind(')');
        bEnded = nZu == std::string::npos || sStat.compare(nZu, 4, ") Z ") == 0;
        if (!bEnded)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(bEnded) << "the program of the killed stand-in still waits";
    if (!bEnded)
        ::kill(nClient, SIGKILL);

    const fs::path sock = d / "stale.sock";
    {
        // A socket file whose listener is gone, as a killed stand-in leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", sock.c_str());
        ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
        ASSERT_EQ(::listen(fd, 1), 0);
        ::close(fd);
    }
    for (const fs::path& p : {sock, d / "missing.sock"})
    {
        SCOPED_TRACE(p.string());
        TTestProcess client({ETS2_TEST_CLIENT, "module"}, {{"KAV_ETS2_SOCKET", p.string()}},
                            {.bStdinNull = true, .sStdoutFile = folder.File("out"), .sStderrFile = folder.File("err")},
                            d.string());
        EXPECT_EQ(client.WaitForExit(15000), 0) << "the program still waits: " << client.Errors();
    }
}

// Mended: a send whose request got no answer in time reported the failure while the program's
// download went on writing the panel until the program ended. The bus access is cut off first.
TEST(KavEts2Test, ARequestGivenUpCutsTheProgramsBusAccessOff)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5"}, {"panel", "new", "panel.txt"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    WriteFile(d / "bus-loop", "6000");
    const RecProgramRun r =
        RunKavEts2(d, SendArgs(d, {"send", "download", "1", "--panel", "panel.txt", "--timeout-ms", "1500"}, "w"));
    EXPECT_EQ(r.nRc, 1) << r.sErr;
    EXPECT_NE(r.sErr.find("kav-ets2: the program's bus access was cut off; the program is being stopped\n"),
              std::string::npos)
        << r.sErr;
    const std::string sBus = ReadFile(d / "bus.txt");
    EXPECT_TRUE(sBus.ends_with(" reads answered, the last call ended with 0x1201\n")) << sBus;
    EXPECT_FALSE(sBus.starts_with("0 ")) << "the bus was reached before the request was given up: " << sBus;
}

// Mended: on a full disk every command said "(prepare): disk I/O error". It says the disk is full.
// Mended too: list and blob failed there as a whole; they only read, and read. The full disk is a
// small tmpfs in a mount namespace of the test's own; skipped where none can be made.
TEST(KavEts2Test, AFullDiskIsNamedAsSuch)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    const RecProgramRun list = RunKavEts2(d, {"list"});
    TTestFolder capture;
    std::vector<std::string> vArgv = EigeneMounts(capture);
    if (vArgv.empty())
        GTEST_SKIP() << "no mount namespace can be made here";
    vArgv.insert(vArgv.end(), {"/bin/sh", "-c",
                               "mkdir full && mount -t tmpfs -o size=256k tmpfs full && cp ets2.db full/ &&"
                               " { dd if=/dev/zero of=full/fill bs=4k 2>/dev/null; true; } &&"
                               " for c in 'add-area 3' 'list' 'blob 1'; do \"$1\" --db full/ets2.db $c > \"$2/$c\";"
                               " echo \"rc $?\"; done",
                               "sh", KAV_ETS2_PROGRAM, capture.Path().string()});
    TTestProcess run(vArgv, {}, {.bStdinNull = true, .sStdoutFile = capture.File("out"), .sStderrFile = capture.File("err")},
                     d.string());
    EXPECT_EQ(run.Wait(), 0) << run.Errors();
    EXPECT_EQ(ReadFile(capture.File("out")), "rc 1\nrc 0\nrc 0\n") << run.Errors();
    EXPECT_TRUE(run.Errors().starts_with("kav-ets2: project database 'full/ets2.db': the disk is full; nothing was "
                                         "changed"))
        << run.Errors();
    const std::string sErr = run.Errors();
    EXPECT_EQ(std::count(sErr.begin(), sErr.end(), '\n'), 1) << sErr;
    EXPECT_EQ(ReadFile(capture.File("list")), list.sOut);
    EXPECT_EQ(ReadFile(capture.File("blob 1")), "");
}

// Mended: when the disk filled up while SQLite moved a stand-in's committed changes from the log
// into the database file (at its close), the file alone was left half moved (its header already
// counting pages it could not append), and the next start read the file without its log and
// refused the project as "database disk image is malformed". The full disk is a file-size limit at
// the database's size, laid on one add-device after the other until one leaves its log behind.
TEST(KavEts2Test, ADatabaseWhoseLogCouldNotBeMovedIntoItOnAFullDiskIsOpened)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    TTestFolder capture;
    std::string sDevices = "1.1.5";
    std::error_code ec;
    for (int n = 6; n < 40 && !(fs::file_size(d / "ets2.db-wal", ec) > 0 && !ec); ++n)
    {
        const std::string sAdresse = "1.1." + std::to_string(n);
        TTestProcess run({"/usr/bin/prlimit", "--fsize=" + std::to_string(fs::file_size(d / "ets2.db")), KAV_ETS2_PROGRAM,
                          "add-device", sAdresse, "--name", std::string(200, 'x')},
                         {}, {.bStdinNull = true, .sStdoutFile = capture.File("out"), .sStderrFile = capture.File("err")},
                         d.string());
        ASSERT_EQ(run.Wait(), 0) << run.Errors();
        sDevices += " " + sAdresse;
    }
    ASSERT_GT(fs::file_size(d / "ets2.db-wal", ec), 0u) << "no add-device left its log behind";

    const RecProgramRun list = RunKavEts2(d, {"list"});
    EXPECT_EQ(list.nRc, 0) << list.sErr;
    EXPECT_EQ(list.sErr, "");
    std::string sListed;
    std::istringstream lines(list.sOut);
    for (std::string sLine; std::getline(lines, sLine);)
        if (const auto nPos = sLine.find("device "); nPos != std::string::npos)
            sListed += (sListed.empty() ? "" : " ") + sLine.substr(nPos + 7, sLine.find(' ', nPos + 7) - nPos - 7);
    EXPECT_EQ(sListed, sDevices) << list.sOut;
}

// The refusal of open files leaves the user's own streams alone: --out /dev/stdout writes the blob
// where standard output goes (here a file).
TEST(KavEts2Test, BlobOutToStandardOutputIsWritten)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5", "--name", "Panel A"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    ASSERT_EQ(RunKavEts2(d, SendArgs(d, {"send", "create", "1"}, "w")).nRc, 0);
    const RecProgramRun r = RunKavEts2(d, {"blob", "1", "--out", "/dev/stdout"});
    EXPECT_EQ(r.nRc, 0) << r.sErr;
    EXPECT_EQ(r.sOut, "created:Panel A");
}

namespace
{

// The moment a create is stopped at, and how.
struct RecCreateStop
{
    const char* pszName;
    int nSignal;         // SIGTERM to the stand-in, or SIGKILL to it and its program
    bool bBeforeConnect; // before the program connected, else with the device half made
};

void PrintTo(const RecCreateStop& r, std::ostream* os) { *os << r.pszName; }

class KavEts2CreateStopTest : public ::testing::TestWithParam<RecCreateStop>
{
};

} // namespace

// Mended: a create stopped by SIGTERM or a kill left its device half made (parameters changed,
// objects made, no blob). A create is one unit as a copy and an import are: a reader sees the device
// as it was until the program has answered 1, and a stopped create leaves it so, a killed one once
// the next start has put it back.
TEST_P(KavEts2CreateStopTest, LeavesTheDeviceAsItWasBefore)
{
    const RecCreateStop& c = GetParam();
    TTestFolder folder;
    const fs::path& d = folder.Path();
    ASSERT_NO_FATAL_FAILURE(PanelAAngelegt(d));
    const RecProgramRun listBefore = RunKavEts2(d, {"list"});
    const std::string sVorher = GeraetGelesen(d / "ets2.db", 1);

    WriteFile(d / (c.bBeforeConnect ? "hold-start" : "hold"), "");
    TKavEts2 send(d, SendArgs(d, {"send", "create", "1"}, "w"));
    pid_t nClient = 0;
    for (int i = 0; i < 1000 && nClient <= 0; ++i)
    {
        std::ifstream in(d / (c.bBeforeConnect ? "started" : "held"));
        if (!(in >> nClient))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(nClient, 0) << send.ErrorsSoFar();
    EXPECT_EQ(GeraetGelesen(d / "ets2.db", 1), sVorher) << "a reader sees nothing of the create yet";
    if (c.nSignal == SIGKILL)
        KillBoth(send, nClient);
    else
    {
        ::kill(send.Pid(), SIGTERM);
        const RecProgramRun r = send.Wait();
        EXPECT_EQ(r.nRc, 1) << r.sErr;
        EXPECT_EQ(r.sOut, "");
        EXPECT_NE(r.sErr.find("kav-ets2: device 1 was put back as it was before the request\n"), std::string::npos)
            << r.sErr;
    }
    fs::remove(d / "hold");
    fs::remove(d / "hold-start");

    const RecProgramRun list = RunKavEts2(d, {"list"});
    EXPECT_EQ(list.nRc, 0) << list.sErr;
    if (c.nSignal == SIGKILL)
        EXPECT_TRUE(list.sErr.starts_with("kav-ets2: device 1 was put back as it was before the 'create' that kav-ets2 (pid "
                                          + std::to_string(send.Pid()) + " on "))
            << list.sErr;
    else
        EXPECT_EQ(list.sErr, "");
    EXPECT_EQ(list.sOut, listBefore.sOut);
    EXPECT_EQ(GeraetGelesen(d / "ets2.db", 1), sVorher);
    EXPECT_EQ(RunKavEts2(d, {"list"}).sErr, "") << "put back once";
    // The device is free again, and a whole create is kept.
    const RecProgramRun ok = RunKavEts2(d, SendArgs(d, {"send", "create", "1"}, "w"));
    EXPECT_EQ(ok.sOut, "result 1\n") << ok.sErr;
    EXPECT_EQ(RunKavEts2(d, {"blob", "1"}).sOut, "created:A");
}

const RecCreateStop aCreateStops[] = {
    {"SigtermWhileHalfMade", SIGTERM, false},
    {"SigkillWhileHalfMade", SIGKILL, false},
    {"SigkillBeforeTheProgramConnected", SIGKILL, true},
};

INSTANTIATE_TEST_SUITE_P(Moments, KavEts2CreateStopTest, ::testing::ValuesIn(aCreateStops),
                         [](const auto& info) { return std::string(info.param.pszName); });

namespace
{

// Who is stopped in the middle of a reconstruction into the device, and how.
struct RecRekoStop
{
    const char* pszName;
    int nSignal;    // SIGTERM, or SIGKILL
    bool bProgram;  // to the program alone (send goes on), else to send (SIGKILL: to its program too)
};

void PrintTo(const RecRekoStop& r, std::ostream* os) { *os << r.pszName; }

class KavEts2RekoStopTest : public ::testing::TestWithParam<RecRekoStop>
{
};

} // namespace

// Mended: a reconstruction into a device (mode 2) stopped half-way, by a signal to send or to its
// program, left the device half rebuilt for good (rebuilt parameters and the objects they carry
// beside the old blob), and the next download and edit failed on it. It is one unit as a create,
// copy and import are: afterwards the device is as before, and the next request on it works.
TEST_P(KavEts2RekoStopTest, LeavesTheDeviceAsItWasBefore)
{
    const RecRekoStop& c = GetParam();
    TTestFolder folder;
    const fs::path& d = folder.Path();
    ASSERT_NO_FATAL_FAILURE(PanelAAngelegt(d));
    ASSERT_EQ(RunKavEts2(d, SendArgs(d, {"send", "create", "1"}, "w")).sOut, "result 1\n");
    WriteFile(d / "1105.x19", "read out\r\n");
    const RecProgramRun listBefore = RunKavEts2(d, {"list"});
    const std::string sVorher = GeraetGelesen(d / "ets2.db", 1);
    ASSERT_NE(sVorher.find("created:A;"), std::string::npos) << sVorher;
    const std::vector<std::string> vReko = {"send", "reconstruct", "1", "--mode", "2", "--path", "1105.x19"};

    WriteFile(d / "hold", "");
    TKavEts2 send(d, SendArgs(d, vReko, "w"));
    const pid_t nClient = WaitForHeld(d);
    ASSERT_GT(nClient, 0) << send.ErrorsSoFar();
    EXPECT_EQ(GeraetGelesen(d / "ets2.db", 1), sVorher) << "a reader sees nothing of the reconstruction yet";
    if (c.bProgram)
    {
        ::kill(nClient, c.nSignal);
        const RecProgramRun r = send.Wait();
        EXPECT_EQ(r.nRc, 1) << r.sErr;
        EXPECT_EQ(r.sOut, "result 0\n") << "a program that dies before it answers is answered 0";
        EXPECT_NE(r.sErr.find("kav-ets2: device 1 was put back as it was before the request\n"), std::string::npos)
            << r.sErr;
    }
    else if (c.nSignal == SIGKILL)
        KillBoth(send, nClient);
    else
    {
        ::kill(send.Pid(), SIGTERM);
        const RecProgramRun r = send.Wait();
        EXPECT_EQ(r.nRc, 1) << r.sErr;
        EXPECT_EQ(r.sOut, "");
        EXPECT_NE(r.sErr.find("kav-ets2: device 1 was put back as it was before the request\n"), std::string::npos)
            << r.sErr;
    }
    fs::remove(d / "hold");

    const RecProgramRun list = RunKavEts2(d, {"list"});
    EXPECT_EQ(list.nRc, 0) << list.sErr;
    if (!c.bProgram && c.nSignal == SIGKILL)
    {
        EXPECT_TRUE(list.sErr.starts_with("kav-ets2: device 1 was put back as it was before the 'reconstruct' that "
                                          "kav-ets2 (pid " + std::to_string(send.Pid()) + " on "))
            << list.sErr;
    }
    else
        EXPECT_EQ(list.sErr, "");
    EXPECT_EQ(list.sOut, listBefore.sOut);
    EXPECT_EQ(GeraetGelesen(d / "ets2.db", 1), sVorher);
    // The device is free and whole: the next edit works, and a whole reconstruction is kept.
    const RecProgramRun edit = RunKavEts2(d, SendArgs(d, {"send", "edit", "1"}, "w"));
    EXPECT_EQ(edit.sOut, "result 1\n") << edit.sErr;
    const RecProgramRun reko = RunKavEts2(d, SendArgs(d, vReko, "w"));
    EXPECT_EQ(reko.sOut, "result 1\n") << reko.sErr;
    EXPECT_EQ(RunKavEts2(d, {"blob", "1"}).sOut, "reconstructed");
    EXPECT_NE(GeraetGelesen(d / "ets2.db", 1), sVorher) << "the rebuilt parameters are kept";
}

const RecRekoStop aRekoStops[] = {
    {"SigtermToSend", SIGTERM, false},
    {"SigkillToSendAndItsProgram", SIGKILL, false},
    {"SigtermToTheProgram", SIGTERM, true},
    {"SigkillToTheProgram", SIGKILL, true},
};

INSTANTIATE_TEST_SUITE_P(Moments, KavEts2RekoStopTest, ::testing::ValuesIn(aRekoStops),
                         [](const auto& info) { return std::string(info.param.pszName); });

// A reconstruction into the device that the program answers with 0 (its blob write refused, after
// it had rebuilt the parameters) is put back whole, as a refused import is.
TEST(KavEts2Test, AReconstructionAnsweredZeroIsPutBack)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    ASSERT_NO_FATAL_FAILURE(PanelAAngelegt(d));
    ASSERT_EQ(RunKavEts2(d, SendArgs(d, {"send", "create", "1"}, "w")).sOut, "result 1\n");
    WriteFile(d / "1105.x19", "read out\r\n");
    const RecProgramRun listBefore = RunKavEts2(d, {"list"});
    const std::string sVorher = GeraetGelesen(d / "ets2.db", 1);

    const RecProgramRun r = RunKavEts2(
        d, SendArgs(d, {"send", "reconstruct", "1", "--mode", "2", "--path", "1105.x19", "--refuse-blob-write", "1"}, "w"));
    EXPECT_EQ(r.sOut, "result 0\n") << r.sErr;
    EXPECT_EQ(r.nRc, 1) << r.sErr;
    EXPECT_NE(r.sErr.find("kav-ets2: device 1 was put back as it was before the request\n"), std::string::npos) << r.sErr;
    EXPECT_EQ(GeraetGelesen(d / "ets2.db", 1), sVorher) << "the rebuilt parameters are taken back";
    const RecProgramRun list = RunKavEts2(d, {"list"});
    EXPECT_EQ(list.sOut, listBefore.sOut) << list.sErr;
    EXPECT_EQ(list.sErr, "");
    EXPECT_EQ(RunKavEts2(d, {"blob", "1"}).sOut, "created:A");
}

namespace
{

// What stands at the import's name w/1.rbg when its program has died.
struct RecAblageNachher
{
    const char* pszName;
    std::function<void(const fs::path& w)> fnMache; // changes w/1.rbg while the program holds the import
    std::string sMeldung;                           // the line about it, "<F>" for the file's path
};

void PrintTo(const RecAblageNachher& r, std::ostream* os) { *os << r.pszName; }

class KavEts2ImportAblageTest : public ::testing::TestWithParam<RecAblageNachher>
{
};

} // namespace

// Mended: after an import whose program died the retry was refused, since the stand-in's own copy
// of the export file was still in the work folder ("remove it first"). The copy goes with the put-
// back; what is no longer that copy at its name (a link, a folder, another file) is left and named.
TEST_P(KavEts2ImportAblageTest, GoesWithThePutBack)
{
    const RecAblageNachher& c = GetParam();
    TTestFolder folder;
    const fs::path& d = folder.Path();
    ASSERT_NO_FATAL_FAILURE(ZweiGeraeteMitExport(d));
    const fs::path ablage = d / "w" / "1.rbg";
    const std::vector<std::string> vImport = {"send", "import", "2", "--unpack", "export.rbg", "--former-id", "1"};

    WriteFile(d / "hold", "");
    TKavEts2 send(d, SendArgs(d, vImport, "w"));
    const pid_t nClient = WaitForHeld(d);
    ASSERT_GT(nClient, 0) << send.ErrorsSoFar();
    EXPECT_EQ(ReadFile(ablage), "exported\r\n");
    c.fnMache(d / "w");
    ::kill(nClient, SIGKILL);
    const RecProgramRun r = send.Wait();
    fs::remove(d / "hold");
    EXPECT_EQ(r.nRc, 1) << r.sErr;
    std::string sMeldung = c.sMeldung;
    sMeldung.replace(sMeldung.find("<F>"), 3, ablage.string());
    EXPECT_NE(r.sErr.find("kav-ets2: device 2 was put back as it was before the request\n" + sMeldung),
              std::string::npos)
        << r.sErr;
    EXPECT_EQ(ReadFile(d / "ets2.db").substr(0, 15), "SQLite format 3") << "nothing is written through a link";
    if (c.sMeldung.find("was removed") == std::string::npos)
        return;
    EXPECT_FALSE(fs::exists(fs::symlink_status(ablage)));
    // The retry is not refused, and makes its copy anew.
    const RecProgramRun retry = RunKavEts2(d, SendArgs(d, vImport, "w"));
    EXPECT_EQ(retry.sOut, "result 1\n") << retry.sErr;
    EXPECT_EQ(ReadFile(ablage), "exported\r\n");
}

const RecAblageNachher aAblagen[] = {
    {"ItsOwnCopy", [](const fs::path&) {}, "kav-ets2: the import's copy '<F>' of its file was removed\n"},
    {"ALinkToTheDatabase",
     [](const fs::path& w) {
         fs::remove(w / "1.rbg");
         fs::create_symlink("../ets2.db", w / "1.rbg");
     },
     "kav-ets2: '<F>' is a symbolic link now, not the import's copy of its file: it was left as it is\n"},
    {"AFolder",
     [](const fs::path& w) {
         fs::remove(w / "1.rbg");
         fs::create_directory(w / "1.rbg");
     },
     "kav-ets2: '<F>' is a folder now, not the import's copy of its file: it was left as it is\n"},
    {"AnotherFile",
     [](const fs::path& w) {
         fs::remove(w / "1.rbg");
         WriteFile(w / "1.rbg", "another\r\n");
     },
     "kav-ets2: '<F>' is another file now, not the import's copy of its file: it was left as it is\n"},
};

INSTANTIATE_TEST_SUITE_P(Names, KavEts2ImportAblageTest, ::testing::ValuesIn(aAblagen),
                         [](const auto& info) { return std::string(info.param.pszName); });

// Mended: an import that could not be kept (its commit failed on a full disk) printed "result 1",
// though it failed and the device stayed as before, and said the device could not be put back.
// The full disk is a file-size limit (RLIMIT_FSIZE, no privileges needed) that the test lays on the
// stand-in while its program holds the import: the database's log already reaches beyond it.
TEST(KavEts2Test, AnImportThatCannotBeKeptPrintsResultZero)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    ASSERT_NO_FATAL_FAILURE(ZweiGeraeteMitExport(d));
    const RecProgramRun listBefore = RunKavEts2(d, {"list"});

    WriteFile(d / "hold", "");
    TKavEts2 send(d, SendArgs(d, {"send", "import", "2", "--unpack", "export.rbg", "--former-id", "1"}, "w"));
    const pid_t nClient = WaitForHeld(d);
    ASSERT_GT(nClient, 0) << send.ErrorsSoFar();
    constexpr rlim_t nGrenze = 4096;
    std::error_code ec;
    const auto nLog = fs::file_size(d / "ets2.db-wal", ec);
    rlimit voll{};
    const bool bGesetzt = !ec && nLog > nGrenze && ::prlimit(send.Pid(), RLIMIT_FSIZE, nullptr, &voll) == 0 &&
                          (voll.rlim_cur = nGrenze, ::prlimit(send.Pid(), RLIMIT_FSIZE, &voll, nullptr) == 0);
    fs::remove(d / "hold");
    const RecProgramRun r = send.Wait();
    ASSERT_TRUE(bGesetzt) << "the database's log holds " << nLog << " bytes; " << std::strerror(errno);

    EXPECT_EQ(r.nRc, 1) << r.sErr;
    EXPECT_EQ(r.sOut, "result 0\n") << r.sErr;
    EXPECT_NE(r.sErr.find("kav-ets2: the program answered 1, but the import could not be kept: "), std::string::npos)
        << r.sErr;
    EXPECT_NE(r.sErr.find("kav-ets2: device 2 was put back as it was before the request\n"), std::string::npos) << r.sErr;
    EXPECT_EQ(r.sErr.find("could not be put back"), std::string::npos) << r.sErr;
    const RecProgramRun list = RunKavEts2(d, {"list"});
    EXPECT_EQ(list.sOut, listBefore.sOut) << list.sErr;
    EXPECT_EQ(RunKavEts2(d, {"blob", "2"}).sOut, "created:B");
}

// Mended: where the disk filled up after the import's commit, the import was kept but its
// put-back state could not be forgotten: send printed nothing on standard output, said the device
// could not be put back, and the next start undid the kept import. The commit and the forgetting
// are one now. The disk fills up at every frame of the database's log after the program's part:
// each import says "result 0" and leaves the device as it was, or "result 1" and keeps it.
TEST(KavEts2Test, AnImportOnADiskThatFillsUpIsKeptWholeOrNotAtAll)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    ASSERT_NO_FATAL_FAILURE(ZweiGeraeteMitExport(d));
    const RecProgramRun listBefore = RunKavEts2(d, {"list"});
    constexpr std::uintmax_t nFrame = 4096 + 24;
    bool bKept = false;
    for (std::uintmax_t nMehr = 0; nMehr < 16 * nFrame && !bKept; nMehr += nFrame)
    {
        SCOPED_TRACE("limit " + std::to_string(nMehr) + " bytes beyond the log");
        fs::remove(d / "w" / "1.rbg");
        fs::remove(d / "held");
        WriteFile(d / "hold", "");
        TKavEts2 send(d, SendArgs(d, {"send", "import", "2", "--unpack", "export.rbg", "--former-id", "1"}, "w"));
        const pid_t nClient = WaitForHeld(d);
        ASSERT_GT(nClient, 0) << send.ErrorsSoFar();
        const std::uintmax_t nLog = fs::file_size(d / "ets2.db-wal");
        rlimit voll{};
        const bool bGesetzt = ::prlimit(send.Pid(), RLIMIT_FSIZE, nullptr, &voll) == 0 &&
                              (voll.rlim_cur = nLog + nMehr, ::prlimit(send.Pid(), RLIMIT_FSIZE, &voll, nullptr) == 0);
        fs::remove(d / "hold");
        const RecProgramRun r = send.Wait();
        ASSERT_TRUE(bGesetzt) << std::strerror(errno);
        EXPECT_EQ(r.sErr.find("could not be put back"), std::string::npos) << r.sErr;
        const RecProgramRun list = RunKavEts2(d, {"list"});
        EXPECT_EQ(list.nRc, 0) << list.sErr;
        if (r.sOut == "result 1\n")
        {
            bKept = true;
            EXPECT_EQ(r.nRc, 0) << r.sErr;
            EXPECT_EQ(list.sErr, "") << "a kept import is never undone";
            EXPECT_NE(list.sOut, listBefore.sOut);
            EXPECT_EQ(RunKavEts2(d, {"blob", "2"}).sOut, "imported");
        }
        else
        {
            EXPECT_EQ(r.sOut, "result 0\n") << r.sErr;
            EXPECT_EQ(r.nRc, 1);
            EXPECT_NE(r.sErr.find("kav-ets2: device 2 was put back as it was before the request\n"), std::string::npos)
                << r.sErr;
            EXPECT_EQ(list.sOut, listBefore.sOut);
            EXPECT_EQ(RunKavEts2(d, {"blob", "2"}).sOut, "created:B");
        }
    }
    EXPECT_TRUE(bKept) << "no limit let the import through";
}

// An edit is answered when the program's editing window closes; without a user script a headless
// program never closes it. send says so before it waits, and when the wait ran out it names that
// as the cause, not a bus access the edit never used. Mended: a program that showed its windows
// (KAV_WINDOWS=1) was called headless in both lines; they say that its user closes the window there.
struct RecFensterWarten
{
    const char* pszName;
    const char* pszFenster;  // KAV_WINDOWS
    std::string sWarten;     // how the line before the wait ends
    std::string sUrsache;    // what the line after it says of the cause
};

void PrintTo(const RecFensterWarten& r, std::ostream* os)
{
    *os << r.pszName;
}

class KavEts2FensterWartenTest : public ::testing::TestWithParam<RecFensterWarten>
{
};

TEST_P(KavEts2FensterWartenTest, AnEditWaitingForItsWindowSaysSoAndNamesTheCause)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    WriteFile(d / "hold", "");
    THoldLimit limit(d / "hold");
    TKavEts2 send(d, SendArgs(d, {"send", "edit", "1", "--timeout-ms", "1500"}, "w"),
                  {{"KAV_WINDOWS", GetParam().pszFenster}, {"KAV_USER_SCRIPT", ""}});
    // The program is being stopped: it may end (its edit no longer held).
    EXPECT_TRUE(Eventually([&] { return send.ErrorsSoFar().find("being stopped") != std::string::npos; }))
        << send.ErrorsSoFar();
    fs::remove(d / "hold");
    const RecProgramRun r = send.Wait();
    EXPECT_EQ(r.nRc, 1);
    // Said before the wait; a line about another test's send on the shared program folder may come first.
    const std::size_t nWarten = r.sErr.find("kav-ets2: waiting up to 1500 ms for the answer to 'edit', which the program "
                                            "gives once its editing window is closed: by its user" +
                                            GetParam().sWarten + "\n");
    EXPECT_NE(nWarten, std::string::npos) << r.sErr;
    EXPECT_LT(nWarten, r.sErr.find("kav-ets2: no answer to FKT_CdiEditParameters")) << r.sErr;
    EXPECT_NE(r.sErr.find("kav-ets2: no answer to FKT_CdiEditParameters within 1500 ms\n"
                          "kav-ets2: the program's editing window was not closed in that time " +
                          GetParam().sUrsache + "; a message box of the program above, if it showed one, says why\n"),
              std::string::npos)
        << r.sErr;
    EXPECT_NE(r.sErr.find("kav-ets2: the program is being stopped\n"), std::string::npos) << r.sErr;
    EXPECT_EQ(r.sErr.find("bus access"), std::string::npos) << r.sErr;
}

const RecFensterWarten aFensterWarten[] = {
    {"Headless", "0", " (KAV_USER_SCRIPT is empty, so a headless program has none and the wait runs out)",
     "(without a user script, KAV_USER_SCRIPT, a headless program waits for a user who does not come)"},
    {"WithWindows", "1", ", in the program's windows (KAV_USER_SCRIPT is empty, so no script closes it)",
     "(the program showed its windows, and without a user script, KAV_USER_SCRIPT, only its user closes it)"},
};

INSTANTIATE_TEST_SUITE_P(Fenster, KavEts2FensterWartenTest, ::testing::ValuesIn(aFensterWarten),
                         [](const auto& info) { return std::string(info.param.pszName); });

// Mended: after a killed send, the next one started its program while the killed one's program
// still held the program folder, and that program refused every request ("Das Programm läuft
// bereits ..."). The next send waits for the folder, saying who holds it.
TEST(KavEts2Test, ASendWaitsForTheProgramFolderHeldByAnEarlierProgram)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    fs::create_directories(d / "prog");
    WriteFile(d / "prog" / "KavConfig.lock", std::to_string(::getpid()) + "\n");
    const int fd = ::open((d / "prog" / "KavConfig.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    TKavEts2 send(d, SendArgs(d, {"send", "edit", "1"}, "w"), {{"KAV_PROGRAM_FILE", (d / "prog" / "KavConfig").string()}});
    const bool bGemeldet =
        Eventually([&] { return send.ErrorsSoFar().find("holds the program folder") != std::string::npos; });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const bool bGestartet = !Children(send.Pid()).empty();
    ::close(fd);
    const RecProgramRun r = send.Wait();
    EXPECT_TRUE(bGemeldet) << r.sErr;
    EXPECT_FALSE(bGestartet) << "the program was started while the folder was held";
    EXPECT_EQ(r.nRc, 0) << r.sErr;
    EXPECT_EQ(r.sOut, "result 1\n");
    EXPECT_TRUE(r.sErr.starts_with("kav-ets2: process " + std::to_string(::getpid()) + " holds the program folder '" +
                                   (d / "prog").string() + "' (a program of an earlier request that is still ending); "
                                   "waiting up to 20 s for it to end\n"
                                   "kav-ets2: the program folder is free; the program is started\n"))
        << r.sErr;
}

// Mended: a FIFO as the database failed with a bare "disk I/O error" (reading it would block: it is
// not opened at all).
TEST(KavEts2Test, AFifoIsNoProjectDatabase)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    ASSERT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0) << std::strerror(errno);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--db", "fifo", "init", "Haus"},
                                                 {"--db", "fifo", "add-area", "2"}, {"--db", "fifo", "list"}})
    {
        const RecProgramRun r = RunKavEts2(d, args);
        EXPECT_EQ(r.nRc, 1) << args[2];
        EXPECT_EQ(r.sErr, "kav-ets2: 'fifo' is not a regular file (a FIFO), no project database\n") << args[2];
        EXPECT_EQ(r.sOut, "") << args[2];
    }
    EXPECT_TRUE(fs::is_fifo(d / "fifo"));
    EXPECT_EQ(std::distance(fs::directory_iterator(d), fs::directory_iterator()), 1) << "no side file was made";
}

// Mended: a program that died before it answered (a signal, a file-size limit) left send without a
// result line, though every request is answered "result N". It prints "result 0", the cause below,
// a signal by its number and name (it was reported as "exit code 137").
TEST(KavEts2Test, AProgramThatDiesBeforeItAnswersGivesResultZero)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    WriteFile(d / "hold", "");
    THoldLimit limit(d / "hold");
    TKavEts2 send(d, SendArgs(d, {"send", "import", "1"}, "w"));
    const pid_t nClient = WaitForHeld(d);
    ASSERT_GT(nClient, 0) << send.ErrorsSoFar();
    ::kill(nClient, SIGKILL);
    const RecProgramRun r = send.Wait();
    EXPECT_EQ(r.nRc, 1) << r.sErr;
    EXPECT_EQ(r.sOut, "result 0\n") << r.sErr;
    EXPECT_EQ(r.sErr, "kav-ets2: the program went away before it answered FKT_CdiImportDevice\n"
                      "kav-ets2: the program is being stopped\n"
                      "kav-ets2: the program ended by signal 9 (SIGKILL) before it answered; if it wrote anything above, that "
                      "says why\n"
                      "kav-ets2: device 1 was put back as it was before the request\n");
}

// Mended: a user script that is no file to read (a FIFO, a folder, a device, none at all) let send
// wait 30 s and say no more than "the program did not connect within 30000 ms". It is refused at once,
// named, before anything is started or locked.
struct RecSkript
{
    const char* pszName;
    std::function<std::string(const fs::path& d)> fnMache; // makes it, answers its name
    std::string sWarum;
};

void PrintTo(const RecSkript& r, std::ostream* os) { *os << r.pszName; }

class KavEts2SkriptTest : public ::testing::TestWithParam<RecSkript>
{
};

TEST_P(KavEts2SkriptTest, IsRefusedAtOnceNamingIt)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    WriteFile(d / "trace.sh", "#!/bin/sh\ntouch started\n");
    fs::permissions(d / "trace.sh", fs::perms::owner_all);
    const std::string sSkript = GetParam().fnMache(d);
    const RecProgramRun r = TKavEts2(d, {"send", "edit", "1", "--program", "./trace.sh", "--socket", "s.sock"},
                                     {{"KAV_USER_SCRIPT", sSkript}})
                                .Wait();
    EXPECT_EQ(r.nRc, 1);
    EXPECT_EQ(r.sOut, "");
    EXPECT_EQ(r.sErr, "kav-ets2: the user script '" + sSkript + "' (KAV_USER_SCRIPT) " + GetParam().sWarum +
                          "; nothing was started\n");
    EXPECT_FALSE(fs::exists(d / "started"));
    EXPECT_EQ(RunKavEts2(d, {"list"}).sErr, "") << "no lock was left";
}

const RecSkript aSkripte[] = {
    {"Missing", [](const fs::path& d) { return (d / "nope.script").string(); }, "does not exist"},
    {"Fifo",
     [](const fs::path& d) {
         ::mkfifo((d / "fifo.script").c_str(), 0600);
         return (d / "fifo.script").string();
     },
     "is not a regular file (a FIFO)"},
    {"Folder",
     [](const fs::path& d) {
         fs::create_directory(d / "folder.script");
         return std::string("folder.script");
     },
     "is not a regular file (a folder)"},
    {"Device", [](const fs::path&) { return std::string("/dev/null"); }, "is not a regular file (a character device)"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, KavEts2SkriptTest, ::testing::ValuesIn(aSkripte),
                         [](const auto& info) { return std::string(info.param.pszName); });

// Mended: a send that found the program folder held by the program of another send's request that
// had just started said it waited for "a program of an earlier request that is still ending". It
// says which of the two it waits for.
TEST(KavEts2Test, ASendWaitingForAnotherSendsRunningRequestSaysSo)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5"}, {"add-device", "1.1.6"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    fs::create_directories(d / "prog");
    const std::map<std::string, std::string> env = {{"KAV_PROGRAM_FILE", (d / "prog" / "KavConfig").string()}};
    WriteFile(d / "hold", "");
    THoldLimit limit(d / "hold");
    TKavEts2 erster(d, SendArgs(d, {"send", "import", "1"}, "a"), env);
    ASSERT_GT(WaitForHeld(d), 0) << erster.ErrorsSoFar();
    // The test client holds no program folder: the test holds it in its place, as the main program does.
    WriteFile(d / "prog" / "KavConfig.lock", std::to_string(::getpid()) + "\n");
    const int fd = ::open((d / "prog" / "KavConfig.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    TKavEts2 zweiter(d, SendArgs(d, {"send", "edit", "2"}, "b"), env);
    const bool bGemeldet =
        Eventually([&] { return zweiter.ErrorsSoFar().find("holds the program folder") != std::string::npos; });
    fs::remove(d / "hold");
    const RecProgramRun a = erster.Wait();
    ::close(fd);
    const RecProgramRun b = zweiter.Wait();
    EXPECT_TRUE(bGemeldet) << b.sErr;
    EXPECT_EQ(a.sOut, "result 1\n") << a.sErr;
    EXPECT_EQ(b.sOut, "result 1\n") << b.sErr;
    EXPECT_TRUE(b.sErr.starts_with("kav-ets2: process " + std::to_string(::getpid()) + " holds the program folder '" +
                                   (d / "prog").string() + "' (the program of another send's request, which is "
                                   "running); waiting up to 20 s for it to end\n"
                                   "kav-ets2: the program folder is free; the program is started\n"))
        << b.sErr;
}

namespace
{

// Project "Haus" with device 1 at 1.1.5, which carries object 3 (entered as the program makes one),
// associated with 1/2/3 (group id 1).
void GeraetMitObjekt(const fs::path& d)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    Sql(d / "ets2.db", "INSERT INTO device_object (device_id, number, size_code, comm_flag, read_flag, write_flag,"
                       " trans_flag, update_flag) VALUES (1, 3, 0, 1, 0, 1, 1, 0)");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"add-group", "1/2/3"}, {"link-object", "1", "3", "1/2/3"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
}

// Device 1 (GeraetMitObjekt) open in the edit of a send that holds: the test client waits while
// "hold" exists (15 s at most).
class KavEts2GehalteneBearbeitungTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GeraetMitObjekt(d));
        WriteFile(d / "hold", "");
        pSend = std::make_unique<TKavEts2>(d, SendArgs(d, {"send", "edit", "1"}, "w"));
        nClient = WaitForHeld(d);
        ASSERT_GT(nClient, 0) << pSend->ErrorsSoFar();
    }

    TTestFolder folder;
    const fs::path& d = folder.Path();
    THoldLimit limit{d / "hold"};
    std::unique_ptr<TKavEts2> pSend;
    pid_t nClient = 0;
};

// The state of a process as /proc shows it ('Z' for one that has ended and is not reaped yet); 0 when
// there is none.
char Zustand(pid_t nPid)
{
    std::ifstream in("/proc/" + std::to_string(nPid) + "/stat");
    std::string s;
    std::getline(in, s);
    const std::size_t nZu = s.rfind(')');
    return nZu != std::string::npos && nZu + 2 < s.size() ? s[nZu + 2] : '\0';
}

// An executable script in d.
std::string Skript(const fs::path& d, const std::string& sName, const std::string& sText)
{
    const fs::path p = d / sName;
    WriteFile(p, "#!/bin/sh\n" + sText);
    fs::permissions(p, fs::perms::owner_all);
    return p.string();
}

} // namespace

// Mended: link-object on a device that a running send had open in an edit printed success, and the
// edit's put-back took the association away again. A command that changes a device is refused
// while another program has it open, naming the holder as send does; one that only adds a group
// address is not.
TEST_F(KavEts2GehalteneBearbeitungTest, LinkObjectIsRefusedWhileAProgramHasTheDeviceOpen)
{
    const RecProgramRun g = RunKavEts2(d, {"add-group", "1/2/4"});
    EXPECT_EQ(g.nRc, 0) << g.sErr;
    const RecProgramRun l = RunKavEts2(d, {"link-object", "1", "3", "1/2/4"});
    EXPECT_EQ(l.nRc, 1);
    EXPECT_EQ(l.sOut, "");
    EXPECT_TRUE(l.sErr.starts_with("kav-ets2: device 1 is open in another program: kav-ets2 (pid " +
                                   std::to_string(pSend->Pid())))
        << l.sErr;
    EXPECT_TRUE(l.sErr.ends_with(", 'edit' with the work folder '" + (d / "w").string() +
                                 "') works on it; try again when that request has ended\n"))
        << l.sErr;
    fs::remove(d / "hold");
    const RecProgramRun r = pSend->Wait();
    EXPECT_EQ(r.sOut, "result 1\n") << r.sErr;
    const RecProgramRun m = RunKavEts2(d, {"link-object", "1", "3", "1/2/4"});
    EXPECT_EQ(m.nRc, 0) << m.sErr;
    EXPECT_EQ(m.sErr, "");
}

// Mended: a send killed while its parent had not reaped it yet (a zombie) was taken for a live
// holder of its device: the next commands showed the unsaved edit as the project's, without its
// mark, and link-object was refused "works on it". A process that has ended holds nothing: the next
// command puts the device back, and link-object links. The test is the killed send's parent and
// reaps it only at the end.
TEST_F(KavEts2GehalteneBearbeitungTest, AKilledSendNotReapedYetHoldsNothing)
{
    ASSERT_EQ(RunKavEts2(d, {"blob", "1"}).sOut, "edited") << "the edit's blob while it runs";
    ::kill(pSend->Pid(), SIGKILL);
    ::kill(nClient, SIGKILL);
    ASSERT_TRUE(Eventually([&] { return Zustand(pSend->Pid()) == 'Z'; })) << Zustand(pSend->Pid());

    const RecProgramRun l = RunKavEts2(d, {"list"});
    EXPECT_EQ(l.nRc, 0) << l.sErr;
    EXPECT_TRUE(l.sErr.starts_with("kav-ets2: device 1 was put back as it was before the 'edit' that kav-ets2 (pid " +
                                   std::to_string(pSend->Pid())))
        << l.sErr;
    EXPECT_EQ(RunKavEts2(d, {"blob", "1"}).sOut, "");
    ASSERT_EQ(RunKavEts2(d, {"add-group", "1/2/4"}).nRc, 0);
    const RecProgramRun k = RunKavEts2(d, {"link-object", "1", "3", "1/2/4"});
    EXPECT_EQ(k.nRc, 0) << k.sErr;
    EXPECT_EQ(k.sOut, "linked object 3 of device 1 (object id 1) to group 1/2/4 (group id 2)\n") << k.sErr;
    EXPECT_EQ(Zustand(pSend->Pid()), 'Z') << "reaped meanwhile: the test did not show a zombie";
}

// Mended: a send on a device that another send's edit has open waited 20 s when its program would
// start from the program folder that the edit's program holds, and then named that folder; from
// another program folder it was refused at once, naming the edit. Both are refused at once, naming
// the edit, before any wait. The folder is held here as the edit's program holds it (its lock file).
TEST_F(KavEts2GehalteneBearbeitungTest, ASendOnTheDeviceIsRefusedAtOnceNamingTheEditFromAnyProgramFolder)
{
    for (const char* pszOrdner : {"prog", "anderer"})
        fs::create_directories(d / pszOrdner);
    WriteFile(d / "prog" / "KavConfig.lock", std::to_string(::getpid()) + "\n");
    const int fd = ::open((d / "prog" / "KavConfig.lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    for (const char* pszOrdner : {"prog", "anderer"})
    {
        SCOPED_TRACE(pszOrdner);
        const RecProgramRun r =
            TKavEts2(d, SendArgs(d, {"send", "edit", "1"}, "b"), {{"KAV_PROGRAM_FILE", (d / pszOrdner / "KavConfig").string()}})
                .Wait();
        EXPECT_EQ(r.nRc, 1);
        EXPECT_EQ(r.sOut, "");
        // Nothing else first: no wait for the folder was begun.
        EXPECT_EQ(r.sErr, "kav-ets2: device 1 is open in another program: kav-ets2 (pid " + std::to_string(pSend->Pid()) +
                              " on " + HostName() + ", 'edit' with the work folder '" + (d / "w").string() +
                              "') works on it; try again when that request has ended\n");
    }
    ::close(fd);
}

// Mended: a put-back that failed ("device 1 could not be put back: ...") freed the device's lock all
// the same, and with it the state that puts the device back. The lock keeps that state: every later
// command tries again and says so (a send on the device is refused meanwhile), until it succeeds.
TEST_F(KavEts2GehalteneBearbeitungTest, APutBackThatFailedIsTriedAgainByTheNextCommands)
{
    // Behind the stand-in's back, the group of the device's association goes (and the association).
    Sql(d / "ets2.db", "PRAGMA foreign_keys = ON; DELETE FROM sub_group");
    ::kill(nClient, SIGKILL);
    const RecProgramRun r = pSend->Wait();
    EXPECT_EQ(r.sOut, "result 0\n") << r.sErr;
    const std::string sFehler = "FOREIGN KEY constraint failed";
    EXPECT_NE(r.sErr.find("kav-ets2: device 1 could not be put back: "), std::string::npos) << r.sErr;
    EXPECT_TRUE(r.sErr.ends_with("; the next kav-ets2 command tries again\n")) << r.sErr;
    EXPECT_NE(r.sErr.find(sFehler), std::string::npos) << r.sErr;

    const std::string sVorher = "kav-ets2: device 1 could not be put back as it was before the 'edit' of kav-ets2 (pid " +
                                std::to_string(pSend->Pid());
    for (int i = 0; i < 2; ++i)
    {
        const RecProgramRun l = RunKavEts2(d, {"list"});
        EXPECT_EQ(l.nRc, 0) << l.sErr;
        EXPECT_TRUE(l.sErr.starts_with(sVorher)) << l.sErr;
        EXPECT_TRUE(l.sErr.ends_with("; the next kav-ets2 command tries again\n")) << l.sErr;
        EXPECT_NE(l.sErr.find(sFehler), std::string::npos) << l.sErr;
    }
    const RecProgramRun s = RunKavEts2(d, SendArgs(d, {"send", "edit", "1"}, "w"));
    EXPECT_EQ(s.nRc, 1) << s.sErr;
    EXPECT_EQ(s.sOut, "") << "nothing was started";
    EXPECT_TRUE(s.sErr.ends_with("; nothing was locked or started (the next kav-ets2 command tries again)\n")) << s.sErr;

    // The group back with its id: the next command puts the device back, once.
    Sql(d / "ets2.db", "INSERT INTO sub_group (id, middle_group_id, number) SELECT 1, id, 3 FROM middle_group");
    const RecProgramRun l = RunKavEts2(d, {"list"});
    EXPECT_TRUE(l.sErr.starts_with("kav-ets2: device 1 was put back as it was before the 'edit' that kav-ets2 (pid " +
                                   std::to_string(pSend->Pid())))
        << l.sErr;
    EXPECT_TRUE(l.sErr.ends_with("') could not put back when its request ended\n")) << l.sErr;
    EXPECT_NE(l.sOut.find("1 objects, blob 0 bytes"), std::string::npos) << l.sOut;
    EXPECT_EQ(RunKavEts2(d, {"list"}).sErr, "");
    EXPECT_EQ(RunKavEts2(d, {"link-object", "1", "3", "1/2/3"}).sOut,
              "linked object 3 of device 1 (object id 1) to group 1/2/3 (group id 1)\n")
        << "the association is back";
}

// Mended: a program that ended with the exit code 137 was said to be ended by signal 9 (SIGKILL),
// as the exit code that told a signal was 128 + its number.
struct RecProgrammEnde
{
    const char* pszName;
    const char* pszSkript;
    const char* pszGesagt;
};

void PrintTo(const RecProgrammEnde& r, std::ostream* os) { *os << r.pszName; }

class KavEts2ProgrammEndeTest : public ::testing::TestWithParam<RecProgrammEnde>
{
};

TEST_P(KavEts2ProgrammEndeTest, IsNamedByItsExitCodeOrItsSignal)
{
    const RecProgrammEnde& c = GetParam();
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    const RecProgramRun r =
        RunKavEts2(d, {"send", "download", "1", "--program", Skript(d, "programm", c.pszSkript), "--socket", "s.sock"});
    EXPECT_EQ(r.nRc, 1);
    EXPECT_EQ(r.sOut, "");
    EXPECT_EQ(r.sErr, c.pszGesagt);
}

const RecProgrammEnde aProgrammEnden[] = {
    {"ExitCode137", "exit 137\n", "kav-ets2: the program ended with exit code 137 before it connected\n"},
    {"Sigkill", "kill -9 $$\n", "kav-ets2: the program ended by signal 9 (SIGKILL) before it connected\n"},
};

INSTANTIATE_TEST_SUITE_P(Ends, KavEts2ProgrammEndeTest, ::testing::ValuesIn(aProgrammEnden),
                         [](const auto& info) { return std::string(info.param.pszName); });

// Mended: a program without a screen made a runtime folder of its own where XDG_RUNTIME_DIR was not
// set, and one that was ended by a signal (as a stopped send ends it) left it in the temp folder.
// send gives it a private one and removes it once the program has ended.
TEST(KavEts2Test, ASendGivesItsProgramARuntimeFolderAndRemovesIt)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    fs::create_directories(d / "tmp");
    const std::string sProgramm =
        Skript(d, "programm", "echo \"$XDG_RUNTIME_DIR\" > ort\nstat -c %a \"$XDG_RUNTIME_DIR\" >> ort\nkill -9 $$\n");
    const RecProgramRun r = TKavEts2(d, {"send", "download", "1", "--program", sProgramm, "--socket", "s.sock"},
                                     {{"XDG_RUNTIME_DIR", ""}, {"TMPDIR", (d / "tmp").string()}})
                                .Wait();
    EXPECT_EQ(r.sErr, "kav-ets2: the program ended by signal 9 (SIGKILL) before it connected\n");
    std::ifstream in(d / "ort");
    std::string sOrt, sRechte;
    std::getline(in, sOrt);
    std::getline(in, sRechte);
    EXPECT_TRUE(sOrt.starts_with((d / "tmp" / "kav-runtime-").string())) << sOrt;
    EXPECT_EQ(sRechte, "700");
    EXPECT_TRUE(fs::is_empty(d / "tmp")) << "removed after the program ended";
}

namespace
{

// Mended: a FIFO as the panel file held send and serve in open() without a word; a link to /dev/zero
// was read until the memory ran out. A panel file that is no regular file, or that holds more than
// any panel's state, is refused at once, named; nothing is started, listened on or written.
struct RecPanelDatei
{
    const char* pszName;
    std::function<void(const fs::path& p)> fnMache; // makes the panel file p
    std::string sWarum;                              // what follows "panel file 'panel' "
};

void PrintTo(const RecPanelDatei& r, std::ostream* os) { *os << r.pszName; }

class KavEts2PanelDateiTest : public ::testing::TestWithParam<RecPanelDatei>
{
};

TEST_P(KavEts2PanelDateiTest, IsRefusedAtOnceNamingIt)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    WriteFile(d / "trace.sh", "#!/bin/sh\ntouch started\n");
    fs::permissions(d / "trace.sh", fs::perms::owner_all);
    GetParam().fnMache(d / "panel");
    const std::vector<std::string> vVorher = Namen(d);
    const std::string sDbVorher = Dump(d / "ets2.db");

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"send", "download", "1", "--panel", "panel", "--program", "./trace.sh", "--socket",
                                   "s.sock"},
          {"serve", "--panel", "panel", "--socket", "s.sock"}})
    {
        const RecProgramRun r = RunKavEts2(d, args);
        EXPECT_EQ(r.nRc, 1) << args[0];
        EXPECT_EQ(r.sOut, "") << args[0];
        EXPECT_EQ(r.sErr, "kav-ets2: panel file 'panel' " + GetParam().sWarum + "\n") << args[0];
    }
    EXPECT_EQ(Namen(d), vVorher) << "nothing was started, listened on or written";
    EXPECT_EQ(Dump(d / "ets2.db"), sDbVorher);
}

const RecPanelDatei aPanelDateien[] = {
    {"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a FIFO, no panel file"},
    {"LinkToDevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
     "is a symbolic link to '/dev/zero', a character device, no panel file"},
    {"Folder", [](const fs::path& p) { fs::create_directory(p); }, "is a folder, no panel file"},
    {"BeyondTheBound",
     [](const fs::path& p) {
         WriteFile(p, "");
         fs::resize_file(p, 4 * 1024 * 1024 + 1);
     },
     "holds more than 4 MiB, the most a panel file may hold; it was not read"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, KavEts2PanelDateiTest, ::testing::ValuesIn(aPanelDateien),
                         [](const auto& info) { return std::string(info.param.pszName); });

} // namespace

// Mended: with a put-back pending (its stand-in killed in the middle of an edit) and the project
// folder read-only, list answered 0 and showed the unsaved edit's objects, blob and group as the
// project's, without a word; on a full disk list and blob failed as a whole. Each command that finds
// such a put-back and cannot do it names the device and says that its edit was not saved and is put
// back when the project can be written; list shows the device as before the edit, marked, and the
// group the edit made, marked; blob gives the blob as before. The read-only folder is a read-only
// bind mount, the full disk a small tmpfs, both in a mount namespace of the test's own.
TEST(KavEts2Test, APendingPutBackThatCannotBeDoneIsSaidAndTheDeviceShownAsBefore)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    ASSERT_NO_FATAL_FAILURE(PanelAAngelegt(d));
    ASSERT_EQ(RunKavEts2(d, {"add-group", "1/2/3"}).nRc, 0);
    ASSERT_EQ(RunKavEts2(d, SendArgs(d, {"send", "create", "1"}, "w")).nRc, 0);
    const RecProgramRun vorher = RunKavEts2(d, {"list"});
    TTestFolder capture;
    const std::vector<std::string> vUnshare = EigeneMounts(capture);
    if (vUnshare.empty())
        GTEST_SKIP() << "no mount namespace can be made here";

    WriteFile(d / "hold", "");
    WriteFile(d / "edit-changes", "");
    TKavEts2 killed(d, SendArgs(d, {"send", "edit", "1"}, "w"));
    const pid_t nClient = WaitForHeld(d);
    ASSERT_GT(nClient, 0) << killed.ErrorsSoFar();
    KillBoth(killed, nClient);
    fs::remove(d / "hold");
    // What the killed stand-in left in the log goes into the file, so that a copy of the file holds it.
    Sql(d / "ets2.db", "PRAGMA wal_checkpoint(TRUNCATE)");
    ASSERT_NE(Dump(d / "ets2.db").find("device_lock: [1]"), std::string::npos) << "the put-back is pending";

    std::vector<std::string> vArgv = vUnshare;
    vArgv.insert(vArgv.end(),
                 {"/bin/sh", "-c",
                  "mkdir ro full && mount --bind . ro && mount -o remount,bind,ro ro &&"
                  " mount -t tmpfs -o size=256k tmpfs full && cp ets2.db full/ &&"
                  " { dd if=/dev/zero of=full/fill bs=4k 2>/dev/null; true; } && i=0 &&"
                  " for db in ro full; do for c in list 'blob 1' 'add-area 3' 'add-group 1/2/4' 'link-object 1 0 1/2/3'"
                  " 'send edit 1 --program ets2-testclient --socket s.sock'; do i=$((i+1));"
                  " \"$1\" --db $db/ets2.db $c > \"$2/$i.out\" 2> \"$2/$i.err\"; echo \"rc $?\"; done; done",
                  "sh", KAV_ETS2_PROGRAM, capture.Path().string()});
    TTestProcess run(vArgv, {}, {.bStdinNull = true, .sStdoutFile = capture.File("out"), .sStderrFile = capture.File("err")},
                     d.string());
    EXPECT_EQ(run.Wait(), 0) << run.Errors();
    EXPECT_EQ(ReadFile(capture.File("out")), "rc 0\nrc 0\nrc 1\nrc 1\nrc 1\nrc 1\nrc 0\nrc 0\nrc 1\nrc 1\nrc 1\nrc 1\n")
        << run.Errors();

    const std::string sWer = "kav-ets2: device 1 could not be put back as it was before the 'edit' of kav-ets2 (pid " +
                             std::to_string(killed.Pid()) + " on " + HostName() + ", 'edit' with the work folder '" +
                             (d / "w").string() + "'): ";
    const std::string sFolge = "; the edit was not saved, and the device is put back as it was when the project can be "
                               "written\n";
    std::string sListe = vorher.sOut;
    const std::string sGeraet = "product 317 \"A\" \"\", 0 objects, blob 9 bytes";
    ASSERT_NE(sListe.find(sGeraet + "\n"), std::string::npos) << sListe;
    sListe.replace(sListe.find(sGeraet + "\n"), sGeraet.size() + 1,
                   sGeraet + " (as before the unsaved edit, not put back yet)\n");
    sListe += "  group 0/0/1 (id 2) \"\" (made by the unsaved edit of device 1, not put back yet)\n";
    auto Out = [&](int i) { return ReadFile(capture.File(std::to_string(i) + ".out")); };
    auto Err = [&](int i) { return ReadFile(capture.File(std::to_string(i) + ".err")); };
    // The read-only folder.
    EXPECT_EQ(Err(1), sWer + "the project folder 'ro' is read-only" + sFolge);
    EXPECT_EQ(Out(1), sListe);
    EXPECT_EQ(Err(2), sWer + "the project folder 'ro' is read-only" + sFolge);
    EXPECT_EQ(Out(2), "created:A") << "the blob as before the edit";
    // Mended: a command that changes the project was refused without naming the pending put-back,
    // which it would have found. It names it as list does, then refuses.
    int nLauf = 3;
    for (const char* pszBefehl : {"add-area", "add-group", "link-object", "send"})
    {
        SCOPED_TRACE(pszBefehl);
        EXPECT_EQ(Err(nLauf), sWer + "the project folder 'ro' is read-only" + sFolge +
                              "kav-ets2: the project folder 'ro' is read-only; '" + pszBefehl +
                              "' changes the project database (list and blob only read it)\n");
        EXPECT_EQ(Out(nLauf++), "");
    }
    // The full disk.
    const std::string sVoll = "project database 'full/ets2.db': the disk is full; nothing was changed (";
    for (int i : {7, 8})
    {
        const std::string sErr = Err(i);
        EXPECT_TRUE(sErr.starts_with(sWer + sVoll)) << sErr;
        EXPECT_TRUE(sErr.ends_with(sFolge)) << sErr;
        EXPECT_EQ(std::count(sErr.begin(), sErr.end(), '\n'), 1) << sErr;
    }
    EXPECT_EQ(Out(7), sListe);
    EXPECT_EQ(Out(8), "created:A");
    for (int i : {9, 10, 11, 12})
        EXPECT_TRUE(Err(i).starts_with("kav-ets2: " + sVoll)) << Err(i);

    // Where it can be written, the next command puts the device back.
    const RecProgramRun l = RunKavEts2(d, {"list"});
    EXPECT_TRUE(l.sErr.starts_with("kav-ets2: device 1 was put back as it was before the 'edit' that kav-ets2 (pid " +
                                   std::to_string(killed.Pid())))
        << l.sErr;
    EXPECT_EQ(l.sOut, vorher.sOut);
}

// Mended: where a put-back found no room when its request ended and the locks could not be given back
// either, the next command put the device back saying "that stand-in ended before the request did".
// It says that the request could not put it back when it ended. The disk fills up for send alone (a
// file-size limit at its log's size) once its program has the device open.
TEST(KavEts2Test, APutBackThatFoundNoRoomWhenItsRequestEndedIsSaidSoByTheNextCommand)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    // Its word of it is left beside the default socket: here in a folder of the test's own.
    fs::create_directory(d / "run");
    const std::map<std::string, std::string> env = {{"XDG_RUNTIME_DIR", (d / "run").string()}};
    WriteFile(d / "hold", "");
    TKavEts2 send(d, SendArgs(d, {"send", "edit", "1"}, "w"), env);
    const pid_t nClient = WaitForHeld(d);
    ASSERT_GT(nClient, 0) << send.ErrorsSoFar();
    rlimit voll{};
    voll.rlim_cur = voll.rlim_max = fs::file_size(d / "ets2.db-wal");
    ASSERT_EQ(::prlimit(send.Pid(), RLIMIT_FSIZE, &voll, nullptr), 0) << std::strerror(errno);
    ::kill(nClient, SIGKILL);
    const RecProgramRun r = send.Wait();
    EXPECT_EQ(r.sOut, "result 0\n");
    EXPECT_NE(r.sErr.find("kav-ets2: device 1 could not be put back: "), std::string::npos) << r.sErr;
    EXPECT_NE(r.sErr.find("kav-ets2: the locks of the request could not be given back: "), std::string::npos) << r.sErr;
    EXPECT_EQ(Namen(d / "run").size(), 1u);

    const RecProgramRun l = TKavEts2(d, {"list"}, env).Wait();
    EXPECT_EQ(l.nRc, 0) << l.sErr;
    EXPECT_TRUE(l.sErr.starts_with("kav-ets2: device 1 was put back as it was before the 'edit' that kav-ets2 (pid " +
                                   std::to_string(send.Pid())))
        << l.sErr;
    EXPECT_TRUE(l.sErr.ends_with("') could not put back when its request ended\n")) << l.sErr;
    EXPECT_TRUE(fs::is_empty(d / "run")) << "its word is gone with the put-back";
    EXPECT_EQ(RunKavEts2(d, {"blob", "1"}).sOut, "");
}

// Mended: a send killed by SIGKILL left its program's runtime folder in the temp folder. The folder is
// held while the send or its program runs; the next command removes it once both have ended.
TEST(KavEts2Test, AKilledSendsRuntimeFolderGoesWithTheNextCommandOnceItsProgramEnded)
{
    TTestFolder folder;
    const fs::path& d = folder.Path();
    for (const std::vector<std::string>& args : {std::vector<std::string>{"init", "Haus"}, {"add-device", "1.1.5"}})
        ASSERT_EQ(RunKavEts2(d, args).nRc, 0);
    fs::create_directory(d / "tmp");
    const std::map<std::string, std::string> env = {{"XDG_RUNTIME_DIR", ""}, {"TMPDIR", (d / "tmp").string()}};
    auto List = [&] { return TKavEts2(d, {"list"}, env).Wait(); };
    WriteFile(d / "hold", "");
    TKavEts2 send(d, SendArgs(d, {"send", "edit", "1"}, "w"), env);
    const pid_t nClient = WaitForHeld(d);
    ASSERT_GT(nClient, 0) << send.ErrorsSoFar();
    ASSERT_EQ(Namen(d / "tmp").size(), 1u);
    EXPECT_TRUE(Namen(d / "tmp").front().starts_with("kav-runtime-"));
    EXPECT_EQ(List().nRc, 0);
    EXPECT_EQ(Namen(d / "tmp").size(), 1u) << "the folder of a send that runs stays";

    ::kill(send.Pid(), SIGKILL);
    send.Wait();
    EXPECT_EQ(List().nRc, 0);
    EXPECT_EQ(Namen(d / "tmp").size(), 1u) << "the folder of a program that runs stays";
    ::kill(nClient, SIGKILL);
    EXPECT_TRUE(Eventually([&] { return List().nRc == 0 && fs::is_empty(d / "tmp"); })) << Namen(d / "tmp").size();
}
