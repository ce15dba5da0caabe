// TDlgDarstellungZeilen: the modal dialog that chooses the presentation of display level 0 (six line
// arrangements), shown through the user-dialog service (the GUI's face draws it; tests answer it with
// the scripted face).
//
// Calling order: the caller keeps the presentation byte (0..5), constructs the dialog with its
// address and calls ShowModal. OK with the current choice keeps the dialog open; OK with another one
// asks text 9385 ("Achtung", Yes/No) and on Yes writes the choice and closes with 1 (mrOk); on No
// the dialog stays open. Abbrechen closes with 2 (mrCancel) and leaves the byte alone.
//
// The request (kind Custom, name "TDlgDarstellungZeilen") carries, Windows-1252 like every text:
//   "Darstellung"          the chosen presentation 0..5 in, the user's choice out
//   "RbtnDarstellung1".."RbtnDarstellung6"  the captions "Zeilenanordnung 1" .. "Zeilenanordnung 6"
//   "BtnOk", "BtnAbbrechen" the button captions; the face answers 1 for OK, 2 (or anything else) for
//                          Abbrechen
//   "ShowQuickHelpIndex"   "1" or "0"; "HelpFile" the quick-help file
// A choice the face writes outside 0..5 counts as no choice (the dialog stays open).
#pragma once

#include <cstdint>

#include "AnsiString.h"
#include "TUserDialog.h"

namespace KavConfig {

class TDlgDarstellungZeilen
{
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr const char* pszDialogName = "TDlgDarstellungZeilen";

    // pDarstellung must not be null (else Exception); it must outlive the dialog.
    TDlgDarstellungZeilen(void* pOwner, std::uint8_t* pDarstellung, bool bShowQuickHelpIndex,
                          const AnsiString& sRtfHilfe);

    int ShowModal();

private:
    TUserDialogRequest Anfrage() const;

    void* m_pOwner;
    std::uint8_t* m_pDarstellung;
    bool m_bShowQuickHelpIndex;
    AnsiString m_sRtfHilfe;
};

} // namespace KavConfig
