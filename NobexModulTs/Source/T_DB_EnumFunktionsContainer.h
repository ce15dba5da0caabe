// T_DB_EnumFunktionsContainer: holder of the enumerations of the function container (keys and rockers).
#pragma once

namespace NobexModulTs {

class T_DB_EnumFunktionsContainer
{
public:
    // Function number of a container without function.
    static constexpr int ncKeineFunktionsNummer = -1;
};

} // namespace NobexModulTs
