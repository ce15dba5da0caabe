// TDrawGridSEEdit: the grid's in-place text editor of edit and ellipsis cells.
#pragma once

#include "AnsiString.h"
#include "TObject.h"

class TDrawGridSEEdit : public TObject
{
public:
    AnsiString ClassName() const override { return AnsiString("TDrawGridSEEdit"); }

    const AnsiString& Text() const { return m_sText; }
    // Takes the text, cut to the maximum length when one is set (the limit is the editor's).
    void SetText(const AnsiString& sText);

    int MaxLength() const { return m_nMaxLength; } // 0: no limit
    void SetMaxLength(int nMaxLength) { m_nMaxLength = nMaxLength < 0 ? 0 : nMaxLength; }

    // An ellipsis cell's editor shows the text read-only; the user changes it through the dialog.
    bool ReadOnly() const { return m_bReadOnly; }
    void SetReadOnly(bool bReadOnly) { m_bReadOnly = bReadOnly; }

private:
    AnsiString m_sText;
    int m_nMaxLength = 0;
    bool m_bReadOnly = false;
};
