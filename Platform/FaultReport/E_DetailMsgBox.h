// E_DetailMsgBox: the exception thrown after a detailed error box; its Message is the box's message.
#pragma once

#include "Exception.h"
#include "WinTypes.h"

class E_DetailMsgBox : public Exception
{
public:
    explicit E_DetailMsgBox(const AnsiString& sMessage) : Exception(sMessage) {}
    // With the rest of what the box showed, for a handler that wants to show or log it again.
    E_DetailMsgBox(const AnsiString& sMessage, const AnsiString& sCaption, const AnsiString& sDetail,
                   const AnsiString& sSourceFile, const AnsiString& sLine, const AnsiString& sFunction, UINT nStyle);

    AnsiString Caption;
    AnsiString Detail;
    AnsiString SourceFile;
    AnsiString Line;
    AnsiString Function;
    UINT Style = 0;
};
