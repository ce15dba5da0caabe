#include "TParameterRBGeSzenen.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TDbRBGeDatenpunkt.h"
#include "TFunktionen.h"
#include "TModulTabelle.h"
#include "TParameterRBGeDatenpunkt.h"
#include "RBGeEnumFehler.h"
#include "TRBGeTexte.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

namespace {

constexpr const char* sWoSzene = "TParameterRBGeSzenen::ErstellenSzene()";
constexpr const char* sWo = "TParameterRBGeSzenen::Erstellen()";
constexpr const char* sWoLesen = "TParameterRBGeSzenen::Einlesen()";

std::uint32_t Bits(float f)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &f, 4);
    return u;
}

// The record and its side records, in chain order.
std::vector<TDatenStruktur> Kette(TCompilerQuelle& Src, const TDatenStruktur& Ds)
{
    std::vector<TDatenStruktur> L{Ds};
    std::set<int> Gesehen{Ds.Handle};
    while (L.back().Next != 0 && !Gesehen.contains(L.back().Next))
    {
        TDatenStruktur Neben;
        if (!Src.Find<int>("Handle", L.back().Next, Neben))
            CompilerFehler(sWoLesen, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)");
        Gesehen.insert(Neben.Handle);
        L.push_back(Neben);
    }
    return L;
}

} // namespace

TParameterRBGeSzenen::TParameterRBGeSzenen(TCompiler* pCompiler, TAsmBlock* pBlockArg, TAsmBlock* pBlockEEPROMArg,
                                           TAsmBlock*, int nHandleArg)
    : Compiler(pCompiler), Block(pBlockArg), BlockEEPROM(pBlockEEPROMArg), nModulHandle(nHandleArg)
{
}

TParameterRBGeSzenen::~TParameterRBGeSzenen() = default;

std::uint32_t TParameterRBGeSzenen::Prozentwert(std::uint8_t p)
{
    // 5742089524897382 / 2^51 is the double nearest 2.55; the product is taken exactly (double
    // arithmetic would give 51 for 20 %).
    return static_cast<std::uint32_t>((static_cast<unsigned __int128>(p) * 5742089524897382ULL) >> 51);
}

void TParameterRBGeSzenen::Einlesen()
{
    const TDbKavModul* pModul = nullptr;
    for (const TDbKavModul& Zeile : Compiler->ModulTabelle->ModulListe)
        if (Zeile.nHandle == nModulHandle)
            pModul = &Zeile;
    auto ImModul = [&](int h) {
        return pModul != nullptr && std::binary_search(pModul->ChildList.begin(), pModul->ChildList.end(), h);
    };
    TCompilerQuelle& Src = *Compiler->Src;

    auto* pFkt = Src.Filter<int>("Typ", ncKavSzenenFunktion);
    const TDatenStruktur* pFunktion = nullptr;
    if (pFkt != nullptr)
        for (const TDatenStruktur* p = pFkt->GetFirst(); p != nullptr && pFunktion == nullptr; p = pFkt->GetNext())
            if (ImModul(p->Handle))
                pFunktion = p;
    if (pFunktion == nullptr)
        CompilerFehler(sWoLesen, "Suchfehler: Src->Filter<int>(Typ, ncKavSzenenFunktion)");
    const std::vector<TDatenStruktur> F = Kette(Src, *pFunktion);
    nVerzoegerung = F[0].Param3;
    for (std::size_t n = 0; n < nAusgaenge; ++n)
    {
        tagAusgang& a = Ausgaenge[n];
        a = tagAusgang{};
        if (2 * n + 2 < F.size())
        {
            const TDatenStruktur& s1 = F[2 * n + 1];
            const TDatenStruktur& s2 = F[2 * n + 2];
            a.eDatentyp = static_cast<std::uint8_t>(s1.Param4);
            a.eWerteTyp = static_cast<std::uint8_t>(s1.Param5);
            a.sTextSpr1 = s1.String2;
            a.sTextSpr2 = s1.String3;
            a.sZustand = {s2.String2, s2.String3, s2.String4, s2.String5};
        }
    }

    Szenen.clear();
    auto* pSz = Src.Filter<int>("Typ", ncKavSzene);
    if (pSz == nullptr)
        CompilerFehler(sWoLesen, "Suchfehler: Src->Filter<int>(Typ, ncKavSzene)");
    for (const TDatenStruktur* p = pSz->GetFirst(); p != nullptr; p = pSz->GetNext())
    {
        if (!ImModul(p->Handle))
            continue;
        const std::vector<TDatenStruktur> K = Kette(Src, *p);
        tagSzene s;
        s.nHandle = p->Handle;
        s.nNummer = p->Param1;
        s.sTextSpr1 = p->String4;
        s.sTextSpr2 = p->String5;
        for (std::size_t j = 1; j < K.size() && j <= nAusgaenge; ++j)
            s.Ausgaenge[j - 1] = {static_cast<std::uint8_t>(K[j].Param3), static_cast<std::uint8_t>(K[j].Param4),
                                  static_cast<std::uint8_t>(K[j].Param5), K[j].Bool3, K[j].Bool4};
        Szenen.push_back(s);
    }
    std::stable_sort(Szenen.begin(), Szenen.end(), [](const tagSzene& a, const tagSzene& b) { return a.nNummer < b.nNummer; });
    // A number outside 1 to 8 has no slot, a number used twice would shift every later slot.
    for (std::size_t i = 0; i < Szenen.size(); ++i)
    {
        if (Szenen[i].nNummer < 1 || Szenen[i].nNummer > 8)
            CompilerFehler(sWoLesen, "Ungültige Lichtszenennummer: "_ansi + AnsiString(Szenen[i].nNummer));
        if (i > 0 && Szenen[i].nNummer == Szenen[i - 1].nNummer)
            CompilerFehler(sWoLesen, "Lichtszenennummer mehrfach vergeben: "_ansi + AnsiString(Szenen[i].nNummer));
    }
    bGelesen = true;
}

