// The record store, the registry of model objects, the handle rules and the consistency check.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "E_InstVerw.h"
#include "KavConfigTestUmgebung.h"
#include "SysUtils.h"
#include "TEibHandle.h"
#include "TOrdnerSoftwareModul.h"
#include "TVariable.h"

namespace {

using namespace KavConfigTest;
using NobexBasic::TDatenStruktur;

class TStoreTest : public TInstanzTest
{
protected:
    void SetUp() override
    {
        TInstanzTest::SetUp();
        ASSERT_TRUE(pInstanz->InitData()); // an empty device with a fresh handle table
    }

    // A model object of the system 1 below the parent, registered, with its record written.
    NobexBasic::TDataBasis* Objekt(int nParent, int nHandle = 0)
    {
        auto* p = new NobexKav::TOrdnerSoftwareModul(Main.GetHandle(), 1, nParent, "Ordner", nHandle);
        p->Write(*pInstanz->GetDatenSatz(p));
        pInstanz->SetPointer2List(p);
        return p;
    }

    NobexBasic::TEibHandle& Handles() { return *pInstanz->GetHandleManager(); }
};

TEST_F(TStoreTest, GetDatenSatzCreatesOnceAndFindsUnderAnyParent)
{
    TDatenStruktur* p = pInstanz->GetDatenSatz(1, 5, 20);
    EXPECT_EQ(p->System, 1);
    EXPECT_EQ(p->Parent, 5);
    EXPECT_EQ(p->Handle, 20);
    EXPECT_EQ(pInstanz->GetDatenSatz(1, 5, 20), p);
    EXPECT_EQ(pInstanz->GetDatenSatz(1, -1, 20), p) << "any parent finds it";
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), 1);

    TDatenStruktur* pNeu = pInstanz->GetDatenSatz(1, -1, 21);
    EXPECT_EQ(pNeu->Parent, -1);
    EXPECT_EQ(pInstanz->GetDatenSatz(1, -1, 21), pNeu);
    EXPECT_EQ(pInstanz->GetDatenSatz(2, -1, 20)->System, 2) << "another system is another record";
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), 3);
}

TEST_F(TStoreTest, SideRecordHandedOutWithoutHandleIsFoundUnderTheHandleItGets)
{
    TDatenStruktur* p = pInstanz->GetDatenSatz(1, 30, 0);
    p->Handle = 31; // the owner draws the side record's handle and writes it in
    EXPECT_EQ(pInstanz->GetDatenSatz(1, 30, 31), p);
    EXPECT_EQ(pInstanz->FindDatenSatz(1, 30, 0), nullptr);
}

TEST_F(TStoreTest, DeletingAMainRecordDeletesItsSideChain)
{
    pInstanz->GetDatenSatz(1, 0, 5)->Next = 7;
    pInstanz->GetDatenSatz(1, 5, 7)->Next = 9;
    pInstanz->GetDatenSatz(1, 5, 9);
    pInstanz->GetDatenSatz(1, 0, 6);
    pInstanz->DeleteDatenSatzAndNext(1, 0, 5);
    EXPECT_EQ(pInstanz->FindDatenSatz(1, -1, 5), nullptr);
    EXPECT_EQ(pInstanz->FindDatenSatz(1, -1, 7), nullptr);
    EXPECT_EQ(pInstanz->FindDatenSatz(1, -1, 9), nullptr);
    EXPECT_NE(pInstanz->FindDatenSatz(1, -1, 6), nullptr);

    pInstanz->DeleteDatenSatzAndNext(1, 0, 77);
    EXPECT_EQ(pInstanz->FindDatenSatz(1, -1, 77), nullptr) << "created and removed again";
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), 1);
}

TEST_F(TStoreTest, SideChainThatNamesItselfEnds)
{
    pInstanz->GetDatenSatz(1, 0, 5)->Next = 7;
    pInstanz->GetDatenSatz(1, 5, 7)->Next = 7;
    pInstanz->DeleteDatenSatzAndNext(1, 0, 5);
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), 0);
}

