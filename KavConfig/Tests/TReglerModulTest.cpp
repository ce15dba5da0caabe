// The controller module on the real device instance: a new device's controller with its objects,
// named items and heating message, a second controller refused, the set-point and output updates
// after a change of the controller function, the resource check of code 54 and the handler's answers.
#include <algorithm>
#include <string>
#include <vector>

#include "KavConfigTestUmgebung.h"
#include "TBeobachteteInstanz.h"
#include "NobexHostMessages.h"
#include "TEtsDeviceParam.h"
#include "TEtsObjekt.h"
#include "TReglerFunktion.h"
#include "TReglerStellgroessenStatusAusgabe.h"

namespace {

using namespace KavConfigTest;
using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;
using NobexBasic::tagWmUserDevice;

class TReglerModulTest : public TEts2Test
{
protected:
    TDataBasis* Objekt(int nTyp) const
    {
        const auto lst = VomTyp(nTyp);
        return lst.empty() ? nullptr : pInstanz->FindHandle(lst.front().Handle);
    }

    std::string Text(const TDataBasis* p) { return pInstanz->GetDatenSatz(p)->GetDatensatzString().str(); }

    // The controller function's record with a changed field, read in again.
    void SetzeRegler(const std::function<void(TDatenStruktur&)>& fnAendern)
    {
        TDataBasis* pRegler = Objekt(6342);
        TDatenStruktur d = *pInstanz->GetDatenSatz(pRegler);
        fnAendern(d);
        pRegler->InitFromDB(d);
    }
};

TEST_F(TReglerModulTest, NewDeviceHasTheControllerWithItsObjectsAndNamedItems)
{
    ASSERT_TRUE(NeuesGeraet());
    const auto lstRegler = VomTyp(6342);
    ASSERT_EQ(lstRegler.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(lstRegler[0].Name), "Raumtemperaturregler-Funktion");
    EXPECT_EQ(lstRegler[0].Param1, 3);
    ASSERT_EQ(VomTyp(6390).size(), 1u);
    EXPECT_EQ(lstRegler[0].Parent, VomTyp(6390).at(0).Handle) << "below the software-module folder";
    const int nRegler = lstRegler[0].Handle;

    // The three children at 1, 2, 3.
    std::vector<std::pair<int, std::string>> lstKinder;
    for (int nTyp : {6343, 6344, 6345})
        for (const TDatenStruktur& d : VomTyp(nTyp, nRegler))
            lstKinder.push_back({d.Param1, AnsiToUtf8(d.Name)});
    EXPECT_EQ(lstKinder, (std::vector<std::pair<int, std::string>>{
                             {1, "Sollwerte"}, {2, "Funktionalität"}, {3, "Stellgrößen- und Status-Ausgabe"}}));

    const auto lstVariablen = VomTyp(902, nRegler);
    const auto lstTimer = VomTyp(901, nRegler);
    ASSERT_EQ(lstVariablen.size(), 26u);
    EXPECT_EQ(AnsiToUtf8(lstVariablen.front().Name), "Aktuelle Regler Betriebsart");
    EXPECT_EQ(AnsiToUtf8(lstVariablen.back().Name), "Regler-Betriebsart nach Reset");
    ASSERT_EQ(lstTimer.size(), 12u);
    EXPECT_EQ(AnsiToUtf8(lstTimer.front().Name), "Abtast-Timer");
    EXPECT_EQ(AnsiToUtf8(lstTimer.back().Name), "PWM-Timer");

    // The heating message is on.
    const TDatenStruktur Ausgabe = VomTyp(6345).at(0);
    EXPECT_EQ(Ausgabe.Bool4, 1);

    // A second controller below the same folder is refused and changes nothing.
    const int nVorher = pInstanz->GetAnzahlDatensaetze();
    EXPECT_FALSE(pInstanz->CreateReglerFunktion(Main.GetHandle(), Objekt(6390), false));
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nVorher);
    EXPECT_FALSE(pInstanz->AddData_ModulReglerFunktion(Objekt(6390), 6342));
    EXPECT_FALSE(pInstanz->DeleteData_ModulReglerFunktion(Objekt(6342)));
}

