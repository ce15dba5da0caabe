// The dialogs of the group-address tools, the picture list, the line arrangement, the import
// choice, the options dialog, the global-parameter tool and the language choice, drawn by the Qt face
// over fixture models offscreen (a fixed screen, no X server that another run could share) in a fixed
// font, grabbed and compared with the golden pictures Tests/data/<dialog>.png that the README shows
// (a mismatch leaves the actual picture in build/screenshots).
#include "DlgSprache.h"
#include "GoldenBild.h"
#include "IniFile.h"
#include "KavConfigTestUmgebung.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "Paths.h"
#include "SDeviceData.h"
#include "SysUtils.h"
#include "TDlgDarstellungZeilen.h"
#include "TDlgGlobalParameter.h"
#include "TDlgGlobalParameterStatus.h"
#include "TDlgOptionen.h"
#include "TDlgSelectDevice.h"
#include "TDlgSelGrpAddr.h"
#include "TDMKav.h"
#include "TFDlgGaCheck.h"
#include "TFDlgGrpAddrChange.h"
#include "TFDlgImage.h"
#include "TFDlgImport.h"
#include "TKavDialogeQt.h"
#include "TMemoryStream.h"
#include "TQtDialogFace.h"
#include "TQtTestApplication.h"
#include "TRaumtemperaturMessung.h"
#include "TScriptedDialogsGTest.h"
#include "TTreeViewModel.h"
#include "TUlvoGrpAdrBasis.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The pictures' application: offscreen, a fixed font, a text cursor that does not blink (the same
// picture whenever it is grabbed).
void FotoLauf()
{
    WinQt::TestApplication();
    QApplication::setFont(QFont("DejaVu Sans", 9));
    QApplication::setCursorFlashTime(0);
}

// Grabs the next modal dialog (after fnVorher, when given, arranged it), compares it with the golden
// picture <sName>.png and closes it with Cancel.
void FotoIn(const std::string& sName, const std::function<void()>& fnZeigen,
            const std::function<void(QDialog&)>& fnVorher = {})
{
    bool bGesehen = false;
    QTimer::singleShot(100, [sName, fnVorher, &bGesehen] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        if (fnVorher)
        {
            fnVorher(*pDlg);
            QCoreApplication::processEvents();
        }
        RbgPreviewTest::VergleicheMitGolden(pDlg->grab().toImage().convertToFormat(QImage::Format_RGB32), sName + ".png");
        bGesehen = true;
        pDlg->reject();
    });
    fnZeigen();
    EXPECT_TRUE(bGesehen) << sName << " was not shown";
}

class TDialogFoto : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FotoLauf();
        pFace = std::make_shared<WinQt::TQtDialogFace>();
        KavFenster::RegistriereKavDialoge(*pFace);
        pScope = std::make_unique<TUserDialogFaceScope>(pFace);
    }

    void Foto(const std::string& sName, const std::function<void()>& fnZeigen) { FotoIn(sName, fnZeigen); }

    std::shared_ptr<WinQt::TQtDialogFace> pFace;
    std::unique_ptr<TUserDialogFaceScope> pScope;
};

} // namespace

