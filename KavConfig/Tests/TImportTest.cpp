// Import of device data, and the import, copy and reconstruction requests, against the
// engineering-tool stand-in: device A's blob text is made on a real instance of A (its objects and
// their associations in ETS2), then brought into device B of another project.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <ostream>
#include <sstream>

#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "NobexDialogs.h"
#include "TEtsObjekt.h"
#include "TEts2ProzessTest.h"
#include "TEtsProgressDialog.h"
#include "TDlgMyInputQuery.h"
#include "TFDlgGaCheck.h"
#include "TFDlgGrpAddrChange.h"
#include "TRecoKavDisplayEbene0.h"
#include "TUlvoEtsDevice.h"
#include "TUlvoInternGrpSub.h"
#include "TUlvoObjekt.h"

namespace NobexUlvoEts {
// A link as {id, address in hex}.
static void PrintTo(const TObjektBasis::RecGrpAdrId& r, std::ostream* os)
{
    *os << "{" << r.id << ", 0x" << std::hex << r.address << std::dec << "}";
}
} // namespace NobexUlvoEts

namespace {

using namespace KavConfigTest;
using KavConfig::TDeviceInstanzKav;
using NobexBasic::tagRecModifyE2iData;
using NobexUlvoEts::TEtsObjekt;
using NobexUlvoEts::TObjektBasis;

constexpr std::uint16_t Adr(int nMain, int nMiddle, int nSub) { return static_cast<std::uint16_t>(nMain << 11 | nMiddle << 8 | nSub); }

class TImportTest : public TEts2Test
{
protected:
    void SetUp() override
    {
        TEts2Test::SetUp();
        mapSubA[Adr(1, 2, 3)] = nSub123;
        for (int nSub : {4, 5, 6})
            mapSubA[Adr(1, 2, nSub)] = pDb->GetOrCreateGroupAddressOfDevice(nDevice, 1, 2, nSub, "A");
        const auto nProjektB = pDb->CreateProject("Zweites Haus");
        nDeviceB = pDb->CreateDevice(pDb->CreateLine(pDb->CreateArea(nProjektB, 2, ""), 3, ""), 7,
                                     Ets2::ncPanelProduktId, "Panel B", "");
        nSubB123 = pDb->GetOrCreateGroupAddress(nProjektB, 1, 2, 3, "Bad B");
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    }

    // A communication object of device A (ETS object, made through the object-table change).
    TEtsObjekt* NeuesObjekt(int nIdentifier, int nTyp, const char* pszName)
    {
        NobexBasic::TDataBasis* pSystem = pInstanz->GetDevice();
        std::list<tagRecModifyE2iData> lst(1);
        lst.front().bArt = NobexBasic::ncModifyArtObjekt;
        auto& o = lst.front().recObjekt;
        o.nParentHandle = pSystem->GetHandle();
        o.pParent = pSystem;
        o.eIdentifier = nIdentifier;
        o.eObjektTyp = nTyp;
        o.sName = pszName;
        o.fNeu = true;
        EXPECT_TRUE(pInstanz->ModifyE2IMemoryData(&lst));
        return dynamic_cast<TEtsObjekt*>(pInstanz->FindObject(static_cast<std::uint8_t>(nIdentifier), pSystem->GetHandle()));
    }

    // Links in ETS2 and in the model (bNurModell: a link ETS2 would refuse, kept in the text only).
    void Verbinde(TEtsObjekt* p, std::uint16_t wAdresse, bool bNurModell = false)
    {
        ASSERT_NE(p, nullptr);
        const long lSub = mapSubA.at(wAdresse);
        if (!bNurModell)
        {
            ASSERT_EQ(pLink->CoLinkObjectToSubGroup(p->GetDeviceObjectId(), lSub, -1, false, true, true), 1);
        }
        p->AddSubGroupLink(lSub, wAdresse, p->vecGrpAdrId.empty());
        p->Write(*pInstanz->GetDatenSatz(p));
    }

    // An own object of device A on the display order of an ETS object, linked in the model to 1/2/3.
    TObjektBasis* EigenesObjekt(long lDisplayOrder, long lParameterId)
    {
        NobexBasic::TDataBasis* pSystem = pInstanz->GetDevice();
        auto* p = new NobexUlvoEts::TUlvoObjekt(Main.GetHandle(), pSystem->GetSystemHandle(), pSystem->GetHandle(), "Eigen",
                                                true, true, true, true, true, false, 50, lDisplayOrder, lParameterId,
                                                NobexUlvoEts::TEnumObjectType(1), 50, 0);
        pInstanz->SetPointer2List(p);
        p->AddSubGroupLink(nSub123, Adr(1, 2, 3), true);
        p->Write(*pInstanz->GetDatenSatz(p));
        return p;
    }

    // The blob text of the instance as it is now.
    void Blob(TMemoryStream& s) { pInstanz->CopyStrukturDatenToDB(nullptr, &s); }

    // A fresh instance of device B, of the instance class given (a test's own, which *ppNeu then names).
    template <class TInstanz = TDeviceInstanzKav>
    void InstanzB(bool bLeeresGeraet, TInstanz** ppNeu = nullptr)
    {
        Main.pInstanz = nullptr;
        pInstanz.reset();
        EtsBridge::DAL_DEVICE d;
        ASSERT_EQ(pLink->DalGetDeviceData(3, nDeviceB, -1, -1, -1, -1, &d), 0);
        auto pNeu = std::make_unique<TInstanz>(&Main, d, &Main.FormVerw);
        if (ppNeu != nullptr)
            *ppNeu = pNeu.get();
        pInstanz = std::move(pNeu);
        Main.pInstanz = pInstanz.get();
        if (bLeeresGeraet)
        {
            ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
        }
    }

    // Device parameter 1000 + n of device B to nWert, as an ETS2 import or copy leaves it.
    void ParameterB(int nNummer, long nWert)
    {
        Ets2::RecDalFilter f;
        f.aFilter[0] = Ets2::ncPanelProduktId;
        f.aFilter[1] = Ets2::ncPanelDisplayOrderBasis + nNummer;
        Ets2::RecParameter Parameter;
        ASSERT_TRUE(pDb->FindParameter(f, 0, Parameter));
        Ets2::RecDalFilter g;
        g.aFilter[0] = nDeviceB;
        Ets2::RecDeviceParam Rec;
        for (std::int64_t nNach = 0; pDb->FindDeviceParam(g, nNach, Rec); nNach = Rec.nId)
            if (Rec.nParameterId == Parameter.nId)
            {
                ASSERT_EQ(pLink->CoSetDeviceParameterValueLong(Rec.nId, nWert, false, false), 1);
            }
    }

    // Device B's objects in ETS2: number -> (device-object id, addresses of its associations).
    std::map<int, std::pair<std::int32_t, std::string>> ObjekteB()
    {
        std::map<int, std::pair<std::int32_t, std::string>> map;
        Ets2::RecDalFilter f;
        f.aFilter[0] = nDeviceB;
        Ets2::RecDeviceObject Rec;
        for (std::int64_t nNach = 0; pDb->FindDeviceObject(f, nNach, Rec); nNach = Rec.nId)
            map[Rec.nNumber] = {Rec.nId, Rec.sGrpAdr3.str()};
        return map;
    }

    // Device B's associations of an object: address and sending mark, in the order they were made.
    std::vector<std::pair<std::uint16_t, bool>> AssoziationenB(int nIdentifier)
    {
        std::vector<std::pair<std::uint16_t, bool>> lst;
        const auto* p = dynamic_cast<TEtsObjekt*>(Objekt(nIdentifier));
        if (p == nullptr)
            return lst;
        Ets2::RecDalFilter f;
        f.aFilter[1] = static_cast<std::int32_t>(p->GetDeviceObjectId());
        Ets2::RecSubToObject Rec;
        for (std::int64_t nNach = 0; pDb->FindSubToObject(f, nNach, Rec); nNach = Rec.nId)
        {
            Ets2::RecDalFilter g;
            g.nId = Rec.nSubGroupId;
            Ets2::RecSubGroup Sub;
            lst.emplace_back(pDb->FindSubGroup(g, 0, Sub) ? Sub.wGrpAdr : 0, Rec.bSending);
        }
        return lst;
    }

    // The sub group of an address in project B, 0 when missing.
    std::int32_t SubB(int nMain, int nMiddle, int nSub)
    {
        Ets2::RecDalFilter f;
        Ets2::RecSubGroup Rec;
        for (std::int64_t nNach = 0; pDb->FindSubGroup(f, nNach, Rec); nNach = Rec.nId)
            if (Rec.wGrpAdr == Adr(nMain, nMiddle, nSub) && SubProjekt(Rec) == nDeviceBProjekt())
                return Rec.nId;
        return 0;
    }
    std::int32_t SubProjekt(const Ets2::RecSubGroup& Sub)
    {
        Ets2::RecDalFilter f;
        f.nId = Sub.nMiddleGroupId;
        Ets2::RecMiddleGroup Middle;
        if (!pDb->FindMiddleGroup(f, 0, Middle))
            return 0;
        Ets2::RecDalFilter g;
        g.nId = Middle.nMainGroupId;
        Ets2::RecMainGroup Main;
        return pDb->FindMainGroup(g, 0, Main) ? Main.nProjectId : 0;
    }
    std::int32_t nDeviceBProjekt()
    {
        Ets2::RecDalFilter f;
        f.nId = nDeviceB;
        Ets2::RecDevice Rec;
        return pDb->FindDevice(f, 0, Rec) ? Rec.nProjectId : 0;
    }

    TObjektBasis* Objekt(int nIdentifier)
    {
        return pInstanz->FindObject(static_cast<std::uint8_t>(nIdentifier), pInstanz->GetDevice()->GetHandle());
    }
    static std::vector<TObjektBasis::RecGrpAdrId> Links(const TObjektBasis* p)
    {
        return p != nullptr ? p->vecGrpAdrId : std::vector<TObjektBasis::RecGrpAdrId>{{-1, 0}};
    }

