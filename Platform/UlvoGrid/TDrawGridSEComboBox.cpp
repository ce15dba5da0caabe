// TDrawGridSEComboBox: the grid's in-place combo editor.
#include "TDrawGridSEComboBox.h"

void TDrawGridSEComboBox::SetChoices(std::vector<TComboWert> lstChoices)
{
    m_lstChoices = std::move(lstChoices);
    // The texts go in list order, so an item index is also an index into m_lstChoices, which
    // ItemValue relies on.
    std::vector<AnsiString> lstTexts;
    lstTexts.reserve(m_lstChoices.size());
    for (const auto& choice : m_lstChoices)
        lstTexts.push_back(choice.sText);
    SetItems(std::move(lstTexts));
}

bool TDrawGridSEComboBox::ItemValue(int& nWert) const
{
    const int nIndex = ItemIndex();
    // A negative or too large index leaves before nWert is written.
    if (nIndex < 0 || nIndex >= static_cast<int>(m_lstChoices.size()))
        return false;
    nWert = m_lstChoices[static_cast<std::size_t>(nIndex)].nWert;
    return true;
}
