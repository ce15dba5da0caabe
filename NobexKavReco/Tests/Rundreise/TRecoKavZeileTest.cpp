// The display lines rebuilt from compiled images: every line function made by the model, compiled
// and rebuilt field by field; the values the compiler never writes (patched in) taking their
// defaults with their error lines.
#include "TRecoZeilenBank.h"

#include "SysUtils.h"
#include "TKavFktAscii.h"
#include "TKavFktDatumUhrzeit.h"
#include "TKavFktHelligkeitswert.h"
#include "TKavFktJalousie.h"
#include "TKavFktLichtszene.h"
#include "TKavFktMenuepunkt.h"
#include "TKavFktSchalten.h"
#include "TKavFktWert.h"
#include "TKavFktZugangskontrolle.h"
#include "TKavFktZwangsfuehrung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace RecoTest;
using namespace NobexKavFkt;
using NobexBasic::TDatenStruktur;

namespace {

void DoubleSetzen(double d, int& nLow, int& nHigh)
{
    std::uint64_t n = 0;
    std::memcpy(&n, &d, 8);
    nLow = static_cast<int>(static_cast<std::uint32_t>(n));
    nHigh = static_cast<int>(static_cast<std::uint32_t>(n >> 32));
}

// One line function as a user sets it up: the model's class and its edits.
struct TFunktionsFall
{
    const char* pszName;
    std::function<void(TRecoZeilenBank&)> fnBauen;
    int nTyp;                        // the function record's type, 0 for none
    int nNeben;                      // its side records
    std::vector<std::string> Ausser; // fields of the function record the image does not carry
    // The range texts (side String1, String2) are equal only as single-precision numbers.
    bool bEinfacheGenauigkeit = false;
    std::vector<std::string> NebenAusser = {}; // fields of the first side record the image does not carry
};

void PrintTo(const TFunktionsFall& f, std::ostream* os) { *os << f.pszName; }

using Satz = TDatenStruktur&;
using W = T_DB_EnumFunktionWert;

// An EIS 5 range or limit text as the rebuilt line writes it: two decimals, the program's separator.
AnsiString ZweiDezimalen(std::string s)
{
    std::replace(s.begin(), s.end(), '.', DecimalSeparator);
    return AnsiString(s);
}

// A value line of a type (and EIS 6 format) as the user chooses them in the grid: the type's objects
// and defaults, its range texts and the format, edited with the knob (the range belongs to editing).
void Wert(TRecoZeilenBank& b, W::TEnumEISTyp eTyp, W::TEnumEis6AnzeigeFormat eFormat,
          const TRecoZeilenBank::TSatzAenderung& fnSatz = {})
{
    auto pTexte = std::make_shared<std::pair<AnsiString, AnsiString>>();
    b.Zeile<TKavFktWert>(
        3, 4, {},
        [&b, eTyp, eFormat, pTexte, fnSatz](Satz d) {
            d.Param4 = 1;
            if (eTyp == W::eisEis6)
                d.Param12 = eFormat;
            b.Neben(&d)->String1 = pTexte->first;
            b.Neben(&d)->String2 = pTexte->second;
            if (fnSatz)
                fnSatz(d);
        },
        [eTyp, eFormat, pTexte](TKavFktWert& f) {
            f.ModifyEisTyp(eTyp);
            if (eTyp == W::eisEis6)
                f.ModifyEis6AnzeigeFormat(eFormat);
            AnsiString sFehler;
            f.GetMinMax(pTexte->first, pTexte->second, false, sFehler);
        });
}

// A menu item with its knob action, heading flag and heading column.
std::function<void(TRecoZeilenBank&)> Menue(int nKnopf, bool bUeberschrift, int nSpalte)
{
    return [=](TRecoZeilenBank& b) {
        b.Zeile<TKavFktMenuepunkt>(3, 12, {}, [=](Satz d) {
            d.Param4 = nKnopf;
            d.Bool4 = bUeberschrift;
            d.Param7 = nSpalte;
        });
    };
}

const TFunktionsFall aFaelle[] = {
    {"NoFunction", [](TRecoZeilenBank& b) { b.NeueZeile(3); }, 0, 0, {}},
    {"Date",
     [](TRecoZeilenBank& b) {
         b.Zeile<TKavFktDatumUhrzeit>(
             3, 1, [](TKavFktDatumUhrzeit& f) { f.SetArtZeilenFunktion(T_DB_EnumKavFktDatumUhrzeit::eazfDatum); },
             [](Satz d) { d.Param9 = 5; });
     },
     6375, 0, {"Param7"}},
    {"Time",
     [](TRecoZeilenBank& b) {
         b.Zeile<TKavFktDatumUhrzeit>(
             3, 2, [](TKavFktDatumUhrzeit& f) { f.SetArtZeilenFunktion(T_DB_EnumKavFktDatumUhrzeit::eazfUhrzeit); },
             [](Satz d) { d.Param8 = 7; });
     },
     6375, 0, {"Param7"}},
    {"DateAndTime",
     [](TRecoZeilenBank& b) {
         b.Zeile<TKavFktDatumUhrzeit>(
             3, 3,
             [](TKavFktDatumUhrzeit& f) { f.SetArtZeilenFunktion(T_DB_EnumKavFktDatumUhrzeit::eazfDatumUhrzeit); },
             [](Satz d) {
                 d.Param9 = 2;
                 d.Param8 = 16;
             });
     },
     6375, 0, {"Param7"}},
    {"ValueEis5",
     [](TRecoZeilenBank& b) {
         b.Zeile<TKavFktWert>(3, 4, {}, [&b](Satz d) {
             d.Param4 = 1;
             d.Param7 = 6;
             d.Param14 = 4;
             d.Param15 = 2;
             DoubleSetzen(1.25, d.Param8, d.Param9);
             DoubleSetzen(0.5, d.Param10, d.Param11);
             DoubleSetzen(0.25, d.Param17, d.Param18);
             b.Neben(&d)->String1 = ZweiDezimalen("-12.50");
             b.Neben(&d)->String2 = ZweiDezimalen("99.75");
         });
     },
     6387, 1, {}},
    // Digits are read for EIS 5 and EIS 9 only: the other types keep 3 and 2.
    {"ValueEis6Raw", [](TRecoZeilenBank& b) { Wert(b, W::eisEis6, W::ef0bis255); }, 6387, 1, {"Param15"}},
    {"ValueEis6Percent", [](TRecoZeilenBank& b) { Wert(b, W::eisEis6, W::ef0bis100Prozent); }, 6387, 1, {"Param15"}},
    {"ValueEis6Degrees", [](TRecoZeilenBank& b) { Wert(b, W::eisEis6, W::ef0bis360Grad); }, 6387, 1, {"Param15"}},
    // A bit-oriented value has no knob action: the model's hidden "Editieren" comes back as 0.
    {"ValueEis6Bit",
     [](TRecoZeilenBank& b) {
         Wert(b, W::eisEis6, W::efBitorientiert, [&b](Satz d) {
             d.Param16 = 3;
             d.String3 = "Nein";
             d.String4 = "Ja";
             b.Neben(&d)->String3 = "No";
             b.Neben(&d)->String4 = "Yes";
         });
     },
     6387, 1, {"Param15", "Param4"}, false, {"String2"}},
    {"ValueEis9", [](TRecoZeilenBank& b) { Wert(b, W::eisEis9, W::ef0bis100Prozent); }, 6387, 1, {}, true},
    {"ValueEis10Signed", [](TRecoZeilenBank& b) { Wert(b, W::eisEis10Signed, W::ef0bis100Prozent); }, 6387, 1,
     {"Param14", "Param15"}},
    {"ValueEis11Unsigned", [](TRecoZeilenBank& b) { Wert(b, W::eisEis11Unsigned, W::ef0bis100Prozent); }, 6387, 1,
     {"Param14", "Param15"}},
    {"ValueEis14Signed", [](TRecoZeilenBank& b) { Wert(b, W::eisEis14Signed, W::ef0bis100Prozent); }, 6387, 1,
     {"Param15"}},
    {"Switching",
     [](TRecoZeilenBank& b) {
         b.Zeile<TKavFktSchalten>(3, 5, {}, [&b](Satz d) {
             d.Param7 = 12;
             d.String3 = "An";
             d.String4 = "Zu";
             b.Neben(&d)->String3 = "Open";
             b.Neben(&d)->String4 = "Shut";
         });
     },
     6377, 1, {}},
    {"Brightness",
     [](TRecoZeilenBank& b) {
         b.Zeile<TKavFktHelligkeitswert>(3, 6, {}, [](Satz d) {
             d.String3 = "10";
             d.String4 = "90";
             d.String5 = FloatToStr(2.5);
         });
     },
     6376, 0, {}},
    {"Blind",
     [](TRecoZeilenBank& b) {
         b.Zeile<TKavFktJalousie>(3, 7, {}, [&b](Satz d) {
             d.String3 = "Hoch";
             b.Neben(&d)->String5 = "Halt";
         });
     },
     6378, 1, {}},
    {"Text",
     [](TRecoZeilenBank& b) {
         b.Zeile<TKavFktAscii>(3, 8, [](TKavFktAscii& f) { f.SetMitRueckmeldung(0); }, [](Satz d) { d.Param9 = 10; });
     },
     6380, 1, {}},
    {"TextWithFeedback",
     [](TRecoZeilenBank& b) {
         b.Zeile<TKavFktAscii>(3, 9, [](TKavFktAscii& f) { f.SetMitRueckmeldung(1); }, [](Satz d) { d.Param10 = 1; });
     },
     6380, 1, {}},
    {"LightScene",
     [](TRecoZeilenBank& b) {
         b.Zeile<TKavFktLichtszene>(3, 10, {}, [](Satz d) {
             d.Param9 = 12;
             d.Param10 = 1;
         });
     },
     6381, 1, {}},
    {"ForcedOperation",
     [](TRecoZeilenBank& b) {
         b.Zeile<TKavFktZwangsfuehrung>(3, 11, {}, [&b](Satz d) {
             d.String5 = "Zwang aus";
             b.Neben(&d, 2)->String4 = "Umschalten";
         });
     },
     6379, 2, {}},
    // The heading is read for modes 0 and 5 only.
    {"MenuItem", Menue(5, true, 4), 6383, 0, {}},
    {"MenuItemAlarmPage", Menue(4, true, 5), 6383, 0, {"Param7"}},
    {"MenuItemBack", Menue(6, false, 9), 6383, 0, {"Bool4", "Param7"}},
    {"AccessControl",
     [](TRecoZeilenBank& b) {
         b.Zeile<TKavFktZugangskontrolle>(3, 13, {}, [](Satz d) {
             d.Param9 = 1;
             d.Param10 = 5;
         });
     },
     6382, 1, {}},
};

class RecoZeileFunktion : public TRecoZeilenBank, public ::testing::WithParamInterface<TFunktionsFall>
{
};

} // namespace

