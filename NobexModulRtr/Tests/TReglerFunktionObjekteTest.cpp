// TReglerFunktion: the variants of the controller's communication objects, the association question,
// the compound changes and the resource check.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "TReglerTestModul.h"

namespace {

using namespace RtrTest;
using NobexBasic::TDatenStruktur;
using NobexBasic::tagRecModifyObject;
using TEnumBool = NobexBasic::T_DB_EnumDataBasis::TEnumBool;

// This list bounds what Varianten() can see, so a function the controller gains must be added here
// or the exact map comparisons will miss it. The numbers 3110, 3250 and 3040, used further down,
// are read from the output and the set points object and therefore do not belong here.
const std::vector<int> lstReglerDons = {3050, 3060, 3080, 3090, 3130, 3140, 3150, 3160,
                                        3170, 3180, 3190, 3200, 3210, 3220, 3230, 3265};

// GoogleTest builds a new fixture for each test, so scripted answers, recorded calls and changed
// settings do not carry over from one test to the next.
class ReglerObjekte : public testing::Test
{
protected:
    void SetUp() override { Modul.Erzeuge(); }

    // The variants of the controller's functions that differ from 0.
    std::map<int, int> Varianten()
    {
        // Functions at 0 are left out, so an expected map names just the objects that exist, and a
        // forgotten object shows up as a difference just like a surplus one.
        std::map<int, int> map;
        for (int nDon : lstReglerDons)
            if (const int n = Modul.Variante(*Modul.Regler, nDon); n != 0)
                map[nDon] = n;
        return map;
    }

    // The DON numbers of the controller's code-3 requests since the last Vergiss, in order.
    std::vector<int> Code3Dons()
    {
        std::vector<int> lst;
        // Other objects send code 3 as well, for example the output when its message is deleted
        // during a mode change. Without the comparison of pObject their numbers would mix into the
        // expected order.
        for (const auto& a : Modul.Host.Aufrufe(3))
            if (a.pObject == Modul.Regler)
                lst.push_back(a.nValue2);
        return lst;
    }

    TReglerTestModul Modul;
};

TEST_F(ReglerObjekte, ANewControllerHasExactlyItsDefaultObjectsAndDeleteObjectsRemovesThemAll)
{
    EXPECT_EQ(Varianten(), (std::map<int, int>{{3050, 1}, {3060, 1}, {3080, 1}, {3160, 3}, {3265, 1}}));
    EXPECT_TRUE(Modul.Regler->DeleteObjects());
    EXPECT_EQ(Varianten(), (std::map<int, int>{}));
    // The map covers just the numbers in lstReglerDons. Asking the store by handle also catches an
    // object that is left over under another number.
    EXPECT_TRUE(Modul.Host.Kav().KommObjekteVon(Modul.Regler->GetHandle()).empty());
}

struct TVariantenFall
{
    // This becomes part of the test name, so it has to be unique within the table and may hold
    // only characters GoogleTest accepts there, which rules out spaces and hyphens.
    const char* pszName;
    std::function<void(TDatenStruktur&, TDatenStruktur&, TDatenStruktur&)> fnSetze; // main, side1, side3
    // The variants that differ from a new controller's: 3050, 3060, 3080 and 3265 at 1, all others 0.
    std::map<int, int> mapAbweichend;
};

// The parameter comes in through WithParamInterface because ReglerObjekte already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class ReglerObjekteVarianten : public ReglerObjekte, public testing::WithParamInterface<TVariantenFall>
{
};

TEST_P(ReglerObjekteVarianten, CreateObjectsGivesEachFunctionTheVariantOfTheSettings)
{
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur& s1, TDatenStruktur&, TDatenStruktur& s3) {
        GetParam().fnSetze(h, s1, s3);
    });
    // The default objects already exist at this point, so CreateObjects must also take away what
    // the new settings no longer want. In ZweiRegelkreiseKuehlen2Punkt, for instance, 3160 starts
    // at 3 and has to be gone afterwards.
    ASSERT_TRUE(Modul.Regler->CreateObjects());
    // 3160 is missing here on purpose although a new controller has it at 3. Each case with
    // heating has to name its variant itself, which is why OhneFensterstatus lists {3160, 3}.
    std::map<int, int> mapErwartet = {{3050, 1}, {3060, 1}, {3080, 1}, {3265, 1}};
    // A 0 in the table means that the object must be absent. It has to be erased rather than
    // stored, because Varianten() never returns an entry with 0; UmschaltungenUndSperren uses this
    // for 3060.
    for (const auto& [nDon, nVariante] : GetParam().mapAbweichend)
        if (nVariante == 0)
            mapErwartet.erase(nDon);
        else
            mapErwartet[nDon] = nVariante;
    EXPECT_EQ(Varianten(), mapErwartet);
}

