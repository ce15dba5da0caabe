// Writing marked parameters of the edited object into other devices' blobs, through the stand-in in
// its own process: the device list, backups, versions, a refused write, cancel, a lost link, and the
// matching of records by type, position and keys.
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DlgProgressEx.h"
#include "NobexDialogs.h"
#include "NobexHostMessages.h"
#include "SysUtils.h"
#include "TDataBasis.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "TCell.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TDeviceInstanzKav.h"
#include "TFormMainKav.h"
#include "TDlgGlobalParameter.h"
#include "TDlgSelectDevice.h"
#include "TDrawGridSE.h"
#include "TListViewModel.h"
#include "TTreeViewModel.h"
#include "TEts2PanelProdukt.h"
#include "TEts2ProzessTest.h"
#include "TMemoryStream.h"
#include "TRaumtemperaturMessung.h"
#include "TStringList.h"

namespace {

using namespace KavConfigTest;
using KavConfig::SDeviceData;
using KavConfig::TDlgSelectDevice;
using NobexBasic::TDatenStruktur;

// A record line of the record text: the fields given, every other 0 or empty.
std::string Zeile(int nHandle, const char* sName, int nTyp, int nParent, std::map<int, int> Param = {})
{
    TDatenStruktur r;
    r.Handle = nHandle;
    r.Name = sName;
    r.Typ = static_cast<short>(nTyp);
    r.Parent = nParent;
    r.System = 1;
    // Maps a parameter number to its field, so that {5, 9} sets Param5 through ap[4]. The numbers
    // must lie between 1 and 12; any other would reach outside the array.
    int* ap[] = {&r.Param1, &r.Param2, &r.Param3, &r.Param4, &r.Param5, &r.Param6, &r.Param7, &r.Param8, &r.Param9,
                 &r.Param10, &r.Param11, &r.Param12};
    for (const auto& [n, w] : Param)
        *ap[n - 1] = w;
    // The record formats itself with the program's own function, so the tests can search for and
    // compare whole lines in blobs the program has rewritten.
    return r.GetDatensatzString().str() + "\r\n";
}

// The two lines that open the record text as the program writes it.
std::string KopfZeilen()
{
    // Both lines come from a default record, as they describe the format and not any particular
    // data.
    const NobexBasic::TDatenStruktur r;
    return r.GetHeaderString().str() + "\r\n" + r.GetKommentarString().str() + "\r\n";
}

// The panel with a room temperature measurement (position 1) whose internal trim is nAbgleich; its
// record text opens with the two header lines when sKopf says so.
std::string PanelBlob(int nAbgleich, const char* sVersion = "SX Version: 1. 6 Typ:ULVO/Pertano",
                      const std::string& sKopf = "")
{
    // The sections are Version, DB and Image. The measurement record has position 1 in Param1 and
    // the trim in Param5. Param6 holds 7 in every panel and is not marked for transfer, so it
    // shows that a write leaves its neighbours alone.
    return std::string("<Version>\r\nApplication=0x500F\r\nVersion=") + sVersion + "\r\n</Version>\r\n<DB>\r\n" +
           sKopf + "1,Panel,109,0,1,0,1,0,0,1,-1,0,255,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,,,,,,Ende\r\n"
           "3,interne Gruppenadressen,204,0,1,0,50,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende\r\n" +
           Zeile(10, "Raumtemperatur", 6336, 1, {{1, 1}, {5, nAbgleich}, {6, 7}}) + "</DB>\r\n<Image>\r\nxyz\r\n</Image>\r\n";
}

// Sets up one edited panel and a line of target devices, each prepared to end differently: B can
// be written, C has no blob, D refuses the write and E has a version that is not accepted.
class TGlobalParameterSchreibenTest : public TEts2ProzessTest
{
protected:
    std::vector<std::string> ServeOptionen() override
    {
        const RecVorlage& v = ProjektVorlage();
        nLinie = pDb->CreateLine(pDb->CreateArea(v.nProjekt, 2, ""), 1, "");
        // The line break in the description is deliberate: the device list has to show it as a
        // single blank, "Bad oben".
        nB = pDb->CreateDevice(nLinie, 6, Ets2::ncPanelProduktId, "Panel B", "Bad\r\noben");
        nC = pDb->CreateDevice(nLinie, 7, Ets2::ncPanelProduktId, "Panel C", "");
        nD = pDb->CreateDevice(nLinie, 8, Ets2::ncPanelProduktId, "Panel D", "");
        nE = pDb->CreateDevice(nLinie, 9, Ets2::ncPanelProduktId, "Panel E", "");
        Ets2::AddPanelProdukt(*pDb, 318);
        // Same project and line, but another product, so the device list must leave it out. The
        // device that follows has the right product but lies in another project.
        nAnderesProdukt = pDb->CreateDevice(nLinie, 10, 318, "Anderes", "");
        const auto nProjekt2 = pDb->CreateProject("Anderes Haus");
        nAnderesProjekt =
            pDb->CreateDevice(pDb->CreateLine(pDb->CreateArea(nProjekt2, 1, ""), 1, ""), 6, Ets2::ncPanelProduktId, "P", "");
        // Only B's record text opens with the two header lines, so that a write can be seen to
        // drop them. C gets no blob at all.
        SetzeBlob(nB, PanelBlob(9, "SX Version: 1. 6 Typ:ULVO/Pertano", KopfZeilen()));
        SetzeBlob(nD, PanelBlob(9));
        SetzeBlob(nE, PanelBlob(9, "SX Version: 1. 4 Typ:ULVO/Pertano"));
        return {"--refuse-blob-write", std::to_string(nD)};
    }

    // Brings the edited panel into the state the transfer starts from: blob stored and loaded,
    // measurement object found, and its internal trim marked for transfer with the value 5 against
    // 9 in the target devices.
    void SetUp() override
    {
        TEts2ProzessTest::SetUp();
        const std::string sA = PanelBlob(5);
        SetzeBlob(nDevice, sA);
        // Writing the blob to the database does not change the instance the fixture has already
        // loaded. Its stream is therefore emptied and filled with the same text before InitData
        // builds the objects from it.
        pInstanz->ClearDatenStream();
        pInstanz->GetBlobStream()->Write(sA.data(), static_cast<int>(sA.size()));
        ASSERT_TRUE(pInstanz->InitData());
        // The panel text holds a single measurement record, so the loop finds at most one object.
        // The instance owns it; pObjekt only points to it.
        for (const auto& [h, p] : pInstanz->GetPointerList())
            if (auto* pRtm = dynamic_cast<NobexKav::TRaumtemperaturMessung*>(p.get()))
                pObjekt = pRtm;
        ASSERT_NE(pObjekt, nullptr);
        // The mode has to be entered before a parameter is marked. Exactly one is marked, which
        // the dialog tests further down count on.
        pObjekt->BeginGlobalParameter();
        pObjekt->SetGlobalParameterValue(NobexKav::TRaumtemperaturMessung::rowAbgleichIntern, NobexBasic::egpUebertragen);
        // Some text for the parameter table that the device dialog receives. Its content does not
        // matter to the tests that use it.
        Tabelle.Add("+--+");
    }

