// TRecoKav: the reconstruction run and the part steps.
#include "TRecoKav.h"

#include "Exception.h"
#include "RecoTexte.h"
#include "TEts2Cdi.h"
#include "TRecoDataManagament.h"
#include "TRecoErrors.h"
#include "TRecoKavRaumbediengeraet.h"
#include "TRecoKavHardwareModule.h"
#include "TRecoKavSoftwareModule.h"
#include "TRecoKavSystem.h"
#include "TRecoObjectManagement.h"
#include "TUlvoDatenbank.h"

namespace NobexKavReco {

// Creates an empty stream for each area up front, so HexBlock and Teilbereich can clear and fill
// it without a null check. No file is read here, and the areas themselves stay null until a Create
// method opens them.
TRecoKav::TRecoKav(const AnsiString& sReadOutFile, void* hHost)
    : m_pDb(std::make_unique<NobexRecoBase::TUlvoDatenbank>()), m_pFehler(std::make_unique<NobexRecoBase::TRecoErrors>()),
      m_pBildDaten(std::make_unique<TMemoryStream>()), m_sReadOutFile(sReadOutFile), m_hHost(hHost)
{
    for (auto& p : m_apStream)
        p = std::make_unique<TMemoryStream>();
}

// The readers and the object tables go before the streams they read.
TRecoKav::~TRecoKav()
{
    m_pObjekte.reset();
    for (auto& p : m_apBereich)
        p.reset();
}

// Without a link, s keeps the default and is converted like a setting that was read. Call this
// before RecoDeviceImage, because RecoRaumbediengeraetParam hands the stored password on when it
// runs.
void TRecoKav::SetEts2Cdi(EtsBridge::TEts2Cdi* pEts2Cdi)
{
    AnsiString s = sStandardPasswortVorgabe;
    if (pEts2Cdi)
        pEts2Cdi->ProfileRead("Compiler", "DefaultPasswort", sStandardPasswortVorgabe, s);
    m_sStandardPasswort = StandardPasswort(s);
}

AnsiString TRecoKav::StandardPasswort(const AnsiString& sEinstellung)
{
    // An optional sign and decimal digits, the whole text, within 32 bits: the compiler's reading.
    auto AlsZahl = [](const AnsiString& s, long long& n) {
        const std::string& t = s.str();
        // i skips a sign. An empty text or a lone sign then has i equal to its length and counts
        // as no number.
        std::size_t i = t.empty() || (t[0] != '+' && t[0] != '-') ? 0 : 1;
        if (i == t.size())
            return false;
        long long v = 0;
        for (; i < t.size(); ++i)
        {
            if (t[i] < '0' || t[i] > '9')
                return false;
            v = v * 10 + (t[i] - '0');
            // Checking after each digit ends a long text before v can overflow. 0x80000000 itself
            // still passes because the sign is not applied yet: "-2147483648" is accepted, while
            // "2147483648" fails the range test at the end.
            if (v > 0x80000000LL)
                return false;
        }
        n = t[0] == '-' ? -v : v;
        return n >= INT32_MIN && n <= INT32_MAX;
    };
    long long n = 0;
    // A value such as 2147483648 is stored in n before it is refused, so the second call has to
    // overwrite n with the default.
    if (!AlsZahl(sEinstellung, n))
        AlsZahl(AnsiString(sStandardPasswortVorgabe), n);
    AnsiString sText;
    // The cast keeps the low 16 bits: 70000 becomes 4464, and 65536 becomes 0 and is written as
    // "0000".
    sText.sprintf("%04u", unsigned(static_cast<std::uint16_t>(n)));
    return sText;
}

// Wraps Rekonstruieren so that an exception becomes false plus a line in sErrorText. That text is
// appended to and not cleared first, and a null pOut gives false without a line. After a failure
// pOut may already hold data, for example when the copy on disk cannot be written.
bool TRecoKav::RecoDeviceImage(TMemoryStream* pOut, bool bSaveToFile, const AnsiString& sSaveFileName,
                               const AnsiString& sDeviceText, const AnsiString& sVersionText,
                               std::multimap<int, tagRecEtsDbObjectData> ObjectData, AnsiString& sErrorText)
{
    if (!pOut || !m_pDb)
        return false;
    try
    {
        return Rekonstruieren(pOut, bSaveToFile, sSaveFileName, sDeviceText, sVersionText, std::move(ObjectData),
                              sErrorText);
    }
    catch (const Exception& e)
    {
        // A full handle table, a record text that cannot be written: a failure, not a crash.
        sErrorText += e.Message + "\r\n";
    }
    catch (...)
    {
        // E_ErrorStr has no base class, so it ends here and not in the handler for Exception.
        sErrorText += NobexRecoBase::GetRecoText(24249) + "\r\n";
    }
    return false;
}

// Opens the areas first because the parts read through them, lets the parts fill m_pDb, then
// writes its text. The first failure that is tested ends the run with its own line in sErrorText.
bool TRecoKav::Rekonstruieren(TMemoryStream* pOut, bool bSaveToFile, const AnsiString& sSaveFileName,
                              const AnsiString& sDeviceText, const AnsiString& sVersionText,
                              std::multimap<int, tagRecEtsDbObjectData> ObjectData, AnsiString& sErrorText)
{
    if (!CreateAllRequiredDataManager(std::move(ObjectData), sErrorText))
        return false;
    if (!RecoSystemParam(sDeviceText))
    {
        sErrorText += "Bei der Rekonstruktion der System-Parameter ist ein Fehler aufgetreten.\r\n";
        return false;
    }
    if (!RecoRaumbediengeraetParam())
    {
        sErrorText += "Bei der Rekonstruktion der Raumbediengerät-Parameter ist ein Fehler aufgetreten.\r\n"_ansi;
        return false;
    }
    // Unlike the two parts above, a module part that returns false does not end the run.
    RecoSoftwareModuleParam();
    RecoHardwareModuleParam();
    if (!m_pDb->Write(pOut, sVersionText))
    {
        sErrorText += "Fehler beim Speichern der rekonstruierten Datensätze.\r\n"_ansi;
        return false;
    }
    // The image data goes behind the record text, so this must follow Write.
    // AddImageDataToBlobData returns false for an empty stream, and the size test keeps a panel
    // without image data from counting as a failure.
    if (m_pBildDaten->Size() > 0 && !AddImageDataToBlobData(pOut, m_pBildDaten.get()))
    {
        sErrorText += "Die Daten zum Hintergrundbild konnten nicht in den BLOB kopiert werden!\r\n";
        return false;
    }
    // Reached only after the steps above have succeeded, so a run that failed earlier does not
    // show the collected default values.
    m_pFehler->ShowErrors();
    // A copy on disk that cannot be written is a failure (the exception's text goes to the caller).
    if (bSaveToFile)
        pOut->SaveToFile(sSaveFileName, VclFileIo::TNameOf::Program); // in the program folder
    return true;
}

bool TRecoKav::AddImageDataToBlobData(TMemoryStream* pOut, TMemoryStream* pImageData)
{
    if (!pOut || !pImageData || pImageData->Size() == 0)
        return false;
    // Moving to the end makes this an append. The image bytes are taken through Memory(), so the
    // read position of pImageData does not matter, and a short write gives false.
    pOut->Seek(0, soFromEnd);
    const int n = static_cast<int>(pImageData->Size());
    return pOut->Write(pImageData->Memory(), n) == n;
}

bool TRecoKav::RecoSystemParam(const AnsiString& sDeviceText)
{
    if (!Bereich(bUserSoftware) || !Bereich(bAllgemein))
        return false;
    TRecoKavSystem s(Bereich(bUserSoftware), Bereich(bAllgemein), m_pDb.get(), sDeviceText, m_pFehler.get(),
                     m_pObjekte.get());
    return s.RecoParameter();
}

bool TRecoKav::RecoRaumbediengeraetParam()
{
    // bTemperatur and bRufsystem are not in this list and are passed on even when null. After
    // CreateAllRequiredDataManager has succeeded they are all open, so the test matters when this
    // step is called on its own.
    for (TEnumBereich e : {bFlash, bEeprom, bAllgemein, bTastsensorAllgemein, bTastsensorTasten, bSzenen})
        if (!Bereich(e))
            return false;
    TRecoKavRaumbediengeraet r(Bereich(bUserSoftware), Bereich(bFlash), m_pDb.get(), "Raumbediengerät"_ansi,
                               m_pFehler.get(), m_pObjekte.get(), Bereich(bAllgemein), Bereich(bEeprom),
                               Bereich(bTastsensorAllgemein), Bereich(bTastsensorTasten), Bereich(bTemperatur),
                               Bereich(bSzenen), Bereich(bRufsystem), m_pBildDaten.get(), m_bByteOrderAsStored ? 1 : 0,
                               m_hHost);
    // Has to come before RecoParameter, which does the reading.
    r.SetStandardPasswort(m_sStandardPasswort);
    return r.RecoParameter();
}

// The software and hardware modules take the same areas; their group text names their folder as
// the device model names it.
template <class TModul>
bool TRecoKav::ModulTeil(const char* sOrdner)
{
    // Shared by both module parts, which differ in class and folder name. They get null where the
    // panel part gets its flash area, and bKonfig is passed on without a test.
    if (!Bereich(bUserSoftware))
        return false;
    TModul m(Bereich(bUserSoftware), nullptr, m_pDb.get(), sOrdner, m_pFehler.get(),
             m_pObjekte.get(), Bereich(bKonfig), m_bByteOrderAsStored ? 1 : 0);
    return m.RecoParameter();
}

bool TRecoKav::RecoSoftwareModuleParam() { return ModulTeil<TRecoKavSoftwareModule>("Software-Module"); }
bool TRecoKav::RecoHardwareModuleParam() { return ModulTeil<TRecoKavHardwareModule>("e2i-Module"); }

} // namespace NobexKavReco
