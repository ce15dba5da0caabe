// T_DB_EnumEtsObjekt: holder of the enumeration of the kinds of ETS object.
#pragma once

#include <cstdint>

namespace NobexUlvoEts {

class T_DB_EnumEtsObjekt
{
public:
    // Kind of an ETS object, kept in Param7 of its record. Every object the device instance makes
    // is of kind 0; the field is carried for the other readers of the record.
    enum TEnumEtsObjektArt : std::uint8_t
    {
        eoaEtsObjekt = 0,
    };
};

using TEnumEtsObjektArt = T_DB_EnumEtsObjekt::TEnumEtsObjektArt;

} // namespace NobexUlvoEts
