/*
 * Loads S1 records from a text stream into a buffer for a fixed address range, with a mask that
 * marks the bytes a record supplied. Read looks for the section's marker line and keeps its
 * position and line number; ReadRecords starts from these and passes each S1 line to ReadS1Record,
 * which decodes it through HexByte and HexWord. Bad records and exceptions inside ReadRecords end
 * as false with a text in m_sFehler, but a marker that is not found leaves Read as an exception.
 */
#include "TCdiHexData.h"

#include <cctype>

#include "Exception.h"
#include "MessageBox.h"
#include "SysUtils.h"
#include "TMemoryStream.h"
#include "TextExcerpt.h"

namespace NobexKavPreview {

namespace {

AnsiString Zitat(const AnsiString& sZeile)
{
    return AnsiString(TextExcerpt(sZeile.str(), TCdiHexData::ncZitat));
}

} // namespace

// Both ends belong to the range: 0x0000 to 0xFFFF gives 0x10000 bytes. An end one below the start
// gives size 0, and ReadRecords then succeeds without reading.
TCdiHexData::TCdiHexData(std::uint32_t dwAddrStart, std::uint32_t dwAddrEnd)
    : m_dwAddrStart(dwAddrStart), m_dwAddrEnd(dwAddrEnd), m_cbBufferSize(dwAddrEnd - dwAddrStart + 1)
{
}

TCdiHexData::~TCdiHexData() = default;

// Returns whether the line has text, so a blank line and the end of the stream both give false;
// only pbEnde tells them apart. A last line without a line feed is still delivered, and the end is
// reported by the next call.
bool TCdiHexData::ReadLine(TStream* pStream, AnsiString& sZeile, bool* pbEnde)
{
    std::string s;
    char c = 0;
    bool bEnde = true;
    while (pStream->Read(&c, 1) == 1)
    {
        if (c == '\n')
        {
            bEnde = false;
            break;
        }
        if (c != '\r')
            s.push_back(c);
    }
    if (!s.empty())
        bEnde = false;
    sZeile = AnsiString(s.c_str(), static_cast<int>(s.size()));
    if (pbEnde != nullptr)
        *pbEnde = bEnde;
    return !s.empty();
}

bool TCdiHexData::Read(TStream* pStream, const AnsiString& sMarke)
{
    pStream->Seek(0, soFromBeginning);
    m_sFehler = AnsiString();
    m_nSektionsZeile = 0;
    if (sMarke.IsEmpty())
        m_nSektionsPosition = 0;
    else
    {
        const AnsiString sSuche = "<" + sMarke + ">";
        AnsiString sZeile;
        for (;;)
        {
            // Called without pbEnde, so a blank line ends the search just as the end of the stream
            // does; the marker has to come before the first one.
            if (!ReadLine(pStream, sZeile))
                throw Exception("TCdiHexData::Read: <Marke> not found!");
            // Counted from the top of the stream, so that error texts name the line of the whole
            // text and not of the section.
            ++m_nSektionsZeile;
            if (sZeile == sSuche)
                break;
        }
        m_nSektionsPosition = pStream->Position();
    }
    return ReadRecords(pStream);
}

bool TCdiHexData::ReadRecords(TStream* pStream)
{
    int nZeile = m_nSektionsZeile;
    try
    {
        m_aDaten.clear();
        m_aMaske.clear();
        if (m_cbBufferSize == 0)
            return true;
        // Addresses without a record keep 0xFF; the mask tells such a gap from a record that
        // really holds 0xFF.
        m_aDaten.assign(m_cbBufferSize, 0xFF);
        m_aMaske.assign(m_cbBufferSize, 0);
        pStream->Seek(m_nSektionsPosition, soFromBeginning);
        const AnsiString sFenster = VclFormat::FormatC("Buffer[0x%04X-0x%04X]\n", m_dwAddrStart, m_dwAddrEnd);
        AnsiString sZeile;
        for (;;)
        {
            bool bEnde = false;
            const bool bZeile = ReadLine(pStream, sZeile, &bEnde);
            if (bEnde)
                break;
            ++nZeile;
            if (!bZeile)
                continue;
            // AnsiString counts from 1, and the test above guarantees at least one character.
            const char c0 = sZeile[1];
            if (c0 == ':')
                throw Exception("Intel-Hex not supported");
            // The next section's marker ends this one, even without an S9 line.
            if (c0 == '<')
                break;
            if (c0 != 'S')
                continue;
            const char c1 = sZeile.Length() > 1 ? sZeile[2] : '\0';
            if (c1 == '0' || c1 == 'X')
                continue;
            if (c1 == '9')
                break;
            if (c1 == '2')
                throw Exception("unknown Motorola-S29 not supported '" + Zitat(sZeile) + "'!");
            if (c1 != '1')
                throw Exception("unknown Motorola-S not supported '" + Zitat(sZeile) + "'!");

            std::uint32_t dwAdresse = 0;
            std::uint32_t nLaenge = 0;
            // The count byte is at most 255 and includes 3 bytes that are not data, so at most 252
            // are written here.
            std::uint8_t aDaten[256];
            AnsiString sGrund;
            // A malformed record returns directly and shows no message box, unlike the exceptions
            // handled below. Records stored before it stay in the buffer.
            if (!ReadS1Record(sZeile, dwAdresse, aDaten, nLaenge, sGrund))
            {
                m_sFehler = "Zeile " + AnsiString(nZeile) + ": " + sGrund + ": '" + Zitat(sZeile) + "'";
                return false;
            }
            if (dwAdresse < m_dwAddrStart)
                throw Exception("S1-Addr lower than Buffer-Start!\n" + sFenster + Zitat(sZeile));
            // Compares the addresses one past the last byte, in 64 bits so that an end of
            // 0xFFFFFFFF does not wrap. With an end of 0x1FF, 16 bytes at 0x1F0 reach 0x200 and
            // fit; 17 do not.
            if (static_cast<std::uint64_t>(dwAdresse) + nLaenge > static_cast<std::uint64_t>(m_dwAddrEnd) + 1)
                throw Exception("S1-Data bigger than Buffer-Size!\n" + sFenster + Zitat(sZeile));
            // A later record for the same address overwrites an earlier one.
            for (std::uint32_t i = 0; i < nLaenge; ++i)
            {
                m_aDaten[dwAdresse - m_dwAddrStart + i] = aDaten[i];
                m_aMaske[dwAdresse - m_dwAddrStart + i] = 1;
            }
        }
        return true;
    }
    catch (const Exception& e)
    {
        m_sFehler = "Zeile " + AnsiString(nZeile) + ": " + e.Message;
        if (!m_bOhneMeldung)
            MessageBox(nullptr, e.Message, AnsiString("ERROR: TCdiHexData"), MB_OK | MB_ICONSTOP);
        return false;
    }
    catch (...)
    {
        m_sFehler = "Zeile " + AnsiString(nZeile) + ": unbekannter Fehler";
        return false;
    }
}

bool TCdiHexData::ReadS1Record(const AnsiString& sZeile, std::uint32_t& dwAdresse, std::uint8_t* pDaten,
                               std::uint32_t& nLaenge, AnsiString& sGrund)
{
    // sGrund is set before each check because HexByte and HexWord throw and the handler only
    // returns false; the reason must already be in place by then.
    sGrund = "S1-Record ohne Daten";
    try
    {
        const int nZeichen = sZeile.Length();
        // Type 2, count 2, address 4, one data byte 2 and checksum 2 characters make 12, the
        // shortest record accepted.
        if (nZeichen < 12)
            return false;
        const char* p = sZeile.c_str();
        sGrund = "S1-Record mit ungültigen Zeichen"_ansi;
        const std::uint8_t bCount = HexByte(p + 2);
        sGrund = "S1-Record mit falscher Länge"_ansi;
        if (bCount < 3)
            return false;
        const int n = bCount - 3;
        // Must precede the data loop, which relies on the line being as long as its count says.
        // Count 05 means 2 data bytes and 14 characters.
        if (nZeichen != 2 * n + 10)
            return false;
        sGrund = "S1-Record mit ungültigen Zeichen"_ansi;
        const std::uint16_t wAdresse = HexWord(p + 4);
        unsigned nSumme = bCount + (wAdresse >> 8) + (wAdresse & 0xFF);
        for (int i = 0; i < n; ++i)
        {
            pDaten[i] = HexByte(p + 8 + 2 * i);
            nSumme += pDaten[i];
        }
        // The checksum complements the sum, so adding it must give a low byte of 0xFF:
        // S1050100AABB94 sums to 0x16B, and 0x94 more makes 0x1FF.
        nSumme += HexByte(p + 8 + 2 * n);
        sGrund = "S1-Record mit falscher Prüfsumme"_ansi;
        if ((nSumme & 0xFF) != 0xFF)
            return false;
        sGrund = AnsiString();
        // Address and length are set only on success, whereas pDaten may already be partly filled
        // when a record is refused.
        dwAdresse = wAdresse;
        nLaenge = static_cast<std::uint32_t>(n);
        return true;
    }
    catch (...)
    {
        return false;
    }
}

namespace {

// One hex field of nZeichen characters: leading blanks are skipped (" A" is 0x0A), and every
// character after them must be a hex digit, at least one. A formatted scan would stop at the first
// other character and take what it read ("0G" as 0x00) and would take a sign or a "0x" too.
unsigned HexFeld(const char* p, int nZeichen, const char* pszFehler)
{
    int i = 0;
    while (i < nZeichen && std::isspace(static_cast<unsigned char>(p[i])))
        ++i;
    if (i == nZeichen)
        throw Exception(pszFehler);
    unsigned v = 0;
    for (; i < nZeichen; ++i)
    {
        const auto c = static_cast<unsigned char>(p[i]);
        if (!std::isxdigit(c))
            throw Exception(pszFehler);
        // "1C" becomes 16 * 1 + 12 = 28.
        v = 16 * v + static_cast<unsigned>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return v;
}

} // namespace

std::uint8_t TCdiHexData::HexByte(const char* p)
{
    return static_cast<std::uint8_t>(HexFeld(p, 2, "Convert-Error: HexByte()"));
}

std::uint16_t TCdiHexData::HexWord(const char* p)
{
    return static_cast<std::uint16_t>(HexFeld(p, 4, "Convert-Error: HexWord()"));
}

// A null buffer is answered with null before the range is looked at, so the exceptions occur only
// with a buffer present.
std::uint8_t* TCdiHexData::GetPointer(std::uint8_t* pBuffer, std::uint32_t dwAddr) const
{
    if (pBuffer == nullptr)
        return nullptr;
    if (dwAddr < m_dwAddrStart)
        throw Exception("* GetPointer(): dwAddr < dwAddrStart *");
    if (dwAddr > m_dwAddrEnd)
        throw Exception("* GetPointer(): dwAddr > dwAddrEnd *");
    return pBuffer + (dwAddr - m_dwAddrStart);
}

// Without a buffer the result is 0xFF, the same as for an unfilled address; an address outside the
// range of an existing buffer throws.
std::uint8_t TCdiHexData::GetByte(std::uint32_t dwAddr)
{
    std::uint8_t* p = GetPointer(GetBuffer(), dwAddr);
    return p == nullptr ? 0xFF : *p;
}

} // namespace NobexKavPreview