TEST_P(RecoZeileFunktion, ModelLineComesBackFieldByField)
{
    const TFunktionsFall& f = GetParam();
    f.fnBauen(*this);
    ASSERT_TRUE(Kompiliere());
    ASSERT_TRUE(Rekonstruiere(3));
    EXPECT_EQ(Fehlerzeilen(), std::vector<std::string>());

    TDatenStruktur* pSollZeile = Satz(pLetzteZeile);
    TDatenStruktur* pZeile = IstErster(6335);
    ASSERT_NE(pZeile, nullptr);
    Vergleiche("6335", *pSollZeile, *pZeile, {"Parent", "Param5"});
    Vergleiche("6335 side", *Neben(pSollZeile), *IstNeben(pZeile));
    if (f.nTyp == 0)
    {
        EXPECT_EQ(pZeile->Param5, 0);
        return;
    }
    TDatenStruktur* pSoll = Host.FindeHandle(pSollZeile->Param5);
    TDatenStruktur* pIst = pDb->GetByHandle(pZeile->Param5);
    ASSERT_NE(pIst, nullptr);
    EXPECT_EQ(pIst->Parent, pZeile->Handle);
    Vergleiche(std::to_string(f.nTyp), *pSoll, *pIst, f.Ausser);
    for (int i = 1; i <= f.nNeben; ++i)
    {
        ASSERT_NE(IstNeben(pIst, i), nullptr) << "side " << i;
        const TDatenStruktur& SollNeben = *Neben(pSoll, i);
        const TDatenStruktur& IstNeben = *this->IstNeben(pIst, i);
        std::vector<std::string> Ausser = i == 1 ? f.NebenAusser : std::vector<std::string>{};
        if (f.bEinfacheGenauigkeit)
        {
            Ausser.insert(Ausser.end(), {"String1", "String2"});
            EXPECT_EQ(static_cast<float>(StrToFloat(IstNeben.String1)), static_cast<float>(StrToFloat(SollNeben.String1)));
            EXPECT_EQ(static_cast<float>(StrToFloat(IstNeben.String2)), static_cast<float>(StrToFloat(SollNeben.String2)));
        }
        Vergleiche(std::to_string(f.nTyp) + " side " + std::to_string(i), SollNeben, IstNeben, Ausser);
    }
    EXPECT_EQ(IstNeben(pIst, f.nNeben + 1), nullptr);

    // Objects and the register: one record each the model's device has, with the same names.
    std::vector<std::string> Soll, Ist;
    for (const auto& o : Host.KommObjekte())
        Soll.push_back(AnsiToUtf8(o.sName + "/" + o.sFunktionsName + "/" + AnsiString(o.nIdentifier)));
    for (const auto& r : Host.Register())
        Soll.push_back(AnsiToUtf8(r.sName));
    for (TDatenStruktur* p : this->Ist(806))
        Ist.push_back(AnsiToUtf8(p->Name + "/" + p->String2 + "/" + AnsiString(p->Param9)));
    for (TDatenStruktur* p : this->Ist(900))
        Ist.push_back(AnsiToUtf8(p->Name));
    std::sort(Soll.begin(), Soll.end());
    std::sort(Ist.begin(), Ist.end());
    EXPECT_EQ(Ist, Soll);
}

INSTANTIATE_TEST_SUITE_P(AllFunctions, RecoZeileFunktion, ::testing::ValuesIn(aFaelle),
                         [](const auto& i) { return std::string(i.param.pszName); });

namespace {

struct TAlarmFall
{
    const char* pszName;
    bool bWert; // a value line's alarm, else a switching line's
};

void PrintTo(const TAlarmFall& f, std::ostream* os) { *os << f.pszName; }

class RecoZeileAlarm : public TRecoZeilenBank, public ::testing::WithParamInterface<TAlarmFall>
{
};

} // namespace