TEST_F(TDialogFoto, DialogsOverFixtureModels)
{
    using namespace KavConfig;
    Foto("TFDlgImport", [] { TFDlgImport(nullptr).ShowModal(); });

    // The check: three imported addresses, none in the project.
    const TFDlgGaCheck::MGrpAdr mapLeer;
    std::list<RecNewGroupAddr> lstNeu;
    TFDlgGaCheck::MKonvertierung mapTabelle;
    TMemoryStream Leer;
    NobexBasic::TDatenManager<NobexBasic::TDatenStruktur> Tabelle(&Leer);
    const struct
    {
        int nHandle, nNummer, nCode, nAdresse;
        const char* pszName;
    } aObjekte[] = {{5, 4, 1, 0x0A03, "Licht"}, {6, 7, 8, 0x0A04, "Wert"}, {7, 9, 1, 0x1901, "Jalousie"}};
    for (const auto& o : aObjekte)
    {
        NobexBasic::TDatenStruktur d;
        d.Typ = 806;
        d.Handle = o.nHandle;
        d.Name = o.pszName;
        d.Param4 = o.nNummer;
        d.Param8 = o.nCode;
        d.Param15 = o.nAdresse;
        Tabelle.AddDatensatz(&d);
    }
    TFDlgGaCheck Pruefung(&lstNeu, &mapTabelle, true, mapLeer, mapLeer);
    Foto("TFDlgGaCheck", [&] { Pruefung.CheckGaConsistence(&Tabelle); });

    // The change dialog: the addresses waiting in the creation list, under new groups.
    lstNeu = {{0x0A05, "Flur", 0}, {0x0A06, "Bad", 0}, {0x1102, "Wert", 7}};
    int nErgebnis = 0;
    const TRecGroupAddrInfo Eintrag = mapTabelle.at(0x0A03);
    TFDlgGrpAddrChange Wechsel(nullptr, &Eintrag, mapLeer, mapLeer, true, &lstNeu, &nErgebnis);
    Wechsel.FormActivate();
    Wechsel.TreeView().FullExpand();
    Foto("TFDlgGrpAddrChange", [&] { Wechsel.ShowModal(); });

    // The selection: rows put into both lists.
    std::vector<NobexUlvoEts::TObjektBasis::RecGrpAdrId> lstLinks;
    std::vector<int> lstIntern;
    TDlgSelGrpAddr Auswahl(nullptr, nullptr, nullptr, &lstLinks, nullptr, 3, nullptr, &lstIntern);
    for (const auto& [pszAdresse, pszName, bRechts] :
         {std::tuple{"1/2/3", "Bad", false}, std::tuple{"1/2/5", "Flur", false}, std::tuple{"int/5", "Intern", false},
          std::tuple{"1/2/4", "Licht", true}})
    {
        TListItem* p = (bRechts ? Auswahl.Dest() : Auswahl.Source()).Add();
        p->sCaption = pszAdresse;
        p->lstSubItems = {pszName};
    }
    Foto("TDlgSelGrpAddr", [&] { Auswahl.ShowModal(); });

    // The picture list with a picture: a frame and a diagonal.
    TMonoBild Bild;
    Bild.Groesse(133, 48);
    for (int x = 0; x < 133; ++x)
    {
        Bild.SetWeiss(x, 0, false);
        Bild.SetWeiss(x, 47, false);
        Bild.SetWeiss(x, x * 47 / 132, false);
    }
    for (int y = 0; y < 48; ++y)
    {
        Bild.SetWeiss(0, y, false);
        Bild.SetWeiss(132, y, false);
    }
    const std::vector<std::uint8_t> aBild = Bild.Schreiben();
    TFDlgImage::MImages mapBilder;
    mapBilder["logo"] = std::make_unique<TMemoryStream>();
    mapBilder["logo"]->Write(aBild.data(), static_cast<int>(aBild.size()));
    mapBilder["start"] = std::make_unique<TMemoryStream>();
    AnsiString sBild = "logo";
    TFDlgImage Bilder(nullptr, 10, &sBild, &mapBilder, nullptr);
    Foto("TFDlgImage", [&] { Bilder.ShowModal(); });

    // The line arrangement with arrangement 2 picked and its help.
    const fs::path Hilfe = fs::temp_directory_path() / ("dialog-hilfe-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(Hilfe) << "#id2201\r\nZwei Zeilen zu je zwei Reihen.\r\n#id2202\r\n";
    std::uint8_t b = 1;
    TDlgDarstellungZeilen Zeilen(nullptr, &b, false, SystemPath(Hilfe.string()));
    Foto("TDlgDarstellungZeilen", [&] { Zeilen.ShowModal(); });
    fs::remove(Hilfe);
}

// The options dialog on its defaults (an INI file without its keys), its "Tabelle" page: automatic
// width on (the standard width 150 greyed), the four swatches, grid lines, "Vorschau", the automatic
// cell activation on row 1.
TEST_F(TDialogFoto, OptionsDialogOnItsDefaults)
{
    std::string sVorlage = (fs::temp_directory_path() / "optionen-foto-XXXXXX").string();
    ASSERT_NE(mkdtemp(sVorlage.data()), nullptr);
    SetNativeProgramFileName(fs::path(sVorlage) / "KavConfig");
    {
        KavConfig::TDMKav DM;
        std::unique_ptr<KavConfig::TDlgOptionen> pDlg;
        {
            // Without a link the profile's box comes at opening; the scripted face takes it.
            TScriptedDialogsGuard Skript;
            Skript->Expect(IDOK, "GetEtsRegData-Error");
            pDlg = std::make_unique<KavConfig::TDlgOptionen>(DM, nullptr, nullptr, KavConfig::tagRecDeviceEtsInfo());
            pDlg->FormCreate();
        }
        Foto("options", [&] { pDlg->ShowModal(); });
    }
    SetNativeProgramFileName(TNativePath());
    std::error_code ec;
    fs::remove_all(sVorlage, ec);
}

namespace {

// A panel with a room temperature measurement (position 1, internal trim nAbgleich) as its blob.
std::string PanelBlob(int nAbgleich, const char* sVersion = "SX Version: 1. 6 Typ:ULVO/Pertano")
{
    NobexBasic::TDatenStruktur r;
    r.Handle = 10;
    r.Name = "Raumtemperatur";
    r.Typ = 6336;
    r.Parent = 1;
    r.System = 1;
    r.Param1 = 1;
    r.Param5 = nAbgleich;
    r.Param6 = 7;
    return std::string("<Version>\r\nApplication=0x500F\r\nVersion=") + sVersion + "\r\n</Version>\r\n<DB>\r\n" +
           "1,Panel,109,0,1,0,1,0,0,1,-1,0,255,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,,,,,,Ende\r\n"
           "3,interne Gruppenadressen,204,0,1,0,50,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende\r\n" +
           r.GetDatensatzString().str() + "\r\n</DB>\r\n";
}

} // namespace

// The global-parameter tool's three dialogs on a project of the stand-in in the test process (the
// edited panel 1.1.5 with its room temperature measurement, three more panels of the product), and
// the language dialog: each drawn by the Qt face and grabbed as <dialog>.png.
class TGlobalParameterFoto : public KavConfigTest::TEts2Test
{
protected:
    void SetUp() override
    {
        KavConfigTest::TEts2Test::SetUp();
        FotoLauf();
        pFace = std::make_shared<WinQt::TQtDialogFace>();
        KavFenster::RegistriereKavDialoge(*pFace);
    }

    std::shared_ptr<WinQt::TQtDialogFace> pFace;
};

TEST_F(TGlobalParameterFoto, MarksDeviceSelectionReportAndLanguage)
{
    using namespace KavConfig;
    EtsBridge::DAL_DEVICE Edited;
    ASSERT_EQ(pLink->DalGetDeviceData(3, nDevice, -1, -1, -1, -1, &Edited), 0);
    const auto nLinie = pDb->CreateLine(pDb->CreateArea(Edited.lProjectId, 2, "Obergeschoss"), 1, "Zimmer");
    const auto nBad = pDb->CreateDevice(nLinie, 6, Ets2::ncPanelProduktId, "Panel Bad", "Bad oben");
    const auto nKueche = pDb->CreateDevice(nLinie, 7, Ets2::ncPanelProduktId, "Panel K\xFC" "che", "");
    const auto nAlt = pDb->CreateDevice(nLinie, 8, Ets2::ncPanelProduktId, "Panel Kind", "altes Ger\xE4t");
    const auto Blob = [&](std::int32_t nId, const std::string& s) {
        pDb->WriteBlob(nId, std::vector<std::uint8_t>(s.begin(), s.end()));
    };
    Blob(nBad, PanelBlob(9));
    Blob(nAlt, PanelBlob(9, "SX Version: 1. 4 Typ:ULVO/Pertano"));
    (void)nKueche;   // no blob yet

    const std::string sA = PanelBlob(5);
    Blob(nDevice, sA);
    pInstanz->ClearDatenStream();
    pInstanz->GetBlobStream()->Write(sA.data(), static_cast<int>(sA.size()));
    ASSERT_TRUE(pInstanz->InitData());
    auto* pObjekt = Erstes<NobexKav::TRaumtemperaturMessung>(6336);
    ASSERT_NE(pObjekt, nullptr);
    pObjekt->BeginGlobalParameter();
    pObjekt->SetGlobalParameterValue(NobexKav::TRaumtemperaturMessung::rowAbgleichIntern, NobexBasic::egpUebertragen);

    TUserDialogFaceScope Qt(pFace);
    TDMKav DM;
    TTreeView Baum;
    TTreeNode* pNode = Baum.Items().AddChildObject(nullptr, "Raumtemperatur", pObjekt);
    TDlgSelectDevice::THost Host;
    Host.pMain = &Main;
    Host.pInstanz = pInstanz.get();
    Host.fnSichern = [](TMemoryStream& s, const AnsiString& sDatei) {
        ForceDirectories(ExtractFilePath(sDatei));
        s.SaveToFile(sDatei, VclFileIo::TNameOf::Program);
        return true;
    };
    TStringList Tabelle;
    {
        TDlgGlobalParameter Marken(Main.GetHandle(), pLink.get(), nDevice, pNode, DM, Host);
        Marken.FormCreate();
        FotoIn("TDlgGlobalParameter", [&] { Marken.ShowModal(); });
        ASSERT_TRUE(Marken.ParamTableToStringList(&Tabelle));
    }

    // The other panels of the project, the bathroom's chosen; then the run over all three.
    TDlgSelectDevice Auswahl(nullptr, &Tabelle, nDevice, pObjekt, pLink.get(), Host);
    Auswahl.FormCreate();
    ASSERT_EQ(Auswahl.Items.size(), 3u);
    for (auto& e : Auswahl.Items)
        e.bSelected = e.sName == "Panel Bad";
    Auswahl.SetButtons();
    FotoIn("TDlgSelectDevice", [&] { Auswahl.ShowModal(); });
    for (auto& e : Auswahl.Items)
        e.bSelected = true;
    std::vector<SDeviceData*> lst = Auswahl.AddSelectedDevicesToList();
    Auswahl.EditDevicesFromList(lst);
    // The report window made tall enough for the whole report, the devices included.
    FotoIn(
        "TDlgGlobalParameterStatus",
        [&] {
            // The report as the device selection opens it, at a fixed time: the same picture every run.
            TDlgGlobalParameterStatus Bericht(&Auswahl, &Tabelle, &lst, pObjekt, &Main, pInstanz.get());
            Bericht.fnJetzt = [] { return EncodeDate(2026, 12, 17) + (14.0 * 3600 + 5 * 60 + 9) / 86400.0; };
            Bericht.FormCreate();
            Bericht.ShowModal();
        },
        [](QDialog& Dlg) { Dlg.resize(Dlg.width(), 700); });

    // The language dialog on three languages, German the current one.
    const AnsiString sIni = Ordner.Text("KavConfig.ini");
    WritePrivateProfileString("Sprache", "Aktuell", "DEU", sIni);
    RecDlgSprache Rec;
    Rec.lstSprachen = {{"DEU", "Deutsch"}, {"ENU", "English"}, {"FRA", "Fran\xE7" "ais"}};
    Rec.sCaption = GetKavText(9048);
    Rec.sOk = GetKavText(9049);
    Rec.sAbbrechen = GetKavText(9050);
    Rec.sAufforderung = GetKavText(9051);
    Rec.sIniDatei = sIni;
    bool bGeaendert = true;
    FotoIn("TDlgSpracheinstellung", [&] { bGeaendert = StartDlgSpracheinstellung(Rec); });
    EXPECT_FALSE(bGeaendert) << "closed as Cancel";
}
