// Device parameters, module profile, progress meter and log set-up against the engineering-tool
// stand-in.
#include "Ets2TestProjekt.h"
#include "LogInit.h"
#include "TEts2Sqlite.h"
#include "TEtsDeviceParam.h"
#include "TEtsProfile.h"
#include "TEtsProgressDialog.h"

namespace {

using EtsExtensionTest::Ets2TestProjekt;

class DeviceParam : public Ets2TestProjekt
{
protected:
    long WertImProjekt(std::int32_t nParameterId)
    {
        EtsBridge::DAL_DEVICE_PARAM rec;
        for (int nMode = EtsBridge::DAL_MODE_FIRST;
             pLink->DalGetDeviceParamData(nMode, -1, nDevice, &rec) == EtsBridge::DAL_OK; nMode = EtsBridge::DAL_MODE_NEXT)
            if (rec.lParameterId == nParameterId)
                return rec.lValue;
        return -12345;
    }
};

// Setting the value of a display order makes ETS2 create that value's object and remove the other;
// the list holds what the parameter carries afterwards.
TEST_F(DeviceParam, ValueDecidesTheObjects)
{
    TEtsDeviceParam Param(pLink.get(), nDevice);
    long lWert = -1;
    std::list<tagDAL_OBJECT_INFO> lst;
    ASSERT_EQ(Param.GetDeviceParamData(1100, lWert, lst), TEtsDeviceParam::nOk);
    EXPECT_EQ(lWert, 0);
    EXPECT_TRUE(lst.empty());

    ASSERT_EQ(Param.SetDeviceParamData(1100, 2, lst), TEtsDeviceParam::nOk);
    ASSERT_EQ(lst.size(), 1u);
    const tagDAL_OBJECT_INFO& Info = lst.front();
    EXPECT_EQ(Info.sObjectName, "Taste 1");
    EXPECT_EQ(Info.sFunctionText, "Dimmen");
    EXPECT_EQ(Info.wObjectNumber, 4);
    EXPECT_EQ(Info.bObjectType, 3);
    EXPECT_EQ(Info.lValueB, 2);
    EXPECT_NE(Info.lDeviceObjectId, 0);
    EXPECT_NE(Info.lObjectId, 0);

    lst.clear();
    ASSERT_EQ(Param.SetDeviceParamData(1100, 1, lst), TEtsDeviceParam::nOk);
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst.front().wObjectNumber, 3);
    EXPECT_EQ(lst.front().bObjectType, 0);
    lst.clear();
    ASSERT_EQ(Param.GetDeviceParamData(1100, lWert, lst), TEtsDeviceParam::nOk);
    EXPECT_EQ(lWert, 1);
    EXPECT_EQ(lst.size(), 1u);
    EXPECT_EQ(WertImProjekt(nParamTaste), 1);
}

TEST_F(DeviceParam, UnknownParameterOrDeviceIsNotFound)
{
    TEtsDeviceParam Param(pLink.get(), nDevice);
    long lWert = 7;
    std::list<tagDAL_OBJECT_INFO> lst;
    EXPECT_EQ(Param.GetDeviceParamData(4711, lWert, lst), TEtsDeviceParam::nNichtGefunden);
    EXPECT_EQ(lWert, 7);
    EXPECT_EQ(Param.SetDeviceParamData("GibtEsNicht", 1), TEtsDeviceParam::nNichtGefunden);
    TEtsDeviceParam Fremd(pLink.get(), 99999);
    EXPECT_EQ(Fremd.SetDeviceParamData(1100, 1, lst), TEtsDeviceParam::nNichtGefunden);
    EXPECT_TRUE(lst.empty());
}

// ETS2 refusing the value (here its project database, through a trigger of a second connection)
// is code 2, by display order and by name; the parameter keeps its value and its object, none is
// made, and the list stays empty. Once ETS2 takes values again, the same parameter is set.
TEST_F(DeviceParam, RefusedValueIsCode2AndChangesNothing)
{
    TEtsDeviceParam Param(pLink.get(), nDevice);
    std::list<tagDAL_OBJECT_INFO> lst;
    ASSERT_EQ(Param.SetDeviceParamData(1100, 1, lst), TEtsDeviceParam::nOk);
    lst.clear();
    Ets2::TEts2SqlVerbindung Sql(TNativePath((Ordner.Pfad() / "ets2.db").string()),
                                 Ets2::TEts2SqlVerbindung::TEnumOpen::Existing);
    Sql.ExecuteFixed("CREATE TRIGGER gesperrt BEFORE UPDATE ON device_parameter BEGIN SELECT RAISE(ABORT, 'gesperrt'); END;");

    EXPECT_EQ(Param.SetDeviceParamData(1100, 2, lst), TEtsDeviceParam::nFehlerErzeugen);
    EXPECT_TRUE(lst.empty());
    EXPECT_EQ(Param.SetDeviceParamData("Taste 1", 2), TEtsDeviceParam::nFehlerErzeugen);
    EXPECT_EQ(WertImProjekt(nParamTaste), 1);
    long lWert = -1;
    ASSERT_EQ(Param.GetDeviceParamData(1100, lWert, lst), TEtsDeviceParam::nOk);
    EXPECT_EQ(lWert, 1);
    ASSERT_EQ(lst.size(), 1u) << "the object of value 1 stays, the one of value 2 is not made";
    EXPECT_EQ(lst.front().wObjectNumber, 3);

    Sql.ExecuteFixed("DROP TRIGGER gesperrt;");
    lst.clear();
    ASSERT_EQ(Param.SetDeviceParamData(1100, 2, lst), TEtsDeviceParam::nOk);
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst.front().wObjectNumber, 4);
}