TEST_P(RecoZeileAlarm, AlarmMessageComesBackWithItsObjectAndRegister)
{
    const bool bWert = GetParam().bWert;
    TDatenStruktur* pFunktion = nullptr;
    if (bWert)
        Wert(*this, W::eisEis5, W::ef0bis100Prozent, [&pFunktion](TDatenStruktur& d) { pFunktion = &d; });
    else
        pFunktion = Satz(Zeile<TKavFktSchalten>(3, 5));
    TDatenStruktur* pSoll = Alarm(*pFunktion, [this, bWert](TDatenStruktur& d) {
        d.Param10 = 5;
        d.Param11 = 2; // blinking
        d.Param12 = 3;
        d.Param13 = 1;
        d.Param14 = 27; // 1 min
        d.Param15 = 0;
        d.Param16 = 0;
        d.String3 = "Fenster offen";
        d.String4 = "Window open";
        if (bWert)
        {
            d.String5 = ZweiDezimalen("21.50");
            Neben(&d)->Param7 = 1;
        }
    });
    ASSERT_TRUE(Kompiliere());
    ASSERT_TRUE(Rekonstruiere(3));
    EXPECT_EQ(Fehlerzeilen(), std::vector<std::string>());

    TDatenStruktur* pAlarm = IstErster(6388);
    ASSERT_NE(pAlarm, nullptr);
    TDatenStruktur* pZeile = IstErster(6335);
    EXPECT_EQ(pAlarm->Parent, pZeile->Handle);
    // A value alarm's activation value is no part of the image, nor the model's Param7 and its
    // acknowledgement texts: they keep 0 and empty. A value line's alarm is named after its kind.
    Vergleiche("6388", *pSoll, *pAlarm,
               bWert ? std::vector<std::string>{"Param15", "Param7", "Name"} : std::vector<std::string>{"Param7"});
    EXPECT_EQ(pAlarm->Name, bWert ? "AlarmMeldung-Wert" : "AlarmMeldung-Schalten");
    Vergleiche("6388 side", *Neben(pSoll), *IstNeben(pAlarm),
               bWert ? std::vector<std::string>{"String2", "String3", "Name"} : std::vector<std::string>{"String2", "String3"});
    EXPECT_EQ(pAlarm->Param7, 0);
    EXPECT_EQ(IstNeben(pAlarm)->String2, "");
    EXPECT_EQ(IstNeben(pAlarm)->String3, "");
    TDatenStruktur* pIstFunktion = pDb->GetByHandle(pZeile->Param5);
    if (bWert)
    {
        EXPECT_EQ(IstNeben(pIstFunktion)->Param2, 1);
        EXPECT_EQ(IstNeben(pIstFunktion)->Param3, pAlarm->Handle);
    }
    else
    {
        EXPECT_EQ(pIstFunktion->Param10, 1);
        EXPECT_EQ(pIstFunktion->Param11, pAlarm->Handle);
    }

    std::vector<std::string> Soll, Ist;
    for (const auto& o : Host.KommObjekte())
        Soll.push_back(AnsiToUtf8(o.sFunktionsName + "/" + AnsiString(o.nIdentifier)));
    for (const auto& r : Host.Register())
        Soll.push_back(AnsiToUtf8(r.sName));
    for (TDatenStruktur* p : this->Ist(806))
        Ist.push_back(AnsiToUtf8(p->String2 + "/" + AnsiString(p->Param9)));
    for (TDatenStruktur* p : this->Ist(900))
        Ist.push_back(AnsiToUtf8(p->Name));
    std::sort(Soll.begin(), Soll.end());
    std::sort(Ist.begin(), Ist.end());
    EXPECT_EQ(Ist, Soll);
    // The acknowledgement object's position id is its number less 9 (the line's own object: less 10).
    std::vector<int> SollPos, IstPos;
    for (const auto& o : Host.KommObjekte())
        if (o.nIdentifier == 24)
            SollPos.push_back(o.nObjektNr - 9);
    for (TDatenStruktur* p : this->Ist(806))
        if (p->Param9 == 24)
            IstPos.push_back(p->Param1);
    EXPECT_EQ(IstPos.size(), 1u);
    EXPECT_EQ(IstPos, SollPos);
}

INSTANTIATE_TEST_SUITE_P(BothLineKinds, RecoZeileAlarm,
                         ::testing::Values(TAlarmFall{"Switching", false}, TAlarmFall{"Value", true}),
                         [](const auto& i) { return std::string(i.param.pszName); });

// --- Values the compiler never writes, patched into the compiled image -----------------------------

namespace {

constexpr const char* sFlash = "UserSoftwareRBG";
constexpr const char* sBus = "UserSoftwareUPC";

std::vector<std::uint8_t> DWort(std::uint32_t dw)
{
    return {static_cast<std::uint8_t>(dw), static_cast<std::uint8_t>(dw >> 8), static_cast<std::uint8_t>(dw >> 16),
            static_cast<std::uint8_t>(dw >> 24)};
}

std::uint32_t FloatBits(float f)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &f, 4);
    return u;
}

struct TGrenzFall
{
    const char* pszName;
    std::function<void(TRecoZeilenBank&)> fnBauen;   // the model's line 3
    std::function<void(TRecoZeilenBank&)> fnPatchen; // bytes over the compiled image
    bool bErgebnis;                                  // what RecoParameter answers
    std::vector<std::string> Fehler;                 // the error lines, after "Display-Ebene 1: Zeile 3: "
    std::function<void(TRecoZeilenBank&)> fnPruefen; // the rebuilt records
};

void PrintTo(const TGrenzFall& f, std::ostream* os) { *os << f.pszName; }

// A patch of the entry byte of line 3.
std::function<void(TRecoZeilenBank&)> EintragByte(std::uint32_t nByte, std::uint8_t b)
{
    return [nByte, b](TRecoZeilenBank& t) { t.Setze(sFlash, TRecoZeilenBank::Eintrag(3) + nByte, {b}); };
}
// A patch of the data point block of line 3.
std::function<void(TRecoZeilenBank&)> Datenpunkt(std::uint32_t nOffset, std::vector<std::uint8_t> Bytes)
{
    return [nOffset, Bytes](TRecoZeilenBank& t) { t.Setze(sFlash, t.Datenpunkt(3) + nOffset, Bytes); };
}
// A patch of the descriptor word 2 of line 3 (line index 6).
std::function<void(TRecoZeilenBank&)> Zweitwort(std::uint16_t w)
{
    return [w](TRecoZeilenBank& t) {
        t.Setze(sBus, t.Descriptor(6) + 2, {static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8)});
    };
}

void Schalten(TRecoZeilenBank& b) { b.Zeile<TKavFktSchalten>(3, 5); }
void SchaltenMitAlarm(TRecoZeilenBank& b) { b.Alarm(*b.Satz(b.Zeile<TKavFktSchalten>(3, 5))); }
void SchaltenMitWiederholtemAlarm(TRecoZeilenBank& b)
{
    b.Alarm(*b.Satz(b.Zeile<TKavFktSchalten>(3, 5)), [](Satz d) { d.Param13 = 1; });
}
// A switching line with an alarm whose four state texts differ from the value line's presets.
void SchaltenMitAlarmUndTexten(TRecoZeilenBank& b)
{
    b.Alarm(*b.Satz(b.Zeile<TKavFktSchalten>(3, 5, {}, [&b](Satz d) {
        d.String4 = "Zu";
        d.String3 = "Offen";
        b.Neben(&d)->String4 = "Shut";
        b.Neben(&d)->String3 = "Open";
    })));
}
void Helligkeit(TRecoZeilenBank& b) { b.Zeile<TKavFktHelligkeitswert>(3, 6); }
void Text(TRecoZeilenBank& b) { b.Zeile<TKavFktAscii>(3, 8, [](TKavFktAscii& f) { f.SetMitRueckmeldung(0); }); }
void Szene(TRecoZeilenBank& b) { b.Zeile<TKavFktLichtszene>(3, 10); }

