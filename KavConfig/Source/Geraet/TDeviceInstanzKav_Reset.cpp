// Reset of the panel to a new default device: the old communication objects leave ETS2 first.
#include "TDeviceInstanzKav.h"

#include "MessageBox.h"
#include "NobexDialogs.h"
#include "TDlgProgressLauf.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDataBasis.h"
#include "TFormMain.h"
#include "TFormVerw.h"
#include "TKavSystem.h"
#include "TMemoryStream.h"
#include "TWertGuard.h"

namespace KavConfig {

using namespace NobexBasic;

bool TDeviceInstanzKav::Reset(bool bFortschritt)
{
    LOGFKT("TDeviceInstanzKav::Reset");
    RecDlgProgress Fortschritt;
    Fortschritt.sCaption = "Reset";
    Fortschritt.sText = "Reset";
    Fortschritt.nMaximum = 18;
    Fortschritt.hOwner = MainHandle();
    // Refused while another progress dialog is open, the reset runs without one.
    const TDlgProgressLauf Anzeige(Fortschritt, bFortschritt);
    int nSchritt = 0;
    auto Schritt = [&](const AnsiString& sText) {
        Fortschritt.sText = sText;
        Anzeige.Setze(++nSchritt, Fortschritt);
    };
    // The bulk mark ends with the reset, so later deletions of linked objects ask again; also when a
    // call to ETS2 throws on the way (no answer within its time).
    const TWertGuard Masse(bBulkOperation, true, false);

    TMemoryStream Leer;
    TDatenManager<TDatenStruktur> Tabelle(&Leer);
    ModellInTabelle(Tabelle);

    Schritt(Ansi("Lade Daten...\nLösche Ets-Objekte"));
    LoescheEtsObjekte(Tabelle, true);

    Schritt("Lade Daten...\nLade Daten");
    const bool bNeu = CreateNewDevice(MainHandle());
    if (auto* pSystem = dynamic_cast<NobexUlvoEts::TUlvoEtsDevice*>(GetDevice()))
    {
        pSystem->SetPhysAdr(GetPhysAdr(GetEtsDeviceId()));
        pSystem->Write(*GetDatenSatz(pSystem));
    }

    Schritt("Lade Daten...\nAktualisiere Ansicht");
    FensterNeuAufbauen();
    return bNeu;
}

// Every project window of the main window again from the model objects, with its group-address part.
void TDeviceInstanzKav::FensterNeuAufbauen()
{
    LOGFKT("TDeviceInstanzKav::FensterNeuAufbauen");
    if (TFormMain* pMain = GetFormMain())
        for (TFormVerw* pVerw : pMain->GetFormVerwListe())
        {
            if (pVerw == nullptr)
                continue;
            pVerw->DeleteGrpAdr();
            pVerw->InitData(GetPointerList(), MainHandle());
            if (GetGrpAdrOrdner() != nullptr)
                pVerw->InitGrpAdr(MainHandle(), GetGrpAdrOrdner(), GetMidSubGrpMap(), GetMainGrpMap());
        }
}

} // namespace KavConfig
