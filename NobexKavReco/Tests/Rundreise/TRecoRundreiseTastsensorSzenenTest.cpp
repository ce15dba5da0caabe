// Round trip of the push-button sensors and the light scenes: the panel's own keys with every key
// function, two external push-button modules with every rocker function and status setting, the lock
// modes, the scene function with switching, value (percent and raw) and blind outputs and three
// scenes - compiled, rebuilt from the images and compared field by field with what was compiled.
#include "TRecoDataManagament.h"
#include "TRecoErrors.h"
#include "TRecoObjectManagement.h"
#include "TRecoRundreiseHilfen.h"
#include "TRecoTastsensorFunktion.h"
#include "TUlvoDatenbank.h"

#include <filesystem>
#include <set>
#include <tuple>

using namespace NobexKavReco;
using namespace RecoTest;

namespace {

using TSaetze = std::map<int, TDatenStruktur>;

// The records the model writes, built up by handle.
class TSoll
{
public:
    explicit TSoll(const std::vector<TDatenStruktur>& v)
    {
        for (const TDatenStruktur& d : v)
            m[d.Handle] = d;
    }
    TDatenStruktur& Neu(int h, int nTyp, int nParent, const std::string& sName)
    {
        TDatenStruktur& d = m[h];
        d = TDatenStruktur();
        d.Handle = h;
        d.Typ = nTyp;
        d.Parent = nParent;
        d.System = 0;
        d.Name = Ansi(sName);
        return d;
    }
    TDatenStruktur& operator[](int h) { return m.at(h); }
    // A communication object with the next free number, its position id the base plus the number.
    TDatenStruktur& Objekt(int nParent, const std::string& sName, const std::string& sFunktion, int nKennung, int nTyp,
                           int nPosBasis)
    {
        TDatenStruktur& o = Neu(nNaechstesHandle++, 806, nParent, sName);
        o.String2 = Ansi(sFunktion);
        o.Param4 = nNaechstesObjekt++;
        o.Param1 = nPosBasis + o.Param4;
        o.Param8 = nTyp;
        o.Param9 = nKennung;
        return o;
    }
    std::string Text() const
    {
        std::string s;
        for (const auto& [h, d] : m)
            s += d.GetDatensatzString().str() + "\r\n";
        return s;
    }
    TSaetze m;
    int nNaechstesHandle = 8000;
    int nNaechstesObjekt = 10;
};

// The fields of a record that the image does not carry; every other field is compared.
std::vector<std::string> NichtGetragen(const TDatenStruktur& d, const TSaetze& Soll)
{
    switch (d.Typ)
    {
    case 6356:
    case 6366: return {"Param3"}; // the function record's handle, compared as the link it is
    // The alarm byte is the switching value or the alarm value, by the data format.
    case 6353: return {d.Param3 == 0 ? "Param4" : "Bool4"};
    // The chosen rocker is held only in mode 3.
    case 6354:
        if (d.Param3 != 3)
            return {"Param4"};
        return {};
    // The pairs beyond the sensor's number of keys (Param6 of the sensor record).
    case 6355: {
        std::vector<std::string> v;
        const int nTasten = Soll.at(d.Parent).Param6;
        const char* asPaar[4] = {"Param3", "Param4", "Param5", "Param6"};
        for (int k = 1; k <= 4; ++k)
            if (2 * k - 1 > nTasten)
                v.push_back(asPaar[k - 1]);
        return v;
    }
    case 806: {
        // Objects: what the parts set; the flags, RAM positions and the engineering tool's ids are
        // the object tables' business. A blind output is rebuilt as a switching one.
        std::vector<std::string> v;
        for (const auto& [k, w] : Felder(d))
            if (k != "Name" && k != "String2" && k != "Param1" && k != "Param4" && k != "Param9")
                v.push_back(k);
        if (d.Param9 >= 173 && d.Param9 <= 184)
            v.insert(v.end(), {"Param9", "String2"});
        return v;
    }
    case 2: {
        // Side records: the name holds the owner's handle (compared apart).
        std::vector<std::string> v{"Name"};
        const TDatenStruktur& Owner = Soll.at(d.Parent);
        if (Owner.Typ == 6385 && d.Param4 == 3)
            v.push_back("Param4");
        // A switching (or blind) output's value type.
        if (Owner.Typ == 6385 && (d.Param4 == 1 || d.Param4 == 3))
            v.push_back("Param5");
        if (Owner.Typ == 6386)
        {
            // The output of a scene: its place in the chain gives the output number.
            int n = 0;
            for (int h = Owner.Next; h != 0 && h != d.Handle; h = Soll.at(h).Next)
                ++n;
            // The blind position (Param5) is not in the image: the rebuilt output keeps the new
            // record's. A blind output's position comes back as a switching value; a value output
            // keeps the value of its own value type only.
            v.push_back("Param5");
            const TDatenStruktur* pFkt = &Soll.at(Owner.Parent);
            for (int i = 0, h = pFkt->Next; h != 0; h = Soll.at(h).Next, ++i)
                if (i == 2 * n)
                {
                    const TDatenStruktur& a = Soll.at(h);
                    if (a.Param4 == 3)
                        v.push_back("Bool4");
                    else if (a.Param4 == 2)
                        v.insert(v.end(), {"Bool4", a.Param5 == 1 ? "Param4" : "Param3"});
                }
        }
        return v;
    }
    default: return {};
    }
}

// Children of a record (side records apart), in an order both sides share.
std::vector<const TDatenStruktur*> Kinder(const std::vector<const TDatenStruktur*>& Alle, int hParent)
{
    std::vector<const TDatenStruktur*> v;
    // The module's memory items (registers, timers, variables) are no part of these records.
    for (const TDatenStruktur* p : Alle)
        if (p->Parent == hParent && p->Typ != 2 && (p->Typ < 900 || p->Typ > 902))
            v.push_back(p);
    std::stable_sort(v.begin(), v.end(), [](const TDatenStruktur* a, const TDatenStruktur* b) {
        return std::make_tuple(a->Typ, a->Param1, a->Param5, a->Name.str()) <
               std::make_tuple(b->Typ, b->Param1, b->Param5, b->Name.str());
    });
    return v;
}

const TDatenStruktur* Finde(const std::vector<const TDatenStruktur*>& Alle, int h)
{
    for (const TDatenStruktur* p : Alle)
        if (p->Handle == h)
            return p;
    return nullptr;
}

// The record, its side-record chain and its children, recursively; the caption names the path.
void VergleicheBaum(const std::string& sPfad, const TSaetze& Soll, const TDatenStruktur& s,
                    const std::vector<const TDatenStruktur*>& Ist, const TDatenStruktur& i)
{
    std::vector<const TDatenStruktur*> SollAlle;
    for (const auto& [h, d] : Soll)
        SollAlle.push_back(&d);
    Vergleiche(sPfad.c_str(), s, i, NichtGetragen(s, Soll));
    if (s.Typ == 806)
        return;
    if (s.Typ == 6356 || s.Typ == 6366)
    {
        const TDatenStruktur* f = Finde(Ist, i.Param3);
        ASSERT_NE(f, nullptr) << sPfad;
        EXPECT_EQ(f->Parent, i.Handle) << sPfad;
        EXPECT_EQ(f->Typ, Soll.at(s.Param3).Typ) << sPfad;
    }
    // The side records behind it.
    const TDatenStruktur* ps = &s;
    const TDatenStruktur* pi = &i;
    for (int n = 1; ps->Next != 0 && s.Typ != 806; ++n)
    {
        ps = &Soll.at(ps->Next);
        pi = pi->Next ? Finde(Ist, pi->Next) : nullptr;
        ASSERT_NE(pi, nullptr) << sPfad << " side " << n;
        Vergleiche((sPfad + " side " + std::to_string(n)).c_str(), *ps, *pi, NichtGetragen(*ps, Soll));
        EXPECT_EQ(pi->Name, "Next from " + i.Name + " " + AnsiString(i.Handle)) << sPfad << " side " << n;
        EXPECT_EQ(pi->Parent, i.Handle) << sPfad << " side " << n;
    }
    EXPECT_EQ(pi->Next, 0) << sPfad;

    const auto ks = Kinder(SollAlle, s.Handle), ki = Kinder(Ist, i.Handle);
    ASSERT_EQ(ki.size(), ks.size()) << sPfad << " children";
    for (std::size_t n = 0; n < ks.size(); ++n)
        VergleicheBaum(sPfad + "/" + AnsiToUtf8(ks[n]->Name) + "(" + std::to_string(ks[n]->Typ) + ")", Soll, *ks[n],
                       Ist, *ki[n]);
}

// Every record below h, and h itself, by their parents.
std::set<int> Unterbaum(const std::vector<const TDatenStruktur*>& Alle, int h)
{
    std::set<int> s{h};
    for (bool bNeu = true; bNeu;)
    {
        bNeu = false;
        for (const TDatenStruktur* p : Alle)
            if (s.count(p->Parent) && s.insert(p->Handle).second)
                bNeu = true;
    }
    return s;
}

// The rebuilt records of a subtree, with new handles (nErstes on; the root keeps hWurzel) and the
// root below hParent, for a second compile.
void Einsetzen(TSaetze& m, const std::vector<const TDatenStruktur*>& Ist, int hIst, int hWurzel, int hParent,
               int& nErstes)
{
    std::map<int, int> Neu;
    for (int h : Unterbaum(Ist, hIst))
        Neu[h] = h == hIst ? hWurzel : nErstes++;
    auto N = [&Neu](int h) { return h == 0 ? 0 : Neu.at(h); };
    for (const TDatenStruktur* p : Ist)
        if (Neu.count(p->Handle))
        {
            TDatenStruktur d = *p;
            d.Handle = N(d.Handle);
            d.Parent = p->Handle == hIst ? hParent : N(d.Parent);
            d.Next = N(d.Next);
            if (d.Typ == 6356 || d.Typ == 6366)
                d.Param3 = N(d.Param3);
            m[d.Handle] = d;
        }
}

// The bytes of an area of a rebuilt image.
std::vector<std::uint8_t> Bytes(TRecoDataManagament* p, std::uint32_t dwAdresse, std::uint32_t nLaenge)
{
    TMemoryStream s;
    if (!p || !p->GetMemoryBlock(dwAdresse, nLaenge, &s))
        return {};
    const auto* b = static_cast<const std::uint8_t*>(s.Memory());
    return std::vector<std::uint8_t>(b, b + s.Size());
}

struct RecLockFall
{
    const char* sName;
    int nPanelSperre;
};
void PrintTo(const RecLockFall& f, std::ostream* os) { *os << f.sName; }

class RecoRundreiseTasterSzenen : public RecoRundreise, public ::testing::WithParamInterface<RecLockFall>
{
protected:
    // Timers 0..7 and 8 and the variables a module's keys need (0x100 + slot for blinds and value
    // senders, 0x108 the old key state).
    static void Speicher(TSoll& s, int nErsteVariable, int nErsterTimer, int nTimer, std::initializer_list<int> Variablen)
    {
        int i = 0;
        for (int v : Variablen)
            s[nErsteVariable + i++].Param4 = v;
        for (int t = 0; t < nTimer; ++t)
            s[nErsterTimer + t].Param4 = t < 8 ? t : 8;
    }