TEST_F(TReglerModulTest, TwoCircuitsUpdateOfTheSetPointsWritesNothing)
{
    ASSERT_TRUE(NeuesGeraet());
    SetzeRegler([](TDatenStruktur& d) { d.Param15 = 1; });
    ASSERT_NE(dynamic_cast<NobexModulRtr::TReglerFunktion*>(Objekt(6342))->GetValueOfRegelkreise(), 0);
    TDataBasis* pSollwerte = Objekt(6343);
    const std::string sVorher = Text(pSollwerte);
    Main.Pump();
    Main.lstNachrichten.clear();
    EXPECT_TRUE(pInstanz->UpdateTableSollwerte(Objekt(6342), false));
    Main.Pump();
    EXPECT_EQ(Text(pSollwerte), sVorher);
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_ABGLEICHFORMVERW), 0);
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_AKTUALISIEREANDERE), 0);

    // One circuit again: the set points are written and the two refreshes posted.
    SetzeRegler([](TDatenStruktur& d) { d.Param15 = 0; });
    EXPECT_TRUE(pInstanz->UpdateTableSollwerte(Objekt(6342), false));
    Main.Pump();
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_ABGLEICHFORMVERW), 1);
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_AKTUALISIEREANDERE), 1);
    EXPECT_FALSE(pInstanz->UpdateTableSollwerte(nullptr, false));
}

TEST_F(TReglerModulTest, ModeTwoOnlyBringsTheOutputsInLineAndStillWritesAndPosts)
{
    ASSERT_TRUE(NeuesGeraet());
    SetzeRegler([](TDatenStruktur& d) { d.Param4 = 2; });
    ASSERT_EQ(dynamic_cast<NobexModulRtr::TReglerFunktion*>(Objekt(6342))->GetValueOfReglerBetriebsart(), 2);
    Main.Pump();
    Main.lstNachrichten.clear();
    EXPECT_TRUE(pInstanz->UpdateTableStellgroessenStatusAusgabe(Objekt(6342), false));
    Main.Pump();
    EXPECT_EQ(VomTyp(6345).at(0).Bool4, 1) << "mode 2 keeps the heating message";
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_ABGLEICHFORMVERW), 1);
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_AKTUALISIEREANDERE), 1);

    // Mode 1 switches the heating message off.
    SetzeRegler([](TDatenStruktur& d) { d.Param4 = 1; });
    EXPECT_TRUE(pInstanz->UpdateTableStellgroessenStatusAusgabe(Objekt(6342), false));
    EXPECT_EQ(VomTyp(6345).at(0).Bool4, 0);
}

// Codes 58 and 44 of the controller function through the dispatch, by operating mode, with both
// messages on: 58 prepares switching the message off that the mode does not use (the DON in the
// list) and changes nothing; 44 switches it off. A missing sender or list answers 0.
TEST_F(TReglerModulTest, OperatingModeCodesPrepareAndSwitchTheUnusedMessageOff)
{
    ASSERT_TRUE(NeuesGeraet());
    auto* pAusgabe = Erstes<NobexModulRtr::TReglerStellgroessenStatusAusgabe>(6345);
    ASSERT_NE(pAusgabe, nullptr);
    auto Sende = [&](std::uint8_t bCode, TDataBasis* pSender, void* pData = nullptr, TDatenStruktur* pDatensatz = nullptr) {
        tagWmUserDevice Anfrage;
        Anfrage.bCode = bCode;
        Anfrage.pObject = pSender;
        Anfrage.pDatensatz = pDatensatz;
        Anfrage.pData = pData;
        return SendMessage(Main.GetHandle(), NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage));
    };
    struct TFall
    {
        int nModus;
        int nDon;       // the message prepared and switched off; 0 none
    };
    for (const TFall& f : {TFall{0, 3120}, TFall{1, 3110}, TFall{2, 0}, TFall{3, 3120}, TFall{4, 3110}})
    {
        SCOPED_TRACE(f.nModus);
        ASSERT_TRUE(pAusgabe->ModifyValueMeldungHeizen(NobexBasic::T_DB_EnumDataBasis::ebTrue, false));
        ASSERT_TRUE(pAusgabe->ModifyValueMeldungKuehlen(NobexBasic::T_DB_EnumDataBasis::ebTrue, false));
        pAusgabe->Write(*pInstanz->GetDatenSatz(pAusgabe));
        SetzeRegler([&f](TDatenStruktur& d) { d.Param4 = f.nModus; });

        std::list<NobexBasic::tagRecModifyObject> lst;
        EXPECT_EQ(Sende(58, Objekt(6342), &lst), 1);
        std::vector<int> lstDons;
        for (const auto& o : lst)
            lstDons.push_back(o.wEtsObjektNr);
        EXPECT_EQ(lstDons, f.nDon != 0 ? std::vector<int>{f.nDon} : std::vector<int>{});
        EXPECT_EQ(VomTyp(6345).at(0).Bool4 + VomTyp(6345).at(0).Bool5, 2) << "a preparation changes nothing";

        EXPECT_EQ(Sende(44, Objekt(6342)), 1);
        EXPECT_EQ(VomTyp(6345).at(0).Bool4, f.nDon == 3110 ? 0 : 1) << "heating message";
        EXPECT_EQ(VomTyp(6345).at(0).Bool5, f.nDon == 3120 ? 0 : 1) << "cooling message";
    }
    // The controller function's record without the object: its type, but no sender to update.
    TDatenStruktur Regler = VomTyp(6342).at(0);
    std::list<NobexBasic::tagRecModifyObject> lst;
    EXPECT_EQ(Sende(42, nullptr, nullptr, &Regler), 0);
    EXPECT_EQ(Sende(44, nullptr, nullptr, &Regler), 0);
    EXPECT_EQ(Sende(58, nullptr, &lst, &Regler), 0);
    EXPECT_EQ(Sende(58, Objekt(6342), nullptr), 0);
}