TEST_F(TStoreTest, LoadedRecordsOfOneHandleKeepTheFirst)
{
    TDatenStruktur a;
    a.Handle = 3;
    a.Name = "erster";
    a.System = 1;
    TDatenStruktur b = a;
    b.Name = "zweiter";
    pInstanz->FillDataMaps(a);
    pInstanz->FillDataMaps(b);
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), 1);
    EXPECT_EQ(pInstanz->GetDatenSatz(1, -1, 3)->Name, AnsiString("erster"));
}

// A record line of the system 1 with every other field 0 or empty.
std::string Zeile(int nHandle, const char* pszName, int nTyp, int nParent)
{
    std::string s = std::to_string(nHandle) + "," + pszName + "," + std::to_string(nTyp) + "," + std::to_string(nParent) +
                    ",1,0,";
    for (int i = 0; i < 29; ++i)
        s += "0,";
    return s + ",,,,,Ende\r\n";
}

TEST_F(TStoreTest, LoadTakesTheFirstRecordOfAHandleByTypeAndKeepsEachParentsOrder)
{
    // Line order: a side record before the records of type 1, and handle 10 twice.
    const std::string sBlob =
        "<Version>\r\nVersion=SX Version: 1. 6 Typ:ULVO/Pertano\r\n</Version>\r\n<DB>\r\n" +
        Zeile(12, "seite", 2, 5) + Zeile(10, "erster", 1, 5) + Zeile(10, "zweiter", 1, 5) + Zeile(11, "b", 1, 5) +
        Zeile(3, "interne Gruppenadressen", 204, 0) + Zeile(1, "Panel", 109, 0) + "</DB>\r\n";
    pInstanz->ClearDatenStream();
    pInstanz->GetBlobStream()->Write(sBlob.data(), static_cast<int>(sBlob.size()));
    ASSERT_TRUE(pInstanz->InitData());

    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), 5);
    EXPECT_EQ(pInstanz->FindDatenSatz(1, 5, 10)->Name, AnsiString("erster"));
    for (int nHandle : {1, 3, 10, 11, 12})
        EXPECT_TRUE(Handles().IsUsed(nHandle)) << nHandle;
    EXPECT_NE(pInstanz->GetDevice(), nullptr);
    EXPECT_NE(pInstanz->GetGrpAdrOrdnerIntern(), nullptr);
    EXPECT_EQ(pInstanz->FindHandle(10), nullptr) << "records of type 1 and 2 make no object";

    // Each parent's records in the order of their types, the equal ones in line order.
    TMemoryStream Text;
    pInstanz->CopyStrukturDatenToDB(nullptr, &Text);
    const std::string sText(static_cast<const char*>(Text.Memory()), static_cast<std::size_t>(Text.Size()));
    const std::size_t nDb = sText.find("<DB>\r\n");
    ASSERT_NE(nDb, std::string::npos);
    std::vector<std::string> lstZeilen;
    for (std::size_t i = nDb + 6; sText.compare(i, 5, "</DB>") != 0; i = sText.find('\n', i) + 1)
        lstZeilen.push_back(sText.substr(i, sText.find('\n', i) + 1 - i));
    EXPECT_EQ(lstZeilen, (std::vector<std::string>{Zeile(1, "Panel", 109, 0), Zeile(3, "interne Gruppenadressen", 204, 0),
                                                   Zeile(10, "erster", 1, 5), Zeile(11, "b", 1, 5),
                                                   Zeile(12, "seite", 2, 5)}));
}