// Each case sets only what differs from a new controller, so all other settings keep their
// defaults and a changed default can shift several rows. The companion objects follow their own
// settings: Param16 = 1 brings 3200 and Param18 = 1 brings 3220, while with two circuits 3200 also
// appears through Param2 of the third side record, then at 6.
INSTANTIATE_TEST_SUITE_P(
    Faelle, ReglerObjekteVarianten,
    testing::Values(
        TVariantenFall{"HeizenPwm", [](auto& h, auto&, auto&) { h.Param16 = 1; }, {{3160, 2}, {3200, 1}}},
        TVariantenFall{"ZweiRegelkreiseHeizen",
                       [](auto& h, auto&, auto& s3) { h.Param15 = 1, s3.Param2 = 1; },
                       {{3160, 3}, {3200, 6}, {3150, 2}}},
        TVariantenFall{"HeizenKuehlenGemeinsam2Punkt",
                       [](auto& h, auto&, auto&) { h.Param4 = 2, h.Bool4 = true, h.Param16 = 2; },
                       {{3160, 4}, {3090, 1}}},
        TVariantenFall{"HeizenKuehlenGetrenntPwm",
                       [](auto& h, auto&, auto&) { h.Param4 = 2, h.Param16 = 1, h.Param18 = 1; },
                       {{3160, 2}, {3200, 1}, {3180, 2}, {3220, 1}, {3090, 1}}},
        TVariantenFall{"GrundZusatzHeizenMitSperre",
                       [](auto& h, auto& s1, auto&) { h.Param4 = 3, h.Bool5 = true, s1.Param10 = 1; },
                       {{3160, 9}, {3170, 2}, {3210, 1}, {3150, 1}}},
        TVariantenFall{"GrundZusatzKuehlen",
                       [](auto& h, auto& s1, auto&) { h.Param4 = 4, h.Param18 = 1, s1.Param11 = 2; },
                       {{3180, 5}, {3220, 2}, {3190, 1}}},
        TVariantenFall{"GrundZusatzGemeinsamPwm",
                       [](auto& h, auto& s1, auto&) { h.Param4 = 5, h.Bool4 = true, h.Param16 = 1, s1.Param10 = 1; },
                       {{3160, 11}, {3200, 4}, {3170, 5}, {3210, 2}, {3090, 1}}},
        TVariantenFall{"ZweiRegelkreiseKuehlen2Punkt",
                       [](auto& h, auto&, auto& s3) { h.Param4 = 1, h.Param15 = 1, s3.Param3 = 2; },
                       {{3180, 3}, {3220, 3}, {3150, 2}}},
        TVariantenFall{"UmschaltungenUndSperren",
                       [](auto& h, auto&, auto&) { h.Param3 = 1, h.Param4 = 2, h.Param8 = 1, h.Param5 = 2, h.Param6 = 1; },
                       {{3050, 2}, {3060, 0}, {3160, 3}, {3180, 3}, {3090, 2}, {3130, 1}, {3140, 1}}},
        TVariantenFall{"OhneFensterstatus", [](auto&, auto& s1, auto&) { s1.Param14 = 0; },
                       {{3080, 0}, {3160, 3}}}),
    [](const testing::TestParamInfo<TVariantenFall>& i) { return std::string(i.param.pszName); });