    void PanelTasten(TSoll& s, int nSperre)
    {
        TDatenStruktur& f = s[62];
        f.Name = Ansi("Bedienwippen Raumbediengerät");
        f.Param1 = 2;
        f.Param4 = 255;
        f.Param5 = 1;
        f.Param6 = 8;
        f.Bool4 = true;
        f.Bool6 = false;
        f.Parent = 1;
        TDatenStruktur& l = s[63];
        l.Name = "Sperren";
        l.Param1 = 1;
        l.Parent = 62;
        l.Param3 = nSperre;
        l.Param4 = 1;
        if (nSperre == 0)
        {
            l.Bool3 = false;
            l.Bool4 = true;
            l.Bool6 = true;
            s.Objekt(63, "Tastsensor", "Sperren, EIS 1", 25, 1, -7900);
        }
        else
            l.Bool3 = true;
        TDatenStruktur& b = s[64];
        b.Name = Ansi("Betätigung");
        b.Param1 = 2;
        b.Parent = 62;
        b.Param3 = b.Param4 = b.Param5 = b.Param6 = 1;
        Speicher(s, 80, 84, 9, {0x103, 0x105, 1, 0x108});

        struct TTaste
        {
            int nTyp;
            const char* sName;
            int nFunktion;
            std::vector<std::pair<int TDatenStruktur::*, int>> Werte;
            bool bBool3;
        };
        using D = TDatenStruktur;
        const TTaste aTasten[] = {
            {6358, "Keine Funktion", 0, {{&D::Param3, 3}}, false},
            {6360, "Dimmen", 2,
             {{&D::Param3, 1}, {&D::Param4, 0}, {&D::Param5, 1}, {&D::Param6, 2}, {&D::Param7, 3}, {&D::Param8, 6},
              {&D::Param9, 1}, {&D::Param10, 9}, {&D::Param11, 4}},
             false},
            {6359, "Schalten/Tasten", 1, {{&D::Param3, 1}, {&D::Param4, 3}, {&D::Param5, 1}}, false},
            {6361, "Jalousie", 3,
             {{&D::Param3, 1}, {&D::Param4, 0}, {&D::Param5, 1}, {&D::Param6, 4}, {&D::Param7, 20}, {&D::Param8, 0},
              {&D::Param9, 50}},
             false},
            {6362, "Lichtszenennebenstelle", 4, {{&D::Param4, 0}, {&D::Param5, 12}}, true},
            {6363, "Wertgeber", 5, {{&D::Param5, 1}, {&D::Param8, 77}, {&D::Param3, 1}, {&D::Param6, 2}, {&D::Param7, 5}},
             false},
            {6365, "Betriebsmodus-Umschaltung", 7, {{&D::Param3, 5}, {&D::Param5, 2}}, false},
        };
        for (int n = 1; n <= 7; ++n)
        {
            const TTaste& t = aTasten[n - 1];
            const int h = 1000 + 10 * n;
            const std::string sTaste = "Taste " + std::to_string(n);
            TDatenStruktur& k = s.Neu(h, 6356, 64, sTaste);
            k.Param1 = k.Param5 = n;
            k.Param3 = h + 1;
            k.Param4 = t.nFunktion;
            TDatenStruktur& fk = s.Neu(h + 1, t.nTyp, h, t.sName);
            for (const auto& [p, w] : t.Werte)
                fk.*p = w;
            fk.Bool3 = t.bBool3;
            switch (t.nTyp)
            {
            case 6358: s.Objekt(h, sTaste, "Status", 32, 1, -100); break;
            case 6359: s.Objekt(h, sTaste, "Schalten, EIS 1", 3, 1, -1100); break;
            case 6360:
                s.Objekt(h, sTaste, "Schalten, EIS 1", 31, 1, -1000);
                s.Objekt(h, sTaste, "Dimmen", 8, 4, -900);
                break;
            case 6361:
                s.Objekt(h, sTaste, "Kurzzeitbetrieb", 11, 1, -800);
                s.Objekt(h, sTaste, "Langzeitbetrieb", 12, 1, -700);
                break;
            case 6362: s.Objekt(h, sTaste, "Lichtszenennebenstelle", 20, 8, -500); break;
            case 6363: s.Objekt(h, sTaste, "Dimmwertgeber", 9, 8, -600); break;
            case 6365: s.Objekt(h, sTaste, "Betriebsmodusumsch.", 78, 8, -100); break;
            }
        }
    }

