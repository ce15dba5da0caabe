// E_ErrorStr: the exception of the reconstruction's hex image - one message text, thrown and caught
// by value.
//
// It has no base class: the image shows the text in its error box before it throws, so the text is
// all it carries, and handlers that catch only the class library's exceptions let it pass. Both
// reconstruction libraries throw and catch this one class.
#pragma once

#include "AnsiString.h"

namespace NobexRecoBase {

class E_ErrorStr
{
public:
    explicit E_ErrorStr(const AnsiString& sText) : Text(sText) {}
    E_ErrorStr(const E_ErrorStr&) = default;
    E_ErrorStr& operator=(const E_ErrorStr&) = default;

    AnsiString Text;
};

} // namespace NobexRecoBase