    void SetzeBlob(std::int32_t nId, const std::string& s) { pDb->WriteBlob(nId, std::vector<std::uint8_t>(s.begin(), s.end())); }
    std::string Blob(std::int32_t nId)
    {
        std::vector<std::uint8_t> a;
        pDb->ReadBlob(nId, a);
        return std::string(a.begin(), a.end());
    }
    // Returns the value of the device's parameter named "DeviceId", or -1 if it has none. A write
    // that went through leaves the device's own id there, while 0 shows that the step was not
    // reached.
    std::int32_t DeviceIdParameter(std::int32_t nId)
    {
        Ets2::RecDeviceParam r;
        // Each call returns the next record after the id in nNach, so the loop moves on by handing
        // in the id just found and ends when nothing follows.
        for (std::int64_t nNach = 0; pDb->FindDeviceParam(Ets2::RecDalFilter{-1, {nId, -1, -1, -1}}, nNach, r); nNach = r.nId)
        {
            Ets2::RecParameter p;
            if (pDb->FindParameter(Ets2::RecDalFilter{r.nParameterId, {-1, -1, -1, -1}}, 0, p) && p.sName == "DeviceId")
                return r.nValue;
        }
        return -1;
    }
    // The dialog with its list loaded; fnVorher runs before the loading.
    std::unique_ptr<TDlgSelectDevice> Dialog(const std::function<void(TDlgSelectDevice&)>& fnVorher = {})
    {
        TDlgSelectDevice::THost Host;
        Host.pMain = &Main;
        Host.pInstanz = pInstanz.get();
        // Saves the backup for real and reports success, without which the device would not be
        // written. The folder is created first, since the temporary work folder does not contain
        // it yet.
        Host.fnSichern = [](TMemoryStream& s, const AnsiString& sDatei) {
            ForceDirectories(ExtractFilePath(sDatei));
            s.SaveToFile(sDatei, VclFileIo::TNameOf::Program);
            return true;
        };
        // Called for each device whose blob has been stored. The id is recorded before the hook
        // runs, so it is in the list even if the hook cuts the link.
        Host.fnGeschrieben = [this](long l) {
            lstGeschrieben.push_back(l);
            if (fnNachBlobWrite)
                fnNachBlobWrite(l);
        };
        auto p = std::make_unique<TDlgSelectDevice>(nullptr, &Tabelle, nDevice, pObjekt, pLink.get(), Host);
        // FormCreate loads the device list, so hooks for the loading and changes to the project
        // have to be in place before it.
        if (fnVorher)
            fnVorher(*p);
        p->FormCreate();
        return p;
    }
    // Looks a device up by its id in the dialog's full list, not in the visible items. The dialog
    // owns the entry; an id that is not listed gives null.
    SDeviceData* Geraet(TDlgSelectDevice& Dlg, std::int32_t nId)
    {
        for (const auto& p : Dlg.Liste())
            if (p->lDeviceId == nId)
                return p.get();
        return nullptr;
    }
    // Keeps the order of the ids, which is the order the run works through. The tests that break
    // off a run depend on it to know which device comes first.
    std::vector<SDeviceData*> Auswahl(TDlgSelectDevice& Dlg, std::initializer_list<std::int32_t> lstIds)
    {
        std::vector<SDeviceData*> lst;
        for (std::int32_t n : lstIds)
            lst.push_back(Geraet(Dlg, n));
        return lst;
    }
    // Backups lie below the work folder and are named after the physical address, with
    // underscores, and the device id. Further backups of the same device get _1 and so on.
    std::string Sicherung(const std::string& sName) { return (Ordner.Pfad() / "Rbg" / "GlobalParameter" / sName).string(); }

    std::int32_t nLinie = 0;
    std::int32_t nB = 0, nC = 0, nD = 0, nE = 0, nAnderesProdukt = 0, nAnderesProjekt = 0;
    // Runs between the stored blob and the reset of the device's parameter flag.
    std::function<void(long)> fnNachBlobWrite;
    NobexKav::TRaumtemperaturMessung* pObjekt = nullptr;
    TStringList Tabelle;
    // The ids passed to fnGeschrieben, in the order of writing.
    std::vector<long> lstGeschrieben;
};

// Covers which devices are offered and how the list behaves: initial order, sort marks, the button
// that selects all, and the progress dialog around the loading.
TEST_F(TGlobalParameterSchreibenTest, ListsTheOtherDevicesOfTheKindInTheProjectInProjectOrder)
{
    auto pDlg = Dialog();
    std::vector<std::string> lst;
    for (const auto& e : pDlg->Items)
        lst.push_back(e.sCaption.str() + " " + e.sName.str() + " " + e.sBeschreibung.str());
    EXPECT_EQ(lst, (std::vector<std::string>{"02.01.006 Panel B Bad oben", "02.01.007 Panel C ", "02.01.008 Panel D ",
                                             "02.01.009 Panel E "}))
        << "not the edited one, not another product, not another project";
    EXPECT_EQ(pDlg->asSpalte[1], AnsiString("Produkt")) << "no sort mark before a column is clicked";
    EXPECT_EQ(pDlg->nItemFocused, 0) << "the first item has the focus mark";
    EXPECT_FALSE(pDlg->bListFocused);
    EXPECT_FALSE(pDlg->bBtnNextEnabled);
    // The list already counts as sorted by the name column, although no heading shows a mark yet,
    // so this first click turns the direction and Panel E comes to the top.
    pDlg->lvProjectDevicesColumnClick(1);
    EXPECT_EQ(pDlg->Items.front().sName, AnsiString("Panel E")) << "the sort column (the name) again: descending";
    EXPECT_EQ(pDlg->asSpalte[1], AnsiString("Produkt *"));
    // Changing to another column starts ascending again and moves the star there.
    pDlg->lvProjectDevicesColumnClick(0);
    EXPECT_EQ(pDlg->Items.front().sName, AnsiString("Panel B"));
    EXPECT_EQ(pDlg->asSpalte[0], AnsiString("Phys.Adr. *"));
    EXPECT_EQ(pDlg->asSpalte[1], AnsiString("Produkt"));
    pDlg->BtnAllClick();
    EXPECT_TRUE(pDlg->bBtnNextEnabled);
    EXPECT_TRUE(pDlg->bListFocused) << "\"&Alle\" focuses the list";
    // With everything selected, the same button clears the selection, and the next step is
    // disabled again.
    pDlg->BtnAllClick();
    EXPECT_FALSE(pDlg->bBtnNextEnabled);
    // The loading ran under the extended progress dialog, which is closed again.
    const auto shown = Dialogs->Shown();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.front().Field(DlgProgressExField::Extended), AnsiString("1"));
    EXPECT_EQ(shown.front().hOwner, pDlg->Handle());
    EXPECT_EQ(shown.back().Field(DlgProgressField::State), AnsiString("stop"));
}

