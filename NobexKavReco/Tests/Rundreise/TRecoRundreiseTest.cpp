// Round trip: a panel's records compiled by the compiler, its images taken as a read-out file, the
// records rebuilt and compared field by field with the ones compiled: the system, room panel and
// display, the display's level 0, temperature measurement and call system, the controller and the
// logic gates.
#include "TRecoRundreiseHilfen.h"

#include "TParameterRegler.h"
#include "TRecoDataManagament.h"
#include "TRecoKavDisplayEbene0.h"
#include "TRecoKavModulTabelle.h"
#include "TRecoReadHexFile.h"
#include "TRecoReglerSollwerte.h"
#include "TStringList.h"

#include <set>

using namespace NobexKavReco;
using namespace RecoTest;

namespace {

TEST_F(RecoRundreise, CompiledPanelRebuildsSystemPanelAndDisplay)
{
    SollTreiber({0x43});
    std::vector<TDatenStruktur> Soll = Saetze(Panel());
    // Values in range and away from the defaults, so that a field read from the wrong place shows.
    TDatenStruktur& p = *Satz(Soll, 1);
    p.Name = Ansi("Raumbediengerät");
    p.Param4 = 3;
    p.Param5 = 0;
    p.Bool4 = true;
    const int aTon[3][4] = {{2, 3, 25, 30}, {0, 1, 5, 7}, {1, 2, 12, 14}};
    int* apTon[3][4] = {{&p.Param6, &p.Param7, &p.Param8, &p.Param9},
                        {&p.Param10, &p.Param11, &p.Param12, &p.Param13},
                        {&p.Param14, &p.Param15, &p.Param16, &p.Param17}};
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 4; ++k)
            *apTon[t][k] = aTon[t][k];
    TDatenStruktur& d = *Satz(Soll, 60);
    d.Name = "Display";
    d.Param1 = 1;
    d.Param4 = 1;
    d.Param6 = 4;
    d.Param7 = 2;
    d.Param8 = 4;
    d.Param9 = 1;
    d.Param10 = 1;
    d.Param11 = 1;
    d.Param15 = 2;
    for (int* q : {&d.Param16, &d.Param17, &d.Param18, &d.Param19})
        *q = 1;
    TDatenStruktur& s1 = *Satz(Soll, 65);
    s1.Param4 = 3;
    s1.Param5 = 0;
    s1.Param7 = 12;
    s1.Param8 = 100;
    s1.Param9 = 0;
    s1.Bool4 = true;
    s1.Param10 = 1;
    s1.Param11 = 1;
    s1.String3 = "4711";
    const char* aTexte[4][4] = {{"Kennwort", "Passcode", "  * * * * ", "  * * * * "},
                                {"Ja", "Yes", "NN", "nn"},
                                {"Zurück", "Back", "Sichern", "Store"},
                                {"Alarme", " Alarms", "Keine Alarme", "No alarms"}};
    for (int i = 0; i < 4; ++i)
    {
        TDatenStruktur& s = *Satz(Soll, 66 + i);
        AnsiString* as[] = {&s.String1, &s.String2, &s.String3, &s.String4};
        for (int k = 0; k < 4; ++k)
            *as[k] = Ansi(aTexte[i][k]);
    }

    // Level 0 as the model has it: at least its first line.
    for (const TDatenStruktur& z : Saetze(TCompilerFixture::Satz(500, 6334, 70, 501, {1, 0, 0, 1, 2, 0, 1, 0, 1, 1, 1, 3, 1}) +
                                          TCompilerFixture::Satz(501, 2, 500)))
        Soll.push_back(z);
    ASSERT_TRUE(Kompilieren(Text(Soll)));
    std::string sAusgabe;
    ASSERT_NO_FATAL_FAILURE(Rekonstruieren(sAusgabe));
    const std::vector<TDatenStruktur> Ist = Saetze(sAusgabe);

    // The system record: the name from the project; its other fields come from the modules' parts.
    const TDatenStruktur* pSys = Erster(Ist, 109);
    ASSERT_NE(pSys, nullptr);
    EXPECT_EQ(pSys->Handle, 1);
    EXPECT_EQ(pSys->Name, "Pertano 1");
    Vergleiche("109", *Satz(Soll, 61), *pSys, {"Name", "Param1", "Param4", "Param5", "Param7", "String1"});

