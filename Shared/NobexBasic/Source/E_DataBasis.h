// E_DataBasis: the exception of the model-object base and of the model classes built on it.
//
// Error numbers raised by TDataBasis: 1 no handle manager ("HandleManagment not found"), 2 the handle
// manager gave no valid handle (" New Handle is Invalid : " and the number), 3 nothing to paste (the
// object's name with position, ":\n" and the reason), 4 a position-id exchange without a partner.
// The model classes throw number 3 from their own Paste with their error-log key.
#pragma once

#include <source_location>

#include "E_Basis.h"

namespace NobexBasic {

class E_DataBasis : public E_Basis
{
public:
    // The source position is the place of the throw.
    E_DataBasis(int nErrorNr, const AnsiString& sKommentar, const AnsiString& sErrorLogKey = "0",
                const std::source_location& Ort = std::source_location::current());
    // With an explicit source position, as the model classes pass it.
    E_DataBasis(int nErrorNr, const AnsiString& sKommentar, const AnsiString& sErrorLogKey,
                const AnsiString& sDatei, int nZeile);
};

} // namespace NobexBasic
