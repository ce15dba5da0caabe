// The logic gates on the real device instance: a new gate's records and objects as the model gives
// them (two inputs, one output), the position and memory rules after deletions, the limit boxes, the
// resource check before a gate or a connection is made, an input or output whose object is refused
// taken out again, and the association question before a gate goes.
#include <string>
#include <tuple>
#include <vector>

#include "Exception.h"
#include "KavConfigTestUmgebung.h"
#include "TBeobachteteInstanz.h"
#include "TDeviceInstanzKav.h"
#include "TEtsDeviceParam.h"
#include "TEtsObjekt.h"
#include "VkTexte.h"

namespace {

using namespace KavConfigTest;
using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;

// Refuses every modify list that creates a communication object while bVerweigern is set.
class TVerweigerndeInstanz : public TBeobachteteInstanz
{
public:
    using TBeobachteteInstanz::TBeobachteteInstanz;
    bool ModifyE2IMemoryData(std::list<NobexBasic::tagRecModifyE2iData>* pListe) override
    {
        if (bVerweigern && pListe != nullptr)
            for (const auto& e : *pListe)
                if (e.bArt == NobexBasic::ncModifyArtObjekt)
                    return false;
        return TBeobachteteInstanz::ModifyE2IMemoryData(pListe);
    }
    bool bVerweigern = false;
};

class TLogikgatterModulTest : public TEts2Test
{
protected:
    void SetUp() override
    {
        TEts2Test::SetUp();
        pVerweigernd = NeueInstanz<TVerweigerndeInstanz>();
        ASSERT_NE(pVerweigernd, nullptr);
        ASSERT_TRUE(NeuesGeraet());
        for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
            for (const auto& [nP, r] : *pMap)
                if (r.Typ == 6346)
                    pOrdner = pInstanz->FindHandle(r.Handle);
        ASSERT_NE(pOrdner, nullptr);
    }

    std::vector<TDataBasis*> Kinder(TDataBasis* pParent, int nTyp)
    {
        std::vector<TDataBasis*> lst;
        for (TDataBasis* p : pInstanz->GetChildObjects(pParent))
            if (p->GetTyp() == nTyp)
                lst.push_back(p);
        return lst;
    }

    TDataBasis* GatterAn(int nPos)
    {
        for (TDataBasis* p : Kinder(pOrdner, 6347))
            if (pInstanz->GetDatenSatz(p)->Param1 == nPos)
                return p;
        return nullptr;
    }

