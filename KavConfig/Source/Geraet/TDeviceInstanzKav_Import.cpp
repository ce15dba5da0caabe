// TDeviceInstanzKav: import of device data in the blob text form into the open panel - the check of
// the imported links against this project's group addresses, the merge that replaces the device's
// records and its communication objects in ETS2, and the conversion of the links.
#include "TDeviceInstanzKav.h"

#include <tuple>
#include <set>
#include <unordered_map>
#include <vector>

#include "Exception.h"
#include "MessageBox.h"
#include "NobexDialogs.h"
#include "TDlgProgressLauf.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDM.h"
#include "TDataBasis.h"
#include "TEts2Cdi.h"
#include "TEtsDeviceParam.h"
#include "TFormMain.h"
#include "TFormVerw.h"
#include "TGeraetDialoge.h"
#include "TMemoryStream.h"
#include "TStringList.h"
#include "TUlvoEtsDevice.h"
#include "TUlvoGrpAdrSub.h"
#include "TWertGuard.h"

namespace KavConfig {

using namespace NobexBasic;

namespace {

constexpr int ncTypSystem = 109;
constexpr int ncTypEtsObjekt = 806;
constexpr int ncTypEigenesObjekt = 807;

// The records of an imported table by handle and by parent (pointers into the table).
struct TIndex
{
    explicit TIndex(TDatenManager<TDatenStruktur>& Tabelle)
    {
        LOGFKT("TIndex::TIndex");
        for (TDatenStruktur* p = Tabelle.GetFirst(); p != nullptr; p = Tabelle.GetNext())
        {
            lstReihe.push_back(p);
            mapHandle.emplace(p->Handle, p);
            mapKinder[p->Parent].push_back(p);
        }
    }
    TDatenStruktur* Handle(int nHandle) const
    {
        LOGFKT("TIndex::Handle");
        const auto it = mapHandle.find(nHandle);
        return it != mapHandle.end() ? it->second : nullptr;
    }
    const std::vector<TDatenStruktur*>& Kinder(int nHandle) const
    {
        LOGFKT("TIndex::Kinder");
        static const std::vector<TDatenStruktur*> leer;
        const auto it = mapKinder.find(nHandle);
        return it != mapKinder.end() ? it->second : leer;
    }

