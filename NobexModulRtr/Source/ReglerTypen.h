// ReglerTypen: the record type ids of the controller module's objects and the side-record type.
#pragma once

namespace NobexModulRtr {

constexpr int ncNebenDatensatz = 2;                          // side record, reached through Next
constexpr int ncKavReglerFunktion = 6342;                    // TReglerFunktion
constexpr int ncKavReglerSollwerte = 6343;                   // TReglerSollwerte
constexpr int ncKavReglerFunktionalitaet = 6344;             // TReglerFunktionalitaet
constexpr int ncKavReglerStellgroessenStatusAusgabe = 6345;  // TReglerStellgroessenStatusAusgabe

} // namespace NobexModulRtr