    const TDatenStruktur* pPanel = Erster(Ist, 6331);
    ASSERT_NE(pPanel, nullptr);
    Vergleiche("6331", p, *pPanel, {});

    const TDatenStruktur* pDisplay = Erster(Ist, 6332);
    ASSERT_NE(pDisplay, nullptr);
    Vergleiche("6332", d, *pDisplay, {});
    const auto k = Kette(Ist, pDisplay);
    ASSERT_EQ(k.size(), 5u);
    for (int i = 0; i < 4; ++i)
        Vergleiche(("6332 side " + std::to_string(i + 1)).c_str(), *Satz(Soll, 65 + i), *k[i], {"Name"});
    // The compiler centres the alarm list's caption pair (blanks before the shorter text): the
    // image holds " Alarme", and a second compile of it writes the same bytes.
    Vergleiche("6332 side 5", *Satz(Soll, 69), *k[4], {"Name", "String1"});
    EXPECT_EQ(k[4]->String1, " Alarme");
    EXPECT_EQ(pPanel->Param8, 25);
}


// A display password that is no number compiles as the setting "DefaultPasswort"; a setting beyond
// four digits leaves a word out of range in the panel, which comes back as the same setting read
// the compiler's way, so that the rebuilt text compiles into the same word.
TEST_F(RecoRundreise, PasswordOutOfRangeComesBackAsTheCompilersDefault)
{
    SollTreiber({0x43});
    std::vector<TDatenStruktur> Soll = Saetze(Panel());
    Satz(Soll, 65)->String3 = "kein";
    SetProfil("Compiler", "DefaultPasswort", "12345");
    ASSERT_TRUE(Kompilieren(Text(Soll)));
    const std::string sBeschreibung = Beschreibung();
    Dialogs->Expect(IDOK, "Rekonstruktion");
    std::string sAusgabe;
    ASSERT_NO_FATAL_FAILURE(Rekonstruieren(sAusgabe, nullptr, "Panel.x19", true));
    const std::vector<TDatenStruktur> Ist = Saetze(sAusgabe);
    const auto k = Kette(Ist, Erster(Ist, 6332));
    ASSERT_EQ(k.size(), 5u);
    EXPECT_EQ(k[0]->String3, "12345");
    ASSERT_FALSE(Dialogs->Shown().empty());
    const std::string sListe = AnsiToUtf8(Dialogs->Shown().back().sText);
    EXPECT_NE(sListe.find("Display: Passwort für Display-Ebenen (4 Ziffern) = ****"), std::string::npos) << sListe;
    EXPECT_EQ(sListe.find("12345"), std::string::npos) << sListe;

    // The rebuilt text compiles into the same images.
    std::vector<TDatenStruktur> Wieder = Soll;
    Satz(Wieder, 65)->String3 = k[0]->String3;
    SetProfil("Compiler", "DefaultPasswort", "1");
    ASSERT_TRUE(Kompilieren(Text(Wieder)));
    EXPECT_EQ(Beschreibung(), sBeschreibung);
}

// Every tenth of a degree the model allows, as the compiler encodes it, comes back as itself.
TEST(RecoDpt9Rundreise, EveryTenthFrom7To40ComesBackAsItself)
{
    for (int n = 70; n <= 400; ++n)
    {
        const std::uint16_t w = KavCompiler::FloatToDpt9(static_cast<float>(static_cast<float>(n) * 0.1));
        EXPECT_EQ(static_cast<std::uint16_t>(Dpt9ToHundredths(w)) / 10, n) << n;
    }
}

// The controller and logic-gate modules: compiled, read back, compared field by field, and the
// rebuilt records compiled again into the same blocks.
class RecoModulRundreise : public RecoRundreise
{
protected:
    using F = KavCompilerTest::TCompilerFixture;
    static constexpr int nOrdner = 30;

