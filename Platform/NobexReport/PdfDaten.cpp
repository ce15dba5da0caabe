#include "PdfDaten.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace NobexReport {

std::string PdfDaten(QTextDocument& Dokument, int nAufloesung, const QString& sTitel, const QString& sErsteller,
                     const std::optional<QPageLayout>& Seite)
{
    QByteArray Daten;
    {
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

} // namespace NobexReport
