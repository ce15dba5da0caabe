/*
 * Keeps the panel's limits and its own snapshot of the device's records, which callers reach
 * through GetDaten. The check and placement methods read neither limits nor snapshot and change no
 * member, so their answers do not depend on an earlier refresh.
 */
#include "TRessourcenManager.h"

#include "NobexLogFkt.h"
#include "TMemoryStream.h"

namespace KavConfig {

using namespace NobexBasic;

TRessourcenManager::TRessourcenManager(int nMaxObjekte, int nMaxAssoziationen, int nMaxGrpAdr, int nRamGroesse,
                                       int nEepromGroesse, int nKleinerBereichGroesse, int nMaxTimer)
    : m_nMaxObjekte(nMaxObjekte), m_nMaxAssoziationen(nMaxAssoziationen), m_nMaxGrpAdr(nMaxGrpAdr),
      m_nRamGroesse(nRamGroesse), m_nEepromGroesse(nEepromGroesse), m_nKleinerBereichGroesse(nKleinerBereichGroesse),
      m_nMaxTimer(nMaxTimer)
{
}

TRessourcenManager::~TRessourcenManager() = default;

void TRessourcenManager::SetUpdatedDmData(TDatenManager<TDatenStruktur>* pDaten, HWND hHost)
{
    LOGFKT("TRessourcenManager::SetUpdatedDmData");
    m_hHost = hHost;
    TMemoryStream Leer;
    // The assignment destroys the previous snapshot, so pointers from an earlier GetDaten end
    // here. For the same reason pDaten must not be this manager's own snapshot: the loop below
    // would read freed records.
    m_pDaten = std::make_unique<TDatenManager<TDatenStruktur>>(&Leer);
    // With a null table the new manager still stands, so GetDaten is non-null after any refresh.
    if (pDaten != nullptr)
        for (const auto& [nKey, d] : pDaten->GetDaten())
            m_pDaten->AddDatensatz(&d);
}

bool TRessourcenManager::CheckSystemRessourcen(std::list<tagRecObjectType>, std::list<tagRecObjectType>,
                                               std::list<tagRecSizeType>, std::list<tagRecSizeType>,
                                               std::list<tagRecSizeType>, std::list<tagRecSizeType>)
{
    return true;
}

bool TRessourcenManager::GetObjNrAndMemoryPos(tagRecModifyObject*, int, int& nPosition, unsigned char& bBit,
                                              int& nObjektNr, std::list<tagRecModifiedMemoryPos>*, bool&, AnsiString&)
{
    // Only the place and number are written; bOptimiert, the move list and the message keep what
    // the caller put in, so bOptimiert needs a value before the call. Nothing is reserved either:
    // two requests in a row both get object number 0.
    nPosition = 0;
    bBit = 0;
    nObjektNr = 0;
    return true;
}

bool TRessourcenManager::GetTimerNrAndMemoryPos(tagRecModifyTimer*, int, int& nPosition, unsigned char& bBit,
                                                int& nTimerNr, std::list<tagRecModifiedMemoryPos>*, bool&, AnsiString&)
{
    nPosition = 0;
    bBit = 0;
    nTimerNr = 0;
    return true;
}

bool TRessourcenManager::GetVariableMemoryPos(tagRecModifyVariable*, int, int& nPosition, unsigned char& bBit,
                                              std::list<tagRecModifiedMemoryPos>*, bool&, AnsiString&)
{
    // Variables and registers carry no running number, so position and bit are the whole answer.
    nPosition = 0;
    bBit = 0;
    return true;
}

bool TRessourcenManager::GetRegisterMemoryPos(tagRecModifyRegister*, int, int& nPosition, unsigned char& bBit,
                                              std::list<tagRecModifiedMemoryPos>*, bool&, AnsiString&)
{
    nPosition = 0;
    bBit = 0;
    return true;
}

} // namespace KavConfig
