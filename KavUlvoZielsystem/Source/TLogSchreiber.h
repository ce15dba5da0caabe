// TLogSchreiber: the plain-text log writer shared by the target-system log and the compiler log.
//
// One entry per line: time stamp, ": ", the indentation prefix sEinzug, the normalised text (runs of
// TAB or of blanks become one blank, runs of CR/LF become " | "). Each entry opens, appends and closes
// the file, so the file is complete after every entry; a new file starts with "<stamp>\tgenerated...".
// The destructor writes "ENDE". Nothing is written when the switch is off. File failures are shown in
// a message box with the kind's caption; no error of the log reaches the caller.
#pragma once

#include "AnsiString.h"

namespace KavUlvoZielsystem {

// What sets the target-system log and the compiler log apart (the defaults are the target system's).
struct RecLogArt
{
    int nHundertstelStellen = 2;                        // digits of the 1/100 s in the stamp (compiler: 3)
    AnsiString sLogNewCaption = "ZielsystemLog::LogNew()";   // compiler: "Zielsystem.log::LogNew()"
    AnsiString sLogWriteCaption = "Zielsystem.log::LogWrite()";
};

class TLogSchreiber
{
public:
    // sDatei: the full path as the system writes it (backslashes allowed).
    TLogSchreiber(const AnsiString& sDatei, bool bLog, RecLogArt art = RecLogArt());
    virtual ~TLogSchreiber();
    TLogSchreiber(const TLogSchreiber&) = delete;
    TLogSchreiber& operator=(const TLogSchreiber&) = delete;

    void LogNew();
    bool LogWrite(const char* pszZeile);
    AnsiString MakeZeit() const;
    void Write(const AnsiString& sText);
    // One entry with the prefix lengthened by two blanks for this line.
    void WriteEingerueckt(const AnsiString& sText);
    static AnsiString Normalisiert(const AnsiString& sText);

    AnsiString sDatei;
    bool bLog = true;
    AnsiString sEinzug;

private:
    RecLogArt m_Art;
};

// Saves the prefix, lengthens it by two blanks and restores it at the end of the scope.
class TLogEinzug
{
public:
    explicit TLogEinzug(TLogSchreiber& log) : m_Log(log), m_sAlt(log.sEinzug) { m_Log.sEinzug += "  "; }
    ~TLogEinzug() { m_Log.sEinzug = m_sAlt; }
    TLogEinzug(const TLogEinzug&) = delete;
    TLogEinzug& operator=(const TLogEinzug&) = delete;

private:
    TLogSchreiber& m_Log;
    AnsiString m_sAlt;
};

} // namespace KavUlvoZielsystem