TEST_F(ReglerObjekte, AChangeAsksFirstThenSendsOneRequestPerFunctionWithTheCompanionValues)
{
    // This changes the settings alone; the objects are still those of the default controller. The
    // change below therefore has to move 3160 from 3 to 2 and create 3200.
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) { h.Param16 = 1; });
    ASSERT_TRUE(Modul.Regler->ModifyArtHeizregelungObjekte(false, true));

    const auto& lstAufrufe = Modul.Host.Aufrufe();
    // One question plus four requests. No Vergiss runs before this, so the count also relies on
    // Erzeuge leaving no recorded calls behind.
    ASSERT_EQ(lstAufrufe.size(), 5u);
    EXPECT_TRUE(lstAufrufe[0].bDatenTransport);
    EXPECT_EQ(lstAufrufe[0].bCode, 17);
    EXPECT_EQ(lstAufrufe[0].lstDons, (std::vector<int>{3160, 3200, 3170, 3210}));
    const int nHandle = Modul.Regler->GetHandle();
    // Each row holds variant, DON number and companion value, in sending order. 3170 and 3210 are
    // requested with 0 although the controller has no such objects: a request goes out for each
    // function of the group, whether or not something changes. The companion value rises by one
    // per function.
    const int aErwartet[4][3] = {{2, 3160, -900}, {1, 3200, -899}, {0, 3170, -898}, {0, 3210, -897}};
    for (int i = 0; i < 4; ++i) {
        // Entry 0 is the question, so the requests start at index 1.
        const auto& a = lstAufrufe[i + 1];
        EXPECT_EQ(a.bCode, 3);
        EXPECT_EQ(a.nHandle, nHandle);
        EXPECT_EQ(a.nHandle2, nHandle);
        EXPECT_EQ(a.pObject, Modul.Regler);
        EXPECT_EQ((std::vector<int>{a.nValue1, a.nValue2, a.nValue3}),
                  (std::vector<int>{aErwartet[i][0], aErwartet[i][1], aErwartet[i][2]}));
        EXPECT_EQ(a.nValue4, 0);
    }
    EXPECT_EQ(Modul.Variante(*Modul.Regler, 3200), 1);
}

TEST_F(ReglerObjekte, ARefusedAssociationQuestionEndsTheChangeBeforeAnyObjectChanges)
{
    // The scripted 0 is the answer "No" to the association question, code 17.
    Modul.Host.SkriptDatenTransport(17, 0);
    EXPECT_FALSE(Modul.Regler->ModifyArtHeizregelungObjekte(true, true));
    EXPECT_TRUE(Code3Dons().empty());
    EXPECT_EQ(Modul.Variante(*Modul.Regler, 3160), 3);
}

