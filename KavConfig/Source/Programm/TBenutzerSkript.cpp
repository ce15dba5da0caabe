// The headless user script.
#include "TBenutzerSkript.h"
#include "NobexLogFkt.h"

#include "MessageBox.h"
#include "Messages.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDeviceInstanzKav.h"
#include "TDlgGlobalParameter.h"
#include "TDlgGlobalParameterStatus.h"
#include "TDlgSelectDevice.h"
#include "TDrawGridSE.h"
#include "TFormMainKav.h"
#include "TFormVerw.h"
#include "TListViewModel.h"
#include "TScriptedDialogFace.h"
#include "TUserDialog.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

namespace KavConfig {

// A dialog-screenshot step waiting for its dialog: the dialog's name, the picture, where the step
// stands in the script, and the windows' drawing.
struct TBenutzerSkript::TDialogFotos
{
    // One waiting picture. It carries its own copy of the drawing function and of the script
    // position, because it is used long after the command that queued it has finished.
    struct TAuftrag
    {
        AnsiString sName;
        std::string sDatei;
        std::string sOrt;
        std::function<bool(TUserDialogRequest&, const std::string&, int&)> fnFoto;
    };
    // Guards lstOffen: the running script appends and checks the list, while the dialog face takes
    // entries out when a dialog is shown.
    std::mutex mutex;
    std::deque<TAuftrag> lstOffen;
};

// Whether the script has carried out every step (its commands run, its answers taken, its dialog
// screenshots grabbed): said once on standard error, so that whoever ran the program sees that it
// got to the script's last step and not only what the program answered.
struct TBenutzerSkript::TEnde
{
    TEnde(int nLetzteZeile, std::shared_ptr<TScriptedDialogFace> pFace, std::shared_ptr<TDialogFotos> pFotos)
        : nLetzteZeile(nLetzteZeile), pFace(std::move(pFace)), pFotos(std::move(pFotos))
    {
        LOGFKT("TBenutzerSkript::TEnde::TEnde");
    }
    // Says "all its steps done" once, when they are.
    void Pruefe()
    {
        LOGFKT("TBenutzerSkript::TEnde::Pruefe");
        // Three things must be finished: the commands, the expected answers and the waiting
        // pictures. Whichever ends last triggers the message, so this is called after each
        // answered dialog and at the end of the commands. A script without a step says nothing.
        if (nLetzteZeile == 0 || !bBefehleDurch || bGemeldet || !pFace->Unused().empty())
            return;
        {
            std::lock_guard lock(pFotos->mutex);
            if (!pFotos->lstOffen.empty())
                return;
        }
        // The exchange lets one caller through even if two get here together, so the line is not
        // printed twice.
        if (!bGemeldet.exchange(true))
            std::cerr << TBenutzerSkript::AlleSchritteZeile(nLetzteZeile) << std::flush;
    }

