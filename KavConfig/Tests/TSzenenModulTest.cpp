// The scene module on the real device instance: the new panel's scene function (switched off, no
// scene), scenes made through the scene function's messages at the lowest free number with the
// ninth refused, the data-type question listing the scenes that use an output, the association
// question covering the scenes' objects and the deletion of all scenes, each as the device deletes
// one object.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "KavConfigTestUmgebung.h"
#include "NobexHostMessages.h"
#include "TEtsDeviceParam.h"
#include "TEtsObjekt.h"
#include "TSzene.h"
#include "TSzenenFunktion.h"

namespace {

using namespace KavConfigTest;
using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;
using NobexBasic::tagWmUserDevice;
using NobexModulSz::TSzene;
using NobexModulSz::TSzenenFunktion;

class TSzenenModulTest : public TEts2Test
{
protected:
    void SetUp() override
    {
        TEts2Test::SetUp();
        std::list<tagDAL_OBJECT_INFO> lst;
        ASSERT_EQ(pInstanz->GetEtsDeviceParam()->SetDeviceParamData(61, 4, lst), 0);
        ASSERT_TRUE(pInstanz->CreateNewDevice(Main.GetHandle()));
        for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
            for (const auto& [nP, d] : *pMap)
                if (d.Typ == 6385)
                    pFunktion = dynamic_cast<TSzenenFunktion*>(pInstanz->FindHandle(d.Handle));
        ASSERT_NE(pFunktion, nullptr);
    }

    LRESULT Sende(std::uint8_t bCode, int nValue1 = 0, std::int32_t nValue4 = 0, std::uint8_t bValue = 0)
    {
        tagWmUserDevice Anfrage;
        Anfrage.pObject = pFunktion;
        Anfrage.nHandle = pFunktion->GetHandle();
        Anfrage.bCode = bCode;
        Anfrage.nValue1 = nValue1;
        Anfrage.nValue4 = nValue4;
        Anfrage.bValue = bValue;
        return SendMessage(Main.GetHandle(), NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage));
    }

    std::vector<std::pair<int, std::string>> Szenen()
    {
        std::vector<std::pair<int, std::string>> lst;
        for (TSzene* p : pInstanz->GetSzenen(pFunktion))
            lst.push_back({pInstanz->GetDatenSatz(p)->Param1, AnsiToUtf8(p->GetName(false))});
        std::sort(lst.begin(), lst.end());
        return lst;
    }

    TSzene* Szene(int nPos)
    {
        for (TSzene* p : pInstanz->GetSzenen(pFunktion))
            if (pInstanz->GetDatenSatz(p)->Param1 == nPos)
                return p;
        return nullptr;
    }

    // Output n of the scene is sent (the grid sets it; here its setting directly).
    static void SendeAusgang(TSzene* p, int nAusgang)
    {
        auto& lst = const_cast<std::list<TSzene::tagRecParamAusgang>&>(p->GetAusgaenge());
        std::next(lst.begin(), nAusgang - 1)->eAusgangSenden = NobexBasic::T_DB_EnumDataBasis::ebTrue;
    }

    TSzenenFunktion* pFunktion = nullptr;
};

TEST_F(TSzenenModulTest, NewPanelHasTheSceneFunctionSwitchedOffWithoutScenes)
{
    const TDatenStruktur* d = pInstanz->GetDatenSatz(pFunktion);
    EXPECT_EQ(AnsiToUtf8(d->Name), "Lichtszenen-Funktion");
    EXPECT_EQ(d->Param1, 4);
    EXPECT_EQ(pInstanz->FindHandle(d->Parent)->GetTyp(), 6331);
    EXPECT_EQ(pFunktion->GetSzenenFunktion(), NobexBasic::T_DB_EnumDataBasis::ebFalse);
    EXPECT_TRUE(Szenen().empty());
    EXPECT_FALSE(pInstanz->CreateSzenenFunktion(Main.GetHandle(), pInstanz->FindHandle(d->Parent), true))
        << "one scene function per panel";
}

TEST_F(TSzenenModulTest, ScenesTakeTheLowestFreeNumberAndTheNinthIsRefused)
{
    ASSERT_EQ(Sende(56), 1);
    EXPECT_EQ(Szenen(), (std::vector<std::pair<int, std::string>>{{1, "Lichtszene 1"}}));
    for (int i = 2; i <= 4; ++i)
        ASSERT_TRUE(pInstanz->AddData(pFunktion, 6385));
    ASSERT_TRUE(pInstanz->DeleteData(Szene(3)));
    ASSERT_EQ(Sende(56), 1);
    EXPECT_EQ(Szenen(), (std::vector<std::pair<int, std::string>>{
                            {1, "Lichtszene 1"}, {2, "Lichtszene 2"}, {3, "Lichtszene 3"}, {4, "Lichtszene 4"}}));
    for (int i = 5; i <= 8; ++i)
        ASSERT_EQ(Sende(56), 1);
    Dialogs->Expect(IDOK, "Hinweis", "Maximale Anzahl an Lichtszenen ist erreicht.");
    EXPECT_EQ(Sende(56), 0);
    EXPECT_EQ(Szenen().size(), 8u);
}

