// TTsModulKlassenDescriptor: what a module-table row of an extern push-button module (0x800F)
// holds for that module: its two assembler classes and blocks and its two builders.
//
// The block map fills the classes and blocks; the driver creates the builders into the row, which
// owns them from then on: they are deleted with the module table (before the rest of it). All
// fields are empty for the rows of other module types.
#pragma once

#include <memory>

class TAsmBlock;
class TAsmKlasse;

namespace KavCompiler {

class TAllgemeineParameter;
class TTastenFunktionen;

class TTsModulKlassenDescriptor
{
public:
    TTsModulKlassenDescriptor();
    ~TTsModulKlassenDescriptor();
    TTsModulKlassenDescriptor(TTsModulKlassenDescriptor&&) noexcept;
    TTsModulKlassenDescriptor& operator=(TTsModulKlassenDescriptor&&) noexcept;

    TAsmKlasse* KlasseAllgemein = nullptr;  // "UserParameterTSAllgemein"
    TAsmKlasse* KlasseFunktionen = nullptr; // "UserParameterTSFunktionen"
    TAsmBlock* BlockAllgemein = nullptr;
    TAsmBlock* BlockFunktionen = nullptr;
    std::unique_ptr<TAllgemeineParameter> AllgemeineParameter;
    std::unique_ptr<TTastenFunktionen> TastenFunktionen;
};

} // namespace KavCompiler
