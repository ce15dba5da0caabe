// T_DB_EnumLogikgatterEingang, T_DB_EnumLogikgatterAusgang: holders of the behaviour codes of a gate's
// inputs and of its output (the same values for both).
#pragma once

namespace NobexModulVk {

class T_DB_EnumLogikgatterEingang
{
public:
    enum TEnumVerhaltenEingang
    {
        eveNormal = 1,
        eveInvertiert = 2
    };
};

class T_DB_EnumLogikgatterAusgang
{
public:
    enum TEnumVerhaltenAusgang
    {
        evaNormal = 1,
        evaInvertiert = 2
    };
};

} // namespace NobexModulVk