// Code 59 resets the output in every scene; its send flag goes too only when the low byte of nParam4
// says so (the byte argument and higher bytes of nParam4 are not read).
TEST_F(TSzenenModulTest, DefaultValuesOfAnOutputTakeTheResetFlagFromTheLowByteOfParam4)
{
    ASSERT_EQ(Sende(56), 1);
    ASSERT_EQ(Sende(56), 1);
    const auto Sendet = [&] {
        std::vector<bool> v;
        for (int nPos : {1, 2})
            v.push_back(Szene(nPos)->NeedAusgang(5));
        return v;
    };
    struct TFall
    {
        std::int32_t nValue4;
        std::uint8_t bValue;
        bool bSendetDanach;
    };
    for (const TFall& f : {TFall{0, 1, true}, TFall{0x100, 0, true}, TFall{1, 0, false}})
    {
        SCOPED_TRACE("nParam4 " + std::to_string(f.nValue4) + ", bFlag " + std::to_string(f.bValue));
        SendeAusgang(Szene(1), 5);
        SendeAusgang(Szene(2), 5);
        EXPECT_EQ(Sende(59, 5, f.nValue4, f.bValue), 1);
        EXPECT_EQ(Sendet(), (std::vector<bool>{f.bSendetDanach, f.bSendetDanach}));
    }
}

TEST_F(TSzenenModulTest, DataTypeQuestionListsTheScenesUsingTheOutput)
{
    EXPECT_EQ(Sende(60, 5), 1) << "no scene: no question";
    ASSERT_EQ(Sende(56), 1);
    ASSERT_EQ(Sende(56), 1);
    ASSERT_EQ(Sende(56), 1);
    EXPECT_EQ(Sende(60, 5), 1) << "no scene sends output 5: no question";
    SendeAusgang(Szene(1), 5);
    SendeAusgang(Szene(2), 5);
    Dialogs->Expect(IDNO, "Best\xE4tigen",
                    "Die Datentyp\xE4nderung des Ausgangs 5 hat in den folgenden\n\rLichtszenen eine Deaktivierung des "
                    "Ausgangs zur Folge.\n\r\n\r[1] Lichtszene 1\n\r[2] Lichtszene 2\n\r\n\rSoll der Datentyp "
                    "ge\xE4ndert werden?");
    EXPECT_EQ(Sende(60, 5), 0);
    Dialogs->Expect(IDYES, "Best\xE4tigen", "Die \xC4nderung des Werte-Typs des Ausgangs 5");
    EXPECT_EQ(Sende(61, 5), 1);

    // A scene record whose object is missing refuses both changes without a question.
    ASSERT_TRUE(pInstanz->DeletePointerFromList(Szene(3)));
    EXPECT_EQ(Sende(60, 7), 0);
    EXPECT_EQ(Sende(61, 7), 0);
}

// The question was asked before (code 53): code 55 deletes the function's own objects, linked ones
// too, without a box.
TEST_F(TSzenenModulTest, AssociationQuestionCoversTheScenesAndDeletingAllTakesThemAlong)
{
    // Switched on, the function has its input below it.
    ASSERT_TRUE(pFunktion->ModifySzenenFunktion(NobexBasic::T_DB_EnumDataBasis::ebTrue));
    ASSERT_EQ(Sende(56), 1);
    ASSERT_EQ(Sende(56), 1);
    EXPECT_EQ(Sende(53), 1) << "nothing linked: no question";
    ASSERT_TRUE(Szene(2)->ModifySzenenabrufUeberObjekt(NobexBasic::T_DB_EnumDataBasis::ebTrue));
    std::list<NobexUlvoEts::TEtsObjekt*> lstObjekte;
    pInstanz->GetAllObjektPointer(&lstObjekte, Szene(2));
    ASSERT_FALSE(lstObjekte.empty()) << "the scene's call object";
    lstObjekte.front()->vecGrpAdrId.push_back({});
    Dialogs->Expect(IDNO, "Best\xE4tigen", "Dieser Vorgang wird Assoziationen l\xF6schen.");
    EXPECT_EQ(Sende(53), 0);

    lstObjekte.clear();
    pInstanz->GetAllObjektPointer(&lstObjekte, pFunktion);
    ASSERT_FALSE(lstObjekte.empty()) << "the function's input";
    lstObjekte.front()->vecGrpAdrId.push_back({});
    ASSERT_EQ(Sende(55), 1);
    EXPECT_TRUE(Szenen().empty());
    lstObjekte.clear();
    pInstanz->GetAllObjektPointer(&lstObjekte, pFunktion);
    EXPECT_TRUE(lstObjekte.empty());
    for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
        for (const auto& [nParent, d] : *pMap)
            EXPECT_FALSE(d.Typ == 806 && d.Parent == pFunktion->GetHandle()) << "record " << d.Handle;
    ASSERT_EQ(Sende(56), 1);
    EXPECT_EQ(Szenen(), (std::vector<std::pair<int, std::string>>{{1, "Lichtszene 1"}}));
}

