// Records written by the push-button model - a new panel push-button sensor with every key function
// on keys 1 to 8, and one with every rocker function on rockers 1 to 4 - compile without finding:
// general block and slots at the model's defaults.
#include "TBuilderFixture.h"

#include "TAllgemeineParameter.h"
#include "TDbKavSystem.h"
#include "TKavSystem.h"
#include "TModulTestHost.h"
#include "TTastenFunktionen.h"
#include "TTastsensorFunktion.h"
#include "TTsBetaetigung.h"
#include "TTsSperrverhalten.h"
#include "TTsTaste.h"
#include "TTsWippe.h"
#include "TTsWippeStatus.h"

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

constexpr int nPanel = 0x6000; // the panel's module record (written here; the device instance owns it)
constexpr int nSystem = 1;

class TModellTastsensorTest : public TBuilderFixture
{
public:
    ModulTestHost::TModulTestHost Host;

    // The sensor node below the panel, its lock behaviour and its actuation record (8 keys).
    int NeuerSensor()
    {
        auto* pSystem = Host.Kav().Uebernehme(std::make_unique<NobexKav::TKavSystem>(Host.Host(), nSystem, nPanel,
                                                                                     Ansi("System"), 0, 0, 0));
        Host.Kav().SchreibeDatensatz(pSystem);
        auto* pSensor = Host.Kav().Uebernehme(std::make_unique<NobexModulTs::TTastsensorFunktion>(
            Host.Host(), nSystem, nPanel, Ansi("Tastsensor"), 0, false));
        Host.Kav().SchreibeDatensatz(pSensor);
        auto* pSperre = Host.Kav().Uebernehme(std::make_unique<NobexModulTs::TTsSperrverhalten>(
            Host.Host(), nSystem, pSensor->GetHandle(), Ansi("Sperrverhalten"), 8, 0));
        Host.Kav().SchreibeDatensatz(pSperre);
        auto* pBetaetigung = Host.Kav().Uebernehme(std::make_unique<NobexModulTs::TTsBetaetigung>(
            Host.Host(), nSystem, pSensor->GetHandle(), Ansi("Betätigung"), 8, 0));
        Host.Kav().SchreibeDatensatz(pBetaetigung);
        return pBetaetigung->GetHandle();
    }

    // The models' records and objects as record text, with the panel and the
    // timers and variables the module host gives a panel's keys: timer n (function n) per slot and
    // timer 8, variables 0x100 + n and 0x108.
    std::string Text()
    {
        std::string s = TSatz(nPanel, ncKavRaumbediengeraet).Zeile();
        for (const NobexBasic::TDatenStruktur& Ds : Host.Kav().Datensaetze())
            s += Ds.GetDatensatzString().str() + "\r\n";
        int h = 0x7000;
        for (const auto& Objekt : Host.Kav().KommObjekte())
            s += TBuilderFixture::Objekt(h++, Objekt.nOwner, Objekt.nObjektNr, Objekt.nIdentifier & 0xFF).Zeile();
        for (int f = 0; f <= 8; ++f)
            s += Timer(h++, nPanel, f).Zeile();
        for (int f = 0x100; f <= 0x108; ++f)
            s += Variable(h++, nPanel, f).Zeile();
        return s;
    }

    // Compiles the general block and the slots of the panel's keys without any box.
    std::pair<std::string, std::string> Kompiliere()
    {
        auto pCompiler = CompilerMitTabellen(Text());
        TAsmBlock* pAllg = NeuerBlock("UserParameterRBGTastenAllg", 0x80CA, 12);
        TAsmBlock* pFkt = NeuerBlock("UserParameterRBGTastenFkt", 0x80D6, 112);
        TAllgemeineParameter Allgemein(pCompiler.get(), pAllg, nPanel, 0x43);
        TTastenFunktionen Funktionen(pCompiler.get(), pFkt, nPanel, 0x43);
        Allgemein.Einlesen();
        Funktionen.Einlesen();
        Allgemein.Erstellen();
        Funktionen.Erstellen();
        return {Hex(pAllg), Hex(pFkt)};
    }
    static std::string Slot(const std::string& sHex, int i) { return sHex.substr(i * 14 * 3, 14 * 3 - 1); }
};

} // namespace

