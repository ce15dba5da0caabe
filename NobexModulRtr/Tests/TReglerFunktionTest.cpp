// TReglerFunktion: record layout, defaults, reading and writing the side-record chain, the settings
// that the children read.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "E_DataBasis.h"
#include "TReglerTestModul.h"

namespace {

using namespace RtrTest;
using NobexBasic::TDatenStruktur;

// Param2 .. ParamN of a record, in order.
std::vector<int> Params(const TDatenStruktur& d, int nVon, int nBis)
{
    const int aParams[] = {d.Param1,  d.Param2,  d.Param3,  d.Param4,  d.Param5,  d.Param6,  d.Param7,
                           d.Param8,  d.Param9,  d.Param10, d.Param11, d.Param12, d.Param13, d.Param14,
                           d.Param15, d.Param16, d.Param17, d.Param18, d.Param19};
    // Both bounds count from 1 and are inclusive, hence the minus one on the start alone.
    // Params(d, 3, 19) starts at index 2 and ends before index 19, which gives the 17 values
    // Param3 to Param19. Bounds must stay within 1 to 19, since nothing checks them here.
    return std::vector<int>(aParams + nVon - 1, aParams + nBis);
}

// Fixture with a freshly built module for each test, because gtest makes a new fixture object and
// runs SetUp every time. A test may therefore change records, script host answers or damage the
// chain without affecting the next one.
class ReglerFunktion : public testing::Test
{
protected:
    void SetUp() override { Modul.Erzeuge(); }

