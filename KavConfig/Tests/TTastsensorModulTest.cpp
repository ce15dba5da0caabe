// The push-button module on the real device instance: the panel's own sensor for each key count, a
// plugged-on module with its named items and its limits, pair and rocker changes sent by the model
// objects through the main window, the questions before linked objects go, the lock object after a
// rocker reduction, and pair changes whose old keys or rocker cannot be deleted.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "KavConfigTestUmgebung.h"
#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDrawGridSE.h"
#include "TEtsDeviceParam.h"
#include "TEtsObjekt.h"
#include "TRegister.h"
#include "TRessourcenManager.h"
#include "TTastsensorFunktion.h"
#include "TTsBetaetigung.h"
#include "TTsSperrverhalten.h"
#include "TTsTaste.h"
#include "TTsWippe.h"

namespace {

using namespace KavConfigTest;
using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;
using NobexModulTs::T_DB_EnumTsBetaetigung;
using NobexModulTs::T_DB_EnumTsSperrverhalten;
using NobexModulTs::TTastsensorFunktion;
using NobexModulTs::TTsBetaetigung;
using NobexModulTs::TTsSperrverhalten;
using NobexModulTs::TTsTaste;
using NobexModulTs::TTsWippe;

// The dialog texts are compared in the device's single-byte character set, so umlauts stand as hex
// escapes such as \xF6, while record names pass through AnsiToUtf8 first and are compared with
// plain literals. A hex escape swallows every hex digit that follows it, so a text whose next
// letter is a to f or a digit has to be split into two literals there.
const char* const ncFrageWenigerWippen = "Der folgende Vorgang entfernt Tasten bzw. Wippen";
const char* const ncFrageAssoziationen = "Dieser Vorgang wird Assoziationen l\xF6schen.\nFortfahren?";
const char* const ncNichtAlleWippen = "Auf Grund unzureichenden Ger\xE4tespeichers konnten nicht alle\nWippen erstellt werden.";

// A panel whose resource manager allows only nMaxObjekte communication objects (0: the panel's own 102).
class TKnappeInstanz : public KavConfig::TDeviceInstanzKav
{
public:
    using KavConfig::TDeviceInstanzKav::TDeviceInstanzKav;

    // While the limit is 0 the call goes to the base class, so a test can build its panel under
    // the normal limits and tighten them afterwards.
    KavConfig::TRessourcenManager* GetPointerRessourcenManager() override
    {
        if (nMaxObjekte <= 0)
            return TDeviceInstanzKav::GetPointerRessourcenManager();
        // The limit is read only here, when the tight manager is first made. Changing nMaxObjekte
        // after that no longer alters the number it was built with, which is why a test sets the
        // limit once and takes a new instance for the next case.
        if (!m_pKnapp)
            m_pKnapp = std::make_unique<KavConfig::TRessourcenManager>(nMaxObjekte, 200, 112, 1280, 3504, 80, 80);
        // Each call copies the instance's present records into a temporary table and hands that to
        // the manager, so the limits are checked against the current state and not against that of
        // the first call. The table is given the stream's address, so the stream is declared first
        // and is destroyed last.
        TMemoryStream Leer;
        NobexBasic::TDatenManager<TDatenStruktur> Tabelle(&Leer);
        CopyStrukturDatenToDB(&Tabelle, nullptr);
        m_pKnapp->SetUpdatedDmData(&Tabelle, MainHandle());
        return m_pKnapp.get();
    }

    // Set this after the panel exists. The used-object count it is worked out from has to come
    // from the panel's own manager, and that one answers only while this is 0.
    int nMaxObjekte = 0;

private:
    std::unique_ptr<KavConfig::TRessourcenManager> m_pKnapp;
};

// Shared helpers that read the result of a change back from the records, by type number and parent
// handle, and look up the model object where one is needed. Checking both sides shows a change
// that reached the object but not its record, or the other way round.
class TTastsensorModulTest : public TEts2Test
{
protected:
    // Position id -> name of the keys (6356) or rockers (6366) below the actuation.
    std::vector<std::pair<int, std::string>> Belegung(int nTyp, const TDataBasis* pBetaetigung) const
    {
        std::vector<std::pair<int, std::string>> lst;
        for (const TDatenStruktur& d : VomTyp(nTyp, pBetaetigung->GetHandle()))
            lst.push_back({d.Param1, AnsiToUtf8(d.Name)});
        // Records come in table order, and a key made again later may stand behind the others, so
        // they are sorted by position. Two records at one position both stay in the list, so a
        // doubled key shows up as a difference.
        std::sort(lst.begin(), lst.end());
        return lst;
    }

    std::vector<int> Tasten(const TDataBasis* pBetaetigung) const
    {
        std::vector<int> lst;
        for (const auto& [nPos, s] : Belegung(6356, pBetaetigung))
            lst.push_back(nPos);
        return lst;
    }

    // A rocker stands at the position of its pair's first key, which is 2 * n - 1. Rocker 1 is
    // therefore reported as 1 and rocker 2 as 3, not as 2.
    std::vector<int> Wippen(const TDataBasis* pBetaetigung) const
    {
        std::vector<int> lst;
        for (const auto& [nPos, s] : Belegung(6366, pBetaetigung))
            lst.push_back(nPos);
        return lst;
    }

    // The communication objects below an object, depth first.
    std::vector<NobexUlvoEts::TEtsObjekt*> KommObjekte(const TDataBasis* pObjekt) const
    {
        // Every level scans all system maps for records whose parent is the given object. A
        // communication object ends its branch, while anything else is searched further down, so
        // the objects of a key's function are found from the key, the actuation or the module
        // alike.
        std::vector<NobexUlvoEts::TEtsObjekt*> lst;
        for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
            for (const auto& [nP, d] : *pMap)
                if (d.Parent == pObjekt->GetHandle())
                {
                    // A record whose handle has no model object is skipped together with
                    // everything below it, because the recursion needs the object.
                    TDataBasis* p = pInstanz->FindHandle(d.Handle);
                    if (p == nullptr)
                        continue;
                    if (auto* pEts = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(p))
                        lst.push_back(pEts);
                    else
                        for (auto* pTiefer : KommObjekte(p))
                            lst.push_back(pTiefer);
                }
        return lst;
    }

    // Finds the panel's own sensor, type 6352. A plugged-on module has type 6353 and is never
    // returned here, so tests fetch it by that type.
    TTastsensorFunktion* Sensor() const { return Erstes<TTastsensorFunktion>(6352); }
    // Takes the base type so that it serves both the own sensor and a plugged-on module. The
    // handle is read without a check, so the argument must not be null.
    TTsBetaetigung* Betaetigung(const TDataBasis* pSensor) const
    {
        return Erstes<TTsBetaetigung>(6355, pSensor->GetHandle());
    }
    TTsSperrverhalten* Sperre(const TDataBasis* pSensor) const
    {
        return Erstes<TTsSperrverhalten>(6354, pSensor->GetHandle());
    }

