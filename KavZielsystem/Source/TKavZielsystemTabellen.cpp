// TKavZielsystem: the panel's device tables - configuration table, module-driver and module tables,
// unique ids - and the comparison of the wanted module drivers with the panel's.
#include "TKavZielsystem.h"

#include "EZielsystem.h"
#include "KavZielsystemTexte.h"
#include "TZielsystem.h"
#include "TZielsystemLog.h"
#include "TZielsystemProfile.h"

#include <array>
#include "KavKonstanten.h"

namespace KavZielsystem {

using namespace KavKonstanten;

using KavUlvoZielsystem::TLogEinzug;

namespace {

const char* const sQuelle = "ZielsystemKav";

// Tables lie in the flash below this limit; a larger address (an erased panel's 0xFFFFFFFF) names none.
constexpr std::uint32_t dwTabellenGrenze = 0x1FFFF;
constexpr std::uint32_t dwKonfigAdresse = 0x6000;
// A table address as an erased flash holds it.
constexpr std::uint32_t dwGeloescht = 0xFFFFFFFF;

} // namespace

std::uint32_t TKavZielsystem::KonfigWert(int nOffset) const
{
    const std::uint8_t* p = &pKonfigTabelle[nOffset];
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

bool TKavZielsystem::ReadKonfigTabelle()
{
    pZielsystem->pLog->Write("TKavZielsystem::ReadKonfigTabelle");
    // A table that cannot be read (a bus failure, a user abort) is only the false result: nothing is
    // logged or shown, and the read-out ends with false. The buffer keeps what was read.
    try
    {
        pKonfigTabelle.reset();
        pKonfigTabelle = std::make_unique<std::uint8_t[]>(nKonfigTabellenGroesse);
        pZielsystem->DataRead(pKonfigTabelle.get(), dwKonfigAdresse, nKonfigTabellenGroesse, KavZielsystemText(23039));
        return true;
    }
    catch (...)
    {
        return false;
    }
}

void TKavZielsystem::ReadTabelle(std::unique_ptr<std::uint8_t[]>& pTabelle, int nAdressOffset, int nEintrag,
                                 const char* sMaxKey, std::uint16_t wMaxDefault, int nText)
{
    pTabelle.reset();
    if (!pKonfigTabelle)
        return;
    const std::uint32_t dwAdresse = KonfigWert(nAdressOffset);
    if (dwAdresse > dwTabellenGrenze)
        return;
    // The count first, then the whole table (count word and entries): nothing past its end is read.
    std::uint8_t aAnzahl[2] = {};
    pZielsystem->DataRead(aAnzahl, dwAdresse, 2, KavZielsystemText(nText));
    const std::uint16_t wAnzahl = static_cast<std::uint16_t>(aAnzahl[0] | aAnzahl[1] << 8);
    const std::uint16_t wMax = pZielsystem->pProfile->ProfileRW(sIniZielsystem, sMaxKey, wMaxDefault);
    if (wAnzahl > wMax)
    {
        pTabelle = std::make_unique<std::uint8_t[]>(2);
        return;
    }
    const std::uint32_t dwGroesse = 2 + std::uint32_t(wAnzahl) * std::uint32_t(nEintrag);
    auto pNeu = std::make_unique<std::uint8_t[]>(dwGroesse);
    pZielsystem->DataRead(pNeu.get(), dwAdresse, dwGroesse, KavZielsystemText(nText));
    pTabelle = std::move(pNeu);
}

bool TKavZielsystem::ReadModulTreiberTabelle()
{
    pZielsystem->pLog->Write("TKavZielsystem::ReadModulTreiberTabelle");
    ReadTabelle(pModulTreiberTabelle, 28, 6, "wMaxModulTreiberAnzahl", 25, 23040);
    return true;
}

bool TKavZielsystem::ReadModulTabelle()
{
    pZielsystem->pLog->Write("TKavZielsystem::ReadModulTabelle");
    ReadTabelle(pModulTabelle, 32, 2, "wMaxModulAnzahl", 50, 23045);
    return true;
}

bool TKavZielsystem::ReadUniqueIds()
{
    abUniqueIds.fill(0xFF);
    bUniqueIdsGelesen = false;
    bUniqueIdTabelleGeloescht = pKonfigTabelle && KonfigWert(4) == dwGeloescht;
    // An erased panel's configuration table names 0xFFFFFFFF: no read is tried (the range would wrap).
    if (!pKonfigTabelle || KonfigWert(4) > dwTabellenGrenze)
        return false;
    const std::uint32_t dwAdresse = KonfigWert(4);
    try
    {
        std::array<std::uint8_t, nUniqueIdGroesse> aGelesen{};
        pZielsystem->SelectDevice(0, KavZielsystemText(23054));
        pZielsystem->SelectMemory(KavUlvoZielsystem::mtEeprom, KavZielsystemText(23073));
        pZielsystem->DataRead(aGelesen.data(), dwAdresse, nUniqueIdGroesse, KavZielsystemText(23074));
        abUniqueIds = aGelesen;
        bUniqueIdsGelesen = true;
        return true;
    }
    catch (...)
    {
        abUniqueIds.fill(0xFF);
        return false;
    }
}

void TKavZielsystem::IdsVorFirmwareSichern()
{
    // Only the first write of a read-out finds the tables as the panel kept them.
    if (IdsVorFirmware.bFirmwareGeschrieben)
        return;
    IdsVorFirmware.bFirmwareGeschrieben = true;
    pZielsystem->pLog->Write("TKavZielsystem::IdsVorFirmwareSichern");
    // The bootloader reads flash and EEPROM whatever the firmware's state.
    pZielsystem->SelectDevice(0, KavZielsystemText(23054));
    pZielsystem->SelectMemory(KavUlvoZielsystem::mtFlash, KavZielsystemText(23073));
    // A table that cannot be read leaves it unknown whether the panel held ids: not erased.
    if (!ReadKonfigTabelle())
        return;
    IdsVorFirmware.bGelesen = ReadUniqueIds();
    IdsVorFirmware.bTabelleGeloescht = bUniqueIdTabelleGeloescht;
    IdsVorFirmware.abIds = abUniqueIds;
}

void TKavZielsystem::IdsNachFirmwareUebernehmen()
{
    if (!IdsVorFirmware.bFirmwareGeschrieben || !bUniqueIdTabelleGeloescht || IdsVorFirmware.bTabelleGeloescht)
        return;
    // The table was erased by this read-out's firmware write, not found erased: the ids read before
    // it are the panel's. Without them nothing counts as erased, so the compile refuses unless the
    // ids are to be cleared on request.
    bUniqueIdTabelleGeloescht = false;
    if (IdsVorFirmware.bGelesen)
    {
        abUniqueIds = IdsVorFirmware.abIds;
        bUniqueIdsGelesen = true;
    }
    pZielsystem->pLog->WriteEingerueckt(bUniqueIdsGelesen ? "Unique Ids vor dem Firmware-Download gelesen"
                                                          : "Unique Ids vor dem Firmware-Download nicht gelesen");
}

std::uint16_t TKavZielsystem::GetModulDescriptorAnzahl()
{
    pZielsystem->pLog->Write("TKavZielsystem::GetModulDescriptorAnzahl");
    if (!pModulTabelle)
        ZS_THROW(KavZielsystemText(23001), KavZielsystemText(23044), KavZielsystemText(23044), sQuelle,
                 "TKavZielsystem::GetModulDescriptorAnzahl");
    return static_cast<std::uint16_t>(pModulTabelle[0] | pModulTabelle[1] << 8);
}

std::uint16_t TKavZielsystem::GetModulDescriptor(std::uint16_t wNr)
{
    pZielsystem->pLog->Write("TKavZielsystem::GetModulDescriptor");
    const std::uint16_t n = GetModulDescriptorAnzahl();
    if (wNr >= n)
    {
        AnsiString sDetail;
        sDetail.sprintf("wNr >= wModulAnzahl\nwNr = %u\nwModulAnzahl = %u", unsigned(wNr), unsigned(n));
        ZS_THROW(KavZielsystemText(23001), "GetModulDescriptor()", sDetail, sQuelle,
                 "TKavZielsystem::GetModulDescriptor");
    }
    const std::uint8_t* p = &pModulTabelle[2 + 2 * wNr];
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

bool TKavZielsystem::SollPluginsGleichIstPlugins()
{
    auto& Log = *pZielsystem->pLog;
    Log.Write("TKavZielsystem::SollPluginsGleichIstPlugins");
    auto Zeile = [&](const AnsiString& s) {
        sText = s;
        TLogEinzug Einzug(Log);
        Log.Write(sText);
    };
    std::uint16_t n = 0;
    if (pModulTreiberTabelle)
        n = GetModulTreiberDescriptorAnzahl();
    else
        Zeile("#*#*#*# Keine ModulTreiberTabelle vorhanden!");
    const std::uint16_t s = GetSollModulTreiberDescriptorAnzahl();
    AnsiString sZeile;
    if (n != s)
    {
        sZeile.sprintf("#*#*#*# wAnzahl != wSollAnzahl (%u != %u)!", unsigned(n), unsigned(s));
        Zeile(sZeile);
        return false;
    }
    for (std::uint16_t i = 0; i < n; ++i)
    {
        const tagModulTreiberDescriptor soll = GetSollModulTreiberDescriptor(i);
        const tagModulTreiberDescriptor ist = GetModulTreiberDescriptor(i);
        sZeile.sprintf("%3u: soll: 0x%04X 0x%02X  0x%02X  0x%04X ist: 0x%04X 0x%02X  0x%02X  0x%04X", unsigned(i),
                       unsigned(soll.wModulTyp), unsigned(soll.bKennung), unsigned(soll.bVersion),
                       unsigned(soll.wCodeAdresse), unsigned(ist.wModulTyp), unsigned(ist.bKennung),
                       unsigned(ist.bVersion), unsigned(ist.wCodeAdresse));
        Zeile(sZeile);
    }
    for (std::uint16_t i = 0; i < n; ++i)
        if (!(GetSollModulTreiberDescriptor(i) == GetModulTreiberDescriptor(i)))
        {
            sZeile.sprintf("#*#*#*# %u.er Eintrag ist anders!", unsigned(i));
            Zeile(sZeile);
            return false;
        }
    Zeile("#*#*#*# Ist == Soll");
    return true;
}

} // namespace KavZielsystem
