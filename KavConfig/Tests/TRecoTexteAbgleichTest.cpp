// The main program's reconstruction texts and the reconstruction base's table share their numbers:
// both must hold the same text under each (the program's 24244 is its own).
#include "KavTexte.h"
#include "RecoTexte.h"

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

} // namespace
