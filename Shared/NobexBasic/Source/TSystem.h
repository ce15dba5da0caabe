// TSystem: base of the system objects (the root of a device's objects): its system handle is its own
// handle, so the records below it lie in its record table.
#pragma once

#include "TDataBasis.h"

namespace NobexBasic {

class TSystem : public TDataBasis
{
public:
    // As TDataBasis; afterwards the system handle is the object's handle (handle 0: the new one),
    // whatever nSystemHandle was.
    TSystem(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TSystem() override;
};

} // namespace NobexBasic
