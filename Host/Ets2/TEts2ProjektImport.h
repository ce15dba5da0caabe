// TEts2ProjektImport: what the tool does with a device before it asks the program to import or copy
// it. A project import: the device takes the parameters it had in the exporting project, keeps its
// former id in its parameter "DeviceId", and the exported file lies in the work folder as
// "<id>.rbg". A copy: the new device takes the source device's parameters.
#pragma once

#include "AnsiString.h"
#include "TNativePath.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

namespace Ets2
{

class TEts2Datenbank;
struct RecAblage;

// nDevice: the device imported; nFormer: the id it had. When nFormer is a device of this database
// (another project), its parameter values are given to nDevice (the device objects follow them).
// sFile is copied into sWorkFolder (a system path) as "<nFormer>.rbg", which must not exist (a file
// or a link of that name is refused, never written through). Throws std::runtime_error naming what
// is missing: the parameter "DeviceId", the file, or the copy that failed or was refused.
// nZiel takes the parameter values of nQuelle (both of one product; "DeviceId" excluded), and so the
// device objects they carry. Nothing for a device that does not exist.
void UebernimmParameter(TEts2Datenbank& db, std::int32_t nQuelle, std::int32_t nZiel);

// What EntpackeProjektImport refuses, checked before anything is changed (the copy checks again).
void PruefeProjektImport(TEts2Datenbank& db, const TSystemPathArg& sWorkFolder, std::int32_t nDevice,
                         const TNativePath& sFile, std::int32_t nFormer);
void EntpackeProjektImport(TEts2Datenbank& db, const TSystemPathArg& sWorkFolder, std::int32_t nDevice,
                           const TNativePath& sFile, std::int32_t nFormer);
// EntpackeProjektImport in its two parts, for a caller that keeps what puts the import back: the copy
// of the file, and the device's parameters. fnAngelegt is told the copy once its file is complete,
// before it has its name (so that a stand-in that dies meanwhile leaves no copy that nothing knows of).
void LegeProjektImportAb(const TSystemPathArg& sWorkFolder, const TNativePath& sFile, std::int32_t nFormer,
                         const std::function<void(const RecAblage&)>& fnAngelegt);
void UebernimmProjektImport(TEts2Datenbank& db, std::int32_t nDevice, std::int32_t nFormer);

// When an import is put back: removes its copy, when the name still holds that very file (a link or
// any other file put at the name since is left as it is and named), so that the import can be tried
// again. What was done is said on err.
void RaeumeAblageWeg(const RecAblage& Ablage, std::ostream& err);

} // namespace Ets2