    // A key without function object below the actuation in place of key n: the host cannot delete it.
    void KlemmendeTaste(TTsBetaetigung* pBetaetigung, int nTaste)
    {
        // The regular key has to go first so that its number is free for the replacement. A
        // failing ASSERT leaves only this helper and not the test that called it, so the test goes
        // on and fails at its own checks.
        ASSERT_TRUE(pInstanz->DeleteTsTaste(pBetaetigung, nTaste));
        auto* p = new TTsTaste(Main.GetHandle(), pBetaetigung->GetSystemHandle(), pBetaetigung->GetHandle(),
                               "Taste " + IntToStr(nTaste), nTaste, 0);
        ASSERT_TRUE(pInstanz->NeuesObjektEintragen(p, nTaste));
    }
};

// --- The panel's own sensor --------------------------------------------------------------------------

struct TTastenFall
{
    // Goes into NeuesGeraet as the panel's parameter value and is also the key count expected back
    // from the instance.
    long nTasten;
    std::vector<int> lstTasten;
};

// Shown in a failing row's name: the parameter value and the keys expected.
inline void PrintTo(const TTastenFall& f, std::ostream* os)
{
    *os << f.nTasten << " keys:";
    // Gives for example "4 keys: 1 2 3 4". GoogleTest finds PrintTo through the argument's
    // namespace, so it has to stay in the same namespace as TTastenFall.
    for (int n : f.lstTasten)
        *os << ' ' << n;
}

// Adds the parameter to the common fixture instead of replacing it, so the helpers stay usable and
// the tests without a parameter keep the plain fixture.
class TEigenerSensorTest : public TTastsensorModulTest, public ::testing::WithParamInterface<TTastenFall>
{
};

TEST_P(TEigenerSensorTest, NewPanelHasTheSensorWithSwitchingKeys)
{
    ASSERT_TRUE(NeuesGeraet(GetParam().nTasten));
    const auto lstSensor = VomTyp(6352);
    ASSERT_EQ(lstSensor.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(lstSensor[0].Name), "Bedienwippen Raumbediengerät");
    EXPECT_EQ(lstSensor[0].Param1, 2);
    EXPECT_EQ(lstSensor[0].Parent, VomTyp(6331).at(0).Handle) << "below the room panel";
    EXPECT_EQ(pInstanz->GetAnzahlTastenFromInternalTsModul(), GetParam().nTasten);

    TTastsensorFunktion* pSensor = Sensor();
    ASSERT_NE(pSensor, nullptr);
    EXPECT_FALSE(pSensor->IsExtern());
    const auto lstSperre = VomTyp(6354, pSensor->GetHandle());
    ASSERT_EQ(lstSperre.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(lstSperre[0].Name), "Sperren");
    EXPECT_EQ(lstSperre[0].Param1, 1);
    TTsBetaetigung* pBetaetigung = Betaetigung(pSensor);
    ASSERT_NE(pBetaetigung, nullptr);
    EXPECT_EQ(AnsiToUtf8(VomTyp(6355).at(0).Name), "Betätigung");
    EXPECT_EQ(VomTyp(6355).at(0).Param1, 2);
    EXPECT_EQ(Tasten(pBetaetigung), GetParam().lstTasten);
    EXPECT_TRUE(Wippen(pBetaetigung).empty());
    // Each key has the switching function; the own sensor reserves no named items.
    for (const TDatenStruktur& d : VomTyp(6356, pBetaetigung->GetHandle()))
    {
        const auto lstFunktion = VomTyp(6359, d.Handle);
        EXPECT_EQ(lstFunktion.size(), 1u) << AnsiToUtf8(d.Name);
    }
    // This is the difference from a plugged-on module, which brings 20 registers of type 900 below
    // itself.
    EXPECT_TRUE(VomTyp(900, pSensor->GetHandle()).empty());
    // Counted over the whole instance without a parent: one lock behaviour and one actuation make
    // 2. A stray one outside the sensor would raise the sum, which the checks below the sensor
    // cannot see.
    EXPECT_EQ(VomTyp(6354).size() + VomTyp(6355).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Tasten, TEigenerSensorTest,
                         ::testing::Values(TTastenFall{2, {1, 2}}, TTastenFall{4, {1, 2, 3, 4}},
                                           TTastenFall{6, {1, 2, 3, 4, 5, 6}},
                                           TTastenFall{8, {1, 2, 3, 4, 5, 6, 7, 8}}),
                         [](const auto& Info) { return std::to_string(Info.param.nTasten) + "Tasten"; });

TEST_F(TTastsensorModulTest, PreviewKeysMapToKeysOrRocker)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TTsBetaetigung* pBetaetigung = Betaetigung(Sensor());
    ASSERT_NE(pBetaetigung, nullptr);
    // While the pair consists of keys, a preview key leads to the key of the same number. Once the
    // pair is a rocker, both of its preview keys lead to that one rocker, as the end of this test
    // checks for 3 and 4.
    EXPECT_EQ(pInstanz->GetPointerFromPreviewTaste(3), pInstanz->GetTsTaste(pBetaetigung, 3));
    EXPECT_EQ(pInstanz->GetPointerFromPreviewTaste(5), nullptr) << "outside the four keys";
    // The preview's key and LED events name the same model object.
    EXPECT_EQ(pInstanz->GetEventData(1, 3), pInstanz->GetTsTaste(pBetaetigung, 3));
    EXPECT_EQ(pInstanz->GetEventData(2, 3), pInstanz->GetTsTaste(pBetaetigung, 3));
    // The pair is set in the model object first and the change is requested afterwards, in the
    // same order in both directions. SetPaar alone is not what exchanges the keys; the request
    // that follows does it.
    pBetaetigung->SetPaar(2, T_DB_EnumTsBetaetigung::ewtfWippe);
    // Building the panel may already have used the tree, so the counters are compared with their
    // state just before the change and not with 0.
    const int nBeginUpdate = Main.FormVerw.nBeginUpdate;
    const int nDeleteNode = Main.FormVerw.nDeleteNode;
    ASSERT_TRUE(pBetaetigung->CallModifyBetaetigung(2, T_DB_EnumTsBetaetigung::ewtfWippe));
    // The nodes of keys 3 and 4 go inside one tree update, which has ended.
    EXPECT_EQ(Main.FormVerw.nBeginUpdate, nBeginUpdate + 1);
    EXPECT_EQ(Main.FormVerw.nUpdateTiefe, 0);
    // At least two, since the two keys may take nodes of their functions along; the exact number
    // is not part of this rule.
    EXPECT_GE(Main.FormVerw.nDeleteNode, nDeleteNode + 2);
    EXPECT_EQ(Main.FormVerw.nDeleteNodeOhneUpdate, 0);
    ASSERT_NE(pInstanz->GetTsWippe(pBetaetigung, 2), nullptr);
    EXPECT_EQ(pInstanz->GetPointerFromPreviewTaste(3), pInstanz->GetTsWippe(pBetaetigung, 2));
    EXPECT_EQ(pInstanz->GetPointerFromPreviewTaste(4), pInstanz->GetTsWippe(pBetaetigung, 2));
}

// --- Plugged-on module -------------------------------------------------------------------------------

TEST_F(TTastsensorModulTest, PluggedOnModuleHasEightKeysAndItsNamedItems)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TDataBasis* pOrdner = pInstanz->GetDevice();
    ASSERT_TRUE(pInstanz->AddData(pOrdner, 6353));
    const auto lstModul = VomTyp(6353, pOrdner->GetHandle());
    ASSERT_EQ(lstModul.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(lstModul[0].Name), "Modul Bedienwippen");
    EXPECT_EQ(lstModul[0].Param1, 1) << "the panel is at 2 below the system object";
    TDataBasis* pModul = pInstanz->FindHandle(lstModul[0].Handle);
    TTsBetaetigung* pBetaetigung = Betaetigung(pModul);
    ASSERT_NE(pBetaetigung, nullptr);
    EXPECT_EQ(Belegung(6356, pBetaetigung),
              (std::vector<std::pair<int, std::string>>{{1, "Taste 1"}, {2, "Taste 2"}, {3, "Taste 3"}, {4, "Taste 4"},
                                                        {5, "Taste 5"}, {6, "Taste 6"}, {7, "Taste 7"}, {8, "Taste 8"}}));
    for (int nPaar = 1; nPaar <= 4; ++nPaar)
        EXPECT_EQ(pBetaetigung->GetPaar(nPaar), T_DB_EnumTsBetaetigung::ewtfTasten);

