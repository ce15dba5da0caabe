// A new panel as the model writes its display tree (KavDisplayBaum.txt), with the panel and system
// records at their defaults: the general and the call block byte for byte, the general block's
// slots, flags and findings.
#include "TRbgFixture.h"

#include "TParameterRBGAllgemein.h"
#include "TParameterRBGLichtszenen.h"
#include "TParameterRBGRufsystem.h"
#include "TParameterRBGTemperatur.h"
#include "TParameterRBGZeilen.h"
#include "TTimerTabelle.h"
#include "TVariablenTabelle.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

using namespace KavCompiler;

namespace KavCompilerTest {

namespace {

class TNeuesPanelTest : public TRbgFixture
{
protected:
    static constexpr int hSystem = 3, hRbg = 4, hDisp = 5, hMessung = 32, hRufsystem = 33, hSzFkt = 44;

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
                                              Objekt(208, hRufsystem, 9, 145).P(8, 15),
                                              TSatz(hSzFkt, 6385, hRbg)}});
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
    // Runs the call block and the general block in the driver's order over the records (the call
    // block's build left out when bRuf is false, so that the general block meets its own checks).
    struct TLauf
    {
        std::unique_ptr<TCompiler> pCompiler;
        TAsmBlock *pAllgemein, *pRuf, *pTemperatur, *pSzenen;
    };
    TLauf Bauen(const std::string& sText, bool bRuf = true, const std::function<void(TCompiler&)>& Vorher = {})
    {
        TLauf l;
        l.pCompiler = Lauf(sText);
        if (Vorher)
            Vorher(*l.pCompiler);
        for (TDbKavTimer& t : l.pCompiler->TimerTabelle->Timer)
            t.wNr = static_cast<std::uint16_t>(t.wFunctionNumber);
        for (TDbKavVariable& v : l.pCompiler->VariablenTabelle->Variablen)
            v.wNr = static_cast<std::uint16_t>(0x20 + v.wFunctionNumber);
        l.pAllgemein = NeuerBlock("UserParameterRBGAllgemein", 0, 64);
        l.pRuf = NeuerBlock("UserParameterRBGRufsystem", 1432, 18);
        l.pTemperatur = NeuerBlock("UserParameterRBGTemperatur", 1450, 26);
        TParameterRBGTemperatur Temperatur(l.pCompiler.get(), l.pTemperatur, hRbg);
        l.pSzenen = NeuerBlock("UserParameterRBGLichtszenen", 1344, 50);
        TParameterRBGLichtszenen Szenen(l.pCompiler.get(), l.pSzenen, hRbg);
        TParameterRBGAllgemein Allgemein(l.pCompiler.get(), l.pAllgemein, hRbg);
        TParameterRBGRufsystem Ruf(l.pCompiler.get(), l.pRuf, hRbg, l.pCompiler->ParameterRBGeDatenpunkt.get());
        Allgemein.Einlesen();
        Ruf.Einlesen();
        Szenen.Einlesen();
        Temperatur.Einlesen();
        if (bRuf)
            Ruf.Erstellen();
        Allgemein.Erstellen();
        Szenen.Erstellen();
        Temperatur.Erstellen();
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
    EXPECT_EQ(Hex(l.pSzenen), Bytes("00 00 00 00 42x FF 29 00 12 00"));
    EXPECT_EQ(Hex(l.pTemperatur), "FF FF 07 00 FF 00 00 03 5A 00 00 00 10 00 11 00 20 00 21 00 22 00 23 00 24 00");
    std::vector<int> Nummern;
    for (const TDbKavRegister& r : l.pCompiler->RegisterTabelle->Register)
        Nummern.push_back(r.nRegisterNummer);
    EXPECT_EQ(Nummern, (std::vector<int>{58, 59, 60, 61}));
    EXPECT_EQ(l.pCompiler->ParameterRBGeDatenpunkt->nNaechsterIndex, 5);
    // Slot numbers become the objects' RAM positions.
    for (const TDbKavObjekt& o : l.pCompiler->ObjektTabelle->Objekte)
        if (o.nHandle == 202) {
            EXPECT_EQ(o.wAdresse, 8);
        }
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
    ErwarteBefund(sWo, "Zu viele Variablen für Raumbediengerät"_ansi,
                  [&] { Bauen(s21 + Variable(320, hRbg, 60).Zeile(), false); });
}

