/*
 * Rebuilds the panel's display records from its memory areas: flag bits and object words come from
 * the module's general area, times and texts from the flash, the password from the EEPROM.
 * RecoParameter creates a main record with a chain of five side records, lets two group methods
 * fill them and then runs the parts for display levels 0 and 1 below the main record. Values that
 * cannot be read mostly end the run with false, while a value that is read but not allowed is
 * replaced by a default.
 */
#include "TRecoKavDisplay.h"

#include "TDatenStruktur.h"
#include "TDisplay.h"
#include "TMemoryStream.h"
#include "TRecoDataManagament.h"
#include "TRecoErrors.h"
#include "TRecoKavDisplayEbene0.h"
#include "TRecoKavDisplayEbene1.h"
#include "TUlvoDatenbank.h"

namespace NobexKavReco {

namespace {

// A polarity field is 1 when its bit is 0. The compiler writes every polarity bit of the module's
// flag bytes 6 and 7 whether or not its function is in use, so each is read always: a hidden setting
// comes back as it was.
int Polaritaet(std::uint8_t bBit) { return bBit ? 0 : 1; }

constexpr std::uint32_t dwDisplayZeile = 0x11179;
constexpr std::uint32_t dwDatenpunkte = 0x113A9;
constexpr std::uint32_t nDatenpunktGroesse = 26;

} // namespace

TRecoKavDisplay::TRecoKavDisplay(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pFlash, TUlvoDatenbank* pDb,
                                 const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                                 TRecoDataManagament* pAllgemein, TRecoDataManagament* pEeprom,
                                 TMemoryStream* pBildDaten, int nParent, int nByteOrderAsStored, void* hHost)
    : TRecoKavTeil(pUserSoftware, pFlash, pDb, sGruppe, pFehler, pObjekte), m_pAllgemein(pAllgemein),
      m_pEeprom(pEeprom), m_pBildDaten(pBildDaten), m_nParent(nParent), m_nByteOrderAsStored(nByteOrderAsStored),
      m_hHost(hHost)
{
}

TRecoKavDisplay::~TRecoKavDisplay() = default;

// Ties the object to the main record through m_nHandle, so RecoParameter must have created that
// record first.
bool TRecoKavDisplay::RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9, int nPosBasis,
                                 std::uint16_t wObjekt)
{
    return TRecoKavTeil::RecoObjekt(m_nHandle, sName, sFunktion, nP9, nPosBasis, wObjekt);
}

bool TRecoKavDisplay::RecoParameter()
{
    // m_pBereich is the flash area given to the constructor. m_pBildDaten is not tested here
    // because this class only hands it on to display level 0.
    if (!m_pDb || !m_pObjekte || !m_pAllgemein || !m_pEeprom || !m_pBereich)
        return false;
    TDatenStruktur* pD = NeuerSatz(6332, m_nParent);
    if (!pD)
        return false;
    pD->Name = m_sGruppe;
    pD->Param1 = 1;
    // Must be set before the group methods run, since RecoObjekt passes it on with each object.
    m_nHandle = pD->Handle;
    TDatenStruktur* aS[5] = {};
    TDatenStruktur* pVor = pD;
    for (TDatenStruktur*& p : aS)
    {
        // Each side record is created behind the one before it, starting from the main record, so
        // the five keep a fixed order. aS[0] to aS[4] are pS1 to pS5 in the group methods.
        if (!(p = Folgesatz(pD, pVor)))
            return false;
        pVor = p;
    }
    // The chain stops at the first part that fails. The LCD group and the general group both write
    // to aS[0], in different fields, and the display levels come last with the main record as
    // their parent.
    return RecoParameterGruppeLcd(pD, aS[0]) && RecoParameterGruppeAllgemein(pD, aS[0], aS[1], aS[2], aS[3], aS[4]) &&
           RecoParameterDisplayEbene0(pD->Handle) && RecoParameterDisplayEbene1(pD->Handle);
}

