// TPanelDatei: the state file of a simulated panel, written and read from one field description.
//
// Markentext with CR LF line ends (LF is read as well): the sections "<Panel>" and "<Zaehler>"
// with key=value lines, "<Fehler>" with one armed fault per line, then one section per memory
// ("<Koppler>", "<Device0Flash>", "<Device0Eeprom>", "<Device1Flash>", "<Device1Eeprom>") with a
// row "%05X:" and 32 bytes " %02X" for every 32-byte row that is not all 0xFF. Every key and
// section is taken from the same table for writing and reading, so a field cannot be forgotten in
// one direction. A malformed file is refused with an EPanelSim that names the file and the line;
// nothing is changed by the refusal.
#pragma once

#include "RecPanelZustand.h"
#include "TNativePath.h"

#include <array>
#include <string>
#include <vector>

namespace PanelSim
{

class TPanelDatei
{
public:
    // The text of each memory section as last written, so that a call that leaves a memory as it
    // was does not format it again.
    struct RecTextCache
    {
        std::array<std::vector<std::uint8_t>, 5> ab;
        std::array<std::string, 5> sText;
    };

    static std::string Text(const RecPanelZustand& z, RecTextCache* pCache = nullptr);
    // sName names the file in the error texts.
    static RecPanelZustand AusText(const std::string& sText, const std::string& sName);

    // The file that the name sDatei reaches, under which a panel is served, locked and saved: a
    // symbolic link's target (a save renames a new file over the name, which would turn the link
    // into a file of its own and leave the target as it was). A file with more than one name (hard
    // links) is refused with an EPanelSim: its other names would keep the old state.
    static TNativePath Ziel(const TNativePath& sDatei);
    static RecPanelZustand Laden(const TNativePath& sDatei);
    // Writes a temporary file beside sDatei and renames it over sDatei.
    static void Speichern(const TNativePath& sDatei, const RecPanelZustand& z, RecTextCache* pCache = nullptr);

    // "telegram" or a call kind, k, once/always: the text of a fault line and back.
    static std::string FehlerText(const RecFehler& f);
    // false with sFehler for a malformed line.
    static bool FehlerAusText(const std::string& sZeile, RecFehler& f, std::string& sFehler);
};

} // namespace PanelSim
