// T_DB_EnumTsWippe: holder of the function numbers of a rocker's function list.
#pragma once

namespace NobexModulTs {

class T_DB_EnumTsWippe
{
public:
    // Function number of a rocker (record Param4). The list offers 0 to 3; 4 (controller operation)
    // exists only in stored records and is created as "Keine Funktion".
    enum TEnumWippenFunktion : int
    {
        ewfKeineFunktion = 0,
        ewfSchalten = 1,
        ewfDimmen = 2,
        ewfJalousie = 3,
        ewfReglerBedienung = 4
    };
};

} // namespace NobexModulTs