// Separate -> common object: the cooling objects go, then the heating object takes the common type;
// a failure of the first step is answered as a failure and the second step does not run.
TEST_F(ReglerObjekte, CommonObjectChangeDeletesCoolingFirstAndReportsAFailedFirstStep)
{
    // Mode 2 with separate objects gives the cooling side a real object, 3180 at 3. Without it the
    // deletion step would have nothing to remove.
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) { h.Param4 = 2; });
    ASSERT_TRUE(Modul.Regler->CreateObjects());
    ASSERT_EQ(Modul.Variante(*Modul.Regler, 3180), 3);
    // Only the flag for the common object is added; mode 2 stays set from above. The objects still
    // match the old settings until the change runs.
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) { h.Bool4 = true; });
    Modul.Vergiss();

    // The first request, the one for 3180, is refused. Since the list then holds 3180 alone,
    // neither the remaining cooling functions nor the heating step were reached.
    Modul.Host.SkriptUserDevice(3, 0);
    EXPECT_FALSE(Modul.Regler->ModifyStellgrHeizenKuehlenGemObjekt(false));
    EXPECT_EQ(Code3Dons(), (std::vector<int>{3180}));

    Modul.Vergiss();
    EXPECT_TRUE(Modul.Regler->ModifyStellgrHeizenKuehlenGemObjekt(false));
    // The four cooling functions come first, then the four heating functions. 3220, 3190 and 3230
    // are requested too, although no such objects exist.
    EXPECT_EQ(Code3Dons(), (std::vector<int>{3180, 3220, 3190, 3230, 3160, 3200, 3170, 3210}));
    EXPECT_EQ(Modul.Variante(*Modul.Regler, 3180), 0);
    // 6 is the common type for these settings; with separate objects the same function stands at
    // 3.
    EXPECT_EQ(Modul.Variante(*Modul.Regler, 3160), 6);
    // The output object follows last (mode 2 deletes none of its messages), without asking.
    ASSERT_EQ(Modul.Host.Aufrufe(44).size(), 1u);
    EXPECT_EQ(Modul.Host.Aufrufe(44)[0].bValue, 0);
    EXPECT_EQ(Modul.Host.Codes().back(), 44);
}

TEST_F(ReglerObjekte, ChangingFromHeatingToCoolingSwapsTheObjectsAndSwitchesTheHeatingMessageOff)
{
    // The message has to exist beforehand, otherwise its absence at the end would prove nothing.
    ASSERT_EQ(Modul.Variante(*Modul.Ausgabe, 3110), 1);
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) { h.Param4 = 1; });

    ASSERT_TRUE(Modul.Regler->ModifyReglerBetriebsart(true));

    // The order is 3150, the four heating functions, the four cooling functions, then 3090. The
    // objects to be removed go before the new one is created. The output's 3110 does not appear,
    // as Code3Dons keeps only the controller's requests.
    EXPECT_EQ(Code3Dons(), (std::vector<int>{3150, 3160, 3200, 3170, 3210, 3180, 3220, 3190, 3230, 3090}));
    // The output follows last: code 44 after the controller's last request, then its message's deletion.
    const auto lstCodes = Modul.Host.Codes();
    // Stops the test before the index below, which would wrap around to a huge unsigned value if
    // fewer than two codes were recorded.
    ASSERT_GE(lstCodes.size(), 2u);
    EXPECT_EQ(lstCodes[lstCodes.size() - 2], 44);
    EXPECT_EQ(Modul.Host.Aufrufe(3).back().pObject, Modul.Ausgabe);
    EXPECT_EQ(Varianten(), (std::map<int, int>{{3050, 1}, {3060, 1}, {3080, 1}, {3180, 3}, {3265, 1}}));
    EXPECT_EQ(Modul.Variante(*Modul.Ausgabe, 3110), 0);
    // This Bool4 belongs to the output's record and goes with its message 3110. It is not the
    // controller's Bool4, which selects the common object.
    EXPECT_FALSE(Modul.Datensatz(*Modul.Ausgabe)->Bool4);
}