bool TRecoKavDisplay::RecoParameterGruppeLcd(TDatenStruktur* pD, TDatenStruktur* pS1)
{
    // The general area a is read by offsets from its start, the flash f by absolute addresses, so
    // 20 and 0x100DB count from different points.
    TRecoDataManagament& a = *m_pAllgemein;
    TRecoDataManagament& f = *m_pBereich;
    std::uint8_t b = 0, bStandby = 0, bByte6 = 0;
    std::uint16_t w = 0;
    // Rebuilds the object whose word stands at offset nWort. An unmet condition or a word equal to
    // wKeinObjekt counts as success without an object. False means that the word could not be read
    // or the object could not be rebuilt.
    auto objekt = [&](std::uint32_t nWort, const char* sName, const AnsiString& sFunktion, int nP9, int nPos,
                      bool bBedingung) -> bool {
        std::uint16_t wObj = 0;
        if (!a.GetWord(nWort, wObj))
            return false;
        return !bBedingung || wObj == wKeinObjekt || RecoObjekt(Ansi(sName), sFunktion, nP9, nPos, wObj);
    };
    auto bit = [&](std::uint32_t nOffset, std::uint8_t nBit, std::uint8_t& bWert) {
        return a.GetBits(nOffset, nBit, 1, bWert);
    };

    // Standby.
    if (!f.GetByteFromAddr(0x100DB, bStandby))
        return false;
    // Translates the stored minutes into the position of the choice: 10 gives 2. The stored 0 is
    // listed with the position of 30 minutes, so switched-off standby is a known value, and Param4
    // below records that it is off.
    pD->Param6 = Abbilden(bStandby, {{2, 0}, {5, 1}, {10, 2}, {30, 3}, {60, 4}, {0, 3}}, 3, "Zeit ohne Bedienung",
                          "30 min");
    if (!a.GetWord(20, w))
        return false;
    // 0 means no standby, 1 standby without a release object and 2 standby with one. With a time
    // of 0 the object word plays no part, and the call below creates no object either.
    pD->Param4 = bStandby == 0 ? 0 : (w == wKeinObjekt ? 1 : 2);
    if (!objekt(20, "Freigabe Standby-Modus", "Schalten, EIS 1", 41, -9000, bStandby != 0))
        return false;
    if (!bit(6, 7, b))
        return false;
    pD->Param5 = Polaritaet(b);

    // Backlight.
    if (!a.GetBits(9, 2, 2, b))
        return false;
    // Two bits give a mode from 0 to 3. Mode 2 brings a duration and an optional release object,
    // mode 3 a switching object of its own, and mode 0 skips the brightness settings further down.
    pD->Param7 = b;
    // Position 1 is the choice of 3 minutes. It stays for the modes in which no duration is read.
    pD->Param8 = 1;
    if (pD->Param7 == 2)
    {
        if (!f.GetByteFromAddr(0x10C21, b))
            return false;
        pD->Param8 = Abbilden(b, {{1, 0}, {3, 1}, {5, 2}, {10, 3}, {30, 4}, {60, 5}}, 1,
                              "Dauer Hintergrundbeleuchtung", "3 min");
        if (!a.GetWord(22, w))
            return false;
        pD->Bool4 = w != wKeinObjekt;
        if (!objekt(22, "Freigabe Hintergrundbeleuchtung", "Schalten, EIS 1", 45, -8500, true))
            return false;
    }
    if (!bit(6, 6, b))
        return false;
    pD->Param9 = Polaritaet(b);
    if (!bit(6, 5, b))
        return false;
    pD->Param10 = Polaritaet(b);
    if (pD->Param7 == 3 && !objekt(24, "Hintergrundbeleuchtung", "Schalten, EIS 1", 43, -8000, true))
        return false;

    // Brightness.
    pD->Param11 = 0;
    // With mode 0 these two values stay as set here, because neither the brightness byte nor its
    // object word is read.
    pD->Bool5 = true;
    if (pD->Param7 != 0)
    {
        if (!f.GetByteFromAddr(0x10C22, b))
            return false;
        pD->Param11 = Abbilden(b, {{0x80, 0}, {0xA0, 1}}, 0, "Beleuchtungsstärken-Vorgabe", "Normal");
        if (!a.GetWord(26, w))
            return false;
        pD->Bool5 = w != wKeinObjekt;
        if (pD->Bool5)
        {
            if (!bit(6, 4, b))
                return false;
            // The bit selects the kind of brightness object: 1 makes it a value object and sets
            // Param14 to 127, 0 makes it a switching object and leaves Param14 untouched.
            pD->Param12 = b;
            if (pD->Param12 != 0)
                pD->Param14 = 127;
            if (!RecoObjekt("LCD-Beleuchtungsstärke"_ansi, pD->Param12 == 1 ? "Wert, EIS 6" : "Schalten, EIS 1", 44,
                            -7500, w))
                return false;
        }
    }

    if (!bit(6, 3, b))
        return false;
    pD->Param13 = Polaritaet(b);

    // Contrast; its object has no condition, but a word 0xFFFF still means none.
    if (!f.GetByteFromAddr(0x100D9, b))
        return false;
    pD->Param15 = Abbilden(b, {{20, 0}, {40, 1}, {60, 2}}, 1, "Kontrast", "Mittel");
    if (!objekt(28, "LCD-Kontrast", "Wert, EIS 6", 42, -7000, true))
        return false;

    // Display symbols: presence of the object and the polarity of its bit.
    if (!a.GetByte(6, bByte6))
        return false;
    // One row describes one symbol: the offset of its object word, the two record fields to fill,
    // the byte and bit of its polarity, and the data of its object. The fields are pointers to
    // members, so a single loop can write to different fields of the same record.
    struct RecSymbol
    {
        std::uint32_t nWort;
        bool TDatenStruktur::*pVorhanden;
        int TDatenStruktur::*pPolaritaet;
        std::uint32_t nByte;
        std::uint8_t nBit;
        const char* sName;
        int nP9, nPos;
    };
    static const RecSymbol aSymbole[] = {
        {30, &TDatenStruktur::Bool6, &TDatenStruktur::Param16, 6, 2, "Symbol 'Haus'", 46, -6500},
        {32, &TDatenStruktur::Bool7, &TDatenStruktur::Param17, 6, 1, "Symbol 'Innen-Temperatur'", 47, -6000},
        {34, &TDatenStruktur::Bool8, &TDatenStruktur::Param18, 6, 0, "Symbol 'Außen-Temperatur'", 48, -5500},
        {36, &TDatenStruktur::Bool9, &TDatenStruktur::Param19, 7, 7, "Symbol 'Lüfter'", 50, -5000},
    };
    for (const RecSymbol& s : aSymbole)
    {
        if (!a.GetWord(s.nWort, w))
            return false;
        // The presence flag and the polarity are stored for each symbol, and only the object
        // depends on the word. For 'Haus', a word 0xFFFF at offset 30 gives Bool6 false, while
        // Param16 is still filled from bit 2 of byte 6.
        pD->*s.pVorhanden = w != wKeinObjekt;
        if (!bit(s.nByte, s.nBit, b))
            return false;
        pD->*s.pPolaritaet = Polaritaet(b);
        if (w != wKeinObjekt && !RecoObjekt(Ansi(s.sName), "Schalten, EIS 1", s.nP9, s.nPos, w))
            return false;
    }
    if (!a.GetWord(38, w))
        return false;
    pD->Bool10 = w != wKeinObjekt;
    if (!objekt(38, "Wert 'Lüfter'", "Wert, EIS 6", 49, -4500, true))
        return false;

    // Controller symbols (side record 1).
    std::uint16_t wRegler = 0;
    // Word 48 decides about the whole group: if it names no object, words 50 to 58 are not read.
    if (!a.GetWord(48, wRegler))
        return false;
    pS1->Param12 = wRegler != wKeinObjekt;
    if (!a.GetBits(9, 7, 1, b))
        return false;
    pS1->Param13 = b;
    if (wRegler != wKeinObjekt)
    {
        // Word 48 has two meanings, and bit 7 of byte 9 chooses between them. With 1 it is the
        // comfort symbol, followed by three more operating modes at 50, 52 and 54. With 0 it is
        // one general status object and those three words are skipped.
        if (pS1->Param13 == 1)
        {
            if (!objekt(48, "Symbol Komfortbetrieb", "Schalten, EIS1", 57, -4960, true) ||
                !objekt(50, "Symbol Standby-Betrieb", "Schalten, EIS1", 58, -4950, true) ||
                !objekt(52, "Symbol Nachtbetrieb", "Schalten, EIS1", 59, -4940, true) ||
                !objekt(54, "Symbol Frost-/Hitzeschutz", "Schalten, EIS1", 60, -4930, true))
                return false;
        }
        else if (!objekt(48, "Symbole Regler allgemein", "Statusmeldung allgemein", 61, -4970, true))
            return false;
        // Heating and cooling symbols exist in both variants. Each is left out on its own if its
        // word names no object.
        if (!objekt(56, "Symbol Heizen", "Schalten, EIS1", 55, -4990, true) ||
            !objekt(58, "Symbol Kühlen", "Schalten, EIS1", 56, -4989, true))
            return false;
    }
    return true;
}

