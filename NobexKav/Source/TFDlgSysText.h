// TFDlgSysText: the modal dialog "Systemtexte ändern" that edits the display's system texts, shown
// through the user-dialog service (the GUI's face draws it; tests answer it with the scripted face).
//
// Calling order: the display copies its 16 texts into a RECTexte, constructs the dialog with it and
// calls ShowModal. Modal result 1 (mrOk): the 14 edited texts are back in the RECTexte; any other
// result (mrCancel): the RECTexte is unchanged. The password-mask pair is never shown or written.
// The caller owns the RECTexte; it must outlive the dialog.
//
// The request (kind Custom, name "TFDlgSysText", caption "Systemtexte ändern") carries its layout
// and texts in fields, Windows-1252 like every text:
//   "Zeile1".."Zeile7"   row captions "Alarmliste", "Meldung: Leere Alarmliste", "Ok", "Zurück",
//                        "Speichern", "Passwort", "NN: Nicht Normiert"
//   "Spalte1", "Spalte2" column captions "Sprache 1", "Sprache 2"
//   "Text<r>.<s>"        the edit field of row r (1..7), language s (1..2): the text in, the edit out
//   "MaxLength"          "22": the most bytes an edit field takes
//   "Button1".."Button3" "&Ok", "Abbre&chen", "&Hilfe"; "Button<n>Result" their modal results
//                        "1", "2", "0" (help does not close the dialog)
// The face answers the modal result. Texts that come back longer than 22 bytes are cut to 22, as an
// edit field with that limit keeps them; a field the face removed keeps its text.
#pragma once

#include "AnsiString.h"
#include "RECTexte.h"
#include "TUserDialog.h"

namespace NobexKav {

class TFDlgSysText
{
public:
    static constexpr int mrNone = 0;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr int nMaxLaenge = 22;
    static constexpr int nZeilen = 7;
    static constexpr const char* pszDialogName = "TFDlgSysText";

    // pOwner: the owning window (the application's); pTexte must not be null (else Exception).
    TFDlgSysText(void* pOwner, RECTexte* pTexte);
    ~TFDlgSysText();

    TFDlgSysText(const TFDlgSysText&) = delete;
    TFDlgSysText& operator=(const TFDlgSysText&) = delete;

    // Shows the dialog and answers its modal result (mrOk or mrCancel); with mrOk the texts are taken.
    int ShowModal();
    // The result of the last ShowModal, mrNone before.
    int ModalResult() const { return m_nModalResult; }
    // The request ShowModal shows, filled from the current texts.
    TUserDialogRequest Anfrage() const;
    // "Text<r>.<s>": the field of row nZeile (1..7), language nSprache (1..2).
    static AnsiString TextFeld(int nZeile, int nSprache);
    // Index in RECTexte of the text of row nZeile (1..7), language nSprache (1..2).
    static int TextIndex(int nZeile, int nSprache);

private:
    void Uebernehmen(const TUserDialogRequest& Anfrage);

    void* m_pOwner;
    RECTexte* m_pTexte;
    int m_nModalResult = mrNone;
};

} // namespace NobexKav
