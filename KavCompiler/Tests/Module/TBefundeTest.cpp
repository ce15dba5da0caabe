// Findings and warnings of the push-button, logic-gate and controller builders through a whole
// compile run: each finding shows its box under its caption and ends the run false; a warning is a
// box and the run goes on to success.
#include "TBuilderFixture.h"

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

// A whole device the builders accept: panel 1, the controller 2 (sRegler in place of the fixture's),
// logic gates 3 with one gate.
std::string Geraet(const std::string& sRegler = TCompilerFixture::Regler())
{
    using F = TCompilerFixture;
    return F::Panel() + sRegler + F::Satz(3, 6346, 0) + F::Satz(300, 6347, 3, 0, {1, 0, 0, 0, 1, 0, 1, 0, 1, 1}) +
           F::Satz(301, 6349, 300, 0, {1, 0, 0, 1, 1}) + F::Satz(302, 6350, 300, 0, {9, 0, 0, 0, 1}) +
           F::Satz(303, 806, 301, 0, {0, 0, 0, 40, 0, 0, 0, 1, 26}) + F::Satz(304, 806, 302, 0, {0, 0, 0, 41, 0, 0, 0, 1, 27});
}

struct TBefund
{
    const char* sName;
    std::string sSaetze; // added to the device, or the controller's records in place of the fixture's
    const char* sCaption;
    const char* sBefund;
    bool bWarnung = false;
    bool bStattRegler = false;
};

// The fixture's controller records with the controller record or the side record replaced.
std::string ReglerMit(const std::string& sRegler, const std::string& sNeben)
{
    using F = TCompilerFixture;
    return sRegler + sNeben + F::Satz(7, 6343, 2, 0, {0, 0, 210, 0, 0, 7, 35, 0, 20, 1, 0, 3, -3, -20, -40, 20, 40, 2}) +
           F::Satz(8, 6344, 2, 0, {0, 0, 1, 0, 30}, {0, 0, 1}) + F::Satz(9, 6345, 2, 0, {0, 0, 0, 15, 10, 1, 1}, {0, 0, 0, 1});
}
const std::string sReglerSatz = TCompilerFixture::Satz(2, 6342, 0, 6);
const std::string sNebenSatz = TCompilerFixture::Satz(6, 2, 2, 0, {0, 50, 150, 5, 50, 240, 5, -5, -5});

std::ostream& operator<<(std::ostream& os, const TBefund& b)
{
    return os << b.sName;
}

class TBefundeTest : public TBuilderFixture, public ::testing::WithParamInterface<TBefund>
{
};

using F = TCompilerFixture;

} // namespace

TEST_F(TBuilderFixture, TheDeviceCompilesWithoutFinding)
{
    EXPECT_TRUE(Kompilieren(Geraet()));
    EXPECT_TRUE(Dialogs->Shown().empty());
}

TEST_P(TBefundeTest, BoxAndRunResult)
{
    const TBefund& b = GetParam();
    Dialogs->Expect(IDOK, b.sCaption, Utf8ToAnsi(b.sBefund));
    EXPECT_EQ(Kompilieren(b.bStattRegler ? Geraet(b.sSaetze) : Geraet() + b.sSaetze), b.bWarnung);
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, TBefundeTest,
    ::testing::Values(
        TBefund{"ControllerBand", ReglerMit(sReglerSatz, F::Satz(6, 2, 2, 0, {0, 9, 150, 5, 50, 240, 5, -5, -5})),
                "TParameterRegler::Erstellen-Error", "nProportionalbereichHeizen=9 < 10", false, true},
        TBefund{"ControllerMode", ReglerMit(F::Satz(2, 6342, 0, 6, {0, 0, 0, 6}), sNebenSatz),
                "TParameterRegler::Erstellen()-Error", "Dieses enum 'TEnumReglerBetriebsart = 6 wird nicht unterstützt!",
                false, true},
        TBefund{"SecondCircuitLock", F::Satz(450, 806, 2, 0, {0, 0, 0, 50, 0, 0, 0, 1, 95}),
                "TParameterRegler::Erstellen()-Error", "Ungültiger Objekttyp!"},
        TBefund{"GateWithoutInput", F::Satz(310, 6347, 3, 0, {2, 0, 0, 0, 1, 0, 1, 0, 1, 1}),
                "TVerknuepfungsparameter::ErstellenVerknuepfung()-Error", "Keinen Eingang für Verknüpfung gefunden"},
        TBefund{"GateInputWithoutObject", F::Satz(305, 6349, 300, 0, {2, 0, 0, 2, 1}),
                "TVkEingangsparameter::ErstellenVkEingang()-Error", "Kein passendes Eingangsobjekt für Eingang gefunden "},
        TBefund{"KeyNumber9", F::Satz(500, 6356, 64, 0, {0, 0, 0, 0, 9}),
                "TTastenFunktionen::TastenFunktionEinlesen()-Error",
                "DsTaste->TTS2TASTE_DS0_TastenNummer > MAX_TASTEN_FUNKTIONEN"},
        TBefund{"RockerWithoutStatus", F::Satz(500, 6366, 64, 0, {0, 0, 0, 0, 1}) + F::Satz(501, 6368, 500),
                "TDbWippeStatus::Einlesen()-Error", "Suchfehler: Find<int>(\"Typ\", ncTs2WippeStatus)"},
        TBefund{"LockObjectOfWrongKind", F::Satz(500, 806, 63, 0, {0, 0, 0, 60, 0, 0, 0, 1, 26}),
                "TAllgemeineParameter::Erstellen()-Error", "Ungültiger Objekttyp!"},
        TBefund{"UniversalValueSenderWarning",
                F::Satz(500, 6366, 64, 0, {0, 0, 0, 0, 2}) + F::Satz(501, 6372, 500) + F::Satz(502, 6373, 500),
                "TTastenFunktionen::WippenFunktionEinlesen()-Error", "Die Wippe 2 hat die Funktion Universalwertgeber",
                true}));

} // namespace KavCompilerTest