// Code 55 deletes every scene as the device deletes one object: its node, then its own pair of refresh
// messages; the function's pair follows the last scene. Nothing of the scenes stays behind.
TEST_F(TSzenenModulTest, DeletingAllScenesTakesEachWithItsOwnRefreshMessages)
{
    ASSERT_EQ(Sende(56), 1);
    ASSERT_EQ(Sende(56), 1);
    ASSERT_TRUE(Szene(2)->ModifySzenenabrufUeberObjekt(NobexBasic::T_DB_EnumDataBasis::ebTrue));
    const std::vector<int> lstSzenen{Szene(1)->GetHandle(), Szene(2)->GetHandle()};
    Main.Pump();
    Main.lstNachrichten.clear();

    // The messages posted so far, then the node going: one trace in the order of events.
    std::vector<std::string> lstSpur;
    const auto Abholen = [&] {
        Main.Pump();
        for (const auto& m : Main.lstNachrichten)
        {
            const std::string sArgumente = " (" + std::to_string(static_cast<LPARAM>(m.wParam)) + ", " +
                                           std::to_string(m.lParam) + ")";
            if (m.nMsg == NobexBasic::WM_USER_ABGLEICHFORMVERW)
                lstSpur.push_back("ABGLEICHFORMVERW" + sArgumente);
            else if (m.nMsg == NobexBasic::WM_USER_UPDATETREENAMES)
                lstSpur.push_back("UPDATETREENAMES" + sArgumente);
        }
        Main.lstNachrichten.clear();
    };
    Main.FormVerw.fnBeiDeleteNode = [&](TDataBasis* p) {
        if (p != nullptr && p->GetTyp() == 6386)
        {
            Abholen();
            lstSpur.push_back("DeleteNode " + AnsiToUtf8(p->GetName(false)));
        }
    };
    ASSERT_EQ(Sende(55), 1);
    Abholen();
    Main.FormVerw.fnBeiDeleteNode = nullptr;
    EXPECT_EQ(lstSpur, (std::vector<std::string>{"DeleteNode Lichtszene 1", "ABGLEICHFORMVERW (-1, -1)",
                                                 "UPDATETREENAMES (-1, -1)", "DeleteNode Lichtszene 2",
                                                 "ABGLEICHFORMVERW (-1, -1)", "UPDATETREENAMES (-1, -1)",
                                                 "ABGLEICHFORMVERW (-1, -1)", "UPDATETREENAMES (-1, -1)"}));

    for (int nHandle : lstSzenen)
        EXPECT_EQ(pInstanz->FindHandle(nHandle), nullptr);
    for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
        for (const auto& [nParent, d] : *pMap)
        {
            EXPECT_NE(d.Typ, 6386) << "record " << d.Handle;
            EXPECT_EQ(std::count(lstSzenen.begin(), lstSzenen.end(), d.Parent), 0)
                << "record " << d.Handle << " below a deleted scene";
        }
}

// A loaded scene record whose handle an object holds already: the record check's box; the record
// counts as the module's, and the object that holds the handle stays with its record.
TEST_F(TSzenenModulTest, LoadedSceneOfAHandleInUseIsRefused)
{
    TDatenStruktur d = *pInstanz->GetDatenSatz(pFunktion);
    d.Typ = 6386;
    d.Name = "doppelt";
    Dialogs->Expect(IDOK, "Fehler", "Beim P\xFCrfen der Datensaetze ist folgender Fehler aufgetreten:");
    EXPECT_TRUE(pInstanz->InitDaten_ModulSzenenFunktion(d));
    EXPECT_EQ(pInstanz->FindHandle(d.Handle), pFunktion);
    EXPECT_EQ(pInstanz->GetDatenSatz(pFunktion)->Typ, 6385);
    EXPECT_EQ(AnsiToUtf8(pInstanz->GetDatenSatz(pFunktion)->Name), "Lichtszenen-Funktion");
}

} // namespace
