#include "TTextDruck.h"

#include "MessageBox.h"
#include "TUserDialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace NobexReport {

namespace {

QString ZuQt(const AnsiString& s) { return QString::fromStdString(AnsiToUtf8(s)); }

// A Qt application for the print when the process has none (headless): offscreen, for this print only.
class TQtFuerTextDruck
{
public:
    TQtFuerTextDruck()
    {
        if (!QCoreApplication::instance())
            m_pApp = std::make_unique<QGuiApplication>(m_nArgc, m_apArgv);
    }

private:
    int m_nArgc = 3;
    char m_sName[10] = "KavConfig";
    char m_sOption[10] = "-platform";
    char m_sPlattform[10] = "offscreen";
    char* m_apArgv[4] = {m_sName, m_sOption, m_sPlattform, nullptr};
    std::unique_ptr<QGuiApplication> m_pApp;
};

} // namespace

bool TTextDruck::Drucke(const std::vector<TTextLauf>& lstLaeufe, const AnsiString& sTitel, HWND hOwner)
{
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::FileSave;
    Anfrage.sCaption = "Drucken";
    Anfrage.hOwner = hOwner;
    Anfrage.SetField(UserDialogField::Filter, "PDF-Datei|*.pdf");
    Anfrage.SetField(UserDialogField::DefaultExt, "pdf");
    Anfrage.SetField(UserDialogField::FileName, "Status.pdf");
    if (UserDialogs().Show(Anfrage) != IDOK)
        return false;
    const AnsiString sDatei = Anfrage.Field(UserDialogField::FileName);
    return !sDatei.IsEmpty() && DruckeInDatei(lstLaeufe, sTitel, sDatei);
}

bool TTextDruck::DruckeInDatei(const std::vector<TTextLauf>& lstLaeufe, const AnsiString& sTitel,
                               const AnsiString& sDatei)
{
    TQtFuerTextDruck Qt;
    QTextDocument Dokument;
    QTextCursor Cursor(&Dokument);
    for (const TTextLauf& l : lstLaeufe)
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
    QPdfWriter Pdf(QString::fromStdString(AnsiToUtf8(sDatei)));
    Pdf.setPageSize(QPageSize(QPageSize::A4));
    Pdf.setResolution(96);
    // One inch left, half an inch top, right and bottom.
    Pdf.setPageMargins(QMarginsF(25.4, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    Pdf.setTitle(ZuQt(sTitel));
    Pdf.setCreator(ZuQt(sTitel));
    Dokument.print(&Pdf);
    return true;
}

} // namespace NobexReport
