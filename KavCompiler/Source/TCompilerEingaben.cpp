// TCompiler: the firmware readers, the module of a record and the module-driver descriptors.
#include "TCompiler.h"

#include "CompilerFehler.h"
#include "CompilerTexte.h"
#include "Exception.h"
#include "TCompilerLog.h"
#include "TEts2Cdi.h"
#include "TKavZielsystem.h"
#include "TMemoryStream.h"

#include <functional>
#include <set>
#include "KavKonstanten.h"

namespace KavCompiler {

using namespace KavKonstanten;

namespace {

// The most a firmware file may hold (Intel HEX text of a device's memory).
constexpr std::uint64_t nMaxHexDatei = VclFileIo::MiB(16);

// A missing key and a key with an empty value both come back as an empty string, so the callers
// need just one IsEmpty() test.
AnsiString Einstellung(EtsBridge::TEts2Cdi* pCdi, const AnsiString& sSection, const AnsiString& sKey)
{
    AnsiString sWert;
    if (!pCdi->ProfileRead(sSection, sKey, AnsiString(), sWert))
        sWert = AnsiString();
    return sWert;
}

} // namespace

// Looks up the file for one firmware version, the section naming the kind of firmware and the
// version being the key, and loads it into a new stream. The caller's unique_ptr is replaced, so
// pointers taken from it earlier become invalid. sStepText is the caption of a load error.
void TCompiler::UserFirmwareEinlesen(std::uint16_t wVersion, const AnsiString& sSection, AnsiString& /*sFirmware*/,
                                     std::unique_ptr<TMemoryStream>& rStream, const AnsiString& sStepText)
{
    Log("TCompiler::UserFirmwareEinlesen()");
    Log("Firmware: " + sSection);
    // The key is the version in decimal: version 0x0102 is looked up as "258".
    const AnsiString sVersion(static_cast<unsigned>(wVersion));
    const AnsiString sDatei = Einstellung(Ets2Cdi, sSection, sVersion);
    // Section and version are put into the message so that the missing profile entry can be found
    // from it.
    if (sDatei.IsEmpty())
        CompilerFehler(CompilerText(21007), CompilerText(21011) + "\n" + "sProfileName=" + sSection + "\n" +
                                                "sFirmwareVersion=" + sVersion + "\n");
    const AnsiString sPfad = PfadImEtsWorkDir(sDatei);
    rStream = std::make_unique<TMemoryStream>();
    try
    {
        rStream->LoadFromFile(sPfad, nMaxHexDatei, VclFileIo::TNameOf::Program);
    }
    catch (const Exception& e)
    {
        // The file layer's reason follows (not a regular file, past its bound, cannot be opened).
        rStream = std::make_unique<TMemoryStream>();
        // The stream has just been replaced by an empty one, so a partly read file cannot end up
        // in a section. The error goes on to the caller with the file layer's reason appended.
        CompilerFehler(sStepText, CompilerText(21006) + "\n\r'" + PfadFuerMeldung(sPfad) + "'\n" + e.Message);
    }
}

// Takes two lookups: the compiler section gives the version, and that text, used unchanged as the
// key, gives the file in the BCU firmware section. Each lookup has its own error text, so the
// message tells which of the two entries is missing.
void TCompiler::BcuFirmwareEinlesen()
{
    Log("TCompiler::BcuFirmwareEinlesen()");
    const AnsiString sVersion = Einstellung(Ets2Cdi, sIniCompiler, sIniBcuFirmwareVersion);
    if (sVersion.IsEmpty())
        CompilerFehler(CompilerText(21003), CompilerText(21008));
    const AnsiString sDatei = Einstellung(Ets2Cdi, sIniBcuFirmware, sVersion);
    if (sDatei.IsEmpty())
        CompilerFehler(CompilerText(21003), CompilerText(21009));
    const AnsiString sPfad = PfadImEtsWorkDir(sDatei);
    // Kept for BcuFirmwareSchreiben(), which writes it in front of the firmware data.
    BcuFirmwareInfo = "Version: " + sVersion + " / " + "File: " + sPfad;
    BcuFirmware = std::make_unique<TMemoryStream>();
    try
    {
        BcuFirmware->LoadFromFile(sPfad, nMaxHexDatei, VclFileIo::TNameOf::Program);
    }
    catch (const Exception& e)
    {
        // Drops whatever a failed load left behind before the error is raised.
        BcuFirmware = std::make_unique<TMemoryStream>();
        CompilerFehler(CompilerText(21037), CompilerText(21006) + "\n\r'" + PfadFuerMeldung(sPfad) + "'\n" + e.Message);
    }
}

void TCompiler::GetEtsDeviceInfo()
{
    Log("TCompiler::GetEtsDeviceInfo()");
}

// Climbs the Parent chain from nHandle, the starting record included, to the first room panel or
// external sensor function. If record 40 has Parent 12 and 12 is a room panel, the result is
// handle 12 with wModulTypRaumbediengeraet. rInfo is assigned at the very end, so an error leaves
// it unchanged.
tagModulInfo& TCompiler::GetModulInfo(int nHandle, tagModulInfo& rInfo)
{
    Log("TCompiler::GetModulInfo()");
    // Has to start with wModulTyp 0, because the check after the loop takes 0 as "nothing found".
    tagModulInfo Ergebnis;
    std::set<int> Besucht; // a Parent loop would otherwise be walked for ever
    int h = nHandle;
    while (true)
    {
        // insert() reports false in .second for a handle already visited. With 5 -> 8 -> 5 the
        // third pass stops here.
        if (!Besucht.insert(h).second)
            CompilerFehler("TCompiler::GetModulInfo()", "Schleife in der Parent-Kette: der Datensatz mit dem Handle " +
                                                            AnsiString(h) + " kommt zweimal vor");
        const NobexBasic::TDatenStruktur* pDs = Src->GetHandle(h);
        // pDs is dereferenced right below, so this relies on CompilerFehler() not returning.
        if (!pDs)
            CompilerFehler("TCompiler::GetModulInfo()", "Suchfehler: Src->Find<int>(Handle, iParent)");
        if (pDs->Typ == ncKavRaumbediengeraet)
        {
            Ergebnis = {static_cast<std::uint32_t>(pDs->Handle), wModulTypRaumbediengeraet};
            break;
        }
        if (pDs->Typ == ncKavExternTastsensorFunktion)
        {
            Ergebnis = {static_cast<std::uint32_t>(pDs->Handle), wModulTypExternTastsensor};
            break;
        }
        // Parent 0 marks the top of the tree; the loop then ends without a result and the check
        // below raises the error.
        h = pDs->Parent;
        if (h == 0)
            break;
    }
    if (Ergebnis.wModulTyp == 0)
        CompilerFehler("TCompiler::GetModulInfo()", Ansi("Kein Modul für Datensatz gefunden"));
    rInfo = Ergebnis;
    return rInfo;
}

namespace {

// The type is shown as at least four hex digits, 0x12 as 0012. The temporary behind c_str() lives
// until the sprintf call is finished.
AnsiString KeineModulinformation(std::uint16_t wModulTyp)
{
    AnsiString s;
    s.sprintf(Ansi("Keine Modulinformation für Modultyp %04X gefunden").c_str(), static_cast<unsigned>(wModulTyp));
    return s;
}

// The last of the n descriptors (read by fnEintrag, in ascending order) whose type is wModulTyp, with
// its index; false when none is.
bool LetzterTreffer(std::uint16_t wModulTyp, std::uint16_t n,
                    const std::function<KavZielsystem::tagModulTreiberDescriptor(std::uint16_t)>& fnEintrag,
                    tagModulTreiberInfo& rErgebnis)
{
    // The loop runs on after a match, so a later descriptor overwrites an earlier one: with the
    // types 3, 5, 3 a search for 3 yields index 2. Without a match rErgebnis is left alone.
    bool bGefunden = false;
    for (std::uint16_t i = 0; i < n; ++i)
    {
        const KavZielsystem::tagModulTreiberDescriptor d = fnEintrag(i);
        if (d.wModulTyp == wModulTyp)
        {
            rErgebnis = {d.wModulTyp, d.bKennung, d.bVersion, d.wCodeAdresse, i};
            bGefunden = true;
        }
    }
    return bGefunden;
}

} // namespace

// Searches the target list, whose bVersion Pipeline() uses to pick the firmware file. The search
// fills a local result first, so rInfo changes only on success.
tagModulTreiberInfo& TCompiler::GetSollModulTreiberDescriptor(std::uint16_t wModulTyp, tagModulTreiberInfo& rInfo)
{
    Log("TCompiler::GetSollModulTreiberDescriptor()");
    // Walked at every lookup: the list is the profile's as it stands now.
    tagModulTreiberInfo Ergebnis;
    if (!LetzterTreffer(wModulTyp, pKavZielsystem->GetSollModulTreiberDescriptorAnzahl(),
                        [&](std::uint16_t i) { return pKavZielsystem->GetSollModulTreiberDescriptor(i); }, Ergebnis))
        CompilerFehler("TCompiler::GetSollModulTreiberDescriptor()", KeineModulinformation(wModulTyp));
    rInfo = Ergebnis;
    return rInfo;
}

void TCompiler::SetSollModulTreiberDescriptorAnzahl(std::uint16_t wAnzahl)
{
    CompilerLogEintrag("TCompiler::SetSollModulTreiberDescriptorAnzahl()");
    pKavZielsystem->SetSollModulTreiberDescriptorAnzahl(wAnzahl);
}

// Same search as for the target descriptors, but over the other list, and a miss goes through
// CompilerFehlerOhneBox() instead of CompilerFehler(). Callers of the two lookups therefore meet
// different failures.
tagModulTreiberInfo& TCompiler::GetModulTreiberDescriptor(std::uint16_t wModulTyp, tagModulTreiberInfo& rInfo)
{
    Log("TCompiler::GetModulTreiberDescriptor()");
    tagModulTreiberInfo Ergebnis;
    if (!LetzterTreffer(wModulTyp, pKavZielsystem->GetModulTreiberDescriptorAnzahl(),
                        [&](std::uint16_t i) { return pKavZielsystem->GetModulTreiberDescriptor(i); }, Ergebnis))
        CompilerFehlerOhneBox(KeineModulinformation(wModulTyp));
    rInfo = Ergebnis;
    return rInfo;
}

} // namespace KavCompiler
