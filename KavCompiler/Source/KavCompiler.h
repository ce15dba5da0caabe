// KavCompiler: the compiler entry - one device's records become the panel's images and download
// description (and, for a preview, the display processor's parameter texts).
//
// Calling order of the main program: build a TKavZielsystem for the request (after its read-out on
// the download road, without bus traffic on the preview road), call _KavCompiler, then download
// (download road) or hand streams 3 to 10 of the TSimulationsDaten to the preview (preview road).
// Everything passed stays the caller's; the compiler only empties and fills pNewData, the streams of
// pSimulationsDaten and the target-system facade's description stream.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

class TMemoryStream;
class TEtsDeviceParam;

namespace NobexBasic {
class TDatenStruktur;
template <class T>
class TDatenManager;
} // namespace NobexBasic

namespace KavZielsystem {
class TKavZielsystem;
}

namespace KavCompiler {

// The eleven streams of a preview compile, created and owned by this object:
//   0 dump text of the eight parts     1 display-processor flash image (Intel HEX)
//   2 display-processor EEPROM image   3 "Parameter"   4 "Texte1"   5 "Texte2"
//   6 "RegisterTabelle"   7 "TexteEnum"   8 "Timer"   9 "Szenen"   10 "Passwort"
class TSimulationsDaten
{
public:
    static constexpr int nAnzahlStreams = 11;

    TSimulationsDaten();
    ~TSimulationsDaten();
    TSimulationsDaten(const TSimulationsDaten&) = delete;
    TSimulationsDaten& operator=(const TSimulationsDaten&) = delete;

    TMemoryStream* Stream(int nIndex) const { return m_Streams.at(static_cast<std::size_t>(nIndex)).get(); }

private:
    std::array<std::unique_ptr<TMemoryStream>, nAnzahlStreams> m_Streams;
};

// The object associations of the device's communication objects: stored, read by no step.
using TObjectAssociations = std::map<std::uint32_t, std::uint16_t>;

// Runs one compile; true when every step ran. Nothing is thrown out of it.
bool _KavCompiler(KavZielsystem::TKavZielsystem* pKavZielsystem,
                  NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pDaten, TEtsDeviceParam* pEtsDeviceParam,
                  TObjectAssociations* pObjectAssociations, TMemoryStream* pImageStream, int nRamSizeObjectFlags,
                  int nRamSizeRegisterFlags, TMemoryStream* pZeichensatz, TMemoryStream* pNewData,
                  TSimulationsDaten* pSimulationsDaten);

} // namespace KavCompiler