    std::map<std::uint16_t, std::int32_t> mapSubA;
    std::int32_t nDeviceB = 0;
    std::int32_t nSubB123 = 0;
};

TScriptedDialogFace::TAnswer GaCheck(int nAnswer)
{
    TScriptedDialogFace::TAnswer a;
    a.nAnswer = nAnswer;
    a.eKind = TUserDialogKind::Custom;
    a.sName = KavConfig::TFDlgGaCheck::pszDialogName;
    return a;
}

// The change dialog as a user plays it: the address typed, Enter, Yes to the creation question, the
// name typed, OK.
void NeueAdresseImWechsel(TScriptedDialogsGuard& Dialogs, const char* pszAdresse, const char* pszName)
{
    Dialogs->ExpectPlay(KavConfig::TFDlgGrpAddrChange::pszDialogName, [pszAdresse](TUserDialogRequest& r) {
        auto& Dlg = *dynamic_cast<KavConfig::TFDlgGrpAddrChange*>(r.pModel);
        Dlg.EditSollGaChange(pszAdresse);
        Dlg.EditSollGaKeyPress('\r');
        return Dlg.PressOk();
    });
    Dialogs->Expect(IDYES, "Hinweis", "wurde nicht gefunden");
    TScriptedDialogFace::TAnswer Name;
    Name.nAnswer = KavConfig::TDlgMyInputQuery::mrOk;
    Name.eKind = TUserDialogKind::Custom;
    Name.sName = KavConfig::TDlgMyInputQuery::pszDialogName;
    Name.Results["EditText"] = pszName;
    Dialogs->Expect(Name);
}

const TUserDialogRequest* Letzter(const std::vector<TUserDialogRequest>& lst, const char* pszName)
{
    const TUserDialogRequest* p = nullptr;
    for (const auto& r : lst)
        if (r.sName == AnsiString(pszName))
            p = &r;
    return p;
}

// --- Import of a blob text (exported file, auto-save copy, read-back configuration) ---------------

TEST_F(TImportTest, WithGroupAddressesCreatesRenumbersDropsAndLinksInEts2)
{
    TEtsObjekt* p0 = NeuesObjekt(30, 1, "Licht");
    TEtsObjekt* p1 = NeuesObjekt(31, 1, "Jalousie");
    TEtsObjekt* p2 = NeuesObjekt(32, 8, "Wert");
    Verbinde(p0, Adr(1, 2, 3));
    Verbinde(p0, Adr(1, 2, 4));
    Verbinde(p1, Adr(1, 2, 5));
    Verbinde(p2, Adr(1, 2, 6));
    const int n0 = p0->GetObjektNummer(), n1 = p1->GetObjektNummer(), n2 = p2->GetObjektNummer();
    TMemoryStream BlobA;
    Blob(BlobA);

    InstanzB(true);
    // 1/2/3 exists in B; 1/2/4 (a side record's link) goes to a new 1/2/7 and 1/2/5 is created, both
    // through the change dialog; the link to 1/2/6 is dropped.
    AnsiString sStatus;
    Dialogs->ExpectPlay(KavConfig::TFDlgGaCheck::pszDialogName, [&sStatus](TUserDialogRequest& r) {
        auto& Dlg = *dynamic_cast<KavConfig::TFDlgGaCheck*>(r.pModel);
        for (int i = 0; i < Dlg.ListView().Count(); ++i)
            sStatus += Dlg.ListView().Item(i)->sCaption + "=" + Dlg.ListView().Item(i)->lstSubItems.at(2) + ";";
        Dlg.Auswaehlen(1);
        Dlg.ButtonChangeClick();
        Dlg.Auswaehlen(2);
        Dlg.ButtonChangeClick();
        return Dlg.PressOk();
    });
    NeueAdresseImWechsel(Dialogs, "1/2/7", "Sieben");
    NeueAdresseImWechsel(Dialogs, "1/2/5", "Fuenf");
    pInstanz->bAskAssociations = true;
    ASSERT_TRUE(pInstanz->UlvoImport(&BlobA, true));
    EXPECT_TRUE(pInstanz->bAskAssociations) << "later deletions of linked objects still ask";

    EXPECT_EQ(sStatus, "1/2/3=Ok;1/2/4=fehlt;1/2/5=fehlt;1/2/6=fehlt;");

    const std::int32_t nB125 = SubB(1, 2, 5), nB127 = SubB(1, 2, 7);
    EXPECT_NE(nB125, 0);
    EXPECT_NE(nB127, 0);
    EXPECT_EQ(SubB(1, 2, 4), 0);
    EXPECT_EQ(SubB(1, 2, 6), 0);

    // The objects exist again in B with B's ids and with the associations of their links.
    const auto mapEts = ObjekteB();
    ASSERT_EQ(mapEts.size(), 3u);
    EXPECT_EQ(mapEts.at(n0).second, "1/2/3 1/2/7");
    EXPECT_EQ(mapEts.at(n1).second, "1/2/5");
    EXPECT_EQ(mapEts.at(n2).second, "");
    auto* q0 = dynamic_cast<TEtsObjekt*>(Objekt(30));
    ASSERT_NE(q0, nullptr);
    EXPECT_EQ(q0->GetDeviceObjectId(), mapEts.at(n0).first);
    EXPECT_EQ(Links(q0), (std::vector<TObjektBasis::RecGrpAdrId>{{nSubB123, Adr(1, 2, 3)}, {nB127, Adr(1, 2, 7)}}));
    EXPECT_EQ(Links(Objekt(31)), (std::vector<TObjektBasis::RecGrpAdrId>{{nB125, Adr(1, 2, 5)}}));
    EXPECT_TRUE(Links(Objekt(32)).empty());
    const NobexBasic::TDatenStruktur* pSatz = pInstanz->GetDatenSatz(Objekt(32));
    EXPECT_EQ(pSatz->Param14, 0);
    EXPECT_EQ(pSatz->Param15, 0);
    EXPECT_EQ(pInstanz->GetCompilerDatenStream()->Size(), 0);

    // The merge's progress display: caption "Import", six steps, and at the third the name of each
    // object whose links are converted.
    std::vector<std::string> lstFortschritt;
    for (const auto& r : Dialogs->Shown())
        if (r.eKind == TUserDialogKind::Progress && r.sCaption == AnsiString("Import"))
            lstFortschritt.push_back(r.Field(DlgProgressField::State).str() + " " +
                                     r.Field(DlgProgressField::Position).str() + "/" +
                                     r.Field(DlgProgressField::Maximum).str() + " " + AnsiToUtf8(r.sText));
    EXPECT_EQ(lstFortschritt, (std::vector<std::string>{"start 0/6 ",
                                                        "set 1/6 Lade Daten...\nLösche Ets-Objekte",
                                                        "set 2/6 Lade Daten...\nErzeuge Ets-Objekte",
                                                        "set 3/6 Lade Daten...\nKonvertiere Daten",
                                                        "set 3/6 Lade Daten...\nKonvertiere Daten: Licht",
                                                        "set 3/6 Lade Daten...\nKonvertiere Daten: Jalousie",
                                                        "set 3/6 Lade Daten...\nKonvertiere Daten: Wert",
                                                        "set 4/6 Lade Daten...\nAbgleich der importierten Daten.",
                                                        "set 5/6 Lade Daten...\nLade Daten",
                                                        "set 6/6 Lade Daten...\nAktualisiere Ansicht",
                                                        "stop 6/6 Lade Daten...\nAktualisiere Ansicht"}));
}

// A device's own blob imported over it (the auto-save copy's restore): the linked objects that the
// merge deletes ask the association question once for the whole import, before anything changes; No
// changes nothing, not even the pictures and the character set.
TEST_F(TImportTest, ImportOverLinkedObjectsAsksOnceAndNoChangesNothing)
{
    Verbinde(NeuesObjekt(30, 1, "Licht"), Adr(1, 2, 3));
    Verbinde(NeuesObjekt(31, 1, "Jalousie"), Adr(1, 2, 4));
    Verbinde(NeuesObjekt(32, 1, "Wert"), Adr(1, 2, 5));
    TMemoryStream BlobA;
    Blob(BlobA);
    const auto Assoziationen = [this] {
        std::string s;
        Ets2::RecDalFilter f;
        f.aFilter[0] = nDevice;
        Ets2::RecDeviceObject Rec;
        for (std::int64_t nNach = 0; pDb->FindDeviceObject(f, nNach, Rec); nNach = Rec.nId)
            s += std::to_string(Rec.nNumber) + ":" + Rec.sGrpAdr3.str() + ";";
        return s;
    };
    const std::string sVorher = Assoziationen();
    const auto Fragen = [this] {
        int n = 0;
        for (const auto& r : Dialogs->Shown())
            if (r.sText.Pos("Assoziationen") > 0)
                ++n;
        return n;
    };
    pInstanz->GetImagesMap()["Alt"] = std::make_unique<TMemoryStream>();
    pInstanz->GetImagesMap()["Alt"]->Write("\x0A", 1);
    Fuelle(*pInstanz->GetZeichensatzStream(), "eigener Zeichensatz");
    // Every address exists here, so no group-address check is shown.
    Dialogs->Expect(IDNO, Ansi("Bestätigen"), "Assoziationen");
    BlobA.Seek(0, soFromBeginning);
    EXPECT_TRUE(pInstanz->UlvoImport(&BlobA, true)) << "No cancels the import; it is no failure";
    EXPECT_EQ(pInstanz->GetImportErgebnis(), KavConfig::TImportErgebnis::ieAbgebrochen);
    EXPECT_EQ(Fragen(), 1);
    EXPECT_EQ(Assoziationen(), sVorher) << "nothing deleted in ETS2";
    EXPECT_EQ(Links(Objekt(31)).size(), 1u) << "the model keeps its links";
    ASSERT_EQ(pInstanz->GetImagesMap().size(), 1u);
    EXPECT_EQ(pInstanz->GetImagesMap().count("Alt"), 1u);
    EXPECT_EQ(Text(*pInstanz->GetZeichensatzStream()), "eigener Zeichensatz");

    Dialogs->Expect(IDYES, Ansi("Bestätigen"), "Assoziationen");
    BlobA.Seek(0, soFromBeginning);
    EXPECT_TRUE(pInstanz->UlvoImport(&BlobA, true));
    EXPECT_EQ(Fragen(), 2) << "one question for the second import too";
    EXPECT_EQ(Links(Objekt(31)).size(), 1u);
}

// Without group addresses no object keeps a link; an own object's first side record, which holds
// its memory kind, stays.
TEST_F(TImportTest, WithoutGroupAddressesNoObjectKeepsALink)
{
    TEtsObjekt* p0 = NeuesObjekt(30, 1, "Licht");
    Verbinde(p0, Adr(1, 2, 3));
    Verbinde(p0, Adr(1, 2, 4));
    TObjektBasis* pEigen = EigenesObjekt(p0->nDisplayOrder, 4242);
    pEigen->bMemory = NobexUlvoEts::T_DB_EnumMemoryData::emdEeprom;
    pEigen->Write(*pInstanz->GetDatenSatz(pEigen));
    const int nEigen = pEigen->GetHandle();
    TMemoryStream BlobA;
    Blob(BlobA);

    InstanzB(true);
    ASSERT_TRUE(pInstanz->UlvoImport(&BlobA, false));
    EXPECT_TRUE(Links(Objekt(30)).empty());
    auto* qEigen = dynamic_cast<TObjektBasis*>(pInstanz->FindHandle(nEigen));
    ASSERT_NE(qEigen, nullptr);
    EXPECT_TRUE(Links(qEigen).empty());
    EXPECT_EQ(qEigen->bMemory, NobexUlvoEts::T_DB_EnumMemoryData::emdEeprom);
    const auto mapEts = ObjekteB();
    ASSERT_EQ(mapEts.size(), 1u);
    EXPECT_EQ(mapEts.begin()->second.second, "");
    const std::vector<TUserDialogRequest> lstGezeigt = Dialogs->Shown();
    EXPECT_EQ(Letzter(lstGezeigt, "TFDlgGaCheck"), nullptr) << "no check without group addresses";
}

// An instance whose synchronisation fails the way a link to ETS2 that stops answering does.
class TWerfendeInstanz : public TDeviceInstanzKav
{
public:
    using TDeviceInstanzKav::TDeviceInstanzKav;
    bool DatenAbgleich(bool b1, bool b2) override
    {
        if (bWerfen)
            throw Exception("ETS2 antwortet nicht");
        return TDeviceInstanzKav::DatenAbgleich(b1, b2);
    }
    bool bWerfen = false;
};

// An exception inside the merge ends the import with false, no box of its own, and its text kept for
// the caller's one box; the association question is asked again afterwards.
TEST_F(TImportTest, ExceptionDuringTheMergeAnswersFalseAndKeepsItsText)
{
    NeuesObjekt(30, 1, "Licht");
    TMemoryStream BlobA;
    Blob(BlobA);

    TWerfendeInstanz* pWerfend = nullptr;
    ASSERT_NO_FATAL_FAILURE(InstanzB(true, &pWerfend));
    pWerfend->bWerfen = true;
    const std::size_t nBoxen = Dialogs->Shown().size();
    EXPECT_FALSE(pInstanz->UlvoImport(&BlobA, false));
    EXPECT_EQ(pInstanz->GetImportFehler(), AnsiString("ETS2 antwortet nicht"));
    EXPECT_EQ(pInstanz->GetImportErgebnis(), KavConfig::TImportErgebnis::ieFehler);
    EXPECT_TRUE(pInstanz->bAskAssociations);
    EXPECT_EQ(Main.FormVerw.nObjekte, static_cast<int>(pInstanz->GetPointerList().size()))
        << "the project window shows what the device holds";
    for (std::size_t n = nBoxen; n < Dialogs->Shown().size(); ++n)
        EXPECT_EQ(Dialogs->Shown()[n].sText.Pos("ETS2 antwortet nicht"), 0) << "the caller names it, once";
}

// Where the link to ETS2 stops answering during an import: right after the group-address check (the
// next call is the association question's look-up, or, with no object in the device, the creation of
// the missing address), or at a step of the merge (shown in its progress display).
struct TLinkFall
{
    const char* pszName;
    bool bObjektInB;          // device B holds an ETS object of its own before the import
    const char* pszSchritt;   // text of the merge's progress step; nullptr: when the check closes
    bool bLeserBox = false;   // the record reader shows the link's text in its box (its version check asks ETS2)
};

void PrintTo(const TLinkFall& f, std::ostream* os) { *os << f.pszName; }

class TImportLinkFaelltTest : public TImportTest, public ::testing::WithParamInterface<TLinkFall>
{
};

// Each answers false with the link's text kept for the caller, lets no exception out, gives the
// question mark, the bulk mark and the conversion marks back, closes the progress display and shows
// the device again in the project window. The import shows the link's text in no box of its own; at
// the load step the record reader does, as every load of records does (its version check takes the
// device's information from ETS2), and the import says that its data may be faulty.
TEST_P(TImportLinkFaelltTest, AnswersFalseKeepsTheTextAndEndsTheImportsMarks)
{
    const TLinkFall& f = GetParam();
    TEtsObjekt* pLicht = NeuesObjekt(30, 1, "Licht");
    Verbinde(pLicht, Adr(1, 2, 3));
    Verbinde(pLicht, Adr(1, 2, 5)); // missing in B: the check has it created
    TMemoryStream BlobA;
    Blob(BlobA);

    ASSERT_NO_FATAL_FAILURE(InstanzB(true));
    if (f.bObjektInB)
    {
        ASSERT_NE(NeuesObjekt(31, 1, "Vorher"), nullptr);
    }
    Dialogs->ExpectPlay(KavConfig::TFDlgGaCheck::pszDialogName, [this, &f](TUserDialogRequest& r) {
        auto& Dlg = *dynamic_cast<KavConfig::TFDlgGaCheck*>(r.pModel);
        Dlg.ButtonCreateFailedGaClick();
        const int nAntwort = Dlg.PressOk();
        if (f.pszSchritt == nullptr)
            LinkFaellt();
        return nAntwort;
    });
    if (f.pszSchritt != nullptr)
    {
        TScriptedDialogFace::TAnswer Schritt;
        Schritt.eKind = TUserDialogKind::Progress;
        Schritt.sTextPart = Ansi(f.pszSchritt);
        Schritt.Play = [this](TUserDialogRequest&) {
            LinkFaellt();
            return 0;
        };
        Dialogs->Expect(Schritt);
    }
    if (f.bLeserBox)
    {
        Dialogs->Expect(IDOK, "Fehler [TDeviceInstanzKav::CopyDBDatenToStruktur]", "not in order");
        Dialogs->Expect(IDOK, "Import", "Beim Daten Import ist ein Fehler aufgetreten");
    }
    pInstanz->bAskAssociations = false;
    pInstanz->bKonvWriteAll = true;
    pInstanz->bKonvResetUpdateFlags = true;
    const int nInitData = Main.FormVerw.nInitData;
    const std::size_t nAb = Dialogs->Shown().size();

    bool bErgebnis = true;
    EXPECT_NO_THROW(bErgebnis = pInstanz->UlvoImport(&BlobA, true));
    EXPECT_FALSE(bErgebnis);
    EXPECT_EQ(pInstanz->GetImportErgebnis(), KavConfig::TImportErgebnis::ieFehler);
    // The link's own text for the caller; none where the import's boxes have said it already.
    EXPECT_EQ(pInstanz->GetImportFehler(), AnsiString(f.bLeserBox ? "" : "not in order"));
    EXPECT_FALSE(pLink->IsInOrder()) << "the link did fall";

    const std::vector<TUserDialogRequest> lstGezeigt = Dialogs->Shown();
    std::vector<std::string> lstMitText;
    for (std::size_t n = nAb; n < lstGezeigt.size(); ++n)
        if (lstGezeigt[n].sText.Pos("not in order") != 0)
            lstMitText.push_back(lstGezeigt[n].sCaption.str());
    if (f.bLeserBox)
        EXPECT_EQ(lstMitText, std::vector<std::string>{"Fehler [TDeviceInstanzKav::CopyDBDatenToStruktur]"});
    else
        EXPECT_TRUE(lstMitText.empty()) << "the caller names it, once";
    const TUserDialogRequest* pFortschritt = nullptr;
    for (std::size_t n = nAb; n < lstGezeigt.size(); ++n)
        if (lstGezeigt[n].eKind == TUserDialogKind::Progress)
            pFortschritt = &lstGezeigt[n];
    if (f.pszSchritt != nullptr)
    {
        ASSERT_NE(pFortschritt, nullptr);
        EXPECT_EQ(pFortschritt->Field(DlgProgressField::State), "stop") << "the merge's progress display closed";
    }
    else
        EXPECT_EQ(pFortschritt, nullptr) << "no merge";

    EXPECT_FALSE(pInstanz->bAskAssociations) << "the question mark as it was before";
    EXPECT_FALSE(pInstanz->bBulkOperation);
    EXPECT_TRUE(pInstanz->bKonvWriteAll);
    EXPECT_FALSE(pInstanz->bKonvHardwareOrdner);
    EXPECT_TRUE(pInstanz->bKonvResetUpdateFlags);
    EXPECT_FALSE(pInstanz->bKonvCheckDatenstruktur);
    EXPECT_GT(Main.FormVerw.nInitData, nInitData) << "the project window built again";
    EXPECT_EQ(Main.FormVerw.nObjekte, static_cast<int>(pInstanz->GetPointerList().size()))
        << "it shows what the device holds";
}

INSTANTIATE_TEST_SUITE_P(
    Stellen, TImportLinkFaelltTest,
    ::testing::Values(TLinkFall{"BeiDerAssoziationsfrage", true, nullptr},
                      TLinkFall{"BeimAnlegenDerAdressen", false, nullptr},
                      TLinkFall{"BeimLoeschen", true, "Lösche Ets-Objekte"},
                      TLinkFall{"BeimErzeugen", true, "Erzeuge Ets-Objekte"},
                      TLinkFall{"BeimVerbinden", true, "Konvertiere Daten: Licht"},
                      TLinkFall{"BeimLaden", true, "\nLade Daten", true}),
    [](const ::testing::TestParamInfo<TLinkFall>& info) { return std::string(info.param.pszName); });

// The message boxes shown from position nAb on, as caption | text | flags.
std::vector<std::string> Boxen(const std::vector<TUserDialogRequest>& lst, std::size_t nAb)
{
    std::vector<std::string> v;
    for (std::size_t n = nAb; n < lst.size(); ++n)
        if (lst[n].eKind == TUserDialogKind::MessageBox)
            v.push_back(lst[n].sCaption.str() + " | " + lst[n].sText.str() + " | " + std::to_string(lst[n].nFlags));
    return v;
}

const std::string ncWarnung = std::to_string(MB_OK | MB_ICONWARNING);

// The merge cannot convert an ETS object's address that this project lacks, and an own object's side
// records are missing: each is shown, the merge goes on and answers false.
TEST_F(TImportTest, MergeShowsWhatItCannotConvertAndGoesOn)
{
    TEtsObjekt* p0 = NeuesObjekt(30, 1, "Licht");
    Verbinde(p0, Adr(1, 2, 6)); // missing in B
    const int nEigen = EigenesObjekt(p0->nDisplayOrder, 4242)->GetHandle();
    TMemoryStream BlobA;
    Blob(BlobA);

    InstanzB(true);
    ASSERT_NE(pInstanz->LoadGrpAdrAll(), nullptr);
    TMemoryStream Db;
    ASSERT_TRUE(pInstanz->ParseData(&BlobA, &Db, "DB"));
    NobexBasic::TDatenManager<NobexBasic::TDatenStruktur> Tabelle(&Db);
    for (NobexBasic::TDatenStruktur* p = Tabelle.GetFirst(); p != nullptr; p = Tabelle.GetNext())
        if (p->Typ == 807)
            p->Next = 99999;
    const std::size_t nAb = Dialogs->Shown().size();
    Dialogs->Expect(IDOK, "Import", "Gruppenadresse: 1/2/6");
    Dialogs->Expect(IDOK, "Import", "Keine Daten gefunden.");
    EXPECT_FALSE(pInstanz->UlvoImportAbgleich(&Tabelle, true));
    EXPECT_EQ(Boxen(Dialogs->Shown(), nAb),
              (std::vector<std::string>{"Import | Fehler beim Konvertieren der Gruppenadresse aufgetreten.\nGruppenadresse "
                                        "nicht gefunden.\nGruppenadresse: 1/2/6 | " + ncWarnung,
                                        "Import | Keine Daten gefunden.\n\nEigen | " + ncWarnung}));
    EXPECT_TRUE(Links(Objekt(30)).empty());
    EXPECT_EQ(Links(dynamic_cast<TObjektBasis*>(pInstanz->FindHandle(nEigen))),
              (std::vector<TObjektBasis::RecGrpAdrId>{{nSubB123, Adr(1, 2, 3)}}))
        << "the own object's own link is converted";
}

// An instance whose rebuild from the merged text or whose synchronisation fails.
class TScheiterndeInstanz : public TDeviceInstanzKav
{
public:
    using TDeviceInstanzKav::TDeviceInstanzKav;
    bool CopyDBDatenToStruktur(std::vector<int>& lstHandles) override
    {
        return !bScheitern && TDeviceInstanzKav::CopyDBDatenToStruktur(lstHandles);
    }
    bool DatenAbgleich(bool b1, bool b2) override { return !bScheitern && TDeviceInstanzKav::DatenAbgleich(b1, b2); }
    bool bScheitern = false;
};

// Neither the rebuild nor the synchronisation ends the merge: both boxes, and false.
TEST_F(TImportTest, FailedRebuildAndSynchronisationAreBothShown)
{
    NeuesObjekt(30, 1, "Licht");
    TMemoryStream BlobA;
    Blob(BlobA);
    TScheiterndeInstanz* pScheiternd = nullptr;
    ASSERT_NO_FATAL_FAILURE(InstanzB(true, &pScheiternd));
    pScheiternd->bScheitern = true;

    const std::size_t nAb = Dialogs->Shown().size();
    Dialogs->Expect(IDOK, "Import", "Beim Daten Import");
    Dialogs->Expect(IDOK, "Import", "nicht vollst");
    EXPECT_FALSE(pInstanz->UlvoImport(&BlobA, false));
    EXPECT_EQ(Boxen(Dialogs->Shown(), nAb),
              (std::vector<std::string>{
                  Ansi("Import | Fehler: Beim Daten Import ist ein Fehler aufgetreten. Die vorhandenen Daten können "
                       "fehlerhaft sein. | ").str() + std::to_string(MB_OK),
                  Ansi("Import | Fehler: Die Importierten Daten konnten nicht vollständig abgeglichen werden. | ").str() +
                      std::to_string(MB_OK)}));
}

TEST_F(TImportTest, LinkThatEts2RefusesLeavesNoLinkInTheRecordAndAnswersFalse)
{
    // Two objects of different sizes on one address: the text holds both links, ETS2 takes the first.
    TEtsObjekt* p0 = NeuesObjekt(30, 1, "Schalten");
    TEtsObjekt* p1 = NeuesObjekt(31, 8, "Wert");
    Verbinde(p0, Adr(1, 2, 3));
    Verbinde(p1, Adr(1, 2, 3), true);
    const int n1 = p1->GetObjektNummer();
    TMemoryStream BlobA;
    Blob(BlobA);

    InstanzB(true);
    Dialogs->Expect(IDOK, "Verbindung Objekt <-> Gruppenadresse",
                    Ansi("Herstellen der Verbindung nicht möglich.\n Objekt hat den falschen Typ.\nDie Gruppenadresse "
                         "wird benutzt von: Wert\n1/2/3"));
    EXPECT_FALSE(pInstanz->UlvoImport(&BlobA, true));
    EXPECT_EQ(Links(Objekt(30)), (std::vector<TObjektBasis::RecGrpAdrId>{{nSubB123, Adr(1, 2, 3)}}));
    EXPECT_TRUE(Links(Objekt(31)).empty()) << "the model claims no association that ETS2 lacks";
    EXPECT_EQ(ObjekteB().at(n1).second, "");
}

TEST_F(TImportTest, OwnObjectTakesThisProjectsLinkAndKeepsItsParameterId)
{
    TEtsObjekt* p0 = NeuesObjekt(30, 1, "Licht");
    Verbinde(p0, Adr(1, 2, 3));
    const int nEigen = EigenesObjekt(p0->nDisplayOrder, 4242)->GetHandle();
    const int n0 = p0->GetObjektNummer();
    TMemoryStream BlobA;
    Blob(BlobA);
    const std::vector<TObjektBasis::RecGrpAdrId> lstErwartet{{nSubB123, Adr(1, 2, 3)}};

    // The blob text: its one link converted; its side record without a link needs no conversion.
    InstanzB(true);
    ASSERT_TRUE(pInstanz->UlvoImport(&BlobA, true));
    EXPECT_EQ(Links(dynamic_cast<TObjektBasis*>(pInstanz->FindHandle(nEigen))), lstErwartet);

    // The import request: the own object names no device object and keeps its parameter id.
    InstanzB(false);
    ParameterB(n0, 1);
    ASSERT_TRUE(pInstanz->UlvoCdiImport(&BlobA, nullptr));
    auto* pEigen = dynamic_cast<TObjektBasis*>(pInstanz->FindHandle(nEigen));
    ASSERT_NE(pEigen, nullptr);
    EXPECT_EQ(pEigen->GetParameterId(), 4242);
    EXPECT_EQ(Links(pEigen), lstErwartet);
}

TEST_F(TImportTest, CancelledCheckKeepsPicturesAndCharacterSet)
{
    NeuesObjekt(30, 1, "Licht");
    Verbinde(dynamic_cast<TEtsObjekt*>(Objekt(30)), Adr(1, 2, 6)); // missing in B
    pInstanz->GetImagesMap()["Neu"] = std::make_unique<TMemoryStream>();
    pInstanz->GetImagesMap()["Neu"]->Write("\x01\x02", 2);
    TMemoryStream BlobA;
    Blob(BlobA);

    InstanzB(true);
    pInstanz->GetImagesMap()["Alt"] = std::make_unique<TMemoryStream>();
    pInstanz->GetImagesMap()["Alt"]->Write("\x0A", 1);
    Fuelle(*pInstanz->GetZeichensatzStream(), "eigener Zeichensatz");
    const int nSaetze = pInstanz->GetAnzahlDatensaetze();
    pInstanz->bAskAssociations = false;

    Dialogs->Expect(GaCheck(KavConfig::TFDlgGaCheck::mrAbort));
    EXPECT_TRUE(pInstanz->UlvoImport(&BlobA, true)) << "a cancelled check answers true";
    EXPECT_EQ(pInstanz->GetImportErgebnis(), KavConfig::TImportErgebnis::ieAbgebrochen) << "told apart from a success";
    ASSERT_EQ(pInstanz->GetImagesMap().size(), 1u);
    EXPECT_EQ(pInstanz->GetImagesMap().count("Alt"), 1u);
    EXPECT_EQ(Text(*pInstanz->GetZeichensatzStream()), "eigener Zeichensatz");
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nSaetze);
    EXPECT_TRUE(ObjekteB().empty());
    EXPECT_FALSE(pInstanz->bAskAssociations);
    EXPECT_EQ(Main.FormVerw.nObjekte, static_cast<int>(pInstanz->GetPointerList().size()))
        << "the project window shows the device again";
}