    TVerweigerndeInstanz* pVerweigernd = nullptr;
    TDataBasis* pOrdner = nullptr;
};

using TZeile = std::tuple<int, std::string, int, int, int>; // Typ, Name, Param1, Param4, Param5

TEST_F(TLogikgatterModulTest, NewGateHasTwoInputsAndAnOutputWithTheirObjects)
{
    ASSERT_TRUE(pInstanz->CreateLogikgatter(nullptr, pOrdner, true));
    ASSERT_EQ(Kinder(pOrdner, 6347).size(), 1u);
    TDataBasis* pGatter = Kinder(pOrdner, 6347).front();
    std::vector<TZeile> lstZeilen;
    std::vector<std::tuple<int, int, std::string>> lstObjekte; // owner type, identifier, name
    std::vector<TDataBasis*> lstOwner{pGatter};
    for (TDataBasis* p : pInstanz->GetChildObjects(pGatter))
        lstOwner.push_back(p);
    for (TDataBasis* p : lstOwner)
    {
        const TDatenStruktur* d = pInstanz->GetDatenSatz(p);
        lstZeilen.emplace_back(d->Typ, AnsiToUtf8(d->Name), d->Param1, d->Param4, d->Param5);
        std::list<NobexUlvoEts::TEtsObjekt*> lst;
        pInstanz->GetAllObjektPointer(&lst, p);
        for (NobexUlvoEts::TEtsObjekt* o : lst)
            lstObjekte.emplace_back(d->Typ, static_cast<int>(o->GetIdentifier()), AnsiToUtf8(o->GetName(false)));
    }
    EXPECT_EQ(lstZeilen, (std::vector<TZeile>{{6347, "Logikgatter", 1, 1, 2},
                                              {6349, "Eingang", 1, 1, 1},
                                              {6349, "Eingang", 2, 2, 1},
                                              {6350, "Ausgang", 9, 1, 1}}));
    EXPECT_EQ(lstObjekte, (std::vector<std::tuple<int, int, std::string>>{
                              {6349, 26, "Eingang"}, {6349, 26, "Eingang"}, {6350, 27, "Ausgang"}}));
}

// The gate's tree node follows the node flag; its inputs and output always get theirs. The add chain
// asks for the node.
TEST_F(TLogikgatterModulTest, TheGatesTreeNodeFollowsTheNodeFlag)
{
    const auto Knoten = [&](TDataBasis* pParent) {
        std::vector<int> lst;
        for (const auto& [pP, pO] : Main.lstKnoten)
            if (pP == pParent)
                lst.push_back(pO->GetTyp());
        return lst;
    };
    Main.lstKnoten.clear();
    ASSERT_TRUE(pInstanz->CreateLogikgatter(nullptr, pOrdner, false));
    TDataBasis* pOhne = GatterAn(1);
    EXPECT_TRUE(Knoten(pOrdner).empty());
    EXPECT_EQ(Knoten(pOhne), (std::vector<int>{6349, 6349, 6350}));

    Main.lstKnoten.clear();
    ASSERT_TRUE(pInstanz->AddData(pOrdner, 6347));
    EXPECT_EQ(Knoten(pOrdner), (std::vector<int>{6347}));
    EXPECT_EQ(Knoten(GatterAn(2)), (std::vector<int>{6349, 6349, 6350}));
}

// Three gates, one deleted: the position id fills the lowest gap, the memory position never goes
// below the smallest one in use.
struct TPosFall
{
    int nGeloescht;
    int nPos;
    int nSpeicher;
};

TEST_F(TLogikgatterModulTest, PositionAndMemoryRulesAfterADeletion)
{
    for (const TPosFall& f : {TPosFall{1, 1, 4}, TPosFall{2, 2, 2}})
    {
        SCOPED_TRACE(f.nGeloescht);
        for (TDataBasis* p : Kinder(pOrdner, 6347))
            ASSERT_TRUE(pInstanz->DeleteData(p));
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(pInstanz->CreateLogikgatter(nullptr, pOrdner, true));
        ASSERT_TRUE(pInstanz->DeleteData(GatterAn(f.nGeloescht)));
        int nPos = 0;
        int nSpeicher = 0;
        EXPECT_EQ(pInstanz->GetSpeicherAndTreePosModulVk(pOrdner, nPos, 1, 6347, nSpeicher), 2);
        EXPECT_EQ(nPos, f.nPos);
        EXPECT_EQ(nSpeicher, f.nSpeicher);
        ASSERT_TRUE(pInstanz->CreateLogikgatter(nullptr, pOrdner, true));
        TDataBasis* pNeu = GatterAn(f.nPos);
        ASSERT_NE(pNeu, nullptr);
        EXPECT_EQ(pInstanz->GetDatenSatz(pNeu)->Param4, f.nSpeicher);
    }
}

// Only gates, inputs and outputs keep a memory position: a child record of another type that is
// asked for raises the error; a type without records below the parent counts none.
TEST_F(TLogikgatterModulTest, FreePositionsOfAnotherTypeRaiseOnlyWhenSuchARecordIsThere)
{
    int nPos = 0;
    int nSpeicher = 0;
    EXPECT_EQ(pInstanz->GetSpeicherAndTreePosModulVk(pOrdner, nPos, 1, 900, nSpeicher), 0);
    EXPECT_EQ(nPos, 1);
    EXPECT_EQ(nSpeicher, 1);
    ASSERT_FALSE(VomTyp(902, pOrdner->GetHandle()).empty()) << "the gate variables lie below the folder";
    try
    {
        pInstanz->GetSpeicherAndTreePosModulVk(pOrdner, nPos, 1, 902, nSpeicher);
        ADD_FAILURE() << "no error for the variables";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message, AnsiString("TDeviceInstanzKav::GetSpeicherAndTreePosModulVk - Unbekannter Datentyp"));
    }
}

