// A new panel as the model writes its display tree (KavDisplayBaum.txt), with the panel and system
// records at their defaults: the general and the call block byte for byte, the general block's
// slots, flags and findings.
#include "TRbgFixture.h"

#include "TParameterRBGAllgemein.h"
#include "TParameterRBGRufsystem.h"
#include "TTimerTabelle.h"
#include "TVariablenTabelle.h"

#include <fstream>
#include <sstream>

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

class TNeuesPanelTest : public TRbgFixture
{
protected:
    static constexpr int hSystem = 3, hRbg = 4, hDisp = 5, hMessung = 32, hRufsystem = 33;

    // The record lines of the display tree (up to its request list).
    static std::string DisplayBaum()
    {
        std::ifstream f(std::string(KAV_NOBEXKAV_DATA_DIR) + "/KavDisplayBaum.txt", std::ios::binary);
        std::string sZeile, s;
        while (std::getline(f, sZeile))
        {
            if (sZeile.rfind("# Anforderungen", 0) == 0)
                break;
            if (!sZeile.empty() && sZeile[0] != '#')
                s += sZeile + (sZeile.back() == '\r' ? "\n" : "\r\n");
        }
        return s;
    }
    // The tree with the panel, its system record, the objects the model asks for, the panel's
    // timers 16..18 and variables 0..11 and its four call-text registers.
    static std::string NeuesPanel(std::initializer_list<TSatz> Weitere = {})
    {
        TSatz System(hSystem, ncKavSystem);
        System.B(5);
        std::string s = DisplayBaum() + Text({{System, TSatz(hRbg, ncKavRaumbediengeraet, hSystem),
                                              Objekt(200, hRbg, 1, 38), Objekt(201, hRbg, 2, 13),
                                              Objekt(202, hDisp, 3, 42).P(8, 8), Objekt(203, hDisp, 4, 55).P(8, 1),
                                              Objekt(204, hDisp, 5, 56).P(8, 1), Objekt(205, hDisp, 6, 61).P(8, 8),
                                              Objekt(206, hMessung, 7, 72).P(8, 9),
                                              Objekt(207, hRufsystem, 8, 144).P(8, 8),
                                              Objekt(208, hRufsystem, 9, 145).P(8, 15)}});
        for (int f = 16; f <= 18; ++f)
            s += Timer(220 + f, hRbg, f).Zeile();
        for (int f = 0; f <= 11; ++f)
            s += Variable(240 + f, hRbg, f).Zeile();
        for (int i = 0; i < 4; ++i)
            s += Register(260 + i, hRbg, -3).Zeile();
        for (const TSatz& Satz : Weitere)
            s += Satz.Zeile();
        return s;
    }
    // Runs the call block and the general block in the driver's order over the records.
    struct TLauf
    {
        std::unique_ptr<TCompiler> pCompiler;
        TAsmBlock *pAllgemein, *pRuf;
    };
    TLauf Bauen(const std::string& sText)
    {
        TLauf l;
        l.pCompiler = Lauf(sText);
        for (TDbKavTimer& t : l.pCompiler->TimerTabelle->Timer)
            t.wNr = static_cast<std::uint16_t>(t.wFunctionNumber);
        for (TDbKavVariable& v : l.pCompiler->VariablenTabelle->Variablen)
            v.wNr = static_cast<std::uint16_t>(0x20 + v.wFunctionNumber);
        l.pAllgemein = NeuerBlock("UserParameterRBGAllgemein", 0, 64);
        l.pRuf = NeuerBlock("UserParameterRBGRufsystem", 1432, 18);
        TParameterRBGAllgemein Allgemein(l.pCompiler.get(), l.pAllgemein, hRbg);
        TParameterRBGRufsystem Ruf(l.pCompiler.get(), l.pRuf, hRbg, l.pCompiler->ParameterRBGeDatenpunkt.get());
        Allgemein.Einlesen();
        Ruf.Einlesen();
        Ruf.Erstellen();
        Allgemein.Erstellen();
        return l;
    }
};

} // namespace

TEST_F(TNeuesPanelTest, GeneralAndCallBlocksOfANewPanel)
{
    auto l = Bauen(NeuesPanel());
    EXPECT_EQ(Hex(l.pAllgemein), Bytes("43 00 01 05 00 00 00 00 00 09 FF FF FF FF 01 01 02 00 01 00 8x FF 03 00 18x FF "
                                       "06 00 6x FF 04 00 05 00 2B 00 FF FF"));
    EXPECT_EQ(Hex(l.pRuf), "08 00 09 00 FF FF 01 FF 25 00 26 00 27 00 28 00 2A 00");
    std::vector<int> Nummern;
    for (const TDbKavRegister& r : l.pCompiler->RegisterTabelle->Register)
        Nummern.push_back(r.nRegisterNummer);
    EXPECT_EQ(Nummern, (std::vector<int>{58, 59, 60, 61}));
    EXPECT_EQ(l.pCompiler->ParameterRBGeDatenpunkt->nNaechsterIndex, 5);
    // Slot numbers become the objects' RAM positions.
    for (const TDbKavObjekt& o : l.pCompiler->ObjektTabelle->Objekte)
        if (o.nHandle == 202)
            EXPECT_EQ(o.wAdresse, 8);
}

TEST_F(TNeuesPanelTest, GeneralBlockLimitsAndFindings)
{
    const char* sWo = "TParameterRBGAllgemein::Erstellen()";
    // 23 objects of the four owners pass (9 of the model's, 14 more), the 24th is refused.
    auto Viele = [&](int n) {
        std::string s = NeuesPanel();
        for (int i = 0; i < n; ++i)
            s += Objekt(300 + i, hRbg, 50 + i, 38).Zeile();
        return s;
    };
    Bauen(Viele(23 - 6));
    ErwarteBefund(sWo, "Zu viele Objekte für allg. Raumbediengeräteparameter"_ansi, [&] { Bauen(Viele(18)); });
    ErwarteBefund(sWo, "Dieses enum 'TEnumObjectIdentifier = 29 wird nicht unterstützt!"_ansi,
                  [&] { Bauen(NeuesPanel({Objekt(300, hRbg, 50, 29)})); });
    ErwarteBefund(sWo, "Ungültiger Objekttyp für allgemeine Raumbediengerät-Parameter gefunden "_ansi,
                  [&] { Bauen(NeuesPanel({Objekt(300, hSystem, 50, 62).P(8, 9)})); });
    // 21 variables of the panel module pass, the 22nd is refused (first by the call block).
    std::string s21 = NeuesPanel();
    for (int i = 0; i < 9; ++i)
        s21 += Variable(300 + i, hRbg, 40 + i).Zeile();
    Bauen(s21);
    ErwarteBefund("TParameterRBGRufsystem::Erstellen()", "Zu viele Variablen für Raumbediengerät"_ansi,
                  [&] { Bauen(s21 + Variable(320, hRbg, 60).Zeile()); });
}

} // namespace KavCompilerTest
