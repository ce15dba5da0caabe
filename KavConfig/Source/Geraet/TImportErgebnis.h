// TImportErgebnis: how an import of device data ended - imported, failed, or cancelled by the user
// with nothing changed.
#pragma once

namespace KavConfig {

class TImportErgebnis
{
public:
    enum Enum
    {
        ieImportiert = 0,
        ieFehler = 1,
        ieAbgebrochen = 2
    };
};

} // namespace KavConfig
