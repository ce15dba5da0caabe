// Checks of a whole device: the resources of new objects and links, the data structure, the ETS
// database against the model, and the version of the character set.
#include "TDeviceInstanz.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "DetailMessageBox.h"
#include "KavTexte.h"
#include "NobexDialogs.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCursorHourGlass.h"
#include "TDataBasis.h"
#include "TEtsObjekt.h"
#include "TEts2Cdi.h"
#include "TFormMain.h"
#include "TMemoryStream.h"
#include "TRessourcenManager.h"
#include "TStringList.h"

namespace KavConfig {

namespace {

// Checks one device for consistency, mainly by comparing the ETS database reached through Link()
// with the objects held in the model. CheckDatenstruktur is the broad run: it lets
// CheckDatensaetze clean up, then calls EtsObjektCheck, which loads the device's parameters and
// objects into two lists and compares them in both directions. The lookup methods translate
// between object numbers, parameter values and ETS ids on those lists, so CreateEtsDBList has to
// run before them. CheckEtsObjekteVorhanden is a separate, read-only test that asks the database
// for each model object by its id. Findings go either into a report string or into a message box.
constexpr const char* ncUnit = "TDeviceInstanz_Pruefung.cpp";
// Type number that marks an ETS object both in the entries of m_mapSysteme and in GetTyp() of the
// objects in m_mapObjekte; the checks filter both maps by it.
constexpr int ncTypEtsObjekt = 806;

const AnsiString& TextDetailsDatenstruktur()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const AnsiString s =
        Ansi("In Ihrem Projekt sind Fehler aufgetreten. Um ein funktionsfähiges Produkt zu erhalten, beseitigen Sie "
             "die benannten Fehler. Anschließend prüfen Sie die Datenstruktur erneut. Die Überprüfung können sie in "
             "dem Options-Dialog starten.");
    return s;
}

} // namespace

AnsiString TDeviceInstanz::DetailTextDatenstruktur()
{
    LOGFKT("TDeviceInstanz::DetailTextDatenstruktur");
    return TextDetailsDatenstruktur();
}

TRessourcenManager* TDeviceInstanz::GetPointerRessourcenManager()
{
    LOGFKT("TDeviceInstanz::GetPointerRessourcenManager");
    return nullptr;
}

bool TDeviceInstanz::DeviceRessourceCheckVerbindungen(int nNeueGruppenId, bool bMeldung)
{
    LOGFKT("TDeviceInstanz::DeviceRessourceCheckVerbindungen");
    TRessourcenManager* pManager = GetPointerRessourcenManager();
    if (pManager != nullptr && pManager->CheckVerbindung(nNeueGruppenId))
        return true;
    // A missing manager and a failed CheckVerbindung end in the same notice. With bMeldung false
    // the caller learns of the refusal from the return value alone.
    if (bMeldung)
        MessageBox(MainHandle(), AnsiString("Maximale Anzahl an Gruppenadressen und Verbindungen ist erreicht"),
                   AnsiString("Hinweis"), MB_OK | MB_ICONWARNING);
    return false;
}

// Returns true when no fault is left after the clean-up. With pBericht the findings are appended
// to the caller's string and no detail box appears; with null they gather in a local string that
// is shown only if a fault remains.
bool TDeviceInstanz::CheckDatenstruktur(AnsiString* pBericht)
{
    LOGFKT("TDeviceInstanz::CheckDatenstruktur");
    AnsiString sLokal;
    // Binding to one or the other string lets the rest of the method write without asking again
    // whether a report was passed.
    AnsiString& sBericht = pBericht != nullptr ? *pBericht : sLokal;
    bool bFehler = false;
    // The first run removes orphaned records and says so in the report; only what a second run
    // still finds is a fault.
    if (!CheckDatensaetze(sBericht, false))
    {
        // The second run writes to its own string, so its text joins the report only if it fails.
        // If it succeeds, the report still holds what the first run removed, but the result stays
        // true.
        AnsiString sZweiter;
        if (!CheckDatensaetze(sZweiter, false))
        {
            sBericht += "\n" + sZweiter;
            bFehler = true;
        }
    }
    // Runs even if the records are already faulty, so one pass collects both kinds of finding.
    // Because a report is always handed over here, EtsObjektCheck opens no message boxes of its
    // own.
    if (!EtsObjektCheck(&sBericht))
        bFehler = true;
    if (bFehler && pBericht == nullptr)
        _ShowDetailMessageBox(sBericht, Ansi("Datenstruktur überprüfen"), TextDetailsDatenstruktur(), AnsiString(ncUnit),
                              IntToStr(__LINE__), AnsiString("TDeviceInstanz::CheckDatenstruktur"), 48);
    return !bFehler;
}

