#include "TRecoReadHexFile.h"

#include "DetailMessageBox.h"
#include "E_ErrorStr.h"
#include "Paths.h"
#include "RecoTexte.h"
#include "SysUtils.h"
#include "TCdiHexData.h"

#include <filesystem>

namespace NobexRecoBase {

namespace {

void DateiMelden(const AnsiString& sText, int nZeile)
{
    _ShowDetailMessageBox(sText, "Error", "", "RecoReadHexFile", AnsiString(nZeile), "TRecoReadHexFile::ReadHexFile",
                          MB_ICONWARNING);
}

} // namespace

TRecoReadHexFile::TRecoReadHexFile() = default;
TRecoReadHexFile::~TRecoReadHexFile() = default;

bool TRecoReadHexFile::ReadHexFile(TMemoryStream* pDest, TStringList*& /*pListe*/, const AnsiString& sPath,
                                   const AnsiString& sBlock, std::uint32_t dwStart, std::uint32_t dwEnd,
                                   std::uint32_t dwOffset)
{
    if (!pDest)
        return false;
    try
    {
        if (!FileExists(sPath))
        {
            DateiMelden(GetRecoText(24258) + "\n\n" + sPath, __LINE__);
            return false;
        }
        // Refused before it is loaded: the whole file goes into memory, and its lines have no limit.
        std::error_code ec;
        const std::uintmax_t nGroesse = std::filesystem::file_size(NativePath(sPath), ec);
        if (!ec && nGroesse > nMaxDateiGroesse)
        {
            AnsiString s;
            s.printf(Ansi("Die Datei ist zu groß für ein ausgelesenes Geräte-Image (%llu Bytes, höchstens %llu "
                          "Bytes).\n\n")
                         .c_str(),
                     static_cast<unsigned long long>(nGroesse), static_cast<unsigned long long>(nMaxDateiGroesse));
            DateiMelden(s + sPath, __LINE__);
            return false;
        }
        TMemoryStream Datei;
        Datei.LoadFromFile(sPath);
        TCdiHexData Bild(dwStart, dwEnd, dwOffset, 0xFF, 0);
        if (!Bild.Read(&Datei, sBlock))
            return false;
        pDest->WriteBuffer(Bild.Data(), static_cast<int>(Bild.Size()));
        return true;
    }
    catch (const E_ErrorStr&)
    {
        return false;   // the image has shown its box
    }
    catch (const std::exception&)
    {
        return false;   // a file that cannot be loaded, or a failed write: the answer says it
    }
}

} // namespace NobexRecoBase
