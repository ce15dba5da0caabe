// Findings of the panel's general, temperature and call-system builders through a whole compile run:
// one bad record of the fixture's panel each, the box under its caption, the run false.
#include "TBuilderFixture.h"

#include <functional>

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

using F = TCompilerFixture;

// The record line of the handle (the first field) in the text, as [Anfang, Ende) with its CR LF.
std::pair<std::size_t, std::size_t> Zeile(const std::string& s, int nHandle)
{
    const std::string sKopf = std::to_string(nHandle) + ",";
    for (std::size_t a = 0; a < s.size();)
    {
        const std::size_t e = s.find('\n', a);
        const std::size_t nEnde = e == std::string::npos ? s.size() : e + 1;
        if (s.compare(a, sKopf.size(), sKopf) == 0)
            return {a, nEnde};
        a = nEnde;
    }
    ADD_FAILURE() << "no record " << nHandle;
    return {s.size(), s.size()};
}

// Field numbers of a record line: 5 Next, 5 + n Param n.
constexpr int nNext = 5;
constexpr int P(int n)
{
    return 5 + n;
}

std::string MitFeld(std::string s, int nHandle, int nFeld, int nWert)
{
    const auto [a, e] = Zeile(s, nHandle);
    std::string sZeile = s.substr(a, e - a);
    std::size_t nAnfang = 0;
    for (int i = 0; i < nFeld; ++i)
        nAnfang = sZeile.find(',', nAnfang) + 1;
    const std::size_t nKomma = sZeile.find(',', nAnfang);
    sZeile.replace(nAnfang, nKomma - nAnfang, std::to_string(nWert));
    return s.replace(a, e - a, sZeile);
}

std::string Ohne(std::string s, int nHandle)
{
    const auto [a, e] = Zeile(s, nHandle);
    return s.erase(a, e - a);
}

struct TBefund
{
    const char* sName;
    std::function<std::string(std::string)> fnAendern; // the fixture's panel in, the bad records out
    const char* sCaption;
    const char* sBefund;
};

std::ostream& operator<<(std::ostream& os, const TBefund& b)
{
    return os << b.sName;
}

class TRbgBefundeTest : public TBuilderFixture, public ::testing::WithParamInterface<TBefund>
{
};

// The panel's records (TCompilerFixture::Panel): display 60 with its continuation record 65, level 0
// 70, call system 71, the controller status variable 77, the temperature measurement 95 with its
// timers 96 (function 16) and 97 (17) and its variables 98 to 102 (functions 0 to 4).
constexpr const char* sAllgemein = "TParameterRBGAllgemein::Erstellen()";
constexpr const char* sTemperatur = "TParameterRBGTemperatur::Erstellen()";
constexpr const char* sTemperaturLesen = "TDbParameterRBGTemperatur::Einlesen()";
constexpr const char* sRufLesen = "TDbParameterRBGRufsystem::Einlesen()";

// The source unit each caption's box names on its "File: " line.
std::string Quelle(const std::string& sCaption)
{
    const std::pair<const char*, const char*> aUnits[] = {{sAllgemein, "ParameterRBGAllgemein"},
                                                          {sTemperatur, "ParameterRBGTemperatur"},
                                                          {sTemperaturLesen, "DbParameterRBGTemperatur"},
                                                          {sRufLesen, "DbParameterRBGRufsystem"}};
    for (const auto& [sWo, sUnit] : aUnits)
        if (sCaption == sWo)
            return sUnit;
    ADD_FAILURE() << "no unit for " << sCaption;
    return {};
}

} // namespace

TEST_F(TBuilderFixture, ThePanelCompilesWithoutFinding)
{
    SollTreiber({0x43});
    EXPECT_TRUE(Kompilieren(F::Panel()));
    EXPECT_TRUE(Dialogs->Shown().empty());
}

