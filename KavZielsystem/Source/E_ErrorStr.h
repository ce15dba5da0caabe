// E_ErrorStr: the compiler's exception - one message text, thrown and caught by value.
//
// It has no base class on purpose: handlers that catch only the class library's exceptions let it
// pass, and the compiler's last handler (a catch-all) ends the run. The compiler shows the text in
// its error box before it throws, so the text is all it carries.
#pragma once

#include "AnsiString.h"

#include <type_traits>

namespace KavZielsystem {

class E_ErrorStr
{
public:
    explicit E_ErrorStr(const AnsiString& sText) : Text(sText) {}
    E_ErrorStr(const E_ErrorStr&) = default;
    E_ErrorStr& operator=(const E_ErrorStr&) = default;

    AnsiString Text;
};

} // namespace KavZielsystem
