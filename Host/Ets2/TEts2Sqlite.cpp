#include "TEts2Sqlite.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>

namespace Ets2
{

TEts2SqlAnweisung::TEts2SqlAnweisung(TEts2SqlVerbindung& db, const char* pszSql) : m_db(db)
{
    if (sqlite3_prepare_v2(db.Handle(), pszSql, -1, &m_pStmt, nullptr) != SQLITE_OK)
        db.Fail("prepare");
}

TEts2SqlAnweisung::~TEts2SqlAnweisung()
{
    sqlite3_finalize(m_pStmt);
}

TEts2SqlAnweisung& TEts2SqlAnweisung::Bind(int nIndex, long long nValue)
{
    if (sqlite3_bind_int64(m_pStmt, nIndex, nValue) != SQLITE_OK)
        m_db.Fail("bind");
    return *this;
}

TEts2SqlAnweisung& TEts2SqlAnweisung::Bind(int nIndex, const AnsiString& sValue)
{
    const std::string sUtf8 = AnsiToUtf8(sValue);
    if (sqlite3_bind_text(m_pStmt, nIndex, sUtf8.data(), static_cast<int>(sUtf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        m_db.Fail("bind");
    return *this;
}

TEts2SqlAnweisung& TEts2SqlAnweisung::BindBlob(int nIndex, const std::vector<std::uint8_t>& data)
{
    // A zero-length blob is still a blob, not NULL: SQLite needs a non-null pointer for that.
    static const std::uint8_t bEmpty = 0;
    const void* p = data.empty() ? &bEmpty : data.data();
    if (sqlite3_bind_blob64(m_pStmt, nIndex, p, data.size(), SQLITE_TRANSIENT) != SQLITE_OK)
        m_db.Fail("bind");
    return *this;
}

TEts2SqlAnweisung& TEts2SqlAnweisung::BindNull(int nIndex)
{
    if (sqlite3_bind_null(m_pStmt, nIndex) != SQLITE_OK)
        m_db.Fail("bind");
    return *this;
}

bool TEts2SqlAnweisung::Step()
{
    m_db.PruefeTransaktion();
    const int rc = sqlite3_step(m_pStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    m_db.Fail("step");
}

void TEts2SqlAnweisung::Execute()
{
    while (Step())
    {
    }
}

void TEts2SqlAnweisung::Reset()
{
    sqlite3_reset(m_pStmt);
    sqlite3_clear_bindings(m_pStmt);
}

long long TEts2SqlAnweisung::GetInt(int nColumn) const
{
    return sqlite3_column_int64(m_pStmt, nColumn);
}

bool TEts2SqlAnweisung::IsNull(int nColumn) const
{
    return sqlite3_column_type(m_pStmt, nColumn) == SQLITE_NULL;
}

AnsiString TEts2SqlAnweisung::GetText(int nColumn) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_pStmt, nColumn));
    const int n = sqlite3_column_bytes(m_pStmt, nColumn);
    return Utf8ToAnsi(p ? std::string_view(p, static_cast<std::size_t>(n)) : std::string_view());
}

std::vector<std::uint8_t> TEts2SqlAnweisung::GetBlob(int nColumn) const
{
    const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_pStmt, nColumn));
    const int n = sqlite3_column_bytes(m_pStmt, nColumn);
    return p ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>();
}

namespace
{

// "file:" URI of a path, every byte outside the plain ones percent-encoded.
std::string FileUri(const std::string& sPath)
{
    static const char* const pszHex = "0123456789ABCDEF";
    std::string sUri = "file:";
    for (unsigned char c : sPath)
    {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '.'
            || c == '_' || c == '-' || c == '~')
            sUri += static_cast<char>(c);
        else
        {
            sUri += '%';
            sUri += pszHex[c >> 4];
            sUri += pszHex[c & 0x0F];
        }
    }
    return sUri + "?immutable=1";
}

} // namespace