// The flag bytes 6 and 7, the modes of byte 9 and the value bytes 14 and 15 with every flag set: the
// members as a panel with inverted polarities, 1-byte brightness and master objects and a 1-byte
// alarm would fill them. Then the same with 1-bit objects and an alarm data format of 2.
TEST_F(TNeuesPanelTest, GeneralBlockFlagBitsAndValueBytes)
{
    struct TFall
    {
        const char* sName;
        int nTyp;              // object type code of identifiers 44 and 62
        std::uint8_t bPol;     // every polarity member
        std::uint8_t bFormat;  // alarm data format
        const char* sBytes6bis15; // null: the alarm format's finding after byte 14
    };
    for (const TFall& f : {TFall{"AllSet", 8, 0, 1, "FF EF 00 0E 62 00 FF FF C8 7B"},
                           TFall{"NoneSet", 1, 1, 0, "00 00 00 0E 62 00 FF FF C8 01"},
                           TFall{"AlarmFormat2", 1, 1, 2, nullptr}})
    {
        SCOPED_TRACE(f.sName);
        auto p = Lauf(NeuesPanel({Objekt(300, hDisp, 0x44, 44).P(8, f.nTyp), Objekt(301, hSystem, 0x62, 62).P(8, f.nTyp)}));
        TAsmBlock* pBlock = NeuerBlock("UserParameterRBGAllgemein", 0, 64);
        TParameterRBGAllgemein a(p.get(), pBlock, hRbg);
        a.Einlesen();
        for (std::uint8_t* pPol : {&a.ePolFreigabeStandby, &a.ePolFreigabeBeleuchtung, &a.ePolSchaltenBeleuchtung,
                                   &a.ePolSchaltenStaerke, &a.ePolSymbolHaus, &a.ePolSymbolInnen, &a.ePolSymbolAussen,
                                   &a.ePolSymbolLuefter, &a.ePolDrehknopfBeleuchtung, &a.ePolSprachauswahl})
            *pPol = f.bPol;
        a.bAlarmFunktion = a.bWertZuruecksetzen = f.bPol == 0 ? 1 : 0;
        a.bAlarmDatenformat = f.bFormat;
        a.bSchaltwert = 1;
        a.bAlarmWert = 0x7B;
        a.eMasterDatenformat = 1;
        a.bMasterWert = 200;
        a.eHintergrundBeleuchtung = 3;
        a.eDrehknopfBeleuchtung = 2;
        a.bSymbolAussenTemperatur = a.bSymbolInnenTemperatur = a.bSymbolHaus = a.eSymboleReglerBetriebsart = 0;
        if (f.sBytes6bis15 == nullptr)
        {
            ErwarteBefund("TParameterRBGAllgemein::Erstellen()",
                          "Dieses enum 'TEnumAlarmDatenformat = 2 wird nicht unterstützt!"_ansi, [&] { a.Erstellen(); });
            EXPECT_EQ(pBlock->Laenge(), 15u);
            continue;
        }
        a.Erstellen();
        const std::string h = Hex(pBlock);
        EXPECT_EQ(h.substr(6 * 3, 10 * 3 - 1), f.sBytes6bis15);
        EXPECT_EQ(h.substr(26 * 3, 5), "44 00"); // slot 7, identifier 44
    }
}