TDatenStruktur& Funktion(TRecoZeilenBank& t)
{
    return *t.pDb->GetByHandle(t.IstErster(6335)->Param5);
}
std::function<void(TRecoZeilenBank&)> Texte(const char* s1, const char* s2)
{
    return [s1, s2](TRecoZeilenBank& t) {
        EXPECT_EQ(AnsiToUtf8(t.IstNeben(&Funktion(t))->String1), s1);
        EXPECT_EQ(AnsiToUtf8(t.IstNeben(&Funktion(t))->String2), s2);
    };
}

// An EIS 10 value line whose image holds the range 5..77 and the step 2.5, with the entry's byte 1
// (the knob's selector in bit 1), and what the rebuilt value shows of them.
void Eis10(TRecoZeilenBank& b) { Wert(b, W::eisEis10Signed, W::ef0bis100Prozent); }
std::function<void(TRecoZeilenBank&)> Bereich(std::uint8_t bEintrag1)
{
    return [bEintrag1](TRecoZeilenBank& t) {
        EintragByte(1, bEintrag1)(t), Datenpunkt(1, DWort(5))(t), Datenpunkt(5, DWort(77))(t);
        Datenpunkt(18, DWort(FloatBits(2.5f)))(t);
    };
}
std::function<void(TRecoZeilenBank&)> BereichPruefen(int nKnopf, const char* sMin, const char* sMax, double dSchritt)
{
    return [=](TRecoZeilenBank& t) {
        EXPECT_EQ(Funktion(t).Param4, nKnopf);
        Texte(sMin, sMax)(t);
        int nLow = 0, nHigh = 0;
        DoubleSetzen(dSchritt, nLow, nHigh);
        EXPECT_EQ((std::vector<int>{Funktion(t).Param17, Funktion(t).Param18}), (std::vector<int>{nLow, nHigh}));
    };
}