std::string TEts2SqlVerbindung::WhyNotOpen(const TNativePath& Pfad, bool bCreate)
{
    const std::string& sPath = Pfad.str();
    struct stat st{};
    if (::stat(sPath.c_str(), &st) == 0)
    {
        if (S_ISDIR(st.st_mode))
            return "it is a folder";
        if (::access(sPath.c_str(), R_OK | W_OK) != 0)
            return "no permission to read and write it";
        return std::string();
    }
    if (!bCreate)
        return "there is no such file";
    const std::filesystem::path folder = std::filesystem::path(sPath).parent_path();
    const std::string sFolder = folder.empty() ? std::string(".") : folder.string();
    if (::stat(sFolder.c_str(), &st) != 0)
        return "the folder '" + sFolder + "' does not exist";
    if (!S_ISDIR(st.st_mode))
        return "'" + sFolder + "' is no folder";
    if (::access(sFolder.c_str(), W_OK | X_OK) != 0)
        return "no permission to write in the folder '" + sFolder + "'";
    return std::string();
}

namespace
{

// SQLite says "disk I/O error" when the disk is full while it makes or grows a side file; the
// system's error number tells it.
bool DiskFull(sqlite3* pDb)
{
    const int nErrno = sqlite3_system_errno(pDb);
    return (sqlite3_extended_errcode(pDb) & 0xFF) == SQLITE_FULL || nErrno == ENOSPC || nErrno == EDQUOT;
}

// A write to a file or folder that cannot be written (SQLite's "attempt to write a readonly database").
bool WriteRefused(sqlite3* pDb)
{
    return (sqlite3_extended_errcode(pDb) & 0xFF) == SQLITE_READONLY;
}

AnsiString DiskFullText(const AnsiString& sPath, const char* pszSqlite)
{
    return "project database '" + sPath + "': the disk is full; nothing was changed (" + Utf8ToAnsi(pszSqlite) + ")";
}

} // namespace

TEts2SqlVerbindung::TEts2SqlVerbindung(const TNativePath& Pfad, TEnumOpen eOpen) : m_sPath(Pfad.str())
{
    const std::string& sPath = m_sPath;
    // A database that is written needs its side files beside it ("-journal", "-wal", "-shm"): a
    // name too long for them would be made as an empty file and then fail "unable to open
    // database file". Refused first, so that nothing is made.
    if (eOpen == TEnumOpen::Create || eOpen == TEnumOpen::Existing)
    {
        const std::filesystem::path p(sPath);
        const std::string sName = p.filename().string();
        const std::string sFolder = p.parent_path().empty() ? std::string(".") : p.parent_path().string();
        long nMax = ::pathconf(sFolder.c_str(), _PC_NAME_MAX);
        if (nMax <= 0)
            nMax = NAME_MAX;
        constexpr std::size_t nSeite = sizeof "-journal" - 1;
        if (sName.size() + nSeite > static_cast<std::size_t>(nMax))
            throw EEts2Datenbank("cannot open project database '" + PathText() + "': its name is " +
                                 AnsiString(static_cast<int>(sName.size())) + " bytes long; with its side file (\"" +
                                 "-journal\") it must fit the folder's " + AnsiString(static_cast<int>(nMax)) +
                                 " bytes, so at most " + AnsiString(static_cast<int>(nMax - static_cast<long>(nSeite))));
    }
    // A write-ahead log that holds changes is part of the database: the file alone may be half
    // updated from it (a move of the log into the file that a full disk cut short), so it is never
    // read without it.
    struct stat stLog{};
    const bool bLogHaeltAenderungen = ::stat((sPath + "-wal").c_str(), &stLog) == 0 && stLog.st_size > 0;
    bool bImmutable = eOpen == TEnumOpen::Inspect && !bLogHaeltAenderungen;
    if (eOpen == TEnumOpen::ReadOnly)
    {
        // SQLite reads a database in WAL mode through side files beside it; where none can be made
        // and no log holds changes, the file alone is the whole database.
        const std::filesystem::path folder = std::filesystem::path(sPath).parent_path();
        bImmutable = ::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0 && !bLogHaeltAenderungen;
    }
    const int nFlags = bImmutable                    ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                       : eOpen == TEnumOpen::ReadOnly || eOpen == TEnumOpen::Inspect ? SQLITE_OPEN_READONLY
                       : eOpen == TEnumOpen::Create   ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                      : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(bImmutable ? FileUri(sPath).c_str() : sPath.c_str(), &m_pDb, nFlags, nullptr);
    if (rc != SQLITE_OK)
    {
        std::string sMsg = eOpen == TEnumOpen::ReadOnly ? std::string() : WhyNotOpen(Pfad, eOpen == TEnumOpen::Create);
        if (sMsg.empty() && eOpen == TEnumOpen::ReadOnly && ::access(sPath.c_str(), R_OK) != 0)
            sMsg = "no permission to read it";
        if (sMsg.empty())
            sMsg = m_pDb ? sqlite3_errmsg(m_pDb) : sqlite3_errstr(rc);
        sqlite3_close(m_pDb);
        m_pDb = nullptr;
        throw EEts2Datenbank("cannot open project database '" + PathText() + "': " + Utf8ToAnsi(sMsg));
    }
    sqlite3_extended_result_codes(m_pDb, 1);
    // Another process (a second stand-in, the sqlite3 tool) may hold the file for a moment.
    sqlite3_busy_timeout(m_pDb, 5000);
}