    // An external module with four rockers of the given functions and status settings.
    void Modul(TSoll& s, int hModul, int hSperre, bool bWertAlarm, int nSperre,
               const std::array<int, 4>& aFunktion, const std::array<int, 4>& aStatus)
    {
        TDatenStruktur& f = s[hModul];
        f.Name = "Modul Bedienwippen";
        f.Param3 = bWertAlarm ? 1 : 0;
        f.Param4 = bWertAlarm ? 200 : 255;
        f.Param5 = bWertAlarm ? 0 : 2;
        f.Param6 = 8;
        f.Bool3 = true;
        f.Bool4 = !bWertAlarm;
        f.Bool5 = bWertAlarm;
        f.Bool6 = bWertAlarm;
        if (bWertAlarm)
            s.Objekt(hModul, "Alarmmeldung", "Wert, EIS 6", 30, 8, -1000);
        else
            s.Objekt(hModul, "Alarmmeldung", "Schalten, EIS 1", 30, 1, -1000);
        TDatenStruktur& l = s.Neu(hSperre, 6354, hModul, "Sperren");
        l.Param1 = 1;
        l.Param3 = nSperre;
        l.Param4 = nSperre == 3 ? 2 : 1;
        l.Bool3 = true;
        s.Objekt(hSperre, "Tastsensor", "Sperren, EIS 1", 25, 1, -7900);
        TDatenStruktur& b = s[hModul + 100];
        b.Name = Ansi("Betätigung");
        b.Param1 = 2;
        b.Param3 = b.Param4 = b.Param5 = b.Param6 = 2;
        const int nSpeicher = 10000 + 20 * hModul;
        // The blind rocker's two slots each take a variable.
        const int nJalousie = static_cast<int>(std::find(aFunktion.begin(), aFunktion.end(), 6370) - aFunktion.begin());
        Speicher(s, nSpeicher, nSpeicher + 4, 10, {0x100 + 2 * nJalousie, 0x101 + 2 * nJalousie, 1, 0x108});

        using D = TDatenStruktur;
        for (int w = 1; w <= 4; ++w)
        {
            const int h = 10 * hModul + 10 * w;
            const std::string sWippe = "Wippe " + std::to_string(w);
            TDatenStruktur& r = s.Neu(h, 6366, hModul + 100, sWippe);
            r.Param1 = 2 * w - 1;
            r.Param5 = w;
            r.Param3 = h + 1;
            r.Param4 = aFunktion[w - 1] - 6367;
            switch (aFunktion[w - 1])
            {
            case 6367: s.Neu(h + 1, 6367, h, "Keine Funktion"); break;
            case 6368: {
                TDatenStruktur& fk = s.Neu(h + 1, 6368, h, "Schalten");
                fk.Param3 = w == 1 ? 5 : (w == 2 ? 3 : 0);
                fk.Bool3 = w != 4;
                s.Objekt(h, sWippe, "Schalten, EIS 1", 3, 1, -1100);
                break;
            }
            case 6369: {
                TDatenStruktur& fk = s.Neu(h + 1, 6369, h, "Dimmen");
                const std::vector<std::pair<int D::*, int>> Werte =
                    bWertAlarm ? std::vector<std::pair<int D::*, int>>{{&D::Param3, 1}, {&D::Param4, 0}, {&D::Param5, 1},
                                                                      {&D::Param6, 2}, {&D::Param7, 4}, {&D::Param8, 1},
                                                                      {&D::Param9, 20}, {&D::Param10, 3}}
                               : std::vector<std::pair<int D::*, int>>{{&D::Param3, 0}, {&D::Param4, 1}, {&D::Param5, 2},
                                                                      {&D::Param6, 0}, {&D::Param7, 1}, {&D::Param8, 0},
                                                                      {&D::Param9, 4}, {&D::Param10, 0}};
                for (const auto& [p, v] : Werte)
                    fk.*p = v;
                fk.Bool3 = bWertAlarm;
                s.Objekt(h, sWippe, "Schalten, EIS 1", 31, 1, -1000);
                s.Objekt(h, sWippe, "Dimmen", 8, 4, -900);
                break;
            }
            case 6370: {
                TDatenStruktur& fk = s.Neu(h + 1, 6370, h, "Jalousie");
                fk.Param3 = bWertAlarm ? 0 : 1;
                fk.Param4 = bWertAlarm ? 1 : 4;
                fk.Param5 = bWertAlarm ? 30 : 7;
                fk.Param6 = bWertAlarm ? 1 : 0;
                fk.Param7 = bWertAlarm ? 0 : 4;
                fk.Param8 = bWertAlarm ? 100 : 9;
                fk.Bool3 = bWertAlarm;
                s.Objekt(h, sWippe, "Kurzzeitbetrieb", 11, 1, -800);
                s.Objekt(h, sWippe, "Langzeitbetrieb", 12, 1, -700);
                break;
            }
            }
            TDatenStruktur& st = s.Neu(h + 2, 6373, h, "Status Wippe");
            st.Param3 = aStatus[w - 1];
            if (st.Param3 != 6 && st.Param3 != 7)
                s.Objekt(h + 2, sWippe, "Status", 32, 1, -100);
        }
    }

