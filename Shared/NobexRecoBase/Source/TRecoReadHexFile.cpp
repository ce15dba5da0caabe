#include "TRecoReadHexFile.h"

#include "DetailMessageBox.h"
#include "E_ErrorStr.h"
#include "Paths.h"
#include "RecoTexte.h"
#include "SysUtils.h"
#include "TCdiHexData.h"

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
        // The read-out file is the user's (taken as given); the whole file goes into memory, and
        // its lines have no limit, so a larger one is refused before it is loaded.
        TMemoryStream Datei;
        try
        {
            Datei.LoadFromFile(sPath, nMaxDateiGroesse, VclFileIo::TNameOf::User);
        }
        catch (const VclFileIo::EFileTooLarge& e)
        {
            AnsiString s;
            if (e.nSize > 0)
                s.printf(Ansi("Die Datei ist zu groß für ein ausgelesenes Geräte-Image (%llu Bytes, höchstens %llu "
                              "Bytes).\n\n")
                             .c_str(),
                         static_cast<unsigned long long>(e.nSize), static_cast<unsigned long long>(e.nMaxBytes));
            else
                s.printf(Ansi("Die Datei ist zu groß für ein ausgelesenes Geräte-Image (höchstens %llu Bytes).\n\n")
                             .c_str(),
                         static_cast<unsigned long long>(e.nMaxBytes));
            DateiMelden(s + sPath, __LINE__);
            return false;
        }
        TCdiHexData Bild(dwStart, dwEnd, dwOffset, 0xFF, 0);
        // The image's box names the file and the block it reads, whatever fault it finds.
        Bild.Name = ShownPath(sPath);
        Bild.Info = sBlock;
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
