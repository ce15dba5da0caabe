// TRecoKavSystem: the panel system record (the root, handle 1), the folder of the internal group
// addresses and the system's alarm on removal of the user module with its object.
#pragma once

#include "TRecoKavTeil.h"

namespace NobexKavReco {

class TRecoKavSystem : public TRecoKavTeil
{
public:
    // pAllgemein: the module's general parameter area (read by offset); sGeraet: the device's text
    // in the project, the system record's name and the group text.
    TRecoKavSystem(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pAllgemein, TUlvoDatenbank* pDb,
                   const AnsiString& sGeraet, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte);
    bool RecoParameter() override;
};

} // namespace NobexKavReco
