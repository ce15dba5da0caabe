// The room panel module on the real device instance: a new panel (device parameter 61 = 4) as golden
// record text and its named items, the position rules, the flat line index, the limits with their
// boxes, the line presentation, the handler's answers and the failing tree node.
//
// The golden text is Tests/data/NeuesGeraet61_4.txt (Windows-1252, CR LF; the records in handle
// order, handles renumbered h1, h2 ... by first appearance, the other modules' subtrees left out);
// those subtrees are Tests/data/NeuesGeraetModule61_4.txt, in the same form.
// After a reviewed change, KAV_GOLDEN_UPDATE=1 writes the text the build makes.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "KavConfigTestUmgebung.h"
#include "IniFile.h"
#include "KavDatenTypen.h"
#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "TDisplayEbene0.h"
#include "TDrawGridSE.h"
#include "TListViewModel.h"
#include "TEtsDeviceParam.h"
#include "TEtsObjekt.h"
#include "TKavAlarmMeldung.h"
#include "TKavFktSchalten.h"
#include "TKavFktWert.h"
#include "TKavRaumbediengeraet.h"
#include "TRufsystem.h"
#include "TZeile.h"
#include "TZeilenFunktionsKatalog.h"
#include "TZeileDisplayEbene0.h"

namespace {

using namespace KavConfigTest;
using KavConfig::TDeviceInstanzKav;
using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;
using NobexBasic::tagWmUserDevice;

// A record line with Handle, Parent, System and Next (fields 1, 4, 5, 6) and the handle that ends a
// side record's name renumbered by first appearance, so that trees made under other handles compare;
// a communication object's tool id is numbered in order.
class TNummerierung
{
public:
    std::string Zeile(const std::string& sZeile)
    {
        std::vector<std::string> lstFelder;
        std::size_t nAb = 0;
        for (std::size_t n; (n = sZeile.find(',', nAb)) != std::string::npos; nAb = n + 1)
            lstFelder.push_back(sZeile.substr(nAb, n - nAb));
        lstFelder.push_back(sZeile.substr(nAb));
        for (std::size_t i : {0u, 3u, 4u, 5u})
            if (i < lstFelder.size() && lstFelder[i] != "0")
                lstFelder[i] = Nummer(lstFelder[i]);
        // A communication object's record carries the engineering tool's object id, drawn there.
        if (lstFelder.size() > 10 && lstFelder[2] == "806")
            lstFelder[10] = "e" + std::to_string(++m_nEtsIds);
        if (lstFelder.size() > 1 && lstFelder[1].rfind("Next from ", 0) == 0)
            if (const auto nLeer = lstFelder[1].rfind(' '); nLeer != std::string::npos)
                lstFelder[1] = lstFelder[1].substr(0, nLeer + 1) + Nummer(lstFelder[1].substr(nLeer + 1));
        std::string s;
        for (std::size_t i = 0; i < lstFelder.size(); ++i)
            s += (i == 0 ? "" : ",") + lstFelder[i];
        return s;
    }

private:
    std::string Nummer(const std::string& sHandle)
    {
        const auto [it, bNeu] = m_mapNummern.try_emplace(sHandle, "h" + std::to_string(m_mapNummern.size() + 1));
        return it->second;
    }
    std::map<std::string, std::string> m_mapNummern;
    int m_nEtsIds = 0;
};

class TRaumbediengeraetTest : public TEts2Test
{
protected:
    // A new device whose panel has nTasten keys.
    std::vector<TDatenStruktur> Datensaetze() const
    {
        std::vector<TDatenStruktur> lst;
        for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
            for (const auto& [nParent, d] : *pMap)
                lst.push_back(d);
        std::sort(lst.begin(), lst.end(), [](const auto& a, const auto& b) { return a.Handle < b.Handle; });
        return lst;
    }

    TDataBasis* Objekt(int nTyp, int nAb = 0) const
    {
        for (const TDatenStruktur& d : Datensaetze())
            if (d.Typ == nTyp && nAb-- == 0)
                return pInstanz->FindHandle(d.Handle);
        return nullptr;
    }

    LRESULT Sende(tagWmUserDevice& Anfrage)
    {
        return SendMessage(Main.GetHandle(), NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage));
    }

    std::vector<int> PosIds(int nTyp, int nParent) const
    {
        std::vector<int> lst;
        for (const TDatenStruktur& d : VomTyp(nTyp, nParent))
            lst.push_back(d.Param1);
        std::sort(lst.begin(), lst.end());
        return lst;
    }
};

TEST_F(TRaumbediengeraetTest, NewPanelEqualsItsGoldenRecordText)
{
    ASSERT_TRUE(NeuesGeraet(4));
    // The other modules' subtrees (push-button sensor, controller, logic gates, scenes) have their own
    // tests; handles are renumbered so that their records do not move the panel's.
    const std::set<int> setFremd = {6352, 6353, 6342, 6346, 6385};
    std::set<int> setAus;
    std::string sText;
    TNummerierung N;
    for (const TDatenStruktur& d : Datensaetze())
    {
        if (setFremd.count(d.Typ) != 0 || setAus.count(d.Parent) != 0)
        {
            setAus.insert(d.Handle);
            continue;
        }
        sText += N.Zeile(d.GetDatensatzString().str()) + "\r\n";
    }
    const auto Pfad = std::filesystem::path(KAV_TEST_DATA_DIR) / "NeuesGeraet61_4.txt";
    if (std::getenv("KAV_GOLDEN_UPDATE") != nullptr)
        Schreibe(Pfad, sText);
    const std::string sGolden = Lies(Pfad);
    EXPECT_EQ(ErsteAbweichung(sText, sGolden), "");
}