// A loading that ends early - Cancel in the progress dialog after the first device, or the link
// finding no record of the edited device - leaves the list without items: nothing to choose,
// "&Weiter" disabled, and no device is asked for its address.
TEST_F(TGlobalParameterSchreibenTest, ALoadingCancelledOrWithoutAnswerLeavesTheListEmpty)
{
    struct TFall
    {
        const char* sName;
        bool bAbbruch;          // Cancel after the first device taken, else the edited device gone from the project
        std::size_t nGeladen;   // devices taken before the loading ended
    };
    // The order of the cases matters: the second deletes the edited device from the project, and
    // that would still hold for a case run after it.
    for (const TFall& f : {TFall{"Cancel", true, 1}, TFall{"NoRecordOfTheEditedDevice", false, 0}})
    {
        SCOPED_TRACE(f.sName);
        const std::size_t nVorher = Dialogs->Shown().size();
        int nGeladen = 0;
        auto pDlg = Dialog([&](TDlgSelectDevice& Dlg) {
            if (!f.bAbbruch)
                Sql("DELETE FROM device WHERE id = " + std::to_string(nDevice) + ";");
            Dlg.fnNachGeladen = [&](const SDeviceData&) {
                ++nGeladen;
                // SendMessage returns only after the dialog has handled the message, so the cancel
                // is noted before the loading goes on to the next device.
                if (f.bAbbruch)
                    SendMessage(Dlg.Handle(), NobexBasic::WM_USER_PROGRESSSTOPEX, 0, 0);
            };
        });
        EXPECT_EQ(pDlg->bAbbruch, f.bAbbruch);
        EXPECT_EQ(static_cast<std::size_t>(nGeladen), f.nGeladen) << "the loading stops at the next query";
        // After the cancel, the full list still has the one device taken so far, whereas the
        // visible items are empty.
        ASSERT_EQ(pDlg->Liste().size(), f.nGeladen);
        for (const auto& p : pDlg->Liste())
            EXPECT_EQ(p->wPhysAdr, 0) << "no address asked for";
        EXPECT_TRUE(pDlg->Items.empty());
        EXPECT_EQ(pDlg->nItemFocused, -1);
        EXPECT_FALSE(pDlg->bBtnNextEnabled);
        pDlg->BtnAllClick();
        EXPECT_FALSE(pDlg->bBtnNextEnabled) << "\"&Alle\" has nothing to select";
        const auto shown = Dialogs->Shown();
        ASSERT_GT(shown.size(), nVorher);
        EXPECT_EQ(shown.back().Field(DlgProgressField::State), AnsiString("stop")) << "the progress dialog is closed";
    }
}