// Older data marks the conversions its records need; a cancelled import keeps the device's own
// records, and their marks as they were.
TEST_F(TImportTest, ACancelledImportOfOlderDataLeavesTheConversionMarks)
{
    NeuesObjekt(30, 1, "Licht");
    Verbinde(dynamic_cast<TEtsObjekt*>(Objekt(30)), Adr(1, 2, 6)); // missing in B: the check is shown
    TMemoryStream BlobA;
    Blob(BlobA);
    std::string sText = Text(BlobA);
    const std::size_t n = sText.find("SX Version: 1. 6");
    ASSERT_NE(n, std::string::npos) << sText.substr(0, 200);
    sText.replace(n, 16, "SX Version: 1. 0");
    Fuelle(BlobA, sText);
    InstanzB(true);
    ASSERT_FALSE(pInstanz->bKonvWriteAll || pInstanz->bKonvHardwareOrdner || pInstanz->bKonvResetUpdateFlags ||
                 pInstanz->bKonvCheckDatenstruktur);
    Dialogs->Expect(GaCheck(KavConfig::TFDlgGaCheck::mrAbort));
    EXPECT_TRUE(pInstanz->UlvoImport(&BlobA, true));
    EXPECT_EQ(pInstanz->GetImportErgebnis(), KavConfig::TImportErgebnis::ieAbgebrochen);
    EXPECT_FALSE(pInstanz->bKonvWriteAll || pInstanz->bKonvHardwareOrdner || pInstanz->bKonvResetUpdateFlags ||
                 pInstanz->bKonvCheckDatenstruktur);
}

