// TDataBasis, TOrdner and TSystem against a fake host window.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "BasisTexte.h"
#include "E_DataBasis.h"
#include "SysUtils.h"
#include "TComboBox.h"
#include "TDrawGridSE.h"
#include "TDrawGridSEComboBox.h"
#include "TFakeHostWindow.h"
#include "TMemoryStream.h"
#include "TNobSpinEdit.h"
#include "TOrdner.h"
#include "TSystem.h"

namespace {

using namespace NobexBasic;
using NobexBasicTest::TFakeHostWindow;

// Type id of the test object; it has to fit the 16-bit Typ field of the record and differ from 2,
// the type of side records.
constexpr int ncTestTyp = 6390;

// The smallest concrete TDataBasis: it supplies fixed answers for the overrides, and its
// using-declarations make the named base members callable from the tests.
class TTestObjekt : public TDataBasis
{
public:
    TTestObjekt(void* pHost, int nSystem, int nParent, AnsiString sName, int nHandle)
        : TDataBasis(pHost, nSystem, nParent, std::move(sName), nHandle)
    {
    }
    int GetTyp() const override { return ncTestTyp; }
    int ListStyle() const override { return 1; }
    int GetIcon() const override { return 0; }
    // The row builder tests count on this offset: a row with id 5 and no help index of its own
    // must get 1300 + 5 = 1305.
    int GetQuickHelpIndexOffset() const override { return 1300; }

    using TDataBasis::FrageStandardName;
    using TDataBasis::HoleNebenDatensatz;
    using TDataBasis::PasteQuelle;
    using TDataBasis::SchreibeNebenDatensaetze;
    using TDataBasis::TNebenSchreiber;
    using TDataBasis::SchreibeEigenenDatensatz;

    // A global parameter as the model classes register theirs.
    void Registriere(int nId, bool bFlag = true, std::list<int> lstAbhaengig = {})
    {
        // The entry is allocated here and handed over to the parameter map; the test keeps no
        // pointer to it and does not delete it.
        auto* pEintrag = new TGlobalParameter;
        pEintrag->bFlag = bFlag;
        pEintrag->nId = nId;
        pEintrag->lstAbhaengigeIds = std::move(lstAbhaengig);
        InsertGlobalParameterDataIntoMap(nId, pEintrag);
    }
};

// Leaves ListStyle, AllowChild and GetName to TOrdner, because those answers are what the folder
// tests check.
class TTestOrdner : public TOrdner
{
public:
    using TOrdner::TOrdner;
    int GetTyp() const override { return 6374; }
    int GetIcon() const override { return 1; }
};

// The E_DataBasis that fn throws; fails the test when it throws none.
template <class F>
E_DataBasis Fehler(F fn)
{
    // Catches E_DataBasis alone. Another exception type passes through and fails the test in
    // GoogleTest itself.
    try {
        fn();
    } catch (const E_DataBasis& e) {
        return e;
    }
    // ADD_FAILURE records the failure and goes on; FAIL would return without a value, which a
    // function with a result does not allow. The error returned below just completes the function.
    ADD_FAILURE() << "no E_DataBasis thrown";
    return E_DataBasis(0, "");
}

class DataBasis : public testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so handles, records and recorded messages
    // start afresh. The host also outlives the objects made in a test body, which hold its
    // address.
    TFakeHostWindow Host;
};

// --- Handles --------------------------------------------------------------------------------------

TEST_F(DataBasis, HandleZeroDrawsFromTheHandleManagerAndAGivenHandleIsReserved)
{
    // Handle 0 asks for a new one. The manager's top is still 0, so the object gets 0 + 1 = 1.
    TTestObjekt Neu(Host.Host(), 1, 1, "Neu", 0);
    EXPECT_EQ(Neu.GetHandle(), 1);
    EXPECT_EQ(Neu.GetSystemHandle(), 1);
    EXPECT_EQ(Neu.GetParentHandle(), 1);
    EXPECT_EQ(Neu.GetPosId(), 0);
    EXPECT_FALSE(Neu.IsPrinting());
    EXPECT_FALSE(Neu.IsGlobalParameter());
    EXPECT_EQ(Neu.GetErrorLogKey(), "0");

    // A loaded object keeps its handle; the manager never gives it to a new object.
    TTestObjekt Geladen(Host.Host(), 1, 1, "Geladen", 77);
    EXPECT_EQ(Geladen.GetHandle(), 77);
    EXPECT_TRUE(Host.HandleManager().IsUsed(77));
    // Reserving 77 raised the manager's top to 77, so the next draw is 78 although 2 to 76 are
    // free.
    TTestObjekt Danach(Host.Host(), 1, 1, "Danach", 0);
    EXPECT_EQ(Danach.GetHandle(), 78);
}

TEST_F(DataBasis, HandleErrors)
{
    // Two different failures: no manager at all gives error 1, a manager that has run out gives
    // error 2.
    Host.OhneHandleManager();
    const E_DataBasis Ohne = Fehler([&] { TTestObjekt o(Host.Host(), 1, 1, "x", 0); });
    EXPECT_EQ(Ohne.GetErrorNr(), 1);
    EXPECT_EQ(Ohne.Message, "HandleManagment not found");
    EXPECT_EQ(Ohne.GetKlasse(), "E_DataBasis");
    // A loaded object needs no handle manager.
    EXPECT_NO_THROW(TTestObjekt(Host.Host(), 1, 1, "x", 5));

    // Fills all 65,534 handles. The top is then 0xFFFE and no bit is free, so GetNew answers -1,
    // the number that ends the message.
    std::list<int> lstAlle;
    for (int h = 1; h <= 0xFFFE; ++h)
        lstAlle.push_back(h);
    Host.SetHandleManager(std::make_unique<TEibHandle>(lstAlle));
    const E_DataBasis Voll = Fehler([&] { TTestObjekt o(Host.Host(), 1, 1, "x", 0); });
    EXPECT_EQ(Voll.GetErrorNr(), 2);
    EXPECT_EQ(Voll.Message, " New Handle is Invalid : -1");
}

TEST_F(DataBasis, KonvertHandleTakesAllThreeOrNothing)
{
    TTestObjekt Objekt(Host.Host(), 10, 20, "x", 30);
    // A separate, empty table used for its conversion list: 10 becomes 1, 30 becomes 2 and,
    // further down, 20 becomes 3.
    TEibHandle Konvertierung;
    const int nNeuSystem = Konvertierung.Konvert(10);
    const int nNeuHandle = Konvertierung.Konvert(30);
    // Get(20) answers -1 at this point. The object must look up all three handles before it
    // changes one, otherwise it would be left half converted.
    EXPECT_FALSE(Objekt.KonvertHandle(&Konvertierung)); // parent 20 not converted
    EXPECT_EQ(Objekt.GetHandle(), 30);
    EXPECT_FALSE(Objekt.KonvertHandle(nullptr));

    const int nNeuParent = Konvertierung.Konvert(20);
    ASSERT_TRUE(Objekt.KonvertHandle(&Konvertierung));
    EXPECT_EQ(Objekt.GetHandle(), nNeuHandle);
    EXPECT_EQ(Objekt.GetParentHandle(), nNeuParent);
    EXPECT_EQ(Objekt.GetSystemHandle(), nNeuSystem);

    // Parent 0 means no parent and has no entry in the conversion list. It must stay 0 and not
    // make the conversion fail.
    TTestObjekt OhneParent(Host.Host(), 10, 0, "x", 30);
    ASSERT_TRUE(OhneParent.KonvertHandle(&Konvertierung));
    EXPECT_EQ(OhneParent.GetParentHandle(), 0);
}

