// T_DB_EnumSzenenFunktion: holder of the codes of the scene function's outputs.
#pragma once

namespace NobexModulSz {

class T_DB_EnumSzenenFunktion
{
public:
    enum TEnumDatentypAusgang
    {
        edaSchalten = 1,
        edaWert = 2,
        edaJalousie = 3
    };
    // Value outputs only.
    enum TEnumWerteTyp
    {
        ewtProzent = 1, // 0..100 %
        ewtByte = 2     // 0..255
    };
};

} // namespace NobexModulSz