    TReglerTestModul Modul;
};

// The layout that the compiler reads and that the reconstruction writes with the same defaults.
TEST_F(ReglerFunktion, NewControllerWritesTheDefaultRecordAndThreeChainedSideRecords)
{
    const TDatenStruktur* pHaupt = Modul.Datensatz(*Modul.Regler);
    ASSERT_NE(pHaupt, nullptr);
    EXPECT_EQ(pHaupt->Typ, 6342);
    EXPECT_EQ(pHaupt->Param1, 3) << "the host's position below the software-module folder";
    // The three children are numbered from 1 below the controller, in the order set points,
    // functionality, output. The controller's own 3 counts in a different folder.
    EXPECT_EQ((std::vector<int>{Modul.Datensatz(*Modul.Sollwerte)->Param1, Modul.Datensatz(*Modul.Funktionalitaet)->Param1,
                                Modul.Datensatz(*Modul.Ausgabe)->Param1}),
              (std::vector<int>{1, 2, 3}));
    // Ten zeros cover Param3 to Param12, so the single 20 is Param13, and Param14 to Param19 are
    // zero again. When a default changes, count from 3 to find its place in this list.
    EXPECT_EQ(Params(*pHaupt, 3, 19), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(pHaupt->Bool3 || pHaupt->Bool4 || pHaupt->Bool5);

    const auto lstKette = Modul.Kette(*pHaupt);
    ASSERT_EQ(lstKette.size(), 3u);
    const int nHandle = Modul.Regler->GetHandle();
    for (const TDatenStruktur* p : lstKette) {
        EXPECT_EQ(p->Typ, 2);
        EXPECT_EQ(p->Parent, nHandle);
        EXPECT_EQ(p->System, TReglerTestModul::ncSystem);
    }
    EXPECT_EQ(lstKette[0]->Name, Ansi("Next from Raumtemperaturregler-Funktion ") + AnsiString(nHandle));
    // The list begins at Param2, so 50, 150 and 5 are Param2 to Param4 and the closing 1 is
    // Param14. The two tests below on broken chains rely on 50 and 150 as the sign that side
    // record 1 was not read.
    EXPECT_EQ(Params(*lstKette[0], 2, 14), (std::vector<int>{50, 150, 5, 50, 240, 5, -5, -5, 0, 2, 0, 0, 1}));
    EXPECT_EQ(Params(*lstKette[1], 2, 9), (std::vector<int>{50, 150, 5, -5, 50, 240, 5, -5}));
    EXPECT_EQ(Params(*lstKette[2], 2, 13), (std::vector<int>{0, 0, 0, 0, 50, 150, 5, -5, 50, 240, 5, -5}));
    // A Next of 0 ends the chain. Reading follows Next from record to record, so the last side
    // record has to carry it.
    EXPECT_EQ(lstKette[2]->Next, 0);
    // The compiler takes the first side record below the controller: that must be side record 1.
    EXPECT_EQ(Modul.Nebendatensaetze(nHandle).front(), lstKette[0]);
}

TEST_F(ReglerFunktion, EveryStoredValueSurvivesReadingAndWritingIncludingOptionsWithoutRow)
{
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur& s1, TDatenStruktur& s2, TDatenStruktur& s3) {
        // Param7 is left out, so the 0 in fifth place of the expected list below belongs to it.
        // The other values differ from their defaults, so a field that is not read or not written
        // shows up as its default.
        h.Param3 = 1, h.Param4 = 5, h.Param5 = 2, h.Param6 = 1, h.Param8 = 1, h.Param9 = 2, h.Param10 = 1;
        h.Param11 = 4, h.Param12 = 77, h.Param13 = 33, h.Param14 = 99, h.Param15 = 1, h.Param16 = 1, h.Param17 = 4;
        h.Param18 = 2, h.Param19 = 2, h.Bool3 = h.Bool4 = h.Bool5 = true;
        s1.Param2 = 11, s1.Param3 = 12, s1.Param4 = 13, s1.Param5 = 14, s1.Param6 = 15, s1.Param7 = 16;
        // The negative values here and in the other side records also check that the sign survives
        // both directions.
        s1.Param8 = -17, s1.Param9 = -18, s1.Param10 = 1, s1.Param11 = 0, s1.Param12 = 3, s1.Param13 = 1, s1.Param14 = 0;
        s2.Param2 = 21, s2.Param3 = 22, s2.Param4 = 23, s2.Param5 = -24, s2.Param6 = 25, s2.Param7 = 26;
        s2.Param8 = 27, s2.Param9 = -28;
        s3.Param2 = 2, s3.Param3 = 1, s3.Param4 = 4, s3.Param5 = 2, s3.Param6 = 36, s3.Param7 = 37, s3.Param8 = 38;
        s3.Param9 = -39, s3.Param10 = 40, s3.Param11 = 41, s3.Param12 = 42, s3.Param13 = -43;
    });
    // The write makes new side records, so the values compared in the chain come out of the
    // object's members and not from the records edited above.
    TDatenStruktur* pHaupt = Modul.Host.Kav().SchreibeDatensatz(Modul.Regler);
    EXPECT_EQ(Params(*pHaupt, 3, 19), (std::vector<int>{1, 5, 2, 1, 0, 1, 2, 1, 4, 77, 33, 99, 1, 1, 4, 2, 2}));
    EXPECT_TRUE(pHaupt->Bool3 && pHaupt->Bool4 && pHaupt->Bool5);
    const auto lstKette = Modul.Kette(*pHaupt);
    ASSERT_EQ(lstKette.size(), 3u);
    EXPECT_EQ(Params(*lstKette[0], 2, 14), (std::vector<int>{11, 12, 13, 14, 15, 16, -17, -18, 1, 0, 3, 1, 0}));
    EXPECT_EQ(Params(*lstKette[1], 2, 9), (std::vector<int>{21, 22, 23, -24, 25, 26, 27, -28}));
    EXPECT_EQ(Params(*lstKette[2], 2, 13), (std::vector<int>{2, 1, 4, 2, 36, 37, 38, -39, 40, 41, 42, -43}));
}

TEST_F(ReglerFunktion, CodesAreReadFromTheLowByteAndWrittenSignExtended)
{
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur& s1, TDatenStruktur&, TDatenStruktur&) {
        h.Param4 = 257;   // low byte 1
        h.Param11 = 255;  // low byte -1
        h.Param12 = 300;  // a number: kept whole
        // 0x180 is 384, and its low byte 0x80 read as a signed byte is -128. The write then stores
        // the full int -128, not 128 or 384.
        s1.Param14 = 0x180; // low byte -128
    });
    TDatenStruktur* pHaupt = Modul.Host.Kav().SchreibeDatensatz(Modul.Regler);
    EXPECT_EQ(pHaupt->Param4, 1);
    EXPECT_EQ(pHaupt->Param11, -1);
    // Cut to its low byte, 300 would come back as 44 (300 - 256). Param12 must not be handled like
    // the codes around it.
    EXPECT_EQ(pHaupt->Param12, 300);
    EXPECT_EQ(Modul.Kette(*pHaupt)[0]->Param14, -128);
    EXPECT_EQ(Modul.Regler->GetValueOfReglerBetriebsart(), 1);
}

