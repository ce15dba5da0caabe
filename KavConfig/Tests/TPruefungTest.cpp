// Checks of a whole device: the character-set version, the display lines' registers, the memory
// optimisation, the named items of the modules after a reconstruction and the ETS database check
// against the engineering-tool stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <tuple>

#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "TEts2ProzessTest.h"
#include "TEtsObjekt.h"
#include "TFakeEts2Server.h"
#include "TRessourcenManager.h"
#include "TVariable.h"
#include "TZeile.h"

namespace {

using namespace KavConfigTest;
using NobexBasic::tagRecModifyE2iData;

// --- Character-set version ---------------------------------------------------------------------

class TZeichensatzVersionTest : public TInstanzTest
{
protected:
    bool Version(const std::string& sText)
    {
        Fuelle(*pInstanz->GetZeichensatzStream(), sText);
        return pInstanz->GetCharSetVersion(alVersion);
    }
    long alVersion[2] = {-1, -1};
};

TEST_F(TZeichensatzVersionTest, FullHeaderLineGivesMajorAndMinor)
{
    EXPECT_TRUE(Version("SX Version: 1. 6 Typ:ULVO/Pertano\r\nS0030000FC\r\n"));
    EXPECT_EQ(alVersion[0], 1);
    EXPECT_EQ(alVersion[1], 6);
}

TEST_F(TZeichensatzVersionTest, CutHeaderLineIsReportedAndKeepsTheVersion)
{
    Dialogs->Expect(IDOK, Ansi("Versions-Überprüfung"), "Unbekannte Version\nSX Version: 1. 6");
    EXPECT_FALSE(Version("SX Version: 1. 6\r\n"));
    EXPECT_EQ(alVersion[0], -1);
    EXPECT_EQ(alVersion[1], -1);
    // No line, or an empty first line: false without a message.
    EXPECT_FALSE(Version(""));
    EXPECT_FALSE(Version("\r\nSX Version: 1. 6 Typ:X\r\n"));
}

// --- Display lines and their registers ---------------------------------------------------------

class TZeilenPruefungTest : public TInstanzTest
{
protected:
    void SetUp() override
    {
        TInstanzTest::SetUp();
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    }
    NobexBasic::TDataBasis* Zeile(int nHandle, const char* pszName, int nFunktion)
    {
        auto* p = new NobexKav::TZeile(Main.GetHandle(), 1, 1, pszName, nHandle);
        NobexBasic::TDatenStruktur d;
        d.Handle = nHandle;
        d.Typ = 6335;
        d.System = 1;
        d.Parent = 1;
        d.Name = pszName;
        d.Param1 = nHandle;
        d.Param4 = nFunktion;
        p->InitFromDB(d);
        pInstanz->SetPointer2List(p);
        p->Write(*pInstanz->GetDatenSatz(p));
        return p;
    }
};

TEST_F(TZeilenPruefungTest, LinesWithoutValueFunctionsPassWithoutRegisters)
{
    Zeile(20, "Uhr", 1);
    Zeile(21, "Helligkeit", 6);
    Zeile(22, "Menue", 12);
    AnsiString sBericht = "vorher";
    EXPECT_TRUE(pInstanz->CheckDisplayFunktionRegister(&sBericht));
    EXPECT_EQ(sBericht, AnsiString("vorher"));
}

TEST_F(TZeilenPruefungTest, SwitchingLineWithoutRegisterIsListedAndUnknownNumberShown)
{
    auto* pSchalten = Zeile(20, "Schalten", 5);
    Zeile(21, "Kaputt", 14);
    Dialogs->Expect(IDOK, "TDeviceInstanzKav::CheckDisplayFunktionRegister", "unbekannte Funktionsnr:14");
    AnsiString sBericht;
    EXPECT_FALSE(pInstanz->CheckDisplayFunktionRegister(&sBericht));
    // Line break, parent, "/", line, "/", function (this line has no function object).
    const AnsiString sEintrag = "\n" + pInstanz->GetDevice()->GetName(true) + "/" + pSchalten->GetName(true) + "/";
    EXPECT_EQ(sBericht, Ansi("\n\nFolgende Zeilenfunktionen sind nicht in Ordnung:\n") + sEintrag +
                            Ansi("\n\nBitte löschen Sie die Funktionen der aufgelisteten Zeilen und legen die "
                                 "Funktionen neu an."));
}

TEST_F(TZeilenPruefungTest, DeviceWithoutLinesReportsTheMissingRecord)
{
    AnsiString sBericht;
    EXPECT_FALSE(pInstanz->CheckDisplayFunktionRegister(&sBericht));
    EXPECT_EQ(sBericht, AnsiString("Datensatz wurde nicht gefunden."));
}

TEST_F(TZeilenPruefungTest, DataStructureCheckShowsOneBoxAndAnswersFalseOnAFault)
{
    Zeile(20, "Schalten", 5);
    Dialogs->Expect(IDOK, Ansi("Pertano:Datenstruktur überprüfen"), "Folgende Zeilenfunktionen sind nicht in Ordnung:");
    // One meaning for the instance's and the panel's check: true when no fault was found.
    EXPECT_FALSE(pInstanz->CheckDatenstruktur(nullptr));
    TUserDialogRequest Box;
    for (const auto& r : Dialogs->Shown())
        if (r.eKind == TUserDialogKind::DetailBox)
            Box = r;
    EXPECT_NE(std::string(Box.sText.c_str()).find("Datenbank"), std::string::npos) << "the ETS check ran first";
    EXPECT_EQ(Box.sDetail, "Physikalische Adresse: " + pInstanz->GetPhysAdr(pInstanz->GetEtsDeviceId()) + "\n" +
                               Ansi("In Ihrem Projekt sind Fehler aufgetreten. Um ein funktionsfähiges Produkt zu "
                                    "erhalten, beseitigen Sie die benannten Fehler. Anschließend prüfen Sie die "
                                    "Datenstruktur erneut. Die Überprüfung können sie in dem Options-Dialog starten."));
    EXPECT_EQ(Box.sCaption, Ansi("Pertano:Datenstruktur überprüfen"));
    EXPECT_EQ(Box.nFlags, 48u);
    EXPECT_EQ(Box.Field(UserDialogField::Function), AnsiString("TDeviceInstanzKav::CheckDatenstruktur"));
    // Status-bar state 7 names each check while it runs (the ETS database check between gives its
    // own steps) and is emptied at the end.
    std::vector<std::string> lstStatus;
    for (const AnsiString& sZeile : Main.lstStatusBar)
        if (sZeile.Pos("7,") == 1)
            lstStatus.push_back(AnsiToUtf8(sZeile));
    EXPECT_EQ(lstStatus, (std::vector<std::string>{"7,1,Überprüfen der Datenstrukur...", "7,1,Lade Ets Daten...",
                                                   "7,1,Überprüfe Daten...", "7,1,Überprüfe Datenkonsistenz...",
                                                   "7,0,"}));
}

// Orphaned records and a faulty line: the box's report says first that the records were corrected.
TEST_F(TZeilenPruefungTest, DataStructureBoxSaysTheOrphansWereCorrected)
{
    pInstanz->GetDatenSatz(1, 801, 802)->Name = "Waise";
    Zeile(20, "Schalten", 5);
    Dialogs->Expect(IDOK, Ansi("Pertano:Datenstruktur überprüfen"), "Die Daten wurden korrigiert");
    EXPECT_FALSE(pInstanz->CheckDatenstruktur(nullptr));
    EXPECT_EQ(std::string(Dialogs->Shown().back().sText.c_str()).rfind("Die Daten wurden korrigiert", 0), 0u);
    EXPECT_EQ(pInstanz->FindDatenSatz(1, -1, 802), nullptr);
}

// A named-item request without its owner: each operation's own box names the handle and itself, and
// nothing is requested.
TEST_F(TZeilenPruefungTest, NamedItemsWithoutTheirOwnerAreRefusedWithTheirBox)
{
    using KavConfig::TDeviceInstanzKav;
    struct TFall
    {
        const char* pszName;
        bool (TDeviceInstanzKav::*fn)(int, NobexBasic::TDataBasis*);
        const char* pszText;
    };
    const TFall aFaelle[] = {
        {"CreateTastsensorRegister", &TDeviceInstanzKav::CreateTastsensorRegister, "Fehler beim Anlegen des Registers."},
        {"CreateTastsensorVariablen", &TDeviceInstanzKav::CreateTastsensorVariablen, "Fehler beim Anlegen der Variablen."},
        {"CreateTastsensorTimer", &TDeviceInstanzKav::CreateTastsensorTimer, "Fehler beim Anlegen der Variablen."},
        {"CreateReglerVariablen", &TDeviceInstanzKav::CreateReglerVariablen, "Fehler beim Anlegen der Variablen."},
        {"CreateReglerTimer", &TDeviceInstanzKav::CreateReglerTimer, "Fehler beim Anlegen der Variablen."},
        {"CreateVerknuepfungsKontrollerVariablen", &TDeviceInstanzKav::CreateVerknuepfungsKontrollerVariablen,
         "Fehler beim Anlegen der Variablen."},
    };
    const int nSaetze = pInstanz->GetAnzahlDatensaetze();
    for (const TFall& f : aFaelle)
    {
        SCOPED_TRACE(f.pszName);
        Dialogs->Expect(IDOK, "Fehler", f.pszText);
        EXPECT_FALSE((pInstanz.get()->*f.fn)(4242, nullptr));
        ASSERT_FALSE(Dialogs->Shown().empty());
        const TUserDialogRequest Box = Dialogs->Shown().back();
        EXPECT_EQ(Box.sText, AnsiString(f.pszText));
        EXPECT_EQ(Box.sDetail, AnsiString("Parent not found. Handle: 4242"));
        EXPECT_EQ(Box.Field(UserDialogField::Function), AnsiString("TDeviceInstanzKav::") + f.pszName);
    }
    using TPanelFn = bool (TDeviceInstanzKav::*)(int, NobexKav::TKavRaumbediengeraet*);
    for (const auto& [pszName, fn] : {std::pair<const char*, TPanelFn>{"CreateRaumbediengeraetRegister",
                                                                         &TDeviceInstanzKav::CreateRaumbediengeraetRegister},
                                      std::pair<const char*, TPanelFn>{"CreateRaumbediengeraetVariablen",
                                                                         &TDeviceInstanzKav::CreateRaumbediengeraetVariablen},
                                      std::pair<const char*, TPanelFn>{"CreateRaumbediengeraetTimer",
                                                                         &TDeviceInstanzKav::CreateRaumbediengeraetTimer}})
    {
        SCOPED_TRACE(pszName);
        Dialogs->Expect(IDOK, "Fehler", "Fehler beim Anlegen");
        EXPECT_FALSE((pInstanz.get()->*fn)(4242, nullptr));
        ASSERT_FALSE(Dialogs->Shown().empty());
        EXPECT_EQ(Dialogs->Shown().back().Field(UserDialogField::Function), AnsiString("TDeviceInstanzKav::") + pszName);
    }
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nSaetze);
}

