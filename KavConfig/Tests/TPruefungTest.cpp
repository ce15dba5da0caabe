// Checks of a whole device: the character-set version, the display lines' registers and the ETS
// database check against the engineering-tool stand-in.
#include <gtest/gtest.h>

#include <ostream>

#include "KavConfigTestUmgebung.h"
#include "LeeresGeraet.h"
#include "TEtsObjekt.h"
#include "TZeile.h"

namespace {

using namespace KavConfigTest;
using NobexBasic::tagRecModifyE2iData;

// --- Character-set version ---------------------------------------------------------------------

class TZeichensatzVersionTest : public TInstanzTest
{
protected:
    bool Version(const std::string& sText)
    {
        Fuelle(*pInstanz->GetZeichensatzStream(), sText);
        return pInstanz->GetCharSetVersion(alVersion);
    }
    long alVersion[2] = {-1, -1};
};

TEST_F(TZeichensatzVersionTest, FullHeaderLineGivesMajorAndMinor)
{
    EXPECT_TRUE(Version("SX Version: 1. 6 Typ:ULVO/Pertano\r\nS0030000FC\r\n"));
    EXPECT_EQ(alVersion[0], 1);
    EXPECT_EQ(alVersion[1], 6);
}

TEST_F(TZeichensatzVersionTest, CutHeaderLineIsReportedAndKeepsTheVersion)
{
    Dialogs->Expect(IDOK, Ansi("Versions-Überprüfung"), "Unbekannte Version\nSX Version: 1. 6");
    EXPECT_FALSE(Version("SX Version: 1. 6\r\n"));
    EXPECT_EQ(alVersion[0], -1);
    EXPECT_EQ(alVersion[1], -1);
    // No line, or an empty first line: false without a message.
    EXPECT_FALSE(Version(""));
    EXPECT_FALSE(Version("\r\nSX Version: 1. 6 Typ:X\r\n"));
}

// --- Display lines and their registers ---------------------------------------------------------

class TZeilenPruefungTest : public TInstanzTest
{
protected:
    void SetUp() override
    {
        TInstanzTest::SetUp();
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
    }
    NobexBasic::TDataBasis* Zeile(int nHandle, const char* pszName, int nFunktion)
    {
        auto* p = new NobexKav::TZeile(Main.GetHandle(), 1, 1, pszName, nHandle);
        NobexBasic::TDatenStruktur d;
        d.Handle = nHandle;
        d.Typ = 6335;
        d.System = 1;
        d.Parent = 1;
        d.Name = pszName;
        d.Param1 = nHandle;
        d.Param4 = nFunktion;
        p->InitFromDB(d);
        pInstanz->SetPointer2List(p);
        p->Write(*pInstanz->GetDatenSatz(p));
        return p;
    }
};

TEST_F(TZeilenPruefungTest, LinesWithoutValueFunctionsPassWithoutRegisters)
{
    Zeile(20, "Uhr", 1);
    Zeile(21, "Helligkeit", 6);
    Zeile(22, "Menue", 12);
    AnsiString sBericht = "vorher";
    EXPECT_TRUE(pInstanz->CheckDisplayFunktionRegister(&sBericht));
    EXPECT_EQ(sBericht, AnsiString("vorher"));
}

TEST_F(TZeilenPruefungTest, SwitchingLineWithoutRegisterIsListedAndUnknownNumberShown)
{
    auto* pSchalten = Zeile(20, "Schalten", 5);
    Zeile(21, "Kaputt", 14);
    Dialogs->Expect(IDOK, "TDeviceInstanzKav::CheckDisplayFunktionRegister", "unbekannte Funktionsnr:14");
    AnsiString sBericht;
    EXPECT_FALSE(pInstanz->CheckDisplayFunktionRegister(&sBericht));
    // Line break, parent, "/", line, "/", function (this line has no function object).
    const AnsiString sEintrag = "\n" + pInstanz->GetDevice()->GetName(true) + "/" + pSchalten->GetName(true) + "/";
    EXPECT_EQ(sBericht, Ansi("\n\nFolgende Zeilenfunktionen sind nicht in Ordnung:\n") + sEintrag +
                            Ansi("\n\nBitte löschen Sie die Funktionen der aufgelisteten Zeilen und legen die "
                                 "Funktionen neu an."));
}

TEST_F(TZeilenPruefungTest, DeviceWithoutLinesReportsTheMissingRecord)
{
    AnsiString sBericht;
    EXPECT_FALSE(pInstanz->CheckDisplayFunktionRegister(&sBericht));
    EXPECT_EQ(sBericht, AnsiString("Datensatz wurde nicht gefunden."));
}

TEST_F(TZeilenPruefungTest, DataStructureCheckShowsOneBoxAndAnswersFalseOnAFault)
{
    Zeile(20, "Schalten", 5);
    Dialogs->Expect(IDOK, Ansi("Pertano:Datenstruktur überprüfen"), "Folgende Zeilenfunktionen sind nicht in Ordnung:");
    // One meaning for the instance's and the panel's check: true when no fault was found.
    EXPECT_FALSE(pInstanz->CheckDatenstruktur(nullptr));
    TUserDialogRequest Box;
    for (const auto& r : Dialogs->Shown())
        if (r.eKind == TUserDialogKind::DetailBox)
            Box = r;
    EXPECT_NE(std::string(Box.sText.c_str()).find("Datenbank"), std::string::npos) << "the ETS check ran first";
    EXPECT_EQ(std::string(Box.sDetail.c_str()).rfind("Physikalische Adresse: ", 0), 0u);
}

TEST_F(TZeilenPruefungTest, ReconstructionItemsOnADeviceWithoutModulesCreateNothing)
{
    const int nVorher = pInstanz->GetAnzahlDatensaetze();
    EXPECT_EQ(pInstanz->CreateDsRegisterVariablenAndTimerAfterReco(), 1);
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nVorher);
}

