#include "TUlvoReport.h"

#include "MessageBox.h"
#include "TCell.h"
#include "TDataBasis.h"
#include "TDrawGridSE.h"
#include "TTreeViewModel.h"
#include "TUserDialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

#include <atomic>

namespace NobexReport {

namespace {

QString ZuQt(const AnsiString& s) { return QString::fromStdString(AnsiToUtf8(s)); }

// The text a grid cell prints: check boxes as [x] / [ ], every other kind as it shows.
AnsiString ZellText(const TCell& c)
{
    if (c.eTyp == TCell::ctCheckBox)
        return c.bChecked ? "[x]" : "[ ]";
    return c.sText;
}

// A Qt application for the PDF when the process has none (headless): offscreen, for this print only.
class TQtFuerDruck
{
public:
    TQtFuerDruck()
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

std::atomic<int> nAnzahl{0};

} // namespace

int TUlvoReport::Anzahl() { return nAnzahl; }

TUlvoReport::TUlvoReport(TTreeNodes* pItems, TDrawGridSE* pGrid, HWND hOwner, TRecReportInfo Info,
                         const TImageList* pImages, const MCharBitmaps* pCharBitmaps, TRecCharTabInfo CharTabInfo)
    : m_pItems(pItems), m_pGrid(pGrid), m_hOwner(hOwner), m_Info(std::move(Info)), m_pImages(pImages),
      m_pCharBitmaps(pCharBitmaps), m_CharTabInfo(std::move(CharTabInfo))
{
    ++nAnzahl;
}

TUlvoReport::~TUlvoReport() { --nAnzahl; }

void TUlvoReport::SetHeader(const AnsiString& sHeader) { m_sHeader = sHeader; }

std::vector<AnsiString> TUlvoReport::Zeilen()
{
    std::vector<AnsiString> lst = KopfZeilen();
    const std::vector<AnsiString> lstBaum = BaumZeilen();
    lst.insert(lst.end(), lstBaum.begin(), lstBaum.end());
    return lst;
}

std::vector<AnsiString> TUlvoReport::KopfZeilen() const
{
    std::vector<AnsiString> lst;
    lst.push_back(m_Info.sTitel);
    std::string sKopf = m_sHeader.str();
    std::size_t nAnfang = 0;
    for (;;)
    {
        const std::size_t nEnde = sKopf.find('\n', nAnfang);
        std::string s = sKopf.substr(nAnfang, nEnde == std::string::npos ? std::string::npos : nEnde - nAnfang);
        if (!s.empty() && s.back() == '\r')
            s.pop_back();
        lst.push_back(AnsiString(s.c_str()));
        if (nEnde == std::string::npos)
            break;
        nAnfang = nEnde + 1;
    }
    return lst;
}

std::vector<AnsiString> TUlvoReport::BaumZeilen()
{
    std::vector<AnsiString> lst;
    if (!m_pItems)
        return lst;
    for (TTreeNode* pNode = m_pItems->GetFirstNode(); pNode; pNode = pNode->GetNext())
    {
        AnsiString sEinzug;
        for (int i = 0; i < pNode->Level(); ++i)
            sEinzug += "    ";
        lst.push_back(sEinzug + pNode->Text());
        auto* pObjekt = static_cast<NobexBasic::TDataBasis*>(pNode->Data());
        if (!pObjekt || !m_pGrid)
            continue;
        m_pGrid->Reset(2);
        pObjekt->BeginPrinting();
        pObjekt->BuildInfoWindow(m_pGrid, nullptr, false, -1, -1);
        pObjekt->EndPrinting();
        for (int nZeile = 0; nZeile < m_pGrid->RowCount(); ++nZeile)
        {
            const TCell* pCaption = m_pGrid->GetCell(0, nZeile);
            const TCell* pWert = m_pGrid->ColCount() > 1 ? m_pGrid->GetCell(1, nZeile) : nullptr;
            const AnsiString sCaption = pCaption ? ZellText(*pCaption) : AnsiString();
            const AnsiString sWert = pWert ? ZellText(*pWert) : AnsiString();
            if (sCaption.IsEmpty() && sWert.IsEmpty())
                continue;
            lst.push_back(sEinzug + "  " + sCaption + (sWert.IsEmpty() ? AnsiString() : ": " + sWert));
        }
    }
    return lst;
}

bool TUlvoReport::Start()
{
    const std::vector<AnsiString> lstKopf = KopfZeilen();
    const std::vector<AnsiString> lstBaum = BaumZeilen();
    const bool bVorschau = m_Info.bPreview != 0 && qobject_cast<QApplication*>(QCoreApplication::instance()) &&
                           QGuiApplication::platformName() != "offscreen";
    AnsiString sDatei;
    if (!bVorschau)
    {
        TUserDialogRequest Anfrage;
        Anfrage.eKind = TUserDialogKind::FileSave;
        Anfrage.sCaption = "Drucken";
        Anfrage.hOwner = m_hOwner;
        Anfrage.SetField(UserDialogField::Filter, "PDF-Datei|*.pdf");
        Anfrage.SetField(UserDialogField::DefaultExt, "pdf");
        Anfrage.SetField(UserDialogField::FileName, m_Info.sTitel.IsEmpty() ? AnsiString("Geraet.pdf")
                                                                            : m_Info.sTitel + ".pdf");
        if (UserDialogs().Show(Anfrage) != IDOK)
            return false;
        sDatei = Anfrage.Field(UserDialogField::FileName);
        if (sDatei.IsEmpty())
            return false;
    }
    TQtFuerDruck Qt;
    QString sHtml = "<html><body><h2>" + ZuQt(lstKopf[0]).toHtmlEscaped() + "</h2><p>";
    for (std::size_t i = 1; i < lstKopf.size(); ++i)
        sHtml += ZuQt(lstKopf[i]).toHtmlEscaped() + "<br/>";
    sHtml += "</p><pre style=\"font-family: sans-serif\">";
    for (const AnsiString& s : lstBaum)
        sHtml += ZuQt(s).toHtmlEscaped() + "\n";
    sHtml += "</pre></body></html>";
    QTextDocument Dokument;
    Dokument.setHtml(sHtml);
    if (bVorschau)
    {
        QPrinter Drucker(QPrinter::HighResolution);
        QPrintPreviewDialog Dlg(&Drucker, QApplication::activeWindow());
        Dlg.setWindowTitle(ZuQt(m_Info.sTitel));
        QObject::connect(&Dlg, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) { Dokument.print(p); });
        Dlg.exec();
        return true;
    }
    QPdfWriter Pdf(QString::fromStdString(AnsiToUtf8(sDatei)));
    Pdf.setPageSize(QPageSize(QPageSize::A4));
    Pdf.setTitle(ZuQt(m_Info.sTitel));
    Dokument.print(&Pdf);
    return true;
}

} // namespace NobexReport