// A refused message change in the output's update puts the whole object back: a direction set to
// "Invertiert" before stays (in memory too, so that the next write does not store "Normal"), both
// messages stay on, their objects and links stay, and nothing is written or posted.
TEST_F(TReglerModulTest, ARefusedMessageChangePutsTheOutputBackWhole)
{
    ASSERT_TRUE(NeuesGeraet());
    auto* pAusgabe = Erstes<NobexModulRtr::TReglerStellgroessenStatusAusgabe>(6345);
    ASSERT_NE(pAusgabe, nullptr);
    ASSERT_TRUE(pAusgabe->ModifyValueMeldungKuehlen(NobexBasic::T_DB_EnumDataBasis::ebTrue, false));
    TDatenStruktur d = *pInstanz->GetDatenSatz(pAusgabe);
    d.Param6 = 0, d.Param14 = 0; // heating and basic cooling "Invertiert"
    pAusgabe->InitFromDB(d);
    pAusgabe->Write(*pInstanz->GetDatenSatz(pAusgabe));
    SetzeRegler([](TDatenStruktur& r) { r.Param4 = 0; }); // heating: the cooling message goes off
    const std::string sVorher = Text(pAusgabe);
    std::vector<NobexUlvoEts::TEtsObjekt*> lstObjekte;
    for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
        for (const auto& [nP, r] : *pMap)
            if (r.Parent == pAusgabe->GetHandle())
                if (auto* pObjekt = dynamic_cast<NobexUlvoEts::TEtsObjekt*>(pInstanz->FindHandle(r.Handle)))
                    lstObjekte.push_back(pObjekt);
    ASSERT_EQ(lstObjekte.size(), 3u) << "status, heating and cooling message";
    for (auto* pObjekt : lstObjekte)
        pObjekt->vecGrpAdrId.push_back({});
    Main.Pump();
    Main.lstNachrichten.clear();

    Dialogs->Expect(IDNO, "Best\xE4tigen", "Dieser Vorgang wird Assoziationen l\xF6schen.\nFortfahren?");
    EXPECT_FALSE(pInstanz->UpdateTableStellgroessenStatusAusgabe(Objekt(6342), true));

    Main.Pump();
    EXPECT_EQ(Text(pAusgabe), sVorher) << "nothing written";
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_ABGLEICHFORMVERW), 0);
    EXPECT_EQ(Main.Anzahl(NobexBasic::WM_USER_AKTUALISIEREANDERE), 0);
    for (auto* pObjekt : lstObjekte)
    {
        EXPECT_EQ(pInstanz->FindHandle(pObjekt->GetHandle()), pObjekt) << "the object stays";
        EXPECT_EQ(pObjekt->vecGrpAdrId.size(), 1u) << "with its link";
    }
    pAusgabe->Write(*pInstanz->GetDatenSatz(pAusgabe));
    EXPECT_EQ(Text(pAusgabe), sVorher) << "the members were put back";
}