    const int nLetzteZeile;   // the line of the script's last step; 0: it has none
    const std::shared_ptr<TScriptedDialogFace> pFace;
    const std::shared_ptr<TDialogFotos> pFotos;
    // Set by the constructor for a script without commands, otherwise by Ausfuehren after the last
    // one. Atomic, like bGemeldet, because Pruefe reads both without a lock.
    std::atomic<bool> bBefehleDurch = false;
    std::atomic<bool> bGemeldet = false;
};

namespace {

// Ends the run at the first dialog the script did not expect; a custom dialog a screenshot step
// waits for is drawn and grabbed instead of answered.
class TSkriptFace : public IUserDialogFace
{
public:
    TSkriptFace(std::shared_ptr<TScriptedDialogFace> pFace, std::shared_ptr<TBenutzerSkript::TDialogFotos> pFotos,
                std::shared_ptr<TBenutzerSkript::TEnde> pEnde)
        : m_pFace(std::move(pFace)), m_pFotos(std::move(pFotos)), m_pEnde(std::move(pEnde))
    {
        LOGFKT("TSkriptFace::TSkriptFace");
    }
    int Show(TUserDialogRequest& request) override
    {
        LOGFKT("TSkriptFace::Show");
        // Pictures come before answers: if a dialog has both a waiting picture and a play step,
        // the picture takes this showing and the play step stays for a later one.
        if (std::optional<TBenutzerSkript::TDialogFotos::TAuftrag> a = FotoAuftrag(request))
        {
            // The dialog counts as cancelled unless the drawing function sets another answer.
            int nAntwort = IDCANCEL;
            if (!a->fnFoto(request, a->sDatei, nAntwort))
            {
                std::cerr << "KavConfig: " << a->sOrt << "screenshot-dialog: " << a->sDatei
                          << " could not be written (dialog \"" << AnsiToUtf8(request.sName) << "\")" << std::endl;
                // _Exit skips destructors and exit handlers, so the message has to be flushed
                // first, which std::endl does. Code 3 is shared by the script's failures in this
                // class, the play steps and Lauf.
                std::_Exit(3);
            }
            m_pEnde->Pruefe();
            return nAntwort;
        }
        try
        {
            const int nAntwort = m_pFace->Show(request);
            m_pEnde->Pruefe();
            return nAntwort;
        }
        catch (const EUnexpectedDialog& e)
        {
            std::cerr << "KavConfig: user script: " << e.what() << std::endl;
            std::_Exit(3);
        }
    }

private:
    std::optional<TBenutzerSkript::TDialogFotos::TAuftrag> FotoAuftrag(const TUserDialogRequest& request)
    {
        LOGFKT("TSkriptFace::FotoAuftrag");
        // Message boxes, file dialogs and progress windows go straight to the scripted answers; a
        // picture can wait for a custom dialog only.
        if (request.eKind != TUserDialogKind::Custom)
            return std::nullopt;
        std::lock_guard lock(m_pFotos->mutex);
        auto& lst = m_pFotos->lstOffen;
        // The first entry with this name wins, so two pictures of the same dialog are taken at its
        // first and second showing, in the order they were queued.
        const auto it = std::find_if(lst.begin(), lst.end(), [&](const auto& a) { return a.sName == request.sName; });
        if (it == lst.end())
            return std::nullopt;
        // The entry is moved out and erased under the lock, and the lock ends with this method.
        // The drawing then runs unlocked, and Pruefe can take the same mutex afterwards.
        auto a = std::move(*it);
        lst.erase(it);
        return a;
    }