TEST_F(TImportTest, NewAddressesStopAtTheFirstThatCannotBeCreated)
{
    InstanzB(true);
    ASSERT_NE(pInstanz->LoadGrpAdrAll(), nullptr);
    // 0 is 0/0/0, which ETS2 refuses.
    std::list<KavConfig::RecNewGroupAddr> lst{{Adr(1, 2, 4), "Erste", 0}, {0, "Null", 0}, {Adr(1, 2, 6), "Dritte", 0}};
    Dialogs->Expect(IDOK, "Hinweis", "Gruppenadresse [0/0/0] konnte nicht angelegt werden!");
    EXPECT_FALSE(pInstanz->ImportCreateNewGroupAddresses(lst));
    EXPECT_NE(SubB(1, 2, 4), 0);
    EXPECT_EQ(SubB(1, 2, 6), 0) << "the last is not tried";
    EXPECT_TRUE(pInstanz->ImportCreateNewGroupAddresses({}));
}

// --- Address words ---------------------------------------------------------------------------------

TEST(TGruppenAdressWortTest, SplitsIntoMainMiddleAndSub)
{
    struct TFall
    {
        int nAdresse;
        bool bDreiStufig;
        short nMain, nMiddle, nSub;
    };
    for (const TFall& f : {TFall{0x0A0B, true, 1, 2, 11}, TFall{0x0A0B, false, 1, 0, 523}, TFall{0, true, 0, 0, 0},
                           TFall{0x7FFF, true, 15, 7, 255}, TFall{0x7FFF, false, 15, 0, 2047}})
    {
        SCOPED_TRACE(std::to_string(f.nAdresse) + (f.bDreiStufig ? " three levels" : " two levels"));
        short nMain = -1, nMiddle = -1, nSub = -1;
        TDeviceInstanzKav::GetMainMiddleAndSubGroupAddr(f.nAdresse, f.bDreiStufig, nMain, nMiddle, nSub);
        EXPECT_EQ(nMain, f.nMain);
        EXPECT_EQ(nMiddle, f.nMiddle);
        EXPECT_EQ(nSub, f.nSub);
    }
}

