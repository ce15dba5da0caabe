// TUnschreibbareZiele: the places where a file that the user names cannot be written, for the tests
// of what the program says then - for test programs only. Each is made inside a test folder and
// comes with the reason the file layer's message gives:
//
//     for (const RecUnschreibbar& z : UnschreibbareZiele())
//     {
//         SCOPED_TRACE(z.pszName);
//         const std::filesystem::path Datei = z.fnAnlegen(Ordner);
//         {
//             const TUnschreibbarerSchreibvorgang Vorgang(z);   // the full disk, when it is one
//             ...the write that must be refused...
//         }
//         ...z.Meldung(sName) is what the replacing write says (z.NameUndGrund(sName) how it ends,
//         whatever the write); z.fnUnveraendert(Datei): nothing was put there...
//     }
//
// The folder below a regular file stands for a folder that cannot be written: it fails for root
// too, where a read-only folder would not (the read-only folder is left out when the test runs as
// root). Header only, like TTestDateiGrenze.h.
#pragma once

#include "AnsiString.h"
#include "TTestDateiGrenze.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct RecUnschreibbar
{
    const char* pszName;
    // Makes the place inside the folder and answers the file's path there.
    std::function<std::filesystem::path(const std::filesystem::path& Ordner)> fnAnlegen;
    // The reason the message of the refused write gives after the file's name.
    const char* pszGrund;
    // Nothing new at the path afterwards (what stood there stands as it was).
    std::function<bool(const std::filesystem::path& Datei)> fnUnveraendert;
    bool bVollePlatte = false;   // the write runs on a full disk (TUnschreibbarerSchreibvorgang)

    // The file's name with the reason, as the message ends: "x". Not a directory
    AnsiString NameUndGrund(const AnsiString& sName) const { return "\"" + sName + "\". " + pszGrund; }
    // The message of the file layer's replacing write.
    AnsiString Meldung(const AnsiString& sName) const
    {
        return AnsiString(bVollePlatte ? "Cannot write file " : "Cannot create file ") + NameUndGrund(sName);
    }
};

// While it lives, the disk is full when the place is the full disk.
class TUnschreibbarerSchreibvorgang
{
public:
    explicit TUnschreibbarerSchreibvorgang(const RecUnschreibbar& z)
    {
        if (z.bVollePlatte)
            m_Grenze.emplace(0);
    }
    bool Bereit() const { return !m_Grenze || m_Grenze->Gesetzt(); }

private:
    std::optional<TTestDateiGrenze> m_Grenze;
};

inline std::vector<RecUnschreibbar> UnschreibbareZiele()
{
    namespace fs = std::filesystem;
    const auto Fehlt = [](const fs::path& p) { return !fs::exists(fs::symlink_status(p)); };
    std::vector<RecUnschreibbar> lst = {
        {"MissingFolder", [](const fs::path& o) { return o / "fehlt" / "Datei.txt"; },
         "No such file or directory", Fehlt},
        {"FolderBelowARegularFile",
         [](const fs::path& o) {
             std::ofstream(o / "datei") << "x";
             return o / "datei" / "Datei.txt";
         },
         "Not a directory", Fehlt},
        {"FolderAtTheName",
         [](const fs::path& o) {
             fs::create_directory(o / "Ordner.txt");
             return o / "Ordner.txt";
         },
         "Is a directory", [](const fs::path& p) { return fs::is_empty(p); }},
        {"PipeAtTheName",
         [](const fs::path& o) {
             ::mkfifo((o / "Rohr.txt").c_str(), 0600);
             return o / "Rohr.txt";
         },
         "It is not a regular file", [](const fs::path& p) { return fs::is_fifo(p); }},
        {"FullDisk",
         [](const fs::path& o) {
             fs::create_directory(o / "voll");
             return o / "voll" / "Datei.txt";
         },
         "File too large", [](const fs::path& p) { return fs::is_empty(p.parent_path()); },
         true},
    };
    if (::geteuid() != 0)
        lst.push_back({"ReadOnlyFolder",
                       [](const fs::path& o) {
                           fs::create_directory(o / "nurlesen");
                           fs::permissions(o / "nurlesen", fs::perms::owner_read | fs::perms::owner_exec);
                           return o / "nurlesen" / "Datei.txt";
                       },
                       "Permission denied", Fehlt});
    else if (static bool bGesagt = false; !bGesagt)
    {
        bGesagt = true;
        std::fprintf(stderr, "TUnschreibbareZiele: the read-only folder is left out: root writes into it\n");
    }
    return lst;
}
