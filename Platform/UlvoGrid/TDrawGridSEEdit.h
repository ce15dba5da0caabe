// TDrawGridSEEdit: the grid's in-place text editor of edit and ellipsis cells.
#pragma once

#include "AnsiString.h"
#include "TObject.h"

class TDrawGridSEEdit : public TObject
{
public:
    AnsiString ClassName() const override { return AnsiString("TDrawGridSEEdit"); }

    const AnsiString& Text() const { return m_sText; }
    // Takes the text, cut to the maximum length when one is set (the limit is the editor's). A text
    // that differs from the shown one keeps the shown one in the undo buffer.
    void SetText(const AnsiString& sText);

    // The undo buffer: the text before the last change, until Undo takes it back or ClearUndo drops it.
    bool CanUndo() const { return m_bKannRueckgaengig; }
    void Undo();
    void ClearUndo();

    int MaxLength() const { return m_nMaxLength; } // 0: no limit
    void SetMaxLength(int nMaxLength) { m_nMaxLength = nMaxLength < 0 ? 0 : nMaxLength; }

    // An ellipsis cell's editor shows the text read-only; the user changes it through the dialog.
    bool ReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool bReadOnly) { m_bReadOnly = bReadOnly; }

private:
    AnsiString m_sText;
    AnsiString m_sRueckgaengig;
    bool m_bKannRueckgaengig = false;
    int m_nMaxLength = 0;
    bool m_bReadOnly = false;
};