TEST_F(TZeilenPruefungTest, ReconstructionItemsOnADeviceWithoutModulesCreateNothing)
{
    const int nVorher = pInstanz->GetAnzahlDatensaetze();
    EXPECT_EQ(pInstanz->CreateDsRegisterVariablenAndTimerAfterReco(), 1);
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nVorher);
}

// --- Memory optimisation -----------------------------------------------------------------------

// The panel instance with the faults a test asks for: no resource manager, or an optimisation whose
// moves name an object that is not there.
class TOptimierInstanz : public KavConfig::TDeviceInstanzKav
{
public:
    using TDeviceInstanzKav::TDeviceInstanzKav;
    KavConfig::TRessourcenManager* GetPointerRessourcenManager() override
    {
        return bOhneManager ? nullptr : TDeviceInstanzKav::GetPointerRessourcenManager();
    }
    bool ModifyDatensatz(std::list<KavConfig::tagRecModifiedMemoryPos> lstMoves) override
    {
        if (bUnbekannterZug)
            lstMoves.push_back({9999, 0, 0});
        return TDeviceInstanzKav::ModifyDatensatz(lstMoves);
    }
    bool bOhneManager = false;
    bool bUnbekannterZug = false;
};

struct TOptimierFall
{
    const char* sName;
    bool bOhneManager;
    bool bUnbekannterZug;
    int nVariablen;                      // RAM variables of 33 bytes besides the two of one byte
    const char* sMeldung;                // the box of the optimisation; none when empty
    bool bDetailBox;                     // ModifyDatensatz's own box comes first
};

