// Faults of the tables found in the original: a Next loop in any row reader, and a table longer than
// its block, which the original wrote into the next table. Each row fails on the literal behaviour
// (a reader that walks for ever, a table the linker lets through).
#include "TTabellenFixture.h"

#include "EAssemblerLinker.h"
#include "TZielsystem.h"
#include "TDbGruppenAdressTabelle.h"
#include "TDbModulTabelle.h"
#include "TDbModulTreiberTabelle.h"
#include "TDbObjektTabelle.h"
#include "TDbRegisterTabelle.h"
#include "TDbTimerTabelle.h"
#include "TDbVariablenTabelle.h"
#include "TDbVerbindungsTabelle.h"
#include "TGruppenAdressTabelle.h"
#include "TModulTabelle.h"
#include "TModulTreiberTabelle.h"
#include "TObjektTabelle.h"
#include "TRegisterTabelle.h"
#include "TTimerTabelle.h"
#include "TVariablenTabelle.h"
#include "TVerbindungsTabelle.h"

#include <functional>

using namespace KavCompiler;

namespace KavCompilerTest {

// ---- Next loops ------------------------------------------------------------------------------------

struct TSchleifenFall
{
    const char* sName;
    // Type of the chain's first row only; the two rows behind it are given type 2 whichever reader
    // runs.
    int nTyp;
    // Caption without its "-Error" ending, which ErwarteBefund appends.
    const char* sCaption;
    std::function<void(TCompiler*)> Lesen;
};

// GoogleTest finds this overload through the argument's namespace; without it a failing case would
// be printed as the raw bytes of the struct.
void PrintTo(const TSchleifenFall& Fall, std::ostream* os)
{
    *os << Fall.sName;
}

class TNextSchleife : public TTabellenFixture, public ::testing::WithParamInterface<TSchleifenFall>
{
};

// The chain enters its loop at the second row, so a reader that only compares with its starting
// handle would never stop. Walking 10, 11, 12, 11, the first handle met again is 11, and the
// finding must name that one, not 10 or 12.
TEST_P(TNextSchleife, StopsAtTheFirstRecordMetTwiceNamingItsHandle)
{
    // 10 -> 11 -> 12 -> 11 -> ...
    auto pCompiler = Compiler({TSatz(10, GetParam().nTyp, 1).Next(11), TSatz(11, 2).Next(12), TSatz(12, 2).Next(11)});
    // ErwarteBefund checks both the error box and the E_ErrorStr behind it, so a reader that stops
    // silently at the loop fails as well.
    ErwarteBefund(GetParam().sCaption, "Schleife in der Next-Kette: der Datensatz mit dem Handle 11 kommt zweimal vor",
                  [&] { GetParam().Lesen(pCompiler.get()); });
}

// The group-address and connection tables expect the same caption, because both report the loop
// under TDbKavGruppenAdresse. The last argument turns sName into the test's suffix, so names must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Leser, TNextSchleife,
    ::testing::Values(
        TSchleifenFall{"Objekte", ncEtsObjekt, "TDbKavObjekt::Einlesen()",
                       [](TCompiler* p) { TDbObjektTabelle().Einlesen(p); }},
        TSchleifenFall{"Register", ncRegister, "TDbKavRegister::Einlesen()",
                       [](TCompiler* p) { TDbRegisterTabelle().Einlesen(p); }},
        TSchleifenFall{"Gruppenadressen", ncEtsObjekt, "TDbKavGruppenAdresse::Einlesen()",
                       [](TCompiler* p) { TDbGruppenAdressTabelle().Einlesen(p); }},
        TSchleifenFall{"Verbindungen", ncEtsObjekt, "TDbKavGruppenAdresse::Einlesen()",
                       [](TCompiler* p) { TDbVerbindungsTabelle().Einlesen(p); }},
        TSchleifenFall{"Timer", ncMemoryTimer, "TDbKavTimer::Einlesen()",
                       [](TCompiler* p) { TDbTimerTabelle().Einlesen(p); }},
        TSchleifenFall{"Variablen", ncVariable, "TDbKavVariable::Einlesen()",
                       [](TCompiler* p) { TDbVariablenTabelle().Einlesen(p); }},
        TSchleifenFall{"Module", ncKavRaumbediengeraet, "TDbKavModul::Einlesen()",
                       [](TCompiler* p) { TDbModulTabelle().Einlesen(p); }},
        TSchleifenFall{"Modultreiber", ncKavRaumbediengeraet, "TDbKavModulTreiber::Einlesen()",
                       [](TCompiler* p) { TDbModulTreiberTabelle().Einlesen(p); }}),
    [](const ::testing::TestParamInfo<TSchleifenFall>& Info) { return std::string(Info.param.sName); });

// ---- capacity ----------------------------------------------------------------------------------

