/*
 * Turns a gate object's need for a communication object into a message to the host window. One
 * function fills the modify record from the owner and the flags; the other sends it and reports
 * whether the host accepted it.
 */
#include "VkHostAnfragen.h"

#include <list>

#include "Messages.h"
#include "NobexLogFkt.h"

namespace NobexModulVk {

using NobexBasic::TDataBasis;
using NobexBasic::tagRecModifyE2iData;

tagRecModifyE2iData VkObjektAnforderung(TDataBasis& Owner, int nIdentifier, const AnsiString& sFunktionsName,
                                        const TVkObjektFlags& Flags, bool fNeu)
{
    LOGFKT("VkObjektAnforderung");
    tagRecModifyE2iData Eintrag;
    Eintrag.bArt = NobexBasic::ncModifyArtObjekt;
    Eintrag.emdMemory = 0;
    auto& o = Eintrag.recObjekt;
    o.nParentHandle = Owner.GetHandle();
    o.pParent = &Owner;
    o.pObjekt = nullptr;
    // The field is signed, so this is stored as -1; cast back to unsigned before comparing with
    // 0xFFFF.
    o.wEtsObjektNr = static_cast<std::int16_t>(0xFFFF);
    o.nFunktion = 0;
    o.nPosOffset = -10;
    // The plain name: the gate's kind suffix belongs to the tree, not to the object's name.
    o.sName = Owner.TDataBasis::GetName(false);
    o.sFunktionsName = sFunktionsName;
    o.eObjektTyp = 1; // one bit
    o.eIdentifier = nIdentifier;
    o.fUebertragen = Flags.fUebertragen;
    o.fKommunikation = Flags.fKommunikation;
    o.fLesen = Flags.fLesen;
    o.fSchreiben = Flags.fSchreiben;
    o.fAktualisieren = false;
    o.fStatusabfrage = false;
    // True asks for the object to be created, false for its removal.
    o.fNeu = fNeu;
    o.fAbfrage = true;
    return Eintrag;
}

bool SendeVkObjektAnforderung(TDataBasis& Owner, const tagRecModifyE2iData& Anforderung)
{
    LOGFKT("SendeVkObjektAnforderung");
    std::list<tagRecModifyE2iData> lstListe{Anforderung};
    const HWND hHost = static_cast<HWND>(Owner.GetMainHandle());
    // SendMessage returns only after the host has handled the message, so a pointer to the local
    // list stays valid throughout.
    if (SendMessage(hHost, NobexBasic::WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lstListe)) == 0)
        return false;
    PostMessage(hHost, NobexBasic::WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(&Owner));
    return true;
}

} // namespace NobexModulVk
