// TDrawGridSEComboBox: the grid's in-place combo editor; each choice carries the value the model stored.
#pragma once

#include <vector>

#include "TComboBox.h"
#include "TComboWert.h"

class TDrawGridSEComboBox : public TComboBox
{
public:
    AnsiString ClassName() const override { return AnsiString("TDrawGridSEComboBox"); }

    // The choices in display order; their texts become the combo's items (nothing chosen).
    const std::vector<TComboWert>& Choices() const { return m_lstChoices; }
    void SetChoices(std::vector<TComboWert> lstChoices);

    // Writes the chosen choice's value into nWert and answers true; false, with nWert untouched,
    // when nothing is chosen (callers set -1 first).
    bool ItemValue(int& nWert) const;

private:
    std::vector<TComboWert> m_lstChoices;
};
