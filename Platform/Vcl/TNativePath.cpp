/*
 * Converts paths between Windows-1252 text and UTF-8; only the native direction changes the folder
 * separators.
 */
#include "TNativePath.h"

TNativePath NativePath(const TSystemPathArg& sPath)
{
    std::string s = AnsiToUtf8(sPath);
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return TNativePath(std::move(s));
}

AnsiString ShownPath(const TNativePath& sPath)
{
    return Utf8ToAnsi(sPath.str());
}