    // Names are kept in record order and not sorted, so the front and back checks below also fix
    // which item is created first and which last.
    auto Namen = [&](int nTyp) {
        std::vector<std::string> lst;
        for (const TDatenStruktur& d : VomTyp(nTyp, pModul->GetHandle()))
            lst.push_back(AnsiToUtf8(d.Name));
        return lst;
    };
    const auto lstRegister = Namen(900);
    const auto lstTimer = Namen(901);
    const auto lstVariablen = Namen(902);
    ASSERT_EQ(lstRegister.size(), 20u);
    EXPECT_EQ(lstRegister.front(), "Modultypregister Tastsensor");
    EXPECT_EQ(lstRegister.back(), "Parameter Ausschalttimer Basis");
    ASSERT_EQ(lstTimer.size(), 9u);
    EXPECT_EQ(lstTimer.back(), "Timer allgemeine Tastenfunktion");
    ASSERT_EQ(lstVariablen.size(), 9u);
    EXPECT_EQ(lstVariablen.back(), "Variable alter Tastenzustand");

    // Deleting it takes everything below it along; the panel's own sensor is never deleted here.
    ASSERT_TRUE(pInstanz->DeleteData(pModul));
    EXPECT_TRUE(VomTyp(6353).empty());
    // The handle comes from the record copied before the deletion. pModul points to a deleted
    // object by now and must not be used for these checks.
    EXPECT_TRUE(VomTyp(900, lstModul[0].Handle).empty());
    EXPECT_EQ(VomTyp(6355).size(), 1u);
    // The own sensor is refused even when its deletion is asked for directly; the actuation
    // counted just above is the one below it.
    EXPECT_FALSE(pInstanz->DeleteData_ModulTastsensorFunktion(Sensor()));
}

// The module's communication objects leave through one delete list of the object table (which
// sorts the tree afterwards), then its model objects, each before its own children, the module last.
TEST_F(TTastsensorModulTest, DeletingAModuleTakesTheObjectsFirstThenParentsBeforeChildren)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TDataBasis* pOrdner = pInstanz->GetDevice();
    ASSERT_EQ(pInstanz->CreateModulTastsensorFunktion(Main.GetHandle(), pOrdner, true, false, 8), 1);
    TDataBasis* pModul = Erstes<TDataBasis>(6353);
    ASSERT_NE(pModul, nullptr);
    const auto lstObjekte = KommObjekte(pModul);
    ASSERT_FALSE(lstObjekte.empty());
    std::map<int, int> mapParent;  // every model object below the module -> its parent
    // Climbs from every model object through its parents until the module is met. Reaching the
    // folder above the module, or running out of parents, means the object lies elsewhere. The
    // module itself is not entered, because its climb starts at its own parent.
    for (const auto& [nHandle, p] : pInstanz->GetPointerList())
        for (TDataBasis* q = pInstanz->FindHandle(p->GetParentHandle()); q != nullptr && q != pOrdner;
             q = pInstanz->FindHandle(q->GetParentHandle()))
            if (q == pModul)
            {
                mapParent[nHandle] = p->GetParentHandle();
                break;
            }
    const std::size_t nObjekte806 = VomTyp(806).size();
    // Handles are saved as plain numbers because the objects are gone when the results are
    // compared. From lstObjekte only the size is used after the deletion.
    const int nModul = pModul->GetHandle();
    std::set<int> setKommObjekte;
    for (auto* p : lstObjekte)
        setKommObjekte.insert(p->GetHandle());
    // Messages still waiting from the creation are delivered first and then thrown away. Clearing
    // without pumping would let them arrive later and be counted as belonging to the deletion.
    Main.Pump();
    Main.lstNachrichten.clear();
    Main.FormVerw.lstDeleteNode.clear();

    ASSERT_TRUE(pInstanz->DeleteModulTastsensorFunktion(pModul, 1));
    const std::vector<int>& lst = Main.FormVerw.lstDeleteNode;
    // One node for each object below the module plus one for the module itself. This has to be an
    // ASSERT, since the following checks take the last entry and the first entries of the list by
    // position.
    ASSERT_EQ(lst.size(), mapParent.size() + 1);
    EXPECT_EQ(lst.back(), nModul) << "the module goes last";
    // Compared as sets: the communication objects have to fill the first places, but their order
    // among themselves is free.
    EXPECT_EQ(std::set<int>(lst.begin(), lst.begin() + static_cast<long>(setKommObjekte.size())), setKommObjekte)
        << "the communication objects first";
    std::map<int, std::size_t> mapStelle;
    for (std::size_t i = 0; i < lst.size(); ++i)
        mapStelle[lst[i]] = i;
    for (const auto& [nHandle, nParent] : mapParent)
    {
        // Two groups are left out of the parent-first rule. Communication objects go before
        // everything else and so before their parents, and direct children of the module have a
        // parent that goes last.
        if (!setKommObjekte.count(nHandle) && mapParent.count(nParent))
        {
            EXPECT_LT(mapStelle[nParent], mapStelle[nHandle]) << "handle " << nHandle << " went before its parent";
        }
    }
    for (const auto& [nHandle, nParent] : mapParent)
        EXPECT_EQ(pInstanz->FindHandle(nHandle), nullptr) << nHandle;
    EXPECT_EQ(VomTyp(806).size(), nObjekte806 - lstObjekte.size());
    EXPECT_TRUE(VomTyp(6353).empty());
    // The sort request is counted only after another pump, because it reaches the main window as a
    // message and not during the deletion itself.
    Main.Pump();
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_TREESORT), 1) << "the object table's delete list";
}