// The model's display tree through the line reader: four level-0 lines and one level-1 line, the
// system texts of the display chain, the alarm-list pair centred; no line gets an entry.
TEST_F(TNeuesPanelTest, LineReaderOnTheModelsDisplayTree)
{
    auto p = Lauf(NeuesPanel());
    TAsmBlock* pBlock = NeuerBlock("UserParameterRBGZeilen", 64, 1280);
    TParameterRBGZeilen Zeilen(p.get(), pBlock, hRbg, p->ParameterRBGeDatenpunkt.get());
    Zeilen.Einlesen();
    ASSERT_EQ(Zeilen.nAnzahlZeilen, 5 + 28);
    std::vector<int> Indizes;
    for (int i = 0; i < 5; ++i)
        Indizes.push_back(Zeilen.Zeilen[static_cast<std::size_t>(i)].nZeilenIndex);
    EXPECT_EQ(Indizes, (std::vector<int>{0, 1, 2, 3, 4}));
    const TDbKavRBGZeile& z0 = Zeilen.Zeilen[0];
    EXPECT_EQ(z0.TDbKavRBGZeileE0::sTextSprache1, "Zeile");
    EXPECT_EQ(z0.TDbKavRBGZeileE0::sTextSprache2, "Line");
    EXPECT_EQ(z0.eZeilenFunktion, 4);
    EXPECT_EQ(Zeilen.sSpeichernSpr1, "Speichern");
    EXPECT_EQ(Zeilen.sZurueckSpr2, "back");
    EXPECT_EQ(Zeilen.sOkSpr1, "Ok");
    EXPECT_EQ(Zeilen.sAlarmlisteSpr1, "Alarmliste");
    EXPECT_EQ(Zeilen.sAlarmlisteSpr2, " Alarmlist");
    EXPECT_EQ(p->RBGeTexte->ZeilenTexteSpr2[235], " Alarmlist");
    EXPECT_EQ(p->RBGeTexte->EnumTexte.at(0), "NN");
    Zeilen.Erstellen();
    EXPECT_TRUE(pBlock->Daten().empty());
}

// The measurement's own edges: mix, calibration and intervals, on the new panel's measurement 32.
TEST_F(TNeuesPanelTest, TemperatureBlockEdges)
{
    struct TFall
    {
        const char* sName;
        int nErfassung, nMittel, nIntern, nZyklisch;
        const char* sBytes4bis9;
    };
    for (const TFall& f : {TFall{"NurExtern", 1, 9, 0, 0, "00 00 00 03 00 00"},
                           TFall{"Mittel50", 2, 4, -128, 255, "80 80 00 03 FA 05"},
                           TFall{"Mittel10", 2, 0, 127, 15, "1A 7F 00 03 5A 00"}})
    {
        std::string s = NeuesPanel();
        const std::string sAlt = "32,Raumtemperaturmessung,6336,4,3,0,3,0,0,4,0,0,0,3,15,";
        const std::size_t n = s.find(sAlt);
        ASSERT_NE(n, std::string::npos);
        s.replace(n, sAlt.size(), "32,Raumtemperaturmessung,6336,4,3,0,3,0," + std::to_string(f.nErfassung) + "," +
                                      std::to_string(f.nMittel) + "," + std::to_string(f.nIntern) + ",0,0,3," +
                                      std::to_string(f.nZyklisch) + ",");
        auto l = Bauen(s);
        EXPECT_EQ(Hex(l.pTemperatur).substr(12, 17), f.sBytes4bis9) << f.sName;
    }
    // An external sensor object beside the room temperature object: both numbers in the block, both
    // rows get the panel's module number and their RAM positions.
    auto l = Bauen(NeuesPanel({Objekt(300, hMessung, 50, 73).P(8, 10)}));
    EXPECT_EQ(Hex(l.pTemperatur).substr(0, 11), "32 00 07 00");
    std::uint16_t wModul = 0xFFFF;
    for (const TDbKavModul& m : l.pCompiler->ModulTabelle->ModulListe)
        if (m.nHandle == hRbg)
            wModul = m.wModulIndex;
    ASSERT_NE(wModul, 0xFFFF);
    std::map<int, std::uint16_t> Adressen;
    for (const TDbKavObjekt& o : l.pCompiler->ObjektTabelle->Objekte)
        if (o.nParent == hMessung)
        {
            Adressen[o.nHandle] = o.wAdresse;
            EXPECT_EQ(o.wModulIndex, wModul) << o.nHandle;
        }
    EXPECT_EQ(Adressen, (std::map<int, std::uint16_t>{{206, 0x251}, {300, 0x250}}));
}