    // An object record of the model's form: position id 100 x position - 10000 + number (the
    // controller's) or number - 10 (the gates').
    static std::string Objekt(int nHandle, int nParent, const char* sName, int nPosId, int nNummer, int nArt)
    {
        std::string s = F::Satz(nHandle, 806, nParent, 0, {nPosId, 0, 0, nNummer, 0, 0, 0, 1, nArt});
        const std::string sR = "," + std::string("R") + std::to_string(nHandle) + ",";
        return s.replace(s.find(sR), sR.size(), "," + std::string(Ansi(sName).str()) + ",");
    }
    static std::string ReglerObjekt(int nHandle, int nParent, const char* sName, int nPosition, int nNummer, int nArt)
    {
        return Objekt(nHandle, nParent, sName, 100 * nPosition - 10000 + nNummer, nNummer, nArt);
    }
    static std::string Benannt(std::string s, const char* sName)
    {
        const auto a = s.find(',');
        const auto b = s.find(',', a + 1);
        return s.replace(a + 1, b - a - 1, Ansi(sName).str());
    }

    // The software folder 30 with a controller 2 (side records 6, 10, 11; set points 7 with side
    // record 12; functionality 8; outputs 9) in heating and cooling (mode 2) or heating (mode 0),
    // and the gate module 3 with three gates.
    static std::string Module(int nBetriebsart)
    {
        const bool bZwei = nBetriebsart == 2;
        std::string s = Benannt(F::Satz(nOrdner, 6390, 61, 0, {40}), "Software-Module");
        // Controller: switch-over by value, lockable over an object, switch-off object, switch-over
        // over the object, valve protection, window contact; heating PWM, cooling 2-point.
        s += Benannt(F::Satz(2, 6342, nOrdner, 6,
                             {3, 0, 0, nBetriebsart, 2, 1, 0, bZwei ? 1 : 0, 2, 0, 3, 5, 30, 7, 0, 1, 5, bZwei ? 2 : 0, 0},
                             {0, 0, 1, 0, 0}),
                     "Raumtemperaturregler-Funktion");
        s += F::Satz(6, 2, 2, 10, {0, 60, 160, 7, 55, 200, 8, -6, -7, 0, 2, 0, 0, 1});
        s += F::Satz(10, 2, 2, 11, {0, 50, 150, 5, -5, 50, 240, 5, -5});
        s += F::Satz(11, 2, 2, 0, {0, 0, 0, 0, 0, 50, 150, 5, -5, 50, 240, 5, -5});
        s += Benannt(F::Satz(7, 6343, 2, 12, {1, 0, 215, 2, 0, 8, 36, bZwei ? 1 : 0, 25, 2, 3, 4, -2, -15, -35, 22, 45, 3,
                                              bZwei ? 2 : 0},
                             {0, 0, 1, 1}),
                     "Sollwerte");
        s += F::Satz(12, 2, 7, 0, {2, 210, 20, -20, -40, 20, 40});
        s += Benannt(F::Satz(8, 6344, 2, 0, {2, 0, 2, 1, 45, 1}, {0, 0, 1}), "Funktionalität");
        s += Benannt(F::Satz(9, 6345, 2, 0, {3, 0, 5, 20, 12, 0, 1, 2, 4, 1, 1, 1, 1, 1, 1}, {0, 0, 1, 1, bZwei ? 1 : 0}),
                     "Stellgrößen- und Status-Ausgabe");
        s += ReglerObjekt(250, 2, "Betriebsmodusumsch.", 28, 20, 78);
        s += ReglerObjekt(251, 2, "Zwangsobjekt-Betriebsmodus", 32, 21, 79);
        s += ReglerObjekt(252, 2, "Reglerbedienung sperren", 39, 22, 92);
        s += ReglerObjekt(253, 2, "Regler sperren", 40, 23, 93);
        s += ReglerObjekt(254, 2, "Fensterstatus", 34, 24, 85);
        s += ReglerObjekt(256, 2, "Ist-Temperatur", 53, 26, 143);
        s += ReglerObjekt(257, 2, "Heizen (Regelkreis 1)", 42, 27, 97);
        s += ReglerObjekt(258, 2, "Heizen (Regelkreis 1)", 46, 28, 123);
        if (bZwei)
        {
            s += ReglerObjekt(255, 2, "Heizen/Kühlen Umschaltung", 35, 25, 86);
            s += ReglerObjekt(259, 2, "Kühlen (Regelkreis 1)", 44, 29, 114);
            s += ReglerObjekt(262, 7, "Totzonenverschiebung", 72, 32, 142);
            s += ReglerObjekt(268, 9, "Meldung Kühlen", 38, 37, 91);
        }
        s += ReglerObjekt(260, 7, "Basis-Sollwert", 26, 30, 75);
        s += ReglerObjekt(261, 7, "Nacht-Temperatur", 71, 31, 141);
        s += ReglerObjekt(263, 7, "Soll-Temperatur", 50, 33, 138);
        s += ReglerObjekt(264, 7, "Basis-Sollwertverschiebung", 52, 34, 77);
        s += ReglerObjekt(265, 8, "Präsenzobjekt", 33, 35, 84);
        s += ReglerObjekt(267, 9, "Meldung Heizen", 37, 36, 90);
        s += ReglerObjekt(269, 9, "Reglerstatus", 36, 38, 89);

        // Gates: OR with input 2 inverted; AND with a lock object (inverse polarity), input 1 and
        // the output inverted, sending on the other choice, filter 3; XOR, filter 2.
        s += Benannt(F::Satz(3, 6346, nOrdner, 0, {4}), "Verknüpfungs-Kontroller");
        auto Gatter = [&](int h, int n, int nArt, int nSperr, int nPol, int nSenden, int nFilter) {
            s += Benannt(F::Satz(h, 6347, 3, 0, {n, 0, 0, n, nArt, nSperr, nPol, 0, nSenden, nFilter}), "Logikgatter");
        };
        auto Eingang = [&](int h, int nGatter, int i, int nVerhalten, int nNummer) {
            s += Benannt(F::Satz(h, 6349, nGatter, 0, {i, 0, 0, i, nVerhalten}), "Eingang");
            s += Objekt(h + 100, h, "Eingang", nNummer - 10, nNummer, 26);
        };
        auto Ausgang = [&](int h, int nGatter, int nVerhalten, int nNummer) {
            s += Benannt(F::Satz(h, 6350, nGatter, 0, {9, 0, 0, 1, nVerhalten}), "Ausgang");
            s += Objekt(h + 100, h, "Ausgang", nNummer - 10, nNummer, 27);
        };
        Gatter(200, 1, 2, 0, 1, 1, 1);
        Eingang(201, 200, 1, 1, 50);
        Eingang(202, 200, 2, 2, 51);
        Ausgang(203, 200, 1, 52);
        Gatter(210, 2, 1, 1, 2, 2, 3);
        Eingang(211, 210, 1, 2, 53);
        Eingang(212, 210, 2, 1, 54);
        Eingang(213, 210, 3, 1, 55);
        Ausgang(214, 210, 2, 56);
        s += Objekt(215, 210, "Logikgatter", 47, 57, 25);
        Gatter(220, 3, 3, 0, 1, 1, 2);
        Eingang(221, 220, 1, 1, 58);
        Eingang(222, 220, 2, 2, 59);
        Ausgang(223, 220, 1, 60);
        return s;
    }