void PrintTo(const TOptimierFall& f, std::ostream* os) { *os << f.sName; }

class TOptimierTest : public TScriptedDialogsTest, public ::testing::WithParamInterface<TOptimierFall>
{
protected:
    void SetUp() override
    {
        Schreibe(Ordner.Pfad() / "CharSetPertano.nft", Zeichensatz());
        pInstanz = std::make_unique<TOptimierInstanz>(&Main, Geraet(4711), &Main.FormVerw);
        Main.pInstanz = pInstanz.get();
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    }
    void TearDown() override
    {
        Main.pInstanz = nullptr;
        pInstanz.reset();
    }
    NobexUlvoEts::TVariable* Variable(int nHandle, int nGroesse, unsigned long dwPosition)
    {
        auto* p = new NobexUlvoEts::TVariable(Main.GetHandle(), 1, 1, "Variable", nHandle);
        p->SetDefaultValues(0, static_cast<NobexUlvoEts::TEnumSizeType>(nGroesse), NobexUlvoEts::T_DB_EnumMemoryData::emdRam,
                            dwPosition, 0, NobexUlvoEts::T_DB_EnumMemoryData::etpNiedrig, false, false, false, false,
                            false, 0);
        pInstanz->SetPointer2List(p);
        p->Write(*pInstanz->GetDatenSatz(p));
        return p;
    }

