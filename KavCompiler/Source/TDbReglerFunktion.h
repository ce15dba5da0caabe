// TDbReglerFunktion: everything the controller block needs, copied out of the controller record, its
// side record and its three child records (set points, functionality, output and status).
//
// Read once in the compiler's read phase; the block builder derives from it and reads only members.
// Nothing is validated here: the range and enumeration checks run when the block is built. A missing
// child record leaves its part at zero; the room-temperature measurement part has no record and is
// always zero.
#pragma once

#include "TCompilerQuelle.h"

#include <cstdint>

namespace KavCompiler {

class TCompiler;

constexpr int ncKavReglerSollwerte = 6343;
constexpr int ncKavReglerFunktionalitaet = 6344;
constexpr int ncKavReglerStellgroessenStatusAusgabe = 6345;
constexpr int ncNebenDatensatz = 2;

using TReglerDaten = TCompilerQuelle;

// Set points (record 6343).
class TDbReglerSollwerte
{
public:
    // False when the controller has no set-point record (the part stays zero).
    bool Einlesen(const TReglerDaten& Src, int nReglerHandle);

    std::int32_t nSollwerteHandle = 0;
    std::int32_t nSollwerteParent = 0;
    std::int8_t eTempAenderungNacht = 0;       // TEnumTempAenderung, Param4
    std::int8_t eTempAenderungStandby = 0;     // TEnumTempAenderung, Param5
    std::int8_t eTotzonenPosition = 0;         // TEnumTotzonenPosition, Param8
    std::int8_t eTotzonenVerschiebung = 0;     // TEnumTempAenderung, Param19
    std::uint8_t bBasisSollwertDauerhaft = 0;  // Bool3
    std::uint8_t bVerschiebungDauerhaft = 0;   // Bool4
    std::int8_t eAenderungSollwertBasisTemp = 0; // Param18
    float fBasisSollwert = 0.0f;               // Param3 x 0.1, degrees Celsius
    std::int32_t nFrostschutzSollwert = 0;     // Param6
    std::int32_t nHitzeschutzSollwert = 0;     // Param7
    std::int32_t nTotzoneHeizenKuehlen = 0;
    std::int32_t nSendenSolltempAenderungUm = 0;
    std::int32_t nZyklischesSendenSolltemp = 0;
    std::int32_t nVerstellungBasisSolltempOben = 0;
    std::int32_t nVerstellungBasisSolltempUnten = 0;
    std::int32_t nAbsenkenSolltempStandbyHeizen = 0;
    std::int32_t nAbsenkenSolltempNachtHeizen = 0;
    std::int32_t nAnhebenSolltempStandbyKuehlen = 0;
    std::int32_t nAnhebenSolltempNachtKuehlen = 0;
};

// Functionality (record 6344).
class TDbReglerFunktionalitaet
{
public:
    bool Einlesen(const TReglerDaten& Src, int nReglerHandle);

    std::int32_t nFunktionalitaetHandle = 0;
    std::int32_t nFunktionalitaetParent = 0;
    std::int8_t eBetriebsmodusNachReset = 0;   // Param3
    std::int8_t eAnwesenheitsErfassung = 0;    // Param4
    std::int32_t nDauerKomfortVerlaengerung = 0;
    std::int8_t eArtPraesenz = 0;              // Param6
    std::uint8_t bKomfortVerlaengerung = 0;    // Bool3
};

// Room-temperature measurement: no record, no read; always zero.
class TDbReglerRaumtemperaturMessung
{
public:
    std::int8_t eTemperaturErfassung = 0;
    std::int8_t eMesswertbildungInternExtern = 0;
    std::int32_t nAbgleichInternerFuehler = 0;
    std::int32_t nAbgleichExternerFuehler = 0;
    std::int32_t nAbfragezeitExternerFuehler = 0;
    std::int32_t nSendenBeiRaumtemperaturAenderungUm = 0;
    std::int32_t nZyklischesSendenRaumtemperatur = 0;
};

// Output of manipulated variables and status (record 6345).
class TDbReglerStellgroessenStatusAusgabe
{
public:
    bool Einlesen(const TReglerDaten& Src, int nReglerHandle);

    std::int32_t nAusgabeHandle = 0;
    std::int32_t nAusgabeParent = 0;
    std::int32_t nAutoSendenAenderungUm = 0;
    std::int32_t nZykluszeitSchaltendeStellgroesse = 0;
    std::int32_t nZykluszeitAutoSenden = 0;
    std::int8_t ePolaritaetHeizen = 0;         // TEnumPolaritaet, Param6
    std::int8_t ePolaritaetKuehlen = 0;        // TEnumPolaritaet, Param7
    std::int8_t eStatusRegler = 0;             // Param8
    std::int8_t eEinzelStatus = 0;             // Param9
    std::uint8_t bBool3 = 0;
    std::uint8_t bMeldungHeizen = 0;           // Bool4
    std::uint8_t bMeldungKuehlen = 0;          // Bool5
};

class TDbReglerFunktion : public TDbReglerSollwerte,
                          public TDbReglerFunktionalitaet,
                          public TDbReglerRaumtemperaturMessung,
                          public TDbReglerStellgroessenStatusAusgabe
{
public:
    // False when the device has no controller record (every member stays zero). A controller without
    // a side record, or a device without a wanted driver of type 0x10, ends the run with the box.
    bool Einlesen(TCompiler* pCompiler);

    std::int32_t nReglerHandle = 0;
    std::int32_t nReglerParent = 0;
    std::uint16_t wDescriptorTyp = 0;
    std::uint8_t bDescriptorByte1 = 0;
    std::uint8_t bDescriptorByte2 = 0;
    std::int8_t eBetriebsmodusUmschaltung = 0;  // Param3
    std::int8_t eReglerBetriebsart = 0;         // Param4
    std::int8_t eReglerBedienungSperrbar = 0;   // Param5
    std::int8_t eReglerAbschalten = 0;          // Param6
    std::int8_t eParam7 = 0;
    std::int8_t eHeizenKuehlenUmschaltung = 0;  // Param8
    std::int8_t eBetriebsartHeizenKuehlenReset = 0; // Param9
    std::int8_t eAutoSendUmschaltung = 0;       // Param10
    std::int8_t eFrostschutzAutomatik = 0;      // Param11
    std::int32_t nVerzoegerungFensterstatus = 0;
    std::int32_t nParam13 = 0; // the model's frost-protection duration; the block has no place for it
    std::int32_t nZyklischesSendenUmschaltung = 0;
    std::int8_t eRegelkreise = 0;               // Param15
    std::int8_t eArtRegelungHeizen = 0;         // Param16
    std::int8_t eParam17 = 0;
    std::int8_t eArtRegelungKuehlen = 0;        // Param18
    std::int8_t eParam19 = 0;
    std::uint8_t bVentilschutz = 0;             // Bool3
    std::uint8_t bStellgroesseGemeinsam = 0;    // Bool4
    std::int32_t nProportionalbereichHeizen = 0;
    std::int32_t nNachstellzeitHeizen = 0;
    std::int32_t nProportionalbereichKuehlen = 0;
    std::int32_t nNachstellzeitKuehlen = 0;
    std::int32_t nObereHysteresegrenze2PunktReglerHeizen = 0;
    std::int32_t nUntereHysteresegrenze2PunktReglerHeizen = 0;
    std::int32_t nObereHysteresegrenze2PunktReglerKuehlen = 0;
    std::int32_t nUntereHysteresegrenze2PunktReglerKuehlen = 0;
};

} // namespace KavCompiler
