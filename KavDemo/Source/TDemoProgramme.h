// TDemoProgramme: a demo folder (RecDemoOrdner) driven through the real programs - kav-ets2 with the
// folder's database and folders, requests through "kav-ets2 send" to KavConfig, and the set-up of a
// new folder: a project with line 1.1, the panel device at 1.1.5 with TDemoDateien::nTasten keys,
// the simulated panel and the files of TDemoDateien. The demo and "kav gui" share it, so that both
// work on the same panel. Every program's standard error goes to the folder's demo.log.
#pragma once

#include "RecDemoOrdner.h"

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace KavDemo {

// A failed step: its name and why.
class EDemoSchritt : public std::runtime_error
{
public:
    EDemoSchritt(std::string sSchritt, const std::string& sGrund)
        : std::runtime_error(sGrund), sSchritt(std::move(sSchritt))
    {
    }
    std::string sSchritt;
};

// How a request runs besides its arguments.
struct RecDemoAnfrage
{
    std::string sSkript = {};                        // the user script (KAV_USER_SCRIPT); empty: none
    std::map<std::string, std::string> mapEnv = {};  // further environment of the programs
    int nSekunden = 600;                             // the request is ended after this long
    std::string sErgebnis = "result 1";              // what the stand-in must print
    // The program must carry out every step of the script (it says so on standard error); false
    // where the request ends before, by design (an edit refused before its window shows).
    bool bSkriptGanz = true;
};

class TDemoProgramme
{
public:
    // Programme: the folder of kav-ets2 and KavConfig.
    TDemoProgramme(RecDemoOrdner o, const std::filesystem::path& Programme);

    const RecDemoOrdner& Ordner() const { return m_o; }
    // The bus the requests reach the panel through (kav-ets2 send --bus); empty (the default):
    // --panel with the folder's panel file.
    void SetBus(std::string sBus) { m_sBus = std::move(sBus); }
    std::filesystem::path Log() const { return m_o.Basis / "demo.log"; }

    // Sets up the folder (new or empty) and answers the panel device's id; prints one line on out.
    // Throws EDemoSchritt("setup", ...) naming what failed.
    int Einrichten(std::ostream& out);
    // The id of the panel device at 1.1.5 of a folder that Einrichten made; 0 when there is none.
    int PanelGeraet();
    // One request through the stand-in and the real program; "result 1" (or Art.sErgebnis) or
    // EDemoSchritt, also when the program did not get to the last step of the user script
    // Art.sSkript. Answers the stand-in's output line.
    std::string Sende(const std::string& sSchritt, const std::vector<std::string>& Anfrage,
                      const RecDemoAnfrage& Art = {});
    // The line of the last step of a user script (its last line that is neither blank nor a
    // comment); 0 for none.
    static int LetzterSchritt(const std::string& sSkript);
    // kav-ets2 with the folder's database and folders ("panel ..." without them); its first output
    // line, or EDemoSchritt when it ends with an exit code other than nExit.
    std::string Ets2(const std::string& sSchritt, const std::vector<std::string>& Args,
                     const std::map<std::string, std::string>& env = {}, int nSekunden = 600, int nExit = 0);

private:
    RecDemoOrdner m_o;
    std::string m_sEts2, m_sKavConfig;
    std::string m_sBus;
};

} // namespace KavDemo