TEST_F(TTastsensorModulTest, DeleteAllObjectsBelowAnOwnerLeavesTheOwnerAndItsOtherChildren)
{
    ASSERT_TRUE(NeuesGeraet(4));
    ASSERT_EQ(pInstanz->CreateModulTastsensorFunktion(Main.GetHandle(), pInstanz->GetDevice(), true, false, 8), 1);
    TDataBasis* pModul = Erstes<TDataBasis>(6353);
    TTsTaste* pTaste = pInstanz->GetTsTaste(Betaetigung(pModul), 2);
    ASSERT_NE(pTaste, nullptr);
    const std::size_t nVorher = KommObjekte(pModul).size();
    ASSERT_EQ(KommObjekte(pTaste).size(), 1u);
    // The keys' objects lie one level below the actuation: only a recursive walk reaches them.
    EXPECT_TRUE(pInstanz->DeleteAllObjectsFromParent(Betaetigung(pModul), false));
    // Not recursive and no object directly below the actuation: the call succeeds with nothing to
    // do, and the count stays the same.
    EXPECT_EQ(KommObjekte(pModul).size(), nVorher);
    EXPECT_TRUE(pInstanz->DeleteAllObjectsFromParent(pTaste, false));
    EXPECT_TRUE(KommObjekte(pTaste).empty());
    EXPECT_EQ(KommObjekte(pModul).size(), nVorher - 1) << "the other keys keep theirs";
    EXPECT_EQ(VomTyp(6359, VomTyp(6356, Betaetigung(pModul)->GetHandle()).at(1).Handle).size(), 1u)
        << "the key keeps its function";
    // Without an owner the answer is false, even when the recursive walk is asked for.
    EXPECT_FALSE(pInstanz->DeleteAllObjectsFromParent(nullptr, true));
}

// Two plugged-on modules moved past each other exchange the places of their register 0, so that the
// module at a position keeps the register place that position had.
TEST_F(TTastsensorModulTest, MovedModulesSwapTheirRegisterZeroPlaces)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TDataBasis* pOrdner = pInstanz->GetDevice();
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(pInstanz->CreateModulTastsensorFunktion(Main.GetHandle(), pOrdner, true, false, 8), 1);
    const auto lstModule = VomTyp(6353);
    ASSERT_EQ(lstModule.size(), 2u);
    const int nA = lstModule[0].Handle, nB = lstModule[1].Handle;
    // Byte and bit of a module's register n, from its record.
    const auto Platz = [&](int nModul, int nRegister) {
        // Reads the record and not the register object, so that the checks below can hold the two
        // against each other.
        for (const TDatenStruktur& d : VomTyp(900, nModul))
            if (d.Param4 == nRegister)
                return std::pair{d.Param11, d.Param12};
        // The failure is recorded, but the lambda has to return something. The pair of -1 cannot
        // be mistaken for a real place, and it has the same type as the other return, as a deduced
        // return type demands.
        ADD_FAILURE() << "no register " << nRegister << " below " << nModul;
        return std::pair{-1, -1};
    };
    // Different bits as well as bytes, so that a swap that leaves a bit behind shows.
    for (const auto& [nModul, bBit] : {std::pair{nA, 3}, std::pair{nB, 5}}) {
        NobexUlvoEts::TRegister* pRegister = pInstanz->GetRegister(nModul, 0);
        ASSERT_NE(pRegister, nullptr);
        // Only the bit changes; the address stays what the module was given. The object then has
        // to be written into its record, or Platz would still read the old bit.
        pRegister->SetMemoryPos(pRegister->GetAdresse(), static_cast<unsigned char>(bBit));
        pRegister->Write(*pInstanz->GetDatenSatz(pRegister));
    }
    const auto A0 = Platz(nA, 0), B0 = Platz(nB, 0), A1 = Platz(nA, 1), B1 = Platz(nB, 1);
    // Equal bytes would make a missing swap look like a successful one, so the test stops here if
    // the two modules share the byte.
    ASSERT_NE(A0.first, B0.first);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    ASSERT_EQ((std::pair{A0.second, B0.second}), (std::pair{3, 5}));

    ASSERT_TRUE(pInstanz->MoveNodeUpDown(pInstanz->FindHandle(nB), 0));
    EXPECT_EQ(pInstanz->FindHandle(nB)->GetPosId(), 1);
    // Module A now has the whole place of B, the byte and bit 5, and B has that of A with bit 3.
    // Both the records and the register objects are checked, because a swap on one side alone
    // would be undone or spread by the next write or load.
    EXPECT_EQ(Platz(nA, 0), B0);
    EXPECT_EQ(Platz(nB, 0), A0);
    EXPECT_EQ(pInstanz->GetRegister(nA, 0)->GetAdresse(), static_cast<unsigned long>(B0.first));
    EXPECT_EQ(pInstanz->GetRegister(nA, 0)->GetBit(), 5);
    EXPECT_EQ(pInstanz->GetRegister(nB, 0)->GetBit(), 3);
    EXPECT_EQ(Platz(nA, 1), A1) << "only register 0 moves";
    EXPECT_EQ(Platz(nB, 1), B1);

    EXPECT_FALSE(pInstanz->SwapUIDRegister(pInstanz->FindHandle(nA), nullptr));
    EXPECT_FALSE(pInstanz->SwapUIDRegister(pInstanz->FindHandle(nA), Sensor())) << "the own sensor has no register 0";
    // The two refused calls must not have moved half of a swap, so A still has the place it
    // received from the move.
    EXPECT_EQ(Platz(nA, 0), B0);
}

TEST_F(TTastsensorModulTest, PluggedOnModuleRefusedBesideTheOwnSensorAndAfterSixChildren)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TDataBasis* pPanel = pInstanz->FindHandle(VomTyp(6331).at(0).Handle);
    // Expected boxes are announced before the call, since the box opens and is answered while the
    // call is running.
    Dialogs->Expect(IDOK, "e2i Modul hinzuf\xFCgen", "Die Maximale Anzahl von e2i-Modulen ist erreicht.");
    EXPECT_EQ(pInstanz->CreateModulTastsensorFunktion(Main.GetHandle(), pPanel, true, true, 8), 0)
        << "the panel holds more than six children";

    TDataBasis* pOrdner = pInstanz->GetDevice();
    int nPos = 0;
    // The loop starts at the number of children the folder already has, so it adds only what is
    // missing up to six. With two children it would run for 2, 3, 4 and 5. Each creation has to
    // answer 1, or the limit would be tested on a folder that is not full.
    for (int i = pInstanz->GetTreePosModul(pOrdner, &nPos); i < 6; ++i)
        ASSERT_EQ(pInstanz->CreateModulTastsensorFunktion(Main.GetHandle(), pOrdner, true, true, 8), 1) << i;
    // The record count shows that a refusal leaves nothing behind, neither the module record nor
    // parts below it.
    const int nVorher = pInstanz->GetAnzahlDatensaetze();
    Dialogs->Expect(IDOK, "e2i Modul hinzuf\xFCgen", "Die Maximale Anzahl von e2i-Modulen ist erreicht.");
    EXPECT_EQ(pInstanz->CreateModulTastsensorFunktion(Main.GetHandle(), pOrdner, true, true, 8), 0);
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nVorher);
}

TEST_F(TTastsensorModulTest, ModulesTakeTheLowestFreePosition)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TDataBasis* pOrdner = pInstanz->GetDevice();
    int nPos = 0;
    const int nKinder = pInstanz->GetTreePosModul(pOrdner, &nPos);
    EXPECT_EQ(nPos, 1) << "the panel is at 2";
    ASSERT_EQ(pInstanz->CreateModulTastsensorFunktion(Main.GetHandle(), pOrdner, true, true, 8), 1);
    // The return value is the number of children, while the lowest free position comes back
    // through the pointer. With the panel at 2, the first module takes 1; then 1 and 2 are
    // occupied and 3 is next.
    EXPECT_EQ(pInstanz->GetTreePosModul(pOrdner, &nPos), nKinder + 1);
    EXPECT_EQ(nPos, 3);
}

