// TDbObjektTabelle: the communication objects of the device (records of type 806) as rows
// TDbKavObjekt, in the order of the filtered record table. Base of the object table's builder.
//
// The parameter builders find their objects by nParent and eObjectIdentifier, read wObjektNummer
// and set wModulIndex and wAdresse (the 12-bit field of the descriptor, the object's address inside
// its module) in place; the object table is built after all of them.
#pragma once

#include "AnsiString.h"

#include <cstdint>
#include <vector>

namespace KavCompiler {

class TCompiler;

// One communication object, from its record and the first record of its Next chain.
class TDbKavObjekt
{
public:
    // Fills the row from the record nSrcHandle of the compiler's Src.
    void Einlesen(TCompiler* pCompiler, int nSrcHandle);

    std::int32_t nParent = 0;
    std::int32_t nHandle = 0;
    std::uint16_t wObjektNummer = 0;        // Param4: index of the table entry
    std::uint16_t wModulIndex = 0;          // set by the parameter builders
    std::uint16_t wAdresse = 0;             // 12 bits used; set by the parameter builders
    std::uint8_t eIOTyp = 0;                // Param6
    std::int8_t eObjectType = 0;            // Param8
    std::uint8_t eObjectIdentifier = 0;     // Param9
    std::uint16_t wWertAdresse = 0;         // Param11: address of the object's value
    std::uint8_t bBitPosition = 0;          // Param12
    std::uint16_t wErsteVerknuepfungId = 0; // Param14
    std::uint16_t wErsteVerknuepfungAdresse = 0; // Param15
    std::uint16_t wModellWert16 = 0;        // Param16
    std::uint16_t wModellWert17 = 0;        // Param17
    std::uint16_t wFlagZugriff = 0;         // Param18
    std::uint16_t wErsteInterneVerknuepfung = 0; // Param19
    std::uint8_t bStatusRequestFlag = 0;    // Bool3
    std::uint8_t bKommunikationsFlag = 0;   // Bool4
    std::uint8_t bLeseFlag = 0;             // Bool5
    std::uint8_t bUebertragenFlag = 0;      // Bool6
    std::uint8_t bSchreibFlag = 0;          // Bool7
    std::uint8_t bAktualisierenFlag = 0;    // Bool8
    std::uint8_t bBool9 = 0;
    std::uint8_t bBool10 = 0;
    std::uint16_t wEtsObjektId = 0;         // Param3
    std::uint16_t wModellWert5 = 0;         // Param5
    std::uint8_t eEtsObjektArt = 0;         // Param7
    std::uint16_t wEtsDeviceObjektId = 0;   // Param10
    std::int32_t nWaehlbareAdressen = 0;    // Param13, -1 no limit
    AnsiString sFunktionsText;              // String2
    std::uint8_t eMemoryDirection = 0;      // Param1 of the first side record, 0 without one
};

class TDbObjektTabelle : public TDbKavObjekt
{
public:
    // Reads every communication-object record into a row.
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nAnzahl = 0;
    std::vector<TDbKavObjekt> Objekte;
};

} // namespace KavCompiler
