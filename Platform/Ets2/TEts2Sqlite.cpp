/*
 * Wraps the SQLite C interface in a connection, a prepared statement and a transaction, and turns
 * failures to open, prepare, bind, step or execute into EEts2Datenbank exceptions. A statement is
 * prepared on a connection, bound, stepped, and read while Step() has just returned true. Texts
 * are AnsiString outside and UTF-8 in the database. Statement and transaction work through the
 * connection given to them, so it has to outlive both.
 */
#include "TEts2Sqlite.h"

#include <sqlite3.h>

namespace Ets2
{

TEts2SqlAnweisung::TEts2SqlAnweisung(TEts2SqlVerbindung& db, const char* pszSql) : m_db(db)
{
    // Only the first statement in pszSql is compiled, because the pointer to the rest is not asked
    // for.
    if (sqlite3_prepare_v2(db.Handle(), pszSql, -1, &m_pStmt, nullptr) != SQLITE_OK)
        db.Fail("prepare");
}

TEts2SqlAnweisung::~TEts2SqlAnweisung()
{
    sqlite3_finalize(m_pStmt);
}

// Parameters count from 1, the columns of the getters from 0. Binding after a Step() needs a
// Reset() first, otherwise SQLite refuses it.
TEts2SqlAnweisung& TEts2SqlAnweisung::Bind(int nIndex, long long nValue)
{
    if (sqlite3_bind_int64(m_pStmt, nIndex, nValue) != SQLITE_OK)
        m_db.Fail("bind");
    return *this;
}

TEts2SqlAnweisung& TEts2SqlAnweisung::Bind(int nIndex, const AnsiString& sValue)
{
    const std::string sUtf8 = AnsiToUtf8(sValue);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since sUtf8 ends with this call.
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
    const int rc = sqlite3_step(m_pStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Fail() throws, so the function does not run off its end without a value.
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
    // sqlite3_reset keeps the bound values; without this call a parameter not bound again would
    // carry its old value into the next run.
    sqlite3_clear_bindings(m_pStmt);
}

long long TEts2SqlAnweisung::GetInt(int nColumn) const
{
    return sqlite3_column_int64(m_pStmt, nColumn);
}

// Ask this before a getter on the same column: a type conversion there leaves the reported type
// undefined.
bool TEts2SqlAnweisung::IsNull(int nColumn) const
{
    return sqlite3_column_type(m_pStmt, nColumn) == SQLITE_NULL;
}

AnsiString TEts2SqlAnweisung::GetText(int nColumn) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_pStmt, nColumn));
    // The length is asked after the text, so it counts the bytes of the UTF-8 form.
    const int n = sqlite3_column_bytes(m_pStmt, nColumn);
    return Utf8ToAnsi(p ? std::string_view(p, static_cast<std::size_t>(n)) : std::string_view());
}

std::vector<std::uint8_t> TEts2SqlAnweisung::GetBlob(int nColumn) const
{
    const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_pStmt, nColumn));
    const int n = sqlite3_column_bytes(m_pStmt, nColumn);
    // SQLite gives a null pointer for a zero-length blob as well as for NULL; IsNull() tells them
    // apart.
    return p ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>();
}

TEts2SqlVerbindung::TEts2SqlVerbindung(const std::string& sPath) : m_sPath(sPath)
{
    const int rc = sqlite3_open_v2(sPath.c_str(), &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
    {
        // The message belongs to the handle, which exists even after most failed opens, so it is
        // copied before the close.
        std::string sMsg = m_pDb ? sqlite3_errmsg(m_pDb) : sqlite3_errstr(rc);
        sqlite3_close(m_pDb);
        m_pDb = nullptr;
        throw EEts2Datenbank(AnsiString("cannot open project database '" + sPath + "': " + sMsg));
    }
    sqlite3_extended_result_codes(m_pDb, 1);
    // Another process (a second stand-in, the sqlite3 tool) may hold the file for a moment.
    sqlite3_busy_timeout(m_pDb, 5000);
}

TEts2SqlVerbindung::~TEts2SqlVerbindung()
{
    // With a statement still open, sqlite3_close_v2 puts off the release until that statement is
    // finalized.
    sqlite3_close_v2(m_pDb);
}

void TEts2SqlVerbindung::ExecuteFixed(const char* pszSql)
{
    char* pszErr = nullptr;
    if (sqlite3_exec(m_pDb, pszSql, nullptr, nullptr, &pszErr) != SQLITE_OK)
    {
        std::string sMsg = pszErr ? pszErr : "unknown error";
        sqlite3_free(pszErr);
        throw EEts2Datenbank(AnsiString("project database '" + m_sPath + "': " + sMsg));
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
    // sqlite3_errmsg describes the latest call on the connection, so Fail() must directly follow
    // the failed one.
    throw EEts2Datenbank(AnsiString("project database '" + m_sPath + "' (" + pszContext + "): " + sqlite3_errmsg(m_pDb)));
}

TEts2SqlTransaktion::TEts2SqlTransaktion(TEts2SqlVerbindung& db) : m_db(db)
{
    // IMMEDIATE takes the write lock now, so a wait for another writer happens here and not in the
    // middle of the work.
    m_db.ExecuteFixed("BEGIN IMMEDIATE");
}

TEts2SqlTransaktion::~TEts2SqlTransaktion()
{
    if (!m_bDone)
    {
        // A failed statement may already have ended the transaction; ROLLBACK then fails harmlessly.
        sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void TEts2SqlTransaktion::Commit()
{
    m_db.ExecuteFixed("COMMIT");
    // Set only after COMMIT succeeded; if it throws, the destructor still rolls back.
    m_bDone = true;
}

} // namespace Ets2