    TTempOrdner Ordner;
    TFakeFormMain Main{Ordner};
    std::unique_ptr<TOptimierInstanz> pInstanz;
};

TEST_P(TOptimierTest, MovesTheItemsOrShowsTheFailedStep)
{
    const TOptimierFall& f = GetParam();
    pInstanz->bOhneManager = f.bOhneManager;
    pInstanz->bUnbekannterZug = f.bUnbekannterZug;
    std::vector<NobexUlvoEts::TVariable*> lstVariablen = {Variable(20, 1, 5), Variable(21, 1, 9)};
    for (int i = 0; i < f.nVariablen; ++i)
        lstVariablen.push_back(Variable(30 + i, 33, 40 + 33 * static_cast<unsigned long>(i)));
    std::vector<unsigned long> lstVorher;
    for (const auto* p : lstVariablen)
        lstVorher.push_back(p->dwAdresse);
    if (f.bDetailBox)
        Dialogs->Expect(IDOK, "Fehler", "Bei der Bearbeitung sind Fehler aufgetreten.");
    if (*f.sMeldung != 0)
        Dialogs->Expect(IDOK, "TDeviceInstanzKav::OptimizeMemory", f.sMeldung);

    const int nErgebnis = pInstanz->OptimizeMemory();

    std::vector<unsigned long> lstNachher;
    for (const auto* p : lstVariablen)
        lstNachher.push_back(p->dwAdresse);
    if (*f.sMeldung == 0)
    {
        EXPECT_EQ(nErgebnis, 1);
        EXPECT_TRUE(Dialogs->Shown().empty());
        // Each area is packed from byte 0, and the records follow the objects.
        EXPECT_EQ(lstNachher, (std::vector<unsigned long>{0, 1}));
        EXPECT_EQ(pInstanz->GetDatenSatz(lstVariablen[0])->Param11, 0);
        EXPECT_EQ(pInstanz->GetDatenSatz(lstVariablen[1])->Param11, 1);
        return;
    }
    EXPECT_EQ(nErgebnis, 0);
    EXPECT_EQ(lstNachher, lstVorher) << "nothing moved";
    const auto lstBoxen = Dialogs->Shown();
    ASSERT_EQ(lstBoxen.size(), f.bDetailBox ? 2u : 1u);
    EXPECT_EQ(lstBoxen.back().sText, AnsiString(f.sMeldung));
    EXPECT_EQ(lstBoxen.back().sCaption, AnsiString("TDeviceInstanzKav::OptimizeMemory"));
    EXPECT_EQ(lstBoxen.back().nFlags & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
}

INSTANTIATE_TEST_SUITE_P(
    Faelle, TOptimierTest,
    ::testing::Values(TOptimierFall{"Gelingt", false, false, 0, "", false},
                      TOptimierFall{"OhneRessourcenManager", true, false, 0, "Fehler beim Erstellen des Resourcenmanagers", false},
                      // Forty variables of 33 bytes do not fit into the 1280 bytes of RAM.
                      TOptimierFall{"SpeicherZuKlein", false, false, 40, "Neuorganisation des Speichers fehlgeschlagen", false},
                      TOptimierFall{"ZugOhneObjekt", false, true, 0, "Zuweisen der Speicheradressen fehlgeschlagen", true}),
    [](const auto& info) { return std::string(info.param.sName); });

// --- Named items after a reconstruction --------------------------------------------------------

class TRekoSpeicherTest : public TEts2Test
{
protected:
    // The named items (registers, timers, variables) directly below the module objects, as
    // parent, type, name and number, in handle order.
    using TEintrag = std::tuple<int, int, std::string, int>;
    std::vector<std::pair<int, TEintrag>> Eintraege(const std::vector<int>& lstModule) const
    {
        std::vector<std::pair<int, TEintrag>> lst;
        for (int nModul : lstModule)
            for (int nTyp : {900, 901, 902})
                for (const NobexBasic::TDatenStruktur& d : VomTyp(nTyp, nModul))
                    lst.push_back({d.Handle, {d.Parent, d.Typ, AnsiToUtf8(d.Name), d.Param4}});
        std::sort(lst.begin(), lst.end());
        return lst;
    }
    static std::vector<TEintrag> Ohne(const std::vector<std::pair<int, TEintrag>>& lst)
    {
        std::vector<TEintrag> v;
        for (const auto& [nHandle, e] : lst)
            v.push_back(e);
        std::sort(v.begin(), v.end());
        return v;
    }
};

// The panel instance that refuses the memory-item requests of one owner (its handle; 0 none).
class TVerweigerndeInstanz : public KavConfig::TDeviceInstanzKav
{
public:
    using TDeviceInstanzKav::TDeviceInstanzKav;
    bool ModifyE2IMemoryData(std::list<tagRecModifyE2iData>* pListe) override
    {
        if (nVerweigert != 0 && pListe != nullptr && !pListe->empty() &&
            pListe->front().recVariable.nParentHandle == nVerweigert)
        {
            ++nVerweigerungen;
            return false;
        }
        return TDeviceInstanzKav::ModifyE2IMemoryData(pListe);
    }
    int nVerweigert = 0;
    int nVerweigerungen = 0;
};

TEST_F(TRekoSpeicherTest, EveryModuleGetsItsNamedItemsBackInTheModuleOrder)
{
    auto* pVerweigernd = NeueInstanz<TVerweigerndeInstanz>();
    ASSERT_NE(pVerweigernd, nullptr);
    Main.DM().bCreateHWOrdner = true;
    ASSERT_TRUE(NeuesGeraet(4));
    NobexBasic::TDataBasis* pSystem = pInstanz->GetDevice();
    NobexBasic::TDataBasis* pHardware = pInstanz->GetPointerFromDatenTyp(pSystem, 6391);
    ASSERT_NE(pHardware, nullptr);
    ASSERT_TRUE(pInstanz->AddData(pHardware, 6353));
    const int nPanel = VomTyp(6331).at(0).Handle;
    const int nRegler = VomTyp(6342).at(0).Handle;
    const int nGatter = VomTyp(6346).at(0).Handle;
    const int nTaster = VomTyp(6353, pHardware->GetHandle()).at(0).Handle;
    const std::vector<int> lstModule = {nPanel, nRegler, nGatter, nTaster};
    const auto lstVorher = Eintraege(lstModule);
    for (int nModul : lstModule)
        EXPECT_FALSE(VomTyp(902, nModul).empty() && VomTyp(900, nModul).empty()) << "module " << nModul << " has items";

    // A rebuilt device carries the modules without their named items.
    for (const auto& [nHandle, e] : lstVorher)
        ASSERT_TRUE(pInstanz->DeleteInstanz(pInstanz->FindHandle(nHandle), false));
    ASSERT_TRUE(Eintraege(lstModule).empty());

    EXPECT_EQ(pInstanz->CreateDsRegisterVariablenAndTimerAfterReco(), 1);
    const auto lstNachher = Eintraege(lstModule);
    EXPECT_EQ(Ohne(lstNachher), Ohne(lstVorher));
    // Made in the order room panel (registers, variables, timers), controller (variables, timers),
    // logic gate (variables), push-button module (registers, variables, timers).
    const std::vector<std::pair<int, int>> lstReihenfolge = {{nPanel, 900},  {nPanel, 902},  {nPanel, 901},
                                                             {nRegler, 902}, {nRegler, 901}, {nGatter, 902},
                                                             {nTaster, 900}, {nTaster, 902}, {nTaster, 901}};
    std::vector<std::pair<int, int>> lstBloecke;
    for (const auto& [nHandle, e] : lstNachher)
        if (lstBloecke.empty() || lstBloecke.back() != std::pair{std::get<0>(e), std::get<1>(e)})
            lstBloecke.push_back({std::get<0>(e), std::get<1>(e)});
    EXPECT_EQ(lstBloecke, lstReihenfolge);

    // The first module whose items are refused ends the run at once: the room panel has its items
    // again, the controller's timers are not asked for, and the later modules get nothing.
    for (const auto& [nHandle, e] : lstNachher)
        ASSERT_TRUE(pInstanz->DeleteInstanz(pInstanz->FindHandle(nHandle), false));
    pVerweigernd->nVerweigert = nRegler;
    EXPECT_EQ(pInstanz->CreateDsRegisterVariablenAndTimerAfterReco(), 0);
    EXPECT_EQ(pVerweigernd->nVerweigerungen, 1);
    EXPECT_EQ(Eintraege({nPanel}).size(), 21u + 63u + 12u);
    EXPECT_TRUE(Eintraege({nRegler, nGatter, nTaster}).empty());
}

// --- ETS database check ------------------------------------------------------------------------

class TEtsObjektCheckTest : public TEts2Test
{
protected:
    void SetUp() override
    {
        TEts2Test::SetUp();
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
        pSystem = pInstanz->GetDevice();
    }

    // A one-bit ETS object of the panel (the first takes object number 0).
    void NeuesObjekt(int nIdentifier)
    {
        std::list<tagRecModifyE2iData> lst(1);
        auto& o = lst.front().recObjekt;
        lst.front().bArt = NobexBasic::ncModifyArtObjekt;
        o.nParentHandle = pSystem->GetHandle();
        o.pParent = pSystem;
        o.eIdentifier = nIdentifier;
        o.eObjektTyp = 1;
        o.sName = "Objekt";
        o.fNeu = true;
        ASSERT_TRUE(pInstanz->ModifyE2IMemoryData(&lst));
    }

    // The device parameter of the panel product that carries object nNummer (display order
    // 1000 + n, value = size code + 1) goes to nWert in ETS2 through the link; answers its id.
    long SetzeParameter(int nNummer, long nWert)
    {
        const std::optional<Ets2::RecDeviceParam> Rec = PanelGeraeteParameter(*pDb, nDevice, nNummer);
        if (!Rec)
        {
            ADD_FAILURE() << "no parameter for object " << nNummer;
            return 0;
        }
        EXPECT_EQ(pLink->CoSetDeviceParameterValueLong(Rec->nId, nWert, false, false), 1);
        return Rec->nId;
    }

    long Wert(long lParamId)
    {
        std::list<EtsBridge::DAL_DEVICE_PARAM> lstParams;
        std::list<EtsBridge::DAL_DEVICE_OBJECT> lstObjekte;
        pInstanz->CreateEtsDBList(lstParams, lstObjekte);
        for (const auto& p : lstParams)
            if (p.lDeviceParamId == lParamId)
                return p.lValue;
        return -1;
    }

    NobexBasic::TDataBasis* pSystem = nullptr;
};

TEST_F(TEtsObjektCheckTest, NothingFoundEndsTheRun)
{
    NeuesObjekt(30);
    Main.lstStatusBar.clear();
    Dialogs->Expect(IDOK, Ansi("Ets-Datenbank überprüfen."), Ansi("Datenbank Überprüfung beendet."));
    EXPECT_TRUE(pInstanz->EtsObjektCheck(nullptr));
    EXPECT_EQ(Main.lstStatusBar, (std::vector<AnsiString>{"7,1,Lade Ets Daten...", Ansi("7,1,Überprüfe Daten...")}))
        << "left busy for the calling check";
    AnsiString sBericht;
    EXPECT_TRUE(pInstanz->EtsObjektCheck(&sBericht));
    EXPECT_EQ(sBericht, Ansi("\nDatenbank Überprüfung beendet."));
}

TEST_F(TEtsObjektCheckTest, FindingsTableSurplusRepairedMissingNotAndBothFalse)
{
    const AnsiString sNicht = Ansi("Die Datenbank konnte nicht repariert werden.\nBitte löschen Sie das Gerät und "
                                   "legen Sie es neu an.");
    NeuesObjekt(30);  // object 0
    NeuesObjekt(31);  // object 1

    // Surplus: ETS2 carries object 5, which the model lacks; the check sets its parameter to 0.
    const long lUeber = SetzeParameter(5, 1);
    AnsiString sBericht;
    EXPECT_TRUE(pInstanz->EtsObjektCheck(&sBericht));
    EXPECT_EQ(sBericht, Ansi("\nAchtung: Ets-Datenbank enthält überzählige Daten.\nObjekt Nr.:5\n\nDatenbank wurde "
                             "korrigiert.\nDatenbank Überprüfung beendet."));
    EXPECT_EQ(Wert(lUeber), 0);

    // Missing: the model's object 1 lost its parameter in ETS2; not repairable.
    const long lFehlt = SetzeParameter(1, 0);
    sBericht = AnsiString();
    EXPECT_FALSE(pInstanz->EtsObjektCheck(&sBericht));
    EXPECT_EQ(sBericht, Ansi("\nAchtung: Objekt nicht in der Ets-Datenbank gefunden.\nObjekt Nr.:1\n\n") + sNicht + "\n" +
                            sNicht);
    EXPECT_EQ(Wert(lFehlt), 0);

    // Both: the unrepaired finding decides the end although the surplus was repaired afterwards.
    SetzeParameter(5, 1);
    Dialogs->Expect(IDOK, "Fehler", "Objekt Nr.:1");
    Dialogs->Expect(IDOK, Ansi("Ets-Datenbank überprüfen."), "Objekt Nr.:5");
    Dialogs->Expect(IDOK, Ansi("Ets-Datenbank überprüfen."), sNicht);
    EXPECT_FALSE(pInstanz->EtsObjektCheck(nullptr));
}

// Mended: an object the project lost behind the program's back was reconciled with checks that
// could not be answered - two boxes for each of its five flags, and each flag set to its opposite,
// which the next download took into the panel. The reconciliation leaves it as it is (the other
// objects are reconciled as before), and the check that a download and an edit make names the
// device and the object in one box.
TEST_F(TEtsObjektCheckTest, AnObjectTheProjectLostKeepsItsFlagsAndIsNamedInOneBox)
{
    using NobexUlvoEts::TEtsObjekt;
    NeuesObjekt(30);  // object 0
    NeuesObjekt(31);  // object 1
    TEtsObjekt* pDa = pInstanz->GetObjectFromObjectNr(0);
    TEtsObjekt* pWeg = pInstanz->GetObjectFromObjectNr(1);
    ASSERT_TRUE(pDa != nullptr && pWeg != nullptr);
    EXPECT_TRUE(pInstanz->FehlendeEtsObjekte().empty());
    const auto Flags = [](const TEtsObjekt* p) {
        std::string s;
        for (int n = TEtsObjekt::eofKommunikation; n <= TEtsObjekt::eofAktualisieren; ++n)
            s += p->GetFlag(static_cast<TEtsObjekt::TEnumObjektFlag>(n)) ? '1' : '0';
        return s;
    };
    const std::string sWeg = Flags(pWeg);
    const bool bKommunikation = pDa->GetFlag(TEtsObjekt::eofKommunikation);

    SetzeParameter(1, 0);  // the tool takes object 1 out of the project
    ASSERT_EQ(pDb->SetDeviceObjectFlag(static_cast<std::int32_t>(pDa->GetDeviceObjectId()),
                                       Ets2::TEts2Datenbank::TEnumFlag::Comm, !bKommunikation),
              1);
    const std::vector<KavConfig::RecFehlendesEtsObjekt> lstFehlend = pInstanz->FehlendeEtsObjekte();
    ASSERT_EQ(lstFehlend.size(), 1u);
    EXPECT_EQ(lstFehlend[0].nHandle, pWeg->GetHandle());
    EXPECT_EQ(lstFehlend[0].nObjektNummer, 1);
    EXPECT_EQ(lstFehlend[0].sName, pWeg->GetName(false));
    EXPECT_EQ(lstFehlend[0].nErgebnis, EtsBridge::DAL_END);

    EXPECT_TRUE(pInstanz->DatenAbgleich(true, false));
    EXPECT_TRUE(Dialogs->Shown().empty());
    EXPECT_EQ(Flags(pWeg), sWeg);
    EXPECT_EQ(pDa->GetFlag(TEtsObjekt::eofKommunikation), !bKommunikation) << "a present object takes the project's flag";

    Dialogs->Expect(IDOK, "Fehler");
    EXPECT_FALSE(pInstanz->CheckEtsObjekteVorhanden());
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].sText,
              Ansi("Gerät: 01.01.005 Panel\nAchtung: Objekt nicht in der Ets-Datenbank gefunden.\nObjekt Nr.:1 ") +
                  pWeg->GetName(false) + "\n\n" +
                  Ansi("Die Datenbank konnte nicht repariert werden.\nBitte löschen Sie das Gerät und legen Sie es "
                       "neu an."));
    EXPECT_EQ(Dialogs->Shown()[0].nFlags, static_cast<UINT>(MB_OK | MB_ICONERROR));
}