TEST_F(TReglerModulTest, HandlerClaimsTheControllerTypesOnly)
{
    ASSERT_TRUE(NeuesGeraet());
    bool bErgebnis = false;
    tagWmUserDevice Anfrage;
    Anfrage.pObject = Objekt(6343);
    Anfrage.bCode = 54;
    EXPECT_EQ(pInstanz->UserDeviceMessage_ModulReglerFunktion(Main.GetHandle(), &Anfrage, &bErgebnis), 0);
    EXPECT_TRUE(bErgebnis) << "set points without a list: claimed, refused";
    std::list<NobexBasic::tagRecModifyObject> lstLeer;
    Anfrage.pObject = Objekt(6342);
    Anfrage.bCode = 57;
    Anfrage.pData = &lstLeer;
    EXPECT_EQ(pInstanz->UserDeviceMessage_ModulReglerFunktion(Main.GetHandle(), &Anfrage, &bErgebnis), 1)
        << "one circuit: switching the own set points of circuit 2 off is prepared";
    Anfrage.bCode = 99;
    EXPECT_EQ(pInstanz->UserDeviceMessage_ModulReglerFunktion(Main.GetHandle(), &Anfrage, &bErgebnis), 0);
    EXPECT_TRUE(bErgebnis);
    Anfrage.pObject = Objekt(6352);
    Anfrage.bCode = 54;
    EXPECT_EQ(pInstanz->UserDeviceMessage_ModulReglerFunktion(Main.GetHandle(), &Anfrage, &bErgebnis), 0);
    EXPECT_FALSE(bErgebnis) << "a push-button sender is not the controller's";
}

// Code 54 checks the sender's new objects against the memory, counting the objects of the DON that
// the sender holds already as freed: DON 3050 selection 2 makes 80 to 83 and removes 78, which the
// controller function holds and its set points do not.
TEST_F(TReglerModulTest, Code54ChecksTheSendersNewObjectsAgainstTheMemory)
{
    Main.pInstanz = nullptr;
    pInstanz.reset();
    EtsBridge::DAL_DEVICE Geraet;
    ASSERT_EQ(pLink->DalGetDeviceData(3, nDevice, -1, -1, -1, -1, &Geraet), 0);
    auto pNeu = std::make_unique<TBeobachteteInstanz>(&Main, Geraet, &Main.FormVerw);
    TBeobachteteInstanz* pBeobachtet = pNeu.get();
    pInstanz = std::move(pNeu);
    Main.pInstanz = pInstanz.get();
    ASSERT_TRUE(NeuesGeraet());
    pBeobachtet->Vergiss();

    auto Sende = [&](TDataBasis* pSender, std::list<NobexBasic::tagRecModifyObject>* pListe,
                     const TDatenStruktur* pDatensatz = nullptr) {
        tagWmUserDevice Anfrage;
        Anfrage.pObject = pSender;
        Anfrage.pDatensatz = const_cast<TDatenStruktur*>(pDatensatz);
        Anfrage.bCode = 54;
        Anfrage.pData = pListe;
        return SendMessage(Main.GetHandle(), NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage));
    };
    auto Liste = [](int nDon, int nAuswahl) {
        std::list<NobexBasic::tagRecModifyObject> lst(1);
        lst.front().wEtsObjektNr = static_cast<std::int16_t>(nDon);
        lst.front().nFunktion = nAuswahl;
        return lst;
    };
    auto lst3050 = Liste(3050, 2);
    const int nVorher = pInstanz->GetAnzahlDatensaetze();
    for (int nTyp : {6342, 6343, 6344, 6345})
        EXPECT_EQ(Sende(Objekt(nTyp), &lst3050), 1) << nTyp;

    // Room for three more: enough for the controller function (four new, one freed), not for the
    // set points (four new).
    pBeobachtet->Begrenze(3);
    EXPECT_EQ(Sende(Objekt(6342), &lst3050), 1);
    Dialogs->Expect(IDOK, "Fehler", "Nicht gen\xFCgend System-Resourcen vorhanden.");
    EXPECT_EQ(Sende(Objekt(6343), &lst3050), 0);
    pBeobachtet->Begrenze(2);
    Dialogs->Expect(IDOK, "Fehler", "Nicht gen\xFCgend System-Resourcen vorhanden.");
    EXPECT_EQ(Sende(Objekt(6342), &lst3050), 0);
    pBeobachtet->Begrenze(-1);
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nVorher) << "a check makes nothing";

    // No rows for the DON, an empty list, no list, no sender object: 0 without a box.
    auto lstUnbekannt = Liste(4242, 1);
    std::list<NobexBasic::tagRecModifyObject> lstLeer;
    EXPECT_EQ(Sende(Objekt(6342), &lstUnbekannt), 0);
    EXPECT_EQ(Sende(Objekt(6342), &lstLeer), 0);
    EXPECT_EQ(Sende(Objekt(6344), nullptr), 0);
    EXPECT_EQ(Sende(nullptr, &lst3050, pInstanz->GetDatenSatz(Objekt(6343))), 0) << "a record is no set-point object";
    EXPECT_TRUE(pBeobachtet->lstListen.empty()) << "nothing was carried out";
}

} // namespace