const TGrenzFall aGrenzFaelle[] = {
    {"TextPosition21", Schalten, EintragByte(3, 20), true, {}, [](TRecoZeilenBank& t) { EXPECT_EQ(t.IstErster(6335)->Param6, 21); }},
    {"TextPosition22", Schalten, EintragByte(3, 22), true, {"X-Position des Textes (1..22) = 1"},
     [](TRecoZeilenBank& t) { EXPECT_EQ(t.IstErster(6335)->Param6, 1); }},
    {"TextPosition0xFF", Schalten, EintragByte(3, 0xFF), true, {}, [](TRecoZeilenBank& t) { EXPECT_EQ(t.IstErster(6335)->Param6, 0); }},
    {"LineKindEmpty", Schalten, EintragByte(1, 0x00), true, {}, [](TRecoZeilenBank& t) { EXPECT_EQ(t.IstErster(6335), nullptr); }},
    {"LineKindInvalid", Schalten, EintragByte(1, 0x62), true, {"Service-Zeile = Nein"},
     [](TRecoZeilenBank& t) { EXPECT_FALSE(t.IstErster(6335)->Bool5); }},
    {"LineMode63", Schalten, EintragByte(0, 63 << 2), true, {},
     [](TRecoZeilenBank& t) { EXPECT_EQ(t.IstErster(6335)->Param4, 0); EXPECT_EQ(t.IstErster(6335)->Param5, 0); }},
    {"LineMode6", Schalten, EintragByte(0, 6 << 2), true, {"Zeilenfunktion = Keine Funktion"},
     [](TRecoZeilenBank& t) { EXPECT_EQ(t.IstErster(6335)->Param4, 0); EXPECT_EQ(t.Ist(6377).size(), 0u); }},
    // The scan looks at descriptors 0 to 158 only: the line's descriptor moved to slot 159 is not found.
    {"DescriptorInSlot159IsNotFound", Schalten,
     [](TRecoZeilenBank& t) {
         std::vector<std::uint8_t> Kopie;
         for (std::uint32_t k = 0; k < 8; ++k)
             Kopie.push_back(t.Byte(sBus, t.Descriptor(6) + k));
         t.Setze(sBus, 0x7B46 + 8 * 159, Kopie);
         t.Setze(sBus, t.Descriptor(6) + 1, {0xEE});
     },
     false, {},
     [](TRecoZeilenBank& t) {
         ASSERT_NE(t.IstErster(6335), nullptr);
         EXPECT_EQ(t.IstErster(6335)->Param5, 0);
         EXPECT_EQ(t.Ist(6377).size(), 0u);
     }},
    // An EIS 6 value with factor 1.0 and bit number 3 is bit-oriented: it takes its four texts from
    // the data point and makes no alarm, although an alarm entry exists for its data point.
    {"Eis6BitOrientedMakesNoAlarm", SchaltenMitAlarmUndTexten,
     [](TRecoZeilenBank& t) {
         t.Setze(sBus, t.Descriptor(6), {5});
         Zweitwort(3)(t);
         Datenpunkt(13, DWort(FloatBits(1.0f)))(t);
     },
     true, {},
     [](TRecoZeilenBank& t) {
         TDatenStruktur& f = Funktion(t);
         EXPECT_EQ(f.Typ, 6387);
         EXPECT_EQ(f.Param12, W::efBitorientiert);
         EXPECT_EQ(f.Param16, 3);
         EXPECT_EQ((std::vector<std::string>{AnsiToUtf8(f.String3), AnsiToUtf8(t.IstNeben(&f)->String3),
                                             AnsiToUtf8(f.String4), AnsiToUtf8(t.IstNeben(&f)->String4)}),
                   (std::vector<std::string>{"Zu", "Shut", "Offen", "Open"}));
         EXPECT_EQ(t.Ist(6388).size(), 0u);
         EXPECT_EQ(t.IstNeben(&f)->Param2, 0);
         EXPECT_EQ(t.IstNeben(&f)->Param3, 0);
     }},
    {"DataPointKind21", Schalten, [](TRecoZeilenBank& t) { t.Setze(sBus, t.Descriptor(6), {21}); }, false, {},
     [](TRecoZeilenBank& t) { EXPECT_EQ(t.Ist(6377).size(), 0u); }},
    {"Eis6Limits128And255Percent", [](TRecoZeilenBank& b) { Wert(b, W::eisEis6, W::ef0bis100Prozent); },
     [](TRecoZeilenBank& t) { Datenpunkt(1, DWort(128))(t), Datenpunkt(5, DWort(255))(t); }, true, {}, Texte("50", "100")},
    {"Eis6Limits128And255Degrees", [](TRecoZeilenBank& b) { Wert(b, W::eisEis6, W::ef0bis360Grad); },
     [](TRecoZeilenBank& t) { Datenpunkt(1, DWort(128))(t), Datenpunkt(5, DWort(255))(t); }, true, {}, Texte("181", "360")},
    {"Eis6Factor2", [](TRecoZeilenBank& b) { Wert(b, W::eisEis6, W::ef0bis100Prozent); },
     Datenpunkt(13, DWort(FloatBits(2.0f))), true, {}, [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param12, 1); }},
    {"Eis6BitNumber8", [](TRecoZeilenBank& b) { Wert(b, W::eisEis6, W::efBitorientiert, [](TDatenStruktur& d) { d.Param16 = 3; }); },
     Zweitwort(8), true, {"Auszuwertendes Bit = 0"},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param12, 4); EXPECT_EQ(Funktion(t).Param16, 0); }},
    {"Digits5And2", [](TRecoZeilenBank& b) { Wert(b, W::eisEis5, W::ef0bis100Prozent); },
     [](TRecoZeilenBank& t) { EintragByte(6, 5)(t), EintragByte(7, 2)(t); }, true, {},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param14, 2); EXPECT_EQ(Funktion(t).Param15, 2); }},
    {"Digits2And2", [](TRecoZeilenBank& b) { Wert(b, W::eisEis5, W::ef0bis100Prozent); },
     [](TRecoZeilenBank& t) { EintragByte(6, 2)(t), EintragByte(7, 2)(t); }, true, {"Vorkommastellen (1..8) = 3"},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param14, 3); EXPECT_EQ(Funktion(t).Param15, 2); }},
    {"Decimals3", [](TRecoZeilenBank& b) { Wert(b, W::eisEis5, W::ef0bis100Prozent); }, EintragByte(7, 3), true,
     {"Vorkommastellen (1..8) = 3", "Nachkommastellen (0..2) = 1"},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param14, 3); EXPECT_EQ(Funktion(t).Param15, 1); }},
    {"RepeatWord1200", SchaltenMitWiederholtemAlarm,
     [](TRecoZeilenBank& t) { t.Setze(sFlash, t.AlarmEintrag(3) + 19, {0xB0, 0x04}); }, true,
     {"Zeit bis zur Wiedervorlage = 10 min"}, [](TRecoZeilenBank& t) {
         EXPECT_EQ(t.IstErster(6388)->Param13, 1);
         EXPECT_EQ(t.IstErster(6388)->Param14, 31);
     }},
    // The repeat time of an alarm that does not repeat is not read: the preset (10 min) stands.
    {"RepeatWord1200WithoutRepeat", SchaltenMitAlarm,
     [](TRecoZeilenBank& t) { t.Setze(sFlash, t.AlarmEintrag(3) + 19, {0xB0, 0x04}); }, true, {},
     [](TRecoZeilenBank& t) {
         EXPECT_EQ(t.IstErster(6388)->Param13, 0);
         EXPECT_EQ(t.IstErster(6388)->Param14, 31);
     }},
    {"RepeatWord600WithoutRepeat", SchaltenMitAlarm,
     [](TRecoZeilenBank& t) { t.Setze(sFlash, t.AlarmEintrag(3) + 19, {0x58, 0x02}); }, true, {},
     [](TRecoZeilenBank& t) { EXPECT_EQ(t.IstErster(6388)->Param14, 31); }},
    // A menu item's heading column is listed only for a heading (modes 0 and 5, flag set).
    {"HeadingColumn22", Menue(5, true, 4), EintragByte(4, 22), true, {"X-Position der Überschrift (1..22) = 3"},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param7, 3); }},
    {"HeadingColumn22WithoutHeading", Menue(5, false, 4), EintragByte(4, 22), true, {},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param7, 3); }},
    {"HeadingColumn22OfTheAlarmPageJump", Menue(4, true, 5), EintragByte(4, 22), true, {},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param7, 3); }},
    // Without the heading flag its column is not read; modes 7 and 8 read neither: the presets stand.
    {"NoHeadingKeepsTheColumnPreset", Menue(5, false, 9), [](TRecoZeilenBank&) {}, true, {},
     [](TRecoZeilenBank& t) { EXPECT_FALSE(Funktion(t).Bool4); EXPECT_EQ(Funktion(t).Param7, 3); }},
    {"BackJumpKeepsTheHeadingPresets", Menue(6, false, 9), [](TRecoZeilenBank&) {}, true, {},
     [](TRecoZeilenBank& t) { EXPECT_TRUE(Funktion(t).Bool4); EXPECT_EQ(Funktion(t).Param7, 3); }},
    {"DateTimeHasNoValueColumn",
     [](TRecoZeilenBank& b) {
         b.Zeile<TKavFktDatumUhrzeit>(
             3, 3, [](TKavFktDatumUhrzeit& f) { f.SetArtZeilenFunktion(T_DB_EnumKavFktDatumUhrzeit::eazfDatumUhrzeit); });
     },
     [](TRecoZeilenBank&) {}, true, {}, [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param7, 0); }},
    // A bit-oriented value keeps the presets of what it does not use: 3 digits, 2 decimals, range "0".
    {"Eis6BitKeepsThePresets",
     [](TRecoZeilenBank& b) { Wert(b, W::eisEis6, W::efBitorientiert, [](TDatenStruktur& d) { d.Param16 = 3; }); },
     EintragByte(7, 3), true, {},
     [](TRecoZeilenBank& t) {
         EXPECT_EQ(Funktion(t).Param14, 3);
         EXPECT_EQ(Funktion(t).Param15, 2);
         EXPECT_EQ(t.IstNeben(&Funktion(t))->String1, "0");
         EXPECT_EQ(t.IstNeben(&Funktion(t))->String2, "0");
     }},
    // A bit-oriented value has no knob action: a selector 0 in the image leaves 0.
    {"Eis6BitHasNoKnobAction",
     [](TRecoZeilenBank& b) { Wert(b, W::eisEis6, W::efBitorientiert, [](TDatenStruktur& d) { d.Param16 = 3; }); },
     EintragByte(1, 0x20), true, {}, [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param4, 0); }},
    // Digits are read for EIS 5 and EIS 9 only: an EIS 10 value keeps 3 and 2, without an error line.
    {"Eis10DigitsAreNotRead", [](TRecoZeilenBank& b) { Wert(b, W::eisEis10Signed, W::ef0bis100Prozent); },
     EintragByte(7, 3), true, {},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param14, 3); EXPECT_EQ(Funktion(t).Param15, 2); }},
    {"Eis9DigitsAreRead", [](TRecoZeilenBank& b) { Wert(b, W::eisEis9, W::ef0bis100Prozent); },
     [](TRecoZeilenBank& t) { EintragByte(6, 7)(t), EintragByte(7, 1)(t); }, true, {},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param14, 5); EXPECT_EQ(Funktion(t).Param15, 1); }},
    // Without the knob's own action (selector 1) a value's range and step are not read: the presets
    // "0", "0" and 1.0 stand. With it (selector 0) they are.
    {"ValueWithoutEditingKeepsThePresetRange", Eis10, Bereich(0x22), true, {}, BereichPruefen(0, "0", "0", 1.0)},
    {"ValueWithEditingReadsTheRange", Eis10, Bereich(0x20), true, {}, BereichPruefen(1, "5", "77", 2.5)},
    {"AlarmPriorityCode12", SchaltenMitAlarm, [](TRecoZeilenBank& t) { t.Setze(sFlash, t.AlarmEintrag(3), {12}); },
     true, {"Priorität (1..12); 1=niedrigste = 1"},
     [](TRecoZeilenBank& t) { EXPECT_EQ(t.IstErster(6388)->Param10, 1); }},
    {"AlarmSlotNotHeld", SchaltenMitAlarm,
     [](TRecoZeilenBank& t) { t.Setze(sFlash, t.AlarmEintrag(3) + 21, {0x70}); }, true, {},
     [](TRecoZeilenBank& t) { EXPECT_EQ(t.Ist(6388).size(), 0u); EXPECT_EQ(Funktion(t).Param10, 0); }},
    {"BrightnessLimits0And255", Helligkeit, [](TRecoZeilenBank& t) { Datenpunkt(1, DWort(0))(t), Datenpunkt(5, DWort(255))(t); },
     true, {}, [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).String3, "0"); EXPECT_EQ(Funktion(t).String4, "100"); }},
    {"BrightnessLimits200And100", Helligkeit,
     [](TRecoZeilenBank& t) { Datenpunkt(1, DWort(200))(t), Datenpunkt(5, DWort(100))(t); }, true,
     {"Minimalwert = 0", "Maximalwert = 100"},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).String3, "0"); EXPECT_EQ(Funktion(t).String4, "100"); }},
    {"BrightnessStep0", Helligkeit, Datenpunkt(18, DWort(FloatBits(0.0f))), true, {"Schrittweite = 1"},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).String5, "1"); }},
    {"BrightnessStep60", Helligkeit, Datenpunkt(18, DWort(FloatBits(60.0f))), true, {"Schrittweite = 1"},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).String5, "1"); }},
    // The step in the general format: the float widened, 15 significant digits.
    {"BrightnessStepATenth", Helligkeit, Datenpunkt(18, DWort(FloatBits(0.1f))), true, {},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).String5, FloatToStr(static_cast<double>(0.1f))); }},
    // Without the knob's own action (selector 1) the limits and the step are not read: no error line.
    {"BrightnessWithoutEditingKeepsThePresets", Helligkeit,
     [](TRecoZeilenBank& t) {
         EintragByte(1, 0x22)(t), Datenpunkt(1, DWort(200))(t), Datenpunkt(5, DWort(100))(t);
         Datenpunkt(18, DWort(FloatBits(60.0f)))(t);
     },
     true, {},
     [](TRecoZeilenBank& t) {
         EXPECT_EQ(Funktion(t).Param4, 0);
         EXPECT_EQ((std::vector<AnsiString>{Funktion(t).String3, Funktion(t).String4, Funktion(t).String5}),
                   (std::vector<AnsiString>{"0", "100", "1"}));
     }},
    {"TextLength0", Text, EintragByte(6, 0), true, {"Länge des ASCII-Textes (1..14) = 14"},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param9, 14); }},
    {"TextLength23", Text, EintragByte(6, 23), true, {"Länge des ASCII-Textes (1..14) = 14"},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param9, 14); }},
    {"TextLength22", Text, EintragByte(6, 22), true, {}, [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param9, 22); }},
    {"SceneWord63", Szene, Zweitwort(63), true, {}, [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param9, 64); }},
    {"SceneWord64", Szene, Zweitwort(64), true, {"Lichtszenennummer (1..64) = 1"},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param9, 1); }},
    {"SceneWord0xFFFF", Szene, Zweitwort(0xFFFF), true, {"Lichtszenennummer (1..64) = 1"},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param9, 1); }},
    // The selection byte belongs to the selection menu (selector 0) only.
    {"SceneSelection7", Szene, Datenpunkt(4, {7}), true, {"Auswahlfunktionen = Abrufen"},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param10, 0); }},
    {"SceneSelectionWithoutTheMenuIsNotRead", Szene,
     [](TRecoZeilenBank& t) { EintragByte(1, 0x22)(t), Datenpunkt(4, {1})(t); }, true, {},
     [](TRecoZeilenBank& t) { EXPECT_EQ(Funktion(t).Param4, 0); EXPECT_EQ(Funktion(t).Param10, 0); }},
    {"AccessControlCodeNumber",
     [](TRecoZeilenBank& b) { b.Zeile<TKavFktZugangskontrolle>(3, 13, {}, [](TDatenStruktur& d) { d.Param9 = 0; }); },
     [](TRecoZeilenBank&) {}, true, {},
     [](TRecoZeilenBank& t) {
         EXPECT_EQ(Funktion(t).Param9, 0);
         EXPECT_EQ(Funktion(t).String4, "");
         ASSERT_EQ(t.Ist(900).size(), 1u);
         EXPECT_EQ(t.Ist(900)[0]->Param8, 4);
     }},
};

