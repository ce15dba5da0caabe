// TRecoKav: the memory areas of a panel image - the blocks of the read-out file, the communication
// tables and the parameter areas of the panel module.
#include "TRecoKav.h"

#include "TRecoDataManagament.h"
#include "TRecoKavModulTabelle.h"
#include "TRecoObjectManagement.h"
#include "TRecoReadHexFile.h"
#include "TStringList.h"
#include "TUlvoDatenbank.h"

namespace NobexKavReco {

namespace {

constexpr const char* sFehlerModul =
    "Der Daten-Manager für die Raumbediengerät-Modulparameter im UP-Controller konnte nicht erstellt werden.";
constexpr const char* sFehlerRbg = "Der Daten-Manager für für das Raumbediengerät konnte nicht erstellt werden. ";

constexpr std::uint16_t wModulTypRbg = TRecoKavModulTabelle::wRaumbediengeraet;

} // namespace

// Reads one named block of the read-out file into the stream of area e and lays a data manager
// over it. An open area is kept, so repeated calls do not read the file again. After a failure the
// area stays null and the next call tries once more.
bool TRecoKav::HexBlock(TEnumBereich e, const char* sBlock, std::uint32_t dwStart, std::uint32_t dwEnde)
{
    if (m_apBereich[e])
        return true;
    // An earlier failed attempt may have left bytes here, and the block has to start at offset 0.
    m_apStream[e]->Clear();
    NobexRecoBase::TRecoReadHexFile r;
    TStringList* pZeilen = nullptr;
    if (!r.ReadHexFile(m_apStream[e].get(), pZeilen, m_sReadOutFile, sBlock, dwStart, dwEnde, 0))
        return false;
    // The manager gets a raw pointer to the stream, so m_apStream[e] must outlive m_apBereich[e].
    m_apBereich[e] = std::make_unique<TRecoDataManagament>(m_apStream[e].get(), dwStart, dwEnde, 0,
                                                           m_bByteOrderAsStored);
    return true;
}

// Copies nKopie bytes at dwStart out of an open area into an area of its own that keeps the
// source's addresses. The window covers nGrenze bytes, which may be fewer than were copied. Unlike
// HexBlock it rebuilds the target on each call.
bool TRecoKav::Teilbereich(TEnumBereich eQuelle, TEnumBereich eZiel, std::uint32_t dwStart, std::uint32_t nGrenze,
                           std::uint32_t nKopie, bool bLowByteFirst)
{
    TRecoDataManagament* pQuelle = Bereich(eQuelle);
    // A table address outside the source (0, an erased flash's 0xFFFFFFFF) fails the copy, whose
    // box names it.
    if (!pQuelle)
        return false;
    // The old manager goes before its stream is emptied, and if the copy fails the area stays
    // null.
    m_apBereich[eZiel].reset();
    m_apStream[eZiel]->Clear();
    if (!pQuelle->GetMemoryBlock(dwStart, nKopie, m_apStream[eZiel].get()))
        return false;
    m_apBereich[eZiel] = std::make_unique<TRecoDataManagament>(m_apStream[eZiel].get(), dwStart, dwStart + nGrenze - 1,
                                                               0, bLowByteFirst);
    return true;
}

// Both addresses belong to the block: 0x6000 to 0x871D are 0x271E, that is 10014 bytes.
bool TRecoKav::CreateDataManagementUserSoftware() { return HexBlock(bUserSoftware, "UserSoftwareUPC", 0x6000, 0x871D); }
// The 229 bytes from 0x116 to 0x1FA hold the count byte that CreateObjektManagement reads and room
// for 114 entries of two bytes.
bool TRecoKav::CreateDataManagementBcuSoftware() { return HexBlock(bBcuSoftware, "BcuSoftware", 0x116, 0x1FA); }
// Its addresses overlap those of the user software, but it comes from a block with another name
// and so needs an area of its own.
bool TRecoKav::CreateDataManagementKonfigTabelle() { return HexBlock(bKonfig, "UserKonfigTabelle", 0x6000, 0x6033); }
bool TRecoKav::CreateDataManagementRaumbediengeraetFlash()
{
    return HexBlock(bFlash, "UserSoftwareRBG", 0x10000, 0x1DDFF);
}
// The EEPROM's window reaches past the read-out (0x100-0x299): the rest reads 0xFF.
bool TRecoKav::CreateDataManagementRaumbediengeraetEeprom()
{
    return HexBlock(bEeprom, "UserSoftwareRBGEEPROM", 0x0, 0x2F4);
}

bool TRecoKav::CreateObjektManagement(std::multimap<int, tagRecEtsDbObjectData>)
{
    // m_pObjekte works on raw pointers to the three table areas. Returning here keeps Teilbereich
    // from replacing them underneath it.
    if (m_pObjekte)
        return true;
    TRecoDataManagament* pKonfig = Bereich(bKonfig);
    TRecoDataManagament* pBcu = Bereich(bBcuSoftware);
    if (!pKonfig || !pBcu)
        return false;
    // The byte at 0x116 counts the two-byte entries behind it. With n = 10 the copy takes 21
    // bytes, the count byte included.
    std::uint8_t n = 0;
    if (!pBcu->GetByteFromAddr(0x116, n))
        return false;
    // Group addresses stand high byte first.
    if (!Teilbereich(bBcuSoftware, bGruppenAdressen, 0x116, 2u * n + 1, 2u * n + 1, false))
        return false;
    // The configuration table holds the address of the object table at offset 8 and that of the
    // connection table at offset 12. Both tables lie in the user software, have fixed sizes and
    // are read low byte first, whatever m_bByteOrderAsStored says.
    std::uint32_t dwObjekte = 0, dwVerbindungen = 0;
    if (!pKonfig->GetDWord(8, dwObjekte) || !Teilbereich(bUserSoftware, bObjekte, dwObjekte, 962, 962, true))
        return false;
    if (!pKonfig->GetDWord(12, dwVerbindungen) ||
        !Teilbereich(bUserSoftware, bVerbindungen, dwVerbindungen, 2050, 2050, true))
        return false;
    m_pObjekte = std::make_unique<TRecoObjectManagement>(Bereich(bObjekte), Bereich(bGruppenAdressen),
                                                         Bereich(bVerbindungen), m_pDb.get(), m_pFehler.get(),
                                                         dwObjekte, 2, 8, 6, 7, true, 0, 2, 4, 4, 0, true, 2, 4, 2);
    m_pObjekte->SetObjectNrOffset(1000);
    return true;
}

// Walks the module table until the callback returns false, so the first entry of the panel's type
// wins. A walk that succeeds without such an entry still gives false and leaves dwStart as it was.
bool TRecoKav::GetUpControllerRbgModulparameterStartAdresse(std::uint32_t& dwStart)
{
    bool bGefunden = false;
    const bool bTabelle = TRecoKavModulTabelle::Durchlaufen(Bereich(bKonfig), Bereich(bUserSoftware),
                                                            [&](std::uint16_t wTyp, std::uint32_t dwModul) {
                                                                if (wTyp != wModulTypRbg)
                                                                    return true;
                                                                dwStart = dwModul;
                                                                bGefunden = true;
                                                                return false;
                                                            });
    return bTabelle && bGefunden;
}

// The panel's parameter areas lie at fixed distances from dwStart, this one at the start itself.
// An address of 0 fails in each of these methods before anything is copied.
bool TRecoKav::CreateDataManagementUpControllerAllgemeineRbgParam(std::uint32_t dwStart)
{
    return dwStart && Teilbereich(bUserSoftware, bAllgemein, dwStart, 64, 64, m_bByteOrderAsStored);
}
bool TRecoKav::CreateDataManagementUpControllerLichtszenenParameter(std::uint32_t dwStart)
{
    // The window is smaller than the copy: with dwStart 0x7000 it covers 0x7540 to 0x7571, 50
    // bytes, while 222 bytes are in the stream.
    return dwStart && Teilbereich(bUserSoftware, bSzenen, dwStart + 0x540, 50, 222, m_bByteOrderAsStored);
}
bool TRecoKav::CreateDataManagementUpControllerRbgRufsystem(std::uint32_t dwStart)
{
    // The 18 bytes of the window end just before the temperature area, as 0x598 + 18 = 0x5AA. The
    // 64 copied bytes reach into the areas behind it.
    return dwStart && Teilbereich(bUserSoftware, bRufsystem, dwStart + 0x598, 18, 64, m_bByteOrderAsStored);
}
bool TRecoKav::CreateDataManagementUpControllerRbgTemperaturErfassung(std::uint32_t dwStart)
{
    // Here too the window ends where the next area begins: 0x5AA + 26 = 0x5C4.
    return dwStart && Teilbereich(bUserSoftware, bTemperatur, dwStart + 0x5AA, 26, 64, m_bByteOrderAsStored);
}
bool TRecoKav::CreateDataManagementUpControllerAllgemeineRbgTastsensorParam(std::uint32_t dwStart)
{
    // 0x5C4 + 12 = 0x5D0, the start of the key parameters below.
    return dwStart && Teilbereich(bUserSoftware, bTastsensorAllgemein, dwStart + 0x5C4, 12, 12, m_bByteOrderAsStored);
}
bool TRecoKav::CreateDataManagementUpControllerRbgTastsensorTastenParam(std::uint32_t dwStart)
{
    return dwStart && Teilbereich(bUserSoftware, bTastsensorTasten, dwStart + 0x5D0, 112, 112, m_bByteOrderAsStored);
}

// Opens the areas in the order they depend on each other: the object tables need the user
// software, the BCU block and the configuration table, and the module areas need the start address
// found through that table. The first failure adds one line to sErrorText and ends the call, and
// areas opened before it stay open.
bool TRecoKav::CreateAllRequiredDataManager(std::multimap<int, tagRecEtsDbObjectData> ObjectData,
                                            AnsiString& sErrorText)
{
    // Returns false so that a failing step can add its line and leave in one statement.
    auto fehler = [&sErrorText](const AnsiString& s) {
        sErrorText += s + "\r\n";
        return false;
    };
    if (!CreateDataManagementUserSoftware())
        return fehler("Der Daten-Manager für die User-Software konnte nicht erstellt werden."_ansi);
    if (!CreateDataManagementBcuSoftware())
        return fehler("Der Daten-Manager für die Bcu-Software konnte nicht erstellt werden."_ansi);
    if (!CreateDataManagementKonfigTabelle())
        return fehler("Der Daten-Manager für die Konfig-Tabelle konnte nicht erstellt werden."_ansi);
    if (!CreateObjektManagement(std::move(ObjectData)))
        return fehler("Der Daten-Manager für die Objekte konnte nicht erstellt werden."_ansi);
    if (!CreateDataManagementRaumbediengeraetFlash())
        return fehler(Ansi(sFehlerRbg) + " (Memory: Flash)");
    if (!CreateDataManagementRaumbediengeraetEeprom())
        return fehler(Ansi(sFehlerRbg) + " (Memory: EEPROM)");
    std::uint32_t dwStart = 0;
    // The search has to stand first because it fills dwStart for the calls after it. The || chain
    // stops at the first failure, and the steps share one text, so the message does not tell which
    // one failed.
    if (!GetUpControllerRbgModulparameterStartAdresse(dwStart) ||
        !CreateDataManagementUpControllerAllgemeineRbgParam(dwStart) ||
        !CreateDataManagementUpControllerLichtszenenParameter(dwStart) ||
        !CreateDataManagementUpControllerRbgTemperaturErfassung(dwStart) ||
        !CreateDataManagementUpControllerAllgemeineRbgTastsensorParam(dwStart) ||
        !CreateDataManagementUpControllerRbgTastsensorTastenParam(dwStart) ||
        !CreateDataManagementUpControllerRbgRufsystem(dwStart))
        return fehler(Ansi(sFehlerModul));
    return true;
}

} // namespace NobexKavReco
