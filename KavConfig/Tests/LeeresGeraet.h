// LeeresGeraet: loads a panel of the system object (handle 1) and the internal-group folder (handle 3)
// alone, so that tests of the instance's own operations do not depend on what the modules create
// for a new device.
#pragma once

#include <list>
#include <string>

#include "TDeviceInstanzKav.h"
#include "TGrpAdrOrdnerIntern.h"
#include "TMemoryStream.h"
#include "TUlvoInternGrpSub.h"

namespace KavConfigTest {

inline bool LadeLeeresGeraet(KavConfig::TDeviceInstanzKav& Instanz)
{
    const std::string sBlob =
        "<Version>\r\nVersion=SX Version: 1. 6 Typ:ULVO/Pertano\r\n</Version>\r\n<DB>\r\n"
        "1,Panel,109,0,1,0,1,0,0,1,-1,0,255,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,,,,,,Ende\r\n"
        "3,interne Gruppenadressen,204,0,1,0,50,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,,,,,,Ende\r\n"
        "</DB>\r\n";
    Instanz.ClearDatenStream();
    Instanz.GetBlobStream()->Write(sBlob.data(), static_cast<int>(sBlob.size()));
    return Instanz.InitData() && Instanz.GetDevice() != nullptr && Instanz.GetGrpAdrOrdnerIntern() != nullptr;
}

// The device's internal group of that number (the address without its mark bit), or none.
inline NobexUlvoEts::TUlvoInternGrpSub* InterneGruppe(KavConfig::TDeviceInstanzKav& Instanz, int nNummer)
{
    std::list<NobexBasic::TDataBasis*> lst;
    Instanz.GetAllPointerFromDatentyp(5006, lst, Instanz.GetGrpAdrOrdnerIntern());
    for (NobexBasic::TDataBasis* p : lst)
        if (auto* q = dynamic_cast<NobexUlvoEts::TUlvoInternGrpSub*>(p); q != nullptr && (q->GetGrpAddr() & 0x7FFF) == nNummer)
            return q;
    return nullptr;
}

} // namespace KavConfigTest