// A device object that the tool answers with a code the link does not know is named as such, and
// the device is refused as for a lost one.
TEST_F(TEtsObjektCheckTest, AnObjectTheToolAnswersWithAnUnknownCodeIsNamedInTheBox)
{
    NeuesObjekt(30);  // object 0
    const NobexUlvoEts::TEtsObjekt* pObjekt = pInstanz->GetObjectFromObjectNr(0);
    ASSERT_NE(pObjekt, nullptr);
    // A tool of its own for this link: code 3 for the object, no device record (the box's address
    // stays empty).
    EtsBridgeTest::TFakeEts2Server Server("999_CODE");
    Server.Reply(EtsBridge::FKT_DalGetDeviceObjectData, EtsBridge::EncodeDalReply(3, EtsBridge::DAL_DEVICE_OBJECT{}));
    Server.Reply(EtsBridge::FKT_DalGetDeviceData, EtsBridge::EncodeDalReply(EtsBridge::DAL_END, EtsBridge::DAL_DEVICE{}));
    EtsBridge::TEts2Cdi Fremd(nullptr, "999_CODE");
    ASSERT_TRUE(EtsBridgeTest::PumpUntil([&] { return Fremd.IsInOrder(); }));
    Main.pLink = &Fremd;
    const std::vector<KavConfig::RecFehlendesEtsObjekt> lstFehlend = pInstanz->FehlendeEtsObjekte();
    Dialogs->Expect(IDOK, "Fehler");
    const bool bVorhanden = pInstanz->CheckEtsObjekteVorhanden();
    Main.pLink = pLink.get();

    ASSERT_EQ(lstFehlend.size(), 1u);
    EXPECT_EQ(lstFehlend[0].nErgebnis, 3);
    EXPECT_FALSE(bVorhanden);
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].sText,
              Ansi("Gerät:  Panel\nFehler beim Zugriff auf die Ets Datenbank. (unknown return value)\nObjekt Nr.:0 ") +
                  pObjekt->GetName(false) + "\n\n" +
                  Ansi("Die Datenbank konnte nicht repariert werden.\nBitte löschen Sie das Gerät und legen Sie es "
                       "neu an."));
}