TEST_F(TNeuesPanelTest, TemperatureBlockLimitsAndFindings)
{
    const char* sWo = "TParameterRBGTemperatur::Erstellen()";
    ErwarteBefund(sWo, "Zu viele Objekte für Temperaturerfassung"_ansi, [&] {
        Bauen(NeuesPanel({Objekt(300, hMessung, 50, 73), Objekt(301, hMessung, 51, 72)}));
    });
    ErwarteBefund(sWo, "Ungültiger Objekttyp!"_ansi, [&] {
        Bauen(NeuesPanel({Objekt(300, hMessung, 50, 3)}));
    });
    // 12 timers of the panel module pass, the 13th is refused (first by the light-scene block, which
    // builds before the temperature block).
    std::string s12 = NeuesPanel();
    for (int i = 0; i < 9; ++i)
        s12 += Timer(300 + i, hRbg, 30 + i).Zeile();
    Bauen(s12);
    ErwarteBefund("TParameterRBGLichtszenen::Erstellen()", "Zu viele Timer für Raumbediengerät"_ansi,
                  [&] { Bauen(s12 + Timer(320, hRbg, 40).Zeile()); });
}

// The temperature block alone, without the blocks that build before it and meet the panel's limits
// first: its own timer and variable limits, and the measurement's Next chain, which ends at 0 and
// is refused where it comes back to a record it passed.
TEST_F(TNeuesPanelTest, TemperatureBlockOwnLimitsAndNextChain)
{
    struct TFall
    {
        const char* sName;
        int nMehrTimer, nMehrVariablen; // beside the new panel's 3 timers and 12 variables
        std::vector<std::pair<int, int>> Kette; // side records (handle, Next) after the measurement
        const char* sWo;                        // null: the block builds
        std::string sBefund;
    };
    const std::string sSchleife = "Schleife in der Next-Kette: der Datensatz mit dem Handle ";
    const TFall aFaelle[] = {
        {"TwelveTimers", 9, 0, {}, nullptr, ""},
        {"ThirteenTimers", 10, 0, {}, "TParameterRBGTemperatur::Erstellen()", "Zu viele Timer für Raumbediengerät"},
        {"TwentyOneVariables", 0, 9, {}, nullptr, ""},
        {"TwentyTwoVariables", 0, 10, {}, "TParameterRBGTemperatur::Erstellen()", "Zu viele Variablen für Raumbediengerät"},
        {"ChainEndingAtZero", 0, 0, {{500, 501}, {501, 0}}, nullptr, ""},
        {"ChainLoopingBetweenSideRecords", 0, 0, {{500, 501}, {501, 500}}, "TDbParameterRBGTemperatur::Einlesen()",
         sSchleife + "500 kommt zweimal vor"},
        {"ChainBackToTheMeasurement", 0, 0, {{500, hMessung}}, "TDbParameterRBGTemperatur::Einlesen()",
         sSchleife + std::to_string(hMessung) + " kommt zweimal vor"},
    };
    for (const TFall& f : aFaelle)
    {
        SCOPED_TRACE(f.sName);
        std::string s = NeuesPanel();
        for (int i = 0; i < f.nMehrTimer; ++i)
            s += Timer(300 + i, hRbg, 30 + i).Zeile();
        for (int i = 0; i < f.nMehrVariablen; ++i)
            s += Variable(320 + i, hRbg, 40 + i).Zeile();
        if (!f.Kette.empty())
        {
            const std::string sAlt = "32,Raumtemperaturmessung,6336,4,3,0,";
            const std::size_t n = s.find(sAlt);
            ASSERT_NE(n, std::string::npos);
            s.replace(n, sAlt.size(), "32,Raumtemperaturmessung,6336,4,3," + std::to_string(f.Kette.front().first) + ",");
            for (const auto& [nHandle, nNext] : f.Kette)
                s += TSatz(nHandle, 2, hMessung).Next(nNext).Zeile();
        }
        auto p = Lauf(s);
        for (TDbKavTimer& t : p->TimerTabelle->Timer)
            t.wNr = static_cast<std::uint16_t>(t.wFunctionNumber);
        for (TDbKavVariable& v : p->VariablenTabelle->Variablen)
            v.wNr = static_cast<std::uint16_t>(0x20 + v.wFunctionNumber);
        TAsmBlock* pBlock = NeuerBlock("UserParameterRBGTemperatur", 1450, 26);
        TParameterRBGTemperatur Temperatur(p.get(), pBlock, hRbg);
        auto Bau = [&] {
            Temperatur.Einlesen();
            Temperatur.Erstellen();
        };
        if (f.sWo == nullptr)
        {
            Bau();
            EXPECT_EQ(Hex(pBlock), "FF FF 07 00 FF 00 00 03 5A 00 00 00 10 00 11 00 20 00 21 00 22 00 23 00 24 00");
            continue;
        }
        ErwarteBefund(f.sWo, Utf8ToAnsi(f.sBefund), Bau);
        EXPECT_EQ(pBlock->Laenge(), 0u) << "refused before the first byte";
    }
}

