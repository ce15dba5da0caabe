// TUniqueId: the 80-byte block of module unique ids in the bus-side EEPROM image - the ids read from
// the panel before the download, or 80 x 0xFF when the profile asks for them to be cleared.
//
// Profile: section "Download", key "CleanModuleIds"; exactly "1" clears the ids once. The key is set
// back to "0" only after the download that carries the image has ended well: a successful download
// compile (NachErfolgreichemDownloadCompile) marks it on the target-system object, whose Download
// writes it at its good end. So a preview, a failed compile or a download cut off (the line lost, the
// program killed) does not use up the request. A download compile whose target-system
// object could not read the ids stops unless the ids are to be cleared: 80 x 0xFF written as ids
// would erase the panel's ids; its box names the options dialog's field that clears them. A panel
// whose configuration table names no id table (erased) has none to lose: it gets 80 x 0xFF.
#pragma once

#include <array>
#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TUniqueId
{
public:
    static constexpr int nGroesse = 80;

    TUniqueId(TCompiler* pCompiler, TAsmBlock* pBlockArg);
    ~TUniqueId();
    TUniqueId(const TUniqueId&) = delete;
    TUniqueId& operator=(const TUniqueId&) = delete;

    // Read phase: the ids of the target-system object, and whether they were read from the panel.
    void Einlesen();
    // Write phase: the 80 bytes.
    void Erstellen();
    // Called by the driver when a compile for a download has succeeded: asks the target-system
    // object to reset "CleanModuleIds" once its download has ended well.
    void NachErfolgreichemDownloadCompile();

    TCompiler* Compiler = nullptr;
    TAsmBlock* Block = nullptr;
    std::array<std::uint8_t, nGroesse> abUniqueIds{};
    bool bGelesen = false;
    bool bTabelleGeloescht = false;
};

} // namespace KavCompiler
