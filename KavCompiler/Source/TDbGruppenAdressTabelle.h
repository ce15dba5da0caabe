// TDbGruppenAdressTabelle: the group addresses of every communication object (records of type
// 806) as rows TDbKavGruppenAdresse, in the record table's order. Shared by the group-address
// table and the connection table.
//
// Address values are 32-bit: an external group address as the record holds it (0 = none); an
// internal group address as 0x80000 + Param10 of the internal group's record. Every value of
// 0x80000 or more is internal: it never reaches the bus coupler's image.
#pragma once

#include <cstdint>
#include <vector>

namespace KavCompiler {

class TCompiler;

constexpr std::uint32_t dwInterneGruppenAdresse = 0x80000;

// The addresses of one communication object in link order; the first is its sending address.
class TDbKavGruppenAdresse
{
public:
    // Reads the object record nSrcHandle and its side records; answers wAnzahl.
    std::uint16_t Einlesen(TCompiler* pCompiler, int nSrcHandle);

    std::uint16_t wAnzahl = 0;
    std::uint8_t bInternZuerst = 0; // Bool10 of the object record
    std::vector<std::uint32_t> AdressListe;
    std::uint16_t wObjektNr = 0;    // Param4 of the object record
};

class TDbGruppenAdressTabelle
{
public:
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nAnzahlObjekte = 0;
    std::vector<TDbKavGruppenAdresse> ObjektListe;
};

} // namespace KavCompiler