TEST_F(ReglerFunktion, EachWriteBuildsANewChainBeforeTheOldOneGoes)
{
    TDatenStruktur* pHaupt = Modul.Datensatz(*Modul.Regler);
    // Handles are noted instead of record pointers, because the write deletes the old side records
    // and their handles are still needed for the comparison afterwards.
    std::vector<int> lstAlt;
    for (const TDatenStruktur* p : Modul.Kette(*pHaupt))
        lstAlt.push_back(p->Handle);
    Modul.Vergiss();

    Modul.Host.Kav().SchreibeDatensatz(Modul.Regler);

    // The same main record is used before and after: it stays in place and its Next now leads to
    // the new chain.
    const auto lstNeu = Modul.Kette(*pHaupt);
    ASSERT_EQ(lstNeu.size(), 3u);
    // No new handle may equal an old one. A reused handle would mean that an old side record had
    // been freed or overwritten before the new chain was complete.
    for (const TDatenStruktur* p : lstNeu)
        EXPECT_EQ(std::find(lstAlt.begin(), lstAlt.end(), p->Handle), lstAlt.end());
    // Six records here would mean that the old chain was left behind below the controller, fewer
    // than three that the deletion had reached into the new one.
    EXPECT_EQ(Modul.Nebendatensaetze(Modul.Regler->GetHandle()).size(), 3u);
    // Three side records fetched, then the old chain deleted from its first record.
    std::vector<UINT> lstGesendet;
    for (const auto& n : Modul.Host.Kav().Nachrichten())
        if (n.nMsg == NobexBasic::WM_USER_GETNEBENDATENSATZ || n.nMsg == NobexBasic::WM_USER_DELETENEXTDATENSATZ)
            lstGesendet.push_back(n.nMsg);
    EXPECT_EQ(lstGesendet, (std::vector<UINT>{NobexBasic::WM_USER_GETNEBENDATENSATZ, NobexBasic::WM_USER_GETNEBENDATENSATZ,
                                              NobexBasic::WM_USER_GETNEBENDATENSATZ, NobexBasic::WM_USER_DELETENEXTDATENSATZ}));
    // Picks the first delete message. If there were none, the empty message returned at the end
    // makes the two comparisons below fail instead of reading past the list.
    const auto lstLoeschen = [&] {
        for (const auto& n : Modul.Host.Kav().Nachrichten())
            if (n.nMsg == NobexBasic::WM_USER_DELETENEXTDATENSATZ)
                return n;
        return KavTestHost::TKavTestHost::TNachricht{};
    }();
    // The low word of wParam carries the controller's handle and the high word the system. lParam
    // names the first old side record, and this one message removes the whole old chain, as the
    // count of three above confirms.
    EXPECT_EQ(lstLoeschen.wParam, MAKEWPARAM(Modul.Regler->GetHandle(), TReglerTestModul::ncSystem));
    EXPECT_EQ(lstLoeschen.lParam, lstAlt[0]);
}

// A write that cannot finish (here: no handle for the new side record) keeps the stored chain.
TEST_F(ReglerFunktion, AWriteThatCannotBuildTheNewChainKeepsTheStoredOne)
{
    TDatenStruktur* pHaupt = Modul.Datensatz(*Modul.Regler);
    const int nAlteKette = pHaupt->Next;
    Modul.Host.Kav().OhneHandleManager();

    EXPECT_THROW(Modul.Regler->Write(*pHaupt), NobexBasic::E_DataBasis);

    // Next may be changed only once the new side records exist. If it were cleared or replaced
    // earlier, the exception would leave the main record without its stored settings.
    EXPECT_EQ(pHaupt->Next, nAlteKette);
    const auto lstKette = Modul.Kette(*pHaupt);
    ASSERT_EQ(lstKette.size(), 3u);
    EXPECT_EQ(Params(*lstKette[0], 2, 3), (std::vector<int>{50, 150}));
}

