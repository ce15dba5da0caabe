// Printing of the device documentation: the page preview and the print of the current project
// window's tree through the report library.
#include "TFormMainKav.h"

#include "GeraeteAnzeige.h"

#include "TCursorHourGlass.h"
#include "TDispBitmap.h"
#include "TDispChar.h"
#include "TZeichensatzLeser.h"
#include "TDeviceInstanzKav.h"
#include "TDrawGridSE.h"
#include "TFormVerwKav.h"
#include "TTreeViewModel.h"
#include "TUlvoReport.h"

#include <string>

namespace KavConfig {

namespace {

// Every glyph of the character map as a 6 x 10 picture (zoom 1, black, column mode), keyed by its
// position in the character set.
NobexReport::MCharBitmaps ZeichenBilder(const NobexKavPreview::MZeichenMap& mapZeichen)
{
    NobexReport::MCharBitmaps mapBilder;
    int nPosition = 0;
    for (const auto& [nCode, vecWorte] : mapZeichen)
    {
        NobexKavPreview::TDispBitmap Bild(6, 10);
        NobexKavPreview::TDispChar Zeichen(&Bild);
        Zeichen.SetZoom(1);
        Zeichen.SetColor(NobexKavPreview::clBlack);
        Zeichen.SetCountRow(10);
        Zeichen.SetCountCol(6);
        Zeichen.SetHorizontal(false);
        Zeichen.SetData(vecWorte);
        Zeichen.Paint();
        const std::string sBmp = Bild.BmpBytes();
        TMemoryStream Stream;
        Stream.WriteBuffer(sBmp.data(), static_cast<int>(sBmp.size()));
        Stream.SetPosition(0);
        auto pBild = std::make_shared<TGraphic>();
        pBild->LoadFromStream(&Stream);
        mapBilder[nPosition++] = std::move(pBild);
    }
    return mapBilder;
}

} // namespace

void TFormMainKav::DruckAktion(bool bVorschau)
{
    // The cell editing of every project window ends first.
    for (TFormVerw* p : ListFormVerw)
        if (auto* pKav = dynamic_cast<TFormVerwKav*>(p))
            pKav->DeactivateActiveGridCell();
    if (bVorschau)
        SeitenVorschau();
    else
        Drucken();
}

AnsiString TFormMainKav::DruckKopf(const tagRecDeviceEtsInfo& Info)
{
    AnsiString s = AnsiString("Projekt") + ": " + Info.sProjektName + "\r\n" + "Ger\xE4t" + ": " + Info.sGeraeteName +
                   ", " + "Phys.Adr." + ": " + Info.sPhysAdr;
    if (!Info.sBeschreibung.IsEmpty())
        s += "\r\n[" + EinZeilig(Info.sBeschreibung) + "]";
    return s;
}

void TFormMainKav::SeitenVorschau()
{
    NobexReport::TRecReportInfo Info;
    Info.bPreview = 1;
    MakeDrucken(Info);
}

void TFormMainKav::Drucken()
{
    NobexReport::TRecReportInfo Info;
    Info.bPreview = 0;
    MakeDrucken(Info);
}

void TFormMainKav::MakeDrucken(NobexReport::TRecReportInfo Info)
{
    auto* pFenster = dynamic_cast<TFormVerwKav*>(FormVerw);
    if (!pFenster || !AktDevInst)
        return;
    TCursorHourGlass Sanduhr;
    // The hidden grid each object renders its rows into.
    TDrawGridSE Grid;
    const tagRecDeviceEtsInfo EtsInfo = AktDevInst->GetDeviceEtsInfo();
    Info.bFlag2 = 1;
    Info.sTitel = EtsInfo.sGeraeteName;
    Report.reset();
    m_mapReportZeichen = ZeichenBilder(AktDevInst->GetZeichenMap());
    Report = std::make_unique<NobexReport::TUlvoReport>(&pFenster->GetTree().Items(), &Grid, m_hWnd, Info,
                                                        &ReportBilder, &m_mapReportZeichen,
                                                        NobexReport::TRecCharTabInfo{AnsiString()});
    Report->SetHeader(DruckKopf(EtsInfo));
    Report->Start();
}

} // namespace KavConfig