TEST_F(DataBasis, SystemHandleOfASystemObjectIsItsOwnHandle)
{
    class TTestSystem : public TSystem
    {
    public:
        using TSystem::TSystem;
        int GetTyp() const override { return 109; }
        int ListStyle() const override { return 1; }
        int GetIcon() const override { return 0; }
    };
    // Both passed handles are 0, so the system handle can come right only from the object's own
    // handle, drawn here and given as 5 below.
    TTestSystem Neu(Host.Host(), 0, 0, "System", 0);
    EXPECT_EQ(Neu.GetSystemHandle(), Neu.GetHandle());
    TTestSystem Geladen(Host.Host(), 0, 0, "System", 5);
    EXPECT_EQ(Geladen.GetSystemHandle(), 5);
}

// --- Name, position, record -------------------------------------------------------------------------

TEST_F(DataBasis, NameWithPosition)
{
    // The prefix needs both the flag and a position above 0: 12 with the flag gives "[12] Zeile",
    // while 0 and -3 give the bare name.
    struct
    {
        int nPosId;
        bool bMitPosition;
        const char* pszErwartet;
    } const aFaelle[] = {
        {0, true, "Zeile"}, {1, true, "[1] Zeile"}, {12, true, "[12] Zeile"}, {12, false, "Zeile"}, {-3, true, "Zeile"},
    };
    TTestObjekt Objekt(Host.Host(), 1, 1, "Zeile", 0);
    for (const auto& Fall : aFaelle) {
        Objekt.SetPosId(Fall.nPosId);
        EXPECT_EQ(Objekt.GetName(Fall.bMitPosition), Fall.pszErwartet) << Fall.nPosId << " " << Fall.bMitPosition;
    }
}

TEST_F(DataBasis, SetPosIdWithAnotherObjectSwaps)
{
    TTestObjekt a(Host.Host(), 1, 1, "a", 0);
    TTestObjekt b(Host.Host(), 1, 1, "b", 0);
    a.SetPosId(3);
    b.SetPosId(7);
    // The pointer form exchanges the two positions: a goes from 3 to 7 and b from 7 to 3, so no
    // position is used twice.
    a.SetPosId(&b);
    EXPECT_EQ(a.GetPosId(), 7);
    EXPECT_EQ(b.GetPosId(), 3);
    // A null partner raises the error before anything changes, which the 7 checked below confirms.
    const E_DataBasis e = Fehler([&] { a.SetPosId(static_cast<TDataBasis*>(nullptr)); });
    EXPECT_EQ(e.Message, "Error: change PositionsId");
    EXPECT_EQ(a.GetPosId(), 7);
}

TEST_F(DataBasis, WriteSetsTheBaseFieldsKeepsTheOthersAndPostsModified)
{
    TTestObjekt Objekt(Host.Host(), 3, 4, "Objekt", 0);
    Objekt.SetPosId(9);
    TDatenStruktur Datensatz;
    // Preset with values that Write must treat differently: Next and Param1 are base fields and
    // get overwritten, Param2, Bool3 and String2 belong to derived classes and must survive.
    Datensatz.Next = 55;
    Datensatz.Param1 = 1;
    Datensatz.Param2 = 22;
    Datensatz.Bool3 = true;
    Datensatz.String2 = "bleibt";
    Objekt.Write(Datensatz);

    TDatenStruktur Erwartet;
    Erwartet.Handle = Objekt.GetHandle();
    Erwartet.Typ = ncTestTyp;
    // Write cuts the link to the side records, so a class with a chain has to note the old Next
    // beforehand and link a chain again afterwards.
    Erwartet.Next = 0;
    Erwartet.Name = "Objekt";
    Erwartet.Parent = 4;
    Erwartet.System = 3;
    Erwartet.Param1 = 9;
    Erwartet.Param2 = 22;
    Erwartet.Bool3 = true;
    Erwartet.String2 = "bleibt";
    EXPECT_TRUE(Datensatz == Erwartet);

    // The modified message is posted, not sent, so it is still in the queue here. Clearing first
    // drops what was recorded earlier, and Pump then delivers this single message; the true in the
    // expected entry marks it as posted.
    Host.ClearNachrichten();
    Host.Pump();
    const std::vector<TFakeHostWindow::TNachricht> Erwartete = {{WM_USER_SETMODIFIED, 0, 0, true}};
    EXPECT_EQ(Host.Nachrichten(), Erwartete);

    // And back: the position id comes from Param1.
    TTestObjekt Geladen(Host.Host(), 3, 4, "Objekt", Datensatz.Handle);
    Geladen.InitFromDB(Datensatz);
    EXPECT_EQ(Geladen.GetPosId(), 9);
}

TEST_F(DataBasis, EinfuegenAndUlvoImportTakeTheFirstRecordOfTheOwnType)
{
    // The map runs by key, not by order of insertion: 5 has the wrong type, so 6 is the first
    // match although 7 was entered before it.
    std::map<int, TDatenStruktur> mapDaten;
    mapDaten[5].Typ = 2;
    mapDaten[5].Name = "falscher Typ";
    mapDaten[7].Typ = ncTestTyp;
    mapDaten[7].Name = "zweiter";
    mapDaten[7].Param1 = 8;
    mapDaten[6].Typ = ncTestTyp;
    mapDaten[6].Name = "erster";
    mapDaten[6].Param1 = 4;

    TTestObjekt Objekt(Host.Host(), 1, 1, "alt", 0);
    // Einfuegen takes over the name but not the position: Param1 of the record is 4 and the object
    // stays at 0.
    ASSERT_TRUE(Objekt.Einfuegen(mapDaten));
    EXPECT_EQ(Objekt.GetName(false), "erster");
    EXPECT_EQ(Objekt.GetPosId(), 0);

    // Given the same record, UlvoImport does take the position, 4.
    ASSERT_TRUE(Objekt.UlvoImport(mapDaten, true));
    EXPECT_EQ(Objekt.GetPosId(), 4);

    // Holds just the record of type 2. Both calls must answer false and leave the name alone.
    std::map<int, TDatenStruktur> mapFremd = {{1, mapDaten[5]}};
    TTestObjekt Unveraendert(Host.Host(), 1, 1, "alt", 0);
    EXPECT_FALSE(Unveraendert.Einfuegen(mapFremd));
    EXPECT_FALSE(Unveraendert.UlvoImport(mapFremd, false));
    EXPECT_EQ(Unveraendert.GetName(false), "alt");
}