    std::shared_ptr<TScriptedDialogFace> m_pFace;
    std::shared_ptr<TBenutzerSkript::TDialogFotos> m_pFotos;
    std::shared_ptr<TBenutzerSkript::TEnde> m_pEnde;
};

// The words of a line: blanks separate them, a word in double quotes may hold blanks. False for a
// quote that is not closed.
bool Woerter(const std::string& sZeile, std::vector<std::string>& lstWoerter)
{
    // A quote opens a quoted word only at the word's start. Example: set "Name A" 5 gives set,
    // Name A and 5, while ab"c d" gives ab"c and d". An empty pair of quotes gives an empty word,
    // and there is no escape for a quote inside quotes. Words are appended, so the caller passes
    // an empty list.
    std::size_t i = 0;
    while (i < sZeile.size())
    {
        if (sZeile[i] == ' ' || sZeile[i] == '\t')
        {
            ++i;
            continue;
        }
        if (sZeile[i] == '"')
        {
            const std::size_t nEnde = sZeile.find('"', i + 1);
            if (nEnde == std::string::npos)
                return false;
            lstWoerter.push_back(sZeile.substr(i + 1, nEnde - i - 1));
            i = nEnde + 1;
            continue;
        }
        std::size_t nEnde = i;
        while (nEnde < sZeile.size() && sZeile[nEnde] != ' ' && sZeile[nEnde] != '\t')
            ++nEnde;
        lstWoerter.push_back(sZeile.substr(i, nEnde - i));
        i = nEnde;
    }
    return true;
}

// Converts to UTF-8 as well, because the result goes into messages for standard error, not back
// into the program.
std::string Zitat(const AnsiString& s) { return "\"" + AnsiToUtf8(s) + "\""; }

// The offset of the first byte that is no UTF-8 text in the line (a NUL byte counts as none), npos
// for a line of UTF-8 text.
std::size_t KeinUtf8Ab(std::string_view s)
{
    // npos is the largest size_t value, so the smaller of the two offsets is npos only if neither
    // search found anything; otherwise the earlier hit wins.
    return std::min(s.find('\0'), Utf8ErrorOffset(s));
}

// Takes an unsigned char so that a byte such as E4 prints as two digits; a negative plain char
// would be widened to FFFFFFE4.
std::string Hex(unsigned char b)
{
    char a[8];
    std::snprintf(a, sizeof a, "%02X", b);
    return a;
}

// A play step that cannot be carried out ends the run naming its line, as an unexpected dialog does.
[[noreturn]] void SpielFehler(const std::string& sOrt, const std::string& sText)
{
    // Ends the process here instead of throwing, since play steps run inside a dialog request,
    // where TSkriptFace::Show handles EUnexpectedDialog alone.
    std::cerr << "KavConfig: " << sOrt << "play: " << sText << std::endl;
    std::_Exit(3);
}

// The global-parameter dialog: each row named gets the mark "transfer" through its combo as the user
// chooses it; the owner's refresh (the message the change posts) runs before the next row.
void SpieleGlobalParameter(TDlgGlobalParameter& Dlg, const std::vector<AnsiString>& lstZeilen, const std::string& sOrt)
{
    for (const AnsiString& sZeile : lstZeilen)
    {
        // The grid, the row and the combo entry are looked up anew for each name, because the
        // messages processed at the end of the previous pass may have rebuilt them.
        TDrawGridSE* pGrid = Dlg.Grid();
        int nRow = -1;
        // Column 0 holds the row's name and column 2 its mark. A row of the right name without a
        // mark cell is passed over and the search goes on. A null grid leaves nRow at -1 and ends
        // in the error below.
        for (int n = 0; pGrid != nullptr && n < pGrid->RowCount() && nRow < 0; ++n)
            if (const TCell* p = pGrid->GetCell(0, n); p != nullptr && p->sText == sZeile && pGrid->GetCell(2, n) != nullptr)
                nRow = n;
        if (nRow < 0)
            SpielFehler(sOrt, "the dialog has no row " + Zitat(sZeile) + " with a mark");
        const auto& lstWerte = pGrid->GetCell(2, nRow)->lstComboWerte;
        const auto it = std::find_if(lstWerte.begin(), lstWerte.end(),
                                     [](const TComboWert& w) { return w.nWert == NobexBasic::egpUebertragen; });
        if (it == lstWerte.end())
            SpielFehler(sOrt, "row " + Zitat(sZeile) + " offers no transfer");
        pGrid->UserSelectCell(2, nRow);
        // The combo expects the position in its list, not the value: if the transfer entry is the
        // third, 2 is passed.
        pGrid->UserSelectComboItem(static_cast<int>(it - lstWerte.begin()));
        pGrid->UserLeaveCell();
        ProcessMessages();
    }
}

// The device selection: each address named is chosen in the list as a click adds it.
void SpieleGeraeteAuswahl(TDlgSelectDevice& Dlg, const std::vector<AnsiString>& lstAdressen, const std::string& sOrt)
{
    for (const AnsiString& sAdresse : lstAdressen)
    {
        // Searched afresh for each address, so no iterator is kept across the click handler, which
        // may change the list.
        const auto it = std::find_if(Dlg.Items.begin(), Dlg.Items.end(),
                                     [&](const TDlgSelectDevice::TEintrag& e) { return e.sCaption == sAdresse; });
        if (it == Dlg.Items.end())
            SpielFehler(sOrt, "the device list has no address " + Zitat(sAdresse));
        it->bSelected = true;
        Dlg.lvProjectDevicesClick();
    }
}

// Plays the dialog of the request, then presses its OK button; the modal result.
int SpieleDialog(TUserDialogRequest& request, const std::vector<AnsiString>& lstItems, const std::string& sOrt)
{
    const AnsiString sName = request.sName;
    // The model's class, not the dialog's name, decides how the items are read: as row names, as
    // device addresses or as buttons of the report. Without items nothing is played and the dialog
    // goes straight to OK.
    if (auto* p = dynamic_cast<TDlgGlobalParameter*>(request.pModel))
        SpieleGlobalParameter(*p, lstItems, sOrt);
    else if (auto* p = dynamic_cast<TDlgSelectDevice*>(request.pModel))
        SpieleGeraeteAuswahl(*p, lstItems, sOrt);
    else if (auto* p = dynamic_cast<TDlgGlobalParameterStatus*>(request.pModel))
    {
        for (const AnsiString& sItem : lstItems)
        {
            if (!(sItem == "save"))
                SpielFehler(sOrt, "the report has no button " + Zitat(sItem));
            p->BtnSaveAsClick();
        }
    }
    else
        SpielFehler(sOrt, "the dialog " + Zitat(sName) + " cannot be played");
    // A result of 0 means that the dialog did not accept OK. The run ends then, as handing 0 back
    // would pass for an answer.
    const int nAntwort = request.pModel->PressOk();
    if (nAntwort == 0)
        SpielFehler(sOrt, "the dialog " + Zitat(sName) + " refused its OK button");
    return nAntwort;
}

// A file name of the script as the program carries it (system text): one that Windows-1252 cannot
// carry is refused, never written under another name.
AnsiString DateiName(const std::string& sOrt, const std::string& sName)
{
    try
    {
        // The conversion happens while the script is read, so a bad file name stops the run before
        // any command has been carried out.
        return SystemPath(sName);
    }
    catch (const EPathNotSystemText& e)
    {
        throw EBenutzerSkript((sOrt + "the file name \"" + sName + "\" holds " + e.sBad +
                               "; the program carries file names in Windows-1252 and cannot write it under that name")
                                  .c_str());
    }
}

} // namespace

// Reads and checks the whole script before anything runs. Steps go two ways: answer, save, play
// and cancel-progress are registered with the scripted face at once, the others wait in m_Befehle
// for Ausfuehren. An answer may therefore stand before or after the action that raises its dialog.
TBenutzerSkript::TBenutzerSkript(const std::string& sDatei)
    : m_sDatei(sDatei), m_pFace(std::make_shared<TScriptedDialogFace>()), m_pDialogFotos(std::make_shared<TDialogFotos>())
{
    LOGFKT("TBenutzerSkript::TBenutzerSkript");
    std::ifstream f(sDatei);
    if (!f)
        throw EBenutzerSkript(("user script " + sDatei + ": cannot be read").c_str());
    std::string sZeile;
    int nLetzteZeile = 0;
    for (int nZeile = 1; std::getline(f, sZeile); ++nZeile)
    {
        // getline takes away the line feed only. A carriage return left over from a Windows line
        // end would stick to the last word, and "hold" would no longer be recognised.
        if (!sZeile.empty() && sZeile.back() == '\r')
            sZeile.pop_back();
        const std::string sOrt = "user script " + sDatei + " line " + std::to_string(nZeile) + ": ";
        // A file of another encoding is named as such, never shown as its raw bytes.
        if (nZeile == 1 && sZeile.size() >= 2 &&
            ((sZeile[0] == '\xFF' && sZeile[1] == '\xFE') || (sZeile[0] == '\xFE' && sZeile[1] == '\xFF')))
            throw EBenutzerSkript((sOrt + "the file is UTF-16 text (it begins with the byte order mark " +
                                   Hex(static_cast<unsigned char>(sZeile[0])) + " " +
                                   Hex(static_cast<unsigned char>(sZeile[1])) + "); a user script is UTF-8 text")
                                      .c_str());
        // Counted in bytes from 1: an offending first byte is reported as column 1. The UTF-16
        // test comes earlier because its mark is no UTF-8 either and would end in this less
        // telling message.
        if (const std::size_t n = KeinUtf8Ab(sZeile); n != std::string_view::npos)
            throw EBenutzerSkript((sOrt + "not UTF-8 text (the byte " + Hex(static_cast<unsigned char>(sZeile[n])) +
                                   " at column " + std::to_string(n + 1) + ")")
                                      .c_str());
        std::vector<std::string> w;
        if (!Woerter(sZeile, w))
            throw EBenutzerSkript((sOrt + "quote not closed: \"" + sZeile + "\"").c_str());
        // Comment lines get here after the encoding and quote checks, so they must pass both. The
        // index is valid even for an empty quoted word: it reads the terminating NUL, and the line
        // ends up as not understood.
        if (w.empty() || w[0][0] == '#')
            continue;
        // Every other line is a step (or refused below).
        nLetzteZeile = nZeile;
        const std::string& sArt = w[0];
        if (sArt == "answer" && w.size() >= 2)
        {
            const int nAntwort = MessageBoxAnswerFromName(w[1].c_str());
            if (nAntwort == 0)
                throw EBenutzerSkript((sOrt + "unknown answer \"" + w[1] + "\"").c_str());
            // The caption is the rest of the line as written (one pair of quotes around it dropped).
            std::string sRest;
            // The search starts behind the step word, so an answer name that also occurs inside
            // that word is not found too early. Taking the rest from the raw line keeps a caption
            // with blanks whole even without quotes, where w would hold it in pieces.
            const std::size_t nName = sZeile.find(w[1], sZeile.find(sArt) + sArt.size());
            if (const std::size_t n = sZeile.find_first_not_of(" \t", nName + w[1].size()); n != std::string::npos)
                sRest = sZeile.substr(n);
            if (sRest.size() >= 2 && sRest.front() == '"' && sRest.back() == '"')
                sRest = sRest.substr(1, sRest.size() - 2);
            m_pFace->Expect(nAntwort, Utf8ToAnsi(sRest));
        }
        else if (sArt == "save" && w.size() == 2)
            m_pFace->ExpectFile(TUserDialogKind::FileSave, DateiName(sOrt, w[1]));
        else if (sArt == "action" && w.size() == 2)
            m_Befehle.push_back({sArt, Utf8ToAnsi(w[1]), AnsiString(), 0, nZeile});
        else if (sArt == "screenshot" && (w.size() == 2 || w.size() == 3))
            m_Befehle.push_back({sArt, DateiName(sOrt, w[1]), w.size() == 3 ? Utf8ToAnsi(w[2]) : AnsiString(), 0, nZeile});
        else if (sArt == "screenshot-dialog" && w.size() == 3)
            m_Befehle.push_back({sArt, Utf8ToAnsi(w[1]), DateiName(sOrt, w[2]), 0, nZeile});
        else if (sArt == "play" && w.size() >= 2)
        {
            TScriptedDialogFace::TAnswer a;
            a.eKind = TUserDialogKind::Custom;
            a.sName = Utf8ToAnsi(w[1]);
            std::vector<AnsiString> lstItems;
            for (std::size_t i = 2; i < w.size(); ++i)
                lstItems.push_back(Utf8ToAnsi(w[i]));
            // Captures by value because the function runs when the dialog appears, long after this
            // loop's variables are gone.
            a.Play = [lstItems, sOrt](TUserDialogRequest& request) {
                if (request.pModel == nullptr)
                    SpielFehler(sOrt, "the dialog " + Zitat(request.sName) + " has no model");
                return SpieleDialog(request, lstItems, sOrt);
            };
            m_pFace->Expect(std::move(a));
        }
        else if (sArt == "cancel-progress" && w.size() == 2)
        {
            TScriptedDialogFace::TAnswer a;
            // The progress window is matched by a part of its text and answered with cancel.
            a.nAnswer = IDCANCEL;
            a.eKind = TUserDialogKind::Progress;
            a.sTextPart = Utf8ToAnsi(w[1]);
            m_pFace->Expect(std::move(a));
        }
        else if (sArt == "hold" && w.size() == 1)
            m_Befehle.push_back({sArt, AnsiString(), AnsiString(), 0, nZeile});
        else if (sArt == "select" && w.size() == 3)
        {
            int nTyp = 0;
            const auto [p, ec] = std::from_chars(w[1].data(), w[1].data() + w[1].size(), nTyp);
            // The whole word must be the number: "12" passes, "12x" stops before the x and is
            // refused, and so are "+12" and a number too large for an int.
            if (ec != std::errc() || p != w[1].data() + w[1].size())
                throw EBenutzerSkript((sOrt + "select needs a type number, found \"" + w[1] + "\"").c_str());
            m_Befehle.push_back({sArt, Utf8ToAnsi(w[2]), AnsiString(), nTyp, nZeile});
        }
        else if (sArt == "set" && w.size() == 3)
            m_Befehle.push_back({sArt, Utf8ToAnsi(w[1]), Utf8ToAnsi(w[2]), 0, nZeile});
        else
            throw EBenutzerSkript((sOrt + "not understood: \"" + sZeile + "\"").c_str());
    }
    m_pEnde = std::make_shared<TEnde>(nLetzteZeile, m_pFace, m_pDialogFotos);
    // A script of answers alone is done once the last is taken.
    m_pEnde->bBefehleDurch = m_Befehle.empty();
}

// Defined here, where TDrawGridSE and TListViewModel are complete types, as the unique_ptr members
// need for deleting them.
TBenutzerSkript::~TBenutzerSkript()
{
    LOGFKT("TBenutzerSkript::~TBenutzerSkript");
}

void TBenutzerSkript::InstalliereDialoge()
{
    LOGFKT("TBenutzerSkript::InstalliereDialoge");
    // Face, pictures and end state are shared, not copied, so steps queued later by Ausfuehren
    // reach the installed face, and the three live on as long as that face does.
    SetUserDialogFace(std::make_shared<TSkriptFace>(m_pFace, m_pDialogFotos, m_pEnde));
}

// Turns a script error into a message and exit code 3, so the caller gets control back only from a
// run without one.
void TBenutzerSkript::Lauf(TDMKav& DM, TDeviceInstanz* pGeraet)
{
    LOGFKT("TBenutzerSkript::Lauf");
    try
    {
        Ausfuehren(DM, pGeraet);
    }
    catch (const EBenutzerSkript& e)
    {
        std::cerr << "KavConfig: " << e.what() << std::endl;
        std::_Exit(3);
    }
}

void TBenutzerSkript::Lauf(TDMKav& DM, TFormMainKav& FormMain)
{
    LOGFKT("TBenutzerSkript::Lauf");
    // Waehle uses m_pFormMain to move the selection in the open windows as well. The previous
    // value is put back afterwards, which keeps a nested run from clearing it for the outer one.
    TFormMainKav* pVorher = std::exchange(m_pFormMain, &FormMain);
    Lauf(DM, FormMain.EditDevInst ? FormMain.EditDevInst : FormMain.AktDevInst);
    m_pFormMain = pVorher;
    // Nobody is left to close the edited device, and the engineering tool would wait for ever: it is
    // discarded as the user's discard does it, and the request is answered 0.
    if (m_bHalt || m_bGeschlossen || m_nNaechster < m_Befehle.size() || FormMain.EditDevInst == nullptr)
        return;
    std::cerr << "KavConfig: user script " << m_sDatei
              << ": ended with the device open (no ABeenden or hold); the device is closed without saving"
              << std::endl;
    // The grid and the selection belong to the device, so they are dropped before the discard, as
    // Ausfuehren does before a close.
    m_nAuswahl = -1;
    m_pGrid.reset();
    m_pListe.reset();
    DM.Aktion("AVerwerfen").Execute();
}

// Can be entered several times for one script: m_nNaechster remembers the place, and each call
// goes on from there until a hold, a close or the end of the commands.
void TBenutzerSkript::Ausfuehren(TDMKav& DM, TDeviceInstanz* pGeraet)
{
    LOGFKT("TBenutzerSkript::Ausfuehren");
    m_bGeschlossen = false;
    while (!m_bHalt && m_nNaechster < m_Befehle.size())
    {
        // The position moves on before the command runs, so a run started from within an action
        // continues with the next command and does not repeat this one.
        const TBefehl b = m_Befehle[m_nNaechster++];
        if (b.sArt == "hold")
        {
            m_bHalt = true;
            std::cerr << "KavConfig: user script: hold" << std::endl;
            // A hold as the last command completes the commands. Pictures still waiting are no
            // error in this case, since the program stays open and their dialogs may yet be shown.
            if (m_nNaechster >= m_Befehle.size())
            {
                m_pEnde->bBefehleDurch = true;
                m_pEnde->Pruefe();
            }
            return;
        }
        if (b.sArt == "select")
        {
            Waehle(b, pGeraet);
            continue;
        }
        if (b.sArt == "set")
        {
            Setze(b, pGeraet);
            continue;
        }
        if (b.sArt == "screenshot")
        {
            if (!fnScreenshot)
                Fehler(b, "screenshot: the program shows no windows");
            // The selection is kept as a handle and resolved at each use, so no pointer to an
            // object deleted in between is left over. Without a device or a selection, null is
            // passed.
            NobexBasic::TDataBasis* pAuswahl = pGeraet && m_nAuswahl >= 0 ? pGeraet->FindHandle(m_nAuswahl) : nullptr;
            if (!fnScreenshot(AnsiToUtf8(b.sName), pAuswahl, AnsiToUtf8(b.sWert)))
                Fehler(b, "screenshot: " + AnsiToUtf8(b.sName) + " could not be written" +
                              (b.sWert.IsEmpty() ? std::string() : " (no open window " + Zitat(b.sWert) + "?)"));
            continue;
        }
        if (b.sArt == "screenshot-dialog")
        {
            if (!fnDialogFoto)
                Fehler(b, "screenshot-dialog: the program shows no windows");
            std::lock_guard lock(m_pDialogFotos->mutex);
            // This only queues the picture; TSkriptFace takes it when the dialog is shown. Unlike
            // an answer, the step must therefore come before the action that opens the dialog.
            m_pDialogFotos->lstOffen.push_back({b.sName, AnsiToUtf8(b.sWert),
                                                "user script " + m_sDatei + " line " + std::to_string(b.nZeile) + ": ",
                                                fnDialogFoto});
            continue;
        }
        TAction* p = DM.FindeAktion(b.sName);
        // An action without a handler counts as missing; running it would do nothing and the
        // script would go on as if it had worked.
        if (!p || !p->fnHandler)
            Fehler(b, "no action " + Zitat(b.sName));
        // A close hides the window and may end the device: the grid's rows go with it.
        if (b.sName == "ABeenden" || b.sName == "AVerwerfen")
        {
            m_nAuswahl = -1;
            m_pGrid.reset();
            m_pListe.reset();
        }
        p->Execute();
        // The rest runs when the window shows again.
        if (b.sName == "ABeenden" || b.sName == "AVerwerfen")
        {
            m_bGeschlossen = true;
            break;
        }
    }
    // A close as the last command ends here as well, because m_nNaechster has already moved past
    // it. Pictures still waiting are checked first, so the script is not reported as done when one
    // was not taken.
    if (!m_bHalt && m_nNaechster >= m_Befehle.size())
    {
        PruefeDialogFotos();
        m_pEnde->bBefehleDurch = true;
        m_pEnde->Pruefe();
    }
}

void TBenutzerSkript::PruefeDialogFotos() const
{
    LOGFKT("TBenutzerSkript::PruefeDialogFotos");
    std::lock_guard lock(m_pDialogFotos->mutex);
    if (m_pDialogFotos->lstOffen.empty())
        return;
    const auto& a = m_pDialogFotos->lstOffen.front();
    // Names the oldest waiting picture with its own script line. Lauf catches the exception and
    // ends the run.
    throw EBenutzerSkript((a.sOrt + "screenshot-dialog: the script ended before the dialog " + Zitat(a.sName) +
                           " was shown")
                              .c_str());
}

void TBenutzerSkript::Waehle(const TBefehl& b, TDeviceInstanz* pGeraet)
{
    LOGFKT("TBenutzerSkript::Waehle");
    if (!pGeraet)
        Fehler(b, "select: no device is being edited");
    NobexBasic::TDataBasis* pGefunden = nullptr;
    int nAnzahl = 0;
    // Goes through the whole list instead of stopping at the first match, because the name must be
    // unique within the type and the error tells how many objects share it.
    for (const auto& [nHandle, pObjekt] : pGeraet->GetPointerList())
        if (pObjekt && pObjekt->GetTyp() == b.nTyp && pObjekt->GetName(false) == b.sName)
        {
            pGefunden = pObjekt.get();
            ++nAnzahl;
        }
    if (nAnzahl == 0)
        Fehler(b, "select: no object of type " + std::to_string(b.nTyp) + " named " + Zitat(b.sName));
    if (nAnzahl > 1)
        Fehler(b, "select: " + std::to_string(nAnzahl) + " objects of type " + std::to_string(b.nTyp) + " are named " +
                      Zitat(b.sName));
    // Fehler throws, so exactly one match is left at this point and pGefunden is set.
    m_nAuswahl = pGefunden->GetHandle();
    if (m_pFormMain != nullptr)
        for (TFormVerw* p : m_pFormMain->ListFormVerw)
            p->SelectNode(pGefunden);
    // Grid and list are made at the first selection and reused for later ones; a close drops them,
    // and the next selection makes them again.
    if (!m_pGrid)
    {
        m_pGrid = std::make_unique<TDrawGridSE>();
        m_pListe = std::make_unique<TListViewModel>();
    }
    FuelleGrid(b, pGeraet);
}

void TBenutzerSkript::FuelleGrid(const TBefehl& b, TDeviceInstanz* pGeraet)
{
    LOGFKT("TBenutzerSkript::FuelleGrid");
    // Looks the object up again by handle, since an action between select and set may have deleted
    // it.
    NobexBasic::TDataBasis* pObjekt = pGeraet ? pGeraet->FindHandle(m_nAuswahl) : nullptr;
    if (!pObjekt)
        Fehler(b, "the selected object is gone");
    // As the project window fills its grid: emptied, then the object's rows.
    m_pGrid->Reset(2);
    pObjekt->BuildInfoWindow(m_pGrid.get(), m_pListe.get(), false, -1, -1);
}

void TBenutzerSkript::Setze(const TBefehl& b, TDeviceInstanz* pGeraet)
{
    LOGFKT("TBenutzerSkript::Setze");
    if (m_nAuswahl < 0 || !m_pGrid)
        Fehler(b, "set: no object is selected");
    // The rows are rebuilt before each set, because an earlier set or action may have changed
    // which rows exist and what they offer.
    FuelleGrid(b, pGeraet);
    TDrawGridSE& Grid = *m_pGrid;
    int nRow = -1;
    // Column 0 holds the row's name, column 1 its value. If several rows share the name, the first
    // one is used.
    for (int n = 0; n < Grid.RowCount() && nRow < 0; ++n)
        if (const TCell* p = Grid.GetCell(0, n); p && p->sText == b.sName)
            nRow = n;
    if (nRow < 0)
        Fehler(b, "set: the selected object has no row " + Zitat(b.sName));
    const TCell* pWert = Grid.GetCell(1, nRow);
    if (!pWert || pWert->bReadOnly)
        Fehler(b, "set: row " + Zitat(b.sName) + " cannot be changed");
    switch (pWert->eTyp)
    {
    case TCell::ctComboBox:
    {
        int nIndex = -1;
        std::string sAngebot;
        for (std::size_t i = 0; i < pWert->lstComboWerte.size(); ++i)
        {
            if (pWert->lstComboWerte[i].sText == b.sWert && nIndex < 0)
                nIndex = static_cast<int>(i);
            // Collects every offered text, separated by commas, so that the error message can list
            // what the script could have chosen.
            sAngebot += (i ? ", " : "") + Zitat(pWert->lstComboWerte[i].sText);
        }
        if (nIndex < 0)
            Fehler(b, "set: row " + Zitat(b.sName) + " offers no " + Zitat(b.sWert) + " (" + sAngebot + ")");
        Grid.UserSelectCell(1, nRow);
        Grid.UserSelectComboItem(nIndex);
        break;
    }
    case TCell::ctEdit:
        Grid.UserSelectCell(1, nRow);
        Grid.UserEditText(b.sWert);
        break;
    case TCell::ctSpinEdit:
    case TCell::ctSpinEditComma:
    {
        const std::string s = b.sWert.str();
        double d = 0;
        // from_chars ignores the locale and expects a decimal point: "2.5" is taken, while "2,5"
        // stops at the comma and is refused. This holds for both spin cell types.
        const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
        if (ec != std::errc() || p != s.data() + s.size())
            Fehler(b, "set: row " + Zitat(b.sName) + " takes a number, not " + Zitat(b.sWert));
        Grid.UserSelectCell(1, nRow);
        Grid.UserSetSpinValue(d);
        break;
    }
    default:
        Fehler(b, "set: row " + Zitat(b.sName) + " is no combo, edit or spin row");
    }
    // Each kind of cell ends its edit the same way, by leaving the cell as a user would; the error
    // paths above throw and do not get here.
    Grid.UserLeaveCell();
}

void TBenutzerSkript::Fehler(const TBefehl& b, const std::string& sText) const
{
    LOGFKT("TBenutzerSkript::Fehler");
    // Throws in every case. Callers rely on that and go on without a return, for instance when
    // they use a pointer they have just checked.
    throw EBenutzerSkript(("user script " + m_sDatei + " line " + std::to_string(b.nZeile) + ": " + sText).c_str());
}

} // namespace KavConfig
