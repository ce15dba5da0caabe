/*
 * Turns S-record text into raw bytes and back. The readers let TCdiHexData collect the records
 * over an address window and write its bytes out even when it reports a failure, so filled output
 * does not mean success; the result has to be checked. The writer has TAsmS19 build the records.
 * Exceptions end as a false result.
 */
#include "ZeichensatzExport.h"

#include <vector>

#include "Exception.h"
#include "MessageBox.h"
#include "SysUtils.h"
#include "TAsmS19.h"
#include "TCdiHexData.h"
#include "TCursorHourGlass.h"
#include "TMemoryStream.h"

namespace NobexKavPreview {

namespace {
constexpr std::uint32_t ncBildStart = 0x0000;
// Inclusive, the address of the last byte: 0x0BFF - 0x0000 + 1 is 3072 bytes.
constexpr std::uint32_t ncBildEnde = 0x0BFF;
} // namespace

bool _LoadS19ToHexStream(TMemoryStream* pOut, TStream* pS19, AnsiString& sFehler)
{
    if (pOut == nullptr || pS19 == nullptr)
    {
        sFehler = "Kein Zeichensatz";
        return false;
    }
    TCursorHourGlass Sanduhr;
    try
    {
        TCdiHexData Hex(ncBildStart, ncBildEnde);
        pS19->SetPosition(0);
        // Bytes that no record wrote go out as 0xFF, as the character-set text defines them.
        const bool bOk = Hex.Read(pS19, AnsiString());
        sFehler = Hex.GetFehler();
        pOut->Clear();
        pOut->SetPosition(0);
        // The last step is a = 0x0BFE, which also takes the byte at 0x0BFF; that makes 1536 words.
        for (std::uint32_t a = ncBildStart; a < ncBildEnde; a += 2)
        {
            // The image has the high byte first: 02 00 at a and a + 1 goes out as 00 02.
            const std::uint8_t aWort[2] = {Hex.GetByte(a + 1), Hex.GetByte(a)};
            pOut->WriteBuffer(aWort, 2);
        }
        return bOk;
    }
    catch (const Exception& e)
    {
        MessageBox(nullptr, e.Message, AnsiString("Abbruch"), MB_OK);
        sFehler = e.Message;
        return false;
    }
    catch (...)
    {
        sFehler = "Zeichensatz nicht lesbar";
        return false;
    }
}

bool _LoadS19ToHexStream(TMemoryStream* pOut, TStream* pS19)
{
    AnsiString sFehler;
    // The reason is dropped here; an Exception still shows its box.
    return _LoadS19ToHexStream(pOut, pS19, sFehler);
}

bool _LoadS19ToStream(TStream* pOut, const AnsiString& sDatei, std::uint32_t dwStart, std::uint32_t dwEnde)
{
    // Both ends belong to the window, so dwStart equal to dwEnde is one byte and not an error.
    if (pOut == nullptr || dwEnde < dwStart || !FileExists(sDatei))
        return false;
    TCursorHourGlass Sanduhr;
    try
    {
        TMemoryStream Kopie;
        Kopie.LoadFromFile(sDatei, VclFileIo::MiB(16), VclFileIo::TNameOf::User);   // a user's hex file
        TCdiHexData Hex(dwStart, dwEnde);
        const bool bOk = Hex.Read(&Kopie, AnsiString());
        if (Hex.GetBuffer() != nullptr)
            pOut->WriteBuffer(Hex.GetBuffer(), static_cast<int>(Hex.GetBufferSize()));
        return bOk;
    }
    catch (const Exception& e)
    {
        MessageBox(nullptr, e.Message, AnsiString("Abbruch"), MB_OK);
        return false;
    }
    catch (...)
    {
        return false;
    }
}

bool _MakeStreamToS19(TStream* pImage, TMemoryStream* pOut, std::uint16_t wStart)
{
    if (pImage == nullptr || pOut == nullptr)
        return false;
    try
    {
        std::vector<std::uint8_t> aBild(static_cast<std::size_t>(pImage->Size()));
        pImage->SetPosition(0);
        if (!aBild.empty())
            pImage->ReadBuffer(aBild.data(), static_cast<int>(aBild.size()));
        pImage->SetPosition(0);
        TAsmS19 Asm;
        AnsiString sText;
        AnsiString sZeile;
        Asm.MakeS0(sText);
        if (!Asm.MakeS1Block(sText, wStart, static_cast<std::uint32_t>(aBild.size()), aBild.data()))
            return false;
        Asm.MakeS9(sZeile);
        sText += sZeile;
        // pOut is emptied only once the whole text stands, so a refused block leaves its old
        // content.
        pOut->Clear();
        pOut->WriteBuffer(sText.c_str(), sText.Length());
        return true;
    }
    catch (...)
    {
        return false;
    }
}

} // namespace NobexKavPreview