TEST_F(DataBasis, PasteNeedsARecordOfTheOwnType)
{
    TMemoryStream Leer;
    // The table is built over an empty stream and so starts without records; the tests fill it by
    // hand.
    TDatenManager<TDatenStruktur> Tabelle(&Leer);
    TDatenStruktur Fremd;
    Fremd.Typ = 2;
    Tabelle.AddDatensatz(&Fremd);

    TTestObjekt Objekt(Host.Host(), 1, 1, "Taste", 0);
    Objekt.SetPosId(2);
    AnsiString sText = "bleibt";
    // The messages begin with the name including its position, so the user can tell which object
    // refused the data.
    const AnsiString sPrefix = "[2] Taste:\n";

    const E_DataBasis Keine = Fehler([&] { Objekt.Paste(&Tabelle, sText); });
    EXPECT_EQ(Keine.GetErrorNr(), 3);
    EXPECT_EQ(Keine.Message, sPrefix + Ansi("Es wurden keine gültigen Daten gefunden."));
    // A missing source has the same error number, 3, as a source without a matching record; the
    // two differ in their text alone.
    const E_DataBasis Ohne = Fehler([&] { Objekt.Paste(nullptr, sText); });
    EXPECT_EQ(Ohne.GetErrorNr(), 3);
    EXPECT_EQ(Ohne.Message, sPrefix + Ansi("Datenquelle für den Import wurde nicht gefunden."));

    TDatenStruktur Eigen;
    Eigen.Typ = ncTestTyp;
    Eigen.Name = "anderer Name";
    Tabelle.AddDatensatz(&Eigen);
    // The base form accepts the record and takes nothing from it: the record's name is "anderer
    // Name", yet the object remains "Taste" and the text argument stays as it was.
    EXPECT_TRUE(Objekt.Paste(&Tabelle, sText));
    EXPECT_EQ(Objekt.GetName(false), "Taste");
    EXPECT_EQ(sText, "bleibt");
    // The filtered table was released and the clipboard table is as it was.
    EXPECT_EQ(Tabelle.Count(), 2);
}

TEST_F(DataBasis, PasteQuelleCopiesTheFirstRecordOfTheOwnTypeAndReportsAtTheCaller)
{
    TMemoryStream Leer;
    TDatenManager<TDatenStruktur> Tabelle(&Leer);
    TDatenStruktur Datensatz;
    // Starts with a record of another type, so that the search first has to fail and later has to
    // skip it.
    Datensatz.Typ = 2;
    Datensatz.Handle = 3;
    Datensatz.Param3 = 99;
    Tabelle.AddDatensatz(&Datensatz);

    TTestObjekt Objekt(Host.Host(), 1, 1, "Taste", 0);
    Objekt.SetPosId(4);
    const E_DataBasis Keine = Fehler([&] { Objekt.PasteQuelle(&Tabelle); });
    EXPECT_EQ(Keine.GetErrorNr(), 3);
    EXPECT_EQ(Keine.Message, "[4] Taste:\n" + Ansi("Es wurden keine gültigen Daten gefunden."));
    // The place of the error is the caller's, not the helper's.
    EXPECT_GT(Keine.GetDatei().Pos("TDataBasisTest.cpp"), 0);
    const E_DataBasis Ohne = Fehler([&] { Objekt.PasteQuelle(nullptr); });
    EXPECT_EQ(Ohne.Message, "[4] Taste:\n" + Ansi("Datenquelle für den Import wurde nicht gefunden."));

    Datensatz.Typ = ncTestTyp;
    Datensatz.Handle = 5;
    Datensatz.Param3 = 11;
    // The same local record is changed and added again below. That works because the table keeps a
    // copy, as the expected values 5 and 11 show.
    Tabelle.AddDatensatz(&Datensatz);
    Datensatz.Handle = 9;
    Datensatz.Param3 = 22;
    Tabelle.AddDatensatz(&Datensatz);
    // Two records match, handles 5 and 9; the one added first wins.
    const TDatenStruktur Quelle = Objekt.PasteQuelle(&Tabelle);
    EXPECT_EQ(Quelle.Handle, 5);
    EXPECT_EQ(Quelle.Param3, 11);
    // A copy: the object and the clipboard table stay as they were.
    EXPECT_EQ(Objekt.GetName(false), "Taste");
    EXPECT_EQ(Tabelle.Count(), 3);
}

// --- Host requests ---------------------------------------------------------------------------------

TEST_F(DataBasis, GetDataPointerAndGetDatensatzAskTheHost)
{
    TTestObjekt Objekt(Host.Host(), 1, 1, "x", 0);
    // The host can answer with an object pointer just for objects registered with it, so the
    // unknown handle 999 gives null.
    Host.Registriere(&Objekt);
    EXPECT_EQ(Objekt.GetDataPointerFromHandle(Objekt.GetHandle()), &Objekt);
    EXPECT_EQ(Objekt.GetDataPointerFromHandle(999), nullptr);

    // Creates the record before the messages are cleared, so that the expected list holds the
    // request of GetDatensatz alone: the system handle 1 in wParam and the record handle 40 in
    // lParam.
    TDatenStruktur* pVorhanden = Host.GetDatenSatz(1, 5, 40);
    Host.ClearNachrichten();
    EXPECT_EQ(Objekt.GetDatensatz(1, 40), pVorhanden);
    const std::vector<TFakeHostWindow::TNachricht> Erwartet = {{WM_USER_GETDATENSATZBYHANDLE, 1, 40, false}};
    EXPECT_EQ(Host.Nachrichten(), Erwartet);

    // Without a device nobody answers. Both lookups then report null and do not throw, so callers
    // have to test the pointer.
    Host.OhneDevice();
    EXPECT_EQ(Objekt.GetDatensatz(1, 40), nullptr);
    EXPECT_EQ(Objekt.GetDataPointerFromHandle(Objekt.GetHandle()), nullptr);
}

TEST_F(DataBasis, GetNewNebenDatensatzMakesANewSideRecord)
{
    TTestObjekt Objekt(Host.Host(), 2, 3, "Zeile", 0);
    const int nHandle = Objekt.GetHandle();
    TDatenStruktur Datensatz;
    Host.ClearNachrichten();

    TDatenStruktur* pNeben = Objekt.GetNewNebenDatensatz(Datensatz);
    ASSERT_NE(pNeben, nullptr);
    // The order matters: the record is asked for first and a handle is drawn only afterwards.
    // wParam carries the owner's handle as parent in the low word and the system handle 2 in the
    // high word; lParam 0 is the still empty Next.
    const std::vector<TFakeHostWindow::TNachricht> Erwartet = {
        {WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(nHandle, 2), 0, false},
        {WM_USER_GETHANDLEMANAGER, 0, 0, false},
    };
    EXPECT_EQ(Host.Nachrichten(), Erwartet);
    EXPECT_EQ(pNeben->Handle, nHandle + 1);
    EXPECT_EQ(Datensatz.Next, pNeben->Handle);
    EXPECT_EQ(pNeben->Typ, 2);
    EXPECT_EQ(pNeben->Name, "Next from Zeile " + AnsiString(nHandle));
    EXPECT_EQ(pNeben->Parent, nHandle);
    EXPECT_EQ(pNeben->System, 2);

    // Next names an existing side record: that one, with its handle, and no new handle drawn.
    pNeben->Param5 = 42;
    // The count shows whether a handle was drawn for nothing: the second call must find the record
    // through Next and leave the count as it is.
    const int nAnzahl = Host.HandleManager().GetAnzahl();
    TDatenStruktur* pWieder = Objekt.GetNewNebenDatensatz(Datensatz);
    EXPECT_EQ(pWieder, pNeben);
    EXPECT_EQ(pWieder->Param5, 42);
    EXPECT_EQ(Datensatz.Next, pNeben->Handle);
    EXPECT_EQ(Host.HandleManager().GetAnzahl(), nAnzahl);
}

TEST_F(DataBasis, GetNewNebenDatensatzFailures)
{
    TTestObjekt Objekt(Host.Host(), 2, 3, "Zeile", 0);
    TDatenStruktur Datensatz;
    // A missing handle manager raises error 1 while a missing device gives null. In both cases
    // Next must stay 0, or the record would point to a side record that does not exist.
    Host.OhneHandleManager();
    EXPECT_EQ(Fehler([&] { Objekt.GetNewNebenDatensatz(Datensatz); }).GetErrorNr(), 1);
    EXPECT_EQ(Datensatz.Next, 0);

    Host.OhneDevice();
    EXPECT_EQ(Objekt.GetNewNebenDatensatz(Datensatz), nullptr);
    EXPECT_EQ(Datensatz.Next, 0);
}