TEST_F(TStoreTest, LoadFilesEachSystemsRecordsByParentAndThereByType)
{
    // Line order mixes systems, parents and types; each system's map holds its records by parent,
    // each parent's in the order of their types, the equal ones in line order.
    const auto ZeileIn = [](int nSystem, int nHandle, int nTyp, int nParent) {
        std::string s = Zeile(nHandle, "r", nTyp, nParent);
        const std::size_t nSystemItem = s.find(",1,0,", s.find(',', s.find(',', s.find(',') + 1) + 1));
        return s.replace(nSystemItem + 1, 1, std::to_string(nSystem));
    };
    const std::string sBlob = "<Version>\r\nVersion=SX Version: 1. 6 Typ:ULVO/Pertano\r\n</Version>\r\n<DB>\r\n" +
                              ZeileIn(2, 20, 1, 7) + ZeileIn(1, 21, 2, 5) + ZeileIn(1, 22, 1, 7) + ZeileIn(1, 23, 1, 5) +
                              ZeileIn(2, 24, 2, 7) + ZeileIn(2, 25, 1, 7) + ZeileIn(2, 26, 1, 6) +
                              Zeile(3, "interne Gruppenadressen", 204, 0) + Zeile(1, "Panel", 109, 0) + "</DB>\r\n";
    pInstanz->ClearDatenStream();
    pInstanz->GetBlobStream()->Write(sBlob.data(), static_cast<int>(sBlob.size()));
    ASSERT_TRUE(pInstanz->InitData());

    std::map<int, std::vector<std::pair<int, int>>> mapFolge; // system: (parent, handle) in map order
    for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
        for (const auto& [nParent, d] : *pMap)
            mapFolge[nSystem].emplace_back(nParent, d.Handle);
    using V = std::vector<std::pair<int, int>>;
    EXPECT_EQ(mapFolge[1], (V{{0, 1}, {0, 3}, {5, 23}, {5, 21}, {7, 22}}));
    EXPECT_EQ(mapFolge[2], (V{{6, 26}, {7, 20}, {7, 25}, {7, 24}}));
    for (int nHandle : {20, 21, 22, 23, 24, 25, 26})
        EXPECT_NE(pInstanz->FindDatenSatz(nHandle < 24 && nHandle != 20 ? 1 : 2, -1, nHandle), nullptr) << nHandle;
}

TEST_F(TStoreTest, ReloadReadsIntoThePreviousStoresNodesWithoutTheirValues)
{
    // The first load's records carry a value in every field; the second load's lines leave them
    // 0 or empty. A reload takes its nodes from the store before: nothing of that may show through.
    TDatenStruktur Voll;
    Voll.Name = "voll";
    Voll.Typ = 1;
    Voll.Parent = 5;
    Voll.System = 1;
    for (int* p : {&Voll.Next, &Voll.Param1, &Voll.Param7, &Voll.Param19})
        *p = 77;
    Voll.Bool1 = Voll.Bool10 = true;
    for (AnsiString* p : {&Voll.String1, &Voll.String2, &Voll.String3, &Voll.String4, &Voll.String5})
        *p = "ein Text, der laenger ist als ein kurzer";
    const auto Laden = [&](const std::string& sDb) {
        const std::string sBlob = "<Version>\r\nVersion=SX Version: 1. 6 Typ:ULVO/Pertano\r\n</Version>\r\n<DB>\r\n" +
                                  sDb + Zeile(3, "interne Gruppenadressen", 204, 0) + Zeile(1, "Panel", 109, 0) +
                                  "</DB>\r\n";
        pInstanz->ClearDatenStream();
        pInstanz->GetBlobStream()->Write(sBlob.data(), static_cast<int>(sBlob.size()));
        return pInstanz->InitData();
    };
    std::string sVoll;
    for (int nHandle = 10; nHandle < 20; ++nHandle)
    {
        Voll.Handle = nHandle;
        sVoll += Voll.GetDatensatzString().str() + "\r\n";
    }
    ASSERT_TRUE(Laden(sVoll));
    ASSERT_TRUE(Laden(sVoll)) << "the second load reads into the first one's nodes";
    Voll.Handle = 12;
    EXPECT_EQ(*pInstanz->FindDatenSatz(1, 5, 12), Voll);
    std::string sLeer;
    for (int nHandle = 30; nHandle < 45; ++nHandle) // more records than nodes kept
        sLeer += Zeile(nHandle, "leer", 1, 5);
    ASSERT_TRUE(Laden(sLeer));
    ASSERT_TRUE(Laden(sLeer));
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), 17);
    for (int nHandle = 30; nHandle < 45; ++nHandle)
    {
        TDatenStruktur Erwartet;
        Erwartet.Handle = nHandle;
        Erwartet.Name = "leer";
        Erwartet.Typ = 1;
        Erwartet.Parent = 5;
        Erwartet.System = 1;
        const TDatenStruktur* p = pInstanz->FindDatenSatz(1, 5, nHandle);
        ASSERT_NE(p, nullptr) << nHandle;
        EXPECT_EQ(*p, Erwartet) << nHandle;
    }
    EXPECT_EQ(pInstanz->FindDatenSatz(1, -1, 12), nullptr);
}

