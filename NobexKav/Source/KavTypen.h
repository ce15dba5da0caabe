// KavTypen: the record type ids of the panel's root objects (the record's Typ and the object's GetTyp()).
#pragma once

namespace NobexKav {

constexpr int ncKavSystem = 109;            // the panel system object, root of a device's records
constexpr int ncKavRaumbediengeraet = 6331; // the room panel device below the system object
constexpr int ncKavHeizungsuhr = 6339;      // the heating clock below the room panel

} // namespace NobexKav