struct TKapazitaetsFall
{
    // Used as test suffix, block name and class name, and searched for in the linker's detail
    // text.
    const char* sName;
    // For the object table this is the highest object number, not a record count: its single
    // record carries n as its number.
    int nPasst; // the most that fit into the block
    // Builds the input text for n, either as n records or as one record that makes the table n
    // long.
    std::function<std::string(int)> Saetze;
    // Has to read and build the table completely, since the test links the block straight
    // afterwards.
    std::function<void(TCompiler*, TAsmBlock*)> Erstellen;
    std::uint32_t dwStart;
    // Size in bytes; the class end is inclusive, hence dwStart + dwGroesse - 1.
    std::uint32_t dwGroesse;
    bool bHighByteFirst;
};

void PrintTo(const TKapazitaetsFall& Fall, std::ostream* os)
{
    *os << Fall.sName;
}

class TKapazitaet : public TTabellenFixture, public ::testing::WithParamInterface<TKapazitaetsFall>
{
};

// n records of one type, each with one setter applied to its index.
std::string Viele(int n, int nTyp, const std::function<void(TSatz&, int)>& Setzen = {})
{
    std::string s;
    for (int i = 0; i < n; ++i)
    {
        // Handles run from 1000 upwards, so no two records share one.
        TSatz Satz(1000 + i, nTyp, 1);
        // The default argument is an empty std::function, and calling that would throw
        // std::bad_function_call.
        if (Setzen)
            Setzen(Satz, i);
        s += Satz.Zeile();
    }
    return s;
}

// Reads the rows, then builds from them. The table object dies on return, so the bytes in pBlock
// are the result that lasts.
template <class TTabelle>
void Bauen(TCompiler* pCompiler, TAsmBlock* pBlock)
{
    TTabelle Tabelle(pCompiler, pBlock);
    Tabelle.Einlesen();
    Tabelle.Erstellen();
}

// Tests both sides of the limit: nPasst must link, one more must not. Building itself has to
// succeed in both passes, because the overflow is to be reported by Linken and an exception from
// Erstellen would fail the test.
TEST_P(TKapazitaet, ATableLongerThanItsBlockIsRefusedByTheLinker)
{
    const TKapazitaetsFall& Fall = GetParam();
    for (int n : {Fall.nPasst, Fall.nPasst + 1})
    {
        auto pCompiler = NeuerCompiler(Fall.Saetze(n));
        // A new assembler for each pass keeps the fitting block out of the link of the overlong
        // one.
        TAssembler AsmTabelle("AsmUserUPC");
        TAsmBlock* pBlock = AsmTabelle.NewBlock(
            Fall.sName,
            AsmTabelle.NewKlasse(Fall.sName, 1, Fall.dwStart, Fall.dwStart + Fall.dwGroesse - 1, TAsmKlasse::akDaten),
            Fall.bHighByteFirst);
        Fall.Erstellen(pCompiler.get(), pBlock);
        if (n == Fall.nPasst)
            EXPECT_NO_THROW(AsmTabelle.Linken()) << n;
        else
        {
            // Caught by hand instead of with EXPECT_THROW, because the text and detail of the
            // exception are checked too. An exception of another type leaves the test body and is
            // reported as a failure.
            try
            {
                AsmTabelle.Linken();
                // Reached only when Linken returned without throwing.
                ADD_FAILURE() << n << " entries linked into " << Fall.dwGroesse << " bytes";
            }
            catch (const EAssemblerLinker& e)
            {
                EXPECT_EQ(e.Text, "Block länger als seine Klasse"_ansi);
                // Pos yields 0 when the name is absent, so this demands that the detail names the
                // overlong block.
                EXPECT_NE(e.Detail.Pos(AnsiString(Fall.sName)), 0) << AnsiToUtf8(e.Detail);
            }
        }
    }
}

