// VkHostAnfragen: the communication-object requests that the gate, its inputs and its output send to
// the host window, and the record helper they share.
//
// A gate object never creates its communication objects itself: it sends one modify record per object
// with WM_USER_MODIFYE2IMEMORYDATA to the host (the main window, which hands it on to the open device
// instance). The list lives on the caller's stack while the message is sent.
#pragma once

#include <cstdint>

#include "AnsiString.h"
#include "NobexHostMessages.h"
#include "TDataBasis.h"

namespace NobexModulVk {

// The flags of a gate object, in the order of the modify record.
struct TVkObjektFlags
{
    bool fUebertragen = false;
    bool fKommunikation = false;
    bool fLesen = false;
    bool fSchreiben = false;
};

// The modify record of one 1-bit communication object of the owner: no ETS object number (0xFFFF),
// variant 0, position offset -10, the owner's current plain name (without
// position or kind suffix), ask before links go; fNeu as given.
NobexBasic::tagRecModifyE2iData VkObjektAnforderung(NobexBasic::TDataBasis& Owner, int nIdentifier,
                                                    const AnsiString& sFunktionsName, const TVkObjektFlags& Flags,
                                                    bool fNeu);

// Sends the one-record list; when the host applied it, posts WM_USER_TREESORT (0, owner) and answers
// true; false, nothing posted, when the host refused.
bool SendeVkObjektAnforderung(NobexBasic::TDataBasis& Owner, const NobexBasic::tagRecModifyE2iData& Anforderung);

// The low byte of a record field, as the byte members are read back (a field of 257 reads as 1).
constexpr std::uint8_t LowByte(int nFeld)
{
    return static_cast<std::uint8_t>(nFeld & 0xFF);
}

} // namespace NobexModulVk
