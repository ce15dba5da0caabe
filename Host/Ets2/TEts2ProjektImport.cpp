#include "TEts2ProjektImport.h"

#include "Paths.h"
#include "TEts2Datenbank.h"

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>

namespace Ets2
{

namespace
{

// The device's parameter records by parameter id, and the id of its record "DeviceId".
struct RecParameterDesGeraets
{
    std::map<std::int32_t, RecDeviceParam> mapNachParameter;
    std::optional<std::int32_t> nDeviceIdRecord;
};

RecParameterDesGeraets Parameter(TEts2Datenbank& db, std::int32_t nDevice)
{
    RecParameterDesGeraets r;
    RecDeviceParam rec;
    for (std::int64_t nAfter = -1; db.FindDeviceParam(RecDalFilter{-1, {nDevice, -1, -1, -1}}, nAfter, rec);
         nAfter = rec.nId)
    {
        RecParameter p;
        if (db.FindParameter(RecDalFilter{rec.nParameterId, {-1, -1, -1, -1}}, -1, p) && p.sName == "DeviceId")
            r.nDeviceIdRecord = rec.nId;
        else
            r.mapNachParameter[rec.nParameterId] = rec;
    }
    return r;
}

} // namespace

void UebernimmParameter(TEts2Datenbank& db, std::int32_t nQuelle, std::int32_t nZiel)
{
    RecDevice d;
    if (nQuelle == nZiel || !db.FindDevice(RecDalFilter{nQuelle, {-1, -1, -1, -1}}, -1, d) ||
        !db.FindDevice(RecDalFilter{nZiel, {-1, -1, -1, -1}}, -1, d))
        return;
    const RecParameterDesGeraets Ziel = Parameter(db, nZiel);
    for (const auto& [nParameter, Quelle] : Parameter(db, nQuelle).mapNachParameter)
    {
        const auto it = Ziel.mapNachParameter.find(nParameter);
        if (it != Ziel.mapNachParameter.end() && it->second.nValue != Quelle.nValue)
            db.SetDeviceParameterValue(it->second.nId, Quelle.nValue);
    }
}

void EntpackeProjektImport(TEts2Datenbank& db, const AnsiString& sWorkFolder, std::int32_t nDevice,
                           const std::string& sFile, std::int32_t nFormer)
{
    const RecParameterDesGeraets Ziel = Parameter(db, nDevice);
    if (!Ziel.nDeviceIdRecord)
        throw std::runtime_error("device " + std::to_string(nDevice) + " has no parameter \"DeviceId\"");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(sFile, ec))
        throw std::runtime_error("'" + sFile + "' is no file");
    const std::filesystem::path target = std::filesystem::path(NativePath(sWorkFolder)) / (std::to_string(nFormer) + ".rbg");
    std::filesystem::copy_file(sFile, target, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec)
        throw std::runtime_error("cannot copy '" + sFile + "' to '" + target.string() + "': " + ec.message());
    UebernimmParameter(db, nFormer, nDevice);
    db.SetDeviceParameterValue(*Ziel.nDeviceIdRecord, nFormer);
}

} // namespace Ets2
