#include "TRecoReadHexFile.h"

#include "DetailMessageBox.h"
#include "E_ErrorStr.h"
#include "Exception.h"
#include "Paths.h"
#include "RecoTexte.h"
#include "SysUtils.h"
#include "TCdiHexData.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace NobexRecoBase {

namespace {

void DateiMelden(const AnsiString& sText, int nZeile)
{
    _ShowDetailMessageBox(sText, "Error", "", "RecoReadHexFile", AnsiString(nZeile), "TRecoReadHexFile::ReadHexFile",
                          MB_ICONWARNING);
}

// Whether a line of the file is a block's mark ("<Name>"): a read-out file holds one per block.
bool HatAbschnitt(TMemoryStream& Datei)
{
    const auto* p = static_cast<const char*>(Datei.Memory());
    const std::string_view s(p != nullptr ? p : "", static_cast<std::size_t>(Datei.Size()));
    for (std::size_t nAb = 0; nAb < s.size();)
    {
        std::size_t nEnde = s.find('\n', nAb);
        if (nEnde == std::string_view::npos)
            nEnde = s.size();
        std::string_view z = s.substr(nAb, nEnde - nAb);
        if (!z.empty() && z.back() == '\r')
            z.remove_suffix(1);
        if (z.size() > 2 && z.front() == '<' && z.back() == '>')
            return true;
        nAb = nEnde + 1;
    }
    return false;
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
        // A file of no read-out at all is said first; the block's own report follows.
        if (sBlock.Length() > 0 && !HatAbschnitt(Datei))
            DateiMelden(Ansi("Die Datei ist kein ausgelesenes Geräte-Image: sie enthält keinen Block (eine Zeile "
                             "wie <") +
                            sBlock + Ansi(">). Wählen Sie eine Datei, die \"Geräte-Image auslesen...\" "
                                          "geschrieben hat.\n\n") +
                            sPath,
                        __LINE__);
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
    catch (const EFOpenError& e)
    {
        // A file that exists but cannot be read: said, not swallowed.
        DateiMelden(e.Message, __LINE__);
        return false;
    }
    catch (const std::exception&)
    {
        return false;
    }
}

} // namespace NobexRecoBase