// Reads the version from the first line of the character set. pVersion must have room for two
// values, major then minor, and is written only on success. A missing character set, a null
// pointer or an empty first line fails silently; a line in another format also shows a warning.
bool TDeviceInstanz::GetCharSetVersion(long* pVersion)
{
    LOGFKT("TDeviceInstanz::GetCharSetVersion");
    if (m_pZeichensatz == nullptr || pVersion == nullptr)
        return false;
    TStringList Zeilen;
    m_pZeichensatz->SetPosition(0);
    const auto* p = static_cast<const char*>(static_cast<const TMemoryStream*>(m_pZeichensatz.get())->Memory());
    // The size is passed along, so the text does not depend on a terminating zero in the stream's
    // memory.
    Zeilen.SetText(AnsiString(p, static_cast<int>(m_pZeichensatz->Size())));
    if (Zeilen.Count() == 0 || Zeilen.Strings[0].IsEmpty())
        return false;
    const AnsiString sZeile = Zeilen.Strings[0];
    int nMajor = 0;
    int nMinor = 0;
    char acTyp[256] = {};
    // The type word is bounded to its field; it is not used further.
    if (std::sscanf(sZeile.c_str(), "SX Version:%2d.%2d Typ:%255s", &nMajor, &nMinor, acTyp) == 3)
    {
        pVersion[0] = nMajor;
        pVersion[1] = nMinor;
        return true;
    }
    MessageBox(MainHandle(), "Unbekannte Version\n" + sZeile, Ansi("Versions-Überprüfung"), MB_OK | MB_ICONWARNING);
    return false;
}

// Returns the first ETS object in map order with this number, or null. The object still belongs to
// m_mapObjekte, so the pointer must not be deleted or kept beyond its entry there.
NobexUlvoEts::TEtsObjekt* TDeviceInstanz::GetObjectFromObjectNr(int nObjektNr)
{
    LOGFKT("TDeviceInstanz::GetObjectFromObjectNr");
    for (const auto& [nHandle, pObjekt] : m_mapObjekte)
        if (pObjekt != nullptr && pObjekt->GetTyp() == ncTypEtsObjekt)
            if (auto* pEts = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(pObjekt.get()); pEts && pEts->GetObjektNummer() == nObjektNr)
                return pEts;
    return nullptr;
}

void TDeviceInstanz::CreateEtsDBList(std::list<EtsBridge::DAL_DEVICE_PARAM>& lstParams,
                                     std::list<EtsBridge::DAL_DEVICE_OBJECT>& lstObjekte)
{
    LOGFKT("TDeviceInstanz::CreateEtsDBList");
    EtsBridge::TEts2Cdi* pLink = Link();
    if (pLink == nullptr)
        return;
    EtsBridge::DAL_DEVICE_OBJECT Objekt;
    // Mode 1 fetches the first record and mode 2 each following one, until a nonzero result ends
    // the loop. The same buffer is refilled every time, and push_back stores a copy.
    for (int nModus = 1; pLink->DalGetDeviceObjectData(nModus, -1, m_lEtsDeviceId, &Objekt) == 0; nModus = 2)
        lstObjekte.push_back(Objekt);
    EtsBridge::DAL_DEVICE_PARAM Param;
    for (int nModus = 1; pLink->DalGetDeviceParamData(nModus, -1, m_lEtsDeviceId, &Param) == 0; nModus = 2)
        lstParams.push_back(Param);
}

