// The read-out's progress dialog and the reconstruction's list of parameters set to defaults, drawn
// by the Qt face offscreen (a fixed screen, no X server that another run could share) in a fixed font:
// a panel with tables on the simulated line is read out through the main program's read-out object,
// the image rebuilt through its reconstruction driver, and the open dialogs are grabbed and compared
// with the golden pictures Tests/data/readout-progress.png and reco-errors.png that the README shows
// (a mismatch leaves the actual picture in build/screenshots).
#include "GoldenBild.h"
#include "Paths.h"
#include "TDMKav.h"
#include "TKavDialogeQt.h"
#include "TClock.h"
#include "TMemoryStream.h"
#include "TPanelSimBus.h"
#include "TQtDialogFace.h"
#include "TQtTestApplication.h"
#include "TRecoTestPanele.h"
#include "TRekoAblauf.h"
#include "TZsUmgebung.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The dialog as its window shows it: the grab below a title bar with its caption (offscreen there is
// no window manager that would draw one).
QImage MitTitel(QWidget& Dlg)
{
    const QPixmap Inhalt = Dlg.grab();
    const int nTitel = 24;
    QImage Bild(Inhalt.width(), Inhalt.height() + nTitel, QImage::Format_RGB32);
    Bild.fill(QColor(0x3C, 0x5A, 0x8C));
    QPainter Maler(&Bild);
    Maler.setPen(Qt::white);
    QFont Schrift = Dlg.font();
    Schrift.setBold(true);
    Maler.setFont(Schrift);
    Maler.drawText(QRect(8, 0, Bild.width() - 16, nTitel), Qt::AlignVCenter | Qt::AlignLeft, Dlg.windowTitle());
    Maler.drawPixmap(0, nTitel, Inhalt);
    Maler.end();
    return Bild;
}

TEST(TRekoFoto, ReadoutProgressAndReconstructionErrors)
{
    WinQt::TestApplication();
    QApplication::setFont(QFont("DejaVu Sans", 9));
    // A text cursor that does not blink: the same picture whenever it is grabbed.
    QApplication::setCursorFlashTime(0);
    auto pFace = std::make_shared<WinQt::TQtDialogFace>();
    KavFenster::RegistriereKavDialoge(*pFace);
    const TUserDialogFaceScope Scope(pFace);
    TTestClock Uhr;
    PanelSim::TPanelSimBus Bus{RecoTest::PanelMitTabellen(), 0x3D};
    ZsTest::TZsUmgebung Umgebung{Bus};
    for (auto [k, v] : RecoTest::BeispielProfilSchluessel())
        Umgebung.SetzeProfil("Reconstruction", k, v);

    // The progress dialog in the middle of the panel's flash, grabbed between two telegrams.
    std::uint64_t nTelegramme = 0;
    QString sTitel, sSchritt;
    bool bAbbrechen = false;
    Bus.SetSpur([&](const std::string&) {
        if (++nTelegramme != 8000)
            return;
        for (QWidget* p : QApplication::topLevelWidgets())
            if (auto* pDlg = qobject_cast<QProgressDialog*>(p); pDlg && pDlg->isVisible())
            {
                sTitel = pDlg->windowTitle();
                sSchritt = pDlg->labelText();
                bAbbrechen = pDlg->findChild<QPushButton*>() != nullptr;
                RbgPreviewTest::VergleicheMitGolden(MitTitel(*pDlg), "readout-progress.png");
            }
    });
    AnsiString sDatei = SystemPath((Umgebung.Ordner() / "aus" / "Panel.x19").string());
    const KavConfig::TRekoNachbarn N = KavConfig::TRekoNachbarn::Echt();
    ASSERT_TRUE(N.fnAuslesung(&Umgebung.Link(), 0x1105, nullptr, false, sDatei, false)->ReadoutDeviceImage());
    EXPECT_EQ(sTitel.toStdString(), "Pertano für Rekonstruktion auslesen");
    EXPECT_EQ(sSchritt.toStdString(), "Raumbediengerät-Parameter (Flash) auslesen.");
    EXPECT_TRUE(bAbbrechen) << "with its Cancel button";

    // The reconstruction with the defaults it had to set: their list in a box, grabbed and closed.
    QString sListe;
    QTimer::singleShot(100, [&] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        sListe = pDlg->windowTitle();
        RbgPreviewTest::VergleicheMitGolden(MitTitel(*pDlg), "reco-errors.png");
        pDlg->accept();
    });
    TMemoryStream Daten;
    AnsiString sFehler;
    EXPECT_TRUE(N.fnRekonstruktion(nullptr, sDatei, nullptr, &Daten, false, "", "Pertano 1", "1.0", sFehler))
        << AnsiToUtf8(sFehler);
    EXPECT_EQ(sListe.toStdString(), "Rekonstruktion");
}

} // namespace