class RecoZeileGrenze : public TRecoZeilenBank, public ::testing::WithParamInterface<TGrenzFall>
{
};

} // namespace

TEST_P(RecoZeileGrenze, StoredValueTakesItsMappingOrDefault)
{
    const TGrenzFall& f = GetParam();
    f.fnBauen(*this);
    ASSERT_TRUE(Kompiliere());
    f.fnPatchen(*this);
    Schreibe();
    EXPECT_EQ(Rekonstruiere(3), f.bErgebnis);
    std::vector<std::string> Erwartet;
    for (const std::string& s : f.Fehler)
        Erwartet.push_back("Display-Ebene 1: Zeile 3: " + s);
    EXPECT_EQ(Fehlerzeilen(), Erwartet);
    f.fnPruefen(*this);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecoZeileGrenze, ::testing::ValuesIn(aGrenzFaelle),
                         [](const auto& i) { return std::string(i.param.pszName); });

// --- The line's name, the level-2 lines and the page seam --------------------------------------------

namespace {

struct TSprachFall
{
    const char* pszName;
    int nAntwort; // the host's answer to code 66 (0: the setting is off)
    const char* pszName1;
};

void PrintTo(const TSprachFall& f, std::ostream* os) { *os << f.pszName; }

class RecoZeileName : public TRecoZeilenBank, public ::testing::WithParamInterface<TSprachFall>
{
};

} // namespace

TEST_P(RecoZeileName, HostAnswerChoosesTheLineName)
{
    Zeile<TKavFktSchalten>(3, 5, {}, {}, {}, "Außen", "Outside");
    ASSERT_TRUE(Kompiliere());
    ASSERT_TRUE(Rekonstruiere(3, GetParam().nAntwort));
    TDatenStruktur* z = IstErster(6335);
    EXPECT_EQ(AnsiToUtf8(z->Name), GetParam().pszName1);
    // The side records and the objects are named after the line as the model names them.
    EXPECT_EQ(AnsiToUtf8(IstNeben(z)->Name), std::string("Next from ") + GetParam().pszName1 + " " + std::to_string(z->Handle));
    ASSERT_EQ(Ist(806).size(), 1u);
    EXPECT_EQ(AnsiToUtf8(Ist(806)[0]->Name), GetParam().pszName1);
    EXPECT_EQ(AnsiToUtf8(z->String4), "Außen");
    EXPECT_EQ(AnsiToUtf8(IstNeben(z)->String4), "Outside");
}

INSTANTIATE_TEST_SUITE_P(Answers, RecoZeileName,
                         ::testing::Values(TSprachFall{"SettingOff", 0, "Zeile 3"}, TSprachFall{"Language1", 1, "Außen"},
                                           TSprachFall{"Language2", 2, "Outside"}),
                         [](const auto& i) { return std::string(i.param.pszName); });

class RecoZeileSeite : public TRecoZeilenBank
{
};

// A level-1 menu item that jumps into the level below opens its page below the line.
TEST_F(RecoZeileSeite, LevelOneMenuItemOpensThePage)
{
    Zeile<TKavFktMenuepunkt>(3, 12, {}, [](TDatenStruktur& d) { d.Param4 = 3; });
    ASSERT_TRUE(Kompiliere());
    ASSERT_TRUE(Rekonstruiere(3));
    EXPECT_EQ(IstErster(6335)->Param4, 12);
    ASSERT_NE(IstErster(6383), nullptr);
    EXPECT_EQ(IstErster(6383)->Param4, 3);
    ASSERT_EQ(Ist(6384).size(), 1u);
    EXPECT_EQ(AnsiToUtf8(Ist(6384)[0]->Name), "Display-Ebene 2-3");
    EXPECT_EQ(Fehlerzeilen(), std::vector<std::string>());
}