bool TRecoKavDisplay::RecoParameterGruppeAllgemein(TDatenStruktur*, TDatenStruktur* pS1, TDatenStruktur* pS2,
                                                   TDatenStruktur* pS3, TDatenStruktur* pS4, TDatenStruktur* pS5)
{
    TRecoDataManagament& a = *m_pAllgemein;
    TRecoDataManagament& f = *m_pBereich;
    std::uint8_t b = 0;
    std::uint16_t w = 0;

    if (!f.GetByteFromAddr(0x100DA, b))
        return false;
    // Minutes become the position of the choice: 5 gives 2, which is also the default for a value
    // that is not listed.
    pS1->Param4 = Abbilden(b, {{0, 0}, {2, 1}, {5, 2}, {10, 3}, {30, 4}, {60, 5}}, 2, "Automatisch zur Display-Ebene 0",
                           "5 min");
    if (!a.GetBits(9, 0, 2, b))
        return false;
    // Listed values map to themselves, so the table serves to catch the remaining two-bit value 3,
    // which becomes 1.
    pS1->Param5 = Abbilden(b, {{0, 0}, {1, 1}, {2, 2}}, 1, "Drehknopf-Beleuchtung", "Immer EIN");
    if (!a.GetBits(7, 6, 1, b))
        return false;
    pS1->Param6 = Polaritaet(b);
    // The object word of the knob lighting counts only with setting 2. With the others it is not
    // even read.
    if (pS1->Param5 == 2)
    {
        if (!a.GetWord(40, w) ||
            (w != wKeinObjekt && !RecoObjekt("Drehknopfbeleuchtung", "Schalten, EIS 1", 51, -4000, w)))
            return false;
    }
    if (!f.GetByteFromAddr(0x1004D, b))
        return false;
    // The byte counts tenths of a second, so 8 means 0.8 s and 4 to 50 are allowed. For other
    // values the comma expression first reports the default "0.6" and then yields 6.
    pS1->Param7 = b >= 4 && b <= 50 ? b
                                    : (Standardwert("Zeit für 'Langen Tastendruck' (0,4..5) * 1 sek", "0.6"), 6);
    if (!f.GetByteFromAddr(0x1004E, b))
        return false;
    // Tenths of a second again, from 60 to 150. A stored 59 is reported and becomes 150, that is
    // 15 s.
    pS1->Param8 = b >= 60 && b <= 150
                      ? b
                      : (Standardwert("Zeit für Tastendruck 'Servicemodus' (6..15) * 1 sek", "15"), 150);
    if (!f.GetByteFromAddr(0x1004F, b))
        return false;
    // Stored value and position run in opposite directions: 1 gives 2 and 3 gives 0. Other values
    // give 2 as well.
    pS1->Param9 = Abbilden(b, {{1, 2}, {2, 1}, {3, 0}}, 2, "Empfindlichkeit des Drehknopfes", "Hoch");
    if (!f.GetBitsFromAddr(0x100DD, 1, 1, b))
        return false;
    pS1->Bool4 = b;
    if (!f.GetBitsFromAddr(0x100DD, 0, 1, b))
        return false;
    pS1->Bool5 = b;
    if (!f.GetByteFromAddr(0x100D8, b))
        return false;
    pS1->Param10 = Abbilden(b, {{0, 0}, {1, 1}}, 0, "Sprachen-Vorgabe", "Sprache 1");
    if (!a.GetWord(42, w))
        return false;
    pS1->Bool6 = w != wKeinObjekt;
    if (!a.GetBits(7, 5, 1, b))
        return false;
    // Read before the object is considered, so the polarity is kept even when there is no language
    // object.
    pS1->Param11 = Polaritaet(b);
    if (pS1->Bool6 && !RecoObjekt("Sprachauswahl", "Schalten, EIS 1", 52, -3500, w))
        return false;

    // The display password; a stored value out of range takes the default panel password. The error
    // list shows it masked, as the grid and the printout do: a password is never shown in clear.
    std::uint16_t wPasswort = 0;
    // 0x298 and 0x299 are the last two bytes of the EEPROM that the read-out covers.
    if (!m_pEeprom->GetWord(0x298, wPasswort))
        return false;
    // Four digits reach up to 9999. An erased word, 0xFFFF or 65535, therefore takes the default
    // branch.
    if (wPasswort <= 9999)
    {
        AnsiString s;
        // Leading zeros belong to the password: a stored 42 becomes "0042".
        s.sprintf("%04u", unsigned(wPasswort));
        pS1->String3 = s;
    }
    else
    {
        pS1->String3 = m_sStandardPasswort;
        Standardwert("Passwort für Display-Ebenen (4 Ziffern)", NobexKav::TDisplay::pszPasswortMaske);
    }
    if (!a.GetWord(46, w))
        return false;
    pS1->Bool7 = w != wKeinObjekt;
    if (pS1->Bool7 && !RecoObjekt("Aufheben Passwort-Schutz", "Schalten, EIS 1", 53, -3000, w))
        return false;
    if (!a.GetWord(44, w))
        return false;
    pS1->Bool8 = w != wKeinObjekt;
    if (pS1->Bool8 && !RecoObjekt("Passwort-Änderung"_ansi, "Wert, EIS 10", 54, -3250, w))
        return false;

    // Comes last and fills the side records pS2 to pS5, while the settings above went to pS1.
    return RecoSystemtexte(pS2, pS3, pS4, pS5);
}

