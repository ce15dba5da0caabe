// Tests of the heating clock: it is loaded from its record and writes back only the base fields.
#include <gtest/gtest.h>

#include "KavTestHilfe.h"
#include "THeizungsuhr.h"

using namespace NobexBasic;
using namespace NobexKav;

namespace {

TEST(THeizungsuhr, WritesBackOnlyTheBaseFieldsOfItsRecord)
{
    NobexBasicTest::TFakeHostWindow Host;
    const char* const pszZeile = "12,Heizungsuhr,6339,7,1,0,4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                                 "0,0,0,0,0,0,0,0,0,0,,,,,,Ende";
    // Fields the clock does not hold (Param4, Bool3, String2) are not carried over.
    TDatenStruktur d = KavTest::Datensatz("12,Heizungsuhr,6339,7,1,0,4,0,0,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                                          "0,0,1,0,0,0,0,0,0,0,,fremd,,,,Ende");
    THeizungsuhr Uhr(Host.Host(), d.System, d.Parent, d.Name, d.Handle);
    Uhr.InitFromDB(d);
    EXPECT_EQ(Uhr.GetTyp(), 6339);
    EXPECT_EQ(Uhr.GetPosId(), 4);
    EXPECT_EQ(KavTest::Zeile(Uhr), pszZeile);

    TDatenStruktur Wieder = KavTest::Datensatz(pszZeile);
    THeizungsuhr Nochmal(Host.Host(), Wieder.System, Wieder.Parent, Wieder.Name, Wieder.Handle);
    Nochmal.InitFromDB(Wieder);
    EXPECT_EQ(KavTest::Zeile(Nochmal), pszZeile);
}

} // namespace