// A jump into the level below rebuilds its page at once, then reads its heading: the page's error
// line comes before the heading column's.
TEST_F(RecoZeileSeite, MenuItemRebuildsItsPageBeforeItReadsTheHeading)
{
    Zeile<TKavFktMenuepunkt>(3, 12, {}, [](TDatenStruktur& d) {
        d.Param4 = 3;
        d.Bool4 = true;
    });
    ASSERT_TRUE(Kompiliere());
    Setze(sFlash, 0x10CA9 + 96 * 2 + 8 * 2, {0x00, 0x20, 0, 0, 0, 0, 0, 0});
    Setze(sFlash, Eintrag(3) + 4, {22});
    Schreibe();
    ASSERT_TRUE(Rekonstruiere(3));
    EXPECT_EQ(Ist(6384).size(), 1u);
    EXPECT_EQ(Fehlerzeilen(), (std::vector<std::string>{"Display-Ebene 1: Zeile 3: Zeilenfunktion = Keine Funktion",
                                                        "Display-Ebene 1: Zeile 3: X-Position der Überschrift (1..22) = 3"}));
}

// Line mode 0 on a level-2 line is no function: image data cannot nest pages (page 3 whose line 3
// would open page 3 again).
TEST_F(RecoZeileSeite, LevelTwoLineWithModeZeroIsNoFunction)
{
    NeueZeile(3);
    ASSERT_TRUE(Kompiliere());
    // Page 3, line 3: a normal line with line mode 0, its texts.
    const std::uint32_t dwEintrag = 0x10CA9 + 96 * 2 + 8 * 2;
    Setze(sFlash, dwEintrag, {0x00, 0x20, 0, 4, 0, 0, 0, 0});
    Setze(sFlash, 0x12960 + 264 * 2 + 22 * 2, {'U', 'n', 't', 'e', 'n', 0});
    Setze(sFlash, 0x14360 + 264 * 2 + 22 * 2, {'B', 'e', 'l', 'o', 'w', 0});
    Schreibe();
    ASSERT_TRUE(Rekonstruiere(3, 1, NobexKav::T_DB_EnumZeile::edeDisplayEbene2, 3));
    TDatenStruktur* z = IstErster(6335);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Name, "Unten");
    EXPECT_EQ(z->Param4, 0);
    EXPECT_EQ(z->Param5, 0);
    EXPECT_EQ(z->Param6, 5);
    EXPECT_EQ(z->Param12, 1);
    EXPECT_EQ(Ist(6383).size(), 0u);
    // The folder, the line and its side record.
    EXPECT_EQ(Ist().size(), 3u);
    EXPECT_EQ(Fehlerzeilen(), std::vector<std::string>{"Display-Ebene 1: Zeile 3: Zeilenfunktion = Keine Funktion"});
}

// A text address the flash does not hold fails the function; its record keeps the presets.
TEST_F(RecoZeileSeite, ForcedOperationWithUnreadableTextsFails)
{
    Zeile<TKavFktZwangsfuehrung>(3, 11);
    ASSERT_TRUE(Kompiliere());
    Setze(sFlash, TRecoZeilenBank::Datenpunkt(3) + 1, {0xFF, 0xFF, 0x1F, 0x05});
    Schreibe();
    Dialogs->Expect(IDOK, "Error");
    EXPECT_FALSE(Rekonstruiere(3));
    TDatenStruktur* p = IstErster(6379);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->String4, "Zw. AUS");
    EXPECT_EQ(p->String5, "Force OFF");
    EXPECT_EQ(IstErster(6335)->Param5, 0);
}

// Each side record of the forced operation is named after the record it continues.
TEST_F(RecoZeileSeite, ForcedOperationSideRecordsAreNamedAlongTheChain)
{
    Zeile<TKavFktZwangsfuehrung>(3, 11);
    ASSERT_TRUE(Kompiliere());
    ASSERT_TRUE(Rekonstruiere(3));
    TDatenStruktur* p = IstErster(6379);
    ASSERT_NE(p, nullptr);
    TDatenStruktur* s1 = IstNeben(p, 1);
    TDatenStruktur* s2 = IstNeben(p, 2);
    ASSERT_TRUE(s1 && s2);
    EXPECT_EQ(AnsiToUtf8(s1->Name), "Next from Zwangsführung " + std::to_string(p->Handle));
    EXPECT_EQ(AnsiToUtf8(s2->Name), "Next from Zwangsführung " + std::to_string(s1->Handle));
    EXPECT_EQ(s2->Parent, p->Handle);
}

TEST_F(RecoZeileSeite, UnknownLevelIsReportedAndGivesZero)
{
    using NobexKavReco::TRecoKavZeile;
    EXPECT_EQ(TRecoKavZeile::GetStartAddressParameterDisplayZeile(4, 0, 0), 0x10C49u + 24);
    EXPECT_EQ(TRecoKavZeile::GetStartAddressParameterDisplayZeile(4, 2, 1), 0x10CA9u + 96 + 24);
    EXPECT_EQ(TRecoKavZeile::GetZeilenIndex(4, 0, 0), 7);
    EXPECT_EQ(TRecoKavZeile::GetZeilenIndex(4, 2, 1), 12 + 4 + 15);
    Dialogs->Expect(IDOK, "Fehler", "Unbekannte Display-Ebene!");
    EXPECT_EQ(TRecoKavZeile::GetStartAddressParameterDisplayZeile(4, 0, 2), 0u);
    Dialogs->Expect(IDOK, "Fehler", "Unbekannte Display-Ebene!");
    std::uint32_t dw1 = 7, dw2 = 8;
    TRecoKavZeile::GetStartAddressTexteDisplay(4, 0, 2, dw1, dw2);
    EXPECT_EQ(dw1, 7u);
    EXPECT_EQ(dw2, 8u);
}

namespace {

struct TTextFall
{
    const char* pszName;
    std::uint32_t dwWert;
    W::TEnumEISTyp eTyp;
    W::TEnumEis6AnzeigeFormat eFormat;
    bool bOk;
    const char* pszText; // with the decimal point as separator
};

void PrintTo(const TTextFall& f, std::ostream* os) { *os << f.pszName; }

class RecoZeileText : public ::testing::TestWithParam<TTextFall>
{
};

} // namespace

TEST_P(RecoZeileText, StoredNumberBecomesTheModelsText)
{
    const TTextFall& f = GetParam();
    const char cAlt = DecimalSeparator;
    for (char c : {'.', ','})
    {
        DecimalSeparator = c;
        AnsiString s = "unchanged";
        EXPECT_EQ(NobexKavReco::TRecoKavZeile::ConvertDWordToString(f.dwWert, f.eTyp, s, f.eFormat), f.bOk);
        std::string sErwartet = f.bOk ? f.pszText : "unchanged";
        std::replace(sErwartet.begin(), sErwartet.end(), '.', c);
        EXPECT_EQ(AnsiToUtf8(s), sErwartet) << "separator " << c;
    }
    DecimalSeparator = cAlt;
}

