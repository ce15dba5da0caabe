#include "TZeichensatzLeser.h"

#include <cstdio>
#include <cstring>

#include "Exception.h"
#include "MessageBox.h"
#include "SysUtils.h"
#include "TAsmS19.h"
#include "TCdiHexData.h"
#include "TCursorHourGlass.h"
#include "TMemoryStream.h"
#include "TStringList.h"
#include "TextExcerpt.h"

namespace NobexKavPreview {

TZeichensatzLeser::TZeichensatzLeser(MZeichenMap& mapZeichen, const TStringList* pTexte)
    : m_mapZeichen(mapZeichen), m_pTexte(pTexte)
{
}

AnsiString TZeichensatzLeser::Text(int nIndex) const
{
    if (m_pTexte != nullptr && nIndex < m_pTexte->Count())
        return m_pTexte->Get(nIndex);
    switch (nIndex)
    {
    case 2: return "Unbekannte Version";
    case 3: return "Unbekannter Versionstyp.";
    case 4: return AnsiString("Versions-\xDC" "berpr\xFC" "fung");
    default: return AnsiString();
    }
}

void TZeichensatzLeser::Melde(const AnsiString& sText, const AnsiString& sCaption, unsigned nFlags)
{
    if (m_psFehler != nullptr)
        *m_psFehler = sText;
    else
        MessageBox(nullptr, sText, sCaption, nFlags);
}

bool TZeichensatzLeser::CheckHeader(TStream* pS19, bool& bKonvertiert)
{
    if (pS19 == nullptr)
        return false;
    pS19->Seek(0, soFromBeginning);
    std::string sZeile;
    char c = 0;
    while (pS19->Read(&c, 1) == 1 && c != '\n')
        if (c != '\r')
            sZeile.push_back(c);
    if (sZeile.empty())
    {
        // A box of its own only where the caller asks for the text: the editor's road shows none.
        if (m_psFehler != nullptr)
            *m_psFehler = Text(2) + ": keine Versionszeile";
        return false;
    }

    // The line as the box quotes it: a file of another kind (a binary one, one without line ends)
    // gives a short, readable box, not the file.
    const AnsiString Zitat(TextExcerpt(sZeile, TCdiHexData::ncZitat));
    int nMajor = 0;
    int nMinor = 0;
    // The type word goes into a bounded field: a longer word is cut, never read past.
    char szTyp[256] = {};
    if (std::sscanf(sZeile.c_str(), "SX Version:%2d.%2d Typ:%255s", &nMajor, &nMinor, szTyp) < 3)
    {
        Melde(Text(2) + "\n" + Zitat, Text(4), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (nMajor != ncMajor || nMinor != ncMinor)
    {
        bKonvertiert = ConvertVersion(nMajor, nMinor, pS19);
        if (!bKonvertiert)
        {
            Melde(Text(2) + "\n" + Zitat, Text(4), MB_OK | MB_ICONWARNING);
            return false;
        }
    }
    if (std::strcmp(szTyp, ncTyp) != 0)
    {
        Melde(Text(3), Text(4), MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

bool TZeichensatzLeser::ConvertVersion(int nMajor, int nMinor, TStream*)
{
    return nMajor == ncMajor && nMinor == ncMinor;
}

bool TZeichensatzLeser::LoadS19Stream(TStream* pS19)
{
    TCursorHourGlass Sanduhr;
    bool bKonvertiert = false;
    if (!CheckHeader(pS19, bKonvertiert))
        return false;
    TCdiHexData Leser(ncStart, ncEnde);
    Leser.SetOhneMeldung(m_psFehler != nullptr);
    try
    {
        if (!Leser.Read(pS19, AnsiString()))
        {
            // The reader has shown what it shows (record errors nothing); a caller that asks for
            // the text gets it instead.
            if (m_psFehler != nullptr)
                *m_psFehler = Leser.GetFehler();
            return false;
        }
    }
    catch (const Exception& e)
    {
        Melde(e.Message, AnsiString("Error"), MB_OK);
        return false;
    }
    catch (...)
    {
        Melde(AnsiString("Reading charset"), AnsiString("Error"), MB_OK);
        return false;
    }
    // Bytes that no record wrote read 0xFF: a text without S1 records gives 256 glyphs of 0xFFFF.
    MZeichenMap mapNeu;
    int nCode = 0;
    for (unsigned dwAdresse = ncStart; dwAdresse + 11 <= ncEnde; dwAdresse += 12, ++nCode)
    {
        std::vector<unsigned long> vecWorte;
        for (unsigned k = 0; k < 6; ++k)
            vecWorte.push_back((static_cast<unsigned long>(Leser.GetByte(dwAdresse + 2 * k)) << 8) |
                               Leser.GetByte(dwAdresse + 2 * k + 1));
        mapNeu[nCode] = std::move(vecWorte);
    }
    m_mapZeichen.swap(mapNeu);
    return true;
}

void TZeichensatzLeser::SaveS19Stream(TMemoryStream* pOut, const std::vector<unsigned long>& vecWorte)
{
    TCursorHourGlass Sanduhr;
    std::vector<std::uint8_t> aBild(ncEnde - ncStart + 1, 0);
    for (std::size_t i = 0; i < vecWorte.size() && 2 * i + 1 < aBild.size(); ++i)
    {
        aBild[2 * i] = static_cast<std::uint8_t>((vecWorte[i] >> 8) & 0xFF);
        aBild[2 * i + 1] = static_cast<std::uint8_t>(vecWorte[i] & 0xFF);
    }
    TAsmS19 Asm;
    AnsiString sText = VclFormat::FormatC(ncFormat, ncMajor, ncMinor, ncTyp) + "\r\n";
    AnsiString sZeile;
    Asm.MakeS0(sZeile);
    sText += sZeile;
    Asm.MakeS1Block(sText, static_cast<std::uint16_t>(ncStart), static_cast<std::uint32_t>(aBild.size()),
                    aBild.data());
    Asm.MakeS9(sZeile);
    sText += sZeile;
    sText += "\r\n";
    pOut->Clear();
    pOut->WriteBuffer(sText.c_str(), sText.Length());
    pOut->SetPosition(0);
}

bool _LoadS19StreamToMap(TMemoryStream* pS19, MZeichenMap& mapZeichen, TStringList* pTexte, AnsiString* psFehler)
{
    MZeichenMap mapNeu;
    TZeichensatzLeser Leser(mapNeu, pTexte);
    Leser.SetFehlerText(psFehler);
    if (!Leser.LoadS19Stream(pS19))
        return false;
    mapZeichen = std::move(mapNeu);
    return true;
}

} // namespace NobexKavPreview