TEST_F(TLogikgatterModulTest, LimitBoxes)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(pInstanz->CreateLogikgatter(nullptr, pOrdner, true));
    const int nVorher = pInstanz->GetAnzahlDatensaetze();
    Dialogs->Expect(IDOK, "Hinweis", "Maximale Anzahl an Logikgattern ist erreicht.");
    EXPECT_FALSE(pInstanz->CreateLogikgatter(nullptr, pOrdner, true));
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nVorher);

    TDataBasis* pGatter = GatterAn(1);
    for (int i = 3; i <= 8; ++i)
        ASSERT_TRUE(pInstanz->CreateLogikgatterEingang(pGatter));
    Dialogs->Expect(IDOK, "Hinweis", "Maximale Anzahl an Eing\xE4ngen ist erreicht.");
    EXPECT_FALSE(pInstanz->CreateLogikgatterEingang(pGatter));
    EXPECT_EQ(Kinder(pGatter, 6349).size(), 8u);
    Dialogs->Expect(IDOK, "Hinweis", "Maximale Anzahl an Ausg\xE4ngen ist erreicht.");
    EXPECT_FALSE(pInstanz->CreateLogikgatterAusgang(pGatter));
    EXPECT_EQ(Kinder(pGatter, 6350).size(), 1u);

    for (int i = 8; i > 1; --i)
        ASSERT_TRUE(pInstanz->DeleteData(Kinder(pGatter, 6349).back()));
    Dialogs->Expect(IDOK, "Hinweis", NobexModulVk::GetVkText(NobexModulVk::vkEingangNichtLoeschbar));
    EXPECT_FALSE(pInstanz->DeleteLogikgatterEingang(Kinder(pGatter, 6349).front()));
    EXPECT_EQ(Kinder(pGatter, 6349).size(), 1u);
}

TEST_F(TLogikgatterModulTest, ConnectionWhoseObjectIsRefusedIsTakenOut)
{
    ASSERT_TRUE(pInstanz->CreateLogikgatter(nullptr, pOrdner, true));
    TDataBasis* pGatter = GatterAn(1);
    ASSERT_TRUE(pInstanz->DeleteData(Kinder(pGatter, 6350).front()));
    const int nVorher = pInstanz->GetAnzahlDatensaetze();
    pVerweigernd->bVerweigern = true;
    EXPECT_FALSE(pInstanz->CreateLogikgatterEingang(pGatter));
    EXPECT_EQ(Kinder(pGatter, 6349).size(), 2u);
    EXPECT_FALSE(pInstanz->CreateLogikgatterAusgang(pGatter));
    EXPECT_TRUE(Kinder(pGatter, 6350).empty());
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nVorher);
    pVerweigernd->bVerweigern = false;
    EXPECT_TRUE(pInstanz->CreateLogikgatterEingang(pGatter));
    EXPECT_EQ(pInstanz->GetDatenSatz(Kinder(pGatter, 6349).back())->Param1, 3) << "the refused one left no gap";
}

// The memory is checked for the objects of the gate's two inputs and output (three 1-bit objects), or
// of one connection, before anything is made; a refusal shows the resource manager's box and then the
// device's detail box.
TEST_F(TLogikgatterModulTest, ResourceCheckComesBeforeTheGateOrAConnectionIsMade)
{
    const char* const sKnapp = "Nicht gen\xFCgend System-Resourcen vorhanden.";
    const char* const sNichtEinfuegen =
        "Das Objekt kann nicht eingef\xFCgt werden, da keine weiteren Ressourcen zur Verf\xFCgung stehen.";
    const auto ErwarteAblehnung = [&] {
        Dialogs->Expect(IDOK, "Fehler", sKnapp);
        Dialogs->Expect(IDOK, "Fehler", sNichtEinfuegen);
    };
    const int nVorher = pInstanz->GetAnzahlDatensaetze();
    pVerweigernd->Vergiss();
    pVerweigernd->Begrenze(2);
    ErwarteAblehnung();
    EXPECT_FALSE(pInstanz->CreateLogikgatter(nullptr, pOrdner, true));
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nVorher) << "nothing made before the check";
    EXPECT_TRUE(pVerweigernd->lstListen.empty());
    const auto lstBoxen = Dialogs->Shown();
    ASSERT_GE(lstBoxen.size(), 1u);
    const auto& Box = lstBoxen.back();
    EXPECT_EQ(Box.eKind, TUserDialogKind::DetailBox);
    EXPECT_EQ(Box.sText, AnsiString(sNichtEinfuegen));
    EXPECT_EQ(Box.sDetail, AnsiString());
    EXPECT_EQ(Box.nFlags & 0xF0u, 48u);

    pVerweigernd->Begrenze(3);
    ASSERT_TRUE(pInstanz->CreateLogikgatter(nullptr, pOrdner, true));
    TDataBasis* pGatter = GatterAn(1);
    ASSERT_NE(pGatter, nullptr);
    EXPECT_EQ(Kinder(pGatter, 6349).size(), 2u);
    EXPECT_EQ(Kinder(pGatter, 6350).size(), 1u);

    ASSERT_TRUE(pInstanz->DeleteData(Kinder(pGatter, 6350).front()));
    pVerweigernd->Begrenze(0);
    const int nMitGatter = pInstanz->GetAnzahlDatensaetze();
    ErwarteAblehnung();
    EXPECT_FALSE(pInstanz->CreateLogikgatterEingang(pGatter));
    ErwarteAblehnung();
    EXPECT_FALSE(pInstanz->CreateLogikgatterAusgang(pGatter));
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nMitGatter);
    EXPECT_EQ(Kinder(pGatter, 6349).size(), 2u);
    EXPECT_TRUE(Kinder(pGatter, 6350).empty());
    pVerweigernd->Begrenze(1);
    EXPECT_TRUE(pInstanz->CreateLogikgatterAusgang(pGatter));
}

