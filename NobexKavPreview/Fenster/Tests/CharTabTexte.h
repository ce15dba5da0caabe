// CharTabTexte: the 31 user-interface texts the main program hands the character-set editor, and
// the editor's test set-up (the Qt application, the scripted dialogs).
#pragma once

#include "TQtTestApplication.h"
#include "TScriptedDialogsGTest.h"
#include "TStringList.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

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

// A picture compared with the golden one Tests/data/<sName> by its pixels; a mismatch leaves the
// actual picture in build/screenshots for a reviewer.
inline void VergleicheMitGolden(const QImage& img, const std::string& sName)
{
    const std::string sGolden = std::string(KAV_TEST_DATA_DIR) + "/" + sName;
    const QImage Bild = img.convertToFormat(QImage::Format_RGB32);
    if (Bild == QImage(QString::fromStdString(sGolden)).convertToFormat(QImage::Format_RGB32))
        return;
    std::filesystem::create_directories(KAV_SCREENSHOT_DIR);
    const std::string sIst = std::string(KAV_SCREENSHOT_DIR) + "/" + sName;
    Bild.save(QString::fromStdString(sIst), "PNG");
    ADD_FAILURE() << "the picture differs from " << sGolden << "; the actual one is " << sIst;
}

// A window with its texts drawn as a golden picture holds them: the application's font is a fixed
// one without antialiasing while this object lives.
class TFesteSchrift
{
public:
    TFesteSchrift() : m_Vorher(QApplication::font())
    {
        QFont Schrift("DejaVu Sans", 9);
        Schrift.setStyleStrategy(QFont::NoAntialias);
        QApplication::setFont(Schrift);
    }
    ~TFesteSchrift() { QApplication::setFont(m_Vorher); }
    TFesteSchrift(const TFesteSchrift&) = delete;
    TFesteSchrift& operator=(const TFesteSchrift&) = delete;

private:
    QFont m_Vorher;
};

class TQtTest : public TScriptedDialogsTest
{
protected:
    TQtTest() { WinQt::TestApplication(); }
};

} // namespace CharTabTest
