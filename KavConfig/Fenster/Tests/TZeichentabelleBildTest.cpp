// The character-table window under a real X server (xvfb-run): a new panel is opened in the test
// process with the main window's windows, ACharTab opens the table on the default font, A is
// double-clicked and the one-character dialog closed, and the user script's screenshot step grabs
// the table window by its name into KAV_SCREENSHOT_FILE. CTest runs this suite under xvfb-run only.
#include "KavConfigFenster.h"
#include "LeeresGeraet.h"
#include "Messages.h"
#include "Paths.h"
#include "TBenutzerSkript.h"
#include "TDMKav.h"
#include "TDeviceInstanzKav.h"
#include "TDlgCharMod.h"
#include "TFormCharTab.h"
#include "TFormMainFenster.h"
#include "TFormMainKav.h"
#include "TQtTestApplication.h"
#include "TZeichensatzLeser.h"
#include "ZeichentabelleFenster.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Delivers one left-button mouse event to the widget synchronously through sendEvent, so the
// widget's handler has finished when this returns. A release reports no button as still held,
// since Qt gives the button state as it stands after the event.
void Maus(QWidget* p, QEvent::Type eTyp, QPoint Punkt)
{
    QMouseEvent e(eTyp, QPointF(Punkt), p->mapToGlobal(QPointF(Punkt)), Qt::LeftButton,
                  eTyp == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(p, &e);
}

// Drives the path from the action ACharTab to the picture file. The inner block bounds the life of
// the data module and the windows, so they are destroyed before the program file name is reset and
// the folder removed.
TEST(TZeichentabelleBildChild, TableWithAFramedAfterTheDialog)
{
    const char* sBild = std::getenv("KAV_SCREENSHOT_FILE");
    ASSERT_NE(sBild, nullptr) << "KAV_SCREENSHOT_FILE names the picture";
    WinQt::TestApplication();
    const fs::path Ordner = fs::temp_directory_path() / ("kav-chartab-" + std::to_string(::getpid()));
    fs::create_directories(Ordner);
    fs::create_directories(fs::path(sBild).parent_path());
    // A picture left by an earlier run would satisfy the load further down even if no screenshot
    // were taken now.
    fs::remove(sBild);
    // Has to come before the data module is made: its constructor derives the settings file and
    // its folders from the program file name and creates missing folders there.
    SetNativeProgramFileName(Ordner / "KavConfig");
    {
        KavConfig::TDMKav DM;
        KavConfig::TFormMainKav Main(DM, "317_ID");
        KavFenster::TFormMainFenster Fenster(Main, DM);
        EtsBridge::DAL_DEVICE Device;
        Device.lDeviceId = 4711;
        Device.sName = "Panel";
        auto p = std::make_unique<KavConfig::TDeviceInstanzKav>(&Main, Device, nullptr);
        ASSERT_TRUE(KavConfigTest::LadeLeeresGeraet(*p));
        p->GetZeichensatzStream()->LoadFromFile(Utf8ToAnsi(KAV_CHARSET_FILE), VclFileIo::MiB(16), VclFileIo::TNameOf::User);
        ASSERT_TRUE(NobexKavPreview::_LoadS19StreamToMap(p->GetZeichensatzStream(), p->GetZeichenMap(), nullptr));
        // The raw pointer is taken before the move, because p is empty afterwards. The map owns
        // the device, AktDevInst only refers to it.
        Main.AktDevInst = p.get();
        Main.MapDevInst[4711] = std::move(p);

        DM.Aktion("ACharTab").Execute();
        ProcessMessages();
        NobexKavPreviewFenster::TFormCharTab* pTabelle = NobexKavPreviewFenster::ZeichentabelleFenster();
        ASSERT_NE(pTabelle, nullptr);
        EXPECT_EQ(Main.CharTabWindow, pTabelle);
        QCoreApplication::processEvents();

        bool bDialog = false;
        // Queued before the double-click, because sending that event does not return while the
        // modal dialog is open. The timer then fires in the dialog's own event loop and clicks
        // BitBtn2; without it the test would hang there.
        QTimer::singleShot(0, [&] {
            auto* pDlg = qobject_cast<NobexKavPreviewFenster::TDlgCharMod*>(QApplication::activeModalWidget());
            bDialog = pDlg != nullptr;
            if (pDlg)
                pDlg->BitBtn2->click();
        });
        const QPoint A(45, 100);
        // The order Qt itself uses for a double-click: press, release, double-click event in place
        // of the second press, release.
        Maus(pTabelle->Image1, QEvent::MouseMove, A);
        Maus(pTabelle->Image1, QEvent::MouseButtonPress, A);
        Maus(pTabelle->Image1, QEvent::MouseButtonRelease, A);
        Maus(pTabelle->Image1, QEvent::MouseButtonDblClick, A);
        Maus(pTabelle->Image1, QEvent::MouseButtonRelease, A);
        EXPECT_TRUE(bDialog);
        EXPECT_EQ(pTabelle->GetSelected(), 65);

        const fs::path Skript = Ordner / "chartab.script";
        // The stream is a temporary, closed at the end of this statement, so the script is
        // complete on disk before TBenutzerSkript is given its path.
        std::ofstream(Skript) << "screenshot \"" << sBild << "\" FormCharTab\n";
        KavConfig::TBenutzerSkript Benutzer(Skript.string());
        Benutzer.fnScreenshot = [](const std::string& sDatei, NobexBasic::TDataBasis*, const std::string& sName) {
            return KavFenster::FensterFoto(sDatei, sName);
        };
        Benutzer.Ausfuehren(DM, Main.AktDevInst);

        const QImage Foto(QString::fromStdString(sBild));
        ASSERT_FALSE(Foto.isNull());
        EXPECT_EQ(Foto.size(), pTabelle->size() * pTabelle->devicePixelRatio());
        // The table in the picture is the window's drawing, A's frame included.
        const QPoint Ursprung = pTabelle->Image1->mapTo(pTabelle, QPoint(0, 0));
        const QImage Tabelle = Foto.copy(QRect(Ursprung, pTabelle->Image1->size())).convertToFormat(QImage::Format_RGB32);
        // Both sides are brought to RGB32, since QImages of different formats do not compare equal
        // as they are.
        EXPECT_EQ(Tabelle, pTabelle->Bild().convertToFormat(QImage::Format_RGB32));
        // Clears the borrowed pointer while the map still owns the device, so it does not dangle
        // during the teardown at the end of the block.
        Main.AktDevInst = nullptr;
    }
    SetNativeProgramFileName(TNativePath());
    fs::remove_all(Ordner);
}

} // namespace