// Linked objects on an input and on the output: one question; No keeps gate, connections and links,
// Yes removes them all.
TEST_F(TLogikgatterModulTest, DeletingALinkedGateAsksOnce)
{
    ASSERT_TRUE(pInstanz->CreateLogikgatter(nullptr, pOrdner, true));
    TDataBasis* pGatter = GatterAn(1);
    ASSERT_NE(pGatter, nullptr);
    for (TDataBasis* p : {Kinder(pGatter, 6349).back(), Kinder(pGatter, 6350).front()})
    {
        std::list<NobexUlvoEts::TEtsObjekt*> lst;
        pInstanz->GetAllObjektPointer(&lst, p);
        ASSERT_EQ(lst.size(), 1u);
        lst.front()->vecGrpAdrId.push_back({});
    }
    const char* const sFrage = "Dieser Vorgang wird Assoziationen l\xF6schen.\nFortfahren?";
    const int nVorher = pInstanz->GetAnzahlDatensaetze();
    Dialogs->Expect(IDNO, "Best\xE4tigen", sFrage);
    EXPECT_TRUE(pInstanz->DeleteData(pGatter)) << "the add and delete chain answers true";
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nVorher);
    ASSERT_EQ(GatterAn(1), pGatter);
    EXPECT_EQ(Kinder(pGatter, 6349).size(), 2u);
    EXPECT_EQ(Kinder(pGatter, 6350).size(), 1u);

    Dialogs->Expect(IDYES, "Best\xE4tigen", sFrage);
    EXPECT_TRUE(pInstanz->DeleteLogikgatter(pGatter));
    EXPECT_TRUE(Kinder(pOrdner, 6347).empty());
    int nReste = 0;
    for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
        for (const auto& [nP, r] : *pMap)
            nReste += r.Typ == 6349 || r.Typ == 6350 ? 1 : 0;
    EXPECT_EQ(nReste, 0);
}

// The refreshes in the model test's order: per input the modify list's sort and names, the input's
// sort, then the creation's three; for the output the modify list's two, its sort and the names.
TEST_F(TLogikgatterModulTest, NewGateRefreshesInTheModelTestsOrder)
{
    using namespace NobexBasic;
    Main.Pump();
    Main.lstNachrichten.clear();
    ASSERT_TRUE(pInstanz->CreateLogikgatter(nullptr, pOrdner, true));
    Main.Pump();
    std::vector<UINT> lstIst;
    for (const auto& n : Main.lstNachrichten)
        if (n.nMsg == WM_USER_ABGLEICHFORMVERW || n.nMsg == WM_USER_AKTUALISIEREANSICHT ||
            n.nMsg == WM_USER_AKTUALISIEREANDERE || n.nMsg == WM_USER_UPDATETREENAMES || n.nMsg == WM_USER_SETACTIVECELL ||
            n.nMsg == WM_USER_TREESORT)
            lstIst.push_back(n.nMsg);
    const std::vector<UINT> lstEingang{WM_USER_TREESORT, WM_USER_UPDATETREENAMES, WM_USER_TREESORT,
                                       WM_USER_AKTUALISIEREANSICHT, WM_USER_ABGLEICHFORMVERW, WM_USER_TREESORT};
    std::vector<UINT> lstSoll = lstEingang;
    lstSoll.insert(lstSoll.end(), lstEingang.begin(), lstEingang.end());
    lstSoll.insert(lstSoll.end(), {WM_USER_TREESORT, WM_USER_UPDATETREENAMES, WM_USER_TREESORT, WM_USER_UPDATETREENAMES});
    EXPECT_EQ(lstIst, lstSoll);
}

