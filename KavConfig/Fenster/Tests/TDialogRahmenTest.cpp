// The borders of the program's dialogs, offscreen, as a table: for each dialog whether the user can
// resize it, its border icons, its client area when it opens and its least size; a fixed dialog's
// controls fit into its client area. The link dialogs' bevel and fields have their widths.
#include "Paths.h"
#include "SDeviceData.h"
#include "TDMKav.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "TDlgDarstellungZeilen.h"
#include "TDlgGlobalParameter.h"
#include "TDlgGlobalParameterStatus.h"
#include "TDlgJumpToObj.h"
#include "TDlgLinkToGrpAdr.h"
#include "TDlgLinkToInternpAdr.h"
#include "TDlgMyInputQuery.h"
#include "TDlgOptionen.h"
#include "TDlgSelGrpAddr.h"
#include "TDlgSelectDevice.h"
#include "TFDlgGaCheck.h"
#include "TFDlgGrpAddrChange.h"
#include "TFDlgImage.h"
#include "TFDlgImport.h"
#include "TKavDialogeQt.h"
#include "TMemoryStream.h"
#include "TQtDialogFace.h"
#include "TQtTestApplication.h"
#include "TScriptedDialogsGTest.h"
#include "TTreeViewModel.h"
#include "TUlvoGrpAdrBasis.h"

#include "DialogSpaeter.h"
#include "GaCheckDaten.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// What a shown dialog offers the user: a fixed or a resizable border, its border icons, the client
// area it opens with, its least size, and the least size its controls need.
struct TRahmen
{
    // The defaults describe a dialog that was never shown. BorderIconsAndClientArea therefore
    // asserts that its callback ran before it compares any of them.
    bool bFest = false;
    bool bSystemmenue = false, bSchliessen = false, bMinimieren = false, bMaximieren = false, bHilfe = false;
    QSize Groesse, Minimum, Inhalt;

    // Copies the values out of the live dialog, so the result can still be compared after the
    // dialog is closed and destroyed. It has to run while the dialog is shown, since the size is
    // the one it opened with.
    static TRahmen Von(const QDialog& Dlg)
    {
        TRahmen r;
        const Qt::WindowFlags f = Dlg.windowFlags();
        // A fixed border is recognised by equal limits: 583 x 463 as both minimum and maximum
        // gives true. A dialog with only a least size keeps Qt's very large default maximum, so
        // the two differ and it counts as resizable.
        r.bFest = Dlg.minimumSize() == Dlg.maximumSize();
        // Without the customise hint the window manager chooses the icons: only a customised set
        // names them.
        const bool bGenannt = f.testFlag(Qt::CustomizeWindowHint);
        r.bSystemmenue = bGenannt && f.testFlag(Qt::WindowSystemMenuHint);
        r.bSchliessen = bGenannt && f.testFlag(Qt::WindowCloseButtonHint);
        r.bMinimieren = bGenannt && f.testFlag(Qt::WindowMinimizeButtonHint);
        // The test is turned round here. Without the customise hint a maximise button has to be
        // expected, so such a dialog counts as having one, while the three icons above count as
        // absent. A fixed dialog that lacks the hint thus fails the checks instead of passing by
        // accident.
        r.bMaximieren = !bGenannt || f.testFlag(Qt::WindowMaximizeButtonHint);
        // Read without regard to the customise hint: a help button requested by its flag counts in
        // either case.
        r.bHilfe = f.testFlag(Qt::WindowContextHelpButtonHint);
        r.Groesse = Dlg.size();
        r.Minimum = Dlg.minimumSize();
        // The layout's minimum is what the controls need together, independent of the size the
        // dialog was given. Without a layout the result is the invalid size -1 x -1, not a
        // measurement.
        r.Inhalt = Dlg.layout() != nullptr ? Dlg.layout()->minimumSize() : QSize();
        return r;
    }
};

// One row of the table at the end: the dialog to open and what TRahmen::Von must find on it.
struct TRahmenFall
{
    // Serves as the key that Oeffne compares and as the source of the test's name. A name Oeffne
    // has no branch for is reported as a failure. A suffix after a blank selects a variant of the
    // same dialog.
    const char* pszDialog;
    QSize Groesse;           // the client area at opening
    bool bFest;              // a fixed border: the client area is the only size
    // Compared only when bFest is false, which is why the fixed rows leave it as {}.
    QSize Minimum;           // a resizable dialog's least size
    // Compared only for fixed dialogs; a resizable row's value has no effect.
    bool bMinimieren = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TRahmenFall. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const TRahmenFall& f, std::ostream* os) { *os << f.pszDialog; }