// --- Pairs and rockers -------------------------------------------------------------------------------

TEST_F(TTastsensorModulTest, PairTwoToRockerAndBack)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TTsBetaetigung* pBetaetigung = Betaetigung(Sensor());
    ASSERT_NE(pBetaetigung, nullptr);
    pBetaetigung->SetPaar(2, T_DB_EnumTsBetaetigung::ewtfWippe);
    ASSERT_TRUE(pBetaetigung->CallModifyBetaetigung(2, T_DB_EnumTsBetaetigung::ewtfWippe));
    EXPECT_EQ(Tasten(pBetaetigung), (std::vector<int>{1, 2}));
    // Pair 2 covers keys 3 and 4. The rocker carries the number of the pair in its name but stands
    // at position 3, where the first of the two keys was.
    EXPECT_EQ(Belegung(6366, pBetaetigung), (std::vector<std::pair<int, std::string>>{{3, "Wippe 2"}}));
    TTsWippe* pWippe = pInstanz->GetTsWippe(pBetaetigung, 2);
    ASSERT_NE(pWippe, nullptr);
    const auto lstStatus = VomTyp(6373, pWippe->GetHandle());
    ASSERT_EQ(lstStatus.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(lstStatus[0].Name), "Status Wippe");
    EXPECT_EQ(VomTyp(6368, pWippe->GetHandle()).size(), 1u) << "the rocker switches";

    pBetaetigung->SetPaar(2, T_DB_EnumTsBetaetigung::ewtfTasten);
    ASSERT_TRUE(pBetaetigung->CallModifyBetaetigung(2, T_DB_EnumTsBetaetigung::ewtfTasten));
    EXPECT_EQ(Tasten(pBetaetigung), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(Wippen(pBetaetigung).empty());
    // Asked without a parent, because the rocker is gone: a status record left behind without its
    // owner would still be found.
    EXPECT_TRUE(VomTyp(6373).empty());
}

TEST_F(TTastsensorModulTest, LinkedObjectAsksOnceAndNoKeepsThePair)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TTsBetaetigung* pBetaetigung = Betaetigung(Sensor());
    ASSERT_NE(pBetaetigung, nullptr);
    auto lstObjekte = KommObjekte(pInstanz->GetTsTaste(pBetaetigung, 3));
    auto lstObjekte4 = KommObjekte(pInstanz->GetTsTaste(pBetaetigung, 4));
    ASSERT_FALSE(lstObjekte.empty());
    ASSERT_FALSE(lstObjekte4.empty());
    // One empty group address entry is enough for the object to count as linked. Both keys of the
    // pair get one, so a question asked for each key would open a second box that is not expected.
    lstObjekte.front()->vecGrpAdrId.push_back({});
    lstObjekte4.front()->vecGrpAdrId.push_back({});

    Dialogs->Expect(IDNO, "Best\xE4tigen", ncFrageAssoziationen);
    // The last two arguments are the kind, 1 for keys and 2 for a rocker, and the pair. Here pair
    // 2 is to become a rocker, and after No both keys have to be there as before.
    EXPECT_FALSE(pInstanz->ModifyTsBetaetigung(Main.GetHandle(), pBetaetigung, true, 2, 2));
    EXPECT_EQ(Tasten(pBetaetigung), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(Wippen(pBetaetigung).empty());
}

TEST_F(TTastsensorModulTest, FourToOneRockerAsksOnceAndRemovesPairsFourThreeTwo)
{
    ASSERT_TRUE(NeuesGeraet(8));
    TTastsensorFunktion* pSensor = Sensor();
    TTsBetaetigung* pBetaetigung = Betaetigung(pSensor);
    ASSERT_NE(pBetaetigung, nullptr);
    // A linked object on key 5 is not asked about again.
    auto lstObjekte = KommObjekte(pInstanz->GetTsTaste(pBetaetigung, 5));
    ASSERT_FALSE(lstObjekte.empty());
    lstObjekte.front()->vecGrpAdrId.push_back({});

    Dialogs->Expect(IDYES, "Hinweis", ncFrageWenigerWippen);
    // The last argument counts rockers and not keys. The panel with 8 keys has 4 pairs, so asking
    // for 1 takes away pairs 4, 3 and 2 and leaves keys 1 and 2.
    ASSERT_TRUE(pInstanz->ModifyTastsensorFunktion(Main.GetHandle(), pSensor, 1));
    EXPECT_EQ(Tasten(pBetaetigung), (std::vector<int>{1, 2}));
    EXPECT_EQ(pBetaetigung->GetAnzahlTasten(), 2);
    for (int nPaar = 2; nPaar <= 4; ++nPaar)
        EXPECT_EQ(pBetaetigung->GetPaar(nPaar), T_DB_EnumTsBetaetigung::ewtfOhneFunktion) << nPaar;
    EXPECT_EQ(Sperre(pSensor)->GetTastenanzahl(), 2);

    // The sensor keeps its own key count (its setting sends the request); No changes nothing.
    Dialogs->Expect(IDNO, "Hinweis", ncFrageWenigerWippen);
    EXPECT_FALSE(pInstanz->ModifyTastsensorFunktion(Main.GetHandle(), pSensor, 0));
    EXPECT_EQ(Tasten(pBetaetigung), (std::vector<int>{1, 2}));
    // The sensor itself still holds 8 keys, which is 4 pairs, so a request for 4 is no change
    // although the actuation has only 2 keys left.
    EXPECT_FALSE(pInstanz->ModifyTastsensorFunktion(Main.GetHandle(), pSensor, 4)) << "nothing to do";
}

TEST_F(TTastsensorModulTest, TwoToFourRockersGrowsPairByPair)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TTastsensorFunktion* pSensor = Sensor();
    TTsBetaetigung* pBetaetigung = Betaetigung(pSensor);
    ASSERT_NE(pBetaetigung, nullptr);
    ASSERT_TRUE(pInstanz->ModifyTastsensorFunktion(Main.GetHandle(), pSensor, 4));
    EXPECT_EQ(Tasten(pBetaetigung), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(pBetaetigung->GetAnzahlTasten(), 8);
}

