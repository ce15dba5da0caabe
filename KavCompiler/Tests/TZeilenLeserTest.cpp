// The row readers of the firmware tables: a record that is not there and a side record that is not
// there, each with its own finding, for every reader that follows a record's Next chain.
#include "TTabellenFixture.h"

#include "TDbGruppenAdressTabelle.h"
#include "TDbModulTabelle.h"
#include "TDbModulTreiberTabelle.h"
#include "TDbTimerTabelle.h"
#include "TDbVariablenTabelle.h"

#include <functional>

using namespace KavCompiler;

namespace KavCompilerTest {

struct TZeilenFall
{
    const char* sName;
    int nTyp;
    const char* sCaption;
    std::function<void(TCompiler*, int)> Lesen; // reads one row from the record with that Handle
};

void PrintTo(const TZeilenFall& Fall, std::ostream* os)
{
    *os << Fall.sName;
}

class TZeilenLeser : public TTabellenFixture, public ::testing::WithParamInterface<TZeilenFall>
{
};

TEST_P(TZeilenLeser, ARecordThatIsNotThereIsTheHandleFinding)
{
    auto pCompiler = Compiler({TSatz(10, GetParam().nTyp, 1)});
    ErwarteBefund(GetParam().sCaption, "Suchfehler: Src->Find<int>(Handle, nSrcHandle)",
                  [&] { GetParam().Lesen(pCompiler.get(), 99); });
}

// The chain is followed to its end: the second side record is missing here, not the first.
TEST_P(TZeilenLeser, ASideRecordThatIsNotThereIsTheNextFinding)
{
    auto pCompiler = Compiler({TSatz(10, GetParam().nTyp, 1).Next(11), TSatz(11, 2).Next(12)});
    ErwarteBefund(GetParam().sCaption, "Suchfehler: Src->Find<int>('Handle', Ds.Next, Ds)",
                  [&] { GetParam().Lesen(pCompiler.get(), 10); });
}

INSTANTIATE_TEST_SUITE_P(
    Tabellen, TZeilenLeser,
    ::testing::Values(
        TZeilenFall{"Module", ncKavRaumbediengeraet, "TDbKavModul::Einlesen()",
                    [](TCompiler* p, int h) { TDbKavModul().Einlesen(p, h); }},
        TZeilenFall{"Modultreiber", ncKavRaumbediengeraet, "TDbKavModulTreiber::Einlesen()",
                    [](TCompiler* p, int h) {
                        NobexBasic::TDatenStruktur Ds;
                        Ds.Handle = h;
                        Ds.Typ = static_cast<short>(ncKavRaumbediengeraet);
                        TDbKavModulTreiber().Einlesen(p, Ds);
                    }},
        TZeilenFall{"Gruppenadressen", ncEtsObjekt, "TDbKavGruppenAdresse::Einlesen()",
                    [](TCompiler* p, int h) { TDbKavGruppenAdresse().Einlesen(p, h); }},
        TZeilenFall{"Timer", ncMemoryTimer, "TDbKavTimer::Einlesen()",
                    [](TCompiler* p, int h) { TDbKavTimer().Einlesen(p, h); }},
        TZeilenFall{"Variablen", ncVariable, "TDbKavVariable::Einlesen()",
                    [](TCompiler* p, int h) { TDbKavVariable().Einlesen(p, h); }}),
    [](const ::testing::TestParamInfo<TZeilenFall>& Info) { return std::string(Info.param.sName); });

} // namespace KavCompilerTest
