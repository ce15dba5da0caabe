// Printing of the device documentation: the page preview and the print of the current project
// window's tree through the report library.
#include "TFormMainKav.h"
#include "NobexLogFkt.h"

#include "GeraeteAnzeige.h"

#include "TCursorHourGlass.h"
#include "TDeviceInstanzKav.h"
#include "TDrawGridSE.h"
#include "TFormVerwKav.h"
#include "TTreeViewModel.h"
#include "TUlvoReport.h"
#include "NobexLogFkt.h"

#include <string>

namespace KavConfig {

void TFormMainKav::DruckAktion(bool bVorschau)
{
    LOGFKT("TFormMain::DruckAktion");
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
    LOGFKT("TFormMain::DruckKopf");
    AnsiString s = AnsiString("Projekt") + ": " + Info.sProjektName + "\r\n" + "Ger\xE4t" + ": " + Info.sGeraeteName +
                   ", " + "Phys.Adr." + ": " + Info.sPhysAdr;
    if (!Info.sBeschreibung.IsEmpty())
        s += "\r\n[" + EinZeilig(Info.sBeschreibung) + "]";
    return s;
}

void TFormMainKav::SeitenVorschau()
{
    LOGFKT("TFormMain::SeitenVorschau");
    NobexReport::TRecReportInfo Info;
    Info.bPreview = 1;
    MakeDrucken(Info);
}

void TFormMainKav::Drucken()
{
    LOGFKT("TFormMain::Drucken");
    NobexReport::TRecReportInfo Info;
    Info.bPreview = 0;
    MakeDrucken(Info);
}

void TFormMainKav::MakeDrucken(NobexReport::TRecReportInfo Info)
{
    LOGFKT("TFormMain::MakeDrucken");
    auto* pFenster = dynamic_cast<TFormVerwKav*>(FormVerw);
    if (!pFenster || !AktDevInst)
        return;
    TCursorHourGlass Sanduhr;
    // The hidden, empty grid each object renders its rows into.
    TDrawGridSE Grid;
    Grid.bVisible = false;
    const tagRecDeviceEtsInfo EtsInfo = AktDevInst->GetDeviceEtsInfo();
    Info.bFlag2 = 1;
    Info.sTitel = EtsInfo.sGeraeteName;
    Report.reset();
    // The print asks for no character table: no glyph pictures and no version text.
    m_mapReportZeichen.clear();
    Report = std::make_unique<NobexReport::TUlvoReport>(&pFenster->GetTree().Items(), &Grid, m_hWnd, Info,
                                                        &ReportBilder, &m_mapReportZeichen,
                                                        NobexReport::TRecCharTabInfo{AnsiString()});
    Report->SetHeader(DruckKopf(EtsInfo));
    Report->Start();
}

} // namespace KavConfig
