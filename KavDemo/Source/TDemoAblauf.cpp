/*
 * Plays the demo's scripted run and checks on the way that the simulated panel, the read-out file
 * and the project database hold what the requests should have left there. Lauf settles the folder
 * and hands it to TDemo, whose Ablauf sends the requests in a fixed order: later steps use the
 * files and records of earlier ones. A failed check throws EDemoSchritt, which ends the run with
 * the step's name. Costs come from panel states loaded before and after a request, whose counters
 * are subtracted; Zusammenfassung turns them into the closing report.
 */
#include "TDemoAblauf.h"

#include "TDemoAuslesedatei.h"
#include "TDemoBildAbgleich.h"
#include "TDemoDateien.h"
#include "TDemoRundreise.h"
#include "TDemoImProzess.h"
#include "TDemoKommandozeile.h"
#include "TDemoProgramme.h"
#include "TEts2Datenbank.h"
#include "TPanelDatei.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace KavDemo {

namespace {

std::string Fenster(std::uint64_t n) { return std::to_string(n) + (n == 1 ? " window opened" : " windows opened"); }

class TDemo
{
public:
    // bBehalten: the folder stays after the run (its files are listed at the end).
    TDemo(const RecDemoOptionen& opt, std::ostream& out, bool bBehalten)
        : m_Opt(opt), m_out(out), m_p(RecDemoOrdner{opt.Ordner}, opt.Programme), m_bBehalten(bBehalten)
    {
        m_p.SetBus(opt.sBus);
    }

    // The step hook is called on both sides of the request. If the request throws, neither the
    // second call nor the answer's line follows.
    void Sende(const std::string& sSchritt, const std::vector<std::string>& Anfrage, const std::string& sSkript = "")
    {
        Schritt(sSchritt, false);
        const std::string s = m_p.Sende(sSchritt, Anfrage, {.sSkript = sSkript});
        Schritt(sSchritt, true);
        m_out << sSchritt << ": " << s << std::endl;
    }
    // The hook is optional; without one the call does nothing.
    void Schritt(const std::string& sSchritt, bool bNachher)
    {
        if (m_Opt.fnSchritt)
            m_Opt.fnSchritt(sSchritt, bNachher);
    }

    // Reads the state file anew on each call, so the result is a snapshot that later requests
    // leave alone. The cost figures rest on this.
    PanelSim::RecPanelZustand Panel() const { return PanelSim::TPanelDatei::Laden(m_o.Panel()); }

    // After a download: the panel holds every compiled byte; the images go to images/.
    TDemoBeschreibung Pruefe(const std::string& sSchritt)
    {
        // The lambda turns a reading error into a failure of this step, which Ablauf reports by
        // name, and still lets d be initialised in one go.
        TDemoBeschreibung d = [&] {
            try
            {
                return TDemoBeschreibung::AusDatei(m_o.Beschreibung());
            }
            catch (const std::exception& e)
            {
                throw EDemoSchritt(sSchritt, e.what());
            }
        }();
        // An empty text means that the panel and the description agree.
        const std::string s = d.Abweichung(Panel());
        if (!s.empty())
            throw EDemoSchritt(sSchritt, "the simulated panel does not hold the compiled images: " + s);
        // Written after the check, so images/ receives no blocks from a download that failed it.
        d.SchreibeBilder(m_o.Bilder());
        m_out << sSchritt << ": the simulated panel holds the compiled images (" << d.Bloecke().size() << " blocks)" << std::endl;
        return d;
    }