void TParameterRBGeSzenen::Erstellen()
{
    Block->AddData(static_cast<std::uint8_t>(nVerzoegerung & 0xFF));
    int nNaechste = 0;
    for (const tagSzene& s : Szenen)
    {
        const int nLuecke = s.nNummer - 1 - nNaechste;
        if (nLuecke > 0)
        {
            const std::vector<std::uint8_t> aLeer(static_cast<std::size_t>(nLuecke * nSlotGroesse), 0xFF);
            BlockEEPROM->AddData(aLeer.data(), static_cast<std::uint32_t>(aLeer.size()));
            nNaechste += nLuecke;
        }
        ErstellenSzene(s);
        ++nNaechste;
    }
    TRBGeTexte& Store = *Compiler->RBGeTexte;
    for (int n = 0; n < nAusgaenge; ++n)
    {
        const tagAusgang& a = Ausgaenge[static_cast<std::size_t>(n)];
        std::uint8_t eTyp = 0;
        std::uint8_t nMax = 0;
        std::int32_t nAdresse = 0;
        std::uint32_t fFaktor = Bits(1.0f);
        if (a.eDatentyp == 1 || a.eDatentyp == 3)
        {
            nMax = 1;
            int nSumme = 0;
            for (const AnsiString& t : a.sZustand)
                nSumme += t.Length() + 1;
            if (Store.EnumTextAdresse + nSumme > 0x16100 + 32000)
                CompilerFehler(sWo, "Zu viele Aufzählungstexte für Raumbediengerät"_ansi);
            nAdresse = Store.EnumTextAdresse;
            for (const AnsiString& t : a.sZustand)
                Store.EinlesenEnumText(t);
            Store.EnumTextAdresse += nSumme;
        }
        else if (a.eDatentyp == 2)
        {
            eTyp = 1;
            if (a.eWerteTyp == 1)
                fFaktor = 0x3EC8C8C9;
            else if (a.eWerteTyp != 2)
                EnumNichtUnterstuetzt(sWo, "TEnumWerteTyp", static_cast<std::int8_t>(a.eWerteTyp));
        }
        else
            EnumNichtUnterstuetzt(sWo, "TEnumDatentypAusgang", static_cast<std::int8_t>(a.eDatentyp));
        for (TDbRBGeDatenpunkt& d : Compiler->ParameterRBGeDatenpunkt->Datenpunkte)
            if (d.nIndex == 149 + n)
                d.SetDatenpunkt(149 + n, eTyp, nMax, nAdresse, 0, 255, 0, fFaktor, Bits(1.0f), Bits(1.0f), 1, 0);
        Store.EinlesenZeilenText(a.sTextSpr1, a.sTextSpr2, 171 + n);
    }
}

void TParameterRBGeSzenen::ErstellenSzene(const tagSzene& Szene)
{
    Compiler->RBGeTexte->EinlesenZeilenText(Szene.sTextSpr1, Szene.sTextSpr2, 160 + Szene.nNummer);
    std::uint8_t b0 = 0;
    TFunktionen::SetBitfeld(b0, 1, 0, bGelesen ? 1 : 0);
    BlockEEPROM->AddData(b0);
    for (std::size_t n = 0; n < nAusgaenge; ++n)
    {
        const tagAusgang& a = Ausgaenge[n];
        const tagSzenenAusgang& s = Szene.Ausgaenge[n];
        std::uint32_t dwWert = 0;
        switch (a.eDatentyp)
        {
        case 1:
            if (s.bSchaltwert > 1)
                EnumNichtUnterstuetzt(sWoSzene, "TEnumBool", static_cast<std::int8_t>(s.bSchaltwert));
            dwWert = s.bSchaltwert;
            break;
        case 2:
            if (a.eWerteTyp == 1)
                dwWert = Prozentwert(s.bProzent);
            else if (a.eWerteTyp == 2)
                dwWert = s.bRohwert;
            else
                EnumNichtUnterstuetzt(sWoSzene, "TEnumWerteTyp", static_cast<std::int8_t>(a.eWerteTyp));
            break;
        case 3:
            if (s.eJalousie > 1)
                EnumNichtUnterstuetzt(sWoSzene, "TEnumJalousiePosition", static_cast<std::int8_t>(s.eJalousie));
            dwWert = s.eJalousie;
            break;
        default:
            EnumNichtUnterstuetzt(sWoSzene, "TEnumDatentypAusgang", static_cast<std::int8_t>(a.eDatentyp));
        }
        BlockEEPROM->AddData(dwWert);
    }
    std::uint16_t wMaske = 0;
    for (int n = 0; n < nAusgaenge; ++n)
    {
        const std::uint8_t b = Szene.Ausgaenge[static_cast<std::size_t>(n)].bSenden;
        if (b > 1)
            EnumNichtUnterstuetzt(sWoSzene, "TEnumBool", static_cast<std::int8_t>(b));
        TFunktionen::SetBitfeld(wMaske, 1, n, b);
    }
    BlockEEPROM->AddData(wMaske);
}

} // namespace KavCompiler
