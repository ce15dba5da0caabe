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

class QTextDocument;

namespace NobexReport {

// The PDF of the document at nAufloesung dots per inch, on pages of that layout (none: A4 with the
// PDF writer's own margins); sTitel is the PDF's title, sErsteller its creator (none when empty).
std::string PdfDaten(QTextDocument& Dokument, int nAufloesung, const QString& sTitel, const QString& sErsteller,
                     const std::optional<QPageLayout>& Seite);

} // namespace NobexReport
