// The dialogs of the group-address tools, the picture list, the line arrangement and the import
// choice, drawn by the Qt face over fixture models under a real X server (xvfb-run, like the main
// window's screenshot) and grabbed into the screenshot folder as <dialog>.png.
#include "MessageBox.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TDlgDarstellungZeilen.h"
#include "TDlgOptionen.h"
#include "TScriptedDialogFace.h"
#include "TDlgSelGrpAddr.h"
#include "TFDlgGaCheck.h"
#include "TFDlgGrpAddrChange.h"
#include "TFDlgImage.h"
#include "TFDlgImport.h"
#include "TKavDialogeQt.h"
#include "TMemoryStream.h"
#include "TQtDialogFace.h"
#include "TQtTestApplication.h"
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

class TDialogFoto : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* sBild = std::getenv("KAV_SCREENSHOT_FILE");
        ASSERT_NE(sBild, nullptr) << "KAV_SCREENSHOT_FILE names the screenshot folder's main picture";
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
        Ordner = fs::path(sBild).parent_path();
        fs::create_directories(Ordner);
        WinQt::TestApplication();
        pFace = std::make_shared<WinQt::TQtDialogFace>();
        KavFenster::RegistriereKavDialoge(*pFace);
        pScope = std::make_unique<TUserDialogFaceScope>(pFace);
    }

    // Grabs the next modal dialog into <sName>.png and closes it with Cancel.
    void Foto(const std::string& sName, const std::function<void()>& fnZeigen)
    {
        const fs::path Datei = Ordner / (sName + ".png");
        fs::remove(Datei);
        QTimer::singleShot(100, [Datei] {
            auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(pDlg, nullptr);
            EXPECT_TRUE(pDlg->grab().save(QString::fromStdString(Datei.string()), "PNG"));
            pDlg->reject();
        });
        fnZeigen();
        EXPECT_GT(fs::file_size(Datei), 1000u) << Datei;
    }

    fs::path Ordner;
    std::shared_ptr<WinQt::TQtDialogFace> pFace;
    std::unique_ptr<TUserDialogFaceScope> pScope;
};

} // namespace

// The suite runs under xvfb-run with the main window's screenshot (its name ends in Child).
class TDialogFotoChild : public TDialogFoto
{
};

TEST_F(TDialogFotoChild, DialogsOverFixtureModels)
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
    const fs::path Hilfe = Ordner / "dialog-hilfe.txt";
    std::ofstream(Hilfe) << "#id2201\r\nZwei Zeilen zu je zwei Reihen.\r\n#id2202\r\n";
    std::uint8_t b = 1;
    TDlgDarstellungZeilen Zeilen(nullptr, &b, false, AnsiString(Hilfe.string()));
    Foto("TDlgDarstellungZeilen", [&] { Zeilen.ShowModal(); });
    fs::remove(Hilfe);
}

namespace {

// The options dialog on its defaults (no link: the profile's box on opening is answered by a
// scripted face), grabbed into options.png.
TEST_F(TDialogFotoChild, OptionsDialog)
{
    const fs::path Programm = Ordner / "options-programm";
    fs::create_directories(Programm);
    SetNativeProgramFileName((Programm / "KavConfig").string());
    {
        KavConfig::TDMKav DM;
        KavConfig::TDlgOptionen Dlg(DM, nullptr, nullptr, KavConfig::tagRecDeviceEtsInfo());
        {
            auto pSkript = std::make_shared<TScriptedDialogFace>();
            pSkript->Expect(IDOK, "GetEtsRegData-Error");
            TUserDialogFaceScope Skript(pSkript);
            Dlg.FormCreate();
        }
        Dlg.sEditRepeat = "3";
        Foto("options", [&] { Dlg.ShowModal(); });
    }
    SetNativeProgramFileName("");
    fs::remove_all(Programm);
}

} // namespace
