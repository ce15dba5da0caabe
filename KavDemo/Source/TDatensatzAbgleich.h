// TDatensatzAbgleich: the records of a device against those rebuilt from its image.
//
// Pairing runs top-down: the device records (handle 1) pair, the other records without a parent
// are the children of an imagined root, and the children of a paired record pair with the children of
// its partner that have the same type and key - the object number (Param4) for communication
// objects, the name for registers, variables and timers, Param1 for every other record; among
// equal keys in handle order. A type left with one unpaired child on each side pairs whatever
// its key (the key then differs as a field). A paired record's chain of side records (Next) pairs link by link.
// The pairs form a handle map, through which the handle-valued fields compare (Parent, System,
// Next and the fields of aHandleFelder); every other field compares as it stands.
//
// Differences name the record and the field. An exception (type, field) lists what the image does
// not carry: such a difference is only counted; the field "*" lets records of the type be missing
// (or added) as a whole, their fields still compare when they are there. For side records the type is 2 and nBesitzer the owner's type (0: any).
#pragma once

#include "TDatenStruktur.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace KavDemo {

struct RecAbgleichAusnahme
{
    int nTyp = 0;
    std::string sFeld;          // "Param5", "Name" ...; "*": the record as a whole
    int nBesitzer = 0;          // side records (type 2): the owner's type, 0 any
};

struct RecAbgleich
{
    std::size_t nOriginal = 0;      // records of the device
    std::size_t nGepaart = 0;       // of those, the ones with a rebuilt partner
    // Differences outside the exceptions, one line each ("record 6332 'Display' (handle 3): Param4
    // 5, rebuilt 7"); empty when the rebuilt records match.
    std::vector<std::string> Unterschiede;
    // Differences inside the exceptions, counted per "TYPE FIELD" ("6342 *" for missing records,
    // "6391 +" for records rebuilt without an original).
    std::map<std::string, std::size_t> NichtGetragen;
    // Handle of the device's record -> handle of its rebuilt partner.
    std::map<int, int> Handles;
};

class TDatensatzAbgleich
{
public:
    static RecAbgleich Vergleiche(const std::vector<NobexBasic::TDatenStruktur>& Original,
                                  const std::vector<NobexBasic::TDatenStruktur>& Neu,
                                  const std::vector<RecAbgleichAusnahme>& Ausnahmen);

    // The records of a blob's record section (the whole text when it has no <DB> tag).
    // std::runtime_error naming the line when one is malformed.
    static std::vector<NobexBasic::TDatenStruktur> AusBlob(const std::vector<std::uint8_t>& Blob);
};

} // namespace KavDemo