class TDialogRahmenTest : public ::testing::TestWithParam<TRahmenFall>
{
protected:
    void SetUp() override
    {
        // Comes first, because Qt allows no widget before the application object exists.
        WinQt::TestApplication();
        std::string sVorlage = (std::filesystem::temp_directory_path() / "rahmen-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, hence the writable string; the folder's real name
        // is known only afterwards. Each case gets a folder of its own, so parallel runs do not
        // meet.
        ASSERT_NE(mkdtemp(sVorlage.data()), nullptr);
        Ordner = sVorlage;
        // The program's path points into the new folder before the TDMKav is made, so the data
        // module never exists under another path.
        SetNativeProgramFileName(Ordner / "KavConfig");
        pDM = std::make_unique<KavConfig::TDMKav>();
        pFace = std::make_shared<WinQt::TQtDialogFace>();
        KavFenster::RegistriereKavDialoge(*pFace);
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the data module goes while the path and the folder it was
        // made with still exist.
        pDM.reset();
        SetNativeProgramFileName(TNativePath());
        std::error_code ec;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(Ordner, ec);
    }

    // Opens the dialog of that name as its caller does; fnGezeigt runs on it once it is shown (the
    // dialog's own preparation, which may run the event loop, is done by then).
    void Oeffne(const std::string& sDialog, std::function<void(QDialog&)> fnGezeigt)
    {
        using namespace KavConfig;
        // The callback is scheduled before ShowModal, because ShowModal returns only when the
        // dialog is closed. For the same reason fnGezeigt must close the dialog itself, as the
        // test does with reject(); otherwise the case would hang. The generic parameter lets one
        // lambda serve dialog classes that share only the ShowModal call.
        const auto Zeige = [&](auto& Dlg) {
            Spaeter(fnGezeigt);
            return Dlg.ShowModal();
        };
        // Declared ahead of the branches, since several dialogs take its address and it has to
        // outlive them.
        AnsiString sText = "alt";
        if (sDialog == "TDlgOptionen")
        {
            // Held by pointer because the dialog is made inside the scripted block and shown after
            // it.
            std::unique_ptr<TDlgOptionen> p;
            {
                // Opening without a link: the profile's box.
                TScriptedDialogsGuard Skript;
                Skript->Expect(IDOK, "GetEtsRegData-Error");
                p = std::make_unique<TDlgOptionen>(*pDM, nullptr, nullptr, tagRecDeviceEtsInfo());
                p->FormCreate();
            }
            // Set only once the script's guard is gone: the box during construction is answered by
            // the script, the dialog itself is drawn by Qt. This branch returns early so that the
            // common scope below is not set as well.
            const TUserDialogFaceScope Scope(pFace);
            Zeige(*p);
            return;
        }
        // Declared before the dialogs of all the branches below, so it is destroyed after them and
        // the Qt face stays in force for their whole life.
        const TUserDialogFaceScope Scope(pFace);
        if (sDialog == "TDlgMyInputQuery")
        {
            TDlgMyInputQuery Dlg(nullptr, "Umbenennen", "Name:", &sText, false);
            Zeige(Dlg);
        }
        else if (sDialog == "TFDlgImport")
        {
            TFDlgImport Dlg(nullptr);
            Zeige(Dlg);
        }
        else if (sDialog == "TDlgJumpToObj")
        {
            TDlgJumpToObj Dlg(nullptr);
            Zeige(Dlg);
        }
        else if (sDialog == "TDlgDarstellungZeilen")
        {
            std::uint8_t b = 0;
            TDlgDarstellungZeilen Dlg(nullptr, &b, false, "");
            Zeige(Dlg);
        }
        else if (sDialog == "TDlgSelGrpAddr")
        {
            std::vector<NobexUlvoEts::TObjektBasis::RecGrpAdrId> lstLinks;
            std::vector<int> lstIntern;
            TDlgSelGrpAddr Dlg(nullptr, nullptr, nullptr, &lstLinks, nullptr, 3, nullptr, &lstIntern);
            Zeige(Dlg);
        }
        else if (sDialog == "TDlgLinkToGrpAdr")
        {
            short m = 0, mi = 0, s = 0;
            TDlgLinkToGrpAdr Dlg(nullptr, true, &m, &mi, &s, &sText, "1/1/1");
            Zeige(Dlg);
        }
        else if (sDialog == "TDlgLinkToInternpAdr" || sDialog == "TDlgLinkToInternpAdr erstellen")
        {
            int n = 0;
            // The last argument follows from the name: "TDlgLinkToInternpAdr" passes false, the
            // name with " erstellen" passes true. Both variants must open with the same frame.
            TDlgLinkToInternpAdr Dlg(nullptr, &n, &sText, "5", sDialog != "TDlgLinkToInternpAdr");
            Zeige(Dlg);
        }
        else if (sDialog == "TFDlgImage")
        {
            TFDlgImage::MImages mapBilder;
            TFDlgImage Dlg(nullptr, 10, &sText, &mapBilder, nullptr);
            Zeige(Dlg);
        }
        else if (sDialog == "TFDlgGaCheck" || sDialog == "TFDlgGrpAddrChange")
        {
            // One link whose address the project lacks: the check has something to show.
            const TFDlgGaCheck::MGrpAdr mapLeer;
            std::list<RecNewGroupAddr> lstNeu;
            TFDlgGaCheck::MKonvertierung mapTabelle;
            TMemoryStream Leer;
            NobexBasic::TDatenManager<NobexBasic::TDatenStruktur> Tabelle(&Leer);
            EinObjektMitFehlenderAdresse(Tabelle);
            if (sDialog == "TFDlgGaCheck")
            {
                // CheckGaConsistence opens the dialog itself, so Zeige cannot be used and the
                // callback is scheduled directly. The temporary lives until the end of the
                // statement, which covers the whole modal run.
                Spaeter(fnGezeigt);
                TFDlgGaCheck(&lstNeu, &mapTabelle, true, mapLeer, mapLeer).CheckGaConsistence(&Tabelle);
                return;
            }
            TRecGroupAddrInfo Eintrag;
            // The address packs main, middle and sub group into 5, 3 and 8 bits: 0x0A03 >> 11 is
            // 1, (0x0A03 >> 8) & 7 is 2, the low byte is 3, so this is 1/2/3.
            Eintrag.dwIstAdresse = 0x0A03;
            Eintrag.nObjektTyp = 1;
            Eintrag.byStatus = 2;
            int nErgebnis = 0;
            TFDlgGrpAddrChange Dlg(nullptr, &Eintrag, mapLeer, mapLeer, true, &lstNeu, &nErgebnis);
            Zeige(Dlg);
        }
        else if (sDialog == "TDlgGlobalParameter")
        {
            TTreeView Baum;
            TTreeNode* pOrdner = Baum.Items().AddChildObject(nullptr, "Ordner", nullptr);
            TDlgGlobalParameter Dlg(nullptr, nullptr, 1, pOrdner, *pDM, {});
            // This dialog and the two below are set up in two steps, constructor and then
            // FormCreate, which must come before ShowModal.
            Dlg.FormCreate();
            Zeige(Dlg);
        }
        else if (sDialog == "TDlgSelectDevice")
        {
            TDlgSelectDevice Dlg(nullptr, nullptr, 1, nullptr, nullptr, {});
            Dlg.FormCreate();
            Zeige(Dlg);
        }
        else if (sDialog == "TDlgGlobalParameterStatus")
        {
            std::vector<SDeviceData*> lst;
            TDlgGlobalParameterStatus Dlg(nullptr, nullptr, &lst, nullptr, nullptr, nullptr);
            Dlg.FormCreate();
            Zeige(Dlg);
        }
        else
            ADD_FAILURE() << "no dialog " << sDialog;
    }

    std::filesystem::path Ordner;
    std::unique_ptr<KavConfig::TDMKav> pDM;
    std::shared_ptr<WinQt::TQtDialogFace> pFace;
};

TEST_P(TDialogRahmenTest, BorderIconsAndClientArea)
{
    const TRahmenFall& f = GetParam();
    TRahmen r;
    bool bGezeigt = false;
    Oeffne(f.pszDialog, [&](QDialog& Dlg) {
        // Measured before reject(), while the dialog is still on the screen; r outlives it.
        r = TRahmen::Von(Dlg);
        bGezeigt = true;
        Dlg.reject();
    });
    // Stops here if no dialog appeared, since the comparisons below would only report the defaults
    // of TRahmen.
    ASSERT_TRUE(bGezeigt);
    EXPECT_EQ(r.Groesse, f.Groesse) << "the client area";
    EXPECT_EQ(r.bFest, f.bFest) << "a fixed border";
    if (f.bFest)
    {
        // The system menu with its close box, no maximise button, no help button.
        EXPECT_TRUE(r.bSystemmenue);
        EXPECT_TRUE(r.bSchliessen);
        EXPECT_EQ(r.bMinimieren, f.bMinimieren);
        EXPECT_FALSE(r.bMaximieren);
        EXPECT_FALSE(r.bHilfe);
        EXPECT_LE(r.Inhalt.width(), f.Groesse.width()) << "the controls fit the client area";
        EXPECT_LE(r.Inhalt.height(), f.Groesse.height()) << "the controls fit the client area";
    }
    else
        EXPECT_EQ(r.Minimum, f.Minimum) << "the least size";
}

// Twelve fixed dialogs, then three resizable ones with their least size. The trailing true of
// TFDlgImage is bMinimieren: it is the one fixed dialog expected to have a minimise button.
INSTANTIATE_TEST_SUITE_P(
    Dialoge, TDialogRahmenTest,
    ::testing::Values(TRahmenFall{"TDlgOptionen", {583, 463}, true, {}},
                      TRahmenFall{"TDlgMyInputQuery", {273, 114}, true, {}},
                      TRahmenFall{"TFDlgImport", {556, 318}, true, {}},
                      TRahmenFall{"TDlgJumpToObj", {239, 128}, true, {}},
                      TRahmenFall{"TDlgDarstellungZeilen", {467, 409}, true, {}},
                      TRahmenFall{"TDlgSelGrpAddr", {709, 415}, true, {}},
                      TRahmenFall{"TDlgLinkToGrpAdr", {293, 165}, true, {}},
                      TRahmenFall{"TDlgLinkToInternpAdr", {293, 165}, true, {}},
                      TRahmenFall{"TDlgLinkToInternpAdr erstellen", {293, 165}, true, {}},
                      TRahmenFall{"TFDlgImage", {375, 484}, true, {}, true},
                      TRahmenFall{"TFDlgGaCheck", {544, 450}, true, {}},
                      TRahmenFall{"TFDlgGrpAddrChange", {469, 478}, true, {}},
                      TRahmenFall{"TDlgGlobalParameter", {610, 381}, false, {300, 300}},
                      TRahmenFall{"TDlgSelectDevice", {495, 327}, false, {495, 300}},
                      TRahmenFall{"TDlgGlobalParameterStatus", {724, 442}, false, {340, 200}}),
    [](const ::testing::TestParamInfo<TRahmenFall>& info) {
        // GoogleTest accepts only letters, digits and underscores in a test name, so
        // "TDlgLinkToInternpAdr erstellen" becomes "TDlgLinkToInternpAdr_erstellen". The names
        // must also stay distinct after the replacement.
        std::string s = info.param.pszDialog;
        for (char& c : s)
            if (c == ' ')
                c = '_';
        return s;
    });

// Both link dialogs: the bevel of 285 x 125 around the inputs, the address edit of 101 pixels (73
// for an internal number, behind "int/"), the name edit of 165 pixels.
TEST(TLinkDialogRahmen, BevelAndFieldWidths)
{
    WinQt::TestApplication();
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    KavFenster::RegistriereKavDialoge(*pFace);
    const TUserDialogFaceScope Scope(pFace);
    struct TBreiten
    {
        QSize Bevel;
        int nAdresse = 0, nName = 0;
        bool bInt = false;
    };
    // Only schedules the measuring; the numbers are in b after the next ShowModal has returned.
    // The inner lambda keeps a reference to b, so the caller's TBreiten must live until then.
    const auto Messen = [](TBreiten& b) {
        Spaeter([&b](QDialog& Dlg) {
            // QLabel is a QFrame too, so the search also returns labels; the Box shape picks out
            // the bevel. If none has it, Bevel stays invalid and the size check fails.
            for (QFrame* p : Dlg.findChildren<QFrame*>())
                if (p->frameShape() == QFrame::Box)
                    b.Bevel = p->size();
            b.nAdresse = Dlg.findChild<QLineEdit*>("EditGrpAdr")->width();
            b.nName = Dlg.findChild<QLineEdit*>("EditGrpAdrName")->width();
            // Gathers over all labels, so one "int/" anywhere in the dialog is enough.
            for (QLabel* p : Dlg.findChildren<QLabel*>())
                b.bInt = b.bInt || p->text() == "int/";
            Dlg.reject();
        });
    };
    short m = 0, mi = 0, s = 0;
    AnsiString sName;
    TBreiten Gruppe;
    // Must precede the ShowModal below, which blocks until the scheduled callback has measured and
    // rejected the dialog.
    Messen(Gruppe);
    KavConfig::TDlgLinkToGrpAdr(nullptr, true, &m, &mi, &s, &sName, "1/1/1").ShowModal();
    EXPECT_EQ(Gruppe.Bevel, QSize(285, 125));
    EXPECT_EQ(Gruppe.nAdresse, 101);
    EXPECT_EQ(Gruppe.nName, 165);
    EXPECT_FALSE(Gruppe.bInt);

    int n = 0;
    // A fresh record, so nothing measured on the group dialog can satisfy the checks for the
    // internal one.
    TBreiten Intern;
    Messen(Intern);
    KavConfig::TDlgLinkToInternpAdr(nullptr, &n, &sName, "5", false).ShowModal();
    EXPECT_EQ(Intern.Bevel, QSize(285, 125));
    EXPECT_EQ(Intern.nAdresse, 73);
    EXPECT_EQ(Intern.nName, 165);
    EXPECT_TRUE(Intern.bInt);
}

} // namespace