TEST_F(ReglerFunktion, ReadingStopsAtTheFirstMissingSideRecord)
{
    // Side record 1 only: its values are read, the other stages keep their defaults.
    Modul.SetzeRegler([](TDatenStruktur&, TDatenStruktur& s1, TDatenStruktur& s2, TDatenStruktur& s3) {
        // Setting s1.Next to 0 cuts the chain after side record 1. The 88 and 77 lie in records
        // that can no longer be reached, so if they turned up later, reading would have gone past
        // the end.
        s1.Param2 = 99;
        s1.Next = 0;
        s2.Param2 = 88;
        s3.Param6 = 77;
    });
    // A second object with the same handle loads the cut chain. Its members still hold the
    // constructor's defaults, so stages that were not read can be told from stages that were.
    TReglerFunktion Geladen(Modul.Host.Host(), TReglerTestModul::ncSystem, TReglerTestModul::ncOrdner, "R",
                            Modul.Regler->GetHandle());
    TDatenStruktur Haupt = *Modul.Datensatz(*Modul.Regler);
    Geladen.InitFromDB(Haupt);
    // Writing into an empty record makes the loaded members visible: 99 was read from side record
    // 1, while both 50s are defaults of stages 2 and 3.
    TDatenStruktur Ziel;
    Geladen.Write(Ziel);
    const auto lstKette = Modul.Kette(Ziel);
    ASSERT_EQ(lstKette.size(), 3u);
    EXPECT_EQ(lstKette[0]->Param2, 99);
    EXPECT_EQ(lstKette[1]->Param2, 50);
    EXPECT_EQ(lstKette[2]->Param6, 50);

    // A Next naming no record: the host's empty stand-in record is no side record and is not read.
    TReglerFunktion Verwaist(Modul.Host.Host(), TReglerTestModul::ncSystem, TReglerTestModul::ncOrdner, "V", 0x5000);
    TDatenStruktur Kopf;
    // 0x4FF0 belongs to no record. If the host's empty record were read as side record 1, its
    // zeros would replace the defaults, and the last check would find 0 and 0 instead of 50 and
    // 150.
    Kopf.Next = 0x4FF0;
    Verwaist.InitFromDB(Kopf);
    TDatenStruktur Ziel2;
    Verwaist.Write(Ziel2);
    EXPECT_EQ(Params(*Modul.Kette(Ziel2)[0], 2, 3), (std::vector<int>{50, 150}));
}

struct TZyklusFall
{
    const char* pszName;
    // A 0 in nRegelkreise means one circuit and a 1 means two. In the stage fields, 1 is the code
    // that counts as PWM, and a 0 in a used stage is what turns automatic sending on in the cases
    // below.
    int nBetriebsart, nRegelkreise, eHeizen, eKuehlen, eZusatzHeizen, eZusatzKuehlen, eHeizenRk2, eKuehlenRk2;
    int nArtZykluszeit, nAutoSenden;
};

class ReglerFunktionZyklus : public ReglerFunktion, public testing::WithParamInterface<TZyklusFall>
{
};

// Only the stages in use count: 1 every one is PWM, 3 some are, 2 none is.
TEST_P(ReglerFunktionZyklus, CycleTimeKindAndAutomaticSendingFollowTheStagesInUse)
{
    const TZyklusFall& f = GetParam();
    // Param19 is not set, as the results depend on the fields named here. The stage codes are
    // spread over three records: basic stages in the main record, additional stages in side record
    // 1, and circuit 2 in side record 3.
    Modul.SetzeRegler([&](TDatenStruktur& h, TDatenStruktur& s1, TDatenStruktur&, TDatenStruktur& s3) {
        h.Param4 = f.nBetriebsart, h.Param15 = f.nRegelkreise, h.Param16 = f.eHeizen, h.Param18 = f.eKuehlen;
        s1.Param10 = f.eZusatzHeizen, s1.Param11 = f.eZusatzKuehlen, s3.Param2 = f.eHeizenRk2, s3.Param3 = f.eKuehlenRk2;
    });
    EXPECT_EQ(Modul.Regler->GetArtZykluszeit(), f.nArtZykluszeit);
    EXPECT_EQ(Modul.Regler->GetAutomatischesSenden(), f.nAutoSenden);
}