// Four rockers asked for where the objects of only three fit: the third cannot stand alone, so two
// stay; the box tells it only when fewer than asked but more than before were made.
TEST_F(TTastsensorModulTest, RockerShortageEndsWithTwoRockersAndTellsOnlyWhenSomeWereAdded)
{
    struct TFall
    {
        long nTasten;
        bool bBox;
    };
    // Both cases end with two pairs. Starting from 2 keys, which is one pair, one has been added
    // and the box appears; starting from 4 keys nothing has been added and it does not.
    for (const TFall f : {TFall{2, true}, TFall{4, false}})
    {
        SCOPED_TRACE(f.nTasten);
        auto* pKnapp = NeueInstanz<TKnappeInstanz>();
        ASSERT_NE(pKnapp, nullptr);
        ASSERT_TRUE(NeuesGeraet(f.nTasten));
        TTastsensorFunktion* pSensor = Sensor();
        TTsBetaetigung* pBetaetigung = Betaetigung(pSensor);
        ASSERT_NE(pBetaetigung, nullptr);
        // Two objects per new pair: room for the pairs up to the third, not for the fourth.
        const int nBelegt = pKnapp->GetPointerRessourcenManager()->GetNumberOfUsedObject();
        // With 2 keys there is one pair, so the limit is the used count + 2 * (3 - 1) + 1 = 5
        // more: pairs 2 and 3 take 4, and the one left is too few for pair 4. With 4 keys it is 3
        // more, and pair 3 takes 2. The odd 1 makes the failure fall on pair 4 without being an
        // exact fit for pair 3.
        pKnapp->nMaxObjekte = nBelegt + 2 * (3 - static_cast<int>(f.nTasten) / 2) + 1;

        // The resource manager's box alone: the refused check adds none of its own.
        Dialogs->Expect(IDOK, "Fehler", "Nicht gen\xFCgend System-Resourcen vorhanden.");
        if (f.bBox)
            Dialogs->Expect(IDOK, "Hinweis", ncNichtAlleWippen);
        // The answer is true although fewer rockers were made than asked for, so a caller has to
        // read the count back. Sensor, actuation and lock behaviour must then agree on 4 keys.
        ASSERT_TRUE(pInstanz->ModifyTastsensorFunktion(Main.GetHandle(), pSensor, 4));
        EXPECT_EQ(Tasten(pBetaetigung), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(pBetaetigung->GetAnzahlTasten(), 4);
        EXPECT_EQ(pSensor->GetAnzahlTasten(), 4);
        EXPECT_EQ(Sperre(pSensor)->GetTastenanzahl(), 4);
        EXPECT_EQ(pBetaetigung->GetPaar(3), T_DB_EnumTsBetaetigung::ewtfOhneFunktion);
        EXPECT_EQ(Main.FormVerw.nUpdateTiefe, 0);
        // Checked inside the loop, so that a box that stayed away is charged to its own case and
        // is not left waiting for the next one.
        EXPECT_TRUE(Dialogs->Unused().empty());
    }
}

// A panel whose host keeps the objects below one owner when a modify list would delete them.
class TBehaltendeInstanz : public KavConfig::TDeviceInstanzKav
{
public:
    using KavConfig::TDeviceInstanzKav::TDeviceInstanzKav;

    // One deletion of an object below the protected owner refuses the whole list before the base
    // class sees it, so nothing from that list is carried out. New objects and those of other
    // owners pass, as does a null list, which is left to the base class.
    bool ModifyE2IMemoryData(std::list<NobexBasic::tagRecModifyE2iData>* pListe) override
    {
        if (pListe != nullptr)
            for (const auto& d : *pListe)
                if (d.bArt == NobexBasic::ncModifyArtObjekt && !d.recObjekt.fNeu &&
                    d.recObjekt.nParentHandle == nBehalten)
                    return false;
        return TDeviceInstanzKav::ModifyE2IMemoryData(pListe);
    }

    int nBehalten = -1;  // the owner whose objects stay
};

// Lock mode 3 ("all rockers like a chosen rocker") falls back to 2 when rockers go; the lock object
// exists exactly while the mode is not 2, so it goes with the mode. A host that keeps the object
// keeps the mode with it: the record and the object agree.
TEST_F(TTastsensorModulTest, RockerReductionRemovesTheLockObjectWithLockModeThree)
{
    for (const bool bBehalten : {false, true})
    {
        SCOPED_TRACE(bBehalten ? "the host keeps the lock object" : "the host deletes it");
        auto* pBehaltend = NeueInstanz<TBehaltendeInstanz>();
        ASSERT_NE(pBehaltend, nullptr);
        ASSERT_TRUE(NeuesGeraet(8));
        TTastsensorFunktion* pSensor = Sensor();
        TTsSperrverhalten* pSperre = Sperre(pSensor);
        ASSERT_NE(pSperre, nullptr);
        EXPECT_TRUE(KommObjekte(pSperre).empty()) << "a new lock behaviour does not lock";
        // The mode has to be set before CreateObjects, because it decides whether there is an
        // object at all; in the initial mode there is none.
        pSperre->SetSperrverhalten(T_DB_EnumTsSperrverhalten::esvWieWippe);
        pSperre->SetVerhaltenWieWippe(T_DB_EnumTsSperrverhalten::evwWippe3);
        ASSERT_TRUE(pSperre->CreateObjects());
        const auto lstVorher = KommObjekte(pSperre);
        ASSERT_EQ(lstVorher.size(), 1u);
        EXPECT_EQ(LOBYTE(lstVorher.front()->GetIdentifier()), 25);
        // Set only now, since the owner's handle does not exist before the panel is built. From
        // here on, the reduction can no longer delete this lock object.
        if (bBehalten)
            pBehaltend->nBehalten = pSperre->GetHandle();

        Dialogs->Expect(IDYES, "Hinweis", ncFrageWenigerWippen);
        ASSERT_TRUE(pInstanz->ModifyTastsensorFunktion(Main.GetHandle(), pSensor, 2));
        const auto eModus = bBehalten ? T_DB_EnumTsSperrverhalten::esvWieWippe : T_DB_EnumTsSperrverhalten::esvNichtGesperrt;
        EXPECT_EQ(pSperre->GetSperrverhalten(), eModus);
        EXPECT_EQ(pInstanz->GetDatenSatz(pSperre)->Param3, static_cast<int>(eModus));
        // Rocker 3 disappears when only two remain, so the choice falls back to rocker 1 in both
        // cases, even where the host keeps mode 3.
        EXPECT_EQ(pSperre->GetVerhaltenWieWippe(), T_DB_EnumTsSperrverhalten::evwWippe1);
        // Compares pointers, so the kept object has to be the very same one and not a new one of
        // the same kind. In the other case the list must be empty, and the old pointer is not
        // followed.
        EXPECT_EQ(KommObjekte(pSperre), bBehalten ? lstVorher : decltype(lstVorher){});
        EXPECT_EQ(Betaetigung(pSensor)->GetAnzahlTasten(), 4) << "the rockers went all the same";
    }
}

// A present key or rocker that cannot be deleted stops the pair change: nothing new beside it.
TEST_F(TTastsensorModulTest, PairChangeStopsWhenThePresentKeyCannotBeDeleted)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TTsBetaetigung* pBetaetigung = Betaetigung(Sensor());
    ASSERT_NE(pBetaetigung, nullptr);
    KlemmendeTaste(pBetaetigung, 3);
    EXPECT_FALSE(pInstanz->ModifyTsBetaetigung(Main.GetHandle(), pBetaetigung, false, 2, 2));
    // The tree update has to be closed on every way out; a nesting depth above 0 would leave the
    // tree locked for later changes.
    EXPECT_EQ(Main.FormVerw.nUpdateTiefe, 0) << "the tree update ends on the early return too";
    EXPECT_TRUE(Wippen(pBetaetigung).empty()) << "no rocker beside key 3";
    // The change is not rolled back: key 4 is gone, key 3 could not be deleted and stays, and pair
    // 1 is untouched.
    EXPECT_EQ(Tasten(pBetaetigung), (std::vector<int>{1, 2, 3}));

    // An absent pair is no obstacle: pair 1 without keys becomes rocker 1.
    ASSERT_TRUE(pInstanz->DeleteTsTaste(pBetaetigung, 1));
    ASSERT_TRUE(pInstanz->DeleteTsTaste(pBetaetigung, 2));
    // Here the pair is 1 and the kind is 2. Only a key that is present and refuses to go stops the
    // change, so an empty pair leads straight to the new rocker.
    EXPECT_TRUE(pInstanz->ModifyTsBetaetigung(Main.GetHandle(), pBetaetigung, false, 2, 1));
    EXPECT_EQ(Wippen(pBetaetigung), (std::vector<int>{1}));
}

