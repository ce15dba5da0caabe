// TKavFktRegister: the creators of the line functions by line-function number (1 to 13), for the
// function factory of the menu line.
//
// Each line-function class registers its numbers once, from its own source file, with a creator that
// constructs the object and applies the setting of that number (date and time variant, text feedback
// kind):
//
//     namespace { const bool bRegistriert = TKavFktRegister::Registriere(5, [](const auto& p) {
//         return std::make_unique<TKavFktSchalten>(p.pMainHandle, p.nSystemHandle, p.nParentHandle,
//                                                  p.sName, 0); }); }
//
// The registrations run while the library is loaded, before any caller can ask. The factory asks
// Finde(number); a number without creator is a class that this build does not have, and the factory
// reports it instead of creating anything. Used on the GUI thread only.
#pragma once

#include <functional>
#include <memory>

#include "AnsiString.h"

namespace NobexKavFkt {

class TFunktionBasisKav;

class TKavFktRegister
{
public:
    // What the factory passes to a creator: the line's host window and system, the line's handle as
    // parent, the name of the list entry. The new object draws a new handle (handle 0).
    struct TErzeugung
    {
        void* pMainHandle = nullptr;
        int nSystemHandle = 0;
        int nParentHandle = 0;
        AnsiString sName;
    };
    using TErzeuger = std::function<std::unique_ptr<TFunktionBasisKav>(const TErzeugung&)>;

    // Enters the creator of a line-function number, replacing one that was there; an empty creator
    // removes the entry. Answers true (so that it can initialise a static).
    static bool Registriere(int nFunktion, TErzeuger fnErzeuger);
    // The creator of the number, null when none is registered.
    static const TErzeuger* Finde(int nFunktion);
};

} // namespace NobexKavFkt
