// TDlgDarstellungZeilen: the modal dialog "Auswahl der Zeilenanordnung" that picks one of the six
// line arrangements of a display level (0..5, shown as Zeilenanordnung 1..6), with the quick-help
// section of the picked one; shown through the user-dialog service.
//
// Calling order: the caller keeps the arrangement byte, constructs the dialog with its address and
// calls ShowModal. OK is enabled only for another choice than the one at opening; OK (the model's OK
// handler, run by the face while the dialog is open) asks text 9385 (caption 9384, Yes/No): Yes
// writes the choice and closes with 1 (mrOk), No keeps the dialog open with that choice. Abbrechen
// and the close box close with 2 (mrCancel) and leave the byte alone. A face that cannot keep the
// dialog open (a scripted answer) gets it shown again after a refused OK, with the choice it made.
//
// The request (kind Custom, name "TDlgDarstellungZeilen", caption 9383) carries the dialog as its
// model and, Windows-1252:
//   "Darstellung"        the picked arrangement in (a number outside 0..5 picks none), the user's out
//   "DarstellungStart"   the arrangement at opening; OK is enabled when "Darstellung" differs
//   "RbtnDarstellung1".."RbtnDarstellung6"   "Zeilenanordnung 1" .. "Zeilenanordnung 6"
//   "PanelDarstellung1".."PanelDarstellung6" the rows (of four) of each line, e.g. "2,1,1"
//   "Zeile"              the strips' caption before the line number ("Zeile")
//   "FarbeAuswahl"       the colour of the picked arrangement's strips, 0x00BBGGRR ("0xF0CAA6")
//   "Hilfe0".."Hilfe5"   the quick-help section #id2200 .. #id2205 of each arrangement, CR LF lines
//   "HilfeFormat0".."HilfeFormat5"  a rich-text file's section with its formatting, as the rich
//                        text (HTML) that Qt's text widgets draw; empty for a text file
// Each showing reads the sections anew; while the help file is missing (or of another type) a
// section keeps what it showed before. A help file that exists but cannot be read (a pipe, larger
// than a help file may be) keeps them too, after one box that names the file and why; the dialog
// opens.
//   "BtnOk", "BtnAbbrechen"  the button captions
// The face writes the checked arrangement into "Darstellung" before it presses OK; a choice outside
// 0..5, or the one at opening, is no OK (the dialog stays open).
#pragma once

#include <array>
#include <cstdint>

#include "AnsiString.h"
#include "TUserDialog.h"

namespace KavConfig {

class TDlgDarstellungZeilen : public TUserDialogModel
{
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr const char* pszDialogName = "TDlgDarstellungZeilen";
    static constexpr int nErsterAbschnitt = 2200;
    static constexpr std::uint32_t dwFarbeAuswahl = 0xF0CAA6;

    // pDarstellung must not be null (else Exception); it must outlive the dialog.
    TDlgDarstellungZeilen(void* pOwner, std::uint8_t* pDarstellung, bool bShowQuickHelpIndex,
                          const AnsiString& sRtfHilfe);

    int ShowModal();
    // Abbrechen or the close box: the dialog ends with mrCancel.
    void BtnAbbrechenClick() { m_nModalResult = mrCancel; }
    // Reads the quick-help section of an arrangement (0..5) and answers its lines as CR LF text;
    // empty for any other number or without help. A missing file keeps the section's last text, one
    // that cannot be read too, after the box.
    AnsiString ShowHelpSection(int nDarstellung);

protected:
    // OK with the request's "Darstellung": 0 (the dialog stays open) for the choice at opening, a
    // number outside 0..5 or No to the question; mrOk after Yes, with the choice written.
    int OkHandler() override;

private:
    TUserDialogRequest Anfrage(int nWahl);
    // Reads a section into m_aHilfe; a file that cannot be read raises its file error.
    void LiesHilfe(int nDarstellung);

    // What the help field shows of one arrangement.
    struct THilfe
    {
        AnsiString sText;
        AnsiString sFormatiert;
    };
    std::array<THilfe, 6> m_aHilfe;

    void* m_pOwner;
    std::uint8_t* m_pDarstellung;
    const TUserDialogRequest* m_pAnfrage = nullptr;   // the request on screen
    int m_nModalResult = 0;
    bool m_bShowQuickHelpIndex;
    AnsiString m_sRtfHilfe;
};

} // namespace KavConfig