// The chain is written anew before the old one goes; a write that cannot finish keeps the old chain.
TEST_F(DataBasis, SideRecordChainIsReplacedOnlyWhenTheNewOneIsComplete)
{
    TTestObjekt Objekt(Host.Host(), 1, 1, "Kette", 0);
    TDatenStruktur* pHaupt = Host.GetDatenSatz(1, 1, Objekt.GetHandle());
    // One writer per side record: two writers make a chain of two, holding 11 and then 22.
    const std::vector<TTestObjekt::TNebenSchreiber> lstSchreiber = {[](TDatenStruktur& r) { r.Param1 = 11; },
                                                                   [](TDatenStruktur& r) { r.Param1 = 22; }};
    // The second argument is the head of the old chain; 0 says that there is none to remove.
    Objekt.SchreibeNebenDatensaetze(*pHaupt, 0, lstSchreiber);
    const int nAlt = pHaupt->Next;
    TDatenStruktur* pErster = Objekt.HoleNebenDatensatz(nAlt);
    ASSERT_NE(pErster, nullptr);
    EXPECT_EQ(pErster->Param1, 11);
    ASSERT_NE(Objekt.HoleNebenDatensatz(pErster->Next), nullptr);
    EXPECT_EQ(Objekt.HoleNebenDatensatz(pErster->Next)->Param1, 22);

    Host.ClearNachrichten();
    Objekt.SchreibeNebenDatensaetze(*pHaupt, nAlt, lstSchreiber);
    // The old chain still holds its handles while the new one is drawn, so the new head must be a
    // different handle.
    EXPECT_NE(pHaupt->Next, nAlt);
    ASSERT_FALSE(Host.Nachrichten().empty());
    const auto& Letzte = Host.Nachrichten().back();
    // Message number and lParam go into one vector so that a mismatch prints both. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments. The
    // deletion has to be the last message, after the new chain is in place.
    EXPECT_EQ((std::vector<LPARAM>{static_cast<LPARAM>(Letzte.nMsg), Letzte.lParam}),
              (std::vector<LPARAM>{WM_USER_DELETENEXTDATENSATZ, nAlt}));
    EXPECT_EQ(Objekt.HoleNebenDatensatz(nAlt), nullptr); // gone; the host's empty record is no side record

    const int nStand = pHaupt->Next;
    // From here no handle can be drawn, so the third write fails. Next must still name the former
    // head, and that record must still hold 11.
    Host.OhneHandleManager();
    EXPECT_EQ(Fehler([&] { Objekt.SchreibeNebenDatensaetze(*pHaupt, nStand, lstSchreiber); }).GetErrorNr(), 1);
    EXPECT_EQ(pHaupt->Next, nStand);
    EXPECT_EQ(Objekt.HoleNebenDatensatz(nStand)->Param1, 11);
    EXPECT_EQ(Objekt.HoleNebenDatensatz(0), nullptr);
}

// A text cell writes on every keystroke; an object with a side record deletes its chain and draws a
// new one at every write. That must not run through the handle space in a long session.
TEST_F(DataBasis, SideRecordRewritesNeverRunOutOfHandles)
{
    TTestObjekt Objekt(Host.Host(), 1, 1, "Text", 0);
    TDatenStruktur* pDatensatz = Host.GetDatenSatz(1, 1, Objekt.GetHandle());
    // More rounds than there are handles. The object has handle 1 and round i draws i + 2, so
    // round 65,532 takes 0xFFFE; the rounds after it succeed only if deleting a chain gives its
    // handle back.
    for (int i = 0; i < 70000; ++i) {
        // Read before Write, because Write sets Next to 0 and the old chain could then no longer
        // be found.
        const int nAlteKette = pDatensatz->Next;
        if (nAlteKette != 0)
            SendMessage(Host.Handle(), WM_USER_DELETENEXTDATENSATZ, MAKEWPARAM(Objekt.GetHandle(), 1), nAlteKette);
        Objekt.Write(*pDatensatz);
        ASSERT_NE(Objekt.GetNewNebenDatensatz(*pDatensatz), nullptr) << "write " << i;
        // Every Write posts a message. Emptying the queue and the record of messages now and then
        // keeps both from growing through all rounds.
        if (i % 4096 == 0) {
            Host.Pump();
            Host.ClearNachrichten();
        }
    }
    // What remains in use is the object's own handle and that of its one side record.
    EXPECT_EQ(Host.HandleManager().GetAnzahl(), 2);
    EXPECT_EQ(Host.Datensaetze().size(), 2u);
}

TEST_F(DataBasis, ModifyObjectAndDeleteDSSendTheirRequests)
{
    TTestObjekt Objekt(Host.Host(), 2, 3, "x", 0);
    tagRecDatenTransport Gesehen;
    Host.SetAntwort(WM_USER_DATENTRANSPORT, [&](WPARAM, LPARAM lParam) {
        // Copies the request while the message is being handled, since the structure belongs to
        // the sender and may be gone afterwards.
        Gesehen = *reinterpret_cast<tagRecDatenTransport*>(lParam);
        return LRESULT{1};
    });
    // The arguments do not arrive in their own order: the first (1) lands in nValue3, the second
    // (3070) in nValue2, the third (-100) in nValue4 and the flag in bValue.
    EXPECT_TRUE(Objekt.ModifyObject(1, 3070, -100, true));
    EXPECT_EQ(Gesehen.bCode, 8);
    EXPECT_EQ(Gesehen.nHandle, Objekt.GetHandle());
    EXPECT_EQ(Gesehen.pObject, &Objekt);
    EXPECT_EQ(Gesehen.nValue2, 3070);
    EXPECT_EQ(Gesehen.nValue3, 1);
    EXPECT_EQ(Gesehen.nValue4, -100);
    EXPECT_EQ(Gesehen.bValue, 1);

    Host.SetAntwort(WM_USER_DATENTRANSPORT, [](WPARAM, LPARAM) { return LRESULT{0}; });
    // The result follows the host's answer: 0 becomes false.
    EXPECT_FALSE(Objekt.ModifyObject(0, 3070, -100, false));

    Host.ClearNachrichten();
    Objekt.DeleteDS();
    // The low word of wParam is the parent 3 and the high word the system 2; the record to delete
    // is named by lParam.
    const std::vector<TFakeHostWindow::TNachricht> Erwartet = {
        {WM_USER_DELETEDS, MAKEWPARAM(3, 2), Objekt.GetHandle(), false}};
    EXPECT_EQ(Host.Nachrichten(), Erwartet);
}