    std::vector<TDatenStruktur*> lstReihe; // table order
    std::unordered_map<int, TDatenStruktur*> mapHandle;
    std::unordered_map<int, std::vector<TDatenStruktur*>> mapKinder;
};

// The object record and its side records, each found by the Next of the one before; a chain that
// names a record twice ends there.
std::vector<TDatenStruktur*> Kette(TDatenStruktur* pObjekt, const TIndex& Index)
{
    std::vector<TDatenStruktur*> lst{pObjekt};
    std::set<int> setGesehen{pObjekt->Handle};
    for (int nNext = pObjekt->Next; nNext > 0 && setGesehen.insert(nNext).second;)
    {
        TDatenStruktur* p = Index.Handle(nNext);
        if (p == nullptr)
            break;
        lst.push_back(p);
        nNext = p->Next;
    }
    return lst;
}

// Without group addresses: the object's first link goes, and of its side records only the first
// stays (it holds the memory kind), without link and without the rest of the chain.
void LinksLoesen(TDatenStruktur& Objekt, const TIndex& Index)
{
    Objekt.Param14 = 0;
    Objekt.Param15 = 0;
    if (Objekt.Next <= 0)
        return;
    if (TDatenStruktur* pSeite = Index.Handle(Objekt.Next))
    {
        pSeite->Next = 0;
        pSeite->Param14 = 0;
        pSeite->Param15 = 0;
    }
}

} // namespace

void TDeviceInstanzKav::GetMainMiddleAndSubGroupAddr(int nAdresse, bool bDreiStufig, short& nMain, short& nMiddle,
                                                     short& nSub)
{
    LOGFKT("TDeviceInstanzKav::GetMainMiddleAndSubGroupAddr");
    if (nAdresse == 0)
    {
        nMain = nMiddle = nSub = 0;
        return;
    }
    nMain = static_cast<short>((nAdresse & 0x7800) >> 11);
    nMiddle = bDreiStufig ? static_cast<short>((nAdresse & 0x700) >> 8) : 0;
    nSub = static_cast<short>(bDreiStufig ? nAdresse & 0xFF : nAdresse & 0x7FF);
}

void TDeviceInstanzKav::WriteDatenToStream(TDatenManager<TDatenStruktur>* pDaten, TMemoryStream* pStream,
                                           TStringList* pVorher, TStringList* pNachher)
{
    LOGFKT("TDeviceInstanzKav::WriteDatenToStream");
    if (pDaten != nullptr && pStream != nullptr)
        pDaten->WriteToStream(pStream, pVorher, pNachher);
}

bool TDeviceInstanzKav::ImportCreateNewGroupAddresses(std::list<RecNewGroupAddr> lstAdressen)
{
    LOGFKT("TDeviceInstanzKav::ImportCreateNewGroupAddresses");
    const bool bDreiStufig = DM().GetGrpAdrStufen() == 3;
    for (const RecNewGroupAddr& r : lstAdressen)
    {
        short nMain = 0, nMiddle = 0, nSub = 0;
        GetMainMiddleAndSubGroupAddr(r.nAdresse, bDreiStufig, nMain, nMiddle, nSub);
        if (CreateGrpAddr(nMain, nMiddle, nSub, r.sName) != nullptr)
            continue;
        MessageBox(MainHandle(),
                   VclFormat::FormatC("Gruppenadresse [%s] konnte nicht angelegt werden!",
                                      GetGroupAddressString(static_cast<short>(r.nAdresse), bDreiStufig).c_str()),
                   AnsiString("Hinweis"), MB_OK | MB_ICONINFORMATION);
        return false;
    }
    return true;
}

bool TDeviceInstanzKav::KonvertGaIdRecursivSub(TDatenStruktur* pDatensatz, int nErwartet, AnsiString& sMeldung,
                                               AnsiString)
{
    LOGFKT("TDeviceInstanzKav::KonvertGaIdRecursivSub");
    if (pDatensatz == nullptr)
        return false;
    long lEtsId = 0;
    if (KonvertEtsGAId(lEtsId, static_cast<short>(pDatensatz->Param15), nErwartet, sMeldung))
    {
        pDatensatz->Param14 = static_cast<int>(lEtsId);
        return true;
    }
    pDatensatz->Param14 = 0;
    pDatensatz->Param15 = 0;
    MessageBox(MainHandle(), "Fehler beim Konvertieren der Gruppenadresse aufgetreten.\n" + sMeldung,
               AnsiString("Import"), MB_OK | MB_ICONWARNING);
    return false;
}

// --- Import -----------------------------------------------------------------------------------------

bool TDeviceInstanzKav::UlvoImport(TMemoryStream* pDaten, bool bMitGruppenAdressen)
{
    LOGFKT("TDeviceInstanzKav::UlvoImport");
    // The question before links are lost is asked during the import and gets back the setting it had
    // before, on every exit.
    const TWertGuard Fragen(bAskAssociations, true);
    bool bErgebnis = true;
    bool bAbgebrochen = false;
    bool bAbgeglichen = false;
    // The version check marks the conversions the imported records need; an import that ends before
    // its merge keeps the device's own records, so their marks come back.
    const auto KonvMarken = [this] {
        return std::tie(bKonvWriteAll, bKonvHardwareOrdner, bKonvResetUpdateFlags, bKonvCheckDatenstruktur);
    };
    const std::tuple<bool, bool, bool, bool> KonvVorher = KonvMarken();
    m_sImportFehler = AnsiString();
    try
    {
        if (pDaten == nullptr)
            throw Exception("Import: keine Daten");
        TMemoryStream Version;
        ParseData(pDaten, &Version, m_sVersion);
        TStringList Zeilen;
        Version.Seek(0, soFromBeginning);
        Zeilen.LoadFromStream(&Version);
        // The records are read first: a record line that cannot be read changes nothing.
        TMemoryStream Db;
        ParseData(pDaten, &Db, m_sDB);
        TDatenManager<TDatenStruktur> Tabelle(&Db);
        const AnsiString sCreated = Zeilen.GetValue("SW-Created-Version");
        const AnsiString sDatum = Zeilen.GetValue("SW-Created-Date");
        DM().SetCreatedVersion(sCreated.IsEmpty() ? AnsiString("unknown") : sCreated);
        DM().SetCreatedDate(sDatum.IsEmpty() ? AnsiString("unknown") : sDatum);

        if (!VersionCheck(&Tabelle, Zeilen.GetValue("Version"), true))
            bErgebnis = false;
        else
        {
            const auto BaeumeLeeren = [this] {
                if (TFormMain* pMain = GetFormMain())
                    for (TFormVerw* pVerw : pMain->GetFormVerwListe())
                        if (pVerw != nullptr)
                            pVerw->ClearTree();
            };
            BaeumeLeeren();

            // Pictures and character set are read into temporaries; the device takes them over only
            // when the import goes on. Reading the character set fills the character map at once,
            // so that is kept aside as well.
            MImages mapBilder;
            BilderLesen(*pDaten, mapBilder);
            const MZeichenMap mapZeichenVorher = m_mapZeichen;
            TMemoryStream Zeichensatz;
            LoadCharSetData(pDaten, &Zeichensatz);

            std::list<RecNewGroupAddr> lstNeu;
            TGeraetDialoge::MKonvertierung mapTabelle;
            int nPruefung = 2;
            bool bWeiter = LoadGrpAdrAll() != nullptr;
            if (!bWeiter)
                bErgebnis = false;
            else if (bMitGruppenAdressen)
            {
                nPruefung = TGeraetDialoge::GaPruefung(&lstNeu, &mapTabelle, DM().GetGrpAdrStufen() == 3,
                                                       GetMidSubGrpMap(), GetMainGrpMap(), &Tabelle);
                // A cancelled check ends the import: nothing changed, the answer stays true.
                bWeiter = nPruefung == 1;
                bAbgebrochen = !bWeiter;
            }
            // One association question for the whole merge, before anything changes (pictures,
            // character set, new group addresses, ETS2 objects): Yes covers every object the merge
            // deletes, No cancels the import with the device and ETS2 as they were.
            if (bWeiter && bAskAssociations && !CheckIfDeleteObjectsAllowed(EtsObjektOrdnungen()))
            {
                bWeiter = false;
                bAbgebrochen = true;
            }
            if (!bWeiter)
                m_mapZeichen = mapZeichenVorher;
            else
            {
                m_mapImages = std::move(mapBilder);
                m_pZeichensatz->Clear();
                m_pZeichensatz->Write(Zeichensatz.Memory(), static_cast<int>(Zeichensatz.Size()));
                BaeumeLeeren();
                if (bMitGruppenAdressen)
                {
                    if (!lstNeu.empty() && !ImportCreateNewGroupAddresses(lstNeu))
                        MessageBox(MainHandle(), AnsiString("Fehler beim GAs anlegen"), AnsiString("Import"),
                                   MB_OK | MB_ICONWARNING);
                    // Every field is looked up with the address it had, so that one entry's new
                    // address is not renumbered again by another entry.
                    std::unordered_map<int, int> mapNeu;
                    for (const auto& [nSchluessel, Info] : mapTabelle)
                        if (Info.dwIstAdresse != Info.dwSollAdresse)
                            mapNeu[static_cast<int>(Info.dwIstAdresse)] = static_cast<int>(Info.dwSollAdresse);
                    if (!mapNeu.empty())
                    {
                        const TIndex Index(Tabelle);
                        const auto Umschreiben = [&mapNeu](TDatenStruktur& d) {
                            const auto it = mapNeu.find(d.Param15);
                            if (it == mapNeu.end())
                                return;
                            d.Param15 = it->second;
                            if (it->second == 0)
                                d.Param14 = 0;
                        };
                        std::set<const TDatenStruktur*> setBesucht;
                        for (TDatenStruktur* p : Index.lstReihe)
                        {
                            if (p->Typ != ncTypEtsObjekt)
                                continue;
                            if (setBesucht.insert(p).second)
                                Umschreiben(*p);
                            for (TDatenStruktur* pKind : Index.Kinder(p->Handle))
                                if (setBesucht.insert(pKind).second)
                                    Umschreiben(*pKind);
                        }
                    }
                }
                const bool bAbgleich = UlvoImportAbgleich(&Tabelle, bMitGruppenAdressen);
                bAbgeglichen = true;
                if (bAbgleich)
                {
                    m_pCompilerDaten->Clear();
                    CleanUpBlob(true);
                    if (bKonvHardwareOrdner)
                    {
                        CreateHardwareModulOrdner(true);
                        bKonvHardwareOrdner = false;
                    }
                }
                else
                    bErgebnis = false;
            }
        }
    }
    catch (const Exception& e)
    {
        // The caller reports the failed import, naming which record line or request failed.
        m_sImportFehler = e.Message;
        bErgebnis = false;
    }
    // The merge refreshes the project windows; an import that ends before it (refused, cancelled, no
    // reader, cut off by the link) shows the device as it is again instead of the emptied trees.
    if (!bAbgeglichen)
    {
        KonvMarken() = KonvVorher;
        FensterNeuAufbauen();
    }
    m_eImportErgebnis =
        !bErgebnis ? TImportErgebnis::ieFehler : bAbgebrochen ? TImportErgebnis::ieAbgebrochen : TImportErgebnis::ieImportiert;
    return bErgebnis;
}

void TDeviceInstanzKav::ModellInTabelle(TDatenManager<TDatenStruktur>& Tabelle)
{
    LOGFKT("TDeviceInstanzKav::ModellInTabelle");
    const std::uint8_t bDataSrc = DataSrc;
    DataSrc = 1;
    CopyStrukturDatenToDB(&Tabelle, nullptr);
    DataSrc = bDataSrc;
}

std::list<int> TDeviceInstanzKav::EtsObjektOrdnungen()
{
    LOGFKT("TDeviceInstanzKav::EtsObjektOrdnungen");
    TMemoryStream Leer;
    TDatenManager<TDatenStruktur> Vorhanden(&Leer);
    ModellInTabelle(Vorhanden);
    std::list<int> lstOrdnungen;
    for (TDatenStruktur* p = Vorhanden.GetFirst(); p != nullptr; p = Vorhanden.GetNext())
        if (p->Typ == ncTypEtsObjekt)
            lstOrdnungen.push_back(p->Param16);
    return lstOrdnungen;
}

bool TDeviceInstanzKav::UlvoImportAbgleich(TDatenManager<TDatenStruktur>* pDaten, bool bMitGruppenAdressen)
{
    LOGFKT("TDeviceInstanzKav::UlvoImportAbgleich");
    if (pDaten == nullptr)
        return false;
    bool bErgebnis = true;
    TEtsDeviceParam* pParam = GetEtsDeviceParam();
    RecDlgProgress Fortschritt;
    Fortschritt.sCaption = "Import";
    Fortschritt.nMaximum = 6;
    Fortschritt.hOwner = MainHandle();
    // The display closes also when an exception of the link leaves the merge early; refused while
    // another progress dialog is open, the merge runs without one.
    const TDlgProgressLauf Anzeige(Fortschritt);
    int nSchritt = 0;
    const auto Schritt = [&](const AnsiString& sText) {
        Fortschritt.sText = sText;
        Anzeige.Setze(++nSchritt, Fortschritt);
    };

    TMemoryStream Leer;
    TDatenManager<TDatenStruktur> Vorhanden(&Leer);
    ModellInTabelle(Vorhanden);

    // The association question was asked by the import before anything changed.
    Schritt(Ansi("Lade Daten...\nLösche Ets-Objekte"));
    LoescheEtsObjekte(Vorhanden, false);

    const TIndex Index(*pDaten);
    const auto ParameterSetzen = [&](const TDatenStruktur& d, std::list<tagDAL_OBJECT_INFO>& lstInfos) {
        const char cErgebnis =
            pParam != nullptr
                ? static_cast<char>(pParam->SetDeviceParamData(static_cast<short>(d.Param16), d.Param17, lstInfos))
                : static_cast<char>(TEtsDeviceParam::nFehlerLesen);
        return CheckObjectParamResult(cErgebnis, static_cast<short>(d.Param16), d.Param17);
    };

    Schritt("Lade Daten...\nErzeuge Ets-Objekte");
    for (TDatenStruktur* p : Index.lstReihe)
    {
        if (p->Typ != ncTypEtsObjekt)
            continue;
        std::list<tagDAL_OBJECT_INFO> lstInfos;
        if (!ParameterSetzen(*p, lstInfos))
            bErgebnis = false;
    }

    Schritt("Lade Daten...\nKonvertiere Daten");
    for (TDatenStruktur* p : Index.lstReihe)
    {
        if (p->Typ != ncTypEtsObjekt)
            continue;
        std::list<tagDAL_OBJECT_INFO> lstInfos;
        if (!ParameterSetzen(*p, lstInfos))
        {
            bErgebnis = false;
            continue;
        }
        for (const tagDAL_OBJECT_INFO& Info : lstInfos)
        {
            if (Info.wObjectNumber != p->Param4)
                continue;
            p->Param3 = Info.lObjectId;
            p->Param5 = Info.lValueA;
            p->Param10 = Info.lDeviceObjectId;
            if (!bMitGruppenAdressen)
            {
                LinksLoesen(*p, Index);
                continue;
            }
            Fortschritt.sText = "Lade Daten...\nKonvertiere Daten: " + p->Name;
            Anzeige.Setze(nSchritt, Fortschritt);
            for (TDatenStruktur* pGlied : Kette(p, Index))
            {
                if (pGlied->Param15 <= 0)
                    continue;
                long lEtsId = 0;
                AnsiString sMeldung;
                if (!KonvertEtsGAId(lEtsId, static_cast<short>(pGlied->Param15), p->Param8, sMeldung))
                {
                    pGlied->Param14 = 0;
                    pGlied->Param15 = 0;
                    MessageBox(MainHandle(), "Fehler beim Konvertieren der Gruppenadresse aufgetreten.\n" + sMeldung,
                               AnsiString("Import"), MB_OK | MB_ICONWARNING);
                    bErgebnis = false;
                    continue;
                }
                pGlied->Param14 = static_cast<int>(lEtsId);
                // The device objects were made anew: the first association ETS2 makes is the
                // sending one, as the record's first link is.
                if (ImportVerbindungInEts(p->Param10, lEtsId, static_cast<std::uint16_t>(pGlied->Param15), p->Name, false))
                    continue;
                // ETS2 holds no such association: the record must not claim one.
                pGlied->Param14 = 0;
                pGlied->Param15 = 0;
                bErgebnis = false;
            }
        }
    }

    Schritt("Lade Daten...\nAbgleich der importierten Daten.");
    for (TDatenStruktur* p : Index.lstReihe)
        if (p->Typ == ncTypSystem)
        {
            if (auto* pSystem = dynamic_cast<NobexUlvoEts::TUlvoEtsDevice*>(GetDevice()))
                p->Param4 = static_cast<int>(pSystem->GetDeviceNr());
            break;
        }
    for (TDatenStruktur* p : Index.lstReihe)
    {
        if (p->Typ != ncTypEigenesObjekt)
            continue;
        if (!bMitGruppenAdressen)
        {
            // As with the ETS objects: the first side record keeps the memory kind.
            LinksLoesen(*p, Index);
            continue;
        }
        if (p->Param15 <= 0)
            continue;
        AnsiString sMeldung;
        if (!KonvertGaIdRecursivSub(p, p->Param8, sMeldung, p->Name))
            bErgebnis = false;
        std::set<int> setGesehen{p->Handle};
        for (TDatenStruktur* pHalter = p; pHalter->Next > 0;)
        {
            TDatenStruktur* pSeite = setGesehen.insert(pHalter->Next).second ? Index.Handle(pHalter->Next) : nullptr;
            if (pSeite == nullptr)
            {
                MessageBox(MainHandle(), "Keine Daten gefunden.\n\n" + pHalter->Name, AnsiString("Import"),
                           MB_OK | MB_ICONWARNING);
                pHalter->Next = 0;
                bErgebnis = false;
                break;
            }
            // Side records without a link (the first one holds the memory kind) have nothing to convert.
            if (pSeite->Param15 > 0 && !KonvertGaIdRecursivSub(pSeite, p->Param8, sMeldung, p->Name))
                bErgebnis = false;
            pHalter = pSeite;
        }
    }

    Schritt("Lade Daten...\nLade Daten");
    ClearDatenStream();
    AnsiString sVersion;
    GetVersion(sVersion);
    TStringList Vorher;
    Vorher.Add("<" + m_sVersion + ">");
    Vorher.Add("Version=" + sVersion);
    Vorher.Add("</" + m_sVersion + ">");
    Vorher.Add("<" + m_sDB + ">");
    TStringList Nachher;
    Nachher.Add("</" + m_sDB + ">");
    WriteDatenToStream(pDaten, m_pBlob.get(), &Vorher, &Nachher);
    m_pBlob->Seek(0, soFromEnd);
    const AnsiString sAuf = "<" + m_sCharSet + ">\r\n";
    const AnsiString sZu = "\r\n</" + m_sCharSet + ">\r\n";
    m_pBlob->Write(sAuf.c_str(), sAuf.Length());
    m_pBlob->Write(m_pZeichensatz->Memory(), static_cast<int>(m_pZeichensatz->Size()));
    m_pBlob->Write(sZu.c_str(), sZu.Length());
    // The text carries no pictures and no creator data: what the import took over stays.
    MImages mapBilder = std::move(m_mapImages);
    const bool bGeladen = InitDataMitErsteller();
    m_mapImages = std::move(mapBilder);
    if (!bGeladen)
    {
        MessageBox(MainHandle(),
                   Ansi("Fehler: Beim Daten Import ist ein Fehler aufgetreten. Die vorhandenen Daten können fehlerhaft "
                        "sein."),
                   AnsiString("Import"), MB_OK);
        bErgebnis = false;
    }
    if (!DatenAbgleich(true, true))
    {
        MessageBox(MainHandle(),
                   Ansi("Fehler: Die Importierten Daten konnten nicht vollständig abgeglichen werden."),
                   AnsiString("Import"), MB_OK);
        bErgebnis = false;
    }

    Schritt("Lade Daten...\nAktualisiere Ansicht");
    FensterNeuAufbauen();
    return bErgebnis;
}

} // namespace KavConfig