// The other modules of the same new device: the panel's own push-button sensor, the controller, the
// logic-gate folder (and a scene function, where one is made), each with everything below it.
TEST_F(TRaumbediengeraetTest, NewDevicesOtherModulesEqualTheirGoldenRecordText)
{
    ASSERT_TRUE(NeuesGeraet(4));
    const std::set<int> setModul = {6352, 6342, 6346, 6385};
    std::set<int> setIn;
    std::string sText;
    TNummerierung N;
    for (const TDatenStruktur& d : Datensaetze())
    {
        if (setModul.count(d.Typ) == 0 && setIn.count(d.Parent) == 0)
            continue;
        setIn.insert(d.Handle);
        sText += N.Zeile(d.GetDatensatzString().str()) + "\r\n";
    }
    const auto Pfad = std::filesystem::path(KAV_TEST_DATA_DIR) / "NeuesGeraetModule61_4.txt";
    if (std::getenv("KAV_GOLDEN_UPDATE") != nullptr)
        Schreibe(Pfad, sText);
    const std::string sGolden = Lies(Pfad);
    EXPECT_EQ(ErsteAbweichung(sText, sGolden), "");
}

TEST_F(TRaumbediengeraetTest, NewPanelHasItsNamedItemsMessagesAndDisplay)
{
    ASSERT_TRUE(NeuesGeraet(4));
    const auto lstPanel = VomTyp(6331);
    ASSERT_EQ(lstPanel.size(), 1u);
    const int nPanel = lstPanel[0].Handle;
    EXPECT_EQ(lstPanel[0].Param1, 2);
    EXPECT_EQ(lstPanel[0].Name, Ansi("Raumbediengerät"));

    // Variables, registers and timers in request order, with their numbers and names.
    auto Nummern = [&](int nTyp) {
        std::vector<std::pair<int, std::string>> lst;
        for (const TDatenStruktur& d : VomTyp(nTyp, nPanel))
            lst.push_back({d.Param1, AnsiToUtf8(d.Name)});
        return lst;
    };
    const auto lstVariablen = Nummern(902);
    const auto lstRegister = Nummern(900);
    const auto lstTimer = Nummern(901);
    EXPECT_EQ(lstVariablen.size(), 21u);
    EXPECT_EQ(lstRegister.size(), 63u);
    EXPECT_EQ(lstTimer.size(), 12u);
    if (lstRegister.size() == 63u)
    {
        EXPECT_EQ(lstRegister[0].second, "Modultypregister RBG");
        EXPECT_EQ(lstRegister[45].second, "Funktion | Szenennummer");
        EXPECT_EQ(lstRegister[59].second, "Register Freier Ruftext A");
        EXPECT_EQ(lstRegister[62].second, "Register Freier Ruftext D");
    }
    if (lstTimer.size() == 12u)
    {
        EXPECT_EQ(lstTimer[8].second, "Timer allgemeine Tastenfunktion");
        EXPECT_EQ(lstTimer[9].second, "zyklisches Senden Raumtemperatur");
    }

    // Call system with five messages at 1 to 5, temperature measurement, display with its levels.
    const auto lstRufsystem = VomTyp(6340, nPanel);
    ASSERT_EQ(lstRufsystem.size(), 1u);
    EXPECT_EQ(lstRufsystem[0].Param1, 6);
    EXPECT_EQ(PosIds(6341, lstRufsystem[0].Handle), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(VomTyp(6336, nPanel).size(), 1u);
    EXPECT_EQ(VomTyp(6332, nPanel).size(), 1u);
    EXPECT_EQ(VomTyp(6334).size(), 4u) << "presentation 0: four level-0 lines";
    EXPECT_EQ(VomTyp(6335).size(), 1u) << "level 1 starts with one line";
}

TEST_F(TRaumbediengeraetTest, ZeroKeysStopsThePanelBeforeTheSensor)
{
    EXPECT_FALSE(NeuesGeraet(0));
    EXPECT_EQ(VomTyp(6332).size(), 1u) << "the display is made before the parameter is read";
    EXPECT_TRUE(VomTyp(6336).empty());
    EXPECT_TRUE(VomTyp(6340).empty());
}

TEST_F(TRaumbediengeraetTest, SecondPanelAndSixthMessageAreRefused)
{
    ASSERT_TRUE(NeuesGeraet());
    const int nVorher = pInstanz->GetAnzahlDatensaetze();
    EXPECT_FALSE(pInstanz->CreateRaumbediengeraet(Main.GetHandle(), pInstanz->GetDevice(), true));
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nVorher);

    auto* pRufsystem = dynamic_cast<NobexKav::TRufsystem*>(Objekt(6340));
    ASSERT_NE(pRufsystem, nullptr);
    Dialogs->Expect(IDOK, "Hinweis", "Maximale Anzahl an Meldungen ist erreicht.");
    EXPECT_FALSE(pInstanz->CreateRufsystem(Main.GetHandle(), pRufsystem, true));

    // Message 2 deleted: the next message takes position 2.
    TDataBasis* pMeldung2 = nullptr;
    for (const TDatenStruktur& d : VomTyp(6341, pRufsystem->GetHandle()))
        if (d.Param1 == 2)
            pMeldung2 = pInstanz->FindHandle(d.Handle);
    ASSERT_NE(pMeldung2, nullptr);
    pInstanz->EntferneObjekt(pMeldung2);
    ASSERT_TRUE(pInstanz->CreateRufsystem(Main.GetHandle(), pRufsystem, true));
    EXPECT_EQ(PosIds(6341, pRufsystem->GetHandle()), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(TRaumbediengeraetTest, LinesUpToTwelveAndTheLastOneStays)
{
    ASSERT_TRUE(NeuesGeraet());
    TDataBasis* pEbene1 = Objekt(6374);
    ASSERT_NE(pEbene1, nullptr);
    for (int i = 2; i <= 12; ++i)
        ASSERT_TRUE(pInstanz->AddData(pEbene1, 6335));
    EXPECT_EQ(PosIds(6335, pEbene1->GetHandle()).size(), 12u);
    Dialogs->Expect(IDOK, "Hinweis", "Maximale Anzahl an Zeilen ist erreicht.");
    EXPECT_TRUE(pInstanz->AddData(pEbene1, 6335)) << "the add chain answers true whatever the module did";
    EXPECT_EQ(PosIds(6335, pEbene1->GetHandle()).size(), 12u);

    // Line 2 deleted: line 3 moves to 2, and a new line gets the free id 12.
    ASSERT_TRUE(pInstanz->DeleteData(pInstanz->GetPointerZeileDisplayEbene1(2)));
    EXPECT_EQ(PosIds(6335, pEbene1->GetHandle()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(dynamic_cast<NobexKav::TZeile*>(pInstanz->GetPointerZeileDisplayEbene1(2))->GetZeilenNummer(), 3);
    ASSERT_TRUE(pInstanz->AddData(pEbene1, 6335));
    EXPECT_EQ(PosIds(6335, pEbene1->GetHandle()).back(), 12);

    while (PosIds(6335, pEbene1->GetHandle()).size() > 1)
        ASSERT_TRUE(pInstanz->DeleteZeile(pInstanz->GetPointerZeileDisplayEbene1(1), true, true));
    Dialogs->Expect(IDOK, "Hinweis", "Zeile darf nicht gel\xF6scht werden.\nEs muss eine Zeile bestehen bleiben.");
    EXPECT_FALSE(pInstanz->DeleteZeile(pInstanz->GetPointerZeileDisplayEbene1(1), true, true));
    EXPECT_EQ(PosIds(6335, pEbene1->GetHandle()).size(), 1u);
}

TEST_F(TRaumbediengeraetTest, FlatLineIndexNamesLevelsZeroOneAndTwo)
{
    ASSERT_TRUE(NeuesGeraet());
    TDataBasis* pEbene1 = Objekt(6374);
    ASSERT_TRUE(pInstanz->AddData(pEbene1, 6335));
    auto* pZeile1 = pInstanz->GetPointerZeileDisplayEbene1(1);
    ASSERT_TRUE(pInstanz->CreateDisplayEbene2(pZeile1));
    EXPECT_FALSE(pInstanz->CreateDisplayEbene2(pZeile1)) << "one level-2 display per line";
    EXPECT_EQ(Objekt(6384)->GetName(false), "Display-Ebene 2-1");

    struct TFall
    {
        int nIndex;
        TDataBasis* pErwartet;
    };
    const TFall aFaelle[] = {
        {0, pInstanz->GetPointerZeileDisplayEbene0(1)}, {3, pInstanz->GetPointerZeileDisplayEbene0(4)},
        {4, pZeile1},                                   {5, pInstanz->GetPointerZeileDisplayEbene1(2)},
        {15, nullptr},                                  {16, pInstanz->GetPointerZeileDisplayEbene2(1, 1)},
        {28, nullptr},                                  {159, nullptr},
        {160, nullptr},                                 {-1, nullptr},
    };
    EXPECT_NE(aFaelle[0].pErwartet, nullptr);
    EXPECT_NE(aFaelle[5].pErwartet, nullptr);
    for (const TFall& f : aFaelle)
        EXPECT_EQ(pInstanz->GetPointerZeileFromIndex(f.nIndex), f.pErwartet) << "index " << f.nIndex;
}

TEST_F(TRaumbediengeraetTest, PresentationTwoLeavesOneFourRowLineAndCancelKeepsAll)
{
    ASSERT_TRUE(NeuesGeraet());
    // Every old line goes, 1 to 4: at its node's turn its record is gone and the object still there.
    std::vector<std::string> lstSpur;
    Main.FormVerw.fnBeiDeleteNode = [&](TDataBasis* p) {
        if (auto* pZeile = dynamic_cast<NobexKav::TZeileDisplayEbene0*>(p))
            lstSpur.push_back(std::to_string(pZeile->GetZeilenNummer()) +
                              (pInstanz->FindDatenSatz(p->GetSystemHandle(), p->GetParentHandle(), p->GetHandle())
                                   ? " record" : "") +
                              (pInstanz->FindHandle(p->GetHandle()) == p ? " object" : ""));
    };
    std::uint8_t b = 2;
    ASSERT_TRUE(pInstanz->ModifyDarstellungDerZeilen(&b, false));
    Main.FormVerw.fnBeiDeleteNode = nullptr;
    EXPECT_EQ(lstSpur, (std::vector<std::string>{"1 object", "2 object", "3 object", "4 object"}));
    const auto lstZeilen = VomTyp(6334);
    ASSERT_EQ(lstZeilen.size(), 1u);
    auto* pZeile = dynamic_cast<NobexKav::TZeileDisplayEbene0*>(pInstanz->FindHandle(lstZeilen[0].Handle));
    ASSERT_NE(pZeile, nullptr);
    EXPECT_EQ(pZeile->GetZeilenHoehe(), 2);
    EXPECT_EQ(pZeile->GetZeilenfunktion(), 0);
    b = 6;
    EXPECT_FALSE(pInstanz->ModifyDarstellungDerZeilen(&b, false));

    // Code 46 with the dialog cancelled: 0, nValue1 kept, lines kept. The dialog shows the sections
    // of the data module's quick-help file.
    Schreibe(Ordner.Pfad() / "Help" / "Pertano_deu.txt", "#id2202\r\nEine Zeile\r\n");
    tagWmUserDevice Anfrage;
    Anfrage.bCode = 46;
    Anfrage.pObject = Objekt(6333);
    Anfrage.nValue1 = 2;
    TScriptedDialogFace::TAnswer Abbruch;
    Abbruch.nAnswer = 2;
    Abbruch.sName = "TDlgDarstellungZeilen";
    Dialogs->Expect(Abbruch);
    EXPECT_EQ(Sende(Anfrage), 0);
    EXPECT_EQ(Anfrage.nValue1, 2);
    EXPECT_EQ(VomTyp(6334).size(), 1u);
    ASSERT_FALSE(Dialogs->Shown().empty());
    EXPECT_EQ(Dialogs->Shown().back().Field("Hilfe2"), "Eine Zeile");

    // OK with another choice, confirmed: the lines of presentation 0 and nValue1 = 0.
    TScriptedDialogFace::TAnswer Ok;
    Ok.nAnswer = 1;
    Ok.sName = "TDlgDarstellungZeilen";
    Ok.Results = {{"Darstellung", "0"}};
    Dialogs->Expect(Ok);
    Dialogs->Expect(IDYES, "Achtung", "Durch den Wechsel der Zeilenanordnung");
    EXPECT_EQ(Sende(Anfrage), 1);
    EXPECT_EQ(Anfrage.nValue1, 0);
    EXPECT_EQ(VomTyp(6334).size(), 4u);
}

// The line-arrangement dialog shows the quick help's index when [Options] ShowQuickHelpIndex of the
// settings file is on; off or absent, the section alone. The index line is drawn for a rich-text
// help file only, so the data module names one here.
TEST_F(TRaumbediengeraetTest, LineArrangementDialogShowsTheHelpIndexAsTheSettingSays)
{
    Main.DM().sQuickHelpDatei = "Help/Pertano_deu.rtf";
    Schreibe(Ordner.Pfad() / "Help" / "Pertano_deu.rtf", "{\\rtf1\\ansi #id2200\\par Vier\\par #id2201\\par Zwei\\par}");
    const AnsiString sIni = Main.DM().GetIniFileName();
    struct TFall
    {
        const char* pszWert;   // nullptr: the key is absent
        bool bIndex;
    };
    const TFall aFaelle[] = {{nullptr, false}, {"1", true}, {"0", false}};
    for (const TFall& f : aFaelle)
    {
        SCOPED_TRACE(f.pszWert ? f.pszWert : "absent");
        if (f.pszWert != nullptr)
        {
            ASSERT_TRUE(WritePrivateProfileString("Options", "ShowQuickHelpIndex", f.pszWert, sIni));
        }
        TScriptedDialogFace::TAnswer Abbruch;
        Abbruch.nAnswer = 2;
        Abbruch.sName = "TDlgDarstellungZeilen";
        Dialogs->Expect(Abbruch);
        std::uint8_t b = 1;
        EXPECT_FALSE(pInstanz->CreateDlgDarstellungDerZeilen(&b));
        EXPECT_EQ(b, 1);
        ASSERT_FALSE(Dialogs->Shown().empty());
        const TUserDialogRequest r = Dialogs->Shown().back();
        ASSERT_EQ(r.sName, AnsiString("TDlgDarstellungZeilen"));
        EXPECT_EQ(r.Field("Hilfe0"), f.bIndex ? AnsiString("Index: #id2200\r\nVier") : AnsiString("Vier"));
        EXPECT_EQ(r.Field("Hilfe1"), f.bIndex ? AnsiString("Index: #id2201\r\nZwei") : AnsiString("Zwei"));
    }
}

TEST_F(TRaumbediengeraetTest, AlarmMessageCountAndLanguageAssignment)
{
    ASSERT_TRUE(NeuesGeraet());
    TDataBasis* pZeile = pInstanz->GetPointerZeileDisplayEbene1(1);
    tagWmUserDevice Anfrage;
    Anfrage.bCode = 63;
    Anfrage.pObject = pZeile;
    for (int i = 0; i < 11; ++i)
    {
        auto* pAlarm = new NobexKavFkt::TKavAlarmMeldung(Main.GetHandle(), pZeile->GetSystemHandle(),
                                                        pZeile->GetHandle(), "Alarm", 0);
        pAlarm->Write(*pInstanz->GetDatenSatz(pAlarm));
        pInstanz->SetPointer2List(pAlarm);
    }
    EXPECT_EQ(Sende(Anfrage), 0) << "a line's code 63 is not the room panel's";
    Anfrage.pObject = Objekt(6331);
    EXPECT_EQ(Sende(Anfrage), 1) << "11 alarm messages";
    Anfrage.pObject = nullptr; // type 0 reaches code 63 as well
    EXPECT_EQ(Sende(Anfrage), 1);
    auto* pAlarm = new NobexKavFkt::TKavAlarmMeldung(Main.GetHandle(), pZeile->GetSystemHandle(), pZeile->GetHandle(),
                                                    "Alarm", 0);
    pAlarm->Write(*pInstanz->GetDatenSatz(pAlarm));
    pInstanz->SetPointer2List(pAlarm);
    Anfrage.pObject = Objekt(6331);
    EXPECT_EQ(Sende(Anfrage), 0) << "12 alarm messages";
    Anfrage.pObject = nullptr;
    EXPECT_EQ(Sende(Anfrage), 0);

    // Code 66 with the assignment off answers 0 although a place for the number is given.
    int nSprache = 7;
    tagWmUserDevice Sprache;
    Sprache.bCode = 66;
    Sprache.pObject = pZeile;
    Sprache.pData = &nSprache;
    EXPECT_EQ(Sende(Sprache), 0);
    EXPECT_EQ(nSprache, 7);
    // Off with a number set: still 0.
    Main.DM().nBezToSpracheNr = 2;
    EXPECT_EQ(Sende(Sprache), 0);
    EXPECT_EQ(nSprache, 7);
    // On: a line and a level-0 line receive the language number as the settings hold it, and the
    // answer is 1, also for a number 0 written by hand; without a place for the number 0.
    Main.DM().bEnableBezToSprache = true;
    for (int nNr : {2, 0})
    {
        Main.DM().nBezToSpracheNr = nNr;
        for (TDataBasis* pSender : {pZeile, Objekt(6334)})
        {
            nSprache = 7;
            Sprache.pObject = pSender;
            EXPECT_EQ(Sende(Sprache), 1) << pSender->GetTyp() << " number " << nNr;
            EXPECT_EQ(nSprache, nNr);
        }
    }
    Sprache.pData = nullptr;
    EXPECT_EQ(Sende(Sprache), 0);
}

// The module members the handlers and the creation reach begin with the trace.
TEST_F(TRaumbediengeraetTest, ModuleMembersBeginWithTheTrace)
{
    const AnsiString sTrace = Ordner.Text("trace.log");
    ASSERT_TRUE(_InitLogFkt(sTrace, true));
    ASSERT_TRUE(NeuesGeraet());
    TDataBasis* pZeile = pInstanz->GetPointerZeileDisplayEbene1(1);
    for (std::uint8_t bCode : {49, 50, 66})
    {
        tagWmUserDevice Anfrage;
        Anfrage.bCode = bCode;
        Anfrage.pObject = pZeile;
        Sende(Anfrage);
    }
    tagWmUserDevice Fremd;
    Fremd.bCode = 99;
    Fremd.pObject = pInstanz->GetDevice();
    Sende(Fremd);
    NobexBasic::tagRecDatenTransport Transport;
    Transport.bCode = 99;
    Transport.pObject = pInstanz->GetDevice();
    pInstanz->WmUserDatenTransport(Main.GetHandle(), &Transport);
    pInstanz->GetPointerFromPreviewTaste(1);
    pInstanz->GetAnzahlTastenFromInternalTsModul();
    _CloseLogFkt();
    const std::string sZeilen = Lies(sTrace.c_str());
    for (const char* pszName :
         {"GetTreePosMeldung", "GetTreePosZeile", "GetParamAnwahlUeberDrehknopfMoeglich", "IsZeileFromDisplayEbene1",
          "CheckAbgleichZeilenBezeichungZuSprache", "UserDeviceMessage_VerknuepfungsKontroller",
          "WmUserDatenTransport_Raumbediengeraet", "WmUserDatenTransport_ModulTastsensorFunktion",
          "WmUserDatenTransport_VerknuepfungsKontroller", "WmUserDatenTransport_ModulReglerFunktion",
          "WmUserDatenTransport_ModulSzenenFunktion", "GetPointerFromPreviewTaste",
          "GetAnzahlTastenFromInternalTsModul", "GetPointerZeileDisplayEbene1"})
        EXPECT_NE(sZeilen.find(std::string("\tTDeviceInstanzKav::") + pszName + "\t"), std::string::npos) << pszName;
}

// Dispatch of the room panel's codes by sender type: (type, code) -> answer.
TEST_F(TRaumbediengeraetTest, HandlerAnswersByTypeAndCode)
{
    ASSERT_TRUE(NeuesGeraet());
    TDataBasis* pZeile = pInstanz->GetPointerZeileDisplayEbene1(1);
    struct TFall
    {
        const char* pszName;
        TDataBasis* pSender;
        std::uint8_t bCode;
        LRESULT nAntwort;
    };
    const TFall aFaelle[] = {
        {"line 49 knob selection on by default", pZeile, 49, 1},
        {"line 50 on level 1", pZeile, 50, 1},
        {"line 17 without function", pZeile, 17, 1},
        {"line 47 without menu item", pZeile, 47, 1},
        {"line 64 registers", pZeile, 64, 1},
        {"line 52 without level 2", pZeile, 52, 0},
        {"line unknown code", pZeile, 99, 0},
        {"level-0 display unknown code", Objekt(6333), 47, 0},
        {"level-0 line 66 off", Objekt(6334), 66, 0},
        {"panel 50 not claimed", Objekt(6331), 50, 0},
    };
    for (const TFall& f : aFaelle)
    {
        tagWmUserDevice Anfrage;
        Anfrage.bCode = f.bCode;
        Anfrage.pObject = f.pSender;
        EXPECT_EQ(Sende(Anfrage), f.nAntwort) << f.pszName;
    }
    // A record without object stands for its type.
    TDatenStruktur d;
    d.Typ = 6335;
    tagWmUserDevice Anfrage;
    Anfrage.bCode = 50;
    Anfrage.pDatensatz = &d;
    EXPECT_EQ(Sende(Anfrage), 0) << "a line's code needs the line object";

    // The handler's flag for a code it does not answer: cleared for the level-0 display and the
    // line (their codes are the room panel's only), left set for every other type, whose code 63 it
    // answers.
    struct TFlagFall
    {
        TDataBasis* pSender;
        bool bBehandelt;
    };
    for (const TFlagFall& f : {TFlagFall{Objekt(6333), false}, TFlagFall{pZeile, false}, TFlagFall{Objekt(6331), true},
                               TFlagFall{nullptr, true}})
    {
        tagWmUserDevice a;
        a.bCode = 99;
        a.pObject = f.pSender;
        bool bBehandelt = !f.bBehandelt;
        EXPECT_EQ(pInstanz->UserDeviceMessage_Raumbediengeraet(Main.GetHandle(), &a, &bBehandelt), 0);
        EXPECT_EQ(bBehandelt, f.bBehandelt) << (f.pSender != nullptr ? f.pSender->GetTyp() : 0);
    }
}

TEST_F(TRaumbediengeraetTest, FailingTreeNodeShowsCreatingTreenode)
{
    ASSERT_TRUE(NeuesGeraet());
    TDataBasis* pEbene1 = Objekt(6374);
    Main.bMakeNode = false;
    Dialogs->Expect(IDOK, "error (TDeviceInstanzKav::CreateZeile)", "Creating Treenode");
    EXPECT_FALSE(pInstanz->CreateZeile(pEbene1));
    EXPECT_EQ(PosIds(6335, pEbene1->GetHandle()).size(), 2u) << "the object and its record stay";
}

// The position rules of lines, messages and modules: position ids -> lowest free id.
TEST(TRaumbediengeraetRegelnTest, LowestFreePositionId)
{
    struct TFall
    {
        std::vector<int> lstIds;
        int nPos;
    };
    const TFall aFaelle[] = {{{}, 1},        {{2, 3}, 1},    {{1, 2, 4}, 3}, {{1, 2, 3}, 4},
                             {{1, 1, 3}, 2}, {{1, 1, 2}, 3}, {{3, 1, 2}, 4}};
    for (const TFall& f : aFaelle)
        EXPECT_EQ(TDeviceInstanzKav::GetLowestFreePos(f.lstIds), f.nPos) << ::testing::PrintToString(f.lstIds);
}

} // namespace

namespace {

// The real panel's display, temperature measurement and call system against the model tests' golden
// tree (its record part): the same records, communication objects aside, once handles are renumbered.
TEST_F(TRaumbediengeraetTest, DisplaySubtreeEqualsTheModelsGoldenTree)
{
    ASSERT_TRUE(NeuesGeraet());
    const std::string sGolden =
        Lies(std::filesystem::path(KAV_TEST_DATA_DIR) / ".." / ".." / ".." / "NobexKav" / "Tests" / "data" /
             "KavDisplayBaum.txt");
    std::vector<std::string> lstGolden;
    {
        TNummerierung N;
        std::size_t nAb = sGolden.find("# Datensaetze\r\n");
        ASSERT_NE(nAb, std::string::npos);
        nAb += 15;
        for (std::size_t n; (n = sGolden.find("\r\n", nAb)) != std::string::npos && sGolden[nAb] != '#'; nAb = n + 2)
            lstGolden.push_back(N.Zeile(sGolden.substr(nAb, n - nAb)));
    }
    // The subtree below the panel of the display, the measurement and the call system, without the
    // communication objects (the model's host keeps them outside its records).
    const int nPanel = VomTyp(6331)[0].Handle;
    std::set<int> setDrin;
    std::vector<std::string> lstReal;
    TNummerierung N;
    for (const TDatenStruktur& d : Datensaetze())
    {
        const bool bWurzel = d.Parent == nPanel && (d.Typ == 6332 || d.Typ == 6336 || d.Typ == 6340);
        if ((!bWurzel && setDrin.count(d.Parent) == 0) || d.Typ == 806 || d.Typ == 900)
            continue;
        setDrin.insert(d.Handle);
        lstReal.push_back(N.Zeile(d.GetDatensatzString().str()));
    }
    ASSERT_EQ(lstGolden.size(), 30u);
    ASSERT_EQ(lstReal.size(), lstGolden.size());
    for (std::size_t i = 0; i < lstReal.size(); ++i)
        EXPECT_EQ(lstReal[i], lstGolden[i]) << "record " << i;
}

} // namespace

namespace {

// Chooses a line function as the user does: the combo item of row 0 of the line's grid, then leaving
// the cell. False when the grid offers no such function.
bool WaehleZeilenfunktion(NobexKav::TZeile* pZeile, int nWert)
{
    TDrawGridSE Grid(nullptr);
    TListViewModel ListView;
    Grid.Reset(2);
    pZeile->BuildInfoWindow(&Grid, &ListView, false, -1, -1);
    for (int r = 0; r < Grid.RowCount(); ++r)
        if (const TCell* p = Grid.GetCell(0, r); p != nullptr && p->nRowId == 0)
        {
            Grid.UserSelectCell(1, r);
            const TCell* pCell = Grid.GetCell(1, r);
            for (std::size_t i = 0; pCell != nullptr && i < pCell->lstComboWerte.size(); ++i)
                if (pCell->lstComboWerte[i].nWert == nWert)
                {
                    Grid.UserSelectComboItem(static_cast<int>(i));
                    Grid.UserLeaveCell();
                    return true;
                }
        }
    return false;
}

// The factory matrix of the 14 line functions on the real host: each choice leaves exactly the
// function of its type below the line (the menu item's level-2 display goes when it is replaced).
TEST_F(TRaumbediengeraetTest, EveryLineFunctionIsMadeAndReplacedOnTheRealHost)
{
    ASSERT_TRUE(NeuesGeraet());
    auto* pZeile = dynamic_cast<NobexKav::TZeile*>(pInstanz->GetPointerZeileDisplayEbene1(1));
    ASSERT_NE(pZeile, nullptr);
    int nAlt = 0;
    for (const auto& e : NobexKav::TZeilenFunktionsKatalog::Eintraege())
    {
        if (e.nNummer == nAlt)
            continue;
        if (nAlt == 12)
            Dialogs->Expect(IDYES, "Hinweis", "Display-Ebene 2");
        ASSERT_TRUE(WaehleZeilenfunktion(pZeile, e.nNummer)) << e.nNummer;
        EXPECT_EQ(pZeile->GetFunktionsNr(), e.nNummer);
        std::vector<int> lstTypen;
        for (const TDatenStruktur& d : Datensaetze())
            if (d.Parent == pZeile->GetHandle() && d.Typ >= 6375 && d.Typ <= 6387 && d.Typ != 6384)
                lstTypen.push_back(d.Typ);
        EXPECT_EQ(lstTypen, (e.nTyp == 0 ? std::vector<int>{} : std::vector<int>{e.nTyp})) << e.nNummer;
        EXPECT_EQ(VomTyp(6384).size(), e.nNummer == 12 ? 1u : 0u) << e.nNummer;
        nAlt = e.nNummer;
    }
}

// A switching function's alarm message on the real host: switched on, the line registers it (code 0)
// below itself; switched off, code 62 from the alarm message deletes it with its records and posts the
// project window's refresh; switched on again, replacing the function removes it. Code 62 from a line
// names no alarm message and is refused.
TEST_F(TRaumbediengeraetTest, AlarmMessageSessionOnTheRealHost)
{
    ASSERT_TRUE(NeuesGeraet());
    auto* pZeile = dynamic_cast<NobexKav::TZeile*>(pInstanz->GetPointerZeileDisplayEbene1(1));
    ASSERT_NE(pZeile, nullptr);
    ASSERT_TRUE(WaehleZeilenfunktion(pZeile, 5));
    auto* pSchalten = Erstes<NobexKavFkt::TKavFktSchalten>(6377, pZeile->GetHandle());
    ASSERT_NE(pSchalten, nullptr);
    const auto Alarme = [this, pZeile] { return VomTyp(6388, pZeile->GetHandle()).size(); };

    ASSERT_TRUE(pSchalten->ModifyAlarmfunktion(NobexBasic::T_DB_EnumDataBasis::ebTrue, false));
    ASSERT_EQ(Alarme(), 1u);
    const int nAlarm = pSchalten->GetAlarmMeldungHandle();
    EXPECT_EQ(pInstanz->FindHandle(nAlarm), pSchalten->GetAlarmMeldung());

    tagWmUserDevice Fremd;
    Fremd.bCode = 62;
    Fremd.pObject = pZeile;
    EXPECT_EQ(Sende(Fremd), 0);
    EXPECT_EQ(Alarme(), 1u);

    Main.Pump();
    Main.lstNachrichten.clear();
    EXPECT_TRUE(pSchalten->ModifyAlarmfunktion(NobexBasic::T_DB_EnumDataBasis::ebFalse, false));
    EXPECT_EQ(Alarme(), 0u);
    EXPECT_EQ(pInstanz->FindHandle(nAlarm), nullptr);
    EXPECT_EQ(pInstanz->FindDatenSatz(pZeile->GetSystemHandle(), -1, nAlarm), nullptr);
    Main.Pump();
    bool bAbgleich = false;
    for (const auto& m : Main.lstNachrichten)
        bAbgleich = bAbgleich || (m.nMsg == NobexBasic::WM_USER_ABGLEICHFORMVERW && m.wParam == static_cast<WPARAM>(-1) &&
                                  m.lParam == -1);
    EXPECT_TRUE(bAbgleich);

    // The user replaces the function while its alarm is on: the line's codes 48, 17 (which removes
    // the alarm message with code 1) and 64 leave the value function alone below the line.
    ASSERT_TRUE(pSchalten->ModifyAlarmfunktion(NobexBasic::T_DB_EnumDataBasis::ebTrue, false));
    ASSERT_EQ(Alarme(), 1u);
    ASSERT_TRUE(WaehleZeilenfunktion(pZeile, 4));
    EXPECT_EQ(Alarme(), 0u);
    EXPECT_TRUE(VomTyp(6377, pZeile->GetHandle()).empty());
    EXPECT_EQ(VomTyp(6387, pZeile->GetHandle()).size(), 1u);
}

// The model's menu-item session on the real host: a menu item opens its level-2 display (code 51),
// a line that owns one is deleted only with it, and replacing the menu item asks and removes it.
TEST_F(TRaumbediengeraetTest, MenuItemSessionOnTheRealHost)
{
    ASSERT_TRUE(NeuesGeraet());
    ASSERT_TRUE(pInstanz->AddData(Objekt(6374), 6335));
    auto* pZeile = dynamic_cast<NobexKav::TZeile*>(pInstanz->GetPointerZeileDisplayEbene1(1));
    ASSERT_NE(pZeile, nullptr);
    TDrawGridSE Grid(nullptr);
    TListViewModel ListView;
    // Chooses the line function as the user does: the combo item of row 0, then leaving the cell.
    auto Waehle = [&](int nWert) {
        Grid.Reset(2);
        pZeile->BuildInfoWindow(&Grid, &ListView, false, -1, -1);
        for (int r = 0; r < Grid.RowCount(); ++r)
            if (const TCell* p = Grid.GetCell(0, r); p != nullptr && p->nRowId == 0)
            {
                Grid.UserSelectCell(1, r);
                const TCell* pCell = Grid.GetCell(1, r);
                for (std::size_t i = 0; pCell != nullptr && i < pCell->lstComboWerte.size(); ++i)
                    if (pCell->lstComboWerte[i].nWert == nWert)
                    {
                        Grid.UserSelectComboItem(static_cast<int>(i));
                        Grid.UserLeaveCell();
                        return;
                    }
            }
        FAIL() << "no line function " << nWert;
    };
    Waehle(12);
    ASSERT_EQ(pZeile->GetFunktionsNr(), 12);
    ASSERT_EQ(VomTyp(6384).size(), 1u);
    EXPECT_EQ(VomTyp(6384)[0].Name, "Display-Ebene 2-1");
    EXPECT_EQ(VomTyp(6335, VomTyp(6384)[0].Handle).size(), 1u);
    EXPECT_EQ(pInstanz->GetPointerZeileFromIndex(16), pInstanz->FindHandle(VomTyp(6335, VomTyp(6384)[0].Handle)[0].Handle));
    EXPECT_EQ(pInstanz->GetEventData(3, 16), pInstanz->GetPointerZeileFromIndex(16)) << "the preview's line event";

    // Without asking, a menu line with its level-2 display is not deleted.
    const int nVorher = pInstanz->GetAnzahlDatensaetze();
    EXPECT_FALSE(pInstanz->DeleteZeile(pZeile, true, false));
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nVorher);

    // Replacing the menu item: the question, Yes, the level-2 display goes, the new function comes.
    Dialogs->Expect(IDYES, "Hinweis", "Soll die Display-Ebene 2 und alle untergeordneten Zeilen gel\xF6scht werden?");
    Waehle(3);
    EXPECT_EQ(pZeile->GetFunktionsNr(), 3);
    EXPECT_TRUE(VomTyp(6384).empty());
    EXPECT_TRUE(VomTyp(6383).empty()) << "the menu item's record is gone";
    EXPECT_EQ(VomTyp(6375, pZeile->GetHandle()).size(), 1u);
}

// Deleting a menu line that jumps into its level-2 display asks once; No keeps everything, Yes takes
// the level-2 lines, then the display, then the line, and the next line moves up.
TEST_F(TRaumbediengeraetTest, DeletingAMenuLineAsksOnceAndYesTakesItsLevelTwoAlong)
{
    ASSERT_TRUE(NeuesGeraet());
    TDataBasis* pEbene1 = Objekt(6374);
    ASSERT_TRUE(pInstanz->AddData(pEbene1, 6335));
    auto* pZeile = dynamic_cast<NobexKav::TZeile*>(pInstanz->GetPointerZeileDisplayEbene1(1));
    ASSERT_NE(pZeile, nullptr);
    ASSERT_TRUE(WaehleZeilenfunktion(pZeile, 12));
    ASSERT_EQ(VomTyp(6384).size(), 1u);
    TDataBasis* pEbene2 = pInstanz->FindHandle(VomTyp(6384)[0].Handle);
    ASSERT_TRUE(pInstanz->AddData(pEbene2, 6335));
    std::vector<int> lstKnoten;
    for (const TDatenStruktur& d : VomTyp(6335, pEbene2->GetHandle()))
        lstKnoten.push_back(d.Handle);
    ASSERT_EQ(lstKnoten.size(), 2u);
    lstKnoten.push_back(pEbene2->GetHandle());
    lstKnoten.push_back(pZeile->GetHandle());

    const char* const sFrage = "Soll die Zeile und alle untergeordneten Elemente gel\xF6scht werden?";
    const int nVorher = pInstanz->GetAnzahlDatensaetze();
    Dialogs->Expect(IDNO, "Hinweis", sFrage);
    EXPECT_FALSE(pInstanz->DeleteZeile(pZeile, true, true));
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nVorher);

    Main.FormVerw.lstDeleteNode.clear();
    Dialogs->Expect(IDYES, "Hinweis", sFrage);
    EXPECT_TRUE(pInstanz->DeleteZeile(pZeile, true, true));
    EXPECT_EQ(Main.FormVerw.lstDeleteNode, lstKnoten);
    EXPECT_TRUE(VomTyp(6384).empty());
    for (int nHandle : lstKnoten)
        EXPECT_EQ(pInstanz->FindHandle(nHandle), nullptr);
    const auto lstRest = VomTyp(6335);
    ASSERT_EQ(lstRest.size(), 1u);
    EXPECT_EQ(lstRest[0].Param1, 1);
    EXPECT_EQ(dynamic_cast<NobexKav::TZeile*>(pInstanz->FindHandle(lstRest[0].Handle))->GetZeilenNummer(), 2);
}

// The two codes that wait for the user's word, answered No: code 47 from a menu line whose knob
// jumps into its level-2 display (the question whether that display goes), and code 62 from an
// alarm message whose acknowledgement object is linked, with the ask flag (the question whether the
// links go). Each answers 0 and leaves every record, object, tree node and the project window as
// they were.
TEST_F(TRaumbediengeraetTest, CodesThatAskAnswerZeroAndChangeNothingOnNo)
{
    ASSERT_TRUE(NeuesGeraet());
    auto* pZeile = dynamic_cast<NobexKav::TZeile*>(pInstanz->GetPointerZeileDisplayEbene1(1));
    ASSERT_NE(pZeile, nullptr);
    const auto Stand = [this] {
        std::vector<std::string> lst;
        for (const TDatenStruktur& d : Datensaetze())
            lst.push_back(std::to_string(d.Handle) + "," + std::to_string(d.Typ) + "," + std::to_string(d.Parent) + "," +
                          d.Name.str() + "," + std::to_string(d.Param1) + "," + std::to_string(d.Param3));
        return lst;
    };
    struct TFall
    {
        const char* pszName;
        int nFunktion;
        std::uint8_t bCode;
        const char* pszTitel;
        const char* pszFrage;
    };
    const TFall aFaelle[] = {
        {"47 menu item with level 2", 12, 47, "Hinweis",
         "Soll die Display-Ebene 2 und alle untergeordneten Zeilen gel\xF6scht werden?"},
        {"62 alarm message with a linked object", 5, 62, "Best\xE4tigen",
         "Dieser Vorgang wird Assoziationen l\xF6schen.\nFortfahren?"},
    };
    for (const TFall& f : aFaelle)
    {
        SCOPED_TRACE(f.pszName);
        if (pZeile->GetFunktionsNr() == 12)
            Dialogs->Expect(IDYES, "Hinweis", "Display-Ebene 2");
        ASSERT_TRUE(WaehleZeilenfunktion(pZeile, f.nFunktion));
        tagWmUserDevice Anfrage;
        Anfrage.bCode = f.bCode;
        Anfrage.pObject = pZeile;
        if (f.bCode == 62)
        {
            auto* pSchalten = Erstes<NobexKavFkt::TKavFktSchalten>(6377, pZeile->GetHandle());
            ASSERT_NE(pSchalten, nullptr);
            ASSERT_TRUE(pSchalten->ModifyAlarmfunktion(NobexBasic::T_DB_EnumDataBasis::ebTrue, false));
            std::list<NobexUlvoEts::TEtsObjekt*> lstObjekte;
            pInstanz->GetAllObjektPointer(&lstObjekte, pZeile);
            int nQuittierung = 0;
            for (NobexUlvoEts::TEtsObjekt* p : lstObjekte)
                if (p->GetObjFunctionName().Pos("Quittierung") > 0)
                {
                    p->vecGrpAdrId.push_back({});
                    ++nQuittierung;
                }
            ASSERT_EQ(nQuittierung, 1);
            Anfrage.pObject = pSchalten->GetAlarmMeldung();
            Anfrage.bValue = 1;
        }
        else
            ASSERT_EQ(VomTyp(6384).size(), 1u) << "the menu item jumps into its level-2 display";
        Main.Pump();
        Main.lstNachrichten.clear();
        Main.FormVerw.lstDeleteNode.clear();
        const auto Vorher = Stand();
        const std::size_t nBoxen = Dialogs->Shown().size();

        Dialogs->Expect(IDNO, f.pszTitel, f.pszFrage);
        EXPECT_EQ(Sende(Anfrage), 0);
        EXPECT_EQ(Dialogs->Shown().size(), nBoxen + 1) << "asked once";
        EXPECT_EQ(Stand(), Vorher);
        EXPECT_EQ(pInstanz->FindHandle(Anfrage.pObject->GetHandle()), Anfrage.pObject);
        EXPECT_EQ(pZeile->GetFunktionsNr(), f.nFunktion);
        EXPECT_TRUE(Main.FormVerw.lstDeleteNode.empty());
        Main.Pump();
        EXPECT_TRUE(Main.lstNachrichten.empty());
    }
}

// A new function whose handle an object holds already, sent by a line or by a key of the panel's
// push-button sensor: the record check's box and 0, so the sender keeps its object; the holder's
// record is as it was, and no record of the function stays.
TEST_F(TRaumbediengeraetTest, FunctionOfAHandleInUseStaysWithTheSender)
{
    ASSERT_TRUE(NeuesGeraet());
    TDataBasis* pBelegt = Objekt(6331);
    ASSERT_NE(pBelegt, nullptr);
    const int nHandle = pBelegt->GetHandle();
    const TDatenStruktur Vorher = *pInstanz->GetDatenSatz(pBelegt);
    for (TDataBasis* pSender : {pInstanz->GetPointerZeileDisplayEbene1(1), Objekt(6356)})
    {
        ASSERT_NE(pSender, nullptr);
        SCOPED_TRACE("sender of type " + std::to_string(pSender->GetTyp()));
        auto pFunktion = std::make_unique<NobexKavFkt::TKavFktWert>(Main.GetHandle(), pSender->GetSystemHandle(),
                                                                    pSender->GetHandle(), "Wert", nHandle);
        tagWmUserDevice Anfrage;
        Anfrage.bCode = 0;
        Anfrage.pObject = pSender;
        Anfrage.pData = pFunktion.get();
        Dialogs->Expect(IDOK, "Fehler", "Beim P\xFCrfen der Datensaetze ist folgender Fehler aufgetreten:");
        EXPECT_EQ(Sende(Anfrage), 0);
        EXPECT_EQ(pInstanz->FindHandle(nHandle), pBelegt);
        const TDatenStruktur* pNachher = pInstanz->FindDatenSatz(Vorher.System, Vorher.Parent, nHandle);
        ASSERT_NE(pNachher, nullptr);
        EXPECT_EQ(pNachher->Typ, Vorher.Typ);
        EXPECT_EQ(pNachher->Name, Vorher.Name);
        EXPECT_EQ(pInstanz->FindDatenSatz(pSender->GetSystemHandle(), pSender->GetHandle(), nHandle), nullptr);
    }
}

} // namespace