TEST_F(DataBasis, FrageStandardNameTakesTheHostsNameOnlyWhenItAnswers)
{
    TTestObjekt Objekt(Host.Host(), 1, 1, "alt", 0);
    Host.SetAntwort(WM_USER_DATENTRANSPORT, [&](WPARAM, LPARAM lParam) {
        auto* pAnfrage = reinterpret_cast<tagRecDatenTransport*>(lParam);
        // Answers 0 for a request with a wrong code, object or handle, so a wrongly filled request
        // fails the expectation below instead of getting a name by chance.
        if (pAnfrage->bCode != 15 || pAnfrage->pObject != &Objekt || pAnfrage->nHandle != Objekt.GetHandle())
            return LRESULT{0};
        *static_cast<AnsiString*>(pAnfrage->pData) = "Sperrobjekt";
        return LRESULT{1};
    });
    EXPECT_TRUE(Objekt.FrageStandardName());
    EXPECT_EQ(Objekt.GetName(false), "Sperrobjekt");

    // An answer of 0 must leave a name given by the user untouched and be reported as false.
    Host.SetAntwort(WM_USER_DATENTRANSPORT, [](WPARAM, LPARAM) { return LRESULT{0}; });
    Objekt.SetName("eigener");
    EXPECT_FALSE(Objekt.FrageStandardName());
    EXPECT_EQ(Objekt.GetName(false), "eigener");
}

TEST_F(DataBasis, SchreibeEigenenDatensatzWritesTheRecordUnderParentAndSystem)
{
    TTestObjekt Objekt(Host.Host(), 2, 3, "Wippe", 0);
    Objekt.SetPosId(7);
    // Makes the record beforehand and sets Param5, a field the base class does not write, to show
    // that the existing record is updated and not replaced by an empty one.
    TDatenStruktur* pEigen = Host.GetDatenSatz(2, 3, Objekt.GetHandle());
    pEigen->Param5 = 42;
    Host.ClearNachrichten();

    EXPECT_TRUE(Objekt.SchreibeEigenenDatensatz());
    const std::vector<TFakeHostWindow::TNachricht> Erwartet = {
        {WM_USER_GETNEBENDATENSATZ, MAKEWPARAM(3, 2), Objekt.GetHandle(), false}};
    EXPECT_EQ(Host.Nachrichten(), Erwartet);
    EXPECT_EQ(pEigen->Name, "Wippe");
    EXPECT_EQ(pEigen->Typ, ncTestTyp);
    EXPECT_EQ(pEigen->Param1, 7);
    EXPECT_EQ(pEigen->Param5, 42);

    // With no device there is no record to write into, and the call reports that as false.
    Host.OhneDevice();
    EXPECT_FALSE(Objekt.SchreibeEigenenDatensatz());
}

// --- Numbers ---------------------------------------------------------------------------------------

struct TRundung
{
    double dWert;
    // Decimal places kept in the integer: 1.25 with 1 place becomes 13. A negative count drops
    // digits before the point: 12350 with -2 is 123.5 and becomes 124.
    int nStellen;
    int nErwartet;
};

// Gives failure messages the value and the places in words rather than the raw bytes of the
// struct.
void PrintTo(const TRundung& Fall, std::ostream* pOut)
{
    *pOut << Fall.dWert << " with " << Fall.nStellen << " places";
}

class MakeDoubleToInt : public testing::TestWithParam<TRundung>
{
};

// Halves go away from zero on both sides, 2.5 to 3 and -2.5 to -3. Values beyond the int range end
// at INT_MAX or INT_MIN, and NaN gives 0, because converting such a double to int directly is
// undefined.
TEST_P(MakeDoubleToInt, RoundsTheDecimalValueHalfAwayFromZero)
{
    EXPECT_EQ(TDataBasis::MakeDoubleToInt(GetParam().dWert, GetParam().nStellen), GetParam().nErwartet);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MakeDoubleToInt,
    testing::Values(TRundung{0.5, 0, 1}, TRundung{-0.5, 0, -1}, TRundung{2.5, 0, 3}, TRundung{-2.5, 0, -3},
                    TRundung{0.49, 0, 0}, TRundung{1.25, 1, 13}, TRundung{-1.25, 1, -13},
                    // The doubles of these lie a little below the decimal value; rounding the product
                    // x * 10^n would give 267, 100, 28 and 114.
                    TRundung{2.675, 2, 268}, TRundung{1.005, 2, 101}, TRundung{-1.005, 2, -101},
                    TRundung{0.285, 2, 29}, TRundung{1.15, 1, 12},
                    TRundung{0.004, 2, 0}, TRundung{0.005, 2, 1}, TRundung{21.0, 0, 21}, TRundung{0.0, 3, 0},
                    TRundung{12345.0, -2, 123}, TRundung{12350.0, -2, 124},
                    TRundung{2147483647.0, 0, INT_MAX}, TRundung{-2147483648.0, 0, INT_MIN},
                    TRundung{1e12, 0, INT_MAX}, TRundung{-1e12, 0, INT_MIN},
                    TRundung{std::numeric_limits<double>::quiet_NaN(), 2, 0}));

TEST(MakeIntToDouble, DividesByTheDecimalPower)
{
    EXPECT_DOUBLE_EQ(TDataBasis::MakeIntToDouble(13, 1), 1.3);
    EXPECT_DOUBLE_EQ(TDataBasis::MakeIntToDouble(-101, 2), -1.01);
    EXPECT_DOUBLE_EQ(TDataBasis::MakeIntToDouble(5, 0), 5.0);
    // A negative count of places multiplies: 3 with -2 is 3 * 100 = 300.
    EXPECT_DOUBLE_EQ(TDataBasis::MakeIntToDouble(3, -2), 300.0);
    // Both directions agree for the values the grid shows.
    for (int n = -2000; n <= 2000; ++n)
        ASSERT_EQ(TDataBasis::MakeDoubleToInt(TDataBasis::MakeIntToDouble(n, 2), 2), n);
}

TEST(SetValidSpinEditPosition, SnapsToTheNearestMultipleOfTheIncrement)
{
    // With step 5, 7 is 1.4 steps and goes to 5, while 8 is 1.6 steps and goes to 10. A tie goes
    // away from zero: 6 with step 4 is 1.5 steps and gives 8. The sign of the step does not
    // matter. The step counts in the last decimal place, so with one decimal 1.3 is 13, goes to 15
    // and reads 1.5.
    struct
    {
        int nIncrement;
        int nDecimals;
        double dWert;
        double dErwartet;
    } const aFaelle[] = {
        {5, 0, 7, 5},     {5, 0, 8, 10},     {5, 0, -7, -5},     {5, 0, -8, -10}, {4, 0, 6, 8},
        {4, 0, -6, -8},   {-5, 0, 8, 10},    {1, 0, 13, 13},     {5, 1, 1.3, 1.5}, {5, 1, 1.2, 1.0},
        {32767, 0, 20000, 32767},
    };
    for (const auto& Fall : aFaelle) {
        TNobSpinEdit Editor;
        Editor.SetDecimals(Fall.nDecimals);
        Editor.SetIncrement(Fall.nIncrement);
        Editor.SetValueAsDouble(Fall.dWert);
        EXPECT_TRUE(TDataBasis::SetValidSpinEditPosition(&Editor));
        EXPECT_DOUBLE_EQ(Editor.ValueAsDouble(), Fall.dErwartet) << Fall.nIncrement << " " << Fall.dWert;
    }
    EXPECT_FALSE(TDataBasis::SetValidSpinEditPosition(nullptr));
    // A step of 0 or of 32768 in either direction is refused and the value stays at 7; 32767, in
    // the table above, is still accepted.
    for (int nUngueltig : {0, 32768, -32768}) {
        TNobSpinEdit Editor;
        Editor.SetIncrement(nUngueltig);
        Editor.SetValueAsDouble(7);
        EXPECT_FALSE(TDataBasis::SetValidSpinEditPosition(&Editor)) << nUngueltig;
        EXPECT_EQ(Editor.ValueAsDouble(), 7);
    }
}

