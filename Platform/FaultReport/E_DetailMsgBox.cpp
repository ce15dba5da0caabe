/*
 * Hands the box's message to Exception as Message and keeps the other six arguments unchanged in
 * fields for a later handler.
 */
#include "E_DetailMsgBox.h"

E_DetailMsgBox::E_DetailMsgBox(const AnsiString& sMessage, const AnsiString& sCaption, const AnsiString& sDetail,
                               const AnsiString& sSourceFile, const AnsiString& sLine, const AnsiString& sFunction,
                               UINT nStyle)
    : Exception(sMessage), Caption(sCaption), Detail(sDetail), SourceFile(sSourceFile), Line(sLine), Function(sFunction),
      Style(nStyle)
{
}