    // The panel's configuration travels: its export file, then a copy into a second panel device
    // of the project, which must hold as many records as the panel.
    void ExportUndKopie(const std::string& sId)
    {
        const std::string s5 = "step 8 export (1102)";
        Sende(s5, {"export", sId});
        const auto Datei = m_o.Programm() / "Pertano" / "AutoSave" / (sId + ".rbg");
        // Covers a missing file too: Lies then gives an empty text, which counts as 0 records.
        if (Datensaetze(Lies(Datei)) == 0)
            throw EDemoSchritt(s5, "the export file " + Datei.string() + " holds no records");
        const std::string s6 = "step 9 copy (1605)";
        const std::string sZweites = m_p.Ets2(s6, {"add-device", "1.1.6", "--product", "317", "--name", "Panel 2"});
        int nZweites = 0;
        // The new device's number is needed as the copy's target: "device 7" gives 7. An answer of
        // another form ends the step.
        if (std::sscanf(sZweites.c_str(), "device %d", &nZweites) != 1)
            throw EDemoSchritt(s6, "add-device answered \"" + sZweites + "\"");
        // The target comes first, the source second.
        Sende(s6, {"copy", std::to_string(nZweites), sId});
        Ets2::TEts2Datenbank Db(m_o.Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
        std::vector<std::uint8_t> a, b;
        Db.ReadBlob(m_nDevice, a);
        Db.ReadBlob(nZweites, b);
        const std::size_t nPanel = Datensaetze(std::string(a.begin(), a.end()));
        const std::size_t nKopie = Datensaetze(std::string(b.begin(), b.end()));
        // Compares the number of records, not their contents.
        if (nKopie != nPanel)
            throw EDemoSchritt(s6, "the copy holds " + std::to_string(nKopie) + " records, the panel " +
                                       std::to_string(nPanel));
        m_out << "step 9: device " << nZweites << " at 1.1.6 holds the panel's " << nPanel << " records" << std::endl;
    }
    // The record lines of a blob text's records section.
    static std::size_t Datensaetze(const std::string& sText)
    {
        // Needs both tags in this order, else the answer is 0. The opening tag includes its line
        // end.
        const std::size_t nAnfang = sText.find("<DB>\r\n");
        const std::size_t nEnde = sText.find("</DB>");
        if (nAnfang == std::string::npos || nEnde == std::string::npos || nEnde < nAnfang)
            return 0;
        std::size_t n = 0;
        // Starts behind the 6 characters of the opening line, so its own line feed is not counted:
        // "<DB>", two record lines, "</DB>" gives 2.
        for (std::size_t i = nAnfang + 6; i < nEnde; ++i)
            n += sText[i] == '\n';
        return n;
    }
    // A file that cannot be opened gives an empty string, not an exception.
    static std::string Lies(const std::filesystem::path& Datei)
    {
        std::ifstream f(Datei, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    // A fault armed in the simulated panel before a step ("" none).
    void Schaerfe(const std::string& sSchritt, const std::string& sFehler)
    {
        if (sFehler.empty())
            return;
        std::vector<std::string> a = {"panel", "fault", m_o.Panel().string()};
        // Split at blanks, so that each word of the fault becomes an argument of its own.
        std::istringstream ss(sFehler);
        for (std::string w; ss >> w;)
            a.push_back(w);
        m_p.Ets2(sSchritt, a);
        // Shortens the step's name for the message. The search starts at position 5, behind the
        // blank after "step", so "step 4 download (1501, mode 2)" becomes "step 4".
        m_out << sSchritt.substr(0, sSchritt.find(' ', 5)) << ": fault armed in the simulated panel: " << sFehler
              << "\n";
    }

    // The communication read-out into FOLDER/readout: the read-out file named after the panel's
    // address and the communication file beside it; every section of the file holds the panel's
    // memory of its window. Answers what it cost on the line.
    RecDemoKosten Auslesen(const std::string& sId)
    {
        const std::string s = "step 5 read-out (1700, mode 0)";
        // Armed before the first snapshot, so what arming does to the panel file stays out of the
        // read-out's cost.
        Schaerfe(s, m_Opt.sFehlerSchritt5);
        const std::filesystem::path Ordner = m_o.Basis / "readout";
        std::filesystem::create_directories(Ordner);
        const auto Vorher = Panel();
        Sende(s, {"reconstruct", sId, "--mode", "0", "--path", Ordner.string()});
        const auto Nachher = Panel();
        // Both files must exist before the contents are looked at, so a missing file is named as
        // such.
        for (const char* pszDatei : {"1105.x19", "ItRecoCommunicationData.txt"})
            if (!std::filesystem::exists(Ordner / pszDatei))
                throw EDemoSchritt(s, (Ordner / pszDatei).string() + " was not written");
        // Checked against the state after the request, the one the read-out has left.
        const std::string sAbweichung = TDemoAuslesedatei::Abweichung(Ordner / "1105.x19", Nachher);
        if (!sAbweichung.empty())
            throw EDemoSchritt(s, "the read-out file does not hold the panel's memory: " + sAbweichung);
        m_out << "step 5: readout/1105.x19 holds the panel's memory in every section, "
                 "readout/ItRecoCommunicationData.txt written"
              << std::endl;
        return RecDemoKosten::Zwischen(Vorher, Nachher);
    }

    // Reads the device's blob from the database at the time of the call. Ablauf calls it before
    // the read-out to keep the old records, Rekonstruktion once more for the rebuilt ones.
    std::vector<std::uint8_t> Blob() const
    {
        Ets2::TEts2Datenbank Db(m_o.Datenbank(), Ets2::TEts2Datenbank::TEnumOpen::Existing);
        std::vector<std::uint8_t> a;
        Db.ReadBlob(m_nDevice, a);
        return a;
    }

    // The device rebuilt from the read-out file; its records matched against Vorher, those kept
    // before the read-out. Any difference but what the image does not carry yet fails the step.
    // Answers the summary's lines.
    std::string Rekonstruktion(const std::string& sId, const std::vector<std::uint8_t>& Vorher)
    {
        const std::string s = "step 6 reconstruction (1700, mode 2)";
        // Mode 2 is given the read-out file itself, where mode 0 was given the folder.
        Sende(s, {"reconstruct", sId, "--mode", "2", "--path", (m_o.Basis / "readout" / "1105.x19").string()});
        RecAbgleich a;
        try
        {
            // Blob() reads the database after the request, so it gives the rebuilt records. A
            // malformed record line throws and fails this step.
            a = TDatensatzAbgleich::Vergleiche(TDatensatzAbgleich::AusBlob(Vorher), TDatensatzAbgleich::AusBlob(Blob()),
                                               TDemoRundreise::HeuteNichtGetragen());
        }
        catch (const std::exception& e)
        {
            throw EDemoSchritt(s, e.what());
        }
        if (!a.Unterschiede.empty())
        {
            std::string sText = "the rebuilt records differ from the device's (" + std::to_string(a.Unterschiede.size()) +
                                " differences):";
            // Lists ten differences at most; the number in the heading is the full one.
            for (std::size_t i = 0; i < a.Unterschiede.size() && i < 10; ++i)
                sText += "\n  " + a.Unterschiede[i];
            throw EDemoSchritt(s, sText);
        }
        m_out << "step 6: the rebuilt records match the device's but for what the image does not carry yet" << std::endl;
        std::string sZeilen = "reconstruction: " + std::to_string(a.nGepaart) + " of " + std::to_string(a.nOriginal) +
                              " records matched\n";
        // The end of the key chooses the wording: "6342 *" prints as "not rebuilt: 6342", "6391 +"
        // as "rebuilt without an original: 6391", and "6342 Param5" as "not carried: 6342 Param5".
        for (const auto& [sFeld, n] : a.NichtGetragen)
        {
            const std::string sAnzahl = " (" + std::to_string(n) + (n == 1 ? " record)\n" : " records)\n");
            if (sFeld.size() > 2 && sFeld.compare(sFeld.size() - 2, 2, " *") == 0)
                sZeilen += "  not rebuilt: " + sFeld.substr(0, sFeld.size() - 2) + sAnzahl;
            else if (sFeld.size() > 2 && sFeld.compare(sFeld.size() - 2, 2, " +") == 0)
                sZeilen += "  rebuilt without an original: " + sFeld.substr(0, sFeld.size() - 2) + sAnzahl;
            else
                sZeilen += "  not carried: " + sFeld + sAnzahl;
        }
        return sZeilen;
    }

    // The rebuilt device downloaded: the panel holds the new compile's images, and its blocks are
    // step 4's (Frueher) byte for byte but for what the import placed anew (TDemoBildAbgleich).
    // Answers the summary's line of the blocks.
    std::string NeuerDownload(const std::string& sId, const TDemoBeschreibung& Frueher)
    {
        const std::string s = "step 7 download (1501, mode 2)";
        // A compile that succeeds writes the description anew: the check reads this compile's.
        std::error_code ec;
        // The error code keeps a removal that fails from throwing.
        std::filesystem::remove(m_o.Beschreibung(), ec);
        Sende(s, {"download", sId, "--mode", "2"});
        const TDemoBeschreibung d = Pruefe(s);
        // Frueher was kept in memory since step 4, because the file it came from has been replaced
        // by now.
        const RecBildAbgleich b = TDemoBildAbgleich::Vergleiche(Frueher, d);
        if (!b.sAbweichung.empty())
            throw EDemoSchritt(s, "the rebuilt device's blocks differ from step 4's: " + b.sAbweichung);
        std::string sNeu;
        // Differing blocks that the comparison tolerates do not fail the step, but both texts must
        // name them.
        if (!b.AndereBloecke.empty())
            sNeu = " but the memory the import re-packed (" + std::string(TDemoBildAbgleich::pszUserSoftware) + ": " +
                   std::to_string(b.nRamPositionen) + " value addresses moved, " +
                   std::to_string(b.nVerbindungenVerschoben) + " connections in the rebuilt records' order)";
        m_out << "step 7: the rebuilt device's blocks equal step 4's byte for byte" << sNeu << std::endl;
        return "rebuilt device's blocks: all " + std::to_string(d.Bloecke().size()) +
               " equal to step 4's byte for byte" + sNeu + "\n";
    }

    // Returns 0 after a complete run and 1 after a failure. The snapshots p0 to p5 are taken
    // directly around the three downloads, so that each difference holds one request and not its
    // neighbours.
    int Ablauf(std::ostream& err)
    {
        try
        {
            // Comes first: Blob and ExportUndKopie read the device number from m_nDevice.
            m_nDevice = m_p.Einrichten(m_out);
            Schritt("setup", true);
            const std::string sId = std::to_string(m_nDevice);
            Sende("step 1 create (1100)", {"create", sId});
            // Taken after the create request, so the full download's cost starts here.
            const auto p0 = Panel();
            Sende("step 2 download (1501, mode 2)", {"download", sId, "--mode", "2"});
            // Loaded before the check, and also the source of the firmware number compared below.
            const auto p1 = Panel();
            const TDemoBeschreibung d1 = Pruefe("step 2 download (1501, mode 2)");
            if (p1.wFirmwareId != TDemoDateien::wFirmware)
                throw EDemoSchritt("step 2 download (1501, mode 2)",
                                   "the panel runs firmware " + std::to_string(p1.wFirmwareId) + ", not " +
                                       std::to_string(TDemoDateien::wFirmware));
            Sende("step 3 edit (1201)", {"edit", sId}, TDemoAblauf::EditSkript());
            // Arming comes before p2, so it does not count towards the difference download.
            Schaerfe("step 4 download (1501, mode 2)", m_Opt.sFehlerSchritt4);
            const auto p2 = Panel();
            Sende("step 4 download (1501, mode 2)", {"download", sId, "--mode", "2"});
            const auto p3 = Panel();
            const TDemoBeschreibung d2 = Pruefe("step 4 download (1501, mode 2)");
            // The records as step 4 left them. They must be read before step 6, which rebuilds the
            // same device.
            const std::vector<std::uint8_t> Vorher = Blob();
            const RecDemoKosten Auslesung = Auslesen(sId);
            const std::string sRekonstruktion = Rekonstruktion(sId, Vorher);
            // Starts the count for step 7 behind the reconstruction.
            const auto p4 = Panel();
            const std::string sBloecke = NeuerDownload(sId, d2);
            const auto p5 = Panel();
            ExportUndKopie(sId);
            RecDemoKosten Firmware;
            // The call also fills Firmware, and what it puts there is taken out of Voll.
            const RecDemoKosten Voll = RecDemoKosten::Zwischen(p0, p1, &Firmware);
            // Each request's read-out again on a copy of the panel as the request found it.
            RecDemoKosten AuslesenVoll, AuslesenDifferenz, AuslesenNeu, PruefungenDifferenz;
            try
            {
                // Has a catch of its own, so that a failure here is reported under the summary and
                // not as one of the setup.
                TDemoImProzess Kopie;
                AuslesenVoll = Kopie.AuslesenAuf(p0);
                AuslesenDifferenz = Kopie.AuslesenAuf(p2, nullptr, &PruefungenDifferenz, &p3);
                AuslesenNeu = Kopie.AuslesenAuf(p4);
            }
            catch (const std::exception& e)
            {
                throw EDemoSchritt("summary (read-out on a copy of the panel)", e.what());
            }
            m_out << "\n"
                  << TDemoAblauf::Zusammenfassung(d1, d2, Firmware, Voll, RecDemoKosten::Zwischen(p2, p3),
                                                  p1.wFirmwareId, AuslesenVoll, AuslesenDifferenz, &Auslesung,
                                                  &PruefungenDifferenz)
                  << sRekonstruktion;
            const RecDemoKosten Neu = RecDemoKosten::Zwischen(p4, p5);
            m_out << TDemoAblauf::Kostenzeile("rebuilt device's download", Neu) << ", " << Fenster(Neu.nFenster) << "\n"
                  << TDemoAblauf::Kostenzeile("  its read-out", AuslesenNeu) << "\n"
                  << sBloecke;
            m_p.Ets2("blob", {"blob", sId, "--out", (m_o.Basis / "device.blob").string()});
            // The list of files is printed only if the folder outlives the run.
            if (m_bBehalten)
                m_out << "\nFOLDER " << m_o.Basis.string() << ": ets2.db, ets2/ (compiler log, download description, "
                         "last images, Zielsystem.log), images/, readout/ (1105.x19, ItRecoCommunicationData.txt), "
                         "panel.txt, device.blob, program/\n";
            return 0;
        }
        catch (const EDemoSchritt& e)
        {
            // This handler stands before the general one, so the step's name reaches the message.
            err << "kav demo: failed at " << e.sSchritt << ": " << e.what() << "\n";
            err << "kav demo: the programs' messages are in " << Log().string() << "\n";
            return 1;
        }
        catch (const std::exception& e)
        {
            err << "kav demo: failed at setup: " << e.what() << "\n";
            return 1;
        }
    }

private:
    std::filesystem::path Log() const { return m_p.Log(); }

    RecDemoOptionen m_Opt;
    std::ostream& m_out;
    TDemoProgramme m_p;
    // Initialised from m_p and therefore declared after it: members are initialised in the order
    // of their declaration.
    const RecDemoOrdner& m_o = m_p.Ordner();
    bool m_bBehalten = false;
    // 0 until Einrichten has answered in Ablauf.
    int m_nDevice = 0;
};

// A divisor of 0 gives 0, so two compiles without a changed page print a ratio of 0.00 instead of
// dividing by zero.
double Quote(std::uint64_t a, std::uint64_t b) { return b == 0 ? 0.0 : static_cast<double>(a) / static_cast<double>(b); }

} // namespace

// Subtracts the counters of the earlier state from those of the later one, so the order of the
// arguments matters.
RecDemoKosten RecDemoKosten::Zwischen(const PanelSim::RecPanelZustand& Vorher, const PanelSim::RecPanelZustand& Nachher,
                                      RecDemoKosten* pFirmware)
{
    const PanelSim::RecPanelZaehler &a = Vorher.zaehler, &b = Nachher.zaehler;
    // The firmware's share is worked out first and taken off below: 1000 telegrams in all with 600
    // for firmware leave 400.
    RecDemoKosten f{b.nFirmwareTelegramme - a.nFirmwareTelegramme, b.nFirmwareOktette - a.nFirmwareOktette,
                    b.nFirmwareBitzeiten - a.nFirmwareBitzeiten, 0};
    // The firmware's share is handed out only on request; it is left out of the result either way.
    if (pFirmware)
        *pFirmware = f;
    return {b.nTelegramme - a.nTelegramme - f.nTelegramme, b.nOktette - a.nOktette - f.nOktette,
            b.nBitzeiten - a.nBitzeiten - f.nBitzeiten, b.Aufrufe("E") - a.Aufrufe("E")};
}

std::string TDemoAblauf::EditSkript()
{
    // The first literal is made a std::string because two literals cannot be joined with +. Each
    // script line ends in CR LF.
    return std::string("# step 3 of the demo: the display's contrast changed, the window closed\r\n") + "select " +
           pszDisplayTyp + " \"Display\"\r\nset \"Kontrast\" \"" + pszKontrastNeu + "\"\r\naction ABeenden\r\n";
}

std::string TDemoAblauf::Tausender(std::uint64_t n)
{
    std::string s = std::to_string(n);
    // Inserts from the right, so earlier positions stay valid: 1234567 becomes 1234,567 at
    // position 4 and 1,234,567 at position 1. With three digits i starts at 0 and nothing is
    // inserted. The index is signed because it runs below zero.
    for (int i = static_cast<int>(s.size()) - 3; i > 0; i -= 3)
        s.insert(static_cast<std::size_t>(i), ",");
    return s;
}

// Takes microseconds: 2340000 gives "2.3 s".
std::string TDemoAblauf::Sekunden(std::uint64_t nUs)
{
    char sz[32];
    std::snprintf(sz, sizeof sz, "%.1f s", static_cast<double>(nUs) / 1e6);
    return sz;
}

// Ends without a line break, since some callers append the number of windows.
std::string TDemoAblauf::Kostenzeile(const std::string& sName, const RecDemoKosten& k)
{
    return sName + ": " + Tausender(k.nTelegramme) + " telegrams, " + Sekunden(k.BuszeitUs()) + " bus time, " +
           Tausender(k.nOktette) + " bytes";
}

// Builds the report as text and measures nothing itself. The two pointers may be null: without
// pAuslesung the read-out line is left out, without pPruefungen the checks' line and their
// deduction.
std::string TDemoAblauf::Zusammenfassung(const TDemoBeschreibung& Erste, const TDemoBeschreibung& Zweite,
                                         const RecDemoKosten& Firmware, const RecDemoKosten& Voll,
                                         const RecDemoKosten& Differenz, std::uint16_t wFirmware,
                                         const RecDemoKosten& AuslesenVoll, const RecDemoKosten& AuslesenDifferenz,
                                         const RecDemoKosten* pAuslesung, const RecDemoKosten* pPruefungen)
{
    std::ostringstream s;
    // One buffer for all formatted lines; each text is copied into s before the next one
    // overwrites it.
    char sz[256];
    s << "blocks compiled (from the download description):\n";
    for (const auto& b : Zweite.Bloecke())
    {
        // The start is shown with at least five hexadecimal digits, so 4096 reads 0x01000.
        std::snprintf(sz, sizeof sz, "  %-24s start 0x%05X  %s bytes\n", b.sName.c_str(), unsigned(b.dwStart),
                      Tausender(b.nBytes).c_str());
        s << sz;
    }
    auto Zeile = [&](const std::string& sName, const RecDemoKosten& k) { s << Kostenzeile(sName, k); };
    // The erased panel's firmware comes with the first download's read-out; its windows are
    // counted apart and left out of the full download's figures.
    Zeile("firmware " + std::to_string(wFirmware) + " (first download, apart)", Firmware);
    s << "\n";
    Zeile("full download", Voll);
    s << ", " << Fenster(Voll.nFenster) << "\n";
    Zeile("  its read-out", AuslesenVoll);
    s << "\n";
    Zeile("difference download", Differenz);
    s << ", " << Fenster(Differenz.nFenster) << "\n";
    Zeile("  its read-out", AuslesenDifferenz);
    s << "\n";
    if (pPruefungen)
    {
        // Required after the read-out's disconnect: the download's first bootloader operation waits
        // for the coupler again, and its connect checks mask version and manufacturer again. Required
        // too: the download's watchdog retriggers and device and memory selections (one of each
        // before every segment, also one with nothing to send).
        Zeile("  its required checks (after reconnecting: coupler wait, mask version, manufacturer; "
              "watchdog retriggers, device and memory selections)",
              *pPruefungen);
        s << "\n";
    }
    // Worked out from the two descriptions alone, not from the panel's counters, which makes it a
    // yardstick for the measured download.
    const TDemoBeschreibung::RecBoden b = Zweite.Boden(Erste);
    s << "floor: " << b.nSeiten << " changed pages (" << Tausender(b.nGeaendert) << " bytes changed), "
      << Tausender(b.nTelegramme) << " telegrams, " << Sekunden(b.BuszeitUs()) << " bus time, "
      << Tausender(b.nOktette) << " bytes\n";
    // Ratios of bus time; each goal stands beside the one figure it applies to.
    std::snprintf(sz, sizeof sz, "difference/full %.3f (goal: at most 0.03)\n",
                  Quote(Differenz.BuszeitUs(), Voll.BuszeitUs()));
    s << sz;
    std::snprintf(sz, sizeof sz, "difference/floor %.2f (its read-out and checks included: no goal)\n",
                  Quote(Differenz.BuszeitUs(), b.BuszeitUs()));
    s << sz;
    // Held at 0, because the unsigned difference would wrap to a huge number. The read-out was
    // measured in a separate run, so it need not be the smaller figure.
    std::uint64_t nOhneAuslesen =
        Differenz.BuszeitUs() > AuslesenDifferenz.BuszeitUs() ? Differenz.BuszeitUs() - AuslesenDifferenz.BuszeitUs() : 0;
    if (pPruefungen)
    {
        // The checks are taken off in the same way. A download of 10 s with 4 s of read-out and 1
        // s of checks leaves 5 s, which against a floor of 4 s prints 1.25.
        nOhneAuslesen = nOhneAuslesen > pPruefungen->BuszeitUs() ? nOhneAuslesen - pPruefungen->BuszeitUs() : 0;
        std::snprintf(sz, sizeof sz,
                      "difference without read-out and required checks/floor %.2f (goal: at most 1.25)\n",
                      Quote(nOhneAuslesen, b.BuszeitUs()));
    }
    else
        std::snprintf(sz, sizeof sz, "difference without read-out/floor %.2f\n", Quote(nOhneAuslesen, b.BuszeitUs()));
    s << sz;
    if (pAuslesung)
    {
        Zeile("read-out", *pAuslesung);
        s << "\n";
    }
    return s.str();
}

// Answers 2 for a folder that cannot be used as named, 1 when making the folder or the run fails,
// and 0 on success.
int TDemoAblauf::Lauf(const RecDemoOptionen& Optionen, std::ostream& out, std::ostream& err)
{
    // A copy, because the folder's name is filled in or made absolute below.
    RecDemoOptionen opt = Optionen;
    const bool bTemporaer = opt.Ordner.empty();
    if (bTemporaer)
    {
        std::string sVorlage = (std::filesystem::temp_directory_path() / "kav-demo-XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs the string's writable buffer, and
        // sVorlage holds the real name afterwards.
        if (!::mkdtemp(sVorlage.data()))
        {
            err << "kav demo: cannot make a temporary folder: " << std::strerror(errno) << "\n";
            return 1;
        }
        opt.Ordner = sVorlage;
    }
    else
    {
        std::error_code ec;
        // A name the programs cannot carry is refused before anything is made or written there (it
        // would be made here and then missed, or met under another name, by the programs).
        if (const std::string sBad = TDemoKommandozeile::NichtTragbar(std::filesystem::absolute(opt.Ordner, ec));
            !sBad.empty())
        {
            err << "kav demo: the folder " << opt.Ordner.string() << " holds " << sBad
                << TDemoKommandozeile::pszNichtTragbar << "\n";
            return 2;
        }
        // A link that leads nowhere: the folder cannot be made at its name.
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(opt.Ordner, ec)) &&
            !std::filesystem::exists(opt.Ordner, ec))
        {
            err << "kav demo: " << opt.Ordner.string() << " is a link to "
                << std::filesystem::read_symlink(opt.Ordner, ec).string()
                << ", which does not exist; name a new or empty folder\n";
            return 2;
        }
        // exists follows links and would take a broken one for a free name, which is why links
        // were looked at before.
        if (std::filesystem::exists(opt.Ordner) && !std::filesystem::is_directory(opt.Ordner))
        {
            err << "kav demo: " << opt.Ordner.string() << " is a file, not a folder; name a new or empty folder\n";
            return 2;
        }
        // An existing empty folder is accepted. If its contents cannot be read, is_empty answers
        // false and the folder is refused as well.
        if (std::filesystem::exists(opt.Ordner) && !std::filesystem::is_empty(opt.Ordner, ec))
        {
            err << "kav demo: the folder " << opt.Ordner.string() << " is not empty; name a new or empty one\n";
            return 2;
        }
        // Makes missing parent folders too. A folder that already exists is no error, so ec
        // decides and not the return value.
        std::filesystem::create_directories(opt.Ordner, ec);
        if (ec)
        {
            err << "kav demo: cannot make " << opt.Ordner.string() << ": " << ec.message() << "\n";
            return 1;
        }
        // Made absolute so that later use does not depend on the working directory.
        opt.Ordner = std::filesystem::absolute(opt.Ordner);
    }
    TDemo Demo(opt, out, !bTemporaer);
    const int n = Demo.Ablauf(err);
    // A temporary folder goes only after success; after a failure it stays, with the log that the
    // error message names.
    if (bTemporaer && n == 0)
    {
        std::error_code ec;
        // The error code keeps a failed removal from throwing, so the run's result stands.
        std::filesystem::remove_all(opt.Ordner, ec);
        out << "(the temporary folder was removed; --dir FOLDER keeps one)\n";
    }
    else if (bTemporaer)
        err << "kav demo: the folder " << opt.Ordner.string() << " is kept for a look\n";
    return n;
}

} // namespace KavDemo