// --- ETS database check ------------------------------------------------------------------------

class TEtsObjektCheckTest : public TEts2Test
{
protected:
    void SetUp() override
    {
        TEts2Test::SetUp();
        ASSERT_TRUE(LadeLeeresGeraet(*pInstanz));
        pSystem = pInstanz->GetDevice();
    }

    // A one-bit ETS object of the panel (the first takes object number 0).
    void NeuesObjekt(int nIdentifier)
    {
        std::list<tagRecModifyE2iData> lst(1);
        auto& o = lst.front().recObjekt;
        lst.front().bArt = NobexBasic::ncModifyArtObjekt;
        o.nParentHandle = pSystem->GetHandle();
        o.pParent = pSystem;
        o.eIdentifier = nIdentifier;
        o.eObjektTyp = 1;
        o.sName = "Objekt";
        o.fNeu = true;
        ASSERT_TRUE(pInstanz->ModifyE2IMemoryData(&lst));
    }

    // The device parameter of the panel product that carries object nNummer (display order
    // 1000 + n, value = size code + 1) goes to nWert in ETS2 through the link; answers its id.
    long SetzeParameter(int nNummer, long nWert)
    {
        Ets2::RecDalFilter f;
        f.aFilter[0] = Ets2::ncPanelProduktId;
        f.aFilter[1] = Ets2::ncPanelDisplayOrderBasis + nNummer;
        Ets2::RecParameter Parameter;
        EXPECT_TRUE(pDb->FindParameter(f, 0, Parameter));
        Ets2::RecDalFilter g;
        g.aFilter[0] = nDevice;
        Ets2::RecDeviceParam Rec;
        for (std::int64_t nNach = 0; pDb->FindDeviceParam(g, nNach, Rec); nNach = Rec.nId)
            if (Rec.nParameterId == Parameter.nId)
            {
                EXPECT_EQ(pLink->CoSetDeviceParameterValueLong(Rec.nId, nWert, false, false), 1);
                return Rec.nId;
            }
        ADD_FAILURE() << "no parameter for object " << nNummer;
        return 0;
    }

    long Wert(long lParamId)
    {
        std::list<EtsBridge::DAL_DEVICE_PARAM> lstParams;
        std::list<EtsBridge::DAL_DEVICE_OBJECT> lstObjekte;
        pInstanz->CreateEtsDBList(lstParams, lstObjekte);
        for (const auto& p : lstParams)
            if (p.lDeviceParamId == lParamId)
                return p.lValue;
        return -1;
    }

    NobexBasic::TDataBasis* pSystem = nullptr;
};

TEST_F(TEtsObjektCheckTest, NothingFoundEndsTheRun)
{
    NeuesObjekt(30);
    Dialogs->Expect(IDOK, Ansi("Ets-Datenbank überprüfen."), Ansi("Datenbank Überprüfung beendet."));
    EXPECT_TRUE(pInstanz->EtsObjektCheck(nullptr));
    AnsiString sBericht;
    EXPECT_TRUE(pInstanz->EtsObjektCheck(&sBericht));
    EXPECT_EQ(sBericht, Ansi("\nDatenbank Überprüfung beendet."));
}

TEST_F(TEtsObjektCheckTest, FindingsTableSurplusRepairedMissingNotAndBothFalse)
{
    const AnsiString sNicht = Ansi("Die Datenbank konnte nicht repariert werden.\nBitte löschen Sie das Gerät und "
                                   "legen Sie es neu an.");
    NeuesObjekt(30);  // object 0
    NeuesObjekt(31);  // object 1

    // Surplus: ETS2 carries object 5, which the model lacks; the check sets its parameter to 0.
    const long lUeber = SetzeParameter(5, 1);
    AnsiString sBericht;
    EXPECT_TRUE(pInstanz->EtsObjektCheck(&sBericht));
    EXPECT_EQ(sBericht, Ansi("\nAchtung: Ets-Datenbank enthält überzählige Daten.\nObjekt Nr.:5\n\nDatenbank wurde "
                             "korrigiert.\nDatenbank Überprüfung beendet."));
    EXPECT_EQ(Wert(lUeber), 0);

    // Missing: the model's object 1 lost its parameter in ETS2; not repairable.
    const long lFehlt = SetzeParameter(1, 0);
    sBericht = AnsiString();
    EXPECT_FALSE(pInstanz->EtsObjektCheck(&sBericht));
    EXPECT_EQ(sBericht, Ansi("\nAchtung: Objekt nicht in der Ets-Datenbank gefunden.\nObjekt Nr.:1\n\n") + sNicht + "\n" +
                            sNicht);
    EXPECT_EQ(Wert(lFehlt), 0);

    // Both: the unrepaired finding decides the end although the surplus was repaired afterwards.
    SetzeParameter(5, 1);
    Dialogs->Expect(IDOK, "Fehler", "Objekt Nr.:1");
    Dialogs->Expect(IDOK, Ansi("Ets-Datenbank überprüfen."), "Objekt Nr.:5");
    Dialogs->Expect(IDOK, Ansi("Ets-Datenbank überprüfen."), sNicht);
    EXPECT_FALSE(pInstanz->EtsObjektCheck(nullptr));
}

} // namespace
