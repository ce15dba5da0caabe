// T_DB_EnumDataBasis: holder of the enumerations of the model-object base.
#pragma once

namespace NobexBasic {

class T_DB_EnumDataBasis
{
public:
    // A yes/no, on/off or locked/enabled choice; the value is the index of the combo choice.
    enum TEnumBool
    {
        ebFalse = 0,
        ebTrue = 1
    };
};

} // namespace NobexBasic
