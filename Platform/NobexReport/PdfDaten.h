// PdfDaten: a text document as the bytes of a PDF file, made in memory. The callers hand the bytes to
// the file layer's replacing write (VclFileIo::WriteWholeFile): a file that cannot be written raises
// a file error that names it and why (a missing folder, a full disk, a folder, pipe or device at the
// name), and nothing standing at the name is opened for writing, so a pipe never holds the print.
// GUI thread only (a Qt application must exist, TQtFuerDruck).
#pragma once

#include <QPageLayout>
#include <QString>

#include <optional>
#include <string>

class QPrinter;
class QTextDocument;

namespace NobexReport {

// The printer prints into a PDF file now: Qt's file printer with a file name, painting for real (not
// the page preview drawing its pages).
bool DrucktInPdfDatei(QPrinter& Drucker);
// The document as the PDF file of such a printer (its page layout and resolution, sTitel the PDF's
// title), written through the file layer: a file that cannot be written raises its file error.
void PdfDateiDrucken(QTextDocument& Dokument, QPrinter& Drucker, const QString& sTitel);

// The PDF of the document at nAufloesung dots per inch, on pages of that layout (none: A4 with the
// PDF writer's own margins); sTitel is the PDF's title, sErsteller its creator (none when empty).
std::string PdfDaten(QTextDocument& Dokument, int nAufloesung, const QString& sTitel, const QString& sErsteller,
                     const std::optional<QPageLayout>& Seite);

} // namespace NobexReport