TEST_F(TModellTastsensorTest, EveryKeyFunctionAtItsDefaultsCompilesWithoutFinding)
{
    const int nBetaetigung = NeuerSensor();
    // The model makes every key function but the analogue value sender, which it refuses itself
    // ("Unknown function": its host table has no variant for it); key 8 stays without function.
    const int aFunktion[8] = {0, 1, 2, 3, 4, 5, 7, 0};
    for (int n = 1; n <= 8; ++n)
    {
        auto* pTaste = Host.Kav().Uebernehme(std::make_unique<NobexModulTs::TTsTaste>(
            Host.Host(), nSystem, nBetaetigung, AnsiString("Taste ") + AnsiString(n), n, 0));
        ASSERT_TRUE(pTaste->CreateFunction(aFunktion[n - 1])) << n;
        Host.Kav().SchreibeDatensatz(pTaste);
    }
    Host.Pump();
    const auto [sAllg, sFkt] = Kompiliere();
    Dialogs.Check();
    // Model defaults: 8 keys, LED on, 3 s, never locked; variable 0x108 is number 8, timer 8 is 8.
    EXPECT_EQ(sAllg.substr(0, 12 * 3 - 1 - 12), "1B 88 0F 01 FF FF FF FF");
    EXPECT_EQ(sAllg.substr(8 * 3), "08 00 08 00");
    const std::vector<std::string> aCodes = {"FF", "01", "02", "03", "04", "05", "08", "FF"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Slot(sFkt, i).substr(0, 2), aCodes[i]) << "slot " << i << ": " << Slot(sFkt, i);
    EXPECT_EQ(sFkt, Bytes("FF 02 00 00 00 00 00 00 00 00 00 00 00 00;"  // no function, status object 0
                          "01 84 00 00 00 00 01 00 00 00 00 00 FF FF;"  // switching
                          "02 64 91 01 04 FF 02 00 03 00 02 00 FF FF;"  // dimming, timer 2
                          "03 04 11 00 03 06 04 00 05 00 03 00 FF FF;"  // blinds, variable 0x103 = 3
                          "04 04 00 00 00 00 06 00 00 00 00 00 FF FF;"  // light-scene extension, scene 1
                          "05 44 1A FF 00 00 07 00 05 00 05 00 FF FF;"  // value sender
                          "08 24 00 00 00 00 08 00 00 00 00 00 FF FF;"  // controller operation
                          "FF 02 00 00 00 00 00 00 00 00 00 00 09 00")); // no function
}

TEST_F(TModellTastsensorTest, EveryRockerFunctionAtItsDefaultsCompilesWithoutFinding)
{
    const int nBetaetigung = NeuerSensor();
    for (int m = 1; m <= 4; ++m)
    {
        auto* pWippe = Host.Kav().Uebernehme(std::make_unique<NobexModulTs::TTsWippe>(
            Host.Host(), nSystem, nBetaetigung, AnsiString("Wippe ") + AnsiString(m), m, 0));
        ASSERT_TRUE(pWippe->CreateFunction(m)) << m; // switching, dimming, blinds, (controller operation)
        Host.Kav().SchreibeDatensatz(pWippe);
        auto* pStatus = Host.Kav().Uebernehme(std::make_unique<NobexModulTs::TTsWippeStatus>(
            Host.Host(), nSystem, pWippe->GetHandle(), Ansi("Status"), m, 0));
        Host.Kav().SchreibeDatensatz(pStatus);
    }
    Host.Pump();
    const auto [sAllg, sFkt] = Kompiliere();
    Dialogs.Check();
    // The model's rocker list has no controller operation: a new rocker asked for it gets no
    // function (code 0), as the model gives it.
    const std::vector<std::string> aCodes = {"01", "01", "02", "02", "03", "03", "00", "00"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Slot(sFkt, i).substr(0, 2), aCodes[i]) << "slot " << i << ": " << Slot(sFkt, i);
    EXPECT_EQ(sAllg, "1B 88 0F 01 FF FF FF FF 08 00 08 00");
    EXPECT_EQ(sFkt, Bytes("01 4A 00 00 00 00 00 00 00 00 00 00 FF FF; 01 CA 00 00 00 00 00 00 00 00 00 00 FF FF;"
                          "02 5A 91 01 04 00 01 00 02 00 02 00 FF FF; 02 7A 91 01 04 00 01 00 02 00 03 00 FF FF;"
                          "03 0A 11 00 03 06 03 00 04 00 04 00 FF FF; 03 1A 11 00 03 06 03 00 04 00 05 00 FF FF;"
                          "00 0A 00 00 00 00 00 00 00 00 00 00 FF FF; 00 0A 00 00 00 00 00 00 00 00 00 00 FF FF"));
}

} // namespace KavCompilerTest
