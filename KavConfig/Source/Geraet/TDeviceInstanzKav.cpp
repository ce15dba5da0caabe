// TDeviceInstanzKav: construction, data version, the new panel, the blob text into records and model
// objects and back.
#include "TDeviceInstanzKav.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "DetailMessageBox.h"
#include "E_DatenManager.h"
#include "Exception.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "Paths.h"
#include "SysUtils.h"
#include "TDM.h"
#include "TDataBasis.h"
#include "TDonToMultiTypeObject.h"
#include "TEtsObjekt.h"
#include "TFormMain.h"
#include "TGrpAdrOrdnerIntern.h"
#include "TKavSystem.h"
#include "TMemoryStream.h"
#include "TMemoryTimer.h"
#include "TOrdnerHardwareModul.h"
#include "TOrdnerSoftwareModul.h"
#include "TRegister.h"
#include "TStringList.h"
#include "TUlvoInternGrpSub.h"
#include "TUlvoObjekt.h"
#include "TVariable.h"
#include "TWertGuard.h"

namespace KavConfig {

using namespace NobexBasic;
using namespace NobexUlvoEts;

namespace {

constexpr const char* ncDatei = "DevInstKav";

// "Versions-Überprüfung"
const AnsiString& VersionsCaption()
{
    // The literal is split after each umlaut because a \x escape takes in every hex digit that
    // follows: without the gap the b of "berpr" and the f of "fung" would become part of the
    // character code.
    static const AnsiString s("Versions-\xDC" "berpr\xFC" "fung");
    return s;
}

void Schreibe(TMemoryStream& Stream, const AnsiString& s)
{
    // Writes Length() bytes only, so no terminating zero gets into the text and consecutive calls
    // join up without a gap.
    Stream.Write(s.c_str(), s.Length());
}

} // namespace

TDeviceInstanzKav::TDeviceInstanzKav(TFormMain* pFormMain, const EtsBridge::DAL_DEVICE& Device, TFormVerw* pFormVerw)
    : TDeviceInstanz(pFormMain, Device, pFormVerw), m_pDonToMultiTypeObject(std::make_unique<TDonToMultiTypeObject>())
{
    LOGFKT("TDeviceInstanzKav::TDeviceInstanzKav");
}

TDeviceInstanzKav::~TDeviceInstanzKav()
{
    LOGFKT("TDeviceInstanzKav::~TDeviceInstanzKav");
    // The release order is fixed here: pictures, then the resource manager, then the type object.
    // All three go while this class is still whole, before the base class destructor runs.
    m_mapImages.clear();
    m_pRessourcenManager.reset();
    m_pDonToMultiTypeObject.reset();
}

// Answers false whatever is passed; the argument is unnamed because it plays no part.
bool TDeviceInstanzKav::CheckForDeleteGlobalDeviceObjects(char)
{
    LOGFKT("TDeviceInstanzKav::CheckForDeleteGlobalDeviceObjects");
    return false;
}

// --- Versions ---------------------------------------------------------------------------------------

AnsiString TDeviceInstanzKav::GetVersion(AnsiString& sText)
{
    LOGFKT("TDeviceInstanzKav::GetVersion");
    // Fills the caller's string and also returns it, so the text can be used inside an expression,
    // as VersionPruefen does in its comparison. The type goes in as a C string because the format
    // call takes plain arguments.
    sText = VclFormat::FormatC(m_sVersionFormat.c_str(), m_nMajorVersion, m_nMinorVersion, m_sVersionTyp.c_str());
    return sText;
}

// Checks in a fixed order: version present, text readable, major number, minor number, type. The
// first failed check ends it with false. A differing number is still accepted if
// VersionConvertDBData can bring the records up, so a true result may mean that the records in
// pDaten were changed.
bool TDeviceInstanzKav::VersionCheck(TDatenManager<TDatenStruktur>* pDaten, const AnsiString& sVersion, bool bMeldungen)
{
    LOGFKT("TDeviceInstanzKav::VersionCheck");
    AnsiString sAktuell;
    GetVersion(sAktuell);
    const auto Meldung = [&](const AnsiString& sText) {
        // bMeldungen decides only about the box. The lambda returns false either way, so that each
        // failed check can report and leave in one statement.
        if (bMeldungen)
            MessageBox(MainHandle(), sText, VersionsCaption(), MB_OK | MB_ICONWARNING);
        return false;
    };
    // The expected type is the type text followed by the reserved text of the device's ETS information.
    const AnsiString sErwartet = m_sVersionTyp + GetDeviceEtsInfo().sReserve;
    // A stored "0" counts as no version at all and gets the same message as an empty text.
    if (sVersion.IsEmpty() || sVersion == "0")
        return Meldung("Versionsinformation nicht gefunden.\nErwartete Version:\n" + sAktuell);

    // Example: "SX Version:1.3 Typ:ABC" gives nMajor 1, nMinor 3 and szTyp "ABC". All three fields
    // must be read. Each number takes at most two digits and the type word ends at the first white
    // space.
    int nMajor = 0;
    int nMinor = 0;
    char szTyp[256] = {};
    // The type word is read into a bounded field; a longer word is cut there.
    if (std::sscanf(sVersion.c_str(), "SX Version:%2d.%2d Typ:%255s", &nMajor, &nMinor, szTyp) < 3)
        return Meldung("Unbekannte Version\n" + sVersion + "\nErwartete Version:\n" + sAktuell);
    // Built from the parsed numbers, so a stored 1.05 is shown as 1.5.
    const AnsiString sNummer = IntToStr(nMajor) + "." + IntToStr(nMinor);
    // The conversion is called only when the numbers differ; equal numbers leave the records as
    // they are.
    if (nMajor != m_nMajorVersion && !VersionConvertDBData(pDaten, nMajor, nMinor))
        return Meldung("Falsche Hauptversionsnummer: " + sNummer + "\nErwartete Version:" + sAktuell);
    if (nMinor != m_nMinorVersion && !VersionConvertDBData(pDaten, nMajor, nMinor))
        return Meldung("Falsche Nebenversionsnummer: " + sNummer + "\nErwartete Version:\n" + sAktuell);
    // The type must match exactly, including upper and lower case. It is compared after the
    // numbers, so a conversion may already have run when the type is refused.
    if (std::strcmp(szTyp, sErwartet.c_str()) != 0)
        return Meldung("Unbekannter Versionstyp.\nErwartete Version:\n" + sAktuell);
    return true;
}

// Runs VersionCheck with messages on the freshly read records. lstKnoten is both input and output:
// after a conversion it holds new nodes, so references into the old ones must not be kept across
// this call.
bool TDeviceInstanzKav::VersionPruefen(std::vector<MMDaten::node_type>& lstKnoten, const AnsiString& sVersion)
{
    LOGFKT("TDeviceInstanzKav::VersionPruefen");
    // Records of the version this program writes need no conversion: they are checked without a
    // table of them.
    AnsiString sAktuell;
    // Equal text does not end the check: VersionCheck also compares the type with the reserved
    // text of the ETS information, which GetVersion leaves out.
    if (sVersion == GetVersion(sAktuell))
    {
        TMemoryStream Leer;
        TDatenManager<TDatenStruktur> Keine(&Leer);
        return VersionCheck(&Keine, sVersion, true);
    }
    // Another version may change records: they go through a table, in their order, and back.
    TMemoryStream Leer;
    // The table is built on an empty stream and gets its records one by one in the loop below.
    TDatenManager<TDatenStruktur> Tabelle(&Leer);
    for (const MMDaten::node_type& Knoten : lstKnoten)
        Tabelle.AddDatensatz(&Knoten.mapped());
    const bool bAngenommen = VersionCheck(&Tabelle, sVersion, true);
    // The records are taken back after a refusal too, because CopyDBDatenToStruktur may still
    // accept the data through ConvertDataVersion and then goes on with these nodes.
    MDaten Daten = Tabelle.Entnehmen();
    lstKnoten.clear();
    // Taking the first node each time keeps the order of the map, and extract hands the node over
    // without copying its record.
    while (!Daten.empty())
        lstKnoten.push_back(Daten.extract(Daten.begin()));
    return bAngenommen;
}

// Raises data of version 1.0 to 1.5 step by step. nStufe starts at the stored minor number and
// each step passes on to the next, so version 1.1 skips the first step and runs through all the
// later ones, while 1.5 runs only the last. A new step belongs at the end, with the upper limit of
// the range check raised to match.
bool TDeviceInstanzKav::VersionConvertDBData(TDatenManager<TDatenStruktur>* pDaten, int nMajor, int nMinor)
{
    LOGFKT("TDeviceInstanzKav::VersionConvertDBData");
    // Versions outside 1.0 to 1.5 are refused before any flag is set or any record is touched.
    if (nMajor != 1 || nMinor < 0 || nMinor > 5)
        return false;
    int nStufe = nMinor;
    if (nStufe == 0)
    {
        // The steps for 0, 1 and 2 change no record. They only set member flags, which this method
        // does not clear again.
        bKonvWriteAll = true;
        bKonvHardwareOrdner = true;
        nStufe = 1;
    }
    if (nStufe == 1)
    {
        bKonvResetUpdateFlags = true;
        nStufe = 2;
    }
    if (nStufe == 2)
    {
        bKonvCheckDatenstruktur = true;
        nStufe = 3;
    }
    // Without a table the flags are set all the same and the call succeeds; only the steps that
    // change records are left out.
    if (pDaten == nullptr)
        return true;
    try
    {
        if (nStufe == 3)
        {
            // Filter may return null. Otherwise its result belongs to this method and is deleted
            // after use. The same pattern is used for the types 6344 and 6354.
            if (auto* pKind = pDaten->Filter("Typ", 6332))
            {
                // Only the first record of the type is looked at. A Param8 of 2 or more becomes 1,
                // while 0 and 1 stay as they are.
                if (TDatenStruktur* p = pKind->GetFirst(); p != nullptr && p->Param8 >= 2)
                    p->Param8 = 1;
                delete pKind;
            }
            nStufe = 4;
        }
        if (nStufe == 4)
        {
            // Remembers whether a value really changed, so that users whose Param3 was not 0 do
            // not get the notice about the display lighting.
            bool bGeaendert = false;
            if (auto* pKind = pDaten->Filter("Typ", 6344))
            {
                if (TDatenStruktur* p = pKind->GetFirst(); p != nullptr && p->Param3 == 0)
                {
                    p->Param3 = 1;
                    bGeaendert = true;
                }
                delete pKind;
            }
            if (bGeaendert)
                _ShowDetailMessageBox(
                    AnsiString("In der aktuellen Softwareversion sind die Parameter der Displaybeleuchtung ge\xE4"
                               "ndert worden.\nIhre Projektierung wurde entsprechend angepa\xDF" "t."),
                    "Pertano [" + GetPhysAdr(GetEtsDeviceId()) + "]",
                    AnsiString("Der Parameter 'Betriebsmodus nach Reset' wurde angepasst."), AnsiString(ncDatei),
                    IntToStr(__LINE__), AnsiString("TDeviceInstanzKav::VersionConvertDBData"), MB_ICONINFORMATION);
            nStufe = 5;
        }
        if (nStufe == 5)
            if (auto* pKind = pDaten->Filter("Typ", 6354))
            {
                // Only the value 3 is replaced by 0; other values of Param3 are kept.
                if (TDatenStruktur* p = pKind->GetFirst(); p != nullptr && p->Param3 == 3)
                    p->Param3 = 0;
                delete pKind;
            }
    }
    catch (...)
    {
        // Any exception makes the version count as not convertible. Flags and records changed by
        // earlier steps keep their new values.
        return false;
    }
    return true;
}

// --- New device -------------------------------------------------------------------------------------

bool TDeviceInstanzKav::CreateNewDevice(HWND hMain)
{
    LOGFKT("TDeviceInstanzKav::CreateNewDevice");
    // Set before anything else so that the new device carries the running program's version and
    // the present time; CopyStrukturDatenToDB writes both into the version section.
    DM().SetCreatedVersion(DM().GetFileVersion());
    DM().SetCreatedDate(FormatDateTime("dd.mm.yyyy hh:nn:ss", Now()));
    NobexKav::TKavSystem* pSystem = CreateSystem(hMain, true);
    if (pSystem == nullptr)
        return false;
    if (!CreateRaumbediengeraet(hMain, pSystem, true))
        return false;
    // The trailing 0 is the handle argument: new objects pass 0 here, while InitDataMainStruktur
    // passes the handle stored in the record.
    auto* pSoftware = new NobexKav::TOrdnerSoftwareModul(hMain, pSystem->GetSystemHandle(), pSystem->GetHandle(),
                                                         "Software-Module", 0);
    // The position is set before Write so that the record receives it. The order of the calls is
    // the same for every object made here: construct, set the position, write the record, then
    // hand over with UebernimmObjekt.
    pSoftware->SetPosId(40);
    pSoftware->Write(*GetDatenSatz(pSoftware));
    if (!UebernimmObjekt(pSoftware))
        return false;
    if (!CreateReglerFunktion(hMain, pSoftware, false) || !CreateVerknuepfungsKontroller(hMain, pSoftware, true))
        return false;
    // The hardware folder depends on a setting in the data module, so a new device may exist
    // without it.
    if (DM().GetCreateHWOrdner())
    {
        auto* pHardware = new NobexKav::TOrdnerHardwareModul(hMain, pSystem->GetSystemHandle(), pSystem->GetHandle(),
                                                             "e2i-Module", 0);
        pHardware->SetPosId(45);
        pHardware->Write(*GetDatenSatz(pHardware));
        if (!UebernimmObjekt(pHardware))
            return false;
    }
    // The parent is 0 and not the system's handle, so this folder does not hang below the system
    // object as the software and hardware folders do.
    auto* pIntern = new TGrpAdrOrdnerIntern(hMain, pSystem->GetSystemHandle(), 0, "interne Gruppenadressen", 0);
    pIntern->SetPosId(50);
    pIntern->Write(*GetDatenSatz(pIntern));
    if (!UebernimmObjekt(pIntern))
        return false;
    // The member is set only once the folder has been accepted, so it does not point to a refused
    // object.
    m_pGrpAdrOrdnerIntern = pIntern;
    // Linking comes last, when all the objects of the new device exist.
    AutoLink();
    return true;
}

NobexKav::TKavSystem* TDeviceInstanzKav::CreateSystem(HWND hMain, bool)
{
    LOGFKT("TDeviceInstanzKav::CreateSystem");
    // Old data is cleared before InitData sets up the new state. If InitData fails, the caller
    // gets null and no system object is made.
    ClearDatenStream();
    if (!InitData())
        return nullptr;
    auto* pSystem = new NobexKav::TKavSystem(hMain, 0, 0, GetDeviceRecord().sName, GetEtsDeviceId(), -1, 0);
    pSystem->SetPosId(1);
    pSystem->Write(*GetDatenSatz(pSystem));
    if (!UebernimmObjekt(pSystem))
        return nullptr;
    // The system becomes the device only after it has been accepted, and its child objects are
    // created after that.
    SetDevice(pSystem);
    pSystem->CreateObjects();
    return pSystem;
}

// --- Blob text into records ------------------------------------------------------------------------

bool TDeviceInstanzKav::CopyDBDatenToStruktur(std::vector<int>& lstHandles)
{
    LOGFKT("TDeviceInstanzKav::CopyDBDatenToStruktur");
    const AnsiString sCaption = "Fehler [TDeviceInstanzKav::CopyDBDatenToStruktur]";
    // The records of the record text, each in a node of its own, in line order.
    std::vector<MMDaten::node_type> lstKnoten;
    try
    {
        // An empty blob is not an error: there is no version to check, the record list stays empty
        // and the method returns true.
        if (m_pBlob->Size() > 0)
        {
            TMemoryStream Version;
            ParseData(m_pBlob.get(), &Version, m_sVersion);
            TStringList Zeilen;
            // LoadFromStream is to read from the start of the section that ParseData has just put
            // into the stream.
            Version.Seek(0, soFromBeginning);
            Zeilen.LoadFromStream(&Version);
            const AnsiString sCreated = Zeilen.GetValue("SW-Created-Version");
            const AnsiString sDatum = Zeilen.GetValue("SW-Created-Date");
            // Missing details of the creation become "unknown", and that word is written out again
            // on the next save.
            DM().SetCreatedVersion(sCreated.IsEmpty() ? AnsiString("unknown") : sCreated);
            DM().SetCreatedDate(sDatum.IsEmpty() ? AnsiString("unknown") : sDatum);
            const AnsiString sDatenVersion = Zeilen.GetValue("Version");
            // Without a version entry the load ends here, without a message box of its own.
            if (sDatenVersion.IsEmpty())
                return false;
            // The record text is read where it stands in the blob, without a copy of the section, each
            // record into the node that goes into the store.
            const TSektion Db = FindeSektion(TextVon(*m_pBlob), m_sDB.str());
            // A section without its end mark is treated as empty, so a cut-off text yields no
            // records instead of half of them.
            const std::string_view sDb = Db.bGeschlossen ? Db.sInhalt : std::string_view();
            // The reader asks for a target for each record. The reference leads into the map node
            // and not into the vector's own memory, so it stays valid when lstKnoten grows.
            TDatenManager<TDatenStruktur>::DatensaetzeLesen(sDb, [&]() -> TDatenStruktur& {
                lstKnoten.push_back(NeuerKnoten());
                return lstKnoten.back().mapped();
            });
            // ConvertDataVersion is the second chance and is asked only if VersionPruefen has
            // refused. The conflict box appears only when both say no.
            if (!VersionPruefen(lstKnoten, sDatenVersion) && !ConvertDataVersion(m_pBlob.get(), sDatenVersion))
            {
                AnsiString sAktuell;
                GetVersion(sAktuell);
                MessageBox(MainHandle(),
                           AnsiString("Versionskonflikt!\nDie installierte Software kann die Daten nicht lesen.\nBitte "
                                      "installieren Sie die ben\xF6" "tigte Version.\n\nErwartet: ") +
                               sAktuell + "\nVorhanden: " + sDatenVersion +
                               "\n\nBitte installieren Sie eine neue Software.",
                           AnsiString("Fehler"), MB_OK | MB_ICONSTOP);
                return false;
            }
        }
    }
    catch (const E_DatenManager& e)
    {
        // Unreadable record text fails the load; the program goes on and nothing stored is touched.
        MessageBox(MainHandle(), "Fehler beim Lesen der Datei:" + ShownPath(m_sDataSrcFileName) + "\n" + e.Message, sCaption, MB_OK);
        return false;
    }
    catch (const Exception& e)
    {
        MessageBox(MainHandle(), e.Message, sCaption, MB_OK);
        return false;
    }
    catch (const std::bad_alloc&)
    {
        // Lack of memory is passed on to the caller; without this handler the catch-all below
        // would turn it into an ordinary failed load.
        throw;
    }
    catch (...)
    {
        MessageBox(MainHandle(), AnsiString("Unknown Error occured"), sCaption, MB_OK);
        return false;
    }

    LoadHeaderData(m_pBlob.get());

    // Emptied first so that pictures of an earlier load do not mix with those of this blob.
    m_mapImages.clear();
    BilderLesen(*m_pBlob, m_mapImages);

    LoadCompilerData(m_pBlob.get());
    LoadCharSetData(m_pBlob.get(), m_pZeichensatz.get());
    TMemoryStream GlobalParam;
    // Only the result of ParseData is kept, not the section's content. With the marker set,
    // CopyStrukturDatenToDB writes the section again, empty.
    DM().SetGlobalParameterMarker(ParseData(m_pBlob.get(), &GlobalParam, m_sGlobalParam));

    // The records in the order of their type (stable), each moved from its node into the store.
    // Records of the types 1 and 2 (no model object) keep no copy for InitDataMainStruktur.
    ClearDataMaps(lstKnoten.size());
    FillDataMaps(lstKnoten, lstHandles, [](const TDatenStruktur& d) { return d.Typ != 1 && d.Typ != 2; });
    return true;
}

// --- Records into model objects ---------------------------------------------------------------------

void TDeviceInstanzKav::InitDataMainStruktur()
{
    LOGFKT("TDeviceInstanzKav::InitDataMainStruktur");
    const HWND hMain = MainHandle();
    // The list describes one run only, so entries of an earlier load are dropped.
    m_lstUnbekannteTypen.clear();
    // In the order of the types (FillDataMaps may have been given another); the objects read the
    // load's own copies, which are dropped afterwards.
    const auto NachTyp = [](const TDatenStruktur& a, const TDatenStruktur& b) { return a.Typ < b.Typ; };
    // Sorting is skipped when the order is already right. The stable sort keeps records of one
    // type in sequence: types 204, 109, 204 become 109, 204, 204, with the two 204 records in
    // their old order.
    if (!std::is_sorted(m_lstLadeTyp.begin(), m_lstLadeTyp.end(), NachTyp))
        std::stable_sort(m_lstLadeTyp.begin(), m_lstLadeTyp.end(), NachTyp);
    for (TDatenStruktur& d : m_lstLadeTyp)
    {
        TDataBasis* pNeu = nullptr;
        TGrpAdrOrdnerIntern* pIntern = nullptr;
        // A case that ends with break leaves its new object in pNeu for the common steps after the
        // switch. A case that ends with continue has no object for them, either because the type
        // has none or because a helper has dealt with the record.
        switch (d.Typ)
        {
        case 1:
        case 2:
            continue;
        case 204:
        {
            pIntern = new TGrpAdrOrdnerIntern(hMain, d.System, d.Parent, d.Name, d.Handle);
            pNeu = pIntern;
            break;
        }
        case TEtsObjekt::ncTyp:
            // The fixed arguments are only starting values; InitFromDB below then reads the record
            // into the object.
            pNeu = new TEtsObjekt(hMain, d.System, d.Parent, d.Name, -1, -1, -1, -1, -1, -1, TEnumEtsObjektArt(0),
                                  TEnumObjectType(0), TEnumIOTyp(1), 0, d.Handle);
            break;
        case TUlvoObjekt::ncTyp:
            pNeu = new TUlvoObjekt(hMain, d.System, d.Parent, d.Name, true, true, true, true, true, true, 0, 0, 0,
                                   TEnumObjectType(1), 0, d.Handle);
            break;
        case TRegister::ncTyp:
            pNeu = new TRegister(hMain, d.System, d.Parent, d.Name, d.Handle);
            break;
        case TMemoryTimer::ncTyp:
            pNeu = new TMemoryTimer(hMain, d.System, d.Parent, d.Name, d.Handle);
            break;
        case TVariable::ncTyp:
            pNeu = new TVariable(hMain, d.System, d.Parent, d.Name, d.Handle);
            break;
        case 5006:
            pNeu = new TUlvoInternGrpSub(hMain, d.System, d.Parent, d.Name, 0, d.Handle);
            break;
        case 6391:
            pNeu = new NobexKav::TOrdnerHardwareModul(hMain, d.System, d.Parent, d.Name, d.Handle);
            break;
        default:
            // The helpers are asked in turn and the first one that returns true ends the search.
            // True means that the type is handled, so a helper must return false for types it does
            // not know.
            if (InitDataMainStruktur_System(d) || InitDaten_Raumbediengeraet(d) || InitDaten_ModulTastsensorFunktion(d) ||
                InitDaten_VerknuepfungsKontroller(d) || InitDaten_ModulReglerFunktion(d) ||
                InitDaten_ModulSzenenFunktion(d))
                continue;
            // An unknown type does not stop the load. The record gets no model object, and its
            // type and name are noted in the list.
            m_lstUnbekannteTypen.push_back("Unbekannter Typ: " + IntToStr(static_cast<int>(d.Typ)) + "\nName: " + d.Name);
            // While types are being collected the box is held back and the text remains only in
            // the list.
            if (!m_bTypenSammeln)
                MessageBox(hMain, m_lstUnbekannteTypen.back(), AnsiString("TDeviceInstanzKav::InitDataMainStruktur"), MB_OK);
            continue;
        }
        pNeu->InitFromDB(d);
        // A refused record was named in the box.
        if (UebernimmObjekt(pNeu) && pIntern != nullptr)
            m_pGrpAdrOrdnerIntern = pIntern;
    }
    // From here on the load's copies are gone, so no object may keep a reference to its record d.
    LadeDatenVerwerfen();
}

bool TDeviceInstanzKav::InitDataMainStruktur_System(TDatenStruktur& Datensatz)
{
    LOGFKT("TDeviceInstanzKav::InitDataMainStruktur_System");
    // Only type 109 belongs here; with false the caller goes on to the next helper.
    if (Datensatz.Typ != 109)
        return false;
    TDatenStruktur& d = Datensatz;
    auto* pSystem = new NobexKav::TKavSystem(MainHandle(), d.System, d.Parent, d.Name, 0, 0, d.Handle);
    pSystem->InitFromDB(d);
    // A refused record was named in the box; it is the system module's all the same.
    if (UebernimmObjekt(pSystem))
        SetDevice(pSystem);
    return true;
}

// --- Records into blob text -------------------------------------------------------------------------

void TDeviceInstanzKav::CopyStrukturDatenToDB(TDatenManager<TDatenStruktur>* pTabelle, TMemoryStream* pStream)
{
    LOGFKT("TDeviceInstanzKav::CopyStrukturDatenToDB");
    TStringList Vorher;
    TStringList Nachher;
    AnsiString sVersion;
    GetVersion(sVersion);
    // Vorher collects the lines in front of the records, up to the opening mark of the record
    // section, and Nachher the closing mark after them. WriteToStream puts the records in between.
    Vorher.Add("<" + m_sVersion + ">");
    Vorher.Add(AnsiString("Application=") + (GetFormMain()->IsApplication8263(GetEtsDeviceId()) ? "0x8263" : "0x500F"));
    Vorher.Add("Version=" + sVersion);
    Vorher.Add("SW-Created-Version=" + DM().GetCreatedVersion());
    Vorher.Add("SW-Created-Date=" + DM().GetCreatedDate());
    Vorher.Add("SW-Name=" + DM().GetExeFileName());
    Vorher.Add("SW-Version=" + DM().GetFileVersion());
    Vorher.Add("</" + m_sVersion + ">");
    Vorher.Add("<" + m_sHeader + ">");
    Vorher.Add("fCompilerDataExtern=0");
    Vorher.Add("CompilerFile=" + GetCompilerFileName(true));
    Vorher.Add("</" + m_sHeader + ">");
    Vorher.Add("<" + m_sDB + ">");
    Nachher.Add("</" + m_sDB + ">");

    if (pTabelle != nullptr)
    {
        // Cleared first so that records from an earlier use of the table do not get into the text.
        pTabelle->Clear();
        for (const auto& [nSystem, pMap] : GetDatenSystemMap())
            for (const auto& [nParent, d] : *pMap)
                pTabelle->AddDatensatz(&d);
    }
    if (pStream == nullptr)
        return;

    if (pTabelle != nullptr)
        pTabelle->WriteToStream(pStream, &Vorher, &Nachher);
    else
    {
        // The store's records straight into the text, in the order a table filled from it walks them.
        std::vector<const TDatenStruktur*> lstDatensaetze;
        // The list holds pointers into the store, so the store must not change until WriteToStream
        // has finished.
        lstDatensaetze.reserve(static_cast<std::size_t>(GetAnzahlDatensaetze()));
        for (const auto& [nSystem, pMap] : GetDatenSystemMap())
            for (const auto& [nParent, d] : *pMap)
                lstDatensaetze.push_back(&d);
        TDatenManager<TDatenStruktur>::WriteToStream(pStream, lstDatensaetze, &Vorher, &Nachher);
    }
    // Everything from here on is appended, so the position must be at the end of the record text,
    // wherever WriteToStream left it.
    pStream->Seek(0, soFromEnd);
    Schreibe(*pStream, "<" + m_sImage + ">\r\n");
    // The pictures are numbered from 0 in map order: with two pictures the section marks end in 0
    // and 1. The number can change when a picture is added, so the Name line identifies the
    // picture.
    int n = 0;
    for (const auto& [sName, pBild] : m_mapImages)
    {
        const AnsiString sN = IntToStr(n++);
        Schreibe(*pStream, "<" + m_sImage + sN + ">\r\n");
        Schreibe(*pStream, "Name=" + sName + "\r\n");
        AnsiString sHex;
        KonvertImageStringToStream(pBild.get(), sHex);
        Schreibe(*pStream, "Value=" + sHex + "\r\n");
        Schreibe(*pStream, "\r\n");
        Schreibe(*pStream, "</" + m_sImage + sN + ">\r\n");
    }
    Schreibe(*pStream, "\r\n</" + m_sImage + ">\r\n");
    Schreibe(*pStream, "<" + m_sCompData + ">\r\n");
    // Compiler data and character set are copied byte for byte in their full length, without
    // conversion. The length is passed as int, so it has to fit into one.
    pStream->Write(m_pCompilerDaten->Memory(), static_cast<int>(m_pCompilerDaten->Size()));
    Schreibe(*pStream, "\r\n</" + m_sCompData + ">\r\n");
    Schreibe(*pStream, "<" + m_sCharSet + ">\r\n");
    pStream->Write(m_pZeichensatz->Memory(), static_cast<int>(m_pZeichensatz->Size()));
    Schreibe(*pStream, "\r\n</" + m_sCharSet + ">\r\n");
    if (DM().GetGlobalParameterMarker())
        Schreibe(*pStream, "<" + m_sGlobalParam + ">\r\n\r\n</" + m_sGlobalParam + ">\r\n");
    // Rewound so that the caller can read the text from its beginning.
    pStream->Seek(0, soFromBeginning);
}

// --- Synchronisation --------------------------------------------------------------------------------

bool TDeviceInstanzKav::DatenAbgleich(bool bParameter1, bool bParameter2)
{
    LOGFKT("TDeviceInstanzKav::DatenAbgleich");
    bool bErgebnis = true;
    std::vector<int> lstHandles;
    // The handles are copied first because DeleteEtsObjekt can change the object list while the
    // loop is running.
    for (const auto& [nHandle, pObjekt] : GetPointerList())
        lstHandles.push_back(nHandle);
    // A communication object whose device object the project does not deliver keeps its flags: the
    // check of each flag could not be answered and would set it to the opposite value. Download and
    // edit refuse such a device (CheckEtsObjekteVorhanden).
    std::set<int> setNichtAbgleichen;
    for (const RecFehlendesEtsObjekt& r : FehlendeEtsObjekte())
        setNichtAbgleichen.insert(r.nHandle);
    const AnsiString sFehler = "Beim Abgleich der Daten sind Fehler aufgetreten.";
    for (int nHandle : lstHandles)
    {
        // A handle may have lost its object through an earlier deletion in this loop, so each one
        // is looked up afresh.
        TDataBasis* p = FindHandle(nHandle);
        if (p == nullptr || setNichtAbgleichen.count(nHandle) != 0)
            continue;
        if (p->DatenAbgleich(bParameter1, bParameter2))
        {
            // The owner learns that this identifier's object is present in the device.
            if (auto* pEts = dynamic_cast<TEtsObjekt*>(p))
                SetObjFktToData(pEts->GetParentHandle(), static_cast<char>(pEts->GetIdentifier()));
            continue;
        }
        // A failure of any other kind of object is passed over: no message, no deletion, and the
        // result stays as it was.
        if (p->GetTyp() != TEtsObjekt::ncTyp)
            continue;
        // The panel does not delete an ETS object that failed to synchronise: both reports come. The
        // bulk mark stands for the deletion only and is cleared also when it throws.
        const AnsiString sName = p->GetName(true);
        {
            // The inner block ends the guard's life, so the mark is already cleared when the
            // second message box opens.
            const TWertGuard Masse(bBulkOperation, true, false);
            if (!DeleteEtsObjekt(dynamic_cast<TEtsObjekt*>(p)))
                MessageBox(MainHandle(), sFehler + "\n" + sName + "\nTDeviceInstanz::DatenAbgleich",
                           AnsiString("Fehler: Datenabgleich"), MB_OK | MB_ICONSTOP);
        }
        // Uses the name read before the deletion, because p may no longer be valid here.
        MessageBox(MainHandle(), sFehler + "\n" + sName, AnsiString("Fehler: Datenabgleich"), MB_OK | MB_ICONSTOP);
        // One failed ETS object makes the whole result false, even if its deletion succeeded. The
        // loop still goes through the remaining handles.
        bErgebnis = false;
    }
    if (GetFormMain() != nullptr)
        GetFormMain()->UpdateStatusBar();
    return bErgebnis;
}

// --- System node ------------------------------------------------------------------------------------

// The system module claims no sender type: the flag is cleared and the answer is 0.
int TDeviceInstanzKav::UserDeviceMessage_System(HWND, tagWmUserDevice*, bool* pErgebnis)
{
    LOGFKT("TDeviceInstanzKav::UserDeviceMessage_System");
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}
int TDeviceInstanzKav::WmUserDatenTransport_System(HWND, tagRecDatenTransport*, bool* pErgebnis)
{
    LOGFKT("TDeviceInstanzKav::WmUserDatenTransport_System");
    // The flag is optional, so it is cleared only if the caller passed one.
    if (pErgebnis != nullptr)
        *pErgebnis = false;
    return 0;
}
// Answers false for every object and does not look at the arguments; DeleteData_System does the
// same.
bool TDeviceInstanzKav::AddData_System(TDataBasis*, short)
{
    LOGFKT("TDeviceInstanzKav::AddData_System");
    return false;
}
bool TDeviceInstanzKav::DeleteData_System(TDataBasis*)
{
    LOGFKT("TDeviceInstanzKav::DeleteData_System");
    return false;
}

} // namespace KavConfig
