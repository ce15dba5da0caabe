// Reset of a panel against the engineering-tool stand-in: the old objects leave ETS2, the default
// device is built anew, and the bulk mark ends with the reset; an object the tool cannot delete is
// reported and skipped. The synchronisation of every model object with ETS2 and its two reports of
// an object that fails.
#include <gtest/gtest.h>

#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "NobexDialogs.h"
#include "TDataBasis.h"
#include "TEtsObjekt.h"
#include "TOrdner.h"
#include "TUlvoInternGrpSub.h"

namespace {

using namespace KavConfigTest;
using NobexBasic::tagRecModifyE2iData;

class TResetTest : public TEts2Test
{
protected:
    std::vector<AnsiString> EtsObjektNamen()
    {
        std::vector<AnsiString> lst;
        Ets2::RecDalFilter f;
        f.aFilter[0] = nDevice;
        Ets2::RecDeviceObject Rec;
        for (std::int64_t nNach = 0; pDb->FindDeviceObject(f, nNach, Rec); nNach = Rec.nId)
            lst.push_back(Rec.sName);
        return lst;
    }
    // An ETS object "Altes Objekt" below the system object, made as the line functions make theirs.
    bool AltesObjekt(NobexBasic::TDataBasis* pSystem)
    {
        std::list<tagRecModifyE2iData> lst(1);
        lst.front().bArt = NobexBasic::ncModifyArtObjekt;
        auto& o = lst.front().recObjekt;
        o.nParentHandle = pSystem->GetHandle();
        o.pParent = pSystem;
        o.eIdentifier = 30;
        o.eObjektTyp = 1;
        o.sName = "Altes Objekt";
        o.fNeu = true;
        return pInstanz->ModifyE2IMemoryData(&lst);
    }
};

// A device instance whose new default device cannot be built.
class TOhneNeuesGeraet : public KavConfig::TDeviceInstanzKav
{
public:
    using KavConfig::TDeviceInstanzKav::TDeviceInstanzKav;
    bool CreateNewDevice(HWND hMain) override { return !bFehlschlag && KavConfig::TDeviceInstanzKav::CreateNewDevice(hMain); }
    bool bFehlschlag = false;
};

// A default device that cannot be built makes the reset answer false, after the project windows
// were rebuilt from what the device holds; the bulk mark is gone.
TEST_F(TResetTest, AFailedNewDeviceAnswersFalseAfterTheWindowsAreRebuilt)
{
    auto* p = NeueInstanz<TOhneNeuesGeraet>();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(LadeLeeresGeraet(*p));
    p->bFehlschlag = true;
    const int nVorher = Main.FormVerw.nInitData;
    EXPECT_FALSE(p->Reset(true));
    EXPECT_EQ(Main.FormVerw.nInitData, nVorher + 1) << "the windows were rebuilt";
    EXPECT_EQ(Main.FormVerw.nObjekte, static_cast<int>(p->GetPointerList().size()));
    EXPECT_FALSE(p->bBulkOperation);
}

TEST_F(TResetTest, RemovesTheOldObjectsInEts2AndRebuildsTheDefaultDevice)
{
    ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    NobexBasic::TDataBasis* pSystem = pInstanz->GetDevice();
    ASSERT_TRUE(AltesObjekt(pSystem));
    ASSERT_EQ(EtsObjektNamen(), (std::vector<AnsiString>{"Altes Objekt"}));

    ASSERT_TRUE(pInstanz->Reset(true));
    for (const AnsiString& s : EtsObjektNamen())
        EXPECT_NE(s, AnsiString("Altes Objekt"));
    ASSERT_NE(pInstanz->GetDevice(), nullptr);
    EXPECT_NE(pInstanz->GetPointerFromDatenTyp(pInstanz->GetDevice(), 6331), nullptr) << "the default room panel";
    EXPECT_EQ(Main.FormVerw.nDeleteGrpAdr, 1);
    EXPECT_EQ(Main.FormVerw.nObjekte, static_cast<int>(pInstanz->GetPointerList().size()));
    // Later deletions of linked objects ask again.
    EXPECT_FALSE(pInstanz->bBulkOperation);
    // The progress dialog "Reset" of 18 steps, one step before each of the three stages, closed at the end.
    std::vector<std::string> lstFortschritt;
    for (const auto& r : Dialogs->Shown())
        if (r.eKind == TUserDialogKind::Progress && r.sCaption == AnsiString("Reset"))
            lstFortschritt.push_back(r.Field(DlgProgressField::State).str() + " " +
                                     r.Field(DlgProgressField::Position).str() + "/" +
                                     r.Field(DlgProgressField::Maximum).str() + " " + AnsiToUtf8(r.sText));
    EXPECT_EQ(lstFortschritt, (std::vector<std::string>{"start 0/18 Reset", "set 1/18 Lade Daten...\nLösche Ets-Objekte",
                                                         "set 2/18 Lade Daten...\nLade Daten",
                                                         "set 3/18 Lade Daten...\nAktualisiere Ansicht",
                                                         "stop 3/18 Lade Daten...\nAktualisiere Ansicht"}));
}

TEST_F(TResetTest, ObjectTheToolCannotDeleteIsReportedAndTheResetGoesOn)
{
    ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    NobexBasic::TDataBasis* pSystem = pInstanz->GetDevice();
    // First in the table: an object whose display order no parameter of the product has.
    auto* pFremd = new NobexUlvoEts::TEtsObjekt(Main.GetHandle(), 1, pSystem->GetHandle(), "Verwaist", 0, 0, 17, 0, 4999,
                                                0, NobexUlvoEts::TEnumEtsObjektArt(0), NobexUlvoEts::TEnumObjectType(1),
                                                NobexUlvoEts::TEnumIOTyp(2), 0, 2);
    pInstanz->SetPointer2List(pFremd);
    ASSERT_EQ(pInstanz->FindHandle(2), pFremd);
    pFremd->Write(*pInstanz->GetDatenSatz(pFremd));
    ASSERT_TRUE(AltesObjekt(pSystem));

    Dialogs->Expect(IDOK, "Import",
                    Ansi("Beim Löschen des Objektes in der Ets ist ein Fehler aufgetreten.\nObjektname: Verwaist\nNummer: 17"));
    EXPECT_TRUE(pInstanz->Reset(false));
    const auto Box = Dialogs->Shown().back();
    EXPECT_EQ(Box.sText, Ansi("Beim Löschen des Objektes in der Ets ist ein Fehler aufgetreten.\nObjektname: Verwaist\nNummer: 17"));
    EXPECT_EQ(Box.nFlags & MB_ICONMASK, static_cast<UINT>(MB_ICONWARNING));
    for (const AnsiString& s : EtsObjektNamen())
        EXPECT_NE(s, AnsiString("Altes Objekt")) << "the object after the failed one left ETS2 as well";
    EXPECT_NE(pInstanz->GetPointerFromDatenTyp(pInstanz->GetDevice(), 6331), nullptr) << "the default device is built";
    EXPECT_EQ(Main.FormVerw.nDeleteGrpAdr, 1);
    for (const auto& r : Dialogs->Shown())
        EXPECT_NE(r.eKind, TUserDialogKind::Progress) << "no progress dialog without the flag";
}

// The link fails during the reset (its first call to ETS2 throws): the bulk mark is cleared all the
// same, so the next deletion of a linked object asks before its links go.
TEST_F(TResetTest, LinkThatThrowsDuringTheResetLeavesNoBulkMarkAndTheNextDeletionAsks)
{
    ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    NobexBasic::TDataBasis* pSystem = pInstanz->GetDevice();
    ASSERT_TRUE(AltesObjekt(pSystem));
    NobexUlvoEts::TEtsObjekt* pAlt = nullptr;
    for (const auto& [nHandle, p] : pInstanz->GetPointerList())
        if (auto* pEts = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(p.get()))
            pAlt = pEts;
    ASSERT_NE(pAlt, nullptr);
    ASSERT_TRUE(pInstanz->LinkToInternGroup(pInstanz->CreateInternGrpAdr(5, "Gruppe", false, false)->GetHandle(),
                                            pAlt->GetHandle()));

    LinkFaellt();
    EXPECT_THROW(pInstanz->Reset(false), Exception);
    EXPECT_FALSE(pInstanz->bBulkOperation);

    LinkZurueck();
    Dialogs->Expect(IDNO, Ansi("Bestätigen"), Ansi("Dieser Vorgang wird Assoziationen löschen.\nFortfahren?"));
    EXPECT_FALSE(pInstanz->DeleteEtsObjectByDisplayOrder(static_cast<short>(pAlt->nDisplayOrder), true));
    EXPECT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(EtsObjektNamen(), (std::vector<AnsiString>{"Altes Objekt"})) << "No keeps the object";
}

// --- Synchronisation ----------------------------------------------------------------------------

// A communication object whose synchronisation gives a set answer, without ETS2.
class TAbgleichObjekt : public NobexUlvoEts::TEtsObjekt
{
public:
    TAbgleichObjekt(HWND hMain, int nParent, const char* pszName, int nIdentifier, int nHandle, bool bGelingt)
        : TEtsObjekt(hMain, 1, nParent, pszName, 0, 0, 0, 0, 1000, 0, NobexUlvoEts::TEnumEtsObjektArt(0),
                     NobexUlvoEts::TEnumObjectType(1), NobexUlvoEts::TEnumIOTyp(2), nIdentifier, nHandle),
          m_bGelingt(bGelingt)
    {
    }
    bool DatenAbgleich(bool, bool) override { return m_bGelingt; }

private:
    bool m_bGelingt;
};

// A model object of another type: it fails to synchronise, or it notes the identifiers its ETS
// objects hand it.
class TAbgleichOrdner : public NobexBasic::TOrdner
{
public:
    TAbgleichOrdner(HWND hMain, const char* pszName, int nHandle, bool bGelingt)
        : TOrdner(hMain, 1, 1, pszName, nHandle), m_bGelingt(bGelingt)
    {
    }
    int GetTyp() const override { return 6390; }
    int GetIcon() const override { return 0; }
    bool DatenAbgleich(bool, bool) override { return m_bGelingt; }
    bool AddObjekt2NeededList(int nWert) override
    {
        lstBenoetigt.push_back(nWert);
        return true;
    }
    std::vector<int> lstBenoetigt;

private:
    bool m_bGelingt;
};

class TDatenAbgleichTest : public TInstanzTest
{
protected:
    void SetUp() override
    {
        TInstanzTest::SetUp();
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    }
    template <class T, class... A>
    T* Neu(A&&... a)
    {
        auto* p = new T(Main.GetHandle(), std::forward<A>(a)...);
        pInstanz->SetPointer2List(p);
        return p;
    }
};

TEST_F(TDatenAbgleichTest, InstanceWithoutFailuresAnswersTrueAndRefreshesTheStatusBar)
{
    const int nVorher = Main.nUpdateStatusBar;
    EXPECT_TRUE(pInstanz->DatenAbgleich(true, false));
    EXPECT_TRUE(Dialogs->Shown().empty());
    EXPECT_EQ(Main.nUpdateStatusBar, nVorher + 1);
}

TEST_F(TDatenAbgleichTest, EachFailingCommunicationObjectIsReportedTwiceAndAllObjectsAreVisited)
{
    auto* pOrdner = Neu<TAbgleichOrdner>("Ordner", 40, true);
    Neu<TAbgleichObjekt>(40, "Kaputt 1", 0, 41, false);
    Neu<TAbgleichObjekt>(40, "Gut", 7, 42, true);
    Neu<TAbgleichOrdner>("Anderer Typ", 43, false);   // fails too: no box for it
    Neu<TAbgleichObjekt>(40, "Kaputt 2", 0, 44, false);
    Neu<TAbgleichObjekt>(40, "Gut 2", 9, 45, true);

    const AnsiString sFehler = "Beim Abgleich der Daten sind Fehler aufgetreten.\n";
    std::vector<bool> lstMassen;
    for (int nHandle : {41, 44})
    {
        const AnsiString sName = pInstanz->FindHandle(nHandle)->GetName(true);
        for (const AnsiString& sText : {sFehler + sName + "\nTDeviceInstanz::DatenAbgleich", sFehler + sName})
        {
            TScriptedDialogFace::TAnswer a;
            a.eKind = TUserDialogKind::MessageBox;
            a.sCaptionPart = "Fehler: Datenabgleich";
            a.sTextPart = sText;
            a.Play = [&](TUserDialogRequest&) {
                lstMassen.push_back(pInstanz->bBulkOperation);
                return IDOK;
            };
            Dialogs->Expect(a);
        }
    }
    const int nVorher = Main.nUpdateStatusBar;
    EXPECT_FALSE(pInstanz->DatenAbgleich(true, true));
    EXPECT_EQ(Main.nUpdateStatusBar, nVorher + 1) << "after the failures too";
    const auto lstBoxen = Dialogs->Shown();
    ASSERT_EQ(lstBoxen.size(), 4u);
    EXPECT_EQ(lstBoxen[0].sText, sFehler + pInstanz->FindHandle(41)->GetName(true) + "\nTDeviceInstanz::DatenAbgleich");
    EXPECT_EQ(lstBoxen[1].sText, sFehler + pInstanz->FindHandle(41)->GetName(true));
    EXPECT_EQ(lstBoxen[3].sText, sFehler + pInstanz->FindHandle(44)->GetName(true));
    for (const auto& r : lstBoxen)
        EXPECT_EQ(r.nFlags & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    // The bulk mark stands for the (empty) deletion between the two boxes only.
    EXPECT_EQ(lstMassen, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(pInstanz->bBulkOperation);
    EXPECT_EQ(pOrdner->lstBenoetigt, (std::vector<int>{7, 9})) << "the objects that synchronised told their owner";
}

// The panel keeps an ETS object that failed to synchronise: DeleteEtsObjekt is asked for it and
// answers false, hence the report with the method's name. An instance that deletes the object shows
// only the second report.
class TLoeschendeInstanz : public KavConfig::TDeviceInstanzKav
{
public:
    using KavConfig::TDeviceInstanzKav::TDeviceInstanzKav;
    bool DeleteEtsObjekt(NobexUlvoEts::TEtsObjekt* p) override
    {
        lstGefragt.push_back(p != nullptr ? p->GetHandle() : -1);
        return true;
    }
    std::vector<int> lstGefragt;
};

TEST_F(TDatenAbgleichTest, TheFailedObjectIsOfferedForDeletionBeforeItsFirstReport)
{
    EXPECT_FALSE(pInstanz->DeleteEtsObjekt(nullptr)) << "the panel deletes nothing";
    Main.pInstanz = nullptr;
    pInstanz = std::make_unique<TLoeschendeInstanz>(&Main, Geraet(nDevice), &Main.FormVerw);
    Main.pInstanz = pInstanz.get();
    ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    Neu<TAbgleichObjekt>(1, "Kaputt", 0, 41, false);
    Dialogs->Expect(IDOK, "Fehler: Datenabgleich", "Kaputt");
    EXPECT_FALSE(pInstanz->DatenAbgleich(true, false));
    EXPECT_EQ(static_cast<TLoeschendeInstanz&>(*pInstanz).lstGefragt, std::vector<int>{41});
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
    EXPECT_EQ(Dialogs->Shown()[0].sText.Pos("TDeviceInstanz::DatenAbgleich"), 0);
}

} // namespace