// Codes of unused stages are often chosen to give a wrong result if they were counted.
// HeizenOhnePwm uses heating with code 0 alone, so the five 1s beside it must not turn the 2 into
// a 3. ZweiRegelkreiseHeizenKuehlenOhneStufen has six 1s but expects 2, because mode 2 with two
// circuits counts no stage at all.
INSTANTIATE_TEST_SUITE_P(
    Faelle, ReglerFunktionZyklus,
    testing::Values(TZyklusFall{"HeizenKuehlenPwmUndStetig", 2, 0, 1, 0, 2, 2, 2, 2, 3, 1},
                    TZyklusFall{"HeizenKuehlenBeidePwm", 2, 0, 1, 1, 0, 0, 0, 0, 1, 0},
                    TZyklusFall{"HeizenOhnePwm", 0, 0, 0, 1, 1, 1, 1, 1, 2, 1},
                    TZyklusFall{"ZweiRegelkreiseHeizenBeidePwm", 0, 1, 1, 0, 0, 0, 1, 0, 1, 0},
                    TZyklusFall{"ZweiRegelkreiseHeizenEinerPwm", 0, 1, 1, 1, 1, 1, 0, 1, 3, 1},
                    TZyklusFall{"ZweiRegelkreiseHeizenKuehlenOhneStufen", 2, 1, 1, 1, 1, 1, 1, 1, 2, 0},
                    TZyklusFall{"GrundZusatzAlleVier", 5, 0, 2, 2, 2, 1, 0, 0, 3, 0},
                    TZyklusFall{"GrundZusatzKuehlen2Punkt", 4, 0, 1, 2, 1, 2, 1, 1, 2, 0}),
    [](const testing::TestParamInfo<TZyklusFall>& i) { return std::string(i.param.pszName); });

TEST_F(ReglerFunktion, DefaultsOfCoolingWithAdditionalStageSetTwoPointControlAndKeepTheBands)
{
    // Each start value differs from the one expected after the reset, so an untouched field is
    // noticed. Mode 4 is cooling with an additional stage.
    Modul.SetzeRegler([](TDatenStruktur& h, TDatenStruktur& s1, TDatenStruktur&, TDatenStruktur&) {
        h.Param4 = 4, h.Param18 = 0, h.Param19 = 2, h.Param9 = 2, h.Param8 = 1;
        s1.Param5 = 77, s1.Param6 = 88, s1.Param11 = 0, s1.Param13 = 2;
    });
    // This changes the object's members. The record shows the result after the write that follows,
    // so the order of these two steps matters.
    Modul.Regler->SetDefaultValuesBetriebsart();
    TDatenStruktur* pHaupt = Modul.Host.Kav().SchreibeDatensatz(Modul.Regler);
    const TDatenStruktur& s1 = *Modul.Kette(*pHaupt)[0];
    EXPECT_EQ(pHaupt->Param18, 2);
    EXPECT_EQ(pHaupt->Param19, 0);
    EXPECT_EQ(pHaupt->Param8, 0);
    // Param9 becomes 1 here although a new controller starts with 0. The defaults of a mode are
    // not the same as the defaults of a new object.
    EXPECT_EQ(pHaupt->Param9, 1);
    EXPECT_EQ(s1.Param11, 2);
    EXPECT_EQ(s1.Param13, 0);
    // 77 and 88 are the bands entered beforehand. Resetting the mode must not overwrite them with
    // 50 and 240.
    EXPECT_EQ(s1.Param5, 77);
    EXPECT_EQ(s1.Param6, 88);
}

TEST_F(ReglerFunktion, NameComesFromTheHostAndNeverCarriesThePosition)
{
    Modul.Regler->SetName("Alt");
    EXPECT_EQ(Modul.Regler->GetName(true), "Alt");
    // The scripted 0 answers one request of code 15. The first DatenAbgleich therefore fails and
    // keeps the old name, and the second gets the host's normal answer and takes the name over.
    Modul.Host.SkriptDatenTransport(15, 0);
    EXPECT_FALSE(Modul.Regler->DatenAbgleich(false, false));
    EXPECT_EQ(Modul.Regler->GetName(false), "Alt");
    EXPECT_TRUE(Modul.Regler->DatenAbgleich(false, false));
    EXPECT_EQ(Modul.Regler->GetName(true), "Raumtemperaturregler-Funktion");

    std::map<int, TDatenStruktur> mapDaten;
    mapDaten[1].Typ = 6343;
    mapDaten[1].Name = "Sollwerte";
    // A map without a record of type 6342 is refused. Once entry 2 has that type, the name is
    // taken from it and not from the first entry.
    EXPECT_FALSE(Modul.Regler->Einfuegen(mapDaten));
    mapDaten[2].Typ = 6342;
    mapDaten[2].Name = "Kopie";
    EXPECT_TRUE(Modul.Regler->Einfuegen(mapDaten));
    EXPECT_EQ(Modul.Regler->GetName(false), "Kopie");
}

} // namespace