// --- Import without the engineering tool -------------------------------------------------------------

class TImportOhneEts2Test : public TInstanzTest
{
protected:
    void SetUp() override
    {
        TInstanzTest::SetUp();
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
        pInstanz->GetImagesMap()["Alt"] = std::make_unique<TMemoryStream>();
        pInstanz->GetImagesMap()["Alt"]->Write("\x0A", 1);
        Fuelle(*pInstanz->GetZeichensatzStream(), "eigener Zeichensatz");
    }
    static std::string Daten(const std::string& sDb)
    {
        return "<Version>\r\nVersion=SX Version: 1. 6 Typ:ULVO/Pertano\r\nSW-Created-Version=2.0\r\n</Version>\r\n<DB>\r\n" +
               sDb + "</DB>\r\n<Image>\r\n<Image0>\r\nName=Neu\r\nValue=0102\r\n</Image0>\r\n</Image>\r\n";
    }
};

TEST_F(TImportOhneEts2Test, BrokenRecordLineIsNamedAndChangesNothing)
{
    TMemoryStream s;
    Fuelle(s, Daten("1,Panel,109,0,1\r\n"));
    Main.DM().sCreatedVersion = "1.0";
    const int nSaetze = pInstanz->GetAnzahlDatensaetze();
    // No box of its own: the caller's one box names the line.
    EXPECT_FALSE(pInstanz->UlvoImport(&s, true));
    EXPECT_NE(pInstanz->GetImportFehler().str().find("Zeile 1"), std::string::npos) << pInstanz->GetImportFehler().c_str();
    EXPECT_EQ(pInstanz->GetImportErgebnis(), KavConfig::TImportErgebnis::ieFehler);
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nSaetze);
    EXPECT_EQ(Main.DM().sCreatedVersion, AnsiString("1.0"));
    EXPECT_EQ(pInstanz->GetImagesMap().count("Alt"), 1u);
    EXPECT_TRUE(pInstanz->bAskAssociations);
}

// Data without version keys: creator version and date become "unknown" and the version check refuses
// the data before anything else changes.
TEST_F(TImportOhneEts2Test, DataWithoutVersionKeysIsRefusedWithUnknownCreator)
{
    TMemoryStream s;
    Fuelle(s, "<Version>\r\n</Version>\r\n<DB>\r\n</DB>\r\n<Image>\r\n<Image0>\r\nName=Neu\r\nValue=0102\r\n"
              "</Image0>\r\n</Image>\r\n");
    Main.DM().sCreatedVersion = "1.0";
    Main.DM().sCreatedDate = "heute";
    const int nSaetze = pInstanz->GetAnzahlDatensaetze();
    Dialogs->Expect(IDOK, Ansi("Versions-Überprüfung"), "Versionsinformation nicht gefunden.");
    EXPECT_FALSE(pInstanz->UlvoImport(&s, false));
    EXPECT_EQ(Main.DM().sCreatedVersion, AnsiString("unknown"));
    EXPECT_EQ(Main.DM().sCreatedDate, AnsiString("unknown"));
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nSaetze);
    ASSERT_EQ(pInstanz->GetImagesMap().size(), 1u);
    EXPECT_EQ(pInstanz->GetImagesMap().count("Alt"), 1u);
}

TEST_F(TImportOhneEts2Test, MissingGroupAddressReaderAnswersFalseAndKeepsPicturesAndCharacterSet)
{
    TMemoryStream s;
    Fuelle(s, Daten("1,Panel,109,0,1,0,1,0,0,1,-1,0,255,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,,,,,,Ende\r\n"));
    pInstanz->bAskAssociations = false;
    EXPECT_FALSE(pInstanz->UlvoImport(&s, false));
    ASSERT_EQ(pInstanz->GetImagesMap().size(), 1u);
    EXPECT_EQ(pInstanz->GetImagesMap().count("Alt"), 1u);
    EXPECT_EQ(Text(*pInstanz->GetZeichensatzStream()), "eigener Zeichensatz");
    EXPECT_FALSE(pInstanz->bAskAssociations) << "the setting it had before the import";
    EXPECT_EQ(Main.DM().sCreatedVersion, AnsiString("2.0"));
}

// The start image a panel reconstruction writes behind its record text: the import's picture reader
// takes its bitmap file, byte for byte, under its name.
TEST_F(TImportOhneEts2Test, ReconstructedStartImageGoesIntoTheImageMap)
{
    std::vector<std::uint8_t> aPixel(798, 0);
    aPixel[0] = 0x80;
    aPixel[797] = 0x01;
    TMemoryStream Pixel, Bmp, Ausgabe;
    Pixel.Write(aPixel.data(), static_cast<int>(aPixel.size()));
    ASSERT_TRUE(NobexKavReco::TRecoKavDisplayEbene0::ConvertImageDataToBmp(&Pixel, &Bmp));
    AnsiString sHex;
    NobexKavReco::TRecoKavDisplayEbene0::ConvertStreamToAsciiImage(&Bmp, sHex);
    Fuelle(Ausgabe, "<DB>\r\n</DB>\r\n<Image>\r\n<Image0>\r\nName=RecoBckGndImage\r\nValue=" + sHex.str() +
                        "\r\n</Image0>\r\n</Image>\r\n");
    TDeviceInstanzKav::MImages mapBilder;
    pInstanz->BilderLesen(Ausgabe, mapBilder);
    ASSERT_EQ(mapBilder.count("RecoBckGndImage"), 1u);
    TMemoryStream& b = *mapBilder.at("RecoBckGndImage");
    ASSERT_EQ(b.Size(), 1022);
    EXPECT_EQ(std::memcmp(b.Memory(), Bmp.Memory(), 1022), 0);
}

// --- Import, copy and reconstruction requests ----------------------------------------------------

class TAnfrageImportTest : public TImportTest
{
protected:
    // Device A with two objects: Licht on 1/2/3 and 1/2/4, Jalousie on 1/2/5; B has only 1/2/3.
    void SetUp() override
    {
        TImportTest::SetUp();
        TEtsObjekt* p0 = NeuesObjekt(30, 1, "Licht");
        TEtsObjekt* p1 = NeuesObjekt(31, 1, "Jalousie");
        Verbinde(p0, Adr(1, 2, 3));
        Verbinde(p0, Adr(1, 2, 4));
        Verbinde(p1, Adr(1, 2, 5));
        n0 = p0->GetObjektNummer();
        n1 = p1->GetObjektNummer();
        sName0 = p0->GetName(true);
        sName1 = p1->GetName(true);
        Blob(BlobA);
        InstanzB(false);
        lMeter = pLink->CoMeterDlgOpen(Main.GetHandle(), 2);
        pMeter = std::make_unique<TEtsProgressDialog>(pLink.get(), lMeter);
    }
    void TearDown() override
    {
        pMeter.reset();
        if (lMeter != 0)
            pLink->CoMeterDlgClose(lMeter);
        TImportTest::TearDown();
    }
    // What ETS2's request left in B: the objects of both parameters.
    void ObjekteInB()
    {
        ParameterB(n0, 1);
        ParameterB(n1, 1);
    }

    TMemoryStream BlobA;
    int n0 = 0, n1 = 0;
    AnsiString sName0, sName1;
    long lMeter = 0;
    std::unique_ptr<TEtsProgressDialog> pMeter;
};

TEST_F(TAnfrageImportTest, CopyCarriesNoLinksAndTakesTheIdsOfThisDevice)
{
    ObjekteInB();
    ASSERT_TRUE(pInstanz->UlvoCdiCopy(&BlobA, true, pMeter.get()));
    const auto mapEts = ObjekteB();
    auto* q0 = dynamic_cast<TEtsObjekt*>(Objekt(30));
    ASSERT_NE(q0, nullptr);
    EXPECT_EQ(q0->GetDeviceObjectId(), mapEts.at(n0).first);
    EXPECT_TRUE(Links(q0).empty());
    EXPECT_TRUE(Links(Objekt(31)).empty());
    EXPECT_EQ(pInstanz->GetDatenSatz(q0)->Param15, 0) << "written into the record";
    EXPECT_EQ(dynamic_cast<NobexUlvoEts::TUlvoEtsDevice*>(pInstanz->GetDevice())->GetDeviceNr(), nDeviceB);
}

TEST_F(TAnfrageImportTest, ImportReportsEachMissingAddressAndRemovesTheAssociationsTheModelLacks)
{
    ObjekteInB();
    // The associations ETS2's import made in B: Licht on 1/2/3 and on 1/2/8, which the model lacks.
    const std::int32_t nB128 = pDb->GetOrCreateGroupAddressOfDevice(nDeviceB, 1, 2, 8, "Acht");
    const auto mapVorher = ObjekteB();
    ASSERT_EQ(pDb->LinkObjectToSubGroup(mapVorher.at(n0).first, nSubB123, -1), 1);
    ASSERT_EQ(pDb->LinkObjectToSubGroup(mapVorher.at(n0).first, nB128, -1), 1);

    Dialogs->Expect(IDOK, "Fehler", "Gruppenadresse konnte nicht konvertiert werden.\n1/2/4\nDie Gruppenadresse wird "
                                    "benutzt von: " + sName0);
    Dialogs->Expect(IDOK, "Fehler", "Gruppenadresse konnte nicht konvertiert werden.\n1/2/5\nDie Gruppenadresse wird "
                                    "benutzt von: " + sName1);
    ASSERT_TRUE(pInstanz->UlvoCdiImport(&BlobA, pMeter.get()));
    EXPECT_EQ(Links(Objekt(30)), (std::vector<TObjektBasis::RecGrpAdrId>{{nSubB123, Adr(1, 2, 3)}}));
    // Jalousie's sending address stays, by its address alone: B has no group of it.
    EXPECT_EQ(Links(Objekt(31)), (std::vector<TObjektBasis::RecGrpAdrId>{{0, Adr(1, 2, 5)}}));
    EXPECT_EQ(ObjekteB().at(n0).second, "1/2/3");
    EXPECT_EQ(ObjekteB().at(n1).second, "");
}

