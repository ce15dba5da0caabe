// DlgSprache: the language dialog of the dialog library - the user picks one of the installed
// languages; the choice is stored in the program's settings ([Sprache] "Aktuell" = its extension) and
// takes effect at the next start.
//
// StartDlgSpracheinstellung shows the custom dialog "TDlgSpracheinstellung" of the user-dialog service:
// fields "Prompt", "Ok", "Abbrechen", "Sprachen" (the names, one a line, CR LF) and "Auswahl" (the
// 0-based line of the current language in, of the chosen one out; -1 none). OK (1) on another language
// writes the setting and shows the restart note (true); the same language or Cancel answers false;
// a failed write shows the failure box (false).
#pragma once

#include <utility>
#include <vector>

#include "AnsiString.h"
#include "WinTypes.h"

struct RecDlgSprache
{
    AnsiString sCaption;             // "Spracheinstellung ändern"
    AnsiString sOk;
    AnsiString sAbbrechen;
    AnsiString sAufforderung;        // "Bitte wählen Sie eine Sprache:"
    std::vector<std::pair<AnsiString, AnsiString>> lstSprachen;   // (extension, name), in order
    AnsiString sNeustart;            // the note shown after a change
    AnsiString sGeaendert;           // its caption
    AnsiString sFehler;              // the text of a failed write
    AnsiString sFehlerCaption;
    AnsiString sRegistrySchreiben;   // kept for the record's shape; the settings are a file here
    AnsiString sRegistryOeffnen;
    int nModus = 1;
    HWND hOwner = nullptr;
    AnsiString sIniDatei;            // the program's settings file
};

namespace DlgSpracheField
{
inline constexpr const char* Prompt = "Prompt";
inline constexpr const char* Ok = "Ok";
inline constexpr const char* Abbrechen = "Abbrechen";
inline constexpr const char* Sprachen = "Sprachen";
inline constexpr const char* Auswahl = "Auswahl";
} // namespace DlgSpracheField

bool StartDlgSpracheinstellung(const RecDlgSprache& rec);