    // The bytes of the first module of a type in a download description (read as a read-out file).
    std::vector<std::uint8_t> ModulBlock(const std::string& sDatei, std::uint16_t wTyp, std::uint32_t nLaenge)
    {
        TMemoryStream User, Konfig;
        TStringList* pZeilen = nullptr;
        NobexRecoBase::TRecoReadHexFile r;
        EXPECT_TRUE(r.ReadHexFile(&User, pZeilen, AnsiString(sDatei), "UserSoftwareUPC", 0x6000, 0x871D, 0));
        EXPECT_TRUE(r.ReadHexFile(&Konfig, pZeilen, AnsiString(sDatei), "UserKonfigTabelle", 0x6000, 0x6033, 0));
        TRecoDataManagament u(&User, 0x6000, 0x871D, 0, true), k(&Konfig, 0x6000, 0x6033, 0, true);
        std::vector<std::uint8_t> v;
        TRecoKavModulTabelle::Durchlaufen(&k, &u, [&](std::uint16_t w, std::uint32_t dw) {
            if (w != wTyp)
                return true;
            TMemoryStream m;
            EXPECT_TRUE(u.GetMemoryBlock(dw, nLaenge, &m));
            const auto* p = static_cast<const std::uint8_t*>(m.Memory());
            v.assign(p, p + m.Size());
            return false;
        });
        return v;
    }

