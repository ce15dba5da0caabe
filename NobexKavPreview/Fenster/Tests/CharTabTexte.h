// CharTabTexte: the 31 user-interface texts the main program hands the character-set editor, and
// the editor's test set-up (the Qt application, the scripted dialogs).
#pragma once

#include "TQtTestApplication.h"
#include "TScriptedDialogsGTest.h"
#include "TStringList.h"

#include <memory>

namespace CharTabTest {

inline std::unique_ptr<TStringList> Texte(int nAnzahl = 31)
{
    const char* const a[31] = {"Falsche Hauptversionsnummer",
                               "Falsche Nebenversionsnummer",
                               "Unbekannte Version",
                               "Unbekannter Versionstyp.",
                               "Versions-Überprüfung",
                               "Sollen die Änderungen übernommen werden?",
                               "Bestätigen",
                               "Zeichensatz",
                               "&Importieren...",
                               "Exp&ortieren...",
                               "&Datei",
                               "Zeichensatz (*.nft)|*.nft|Alle Dateien (*.*)|*.*;",
                               "&Beenden",
                               "&Bearbeiten",
                               "&Kopieren",
                               "Zeichen bearbeiten",
                               "Lade Zeichensatz...",
                               "Es ist bereits ein Prozess aktiv.\nBitte warten Sie bis dieser beendet ist.",
                               "Zeichensatz anpassen",
                               "",
                               "",
                               "",
                               "",
                               "",
                               "Tastenkombination",
                               "Zeichen",
                               "&Ok",
                               "Abbre&chen",
                               "&Verwerfen",
                               "Vorschau",
                               "Z&eichen ändern..."};
    auto p = std::make_unique<TStringList>();
    for (int i = 0; i < nAnzahl && i < 31; ++i)
        p->Add(Ansi(a[i]));
    return p;
}

class TQtTest : public TScriptedDialogsTest
{
protected:
    TQtTest() { WinQt::TestApplication(); }
};

} // namespace CharTabTest
