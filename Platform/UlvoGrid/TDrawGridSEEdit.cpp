// TDrawGridSEEdit: the grid's in-place text editor.
#include "TDrawGridSEEdit.h"

void TDrawGridSEEdit::SetText(const AnsiString& sText)
{
    m_sText = (m_nMaxLength > 0 && sText.Length() > m_nMaxLength) ? sText.SubString(1, m_nMaxLength) : sText;
}