TEST_F(TAnfrageImportTest, ObjectWithoutDeviceObjectEndsWithItsName)
{
    ParameterB(n0, 1); // Jalousie has no device object in B
    Dialogs->Expect(IDOK, "Fehler", "Objekt nicht gefunden.\n" + sName1);
    EXPECT_FALSE(pInstanz->UlvoCdiCopy(&BlobA, false, pMeter.get()));
}

TEST_F(TAnfrageImportTest, AbortFromTheMeterEndsWithFalse)
{
    ObjekteInB();
    Meter.SetAbortFlag(true);
    EXPECT_FALSE(pInstanz->UlvoCdiImport(&BlobA, pMeter.get()));
    EXPECT_EQ(pInstanz->GetDevice(), nullptr) << "nothing was loaded";
    Ets2::TEts2Fortschritt::RecMeter Rec;
    ASSERT_TRUE(Meter.GetMeter(static_cast<std::uint32_t>(lMeter), Rec));
    EXPECT_EQ(Rec.nPosition, 10);
}

TEST_F(TAnfrageImportTest, ReconstructionSelectsTheObjectsOfTheTextAndReportsNoRemovalThatWorked)
{
    // B as the reconstruction finds it: a default object of its own, which leaves ETS2.
    ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    NeuesObjekt(40, 1, "Vorher");
    const int nVorher = dynamic_cast<TEtsObjekt*>(Objekt(40))->GetObjektNummer();
    ASSERT_EQ(ObjekteB().count(nVorher), 1u);

    Dialogs->Expect(IDOK, "Fehler", "1/2/4");
    Dialogs->Expect(IDOK, "Fehler", "1/2/5");
    ASSERT_TRUE(pInstanz->ReconstructionItToolImport(&BlobA, pMeter.get()));
    const auto mapEts = ObjekteB();
    EXPECT_EQ(mapEts.size(), 2u);
    EXPECT_EQ(mapEts.count(n0) + mapEts.count(n1), 2u);
    EXPECT_EQ(Objekt(40), nullptr);
    EXPECT_EQ(Links(Objekt(30)), (std::vector<TObjektBasis::RecGrpAdrId>{{nSubB123, Adr(1, 2, 3)}}));
}

// The device objects the reconstruction selects anew carry the product's flags (transmit on, read
// off); the rebuilt text's flags (Licht: transmit off, read on) go to ETS2, so that the next load's
// comparison keeps them.
TEST_F(TAnfrageImportTest, ReconstructionWritesTheRebuiltFlagsIntoEts)
{
    ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    std::string sText(static_cast<const char*>(BlobA.Memory()), static_cast<std::size_t>(BlobA.Size()));
    const std::size_t nZeile = sText.find(",Licht,806,");
    ASSERT_NE(nZeile, std::string::npos);
    const std::size_t nAnfang = sText.rfind('\n', nZeile) + 1, nEnde = sText.find('\r', nZeile);
    std::vector<std::string> Felder;
    std::stringstream ss(sText.substr(nAnfang, nEnde - nAnfang));
    for (std::string f; std::getline(ss, f, ',');)
        Felder.push_back(f);
    ASSERT_GT(Felder.size(), 30u);
    Felder[29] = "1";   // Bool5: read
    Felder[30] = "0";   // Bool6: transmit
    std::string sZeile;
    for (const std::string& f : Felder)
        sZeile += (sZeile.empty() ? "" : ",") + f;
    sText.replace(nAnfang, nEnde - nAnfang, sZeile);
    TMemoryStream Text;
    Text.Write(sText.data(), static_cast<int>(sText.size()));
    Text.Seek(0, soFromBeginning);

    Dialogs->Expect(IDOK, "Fehler", "1/2/4");
    Dialogs->Expect(IDOK, "Fehler", "1/2/5");
    ASSERT_TRUE(pInstanz->ReconstructionItToolImport(&Text, pMeter.get()));
    Ets2::RecDalFilter f;
    f.aFilter[0] = nDeviceB;
    std::map<int, Ets2::RecDeviceObject> mapEts;
    Ets2::RecDeviceObject Rec;
    for (std::int64_t nNach = 0; pDb->FindDeviceObject(f, nNach, Rec); nNach = Rec.nId)
        mapEts[Rec.nNumber] = Rec;
    // ETS2 holds each rebuilt object's flags; Licht's are the changed ones.
    for (const auto& [nIdentifier, nNummer] : {std::pair{30, n0}, std::pair{31, n1}})
    {
        SCOPED_TRACE(nIdentifier);
        ASSERT_EQ(mapEts.count(nNummer), 1u);
        const Ets2::RecDeviceObject& e = mapEts.at(nNummer);
        bool bLesen = false, bSchreiben = false, bKommunikation = false, bUebertragen = false, bAktualisieren = false,
             bStatus = false;
        dynamic_cast<TEtsObjekt*>(Objekt(nIdentifier))
            ->GetFlags(bLesen, bSchreiben, bKommunikation, bUebertragen, bAktualisieren, bStatus);
        EXPECT_EQ(e.nCommFlag, bKommunikation);
        EXPECT_EQ(e.nReadFlag, bLesen);
        EXPECT_EQ(e.nWriteFlag, bSchreiben);
        EXPECT_EQ(e.nTransFlag, bUebertragen);
        EXPECT_EQ(e.nUpdateFlag, bAktualisieren);
        if (nIdentifier == 30)
        {
            EXPECT_TRUE(bLesen);
            EXPECT_FALSE(bUebertragen);
        }
    }
}

// --- The reconstruction's failures ----------------------------------------------------------------

// The reconstruction text of A with one record line changed: field nFeld of the record named
// pszName takes the text pszWert.
std::string MitFeld(TMemoryStream& Blob, const char* pszName, std::size_t nFeld, const std::string& sWert)
{
    std::string sText(static_cast<const char*>(Blob.Memory()), static_cast<std::size_t>(Blob.Size()));
    const std::size_t nZeile = sText.find(std::string(",") + pszName + ",806,");
    if (nZeile == std::string::npos)
        return sText;
    const std::size_t nAnfang = sText.rfind('\n', nZeile) + 1, nEnde = sText.find('\r', nZeile);
    std::vector<std::string> Felder;
    std::stringstream ss(sText.substr(nAnfang, nEnde - nAnfang));
    for (std::string f; std::getline(ss, f, ',');)
        Felder.push_back(f);
    Felder.at(nFeld) = sWert;
    std::string sZeile;
    for (const std::string& f : Felder)
        sZeile += (sZeile.empty() ? "" : ",") + f;
    return sText.replace(nAnfang, nEnde - nAnfang, sZeile);
}

// The reconstruction answers false for a text whose device cannot be built (no "Version=") and for
// one whose objects cannot be converted (Jalousie's object number, field Param4, is none of B's),
// without an exception; the steps before stay done: B's device objects are those of the text.
TEST_F(TAnfrageImportTest, ReconstructionOfATextThatDoesNotBuildOrConvertAnswersFalse)
{
    std::string sOhneVersion(static_cast<const char*>(BlobA.Memory()), static_cast<std::size_t>(BlobA.Size()));
    const std::size_t nVersion = sOhneVersion.find("\r\nVersion=");
    ASSERT_NE(nVersion, std::string::npos);
    sOhneVersion.replace(nVersion, 10, "\r\nFassung=");
    const std::string asText[] = {sOhneVersion, MitFeld(BlobA, "Jalousie", 9, "99")};
    for (const bool bObjekt : {false, true})
    {
        SCOPED_TRACE(bObjekt ? "no device object" : "no version");
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
        TMemoryStream Text;
        Fuelle(Text, asText[bObjekt ? 1 : 0]);
        if (bObjekt)
        {
            Dialogs->Expect(IDOK, "Fehler", "1/2/4");
            Dialogs->Expect(IDOK, "Fehler", "Objekt nicht gefunden.\n");
        }
        bool bErgebnis = true;
        EXPECT_NO_THROW(bErgebnis = pInstanz->ReconstructionItToolImport(&Text, pMeter.get()));
        EXPECT_FALSE(bErgebnis);
        const auto mapEts = ObjekteB();
        EXPECT_EQ(mapEts.count(n0) + mapEts.count(n1), 2u) << "selected before the failure";
        Dialogs.Check();
    }
}

// Mended: the import's and the reconstruction's conversion of the links lost what a link carries.
// It cleared the links and added them again, so that an object sending on an internal group sent on
// its lowest external address afterwards, and where the sending address was unknown in the project
// the next link silently became the sending one; and the links were never made in ETS2 again, so
// that the device's objects (made anew) had no association, and the next opening dropped the links
// from the model too. Device A has an object of each kind: Intern sends on an internal group and has
// 1/2/4 and 1/2/5, Extern sends on 1/2/3 and has an internal group, Fremd sends on 1/2/6, which B's
// project lacks, and has 1/2/4.
class TSendeAdresseTest : public TImportTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        TImportTest::SetUp();
        TEtsObjekt* pIntern = NeuesObjekt(30, 1, "Intern");
        TEtsObjekt* pExtern = NeuesObjekt(31, 1, "Extern");
        TEtsObjekt* pFremd = NeuesObjekt(32, 1, "Fremd");
        ASSERT_TRUE(pIntern && pExtern && pFremd);
        auto* pEins = pInstanz->CreateInternGrpAdr(1, "Eins", false, false);
        auto* pZwei = pInstanz->CreateInternGrpAdr(2, "Zwei", false, false);
        ASSERT_TRUE(pEins && pZwei);
        ASSERT_TRUE(pInstanz->LinkToInternGroup(pEins->GetHandle(), pIntern->GetHandle()));
        for (const auto& [p, wAdresse] : {std::pair{pIntern, Adr(1, 2, 4)}, std::pair{pIntern, Adr(1, 2, 5)},
                                          std::pair{pExtern, Adr(1, 2, 3)}, std::pair{pFremd, Adr(1, 2, 6)},
                                          std::pair{pFremd, Adr(1, 2, 4)}})
        {
            ASSERT_EQ(pLink->CoLinkObjectToSubGroup(p->GetDeviceObjectId(), mapSubA.at(wAdresse), -1, false, true, true), 1);
            p->AddSubGroupLink(mapSubA.at(wAdresse), wAdresse, false);
            p->Write(*pInstanz->GetDatenSatz(p));
        }
        ASSERT_TRUE(pInstanz->LinkToInternGroup(pZwei->GetHandle(), pExtern->GetHandle()));
        ASSERT_TRUE(pIntern->IsSendIntern());
        ASSERT_FALSE(pExtern->IsSendIntern());
        for (TEtsObjekt* p : {pIntern, pExtern, pFremd})
            mapNummer[p->GetIdentifier()] = p->GetObjektNummer();
        sFremd = pFremd->GetName(true);
        Blob(BlobA);
        InstanzB(GetParam());
        for (int nSub : {4, 5})
            pDb->GetOrCreateGroupAddressOfDevice(nDeviceB, 1, 2, nSub, "B");
        if (!GetParam())
            for (const auto& [nIdent, nNummer] : mapNummer)
                ParameterB(nNummer, 1);
        lMeter = pLink->CoMeterDlgOpen(Main.GetHandle(), 2);
        pMeter = std::make_unique<TEtsProgressDialog>(pLink.get(), lMeter);
    }
    void TearDown() override
    {
        pMeter.reset();
        if (lMeter != 0)
            pLink->CoMeterDlgClose(lMeter);
        TImportTest::TearDown();
    }

    TMemoryStream BlobA;
    std::map<int, int> mapNummer;   // identifier -> object number
    AnsiString sFremd;
    long lMeter = 0;
    std::unique_ptr<TEtsProgressDialog> pMeter;
};