TEST(ChangeGroupTitleState, TogglesClosedAndOpenOnly)
{
    // Closed and open change places. The other states, including the number 3, must come back
    // unchanged with the answer false, because the function works on the caller's variable.
    struct
    {
        TCell::TEnumGroupTitleState eVorher;
        TCell::TEnumGroupTitleState eNachher;
        bool bErgebnis;
    } const aFaelle[] = {
        {TCell::gtsZu, TCell::gtsOffen, true},
        {TCell::gtsOffen, TCell::gtsZu, true},
        {TCell::gtsKeiner, TCell::gtsKeiner, false},
        {TCell::gtsImmerOffen, TCell::gtsImmerOffen, false},
        {static_cast<TCell::TEnumGroupTitleState>(3), static_cast<TCell::TEnumGroupTitleState>(3), false},
    };
    for (const auto& Fall : aFaelle) {
        TCell::TEnumGroupTitleState eZustand = Fall.eVorher;
        EXPECT_EQ(TDataBasis::ChangeGroupTitleState(eZustand), Fall.bErgebnis) << int(Fall.eVorher);
        EXPECT_EQ(eZustand, Fall.eNachher);
    }
}

// --- Row builders ----------------------------------------------------------------------------------

class RowBuilder : public DataBasis
{
protected:
    // Column 0 takes the caption and column 1 the value; a test that needs the mark column sets
    // three columns itself.
    RowBuilder() { Grid.SetColCount(2); }
    TDrawGridSE Grid;
    // Host belongs to the base class and is therefore already built when this initializer asks for
    // its handle.
    TTestObjekt Objekt{Host.Host(), 1, 1, "x", 0};

    // Returns a reference, so a missing cell is recorded as a failure and replaced by a static
    // empty cell; the test then goes on without following a null pointer.
    const TCell& Zelle(int nSpalte, int nZeile)
    {
        const TCell* pZelle = Grid.GetCell(nSpalte, nZeile);
        EXPECT_NE(pZelle, nullptr) << nSpalte << "," << nZeile;
        static const TCell Leer;
        return pZelle != nullptr ? *pZelle : Leer;
    }
};

TEST_F(RowBuilder, AppendAddsARowAndTheHelpIndexFollowsTheRowId)
{
    // The last argument of a builder decides between a new row and the last one. The help index 0
    // asks for the object's offset plus the row id, and 33 limits the text length; the next call
    // leaves the limit out and gets 0.
    Objekt.AddRowEditFeld(&Grid, "Bezeichnung", 1, "Name", 0, false, 33); // fills the empty row 0
    Objekt.AddRowEditFeld(&Grid, "Text", 5, "abc", 0, true);
    Objekt.AddRowTextFeld(&Grid, "Info", 6, "nur lesen", 77, true);
    ASSERT_EQ(Grid.RowCount(), 3);

    EXPECT_EQ(Zelle(0, 0).eTyp, TCell::ctCaption);
    EXPECT_EQ(Zelle(0, 0).sText, "Bezeichnung");
    EXPECT_EQ(Zelle(1, 0).eTyp, TCell::ctEdit);
    EXPECT_EQ(Zelle(1, 0).sText, "Name");
    EXPECT_EQ(Zelle(1, 0).nMaxLength, 33);
    EXPECT_EQ(Zelle(1, 1).nMaxLength, 0);
    for (int nSpalte : {0, 1}) {
        EXPECT_EQ(Zelle(nSpalte, 0).nRowId, 1);
        EXPECT_EQ(Zelle(nSpalte, 0).nHelpIndex, 1301);
        EXPECT_EQ(Zelle(nSpalte, 1).nHelpIndex, 1305);
        EXPECT_EQ(Zelle(nSpalte, 2).nHelpIndex, 77); // a given help index of 1 or more stays
    }
    EXPECT_EQ(Zelle(1, 2).eTyp, TCell::ctText);
    EXPECT_TRUE(Zelle(1, 2).bReadOnly);

    // Without append the last row is filled again.
    Objekt.AddRowEllipse(&Grid, "Bild", 7, "bild.bmp", 0, false);
    ASSERT_EQ(Grid.RowCount(), 3);
    EXPECT_EQ(Zelle(1, 2).eTyp, TCell::ctEllipsis);
    EXPECT_EQ(Zelle(1, 2).sText, "bild.bmp");
    // Row id 7 gives 1300 + 7. The 77 of the row that stood here before must not survive the
    // refill.
    EXPECT_EQ(Zelle(1, 2).nHelpIndex, 1307);

    // No grid: nothing happens.
    Objekt.AddRowEditFeld(nullptr, "x", 1, "x", 0, true);
    Objekt.AddRowCaption(nullptr, 1, "x", "x", TCell::gtsZu, true);
}

TEST_F(RowBuilder, ComboShowsTheTextOfTheSelectedValue)
{
    const std::list<TComboWert> lstWerte = {TComboWert("UND", 1, -1, -1, -1), TComboWert("ODER", 2, -1, -1, -1),
                                            TComboWert("Exclusiv-ODER", 3, -1, -1, -1)};
    Objekt.AddRowComboBox(&Grid, "Art", 2, lstWerte, 2, 0, false);
    // The value 9 is in no list entry, so the cell must show an empty text and index -1 instead of
    // falling back to the first choice.
    Objekt.AddRowComboBox(&Grid, "Art", 3, lstWerte, 9, 0, true);
    const TCell& Combo = Zelle(1, 0);
    EXPECT_EQ(Combo.eTyp, TCell::ctComboBox);
    EXPECT_EQ(Combo.lstComboWerte, std::vector<TComboWert>(lstWerte.begin(), lstWerte.end()));
    EXPECT_EQ(Combo.sText, "ODER");
    // The index is the place in the list, counted from 0, not the value: the value 2 is the second
    // entry.
    EXPECT_EQ(Combo.nComboIndex, 1);
    EXPECT_EQ(Zelle(1, 1).sText, "");
    EXPECT_EQ(Zelle(1, 1).nComboIndex, -1);
}

TEST_F(RowBuilder, TwoChoiceCombos)
{
    using TBuilder = void (TDataBasis::*)(TDrawGridSE*, const AnsiString&, int, int, int, bool);
    // The four builders share one signature, so a table of member function pointers runs them
    // through the same checks. Each pass refills row 0, as nothing is appended.
    struct
    {
        TBuilder pBuilder;
        const char* pszText0;
        const char* pszText1;
    } const aFaelle[] = {
        {&TDataBasis::AddRowComboBoxYesList, "Nein", "Ja"},
        {&TDataBasis::AddRowComboBoxOnList, "Aus", "Ein"},
        {&TDataBasis::AddRowComboBoxEnableList, "Gesperrt", "Freigegeben"},
        {&TDataBasis::AddRowComboBoxTelegramList, "0-Telegramm", "1-Telegramm"},
    };
    for (const auto& Fall : aFaelle) {
        (Objekt.*Fall.pBuilder)(&Grid, "c", 4, T_DB_EnumDataBasis::ebTrue, 0, false);
        const TCell& Combo = Zelle(1, 0);
        ASSERT_EQ(Combo.lstComboWerte.size(), 2u);
        // Entry 0 has value 0 and entry 1 has value 1, so TEnumBool serves both as value and as
        // index of the choice.
        EXPECT_EQ(Combo.lstComboWerte[0], TComboWert(Fall.pszText0, 0, -1, -1, -1));
        EXPECT_EQ(Combo.lstComboWerte[1], TComboWert(Fall.pszText1, 1, -1, -1, -1));
        EXPECT_EQ(Combo.sText, Fall.pszText1);
    }
    Objekt.AddRowComboBoxYes(&Grid, "c", 4, T_DB_EnumDataBasis::ebFalse, 0, false);
    EXPECT_EQ(Zelle(1, 0).sText, "Nein");
}

