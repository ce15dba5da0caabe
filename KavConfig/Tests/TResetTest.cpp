// Reset of a panel against the engineering-tool stand-in: the old objects leave ETS2, the default
// device is built anew, and the bulk mark ends with the reset.
#include <gtest/gtest.h>

#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "TDataBasis.h"

namespace {

using namespace KavConfigTest;
using NobexBasic::tagRecModifyE2iData;

class TResetTest : public TEts2Test
{
protected:
    std::vector<AnsiString> EtsObjektNamen()
    {
        std::vector<AnsiString> lst;
        Ets2::RecDalFilter f;
        f.aFilter[0] = nDevice;
        Ets2::RecDeviceObject Rec;
        for (std::int64_t nNach = 0; pDb->FindDeviceObject(f, nNach, Rec); nNach = Rec.nId)
            lst.push_back(Rec.sName);
        return lst;
    }
};

TEST_F(TResetTest, RemovesTheOldObjectsInEts2AndRebuildsTheDefaultDevice)
{
    ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    NobexBasic::TDataBasis* pSystem = pInstanz->GetDevice();
    std::list<tagRecModifyE2iData> lst(1);
    lst.front().bArt = NobexBasic::ncModifyArtObjekt;
    auto& o = lst.front().recObjekt;
    o.nParentHandle = pSystem->GetHandle();
    o.pParent = pSystem;
    o.eIdentifier = 30;
    o.eObjektTyp = 1;
    o.sName = "Altes Objekt";
    o.fNeu = true;
    ASSERT_TRUE(pInstanz->ModifyE2IMemoryData(&lst));
    ASSERT_EQ(EtsObjektNamen(), (std::vector<AnsiString>{"Altes Objekt"}));

    ASSERT_TRUE(pInstanz->Reset(true));
    for (const AnsiString& s : EtsObjektNamen())
        EXPECT_NE(s, AnsiString("Altes Objekt"));
    ASSERT_NE(pInstanz->GetDevice(), nullptr);
    EXPECT_NE(pInstanz->GetPointerFromDatenTyp(pInstanz->GetDevice(), 6331), nullptr) << "the default room panel";
    EXPECT_EQ(Main.FormVerw.nDeleteGrpAdr, 1);
    EXPECT_EQ(Main.FormVerw.nObjekte, static_cast<int>(pInstanz->GetPointerList().size()));
    // Later deletions of linked objects ask again.
    EXPECT_FALSE(pInstanz->bBulkOperation);
    bool bFortschritt = false;
    for (const auto& r : Dialogs->Shown())
        bFortschritt = bFortschritt || (r.eKind == TUserDialogKind::Progress && r.sCaption == AnsiString("Reset"));
    EXPECT_TRUE(bFortschritt);
}

} // namespace
