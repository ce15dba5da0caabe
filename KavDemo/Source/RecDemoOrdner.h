// RecDemoOrdner: where the demo, its test and its benchmark keep their files in one folder.
//
//   ets2.db            the stand-in's project database
//   ets2/              the ETS work folder: firmware, driver and bus-coupler files, the compiler log,
//                      the download description, the last-image files, the target-system log
//   plugin/317_ID.ini  the module profile (the plug-in folder)
//   program/           the main program's folder: its settings, blob and character-set folders
//   panel.txt          the simulated panel's state file
//   images/            the compiled images, one file per block, as the compiler wrote them
#pragma once

#include <filesystem>
#include <string>

namespace KavDemo {

struct RecDemoOrdner
{
    std::filesystem::path Basis;
    std::string sModul = "317_ID";

    std::filesystem::path Datenbank() const { return Basis / "ets2.db"; }
    std::filesystem::path Ets() const { return Basis / "ets2"; }
    std::filesystem::path Plugin() const { return Basis / "plugin"; }
    std::filesystem::path Profil() const { return Plugin() / (sModul + ".ini"); }
    std::filesystem::path Programm() const { return Basis / "program"; }
    // The program file the main program takes its folder from (KAV_PROGRAM_FILE).
    std::filesystem::path ProgrammDatei() const { return Programm() / "KavConfig"; }
    std::filesystem::path Panel() const { return Basis / "panel.txt"; }
    std::filesystem::path Bilder() const { return Basis / "images"; }
    // The compiler's download description and log, the target system's log (profile defaults).
    std::filesystem::path Beschreibung() const { return Ets() / "317" / "Nobex" / "Kav" / "CompilerOutput.x19"; }
    std::filesystem::path CompilerLog() const { return Ets() / "Compiler.log"; }
    std::filesystem::path ZielsystemLog() const { return Ets() / "Zielsystem.log"; }
};

} // namespace KavDemo
