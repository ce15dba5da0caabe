// T_DB_EnumTastsensorFunktion: holder of the enumerations of the push-button sensor node.
#pragma once

namespace NobexModulTs {

class T_DB_EnumTastsensorFunktion
{
public:
    // Number of rockers, counted from 0; the number of keys is 2 x (code + 1).
    enum TEnumAnzahlWippen : int
    {
        eawEineWippe = 0,
        eawZweiWippen = 1,
        eawDreiWippen = 2,
        eawVierWippen = 3
    };
    enum TEnumDatenformat : int
    {
        edfSchalttelegramm1Bit = 0,
        edfWertetelegramm1Byte = 1
    };
    enum TEnumLeuchtdauer : int
    {
        eld1s = 0,
        eld2s = 1,
        eld3s = 2
    };
};

} // namespace NobexModulTs