    void Rundreise(int nBetriebsart, const std::vector<std::string>& asReglerAusser)
    {
        SollTreiber({0x10, 0x43, 0x11});
        const std::string sSoll = Panel() + Module(nBetriebsart);
        ASSERT_TRUE(Kompilieren(sSoll));
        // The panel and display records of the fixture make a list; the modules add none.
        Dialogs->Expect(IDOK, "Rekonstruktion");
        std::string sAusgabe;
        ASSERT_NO_FATAL_FAILURE(Rekonstruieren(sAusgabe));
        const std::string sDatei = (WorkDir() / "Panel.x19").string();
        ASSERT_FALSE(Dialogs->Shown().empty());
        const std::string sListe = AnsiToUtf8(Dialogs->Shown().back().sText);
        for (const char* sGruppe : {"Raumtemperaturregler-Funktion: ", "Sollwerte: ", "Funktionalität: ",
                                    "Stellgrößen- und Status-Ausgabe: ", "Verknüpfungs-Kontroller: "})
            EXPECT_EQ(sListe.find(sGruppe), std::string::npos) << sListe;
        const std::vector<TDatenStruktur> Soll = Saetze(sSoll), Ist = Saetze(sAusgabe);

        // The module records in creation order, each with its side records.
        auto Modulsaetze = [](const std::vector<TDatenStruktur>& v) {
            std::vector<const TDatenStruktur*> m;
            for (const TDatenStruktur& d : v)
                if (d.Typ >= 6342 && d.Typ <= 6350)
                    m.push_back(&d);
            std::stable_sort(m.begin(), m.end(), [](const auto* a, const auto* b) { return a->Typ < b->Typ; });
            return m;
        };
        const auto mSoll = Modulsaetze(Soll), mIst = Modulsaetze(Ist);
        ASSERT_EQ(mIst.size(), mSoll.size());
        for (std::size_t i = 0; i < mSoll.size(); ++i)
        {
            const std::string sSatz = std::to_string(mSoll[i]->Typ) + " #" + std::to_string(i);
            ASSERT_EQ(mIst[i]->Typ, mSoll[i]->Typ) << sSatz;
            const bool bRegler = mSoll[i]->Typ == 6342;
            Vergleiche(sSatz.c_str(), *mSoll[i], *mIst[i], bRegler ? asReglerAusser : std::vector<std::string>{});
            const auto kSoll = Kette(Soll, mSoll[i]), kIst = Kette(Ist, mIst[i]);
            ASSERT_EQ(kIst.size(), kSoll.size()) << sSatz;
            for (std::size_t k = 0; k < kSoll.size(); ++k)
            {
                // The additional stages and circuit 2 (R1 Param10 to Param13, R2, R3) are not carried:
                // they come back with the model's defaults, which these records hold.
                EXPECT_EQ(kIst[k]->Name, "Next from " + mIst[i]->Name + " " + AnsiString(mIst[i]->Handle));
                Vergleiche((sSatz + " side " + std::to_string(k + 1)).c_str(), *kSoll[k], *kIst[k], {"Name"});
            }
        }
        // The objects: owner, name, position id, number, kind.
        auto Objekte = [](const std::vector<TDatenStruktur>& v) {
            std::multiset<std::string> m;
            for (const TDatenStruktur& d : v)
                if (d.Typ == 806)
                    for (const TDatenStruktur& o : v)
                        if (o.Handle == d.Parent && o.Typ >= 6342 && o.Typ <= 6350)
                            m.insert(std::to_string(o.Typ) + " " + AnsiToUtf8(d.Name) + " " + std::to_string(d.Param1) +
                                     " " + std::to_string(d.Param4) + " " + std::to_string(d.Param9));
            return m;
        };
        EXPECT_EQ(Objekte(Ist), Objekte(Soll));

        // The rebuilt module records in place of the originals compile into the same blocks.
        std::set<int> setAlt, setNeu;
        for (const TDatenStruktur& d : Soll)
            if ((d.Typ >= 6342 && d.Typ <= 6350) || setAlt.count(d.Parent))
                setAlt.insert(d.Handle);
        int nNeuerOrdner = 0;
        for (const TDatenStruktur& d : Ist)
            if (d.Typ == 6390)
                nNeuerOrdner = d.Handle;
        for (const TDatenStruktur& d : Ist)
            if (d.Parent == nNeuerOrdner || setNeu.count(d.Parent))
                setNeu.insert(d.Handle);
        std::vector<TDatenStruktur> Neu;
        for (const TDatenStruktur& d : Soll)
            if (!setAlt.count(d.Handle))
                Neu.push_back(d);
        for (TDatenStruktur d : Ist)
            if (setNeu.count(d.Handle))
            {
                d.Handle += 5000;
                d.Parent = d.Parent == nNeuerOrdner ? nOrdner : d.Parent + 5000;
                if (d.Next)
                    d.Next += 5000;
                Neu.push_back(d);
            }
        const std::vector<std::uint8_t> aRtr = ModulBlock(sDatei, 0x10, 222), aVk = ModulBlock(sDatei, 0x11, 108);
        ASSERT_TRUE(Kompilieren(Text(Neu)));
        const std::string sDatei2 = (WorkDir() / "Panel2.x19").string();
        std::ofstream(sDatei2, std::ios::binary) << Beschreibung();
        EXPECT_EQ(ModulBlock(sDatei2, 0x10, 222), aRtr);
        EXPECT_EQ(ModulBlock(sDatei2, 0x11, 108), aVk);
        EXPECT_EQ(aRtr.size(), 222u);
    }
};

