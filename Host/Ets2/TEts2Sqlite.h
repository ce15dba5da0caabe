// TEts2Sqlite: a small RAII layer over SQLite: connection, prepared statement, transaction.
//
// Every statement that carries outside values binds them as parameters; SQL text is only ever
// a literal of this library. Texts are Windows-1252 inside the system and UTF-8 in the file, so
// that the database stays readable with the sqlite3 tool; the conversion is lossless both ways.
#pragma once

#include "AnsiString.h"
#include "TNativePath.h"
#include "EEts2Fehler.h"

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Ets2
{

class TEts2SqlVerbindung;

// One prepared statement. Parameters are 1-based as in SQLite, result columns 0-based.
class TEts2SqlAnweisung
{
public:
    TEts2SqlAnweisung(TEts2SqlVerbindung& db, const char* pszSql);
    ~TEts2SqlAnweisung();
    TEts2SqlAnweisung(const TEts2SqlAnweisung&) = delete;
    TEts2SqlAnweisung& operator=(const TEts2SqlAnweisung&) = delete;

    TEts2SqlAnweisung& Bind(int nIndex, long long nValue);
    TEts2SqlAnweisung& Bind(int nIndex, const AnsiString& sValue);
    TEts2SqlAnweisung& BindBlob(int nIndex, const std::vector<std::uint8_t>& data);
    TEts2SqlAnweisung& BindNull(int nIndex);

    // Runs to the next row: true when a row is there, false when done.
    bool Step();
    // Runs a statement that gives no rows.
    void Execute();
    void Reset();

    long long GetInt(int nColumn) const;
    bool IsNull(int nColumn) const;
    AnsiString GetText(int nColumn) const;
    std::vector<std::uint8_t> GetBlob(int nColumn) const;

private:
    TEts2SqlVerbindung& m_db;
    sqlite3_stmt* m_pStmt = nullptr;
};

// An open database file.
class TEts2SqlVerbindung
{
public:
    // Create: opens the file, made when missing. Existing: opens a file that is there. Inspect: reads
    // the file without any lock, journal or side file (SQLite's immutable mode), for looking at a
    // file that must stay byte for byte as it is; beside a write-ahead log that holds changes it
    // reads the file with its log, as ReadOnly does. ReadOnly: reads a file that is there and writes
    // nothing; in a folder that cannot be written (no side files can be made there) and without a
    // write-ahead log that holds changes, it reads the file alone. sPath is a path of this
    // machine, used as it is.
    enum class TEnumOpen { Create, Existing, Inspect, ReadOnly };

    // Throws EEts2Datenbank naming the file and why it cannot be opened (a missing folder, a folder,
    // no permission, or SQLite's reason).
    explicit TEts2SqlVerbindung(const TNativePath& sPath, TEnumOpen eOpen = TEnumOpen::Create);
    // Why a database file could not be opened (bCreate: or made), as the file system tells it
    // ("it is a folder", "the folder 'x' does not exist", a missing permission); "" when it does not.
    // UTF-8, the path as given.
    static std::string WhyNotOpen(const TNativePath& sPath, bool bCreate);
    ~TEts2SqlVerbindung();
    TEts2SqlVerbindung(const TEts2SqlVerbindung&) = delete;
    TEts2SqlVerbindung& operator=(const TEts2SqlVerbindung&) = delete;

    // Runs fixed SQL of this library (schema, pragmas, BEGIN/COMMIT); never outside text.
    void ExecuteFixed(const char* pszSql);
    long long LastInsertId() const;
    int Changes() const;
    const std::string& GetPath() const { return m_sPath; }

    // Throws EEts2Datenbank with the context, SQLite's message and the file.
    [[noreturn]] void Fail(const char* pszContext) const;
    // The file's name for a message (system text; exact wherever Windows-1252 can write it).
    AnsiString PathText() const;

    sqlite3* Handle() const { return m_pDb; }

private:
    friend class TEts2SqlTransaktion;
    friend class TEts2SqlAnweisung;
    // After an error (a full disk) SQLite may roll the open transaction back by itself; whatever
    // the transaction's later statements did would then be kept on its own. Refused instead.
    void PruefeTransaktion() const;

    std::string m_sPath;
    sqlite3* m_pDb = nullptr;
    bool m_bTransaktion = false;   // an outermost TEts2SqlTransaktion is open
};

// One write transaction (BEGIN IMMEDIATE); rolled back unless Commit() was reached. Begun inside
// another transaction of the connection, it is a savepoint of that one: its changes become visible
// with the outer transaction's commit, or never. When SQLite has rolled the outermost one back after
// an error, every statement on the connection fails until it has ended, its Commit() too.
class TEts2SqlTransaktion
{
public:
    explicit TEts2SqlTransaktion(TEts2SqlVerbindung& db);
    ~TEts2SqlTransaktion();
    TEts2SqlTransaktion(const TEts2SqlTransaktion&) = delete;
    TEts2SqlTransaktion& operator=(const TEts2SqlTransaktion&) = delete;
    void Commit();

private:
    TEts2SqlVerbindung& m_db;
    bool m_bInnen;
    bool m_bDone = false;
};

} // namespace Ets2
