// TQtClipboardStore: the platform clipboard's data on Qt's clipboard, so that other programs see it.
// A format travels under the MIME type "application/x-kav-clipboard-" followed by the hex digits of
// its upper-case name; setting one format keeps the others that are on the clipboard.
// GUI thread only.
#pragma once

#include "Clipboard.h"

#include <QString>

namespace WinQt {

class TQtClipboardStore : public IClipboardStore
{
public:
    void Set(const AnsiString& sFormat, const std::string& sBytes) override;
    bool Get(const AnsiString& sFormat, std::string& sBytes) override;
    void Clear() override;

    static QString MimeTyp(const AnsiString& sFormat);
};

} // namespace WinQt
