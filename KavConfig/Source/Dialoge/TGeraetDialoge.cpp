// The dialogs that the device instance opens, as TGeraetDialoge (Geraet) declares them.
#include "TGeraetDialoge.h"
#include "NobexLogFkt.h"

#include <utility>

#include "TDlgDarstellungZeilen.h"
#include "TDlgSelGrpAddr.h"
#include "TFDlgGaCheck.h"
#include "TFDlgImage.h"

namespace KavConfig {

namespace {

// A dialog that is shown later, behind the small interface the device instance calls.
template <class TDlg>
class TGezeigt : public TGeraetDialoge::TDialog
{
public:
    // Forwards the arguments so that the dialog is built in place inside the wrapper and need not
    // be copied or moved.
    template <class... TArgs>
    explicit TGezeigt(TArgs&&... args) : m_Dialog(std::forward<TArgs>(args)...)
    {
        LOGFKT("TGezeigt::TGezeigt");
    }
    // Reaches the concrete dialog for settings that ShowModal's interface does not offer, as
    // Verknuepfungen does with SetInstanz.
    TDlg& Dialog()
    {
        LOGFKT("TGezeigt::Dialog");
        return m_Dialog;
    }
    int ShowModal() override
    {
        LOGFKT("TGezeigt::ShowModal");
        return m_Dialog.ShowModal();
    }

private:
    TDlg m_Dialog;
};

// The dialogs' results are passed on without translation, so a differing code would make the
// caller misread an answer; here it stops the build instead.
static_assert(TGeraetDialoge::mrOk == TFDlgImage::mrOk && TGeraetDialoge::mrOk == TDlgDarstellungZeilen::mrOk &&
              TGeraetDialoge::mrCancel == TDlgDarstellungZeilen::mrCancel &&
              TGeraetDialoge::mrOk == TDlgSelGrpAddr::mrOk);

} // namespace

// Builds and shows in one call, so the caller's name and map are already updated when it returns
// mrOk.
int TGeraetDialoge::Bilderliste(void* pOwner, int nMaxBilder, AnsiString* pBild, MImages* pImages, HWND hMain)
{
    LOGFKT("TGeraetDialoge::Bilderliste");
    TFDlgImage Dialog(pOwner, nMaxBilder, pBild, pImages, hMain);
    return Dialog.ShowModal();
}

// Only builds the dialog; it appears when the caller, who owns the returned object, calls
// ShowModal on it.
std::unique_ptr<TGeraetDialoge::TDialog> TGeraetDialoge::DarstellungZeilen(void* pOwner, std::uint8_t* pDarstellung,
                                                                          bool bShowQuickHelpIndex,
                                                                          const AnsiString& sRtfHilfe)
{
    LOGFKT("TGeraetDialoge::DarstellungZeilen");
    return std::make_unique<TGezeigt<TDlgDarstellungZeilen>>(pOwner, pDarstellung, bShowQuickHelpIndex, sRtfHilfe);
}

// The map of middle and sub groups stands before that of the main groups. Both have the same type,
// so the compiler would not notice a swap. The result is that of CheckGaConsistence, handed on
// unchanged.
int TGeraetDialoge::GaPruefung(std::list<RecNewGroupAddr>* pNeu, MKonvertierung* pTabelle, bool bDreiStufig,
                               const TFormVerw::MGrpAdr& mapMidSubGrp, const TFormVerw::MGrpAdr& mapMainGrp,
                               NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pDaten)
{
    LOGFKT("TGeraetDialoge::GaPruefung");
    TFDlgGaCheck Pruefung(pNeu, pTabelle, bDreiStufig, mapMidSubGrp, mapMainGrp);
    return Pruefung.CheckGaConsistence(pDaten);
}

std::unique_ptr<TGeraetDialoge::TDialog> TGeraetDialoge::Verknuepfungen(
    void* pOwner, TEtsGruppenAdressen* pEtsGrpAdr, const TFormVerw::MGrpAdr* pMapGrpAdr,
    std::vector<NobexUlvoEts::TObjektBasis::RecGrpAdrId>* pGrpAdrId, NobexUlvoEts::TObjektBasis* pObjekt, int nStufen,
    const std::list<NobexUlvoEts::TUlvoInternGrpSub*>* pInterne, std::vector<int>* pInternGrp, TDeviceInstanz* pInstanz)
{
    LOGFKT("TGeraetDialoge::Verknuepfungen");
    auto pDialog = std::make_unique<TGezeigt<TDlgSelGrpAddr>>(pOwner, pEtsGrpAdr, pMapGrpAdr, pGrpAdrId, pObjekt,
                                                              nStufen, pInterne, pInternGrp);
    // Has to happen here, while the pointer still has the concrete type; the caller gets a plain
    // TDialog.
    pDialog->Dialog().SetInstanz(pInstanz);
    return pDialog;
}

} // namespace KavConfig