TEST_F(DeviceParam, ByNameSetsTheDeviceId)
{
    TEtsDeviceParam Param(pLink.get(), nDevice);
    EXPECT_EQ(Param.SetDeviceParamData("DeviceId", nDevice), TEtsDeviceParam::nOk);
    EXPECT_EQ(WertImProjekt(nParamDeviceId), nDevice);
}

// Values written are read back; a missing key gives the default; an integer read of a text that
// starts with no number gives 0.
TEST_F(DeviceParam, ProfileReadsWhatWasWritten)
{
    {
        TEtsProfile Profil(pLink.get());
        EXPECT_TRUE(Profil.Write("Download", "MaxRepeat", 7));
        EXPECT_TRUE(Profil.Write("Download", "ForceFirmware", true));
        EXPECT_TRUE(Profil.Write("Download", "UserMemAlles", false));
        ASSERT_TRUE(pLink->ProfileWrite("Default", "MaxRepeat", "abc"));
    }
    TEtsProfile Profil(pLink.get());
    int n = -1;
    bool b = false;
    EXPECT_TRUE(Profil.Read("Download", "MaxRepeat", 3, n));
    EXPECT_EQ(n, 7);
    EXPECT_TRUE(Profil.Read("download", "forcefirmware", false, b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(Profil.Read("Download", "UserMemAlles", true, b));
    EXPECT_FALSE(b);
    EXPECT_TRUE(Profil.Read("Download", "CleanModuleIds", true, b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(Profil.Read("Default", "Fehlt", 3, n));
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(Profil.Read("Default", "MaxRepeat", 3, n));
    EXPECT_EQ(n, 0);
}

TEST(ProfileInt, LeadingDigitsCount)
{
    EXPECT_EQ(TEtsProfile::ProfileInt("12abc"), 12);
    EXPECT_EQ(TEtsProfile::ProfileInt(" -5"), -5);
    EXPECT_EQ(TEtsProfile::ProfileInt(""), 0);
    EXPECT_EQ(TEtsProfile::ProfileInt("x1"), 0);
    EXPECT_EQ(TEtsProfile::ProfileInt("99999999999"), 2147483647);
}

TEST(ProfileOhneLink, AnswersFalseAndKeepsTheValue)
{
    TEtsProfile Profil(nullptr);
    int n = 42;
    EXPECT_FALSE(Profil.Read("Download", "MaxRepeat", 3, n));
    EXPECT_EQ(n, 42);
    EXPECT_FALSE(Profil.Write("Download", "MaxRepeat", 3));
}

// A dialog made with a window value opens its own meter at first use and closes it at its end; the
// three text calls reach the meter's lines 0, 1 and 2; an abort stays reported.
TEST_F(DeviceParam, ProgressDialogWithItsOwnMeter)
{
    long lMeter = 0;
    {
        TEtsProgressDialog Dialog(pLink.get(), static_cast<void*>(nullptr));
        EXPECT_EQ(Dialog.GetMeter(), 0);
        EXPECT_FALSE(Dialog.EtsGetAbortFlag());
        Dialog.EtsMeterSetText1("Compiler");
        Dialog.EtsShowMeter(false);
        Dialog.EtsMeterSetPosition(0);
        Dialog.EtsMeterSetText2("Objekttabelle erstellen");
        Dialog.EtsMeterSetText("Lade Ets Daten...");
        Dialog.EtsMeterSetPosition(20);
        lMeter = Dialog.GetMeter();
        ASSERT_NE(lMeter, 0);
        Ets2::TEts2Fortschritt::RecMeter Rec;
        ASSERT_TRUE(Meter.GetMeter(static_cast<std::uint32_t>(lMeter), Rec));
        EXPECT_EQ(Rec.asText[0], "Lade Ets Daten...");
        EXPECT_EQ(Rec.asText[1], "Compiler");
        EXPECT_EQ(Rec.asText[2], "Objekttabelle erstellen");
        EXPECT_EQ(Rec.nPosition, 20);
        EXPECT_EQ(Rec.nKind, TEtsProgressDialog::nEigeneMeterArt);

        EXPECT_FALSE(Dialog.EtsGetAbortFlag());
        EXPECT_FALSE(Dialog.EtsAbortNotified());
        Meter.SetAbortFlag(true);
        EXPECT_TRUE(Dialog.EtsGetAbortFlag());
        Meter.SetAbortFlag(false);
        EXPECT_TRUE(Dialog.EtsGetAbortFlag());
    }
    EXPECT_FALSE(Meter.IsOpen(static_cast<std::uint32_t>(lMeter)));
}

// ETS2's notice of an abort reaches the dialog without a call: for the meters open when the abort
// is set, and for one opened while it stands; a meter closed meanwhile is not told. (The stand-in
// runs on a thread of its own here: the notice comes within a moment of real time.)
TEST_F(DeviceParam, AbortNoticeWithoutACall)
{
    const auto Gemeldet = [](TEtsProgressDialog& d) {
        for (int i = 0; i < 5000 && !d.EtsAbortNotified(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return d.EtsAbortNotified();
    };
    Meter.SetAbortFlag(false);
    TEtsProgressDialog Offen(pLink.get(), static_cast<void*>(nullptr));
    Offen.EtsShowMeter(true);
    TEtsProgressDialog Geschlossen(pLink.get(), static_cast<void*>(nullptr));
    Geschlossen.EtsShowMeter(true);
    const long lGeschlossen = Geschlossen.GetMeter();
    ASSERT_TRUE(pLink->CoMeterDlgClose(lGeschlossen));
    EXPECT_FALSE(Offen.EtsAbortNotified());
    Meter.SetAbortFlag(true);
    // No call: the notice comes into this thread's queue and the dialog takes it from there.
    EXPECT_TRUE(Gemeldet(Offen));
    EXPECT_FALSE(pLink->CoMeterAbortNotified(lGeschlossen));
    TEtsProgressDialog Spaeter(pLink.get(), static_cast<void*>(nullptr));
    Spaeter.EtsShowMeter(true);
    EXPECT_TRUE(Gemeldet(Spaeter));
    Meter.SetAbortFlag(false);
    EXPECT_TRUE(Offen.EtsAbortNotified()) << "an abort stays reported";
}

// A notice is taken from the current ETS2 only, and a meter closed while its notice waited in the
// queue is not marked aborted again.
TEST_F(DeviceParam, AbortNoticeOfAnotherServerOrForAClosedMeterIsIgnored)
{
    Meter.SetAbortFlag(false);
    const HWND hServer = pLink->GetServerWnd();
    ASSERT_NE(hServer, nullptr);
    const long lOffen = pLink->CoMeterDlgOpen(nullptr, 13);
    const long lGeschlossen = pLink->CoMeterDlgOpen(nullptr, 13);
    ASSERT_NE(lOffen, 0);
    ASSERT_NE(lGeschlossen, 0);
    const auto Melden = [&](HWND hVon, long lMeter) {
        ASSERT_TRUE(PostMessage(pLink->GetClientWnd(), EtsBridge::WM_USER_SV_METER_ABORT,
                                reinterpret_cast<WPARAM>(hVon), static_cast<LPARAM>(lMeter)));
    };
    Melden(pLink->GetClientWnd(), lOffen);
    EXPECT_FALSE(pLink->CoMeterAbortNotified(lOffen)) << "not from the current server";
    Melden(hServer, lGeschlossen);   // still queued when the close is asked for
    ASSERT_TRUE(pLink->CoMeterDlgClose(lGeschlossen));
    EXPECT_FALSE(pLink->CoMeterAbortNotified(lGeschlossen));
    Melden(hServer, lOffen);
    EXPECT_TRUE(pLink->CoMeterAbortNotified(lOffen));
    EXPECT_TRUE(pLink->CoMeterDlgClose(lOffen));
}

// Around a meter the caller opened: the dialog uses it and leaves closing to the caller.
TEST_F(DeviceParam, ProgressDialogAroundAnOpenMeter)
{
    const long lMeter = pLink->CoMeterDlgOpen(nullptr, 13);
    ASSERT_NE(lMeter, 0);
    {
        TEtsProgressDialog Dialog(pLink.get(), lMeter);
        Dialog.EtsMeterSetText1("Objekt");
        EXPECT_EQ(Dialog.GetMeter(), lMeter);
    }
    Ets2::TEts2Fortschritt::RecMeter Rec;
    ASSERT_TRUE(Meter.GetMeter(static_cast<std::uint32_t>(lMeter), Rec));
    EXPECT_EQ(Rec.asText[1], "Objekt");
    EXPECT_EQ(Rec.nKind, 13);
    EXPECT_TRUE(pLink->CoMeterDlgClose(lMeter));
}

TEST(LogInit, AnswersWhetherAPathCame)
{
    EXPECT_TRUE(LogInit("/tmp/Zielsystem.log"));
    EXPECT_FALSE(LogInit(""));
    EXPECT_FALSE(LogInit(nullptr));
}

} // namespace
