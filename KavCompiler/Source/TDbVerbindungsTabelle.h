// TDbVerbindungsTabelle: the links between communication objects and group addresses as rows
// TDbKavVerbindung: first every object's sending address (pass one), then every further address of
// every object (pass two), objects in the record table's order.
#pragma once

#include "TDbGruppenAdressTabelle.h"

#include <cstdint>
#include <vector>

namespace KavCompiler {

class TCompiler;

// One link.
class TDbKavVerbindung
{
public:
    std::uint32_t nGruppenAdresse = 0; // address value as in TDbKavGruppenAdresse::AdressListe
    std::uint16_t wObjektNr = 0;
    std::uint16_t wIndex = 0;          // position in the table
};

class TDbVerbindungsTabelle : public TDbKavVerbindung
{
public:
    void Einlesen(TCompiler* pCompiler);

    std::int32_t nAnzahlObjekte = 0;
    std::int32_t nAnzahlVerbindungen = 0;
    std::vector<TDbKavVerbindung> VerbindungsListe;
    std::vector<TDbKavGruppenAdresse> ObjektListe;

private:
    void VerbindungHinzufuegen(std::uint32_t nAdresse, std::uint16_t wObjektNr);
};

} // namespace KavCompiler
