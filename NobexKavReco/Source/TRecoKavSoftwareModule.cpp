/*
 * Rebuilds the software modules of a panel image from its module table. RecoParameter makes the
 * folder record first, because its handle becomes the parent passed to the sub-part readers, then
 * runs two separate walks over the table. Each walk filters entries by type, gets a block reader
 * for a matching module and hands it to a short-lived sub-part object. Both walks use the same
 * m_Block, so a block's reader must be finished with before the next block is requested.
 */
#include "TRecoKavSoftwareModule.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"
#include "TRecoKavModulTabelle.h"
#include "TRecoReglerFunktion.h"
#include "TRecoVerknuepfungsKontroller.h"

namespace NobexKavReco {

namespace {

constexpr std::uint32_t nReglerBlock = 222;
constexpr std::uint32_t nGatterBlock = 108;

} // namespace

TRecoKavSoftwareModule::TRecoKavSoftwareModule(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pBereich2,
                                               TUlvoDatenbank* pDb, const AnsiString& sGruppe, TRecoErrors* pFehler,
                                               TRecoObjectManagement* pObjekte, TRecoDataManagament* pKonfig,
                                               int nByteOrderAsStored)
    : TRecoKavTeil(pUserSoftware, pBereich2, pDb, sGruppe, pFehler, pObjekte), m_pKonfig(pKonfig),
      m_bByteOrderAsStored(nByteOrderAsStored != 0)
{
}

bool TRecoKavSoftwareModule::RecoParameter()
{
    // The configuration and user software areas are tested in the walks instead, so without them
    // the folder record is still made and the result is false.
    if (!m_pDb || !m_pObjekte)
        return false;
    TDatenStruktur* pOrdner = NeuerSatz(6390, 1);
    if (!pOrdner)
        return false;
    pOrdner->Name = m_sGruppe;
    pOrdner->Param1 = 40;
    m_nOrdner = pOrdner->Handle;
    // Both results are stored before they are combined: a direct && of the two calls would skip
    // the gates after a failed controller.
    const bool bRegler = RecoRaumtemperaturReglerModule();
    const bool bGatter = RecoVerknuepfungsKontrollerModule();
    return bRegler && bGatter;
}

bool TRecoKavSoftwareModule::RecoRaumtemperaturReglerModule()
{
    bool bGefunden = false, bOk = true;
    std::unique_ptr<TRecoDataManagament> pBlock;
    if (!m_pUserSoftware || !m_pKonfig)
        return false;
    const bool bTabelle = TRecoKavModulTabelle::Durchlaufen(m_pKonfig, m_pUserSoftware, [&](std::uint16_t wTyp,
                                                                                             std::uint32_t dwModul) {
        if (wTyp != TRecoKavModulTabelle::wRegler)
            return true;
        bGefunden = true;
        // The && order matters: pBlock is handed on only once Block has reported success.
        bOk = TRecoKavModulTabelle::Block(m_pUserSoftware, dwModul, nReglerBlock, m_bByteOrderAsStored, m_Block,
                                          pBlock) &&
              RecoRaumtemperaturReglerParam(1, pBlock.get());
        // Only the first controller module is rebuilt.
        return false;
    });
    return bTabelle && bGefunden && bOk;
}

bool TRecoKavSoftwareModule::RecoVerknuepfungsKontrollerModule()
{
    bool bGefunden = false, bOk = true;
    // Counts gate modules only, from 1: a table holding gate, controller, gate numbers its gates 1
    // and 2.
    int nModul = 0;
    std::unique_ptr<TRecoDataManagament> pBlock;
    if (!m_pUserSoftware || !m_pKonfig)
        return false;
    const bool bTabelle = TRecoKavModulTabelle::Durchlaufen(m_pKonfig, m_pUserSoftware, [&](std::uint16_t wTyp,
                                                                                             std::uint32_t dwModul) {
        if (wTyp != TRecoKavModulTabelle::wVerknuepfung)
            return true;
        bGefunden = true;
        bOk = TRecoKavModulTabelle::Block(m_pUserSoftware, dwModul, nGatterBlock, m_bByteOrderAsStored, m_Block,
                                          pBlock) &&
              RecoVerknuepfungsKontrollerParam(++nModul, pBlock.get());
        // A gate module that fails ends the walk, so later ones are not tried; records made before
        // it stay.
        return bOk;
    });
    return bTabelle && bGefunden && bOk;
}

bool TRecoKavSoftwareModule::RecoRaumtemperaturReglerParam(int nModul, TRecoDataManagament* pBlock)
{
    // The sub-part reader lives for this call only and does not outlast pBlock, which the walk
    // owns.
    TRecoReglerFunktion r(m_pUserSoftware, pBlock, m_pDb, "Raumtemperaturregler-Funktion", m_pFehler, m_pObjekte,
                          nModul, m_bByteOrderAsStored, m_nOrdner);
    return r.RecoParameter();
}

bool TRecoKavSoftwareModule::RecoVerknuepfungsKontrollerParam(int nModul, TRecoDataManagament* pBlock)
{
    TRecoVerknuepfungsKontroller v(m_pUserSoftware, pBlock, m_pDb, "Verknüpfungs-Kontroller"_ansi, m_pFehler,
                                   m_pObjekte, nModul, m_nOrdner);
    return v.RecoParameter();
}

} // namespace NobexKavReco
