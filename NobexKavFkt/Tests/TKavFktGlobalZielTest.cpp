// The shared parameters of the line functions that have side records, written into a target record
// of another device: a target with no records below it is a missing lookup (-9), a target whose
// records below it hold no side record of its chain answers 0 and names the missing position.
#include "TKavFktTestBasis.h"

#include <ostream>
#include <string>

#include "SysUtils.h"
#include "TMemoryStream.h"

namespace {

using namespace KavFktTest;

struct RecGlobalZiel
{
    const char* sName;
    int nNummer; // the line function's number in the factory
};

std::ostream& operator<<(std::ostream& os, const RecGlobalZiel& r)
{
    return os << r.sName;
}

class TKavFktGlobalZielTest : public TKavFktTestBasis, public ::testing::WithParamInterface<RecGlobalZiel>
{
protected:
    TKavFktGlobalZielTest() : Tabelle(&Stream) {}

    // A record of the target device: the function's own record under another handle, parent and
    // Next, so that every field the function compares before writing matches.
    TDatenStruktur* Fuege(const TDatenStruktur& Vorlage, int nHandle, int nParent, int nNext)
    {
        TDatenStruktur d = Vorlage;
        d.Handle = nHandle;
        d.Parent = nParent;
        d.Next = nNext;
        Tabelle.AddDatensatz(&d);
        for (TDatenStruktur* p = Tabelle.GetFirst(); p != nullptr; p = Tabelle.GetNext())
            if (p->Handle == nHandle)
                return p;
        return nullptr;
    }

    TMemoryStream Stream;
    TDatenManager<TDatenStruktur> Tabelle;
};

TEST_P(TKavFktGlobalZielTest, NoRecordsBelowTheTargetIsAMissingLookup)
{
    TFunktionBasisKav* p = NeuVonFabrik<TFunktionBasisKav>(GetParam().nNummer, GetParam().sName);
    ASSERT_NE(p, nullptr);
    for (int nId = 0; nId < 100; ++nId)
    {
        if (p->GetGlobalParameter(nId) != nullptr)
        {
            ASSERT_TRUE(p->SetGlobalParameterValue(nId, egpUebertragen)) << nId;
        }
    }
    const TDatenStruktur Vorlage = *Datensatz(p);
    TDatenStruktur Neben;
    Neben.Typ = ncNebenDatensatz;

    AnsiString sMeldung = "vorher";
    TDatenStruktur* pOhne = Fuege(Vorlage, 600, 400, 0);
    ASSERT_NE(pOhne, nullptr);
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, pOhne, sMeldung), -9);
    EXPECT_EQ(sMeldung, "vorher");

    // A record below the target that its Next does not name: the side record is missing.
    TDatenStruktur* pFremd = Fuege(Vorlage, 610, 400, 0);
    ASSERT_NE(pFremd, nullptr);
    Fuege(Neben, 611, 610, 0);
    EXPECT_EQ(p->WriteGlobalParameter(&Tabelle, pFremd, sMeldung), 0);
    EXPECT_EQ(sMeldung, "Handle: 610; Index: 1");
}

INSTANTIATE_TEST_SUITE_P(Zeilenfunktionen, TKavFktGlobalZielTest,
                         ::testing::Values(RecGlobalZiel{"Wert", 4}, RecGlobalZiel{"Schalten", 5},
                                           RecGlobalZiel{"Jalousie", 7}, RecGlobalZiel{"Lichtszene", 10},
                                           RecGlobalZiel{"Zwangsfuehrung", 11},
                                           RecGlobalZiel{"Zugangskontrolle", 13}),
                         [](const ::testing::TestParamInfo<RecGlobalZiel>& i) { return std::string(i.param.sName); });

} // namespace
