// What the main program takes from the reconstruction base: the shared text numbers hold the same
// texts in both tables (the program's 24244 is its own), and the database text of a reconstruction
// reads back through the device blob's section reader like a blob.
#include "KavTexte.h"
#include "RecoTexte.h"
#include "TDatenManager.h"
#include "TDeviceInstanz.h"
#include "TUlvoDatenbank.h"

#include <gtest/gtest.h>

namespace {

TEST(TRecoTexteAbgleich, SharedNumbersHoldTheSameTexts)
{
    int nGleich = 0;
    for (const KavConfig::TKavTextEintrag& e : KavConfig::KavSprRecoBase())
    {
        if (e.nId == 24244)
        {
            EXPECT_EQ(KavConfig::GetKavText(24244), Ansi("Das Gerät hat die Falsche Firmware."));
            EXPECT_NE(NobexRecoBase::GetRecoText(24244), KavConfig::GetKavText(24244));
            continue;
        }
        EXPECT_EQ(KavConfig::GetKavText(e.nId), NobexRecoBase::GetRecoText(e.nId)) << e.nId;
        ++nGleich;
    }
    EXPECT_EQ(nGleich, 51);
}

TEST(TRecoBaseImProgramm, DatabaseTextReadsBackAsABlob)
{
    NobexRecoBase::TUlvoDatenbank db;
    db.CreateDatensatz(0, 109, 0)->Name = "System";
    auto* p = db.CreateDatensatz(1, 6331, 1);
    p->Param4 = 42;
    p->String2 = Ansi("Gerät");
    TMemoryStream s;
    ASSERT_TRUE(db.Write(&s, "SX Version: 1. 2 Typ:A"));
    const std::string_view sText = KavConfig::TDeviceInstanz::TextVon(s);
    const auto Version = KavConfig::TDeviceInstanz::FindeSektion(sText, "Version");
    ASSERT_TRUE(Version.bGeschlossen);
    EXPECT_EQ(Version.sInhalt, "Version=SX Version: 1. 2 Typ:A");
    const auto DB = KavConfig::TDeviceInstanz::FindeSektion(sText, "DB");
    ASSERT_TRUE(DB.bGeschlossen);
    TMemoryStream Records;
    Records.WriteBuffer(DB.sInhalt.data(), static_cast<int>(DB.sInhalt.size()));
    Records.SetPosition(0);
    NobexBasic::TDatenManager<NobexBasic::TDatenStruktur> Tabelle(&Records);
    ASSERT_EQ(Tabelle.Count(), 2);
    NobexBasic::TDatenStruktur r;
    ASSERT_TRUE(Tabelle.Find("Handle", 2, r));
    EXPECT_EQ(r.Typ, 6331);
    EXPECT_EQ(r.Param4, 42);
    EXPECT_EQ(r.String2, Ansi("Gerät"));
    ASSERT_TRUE(Tabelle.Find("Handle", 1, r));
    EXPECT_EQ(r.Name, "System");
}

} // namespace