// A handle registered for another object refuses the second one with the record check's box. The
// records are then as the registered object has them: a record the refused object wrote over the
// registered one's is written again, one it wrote of its own goes. The caller keeps the refused object;
// the hand-over form frees it and takes its node away. The same object again is no refusal.
TEST_F(TStoreTest, RegistryRefusesASecondObjectOfAHandle)
{
    NobexBasic::TDataBasis* pErstes = Objekt(0);
    const int nHandle = pErstes->GetHandle();
    EXPECT_TRUE(pInstanz->SetPointer2List(pErstes)) << "the same object again";
    const AnsiString sKopf = Ansi("Beim Pürfen der Datensaetze ist folgender Fehler aufgetreten:\n\nFür folgende "
                                  "Datensätze ist der Handle schon vergeben:\n\nHandle: ") +
                             IntToStr(nHandle) + " / Name: ";
    struct TFall
    {
        const char* pszName;
        int nParent;  // 0: the first object's record, 7: a record of its own
    };
    for (const TFall& f : {TFall{"ueber", 0}, TFall{"eigen", 7}})
    {
        SCOPED_TRACE(f.pszName);
        auto pZweites = std::make_unique<NobexKav::TOrdnerSoftwareModul>(Main.GetHandle(), 1, f.nParent, f.pszName, nHandle);
        pZweites->Write(*pInstanz->GetDatenSatz(pZweites.get()));
        Dialogs->Expect(IDOK, "Fehler", sKopf + pZweites->GetName(false));
        EXPECT_FALSE(pInstanz->SetPointer2List(pZweites.get()));
        EXPECT_EQ(Dialogs->Shown().back().sText, sKopf + pZweites->GetName(false));
        EXPECT_EQ(Dialogs->Shown().back().nFlags, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        EXPECT_EQ(pInstanz->FindHandle(nHandle), pErstes);
        ASSERT_NE(pInstanz->FindDatenSatz(1, 0, nHandle), nullptr);
        EXPECT_EQ(pInstanz->FindDatenSatz(1, 0, nHandle)->Name, AnsiString("Ordner"));
        EXPECT_EQ(pInstanz->FindDatenSatz(1, 7, nHandle), nullptr);
        EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), 1);
        EXPECT_FALSE(pInstanz->DeletePointerFromList(pZweites.get())) << "still the caller's";
    }

    class TGemerkt : public NobexKav::TOrdnerSoftwareModul
    {
    public:
        TGemerkt(HWND hMain, int nHandle, bool& rbFrei)
            : NobexKav::TOrdnerSoftwareModul(hMain, 1, 0, "gemerkt", nHandle), m_rbFrei(rbFrei)
        {
        }
        ~TGemerkt() override { m_rbFrei = true; }

    private:
        bool& m_rbFrei;
    };
    bool bFrei = false;
    auto* pNeu = new TGemerkt(Main.GetHandle(), nHandle, bFrei);
    Main.FormVerw.lstDeleteNode.clear();
    Dialogs->Expect(IDOK, "Fehler", sKopf + "gemerkt");
    EXPECT_FALSE(pInstanz->UebernimmObjekt(pNeu));
    EXPECT_TRUE(bFrei);
    EXPECT_EQ(Main.FormVerw.lstDeleteNode, std::vector<int>{nHandle}) << "a node made for it goes";
    EXPECT_EQ(pInstanz->FindHandle(nHandle), pErstes);
    EXPECT_FALSE(pInstanz->DeletePointerFromList(nullptr));
}

