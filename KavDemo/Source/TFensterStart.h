// TFensterStart: "kav gui" - the main program's windows on the demo's panel device.
//
// A new or empty folder gets the demo's set-up (TDemoProgramme::Einrichten) and the panel is created
// (1100) once; a folder that holds such a project (ets2.db, panel.txt and the module profile, as
// kav gui and kav demo leave them) is reused, so that the edits stay. Then the panel device at 1.1.5
// is opened for editing (1201) with the windows until the user closes them. With a picture file the
// program runs offscreen, grabs the main window with the display selected into that file and closes
// the device. Without a display and without a picture file nothing is touched: the message says how
// to get one.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace KavDemo {

struct RecFensterOptionen
{
    std::filesystem::path Ordner;       // the project folder
    std::filesystem::path Programme;    // the folder of kav-ets2 and KavConfig
    std::filesystem::path Bild;         // the picture (PNG); empty: the windows for the user
};

class TFensterStart
{
public:
    // The exit code: 0 done, 1 a step failed or there is no display, 2 a folder that cannot be used.
    static int Lauf(const RecFensterOptionen& Optionen, std::ostream& out, std::ostream& err);
};

} // namespace KavDemo
