// T_DB_EnumObjektBasis: holder of the enumerations of the communication objects (types, identifiers, flags).
#pragma once

#include <cstdint>

namespace NobexUlvoEts {

class T_DB_EnumObjektBasis
{
public:
    // Object type code of a communication object, as its record keeps it in Param8. The size code
    // of a group address that fits the object is the type minus one (-1 for eotKeinObjekt).
    enum TEnumObjectType : std::uint8_t
    {
        eotKeinObjekt = 0, // no object (invisible)
        eot1Bit = 1,
        eot2Bit = 2,
        eot3Bit = 3,
        eot4Bit = 4,
        eot5Bit = 5,
        eot6Bit = 6,
        eot7Bit = 7,
        eot1Byte = 8,
        eot2Byte = 9,
        eot3Byte = 10,
        eot4Byte = 11,
        eot6Byte = 12,
        eot8Byte = 13,
        eot10Byte = 14,
        eot14Byte = 15,
        eotVarData = 16,   // variable length
    };

    // The byte by which a communication object is known below its parent (0 to 255).
    using TEnumObjectIdentifier = std::uint8_t;

    // Which flags the bus may use, as the firmware tables read it from Param6.
    enum TEnumIOTyp : std::uint8_t
    {
        eioSchreiben = 0, // write flag only
        eioLesen = 1,     // read flag only
        eioBeide = 2,     // read and write
        eioKeine = 3,     // neither
    };

    // The flag kinds of a flag request (WM_USER_OBJEKTFLAG).
    enum TEnumObjektFlag : std::uint8_t
    {
        eofKommunikation = 0,
        eofLesen = 1,
        eofSchreiben = 2,
        eofUebertragen = 3,
        eofAktualisieren = 4,
        eofStatusabfrage = 5,
    };
};

using TEnumObjectType = T_DB_EnumObjektBasis::TEnumObjectType;
using TEnumObjectIdentifier = T_DB_EnumObjektBasis::TEnumObjectIdentifier;
using TEnumIOTyp = T_DB_EnumObjektBasis::TEnumIOTyp;

} // namespace NobexUlvoEts