bool TRecoKavDisplay::GetSystemtext(std::uint32_t dwAdresse, AnsiString& sText)
{
    return GetText(m_pBereich, dwAdresse, sText);
}

// Cannot fail towards the caller: if the text cannot be read, sZiel takes the default, which is
// reported under the label and language number, for instance "Ok-Sprache 2". RecoSystemtexte
// therefore returns false only when it cannot find the address of "Ok".
void TRecoKavDisplay::Systemtext(std::uint32_t dwAdresse, AnsiString& sZiel, const char* sLabel, int nSprache,
                                 const char* sStandard)
{
    AnsiString s;
    if (GetSystemtext(dwAdresse, s))
    {
        sZiel = s;
        return;
    }
    sZiel = Ansi(sStandard);
    Standardwert((std::string(sLabel) + "-Sprache " + std::to_string(nSprache)).c_str(), sStandard);
}

bool TRecoKavDisplay::RecoSystemtexte(TDatenStruktur* pS2, TDatenStruktur* pS3, TDatenStruktur* pS4,
                                      TDatenStruktur* pS5)
{
    Systemtext(0x13C74, pS2->String1, "Passwort", 1, "Passwort");
    Systemtext(0x15674, pS2->String2, "Passwort", 2, "Password");
    // The password masks, where the compiler writes them.
    Systemtext(0x13C8A, pS2->String3, "Passwort-Maske", 1, "  * * * * ");
    Systemtext(0x1568A, pS2->String4, "Passwort-Maske", 2, "  * * * * ");

    // "Ok" lies where the data point of the first line of display level 0 points.
    if (!CreateDatenmanagerParameterDisplayZeile(dwDisplayZeile))
        return false;
    std::uint8_t bDatenpunkt = 0;
    // Byte 2 of the line record is the number of its data point. Numbers start at 1, so 0 means
    // that there is none and must not reach CreateDatenmanagerParameterDatenpunkt.
    if (!m_pZeile->GetByte(2, bDatenpunkt) || bDatenpunkt == 0)
        return false;
    if (!CreateDatenmanagerParameterDatenpunkt(bDatenpunkt))
        return false;
    std::uint8_t bArt = 0;
    std::uint32_t dwA = 0;
    // Only a data point whose first byte is 0 is accepted here. The double word behind that byte
    // holds the address of the text.
    if (!m_pDatenpunkt->GetByte(0, bArt) || bArt != 0 || !m_pDatenpunkt->GetDWord(1, dwA))
        return false;
    // The address takes up 24 bits, and the top byte of the double word is dropped: 0x05013D00
    // gives 0x013D00. If 0 remains there is no text to follow, and the method fails without
    // falling back on a default.
    dwA &= 0x00FFFFFF;
    if (dwA == 0)
        return false;
    Systemtext(dwA, pS3->String1, "Ok", 1, "Ok");
    // The second language stands directly behind the terminating zero of the first: "Ok" has two
    // characters, so "ok" is looked for at dwA + 3. String1 has to be filled before this line
    // because its length is used.
    Systemtext(dwA + pS3->String1.Length() + 1, pS3->String2, "Ok", 2, "ok");
    Systemtext(0x16100, pS3->String3, "NN: Nicht Normiert", 1, "NN");
    // The same layout at a fixed address: the 1 for the terminating zero is already in 0x16101, so
    // behind "NN" the text is read at 0x16103.
    Systemtext(0x16101 + pS3->String3.Length(), pS3->String4, "NN: Nicht Normiert", 2, "nn");

    // Language 2 lies 0x1A00 above language 1, as the compiler's two text blocks do.
    Systemtext(0x13C5E, pS4->String1, "Zurück", 1, "Zurück");
    Systemtext(0x1565E, pS4->String2, "Zurück", 2, "back");
    Systemtext(0x1369C, pS4->String3, "Speichern", 1, "Speichern");
    Systemtext(0x1509C, pS4->String4, "Speichern", 1, "Save");
    // The texts at 0x13C32, 0x13C48, 0x13C5E, 0x13C74 and 0x13C8A start 22 bytes apart, so a text
    // with its terminating zero has to fit into that space.
    Systemtext(0x13C32, pS5->String1, "Alarmliste", 1, "Alarmliste");
    Systemtext(0x15632, pS5->String2, "Alarmliste", 2, "Alarmlist");
    Systemtext(0x13C48, pS5->String3, "Alarmliste", 1, "Alarmliste ist leer");
    Systemtext(0x15648, pS5->String4, "Alarmliste", 2, "Alarmlist is empty");
    return true;
}

