// The headless user script.
#include "TBenutzerSkript.h"

#include "MessageBox.h"
#include "TDMKav.h"
#include "TScriptedDialogFace.h"
#include "TUserDialog.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace KavConfig {

namespace {

// Ends the run at the first dialog the script did not expect.
class TSkriptFace : public IUserDialogFace
{
public:
    // Holds a share of the same scripted face the script filled, so the answers come from one
    // queue; the wrapper itself only turns an unexpected dialog into the end of the run.
    explicit TSkriptFace(std::shared_ptr<TScriptedDialogFace> pFace) : m_pFace(std::move(pFace)) {}
    int Show(TUserDialogRequest& request) override
    {
        try
        {
            return m_pFace->Show(request);
        }
        catch (const EUnexpectedDialog& e)
        {
            std::cerr << "KavConfig: user script: " << e.what() << std::endl;
            // _Exit runs no destructors and no atexit handlers, so the message has to be written
            // and flushed before it.
            std::_Exit(3);
        }
    }

private:
    std::shared_ptr<TScriptedDialogFace> m_pFace;
};

} // namespace

// The whole script is parsed before any command runs, so a bad last line throws before the first
// action has had an effect.
TBenutzerSkript::TBenutzerSkript(const std::string& sDatei)
    : m_sDatei(sDatei), m_pFace(std::make_shared<TScriptedDialogFace>())
{
    std::ifstream f(sDatei);
    if (!f)
        throw EBenutzerSkript(("user script " + sDatei + ": cannot be read").c_str());
    std::string sZeile;
    for (int nZeile = 1; std::getline(f, sZeile); ++nZeile)
    {
        // getline removes only the line feed; in a file with CR LF ends the carriage return would
        // stay at the end of an answer's caption.
        if (!sZeile.empty() && sZeile.back() == '\r')
            sZeile.pop_back();
        std::istringstream ss(sZeile);
        std::string sArt, sName;
        ss >> sArt;
        if (sArt.empty() || sArt[0] == '#')
            continue;
        ss >> sName;
        std::string sRest;
        // Takes the remainder with its inner blanks: "answer Yes Datei speichern" gives the name
        // "Yes" and the caption "Datei speichern".
        std::getline(ss >> std::ws, sRest);
        const std::string sOrt = "user script " + sDatei + " line " + std::to_string(nZeile) + ": ";
        if (sArt == "answer")
        {
            const int nAntwort = MessageBoxAnswerFromName(sName.c_str());
            if (nAntwort == 0)
                throw EBenutzerSkript((sOrt + "unknown answer \"" + sName + "\"").c_str());
            // Answers go to the face and commands to m_Befehle, so only the order within each kind
            // counts, not how the two are mixed in the file.
            m_pFace->Expect(nAntwort, AnsiString(sRest.c_str()));
        }
        else if (sArt == "action" && !sName.empty() && sRest.empty())
            m_Befehle.push_back({sArt, AnsiString(sName.c_str()), nZeile});
        else if (sArt == "hold" && sName.empty())
            m_Befehle.push_back({sArt, AnsiString(), nZeile});
        else
            throw EBenutzerSkript((sOrt + "not understood: \"" + sZeile + "\"").c_str());
    }
}

TBenutzerSkript::~TBenutzerSkript() = default;

void TBenutzerSkript::InstalliereDialoge() { SetUserDialogFace(std::make_shared<TSkriptFace>(m_pFace)); }

void TBenutzerSkript::Lauf(TDMKav& DM)
{
    while (!m_bHalt && m_nNaechster < m_Befehle.size())
    {
        // The index moves on before the handler runs, so a Lauf started from within the handler,
        // or the next one, goes on with the following command instead of repeating this one.
        const TBefehl b = m_Befehle[m_nNaechster++];
        if (b.sArt == "hold")
        {
            // The flag stays set, so later calls of Lauf run nothing either.
            m_bHalt = true;
            std::cerr << "KavConfig: user script: hold" << std::endl;
            return;
        }
        TAktion* p = DM.FindeAktion(b.sName);
        if (!p || !p->fnHandler)
        {
            std::cerr << "KavConfig: user script " << m_sDatei << " line " << b.nZeile << ": no action \""
                      << b.sName.str() << "\"" << std::endl;
            std::_Exit(3);
        }
        p->fnHandler();
        // A close hides the window: the rest runs when it shows again.
        if (b.sName == "ABeenden" || b.sName == "AVerwerfen")
            return;
    }
}

} // namespace KavConfig