// Finds the ETS ids for an object number and size code. A device object counts only if its
// communication object can be read and the parameter that one refers to is in lstParams; otherwise
// the search goes on. The three output values are set only when true is returned.
bool TDeviceInstanz::GetEtsIdFromObjNr(std::list<EtsBridge::DAL_DEVICE_PARAM>& lstParams,
                                       std::list<EtsBridge::DAL_DEVICE_OBJECT>& lstObjekte, int nObjektNr, char cSizeCode,
                                       long& lCommObjectId, long& lDeviceObjectId, long& lParameterId)
{
    LOGFKT("TDeviceInstanz::GetEtsIdFromObjNr");
    EtsBridge::TEts2Cdi* pLink = Link();
    if (pLink == nullptr)
        return false;
    for (const auto& d : lstObjekte)
    {
        if (d.wObjectNumber != nObjektNr || static_cast<int>(d.wSizeCode) != static_cast<int>(cSizeCode))
            continue;
        EtsBridge::DAL_COMM_OBJECT Co;
        if (pLink->DalGetCommunicationObjectData(3, d.lCommObjectId, -1, -1, &Co) != 0)
            continue;
        const auto it = std::find_if(lstParams.begin(), lstParams.end(),
                                     [&](const EtsBridge::DAL_DEVICE_PARAM& p) { return p.lParameterId == Co.lParameterRef; });
        if (it == lstParams.end())
            continue;
        lCommObjectId = d.lCommObjectId;
        lDeviceObjectId = d.lDeviceObjectId;
        lParameterId = it->lDeviceParamId;
        return true;
    }
    return false;
}

// The reverse way: from a parameter and its value to the object number. Among the communication
// objects of the parameter it takes the one whose lParamValue equals lWert and which the device
// also has. If value 3 belongs to a communication object that device object 12 uses, the result is
// 12.
bool TDeviceInstanz::GetObjectNrFromParameterId(long lParameterRef, long lWert, int* pObjektNr,
                                                std::list<EtsBridge::DAL_DEVICE_OBJECT>& lstObjekte)
{
    LOGFKT("TDeviceInstanz::GetObjectNrFromParameterId");
    EtsBridge::TEts2Cdi* pLink = Link();
    if (pLink == nullptr || pObjektNr == nullptr)
        return false;
    EtsBridge::DAL_COMM_OBJECT Co;
    for (int nModus = 1; pLink->DalGetCommunicationObjectData(nModus, -1, lParameterRef, -1, &Co) == 0; nModus = 2)
        for (const auto& d : lstObjekte)
            if (d.lCommObjectId == Co.lCommObjectId && lWert == Co.lParamValue)
            {
                *pObjektNr = static_cast<std::int16_t>(d.wObjectNumber);
                return true;
            }
    return false;
}