TEST_P(TSendeAdresseTest, SendingAddressAndAssociationsStayAsTheDataNameThem)
{
    Dialogs->Expect(IDOK, "Fehler", "Gruppenadresse konnte nicht konvertiert werden.\n1/2/6\nDie Gruppenadresse wird "
                                    "benutzt von: " + sFremd);
    ASSERT_TRUE(GetParam() ? pInstanz->ReconstructionItToolImport(&BlobA, pMeter.get())
                           : pInstanz->UlvoCdiImport(&BlobA, pMeter.get()));
    const long lB124 = SubB(1, 2, 4), lB125 = SubB(1, 2, 5);
    struct RecErwartet
    {
        int nIdentifier;
        std::vector<TObjektBasis::RecGrpAdrId> lstLinks;
        bool bIntern;
        std::vector<std::pair<std::uint16_t, bool>> lstEts;
    };
    const RecErwartet aErwartet[] = {
        {30, {{lB124, Adr(1, 2, 4)}, {lB125, Adr(1, 2, 5)}}, true, {{Adr(1, 2, 4), true}, {Adr(1, 2, 5), false}}},
        {31, {{nSubB123, Adr(1, 2, 3)}}, false, {{Adr(1, 2, 3), true}}},
        // The sending address stays by its address alone; no association claims ETS2's sending mark.
        {32, {{0, Adr(1, 2, 6)}, {lB124, Adr(1, 2, 4)}}, false, {{Adr(1, 2, 4), false}}},
    };
    // As converted, and again after the next opening's rebuild of the links from ETS2.
    for (const bool bGeoeffnet : {false, true})
    {
        if (bGeoeffnet)
        {
            ASSERT_TRUE(pInstanz->UpdateObjectAssociations());
        }
        for (const RecErwartet& e : aErwartet)
        {
            SCOPED_TRACE(std::to_string(e.nIdentifier) + (bGeoeffnet ? " opened again" : " converted"));
            const TObjektBasis* p = Objekt(e.nIdentifier);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(Links(p), e.lstLinks);
            EXPECT_EQ(p->IsSendIntern(), e.bIntern);
            EXPECT_EQ(p->vecInternGrp.size(), e.nIdentifier == 32 ? 0u : 1u);
            const NobexBasic::TDatenStruktur* d = pInstanz->GetDatenSatz(p);
            EXPECT_EQ(d->Bool10, e.bIntern);
            EXPECT_EQ(d->Param14, e.lstLinks.front().id);
            EXPECT_EQ(d->Param15, e.lstLinks.front().address);
            EXPECT_EQ(AssoziationenB(e.nIdentifier), e.lstEts);
        }
    }
    // Once the project has the group and the object its association, that takes the place of the
    // address without id, as the sending one.
    const std::int32_t nB126 = pDb->GetOrCreateGroupAddressOfDevice(nDeviceB, 1, 2, 6, "B");
    ASSERT_EQ(pDb->LinkObjectToSubGroup(static_cast<std::int32_t>(dynamic_cast<TEtsObjekt*>(Objekt(32))->GetDeviceObjectId()),
                                        nB126, -1),
              1);
    ASSERT_TRUE(pInstanz->UpdateObjectAssociations());
    EXPECT_EQ(Links(Objekt(32)), (std::vector<TObjektBasis::RecGrpAdrId>{{nB126, Adr(1, 2, 6)}, {lB124, Adr(1, 2, 4)}}));
}

// A surplus association that held ETS2's sending mark goes before the links are made: the mark does
// not pass on to an association of the object that sends on an address without an id.
TEST_P(TSendeAdresseTest, SurplusSendingAssociationHandsNoMarkOn)
{
    if (GetParam())
        GTEST_SKIP() << "the reconstruction selects the device objects anew";
    const std::int32_t nB128 = pDb->GetOrCreateGroupAddressOfDevice(nDeviceB, 1, 2, 8, "Acht");
    ASSERT_EQ(pDb->LinkObjectToSubGroup(ObjekteB().at(mapNummer.at(32)).first, nB128, -1), 1);
    Dialogs->Expect(IDOK, "Fehler", "Gruppenadresse konnte nicht konvertiert werden.\n1/2/6\nDie Gruppenadresse wird "
                                    "benutzt von: " + sFremd);
    ASSERT_TRUE(pInstanz->UlvoCdiImport(&BlobA, pMeter.get()));
    EXPECT_EQ(Links(Objekt(32)), (std::vector<TObjektBasis::RecGrpAdrId>{{0, Adr(1, 2, 6)}, {SubB(1, 2, 4), Adr(1, 2, 4)}}));
    EXPECT_EQ(AssoziationenB(32), (std::vector<std::pair<std::uint16_t, bool>>{{Adr(1, 2, 4), false}}));
}

INSTANTIATE_TEST_SUITE_P(Wege, TSendeAdresseTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Rekonstruktion" : "Import";
                         });

// An association that ETS2 refuses in the target project (its group there has another size type) is
// shown and goes like an unknown address: the link leaves the object, a sending one stays by its
// address alone, and the conversion goes on and answers true.
class TAbgelehntTest : public TImportTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(TAbgelehntTest, RefusedAssociationIsShownTheLinkGoesAndTheConversionGoesOn)
{
    // A: Wert sends on 1/2/3 and has 1/2/4, Zahl sends on 1/2/4 and has 1/2/3 (both one byte);
    // Licht (one bit) gives B's 1/2/4 its size.
    TEtsObjekt* pLicht = NeuesObjekt(30, 1, "Licht");
    TEtsObjekt* pWert = NeuesObjekt(31, 8, "Wert");
    TEtsObjekt* pZahl = NeuesObjekt(32, 8, "Zahl");
    ASSERT_TRUE(pLicht && pWert && pZahl);
    Verbinde(pWert, Adr(1, 2, 3));
    Verbinde(pWert, Adr(1, 2, 4));
    Verbinde(pZahl, Adr(1, 2, 4));
    Verbinde(pZahl, Adr(1, 2, 3));
    const auto lLichtA = static_cast<std::int32_t>(pLicht->GetDeviceObjectId());
    // object number -> type (the parameter value that carries its device object)
    std::map<int, int> mapTyp;
    for (TEtsObjekt* p : {pLicht, pWert, pZahl})
        mapTyp[p->GetObjektNummer()] = p == pLicht ? 1 : 8;
    const AnsiString sWert = pWert->GetName(true), sZahl = pZahl->GetName(true);
    TMemoryStream BlobA;
    Blob(BlobA);
    InstanzB(GetParam());
    const std::int32_t nB124 = pDb->GetOrCreateGroupAddressOfDevice(nDeviceB, 1, 2, 4, "B");
    ASSERT_EQ(pDb->LinkObjectToSubGroup(lLichtA, nB124, -1), 1);
    if (!GetParam())
        for (const auto& [nNummer, nTyp] : mapTyp)
            ParameterB(nNummer, nTyp);
    const long lMeter = pLink->CoMeterDlgOpen(Main.GetHandle(), 2);
    auto pMeter = std::make_unique<TEtsProgressDialog>(pLink.get(), lMeter);

    for (const AnsiString& sName : {sWert, sZahl})
        Dialogs->Expect(IDOK, "Verbindung Objekt <-> Gruppenadresse",
                        Ansi("Herstellen der Verbindung nicht möglich.\n Objekt hat den falschen Typ.\nDie Gruppenadresse "
                             "wird benutzt von: ") + sName + "\n1/2/4");
    EXPECT_TRUE(GetParam() ? pInstanz->ReconstructionItToolImport(&BlobA, pMeter.get())
                           : pInstanz->UlvoCdiImport(&BlobA, pMeter.get()));
    pMeter.reset();
    pLink->CoMeterDlgClose(lMeter);

    EXPECT_EQ(Links(Objekt(31)), (std::vector<TObjektBasis::RecGrpAdrId>{{nSubB123, Adr(1, 2, 3)}}));
    EXPECT_EQ(AssoziationenB(31), (std::vector<std::pair<std::uint16_t, bool>>{{Adr(1, 2, 3), true}}));
    EXPECT_EQ(Links(Objekt(32)), (std::vector<TObjektBasis::RecGrpAdrId>{{0, Adr(1, 2, 4)}, {nSubB123, Adr(1, 2, 3)}}));
    EXPECT_EQ(AssoziationenB(32), (std::vector<std::pair<std::uint16_t, bool>>{{Adr(1, 2, 3), false}}))
        << "no association claims the sending mark of the address ETS2 refused";
    EXPECT_EQ(pInstanz->GetDatenSatz(Objekt(32))->Param14, 0) << "written into the record";
}

INSTANTIATE_TEST_SUITE_P(Wege, TAbgelehntTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Rekonstruktion" : "Import";
                         });

// An error of the link ends the reconstruction with false; the import lets it pass to the request
// handler. Here the tool ends the link while the meter stands at 15 (the link is no longer in order,
// as after its answer to the tool): the next call to the tool raises the link's error.
class TLinkWegTest : public TAnfrageImportTest, public ::testing::WithParamInterface<bool>
{
protected:
    void TearDown() override
    {
        Meter.SetTraceSink(nullptr);
        lMeter = 0;   // gone with the link
        TAnfrageImportTest::TearDown();
    }
};

