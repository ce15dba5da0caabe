// TComboBox: a combo box: a list of texts, the position of the chosen one and the shown text.
#include "TComboBox.h"

#include "Exception.h"
#include "SysUtils.h"

void TComboBox::SetItems(std::vector<AnsiString> lstItems)
{
    m_lstItems = std::move(lstItems);
    m_nItemIndex = -1;
    m_sText = AnsiString();
}

void TComboBox::SetItemIndex(int nIndex)
{
    if (nIndex < -1 || nIndex >= static_cast<int>(m_lstItems.size()))
        throw ERangeError(Format("Combo box: item index %d out of range (%d items)", nIndex,
                                 static_cast<int>(m_lstItems.size())));
    m_nItemIndex = nIndex;
    m_sText = nIndex < 0 ? AnsiString() : m_lstItems[static_cast<std::size_t>(nIndex)];
}

void TComboBox::SetText(const AnsiString& sText)
{
    m_sText = sText;
    m_nItemIndex = -1;
    for (std::size_t i = 0; i < m_lstItems.size(); ++i)
        if (m_lstItems[i] == sText)
        {
            m_nItemIndex = static_cast<int>(i);
            break;
        }
}