// The edges of the light-scene block, on the new panel with a scene function and scenes.
TEST_F(TNeuesPanelTest, LightSceneBlockEdges)
{
    auto Szene = [](int h, int nNummer, int nPolaritaet) { return TSatz(h, 6386, hRbg).P(1, nNummer).P(4, nPolaritaet); };
    // The scene function's delay is 2.5 s.
    std::string s = NeuesPanel({Objekt(300, hSzFkt, 0x30, 162).P(8, 8), Objekt(301, hSzFkt, 0x31, 156).P(8, 1),
                                Objekt(302, hSzFkt, 0x32, 20).P(8, 9), Szene(400, 5, 0), Szene(401, 3, 1),
                                Objekt(303, 401, 120, 0)});
    const std::string sAlt = TSatz(hSzFkt, 6385, hRbg).Zeile();
    s.replace(s.find(sAlt), sAlt.size(), TSatz(hSzFkt, 6385, hRbg).P(3, 25).Zeile());
    // A module number other than 0, so that the rows it is written into show it.
    auto l = Bauen(s, true, [](TCompiler& c) { c.ModulTabelle->ModulZuHandle(hRbg)->wModulIndex = 7; });
    const std::string h = Hex(l.pSzenen);
    EXPECT_EQ(h.substr(0, 11), "19 10 04 00");
    EXPECT_EQ(h.substr(8 * 3, 5), "30 00");
    EXPECT_EQ(h.substr(22 * 3, 5), "31 00");
    EXPECT_EQ(h.substr(32 * 3, 5), "78 00");
    EXPECT_EQ(h.substr(44 * 3, 5), "32 00");
    // The rows' RAM positions, and the panel's module number in the scene function's objects and in
    // the delay timer and status variable (not in the scenes' call objects).
    const std::uint16_t wModul = 7;
    auto Obj = [&](int nHandle) -> const TDbKavObjekt& {
        for (const TDbKavObjekt& o : l.pCompiler->ObjektTabelle->Objekte)
            if (o.nHandle == nHandle)
                return o;
        throw std::runtime_error("no object " + std::to_string(nHandle));
    };
    const struct { int nHandle, nAdresse; bool bModul; } Zeilen[] = {
        {300, 0x202, true}, {301, 0x209, true}, {302, 0x220, true}, {303, 0x212, false}};
    for (const auto& z : Zeilen)
    {
        EXPECT_EQ(Obj(z.nHandle).wAdresse, z.nAdresse) << z.nHandle;
        EXPECT_EQ(Obj(z.nHandle).wModulIndex == wModul, z.bModul) << z.nHandle;
    }
    for (const TDbKavTimer& t : l.pCompiler->TimerTabelle->Timer)
        if (t.wFunctionNumber == 18)
        {
            EXPECT_EQ(t.wModulIndex, wModul);
        }
    for (const TDbKavVariable& v : l.pCompiler->VariablenTabelle->Variablen)
        if (v.wFunctionNumber == 9)
        {
            EXPECT_EQ(v.wModulIndex, wModul);
        }
}