// A gate whose third input came after its output: the inputs go first, in their order, then the
// output, each as the device deletes one object (its node, then its pair of refresh messages), and
// then the gate itself with one pair.
TEST_F(TLogikgatterModulTest, DeletingAGateTakesTheInputsThenTheOutputThenItself)
{
    using namespace NobexBasic;
    ASSERT_TRUE(pInstanz->CreateLogikgatter(nullptr, pOrdner, true));
    TDataBasis* pGatter = GatterAn(1);
    ASSERT_NE(pGatter, nullptr);
    ASSERT_TRUE(pInstanz->CreateLogikgatterEingang(pGatter));
    // The nodes in order: each connection's object, then the connection; the gate last.
    std::vector<TDataBasis*> lstVerbindungen = Kinder(pGatter, 6349);
    ASSERT_EQ(lstVerbindungen.size(), 3u);
    lstVerbindungen.push_back(Kinder(pGatter, 6350).front());
    ASSERT_NE(pInstanz->GetChildObjects(pGatter).back(), lstVerbindungen.back()) << "the output is not the last child";
    std::vector<int> lstSoll;
    for (TDataBasis* p : lstVerbindungen)
    {
        std::list<NobexUlvoEts::TEtsObjekt*> lst;
        pInstanz->GetAllObjektPointer(&lst, p);
        ASSERT_EQ(lst.size(), 1u);
        lstSoll.push_back(lst.front()->GetHandle());
        lstSoll.push_back(p->GetHandle());
    }
    lstSoll.push_back(pGatter->GetHandle());

    Main.Pump();
    Main.lstNachrichten.clear();
    Main.FormVerw.lstDeleteNode.clear();
    // At each node's turn, the refresh messages posted so far.
    std::vector<int> lstPostsBeimKnoten;
    const auto Refreshs = [&] {
        int n = 0;
        // Taken from the queue unrun, so that nothing else happens while the gate goes.
        MSG Msg;
        while (PeekMessage(&Msg, Main.GetHandle(), 0, 0, PM_REMOVE))
            Main.lstNachrichten.push_back({Msg.message, Msg.wParam, Msg.lParam});
        for (const auto& m : Main.lstNachrichten)
            n += m.nMsg == WM_USER_ABGLEICHFORMVERW || m.nMsg == WM_USER_UPDATETREENAMES ? 1 : 0;
        return n;
    };
    Main.FormVerw.fnBeiDeleteNode = [&](TDataBasis*) { lstPostsBeimKnoten.push_back(Refreshs()); };
    ASSERT_TRUE(pInstanz->DeleteLogikgatter(pGatter));
    Main.FormVerw.fnBeiDeleteNode = nullptr;
    EXPECT_EQ(Main.FormVerw.lstDeleteNode, lstSoll);
    EXPECT_EQ(lstPostsBeimKnoten, (std::vector<int>{0, 0, 2, 2, 4, 4, 6, 6, 8}));
    std::vector<std::pair<UINT, WPARAM>> lstIst;
    Refreshs();
    for (const auto& m : Main.lstNachrichten)
        if (m.nMsg == WM_USER_ABGLEICHFORMVERW || m.nMsg == WM_USER_UPDATETREENAMES)
            lstIst.emplace_back(m.nMsg, m.wParam);
    std::vector<std::pair<UINT, WPARAM>> lstPaare;
    for (int i = 0; i < 5; ++i)
        lstPaare.insert(lstPaare.end(), {{WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1)},
                                         {WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1)}});
    EXPECT_EQ(lstIst, lstPaare) << "one pair per connection, then the gate's own pair";
    EXPECT_TRUE(Kinder(pOrdner, 6347).empty());
}

TEST_F(TLogikgatterModulTest, DeletingALinkedInputAsksAndNoKeepsIt)
{
    ASSERT_TRUE(pInstanz->CreateLogikgatter(nullptr, pOrdner, true));
    TDataBasis* pGatter = GatterAn(1);
    ASSERT_NE(pGatter, nullptr);
    TDataBasis* pEingang = Kinder(pGatter, 6349).front();
    std::list<NobexUlvoEts::TEtsObjekt*> lst;
    pInstanz->GetAllObjektPointer(&lst, pEingang);
    ASSERT_EQ(lst.size(), 1u);
    lst.front()->vecGrpAdrId.push_back({});
    Dialogs->Expect(IDNO, "Best\xE4tigen", "Dieser Vorgang wird Assoziationen l\xF6schen.\nFortfahren?");
    EXPECT_FALSE(pInstanz->DeleteLogikgatterEingang(pEingang));
    EXPECT_EQ(Kinder(pGatter, 6349).size(), 2u);
    lst.clear();
    pInstanz->GetAllObjektPointer(&lst, pEingang);
    EXPECT_EQ(lst.size(), 1u);
}

} // namespace
