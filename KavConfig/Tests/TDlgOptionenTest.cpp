// The options dialog against the engineering-tool stand-in (module profile) and a settings file in a
// temporary program folder.
#include "IniFile.h"
#include "KavConfigTestUmgebung.h"
#include "MessageBox.h"
#include "NobexHostMessages.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TDlgOptionen.h"

#include <utility>
#include <vector>

namespace {

using namespace KavConfigTest;
using KavConfig::TDlgOptionen;

// Runs the dialog with a real data module, a window that records what the dialog tells it, and a
// callback that records the timer switch. Tests prepare settings first, then call Dialog(), act on
// its fields and handlers, and read the results back through Ini and Profil.
class TDlgOptionenTest : public TEts2Test
{
protected:
    void SetUp() override
    {
        TEts2Test::SetUp();
        // Set before the data module and the dialog exist, so that KavConfig.ini is looked for in
        // the temporary folder from the start.
        SetNativeProgramFileName(Ordner.Pfad() / "KavConfig");
        pDM = std::make_unique<KavConfig::TDMKav>();
        hMain = CreateStandInWindow(
            [this](HWND, UINT nMsg, WPARAM w, LPARAM l) -> LRESULT {
                // Messages are kept as their distance from WM_USER, so WM_USER + 111 is recorded
                // as 111. Lower numbers are the system's own window messages and would only
                // disturb the comparisons.
                if (nMsg >= WM_USER)
                    Nachrichten.push_back({nMsg - WM_USER, static_cast<int>(w), static_cast<int>(l)});
                return 0;
            },
            "TestMain");
    }
    void TearDown() override
    {
        // The window goes first because its procedure writes into this fixture. The program name
        // is reset only after the data module is gone, the reverse of the order in SetUp.
        DestroyWindow(hMain);
        pDM.reset();
        SetNativeProgramFileName(TNativePath());
        TEts2Test::TearDown();
    }
    // Creates the dialog and runs FormCreate, which reads the settings. Keys, profile entries and
    // expected boxes must therefore be in place before the call. With bMitLink false the dialog
    // gets a null link.
    std::unique_ptr<TDlgOptionen> Dialog(bool bMitLink = true)
    {
        auto p = std::make_unique<TDlgOptionen>(*pDM, hMain, bMitLink ? pLink.get() : nullptr,
                                                KavConfig::tagRecDeviceEtsInfo(),
                                                [this](bool b) { vecTimer.push_back(b); });
        p->FormCreate();
        return p;
    }
    // Delivers what was posted to the window and returns once the queue is empty. Without it
    // posted messages would not yet be in Nachrichten.
    void Pumpe()
    {
        MSG Msg;
        while (PeekMessage(&Msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&Msg);
    }
    std::string Ini(const char* sSection, const char* sKey)
    {
        // The default "##" is a text no setting uses, so a key that was never written can be told
        // from one with a value.
        return GetPrivateProfileString(sSection, sKey, "##", Ordner.Text("KavConfig.ini")).str();
    }
    void SetIni(const char* sSection, const char* sKey, const std::string& sWert)
    {
        WritePrivateProfileString(sSection, sKey, sWert.c_str(), Ordner.Text("KavConfig.ini"));
    }
    // Reads through the link, not from KavConfig.ini: the download settings live in the profile. A
    // failed read fails the test, while a missing key gives "##".
    std::string Profil(const char* sSection, const char* sKey)
    {
        AnsiString s;
        EXPECT_TRUE(pLink->ProfileRead(sSection, sKey, "##", s));
        return s.str();
    }
    struct TNachricht
    {
        unsigned nNummer;   // above WM_USER
        int nW;
        int nL;
        friend bool operator==(const TNachricht&, const TNachricht&) = default;
    };
    std::unique_ptr<KavConfig::TDMKav> pDM;
    HWND hMain = nullptr;
    std::vector<TNachricht> Nachrichten;
    std::vector<bool> vecTimer;
};

TEST_F(TDlgOptionenTest, EmptySettingsOpenWithTheDefaults)
{
    auto p = Dialog();
    const TDlgOptionen& D = *p;
    EXPECT_EQ(D.nPage, TDlgOptionen::pgTabelle);
    EXPECT_TRUE(D.bCBGridAutoSize);
    // The width field shows 150 but is disabled while the automatic size is ticked.
    EXPECT_FALSE(D.bEditGridColDefSizeEnabled);
    EXPECT_EQ(D.sEditGridColDefSize, "150");
    EXPECT_TRUE(D.bCheckBoxAutoCell);
    EXPECT_EQ(D.sEditAutoCellRow, "1");
    EXPECT_TRUE(D.bCBAutoSave);
    EXPECT_EQ(D.sEditAutoSave, "10");
    EXPECT_TRUE(D.bCBPreviewAutoUpdate);
    EXPECT_EQ(D.sEditAutoUpdate, "1");
    EXPECT_TRUE(D.bCheckBoxZuweisung);
    // This is the index in the list, so 0 is language 1.
    ASSERT_EQ(D.nComboBoxZuweisung, 0);
    EXPECT_EQ(D.ComboBoxZuweisungItems[0], "Zeilenbezeichnung Sprache 1 zuweisen");
    EXPECT_EQ(D.sEditRepeat, "3");
    EXPECT_FALSE(D.bCheckBoxModuleVerlernen || D.bCheckBoxAllTransfer || D.bCheckBoxFirmware || D.bCheckBoxModule);
    EXPECT_FALSE(D.bGlobalParameterVisible);
    EXPECT_EQ(D.sCustomColors, "ColorA=E1FFFF\nColorB=E1FFFF");
    EXPECT_EQ(p->Texte.at("Caption"), "Optionen");
    EXPECT_EQ(p->Texte.at("CheckBoxModuleVerlernen"), Ansi("Modulkennungen löschen (verlernen)"));
    EXPECT_EQ(p->Texte.at("GroupDisplay"), "Display");
}

// Values out of range are shown within the controls' ranges and stored so at OK.
TEST_F(TDlgOptionenTest, OutOfRangeSettingsAreStoredAsShown)
{
    struct TFall
    {
        const char* sAutoSave;
        int nPreview;
        const char* sSprache;
        const char* sKarte;
        const char* sAutoSaveSoll;
        const char* sSpracheSoll;
    };
    // First case: 0 minutes rise to 1, language 3 has no entry and is stored as 0, page 5 opens
    // page 0. Second case: 90 minutes fall to 60, while language 2 and page 1 are valid and stay.
    for (const TFall& f : {TFall{"0", 90000, "3", "5", "1", "0"}, TFall{"90", 6000000, "2", "1", "60", "2"}})
    {
        SCOPED_TRACE(std::string("AutoSaveMinuten ") + f.sAutoSave);
        SetIni("Options", "AutoSaveMinuten", f.sAutoSave);
        SetIni("Options", "BezToSpracheNr", f.sSprache);
        SetIni("Options", "DlgOptregKarte", f.sKarte);
        // The preview time is taken from the data module in milliseconds, not from the settings
        // file.
        pDM->nPreviewUpdateTime = f.nPreview;
        auto p = Dialog();
        EXPECT_EQ(p->sEditAutoSave, f.sAutoSaveSoll);
        // The stored language counts from 1 and the list from 0: 2 selects index 1, and 3 selects
        // nothing, which is -1.
        EXPECT_EQ(p->nComboBoxZuweisung, std::string(f.sSprache) == "3" ? -1 : 1);
        EXPECT_EQ(p->nPage, std::string(f.sKarte) == "5" ? 0 : 1);
        // Leaving on another page shows that OK stores the page in view, here 2, and not the one
        // read at opening.
        p->nPage = TDlgOptionen::pgHardware;
        EXPECT_EQ(p->PressOk(), TDlgOptionen::mrNo);
        EXPECT_EQ(Ini("Options", "AutoSaveMinuten"), f.sAutoSaveSoll);
        EXPECT_EQ(Ini("Options", "BezToSpracheNr"), f.sSpracheSoll);
        EXPECT_EQ(Ini("Options", "DlgOptregKarte"), "2");
        // Whole minutes are kept: 90000 / 60000 gives 1 and the half minute is dropped, so 60000
        // is stored. 6000000 gives 100, which this field accepts although the auto-save field
        // stops at 60.
        const int nMinuten = f.nPreview == 90000 ? 1 : 100;
        EXPECT_EQ(Ini("Preview", "PreviewUpdateTime"), std::to_string(nMinuten * 60000));
        EXPECT_EQ(pDM->nPreviewUpdateTime, nMinuten * 60000);
    }
}

TEST_F(TDlgOptionenTest, NumberFieldsReplaceInvalidEntries)
{
    auto p = Dialog();
    TDlgOptionen& D = *p;
    pDM->nGridColDefSize = 120;
    // Text that is no positive number doesn't reach the data module, which keeps 120, but it stays
    // in the field as typed.
    for (const char* s : {"abc", "-5", "0"})
    {
        D.EditGridColDefSizeEnter();
        D.sEditGridColDefSize = s;
        D.EditGridColDefSizeExit();
        EXPECT_EQ(pDM->nGridColDefSize, 120) << s;
        EXPECT_EQ(D.sEditGridColDefSize, s);
    }
    D.EditGridColDefSizeEnter();
    D.sEditGridColDefSize = "200";
    D.EditGridColDefSizeExit();
    EXPECT_EQ(pDM->nGridColDefSize, 200);

    // Unlike the column width, this field is corrected on leaving: anything that is no positive
    // number becomes 1.
    for (const auto& [sEin, sAus] : {std::pair{"0", "1"}, {"-3", "1"}, {"x", "1"}, {"250", "250"}})
    {
        D.sEditAutoCellRow = sEin;
        D.EditAutoCellRowExit();
        EXPECT_EQ(D.sEditAutoCellRow, sAus) << sEin;
    }

    // 75 is cut to the upper bound of 60 in the up-down value. The "x" that follows is then
    // replaced by that last valid value.
    D.sEditAutoSave = "75";
    D.EditAutoSaveChange();
    EXPECT_EQ(D.nUpDownAutoSave, 60);
    D.sEditAutoSave = "x";
    D.EditAutoSaveChange();
    EXPECT_EQ(D.sEditAutoSave, "60");
    // The up-down control sets 7, and this is what the field returns to when "x" is typed.
    D.UpDownAutoUpdateChanging(7);
    D.sEditAutoUpdate = "x";
    D.EditAutoUpdateChange();
    EXPECT_EQ(D.sEditAutoUpdate, "7");

    D.sEditRepeat = "x";
    D.EditRepeatExit();
    EXPECT_EQ(D.sEditRepeat, "3");
    // A negative number is still a number, so -1 stays and is stored, while "x" falls back to 3.
    D.sEditRepeat = "-1";
    D.EditRepeatExit();
    EXPECT_EQ(D.sEditRepeat, "-1");
    EXPECT_EQ(D.PressOk(), TDlgOptionen::mrNo);
    EXPECT_EQ(Profil("Download", "MaxRepeat"), "-1");
    // The row is shown counting from 1 and stored counting from 0, so 250 becomes 249.
    EXPECT_EQ(Ini("Options", "TabelAutoCellActivateRowNumber"), "249");
    EXPECT_EQ(Ini("Options", "AutoSaveMinuten"), "60");
    // 7 minutes * 60000 = 420000 milliseconds.
    EXPECT_EQ(Ini("Preview", "PreviewUpdateTime"), "420000");
    EXPECT_EQ(Ini("Options", "GridColDefSize"), "200");
}

TEST_F(TDlgOptionenTest, OkStoresEverythingAndTellsTheMainWindow)
{
    // Has to be set before the dialog is created; with the default the controls for the global
    // parameters stay hidden.
    pDM->bEnableGlobalParameter = true;
    auto p = Dialog();
    TDlgOptionen& D = *p;
    EXPECT_TRUE(D.bGlobalParameterVisible);
    // Setting the field only changes the state of the control. The click handler has to be called
    // as well, as a real click would do.
    D.bCBShowGlobalParameterTag = true;
    D.CBShowGlobalParameterTagClick();
    D.bCBAutoSave = false;
    D.CBAutoSaveClick();
    D.bCheckBoxZuweisung = false;
    D.bCheckBoxFirmware = true;
    D.bCBGridLine = false;
    D.nColorGridCell = 0x123456;
    EXPECT_EQ(D.PressOk(), TDlgOptionen::mrNo);
    // These messages are posted, so they arrive only when the queue is emptied.
    Pumpe();
    // The order counts too. 111 is also what the colour preview causes, and 113 goes with the
    // changed tag, which is why the second OK below brings one message fewer.
    const std::vector<TNachricht> Soll = {{111, 0, 0}, {113, 0, 0}, {102, -1, -1}};
    EXPECT_EQ(Nachrichten, Soll);
    EXPECT_EQ(vecTimer, std::vector<bool>{false});
    EXPECT_TRUE(pDM->bShowGlobalParameterTag);
    EXPECT_FALSE(pDM->bAutoSave);
    EXPECT_FALSE(pDM->bEnableBezToSprache);
    EXPECT_FALSE(pDM->Aktion("ADisplayTextZuweisung").bChecked);
    EXPECT_EQ(pDM->nColorGridCell, 0x123456);
    // Colours are stored as decimal text: 0x123456 is 1193046.
    EXPECT_EQ(Ini("Options", "ColorGridCell"), "1193046");
    // A system colour has its top bit set, so as a signed int it is written as a negative number,
    // here -2147483632.
    EXPECT_EQ(Ini("Options", "ColorGridCommmon"), std::to_string(static_cast<int>(0x80000010u)));
    EXPECT_EQ(Ini("Options", "Gitternetzlinien"), "0");
    EXPECT_EQ(Ini("Options", "ShowGlobalParameterTag"), "1");
    EXPECT_EQ(Ini("Options", "AutoSave"), "0");
    for (const auto& [sKey, sWert] : {std::pair{"CleanModuleIds", "0"}, {"MaxRepeat", "3"}, {"UserMemAlles", "0"},
                                      {"ForceFirmware", "1"}, {"ForceModules", "0"}})
        EXPECT_EQ(Profil("Download", sKey), sWert) << sKey;

    // The same tag again: nothing posted.
    Nachrichten.clear();
    // Opens on the values just stored, so the tag equals the one in the data module. The list was
    // cleared before, or the three earlier messages would be counted again.
    auto p2 = Dialog();
    p2->PressOk();
    Pumpe();
    EXPECT_EQ(Nachrichten.size(), 2u);
}

// Keys whose text is no number are reported when the dialog reads them; OK stores the choices shown
// over them, so that the next start reads them.
TEST_F(TDlgOptionenTest, OkStoresTheChoiceOverAKeyThatHeldNoNumber)
{
    SetIni("Options", "AutoSave", "ja");
    SetIni("Options", "AutoSaveMinuten", "zehn");
    SetIni("Options", "DlgOptregKarte", "x");
    // The boxes are queued in the order in which the dialog reads the keys, and before it is
    // created, because the reading happens in FormCreate.
    for (const char* sKey : {"AutoSave", "AutoSaveMinuten", "DlgOptregKarte"})
        Dialogs->Expect(IDOK, "Einstellungen", std::string("[Options] ") + sKey + "=");
    auto p = Dialog();
    Dialogs.Check();
    p->bCBAutoSave = false;
    p->CBAutoSaveClick();
    p->sEditAutoSave = "20";
    p->EditAutoSaveChange();
    p->nPage = TDlgOptionen::pgOptionen;
    EXPECT_EQ(p->PressOk(), TDlgOptionen::mrNo);
    EXPECT_EQ(Ini("Options", "AutoSave"), "0");
    EXPECT_EQ(Ini("Options", "AutoSaveMinuten"), "20");
    EXPECT_EQ(Ini("Options", "DlgOptregKarte"), "1");
    // No box is queued for this opening: all three keys hold numbers again, and the dialog must
    // show the values chosen before.
    auto p2 = Dialog();
    EXPECT_FALSE(p2->bCBAutoSave);
    EXPECT_EQ(p2->sEditAutoSave, "20");
    EXPECT_EQ(p2->nPage, TDlgOptionen::pgOptionen);
}

TEST_F(TDlgOptionenTest, LinkDownShowsOneBoxOnOpeningAndOneAtOk)
{
    // Several profile keys are read, but a single box is expected, and it names the first of them,
    // CleanModuleIds.
    Dialogs->Expect(IDOK, "TDlgOptionen::GetEtsRegData-Error", "Can't read: CleanModuleIds\nFile: ");
    auto p = Dialog(false);
    // Without a link the field stays empty; the factory value 3 isn't put in its place.
    EXPECT_EQ(p->sEditRepeat, "");
    ASSERT_FALSE(Dialogs->Shown().empty());
    EXPECT_EQ(Dialogs->Shown().back().nFlags & MB_ICONMASK, MB_ICONSTOP);
    Dialogs->Expect(IDOK, "TDlgOptionen::SetEtsRegData-Error", "Can't write: CleanModuleIds\nFile: ");
    EXPECT_EQ(p->PressOk(), TDlgOptionen::mrNo);
    // The failed profile write doesn't stop OK: the settings in KavConfig.ini are stored all the
    // same.
    EXPECT_EQ(Ini("Options", "DlgOptregKarte"), "0");
}

// A colour chosen and previewed, then Cancel or the close box: the old colours come back and
// nothing is stored.
TEST_F(TDlgOptionenTest, CancelAndTheCloseBoxUndoTheColourPreview)
{
    // Taken once for both passes, which share the data module. The second pass opens on the right
    // colour only if the first one restored it.
    const int nAlt = pDM->nColorGridTitle;
    for (bool bSchliessfeld : {false, true})
    {
        SCOPED_TRACE(bSchliessfeld ? "close box" : "Cancel");
        Nachrichten.clear();
        auto p = Dialog();
        // The colour dialog opens on the data module's colour with the custom colours.
        Dialogs->ExpectPlay(TDlgOptionen::pszColorDialogName, [&](TUserDialogRequest& r) {
            EXPECT_EQ(r.Field("Color"), AnsiString(std::to_string(nAlt)));
            EXPECT_EQ(r.Field("CustomColors"), "ColorA=E1FFFF\nColorB=E1FFFF");
            // The chosen colour travels as decimal text, while the custom colours are listed in
            // hexadecimal.
            r.SetField("Color", "255");
            return IDOK;
        });
        p->EditColorGridTitleDblClick();
        // The choice goes into the data module at once, before OK, so that the preview can use it.
        // This is why Cancel has to put the old value back.
        EXPECT_EQ(pDM->nColorGridTitle, 255);
        EXPECT_EQ(p->nColorGridTitle, 255);
        p->ButtonColorPreviewClick();
        if (bSchliessfeld)
        {
            Dialogs->Expect(IDCANCEL);
            EXPECT_EQ(p->ShowModal(), TDlgOptionen::mrCancel);
        }
        else
            EXPECT_EQ(p->BtnCancelClick(), TDlgOptionen::mrCancel);
        EXPECT_EQ(pDM->nColorGridTitle, nAlt);
        // One message comes from the preview and one from undoing it. Pumpe() isn't called here,
        // so both must have reached the window directly and not be waiting in its queue.
        const std::vector<TNachricht> Soll = {{111, 0, 0}, {111, 0, 0}};
        EXPECT_EQ(Nachrichten, Soll);
        EXPECT_EQ(Ini("Options", "ColorGridTitle"), "##");
    }
    // A cancelled colour dialog changes nothing.
    auto p = Dialog();
    TScriptedDialogFace::TAnswer Abbruch;
    Abbruch.nAnswer = IDCANCEL;
    Abbruch.eKind = TUserDialogKind::Custom;
    Abbruch.sName = TDlgOptionen::pszColorDialogName;
    Dialogs->Expect(Abbruch);
    p->EditColorGridCellDblClick();
    EXPECT_EQ(p->nColorGridCell, pDM->nColorGridCell);
}

TEST_F(TDlgOptionenTest, ResetFillsTheFactoryValuesOnlyIntoTheDialog)
{
    ASSERT_TRUE(pLink->ProfileWrite("Download", "MaxRepeat", "9"));
    ASSERT_TRUE(pLink->ProfileWrite("Download", "UserMemAlles", "1"));
    ASSERT_TRUE(pLink->ProfileWrite("Download", "CleanModuleIds", "1"));
    // ForceModules differs from its default as well, to show below that the reset leaves this box
    // alone.
    ASSERT_TRUE(pLink->ProfileWrite("Download", "ForceModules", "1"));
    auto p = Dialog();
    EXPECT_EQ(p->sEditRepeat, "9");
    EXPECT_TRUE(p->bCheckBoxAllTransfer && p->bCheckBoxModuleVerlernen && p->bCheckBoxModule);
    p->ButtonDefaultClick();
    EXPECT_EQ(p->sEditRepeat, "3");
    EXPECT_FALSE(p->bCheckBoxAllTransfer);
    EXPECT_FALSE(p->bCheckBoxModuleVerlernen);
    // Still ticked as read from the profile: the reset covers the repeat count and the two boxes
    // above, not this one.
    EXPECT_TRUE(p->bCheckBoxModule);
    EXPECT_EQ(Profil("Default", "MaxRepeat"), "3");
    EXPECT_EQ(Profil("Default", "UserMemAlles"), "0");
    // The stored value remains 9, since the reset changes only what the dialog shows until OK is
    // pressed.
    EXPECT_EQ(Profil("Download", "MaxRepeat"), "9");
    // An entry that is no number falls back to the factory value now.
    p->sEditRepeat = "x";
    p->EditRepeatExit();
    EXPECT_EQ(p->sEditRepeat, "3");
}

TEST_F(TDlgOptionenTest, RecordCheckAsksTheMainWindowThenReports)
{
    auto p = Dialog();
    Dialogs->Expect(IDOK, "Datenbank " + Ansi("überprüfen"), "Datenbank " + Ansi("Überprüfung beendet."));
    p->ButtonDBCheckClick();
    // The request to check the records is already recorded when the handler returns, without
    // Pumpe(), so it was delivered while the handler ran.
    const std::vector<TNachricht> Soll = {{136, 0, 0}};
    EXPECT_EQ(Nachrichten, Soll);
    EXPECT_EQ(Dialogs->Shown().back().nFlags & MB_ICONMASK, MB_ICONINFORMATION);
}

// OK answered by a face that does not play the dialog runs OK on the dialog as it opened.
TEST_F(TDlgOptionenTest, ShowModalWithOkGivesSeven)
{
    auto p = Dialog();
    Dialogs->Expect(IDOK);
    EXPECT_EQ(p->ShowModal(), TDlgOptionen::mrNo);
    // Nothing was stored before, so OK writes the defaults out as explicit keys, both in the
    // settings file and in the profile.
    EXPECT_EQ(Ini("Options", "AutoSave"), "1");
    EXPECT_EQ(Profil("Download", "ForceModules"), "0");
}

} // namespace