// One run over six devices, each with its own outcome. The statuses seen are 3 for written, 2 for
// no blob, 4 for a refused write, -8 for an unaccepted version and 0 for no matching record.
TEST_F(TGlobalParameterSchreibenTest, WritesTheMarkedFieldIntoTheMatchingRecordAndReportsEveryDevice)
{
    // The blobs as they are before the run: B's serves as the base for the expected text and as
    // the expected backup, the others to show that nothing was written.
    const std::string sB = Blob(nB);
    const std::string sD = Blob(nD);
    const std::string sE = Blob(nE);
    const std::string sA = Blob(nDevice);
    // F: the room temperature measurement sits at position 2, so nothing matches position 1.
    const std::int32_t nF = pDb->CreateDevice(nLinie, 11, Ets2::ncPanelProduktId, "Panel F", "");
    std::string sF = PanelBlob(9);
    // The same line as in PanelBlob(9) with Param1 changed from 1 to 2. If the helper's record
    // changes, this search text has to change with it.
    const std::string sPos1 = Zeile(10, "Raumtemperatur", 6336, 1, {{1, 1}, {5, 9}, {6, 7}});
    sF.replace(sF.find(sPos1), sPos1.size(), Zeile(10, "Raumtemperatur", 6336, 1, {{1, 2}, {5, 9}, {6, 7}}));
    SetzeBlob(nF, sF);
    // G: a matching blob, but the project holds no parameter "DeviceId" for the device.
    const std::int32_t nG = pDb->CreateDevice(nLinie, 12, Ets2::ncPanelProduktId, "Panel G", "");
    SetzeBlob(nG, PanelBlob(9));
    // Removes only the device's own value for that parameter; the parameter itself stays, as other
    // devices use it.
    Sql("DELETE FROM device_parameter WHERE device_id = " + std::to_string(nG) +
        " AND parameter_id IN (SELECT id FROM parameter WHERE name = 'DeviceId');");
    ASSERT_EQ(DeviceIdParameter(nG), -1);
    // F and G have to exist before this point, as the list is loaded while the dialog is created.
    auto pDlg = Dialog();
    // Calls the writing step directly, so neither the confirmation nor the report dialog opens and
    // no answers need to be queued.
    pDlg->EditDevicesFromList(Auswahl(*pDlg, {nB, nC, nD, nE, nF, nG}));

    // B: the record lines alone (the two header lines go), only the marked field of the matching
    // record differs, "GlobalParam" is appended.
    std::string sErwartet = sB;
    ASSERT_NE(sErwartet.find(KopfZeilen()), std::string::npos);
    sErwartet.erase(sErwartet.find(KopfZeilen()), KopfZeilen().size());
    const std::string sAlt = Zeile(10, "Raumtemperatur", 6336, 1, {{1, 1}, {5, 9}, {6, 7}});
    // The trim in Param5 goes from B's 9 to the 5 of the edited panel; Param1 and Param6 stay as
    // they are.
    sErwartet.replace(sErwartet.find(sAlt), sAlt.size(), Zeile(10, "Raumtemperatur", 6336, 1, {{1, 1}, {5, 5}, {6, 7}}));
    sErwartet += "\r\n<GlobalParam>\r\n</GlobalParam>\r\n";
    EXPECT_EQ(Blob(nB), sErwartet);
    EXPECT_EQ(Geraet(*pDlg, nB)->bStatus, 3) << Geraet(*pDlg, nB)->Meldung().str();
    EXPECT_EQ(DeviceIdParameter(nB), nB);
    const std::string sSicherung = Sicherung("02_01_006_" + std::to_string(nB) + ".gps");
    // Opened in binary mode so that the line ends are compared as they were written.
    std::ifstream f(sSicherung, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    EXPECT_EQ(ss.str(), sB) << "the backup is the blob as read";

    EXPECT_EQ(Geraet(*pDlg, nC)->bStatus, 2) << "no blob";
    EXPECT_EQ(Geraet(*pDlg, nD)->bStatus, 4) << "the write refused: the object's answer stays";
    EXPECT_EQ(Blob(nD), sD);
    EXPECT_EQ(Geraet(*pDlg, nE)->bStatus, -8);
    EXPECT_EQ(Blob(nE), sE);
    EXPECT_EQ(Blob(nDevice), sA) << "the edited device is never written";
    EXPECT_EQ(Geraet(*pDlg, nF)->bStatus, 0) << "no record of the type at the position";
    EXPECT_EQ(Blob(nF), sF);
    EXPECT_TRUE(std::filesystem::exists(Sicherung("02_01_011_" + std::to_string(nF) + ".gps")))
        << "the backup comes before the search";
    // The blob of G is stored before the parameter is looked for, so the status stays at 3 and the
    // failed second step shows only in the message.
    EXPECT_EQ(Geraet(*pDlg, nG)->bStatus, 3);
    EXPECT_NE(Blob(nG), PanelBlob(9)) << "G's blob is stored";
    const std::string sG = Geraet(*pDlg, nG)->Meldung().str();
    const std::string sEnde = " Clear Par-Flag Fehler: Parameter wurde nicht in der Ets-Datenbank gefunden. [DeviceId]";
    EXPECT_TRUE(sG.ends_with(sEnde)) << sG;
    // D is missing here because its write was refused, and F because there was nothing to write.
    // The order is that of the run.
    EXPECT_EQ(lstGeschrieben, (std::vector<long>{nB, nG})) << "only the stored devices' loaded instances are dropped";

    // A second run backs B up under the next free name.
    pDlg->EditDevicesFromList(Auswahl(*pDlg, {nB}));
    EXPECT_TRUE(std::filesystem::exists(Sicherung("02_01_006_" + std::to_string(nB) + "_1.gps")));
}

// A backup that cannot be saved must stop the device before its blob is touched. The message then
// has to name the backup file, so that the user knows which one failed.
TEST_F(TGlobalParameterSchreibenTest, NoBackupNoWrite)
{
    const std::string sB = Blob(nB);
    auto pDlg = Dialog();
    TDlgSelectDevice::THost Host;
    Host.pMain = &Main;
    Host.pInstanz = pInstanz.get();
    // The dialog learns of the failure only through this return value.
    Host.fnSichern = [](TMemoryStream&, const AnsiString&) { return false; };
    TDlgSelectDevice Dlg(nullptr, &Tabelle, nDevice, pObjekt, pLink.get(), Host);
    Dlg.FormCreate();
    Dlg.EditDevicesFromList(Auswahl(Dlg, {nB}));
    const SDeviceData* p = Geraet(Dlg, nB);
    EXPECT_EQ(p->bStatus, -9);
    // Pos returns 0 when the text is not found, so anything else means that the file name is in
    // the message.
    EXPECT_NE(p->Meldung().Pos("02_01_006_" + std::to_string(nB) + ".gps"), 0) << p->Meldung().str();
    EXPECT_EQ(Blob(nB), sB);
}

// Goes through the button instead of EditDevicesFromList, and so includes the confirmation, the
// hiding of the dialog and the report.
TEST_F(TGlobalParameterSchreibenTest, ACancelAfterTheFirstDeviceLeavesTheRestNotProcessedAndShowsTheReport)
{
    auto pDlg = Dialog();
    // Sent after each finished device, so B is complete and the cancel takes effect before C. C
    // has no blob and would otherwise have ended with status 2, so -10 shows that it was not
    // tried.
    pDlg->fnNachGeraet = [&](const SDeviceData&) { SendMessage(pDlg->Handle(), NobexBasic::WM_USER_PROGRESSSTOPEX, 0, 0); };
    for (auto& e : pDlg->Items)
        e.bSelected = e.pData->lDeviceId == nB || e.pData->lDeviceId == nC;
    // The selection is set directly on the items, past the list's own events, so the buttons have
    // to be brought up to date by hand.
    pDlg->SetButtons();
    // The answers are queued in the order the dialogs open: first the confirmation, then the
    // report.
    Dialogs->Expect(IDYES, "Best");
    TScriptedDialogFace::TAnswer Bericht;
    Bericht.nAnswer = 1;
    Bericht.sName = "TDlgGlobalParameterStatus";
    Dialogs->Expect(Bericht);
    // The dialog is hidden after the writing, before the report.
    std::vector<bool> lstSichtbar;
    AnsiString sVorher;
    pDlg->fnSichtbar = [&](bool b) {
        lstSichtbar.push_back(b);
        // Notes which dialog was shown last when the window is hidden. Had the report come first,
        // its name would stand here.
        sVorher = Dialogs->Shown().back().sName;
    };
    pDlg->BtnNextClick();
    EXPECT_EQ(pDlg->nModalResult, 1);
    EXPECT_FALSE(pDlg->bSichtbar);
    EXPECT_EQ(lstSichtbar, std::vector<bool>{false});
    EXPECT_NE(sVorher, AnsiString("TDlgGlobalParameterStatus"));
    EXPECT_EQ(Geraet(*pDlg, nB)->bStatus, 3);
    EXPECT_EQ(Geraet(*pDlg, nC)->bStatus, -10);
    const auto shown = Dialogs->Shown();
    const auto& r = shown.back();
    EXPECT_EQ(r.sName, AnsiString("TDlgGlobalParameterStatus"));
    EXPECT_NE(r.Field("Text").Pos("Produkt nicht bearbeitet"), 0);
}

TEST_F(TGlobalParameterSchreibenTest, ALostLinkFailsThatDeviceWithItsTextAndEndsTheRun)
{
    auto pDlg = Dialog();
    pDlg->fnNachGeraet = [&](const SDeviceData& d) {
        if (d.lDeviceId == nB)
            pStandIn.reset();
    };
    pDlg->EditDevicesFromList(Auswahl(*pDlg, {nB, nC, nD}));
    EXPECT_EQ(Geraet(*pDlg, nB)->bStatus, 3);
    EXPECT_EQ(Geraet(*pDlg, nC)->bStatus, -9);
    EXPECT_FALSE(Geraet(*pDlg, nC)->Meldung().IsEmpty());
    EXPECT_EQ(Geraet(*pDlg, nD)->bStatus, -10);
    const auto shown = Dialogs->Shown();
    EXPECT_EQ(shown.back().Field(DlgProgressField::State), AnsiString("stop")) << "the progress dialog is closed";
}

TEST_F(TGlobalParameterSchreibenTest, ALinkLostAfterTheStoredBlobKeepsOkAndEndsTheRun)
{
    // The stand-in goes between the blob write and the reset of the parameter flag.
    fnNachBlobWrite = [this](long l) {
        // Only B ends the process, at a point where its blob is stored but its DeviceId value has
        // not been written yet.
        if (l == nB)
            pStandIn.reset();
    };
    auto pDlg = Dialog();
    // E would get -8 for its version if it were reached, and D would have its write refused. Both
    // showing -10 proves that the run stopped after B.
    pDlg->EditDevicesFromList(Auswahl(*pDlg, {nB, nD, nE}));
    const SDeviceData* p = Geraet(*pDlg, nB);
    EXPECT_EQ(p->bStatus, 3) << "the new parameters are stored in the project";
    EXPECT_NE(p->Meldung().Pos("Clear Par-Flag "), 0) << p->Meldung().str();
    EXPECT_GT(p->Meldung().Length(), AnsiString(" Clear Par-Flag ").Length()) << "the link's text follows";
    EXPECT_NE(Blob(nB).find(Zeile(10, "Raumtemperatur", 6336, 1, {{1, 1}, {5, 5}, {6, 7}})), std::string::npos);
    // The value read here is still 0, whereas a complete write leaves the device's own id, as the
    // test of the full run shows.
    EXPECT_EQ(DeviceIdParameter(nB), 0) << "the flag was not reset";
    EXPECT_EQ(Geraet(*pDlg, nD)->bStatus, -10);
    EXPECT_EQ(Geraet(*pDlg, nE)->bStatus, -10);
}

TEST_F(TGlobalParameterSchreibenTest, VersionTakesTheVersionLineAndKnownOlderVersions)
{
    auto pDlg = Dialog();
    // Runs the check on a blob given as text against version 1.6. The two numbers it hands back
    // are not looked at here.
    const auto Pruefe = [&](const std::string& sBlob) {
        TMemoryStream s;
        s.Write(sBlob.data(), static_cast<int>(sBlob.size()));
        int nMajor = 0;
        int nMinor = 0;
        return pDlg->CheckBlobVersion(s, "SX Version: 1. 6 Typ:ULVO/Pertano", true, nMajor, nMinor);
    };
    EXPECT_TRUE(Pruefe(PanelBlob(1))) << "Application= before Version=";
    EXPECT_TRUE(Pruefe(PanelBlob(1, "SX Version: 1. 2 Typ:ULVO/Pertano")));
    EXPECT_TRUE(Pruefe(PanelBlob(1, "SX Version: 0. 5 Typ:ULVO/Pertano")));
    EXPECT_FALSE(Pruefe(PanelBlob(1, "SX Version: 1. 4 Typ:ULVO/Pertano")));
    EXPECT_FALSE(Pruefe("<Version>\r\nApplication=0x500F\r\n</Version>\r\n")) << "no version: no box";
    // A version line that cannot be read brings up a box with the text found and the text
    // expected. An absent version line and a readable but unaccepted version are refused without
    // one.
    Dialogs->Expect(IDOK, "Versions-", "Unbekannte Version\nkaputt\nErwartete Version:\nSX Version: 1. 6");
    EXPECT_FALSE(Pruefe("<Version>\r\nVersion=kaputt\r\n</Version>\r\n"));
    // Of the versions listed, 0.5 and 1.0 to 1.2 are accepted. The neighbours 0.4 and 1.3 mark the
    // two ends, and 2.0 shows that a higher main number does not help.
    for (const auto& [nMajor, nMinor, bJa] : std::vector<std::tuple<int, int, bool>>{
             {0, 5, true}, {1, 0, true}, {1, 1, true}, {1, 2, true}, {1, 3, false}, {0, 4, false}, {2, 0, false}})
        EXPECT_EQ(TDlgSelectDevice::CheckBlobVersionNo(nMajor, nMinor), bJa) << nMajor << "." << nMinor;
}

// A record fits if its type and position agree and the keys agree with the records above it. The
// position alone is not enough, because lines, keys and gate terminals of different owners share
// the same positions.
TEST(TGlobalParameterZiel, MatchesByTypePositionAndKeys)
{
    // Records: display levels, lines, sensors with keys and rockers, a logic gate with an input and
    // an output.
    std::string s = Zeile(20, "Ebene1", 6333, 1, {{1, 1}}) + Zeile(21, "Ebene2", 6334, 20, {{1, 4}}) +
                    Zeile(22, "Zeile", 6335, 21, {{1, 2}, {12, 1}}) + Zeile(23, "Zeile1", 6335, 20, {{1, 2}}) +
                    Zeile(30, "Extern", 6353, 1, {{1, 7}}) + Zeile(31, "Taste", 6354, 30, {{1, 1}}) +
                    Zeile(32, "Intern", 6352, 1, {{1, 1}}) + Zeile(33, "Taste", 6354, 32, {{1, 1}}) +
                    Zeile(34, "Wippe", 6351, 30, {{1, 1}}) + Zeile(35, "WFkt", 6356, 34, {{1, 3}}) +
                    Zeile(36, "TasteB", 6355, 30, {{1, 2}}) + Zeile(37, "WFktB", 6366, 34, {{1, 4}}) +
                    Zeile(40, "Gatter", 6347, 1, {{1, 5}}) + Zeile(41, "Eingang", 6349, 40, {{1, 2}}) +
                    Zeile(42, "Ausgang", 6350, 40, {{1, 1}}) +
                    Zeile(50, "Anderes", 6336, 1, {{1, 1}});
    TMemoryStream Stream;
    Stream.Write(s.data(), static_cast<int>(s.size()));
    NobexBasic::TDatenManager<TDatenStruktur> Tabelle(&Stream);
    // The lookup uses EXPECT_TRUE and not ASSERT_TRUE, since a fatal assertion cannot be used in a
    // lambda that returns a value.
    const auto Rec = [&](int h) {
        TDatenStruktur r;
        EXPECT_TRUE(Tabelle.Find("Handle", h, r));
        return r;
    };
    struct RecFall
    {
        const char* sName;
        int nHandle;
        int nTyp;
        int nPos;
        // The three keys apply, in order, to the line of a level-2 menu, to the parts of an
        // external sensor and to the terminals of a logic gate. 0 means that the key is not set.
        TDlgSelectDevice::TSchluessel Schl;
        bool bPasst;
    };
    const RecFall aFaelle[] = {
        {"LineLevel2SameOwnerPosition", 22, 6335, 2, {1, 0, 0}, true},
        {"LineLevel2OtherOwnerPosition", 22, 6335, 2, {3, 0, 0}, false},
        {"LineLevel2WithoutKey", 22, 6335, 2, {0, 0, 0}, false},
        {"LineLevel1WithoutKey", 23, 6335, 2, {0, 0, 0}, true},
        {"LineLevel1WithKey", 23, 6335, 2, {4, 0, 0}, false},
        {"LineOtherPosition", 23, 6335, 3, {0, 0, 0}, false},
        {"KeyOfExternalSensorSameSensor", 31, 6354, 1, {0, 7, 0}, true},
        {"KeyOfExternalSensorOtherSensor", 31, 6354, 1, {0, 8, 0}, false},
        {"KeyOfExternalSensorWithoutKey", 31, 6354, 1, {0, 0, 0}, false},
        {"KeyOfOwnSensorWithoutKey", 33, 6354, 1, {0, 0, 0}, true},
        {"KeyOfOwnSensorWithKey", 33, 6354, 1, {0, 7, 0}, false},
        {"RockerFunctionOfExternalSensor", 35, 6356, 3, {0, 7, 0}, true},
        {"RockerFunctionOtherSensor", 35, 6356, 3, {0, 1, 0}, false},
        {"SecondKeyOfExternalSensor", 36, 6355, 2, {0, 7, 0}, true},
        {"SecondKeyOfExternalSensorWithoutKey", 36, 6355, 2, {0, 0, 0}, false},
        {"SecondRockerFunctionOfExternalSensor", 37, 6366, 4, {0, 7, 0}, true},
        {"SecondRockerFunctionOtherSensor", 37, 6366, 4, {0, 8, 0}, false},
        {"GateOutputSameGate", 42, 6350, 1, {0, 0, 5}, true},
        {"GateOutputOtherGate", 42, 6350, 1, {0, 0, 6}, false},
        {"GateInputSameGate", 41, 6349, 2, {0, 0, 5}, true},
        {"GateInputOtherGate", 41, 6349, 2, {0, 0, 6}, false},
        {"OtherTypeSamePosition", 50, 6336, 1, {0, 0, 0}, true},
        {"OtherTypeOtherPosition", 50, 6336, 2, {0, 0, 0}, false},
        {"WrongType", 50, 6335, 1, {0, 0, 0}, false},
    };
    for (const RecFall& f : aFaelle)
        EXPECT_EQ(TDlgSelectDevice::PasstZiel(Tabelle, Rec(f.nHandle), f.nTyp, f.nPos, f.Schl), f.bPasst) << f.sName;
}

// A comparison that returned -1 or 1 for equal keys would shuffle equal rows with every click, so
// 0 is checked for both columns.
TEST(TGlobalParameterSortierung, EqualAddressesCompareEqualAndTheSortIsStable)
{
    SDeviceData a, b;
    // 0x1106 is the physical address 1.1.6: four bits for the area, four for the line and eight
    // for the device.
    a.wPhysAdr = b.wPhysAdr = 0x1106;
    a.sName = "alpha";
    b.sName = "ALPHA";
    EXPECT_EQ(TDlgSelectDevice::lvProjectDevicesCompare(&a, &b, 0, true), 0) << "equal keys are equal";
    EXPECT_EQ(TDlgSelectDevice::lvProjectDevicesCompare(&a, &b, 1, true), 0) << "names without regard to case";
    b.wPhysAdr = 0x1107;
    EXPECT_EQ(TDlgSelectDevice::lvProjectDevicesCompare(&a, &b, 0, true), -1);
    EXPECT_EQ(TDlgSelectDevice::lvProjectDevicesCompare(&a, &b, 0, false), 1);
    // With one entry missing, the two count as equal and neither is dereferenced.
    EXPECT_EQ(TDlgSelectDevice::lvProjectDevicesCompare(nullptr, &b, 0, false), 0);
}

} // namespace