// Every failed step ends the mode change with false, however far it came.
TEST_F(ReglerObjekte, AModeChangeFailingAtAnyStepAnswersFalse)
{
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) { h.Param4 = 1; });
    // The ten requests run 3150, four for heating, four for cooling, 3090. The numbers place the
    // refusal at the start of each part: after 0 at 3150, after 1 at 3160, after 5 at 3180 and
    // after 9 at 3090, the last one.
    for (int nErfolgreich : {0, 1, 5, 9}) {
        Modul.Vergiss();
        // Scripted answers are used up in order, so this many requests succeed before the 0 queued
        // below is reached.
        for (int i = 0; i < nErfolgreich; ++i)
            Modul.Host.SkriptUserDevice(3, 1);
        Modul.Host.SkriptUserDevice(3, 0);
        EXPECT_FALSE(Modul.Regler->ModifyReglerBetriebsart(false)) << "after " << nErfolgreich << " requests";
        // The refused request is recorded as well, hence one more than the successful ones.
        EXPECT_EQ(Code3Dons().size(), static_cast<std::size_t>(nErfolgreich + 1));
        EXPECT_TRUE(Modul.Host.Aufrufe(44).empty()) << "the output is not reached";
    }
    // A refused update of the output, after all of the controller's requests, fails the change too.
    Modul.Vergiss();
    // No answer is scripted for code 3 in this round, so all ten requests go through and the
    // refusal hits the output's update alone.
    Modul.Host.SkriptUserDevice(44, 0);
    EXPECT_FALSE(Modul.Regler->ModifyReglerBetriebsart(false));
    EXPECT_EQ(Code3Dons().size(), 10u);
    EXPECT_EQ(Modul.Host.Codes().back(), 44);
}

// The compound changes ask once, before anything changes, about every function they may take away
// (the output's messages and the set points of circuit 2 among them); "No" sends nothing more. The
// standard object asks only when it is deleted.
struct TFrageFall
{
    const char* pszName;
    // Takes the controller by reference and passes on the answer of the change, so that methods
    // with different parameters fit into one table.
    std::function<bool(TReglerFunktion&)> fnAendern;
    std::vector<int> lstDons; // empty: no question
};

class ReglerObjekteFrage : public ReglerObjekte, public testing::WithParamInterface<TFrageFall>
{
};

TEST_P(ReglerObjekteFrage, ACompoundChangeAsksAboutAllItsFunctionsFirst)
{
    const TFrageFall& f = GetParam();
    // Mode 2 gives the controller heating and cooling objects at the same time, so the changes
    // start with objects on both sides.
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) { h.Param4 = 2; });
    ASSERT_TRUE(Modul.Regler->CreateObjects());
    Modul.Vergiss();

    // "No" is scripted for the cases without a question too. If such a change did ask, it would be
    // refused and bErgebnis would be false.
    Modul.Host.SkriptDatenTransport(17, 0);
    const bool bErgebnis = f.fnAendern(*Modul.Regler);
    if (f.lstDons.empty()) {
        EXPECT_TRUE(bErgebnis);
        for (const auto& a : Modul.Host.Aufrufe())
            EXPECT_FALSE(a.bDatenTransport && a.bCode == 17);
        return;
    }
    EXPECT_FALSE(bErgebnis);
    // Exactly one recorded call means that neither a request nor a message to the output went
    // ahead of the question or followed the refusal.
    ASSERT_EQ(Modul.Host.Aufrufe().size(), 1u);
    EXPECT_TRUE(Modul.Host.Aufrufe()[0].bDatenTransport);
    EXPECT_EQ(Modul.Host.Aufrufe()[0].bCode, 17);
    EXPECT_EQ(Modul.Host.Aufrufe()[0].pObject, Modul.Regler);
    EXPECT_EQ(Modul.Host.Aufrufe()[0].lstDons, f.lstDons);

    Modul.Vergiss();
    // The refused run changed nothing, so this one starts from the same objects. It must ask the
    // same question first and then, with consent, go on to the requests.
    EXPECT_TRUE(f.fnAendern(*Modul.Regler));
    ASSERT_GT(Modul.Host.Aufrufe().size(), 1u);
    EXPECT_EQ(Modul.Host.Aufrufe()[0].lstDons, f.lstDons);
    EXPECT_FALSE(Code3Dons().empty());
}

