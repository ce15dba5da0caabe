/*
 * Turns the stored text runs into a Qt document and prints it on a given device or into an A4 PDF
 * file. Both ways fill a new document, so one job can print repeatedly. PDF files go through
 * PdfDaten and the file layer, other devices through Qt directly. m_bGedruckt keeps the outcome of
 * the last print for the caller to ask once the dialog has closed.
 */
#include "TDruckAuftrag.h"
#include "TQtFuerDruck.h"

#include "DateiFehlerBox.h"
#include "MessageBox.h"
#include "PdfDaten.h"
#include "TNativePath.h"
#include "TUserDialog.h"
#include "VclFileIo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPrinter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace NobexReport {

namespace {

QString ZuQt(const AnsiString& s) { return QString::fromStdString(AnsiToUtf8(s)); }

// One inch left, half an inch top, right and bottom, in millimetres.
QMarginsF Raender() { return QMarginsF(25.4, 12.7, 12.7, 12.7); }


} // namespace

TDruckAuftrag::TDruckAuftrag(std::vector<TTextLauf> lstLaeufe, AnsiString sTitel)
    : m_lstLaeufe(std::move(lstLaeufe)), m_sTitel(std::move(sTitel))
{
}

void TDruckAuftrag::Fuellen(QTextDocument& Dokument) const
{
    QTextCursor Cursor(&Dokument);
    for (const TTextLauf& l : m_lstLaeufe)
    {
        QTextCharFormat Format;
        Format.setFontFamilies({ZuQt(l.sSchrift)});
        Format.setFontPointSize(l.nGroesse);
        Format.setFontWeight(l.bFett ? QFont::Bold : QFont::Normal);
        Format.setFontUnderline(l.bUnterstrichen);
        // Red is the lowest byte: 0x000000FF gives QColor(255, 0, 0), pure red.
        Format.setForeground(QColor(static_cast<int>(l.dwFarbe & 0xFF), static_cast<int>((l.dwFarbe >> 8) & 0xFF),
                                    static_cast<int>((l.dwFarbe >> 16) & 0xFF)));
        QString s = ZuQt(l.sText);
        s.remove('\r');
        const QStringList lstZeilen = s.split('\n');
        for (qsizetype i = 0; i < lstZeilen.size(); ++i)
        {
            // A block starts only between pieces, so a run continues the line the last one left
            // open: "A\n" splits into "A" and "", and the next run's text lands on the second
            // line.
            if (i > 0)
                Cursor.insertBlock();
            Cursor.insertText(lstZeilen[i], Format);
        }
    }
}

void TDruckAuftrag::Drucke(QPagedPaintDevice& Drucker)
{
    // Declared before the document, so the application exists first and goes last.
    TQtFuerDruck Qt;
    QTextDocument Dokument;
    Fuellen(Dokument);
    // Must come before the PDF branch, which reads the margins back through the printer's
    // pageLayout().
    Drucker.setPageMargins(Raender(), QPageLayout::Millimeter);
    // The file printer's PDF is written by the file layer: a file that cannot be written is named in
    // the box, with why, and nothing is printed.
    if (auto* pDrucker = dynamic_cast<QPrinter*>(&Drucker); pDrucker != nullptr && DrucktInPdfDatei(*pDrucker))
    {
        m_bGedruckt =
            MitDateiFehlerBox(nullptr, "Drucken", [&] { PdfDateiDrucken(Dokument, *pDrucker, pDrucker->docName()); });
        return;
    }
    Dokument.print(&Drucker);
    m_bGedruckt = true;
}

bool TDruckAuftrag::DruckeInDatei(const TSystemPathArg& sDatei)
{
    TQtFuerDruck Qt;
    QTextDocument Dokument;
    Fuellen(Dokument);
    const QPageLayout Seite(QPageSize(QPageSize::A4), QPageLayout::Portrait, Raender(), QPageLayout::Millimeter);
    m_bGedruckt = MitDateiFehlerBox(nullptr, "Drucken", [&] {
        VclFileIo::WriteWholeFile(sDatei, PdfDaten(Dokument, 96, ZuQt(m_sTitel), ZuQt(m_sTitel), Seite),
                                  VclFileIo::TNameOf::User);
    });
    return m_bGedruckt;
}

} // namespace NobexReport
