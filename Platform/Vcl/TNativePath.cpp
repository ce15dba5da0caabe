#include "TNativePath.h"

TNativePath NativePath(const AnsiString& sPath)
{
    std::string s = AnsiToUtf8(sPath);
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return TNativePath(std::move(s));
}