// The limits follow from the sizes: 80 timers of 6 bytes and a 2-byte count give 482, and 120
// variables likewise 722. The User tables lie end to end, for example 0x6034 + 962 = 0x63F6, where
// the connection table starts, so a single byte too many would land in the next table. Change a
// start or size only together with its neighbours.
INSTANTIATE_TEST_SUITE_P(
    Tabellen, TKapazitaet,
    ::testing::Values(
        TKapazitaetsFall{"UserObjectTabelle", 119,
                         [](int n) { return TSatz(10, ncEtsObjekt, 1).P(4, n).P(8, 8).Zeile(); },
                         Bauen<TObjektTabelle>, 0x6034, 962, false},
        TKapazitaetsFall{"BcuGrpAddrTabelle", 113,
                         [](int n) { return Viele(n, ncEtsObjekt, [](TSatz& s, int i) { s.P(4, i).P(15, 0x100 + i); }); },
                         [](TCompiler* p, TAsmBlock* b) { TGruppenAdressTabelle t(p, b); t.Einlesen(); t.Erstellen(); },
                         0x116, 229, true},
        TKapazitaetsFall{"UserVerbindungsTabelle", 512,
                         [](int n) { return Viele(n, ncEtsObjekt, [](TSatz& s, int i) { s.P(4, i).P(15, 0x100 + i); }); },
                         [](TCompiler* p, TAsmBlock* b) {
                             // The references come from the group-address table, built first.
                             TAssembler AsmBcu("AsmBcu");
                             // This block gets up to 513 addresses although its class holds 229
                             // bytes. That does no harm here, as AsmBcu is never linked and so its
                             // length is never checked.
                             TAsmBlock* pBcu = AsmBcu.NewBlock(
                                 "BcuGrpAddrTabelle",
                                 AsmBcu.NewKlasse("BcuGrpAddrTabelle", 1, 0x116, 0x1FA, TAsmKlasse::akDaten), true);
                             // Placed in the compiler, where the connection table looks up its
                             // references; it must be read and built before Bauen runs.
                             p->GruppenAdressTabelle = std::make_unique<TGruppenAdressTabelle>(p, pBcu);
                             p->GruppenAdressTabelle->Einlesen();
                             p->GruppenAdressTabelle->Erstellen();
                             Bauen<TVerbindungsTabelle>(p, b);
                             // The table refers to a block of AsmBcu, which is local to this
                             // lambda, so it is removed before AsmBcu goes out of scope.
                             p->GruppenAdressTabelle.reset();
                         },
                         0x63F6, 2050, false},
        TKapazitaetsFall{"UserModulTreiberTabelle", 10, [](int n) { return Viele(n, ncKavRaumbediengeraet); },
                         Bauen<TModulTreiberTabelle>, 0x7AA8, 62, false},
        TKapazitaetsFall{"UserModulTabelle", 15, [](int n) { return Viele(n, ncKavExternTastsensorFunktion); },
                         Bauen<TModulTabelle>, 0x7AE6, 32, false},
        TKapazitaetsFall{"UserTimerTabelle", 80,
                         [](int n) { return Viele(n, ncMemoryTimer, [](TSatz& s, int) { s.P(15, 4); }); },
                         Bauen<TTimerTabelle>, 0x78C6, 482, false},
        TKapazitaetsFall{"UserVariablenTabelle", 120, [](int n) { return Viele(n, ncVariable); },
                         Bauen<TVariablenTabelle>, 0x75F4, 722, false},
        TKapazitaetsFall{"UserRegisterTabelle", 255,
                         [](int n) { return Viele(n, ncRegister, [](TSatz& s, int) { s.P(16, 1); }); },
                         Bauen<TRegisterTabelle>, 0x6BF8, 2556, false}),
    [](const ::testing::TestParamInfo<TKapazitaetsFall>& Info) { return std::string(Info.param.sName); });

} // namespace KavCompilerTest

namespace KavCompilerTest {

// ---- through the whole run ---------------------------------------------------------------------

namespace {

// Without module records, so that only this subsystem's tables take part.
class TTabellenLauf : public TTabellenFixture
{
};

} // namespace

TEST_F(TTabellenLauf, AnOverlongObjectTableEndsTheRunWithoutDescription)
{
    SollTreiber({});
    // Expected before the run starts, since the box appears while Kompilieren is working.
    Dialogs->Expect(IDOK, "Assembler/Linker", "Block länger als seine Klasse"_ansi);
    // Number 120 is one above the highest that fits. Numbers 0 to 120 need 121 entries of 8 bytes
    // plus 2, which is 970 bytes against 962.
    EXPECT_FALSE(Kompilieren(Text({TSatz(10, ncEtsObjekt, 1).P(4, 120).P(8, 8)})));
    // The qualified call is needed because TTabellenFixture::Text, which takes records, hides the
    // base class's overload for streams.
    EXPECT_TRUE(TCompilerFixture::Text(pZiel->pZielsystem->pDescription.get()).empty());
}

// The handles 10 and 11 differ and only the object number is shared. The caption shows that the
// table's own Erstellen refuses it, ahead of the linker.
TEST_F(TTabellenLauf, AnObjectNumberUsedTwiceEndsTheRunWithoutDescription)
{
    SollTreiber({});
    Dialogs->Expect(IDOK, "TObjektTabelle::Erstellen()-Error", "Die Objektnummer 3 ist mehrfach vergeben");
    EXPECT_FALSE(Kompilieren(
        Text({TSatz(10, ncEtsObjekt, 1).P(4, 3).P(8, 8), TSatz(11, ncEtsObjekt, 1).P(4, 3).P(8, 8)})));
    EXPECT_TRUE(TCompilerFixture::Text(pZiel->pZielsystem->pDescription.get()).empty());
}

} // namespace KavCompilerTest
