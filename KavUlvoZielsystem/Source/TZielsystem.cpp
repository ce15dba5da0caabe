/*
 * Carries one ETS request from its parameters to the bus. The constructor builds the shared
 * services; the operations then check eMedium, create the dialog, bootloader protocol and medium
 * object on first use, and pass the call on. Operations without an RS232 path go through Eib(),
 * which throws for any medium but mdEib. wDevice and eMemoryTyp hold the remembered selection, so
 * that a repeated one can be skipped. Errors and the user's abort leave as exceptions.
 */
#include "TZielsystem.h"

#include "Paths.h"
#include "SysUtils.h"
#include "TBootloaderProtokollUlvo1Eib.h"
#include "TClock.h"
#include "TDownloadEib.h"
#include "TDownloadEibBcu1.h"
#include "TEts2Cdi.h"
#include "TEtsDevice.h"
#include "TEtsProgressDialog.h"
#include "TFilehandling.h"
#include "THexFileData.h"
#include "TZielsystemEib.h"
#include "TZielsystemLog.h"
#include "TZielsystemProfile.h"
#include "ZielsystemTexte.h"

#include <ctime>

namespace KavUlvoZielsystem {

// The order of the steps matters: the log needs the profile for its two settings and GetEtsInfo
// for its folder, and MakeProjektID at the end needs pFilehandling to look for existing image
// files.
TZielsystem::TZielsystem(EtsBridge::TEts2Cdi* pEts2CdiArg, bool bApplication8263Arg)
    : pEts2Cdi(pEts2CdiArg), bApplication8263(bApplication8263Arg)
{
    // Without the link (the tool that asked is gone, or it never connected) there is no working
    // folder, no profile and no bus: the object is refused before anything reads through it.
    if (!pEts2Cdi)
        ZS_THROW(ZsText(2260), "Keine Verbindung zur ETS", "", "Zielsystem", "TZielsystem::TZielsystem");
    pEibResult = std::make_unique<TEibResult>();
    pEibLibResult = std::make_unique<TEibLibResult>();
    pDownloadEibBcu1 = std::make_unique<TDownloadEibBcu1>(this);
    pProfile = std::make_unique<TZielsystemProfile>(pEts2Cdi);
    pFilehandling = std::make_unique<TFilehandling>(this);
    pDescription = std::make_unique<TMemoryStream>();
    dwStartTick = dwTick = GetTickCount();

    EtsBridge::tagETSINFO info;
    pEts2Cdi->GetEtsInfo(info);
    sEtsWorkDir = info.sEtsWorkDir;

    const AnsiString sDatei = pProfile->ProfileRW("Zielsystem", "LogDatei", "Zielsystem.log");
    const bool bLog = pProfile->ProfileRW("Zielsystem", "Log", true);
    // The user's own setting, taken as written: a subfolder or ".." in it is the user's choice.
    pLog = std::make_unique<TZielsystemLog>(sEtsWorkDir + "\\" + sDatei, bLog);

    // 0xFFFF stands for no known device, so the first ggfSelectDeviceMemory with another number
    // selects the device and, through its reset to mtUndefined, the memory as well.
    eMemoryTyp = mtDefault;
    wDevice = 0xFFFF;
    pEtsDevice = std::make_unique<TEtsDevice>(this);
    dwNewProjektId = MakeProjektID();
}

// The explicit order keeps the log until last, because a transfer logs its end when pDownloadEib
// is released. The dialog is gone by then; MeterText1 and MeterText2 allow for that by testing the
// pointer.
TZielsystem::~TZielsystem()
{
    pEtsDevice.reset();
    pDescription.reset();
    pProgressDialog.reset();
    pMediumRS232.reset();
    pMediumEib.reset();
    pDownloadEibBcu1.reset();
    pDownloadEib.reset();
    pBootloader.reset();
    pEibLibResult.reset();
    pEibResult.reset();
    pProfile.reset();
    pFilehandling.reset();
    pLog.reset();
}

// Does not return, which lets Eib() end without a return value after calling it. sOperation only
// completes the function name in the error, "Connect" giving "TZielsystem::Connect".
void TZielsystem::MediumFehler(const char* sOperation) const
{
    const AnsiString sFunktion = AnsiString("TZielsystem::") + sOperation;
    if (eMedium == mdUndefined)
        ZS_THROW(ZsText(2260), ZsText(2238), "", "Zielsystem", sFunktion);
    if (eMedium == mdRS232)
        ZS_THROW(ZsText(2260), ZsText(2242), "", "Zielsystem", sFunktion);
    ZS_THROW(ZsText(2260), ZsText(2243), "", "Zielsystem", sFunktion);
}

TZielsystemEib& TZielsystem::Eib(const char* sOperation)
{
    if (eMedium == mdEib)
    {
        ggfInitEIB();
        return *pMediumEib;
    }
    // The RS232 objects are still set up here, but the call is refused all the same, since only
    // mdEib has an object to return.
    if (eMedium == mdRS232)
        ggfInitRS232();
    MediumFehler(sOperation);
}

void TZielsystem::Connect()
{
    if (eMedium == mdEib)
    {
        ggfInitEIB();
        pMediumEib->Connect();
        return;
    }
    if (eMedium == mdRS232)
    {
        ggfInitRS232();
        pMediumRS232->Connect();
        return;
    }
    MediumFehler("Connect");
}

void TZielsystem::Disconnect()
{
    if (eMedium == mdEib)
    {
        ggfInitEIB();
        pMediumEib->Disconnect();
        return;
    }
    if (eMedium == mdRS232)
    {
        ggfInitRS232();
        pMediumRS232->Disconnect();
        return;
    }
    MediumFehler("Disconnect");
}

// Bit 0 of wMode asks for the address, bit 1 for the application. A step not asked for counts as
// success and touches no medium: with wMode 2 this returns true at once, even while eMedium is
// mdUndefined.
bool TZielsystem::ProgPhysAddress()
{
    if ((wMode & 1) == 0)
        return true;
    return Eib("ProgPhysAddress").ProgPhysAddress();
}

bool TZielsystem::ProgApplication()
{
    if ((wMode & 2) == 0)
        return true;
    if (eMedium == mdRS232)
    {
        ggfInitRS232();
        return pMediumRS232->ProgApplication();
    }
    return Eib("ProgApplication").ProgApplication();
}

void TZielsystem::SystemInfo(const AnsiString& sInfo) { Eib("SystemInfo").SystemInfo(sInfo); }
void TZielsystem::ApplicationStop(const AnsiString& sInfo) { Eib("ApplicationStop").ApplicationStop(sInfo); }
void TZielsystem::ApplicationStart(const AnsiString& sInfo) { Eib("ApplicationStart").ApplicationStart(sInfo); }
void TZielsystem::WatchdogRetrigger(std::uint8_t bTimeout, const AnsiString& sInfo)
{
    Eib("WatchdogRetrigger").WatchdogRetrigger(bTimeout, sInfo);
}
void TZielsystem::ChecksummeGet(std::uint16_t* pw, std::uint32_t dwAddr, std::uint32_t dwSize, const AnsiString& sInfo)
{
    Eib("ChecksummeGet").ChecksummeGet(pw, dwAddr, dwSize, sInfo);
}
void TZielsystem::DownloadStart(std::uint32_t dwAddr, std::uint32_t dwSize, TEnumDownloadInit eInit,
                                std::uint8_t bInit, const AnsiString& sInfo)
{
    Eib("DownloadStart").DownloadStart(dwAddr, dwSize, eInit, bInit, sInfo);
}
void TZielsystem::DownloadStop(const AnsiString& sInfo) { Eib("DownloadStop").DownloadStop(sInfo); }
void TZielsystem::DataRead(std::uint8_t* pDaten, std::uint32_t dwAddr, std::uint32_t dwSize, const AnsiString& sInfo)
{
    Eib("DataRead").DataRead(pDaten, dwAddr, dwSize, sInfo);
}
void TZielsystem::DataWrite(std::uint8_t* pDaten, std::uint32_t dwAddr, std::uint32_t dwSize, const AnsiString& sInfo)
{
    Eib("DataWrite").DataWrite(pDaten, dwAddr, dwSize, sInfo);
}
void TZielsystem::SelectDevice(std::uint16_t wDev, const AnsiString& sInfo)
{
    Eib("SelectDevice").SelectDevice(wDev, sInfo);
}
void TZielsystem::SelectMemory(TEnumMemoryTyp eTyp, const AnsiString& sInfo)
{
    Eib("SelectMemory").SelectMemory(eTyp, sInfo);
}
void TZielsystem::ggfSelectDeviceMemory(std::uint16_t wDev, TEnumMemoryTyp eTyp, const AnsiString& sInfoDevice,
                                        const AnsiString& sInfoMemory)
{
    if (wDevice != wDev)
    {
        SelectDevice(wDev, sInfoDevice);
        // Memory is chosen per device: without this reset, the same eTyp on a new device would
        // compare equal and SelectMemory would be skipped.
        eMemoryTyp = mtUndefined;
    }
    if (eMemoryTyp != eTyp)
        SelectMemory(eTyp, sInfoMemory);
}
void TZielsystem::AuswahlUnbekannt()
{
    wDevice = 0xFFFF;
    eMemoryTyp = mtUndefined;
}
void TZielsystem::Restart(const AnsiString& sInfo) { Eib("Restart").Restart(sInfo); }
void TZielsystem::ProjectIdRead(const AnsiString& sInfo) { Eib("ProjectIdRead").ProjectIdRead(sInfo); }
void TZielsystem::ProjectIdWrite(std::uint32_t dwId, const AnsiString& sInfo)
{
    Eib("ProjectIdWrite").ProjectIdWrite(dwId, sInfo);
}

bool TZielsystem::DownloadBlock(THexFileData* pImage, std::uint32_t dwPagePerCluster, std::uint32_t dwPageSize,
                                TEnumDownloadInit eInit, std::uint16_t wDev, TEnumSegmentTyp eSegment,
                                TEnumMemoryTyp eMemory, int eLeer)
{
    // Called for its effect alone: it throws unless the medium is mdEib, and it makes sure that
    // the protocol and medium objects exist before the transfer is built.
    Eib("DownloadBlock");
    // The previous transfer ends (and logs its end) before the new one is made.
    pDownloadEib.reset();
    // The assignment alone would construct the new transfer before destroying the old one, hence
    // the separate reset. The object stays alive after the return, until the next block or the
    // destructor.
    pDownloadEib = std::make_unique<TDownloadEib>(this);
    pDownloadEib->eLeereCluster = static_cast<TDownloadEib::TEnumLeereCluster>(eLeer);
    return pDownloadEib->Download(pImage, dwPagePerCluster, dwPageSize, eInit, wDev, eSegment, eMemory);
}

// Each object is made only while its pointer is empty, so repeated calls are harmless. pWndSupport
// must be set before the first medium operation, because the dialog receives it here at creation.
void TZielsystem::ggfInitEIB()
{
    if (!pProgressDialog)
    {
        pProgressDialog = std::make_unique<TEtsProgressDialog>(pEts2Cdi, pWndSupport);
        pProgressDialog->EtsMeterSetText1(ZsText(2260));
    }
    // TZielsystemEib uses pBootloader without a null test, so the protocol has to exist once the
    // medium does.
    if (!pBootloader)
        pBootloader = std::make_unique<TBootloaderProtokollUlvo1Eib>(this);
    if (!pMediumEib)
        pMediumEib = std::make_unique<TZielsystemEib>(this, bApplication8263);
}

void TZielsystem::ggfInitRS232()
{
    if (!pProgressDialog)
        pProgressDialog = std::make_unique<TEtsProgressDialog>(pEts2Cdi, pWndSupport);
    if (!pBootloader)
        pBootloader = std::make_unique<TBootloaderProtokollUlvo1Eib>(this);
    if (!pMediumRS232)
        pMediumRS232 = std::make_unique<TZielsystemRS232>(this);
}

void TZielsystem::MeterText1(const AnsiString& s)
{
    if (pProgressDialog)
        pProgressDialog->EtsMeterSetText1(s);
}

void TZielsystem::MeterText2(const AnsiString& s)
{
    if (pProgressDialog)
        pProgressDialog->EtsMeterSetText2(s);
}

void TZielsystem::ggfBenutzerAbbruch(const AnsiString& s)
{
    // Asked first, so that the dialog is not queried for a tool that has gone. Without a dialog
    // this is the only check that applies.
    EtsWegAbbruch(s);
    if (pProgressDialog && pProgressDialog->EtsGetAbortFlag())
        BenutzerAbbruch(s);
}

void TZielsystem::ggfBenutzerAbbruchGemeldet(const AnsiString& s)
{
    EtsWegAbbruch(s);
    if (pProgressDialog && pProgressDialog->EtsAbortNotified())
        BenutzerAbbruch(s);
}

void TZielsystem::EtsWegAbbruch(const AnsiString& s)
{
    // The engineering tool that asked for the request is gone (killed): nobody waits for the work
    // and its bus is gone with it. The request ends here as on Cancel, without a further telegram
    // or retry; the meter is gone too, so nothing is said on it.
    if (pEts2Cdi && pEts2Cdi->IsEts2Weg())
        throw EBenutzerAbbruch(s);
}

void TZielsystem::BenutzerAbbruch(const AnsiString& s)
{
    MeterText1(ZsText(2207));
    throw EBenutzerAbbruch(s);
}

void TZielsystem::Delay(std::uint32_t dwMs)
{
    const std::uint64_t nStart = GetTickCount64();
    // Polls the abort flag at least every 10 ms of the one clock.
    while (GetTickCount64() - nStart < dwMs)
    {
        ggfBenutzerAbbruch("Benutzer-Abbruch");
        // Caps each sleep at 10 ms: a delay of 25 ms sleeps about 10, 10 and 5. If the abort check
        // itself used up the time, the unsigned difference wraps to a huge value and the cap makes
        // it one last sleep of 10 ms.
        const std::uint64_t nRest = dwMs - (GetTickCount64() - nStart);
        ::Sleep(static_cast<DWORD>(nRest < 10 ? nRest : 10));
    }
}

// Year 2000, month 3, day 2 give a = 12000; hour, minute and second 1 give b = 8, so the id is
// 12000 * 4096 + 8 = 49152008. Day 3 in month 2 gives the same id. b can reach 86400, well above
// 4096, so the time also runs into the date part. The added ones keep b from becoming 0 at
// midnight.
std::uint32_t TZielsystem::ProjektIdAusZeit(int nJahr, int nMonat, int nTag, int nStunde, int nMinute, int nSekunde)
{
    const std::uint32_t a = std::uint32_t(nTag) * std::uint32_t(nJahr) * std::uint32_t(nMonat);
    const std::uint32_t b = std::uint32_t(nStunde + 1) * std::uint32_t(nMinute + 1) * std::uint32_t(nSekunde + 1);
    return a * 4096u + b;
}

std::uint32_t TZielsystem::MakeProjektID()
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0; without the corrections January would make the
    // date product 0.
    return FreieProjektId(
        ProjektIdAusZeit(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec));
}