AnsiString TEts2SqlVerbindung::PathText() const
{
    return Utf8ToAnsi(m_sPath);
}

TEts2SqlVerbindung::~TEts2SqlVerbindung()
{
    sqlite3_close_v2(m_pDb);
}

void TEts2SqlVerbindung::ExecuteFixed(const char* pszSql)
{
    PruefeTransaktion();
    char* pszErr = nullptr;
    if (sqlite3_exec(m_pDb, pszSql, nullptr, nullptr, &pszErr) != SQLITE_OK)
    {
        std::string sMsg = pszErr ? pszErr : "unknown error";
        sqlite3_free(pszErr);
        if (DiskFull(m_pDb))
            throw EEts2NichtSchreibbar(DiskFullText(PathText(), sMsg.c_str()));
        if (WriteRefused(m_pDb))
            throw EEts2NichtSchreibbar("project database '" + PathText() + "': " + Utf8ToAnsi(sMsg));
        throw EEts2Datenbank("project database '" + PathText() + "': " + Utf8ToAnsi(sMsg));
    }
}

long long TEts2SqlVerbindung::LastInsertId() const
{
    return sqlite3_last_insert_rowid(m_pDb);
}

int TEts2SqlVerbindung::Changes() const
{
    return sqlite3_changes(m_pDb);
}

void TEts2SqlVerbindung::Fail(const char* pszContext) const
{
    if (DiskFull(m_pDb))
        throw EEts2NichtSchreibbar(DiskFullText(PathText(), sqlite3_errmsg(m_pDb)));
    if (WriteRefused(m_pDb))
        throw EEts2NichtSchreibbar("project database '" + PathText() + "' (" + pszContext
                                   + "): " + Utf8ToAnsi(sqlite3_errmsg(m_pDb)));
    if ((sqlite3_extended_errcode(m_pDb) & 0xFF) == SQLITE_BUSY)
        throw EEts2Datenbank("project database '" + PathText() + "' (" + pszContext
                             + "): another connection holds it for writing (a stand-in's create, copy, import or "
                               "reconstruction does until its program has answered); try again when that has ended");
    throw EEts2Datenbank("project database '" + PathText() + "' (" + pszContext + "): " + Utf8ToAnsi(sqlite3_errmsg(m_pDb)));
}

void TEts2SqlVerbindung::PruefeTransaktion() const
{
    if (m_bTransaktion && sqlite3_get_autocommit(m_pDb) != 0)
        throw EEts2Datenbank("project database '" + PathText()
                             + "': the transaction in progress was rolled back by SQLite after an earlier error; "
                               "nothing of it is kept, nor is anything more written as a part of it");
}

TEts2SqlTransaktion::TEts2SqlTransaktion(TEts2SqlVerbindung& db)
    : m_db(db), m_bInnen(db.m_bTransaktion || sqlite3_get_autocommit(db.Handle()) == 0)
{
    m_db.ExecuteFixed(m_bInnen ? "SAVEPOINT innen" : "BEGIN IMMEDIATE");
    if (!m_bInnen)
        m_db.m_bTransaktion = true;
}

TEts2SqlTransaktion::~TEts2SqlTransaktion()
{
    if (!m_bDone)
    {
        // A failed statement may already have ended the transaction; ROLLBACK then fails harmlessly.
        if (m_bInnen)
            sqlite3_exec(m_db.Handle(), "ROLLBACK TO innen; RELEASE innen", nullptr, nullptr, nullptr);
        else
            sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (!m_bInnen)
        m_db.m_bTransaktion = false;
}

void TEts2SqlTransaktion::Commit()
{
    m_db.ExecuteFixed(m_bInnen ? "RELEASE innen" : "COMMIT");
    m_bDone = true;
    if (!m_bInnen)
        m_db.m_bTransaktion = false;
}

} // namespace Ets2
