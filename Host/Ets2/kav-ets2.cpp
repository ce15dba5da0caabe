// kav-ets2: the engineering-tool stand-in's command line (see TEts2Kommandozeile.h).
#include "TEts2Kommandozeile.h"
#include "TKnxIpBus.h"
#include "TPanelKommandozeile.h"
#include "TPanelSimBus.h"

#include <csignal>
#include <iostream>

namespace
{

// Caught rather than ignored: a write past a file-size limit then fails with EFBIG and is named
// with its file instead of killing the process without a word, and the programs that send starts
// get the default back at their exec.
extern "C" void OnFileSizeLimit(int) {}

} // namespace

int main(int argc, char** argv)
{
    struct sigaction sa{};
    sa.sa_handler = OnFileSizeLimit;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGXFSZ, &sa, nullptr);
    Ets2::RecEts2PanelAnschluss anschluss = PanelSim::TPanelKommandozeile::Anschluss();
    anschluss.fnKnxIpBus = [](const std::string& sHost, std::uint16_t wPort, const std::string& sModul,
                              std::function<void(const AnsiString&)> fnLog) -> std::unique_ptr<Ets2::TEts2BusInterface> {
        return std::make_unique<KnxIp::TKnxIpBus>(sHost, wPort, PanelSim::TPanelSimBus::HerstellerAusModul(sModul),
                                                  std::move(fnLog));
    };
    Ets2::TEts2Kommandozeile::SetPanelAnschluss(std::move(anschluss));
    return Ets2::TEts2Kommandozeile::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
