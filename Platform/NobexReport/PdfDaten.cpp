/*
 * Paints a text document through Qt's PDF writer into memory and returns the bytes, which the file
 * layer then writes as a whole. Callers ask DrucktInPdfDatei first; PdfDateiDrucken then takes
 * only name, resolution and layout from that printer, which does not paint itself.
 */
#include "PdfDaten.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageSize>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextDocument>

#include "TNativePath.h"
#include "VclFileIo.h"

namespace NobexReport {

std::string PdfDaten(QTextDocument& Dokument, int nAufloesung, const QString& sTitel, const QString& sErsteller,
                     const std::optional<QPageLayout>& Seite)
{
    QByteArray Daten;
    {
        // The block destroys the writer before the buffer it writes to, and both before Daten is
        // read below.
        QBuffer Puffer(&Daten);
        Puffer.open(QIODevice::WriteOnly);
        QPdfWriter Pdf(&Puffer);
        if (Seite)
            Pdf.setPageLayout(*Seite);
        else
            Pdf.setPageSize(QPageSize(QPageSize::A4));
        Pdf.setResolution(nAufloesung);
        Pdf.setTitle(sTitel);
        if (!sErsteller.isEmpty())
            Pdf.setCreator(sErsteller);
        Dokument.print(&Pdf);
    }
    return std::string(Daten.constData(), static_cast<std::size_t>(Daten.size()));
}

bool DrucktInPdfDatei(QPrinter& Drucker)
{
    const QPaintEngine* pEngine = Drucker.paintEngine();
    // Format and file name are only settings; the engine's type tells where painting really goes.
    return Drucker.outputFormat() == QPrinter::PdfFormat && !Drucker.outputFileName().isEmpty() && pEngine != nullptr &&
           pEngine->type() == QPaintEngine::Pdf;
}

void PdfDateiDrucken(QTextDocument& Dokument, QPrinter& Drucker, const QString& sTitel)
{
    VclFileIo::WriteWholeFile(TNativePath(Drucker.outputFileName().toStdString()),
                              PdfDaten(Dokument, Drucker.resolution(), sTitel, QString(), Drucker.pageLayout()),
                              VclFileIo::TNameOf::User);
}

} // namespace NobexReport
