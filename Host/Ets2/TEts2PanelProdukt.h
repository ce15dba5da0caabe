// TEts2PanelProdukt: the product description of the room operating panel in the stand-in's project
// database - the device parameters that make the panel's communication objects appear.
//
//   display order 1000 + n (n 0..119)  "Objekt n", default 0: value v (1..15) carries the device
//                                      object n with size code v - 1; 0 carries none
//   display order 61                   "Anzahl Tasten", default 8: the number of keys
//   display order 62                   "DeviceId", default 0: the program writes the device's id
#pragma once

#include <cstdint>

namespace Ets2 {

class TEts2Datenbank;

// The product id of the panel (the module name "317_ID" names it too).
constexpr std::int32_t ncPanelProduktId = 317;
constexpr int ncPanelObjekte = 120;
constexpr int ncPanelDisplayOrderBasis = 1000;
constexpr int ncPanelDisplayOrderTasten = 61;
constexpr int ncPanelDisplayOrderDeviceId = 62;

// Enters the description for the product; call it before devices of the product are created (a new
// device gets the parameters with their defaults).
void AddPanelProdukt(TEts2Datenbank& Db, std::int32_t nProductId = ncPanelProduktId);

} // namespace Ets2
