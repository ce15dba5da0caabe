// TComboBox: a combo box: a list of texts, the position of the chosen one and the shown text.
//
// The base of the grid's in-place combo editor; code that only marks a choice (the global-parameter
// dialog) takes it as a TComboBox.
#pragma once

#include <cstdint>
#include <vector>

#include "AnsiString.h"
#include "TObject.h"

// Style of a combo box: csDropDownList picks from the list only, csDropDown also takes typed text.
enum TComboBoxStyle : std::uint8_t
{
    csDropDown,
    csSimple,
    csDropDownList,
    csOwnerDrawFixed,
    csOwnerDrawVariable,
};

class TComboBox : public TObject
{
public:
    AnsiString ClassName() const override { return AnsiString("TComboBox"); }

    const std::vector<AnsiString>& Items() const { return m_lstItems; }
    void SetItems(std::vector<AnsiString> lstItems);

    // 0-based position of the chosen text, -1 for none. Choosing a position shows its text;
    // a position outside -1 .. count - 1 raises ERangeError.
    int ItemIndex() const { return m_nItemIndex; }
    void SetItemIndex(int nIndex);

    // The shown text. An editable style (csDropDown, csSimple) takes any text; the chosen position
    // is then that of an equal item text, or -1.
    const AnsiString& Text() const { return m_sText; }
    void SetText(const AnsiString& sText);

    TComboBoxStyle Style() const { return m_eStyle; }
    void SetStyle(TComboBoxStyle eStyle) { m_eStyle = eStyle; }
    bool IsEditable() const { return m_eStyle == csDropDown || m_eStyle == csSimple; }

private:
    std::vector<AnsiString> m_lstItems;
    int m_nItemIndex = -1;
    AnsiString m_sText;
    TComboBoxStyle m_eStyle = csDropDownList;
};