TEST_P(TLinkWegTest, ErrorOfTheLinkEndsTheReconstructionWithFalseAndPassesTheImport)
{
    const bool bRekonstruktion = GetParam();
    ObjekteInB();
    AnsiString sZeile;
    sZeile.printf("position %ld 15", lMeter);
    Meter.SetTraceSink([this, sZeile](const AnsiString& s) {
        if (s == sZeile)
            pLink->ReturnToEts(0);
    });
    if (bRekonstruktion)
    {
        bool bErgebnis = true;
        EXPECT_NO_THROW(bErgebnis = pInstanz->ReconstructionItToolImport(&BlobA, pMeter.get()));
        EXPECT_FALSE(bErgebnis);
        EXPECT_EQ(ObjekteB().size(), 2u) << "the objects were selected before";
    }
    else
        EXPECT_THROW(pInstanz->UlvoCdiImport(&BlobA, pMeter.get()), Exception);
    EXPECT_FALSE(pLink->IsInOrder());
    Ets2::TEts2Fortschritt::RecMeter Rec;
    ASSERT_TRUE(Meter.GetMeter(static_cast<std::uint32_t>(lMeter), Rec));
    EXPECT_EQ(Rec.nPosition, 15);
}

INSTANTIATE_TEST_SUITE_P(Wege, TLinkWegTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Rekonstruktion" : "Import";
                         });

// The user aborts at the meter while it stands at 10, 15 or 20: the reconstruction ends there with
// false. At 10 nothing has changed yet; at 15 and 20 the text's device objects are selected in ETS2
// and the device is built from the text, its links still those of the source project.
class TRekoAbbruchTest : public TAnfrageImportTest, public ::testing::WithParamInterface<int>
{
protected:
    void TearDown() override
    {
        Meter.SetTraceSink(nullptr);
        Meter.SetAbortFlag(false);
        TAnfrageImportTest::TearDown();
    }
};

TEST_P(TRekoAbbruchTest, AbortAtTheMeterEndsWithFalse)
{
    const int nStelle = GetParam();
    ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    NeuesObjekt(40, 1, "Vorher");
    const int nVorher = dynamic_cast<TEtsObjekt*>(Objekt(40))->GetObjektNummer();
    AnsiString sZeile;
    sZeile.printf("position %ld %d", lMeter, nStelle);
    Meter.SetTraceSink([this, sZeile](const AnsiString& s) {
        if (s == sZeile)
            Meter.SetAbortFlag(true);
    });
    EXPECT_FALSE(pInstanz->ReconstructionItToolImport(&BlobA, pMeter.get()));
    Ets2::TEts2Fortschritt::RecMeter Rec;
    ASSERT_TRUE(Meter.GetMeter(static_cast<std::uint32_t>(lMeter), Rec));
    EXPECT_EQ(Rec.nPosition, nStelle) << "it went no further";
    const auto mapEts = ObjekteB();
    if (nStelle == 10)
    {
        EXPECT_NE(Objekt(40), nullptr);
        EXPECT_EQ(mapEts.size(), 1u);
        EXPECT_EQ(mapEts.count(nVorher), 1u) << "nothing removed";
        return;
    }
    EXPECT_EQ(mapEts.size(), 2u);
    EXPECT_EQ(mapEts.count(n0) + mapEts.count(n1), 2u);
    EXPECT_EQ(Objekt(40), nullptr);
    EXPECT_EQ(Links(Objekt(30)), (std::vector<TObjektBasis::RecGrpAdrId>{{nSub123, Adr(1, 2, 3)},
                                                                          {mapSubA.at(Adr(1, 2, 4)), Adr(1, 2, 4)}}))
        << "not converted";
}

INSTANTIATE_TEST_SUITE_P(Stellen, TRekoAbbruchTest, ::testing::Values(10, 15, 20));

// The conversion of an object that the model holds under a communication object's record but that is
// none it knows: the type id 806 of an object that is no ETS object, or a type id of neither kind.
// Each ends the conversion with false after its detail box (warning icon).
TEST_F(TImportTest, ConversionOfAnObjectOfAnotherKindShowsItsDetailBox)
{
    class TFremdesObjekt : public NobexUlvoEts::TUlvoObjekt
    {
    public:
        TFremdesObjekt(HWND hMain, NobexBasic::TDataBasis* pSystem, int nTyp)
            : TUlvoObjekt(hMain, pSystem->GetSystemHandle(), pSystem->GetHandle(), "Fremd", true, false, true, true,
                          false, false, 0, 1000 + 20, 0, NobexUlvoEts::TEnumObjectType(1), 60, 0),
              m_nTyp(nTyp)
        {
        }
        int GetTyp() const override { return m_nTyp; }

    private:
        int m_nTyp;
    };
    for (const int nTyp : {806, 808})
    {
        SCOPED_TRACE(nTyp);
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
        auto* p = new TFremdesObjekt(Main.GetHandle(), pInstanz->GetDevice(), nTyp);
        ASSERT_TRUE(pInstanz->SetPointer2List(p));
        pInstanz->GetDatenSatz(p)->Typ = nTyp == 806 ? 806 : 807;
        const AnsiString sDetail = nTyp == 806 ? Ansi("Das übergebene Objekt konnte nicht auf TEtsObjekt gecastet werden")
                                               : "unbekannter Objekttyp\nName" + p->GetName(true) + "\nTyp808";
        Dialogs->Expect(IDOK, "Fehler", "Fehler beim Konvertieren der Objektdaten aufgetreten.");
        EXPECT_FALSE(pInstanz->KonvertEtsIds(0, nullptr));
        ASSERT_FALSE(Dialogs->Shown().empty());
        const TUserDialogRequest r = Dialogs->Shown().back();
        EXPECT_EQ(r.eKind, TUserDialogKind::DetailBox);
        EXPECT_EQ(r.sDetail, sDetail);
        EXPECT_EQ(r.Field(UserDialogField::Function), "TDeviceInstanz::KonvertEtsIds");
        EXPECT_EQ(r.nFlags, static_cast<UINT>(MB_ICONWARNING));
        Dialogs.Check();
    }
}

// --- A new group address that ETS2 refuses ------------------------------------------------------

// The stand-in in its own process, on a project file that the test can make refuse what the
// program asks for (a trigger of the database).
class TImportNeueAdresseTest : public TEts2ProzessTest
{
protected:
    // The stand-in logs why it refuses a call.
    std::vector<std::string> ServeOptionen() override { return {"--verbose"}; }
};

// The check finds 1/2/4 missing and the user has it created; ETS2 refuses to make it. Both boxes are
// shown, the import goes on without that link and answers false.
TEST_F(TImportNeueAdresseTest, AddressThatTheToolRefusesIsShownAndTheImportGoesOn)
{
    ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    const std::int32_t nSub124 = pDb->GetOrCreateGroupAddress(nProjekt, 1, 2, 4, "Flur");
    auto* pObjekt = dynamic_cast<TEtsObjekt*>(pInstanz->AddEtsObjectByDisplayOrder(1003, 1, 0, pInstanz->GetDevice(), false, true));
    ASSERT_NE(pObjekt, nullptr);
    const int nNummer = pObjekt->GetObjektNummer();
    ASSERT_NE(SendMessage(Main.GetHandle(), NobexBasic::WM_USER_LINKTOSUBGROUP, static_cast<WPARAM>(nSub124),
                          pObjekt->GetHandle()),
              0);
    TMemoryStream Blob;
    pInstanz->CopyStrukturDatenToDB(nullptr, &Blob);

    // Meanwhile 1/2/4 went from the project, and ETS2 makes no new group address.
    Sql("PRAGMA foreign_keys = ON; DELETE FROM sub_group WHERE id = " + std::to_string(nSub124) + ";");
    Sql("CREATE TRIGGER keine_neue BEFORE INSERT ON sub_group BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");
    // The device opened again.
    Main.pInstanz = nullptr;
    EtsBridge::DAL_DEVICE d;
    ASSERT_EQ(pLink->DalGetDeviceData(3, nDevice, -1, -1, -1, -1, &d), 0);
    pInstanz = std::make_unique<TDeviceInstanzKav>(&Main, d, &Main.FormVerw);
    Main.pInstanz = pInstanz.get();
    ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));

    AnsiString sStatus;
    Dialogs->ExpectPlay(KavConfig::TFDlgGaCheck::pszDialogName, [&sStatus](TUserDialogRequest& r) {
        auto& Dlg = *dynamic_cast<KavConfig::TFDlgGaCheck*>(r.pModel);
        for (int i = 0; i < Dlg.ListView().Count(); ++i)
            sStatus += Dlg.ListView().Item(i)->sCaption + "=" + Dlg.ListView().Item(i)->lstSubItems.at(2) + ";";
        Dlg.ButtonCreateFailedGaClick();
        return Dlg.PressOk();
    });
    Dialogs->Expect(IDOK, "Hinweis", "Gruppenadresse [1/2/4] konnte nicht angelegt werden!");
    Dialogs->Expect(IDOK, "Import", "Fehler beim GAs anlegen");
    Dialogs->Expect(IDOK, "Import", "Fehler beim Konvertieren der Gruppenadresse aufgetreten.");
    const std::size_t nAb = Dialogs->Shown().size();
    EXPECT_FALSE(pInstanz->UlvoImport(&Blob, true));
    EXPECT_EQ(sStatus, "1/2/4=fehlt;");
    EXPECT_EQ(Boxen(Dialogs->Shown(), nAb),
              (std::vector<std::string>{
                  "Hinweis | Gruppenadresse [1/2/4] konnte nicht angelegt werden! | " +
                      std::to_string(MB_OK | MB_ICONINFORMATION),
                  "Import | Fehler beim GAs anlegen | " + ncWarnung,
                  "Import | Fehler beim Konvertieren der Gruppenadresse aufgetreten.\nGruppenadresse nicht gefunden.\n"
                  "Gruppenadresse: 1/2/4 | " + ncWarnung}));
    EXPECT_NE(pStandIn->Errors().find("FKT_CoCreateGroupAddress 1/2/4 for device " + std::to_string(nDevice) +
                                      " refused"),
              std::string::npos)
        << pStandIn->Errors();

    // The import went on: the object is there again, in the model and in ETS2, without the link.
    long lWert = 0;
    std::list<TEtsObjekt*> lstEts;
    ASSERT_TRUE(pInstanz->GetEtsObjectByDisplayOrder(1003, lWert, &lstEts));
    ASSERT_EQ(lstEts.size(), 1u);
    EXPECT_EQ(lstEts.front()->GetObjektNummer(), nNummer);
    EXPECT_TRUE(lstEts.front()->vecGrpAdrId.empty());
    EXPECT_EQ(pInstanz->GetDatenSatz(lstEts.front())->Param15, 0);
    EXPECT_TRUE(Assoziationen(static_cast<std::int32_t>(lstEts.front()->GetDeviceObjectId())).empty());
}

} // namespace