// The lists are compared in order. The common object asks about 11 functions, the mode change puts
// 3150 in front of these, and the change of circuits appends 3250, 3040 and 3010 to that, which
// makes 15. ModifyRegelkreise asks although it takes no argument for it.
INSTANTIATE_TEST_SUITE_P(
    Faelle, ReglerObjekteFrage,
    testing::Values(
        TFrageFall{"GemeinsamesObjekt", [](TReglerFunktion& r) { return r.ModifyStellgrHeizenKuehlenGemObjekt(true); },
                   {3160, 3200, 3170, 3210, 3180, 3220, 3190, 3230, 3090, 3110, 3120}},
        TFrageFall{"Betriebsart", [](TReglerFunktion& r) { return r.ModifyReglerBetriebsart(true); },
                   {3150, 3160, 3200, 3170, 3210, 3180, 3220, 3190, 3230, 3090, 3110, 3120}},
        TFrageFall{"Regelkreise", [](TReglerFunktion& r) { return r.ModifyRegelkreise(); },
                   {3150, 3160, 3200, 3170, 3210, 3180, 3220, 3190, 3230, 3090, 3110, 3120, 3250, 3040, 3010}},
        TFrageFall{"StandardObjektLoeschen", [](TReglerFunktion& r) { return r.ModifyReglerStandardObjekte(true, true); },
                   {3265}},
        TFrageFall{"StandardObjektAnlegen", [](TReglerFunktion& r) { return r.ModifyReglerStandardObjekte(false, true); },
                   {}}),
    [](const testing::TestParamInfo<TFrageFall>& i) { return std::string(i.param.pszName); });

// Back to one circuit: the lock of circuit 2 goes, the mode change runs, and the host switches the set
// points of circuit 2 off (code 42) with their objects.
TEST_F(ReglerObjekte, FewerCircuitsDropTheCircuit2LockAndLetTheHostSwitchItsSetPointsOff)
{
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur& s3) {
        h.Param15 = 1, s3.Param2 = 1;
    });
    ASSERT_TRUE(Modul.Regler->CreateObjects());
    ASSERT_TRUE(Modul.Sollwerte->ModifyValueEigeneSollwerteRk2(TEnumBool::ebTrue, false));
    // Stores the set points' changed record, so that the stored data agree with the object before
    // the host works on it.
    Modul.Host.Kav().SchreibeDatensatz(Modul.Sollwerte);
    // These three are the starting state that the zeros at the end are measured against.
    ASSERT_EQ(Modul.Variante(*Modul.Regler, 3150), 2);
    ASSERT_EQ(Modul.Variante(*Modul.Regler, 3200), 6);
    ASSERT_EQ(Modul.Variante(*Modul.Sollwerte, 3250), 1);
    // Param2 of the third side record stays at 1. That 3200 is still gone afterwards shows that
    // this setting counts only while there are two circuits.
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) { h.Param15 = 0; });
    Modul.Vergiss();

    ASSERT_TRUE(Modul.Regler->ModifyRegelkreise());

    // 3150 appears twice: first the lock of circuit 2 is dropped, then the mode change sends its
    // own request for it. As the mode is heating, the cooling functions are cleared first and the
    // heating functions follow, the reverse of a change to cooling.
    EXPECT_EQ(Code3Dons(), (std::vector<int>{3150, 3150, 3180, 3220, 3190, 3230, 3160, 3200, 3170, 3210, 3090}));
    // Code 42 comes once, after the controller's own changes (and after the output's code 44).
    const auto& lstAufrufe = Modul.Host.Aufrufe();
    // Finds the first ordinary call with this code, or end() if there is none. Data transports are
    // skipped because they carry codes of their own in the same field.
    const auto Code = [&](int nCode) {
        return std::find_if(lstAufrufe.begin(), lstAufrufe.end(),
                            [&](const auto& a) { return !a.bDatenTransport && a.bCode == nCode; });
    };
    // Has to be an ASSERT, since the next line dereferences the iterator.
    ASSERT_NE(Code(42), lstAufrufe.end());
    EXPECT_EQ(Code(42)->pObject, Modul.Regler);
    // A missing code 44 fails here as well, because end() is not less than the position of code
    // 42.
    EXPECT_LT(Code(44), Code(42));
    EXPECT_EQ(Modul.Host.Aufrufe(42).size(), 1u);
    // From code 42 on, code 3 may still come from other objects, such as the set points, but no
    // longer from the controller.
    for (auto it = Code(42); it != lstAufrufe.end(); ++it)
        EXPECT_FALSE(it->pObject == Modul.Regler && it->bCode == 3);
    EXPECT_EQ(Modul.Variante(*Modul.Regler, 3150), 0);
    EXPECT_EQ(Modul.Variante(*Modul.Regler, 3200), 0);
    EXPECT_EQ(Modul.Variante(*Modul.Regler, 3160), 3);
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3250), 0);
    EXPECT_EQ(Modul.Variante(*Modul.Sollwerte, 3040), 0);
    EXPECT_FALSE(Modul.Kette(*Modul.Datensatz(*Modul.Sollwerte))[0]->Bool1);

    // A lock that cannot change, or a host that refuses the set points, answers false.
    Modul.Vergiss();
    // The refused request is the one for the lock of circuit 2, so the mode change behind it never
    // starts.
    Modul.Host.SkriptUserDevice(3, 0);
    EXPECT_FALSE(Modul.Regler->ModifyRegelkreise());
    EXPECT_EQ(Code3Dons(), (std::vector<int>{3150}));
    EXPECT_TRUE(Modul.Host.Aufrufe(44).empty());
    Modul.Vergiss();
    // The set points of circuit 2 are already off by now, yet the answer is false: code 42 is sent
    // on each run and its result always counts.
    Modul.Host.SkriptUserDevice(42, 0);
    EXPECT_FALSE(Modul.Regler->ModifyRegelkreise());
}