TEST_F(TTastsensorModulTest, PairChangeStopsWhenThePresentRockerCannotBeDeleted)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TTsBetaetigung* pBetaetigung = Betaetigung(Sensor());
    ASSERT_NE(pBetaetigung, nullptr);
    ASSERT_TRUE(pInstanz->ModifyTsBetaetigung(Main.GetHandle(), pBetaetigung, false, 2, 2));
    TTsWippe* pWippe = pInstanz->GetTsWippe(pBetaetigung, 2);
    ASSERT_NE(pWippe, nullptr);
    // Taking away the function makes the rocker one the host cannot delete, the counterpart of
    // what KlemmendeTaste does for a key.
    ASSERT_TRUE(pWippe->DeleteFunction(false)) << "a rocker without function cannot be deleted";
    EXPECT_FALSE(pInstanz->ModifyTsBetaetigung(Main.GetHandle(), pBetaetigung, false, 1, 2));
    EXPECT_EQ(Tasten(pBetaetigung), (std::vector<int>{1, 2})) << "no keys beside rocker 2";
    EXPECT_EQ(Wippen(pBetaetigung), (std::vector<int>{3}));
}

// A key or rocker whose number is there already is not made again, and the answer is true.
TEST_F(TTastsensorModulTest, KeyOrRockerOfAnExistingNumberIsNotMadeAgain)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TTsBetaetigung* pBetaetigung = Betaetigung(Sensor());
    ASSERT_NE(pBetaetigung, nullptr);
    // Turning pair 2 into a rocker gives one actuation that holds both kinds, so key 1 and rocker
    // 2 can each be asked for a second time.
    ASSERT_TRUE(pInstanz->ModifyTsBetaetigung(Main.GetHandle(), pBetaetigung, false, 2, 2));
    const int nVorher = pInstanz->GetAnzahlDatensaetze();
    EXPECT_TRUE(pInstanz->CreateTsTaste(Main.GetHandle(), pBetaetigung, true, 1, 1));
    EXPECT_TRUE(pInstanz->CreateTsWippe(Main.GetHandle(), pBetaetigung, true, 1, 2));
    // A true answer alone would not tell an existing key from a new one; the unchanged record
    // count does.
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nVorher);
    EXPECT_EQ(Tasten(pBetaetigung), (std::vector<int>{1, 2}));
    EXPECT_EQ(Wippen(pBetaetigung), (std::vector<int>{3}));
}

// The loader builds a lock behaviour or actuation only below a loaded sensor with keys; otherwise
// the record is not this module's (the device's loader names it).
TEST_F(TTastsensorModulTest, LockAndActuationRecordsNeedALoadedSensorWithKeys)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TTastsensorFunktion* pSensor = Sensor();
    ASSERT_NE(pSensor, nullptr);
    struct TFall
    {
        const char* pszName;
        int nParent;
        int nTasten;
        bool bGebaut;
    };
    const TFall aFaelle[] = {
        {"below the actuation", Betaetigung(pSensor)->GetHandle(), 4, false},
        {"below a sensor without keys", pSensor->GetHandle(), 0, false},
        {"below the sensor", pSensor->GetHandle(), 4, true},
    };
    // Every record gets a handle of its own, 4001 to 4006 for three cases with two types each.
    // FindHandle can then only find what this very record built, and not the result of an earlier
    // round.
    int nHandle = 4000;
    for (const TFall& f : aFaelle)
        for (int nTyp : {6354, 6355})
        {
            SCOPED_TRACE(std::string(f.pszName) + ", type " + std::to_string(nTyp));
            // Set anew in every round, because the case without keys leaves 0 behind and the last
            // case needs 4 again.
            pSensor->SetAnzahlTasten(f.nTasten);
            TDatenStruktur d;
            d.Typ = static_cast<short>(nTyp);
            d.Handle = ++nHandle;
            d.Parent = f.nParent;
            d.System = pSensor->GetSystemHandle();
            d.Name = "Geladen";
            EXPECT_EQ(pInstanz->InitDaten_ModulTastsensorFunktion(d), f.bGebaut);
            TDataBasis* p = pInstanz->FindHandle(nHandle);
            EXPECT_EQ(p != nullptr, f.bGebaut);
            // Where nothing was built, the expected type is compared with itself, so the line only
            // counts for the built objects and the null pointer is never followed.
            EXPECT_EQ(p != nullptr ? p->GetTyp() : nTyp, nTyp);
        }
}

TEST_F(TTastsensorModulTest, TransportMessagesAndForeignSendersPassOn)
{
    ASSERT_TRUE(NeuesGeraet(4));
    NobexBasic::tagRecDatenTransport Transport;
    Transport.pObject = Sensor();
    // Starts as true, so that the false expected below proves the handler wrote its answer.
    bool bErgebnis = true;
    EXPECT_EQ(pInstanz->WmUserDatenTransport_ModulTastsensorFunktion(Main.GetHandle(), &Transport, &bErgebnis), 0);
    EXPECT_FALSE(bErgebnis);

    NobexBasic::tagWmUserDevice Anfrage;
    Anfrage.pObject = Sensor();
    Anfrage.bCode = 99;
    EXPECT_EQ(pInstanz->UserDeviceMessage_ModulTastsensorFunktion(Main.GetHandle(), &Anfrage, &bErgebnis), 0);
    // The two results are separate: the flag says whether the message belongs to this module, the
    // return value whether it was carried out. The sensor's message gives true and 0, that of the
    // device folder false and 0.
    EXPECT_TRUE(bErgebnis) << "the sensor's unknown code is claimed and refused";
    Anfrage.pObject = pInstanz->GetDevice();
    EXPECT_EQ(pInstanz->UserDeviceMessage_ModulTastsensorFunktion(Main.GetHandle(), &Anfrage, &bErgebnis), 0);
    EXPECT_FALSE(bErgebnis);
    Anfrage.pObject = Sensor();
    Anfrage.bCode = 41;
    EXPECT_EQ(pInstanz->UserDeviceMessage_ModulTastsensorFunktion(Main.GetHandle(), &Anfrage, &bErgebnis), 0)
        << "a sensor is no actuation";
}

