// TLogSchreiber: the plain-text log writer shared by the target-system log and the compiler log.
//
// One entry per line: time stamp, ": ", the indentation prefix sEinzug, the normalised text (runs of
// TAB or of blanks become one blank, runs of CR/LF become " | "). Every entry opens the file for
// appending, writes its line and closes the file again: no handle is held between entries, the file
// is complete after every entry (also after a crash), and a file that was deleted or moved away
// meanwhile is started again at the path. A new or empty file starts with "<stamp>\tgenerated...".
// The file starts anew when the writer is made, so it
// holds one run's log, whole, in one file. The name is the program's own: the new file is renamed
// over it (a symbolic link there is replaced), and entries are appended only to the regular file at
// the name, never through a link. The destructor writes "ENDE". Nothing is written when the
// switch is off. File failures are shown in a message box with the kind's caption, naming the step
// that failed ("fopen" the file, "fputs" its header or the line); no error of the log reaches the
// caller.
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
    // sDatei: the full path as the system writes it (backslashes allowed); kept with the machine's
    // separator, as the boxes show it.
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