// Separate objects: heating, then cooling; one common object: cooling (none), then heating. Outside
// heating and cooling the preparation refuses.
TEST_F(ReglerObjekte, TheCommonObjectPreparationListsBothStagesInTheOrderOfTheChange)
{
    // Returns DON number and variant of each listed object; the answer of the preparation comes
    // back through bOk, since the return value is taken by the list.
    const auto Liste = [&](bool bGemeinsam, int nBetriebsart, bool& bOk) {
        Modul.SetzeRegler([&](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) {
            // Both settings are written on each call, so the result does not depend on the calls
            // before it.
            h.Param4 = nBetriebsart, h.Bool4 = bGemeinsam;
        });
        TReglerFunktion::TModifyListe lstListe;
        bOk = Modul.Regler->PrepareResCheckStellgrHeizenKuehlenGemObjektObjekte(&lstListe, false);
        std::vector<std::pair<int, int>> lst;
        for (const tagRecModifyObject& o : lstListe)
            lst.emplace_back(o.wEtsObjektNr, o.nFunktion);
        return lst;
    };
    bool bOk = false;
    // A 0 means that the function has no object after the change. The stage order depends on the
    // flag: separate objects start with 3160, the common object with 3180.
    EXPECT_EQ(Liste(false, 2, bOk), (std::vector<std::pair<int, int>>{{3160, 3}, {3200, 0}, {3170, 0}, {3210, 0},
                                                                     {3180, 3}, {3220, 0}, {3190, 0}, {3230, 0}}));
    EXPECT_TRUE(bOk);
    EXPECT_EQ(Liste(true, 2, bOk), (std::vector<std::pair<int, int>>{{3180, 0}, {3220, 0}, {3190, 0}, {3230, 0},
                                                                    {3160, 6}, {3200, 0}, {3170, 0}, {3210, 0}}));
    EXPECT_TRUE(bOk);
    // One code 58 for each of the two preparations above. The count is taken before the refused
    // one below runs.
    EXPECT_EQ(Modul.Host.Aufrufe(58).size(), 2u);
    EXPECT_TRUE(Liste(true, 5, bOk).empty());
    EXPECT_FALSE(bOk);
    EXPECT_FALSE(Modul.Regler->PrepareResCheckStellgrHeizenKuehlenGemObjektObjekte(nullptr, false));
}

