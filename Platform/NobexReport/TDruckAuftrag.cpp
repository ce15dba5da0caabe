#include "TDruckAuftrag.h"
#include "TQtFuerDruck.h"

#include "MessageBox.h"
#include "TNativePath.h"
#include "TUserDialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QFile>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace NobexReport {

namespace {

QString ZuQt(const AnsiString& s) { return QString::fromStdString(AnsiToUtf8(s)); }


} // namespace

TDruckAuftrag::TDruckAuftrag(std::vector<TTextLauf> lstLaeufe, AnsiString sTitel)
    : m_lstLaeufe(std::move(lstLaeufe)), m_sTitel(std::move(sTitel))
{
}

void TDruckAuftrag::Drucke(QPagedPaintDevice& Drucker)
{
    TQtFuerDruck Qt;
    QTextDocument Dokument;
    QTextCursor Cursor(&Dokument);
    for (const TTextLauf& l : m_lstLaeufe)
    {
        QTextCharFormat Format;
        Format.setFontFamilies({ZuQt(l.sSchrift)});
        Format.setFontPointSize(l.nGroesse);
        Format.setFontWeight(l.bFett ? QFont::Bold : QFont::Normal);
        Format.setFontUnderline(l.bUnterstrichen);
        Format.setForeground(QColor(static_cast<int>(l.dwFarbe & 0xFF), static_cast<int>((l.dwFarbe >> 8) & 0xFF),
                                    static_cast<int>((l.dwFarbe >> 16) & 0xFF)));
        QString s = ZuQt(l.sText);
        s.remove('\r');
        const QStringList lstZeilen = s.split('\n');
        for (qsizetype i = 0; i < lstZeilen.size(); ++i)
        {
            if (i > 0)
                Cursor.insertBlock();
            Cursor.insertText(lstZeilen[i], Format);
        }
    }
    // One inch left, half an inch top, right and bottom.
    Drucker.setPageMargins(QMarginsF(25.4, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    Dokument.print(&Drucker);
    m_bGedruckt = true;
}

bool TDruckAuftrag::DruckeInDatei(const TSystemPathArg& sDatei)
{
    TQtFuerDruck Qt;
    QPdfWriter Pdf(QString::fromStdString(NativePath(sDatei).str()));
    Pdf.setPageSize(QPageSize(QPageSize::A4));
    Pdf.setResolution(96);
    Pdf.setTitle(ZuQt(m_sTitel));
    Pdf.setCreator(ZuQt(m_sTitel));
    Drucke(Pdf);
    return QFile::exists(QString::fromStdString(NativePath(sDatei).str()));
}

} // namespace NobexReport
