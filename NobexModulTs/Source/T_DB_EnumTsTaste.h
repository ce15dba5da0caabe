// T_DB_EnumTsTaste: holder of the enumerations of a key: the numbers of its function list.
#pragma once

namespace NobexModulTs {

class T_DB_EnumTsTaste
{
public:
    // Function number of a key (the value of its function list; 6 is not in the list).
    enum TEnumTastenFunktion : int
    {
        etfKeineFunktion = 0,
        etfSchalten = 1,
        etfDimmen = 2,
        etfJalousie = 3,
        etfLichtszenennebenstelle = 4,
        etfWertgeber = 5,
        etfAnalogWertgeber = 6,
        etfReglerBedienung = 7
    };
};

} // namespace NobexModulTs