// Compares model and database in both directions and returns false if a finding could not be
// repaired. A surplus entry that was reset successfully is reported but does not fail the check.
bool TDeviceInstanz::EtsObjektCheck(AnsiString* pBericht)
{
    LOGFKT("TDeviceInstanz::EtsObjektCheck");
    TCursorHourGlass Sanduhr;
    const AnsiString sFehlt = Ansi("Achtung: Objekt nicht in der Ets-Datenbank gefunden.\nObjekt Nr.:");
    const AnsiString sUeberzaehlig = Ansi("Achtung: Ets-Datenbank enthält überzählige Daten.\nObjekt Nr.:");
    const AnsiString sKorrigiert = "Datenbank wurde korrigiert.";
    const AnsiString sNichtReparabel =
        "Die Datenbank konnte nicht repariert werden.\nBitte l" + Ansi("ö") + "schen Sie das Ger" + Ansi("ä") +
        "t und legen Sie es neu an.";
    const AnsiString sCaptionCheck = Ansi("Ets-Datenbank überprüfen.");
    const AnsiString sCaptionFehler = "Fehler";
    auto Melde = [&](const AnsiString& sText, const AnsiString& sCaption) {
        if (pBericht != nullptr)
            *pBericht += "\n" + sText;
        else
            MessageBox(MainHandle(), sText, sCaption, MB_OK);
    };

    // A finding that could not be repaired decides the end of the run, whatever follows it.
    bool bUnrepariert = false;
    if (m_pFormMain != nullptr)
        m_pFormMain->SetStatusBar(7, 1, "Lade Ets Daten...");

    // The set checks each number once, even if several systems hold entries for the same object.
    std::set<int> setNummern;
    for (const auto& [nSystem, pMap] : m_mapSysteme)
        for (const auto& [nParent, d] : *pMap)
            if (d.Typ == ncTypEtsObjekt)
                setNummern.insert(d.Param4);

    std::list<EtsBridge::DAL_DEVICE_PARAM> lstParams;
    std::list<EtsBridge::DAL_DEVICE_OBJECT> lstObjekte;
    CreateEtsDBList(lstParams, lstObjekte);
    if (m_pFormMain != nullptr)
        m_pFormMain->SetStatusBar(7, 1, Ansi("Überprüfe Daten..."));

    for (int nNummer : setNummern)
    {
        bool bVorhanden = false;
        // The model number comes without a size code, so the codes 0 to 15 are tried until one
        // leads to a parameter with a value above 0. An object whose parameter is 0 counts as
        // missing.
        for (int c = 0; c < 16 && !bVorhanden; ++c)
        {
            long lCommObjectId = 0, lDeviceObjectId = 0, lParameterId = 0;
            if (!GetEtsIdFromObjNr(lstParams, lstObjekte, nNummer, static_cast<char>(c), lCommObjectId, lDeviceObjectId,
                                   lParameterId))
                continue;
            bVorhanden = std::any_of(lstParams.begin(), lstParams.end(), [&](const EtsBridge::DAL_DEVICE_PARAM& p) {
                return p.lDeviceParamId == lParameterId && p.lValue > 0;
            });
        }
        if (!bVorhanden)
        {
            Melde(sFehlt + IntToStr(nNummer) + "\n\n" + sNichtReparabel, sCaptionFehler);
            bUnrepariert = true;
        }
    }

    // Opposite direction: a parameter above 0 whose object number has no object in the model is
    // surplus, and it is set to 0 in the database. Parameters that lead to no object number are
    // passed over.
    for (const auto& p : lstParams)
    {
        if (p.lValue <= 0)
            continue;
        int nNummer = 0;
        if (!GetObjectNrFromParameterId(p.lParameterId, p.lValue, &nNummer, lstObjekte))
            continue;
        if (GetObjectFromObjectNr(nNummer) != nullptr)
            continue;
        const AnsiString sMeldung = sUeberzaehlig + IntToStr(nNummer);
        const int nErgebnis = Link() != nullptr ? Link()->CoSetDeviceParameterValueLong(p.lDeviceParamId, 0, false, false) : 0;
        // Only the results 1 and 2 count as a successful write; the 0 used when there is no link
        // therefore falls into the unrepaired branch.
        if (nErgebnis == 1 || nErgebnis == 2)
            Melde(sMeldung + "\n\n" + sKorrigiert, sCaptionCheck);
        else
        {
            Melde(sMeldung + "\n\n" + sNichtReparabel, sCaptionFehler);
            bUnrepariert = true;
        }
    }

    _StopDlgProgress();
    if (!bUnrepariert)
    {
        Melde(Ansi("Datenbank Überprüfung beendet."), sCaptionCheck);
        return true;
    }
    Melde(sNichtReparabel, sCaptionCheck);
    return false;
}