namespace {

// The first step: the object's grid with its marks, the text table, "&Alle", the refresh request.
class TGlobalParameterDialogTest : public TGlobalParameterSchreibenTest
{
protected:
    // Hides the helper of the same name in the base class, which opens the device selection. In
    // this class, Dialog means the first step for a tree node.
    std::unique_ptr<KavConfig::TDlgGlobalParameter> Dialog(TTreeNode* pNode)
    {
        TDlgSelectDevice::THost Host;
        Host.pMain = &Main;
        Host.pInstanz = pInstanz.get();
        auto p = std::make_unique<KavConfig::TDlgGlobalParameter>(Main.GetHandle(), pLink.get(), nDevice, pNode, DM, Host);
        p->FormCreate();
        return p;
    }
    // Asks the object, not the grid, whether a row is marked. The third column's cell carries the
    // parameter's id in nRowId; rows without such a cell hold no parameter and are skipped.
    int MarkierteZeilen(KavConfig::TDlgGlobalParameter& Dlg)
    {
        int n = 0;
        for (int r = 0; r < Dlg.Grid()->RowCount(); ++r)
            if (const TCell* p = Dlg.Grid()->GetCell(2, r); p != nullptr && pObjekt->ChangeParameter(p->nRowId))
                ++n;
        return n;
    }
    // Pumps the posted messages and returns only the requests to rebuild the dialog. The main form
    // here just records them, so a test has to call InitData itself with the values it received.
    std::vector<TFakeFormMain::TNachricht> Refresh()
    {
        Main.lstNachrichten.clear();
        Main.Pump();
        std::vector<TFakeFormMain::TNachricht> lst;
        for (const auto& m : Main.lstNachrichten)
            if (m.nMsg == NobexBasic::WM_USER_GLOBALPARAMETERINITDATA)
                lst.push_back(m);
        return lst;
    }

