// TRecoVerknuepfungsKontroller: rebuilds one logic-gate module from its 108-byte block (a 4-byte head,
// four 26-byte gate entries): the controller record 6346, each gate 6347 with its inputs 6349, its
// output 6350 and their objects.
//
// Created by the software-module walk for every logic-gate module of the module table, run once,
// deleted. The compiler writes only the gates that exist, in build order: an entry whose first
// byte is 0xFF ends the module's gates with true. Gates and inputs are numbered in slot order.
#pragma once

#include "TRecoKavTeil.h"

namespace NobexKavReco {

class TRecoVerknuepfungsKontroller : public TRecoKavTeil
{
public:
    TRecoVerknuepfungsKontroller(TRecoDataManagament* pBereich1, TRecoDataManagament* pGatter, TUlvoDatenbank* pDb,
                                 const AnsiString& sName, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                                 int nModul, int nParent);
    bool RecoParameter() override;

    static std::uint32_t GetStartAddressLogikgatter(int nGatter) { return 4 + 26 * (nGatter - 1); }

private:
    bool RecoLogikgatter(int nKontroller, std::uint32_t g, int nGatter);
    bool RecoLogikgatterEingang(int nGatter, std::uint32_t g, int nEingang);
    bool RecoLogikgatterAusgang(int nGatter, std::uint32_t g, int nAusgang);
    // The object whose number stands at nOffset of the block, position id object number - 10;
    // true without an object (0xFFFF).
    bool ObjektAn(int nParent, const char* sName, const char* sFunktion, int nArt, std::uint32_t nOffset);

    int m_nModul;
    int m_nParent;
};

} // namespace NobexKavReco
