// TFDlgImage: the picture dialog of the panel display - the user adds, replaces or removes the
// device's pictures and selects the one a display level shows; shown through the user-dialog service.
//
// Calling order: construct with the picture-name text and the images map (both must outlive the
// dialog), ShowModal. The dialog works on a copy of the map; only OK (1) writes the copy back into
// the map and the selected name into the text (empty when the selected entry has no picture).
// Cancel (2) leaves both alone.
//
// The request (kind Custom, name "TFDlgImage") carries, Windows-1252:
//   "MaxBilder"   the highest number of pictures, in decimal
//   "Bilder"      the copy: one line per picture "name=hex digits" (CR LF between lines)
//   "Bild"        the selected picture's name in, the user's selection out
// The face answers 1 for OK; a copy with more pictures than allowed, a line without "=" or a picture
// whose hex text does not convert is refused with a message and changes nothing.
#pragma once

#include <map>
#include <memory>

#include "AnsiString.h"
#include "TMemoryStream.h"
#include "WinTypes.h"

namespace KavConfig {

class TFDlgImage
{
public:
    using MImages = std::map<AnsiString, std::unique_ptr<TMemoryStream>>;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr const char* pszDialogName = "TFDlgImage";

    // pBild and pImages must not be null (else Exception).
    TFDlgImage(void* pOwner, int nMaxBilder, AnsiString* pBild, MImages* pImages, HWND hMain);

    int ShowModal();

    // The text form of the map (the "Bilder" field) and back; false with the message for bad text.
    static AnsiString BilderText(const MImages& mapImages);
    static bool BilderAusText(const AnsiString& sText, MImages& mapImages, AnsiString& sFehler);

private:
    void* m_pOwner;
    int m_nMaxBilder;
    AnsiString* m_pBild;
    MImages* m_pImages;
    HWND m_hMain;
};

} // namespace KavConfig