// A new object whose handle is taken is refused before it writes anything: it is freed, it makes no
// record of its own and the registered object's record stays as it was.
TEST_F(TStoreTest, NewObjectRefusedByItsHandleWritesNoRecord)
{
    class TZaehlend : public NobexKav::TOrdnerSoftwareModul
    {
    public:
        TZaehlend(HWND hMain, int nParent, int nHandle, int& rnWrites, bool& rbFrei)
            : NobexKav::TOrdnerSoftwareModul(hMain, 1, nParent, "neu", nHandle), m_rnWrites(rnWrites),
              m_rbFrei(rbFrei)
        {
        }
        ~TZaehlend() override { m_rbFrei = true; }
        void Write(TDatenStruktur& rDatensatz) override
        {
            ++m_rnWrites;
            NobexKav::TOrdnerSoftwareModul::Write(rDatensatz);
        }

    private:
        int& m_rnWrites;
        bool& m_rbFrei;
    };
    NobexBasic::TDataBasis* pErstes = Objekt(0);
    const int nHandle = pErstes->GetHandle();
    const TDatenStruktur Vorher = *pInstanz->FindDatenSatz(1, 0, nHandle);
    for (const int nParent : {0, 7})
    {
        SCOPED_TRACE(nParent);
        int nWrites = 0;
        bool bFrei = false;
        Dialogs->Expect(IDOK, "Fehler", "schon vergeben");
        EXPECT_FALSE(pInstanz->NeuesObjektEintragen(new TZaehlend(Main.GetHandle(), nParent, nHandle, nWrites, bFrei), 3));
        EXPECT_TRUE(bFrei);
        EXPECT_EQ(nWrites, 0);
        EXPECT_EQ(pInstanz->FindDatenSatz(1, 7, nHandle), nullptr);
        ASSERT_NE(pInstanz->FindDatenSatz(1, 0, nHandle), nullptr);
        EXPECT_EQ(*pInstanz->FindDatenSatz(1, 0, nHandle), Vorher);
        EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), 1);
        EXPECT_EQ(pInstanz->FindHandle(nHandle), pErstes);
    }
}

// A folder of another class that writes a text of its own and, when asked, one side record.
class TFremdesOrdner : public NobexKav::TOrdnerSoftwareModul
{
public:
    TFremdesOrdner(HWND hMain, int nHandle, bool bSeite)
        : NobexKav::TOrdnerSoftwareModul(hMain, 1, 0, "fremd", nHandle), m_bSeite(bSeite)
    {
    }
    void Write(TDatenStruktur& rDatensatz) override
    {
        const int nAlt = rDatensatz.Next;
        NobexKav::TOrdnerSoftwareModul::Write(rDatensatz);
        rDatensatz.String3 = "nur fremd";
        rDatensatz.Next = nAlt;
        if (m_bSeite)
        {
            if (TDatenStruktur* pSeite = GetNewNebenDatensatz(rDatensatz))
                pSeite->String1 = "Seite";
        }
        else
            rDatensatz.Next = 0;
    }

private:
    bool m_bSeite;
};

