// TLogikgatterAusgang: the output of a logic gate (one per gate), Typ 6350; the twin of the inputs,
// see TLogikgatterAnschluss.
#pragma once

#include "TLogikgatterAnschluss.h"
#include "T_DB_EnumLogikgatterAnschluss.h"

namespace NobexModulVk {

class TLogikgatterAusgang : public TLogikgatterAnschluss, public T_DB_EnumLogikgatterAusgang
{
public:
    // Help offset 1315, caption "Verhalten Ausgang", icons 56 and 57, the plain name in the tree,
    // object 27 "Logikgatter-Ausgang" with the flags transmit, communication, read and write.
    TLogikgatterAusgang(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TLogikgatterAusgang() override;
};

} // namespace NobexModulVk
