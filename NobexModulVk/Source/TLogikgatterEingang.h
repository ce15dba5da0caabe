// TLogikgatterEingang: one input of a logic gate (1 to 8 per gate), Typ 6349; the twin of the output,
// see TLogikgatterAnschluss.
#pragma once

#include "TLogikgatterAnschluss.h"
#include "T_DB_EnumLogikgatterAnschluss.h"

namespace NobexModulVk {

class TLogikgatterEingang : public TLogikgatterAnschluss, public T_DB_EnumLogikgatterEingang
{
public:
    // Help offset 1310, caption "Verhalten Eingang", icons 54 and 55, the position prefix in the tree
    // name, object 26 "Logikgatter-Eingang" with the flags communication and write.
    TLogikgatterEingang(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TLogikgatterEingang() override;
};

} // namespace NobexModulVk