TEST_F(ReglerObjekte, TheResourceCheckAsksTheHostForTheGivenObjectAndRefusesAnEmptyList)
{
    // An empty list is answered with false without a call to the host, whichever object is given.
    EXPECT_FALSE(Modul.Regler->CallDONRessourcenCheck(Modul.Sollwerte, {}));
    EXPECT_TRUE(Modul.Host.Aufrufe(54).empty());

    TReglerFunktion::TModifyListe lstListe;
    ASSERT_TRUE(Modul.Regler->PrepareResCheckArtKuehlregelungObjekte(&lstListe, false));
    EXPECT_FALSE(Modul.Regler->PrepareResCheckArtKuehlregelungObjekte(nullptr, false));
    // The limit equals the number of objects that exist now, so there is room for no further one.
    // The list prepared in heating mode needs none and passes.
    Modul.Host.SetMaxKommObjekte(static_cast<int>(Modul.Host.Kav().KommObjekte().size()));
    EXPECT_TRUE(Modul.Regler->CallDONRessourcenCheck(Modul.Regler, lstListe));

    // Without this the entries of the first preparation could remain in the list and disturb the
    // count of four below.
    lstListe.clear();
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) { h.Param4 = 1; });
    ASSERT_TRUE(Modul.Regler->PrepareResCheckArtKuehlregelungObjekte(&lstListe, false));
    // One more cooling object than the limit allows, as the heating objects stay.
    EXPECT_FALSE(Modul.Regler->CallDONRessourcenCheck(Modul.Regler, lstListe));
    const auto lstAufrufe = Modul.Host.Aufrufe(54);
    // The refused check is recorded too, while the one with the empty list never reached the host.
    ASSERT_EQ(lstAufrufe.size(), 2u);
    EXPECT_EQ(lstAufrufe[1].pObject, Modul.Regler);
    ASSERT_EQ(lstAufrufe[1].lstObjekte.size(), 4u);
    EXPECT_EQ(lstAufrufe[1].lstObjekte[0].wEtsObjektNr, 3180);
    EXPECT_EQ(lstAufrufe[1].lstObjekte[0].nFunktion, 3);
}

TEST_F(ReglerObjekte, TheModePreparationAsksForTheOutputFirstThenListsTheChangesInOrder)
{
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&) { h.Param4 = 1; });
    TReglerFunktion::TModifyListe lstListe;
    ASSERT_TRUE(Modul.Regler->PrepareResCheckReglerBetriebsartObjekte(&lstListe, false));
    std::vector<std::pair<int, int>> lstIst;
    for (const tagRecModifyObject& o : lstListe)
        lstIst.emplace_back(o.wEtsObjektNr, o.nFunktion);
    // Ten entries: the output's message 3110, four heating functions, four cooling functions and
    // 3090. Unlike the change itself, the preparation does not list 3150.
    EXPECT_EQ(lstIst, (std::vector<std::pair<int, int>>{{3110, 0},
                                                        {3160, 0}, {3200, 0}, {3170, 0}, {3210, 0},
                                                        {3180, 3}, {3220, 0}, {3190, 0}, {3230, 0},
                                                        {3090, 0}}));
    // The preparation changed nothing of the output object.
    EXPECT_EQ(Modul.Variante(*Modul.Ausgabe, 3110), 1);
    // Writes the output's current state to the store before reading it back, so a flag the
    // preparation had altered only in the object would show up too.
    Modul.Host.Kav().SchreibeDatensatz(Modul.Ausgabe);
    EXPECT_TRUE(Modul.Datensatz(*Modul.Ausgabe)->Bool4);
}

} // namespace