TEST_F(TNeuesPanelTest, LightSceneFindings)
{
    const char* sWo = "TParameterRBGLichtszenen::Erstellen()";
    const auto sTyp = "Ungültiger Objekttyp für Lichtszenenfunktion gefunden "_ansi;
    ErwarteBefund(sWo, sTyp, [&] { Bauen(NeuesPanel({Objekt(300, hSzFkt, 1, 159)})); });
    ErwarteBefund(sWo, sTyp, [&] { Bauen(NeuesPanel({Objekt(300, hSzFkt, 1, 160).P(8, 2)})); });
    ErwarteBefund(sWo, "Dieses enum 'TEnumPolaritaetObjekt = 2 wird nicht unterstützt!"_ansi,
                  [&] { Bauen(NeuesPanel({TSatz(400, 6386, hRbg).P(1, 1).P(4, 2)})); });
    // 21 objects of the scene function pass, the 22nd is refused.
    auto Objekte = [&](int n) {
        std::string s = NeuesPanel();
        for (int i = 0; i < n; ++i)
            s += Objekt(300 + i, hSzFkt, 1 + i, 147 + i % 12).P(8, 1).Zeile();
        return s;
    };
    Bauen(Objekte(21));
    ErwarteBefund(sWo, "Zu viele Objekte für die Lichtszenenfkt"_ansi, [&] { Bauen(Objekte(22)); });
}

// The block needs the panel's delay timer (function 18) and status variable (function 9), also
// without scenes; a panel that lacks one is refused before a byte is appended.
TEST_F(TNeuesPanelTest, LightSceneBlockWithoutItsTimerOrVariable)
{
    const char* sWo = "TParameterRBGLichtszenen::Erstellen()";
    auto Statt = [&](const TSatz& Alt, const TSatz& Neu) {
        std::string s = NeuesPanel();
        const std::size_t n = s.find(Alt.Zeile());
        EXPECT_NE(n, std::string::npos);
        return s.replace(n, Alt.Zeile().size(), Neu.Zeile());
    };
    ErwarteBefund(sWo, "Keine Variable für wNrLichtszVerzTimer gefunden!"_ansi,
                  [&] { Bauen(Statt(Timer(238, hRbg, 18), Timer(238, hRbg, 19))); });
    ErwarteBefund(sWo, "Keine Variable für wNrLichtszStatusVar gefunden!"_ansi,
                  [&] { Bauen(Statt(Variable(249, hRbg, 9), Variable(249, hRbg, 12))); });
    // The timer of another module does not count either.
    ErwarteBefund(sWo, "Keine Variable für wNrLichtszVerzTimer gefunden!"_ansi,
                  [&] { Bauen(Statt(Timer(238, hRbg, 18), Timer(238, hSystem, 18))); });
}

// Scene numbers outside 1 to 8 or used twice indexed past or into the eight slots, and more than 24
// side records past the twelve outputs; each is a finding now.
TEST_F(TNeuesPanelTest, SceneNumbersAndOutputsBeyondTheSlots)
{
    const char* sWo = "TParameterRBGLichtszenen::Erstellen()";
    ErwarteBefund(sWo, "Ungültige Lichtszenennummer: 9"_ansi,
                  [&] { Bauen(NeuesPanel({TSatz(400, 6386, hRbg).P(1, 9).P(4, 1)})); });
    ErwarteBefund(sWo, "Lichtszenennummer mehrfach vergeben: 2"_ansi, [&] {
        Bauen(NeuesPanel({TSatz(400, 6386, hRbg).P(1, 2).P(4, 1), TSatz(401, 6386, hRbg).P(1, 2).P(4, 1)}));
    });
    auto Kette = [&](int nNeben) {
        std::string s = NeuesPanel();
        const std::string sAlt = TSatz(hSzFkt, 6385, hRbg).Zeile();
        s.replace(s.find(sAlt), sAlt.size(), TSatz(hSzFkt, 6385, hRbg).Next(nNeben > 0 ? 500 : 0).Zeile());
        for (int i = 0; i < nNeben; ++i)
            s += TSatz(500 + i, 2, hSzFkt).Next(i + 1 < nNeben ? 501 + i : 0).P(4, 1).Zeile();
        return s;
    };
    Bauen(Kette(24));
    ErwarteBefund("TDbParameterRBGLichtszFkt::Einlesen()", "Zu viele Ausgänge für die Lichtszenenfkt"_ansi,
                  [&] { Bauen(Kette(25)); });
}

} // namespace KavCompilerTest
