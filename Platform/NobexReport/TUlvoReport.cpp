#include "TUlvoReport.h"
#include "TQtFuerDruck.h"

#include "DateiFehlerBox.h"
#include "MessageBox.h"
#include "PdfDaten.h"
#include "TCell.h"
#include "TDataBasis.h"
#include "TDrawGridSE.h"
#include "TNativePath.h"
#include "TTreeViewModel.h"
#include "TUserDialog.h"
#include "VclFileIo.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>

#include <QImage>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <map>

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


// The icon of an image index into the document as resource "bild:N"; false when the list has none
// or its pixels do not fill the list's size.
bool BildEintragen(QTextDocument& Dokument, const TImageList& Bilder, int nIndex)
{
    const std::vector<std::uint32_t> lstPixel = Bilder.fnBild(nIndex);
    if (Bilder.nWidth <= 0 || Bilder.nHeight <= 0 ||
        lstPixel.size() != static_cast<std::size_t>(Bilder.nWidth) * static_cast<std::size_t>(Bilder.nHeight))
        return false;
    QImage Bild(Bilder.nWidth, Bilder.nHeight, QImage::Format_ARGB32);
    for (int y = 0; y < Bilder.nHeight; ++y)
        std::copy_n(lstPixel.begin() + static_cast<std::ptrdiff_t>(y) * Bilder.nWidth, Bilder.nWidth,
                    reinterpret_cast<QRgb*>(Bild.scanLine(y)));
    Dokument.addResource(QTextDocument::ImageResource, QUrl(QString("bild:%1").arg(nIndex)), Bild);
    return true;
}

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

std::vector<TUlvoReport::TBaumZeile> TUlvoReport::BaumEintraege()
{
    std::vector<TBaumZeile> lst;
    if (!m_pItems)
        return lst;
    for (TTreeNode* pNode = m_pItems->GetFirstNode(); pNode; pNode = pNode->GetNext())
    {
        lst.push_back({pNode->Level(), true, pNode->ImageIndex, pNode->Text()});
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
            lst.push_back({pNode->Level(), false, -1, sCaption + (sWert.IsEmpty() ? AnsiString() : ": " + sWert)});
        }
    }
    return lst;
}

std::vector<AnsiString> TUlvoReport::BaumZeilen()
{
    std::vector<AnsiString> lst;
    for (const TBaumZeile& z : BaumEintraege())
    {
        AnsiString sEinzug;
        for (int i = 0; i < z.nEbene; ++i)
            sEinzug += "    ";
        lst.push_back(sEinzug + (z.bKnoten ? AnsiString() : AnsiString("  ")) + z.sText);
    }
    return lst;
}

bool TUlvoReport::Start()
{
    // The print takes what the tree and the grid give now and keeps no pointer to them afterwards:
    // they are the caller's and may go as soon as Start returns (also by an exception).
    struct TVergessen
    {
        TUlvoReport& r;
        ~TVergessen()
        {
            r.m_pItems = nullptr;
            r.m_pGrid = nullptr;
        }
    } Vergessen{*this};
    const std::vector<AnsiString> lstKopf = KopfZeilen();
    const std::vector<TBaumZeile> lstBaum = BaumEintraege();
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
    QTextDocument Dokument;
    QString sHtml = "<html><body><h2>" + ZuQt(lstKopf[0]).toHtmlEscaped() + "</h2><p>";
    for (std::size_t i = 1; i < lstKopf.size(); ++i)
        sHtml += ZuQt(lstKopf[i]).toHtmlEscaped() + "<br/>";
    sHtml += "</p>";
    // The tree: a node's icon before its text, as the project window shows it; the rows of its
    // object one step further in. Each icon goes into the document once.
    constexpr int nEinzug = 24;
    std::map<int, bool> mapBilder;
    for (const TBaumZeile& z : lstBaum)
    {
        const int nLinks = z.nEbene * nEinzug + (z.bKnoten ? 0 : nEinzug);
        sHtml += QString("<p style=\"margin-top:0px; margin-bottom:0px; margin-left:%1px\">").arg(nLinks);
        if (z.bKnoten && z.nBild >= 0 && m_pImages && m_pImages->fnBild)
        {
            auto it = mapBilder.find(z.nBild);
            if (it == mapBilder.end())
                it = mapBilder.emplace(z.nBild, BildEintragen(Dokument, *m_pImages, z.nBild)).first;
            if (it->second)
                sHtml += QString("<img src=\"bild:%1\" width=\"%2\" height=\"%3\" style=\"vertical-align: middle\"/> ")
                             .arg(z.nBild)
                             .arg(m_pImages->nWidth)
                             .arg(m_pImages->nHeight);
        }
        sHtml += ZuQt(z.sText).toHtmlEscaped() + "</p>";
    }
    sHtml += "</body></html>";
    Dokument.setHtml(sHtml);
    if (bVorschau)
    {
        QPrinter Drucker(QPrinter::ScreenResolution);   // pixel sizes as in the PDF
        QPrintPreviewDialog Dlg(&Drucker, QApplication::activeWindow());
        Dlg.setWindowTitle(ZuQt(m_Info.sTitel));
        // The preview's own print into a PDF file is written whole through the file layer; a file
        // that cannot be written is named in the box, with why.
        QObject::connect(&Dlg, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) {
            if (DrucktInPdfDatei(*p))
                MitDateiFehlerBox(m_hOwner, "Drucken", [&] { PdfDateiDrucken(Dokument, *p, ZuQt(m_Info.sTitel)); });
            else
                Dokument.print(p);
        });
        Dlg.exec();
        return true;
    }
    // Pixel sizes (indents, icons) as on the screen. A file that cannot be written is named in the
    // box, with why, and the print has not happened.
    return MitDateiFehlerBox(m_hOwner, "Drucken", [&] {
        VclFileIo::WriteWholeFile(sDatei, PdfDaten(Dokument, 96, ZuQt(m_Info.sTitel), QString(), std::nullopt),
                                  VclFileIo::TNameOf::User);
    });
}

} // namespace NobexReport