// Not carried by the controller block: the frost duration (Param13: the block's byte is always 0,
// rebuilt 20). The heating kind comes back "Über Regelparameter" (5) with band and reset time,
// which these records hold; a 2-point stage keeps kind 0.
TEST_F(RecoModulRundreise, HeatingAndCoolingControllerAndThreeGatesComeBackFieldByField)
{
    Rundreise(2, {"Param13"});
}

TEST_F(RecoModulRundreise, HeatingControllerComesBackFieldByField)
{
    Rundreise(0, {"Param13"});
}

// The display's level 0 with three lines (a two-row value line, a date and a date-and-time line)
// and a start image, the room temperature measurement with both sensors and the call system with
// its five messages: compiled, read back and rebuilt field by field. Without a host the lines are
// named after their numbers, as code 66 answering 0 gives.
TEST_F(RecoRundreise, CompiledDisplayLevelZeroTemperatureAndCallSystemComeBack)
{
    SollTreiber({0x43});
    std::vector<TDatenStruktur> Soll = Saetze(Panel());
    using F = TCompilerFixture;
    const std::string sZeilen =
        F::Satz(500, 6334, 70, 501, {1, 0, 0, 6, 1, 0, 4, 1, 1, 1, 1, 4, 1}) + F::Satz(501, 2, 500) +
        F::Satz(502, 6334, 70, 503, {2, 0, 0, 2, 2, 0, 1, 0, 2, 1, 5, 3, 1}) + F::Satz(503, 2, 502) +
        F::Satz(504, 6334, 70, 505, {3, 0, 0, 1, 4, 0, 1, 0, 3, 15, 2, 3, 1}) + F::Satz(505, 2, 504);
    std::string sMeldungen;
    for (int n = 1; n <= 5; ++n)
        sMeldungen += F::Satz(508 + 2 * n, 6341, 71, 509 + 2 * n, {n}) + F::Satz(509 + 2 * n, 2, 508 + 2 * n);
    for (const TDatenStruktur& z : Saetze(sZeilen + sMeldungen))
        Soll.push_back(z);
    // Tones and key times in range, so that the other parts add no error lines.
    TDatenStruktur& g = *Satz(Soll, 1);
    for (int* q : {&g.Param6, &g.Param10, &g.Param14})
        *q = 1;
    for (int* q : {&g.Param7, &g.Param11, &g.Param15})
        *q = 2;
    for (int* q : {&g.Param8, &g.Param9, &g.Param12, &g.Param13, &g.Param16, &g.Param17})
        *q = 10;
    Satz(Soll, 65)->Param7 = 6;
    Satz(Soll, 65)->Param8 = 150;

    TDatenStruktur& e0 = *Satz(Soll, 70);
    e0.Name = "Display-Ebene 0";
    e0.Param1 = 1;
    e0.Param4 = 3;
    e0.Param9 = 255;
    e0.Bool4 = e0.Bool6 = e0.Bool7 = e0.Bool9 = true;
    e0.String3 = "RecoBckGndImage";
    const char* aTexte[3][2] = {{"Außen", "Outside"}, {"Datum", "Date"}, {"Jetzt", "Now"}};
    for (int k = 0; k < 3; ++k)
    {
        TDatenStruktur& z = *Satz(Soll, 500 + 2 * k);
        z.Name = "Zeile " + AnsiString(k + 1);
        z.String4 = Ansi(aTexte[k][0]);
        Satz(Soll, 501 + 2 * k)->String4 = Ansi(aTexte[k][1]);
    }
    TDatenStruktur& t = *Satz(Soll, 95);
    t.Name = "Raumtemperaturmessung";
    t.Param1 = 3;
    t.Param3 = 2;
    t.Param4 = 6;
    t.Param5 = -5;
    t.Param6 = 7;
    t.Param7 = 20;
    t.Param8 = 4;
    t.Param9 = 30;
    TDatenStruktur& r = *Satz(Soll, 71);
    r.Name = "Rufsystem";
    r.Param1 = 6;
    r.Param4 = 2;
    r.Param5 = 3;
    for (int n = 1; n <= 5; ++n)
    {
        TDatenStruktur& m = *Satz(Soll, 508 + 2 * n);
        TDatenStruktur& ms = *Satz(Soll, 509 + 2 * n);
        m.Name = "Meldung";
        AnsiString* a1[4] = {&m.String2, &m.String3, &m.String4, &m.String5};
        AnsiString* a2[4] = {&ms.String2, &ms.String3, &ms.String4, &ms.String5};
        for (int k = 0; k < 4; ++k)
        {
            *a1[k] = Ansi("Ruf " + std::to_string(n) + " Zeile " + std::to_string(k + 1));
            *a2[k] = n == 3 && k == 0 ? AnsiString(std::string(22, 'W')) : AnsiString("Call " + std::to_string(n));
        }
    }

    // A start image with a pattern that shows every column and band.
    std::vector<std::uint8_t> aPixel(798);
    for (int x = 0; x < 133; ++x)
        for (int y = 0; y < 48; ++y)
            if ((x * 7 + y * 3) % 5 == 0 || x == 132 || y == 47)
                aPixel[static_cast<std::size_t>(x + 133 * (y / 8))] |= static_cast<std::uint8_t>(0x80 >> (y % 8));
    TMemoryStream Pixel;
    Pixel.Write(aPixel.data(), static_cast<int>(aPixel.size()));
    ASSERT_TRUE(TRecoKavDisplayEbene0::ConvertImageDataToBmp(&Pixel, &ImageStream));
    const std::string sBitmap = Text(&ImageStream);

    ASSERT_TRUE(Kompilieren(Text(Soll)));
    std::string sOut;
    ASSERT_NO_FATAL_FAILURE(Rekonstruieren(sOut));
    const std::vector<TDatenStruktur> Ist = Saetze(sOut);

    const TDatenStruktur* pE0 = Erster(Ist, 6333);
    ASSERT_NE(pE0, nullptr);
    // Without a master function its value is not in the image: the model's 255 comes back as 0.
    Vergleiche("6333", e0, *pE0, {"Param9"});
    EXPECT_EQ(pE0->Param9, 0);
    std::vector<const TDatenStruktur*> Zeilen;
    for (const TDatenStruktur& d : Ist)
        if (d.Typ == 6334)
            Zeilen.push_back(&d);
    ASSERT_EQ(Zeilen.size(), 3u);
    const char* aHoehe[3] = {"zweizeilig", "einzeilig", "einzeilig"};
    for (int k = 0; k < 3; ++k)
    {
        const std::string sK = "6334 line " + std::to_string(k + 1);
        Vergleiche(sK.c_str(), *Satz(Soll, 500 + 2 * k), *Zeilen[k], {});
        const auto s = Kette(Ist, Zeilen[k]);
        ASSERT_EQ(s.size(), 1u);
        Vergleiche((sK + " side").c_str(), *Satz(Soll, 501 + 2 * k), *s[0], {"Name"});
        EXPECT_EQ(s[0]->Name, "Next from Zeile " + AnsiString(k + 1) + " - " + aHoehe[k] + " " +
                                  AnsiString(Zeilen[k]->Handle));
    }

    const TDatenStruktur* pT = Erster(Ist, 6336);
    ASSERT_NE(pT, nullptr);
    Vergleiche("6336", t, *pT, {});
    const TDatenStruktur* pR = Erster(Ist, 6340);
    ASSERT_NE(pR, nullptr);
    Vergleiche("6340", r, *pR, {});
    std::vector<const TDatenStruktur*> Meldungen;
    for (const TDatenStruktur& d : Ist)
        if (d.Typ == 6341)
            Meldungen.push_back(&d);
    ASSERT_EQ(Meldungen.size(), 5u);
    for (int n = 1; n <= 5; ++n)
    {
        const std::string sN = "6341 message " + std::to_string(n);
        Vergleiche(sN.c_str(), *Satz(Soll, 508 + 2 * n), *Meldungen[n - 1], {});
        const auto s = Kette(Ist, Meldungen[n - 1]);
        ASSERT_EQ(s.size(), 1u);
        Vergleiche((sN + " side").c_str(), *Satz(Soll, 509 + 2 * n), *s[0], {"Name"});
    }

    // The image section behind the record text holds the same bitmap.
    const std::string sWert = "Value=";
    const std::size_t p = sOut.find("<Image0>\r\nName=RecoBckGndImage\r\n" + sWert);
    ASSERT_NE(p, std::string::npos);
    const std::size_t a = sOut.find(sWert, p) + sWert.size();
    const std::string sHex = sOut.substr(a, sOut.find("\r\n", a) - a);
    std::string sBild;
    for (std::size_t i = 0; i + 1 < sHex.size(); i += 2)
        sBild += static_cast<char>(std::stoi(sHex.substr(i, 2), nullptr, 16));
    EXPECT_EQ(sBild.size(), 1022u);
    EXPECT_TRUE(sBild == sBitmap);

    // A second compile of the rebuilt records (their fields in the original handles) and the
    // rebuilt bitmap writes the same images.
    const std::string sErste = Beschreibung();
    std::vector<std::pair<int, const TDatenStruktur*>> Paare = {{70, pE0}, {95, pT}, {71, pR}};
    for (int k = 0; k < 3; ++k)
    {
        Paare.emplace_back(500 + 2 * k, Zeilen[k]);
        Paare.emplace_back(501 + 2 * k, Kette(Ist, Zeilen[k])[0]);
    }
    for (int n = 1; n <= 5; ++n)
    {
        Paare.emplace_back(508 + 2 * n, Meldungen[n - 1]);
        Paare.emplace_back(509 + 2 * n, Kette(Ist, Meldungen[n - 1])[0]);
    }
    for (const auto& [nHandle, pIst] : Paare)
    {
        TDatenStruktur& d = *Satz(Soll, nHandle);
        const int nParent = d.Parent, nNext = d.Next;
        d = *pIst;
        d.Handle = nHandle;
        d.Parent = nParent;
        d.Next = nNext;
    }
    ImageStream.Clear();
    ImageStream.Write(sBild.data(), static_cast<int>(sBild.size()));
    ASSERT_TRUE(Kompilieren(Text(Soll)));
    EXPECT_TRUE(Beschreibung() == sErste);
}

} // namespace