    KavConfig::TDMKav DM;
    TTreeView Baum;
};

// The grid is filled by hand, so the text depends on known cells alone. Each column is as wide as
// its longest cell: 8 for "Abgleich", 6 for "10 min", 2 for "ja". Two rows give 2 * 2 + 1 = 5
// lines.
TEST_F(TGlobalParameterDialogTest, TextTableHasThreeColumnBordersAndPaddedCells)
{
    TTreeNode* pNode = Baum.Items().AddChildObject(nullptr, "RTM", pObjekt);
    auto pDlg = Dialog(pNode);
    TDrawGridSE& g = *pDlg->Grid();
    g.Reset(3);
    g.SetRowCount(2);
    const char* aText[2][3] = {{"Abgleich", "5", "ja"}, {"Zeit", "10 min", "-"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
        {
            TCell z;
            z.sText = aText[r][c];
            g.SetCell(c, r, z);
        }
    TStringList lst;
    ASSERT_TRUE(pDlg->ParamTableToStringList(&lst));
    ASSERT_EQ(lst.Count(), 5);
    EXPECT_EQ(lst[0], AnsiString("+--------+------+--+"));
    EXPECT_EQ(lst[1], AnsiString("|Abgleich|5     |ja|"));
    EXPECT_EQ(lst[2], lst[0]);
    EXPECT_EQ(lst[3], AnsiString("|Zeit    |10 min|- |"));
    EXPECT_EQ(lst[4], lst[0]);

    g.Reset(2);
    g.SetRowCount(1);
    TCell z;
    z.sText = "abc";
    g.SetCell(0, 0, z);
    // The same list is passed again without being cleared, and its first line is the new border,
    // so the function replaces the earlier content.
    ASSERT_TRUE(pDlg->ParamTableToStringList(&lst));
    EXPECT_EQ(lst[0], AnsiString("+---+++")) << "always three sections: the border ends \"++\"";
    EXPECT_EQ(lst[1], AnsiString("|abc||")) << "the cells of the columns that exist";
    // The table has room for three columns; with four the function reports failure instead of
    // leaving one out.
    g.SetColCount(4);
    EXPECT_FALSE(pDlg->ParamTableToStringList(&lst));

    // The helper behind the padding both cuts and fills: "abcdef" to 3 is shortened, "ab" to 4
    // gets two blanks, and a length of 0 gives an empty text.
    EXPECT_EQ(KavConfig::TDlgGlobalParameter::SetNewStringLength("abcdef", 3), AnsiString("abc"));
    EXPECT_EQ(KavConfig::TDlgGlobalParameter::SetNewStringLength("ab", 4), AnsiString("ab  "));
    EXPECT_EQ(KavConfig::TDlgGlobalParameter::SetNewStringLength("ab", 0), AnsiString());
}

TEST_F(TGlobalParameterDialogTest, WidthsSevenFiveThreeGiveTheBorderOfNineteen)
{
    TTreeNode* pNode = Baum.Items().AddChildObject(nullptr, "RTM", pObjekt);
    auto pDlg = Dialog(pNode);
    TDrawGridSE& g = *pDlg->Grid();
    g.Reset(3);
    g.SetRowCount(1);
    for (int c = 0; c < 3; ++c)
    {
        TCell z;
        // Gives the widths 7, 5 and 3 for the columns 0, 1 and 2. With the four plus signs, the
        // border is 7 + 5 + 3 + 4 = 19 characters long.
        z.sText = AnsiString(std::string(static_cast<std::size_t>(7 - 2 * c), 'x'));
        g.SetCell(c, 0, z);
    }
    TStringList lst;
    ASSERT_TRUE(pDlg->ParamTableToStringList(&lst));
    EXPECT_EQ(lst[0], AnsiString("+-------+-----+---+"));
}

// Starts from the one mark set by the fixture. The first click therefore clears everything, and
// only the second one, with nothing marked, sets every row.
TEST_F(TGlobalParameterDialogTest, MarksComeFromTheObjectAndAllTogglesThemWithDependants)
{
    TTreeNode* pNode = Baum.Items().AddChildObject(nullptr, "RTM", pObjekt);
    auto pDlg = Dialog(pNode);
    EXPECT_FALSE(pDlg->bListeSichtbar);
    EXPECT_EQ(pDlg->Grid()->ColCount(), 3) << "the object's global-parameter mode";
    EXPECT_TRUE(pDlg->bBtnNextEnabled) << "one parameter is marked";
    EXPECT_EQ(MarkierteZeilen(*pDlg), 1);
    EXPECT_FALSE(pDlg->Grid()->OnEditChange) << "the object's own edit handlers do not act here";

    pDlg->BtnAllClick();
    auto lst = Refresh();
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst[0].wParam, 2u);
    EXPECT_EQ(lst[0].lParam, 0);
    // The click changes the object's marks at once but only posts the request for the rebuild. The
    // grid and the button follow when InitData runs, so the checks have to come after it.
    pDlg->InitData(static_cast<int>(lst[0].wParam), static_cast<int>(lst[0].lParam));
    EXPECT_EQ(MarkierteZeilen(*pDlg), 0) << "one was marked: all are cleared";
    EXPECT_FALSE(pDlg->bBtnNextEnabled);

    pDlg->BtnAllClick();
    Refresh();
    pDlg->InitData(2, 0);
    // Counts the rows that can be marked at all. More than one is required, since otherwise "all
    // are marked" could not be told from the single mark at the start.
    int nZeilen = 0;
    for (int r = 0; r < pDlg->Grid()->RowCount(); ++r)
        nZeilen += pDlg->Grid()->GetCell(2, r) != nullptr ? 1 : 0;
    EXPECT_GT(nZeilen, 1);
    EXPECT_EQ(MarkierteZeilen(*pDlg), nZeilen) << "none was marked: all are marked";
    EXPECT_TRUE(pDlg->bBtnNextEnabled);
}

// While the object builds its grid the data module's view-refresh flag holds; afterwards it has its
// old value again, so no later refresh of the views is dropped.
TEST_F(TGlobalParameterDialogTest, ViewRefreshFlagHoldsOnlyWhileTheObjectBuildsItsGrid)
{
    TTreeNode* pNode = Baum.Items().AddChildObject(nullptr, "RTM", pObjekt);
    auto pDlg = Dialog(pNode);
    std::vector<bool> lstFlag;
    // Notes the state of the flag at every change of the grid, which is the only way to see it
    // while InitData is still running.
    pDlg->Grid()->OnModelChanged = [&](TDrawGridSE*) { lstFlag.push_back(DM.bAnsichtAktualisierung); };
    pDlg->InitData(1, 0);
    ASSERT_FALSE(lstFlag.empty());
    EXPECT_NE(std::find(lstFlag.begin(), lstFlag.end(), true), lstFlag.end()) << "the rows arrive while it holds";
    EXPECT_FALSE(DM.bAnsichtAktualisierung);
    // The flag is now set from outside, as if another refresh were under way. InitData must
    // restore the value it found and not simply switch the flag off.
    DM.bAnsichtAktualisierung = true;
    pDlg->InitData(1, 0);
    EXPECT_TRUE(DM.bAnsichtAktualisierung) << "a refresh already running keeps its flag";
    DM.bAnsichtAktualisierung = false;
}

// The grid lines are those of the settings ([Options] Gitternetzlinien): a rebuild after a mark
// change or "&Alle" keeps them, switched off as well as wider than one pixel.
TEST_F(TGlobalParameterDialogTest, ARebuildKeepsTheGridLinesOfTheSettings)
{
    TTreeNode* pNode = Baum.Items().AddChildObject(nullptr, "RTM", pObjekt);
    for (int nLinien : {0, 3})
    {
        // Set before the dialog is created, because the first grid already has to show the
        // configured width.
        DM.nGitternetzlinien = nLinien;
        auto pDlg = Dialog(pNode);
        EXPECT_EQ(pDlg->Grid()->nGridLineWidth, nLinien) << "as the dialog opens";
        pDlg->BtnAllClick();
        const auto lst = Refresh();
        ASSERT_EQ(lst.size(), 1u);
        pDlg->InitData(static_cast<int>(lst[0].wParam), static_cast<int>(lst[0].lParam));
        EXPECT_EQ(pDlg->Grid()->nGridLineWidth, nLinien) << "after the rebuild";
    }
}

TEST_F(TGlobalParameterDialogTest, AComboChangePostsTheCellAndTheRebuildActivatesItAgain)
{
    TTreeNode* pNode = Baum.Items().AddChildObject(nullptr, "RTM", pObjekt);
    auto pDlg = Dialog(pNode);
    TDrawGridSE& g = *pDlg->Grid();
    int nZeile = -1;
    // Looks for the first row that can be marked but is not yet, so that the choice in the combo
    // box really changes something.
    for (int r = 0; r < g.RowCount() && nZeile < 0; ++r)
        if (const TCell* p = g.GetCell(2, r); p != nullptr && !pObjekt->ChangeParameter(p->nRowId))
            nZeile = r;
    ASSERT_GE(nZeile, 0);
    const int nId = g.GetCell(2, nZeile)->nRowId;
    g.UserSelectCell(2, nZeile);
    // The new mark is in the object as soon as the combo entry is chosen; the rebuild of the grid
    // is only requested by a message that carries the row.
    g.UserSelectComboItem(1);
    EXPECT_TRUE(pObjekt->ChangeParameter(nId));
    const auto lst = Refresh();
    ASSERT_EQ(lst.size(), 1u);
    EXPECT_EQ(lst[0].wParam, 2u);
    EXPECT_EQ(lst[0].lParam, nZeile);
    // The rebuild replaces the cells, so the active cell would be lost. The row passed along lets
    // the dialog activate the same one again.
    pDlg->InitData(2, nZeile);
    int nC = -1, nR = -1;
    ASSERT_TRUE(pDlg->Grid()->GetActiveCell(nC, nR));
    EXPECT_EQ(nC, 2);
    EXPECT_EQ(nR, nZeile);
}

TEST_F(TGlobalParameterDialogTest, AFolderShowsItsChildrenAndNextStaysDisabled)
{
    // The node belongs to a folder object, which has no parameters of its own, so the dialog shows
    // the list of child nodes instead of the grid.
    TTreeNode* pOrdner = Baum.Items().AddChildObject(nullptr, "Intern", pInstanz->GetGrpAdrOrdnerIntern());
    Baum.Items().AddChildObject(pOrdner, "Kind 1", nullptr);
    Baum.Items().AddChildObject(pOrdner, "Kind 2", nullptr);
    auto pDlg = Dialog(pOrdner);
    ASSERT_TRUE(pDlg->bListeSichtbar);
    ASSERT_EQ(pDlg->ListView()->Count(), 2);
    EXPECT_EQ(pDlg->ListView()->Item(1)->sCaption, AnsiString("Kind 2"));
    EXPECT_FALSE(pDlg->bBtnNextEnabled);
}

TEST_F(TGlobalParameterDialogTest, BackAndCancelOfTheDeviceSelectionKeepTheMarksAndTheDialogOpen)
{
    TTreeNode* pNode = Baum.Items().AddChildObject(nullptr, "RTM", pObjekt);
    auto pDlg = Dialog(pNode);
    std::vector<std::string> lstTabellen;
    // OK has to come last: it hides the dialog and sets its result, whereas after Back and Cancel
    // the same dialog is used for the next round.
    for (int nAntwort : {TDlgSelectDevice::mrBack, TDlgSelectDevice::mrCancel, TDlgSelectDevice::mrOk})
    {
        // Takes the place of the device selection and returns its answer directly, while keeping
        // the parameter table that was handed over.
        pDlg->fnSelectDevice = [&](TStringList* p) {
            lstTabellen.push_back(p->Text().str());
            return nAntwort;
        };
        pDlg->BtnNextClick();
        EXPECT_EQ(MarkierteZeilen(*pDlg), 1);
        EXPECT_EQ(pDlg->bSichtbar, nAntwort != TDlgSelectDevice::mrOk);
        EXPECT_EQ(pDlg->nModalResult, nAntwort == TDlgSelectDevice::mrOk ? 1 : 0);
    }
    ASSERT_EQ(lstTabellen.size(), 3u);
    EXPECT_EQ(lstTabellen[0].rfind("+", 0), 0u);
}

} // namespace

namespace {

// A loaded instance of a device the run wrote would write the old blob back at its next download.
TEST(TGlobalParameterInstanzen, AWrittenDevicesLoadedInstanceIsDroppedNeverTheCurrentOne)
{
    // The folder is declared first, so it outlives everything below that could use the program
    // path pointing into it.
    TTempOrdner Ordner;
    SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
    {
        KavConfig::TDMKav DM;
        KavConfig::TFormMainKav Main(DM, "317_ID");
        for (long l : {4711L, 4712L})
            Main.MapDevInst[l] = std::make_unique<KavConfig::TDeviceInstanzKav>(&Main, KavConfigTest::Geraet(l), nullptr);
        // Makes 4711 the current device. Of the three calls that follow, only the one for 4712 may
        // remove an instance; 9999 is in no map entry and must be harmless.
        Main.AktDevInst = Main.MapDevInst[4711].get();
        Main.DropStaleInstance(4712);
        Main.DropStaleInstance(4711);
        Main.DropStaleInstance(9999);
        EXPECT_EQ(Main.MapDevInst.size(), 1u);
        EXPECT_EQ(Main.MapDevInst.count(4711), 1u) << "the current device stays";
        // Clears the pointer before Main goes out of scope with the instance it refers to. The
        // inner block also makes sure that Main and DM are gone before the program path is reset.
        Main.AktDevInst = nullptr;
    }
    SetNativeProgramFileName(TNativePath());
}

} // namespace
