// Round trip: a panel's records compiled by the compiler, its images taken as a read-out file, the
// system, room panel and display records rebuilt and compared field by field with the ones compiled.
#include "TRecoRundreiseHilfen.h"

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

    ASSERT_TRUE(Kompilieren(Text(Soll)));
    const std::string sDatei = (WorkDir() / "Panel.x19").string();
    std::ofstream(sDatei, std::ios::binary) << Beschreibung();
    TRecoKav r(AnsiString(sDatei), nullptr);
    TMemoryStream Out;
    AnsiString sFehler;
    ASSERT_TRUE(r.RecoDeviceImage(&Out, false, "", "Pertano 1", "1.0", {}, sFehler)) << AnsiToUtf8(sFehler);
    const std::vector<TDatenStruktur> Ist = Saetze(Text(&Out));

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

} // namespace
