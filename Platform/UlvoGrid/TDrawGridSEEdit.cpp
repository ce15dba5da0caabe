// TDrawGridSEEdit: the grid's in-place text editor.
#include "TDrawGridSEEdit.h"

#include <utility>

void TDrawGridSEEdit::SetText(const AnsiString& sText)
{
    // SubString counts from 1. The cut comes before the comparison: with limit 3 and "abc" shown,
    // "abcd" changes nothing and keeps the undo buffer.
    const AnsiString sNeu = (m_nMaxLength > 0 && sText.Length() > m_nMaxLength) ? sText.SubString(1, m_nMaxLength) : sText;
    if (sNeu == m_sText)
        return;
    m_sRueckgaengig = m_sText;
    m_bKannRueckgaengig = true;
    m_sText = sNeu;
}

void TDrawGridSEEdit::Undo()
{
    if (!m_bKannRueckgaengig)
        return;
    // The swap keeps the replaced text, so a second Undo brings it back.
    std::swap(m_sText, m_sRueckgaengig);
}

void TDrawGridSEEdit::ClearUndo()
{
    m_sRueckgaengig = AnsiString();
    m_bKannRueckgaengig = false;
}