TEST_F(RowBuilder, SpinRows)
{
    // The separator is a global that the formatted text depends on. It is set to a comma for the
    // expected "21,50" and goes back to a point at the end, because later tests run in the same
    // process.
    DecimalSeparator = ',';
    // The limits come in the order maximum, minimum, then step and value: 300, -5, 2, 42.
    Objekt.AddRowSpinEdit(&Grid, "Zeit", 8, 300, -5, 2, 42, 0, false);
    Objekt.AddRowSpinEditComma(&Grid, "Temp", 9, 30.0, 5.0, 5, 21.5, 2, 0, true);
    const TCell& Spin = Zelle(1, 0);
    EXPECT_EQ(Spin.eTyp, TCell::ctSpinEdit);
    EXPECT_EQ(Spin.nSpinMax, 300);
    EXPECT_EQ(Spin.nSpinMin, -5);
    EXPECT_EQ(Spin.nSpinStep, 2);
    EXPECT_EQ(Spin.nSpinWert, 42);
    EXPECT_EQ(Spin.sText, "42");
    const TCell& Komma = Zelle(1, 1);
    EXPECT_EQ(Komma.eTyp, TCell::ctSpinEditComma);
    EXPECT_EQ(Komma.dSpinMax, 30.0);
    EXPECT_EQ(Komma.dSpinMin, 5.0);
    EXPECT_EQ(Komma.dSpinWert, 21.5);
    EXPECT_EQ(Komma.nDecimals, 2);
    // Two decimals are written out even when the last is 0, so 21.5 reads "21,50".
    EXPECT_EQ(Komma.sText, "21,50");
    EXPECT_EQ(Komma.nHelpIndex, 1309);
    DecimalSeparator = '.';
}

TEST_F(RowBuilder, CaptionRowCarriesTheGroupTitleState)
{
    Objekt.AddRowCaption(&Grid, 20, "Allgemein", "Einstellungen", TCell::gtsOffen, false);
    const TCell& Titel = Zelle(0, 0);
    EXPECT_EQ(Titel.eTyp, TCell::ctGroupTitle);
    EXPECT_EQ(Titel.sText, "Allgemein");
    EXPECT_EQ(Titel.nRowId, 20);
    EXPECT_EQ(Titel.eGroupTitleState, TCell::gtsOffen);
    // A title row keeps the help index 0; the offset plus row id of the other builders (here 1320)
    // is not applied.
    EXPECT_EQ(Titel.nHelpIndex, 0);
    // The second column's text is set in by two blanks, so a comparison with the bare text would
    // fail.
    EXPECT_EQ(Zelle(1, 0).sText, "  Einstellungen");
}

TEST_F(RowBuilder, GlobalParameterModeAddsTheMarkOfEnabledParameters)
{
    // Three kinds of row are covered: id 1 has an enabled entry, id 2 an entry that is switched
    // off, and id 3 has none.
    Objekt.Registriere(1);
    Objekt.Registriere(2, false);
    Grid.SetColCount(3);
    const auto Bauen = [&] {
        // Emptied before each build, so that a mark left by the previous build cannot pass for a
        // new one.
        Grid.Clear();
        Objekt.AddRowEditFeld(&Grid, "Name", 1, "x", 0, false);
        Objekt.AddRowEditFeld(&Grid, "Art", 2, "x", 0, true);
        Objekt.AddRowEditFeld(&Grid, "Frei", 3, "x", 0, true);
    };
    Bauen();
    EXPECT_EQ(Grid.GetCell(2, 0), nullptr); // not in global-parameter mode

    Objekt.BeginGlobalParameter();
    Bauen();
    const TCell& Marke = Zelle(2, 0);
    EXPECT_EQ(Marke.eTyp, TCell::ctComboBox);
    EXPECT_EQ(Marke.nRowId, 1);
    // A new entry starts as egpBeibehalten, which the mark shows as "Nein".
    EXPECT_EQ(Marke.sText, "Nein");
    EXPECT_EQ(Grid.GetCell(2, 1), nullptr); // entry not enabled
    EXPECT_EQ(Grid.GetCell(2, 2), nullptr); // no entry

    // The mark lives in the object, not in the grid, so the grid shows "Ja" after it is built
    // again.
    Objekt.SetGlobalParameterValue(1, egpUebertragen);
    Bauen();
    EXPECT_EQ(Zelle(2, 0).sText, "Ja");

    // Leaving the mode hides the column again although the entry still carries its mark.
    Objekt.EndGlobalParameter();
    Bauen();
    EXPECT_EQ(Grid.GetCell(2, 0), nullptr);
}

// --- Global parameters -------------------------------------------------------------------------------

TEST_F(DataBasis, InsertGlobalParameterEntersAnEnabledEntryAndReplacesAnOldOne)
{
    TTestObjekt Objekt(Host.Host(), 1, 1, "x", 0);
    // Entered switched off and with a dependent id, the opposite of what InsertGlobalParameter
    // makes; the checks below can hold for 7 only if the old entry was replaced. Id 9 covers the
    // case without an old entry.
    Objekt.Registriere(7, false, {8});
    Objekt.InsertGlobalParameter(7);
    Objekt.InsertGlobalParameter(9);
    for (const int nId : {7, 9}) {
        const TGlobalParameter* pEintrag = Objekt.GetGlobalParameter(nId);
        ASSERT_NE(pEintrag, nullptr);
        EXPECT_TRUE(pEintrag->bFlag);
        EXPECT_EQ(pEintrag->nId, nId);
        EXPECT_TRUE(pEintrag->lstAbhaengigeIds.empty());
    }
    // Enabled: the dialog's mark takes.
    EXPECT_TRUE(Objekt.SetGlobalParameterValue(7, egpUebertragen));
    EXPECT_TRUE(Objekt.ChangeParameter(7));
    // Id 8 was named as a dependent but has no entry of its own, so it counts as unmarked.
    EXPECT_FALSE(Objekt.ChangeParameter(8));
}

