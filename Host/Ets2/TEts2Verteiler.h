// TEts2Verteiler: the server side of the link's calls: decodes a request block, answers it.
//
// The server window hands every WM_COPYDATA of the program here (function code and block) and gets
// back what to do: refuse the call (no acknowledgement), or acknowledge it and, for the functions
// with a reply, send the reply block. The blocks are those of Ets2Protocol.h; record reads come
// from the project database through TEts2DalLeser, changes go to the database (one transaction per
// call), meter calls to TEts2Fortschritt, bus calls to the bus interface.
//
// Refused: an unknown function code, or a block that does not have its function's layout (wrong
// size, a size field that does not fit, a truncated transfer). Where a call is well formed but
// cannot be carried out, the reply carries the function's own failure value instead (DAL_ERR,
// 0 or -1 results, sub-group id 0, an EIB error) with the reason in sError (the server logs it), so
// that the program learns it at once; the blob calls have no
// failure value and are refused. Nothing here throws to the caller. One object per client; used
// on the server thread only.
#pragma once

#include "AnsiString.h"
#include "RecEts2Einstellungen.h"
#include "TEts2DalLeser.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Ets2
{

class TEts2BusInterface;
class TEts2Datenbank;
class TEts2Fortschritt;

struct RecEts2Antwort
{
    bool bAccepted = false;             // false: refused, no acknowledgement
    bool bReply = false;                // a reply block follows the acknowledgement
    std::vector<std::uint8_t> reply;
    AnsiString sError;                  // why refused, or what failed (empty when all went well)
};

class TEts2Verteiler
{
public:
    // EIB library result for a bus request that cannot be carried out as asked (end below start,
    // a range above nMaxTransfer bytes, a bus interface that answered with the wrong data length):
    // origin E_LIB, type error, number 1.
    static constexpr std::int16_t nLibBadRequest = 0x2201;
    static constexpr std::uint32_t nMaxTransfer = 1024 * 1024;

    TEts2Verteiler(TEts2Datenbank& db, const RecEts2Einstellungen& settings, TEts2Fortschritt& meter,
                   TEts2BusInterface& bus);

    RecEts2Antwort Dispatch(unsigned int nFkt, const void* pData, std::size_t nSize);
    // A new client: walks start afresh.
    void ResetClient();

private:
    RecEts2Antwort DispatchChecked(unsigned int nFkt, const void* pData, std::size_t nSize);
    RecEts2Antwort DalRead(unsigned int nFkt, const void* pData, std::size_t nSize);
    RecEts2Antwort BusCall(unsigned int nFkt, const void* pData, std::size_t nSize);

    TEts2Datenbank& m_db;
    const RecEts2Einstellungen& m_settings;
    TEts2Fortschritt& m_meter;
    TEts2BusInterface& m_bus;
    TEts2DalLeser m_dal;
};

} // namespace Ets2