TEST_P(TRbgBefundeTest, BoxAndRunFalse)
{
    const TBefund& b = GetParam();
    SollTreiber({0x43});
    Dialogs->Expect(IDOK, AnsiString(b.sCaption) + "-Error",
                    Utf8ToAnsi(b.sBefund) + "\nFile: " + Quelle(b.sCaption) + "\nLine: ");
    EXPECT_FALSE(Kompilieren(b.fnAendern(F::Panel())));
    ASSERT_EQ(Dialogs->Shown().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Tabelle, TRbgBefundeTest,
    ::testing::Values(
        // General block.
        TBefund{"NoControllerStatusVariable", [](std::string s) { return Ohne(s, 77); }, sAllgemein,
                "Keine Variable für wNrMerkerReglerStatVar gefunden!"},
        TBefund{"KnobLighting3", [](std::string s) { return MitFeld(s, 65, P(5), 3); }, sAllgemein,
                "Dieses enum 'TEnumDrehknopfBeleuchtung = 3 wird nicht unterstützt!"},
        TBefund{"BackLighting4", [](std::string s) { return MitFeld(s, 60, P(7), 4); }, sAllgemein,
                "Dieses enum 'TEnumHintergrundBeleuchtung = 4 wird nicht unterstützt!"},
        TBefund{"ModeSymbol2", [](std::string s) { return MitFeld(s, 65, P(13), 2); }, sAllgemein,
                "Dieses enum 'TEnumBool = 2 wird nicht unterstützt!"},
        TBefund{"MasterFormat2", [](std::string s) { return MitFeld(s, 70, P(8), 2); }, sAllgemein,
                "Dieses enum 'TEnumDatenformat = 2 wird nicht unterstützt!"},
        // Temperature block: its reader, the timers, the variables, the enumerations.
        TBefund{"NoMeasurement", [](std::string s) { return Ohne(s, 95); }, sTemperaturLesen,
                "Find<int>(Typ,ncKavRaumTempMessung)"},
        TBefund{"MeasurementChainBroken", [](std::string s) { return MitFeld(s, 95, nNext, 999); }, sTemperaturLesen,
                "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)"},
        TBefund{"NoTimer16", [](std::string s) { return Ohne(s, 96); }, sTemperatur,
                "Keine Variable für wNrZyklischSendenTimer gefunden!"},
        TBefund{"NoTimer17", [](std::string s) { return Ohne(s, 97); }, sTemperatur,
                "Keine Variable für wNrZyklischAbfragenTimer gefunden!"},
        TBefund{"NoVariable0", [](std::string s) { return Ohne(s, 98); }, sTemperatur,
                "Keine Variable für wNrExtTempVar gefunden!"},
        // The panel's key memory 80 to 82 has variables of function 1 too.
        TBefund{"NoVariable1", [](std::string s) { return Ohne(Ohne(Ohne(Ohne(s, 99), 80), 81), 82); }, sTemperatur,
                "Keine Variable für wNrIntTempVar gefunden!"},
        TBefund{"NoVariable2", [](std::string s) { return Ohne(s, 100); }, sTemperatur,
                "Keine Variable für wNrMittelTempVar gefunden!"},
        TBefund{"NoVariable3", [](std::string s) { return Ohne(s, 101); }, sTemperatur,
                "Keine Variable für wNrAbwBisSendenVar gefunden!"},
        TBefund{"NoVariable4", [](std::string s) { return Ohne(s, 102); }, sTemperatur,
                "Keine Variable für wNrZaehlerMittelwBildVar gefunden!"},
        TBefund{"Acquisition3", [](std::string s) { return MitFeld(s, 95, P(3), 3); }, sTemperatur,
                "Dieses enum 'TEnumTemperaturErfassung = 3 wird nicht unterstützt!"},
        TBefund{"Acquisition2Formation9",
                [](std::string s) { return MitFeld(MitFeld(s, 95, P(3), 2), 95, P(4), 9); }, sTemperatur,
                "Dieses enum 'TEnumMesswertbildungInternExtern = 9 wird nicht unterstützt!"},
        // Call system: its chain and a message's side record.
        TBefund{"CallChainBroken", [](std::string s) { return MitFeld(s, 71, nNext, 999); }, sRufLesen,
                "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)"},
        TBefund{"MessageSideRecordMissing",
                [](std::string s) { return s + F::Satz(110, 6341, 71, 999, {1}); }, sRufLesen,
                "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds2)"}),
    [](const auto& info) { return std::string(info.param.sName); });

} // namespace KavCompilerTest