std::uint32_t TZielsystem::FreieProjektId(std::uint32_t dwId)
{
    // Ids of different times collide (the product loses the date): an id whose last-image file already
    // lies in the folder belongs to another panel, so the next free one is taken. 0 and 0xFFFFFFFF
    // mean "none" and "invalidated" in the panel.
    for (std::uint32_t n = 0; n < 0x10000; ++n, ++dwId)
    {
        // The skipped values use up a try as well. Starting at a taken 0xFFFFFFFE, the search
        // passes 0xFFFFFFFF, wraps to 0 and goes on at 1.
        if (dwId == 0 || dwId == 0xFFFFFFFFu)
            continue;
        if (!FileExists(pFilehandling->DateiPfad(dwId)))
            return dwId;
    }
    // After 65536 tries the search gives up and returns the next id without looking for its file,
    // still avoiding the two reserved values.
    return dwId == 0 || dwId == 0xFFFFFFFFu ? 1 : dwId;
}

std::uint8_t TZielsystem::MakeHerstellerCodeFromFileName()
{
    const AnsiString sName = pEts2Cdi->GetModulName();
    // The manufacturer code is the number in the first three characters of the module name. Only
    // its low byte is kept: 077 gives 77, while 300 would give 44.
    return static_cast<std::uint8_t>(StrToInt(sName.SubString(1, 3)) & 0xFF);
}