TEST_F(TTastsensorModulTest, CodeFiveAllowsEveryKeyFunctionThroughItsCheck)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TTsTaste* pTaste = pInstanz->GetTsTaste(Betaetigung(Sensor()), 1);
    ASSERT_NE(pTaste, nullptr);
    const AnsiString sTrace = Ordner.Text("trace.log");
    // Tracing has to run before the request, as the trace is the only place where this test can
    // see that the check was asked and not just that the answer was yes.
    ASSERT_TRUE(_InitLogFkt(sTrace, true));
    NobexBasic::tagWmUserDevice Anfrage;
    Anfrage.pObject = pTaste;
    Anfrage.bCode = 5;
    Anfrage.nValue1 = 3;
    bool bErgebnis = false;
    EXPECT_EQ(pInstanz->UserDeviceMessage_ModulTastsensorFunktion(Main.GetHandle(), &Anfrage, &bErgebnis), 1);
    // Closed before the file is read, so that lines still held back are in it.
    _CloseLogFkt();
    EXPECT_TRUE(bErgebnis);
    // The tabs on both sides make it match the whole name field and not a longer name that
    // contains it.
    EXPECT_NE(Lies(sTrace.c_str()).find("\tTDeviceInstanzKav::CheckCreateKeyFunction\t"), std::string::npos);
}

// Each key, rocker and rocker status goes by its own step, then its record with the side records,
// then its tree node, then the object: at the node's turn the record is gone and the object is there.
TEST_F(TTastsensorModulTest, KeysAndRockersGoByTheirOwnStepRecordNodeAndObjectInThisOrder)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TTsBetaetigung* pBetaetigung = Betaetigung(Sensor());
    ASSERT_NE(pBetaetigung, nullptr);
    std::vector<std::string> lstSpur;
    // Runs at every node deletion and notes what still exists at that moment. It refers to the
    // local list, so it has to be removed before the test ends, as the main window object belongs
    // to the fixture and outlives this list.
    Main.FormVerw.fnBeiDeleteNode = [&](TDataBasis* p) {
        const int nTyp = p != nullptr ? p->GetTyp() : 0;
        if (nTyp != 6356 && nTyp != 6366 && nTyp != 6373)
            return;
        bool bDatensatz = false;
        // Searches the records directly by handle, since the model object may still be there after
        // its record has gone.
        for (const TDatenStruktur& d : VomTyp(nTyp))
            bDatensatz |= d.Handle == p->GetHandle();
        // The name shows a function still there as " [...]".
        lstSpur.push_back(AnsiToUtf8(p->GetName(false)) + (bDatensatz ? " record" : "") +
                          (pInstanz->FindHandle(p->GetHandle()) == p ? " object" : ""));
    };
    pBetaetigung->SetPaar(2, T_DB_EnumTsBetaetigung::ewtfWippe);
    ASSERT_TRUE(pBetaetigung->CallModifyBetaetigung(2, T_DB_EnumTsBetaetigung::ewtfWippe));
    pBetaetigung->SetPaar(2, T_DB_EnumTsBetaetigung::ewtfTasten);
    ASSERT_TRUE(pBetaetigung->CallModifyBetaetigung(2, T_DB_EnumTsBetaetigung::ewtfTasten));
    Main.FormVerw.fnBeiDeleteNode = nullptr;
    // No entry may contain " record" or a function in brackets: both have to be gone when the
    // node's turn comes, while the object is still found. The status stands before its rocker, so
    // the child leaves first.
    EXPECT_EQ(lstSpur, (std::vector<std::string>{"Taste 3 object", "Taste 4 object", "Status Wippe 2 object",
                                                 "Wippe 2 object"}));
    EXPECT_EQ(Tasten(pBetaetigung), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(VomTyp(6373).empty());
}

// A key that a refused change left without function (-1, handle 0 in its record) is repaired by its
// grid to "Keine Funktion"; the record names the repair, so a save and reload find it again.
TEST_F(TTastsensorModulTest, ARepairedKeyFunctionSurvivesASaveAndReload)
{
    ASSERT_TRUE(NeuesGeraet(4));
    TTsTaste* pTaste = pInstanz->GetTsTaste(Betaetigung(Sensor()), 1);
    ASSERT_NE(pTaste, nullptr);
    const int nTaste = pTaste->GetHandle();
    ASSERT_TRUE(pTaste->DeleteFunction(false));
    // Recreates the state after a refused change by hand: the function object is already deleted,
    // and the record now says the same. Saving it makes the next load start from there.
    TDatenStruktur* pSatz = pInstanz->GetDatenSatz(pTaste);
    pSatz->Param3 = 0;
    pSatz->Param4 = -1;
    ASSERT_TRUE(pInstanz->WriteBlob(0));
    // Looks up the function records by the key's handle and not by its pointer, so it stays valid
    // across both reloads.
    const auto Funktionen = [&] {
        std::vector<TDatenStruktur> lst;
        for (int nTyp = 6358; nTyp <= 6365; ++nTyp)
            for (const TDatenStruktur& d : VomTyp(nTyp, nTaste))
                lst.push_back(d);
        return lst;
    };
    // A new instance takes the place of the old one and reads the saved data. All model pointers
    // from before are worthless after that, so the key is found again by its handle, and null is
    // returned when loading fails.
    const auto NeuGeladen = [&]() -> TTsTaste* {
        NeueInstanz();
        if (!pInstanz->GetDataFromServer(Main.GetHandle(), true, nullptr, nullptr, 0))
            return nullptr;
        return dynamic_cast<TTsTaste*>(pInstanz->FindHandle(nTaste));
    };
    TDrawGridSE Grid;

    pTaste = NeuGeladen();
    ASSERT_NE(pTaste, nullptr);
    EXPECT_TRUE(Funktionen().empty());
    // Both boxes come from the one BuildInfoWindow call below: first the missing function number
    // is reported, then the replacement.
    Dialogs->Expect(IDOK, "Fehler", "Fehler: Keine g\xFCltige Funktionsnummer!");
    Dialogs->Expect(IDOK, "Fehler", "Unbekannte Tastenfunktion: -1\nErzeuge TastenfunktionKeine Funktion");
    Grid.Reset(2);
    pTaste->BuildInfoWindow(&Grid, nullptr, true, -1, -1);
    const auto lstRepariert = Funktionen();
    ASSERT_EQ(lstRepariert.size(), 1u);
    EXPECT_EQ(lstRepariert[0].Typ, 6358);
    // The repair has to reach the key's record as well: Param3 names the handle of the new
    // function, and Param4 changes from -1 to 0. If only the object were repaired, the next load
    // would find -1 again.
    ASSERT_EQ(pInstanz->GetDatenSatz(pTaste)->Param3, lstRepariert[0].Handle);
    ASSERT_EQ(pInstanz->GetDatenSatz(pTaste)->Param4, 0);
    ASSERT_TRUE(pInstanz->WriteBlob(0));

    // Reloaded, the key has its function: no box, no second function 0, none left without its key.
    pTaste = NeuGeladen();
    ASSERT_NE(pTaste, nullptr);
    Grid.Reset(2);
    pTaste->BuildInfoWindow(&Grid, nullptr, true, -1, -1);
    ASSERT_NE(pTaste->GetFunktionObjekt(), nullptr);
    // The same handle as before the save shows that the function was loaded and not created once
    // more, and the count below shows that no second one was added.
    EXPECT_EQ(pTaste->GetFunktionObjekt()->GetHandle(), lstRepariert[0].Handle);
    EXPECT_EQ(Funktionen().size(), 1u);
}

} // namespace
