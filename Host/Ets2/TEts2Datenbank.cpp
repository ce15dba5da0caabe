/*
 * Keeps a project in one SQLite file: areas, lines and devices, product descriptions, device
 * parameters and objects, group addresses and the links between them. The constructor inspects an
 * existing file before the lasting connection is opened, then sets the connection up and completes
 * the schema. Reads go through Walk, which fetches the next row by id; changes run in a
 * transaction that is undone unless it reaches Commit. A device lock row can also carry the
 * device's earlier state: SperreGeraete takes the lock, MerkeStand stores the state, new group
 * addresses are added to it, and StelleGeraetHerIn puts it back. VergissStand drops the state and
 * GibGeraeteFrei gives up the lock.
 */
#include "TEts2Datenbank.h"

#include "EEts2Fehler.h"
#include "Ets2Dateiart.h"
#include "TEts2Sqlite.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <type_traits>

namespace Ets2
{

namespace
{

// Written into new databases and compared on opening. There is no conversion between versions, so
// raising this number makes existing files be refused.
constexpr int nSchemaVersion = 1;

// IF NOT EXISTS lets the script run again over tables that are already there. The code relies on
// two things in it: the cascades, by which a deleted device takes its parameters, objects,
// associations, blob and lock with it, and the UNIQUE (parent, number) keys, on which
// GroupAddressIn builds. The CHECK ranges match the bit widths of the packed addresses: main group
// 4 bits, middle group 3, sub group 8.
const char* const pszSchema = R"SQL(
CREATE TABLE IF NOT EXISTS schema_info (
    key   TEXT PRIMARY KEY,
    value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS project (
    id   INTEGER PRIMARY KEY,
    name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS area (
    id         INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES project(id) ON DELETE CASCADE,
    number     INTEGER NOT NULL CHECK (number BETWEEN 0 AND 15),
    name       TEXT NOT NULL DEFAULT '',
    UNIQUE (project_id, number));
CREATE TABLE IF NOT EXISTS line (
    id      INTEGER PRIMARY KEY,
    area_id INTEGER NOT NULL REFERENCES area(id) ON DELETE CASCADE,
    number  INTEGER NOT NULL CHECK (number BETWEEN 0 AND 15),
    name    TEXT NOT NULL DEFAULT '',
    UNIQUE (area_id, number));
CREATE TABLE IF NOT EXISTS device (
    id          INTEGER PRIMARY KEY,
    line_id     INTEGER NOT NULL REFERENCES line(id) ON DELETE CASCADE,
    number      INTEGER NOT NULL CHECK (number BETWEEN 0 AND 255),
    product_id  INTEGER NOT NULL DEFAULT 0,
    name        TEXT NOT NULL DEFAULT '',
    description TEXT NOT NULL DEFAULT '',
    UNIQUE (line_id, number));
CREATE TABLE IF NOT EXISTS parameter (
    id            INTEGER PRIMARY KEY,
    product_id    INTEGER NOT NULL,
    name          TEXT NOT NULL,
    display_order INTEGER NOT NULL,
    default_value INTEGER NOT NULL DEFAULT 0,
    UNIQUE (product_id, display_order));
CREATE TABLE IF NOT EXISTS communication_object (
    id              INTEGER PRIMARY KEY,
    product_id      INTEGER NOT NULL,
    parameter_id    INTEGER REFERENCES parameter(id) ON DELETE CASCADE,
    parameter_value INTEGER NOT NULL DEFAULT 0,
    number          INTEGER NOT NULL,
    size_code       INTEGER NOT NULL,
    name            TEXT NOT NULL DEFAULT '',
    function_text   TEXT NOT NULL DEFAULT '',
    comm_flag       INTEGER NOT NULL DEFAULT 1,
    read_flag       INTEGER NOT NULL DEFAULT 0,
    write_flag      INTEGER NOT NULL DEFAULT 1,
    trans_flag      INTEGER NOT NULL DEFAULT 1,
    update_flag     INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS device_parameter (
    id           INTEGER PRIMARY KEY,
    device_id    INTEGER NOT NULL REFERENCES device(id) ON DELETE CASCADE,
    parameter_id INTEGER NOT NULL REFERENCES parameter(id) ON DELETE CASCADE,
    value        INTEGER NOT NULL,
    UNIQUE (device_id, parameter_id));
CREATE TABLE IF NOT EXISTS device_object (
    id             INTEGER PRIMARY KEY,
    device_id      INTEGER NOT NULL REFERENCES device(id) ON DELETE CASCADE,
    comm_object_id INTEGER REFERENCES communication_object(id) ON DELETE CASCADE,
    number         INTEGER NOT NULL,
    size_code      INTEGER NOT NULL,
    name           TEXT NOT NULL DEFAULT '',
    comm_flag      INTEGER NOT NULL,
    read_flag      INTEGER NOT NULL,
    write_flag     INTEGER NOT NULL,
    trans_flag     INTEGER NOT NULL,
    update_flag    INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS main_group (
    id         INTEGER PRIMARY KEY,
    project_id INTEGER NOT NULL REFERENCES project(id) ON DELETE CASCADE,
    number     INTEGER NOT NULL CHECK (number BETWEEN 0 AND 15),
    name       TEXT NOT NULL DEFAULT '',
    UNIQUE (project_id, number));
CREATE TABLE IF NOT EXISTS middle_group (
    id            INTEGER PRIMARY KEY,
    main_group_id INTEGER NOT NULL REFERENCES main_group(id) ON DELETE CASCADE,
    number        INTEGER NOT NULL CHECK (number BETWEEN 0 AND 7),
    name          TEXT NOT NULL DEFAULT '',
    UNIQUE (main_group_id, number));
CREATE TABLE IF NOT EXISTS sub_group (
    id              INTEGER PRIMARY KEY,
    middle_group_id INTEGER NOT NULL REFERENCES middle_group(id) ON DELETE CASCADE,
    number          INTEGER NOT NULL CHECK (number BETWEEN 0 AND 255),
    name            TEXT NOT NULL DEFAULT '',
    UNIQUE (middle_group_id, number));
CREATE TABLE IF NOT EXISTS association (
    id               INTEGER PRIMARY KEY,
    sub_group_id     INTEGER NOT NULL REFERENCES sub_group(id) ON DELETE CASCADE,
    device_object_id INTEGER NOT NULL REFERENCES device_object(id) ON DELETE CASCADE,
    sending          INTEGER NOT NULL DEFAULT 0,
    UNIQUE (sub_group_id, device_object_id));
CREATE TABLE IF NOT EXISTS device_blob (
    device_id INTEGER PRIMARY KEY REFERENCES device(id) ON DELETE CASCADE,
    data      BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS device_lock (
    device_id    INTEGER PRIMARY KEY REFERENCES device(id) ON DELETE CASCADE,
    holder_pid   INTEGER NOT NULL,
    holder_start INTEGER NOT NULL,
    holder_host  TEXT NOT NULL,
    work_folder  TEXT NOT NULL,
    request      TEXT NOT NULL,
    put_back     BLOB);
CREATE INDEX IF NOT EXISTS ix_area_project ON area(project_id);
CREATE INDEX IF NOT EXISTS ix_line_area ON line(area_id);
CREATE INDEX IF NOT EXISTS ix_device_line ON device(line_id);
CREATE INDEX IF NOT EXISTS ix_comm_object_parameter ON communication_object(parameter_id);
CREATE INDEX IF NOT EXISTS ix_device_parameter_device ON device_parameter(device_id);
CREATE INDEX IF NOT EXISTS ix_device_object_device ON device_object(device_id);
CREATE INDEX IF NOT EXISTS ix_device_object_comm ON device_object(comm_object_id);
CREATE INDEX IF NOT EXISTS ix_middle_group_main ON middle_group(main_group_id);
CREATE INDEX IF NOT EXISTS ix_sub_group_middle ON sub_group(middle_group_id);
CREATE INDEX IF NOT EXISTS ix_association_object ON association(device_object_id);
)SQL";

// Binds afterId (?1), the id filter (?2) and the four filters (?3 .. ?6) of a walk.
void BindWalk(TEts2SqlAnweisung& q, const RecDalFilter& f, std::int64_t nAfterId)
{
    // The statement asks for ids strictly above ?1, so -1 begins a walk before the first row and
    // the id of the last row continues it. In ?2 the value -1 means any id.
    q.Bind(1, nAfterId).Bind(2, f.nId);
    // All four filters are bound whatever the table uses, filter 0 to ?3 and filter 3 to ?6;
    // WalkSql keeps a place for each of them.
    for (int i = 0; i < 4; ++i)
        q.Bind(3 + i, f.aFilter[static_cast<std::size_t>(i)]);
}

// What a walk's statement takes from its table: the columns, the table (with its joins), the id
// column and the columns of the four filters (none: the filter is not used by this table).
struct TWalk
{
    // The order must be that of the members given to Walk, because columns and members are matched
    // by position alone.
    const char* pszColumns;
    const char* pszFrom;
    // Needs the table's alias where joined tables have an id column too, as in "d.id"; a bare "id"
    // would be ambiguous there.
    const char* pszId;
    // The position is the meaning: entry 0 is compared with aFilter[0]. Entries left out of an
    // initializer are null and stand for a filter the table does not use.
    std::array<const char*, 4> apszFilter;
};

// SELECT <columns> FROM <from> WHERE <id> > ?1 AND (?2 = -1 OR <id> = ?2) AND (?3 = -1 OR <filter> = ?3) ...
// ORDER BY <id> LIMIT 1. Built from the fixed pieces above only; every value is bound.
std::string WalkSql(const TWalk& w)
{
    // For areas this gives: SELECT id, project_id, number, name FROM area WHERE id > ?1 AND (?2 =
    // -1 OR id = ?2) AND (?3 = -1 OR project_id = ?3) AND ?4 = ?4 AND ?5 = ?5 AND ?6 = ?6 ORDER BY
    // id LIMIT 1.
    const std::string sId = w.pszId;
    std::string s = std::string("SELECT ") + w.pszColumns + " FROM " + w.pszFrom + " WHERE " + sId + " > ?1 AND (?2 = -1 OR "
                    + sId + " = ?2)";
    for (std::size_t i = 0; i < w.apszFilter.size(); ++i)
    {
        // Filter 0 is ?3, since ?1 and ?2 are taken by the start id and the id filter.
        const std::string sParam = "?" + std::to_string(3 + i);
        // An unused filter becomes "?4 = ?4", which is true for any bound number. It keeps the
        // parameter in the statement: SQLite refuses to bind an index above the highest one the
        // text mentions, and BindWalk binds up to ?6 for each table.
        s += w.apszFilter[i] ? " AND (" + sParam + " = -1 OR " + w.apszFilter[i] + " = " + sParam + ")"
                             : " AND " + sParam + " = " + sParam;
    }
    // The smallest id above ?1 is the next row. Since the position is an id and not a row count,
    // rows deleted or added between two calls neither repeat nor skip the others.
    return s + " ORDER BY " + sId + " LIMIT 1";
}

// Column n of the row into a record's member; the member's type chooses how.
template <class TRec, class TMember>
void GetColumn(const TEts2SqlAnweisung& q, int nColumn, TRec& rec, TMember TRec::*pMember)
{
    // Texts are taken as text, bools as "greater than 0", and other members are cast from SQLite's
    // 64-bit integer without a range check. Columns that may hold NULL are wrapped in COALESCE by
    // the walks that read them.
    if constexpr (std::is_same_v<TMember, AnsiString>)
        rec.*pMember = q.GetText(nColumn);
    else if constexpr (std::is_same_v<TMember, bool>)
        rec.*pMember = q.GetInt(nColumn) > 0;
    else
        rec.*pMember = static_cast<TMember>(q.GetInt(nColumn));
}

// The first row of the walk after nAfterId into rec, its columns in the order of the members given.
template <class TRec, class... TMembers>
bool Walk(TEts2SqlVerbindung& db, const TWalk& w, const RecDalFilter& f, std::int64_t nAfterId, TRec& rec,
          TMembers TRec::*... pColumns)
{
    // The statement is made for this one row and ends with the call, so no read stays open between
    // two steps of a walk.
    const std::string sSql = WalkSql(w);
    TEts2SqlAnweisung q(db, sSql.c_str());
    BindWalk(q, f, nAfterId);
    // Without a further row rec keeps what it held before; callers must go by the result and not
    // by the record.
    if (!q.Step())
        return false;
    // The fold over the comma operator runs from left to right, so the first member gets column 0,
    // the second column 1 and so on.
    int nColumn = 0;
    (GetColumn(q, nColumn++, rec, pColumns), ...);
    return true;
}

// An object sends on one group address only: ?1 the object, ?2 the association that sends.
constexpr const char* kSendOnlyOn = "UPDATE association SET sending = (id = ?2) WHERE device_object_id = ?1";

// The ids of new device objects and associations count on from the highest id the table holds or held
// when a device's state was last kept (schema_info "<table> id mark", raised by MerkeStand): a put-back
// brings the kept rows back with their ids, which no row made meanwhile may have taken. Plus 1 (or the
// row's number in a statement that makes several) is the new row's id.
#define ID_BASIS(TABELLE)                                                                                     \
    "MAX(COALESCE((SELECT MAX(id) FROM " TABELLE "), 0),"                                                     \
    " COALESCE((SELECT value FROM schema_info WHERE key = '" TABELLE " id mark'), 0))"

// An id column that holds NULL for 0.
struct TIdOrNull
{
    // 0 is how the records say "no reference". Stored as 0 it would break the foreign key, as no
    // such row is expected, while NULL is exempt from the check.
    std::int32_t nId;
};

// Takes the 32-bit ids and plain ints as well: widening to long long is a standard conversion and
// ranks above building another type from the number.
void BindValue(TEts2SqlAnweisung& q, int nIndex, long long nValue)
{
    q.Bind(nIndex, nValue);
}

void BindValue(TEts2SqlAnweisung& q, int nIndex, const AnsiString& sValue)
{
    q.Bind(nIndex, sValue);
}

// Used for comm_object_id and parameter_id, the two references that may be absent. The walks turn
// the NULL back into 0 with COALESCE.
void BindValue(TEts2SqlAnweisung& q, int nIndex, const TIdOrNull& id)
{
    if (id.nId != 0)
        q.Bind(nIndex, id.nId);
    else
        q.BindNull(nIndex);
}

// Runs a statement without rows, the values bound to ?1, ?2, ... in order.
template <class... TValues>
void Run(TEts2SqlVerbindung& db, const char* pszSql, const TValues&... values)
{
    // The values follow the parameter numbers, not the places where they appear in the text: for
    // "SET value = ?2 WHERE id = ?1" the id is passed first and the value second.
    TEts2SqlAnweisung q(db, pszSql);
    // SQLite counts parameters from 1, whereas result columns count from 0.
    int nIndex = 1;
    (BindValue(q, nIndex++, values), ...);
    q.Execute();
}

// SQLite's row ids have 64 bits and the records keep 32. The cast does not check, so ids are
// expected to stay within 32 bits.
std::int32_t Id(long long n)
{
    return static_cast<std::int32_t>(n);
}

// An INSERT (see Run); answers the new row's id.
template <class... TValues>
std::int32_t Insert(TEts2SqlVerbindung& db, const char* pszSql, const TValues&... values)
{
    // The id must be fetched before another insert on this connection. It is meaningless after an
    // INSERT OR IGNORE that added nothing, because SQLite then still reports an earlier row;
    // GroupAddressIn therefore uses Run and asks Changes first.
    Run(db, pszSql, values...);
    return Id(db.LastInsertId());
}

// An UPDATE or DELETE (see Run) in a transaction of its own; true when it changed a row.
template <class... TValues>
bool ChangeAlone(TEts2SqlVerbindung& db, const char* pszSql, const TValues&... values)
{
    TEts2SqlTransaktion t(db);
    Run(db, pszSql, values...);
    // SQLite counts the rows the WHERE clause matched, even when the new value equals the old one,
    // and leaves out rows removed by a cascade. True therefore means that the addressed row was
    // there.
    const bool bDone = db.Changes() > 0;
    t.Commit();
    return bDone;
}

// Both limits are allowed values. Checking here gives an error that names the value, for example
// "line number 16 out of range 0..15", where the table's CHECK would only report a failed
// constraint.
void CheckRange(const char* pszWhat, long long nValue, long long nMin, long long nMax)
{
    if (nValue < nMin || nValue > nMax)
    {
        AnsiString s;
        s.printf("%s %lld out of range %lld..%lld", pszWhat, nValue, nMin, nMax);
        throw EEts2Datenbank(s);
    }
}

// What SQLite's quick check finds damaged in the pages of the database, its first finding; "" when
// it finds nothing. A page that cannot be read at all fails the statement itself.
std::string SeitenSchaden(sqlite3* pDb)
{
    // Plain SQLite calls are used so that a failure becomes a finding in the returned text rather
    // than an exception. The three branches are: the statement cannot be prepared, it gives no
    // row, or it gives a row that is not "ok".
    sqlite3_stmt* pStmt = nullptr;
    std::string sBefund;
    if (sqlite3_prepare_v2(pDb, "PRAGMA quick_check(1)", -1, &pStmt, nullptr) != SQLITE_OK)
        sBefund = sqlite3_errmsg(pDb);
    else if (const int rc = sqlite3_step(pStmt); rc != SQLITE_ROW)
        sBefund = rc == SQLITE_DONE ? std::string("no answer") : std::string(sqlite3_errmsg(pDb));
    else if (const auto* psz = reinterpret_cast<const char*>(sqlite3_column_text(pStmt, 0)); psz && std::string(psz) != "ok")
        sBefund = psz;
    // Must come after the finding was copied into sBefund, since the column's text belongs to the
    // statement. After a failed prepare the pointer is null, which sqlite3_finalize accepts.
    sqlite3_finalize(pStmt);
    // The finding's head names the schema ("*** in database main ***"): only the main one is checked.
    if (const std::size_t nKopf = sBefund.find("***\n"); sBefund.starts_with("***") && nKopf != std::string::npos)
        sBefund.erase(0, nKopf + 4);
    // What is left may still hold line breaks; it is going to stand inside a single error message.
    std::replace(sBefund.begin(), sBefund.end(), '\n', ' ');
    return sBefund;
}

// Refuses a file with content that is not a project database of this schema version (with bSeiten
// also one whose pages are damaged), reading it without a lock or side file. A missing or empty file
// is left to the caller.
void CheckIsOurs(const std::string& sPath, bool bSeiten)
{
    struct stat st{};
    // Other kinds of file are passed over here as well. The constructor turns an empty file away
    // unless it may create one, and leaves a missing file to the connection it opens.
    if (::stat(sPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
        return;
    // This connection lives only for the check and closes when the function ends, before the
    // constructor opens the lasting one.
    TEts2SqlVerbindung db(TNativePath(sPath), TEts2SqlVerbindung::TEnumOpen::Inspect);
    // No valid version, so the comparison below cannot succeed by accident.
    long long nVersion = -1;
    std::string sWhy;
    sqlite3_stmt* pStmt = nullptr;
    // Preparing already fails when the table schema_info does not exist or the content is no
    // SQLite database at all; SQLite's own message then becomes the reason.
    if (sqlite3_prepare_v2(db.Handle(), "SELECT value FROM schema_info WHERE key = 'version'", -1, &pStmt, nullptr)
        != SQLITE_OK)
        sWhy = sqlite3_errmsg(db.Handle());
    else
    {
        // Three outcomes are told apart: a version was read, the table has no version row, or
        // reading failed. The last two fill sWhy and end as "no project database".
        const int rc = sqlite3_step(pStmt);
        if (rc == SQLITE_ROW)
            nVersion = sqlite3_column_int64(pStmt, 0);
        else if (rc == SQLITE_DONE)
            sWhy = "schema_info holds no version";
        else
            sWhy = sqlite3_errmsg(db.Handle());
    }
    // Comes after the error text was copied, because a later SQLite call on the connection may
    // replace that text.
    sqlite3_finalize(pStmt);
    // A reason means the file is not recognised as a project database. The version check further
    // down is for a file that is one, but of another version, and so has its own message.
    if (!sWhy.empty())
        throw EEts2Datenbank("'" + db.PathText() + "' is no project database of the stand-in (" + Utf8ToAnsi(sWhy)
                             + "); it was left as it is");
    if (nVersion != nSchemaVersion)
    {
        AnsiString s;
        s.printf("project database '%s' has schema version %lld, expected %d; it was left as it is",
                 db.PathText().c_str(), nVersion, nSchemaVersion);
        throw EEts2Datenbank(s);
    }
    // The page check reads through the database and takes longer the larger the file is, so it
    // runs only when asked for.
    if (!bSeiten)
        return;
    if (const std::string sSchaden = SeitenSchaden(db.Handle()); !sSchaden.empty())
        throw EEts2Datenbank("project database '" + db.PathText() + "' is damaged (PRAGMA quick_check: "
                             + Utf8ToAnsi(sSchaden) + "); it was left as it is, and nothing is written into it "
                             "(restore it from a copy)");
}

} // namespace

TEts2Datenbank::TEts2Datenbank(const TNativePath& Pfad, TEnumOpen eOpen, bool bSeitenPruefen)
{
    const std::string& sPath = Pfad.str();
    // Anything for which Dateiart has a name is refused before it is opened. A missing file
    // passes, and so does a directory, which is left to the open further down.
    if (struct stat st{}; ::stat(sPath.c_str(), &st) == 0)
        if (const char* pszArt = S_ISDIR(st.st_mode) ? nullptr : Dateiart(st.st_mode))
            throw EEts2Datenbank("'" + Utf8ToAnsi(sPath) + "' is not a regular file (" + pszArt
                                 + "), no project database");
    CheckIsOurs(sPath, bSeitenPruefen);
    // To SQLite an empty file is a valid database without tables. Only CreateOrOpen may fill it
    // with the schema; in the other modes it would end up as a project without content.
    if (eOpen != TEnumOpen::CreateOrOpen)
    {
        struct stat st{};
        if (::stat(sPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0)
            throw EEts2Datenbank("'" + Utf8ToAnsi(sPath) + "' is empty, no project database");
    }
    // Each mode maps to the connection's mode of the same name, except CreateOrOpen, which falls
    // through to Create at the end of the chain. A new mode needs a branch of its own or it would
    // create files.
    m_pDb = std::make_unique<TEts2SqlVerbindung>(Pfad, eOpen == TEnumOpen::Existing ? TEts2SqlVerbindung::TEnumOpen::Existing
                                                        : eOpen == TEnumOpen::ReadOnly
                                                            ? TEts2SqlVerbindung::TEnumOpen::ReadOnly
                                                        : eOpen == TEnumOpen::Inspect
                                                            ? TEts2SqlVerbindung::TEnumOpen::Inspect
                                                            : TEts2SqlVerbindung::TEnumOpen::Create);
    // SQLite applies this setting per connection and ignores it inside a transaction, so it is set
    // first and in every mode. Without it the cascades would not run: DeleteDevice would leave the
    // device's objects, associations and lock behind.
    m_pDb->ExecuteFixed("PRAGMA foreign_keys = ON");
    // CheckIsOurs found the schema of this version: there is nothing to complete.
    if (eOpen == TEnumOpen::ReadOnly || eOpen == TEnumOpen::Inspect)
        return;
    {
        // With a write-ahead log, readers can go on while another connection writes. The mode
        // cannot be changed inside a transaction, so this precedes CreateSchema, and the braces
        // end the statement before the next step.
        TEts2SqlAnweisung q(*m_pDb, "PRAGMA journal_mode = WAL");
        q.Execute();
    }
    // In WAL mode FULL syncs the log at each commit, so that a committed change outlasts a power
    // failure. The price is one sync per transaction.
    m_pDb->ExecuteFixed("PRAGMA synchronous = FULL");
    CreateSchema();
}

// Defined here because destroying the connection needs its complete type, which this file has
// through TEts2Sqlite.h.
TEts2Datenbank::~TEts2Datenbank() = default;

// Bundles several calls of the database into one change. The methods' own transactions nest inside
// this one, so what they commit becomes lasting only with Bestaetigen. The object must end before
// the database does, as it works on that connection.
TEts2Datenbank::TAenderung::TAenderung(TEts2Datenbank& db)
    : m_pTransaktion(std::make_unique<TEts2SqlTransaktion>(*db.m_pDb))
{
}

// Without a Bestaetigen before this point, what was done since the construction is undone.
TEts2Datenbank::TAenderung::~TAenderung() = default;

void TEts2Datenbank::TAenderung::Bestaetigen()
{
    m_pTransaktion->Commit();
}

const std::string& TEts2Datenbank::GetPath() const
{
    return m_pDb->GetPath();
}

void TEts2Datenbank::CreateSchema()
{
    // A database of this version needs nothing, and no write transaction is begun: another
    // stand-in's open transaction (a create, copy, import or reconstruction) must not stop a command that only reads.
    if (TEts2SqlAnweisung(*m_pDb, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_info'").Step())
    {
        // A missing version row or another number does not end here but goes on to the
        // transaction, which completes the schema or reports the mismatch.
        TEts2SqlAnweisung q(*m_pDb, "SELECT value FROM schema_info WHERE key = 'version'");
        if (q.Step() && q.GetInt(0) == nSchemaVersion)
            return;
    }
    // The version is looked up again inside the transaction, because another process may have
    // created the schema since the check above.
    TEts2SqlTransaktion t(*m_pDb);
    m_pDb->ExecuteFixed(pszSchema);
    TEts2SqlAnweisung q(*m_pDb, "SELECT value FROM schema_info WHERE key = 'version'");
    if (q.Step())
    {
        const long long nVersion = q.GetInt(0);
        if (nVersion != nSchemaVersion)
        {
            // The exception leaves the transaction without a commit, so tables that the script
            // just added are taken back as well.
            AnsiString s;
            s.printf("project database '%s' has schema version %lld, expected %d", GetPath().c_str(), nVersion,
                     nSchemaVersion);
            throw EEts2Datenbank(s);
        }
    }
    else
    {
        // The version goes in with the same commit as the tables. Another connection therefore
        // sees either no schema or a complete one with its version.
        TEts2SqlAnweisung ins(*m_pDb, "INSERT INTO schema_info (key, value) VALUES ('version', ?1)");
        ins.Bind(1, nSchemaVersion).Execute();
    }
    t.Commit();
}

// ---------------------------------------------------------------------------------------------
// Walks

bool TEts2Datenbank::FindProject(const RecDalFilter& f, std::int64_t nAfterId, RecProject& rec)
{
    // The empty braces leave all four filters null: projects can only be narrowed by id.
    return Walk(*m_pDb, {"id, name", "project", "id", {}}, f, nAfterId, rec, &RecProject::nId, &RecProject::sName);
}

bool TEts2Datenbank::FindArea(const RecDalFilter& f, std::int64_t nAfterId, RecArea& rec)
{
    // Filter 0 is the project. The other filters have no effect on areas, whatever values they
    // carry.
    return Walk(*m_pDb, {"id, project_id, number, name", "area", "id", {"project_id"}}, f, nAfterId, rec,
                &RecArea::nId, &RecArea::nProjectId, &RecArea::nNumber, &RecArea::sName);
}

bool TEts2Datenbank::FindLine(const RecDalFilter& f, std::int64_t nAfterId, RecLine& rec)
{
    // Filter 0 is the area the line belongs to.
    return Walk(*m_pDb, {"id, area_id, number, name", "line", "id", {"area_id"}}, f, nAfterId, rec, &RecLine::nId,
                &RecLine::nAreaId, &RecLine::nNumber, &RecLine::sName);
}

bool TEts2Datenbank::FindDevice(const RecDalFilter& f, std::int64_t nAfterId, RecDevice& rec)
{
    const TWalk walk{"d.id, d.line_id, l.area_id, a.project_id, d.product_id, d.number,"
                     " (a.number << 12) | (l.number << 8) | d.number, d.description, d.name",
                     "device d JOIN line l ON l.id = d.line_id JOIN area a ON a.id = l.area_id",
                     "d.id",
                     {"d.line_id", "l.area_id", "d.product_id", "a.project_id"}};
    return Walk(*m_pDb, walk, f, nAfterId, rec, &RecDevice::nId, &RecDevice::nLineId, &RecDevice::nAreaId,
                &RecDevice::nProjectId, &RecDevice::nProductId, &RecDevice::nNumber, &RecDevice::wPhysAdr,
                &RecDevice::sDescription, &RecDevice::sName);
}

bool TEts2Datenbank::FindDeviceObject(const RecDalFilter& f, std::int64_t nAfterId, RecDeviceObject& rec)
{
    // A device object without a description row has a NULL reference, which the record shows as 0;
    // AddDeviceObject reads 0 the same way when it stores one.
    const TWalk walk{"id, device_id, COALESCE(comm_object_id, 0), number, size_code, comm_flag,"
                     " read_flag, write_flag, trans_flag, update_flag, name",
                     "device_object", "id", {"device_id"}};
    // Only the table's own columns are read here. The two address texts depend on several
    // associations and would not fit a walk that gives one row per object.
    if (!Walk(*m_pDb, walk, f, nAfterId, rec, &RecDeviceObject::nId, &RecDeviceObject::nDeviceId,
              &RecDeviceObject::nCommObjectId, &RecDeviceObject::nNumber, &RecDeviceObject::nSizeCode,
              &RecDeviceObject::nCommFlag, &RecDeviceObject::nReadFlag, &RecDeviceObject::nWriteFlag,
              &RecDeviceObject::nTransFlag, &RecDeviceObject::nUpdateFlag, &RecDeviceObject::sName))
        return false;
    FillGroupAddressTexts(rec);
    return true;
}

void TEts2Datenbank::FillGroupAddressTexts(RecDeviceObject& rec)
{
    // Each row is one packed group address: 1/2/3 gives (1 << 11) | (2 << 8) | 3 = 2563. The
    // sending association comes first and the others follow by id, so the address the object sends
    // on heads both texts and is the last to be lost to the length limit.
    TEts2SqlAnweisung q(*m_pDb,
                        "SELECT (m.number << 11) | (mg.number << 8) | sg.number FROM association s"
                        " JOIN sub_group sg ON sg.id = s.sub_group_id"
                        " JOIN middle_group mg ON mg.id = sg.middle_group_id"
                        " JOIN main_group m ON m.id = mg.main_group_id"
                        " WHERE s.device_object_id = ?1 ORDER BY s.sending DESC, s.id");
    q.Bind(1, rec.nId);
    // Callers reuse one record for a whole walk, as SichereGeraet does. Without the reset the
    // texts of the previous object would be extended.
    rec.sGrpAdr3 = AnsiString();
    rec.sGrpAdr2 = AnsiString();
    // Only whole addresses: a list longer than the record's text field ends before the address
    // that does not fit, instead of being cut inside it.
    auto Append = [](AnsiString& sList, const AnsiString& sAddress, int nMax) {
        // The added 1 is the separating blank, needed only when the list already has an entry:
        // "1/2/3" followed by "1/2/4" needs 5 + 1 + 5 = 11 characters.
        const int nNeeded = sList.Length() + (sList.IsEmpty() ? 0 : 1) + sAddress.Length();
        if (nNeeded > nMax)
            return false;
        if (!sList.IsEmpty())
            sList += ' ';
        sList += sAddress;
        return true;
    };
    // The two texts have limits of their own and fill up independently. Once a text is full it
    // stays so, even if a later, shorter address would fit; the text is thus a leading part of the
    // ordered list without gaps.
    bool bFull3 = false, bFull2 = false;
    while (q.Step() && !(bFull3 && bFull2))
    {
        // 4 + 3 + 8 bits make 15, so the packed address fits the 16-bit type.
        const auto w = static_cast<std::uint16_t>(q.GetInt(0));
        // The short circuit skips Append for a text that is already full.
        bFull3 = bFull3 || !Append(rec.sGrpAdr3, GrpAdrText3(w), nGrpAdrText3Max);
        bFull2 = bFull2 || !Append(rec.sGrpAdr2, GrpAdrText2(w), nGrpAdrText2Max);
    }
}

bool TEts2Datenbank::FindDeviceParam(const RecDalFilter& f, std::int64_t nAfterId, RecDeviceParam& rec)
{
    // Filter 0 is the device; SichereGeraet collects a device's parameters with it.
    return Walk(*m_pDb, {"id, device_id, parameter_id, value", "device_parameter", "id", {"device_id"}}, f, nAfterId,
                rec, &RecDeviceParam::nId, &RecDeviceParam::nDeviceId, &RecDeviceParam::nParameterId,
                &RecDeviceParam::nValue);
}

bool TEts2Datenbank::FindParameter(const RecDalFilter& f, std::int64_t nAfterId, RecParameter& rec)
{
    // Filter 0 is the product, filter 1 the display order. Both together name one parameter at
    // most, as the pair is unique in the table.
    const TWalk walk{"id, product_id, name, display_order, default_value", "parameter", "id",
                     {"product_id", "display_order"}};
    return Walk(*m_pDb, walk, f, nAfterId, rec, &RecParameter::nId, &RecParameter::nProductId, &RecParameter::sName,
                &RecParameter::nDisplayOrder, &RecParameter::nDefaultValue);
}

bool TEts2Datenbank::FindCommObject(const RecDalFilter& f, std::int64_t nAfterId, RecCommObject& rec)
{
    // The first filter works on the COALESCE expression: 0 picks the objects that depend on no
    // parameter, a parameter's id picks those tied to it, and -1 takes both kinds.
    const TWalk walk{"id, product_id, COALESCE(parameter_id, 0), parameter_value, number, size_code,"
                     " name, function_text, comm_flag, read_flag, write_flag, trans_flag, update_flag",
                     "communication_object", "id", {"COALESCE(parameter_id, 0)", "product_id"}};
    // Thirteen members for thirteen columns. A column added to the list above needs its member at
    // the same place here, otherwise the later values move into the wrong members.
    return Walk(*m_pDb, walk, f, nAfterId, rec, &RecCommObject::nId, &RecCommObject::nProductId,
                &RecCommObject::nParameterId, &RecCommObject::nParameterValue, &RecCommObject::nNumber,
                &RecCommObject::nSizeCode, &RecCommObject::sName, &RecCommObject::sFunction, &RecCommObject::nCommFlag,
                &RecCommObject::nReadFlag, &RecCommObject::nWriteFlag, &RecCommObject::nTransFlag,
                &RecCommObject::nUpdateFlag);
}

bool TEts2Datenbank::FindMainGroup(const RecDalFilter& f, std::int64_t nAfterId, RecMainGroup& rec)
{
    // Filter 0 is the project.
    return Walk(*m_pDb, {"id, project_id, number, name", "main_group", "id", {"project_id"}}, f, nAfterId, rec,
                &RecMainGroup::nId, &RecMainGroup::nProjectId, &RecMainGroup::nNumber, &RecMainGroup::sName);
}

bool TEts2Datenbank::FindMiddleGroup(const RecDalFilter& f, std::int64_t nAfterId, RecMiddleGroup& rec)
{
    // Filter 0 is the main group. The ids start above 1000000, because AddMiddleGroup and
    // GroupAddressIn draw them from their own range.
    return Walk(*m_pDb, {"id, main_group_id, number, name", "middle_group", "id", {"main_group_id"}}, f, nAfterId, rec,
                &RecMiddleGroup::nId, &RecMiddleGroup::nMainGroupId, &RecMiddleGroup::nNumber, &RecMiddleGroup::sName);
}

bool TEts2Datenbank::FindSubGroup(const RecDalFilter& f, std::int64_t nAfterId, RecSubGroup& rec)
{
    // The sub group's address and size code (the size of the first linked object, -1 when free).
    const TWalk walk{"sg.id, sg.middle_group_id, sg.number, (m.number << 11) | (mg.number << 8) | sg.number,"
                     " COALESCE((SELECT o.size_code FROM association s JOIN device_object o"
                     " ON o.id = s.device_object_id WHERE s.sub_group_id = sg.id ORDER BY s.id LIMIT 1), -1), sg.name",
                     "sub_group sg JOIN middle_group mg ON mg.id = sg.middle_group_id"
                     " JOIN main_group m ON m.id = mg.main_group_id",
                     "sg.id", {"sg.middle_group_id"}};
    // The size code is that of the association with the lowest id, not of the sending one.
    // LinkObjectToSubGroup depends on this value, and on -1 for a group without links, to decide
    // whether an object may join.
    return Walk(*m_pDb, walk, f, nAfterId, rec, &RecSubGroup::nId, &RecSubGroup::nMiddleGroupId, &RecSubGroup::nNumber,
                &RecSubGroup::wGrpAdr, &RecSubGroup::nSizeCode, &RecSubGroup::sName);
}

bool TEts2Datenbank::FindSubToObject(const RecDalFilter& f, std::int64_t nAfterId, RecSubToObject& rec)
{
    // Filter 0 is the sub group, filter 1 the device object, so links can be walked from either
    // end. SichereGeraet uses the second.
    const TWalk walk{"id, sub_group_id, device_object_id, sending", "association", "id",
                     {"sub_group_id", "device_object_id"}};
    return Walk(*m_pDb, walk, f, nAfterId, rec, &RecSubToObject::nId, &RecSubToObject::nSubGroupId,
                &RecSubToObject::nDeviceObjectId, &RecSubToObject::bSending);
}

// ---------------------------------------------------------------------------------------------
// Building a project

namespace
{

// The statement given must take the id as ?1; what it selects does not matter, only whether a row
// comes.
bool Exists(TEts2SqlVerbindung& db, const char* pszSql, long long nId)
{
    TEts2SqlAnweisung q(db, pszSql);
    q.Bind(1, nId);
    return q.Step();
}

// Gives an error that names the missing row. The foreign key would refuse the insert too, but
// without saying which reference failed. It has to run in the transaction of the insert, so that
// the row is still there when it is used.
void RequireParent(TEts2SqlVerbindung& db, const char* pszSql, const char* pszWhat, long long nId)
{
    if (!Exists(db, pszSql, nId))
    {
        AnsiString s;
        s.printf("no %s with id %lld", pszWhat, nId);
        throw EEts2Datenbank(s);
    }
}

// Refuses a second child with the same number below one parent.
void RequireFreeNumber(TEts2SqlVerbindung& db, const char* pszSql, const char* pszWhat, long long nParent, int nNumber)
{
    // The statement must select the id as its first column, because the message reports it. The
    // pair need not be a parent and a number: AddParameter passes product and display order,
    // AddDeviceParam device and parameter.
    TEts2SqlAnweisung q(db, pszSql);
    q.Bind(1, nParent).Bind(2, nNumber);
    if (q.Step())
    {
        AnsiString s;
        s.printf("%s %d exists already (id %lld)", pszWhat, nNumber, q.GetInt(0));
        throw EEts2Datenbank(s);
    }
}

// A child numbered below its parent (area, line, main, middle and sub group): the tables and columns
// its statements name, and the names its errors use.
struct TNumberedChild
{
    const char* pszRange;        // what the range error names
    int nMax;                    // numbers 0 .. nMax
    // The table name goes into the SQL, the name below it into messages; they differ for
    // "main_group" and "main group". pszTable and pszChild are such a pair as well.
    const char* pszParentTable;
    const char* pszParent;
    const char* pszTable;
    const char* pszParentColumn;
    const char* pszChild;
    // An SQL expression and not a value: it is put into the INSERT as text, so it may only come
    // from a constant in the code.
    const char* pszNewId = nullptr; // the new row's id, when it is not SQLite's own
};

// Checks the number's range, the parent and that the number is free below it, then inserts
// (parent, number, name). The statements are built from the fixed names above only; values are bound.
std::int32_t CreateNumbered(TEts2SqlVerbindung& db, const TNumberedChild& c, std::int32_t nParentId, int nNumber,
                            const AnsiString& sName)
{
    // For a middle group the insert reads INSERT INTO middle_group (id, main_group_id, number,
    // name) VALUES (<id expression>, ?1, ?2, ?3); for the other tables the id column and its
    // expression drop out and SQLite assigns the id. The parameter numbers are the same in both
    // forms.
    const std::string sTable = c.pszTable, sParentColumn = c.pszParentColumn;
    const std::string sParentSql = std::string("SELECT 1 FROM ") + c.pszParentTable + " WHERE id = ?1";
    const std::string sFreeSql = "SELECT id FROM " + sTable + " WHERE " + sParentColumn + " = ?1 AND number = ?2";
    const std::string sInsertSql = "INSERT INTO " + sTable + " (" + (c.pszNewId ? "id, " : "") + sParentColumn
                                   + ", number, name) VALUES (" + (c.pszNewId ? c.pszNewId + std::string(", ") : "")
                                   + "?1, ?2, ?3)";
    // Needs no database, so a wrong number is refused before a transaction is opened.
    CheckRange(c.pszRange, nNumber, 0, c.nMax);
    // The two checks and the insert belong to one transaction: a parent that was found cannot
    // vanish, nor a free number be taken, before the row is in.
    TEts2SqlTransaktion t(db);
    RequireParent(db, sParentSql.c_str(), c.pszParent, nParentId);
    RequireFreeNumber(db, sFreeSql.c_str(), c.pszChild, nParentId, nNumber);
    const auto nId = Insert(db, sInsertSql.c_str(), nParentId, nNumber, sName);
    t.Commit();
    return nId;
}

} // namespace

// Names are not unique: the same name twice makes two projects with different ids.
std::int32_t TEts2Datenbank::CreateProject(const AnsiString& sName)
{
    TEts2SqlTransaktion t(*m_pDb);
    const auto nId = Insert(*m_pDb, "INSERT INTO project (name) VALUES (?1)", sName);
    t.Commit();
    return nId;
}

std::int32_t TEts2Datenbank::CreateArea(std::int32_t nProjectId, int nNumber, const AnsiString& sName)
{
    // 15 is the most that the 4 bits of the area in the physical address can hold.
    return CreateNumbered(*m_pDb, {"area number", 15, "project", "project", "area", "project_id", "area"}, nProjectId,
                          nNumber, sName);
}

std::int32_t TEts2Datenbank::CreateLine(std::int32_t nAreaId, int nNumber, const AnsiString& sName)
{
    // As with areas, the line has 4 bits of the physical address.
    return CreateNumbered(*m_pDb, {"line number", 15, "area", "area", "line", "area_id", "line"}, nAreaId, nNumber, sName);
}

std::int32_t TEts2Datenbank::CreateDevice(std::int32_t nLineId, int nNumber, std::int32_t nProductId,
                                          const AnsiString& sName, const AnsiString& sDescription)
{
    // Not done through CreateNumbered, since a device has more columns and brings parameters and
    // objects with it. The product id is stored unchecked; a product without descriptions gives a
    // device without parameters and objects.
    CheckRange("device number", nNumber, 0, 255);
    TEts2SqlTransaktion t(*m_pDb);
    RequireParent(*m_pDb, "SELECT 1 FROM line WHERE id = ?1", "line", nLineId);
    RequireFreeNumber(*m_pDb, "SELECT id FROM device WHERE line_id = ?1 AND number = ?2", "device", nLineId, nNumber);
    const auto nId =
        Insert(*m_pDb, "INSERT INTO device (line_id, number, product_id, name, description) VALUES (?1, ?2, ?3, ?4, ?5)",
               nLineId, nNumber, nProductId, sName, sDescription);
    // Belongs to the same transaction, so a device is never seen without the parameters and
    // objects of its product.
    ApplyProductDescription(nId);
    t.Commit();
    return nId;
}

// A new device gets every parameter of its product with the default value and the objects
// that those values (or no parameter at all) call for.
void TEts2Datenbank::ApplyProductDescription(std::int32_t nDeviceId)
{
    // Has to run first: the statement that makes the objects looks up these values to decide which
    // objects are wanted.
    Run(*m_pDb,
        "INSERT INTO device_parameter (device_id, parameter_id, value)"
        " SELECT d.id, p.id, p.default_value FROM device d JOIN parameter p"
        " ON p.product_id = d.product_id WHERE d.id = ?1 ORDER BY p.display_order, p.id",
        nDeviceId);
    // The LEFT JOIN keeps objects that have no parameter; the others stay only if the device's
    // value equals theirs. With a default of 1 and objects described for 0 and 1, only the one for
    // 1 is made. New ids count on from ID_BASIS: with a highest id of 38 and a mark of 40, two
    // objects get 41 and 42, in the order of their numbers.
    Run(*m_pDb,
        "INSERT INTO device_object (id, device_id, comm_object_id, number, size_code, name,"
        " comm_flag, read_flag, write_flag, trans_flag, update_flag)"
        " SELECT " ID_BASIS("device_object") " + ROW_NUMBER() OVER (ORDER BY c.number, c.id),"
        " d.id, c.id, c.number, c.size_code, c.name, c.comm_flag, c.read_flag,"
        " c.write_flag, c.trans_flag, c.update_flag"
        " FROM device d JOIN communication_object c ON c.product_id = d.product_id"
        " LEFT JOIN device_parameter dp ON dp.device_id = d.id AND dp.parameter_id = c.parameter_id"
        " WHERE d.id = ?1 AND (c.parameter_id IS NULL OR dp.value = c.parameter_value)"
        " ORDER BY c.number, c.id",
        nDeviceId);
}

// Describes the product only. Devices that exist already do not receive the new parameter;
// ApplyProductDescription hands parameters out when a device is created.
std::int32_t TEts2Datenbank::AddParameter(const RecParameter& rec)
{
    TEts2SqlTransaktion t(*m_pDb);
    RequireFreeNumber(*m_pDb, "SELECT id FROM parameter WHERE product_id = ?1 AND display_order = ?2",
                      "parameter of display order", rec.nProductId, rec.nDisplayOrder);
    const auto nId =
        Insert(*m_pDb, "INSERT INTO parameter (product_id, name, display_order, default_value) VALUES (?1, ?2, ?3, ?4)",
               rec.nProductId, rec.sName, rec.nDisplayOrder, rec.nDefaultValue);
    t.Commit();
    return nId;
}

std::int32_t TEts2Datenbank::AddCommObject(const RecCommObject& rec)
{
    TEts2SqlTransaktion t(*m_pDb);
    // 0 means that the object does not depend on a parameter. It is stored as NULL, which is what
    // ApplyProductDescription looks for.
    if (rec.nParameterId != 0)
        RequireParent(*m_pDb, "SELECT 1 FROM parameter WHERE id = ?1", "parameter", rec.nParameterId);
    // Like a new parameter, the description has no effect on the objects of existing devices at
    // this point. SetDeviceParameterValue picks it up later, when a value calls for it.
    const auto nId = Insert(*m_pDb,
                            "INSERT INTO communication_object (product_id, parameter_id, parameter_value, number,"
                            " size_code, name, function_text, comm_flag, read_flag, write_flag, trans_flag, update_flag)"
                            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)",
                            rec.nProductId, TIdOrNull{rec.nParameterId}, rec.nParameterValue, rec.nNumber,
                            rec.nSizeCode, rec.sName, rec.sFunction, rec.nCommFlag, rec.nReadFlag, rec.nWriteFlag,
                            rec.nTransFlag, rec.nUpdateFlag);
    t.Commit();
    return nId;
}

// Adds just the value row. Objects that depend on the parameter are not made here;
// SetDeviceParameterValue is the method that brings objects in line with a value.
std::int32_t TEts2Datenbank::AddDeviceParam(std::int32_t nDeviceId, std::int32_t nParameterId, std::int32_t nValue)
{
    TEts2SqlTransaktion t(*m_pDb);
    RequireParent(*m_pDb, "SELECT 1 FROM device WHERE id = ?1", "device", nDeviceId);
    RequireParent(*m_pDb, "SELECT 1 FROM parameter WHERE id = ?1", "parameter", nParameterId);
    // The parameter's id stands in the place of the number: a device holds at most one value per
    // parameter.
    RequireFreeNumber(*m_pDb, "SELECT id FROM device_parameter WHERE device_id = ?1 AND parameter_id = ?2",
                      "device parameter of parameter", nDeviceId, nParameterId);
    const auto nId = Insert(*m_pDb, "INSERT INTO device_parameter (device_id, parameter_id, value) VALUES (?1, ?2, ?3)",
                            nDeviceId, nParameterId, nValue);
    t.Commit();
    return nId;
}

std::int32_t TEts2Datenbank::AddDeviceObject(const RecDeviceObject& rec)
{
    TEts2SqlTransaktion t(*m_pDb);
    RequireParent(*m_pDb, "SELECT 1 FROM device WHERE id = ?1", "device", rec.nDeviceId);
    // An object may exist without a description. Such an object is never removed by a parameter
    // change, because that goes through the description row.
    if (rec.nCommObjectId != 0)
        RequireParent(*m_pDb, "SELECT 1 FROM communication_object WHERE id = ?1", "communication object",
                      rec.nCommObjectId);
    // The id in the record is ignored. The new one comes from ID_BASIS plus 1, so that it cannot
    // be the id of an object waiting in a kept state.
    const auto nId = Insert(*m_pDb,
                            "INSERT INTO device_object (id, device_id, comm_object_id, number, size_code, name,"
                            " comm_flag, read_flag, write_flag, trans_flag, update_flag)"
                            " VALUES (" ID_BASIS("device_object") " + 1, ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                            rec.nDeviceId, TIdOrNull{rec.nCommObjectId}, rec.nNumber, rec.nSizeCode, rec.sName,
                            rec.nCommFlag, rec.nReadFlag, rec.nWriteFlag, rec.nTransFlag, rec.nUpdateFlag);
    t.Commit();
    return nId;
}

// Middle groups draw their ids from a range of their own above the sub groups' ids: the program keeps
// middle and sub groups in one map by id, so the two must never meet.
#define NEUE_MITTELGRUPPEN_ID "(SELECT MAX(COALESCE(MAX(id), 0), 1000000) + 1 FROM middle_group)"

// The number has 4 bits in the group address, hence 15.
std::int32_t TEts2Datenbank::AddMainGroup(std::int32_t nProjectId, int nNumber, const AnsiString& sName)
{
    return CreateNumbered(*m_pDb, {"main group", 15, "project", "project", "main_group", "project_id", "main group"},
                          nProjectId, nNumber, sName);
}

// The number has 3 bits, hence 7. In an empty table the id expression gives MAX(0, 1000000) + 1 =
// 1000001, and afterwards the highest id plus 1.
std::int32_t TEts2Datenbank::AddMiddleGroup(std::int32_t nMainGroupId, int nNumber, const AnsiString& sName)
{
    return CreateNumbered(*m_pDb,
                          {"middle group", 7, "main_group", "main group", "middle_group", "main_group_id", "middle group",
                           NEUE_MITTELGRUPPEN_ID},
                          nMainGroupId, nNumber, sName);
}

// The number has 8 bits, hence 255. The id is SQLite's own choice, unlike that of a middle group.
std::int32_t TEts2Datenbank::AddSubGroup(std::int32_t nMiddleGroupId, int nNumber, const AnsiString& sName)
{
    return CreateNumbered(*m_pDb,
                          {"sub group", 255, "middle_group", "middle group", "sub_group", "middle_group_id", "sub group"},
                          nMiddleGroupId, nNumber, sName);
}

// The name is used only if the sub group is new. Groups made this way are noted in no device's
// kept state, so putting a device back does not remove them.
std::int32_t TEts2Datenbank::GetOrCreateGroupAddress(std::int32_t nProjectId, int nMain, int nMiddle, int nSub,
                                                     const AnsiString& sName)
{
    TEts2SqlTransaktion t(*m_pDb);
    const std::int32_t nId = GroupAddressIn(nProjectId, nMain, nMiddle, nSub, sName);
    t.Commit();
    return nId;
}

std::int32_t TEts2Datenbank::GetOrCreateGroupAddressOfDevice(std::int32_t nDeviceId, int nMain, int nMiddle, int nSub,
                                                             const AnsiString& sName)
{
    TEts2SqlTransaktion t(*m_pDb);
    // The project is not passed in but found from the device by way of its line and area, so the
    // address lands in the device's own project.
    TEts2SqlAnweisung p(*m_pDb,
                        "SELECT a.project_id FROM device d JOIN line l ON l.id = d.line_id"
                        " JOIN area a ON a.id = l.area_id WHERE d.id = ?1");
    p.Bind(1, nDeviceId);
    if (!p.Step())
    {
        AnsiString s;
        s.printf("no device with id %d", static_cast<int>(nDeviceId));
        throw EEts2Datenbank(s);
    }
    // Filled by GroupAddressIn with the rows it really inserted; it stays empty when the address
    // existed already.
    RecNeueGruppen Neu;
    const std::int32_t nId = GroupAddressIn(Id(p.GetInt(0)), nMain, nMiddle, nSub, sName, &Neu);
    // Noted in the transaction that makes the groups. Otherwise an interruption between the two
    // could leave groups that a later put-back knows nothing of.
    if (!Neu.Leer())
        MerkeNeueGruppenIn(nDeviceId, Neu);
    t.Commit();
    return nId;
}

std::int32_t TEts2Datenbank::GroupAddressIn(std::int32_t nProjectId, int nMain, int nMiddle, int nSub,
                                            const AnsiString& sName, RecNeueGruppen* pNeu)
{
    // Checked here because INSERT OR IGNORE would silently skip a row that breaks the table's
    // CHECK.
    CheckRange("main group", nMain, 0, 15);
    CheckRange("middle group", nMiddle, 0, 7);
    CheckRange("sub group", nSub, 0, 255);
    // Only the three zeros together are refused: 0/0/1 and 1/0/0 are accepted.
    if (nMain == 0 && nMiddle == 0 && nSub == 0)
        throw EEts2Datenbank("group address 0/0/0 is not allowed");
    RequireParent(*m_pDb, "SELECT 1 FROM project WHERE id = ?1", "project", nProjectId);
    // A row the INSERT OR IGNORE made (one row or none) is told to pNeu.
    const auto Neu = [&](std::vector<std::int32_t> RecNeueGruppen::*pListe) {
        // Changes tells whether the statement just run inserted a row. Without this question an
        // ignored insert would report the id of some earlier one, and a put-back might then remove
        // a group the request did not make.
        if (pNeu && m_pDb->Changes() == 1)
            (pNeu->*pListe).push_back(Id(m_pDb->LastInsertId()));
    };
    // INSERT OR IGNORE relies on the UNIQUE (parent, number) keys: existing groups keep their names.
    Run(*m_pDb, "INSERT OR IGNORE INTO main_group (project_id, number) VALUES (?1, ?2)", nProjectId, nMain);
    // Has to follow its insert directly, as Changes speaks of the latest statement. For 1/2/3 with
    // main group 1 already there, vHaupt stays empty while vMittel and vUnter get one id each.
    Neu(&RecNeueGruppen::vHaupt);
    // The main group is looked up by project and number, so it makes no difference whether it is
    // old or was made by the statement before.
    Run(*m_pDb,
        "INSERT OR IGNORE INTO middle_group (id, main_group_id, number)"
        " SELECT " NEUE_MITTELGRUPPEN_ID ", id, ?3 FROM main_group WHERE project_id = ?1 AND number = ?2",
        nProjectId, nMain, nMiddle);
    Neu(&RecNeueGruppen::vMittel);
    // Finds its middle group by the numbers of the path as well. This is why the three inserts
    // must run from the top down.
    Run(*m_pDb,
        "INSERT OR IGNORE INTO sub_group (middle_group_id, number, name)"
        " SELECT mg.id, ?4, ?5 FROM middle_group mg JOIN main_group m ON m.id = mg.main_group_id"
        " WHERE m.project_id = ?1 AND m.number = ?2 AND mg.number = ?3",
        nProjectId, nMain, nMiddle, nSub, sName);
    Neu(&RecNeueGruppen::vUnter);
    // The id is read back rather than taken from the insert, since the sub group may have existed
    // before.
    TEts2SqlAnweisung q(*m_pDb,
                        "SELECT sg.id FROM sub_group sg JOIN middle_group mg ON mg.id = sg.middle_group_id"
                        " JOIN main_group m ON m.id = mg.main_group_id"
                        " WHERE m.project_id = ?1 AND m.number = ?2 AND mg.number = ?3 AND sg.number = ?4");
    q.Bind(1, nProjectId).Bind(2, nMain).Bind(3, nMiddle).Bind(4, nSub);
    // Reached when one of the inserts was ignored for a reason other than an existing group; the
    // exception takes back whatever the others added.
    if (!q.Step())
        throw EEts2Datenbank("group address could not be made");
    return Id(q.GetInt(0));
}

bool TEts2Datenbank::DeleteDevice(std::int32_t nDeviceId)
{
    // The foreign keys remove the device's parameters, objects, associations, blob and lock, and
    // with the lock a kept state. Group addresses stay, even if nothing is linked to them any
    // more.
    return ChangeAlone(*m_pDb, "DELETE FROM device WHERE id = ?1", nDeviceId);
}

// ---------------------------------------------------------------------------------------------
// Changes asked through the link

int TEts2Datenbank::SetDeviceParameterValue(std::int32_t nDeviceParamId, std::int32_t nValue)
{
    TEts2SqlTransaktion t(*m_pDb);
    TEts2SqlAnweisung q(*m_pDb, "SELECT device_id, parameter_id FROM device_parameter WHERE id = ?1");
    q.Bind(1, nDeviceParamId);
    // 0 tells the caller that no such device parameter exists; nothing has been changed by then.
    if (!q.Step())
        return 0;
    const long long nDeviceId = q.GetInt(0);
    const long long nParameterId = q.GetInt(1);

    // The objects follow the value: going from 0 to 1 removes those described for 0 and makes
    // those described for 1. Setting the same value again leaves matching objects alone, so they
    // keep their ids, names, flags and links.
    Run(*m_pDb, "UPDATE device_parameter SET value = ?2 WHERE id = ?1", nDeviceParamId, nValue);

    // Objects of this parameter that the new value no longer calls for go, with their associations.
    TEts2SqlAnweisung gone(*m_pDb,
                           "SELECT o.id FROM device_object o JOIN communication_object c ON c.id = o.comm_object_id"
                           " WHERE o.device_id = ?1 AND c.parameter_id = ?2 AND c.parameter_value <> ?3");
    // Limited to this device and this parameter. Objects without a parameter, or tied to another
    // one, are not touched.
    gone.Bind(1, nDeviceId).Bind(2, nParameterId).Bind(3, nValue);
    // The ids are collected first, so that no rows are deleted from a table the query is still
    // reading.
    std::vector<long long> vGone;
    while (gone.Step())
        vGone.push_back(gone.GetInt(0));
    // The deletion precedes the insert further down, yet the new objects do not take over the
    // freed ids as far as the id mark covers them.
    for (long long nObjectId : vGone)
        Run(*m_pDb, "DELETE FROM device_object WHERE id = ?1", nObjectId);

    // Objects that the value calls for and that the device lacks are made from the description.
    Run(*m_pDb,
        "INSERT INTO device_object (id, device_id, comm_object_id, number, size_code, name,"
        " comm_flag, read_flag, write_flag, trans_flag, update_flag)"
        " SELECT " ID_BASIS("device_object") " + ROW_NUMBER() OVER (ORDER BY c.number, c.id),"
        " ?1, c.id, c.number, c.size_code, c.name, c.comm_flag, c.read_flag, c.write_flag,"
        " c.trans_flag, c.update_flag FROM communication_object c"
        " WHERE c.parameter_id = ?2 AND c.parameter_value = ?3 AND NOT EXISTS"
        " (SELECT 1 FROM device_object o WHERE o.device_id = ?1 AND o.comm_object_id = c.id)"
        " ORDER BY c.number, c.id",
        nDeviceId, nParameterId, nValue);
    // Value, removals and additions become visible together; no reader meets a value whose objects
    // do not match it.
    t.Commit();
    return 1;
}

// Results: 1 linked or already linked, -1 object or group unknown, -2 the sizes differ. The early
// returns skip the commit and so change nothing.
int TEts2Datenbank::LinkObjectToSubGroup(std::int32_t nDeviceObjectId, std::int32_t nSubGroupId, int nPosition)
{
    TEts2SqlTransaktion t(*m_pDb);
    TEts2SqlAnweisung obj(*m_pDb, "SELECT size_code FROM device_object WHERE id = ?1");
    obj.Bind(1, nDeviceObjectId);
    if (!obj.Step())
        return -1;
    const long long nSize = obj.GetInt(0);
    // A single read by id settles two questions: whether the group exists, and which size its
    // first link has given it.
    RecSubGroup sub;
    RecDalFilter f;
    f.nId = nSubGroupId;
    if (!FindSubGroup(f, -1, sub))
        return -1;

    // An existing link is taken as it is, without a new size check, so the call can be repeated,
    // for example to make that link the sending one.
    TEts2SqlAnweisung old(*m_pDb, "SELECT id FROM association WHERE sub_group_id = ?1 AND device_object_id = ?2");
    old.Bind(1, nSubGroupId).Bind(2, nDeviceObjectId);
    long long nLinkId = 0;
    if (old.Step())
        nLinkId = old.GetInt(0);
    else
    {
        // A group takes the size of its first object; others must match it.
        if (sub.nSizeCode != -1 && sub.nSizeCode != nSize)
            return -2;
        // Asked before the insert, since afterwards the new link would be found itself. An
        // object's first link sends, so that a linked object has an address to send on.
        TEts2SqlAnweisung any(*m_pDb, "SELECT 1 FROM association WHERE device_object_id = ?1");
        any.Bind(1, nDeviceObjectId);
        const bool bFirst = !any.Step();
        nLinkId = Insert(*m_pDb,
                         "INSERT INTO association (id, sub_group_id, device_object_id, sending)"
                         " VALUES (" ID_BASIS("association") " + 1, ?1, ?2, ?3)",
                         nSubGroupId, nDeviceObjectId, bFirst ? 1 : 0);
    }
    // Position 1 makes this link the sending one, whether it is new or old, and switches the
    // object's others off in the same statement. Other positions have no effect on which link
    // sends.
    if (nPosition == 1)
        Run(*m_pDb, kSendOnlyOn, nDeviceObjectId, nLinkId);
    t.Commit();
    return 1;
}

// After the sending association of an object went, its oldest remaining one sends.
void TEts2Datenbank::PromoteSending(std::int32_t nDeviceObjectId)
{
    // The oldest is the one with the lowest id. If the object has no link left, MIN gives NULL and
    // no row matches; if another link sends already, NOT EXISTS stops the update. Either way the
    // call does nothing.
    Run(*m_pDb,
        "UPDATE association SET sending = 1 WHERE id = (SELECT MIN(id) FROM association"
        " WHERE device_object_id = ?1) AND NOT EXISTS"
        " (SELECT 1 FROM association WHERE device_object_id = ?1 AND sending > 0)",
        nDeviceObjectId);
}

bool TEts2Datenbank::UnlinkObjectFromSubGroup(std::int32_t nDeviceObjectId, std::int32_t nSubGroupId)
{
    TEts2SqlTransaktion t(*m_pDb);
    TEts2SqlAnweisung q(*m_pDb,
                        "SELECT id, sending FROM association WHERE sub_group_id = ?1 AND device_object_id = ?2");
    q.Bind(1, nSubGroupId).Bind(2, nDeviceObjectId);
    if (!q.Step())
        return false;
    const long long nLinkId = q.GetInt(0);
    // Read before the row is deleted, as it decides whether a successor is needed.
    const bool bSending = q.GetInt(1) > 0;
    Run(*m_pDb, "DELETE FROM association WHERE id = ?1", nLinkId);
    // Done only when the sending link went. If the object had no sending link before, for instance
    // after SetSubGroupToObjectSendFlag with false, removing another link does not switch one on.
    if (bSending)
        PromoteSending(nDeviceObjectId);
    t.Commit();
    return true;
}

int TEts2Datenbank::SetDeviceObjectFlag(std::int32_t nDeviceObjectId, TEnumFlag eFlag, bool bValue)
{
    // The column name comes from this fixed table, never from outside input.
    static const char* const apszSql[] = {
        "UPDATE device_object SET comm_flag = ?2 WHERE id = ?1",
        "UPDATE device_object SET read_flag = ?2 WHERE id = ?1",
        "UPDATE device_object SET write_flag = ?2 WHERE id = ?1",
        "UPDATE device_object SET trans_flag = ?2 WHERE id = ?1",
        "UPDATE device_object SET update_flag = ?2 WHERE id = ?1",
    };
    // The order of the table must follow the values of TEnumFlag. The unsigned cast turns a
    // negative value into a very large one, so the single comparison catches both ends.
    const auto nIndex = static_cast<std::size_t>(eFlag);
    if (nIndex >= std::size(apszSql))
        return 0;
    // 0 covers both an unknown flag and an unknown object. Setting a flag to the value it already
    // has counts as done.
    return ChangeAlone(*m_pDb, apszSql[nIndex], nDeviceObjectId, bValue ? 1 : 0) ? 1 : 0;
}

int TEts2Datenbank::SetSubGroupToObjectSendFlag(std::int32_t nLinkId, bool bValue)
{
    TEts2SqlTransaktion t(*m_pDb);
    TEts2SqlAnweisung q(*m_pDb, "SELECT device_object_id FROM association WHERE id = ?1");
    q.Bind(1, nLinkId);
    if (!q.Step())
        return 0;
    const long long nObjectId = q.GetInt(0);
    // Switching on takes the flag from the object's other links. Switching off touches this link
    // alone and names no successor, so the object may be left without a sending address; in
    // UnlinkObjectFromSubGroup a successor is named.
    if (bValue)
        Run(*m_pDb, kSendOnlyOn, nObjectId, nLinkId);
    else
        Run(*m_pDb, "UPDATE association SET sending = 0 WHERE id = ?1", nLinkId);
    t.Commit();
    return 1;
}

bool TEts2Datenbank::SetDeviceObjectName(std::int32_t nDeviceObjectId, const AnsiString& sName)
{
    // Changes the name of this device's object only; the product's communication object keeps its
    // own.
    return ChangeAlone(*m_pDb, "UPDATE device_object SET name = ?2 WHERE id = ?1", nDeviceObjectId, sName);
}

bool TEts2Datenbank::WriteBlob(std::int32_t nDeviceId, const std::vector<std::uint8_t>& data)
{
    TEts2SqlTransaktion t(*m_pDb);
    // An unknown device gives false; the insert alone would fail on the foreign key with an
    // exception.
    if (!Exists(*m_pDb, "SELECT 1 FROM device WHERE id = ?1", nDeviceId))
        return false;
    // Each device has at most one blob row. The upsert replaces the content in place, and an empty
    // vector is stored as a row too, which is not the same as having no row.
    TEts2SqlAnweisung q(*m_pDb,
                        "INSERT INTO device_blob (device_id, data) VALUES (?1, ?2)"
                        " ON CONFLICT (device_id) DO UPDATE SET data = excluded.data");
    q.Bind(1, nDeviceId).BindBlob(2, data).Execute();
    t.Commit();
    return true;
}

bool TEts2Datenbank::ReadBlob(std::int32_t nDeviceId, std::vector<std::uint8_t>& data)
{
    // False means that the device does not exist, and data is then left alone. A device without a
    // blob gives true with data emptied.
    if (!Exists(*m_pDb, "SELECT 1 FROM device WHERE id = ?1", nDeviceId))
        return false;
    TEts2SqlAnweisung q(*m_pDb, "SELECT data FROM device_blob WHERE device_id = ?1");
    q.Bind(1, nDeviceId);
    data = q.Step() ? q.GetBlob(0) : std::vector<std::uint8_t>();
    return true;
}

RecGeraetStand TEts2Datenbank::SichereGeraet(std::int32_t nDeviceId)
{
    // Collects what the device's own rows say: parameters, objects, associations and blob. The
    // file laid down, the new groups and the settings text are not filled here and must be added
    // by whoever keeps the state.
    RecGeraetStand Stand;
    Stand.nDeviceId = nDeviceId;
    // The walks for parameters and objects both have the device as filter 0, so one filter serves
    // the two loops.
    const RecDalFilter Geraet{-1, {nDeviceId, -1, -1, -1}};
    RecDeviceParam p;
    for (std::int64_t n = -1; FindDeviceParam(Geraet, n, p); n = p.nId)
        Stand.lstParameter.push_back(p);
    RecDeviceObject o;
    // Each step continues after the id just read, which leaves the list in ascending order of ids.
    // GeraetWie relies on that order when it compares.
    for (std::int64_t n = -1; FindDeviceObject(Geraet, n, o); n = o.nId)
    {
        Stand.lstObjekte.push_back(o);
        RecSubToObject a;
        // For associations the object is filter 1; filter 0 would be the sub group.
        for (std::int64_t m = -1; FindSubToObject(RecDalFilter{-1, {-1, o.nId, -1, -1}}, m, a); m = a.nId)
            Stand.lstAssoziationen.push_back(a);
    }
    TEts2SqlAnweisung b(*m_pDb, "SELECT data FROM device_blob WHERE device_id = ?1");
    b.Bind(1, nDeviceId);
    // The flag keeps a missing blob row apart from an empty blob, so that putting back does not
    // make a row that was not there.
    if ((Stand.bBlob = b.Step()))
        Stand.aBlob = b.GetBlob(0);
    return Stand;
}

void TEts2Datenbank::StelleGeraetHer(const RecGeraetStand& Stand)
{
    TEts2SqlTransaktion t(*m_pDb);
    StelleGeraetHerIn(Stand);
    t.Commit();
}

// Opens no transaction, so the caller must hold one: an exception half-way would otherwise leave
// the device partly removed.
void TEts2Datenbank::StelleGeraetHerIn(const RecGeraetStand& Stand)
{
    const long long nDevice = Stand.nDeviceId;
    // The state is used up here. As this belongs to the same transaction, it disappears exactly
    // when the device's rows are back, and a failure brings it back too.
    Run(*m_pDb, "UPDATE device_lock SET put_back = NULL WHERE device_id = ?1", nDevice);
    // The objects go with their associations (foreign keys cascade); the old rows come back with
    // their ids, so that what refers to them (the blob's records, other associations) holds again.
    Run(*m_pDb, "DELETE FROM device_object WHERE device_id = ?1", nDevice);
    // The current rows must be gone before the old ones return, because those carry the same ids
    // and unique keys.
    Run(*m_pDb, "DELETE FROM device_parameter WHERE device_id = ?1", nDevice);
    Run(*m_pDb, "DELETE FROM device_blob WHERE device_id = ?1", nDevice);
    // Parameters and objects come before the associations, which refer to the objects by foreign
    // key.
    for (const RecDeviceParam& r : Stand.lstParameter)
        Run(*m_pDb, "INSERT INTO device_parameter (id, device_id, parameter_id, value) VALUES (?1, ?2, ?3, ?4)",
            r.nId, nDevice, r.nParameterId, r.nValue);
    for (const RecDeviceObject& r : Stand.lstObjekte)
        Run(*m_pDb,
            "INSERT INTO device_object (id, device_id, comm_object_id, number, size_code, name,"
            " comm_flag, read_flag, write_flag, trans_flag, update_flag)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)",
            r.nId, nDevice, TIdOrNull{static_cast<std::int32_t>(r.nCommObjectId)}, r.nNumber, r.nSizeCode, r.sName,
            r.nCommFlag, r.nReadFlag, r.nWriteFlag, r.nTransFlag, r.nUpdateFlag);
    // The sub groups must still exist: if one was removed meanwhile, the foreign key refuses the
    // row and the caller's transaction takes the whole put-back back.
    for (const RecSubToObject& r : Stand.lstAssoziationen)
        Run(*m_pDb, "INSERT INTO association (id, sub_group_id, device_object_id, sending) VALUES (?1, ?2, ?3, ?4)",
            r.nId, r.nSubGroupId, r.nDeviceObjectId, r.bSending ? 1 : 0);
    // No row is written when the device had none, so ReadBlob finds the same situation as before.
    if (Stand.bBlob)
        TEts2SqlAnweisung(*m_pDb, "INSERT INTO device_blob (device_id, data) VALUES (?1, ?2)")
            .Bind(1, nDevice).BindBlob(2, Stand.aBlob).Execute();
    // The group addresses the request made go, sub groups first. The device's own associations are
    // back as they were, made before those groups: an association that remains is another device's,
    // made meanwhile, and keeps its group; so does a group below a middle or main group made here.
    // So does a group that the state kept for another device refers to: that device's open edit may
    // have removed its association for now, which its own put-back brings back. A group kept so
    // stays when that edit is saved instead, empty: that loses nothing, a removed group would.
    std::set<std::int32_t> setAnderswoGemerkt;
    // The locks of the other devices are read for their kept states; this device's own lock is
    // left out by the condition.
    for (const RecGeraetSperre& r : SperrenIn("WHERE device_id <> ?1", Stand.nDeviceId))
        if (r.Stand)
            for (const RecSubToObject& a : r.Stand->lstAssoziationen)
                setAnderswoGemerkt.insert(a.nSubGroupId);
    // Sub, middle and main groups go in this order so that each level is judged after the one
    // below was cleared. If a request made all of 1/2/3, the sub group goes first, which empties
    // the middle group and then the main group. A group that still has something below or linked
    // to it stays.
    for (const std::int32_t n : Stand.NeueGruppen.vUnter)
        if (!setAnderswoGemerkt.count(n))
            Run(*m_pDb,
                "DELETE FROM sub_group WHERE id = ?1 AND NOT EXISTS (SELECT 1 FROM association WHERE sub_group_id = ?1)",
                static_cast<long long>(n));
    for (const std::int32_t n : Stand.NeueGruppen.vMittel)
        Run(*m_pDb,
            "DELETE FROM middle_group WHERE id = ?1 AND NOT EXISTS (SELECT 1 FROM sub_group WHERE middle_group_id = ?1)",
            static_cast<long long>(n));
    for (const std::int32_t n : Stand.NeueGruppen.vHaupt)
        Run(*m_pDb,
            "DELETE FROM main_group WHERE id = ?1 AND NOT EXISTS (SELECT 1 FROM middle_group WHERE main_group_id = ?1)",
            static_cast<long long>(n));
}

// ---------------------------------------------------------------------------------------------
// Device locks

namespace
{

// A kept device state as bytes: little-endian numbers, texts as length and bytes.
class TStandSchreiber
{
public:
    // Fixed 8 bytes, lowest first: 258 becomes 02 01 and six zeros. The cast to unsigned comes
    // before the shift, so negative numbers give their two's complement bytes. The minimum record
    // sizes in StandAusBytes are counted from this width.
    void Zahl(std::int64_t n)
    {
        for (int i = 0; i < 8; ++i)
            m_a.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(n) >> (8 * i)));
    }
    void Text(const AnsiString& s) { Bytes(std::vector<std::uint8_t>(s.str().begin(), s.str().end())); }
    void Bytes(const std::vector<std::uint8_t>& a)
    {
        // The length goes first because the bytes themselves have no end mark; an empty text or
        // blob takes just the 8 bytes of its length.
        Zahl(static_cast<std::int64_t>(a.size()));
        m_a.insert(m_a.end(), a.begin(), a.end());
    }
    std::vector<std::uint8_t> m_a;
};

// Reads back what TStandSchreiber wrote, in the same order. Each read first makes sure that enough
// bytes are left and throws otherwise, so a shortened state ends in an error and not in invented
// values. It refers to the bytes without copying them, so they must outlive the reader.
class TStandLeser
{
public:
    TStandLeser(const std::vector<std::uint8_t>& a, std::int32_t nDevice) : m_a(a), m_nDevice(nDevice) {}
    std::int64_t Zahl()
    {
        Brauche(8);
        std::uint64_t n = 0;
        for (int i = 0; i < 8; ++i)
            n |= static_cast<std::uint64_t>(m_a[m_nPos++]) << (8 * i);
        return static_cast<std::int64_t>(n);
    }
    // Every number takes 8 bytes in the state, also where the record's field has 32 bits.
    std::int32_t Zahl32() { return static_cast<std::int32_t>(Zahl()); }
    std::vector<std::uint8_t> Bytes()
    {
        const std::int64_t n = Zahl();
        // Tested while still signed; after the cast a negative length would look like a very large
        // one.
        if (n < 0)
            Kaputt();
        Brauche(static_cast<std::size_t>(n));
        std::vector<std::uint8_t> a(m_a.begin() + static_cast<std::ptrdiff_t>(m_nPos),
                                    m_a.begin() + static_cast<std::ptrdiff_t>(m_nPos + static_cast<std::size_t>(n)));
        m_nPos += static_cast<std::size_t>(n);
        return a;
    }
    AnsiString Text()
    {
        const std::vector<std::uint8_t> a = Bytes();
        return AnsiString(std::string(a.begin(), a.end()));
    }
    // A count of records that each take at least nMin bytes.
    std::size_t Anzahl(std::size_t nMin)
    {
        // Rejects a count that the remaining bytes cannot hold before a loop starts on it: with
        // 100 bytes left and records of at least 24, 4 is the most. Dividing the rest, instead of
        // multiplying the count, cannot overflow.
        const std::int64_t n = Zahl();
        if (n < 0 || static_cast<std::size_t>(n) > (m_a.size() - m_nPos) / nMin)
            Kaputt();
        return static_cast<std::size_t>(n);
    }
    // Also a question about content: in the oldest layout the end after the blob means that no
    // file was laid down.
    bool AmEnde() const { return m_nPos == m_a.size(); }
    // For the oldest layout, whose first number is not a mark but already the count of parameters
    // and has to be read again.
    void Anfang() { m_nPos = 0; }
    // Bytes left over mean that the state was not read the way it was written, so they count as
    // damage just like missing ones.
    void Ende()
    {
        if (!AmEnde())
            Kaputt();
    }

private:
    void Brauche(std::size_t n)
    {
        // The position never passes the end, so the subtraction cannot wrap, while adding n to the
        // position could.
        if (m_a.size() - m_nPos < n)
            Kaputt();
    }
    [[noreturn]] void Kaputt() const
    {
        throw EEts2Datenbank("the kept state of device " + AnsiString(m_nDevice) + " is damaged; it was not put back");
    }
    const std::vector<std::uint8_t>& m_a;
    // Needed only for the error message.
    std::int32_t m_nDevice;
    std::size_t m_nPos = 0;
};

// The order of the fields is the stored format and StandAusBytes must read the same one; a change
// needs a new mark. The device id is left out of the records because the lock row has it, and so
// are the address texts, which are derived from the associations.
std::vector<std::uint8_t> StandBytes(const RecGeraetStand& Stand)
{
    TStandSchreiber w;
    w.Zahl(Stand.lstParameter.size());
    for (const RecDeviceParam& r : Stand.lstParameter)
        for (std::int64_t n : {r.nId, r.nParameterId, r.nValue})
            w.Zahl(n);
    w.Zahl(Stand.lstObjekte.size());
    for (const RecDeviceObject& r : Stand.lstObjekte)
    {
        // Nine numbers and then the name with its length: at least 80 bytes per object, the figure
        // the reader uses as its minimum.
        for (std::int64_t n : {r.nId, r.nCommObjectId, r.nNumber, r.nSizeCode, r.nCommFlag, r.nReadFlag, r.nWriteFlag,
                               r.nTransFlag, r.nUpdateFlag})
            w.Zahl(n);
        w.Text(r.sName);
    }
    w.Zahl(Stand.lstAssoziationen.size());
    for (const RecSubToObject& r : Stand.lstAssoziationen)
        for (std::int64_t n : {r.nId, r.nSubGroupId, r.nDeviceObjectId, r.bSending ? 1 : 0})
            w.Zahl(n);
    // Written besides the bytes, since a length of 0 could mean an empty blob as well as none.
    w.Zahl(Stand.bBlob ? 1 : 0);
    w.Bytes(Stand.aBlob);
    return w.m_a;
}

// The kept state's layouts. Version 1 (the first stand-ins; no mark): the device's part, then the file
// the request laid down if any (a state without one ends after the blob). Version 2 begins with the
// mark -2, which no count of version 1 can be: the mark, the device's part, 0 or 1 and the file, then
// the new main, middle and sub groups (each a count and the ids). Version 3 (mark -3): as version 2,
// then the program's settings file (bytes; none: empty).
constexpr std::int64_t nStandFassung2 = -2;
// GemerkteBytes writes this layout only; the two older ones are still read, for states kept in
// locks before.
constexpr std::int64_t nStandFassung3 = -3;

void Ablage(TStandSchreiber& w, const RecAblage& Ablage)
{
    w.Bytes(std::vector<std::uint8_t>(Ablage.sDatei.begin(), Ablage.sDatei.end()));
    // Unsigned 64-bit values go through the signed number and back without losing a bit.
    w.Zahl(static_cast<std::int64_t>(Ablage.nGeraet));
    w.Zahl(static_cast<std::int64_t>(Ablage.nKnoten));
    w.Zahl(Ablage.nGroesse);
    w.Zahl(Ablage.nGeschriebenNs);
}

RecAblage Ablage(TStandLeser& r)
{
    // The fields must be read in the order in which the writing overload puts them.
    const std::vector<std::uint8_t> aDatei = r.Bytes();
    RecAblage Ablage;
    Ablage.sDatei.assign(aDatei.begin(), aDatei.end());
    Ablage.nGeraet = static_cast<std::uint64_t>(r.Zahl());
    Ablage.nKnoten = static_cast<std::uint64_t>(r.Zahl());
    Ablage.nGroesse = r.Zahl();
    Ablage.nGeschriebenNs = r.Zahl();
    return Ablage;
}

std::vector<std::uint8_t> GemerkteBytes(const RecGeraetStand& Stand)
{
    TStandSchreiber w;
    w.Zahl(nStandFassung3);
    // Appended without a length of its own: the reader finds its end by reading the counts inside.
    const std::vector<std::uint8_t> aGeraet = StandBytes(Stand);
    w.m_a.insert(w.m_a.end(), aGeraet.begin(), aGeraet.end());
    w.Zahl(Stand.Ablage ? 1 : 0);
    if (Stand.Ablage)
        Ablage(w, *Stand.Ablage);
    // Main, middle, sub: the reader goes through the same three lists in the same order.
    for (const std::vector<std::int32_t>* pListe :
         {&Stand.NeueGruppen.vHaupt, &Stand.NeueGruppen.vMittel, &Stand.NeueGruppen.vUnter})
    {
        w.Zahl(static_cast<std::int64_t>(pListe->size()));
        for (const std::int32_t n : *pListe)
            w.Zahl(n);
    }
    w.Bytes(std::vector<std::uint8_t>(Stand.sProgrammIni.begin(), Stand.sProgrammIni.end()));
    return w.m_a;
}

// The state into the device's lock; false when the device is not locked.
bool SchreibeGemerkt(TEts2SqlVerbindung& db, const RecGeraetStand& Stand)
{
    // An UPDATE and not an insert: a state can live only in the lock of its device, so without a
    // lock there is no row to change and the result is false.
    TEts2SqlAnweisung(db, "UPDATE device_lock SET put_back = ?2 WHERE device_id = ?1")
        .Bind(1, Stand.nDeviceId)
        .BindBlob(2, GemerkteBytes(Stand))
        .Execute();
    return db.Changes() == 1;
}

RecGeraetStand StandAusBytes(const std::vector<std::uint8_t>& a, std::int32_t nDevice)
{
    TStandLeser r(a, nDevice);
    RecGeraetStand Stand;
    Stand.nDeviceId = nDevice;
    // A version 1 state begins with its count of parameters.
    const std::int64_t nKopf = r.Zahl();
    // Version 3 counts as version 2 as well, because it only adds the settings text at the end.
    // The checks for bFassung2 below thus hold for both.
    const bool bFassung3 = nKopf == nStandFassung3;
    const bool bFassung2 = nKopf == nStandFassung2 || bFassung3;
    // A negative start that is no known mark comes from a layout this code cannot read. Anything
    // from 0 up is the parameter count of version 1.
    if (nKopf < 0 && !bFassung2)
        throw EEts2Datenbank("the kept state of device " + AnsiString(nDevice)
                             + " was written by another version of the stand-in; it was not put back");
    if (!bFassung2)
        r.Anfang();
    // 24 is three numbers of 8 bytes. The count is read once, when the loop begins.
    for (std::size_t i = 0, n = r.Anzahl(24); i < n; ++i)
    {
        RecDeviceParam p;
        p.nDeviceId = nDevice;
        p.nId = r.Zahl32();
        p.nParameterId = r.Zahl32();
        p.nValue = r.Zahl32();
        Stand.lstParameter.push_back(p);
    }
    // 80 is nine numbers and the length of the name, 10 times 8 bytes, for an object with an empty
    // name.
    for (std::size_t i = 0, n = r.Anzahl(80); i < n; ++i)
    {
        RecDeviceObject o;
        o.nDeviceId = nDevice;
        o.nId = r.Zahl32();
        o.nCommObjectId = r.Zahl32();
        o.nNumber = r.Zahl32();
        o.nSizeCode = r.Zahl32();
        o.nCommFlag = r.Zahl32();
        o.nReadFlag = r.Zahl32();
        o.nWriteFlag = r.Zahl32();
        o.nTransFlag = r.Zahl32();
        o.nUpdateFlag = r.Zahl32();
        o.sName = r.Text();
        Stand.lstObjekte.push_back(o);
    }
    // 32 is four numbers of 8 bytes.
    for (std::size_t i = 0, n = r.Anzahl(32); i < n; ++i)
    {
        RecSubToObject s;
        s.nId = r.Zahl32();
        s.nSubGroupId = r.Zahl32();
        s.nDeviceObjectId = r.Zahl32();
        s.bSending = r.Zahl() != 0;
        Stand.lstAssoziationen.push_back(s);
    }
    Stand.bBlob = r.Zahl() != 0;
    Stand.aBlob = r.Bytes();
    // From version 2 on a number says whether a file follows. In version 1 the file simply
    // follows, or the state is at its end.
    if (bFassung2 ? r.Zahl() != 0 : !r.AmEnde())
        Stand.Ablage = Ablage(r);
    // A version 1 state has no such lists; they stay empty, and putting it back removes no groups.
    if (bFassung2)
        for (std::vector<std::int32_t>* pListe :
             {&Stand.NeueGruppen.vHaupt, &Stand.NeueGruppen.vMittel, &Stand.NeueGruppen.vUnter})
            for (std::size_t i = 0, n = r.Anzahl(8); i < n; ++i)
                pListe->push_back(r.Zahl32());
    if (bFassung3)
    {
        const std::vector<std::uint8_t> aIni = r.Bytes();
        Stand.sProgrammIni.assign(aIni.begin(), aIni.end());
    }
    r.Ende();
    return Stand;
}

} // namespace

std::vector<RecGeraetSperre> TEts2Datenbank::SperrenIn(const char* pszWhere, std::int32_t nDeviceId)
{
    // The condition is joined in as text, so it must be a constant of the calling code; the device
    // id is bound.
    const std::string sSql = std::string("SELECT device_id, holder_pid, holder_start, holder_host, work_folder, request,"
                                         " put_back FROM device_lock ") + pszWhere + " ORDER BY device_id";
    TEts2SqlAnweisung q(*m_pDb, sSql.c_str());
    // 0 stands for a condition without a parameter. A condition that uses ?1 therefore needs a
    // device id other than 0.
    if (nDeviceId != 0)
        q.Bind(1, nDeviceId);
    std::vector<RecGeraetSperre> v;
    while (q.Step())
    {
        RecGeraetSperre r;
        r.nDeviceId = static_cast<std::int32_t>(q.GetInt(0));
        r.nPid = q.GetInt(1);
        r.nStart = q.GetInt(2);
        r.sHost = q.GetText(3);
        r.sOrdner = q.GetText(4);
        r.sAnfrage = q.GetText(5);
        // NULL means that the lock holds no state. A state that cannot be read leaves Stand empty
        // and puts the reason into sStandFehler; the lock itself is still reported, and one
        // damaged state does not keep the others from being listed.
        if (!q.IsNull(6))
        {
            try
            {
                r.Stand = StandAusBytes(q.GetBlob(6), r.nDeviceId);
            }
            catch (const EEts2Datenbank& e)
            {
                r.sStandFehler = e.Message;
            }
        }
        v.push_back(std::move(r));
    }
    return v;
}

std::vector<RecGeraetSperre> TEts2Datenbank::Sperren()
{
    return SperrenIn("", 0);
}

std::optional<RecGeraetSperre> TEts2Datenbank::SperreGeraete(const std::vector<std::int32_t>& vDevices,
                                                             const RecGeraetSperre& Ich, const TFnVerwaist& fnVerwaist,
                                                             std::vector<RecGeraetSperre>& vHergestellt)
{
    // One transaction for all devices: either the whole list is locked or none of it. The result
    // is empty on success, and otherwise the lock that stands in the way.
    TEts2SqlTransaktion t(*m_pDb);
    std::vector<RecGeraetSperre> vHier;
    for (std::int32_t nDevice : vDevices)
    {
        // At most one row comes, as device_id is the table's key. A device named twice in the list
        // would meet here the lock just written for Ich.
        for (RecGeraetSperre& r : SperrenIn("WHERE device_id = ?1", nDevice))
        {
            if (!fnVerwaist(r))
                return r; // rolled back: nothing taken
            // The gone holder's change is taken back before the lock passes on, so the new holder
            // begins with the device as it was before that request.
            if (r.Stand)
            {
                try
                {
                    StelleGeraetHerIn(*r.Stand);
                }
                catch (const EEts2Datenbank& e)
                {
                    // Rolled back: the lock stays with its kept state, for the next try.
                    throw EEts2Datenbank("device " + AnsiString(nDevice) + " could not be put back as it was before the '"
                                         + r.sAnfrage + "' of a stand-in that is gone: " + e.Message
                                         + "; nothing was locked or started (the next kav-ets2 command tries again)");
                }
            }
            // Remembered locally until the commit has succeeded; only then does the caller hear of
            // it.
            vHier.push_back(std::move(r));
        }
        // REPLACE removes the old lock row, and put_back is not among the columns, so the new lock
        // starts without a state. MerkeStand fills it later.
        Run(*m_pDb,
            "INSERT OR REPLACE INTO device_lock (device_id, holder_pid, holder_start, holder_host, work_folder, request)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
            static_cast<long long>(nDevice), static_cast<long long>(Ich.nPid), static_cast<long long>(Ich.nStart), Ich.sHost,
            Ich.sOrdner, Ich.sAnfrage);
    }
    t.Commit();
    // Reported are the locks that had a state, put back or unreadable. A left-over lock without
    // one is taken over silently.
    for (RecGeraetSperre& r : vHier)
        if (r.Stand || !r.sStandFehler.IsEmpty())
            vHergestellt.push_back(std::move(r));
    return std::nullopt;
}

std::vector<RecGeraetSperre> TEts2Datenbank::RaeumeVerwaisteSperren(const TFnVerwaist& fnVerwaist)
{
    // Mostly there is no lock of a gone holder: then no write transaction is begun (a live
    // holder's create, copy, import or reconstruction may hold one open).
    {
        // A plain read; if fnVerwaist finds no lock abandoned, the method ends here with an empty
        // result.
        const std::vector<RecGeraetSperre> v = SperrenIn("", 0);
        if (std::none_of(v.begin(), v.end(), fnVerwaist))
            return {};
    }
    TEts2SqlTransaktion t(*m_pDb);
    std::vector<RecGeraetSperre> vHergestellt;
    bool bGeaendert = false;
    // Read again inside the transaction, because locks may have come or gone since the first look.
    for (RecGeraetSperre& r : SperrenIn("", 0))
    {
        if (!fnVerwaist(r))
            continue;
        // Each lock on its own: a put-back that fails takes back only its own part, and its lock
        // stays with the kept state for the next try.
        try
        {
            // Nested in the outer transaction, so an exception undoes this lock's part while the
            // parts already finished stay.
            TEts2SqlTransaktion Teil(*m_pDb);
            if (r.Stand)
                StelleGeraetHerIn(*r.Stand);
            // The lock goes in the same part as the put-back: it never disappears while its device
            // is still in the changed state.
            Run(*m_pDb, "DELETE FROM device_lock WHERE device_id = ?1", static_cast<long long>(r.nDeviceId));
            Teil.Commit();
            bGeaendert = true;
        }
        catch (const EEts2Datenbank& e)
        {
            // The failure is noted in the record for the caller and the loop goes on with the next
            // lock.
            r.sZurueckFehler = e.Message;
            // Tells a database that cannot be written apart from other failures, by the type of
            // the exception.
            r.bNichtSchreibbar = dynamic_cast<const EEts2NichtSchreibbar*>(&e) != nullptr;
        }
        // Failed put-backs are in the list too, with their error text. Locks that had no state are
        // cleared without a word.
        if (r.Stand || !r.sStandFehler.IsEmpty())
            vHergestellt.push_back(std::move(r));
    }
    // If no part succeeded there is nothing to keep, and the transaction ends without a commit.
    if (bGeaendert)
        t.Commit();
    return vHergestellt;
}

void TEts2Datenbank::GibGeraeteFrei(const std::vector<std::int32_t>& vDevices, const RecGeraetSperre& Ich)
{
    TEts2SqlTransaktion t(*m_pDb);
    for (std::int32_t nDevice : vDevices)
    {
        const auto nId = static_cast<long long>(nDevice);
        const auto nPid = static_cast<long long>(Ich.nPid);
        // Process id and start together identify the holder, as process ids are used again. Locks
        // of others in the list do not match and stay.
        const auto nStart = static_cast<long long>(Ich.nStart);
        // A state still kept: its put-back failed. The lock stays with it, given up, as a gone
        // holder's: the next start tries again, and until then no other request takes the device.
        Run(*m_pDb,
            "UPDATE device_lock SET holder_start = ?4 WHERE device_id = ?1 AND holder_pid = ?2 AND holder_start = ?3"
            " AND put_back IS NOT NULL",
            nId, nPid, nStart, static_cast<long long>(RecGeraetSperre::nAufgegeben));
        // Must come second: a lock with a kept state has just got another holder_start and no
        // longer matches, so only locks without a state are deleted. The other way round the
        // delete would take the states as well.
        Run(*m_pDb, "DELETE FROM device_lock WHERE device_id = ?1 AND holder_pid = ?2 AND holder_start = ?3", nId, nPid,
            nStart);
    }
    t.Commit();
}

bool TEts2Datenbank::GeraetWie(const RecGeraetStand& Stand)
{
    // Compares the stored form of the device's part: parameters, objects, associations and blob.
    // New groups, the laid-down file and the settings text do not count. Both sides must list
    // their rows by ascending id, as SichereGeraet does.
    return StandBytes(SichereGeraet(Stand.nDeviceId)) == StandBytes(Stand);
}

void TEts2Datenbank::MerkeStand(const RecGeraetStand& Stand)
{
    TEts2SqlTransaktion t(*m_pDb);
    // Needs the lock from SperreGeraete; without a row to hold the state the exception ends the
    // change.
    if (!SchreibeGemerkt(*m_pDb, Stand))
        throw EEts2Datenbank("device " + AnsiString(Stand.nDeviceId) + " is not locked: its state cannot be kept");
    // Stored with the state in one transaction, so the ids in it are reserved from the start.
    // ID_BASIS includes the old mark, so the mark never falls: with object 40 as the highest,
    // deleting it still gives the next new object 41, and 40 is free for the put-back.
    m_pDb->ExecuteFixed("INSERT OR REPLACE INTO schema_info (key, value) VALUES"
                        " ('device_object id mark', " ID_BASIS("device_object") "),"
                        " ('association id mark', " ID_BASIS("association") ")");
    t.Commit();
}

std::optional<RecGeraetStand> TEts2Datenbank::GemerkterStand(std::int32_t nDeviceId)
{
    std::vector<RecGeraetSperre> v = SperrenIn("WHERE device_id = ?1", nDeviceId);
    // No lock, a lock without a state and an unreadable state all give an empty result; SperrenIn
    // keeps the reason for the last case in the lock record.
    return v.empty() ? std::nullopt : std::move(v.front().Stand);
}

void TEts2Datenbank::MerkeNeueGruppenIn(std::int32_t nDeviceId, const RecNeueGruppen& Neu)
{
    std::optional<RecGeraetStand> Stand = GemerkterStand(nDeviceId);
    // Without a kept state there is nothing a put-back could use the groups for, so they simply
    // stay.
    if (!Stand)
        return;
    for (const auto pListe : {&RecNeueGruppen::vHaupt, &RecNeueGruppen::vMittel, &RecNeueGruppen::vUnter})
        (Stand->NeueGruppen.*pListe).insert((Stand->NeueGruppen.*pListe).end(), (Neu.*pListe).begin(),
                                            (Neu.*pListe).end());
    // The whole state is written anew, and in the newest layout even if it was read from an older
    // one. The caller's transaction covers this together with the new groups.
    SchreibeGemerkt(*m_pDb, *Stand);
}

void TEts2Datenbank::VergissStand(std::int32_t nDeviceId)
{
    TEts2SqlTransaktion t(*m_pDb);
    // The change is accepted: the lock stays, but there is nothing left to put back.
    // GibGeraeteFrei will then delete the lock instead of marking it as given up.
    Run(*m_pDb, "UPDATE device_lock SET put_back = NULL WHERE device_id = ?1", static_cast<long long>(nDeviceId));
    t.Commit();
}

AnsiString TEts2Datenbank::GrpAdrText3(std::uint16_t wGrpAdr)
{
    AnsiString s;
    // Takes the packed address apart: bits 11 to 14 main, 8 to 10 middle, 0 to 7 sub. 2563 is
    // 0x0A03 and gives "1/2/3". Bit 15 is masked out.
    s.printf("%d/%d/%d", (wGrpAdr & 0x7800) >> 11, (wGrpAdr & 0x700) >> 8, wGrpAdr & 0xFF);
    return s;
}

AnsiString TEts2Datenbank::GrpAdrText2(std::uint16_t wGrpAdr)
{
    AnsiString s;
    // The two-level form treats the lower 11 bits as one number, so the same 2563 gives "1/515",
    // which is 2 * 256 + 3.
    s.printf("%d/%d", (wGrpAdr & 0x7800) >> 11, wGrpAdr & 0x7FF);
    return s;
}

} // namespace Ets2