// A refused object of another class over the registered one's record: the record is as the registered
// object writes it into a new one - no field only the refused object writes, and side records only
// those of the registered object, reached from its record (none left behind by either).
TEST_F(TStoreTest, RefusedObjectOfAnotherClassLeavesNothingInTheRecord)
{
    struct TFall
    {
        const char* pszName;
        bool bRegistriertMitSeite;
        bool bAbgewiesenMitSeite;
    };
    for (const TFall& f : {TFall{"refused one with a side record", false, true},
                           TFall{"registered one with a side record", true, false}})
    {
        SCOPED_TRACE(f.pszName);
        // The one with the side record is of the other class; the other one a plain folder.
        const auto Neu = [&](bool bMitSeite, int nHandle) -> std::unique_ptr<NobexBasic::TDataBasis> {
            if (bMitSeite)
                return std::make_unique<TFremdesOrdner>(Main.GetHandle(), nHandle, true);
            return std::make_unique<NobexKav::TOrdnerSoftwareModul>(Main.GetHandle(), 1, 0, "Ordner", nHandle);
        };
        NobexBasic::TDataBasis* pErstes = Neu(f.bRegistriertMitSeite, 0).release();
        pErstes->Write(*pInstanz->GetDatenSatz(pErstes));
        ASSERT_TRUE(pInstanz->SetPointer2List(pErstes));
        const int nHandle = pErstes->GetHandle();
        const TDatenStruktur Vorher = *pInstanz->GetDatenSatz(pErstes);

        const std::unique_ptr<NobexBasic::TDataBasis> pZweites = Neu(f.bAbgewiesenMitSeite, nHandle);
        pZweites->Write(*pInstanz->GetDatenSatz(pZweites.get()));
        Dialogs->Expect(IDOK, "Fehler", "schon vergeben");
        EXPECT_FALSE(pInstanz->SetPointer2List(pZweites.get()));

        const TDatenStruktur* pNachher = pInstanz->FindDatenSatz(1, 0, nHandle);
        ASSERT_NE(pNachher, nullptr);
        EXPECT_EQ(pNachher->Typ, Vorher.Typ);
        EXPECT_EQ(pNachher->Name, Vorher.Name);
        EXPECT_EQ(pNachher->String3, Vorher.String3);
        std::vector<int> lstSeiten;
        for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
            for (const auto& [nParent, d] : *pMap)
                if (d.Parent == nHandle)
                {
                    EXPECT_EQ(d.Typ, 2);
                    EXPECT_EQ(d.String1, AnsiString("Seite"));
                    lstSeiten.push_back(d.Handle);
                }
        EXPECT_EQ(lstSeiten.size(), f.bRegistriertMitSeite ? 1u : 0u);
        EXPECT_EQ(pNachher->Next, lstSeiten.empty() ? 0 : lstSeiten.front());
        EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), 1 + static_cast<int>(lstSeiten.size()));
        EXPECT_EQ(pInstanz->FindHandle(nHandle), pErstes);
        pInstanz->DeleteDatenSatzAndNext(pErstes);
        ASSERT_TRUE(pInstanz->DeletePointerFromList(pErstes));
    }
}

TEST_F(TStoreTest, HandleTableFollowsRecordsAndObjects)
{
    pInstanz->GetDatenSatz(1, 0, 500);
    EXPECT_TRUE(Handles().IsUsed(500)) << "an inserted record marks its handle";
    pInstanz->DeleteDatenSatzAndNext(1, 0, 500);
    EXPECT_FALSE(Handles().IsUsed(500)) << "an erased record gives it back";

    NobexBasic::TDataBasis* p = Objekt(0);
    const int nHandle = p->GetHandle();
    pInstanz->DeleteDatenSatzAndNext(p);
    EXPECT_TRUE(Handles().IsUsed(nHandle)) << "the registered object still holds it";
    EXPECT_TRUE(pInstanz->DeletePointerFromList(p));
    EXPECT_FALSE(Handles().IsUsed(nHandle)) << "no record and no object: free";
}

TEST_F(TStoreTest, FaultsOfTheStoreRaiseTheirNumbers)
{
    const auto Nummer = [](auto f) {
        try
        {
            f();
        }
        catch (const KavConfig::E_InstVerw& e)
        {
            return e.GetErrorNr();
        }
        return 0;
    };
    EXPECT_EQ(Nummer([&] { pInstanz->SetPointer2List(nullptr); }), 6);
    KavConfig::TDeviceInstanz::TIteratorPair Paar;
    EXPECT_EQ(Nummer([&] { pInstanz->GetChildIteratorPair(nullptr, Paar); }), 5);
    NobexKav::TOrdnerSoftwareModul Fremd(Main.GetHandle(), 99, 0, "fremd", 900);
    EXPECT_EQ(Nummer([&] { pInstanz->GetChildIteratorPair(&Fremd, Paar); }), 4);
    TDatenStruktur d;
    d.System = 98;
    EXPECT_EQ(Nummer([&] { pInstanz->DeleteDatensatz(d); }), 4);
}

