/*
 * Collects one text line for each defaulted parameter and shows them together in a single box.
 * ErrorDefaultParam appends and ShowErrors reads; neither empties the list.
 */
#include "TRecoErrors.h"

#include "MessageBox.h"
#include "RecoTexte.h"
#include "TStringList.h"

namespace NobexRecoBase {

TRecoErrors::TRecoErrors() : m_lstLines(std::make_unique<TStringList>()) {}

TRecoErrors::~TRecoErrors() = default;

void TRecoErrors::ErrorDefaultParam(AnsiString sObjekt, AnsiString sParameter, AnsiString sDefault, AnsiString sPrefix)
{
    if (!m_lstLines)
        return;
    // Prefix "A", object "B", parameter "C" and default "0" give "A-B: C = 0"; an empty prefix
    // drops the hyphen too.
    AnsiString sZeile = sPrefix.IsEmpty() ? AnsiString() : sPrefix + "-";
    sZeile += sObjekt + ": " + sParameter + " = " + sDefault;
    m_lstLines->Add(sZeile);
}

void TRecoErrors::ShowErrors()
{
    if (!m_lstLines || m_lstLines->Count() == 0)
        return;
    AnsiString sText = GetRecoText(24201) + "\r\n \r\n";
    for (int i = 0; i < m_lstLines->Count(); ++i)
        sText += (*m_lstLines)[i] + "\r\n";
    MessageBox(nullptr, sText, GetRecoText(24251), MB_OK);
}

} // namespace NobexRecoBase
