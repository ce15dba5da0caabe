// TextZentrieren: blanks in front of the shorter text.
#include "TextZentrieren.h"

namespace KavCompiler {

void TextZentrieren(AnsiString& sText1, AnsiString& sText2)
{
    const int n1 = sText1.Length();
    const int n2 = sText2.Length();
    if (n1 == n2)
        return;
    AnsiString& sKuerzer = n1 < n2 ? sText1 : sText2;
    const int nDifferenz = n1 < n2 ? n2 - n1 : n1 - n2;
    sKuerzer = AnsiString::StringOfChar(' ', (nDifferenz + 1) / 2) + sKuerzer;
}

} // namespace KavCompiler