// Asks the database for each ETS object of the model by its device object id and collects those
// with a nonzero result, keeping the code for the message. Without a link the list is empty, which
// CheckEtsObjekteVorhanden takes as nothing missing.
std::vector<RecFehlendesEtsObjekt> TDeviceInstanz::FehlendeEtsObjekte()
{
    LOGFKT("TDeviceInstanz::FehlendeEtsObjekte");
    std::vector<RecFehlendesEtsObjekt> lstFehlend;
    EtsBridge::TEts2Cdi* pLink = Link();
    if (pLink == nullptr)
        return lstFehlend;
    for (const auto& [nHandle, pDaten] : m_mapObjekte)
    {
        if (pDaten == nullptr || pDaten->GetTyp() != ncTypEtsObjekt)
            continue;
        auto* pObjekt = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(pDaten.get());
        if (pObjekt == nullptr)
            continue;
        EtsBridge::DAL_DEVICE_OBJECT Rec;
        const int nErgebnis = pLink->DalGetDeviceObjectData(3, pObjekt->GetDeviceObjectId(), m_lEtsDeviceId, &Rec);
        if (nErgebnis != 0)
            lstFehlend.push_back({nHandle, pObjekt->GetObjektNummer(), pObjekt->GetName(false), nErgebnis});
    }
    return lstFehlend;
}

bool TDeviceInstanz::CheckEtsObjekteVorhanden()
{
    LOGFKT("TDeviceInstanz::CheckEtsObjekteVorhanden");
    const std::vector<RecFehlendesEtsObjekt> lstFehlend = FehlendeEtsObjekte();
    if (lstFehlend.empty())
        return true;
    // Text 9033 is the finding and, after its line break, the label of the object number.
    const AnsiString& sNichtGefunden = GetKavText(9033);
    // Pos counts from 1 and gives 0 if nothing is found, so the label starts right after the
    // break, and a text without a break is used whole.
    const AnsiString sNummer = sNichtGefunden.SubString(sNichtGefunden.Pos("\n") + 1, sNichtGefunden.Length());
    AnsiString sText = GetKavText(9023) + ": " + GetPhysAdr(m_lEtsDeviceId) + " " + m_Device.sName;
    // A damaged project can fail every object: the box names the first ones and counts the rest.
    constexpr std::size_t nGezeigt = 10;
    for (std::size_t i = 0; i < lstFehlend.size() && i < nGezeigt; ++i)
    {
        const RecFehlendesEtsObjekt& r = lstFehlend[i];
        const AnsiString sObjekt = IntToStr(r.nObjektNummer) + " " + r.sName;
        // Result 4 takes the whole not-found text, which already ends in the label. Other results
        // get their own text with the cause in brackets and need the label added separately.
        if (r.nErgebnis == 4)
            sText += "\n" + sNichtGefunden + sObjekt;
        else
            sText += "\n" + GetKavText(9094) + " (" +
                     (r.nErgebnis == 5 ? AnsiString("DAL_ERR: DalGetDeviceObjectData")
                                       : AnsiString("unknown return value")) +
                     ")\n" + sNummer + sObjekt;
    }
    // The min keeps the unsigned subtraction from wrapping below ten entries: 4 missing gives 4 -
    // 4 = 0 and no line, 11 gives 1 and the singular, 13 gives 3 and the plural.
    if (const std::size_t nWeitere = lstFehlend.size() - std::min(lstFehlend.size(), nGezeigt); nWeitere > 0)
        sText += "\n... und " + IntToStr(static_cast<int>(nWeitere)) +
                 (nWeitere == 1 ? AnsiString(" weiteres Objekt") : AnsiString(" weitere Objekte"));
    // The advice is the check's own for an object it cannot repair.
    MessageBox(MainHandle(), sText + "\n\n" + GetKavText(9034), GetKavText(9003), MB_OK | MB_ICONERROR);
    return false;
}

} // namespace KavConfig
