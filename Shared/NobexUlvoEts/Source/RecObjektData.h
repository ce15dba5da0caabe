// RecObjektData: one row of the info list of a group (a communication object linked to it), filled by
// the device instance for a sub group (data-transport code 6) or an internal group (code 13).
#pragma once

#include "AnsiString.h"

namespace NobexUlvoEts {

struct RecObjektData
{
    AnsiString sPhysAdr;           // physical address of the object's device
    int nObjektNr = 0;
    AnsiString sGeraetText2;       // second text of the device's record
    AnsiString sGeraetName;
    AnsiString sFrei;              // left empty
    AnsiString sFunktion;          // function text of the object
    AnsiString sObjektName;
    AnsiString sObjektTyp;         // "1 Bit", ... (TObjektBasis::GetObjektTypText)
    bool bKommunikation = false;
    bool bLesen = false;
    bool bSchreiben = false;
    bool bUebertragen = false;
    bool bAktualisieren = false;
    AnsiString sGruppenAdressen;   // every address of the object, each followed by a blank
    int nImageIndex = -1;          // -1 for objects of other devices
};

} // namespace NobexUlvoEts
