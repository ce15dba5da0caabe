/*
 * Finds the modules of a panel image through its configuration table and copies single blocks out
 * of the user software, each with its own reader. Callers pick modules by type in their callback
 * and then fetch the blocks they need.
 */
#include "TRecoKavModulTabelle.h"

#include "TMemoryStream.h"
#include "TRecoDataManagament.h"

namespace NobexKavReco {

bool TRecoKavModulTabelle::Durchlaufen(TRecoDataManagament* pKonfig, TRecoDataManagament* pUserSoftware,
                                       const std::function<bool(std::uint16_t, std::uint32_t)>& fnModul)
{
    if (!pKonfig || !pUserSoftware)
        return false;
    std::uint32_t dwTabelle = 0;
    std::uint16_t wAnzahl = 0;
    if (!pKonfig->GetDWord(0x20, dwTabelle) || !pUserSoftware->GetWordFromAddr(dwTabelle, wAnzahl))
        return false;
    for (std::uint32_t i = 0; i < wAnzahl; ++i)
    {
        std::uint16_t wEintrag = 0, wTyp = 0;
        if (!pUserSoftware->GetWordFromAddr(dwTabelle + 2 + 2 * i, wEintrag))
            return false;
        // Doubled in 32 bits, so entry 0x9000 gives 0x12000 and does not wrap.
        const std::uint32_t dwModul = 2u * wEintrag;
        if (!pUserSoftware->GetWordFromAddr(dwModul, wTyp))
            return false;
        // A stop by the callback is no failure; the walk still answers true.
        if (!fnModul(wTyp, dwModul))
            break;
    }
    return true;
}

bool TRecoKavModulTabelle::Block(TRecoDataManagament* pUserSoftware, std::uint32_t dwAdresse, std::uint32_t nLaenge,
                                 bool bByteOrderAsStored, TMemoryStream& Kopie,
                                 std::unique_ptr<TRecoDataManagament>& pLeser)
{
    // The old reader goes first because it points into the stream cleared next.
    pLeser.reset();
    Kopie.Clear();
    if (!pUserSoftware->GetMemoryBlock(dwAdresse, nLaenge, &Kopie))
        return false;
    pLeser = std::make_unique<TRecoDataManagament>(&Kopie, dwAdresse, dwAdresse + nLaenge - 1, 0, bByteOrderAsStored);
    return true;
}

} // namespace NobexKavReco