// Copies the 8 bytes of one line record into a stream of its own and lays a manager over it.
// RecoSystemtexte then reads by offset from the start of the record.
bool TRecoKavDisplay::CreateDatenmanagerParameterDisplayZeile(std::uint32_t dwAdresse)
{
    m_pZeileStream = std::make_unique<TMemoryStream>();
    if (!m_pBereich->GetMemoryBlock(dwAdresse, 8, m_pZeileStream.get()))
        return false;
    m_pZeile = std::make_unique<TRecoDataManagament>(m_pZeileStream.get(), dwAdresse, dwAdresse + 7, 0,
                                                     m_nByteOrderAsStored != 0);
    return true;
}

bool TRecoKavDisplay::CreateDatenmanagerParameterDatenpunkt(std::uint8_t bNummer)
{
    // Data points are numbered from 1: number 1 lies at 0x113A9, number 3 at 0x113A9 + 2 * 26 =
    // 0x113DD. With 0 the unsigned subtraction would wrap around, so the caller has to rule it
    // out.
    const std::uint32_t dwAdresse = dwDatenpunkte + (bNummer - 1u) * nDatenpunktGroesse;
    m_pDatenpunktStream = std::make_unique<TMemoryStream>();
    if (!m_pBereich->GetMemoryBlock(dwAdresse, nDatenpunktGroesse, m_pDatenpunktStream.get()))
        return false;
    m_pDatenpunkt = std::make_unique<TRecoDataManagament>(m_pDatenpunktStream.get(), dwAdresse,
                                                          dwAdresse + nDatenpunktGroesse - 1, 0,
                                                          m_nByteOrderAsStored != 0);
    return true;
}

// Level 0 also gets the stream for the image data, which the driver appends behind the record text
// at the end of the run.
bool TRecoKavDisplay::RecoParameterDisplayEbene0(int nParent)
{
    TRecoKavDisplayEbene0 e(m_pUserSoftware, m_pBereich, m_pDb, "Display-Ebene 0", m_pFehler, m_pObjekte, m_pAllgemein,
                            m_pEeprom, m_pBildDaten, nParent, m_hHost, m_nByteOrderAsStored);
    return e.RecoParameter();
}

// Takes the same areas as level 0 but no image stream. The order of the last arguments differs
// between the two constructors.
bool TRecoKavDisplay::RecoParameterDisplayEbene1(int nParent)
{
    TRecoKavDisplayEbene1 e(m_pUserSoftware, m_pBereich, m_pDb, "Display-Ebene 1", m_pFehler, m_pObjekte, m_pAllgemein,
                            m_pEeprom, nParent, m_nByteOrderAsStored, m_hHost);
    return e.RecoParameter();
}

} // namespace NobexKavReco