// A surplus parameter that ETS2 refuses to set back to 0 cannot be repaired: the run fails and the
// parameter keeps its value.
class TEtsObjektCheckProzessTest : public TEts2ProzessTest
{
};

TEST_F(TEtsObjektCheckProzessTest, SurplusThatTheToolRefusesToResetFailsTheRun)
{
    ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    const std::optional<Ets2::RecDeviceParam> Param = PanelGeraeteParameter(*pDb, nDevice, 5);
    ASSERT_TRUE(Param.has_value());
    ASSERT_EQ(pDb->SetDeviceParameterValue(Param->nId, 1), 1);  // ETS2 carries object 5, the model does not
    Sql("CREATE TRIGGER gesperrt BEFORE UPDATE ON device_parameter BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");

    const AnsiString sNicht = Ansi("Die Datenbank konnte nicht repariert werden.\nBitte löschen Sie das Gerät und "
                                   "legen Sie es neu an.");
    AnsiString sBericht;
    EXPECT_FALSE(pInstanz->EtsObjektCheck(&sBericht));
    EXPECT_EQ(sBericht, Ansi("\nAchtung: Ets-Datenbank enthält überzählige Daten.\nObjekt Nr.:5\n\n") + sNicht + "\n" +
                            sNicht);
    EXPECT_EQ(PanelGeraeteParameter(*pDb, nDevice, 5)->nValue, 1) << "the parameter keeps its value";

    Dialogs->Expect(IDOK, "Fehler", "Objekt Nr.:5");
    Dialogs->Expect(IDOK, Ansi("Ets-Datenbank überprüfen."), sNicht);
    EXPECT_FALSE(pInstanz->EtsObjektCheck(nullptr));
}

} // namespace
