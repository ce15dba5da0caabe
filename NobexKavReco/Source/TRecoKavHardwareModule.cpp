/*
 * Creates the folder record for a panel's hardware modules, then walks the module table and hands
 * each push-button module to TRecoTastsensorFunktion. The folder's handle in m_nOrdner is passed
 * along with each module, so the folder step has to come before the walk.
 */
#include "TRecoKavHardwareModule.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"
#include "TRecoKavModulTabelle.h"
#include "TRecoTastsensorFunktion.h"

namespace NobexKavReco {

namespace {

// The two blocks lie back to back: a descriptor at 0x4000 has its general block at 0x4000 to
// 0x4011 and its key block at 0x4012 to 0x4081.
constexpr std::uint32_t nAllgemein = 18;
constexpr std::uint32_t nTasten = 112;

} // namespace

TRecoKavHardwareModule::TRecoKavHardwareModule(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pBereich2,
                                               TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                               TRecoObjectManagement* pObjekte, TRecoDataManagament* pKonfig,
                                               int nByteOrderAsStored)
    : TRecoKavTeil(pUserSoftware, pBereich2, pDb, sGruppe, pFehler, pObjekte),
      m_bByteOrderAsStored(nByteOrderAsStored != 0), m_pKonfig(pKonfig)
{
}

bool TRecoKavHardwareModule::RecoParameter()
{
    if (!m_pDb || !m_pObjekte)
        return false;
    // The folder comes first, whatever the module table holds.
    TDatenStruktur* pOrdner = NeuerSatz(6391, 1);
    if (!pOrdner)
        return false;
    pOrdner->Name = m_sGruppe;
    pOrdner->Param1 = 45;
    m_nOrdner = pOrdner->Handle;
    return RecoTastsensorModule();
}

bool TRecoKavHardwareModule::RecoTastsensorModule()
{
    bool bGefunden = false, bOk = true;
    int nModul = 0;
    std::unique_ptr<TRecoDataManagament> pAllgemein, pTasten;
    if (!m_pUserSoftware || !m_pKonfig)
        return false;
    const bool bTabelle = TRecoKavModulTabelle::Durchlaufen(m_pKonfig, m_pUserSoftware, [&](std::uint16_t wTyp,
                                                                                             std::uint32_t dwModul) {
        if (wTyp != TRecoKavModulTabelle::wTaster)
            return true;
        bGefunden = true;
        // The readers work on the two member streams, which the next module overwrites, so they
        // are good only for this one call. The number advances only once both blocks are copied.
        bOk = TRecoKavModulTabelle::Block(m_pUserSoftware, dwModul, nAllgemein, m_bByteOrderAsStored, m_Allgemein,
                                          pAllgemein) &&
              TRecoKavModulTabelle::Block(m_pUserSoftware, dwModul + nAllgemein, nTasten, m_bByteOrderAsStored,
                                          m_Tasten, pTasten) &&
              RecoTastsensormodulParam(++nModul, pAllgemein.get(), pTasten.get());
        // Stopping here still makes Durchlaufen answer true, which is why the result of the module
        // itself is kept apart in bOk.
        return bOk;
    });
    return bTabelle && bGefunden && bOk;
}

bool TRecoKavHardwareModule::RecoTastsensormodulParam(int nModul, TRecoDataManagament* pAllgemein,
                                                      TRecoDataManagament* pTasten)
{
    TRecoTastsensorFunktion t(m_pUserSoftware, pAllgemein, m_pDb, "Modul Bedienwippen", m_pFehler, m_pObjekte,
                              pTasten, true, nModul, m_nOrdner, m_bByteOrderAsStored);
    return t.RecoParameter();
}

} // namespace NobexKavReco