INSTANTIATE_TEST_SUITE_P(
    Types, RecoZeileText,
    ::testing::Values(TTextFall{"Eis5Zero", 0, W::eisEis5, W::ef0bis100Prozent, true, "0"},
                      // EIS 5: fixed point, two decimals of the 8 significant digits, rounded half
                      // away from zero.
                      TTextFall{"Eis5Tenth", FloatBits(0.1f), W::eisEis5, W::ef0bis100Prozent, true, "0.10"},
                      TTextFall{"Eis5Negative", FloatBits(-12.5f), W::eisEis5, W::ef0bis100Prozent, true, "-12.50"},
                      TTextFall{"Eis5Whole", FloatBits(20.0f), W::eisEis5, W::ef0bis100Prozent, true, "20.00"},
                      TTextFall{"Eis5HalfUp", FloatBits(0.125f), W::eisEis5, W::ef0bis100Prozent, true, "0.13"},
                      TTextFall{"Eis5CarryIntoTheUnits", FloatBits(-9.999f), W::eisEis5, W::ef0bis100Prozent, true,
                                "-10.00"},
                      TTextFall{"Eis5EightDigitsFirst", FloatBits(1234567.875f), W::eisEis5, W::ef0bis100Prozent, true,
                                "1234567.90"},
                      TTextFall{"Eis5TinyIsZero", FloatBits(-0.004f), W::eisEis5, W::ef0bis100Prozent, true, "0.00"},
                      TTextFall{"Eis5Large", FloatBits(1e10f), W::eisEis5, W::ef0bis100Prozent, true,
                                "10000000000.00"},
                      // EIS 9: the float widened, in the general format (15 significant digits).
                      TTextFall{"Eis9Large", FloatBits(670760.96f), W::eisEis9, W::ef0bis100Prozent, true, "670760.9375"},
                      TTextFall{"Eis9Tenth", FloatBits(0.1f), W::eisEis9, W::ef0bis100Prozent, true,
                                "0.100000001490116"},
                      TTextFall{"Eis6Raw", 200, W::eisEis6, W::ef0bis255, true, "200"},
                      TTextFall{"Eis6Percent", 128, W::eisEis6, W::ef0bis100Prozent, true, "50"},
                      TTextFall{"Eis6Degrees", 255, W::eisEis6, W::ef0bis360Grad, true, "360"},
                      TTextFall{"Eis6BitOriented", 1, W::eisEis6, W::efBitorientiert, false, ""},
                      TTextFall{"Eis10Signed", 0xFFFFFFFB, W::eisEis10Signed, W::ef0bis100Prozent, true, "-5"},
                      TTextFall{"Eis11Unsigned", 0xFFFFFFFF, W::eisEis11Unsigned, W::ef0bis100Prozent, true,
                                "4294967295"},
                      TTextFall{"Eis14Signed", 0xFFFFFF80, W::eisEis14Signed, W::ef0bis100Prozent, true, "-128"},
                      TTextFall{"NoTextType", 1, static_cast<W::TEnumEISTyp>(5), W::ef0bis100Prozent, false, ""}),
    [](const auto& i) { return std::string(i.param.pszName); });

// Twelve lines of one panel, compiled together: each line finds its own descriptor, data point and
// alarm (two alarms share the alarm tables).
TEST_F(RecoZeileSeite, TwelveLinesOfOnePanelComeBackEachWithItsFunction)
{
    NeueZeile(1);
    Zeile<TKavFktDatumUhrzeit>(2, 3, [](TKavFktDatumUhrzeit& f) {
        f.SetArtZeilenFunktion(T_DB_EnumKavFktDatumUhrzeit::eazfDatumUhrzeit);
    });
    Zeile<TKavFktWert>(3, 4, {}, [](TDatenStruktur& d) { d.Param7 = 9; });
    Alarm(*Satz(Zeile<TKavFktSchalten>(4, 5, {}, {}, {}, "Licht 4", "Light 4")),
          [](TDatenStruktur& d) { d.Param10 = 7; });
    Zeile<TKavFktHelligkeitswert>(5, 6);
    Zeile<TKavFktJalousie>(6, 7);
    Zeile<TKavFktAscii>(7, 9, [](TKavFktAscii& f) { f.SetMitRueckmeldung(1); });
    Zeile<TKavFktLichtszene>(8, 10, {}, [](TDatenStruktur& d) { d.Param9 = 30; });
    Zeile<TKavFktZwangsfuehrung>(9, 11);
    Zeile<TKavFktMenuepunkt>(10, 12, {}, [](TDatenStruktur& d) { d.Param4 = 6; });
    Zeile<TKavFktZugangskontrolle>(11, 13, {}, [](TDatenStruktur& d) { d.Param9 = 1, d.Param10 = 7; });
    Alarm(*Satz(Zeile<TKavFktSchalten>(12, 5, {}, {}, {}, "Licht 12", "Light 12")),
          [](TDatenStruktur& d) { d.Param10 = 2; });
    ASSERT_TRUE(Kompiliere());

    std::vector<TDatenStruktur*> Zeilen;
    for (TDatenStruktur& d : Host.Datensaetze())
        if (d.Typ == 6335)
            Zeilen.push_back(&d);
    ASSERT_EQ(Zeilen.size(), 12u);
    for (TDatenStruktur* pSoll : Zeilen)
    {
        const int n = pSoll->Param9;
        ASSERT_TRUE(Rekonstruiere(n)) << "line " << n;
        EXPECT_EQ(Fehlerzeilen(), std::vector<std::string>()) << "line " << n;
        TDatenStruktur* pZeile = IstErster(6335);
        ASSERT_NE(pZeile, nullptr);
        Vergleiche("line " + std::to_string(n), *pSoll, *pZeile, {"Param5"});
        if (pSoll->Param5 == 0)
            continue;
        TDatenStruktur* pFunktion = pDb->GetByHandle(pZeile->Param5);
        ASSERT_NE(pFunktion, nullptr) << "line " << n;
        // A switching function's Param11 is the handle of its alarm message.
        // A date/time line's value column is not in the image.
        Vergleiche("function of line " + std::to_string(n), *Host.FindeHandle(pSoll->Param5), *pFunktion,
                   pFunktion->Typ == 6377   ? std::vector<std::string>{"Param11"}
                   : pFunktion->Typ == 6375 ? std::vector<std::string>{"Param7"}
                                            : std::vector<std::string>{});
        if (pFunktion->Typ == 6377)
        {
            ASSERT_NE(IstErster(6388), nullptr) << "line " << n;
            EXPECT_EQ(pFunktion->Param11, IstErster(6388)->Handle);
            EXPECT_EQ(IstErster(6388)->Param10, n == 4 ? 7 : 2);
        }
    }
}

// The page of line 3 whose own line 3 has line mode 0: one page, whose line 3 is a line without
// function with its error line, and no record more.
TEST_F(RecoZeileSeite, PageWhoseLineOpensItselfEndsWithOnePage)
{
    Zeile<TKavFktMenuepunkt>(3, 12, {}, [](TDatenStruktur& d) { d.Param4 = 3; });
    ASSERT_TRUE(Kompiliere());
    Setze(sFlash, 0x10CA9 + 96 * 2 + 8 * 2, {0x00, 0x20, 0, 0, 0, 0, 0, 0});
    Schreibe();
    ASSERT_TRUE(Rekonstruiere(3));
    ASSERT_EQ(Ist(6384).size(), 1u);
    EXPECT_EQ(Ist(6384)[0]->Parent, IstErster(6335)->Handle);
    EXPECT_EQ(Ist(6383).size(), 1u);
    const auto Zeilen = Ist(6335);
    ASSERT_EQ(Zeilen.size(), 2u);
    EXPECT_EQ(Zeilen[1]->Parent, Ist(6384)[0]->Handle);
    EXPECT_EQ(Zeilen[1]->Param12, 1);
    EXPECT_EQ(Zeilen[1]->Param4, 0);
    // Folder, line and side, menu item, page, page line and side.
    EXPECT_EQ(Ist().size(), 7u);
    EXPECT_EQ(Fehlerzeilen(), std::vector<std::string>{"Display-Ebene 1: Zeile 3: Zeilenfunktion = Keine Funktion"});
}
