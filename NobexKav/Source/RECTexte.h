// RECTexte: the display's 16 system texts in both languages, as the display hands them to the
// system-text dialog TFDlgSysText and takes them back.
#pragma once

#include "AnsiString.h"

namespace NobexKav {

struct RECTexte
{
    static constexpr int nAnzahl = 16;

    // In this order (index of Text() in brackets); 1 = language 1, 2 = language 2.
    AnsiString sZurueck1;         // (0)  "Zurück"
    AnsiString sZurueck2;         // (1)
    AnsiString sSpeichern1;       // (2)  "Speichern"
    AnsiString sSpeichern2;       // (3)
    AnsiString sAlarmliste1;      // (4)  "Alarmliste"
    AnsiString sAlarmliste2;      // (5)
    AnsiString sAlarmlisteLeer1;  // (6)  "Alarmliste ist leer"
    AnsiString sAlarmlisteLeer2;  // (7)
    AnsiString sPasswort1;        // (8)  "Passwort"
    AnsiString sPasswort2;        // (9)
    AnsiString sPasswortMaske1;   // (10) the password mask; the dialog neither shows nor changes it
    AnsiString sPasswortMaske2;   // (11)
    AnsiString sOk1;              // (12) "Ok"
    AnsiString sOk2;              // (13)
    AnsiString sNN1;              // (14) "NN" (not normalised)
    AnsiString sNN2;              // (15)

    // Text nIndex (0..15) in the order above; another index throws ERangeError.
    AnsiString& Text(int nIndex);
    const AnsiString& Text(int nIndex) const;

    friend bool operator==(const RECTexte&, const RECTexte&) = default;
};

} // namespace NobexKav