    void Szenen(TSoll& s)
    {
        TDatenStruktur& f = s[400];
        f.Name = "Lichtszenen-Funktion";
        f.Param1 = 4;
        f.Param3 = 25;
        f.Bool4 = true;
        auto Gepolstert = [](std::string t) {
            t.resize(21, ' ');
            return t + "%";
        };
        const int aTyp[12] = {1, 2, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1};
        for (int n = 1; n <= 12; ++n)
        {
            TDatenStruktur& a = s[399 + 2 * n];
            TDatenStruktur& b = s[400 + 2 * n];
            a.Name = b.Name = "Next from Lichtszenen-Funktion 400";
            a.Param4 = aTyp[n - 1];
            a.Param5 = n == 3 ? 2 : 1;
            a.String2 = n == 2 ? AnsiString(Gepolstert("Dimmer")) : (n == 3 ? "Rohwert" : "Ausgang " + AnsiString(n));
            a.String3 = n == 2 ? AnsiString(Gepolstert("Dim")) : (n == 3 ? "Raw" : "Port " + AnsiString(n));
            b.String2 = n == 1 ? "Zu" : (n == 4 ? "Auf" : "Aus");
            b.String3 = n == 1 ? "Closed" : (n == 4 ? "Up" : "Off");
            b.String4 = n == 1 ? "Offen" : (n == 4 ? "Ab" : "Ein");
            b.String5 = n == 1 ? "Open" : (n == 4 ? "Down" : "On");
            const std::string sAusgang = "Lichtszenen-Ausgang " + std::to_string(n);
            switch (aTyp[n - 1])
            {
            case 1: s.Objekt(400, sAusgang, "Schalten, EIS 1", 146 + n, 1, -2000); break;
            case 2: s.Objekt(400, sAusgang, "Wertgeber, EIS 6", 159 + n, 8, -2000); break;
            case 3: s.Objekt(400, sAusgang, "Jalousie, EIS 1", 172 + n, 1, -2000); break;
            }
        }
        s.Objekt(400, "Lichtszenennebenstellen-Eingang", "Wert, EIS 6", 20, 8, -1000);

        // Scenes 1, 2 and 5: values of every kind, sent or not.
        struct TSzene
        {
            int k;
            int nPolaritaet;
            bool bAbruf;
            const char* sText1;
            const char* sText2;
            int nProzent;
            int nRoh;
        };
        const TSzene aSzenen[] = {{1, 1, true, "Abend", "Evening", 20, 200},
                                  {2, 0, true, "Kino", "Cinema", 100, 7},
                                  {5, 1, false, "Putzen", "Cleaning", 37, 0}};
        int h = 1300;
        for (const TSzene& z : aSzenen)
        {
            const std::string sName = "Lichtszene " + std::to_string(z.k);
            TDatenStruktur& sz = s.Neu(h, 6386, 400, sName);
            sz.Param1 = z.k;
            sz.Param4 = z.nPolaritaet;
            sz.Bool4 = z.bAbruf;
            sz.String4 = z.sText1;
            sz.String5 = z.sText2;
            sz.Next = h + 1;
            if (z.bAbruf)
                s.Objekt(h, sName, "Lichtszenenabruf, EIS 1", 16, 1, -1000);
            for (int m = 1; m <= 12; ++m)
            {
                TDatenStruktur& a = s.Neu(h + m, 2, h, "Next from " + sName + " " + std::to_string(h));
                a.Next = m < 12 ? h + m + 1 : 0;
                a.Bool3 = (m + z.k) % 3 != 0;
                a.Bool4 = (m + z.k) % 2 == 0;
                a.Param5 = 1;
                if (m == 2)
                    a.Param3 = z.nProzent;
                if (m == 3)
                    a.Param4 = z.nRoh;
                if (m == 4)
                {
                    // The blind's position; the switching value is the model's own.
                    a.Param5 = z.k == 1 ? 0 : 1;
                    a.Bool4 = true;
                }
            }
            h += 20;
        }
    }
};

TEST_P(RecoRundreiseTasterSzenen, KeysRockersAndScenesComeBackFieldByField)
{
    SollTreiber({0x43, 0x800F});
    // Level 0 as the model has it (at least its first line), so that the display adds no lines.
    TSoll s(Saetze(Panel() + ExternTaster(500, 1) + ExternTaster(520, 2) +
                   KavCompilerTest::TCompilerFixture::Satz(950, 6334, 70, 951, {1, 0, 0, 1, 2, 0, 1, 0, 1, 1, 1, 3, 1}) +
                   KavCompilerTest::TCompilerFixture::Satz(951, 2, 950)));
    s[1].Name = Ansi("Raumbediengerät");
    PanelTasten(s, GetParam().nPanelSperre);
    Modul(s, 500, 510, true, 1, {6367, 6368, 6369, 6370}, {0, 1, 2, 3});
    Modul(s, 520, 530, false, 3, {6368, 6369, 6370, 6368}, {4, 5, 6, 7});
    Szenen(s);

    ASSERT_TRUE(Kompilieren(s.Text())) << CompilerLog();
    // The panel and display records of the fixture hold values out of range (their parts' lines);
    // the push-button sensor and the scenes add none.
    Dialogs->Expect(IDOK, "Rekonstruktion");
    std::string sAusgabe;
    std::unique_ptr<TRecoKav> pReko;
    ASSERT_NO_FATAL_FAILURE(Rekonstruieren(sAusgabe, &pReko));
    TRecoKav& r = *pReko;
    ASSERT_FALSE(Dialogs->Shown().empty());
    std::istringstream Zeilen(AnsiToUtf8(Dialogs->Shown().back().sText));
    for (std::string z; std::getline(Zeilen, z);)
    {
        if (z.find(": ") != std::string::npos)
        {
            EXPECT_TRUE(z.starts_with("Raumbediengerät: ") || z.starts_with("Display: ")) << z;
        }
    }
    const std::vector<TDatenStruktur> IstSaetze = Saetze(sAusgabe);
    std::vector<const TDatenStruktur*> Ist;
    for (const TDatenStruktur& d : IstSaetze)
        Ist.push_back(&d);

    const TDatenStruktur* pTaster = Erster(IstSaetze, 6352);
    ASSERT_NE(pTaster, nullptr);
    VergleicheBaum("6352", s.m, s[62], Ist, *pTaster);
    const TDatenStruktur* pSzenen = Erster(IstSaetze, 6385);
    ASSERT_NE(pSzenen, nullptr);
    VergleicheBaum("6385", s.m, s[400], Ist, *pSzenen);

    // The external modules, as the module walk starts them: the module table's rows of type 0x800F,
    // the 18 bytes at the row's address and the eight slots after them.
    TRecoDataManagament* pUser = r.Bereich(TRecoKav::bUserSoftware);
    std::uint32_t dwTabelle = 0;
    std::uint16_t wAnzahl = 0;
    ASSERT_TRUE(r.Bereich(TRecoKav::bKonfig)->GetDWord(0x20, dwTabelle));
    ASSERT_TRUE(pUser->GetWordFromAddr(dwTabelle, wAnzahl));
    NobexRecoBase::TUlvoDatenbank Db;
    NobexRecoBase::TRecoErrors Fehler;
    std::uint32_t dwObjekte = 0;
    ASSERT_TRUE(r.Bereich(TRecoKav::bKonfig)->GetDWord(8, dwObjekte));
    NobexRecoBase::TRecoObjectManagement Objekte(r.Bereich(TRecoKav::bObjekte), r.Bereich(TRecoKav::bGruppenAdressen),
                                                 r.Bereich(TRecoKav::bVerbindungen), &Db, &Fehler, dwObjekte, 2, 8, 6,
                                                 7, true, 0, 2, 4, 4, 0, true, 2, 4, 2);
    Objekte.SetObjectNrOffset(1000);
    int nModul = 0;
    std::vector<std::uint32_t> ModulAdressen;
    for (unsigned i = 0; i < wAnzahl; ++i)
    {
        std::uint16_t wEintrag = 0, wTyp = 0;
        ASSERT_TRUE(pUser->GetWordFromAddr(dwTabelle + 2 + 2 * i, wEintrag));
        ASSERT_TRUE(pUser->GetWordFromAddr(2u * wEintrag, wTyp));
        if (wTyp != 0x800F)
            continue;
        ++nModul;
        ModulAdressen.push_back(2u * wEintrag);
        TMemoryStream sA, sT;
        ASSERT_TRUE(pUser->GetMemoryBlock(2u * wEintrag, 18, &sA));
        ASSERT_TRUE(pUser->GetMemoryBlock(2u * wEintrag + 18, 112, &sT));
        TRecoDataManagament A(&sA, 2u * wEintrag, 2u * wEintrag + 17, 0, true);
        TRecoDataManagament T(&sT, 2u * wEintrag + 18, 2u * wEintrag + 129, 0, true);
        TRecoTastsensorFunktion t(pUser, &A, &Db, "Modul Bedienwippen", &Fehler, &Objekte, &T, true, nModul, 0, true);
        ASSERT_TRUE(t.RecoParameter()) << nModul;
    }
    ASSERT_EQ(nModul, 2);
    std::vector<const TDatenStruktur*> IstModule;
    for (int h = 1; h < 2000; ++h)
        if (const TDatenStruktur* p = Db.GetByHandle(h))
            IstModule.push_back(p);
    const auto Module = Kinder(IstModule, 0);
    ASSERT_EQ(Module.size(), 2u);
    VergleicheBaum("6353 (1)", s.m, s[500], IstModule, *Module[0]);
    VergleicheBaum("6353 (2)", s.m, s[520], IstModule, *Module[1]);
    Fehler.ShowErrors();

    // The rebuilt records compile again into the same key and scene blocks, byte for byte.
    TSaetze Zweite = s.m;
    std::vector<const TDatenStruktur*> SollAlle;
    for (const auto& [h, d] : s.m)
        SollAlle.push_back(&d);
    for (int hWurzel : {62, 400, 500, 520})
        for (int h : Unterbaum(SollAlle, hWurzel))
            if (Zweite.at(h).Typ < 900 || Zweite.at(h).Typ > 902)
                Zweite.erase(h);
    int nErstes = 30000;
    Einsetzen(Zweite, Ist, pTaster->Handle, 62, 1, nErstes);
    Einsetzen(Zweite, Ist, pSzenen->Handle, 400, 1, nErstes);
    Einsetzen(Zweite, IstModule, Module[0]->Handle, 500, 0, nErstes);
    Einsetzen(Zweite, IstModule, Module[1]->Handle, 520, 0, nErstes);
    std::string sZweite;
    for (const auto& [h, d] : Zweite)
        sZweite += d.GetDatensatzString().str() + "\r\n";
    ASSERT_TRUE(Kompilieren(sZweite)) << CompilerLog();
    Dialogs->Expect(IDOK, "Rekonstruktion");
    std::string sAusgabe2;
    std::unique_ptr<TRecoKav> pReko2;
    ASSERT_NO_FATAL_FAILURE(Rekonstruieren(sAusgabe2, &pReko2, "Panel2.x19"));
    TRecoKav& r2 = *pReko2;
    const std::uint32_t dwPanel = 0x7B06;
    struct TBlock
    {
        const char* sName;
        TRecoKav::TEnumBereich e;
        std::uint32_t dwAdresse, nLaenge;
    };
    std::vector<TBlock> Bloecke = {{"UserParameterRBGTastenAllg", TRecoKav::bUserSoftware, dwPanel + 0x5C4, 12},
                                   {"UserParameterRBGTastenFkt", TRecoKav::bUserSoftware, dwPanel + 0x5D0, 112},
                                   {"UserParameterRBGLichtszenen", TRecoKav::bUserSoftware, dwPanel + 0x540, 50},
                                   {"UserParameterRBGeSzenen", TRecoKav::bFlash, 0x125F1, 1},
                                   {"scene outputs' data points", TRecoKav::bFlash, 0x122B1, 12 * 26},
                                   {"UserParameterRBGeSzenenEEPROM", TRecoKav::bEeprom, 0x100, 408}};
    for (std::uint32_t dw : ModulAdressen)
        Bloecke.push_back({"UserParameterTSAllgemein and key slots", TRecoKav::bUserSoftware, dw, 130});
    for (const TBlock& b : Bloecke)
    {
        const auto v1 = Bytes(r.Bereich(b.e), b.dwAdresse, b.nLaenge), v2 = Bytes(r2.Bereich(b.e), b.dwAdresse, b.nLaenge);
        EXPECT_EQ(v1.size(), b.nLaenge) << b.sName;
        EXPECT_EQ(v2, v1) << b.sName;
    }
}

INSTANTIATE_TEST_SUITE_P(Faelle, RecoRundreiseTasterSzenen,
                         ::testing::Values(RecLockFall{"PanelSingleRockersLocked", 0},
                                           RecLockFall{"PanelNotLocked", 2}),
                         [](const auto& i) { return std::string(i.param.sName); });

// The new panel as the module host places it (its push-button and scene subtrees, handles written
// h1, h2, ... and the engineering tool's ids e1, e2, ...): compiled with the fixture's panel and
// rebuilt, every field of its records comes back.
TEST_F(RecoRundreise, NewPanelsKeysAndScenesComeBackFieldByField)
{
    SollTreiber({0x43});
    std::ifstream Datei(std::filesystem::path(KAV_TEST_DATA_DIR) / "../../../KavConfig/Tests/data/NeuesGeraetModule61_4.txt",
                        std::ios::binary);
    ASSERT_TRUE(Datei.good());
    // hN becomes 5000 + N; the panel h2 is the fixture's panel 1; eN becomes N.
    auto Feld = [](const std::string& f) {
        if (f == "h2")
            return std::string("1");
        if (f.size() > 1 && (f[0] == 'h' || f[0] == 'e') && std::all_of(f.begin() + 1, f.end(), ::isdigit))
            return std::to_string((f[0] == 'h' ? 5000 : 0) + std::stoi(f.substr(1)));
        return f;
    };
    std::string sModul;
    for (std::string z; std::getline(Datei, z);)
    {
        if (!z.empty() && z.back() == '\r')
            z.pop_back();
        std::istringstream in(z);
        std::string f, sZeile;
        while (std::getline(in, f, ','))
            sZeile += (sZeile.empty() ? "" : ",") + Feld(f);
        sModul += sZeile + "\r\n";
    }
    TSoll s(Saetze(Panel()));
    for (int h : {62, 63, 64})
        s.m.erase(h);
    for (int h = 400; h <= 424; ++h)
        s.m.erase(h);
    // h1 to h46: the push-button sensor and the scene function with their records.
    for (const TDatenStruktur& d : Saetze(sModul))
        if (d.Handle < 5047)
            s.m[d.Handle] = d;
    // A key names its function record by handle: the one below it.
    for (auto& [h, d] : s.m)
        if (d.Typ == 6356)
            for (const auto& [hk, k] : s.m)
                if (k.Parent == h && k.Typ >= 6358 && k.Typ <= 6365)
                    d.Param3 = hk;
    ASSERT_TRUE(Kompilieren(s.Text())) << CompilerLog();
    Dialogs->Expect(IDOK, "Rekonstruktion");
    std::string sAusgabe;
    ASSERT_NO_FATAL_FAILURE(Rekonstruieren(sAusgabe));
    const std::vector<TDatenStruktur> IstSaetze = Saetze(sAusgabe);
    std::vector<const TDatenStruktur*> Ist;
    for (const TDatenStruktur& d : IstSaetze)
        Ist.push_back(&d);
    int hTaster = 0, hSzenen = 0;
    for (const auto& [h, d] : s.m)
    {
        hTaster = d.Typ == 6352 ? h : hTaster;
        hSzenen = d.Typ == 6385 ? h : hSzenen;
    }
    ASSERT_NE(Erster(IstSaetze, 6352), nullptr);
    ASSERT_NE(Erster(IstSaetze, 6385), nullptr);
    VergleicheBaum("6352", s.m, s[hTaster], Ist, *Erster(IstSaetze, 6352));
    VergleicheBaum("6385", s.m, s[hSzenen], Ist, *Erster(IstSaetze, 6385));
}

} // namespace