bool TZielsystem::ReadZeile(TMemoryStream* pStream, AnsiString& sZeile)
{
    return THexFileData::ReadZeile(pStream, sZeile);
}

// Collects the lines between the first opening line for sName and its closing line. Both must
// match the whole line exactly, so an indented marker is not recognised. The search starts at the
// beginning of the stream whatever its position was. A missing opening line throws, with pListe
// already cleared; a missing closing line takes everything up to the end of the stream.
void TZielsystem::GetMarkenInhalt(TMemoryStream* pStream, TStringList* pListe, const AnsiString& sName)
{
    pLog->Write("*** TZielsystem::GetMarkenInhalt");
    pLog->WriteEingerueckt("\"" + sName + "\"");
    pListe->Clear();
    pStream->SetPosition(0);
    const AnsiString sAuf = "<" + sName + ">";
    const AnsiString sZu = "</" + sName + ">";
    AnsiString sZeile;
    bool bGefunden = false;
    while (ReadZeile(pStream, sZeile))
        if (sZeile == sAuf)
        {
            bGefunden = true;
            break;
        }
    if (!bGefunden)
        ZS_THROW(ZsText(2260), sAuf + " not found!", "", "Zielsystem", "TZielsystem::GetMarkenInhalt");
    while (ReadZeile(pStream, sZeile))
    {
        if (sZeile == sZu)
            break;
        pListe->Add(sZeile);
    }
}

// Builds the value from its bytes in memory order, so it does not depend on the host's byte order:
// bytes 12 34 (hex) become 0x1234. The same call turns a host value back into wire order.
void SwapWord(std::uint16_t& w)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&w);
    w = static_cast<std::uint16_t>(p[0] * 256 + p[1]);
}

void SwapDWord(std::uint32_t& dw)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&dw);
    // The casts come before the shifts because a plain uint8_t is promoted to int, where a first
    // byte of 0x80 or more would not fit after shifting by 24. Bytes 12 34 56 78 (hex) give
    // 0x12345678.
    dw = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

} // namespace KavUlvoZielsystem