TEST_F(DataBasis, WriteParameterWritesOnlyMarkedIds)
{
    TTestObjekt Objekt(Host.Host(), 1, 1, "x", 0);
    Objekt.Registriere(1);
    Objekt.Registriere(2);
    Objekt.Registriere(3, false);
    EXPECT_FALSE(Objekt.ChangeGlobalParameter());

    EXPECT_TRUE(Objekt.SetGlobalParameterValue(1, egpUebertragen));
    // The result says whether the mark changed, not whether it is set: repeating the same mark
    // answers false, just like a disabled or unknown id.
    EXPECT_FALSE(Objekt.SetGlobalParameterValue(1, egpUebertragen)); // unchanged
    EXPECT_FALSE(Objekt.SetGlobalParameterValue(3, egpUebertragen)); // not enabled
    EXPECT_FALSE(Objekt.SetGlobalParameterValue(9, egpUebertragen)); // no entry
    EXPECT_TRUE(Objekt.ChangeGlobalParameter());

    struct
    {
        int nId;
        bool bGeschrieben;
    } const aFaelle[] = {{1, true}, {2, false}, {3, false}, {9, false}};
    // Each id goes through the int, bool and text forms with fields that start at known values. Id
    // 1 alone is marked, so 2 (unmarked), 3 (disabled) and 9 (no entry) must leave all three
    // fields as they were.
    for (const auto& Fall : aFaelle) {
        int nFeld = 0;
        bool bFeld = false;
        AnsiString sFeld = "alt";
        Objekt.WriteParameter(nFeld, 5, Fall.nId);
        Objekt.WriteParameter(bFeld, true, Fall.nId);
        Objekt.WriteParameter(sFeld, "neu", Fall.nId);
        EXPECT_EQ(nFeld, Fall.bGeschrieben ? 5 : 0) << Fall.nId;
        EXPECT_EQ(bFeld, Fall.bGeschrieben) << Fall.nId;
        EXPECT_EQ(sFeld, Fall.bGeschrieben ? "neu" : "alt") << Fall.nId;
    }

    // Taking back the one mark makes the object as a whole report that there is nothing to
    // transfer.
    EXPECT_TRUE(Objekt.SetGlobalParameterValue(1, egpBeibehalten));
    EXPECT_FALSE(Objekt.ChangeGlobalParameter());
    Objekt.ClearGlobalParameterMap();
    EXPECT_EQ(Objekt.GetGlobalParameter(1), nullptr);

    TDatenStruktur Ziel;
    AnsiString sMeldung;
    // A null first argument is answered with 1 and is not followed.
    EXPECT_EQ(Objekt.WriteGlobalParameter(nullptr, &Ziel, sMeldung), 1);
}

TEST_F(DataBasis, MarksFromTheDialogsComboBox)
{
    TTestObjekt Objekt(Host.Host(), 1, 1, "x", 0);
    Objekt.Registriere(1);

    TDrawGridSEComboBox GridCombo;
    // The choices stand in the order of the enum, so item index 0 means egpBeibehalten and 1 means
    // egpUebertragen.
    GridCombo.SetChoices({TComboWert(GetBasisText(btNein), 0), TComboWert(GetBasisText(btJa), 1)});
    GridCombo.SetItemIndex(1);
    EXPECT_TRUE(Objekt.SetGlobalParameterValue(1, &GridCombo));
    EXPECT_TRUE(Objekt.ChangeParameter(1));

    TComboBox Combo;
    Combo.SetItems({"Nein", "Ja"});
    Combo.SetItemIndex(0);
    EXPECT_TRUE(Objekt.SetGlobalParameterValue(1, &Combo));
    EXPECT_FALSE(Objekt.ChangeParameter(1));

    // Index -1 means that nothing is selected; it must be refused and not stored as a mark.
    Combo.SetItemIndex(-1);
    EXPECT_FALSE(Objekt.SetGlobalParameterValue(1, &Combo));
    // The cast chooses the TComboBox form; a null box is refused the same way.
    EXPECT_FALSE(Objekt.SetGlobalParameterValue(1, static_cast<TComboBox*>(nullptr)));
}

TEST_F(DataBasis, DependentParametersTakeTheSameMark)
{
    TTestObjekt Objekt(Host.Host(), 1, 1, "x", 0);
    // The marks travel from 1 to 2 and from 2 to 3. Id 2 also points back to 1, so the walk has to
    // remember where it has been or it would not end. Id 4 is reached by nobody and stays
    // unmarked.
    Objekt.Registriere(1, true, {2});
    Objekt.Registriere(2, true, {3, 1}); // a cycle back to 1
    Objekt.Registriere(3);
    Objekt.Registriere(4);
    Objekt.SetGlobalParameterDependenciesToValue(1, egpUebertragen);
    EXPECT_FALSE(Objekt.ChangeParameter(1)); // the parameter itself is the caller's to set
    EXPECT_TRUE(Objekt.ChangeParameter(2));
    EXPECT_TRUE(Objekt.ChangeParameter(3));
    EXPECT_FALSE(Objekt.ChangeParameter(4));
    Objekt.SetGlobalParameterDependenciesToValue(99, egpUebertragen); // unknown id: nothing
}

// --- Base behaviour of the grid and folders ----------------------------------------------------------

TEST_F(DataBasis, BaseBuildInfoWindowEmptiesGridAndList)
{
    TTestObjekt Objekt(Host.Host(), 1, 1, "x", 0);
    TDrawGridSE Grid;
    Grid.SetColCount(2);
    // Puts something into the grid and the list first, since emptying them would otherwise prove
    // nothing.
    Objekt.AddRowEditFeld(&Grid, "a", 1, "a", 0, false);
    TListView Liste;
    Liste.Add();
    Objekt.BuildInfoWindow(&Grid, &Liste, true, -1, -1);
    EXPECT_EQ(Grid.GetCell(0, 0), nullptr);
    EXPECT_EQ(Liste.Count(), 0);
    // Either target may be null; the call must then simply do nothing.
    Objekt.BuildInfoWindow(nullptr, nullptr, true, -1, -1);
}

TEST_F(DataBasis, FolderTakesTheStandardNameOfItsType)
{
    TTestOrdner Ordner(Host.Host(), 1, 1, "alt", 0);
    Ordner.SetPosId(2);
    // The flag asks for the position and the position is 2, yet a folder gives the plain name
    // where other objects would give "[2] alt".
    EXPECT_EQ(Ordner.GetName(true), "alt");

    Host.SetAntwort(WM_USER_DATENTRANSPORT, [&](WPARAM, LPARAM lParam) {
        auto* pAnfrage = reinterpret_cast<tagRecDatenTransport*>(lParam);
        if (pAnfrage->bCode != 15 || pAnfrage->pObject != &Ordner || pAnfrage->nHandle != Ordner.GetHandle())
            return LRESULT{0};
        *static_cast<AnsiString*>(pAnfrage->pData) = "Display-Ebene 1";
        return LRESULT{1};
    });
    EXPECT_TRUE(Ordner.DatenAbgleich(true, false));
    EXPECT_EQ(Ordner.GetName(false), "Display-Ebene 1");

    // A type without a standard name: the host answers 0 and the name stays.
    Host.SetAntwort(WM_USER_DATENTRANSPORT, [](WPARAM, LPARAM) { return LRESULT{0}; });
    Ordner.SetName("eigener");
    // The answer is true whether or not a name was taken, so the name itself has to be checked.
    EXPECT_TRUE(Ordner.DatenAbgleich(true, false));
    EXPECT_EQ(Ordner.GetName(false), "eigener");

    EXPECT_EQ(Ordner.ListStyle(), 0);
    EXPECT_FALSE(Ordner.AllowChild(6335));
}

TEST_F(DataBasis, FolderPrintsNothing)
{
    TTestOrdner Ordner(Host.Host(), 1, 1, "Ordner", 0);
    TDrawGridSE Grid;
    TListView Liste;
    Liste.Add();
    Ordner.BeginPrinting();
    Ordner.BuildInfoWindow(&Grid, &Liste, true, -1, -1);
    EXPECT_EQ(Grid.Tag, -1);
    // While printing, the list view is left alone and keeps its one row; the grid's Tag of -1 is
    // the sign that there is nothing to print.
    EXPECT_EQ(Liste.Count(), 1);
    Ordner.EndPrinting();
    // Set back by hand, so that the next check shows that the normal path does not touch Tag,
    // while it does empty the list.
    Grid.Tag = 0;
    Ordner.BuildInfoWindow(&Grid, &Liste, true, -1, -1);
    EXPECT_EQ(Grid.Tag, 0);
    EXPECT_EQ(Liste.Count(), 0);
}

} // namespace