TEST_F(TStoreTest, ChildrenOfAParentComeInInsertionOrder)
{
    NobexBasic::TDataBasis* pParent = Objekt(0);
    std::vector<int> lstHandles;
    for (int i = 0; i < 3; ++i)
        lstHandles.push_back(Objekt(pParent->GetHandle())->GetHandle());
    std::list<NobexBasic::TDataBasis*> lstKinder;
    pInstanz->GetAllPointerFromDatentyp(6390, lstKinder, pParent);
    std::vector<int> lstGefunden;
    for (auto* p : lstKinder)
        lstGefunden.push_back(p->GetHandle());
    EXPECT_EQ(lstGefunden, lstHandles);
}

TEST_F(TStoreTest, CheckWithoutOrphansLeavesTheReport)
{
    Objekt(Objekt(0)->GetHandle());
    AnsiString sBericht = "unverändert";
    EXPECT_TRUE(pInstanz->CheckDatensaetze(sBericht, true));
    EXPECT_EQ(sBericht, AnsiString("unverändert"));
}

// Mended: the literal check kept orphans that have no model object and still reported
// "Die Daten wurden korrigiert".
TEST_F(TStoreTest, CheckRemovesEveryOrphanWithOrWithoutObject)
{
    const int nMitObjekt = Objekt(800)->GetHandle();
    TDatenStruktur* pOhne = pInstanz->GetDatenSatz(1, 801, 802);
    pOhne->Name = "ohne";
    Objekt(0);
    AnsiString sBericht;
    EXPECT_FALSE(pInstanz->CheckDatensaetze(sBericht, false));
    EXPECT_EQ(sBericht, AnsiString("Die Daten wurden korrigiert"));
    EXPECT_EQ(pInstanz->FindHandle(nMitObjekt), nullptr);
    EXPECT_EQ(pInstanz->FindDatenSatz(1, -1, 802), nullptr);
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), 1);
    AnsiString sNochmal = "x";
    EXPECT_TRUE(pInstanz->CheckDatensaetze(sNochmal, false));
}

TEST_F(TStoreTest, CheckAsksAndNoKeepsTheOrphans)
{
    pInstanz->GetDatenSatz(1, 801, 802)->Name = "Waise";
    Dialogs->Expect(IDNO, "Fehler", "Handle: 802 / Name: Waise");
    AnsiString sBericht;
    EXPECT_FALSE(pInstanz->CheckDatensaetze(sBericht, true));
    EXPECT_NE(pInstanz->FindDatenSatz(1, -1, 802), nullptr);
}

TEST_F(TStoreTest, CleanUpDropsEveryRecordNoObjectWrites)
{
    NobexBasic::TDataBasis* p = Objekt(0);
    pInstanz->GetDatenSatz(1, 0, 900);
    EXPECT_TRUE(pInstanz->CleanUpBlob(true));
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), 1);
    EXPECT_NE(pInstanz->FindDatenSatz(1, 0, p->GetHandle()), nullptr);
    EXPECT_FALSE(pInstanz->CleanUpBlob(false));
}

// A loop over the device's records is linear: the store finds a record by its handle through its
// index, so ten thousand look-ups among ten thousand records stay cheap.
TEST_F(TStoreTest, ManyRecordsAreFoundByHandle)
{
    for (int h = 1; h <= 10000; ++h)
        pInstanz->GetDatenSatz(1, h % 50, h);
    for (int h = 1; h <= 10000; ++h)
        ASSERT_EQ(pInstanz->GetDatenSatz(1, -1, h)->Handle, h);
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), 10000);
}

} // namespace
