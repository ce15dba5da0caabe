// TKavZielsystem: construction, the forwarding setters and getters, and the module-driver
// descriptors the compiler reads.
#include "TKavZielsystem.h"

#include "DetailMessageBox.h"
#include "EZielsystem.h"
#include "KavZielsystemTexte.h"
#include "TEts2Cdi.h"
#include "TZielsystem.h"
#include "TZielsystemLog.h"
#include "TZielsystemProfile.h"

#include <cstdio>
#include "KavKonstanten.h"

namespace KavZielsystem {

using namespace KavKonstanten;

using KavUlvoZielsystem::TLogEinzug;

namespace {
// Builds and owns the target-system facade, hands the request's settings through to it and runs
// bus operations under one common failure report. It also gives two views of the module drivers:
// the present ones, decoded from the table held in memory, and the wanted ones, parsed from text
// lines in the profile. The present view depends on pModulTreiberTabelle having been filled first;
// until then its count is 0. The application variant, bApplication8263, is fixed at construction
// and selects the profile section and key for the wanted values. The name below is the source
// given in error reports raised here.
const char* const sQuelle = "ZielsystemKav";
}

TKavZielsystem::TKavZielsystem(EtsBridge::TEts2Cdi* pEts2CdiArg, TEtsDeviceParam* pDeviceParamArg,
                               bool bApplication8263Arg)
    : pEts2Cdi(pEts2CdiArg), pDeviceParam(pDeviceParamArg), bApplication8263(bApplication8263Arg)
{
    // 0xFF throughout is the "no ids" state and goes with bUniqueIdsGelesen being false; the
    // in-class initialiser alone would leave zeros.
    abUniqueIds.fill(0xFF);
    pZielsystem = std::make_unique<KavUlvoZielsystem::TZielsystem>(pEts2Cdi, bApplication8263);
}

// Defined here because the header only forward-declares TZielsystem, and unique_ptr needs the
// complete type to delete it. The tables go before the facade. pEts2Cdi and pDeviceParam are plain
// pointers that are not deleted here, so their owner must release them.
TKavZielsystem::~TKavZielsystem()
{
    pKonfigTabelle.reset();
    pModulTreiberTabelle.reset();
    pModulTabelle.reset();
    pZielsystem.reset();
    sText = AnsiString();
}

// These forwarders keep no copy, so the facade's value is the one in force. They dereference
// pZielsystem unchecked and rely on the constructor having created it.
void TKavZielsystem::SetMedium(KavUlvoZielsystem::TEnumMedium e) { pZielsystem->SetMedium(e); }
KavUlvoZielsystem::TEnumMedium TKavZielsystem::GetMedium() const { return pZielsystem->GetMedium(); }
void TKavZielsystem::SetWndSupport(void* p) { pZielsystem->SetWndSupport(p); }
void* TKavZielsystem::GetWndSupport() const { return pZielsystem->GetWndSupport(); }
void TKavZielsystem::SetDeviceId(std::int32_t l) { pZielsystem->SetDeviceId(l); }
std::int32_t TKavZielsystem::GetDeviceId() const { return pZielsystem->GetDeviceId(); }
void TKavZielsystem::SetNewPhysAddr(std::uint16_t w) { pZielsystem->SetNewPhysAddr(w); }
std::uint16_t TKavZielsystem::GetNewPhysAddr() const { return pZielsystem->GetNewPhysAddr(); }
void TKavZielsystem::SetOldPhysAddr(std::uint16_t w) { pZielsystem->SetOldPhysAddr(w); }
std::uint16_t TKavZielsystem::GetOldPhysAddr() const { return pZielsystem->GetOldPhysAddr(); }
void TKavZielsystem::SetProg(const EtsBridge::tagEIB_BASE_PROGRAMMING* p) { pZielsystem->SetProg(p); }
const EtsBridge::tagEIB_BASE_PROGRAMMING* TKavZielsystem::GetProg() const { return pZielsystem->GetProg(); }
void TKavZielsystem::SetMode(std::int16_t w) { pZielsystem->SetMode(w); }
std::int16_t TKavZielsystem::GetMode() const { return pZielsystem->GetMode(); }

bool TKavZielsystem::MitFehlerbericht(const std::function<bool()>& fnSchritte, const std::source_location& Ort)
{
    auto& Log = *pZielsystem->pLog;
    const AnsiString sZeile(static_cast<unsigned>(Ort.line()));
    try
    {
        // A false returned by the steps without an exception goes straight to the caller, with no
        // log line or box from here.
        return fnSchritte();
    }
    catch (...)
    {
        // The engineering tool that asked for the request is gone: nobody to show the failure to, and
        // a box would hold up the end of the program. The log keeps why the request ended.
        if (pEts2Cdi && pEts2Cdi->IsEts2Weg())
        {
            Log.Write("ETS2 beendet: Anfrage abgebrochen");
            return false;
        }
        try
        {
            // Throws the caught exception again so that the typed handlers below can sort it. The
            // first matching handler wins, so the specific types must stand before Exception and
            // the catch-all last.
            throw;
        }
        catch (const KavUlvoZielsystem::EBenutzerAbbruch& e)
        {
            Log.Write(KavZielsystemText(23036) + ": " + e.Message);
            _ShowDetailMessageBox(KavZielsystemText(23036), KavZielsystemText(23000), e.Message, sQuelle, sZeile,
                                  "TKavZielsystem", 0);
        }
        catch (const KavUlvoZielsystem::EZielsystem& e)
        {
            // EZielsystem carries its own file, line and function, so the report names the place
            // of the throw; the other arms can only name the calling operation through Ort.
            Log.Write("EZielsystem: Detail=\"" + e.sDetail + "\", File=\"" + e.sDatei + "\", Zeile=#" + e.sZeile +
                      ", Funkt=" + e.sFunktion);
            _ShowDetailMessageBox(e.sText, e.sTitel, e.sDetail, e.sDatei, e.sZeile, e.sFunktion, 16);
        }
        catch (const Exception& e)
        {
            Log.Write(e.Message);
            _ShowDetailMessageBox(KavZielsystemText(23038), KavZielsystemText(23000), e.Message, sQuelle, sZeile,
                                  "TKavZielsystem", 0);
        }
        catch (...)
        {
            // E_ErrorStr ends up here, since it has no base class; its text is not available to
            // this arm, so the general text is reported.
            Log.Write(KavZielsystemText(23037));
            _ShowDetailMessageBox(KavZielsystemText(23037), KavZielsystemText(23000), AnsiString(), sQuelle, sZeile,
                                  "TKavZielsystem", 0);
        }
    }
    return false;
}

// The setter and both getters of the wanted drivers take their section from here, so they stay on
// the same variant's data.
AnsiString TKavZielsystem::SollModulTreiberSection() const
{
    return bApplication8263 ? sProfilSollModulTreiberDescriptor8263 : sProfilSollModulTreiberDescriptor;
}

AnsiString TKavZielsystem::SollFirmwareKey() const
{
    return AnsiString(bApplication8263 ? sProfilSystem8263SollFirmware : sProfilSystemSollFirmware) + "0";
}

std::uint16_t TKavZielsystem::GetModulTreiberDescriptorAnzahl()
{
    pZielsystem->pLog->Write("TKavZielsystem::GetModulTreiberDescriptorAnzahl");
    if (!pModulTreiberTabelle)
        return 0;
    // The table starts with its count, low byte first: bytes 0x02 0x01 give 2 + 256 = 258.
    return static_cast<std::uint16_t>(pModulTreiberTabelle[0] | (pModulTreiberTabelle[1] << 8));
}

tagModulTreiberDescriptor TKavZielsystem::GetModulTreiberDescriptor(std::uint16_t wNr)
{
    pZielsystem->pLog->Write("TKavZielsystem::GetModulTreiberDescriptor");
    const std::uint16_t n = GetModulTreiberDescriptorAnzahl();
    // Valid indexes run from 0 to n - 1. Without a table n is 0, so every index is refused here
    // and the null pointer below is never indexed.
    if (wNr >= n)
    {
        AnsiString sDetail;
        sDetail.sprintf("wNr >= wModulTreiberAnzahl\nwNr = %u\nwModulTreiberAnzahl = %u", unsigned(wNr), unsigned(n));
        ZS_THROW(KavZielsystemText(23001), "GetModulTreiberDescriptor()", sDetail, sQuelle,
                 "TKavZielsystem::GetModulTreiberDescriptor");
    }
    // Skips the count word and wNr descriptors of 6 bytes: index 2 starts at 2 + 12 = 14 and
    // covers bytes 14 to 19.
    const std::uint8_t* p = &pModulTreiberTabelle[2 + 6 * wNr];
    tagModulTreiberDescriptor d;
    // Words are low byte first: 34 12 07 02 00 80 gives type 0x1234, Kennung 7, version 2 and code
    // address 0x8000.
    d.wModulTyp = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    d.bKennung = p[2];
    d.bVersion = p[3];
    d.wCodeAdresse = static_cast<std::uint16_t>(p[4] | (p[5] << 8));
    return d;
}

void TKavZielsystem::SetSollModulTreiberDescriptorAnzahl(std::uint16_t wAnzahl)
{
    pZielsystem->pLog->Write("TKavZielsystem::SetSollModulTreiberDescriptorAnzahl");
    pZielsystem->pProfile->ProfileWrite(SollModulTreiberSection(), "Anzahl", wAnzahl);
}

std::uint16_t TKavZielsystem::GetSollModulTreiberDescriptorAnzahl()
{
    pZielsystem->pLog->Write("TKavZielsystem::GetSollModulTreiberDescriptorAnzahl");
    return pZielsystem->pProfile->ProfileRW(SollModulTreiberSection(), "Anzahl", std::uint16_t(0));
}

// Unlike the getter for the present table, this one does not check wNr against the count and does
// not throw for a missing or malformed line: it logs the reason, keeps it in sText and returns the
// descriptor as constructed. A caller that must tell the cases apart has to look further than the
// return value.
tagModulTreiberDescriptor TKavZielsystem::GetSollModulTreiberDescriptor(std::uint16_t wNr)
{
    auto& Log = *pZielsystem->pLog;
    Log.Write("TKavZielsystem::GetSollModulTreiberDescriptor");
    tagModulTreiberDescriptor d;
    // The key is the plain decimal index, so wNr 3 reads the entry "3".
    const AnsiString sWert =
        pZielsystem->pProfile->ProfileRW(SollModulTreiberSection(), AnsiString(unsigned(wNr)), AnsiString());
    if (sWert.IsEmpty())
    {
        sText.sprintf("%s", Ansi("ERROR - keine Daten für Modul #").c_str());
        sText.cat_printf("%u", unsigned(wNr));
        TLogEinzug Einzug(Log);
        Log.Write(sText);
        return d;
    }
    unsigned a = 0, b = 0, c = 0, e = 0;
    // All four numbers must convert; an early mismatch gives a smaller count, or a negative one at
    // the end of the text, and both are below 4. "0x0102 0x05 0x01 0x8000" yields type 0x0102,
    // Kennung 5, version 1 and code address 0x8000. The "0x" prefixes are matched literally, while
    // the spacing between values may vary.
    if (std::sscanf(sWert.c_str(), "0x%X 0x%X  0x%X  0x%X", &a, &b, &c, &e) < 4)
    {
        sText.sprintf("sscanf-ERROR - '%s'", sWert.c_str());
        TLogEinzug Einzug(Log);
        Log.Write(sText);
        return d;
    }
    // The casts keep the low 16 or 8 bits, so a second value of 0x1FF would become 0xFF.
    d.wModulTyp = static_cast<std::uint16_t>(a);
    d.bKennung = static_cast<std::uint8_t>(b);
    d.bVersion = static_cast<std::uint8_t>(c);
    d.wCodeAdresse = static_cast<std::uint16_t>(e);
    return d;
}

} // namespace KavZielsystem
