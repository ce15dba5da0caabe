/*
 * Reaches a bus coupler over the ETS link and compares its answers with wanted values. The address
 * and communication calls return the link's result and turn 1, the user break, into
 * EBenutzerAbbruch. The reads, writes, checks and the restart hand their link call as a lambda to
 * MitWiederholung, which returns after a 0 or throws. Values read land in BCU.Ist; BCU.Soll and
 * BCU.Maske are only used here, so they have to be filled before a check or a write.
 */
#include "TZielsystemEibBasis.h"

#include "EZielsystem.h"
#include "MessageBox.h"
#include "TEts2Cdi.h"
#include "TZielsystem.h"
#include "TZielsystemLog.h"
#include "TZielsystemProfile.h"
#include "ZielsystemTexte.h"

namespace KavUlvoZielsystem {

// sSection already holds its initializer's text when the body runs, so it can name the profile
// section. pZielsystem must have its pProfile by then.
TZielsystemEibBasis::TZielsystemEibBasis(TZielsystem* pZ) : TZielsystemBasis(pZ)
{
    wMaxRepeat = pZielsystem->pProfile->ProfileRW<std::uint16_t>(sSection, "MaxRepeat", 3);
    wMaxRepeatLayerUmschaltung = pZielsystem->pProfile->ProfileRW<std::uint16_t>(sSection, "MaxRepeatLayerUmschaltung", 5);
    // Read as 16 bits although the field has 32, so the pause cannot exceed 65535 ms.
    dwDelayAfterEibError = pZielsystem->pProfile->ProfileRW<std::uint16_t>(sSection, "DelayAfterEibError", 1000);
}

// A 1 leaves as an exception, so the waiting loop in WarteAufLayerumschaltung cannot take a user
// break for one more failed probe. Other results, failures included, go back to the caller.
std::int32_t TZielsystemEibBasis::EibStartComm()
{
    const std::int32_t r = pZielsystem->pEts2Cdi->EibStartComm();
    if (r == 1)
        throw EBenutzerAbbruch("TZielsystemEibBasis::EibStartComm");
    return r;
}

std::int32_t TZielsystemEibBasis::EibStopComm()
{
    const std::int32_t r = pZielsystem->pEts2Cdi->EibStopComm();
    if (r == 1)
        throw EBenutzerAbbruch("TZielsystemEibBasis::EibStopComm");
    return r;
}

std::int32_t TZielsystemEibBasis::EibSetAddress(std::uint16_t wPhysAddr)
{
    const std::int32_t r = pZielsystem->pEts2Cdi->EibSetAddress(1, wPhysAddr);
    if (r == 1)
        throw EBenutzerAbbruch("TZielsystemEibBasis::EibSetAddress");
    return r;
}

// One silent probe: set the address, open the communication, read one byte, close again. The byte
// only proves that the coupler answers; its value is dropped. A false comes after a pause of 100
// ms, which also spaces the probes of a caller that loops.
bool TZielsystemEibBasis::TestBcuVerbindung(std::uint16_t wPhysAddr)
{
    pZielsystem->pLog->Write("*** TZielsystemEibBasis::TestBcuVerbindung");
    // The first result other than 0 ends the probe; after a failure the communication stays open.
    std::int32_t r = EibSetAddress(wPhysAddr);
    if (r == 0)
        r = EibStartComm();
    std::uint8_t bHersteller = 0;
    if (r == 0)
        r = pZielsystem->pEts2Cdi->EibReadMemBlock(&bHersteller, 0x0104, 0x0104, 0x0104);
    if (r == 0)
        r = EibStopComm();
    if (r == 0)
        return true;
    pZielsystem->Delay(100);
    return false;
}

// Probes until the coupler answers, so it returns true or leaves by an exception: the user break
// or the error after the last pass.
bool TZielsystemEibBasis::WarteAufLayerumschaltung(std::uint16_t wPhysAddr)
{
    pZielsystem->pLog->Write("*** TZielsystemEibBasis::WarteAufLayerumschaltung");
    std::uint16_t n = wMaxRepeatLayerUmschaltung;
    for (unsigned i = 0;; ++i)
    {
        pZielsystem->ggfBenutzerAbbruch("TZielsystemEibBasis::WarteAufLayerumschaltung");
        if (i > 0)
        {
            AnsiString s;
            s.printf(ZsText(2244).c_str(), i + 1);
            pZielsystem->MeterText2(s);
        }
        // Counted down before the probe, so the pass that reaches 0 reports instead of probing: a
        // setting of 5 gives four probes and the message on the fifth pass, 1 gives the message at
        // once.
        n = static_cast<std::uint16_t>(n - 1);
        if (n == 0)
        {
            MessageBox(nullptr, ZsText(2228), ZsText(2260), MB_ICONINFORMATION);
            ZS_THROW(ZsText(2263), ZsText(2228), ZsText(2228), "ZielsystemEibBasis",
                     "TZielsystemEibBasis::WarteAufLayerumschaltung");
        }
        if (TestBcuVerbindung(wPhysAddr))
            return true;
    }
}

// Runs fnAufruf until it returns 0, at most wMaxRepeat times; with 0 repeats it throws without a
// call. The lambdas capture by reference, which holds because they run only inside this call. A
// result of 1 counts as a failed try here; the user break is asked for before each try instead.
void TZielsystemEibBasis::MitWiederholung(const char* sOperation, int nFortschritt, const AnsiString& sFehler,
                                          const std::function<std::int32_t()>& fnAufruf)
{
    const AnsiString sName = AnsiString("TZielsystemEibBasis::") + sOperation;
    for (unsigned i = 0; i < wMaxRepeat; ++i)
    {
        pZielsystem->ggfBenutzerAbbruch(sName);
        if (fnAufruf() == 0)
            return;
        // The coupler may have restarted and cleared the bootloader's selection.
        pZielsystem->AuswahlUnbekannt();
        pZielsystem->Delay(dwDelayAfterEibError);
        // The link is called directly and its result dropped: if reopening fails, the next try
        // fails too and is counted there.
        pZielsystem->pEts2Cdi->EibStartComm();
    }
    ZS_THROW(ZsText(2263), sFehler, sFehler, "ZielsystemEibBasis", sName);
    (void)nFortschritt;
}

// Logs both values when they agree and throws with the same two lines when they differ, nText
// choosing the message. Byte values such as the manufacturer are widened to 16 bits and so appear
// with four digits, 0x02 as 0x0002.
void TZielsystemEibBasis::VergleichA(const char* sOperation, int nText, std::uint16_t wIst, std::uint16_t wSoll)
{
    AnsiString s;
    s.printf("%s = 0x%04X\n%s = 0x%04X", ZsText(2236).c_str(), wIst, ZsText(2255).c_str(), wSoll);
    if (wIst == wSoll)
    {
        pZielsystem->pLog->WriteEingerueckt(s);
        return;
    }
    ZS_THROW(ZsText(2263), ZsText(nText), s, "ZielsystemEibBasis", AnsiString("TZielsystemEibBasis::") + sOperation);
}

void TZielsystemEibBasis::LogZeileB(std::uint8_t bIst, std::uint8_t bSoll, std::uint8_t bMaske)
{
    // The ConfigDes operations log their bytes under the same words; the log reads as the system
    // has always written it.
    AnsiString s;
    s.printf("BCU SyncRate: Ist=0x%02X Soll=0x%02X Maske=0x%02X", bIst, bSoll, bMaske);
    pZielsystem->pLog->WriteEingerueckt(s);
}

void TZielsystemEibBasis::ResetBcu(std::uint16_t wPhysAddr)
{
    pZielsystem->pLog->Write("*** TZielsystemEibBasis::ResetBcu");
    pZielsystem->pLog->PhysAddr(wPhysAddr);
    pZielsystem->MeterText2(ZsText(2253));
    MitWiederholung("ResetBcu", 2253, "ETS->EibGetRomMask",
                    [&] { return pZielsystem->pEts2Cdi->EibResetEibBcu(wPhysAddr); });
    // A successful restart loses the bootloader's selection as well; MitWiederholung forgets it
    // only after a failed try.
    pZielsystem->AuswahlUnbekannt();
}

// Two different failures end in an exception: the mask version cannot be read within the repeats,
// or it is read and differs from BCU.Soll.
void TZielsystemEibBasis::CheckBcuMaskenVersion()
{
    pZielsystem->pLog->Write("*** TZielsystemEibBasis::CheckBcuMaskenVersion");
    pZielsystem->MeterText2(ZsText(2209));
    MitWiederholung("CheckBcuMaskenVersion", 2209, "ETS->EibGetRomMask",
                    [&] { return pZielsystem->pEts2Cdi->EibGetRomMask(&BCU.Ist.wMaskversion); });
    VergleichA("CheckBcuMaskenVersion", 2231, BCU.Ist.wMaskversion, BCU.Soll.wMaskversion);
}

void TZielsystemEibBasis::CheckBcuHersteller()
{
    pZielsystem->pLog->Write("*** TZielsystemEibBasis::CheckBcuHersteller");
    pZielsystem->MeterText2(ZsText(2208));
    MitWiederholung("CheckBcuHersteller", 2208, "ETS->EibReadMemBlock(BcuHersteller)", [&] {
        // Buffer start, memory start and memory end are the same address, which describes a single
        // byte because the end is inclusive.
        return pZielsystem->pEts2Cdi->EibReadMemBlock(&BCU.Ist.bHersteller, 0x0104, 0x0104, 0x0104);
    });
    VergleichA("CheckBcuHersteller", 2229, BCU.Ist.bHersteller, BCU.Soll.bHersteller);
}

void TZielsystemEibBasis::ReadBcuSyncRate()
{
    pZielsystem->pLog->Write("*** TZielsystemEibBasis::ReadBcuSyncRate");
    pZielsystem->MeterText2(ZsText(2252));
    MitWiederholung("ReadBcuSyncRate", 2252, "ETS->EibReadMemBlock(BcuSyncRate)", [&] {
        return pZielsystem->pEts2Cdi->EibReadMemBlock(&BCU.Ist.bSyncRate, 0x010A, 0x010A, 0x010A);
    });
    // Only logged, not compared: a sync rate other than the wanted one raises nothing here.
    LogZeileB(BCU.Ist.bSyncRate, BCU.Soll.bSyncRate, BCU.Maske.bSyncRate);
}

// Hands the link the wanted byte together with its mask. BCU.Ist is not refreshed, so the log line
// shows the value from before the write; call ReadBcuSyncRate again to see the new one.
void TZielsystemEibBasis::WriteBcuSyncRate()
{
    pZielsystem->pLog->Write("*** TZielsystemEibBasis::WriteBcuSyncRate");
    pZielsystem->MeterText2(ZsText(2252));
    MitWiederholung("WriteBcuSyncRate", 2252, "ETS->EibWriteMemBlock(BcuSyncRate)", [&] {
        return pZielsystem->pEts2Cdi->EibWriteMemBlock(&BCU.Soll.bSyncRate, 0x010A, 0x010A, 0x010A,
                                                       &BCU.Maske.bSyncRate);
    });
    LogZeileB(BCU.Ist.bSyncRate, BCU.Soll.bSyncRate, BCU.Maske.bSyncRate);
}

void TZielsystemEibBasis::ReadBcuConfigDes()
{
    pZielsystem->pLog->Write("*** TZielsystemEibBasis::ReadBcuConfigDes");
    pZielsystem->MeterText2(ZsText(2251));
    MitWiederholung("ReadBcuConfigDes", 2251, "ETS->EibReadMemBlock(BcuConfigDes)", [&] {
        return pZielsystem->pEts2Cdi->EibReadMemBlock(&BCU.Ist.bConfigDes, 0x0110, 0x0110, 0x0110);
    });
    LogZeileB(BCU.Ist.bConfigDes, BCU.Soll.bConfigDes, BCU.Maske.bConfigDes);
}

// Same course as the sync rate, at address 0x0110: BCU.Ist keeps its earlier value until
// ReadBcuConfigDes runs again.
void TZielsystemEibBasis::WriteBcuConfigDes()
{
    pZielsystem->pLog->Write("*** TZielsystemEibBasis::WriteBcuConfigDes");
    pZielsystem->MeterText2(ZsText(2252));
    MitWiederholung("WriteBcuConfigDes", 2252, "ETS->EibWriteMemBlock(BcuConfigDes)", [&] {
        return pZielsystem->pEts2Cdi->EibWriteMemBlock(&BCU.Soll.bConfigDes, 0x0110, 0x0110, 0x0110,
                                                       &BCU.Maske.bConfigDes);
    });
    LogZeileB(BCU.Ist.bConfigDes, BCU.Soll.bConfigDes, BCU.Maske.bConfigDes);
}

} // namespace KavUlvoZielsystem
