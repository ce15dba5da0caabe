/*
 * Collects address classes and blocks, places the blocks in one 32-bit address space and writes
 * the result as Intel HEX or S-record text. Linken and both writers go through Platzieren, which
 * checks the blocks, sorts them by address and joins adjacent ones into runs; the writers cut
 * these runs into records. Nothing of the placement is stored, so bytes appended after Linken are
 * checked and written by the next writer call. Each writer builds its whole text first and hands
 * it to the stream last, so a refused image leaves the stream untouched.
 */
#include "TAssembler.h"

#include "EAssemblerLinker.h"
#include "TMemoryStream.h"

#include <algorithm>

namespace
{

constexpr uint32_t nMaxRecordBytes = 16;

AnsiString Hex(uint64_t dwWert)
{
    AnsiString s;
    s.printf("0x%llX", static_cast<unsigned long long>(dwWert));
    return s;
}

// "Block 'X' (Klasse 'Y', 0x100 bis 0x10F)": a placed block with the addresses it covers.
AnsiString BlockText(const TAsmBlock& Block)
{
    // The block must not be empty: its last address is start + length - 1, so 16 bytes from 0x100
    // end at 0x10F.
    const uint64_t dwStart = Block.Klasse()->Start();
    return "Block '"_ansi + Block.Name() + "' (Klasse '" + Block.Klasse()->Name() + "', " + Hex(dwStart) + " bis " +
           Hex(dwStart + Block.Laenge() - 1) + ")";
}

void HexByte(std::string& s, uint8_t b)
{
    static const char aZiffern[] = "0123456789ABCDEF";
    s += aZiffern[b >> 4];
    s += aZiffern[b & 0x0F];
}

// One Intel HEX record: length, address, type, data, and the checksum that makes the byte sum 0.
void IntelRecord(std::string& s, uint16_t wAdresse, uint8_t bTyp, const uint8_t* pDaten, uint32_t nAnzahl)
{
    // The cast keeps the low 8 bits, so adding the whole address counts just its low byte; the
    // shifted term adds the high byte. With its data, ":020000040001F9" sums to 2 + 4 + 1 = 7, and
    // 0x100 - 7 gives the checksum F9.
    uint8_t bSumme = static_cast<uint8_t>(nAnzahl + (wAdresse >> 8) + wAdresse + bTyp);
    s += ':';
    HexByte(s, static_cast<uint8_t>(nAnzahl));
    HexByte(s, static_cast<uint8_t>(wAdresse >> 8));
    HexByte(s, static_cast<uint8_t>(wAdresse));
    HexByte(s, bTyp);
    for (uint32_t i = 0; i < nAnzahl; ++i)
    {
        HexByte(s, pDaten[i]);
        bSumme = static_cast<uint8_t>(bSumme + pDaten[i]);
    }
    HexByte(s, static_cast<uint8_t>(0x100 - bSumme));
    s += "\r\n";
}

// One S-record with a 16-bit address: the count covers address, data and checksum; the checksum
// is the one's complement of the byte sum.
void SRecord(std::string& s, char cTyp, uint16_t wAdresse, const uint8_t* pDaten, uint32_t nAnzahl)
{
    // The count has to fit in a byte, so at most 252 data bytes may be passed: 252 + 3 = 255.
    const uint8_t bAnzahl = static_cast<uint8_t>(nAnzahl + 3);
    uint8_t bSumme = static_cast<uint8_t>(bAnzahl + (wAdresse >> 8) + wAdresse);
    s += 'S';
    s += cTyp;
    HexByte(s, bAnzahl);
    HexByte(s, static_cast<uint8_t>(wAdresse >> 8));
    HexByte(s, static_cast<uint8_t>(wAdresse));
    for (uint32_t i = 0; i < nAnzahl; ++i)
    {
        HexByte(s, pDaten[i]);
        bSumme = static_cast<uint8_t>(bSumme + pDaten[i]);
    }
    HexByte(s, static_cast<uint8_t>(~bSumme));
    s += "\r\n";
}

} // namespace

TAssembler::TAssembler(const AnsiString& sName) : m_sName(sName)
{
}

TAssembler::~TAssembler() = default;

TAsmKlasse* TAssembler::NewKlasse(const AnsiString& sName, int nNummer, uint32_t dwStart, uint32_t dwEnde,
                                  TAsmKlasse::TEnumAsmKlasse eArt)
{
    // Must come before the size is computed, which would wrap with an end below the start.
    if (dwEnde < dwStart)
        EAssemblerLinker::Werfen("Ungültige Klasse"_ansi,
                                 "Assembler '"_ansi + m_sName + "': Klasse '" + sName + "' (Nummer " +
                                     AnsiString(nNummer) + ") endet bei " + Hex(dwEnde) + " vor ihrem Anfang " +
                                     Hex(dwStart) + ".",
                                 "TAssembler::NewKlasse()");
    if (eArt != TAsmKlasse::akCode && eArt != TAsmKlasse::akDaten)
        EAssemblerLinker::Werfen("Ungültige Klasse"_ansi,
                                 "Assembler '"_ansi + m_sName + "': Klasse '" + sName + "' hat die unbekannte Art " +
                                     AnsiString(static_cast<int>(eArt)) + ".",
                                 "TAssembler::NewKlasse()");
    const uint32_t dwGroesse = dwEnde - dwStart + 1; // 0 only for the whole 32-bit range
    // From 0 to 0xFFFFFFFF the size is 2^32, which wraps to 0 in 32 bits and could not be stored.
    if (dwGroesse == 0)
        EAssemblerLinker::Werfen("Ungültige Klasse"_ansi,
                                 "Assembler '"_ansi + m_sName + "': Klasse '" + sName +
                                     "' umfasst den ganzen Adressraum.",
                                 "TAssembler::NewKlasse()");
    // The unique_ptr keeps the class at a fixed address, so pointers handed out earlier stay valid
    // while the vector grows.
    m_aKlassen.push_back(
        std::unique_ptr<TAsmKlasse>(new TAsmKlasse(this, sName, nNummer, dwStart, dwGroesse, eArt)));
    return m_aKlassen.back().get();
}

TAsmBlock* TAssembler::NewBlock(const AnsiString& sName, TAsmKlasse* pKlasse, bool bHighByteFirst)
{
    // Platzieren reads the start and size through the block's class, so a block must have one, and
    // it must belong to this image.
    if (pKlasse == nullptr || pKlasse->Assembler() != this)
        EAssemblerLinker::Werfen("Ungültiger Block"_ansi,
                                 "Assembler '"_ansi + m_sName + "': Block '" + sName + "' gehört zu "_ansi +
                                     (pKlasse == nullptr ? AnsiString("keiner Klasse")
                                                         : "der Klasse '"_ansi + pKlasse->Name() +
                                                               "' eines anderen Assemblers") +
                                     ".",
                                 "TAssembler::NewBlock()");
    m_aBloecke.push_back(std::unique_ptr<TAsmBlock>(new TAsmBlock(sName, pKlasse, bHighByteFirst)));
    return m_aBloecke.back().get();
}

// Returns the non-empty blocks as runs in ascending address order, with no two runs touching;
// sFunktion names the calling method in the exception. An image without bytes gives an empty list.
std::vector<TAssembler::TLauf> TAssembler::Platzieren(const char* sFunktion) const
{
    std::vector<const TAsmBlock*> aBelegt;
    for (const auto& pBlock : m_aBloecke)
    {
        const TAsmKlasse& Klasse = *pBlock->Klasse();
        // Every block is measured before any overlap is looked for, so a block that is both too
        // long and overlapping is reported as too long.
        if (pBlock->Laenge() > Klasse.Groesse())
            EAssemblerLinker::Werfen("Block länger als seine Klasse"_ansi,
                                     "Assembler '"_ansi + m_sName + "': Block '" + pBlock->Name() + "' ist " +
                                         AnsiString(static_cast<unsigned>(pBlock->Laenge())) +
                                         " Bytes lang, seine Klasse '" + Klasse.Name() + "' (Nummer " +
                                         AnsiString(Klasse.Nummer()) + ", " + Hex(Klasse.Start()) + " bis " +
                                         Hex(Klasse.Ende()) + ") ist " +
                                         AnsiString(static_cast<unsigned>(Klasse.Groesse())) + " Bytes groß."_ansi,
                                     sFunktion);
        // Empty blocks are dropped: they may share an address with a written one, and the steps
        // below rely on a length of at least 1.
        if (pBlock->Laenge() > 0)
            aBelegt.push_back(pBlock.get());
    }
    // A stable sort keeps blocks with the same start in creation order, so the error text names
    // the older one first.
    std::stable_sort(aBelegt.begin(), aBelegt.end(), [](const TAsmBlock* a, const TAsmBlock* b) {
        return a->Klasse()->Start() < b->Klasse()->Start();
    });

    std::vector<TLauf> aLaeufe;
    const TAsmBlock* pVorher = nullptr; // the block that reaches furthest so far
    uint64_t dwBelegtBis = 0;           // first address behind every block so far
    for (const TAsmBlock* pBlock : aBelegt)
    {
        const uint64_t dwStart = pBlock->Klasse()->Start();
        // With the blocks sorted by start, comparing with the previous one is enough: an earlier
        // overlap would already have raised, so none before it reaches further.
        if (pVorher != nullptr && dwStart < dwBelegtBis)
            EAssemblerLinker::Werfen("Blöcke überlappen"_ansi,
                                     "Assembler '"_ansi + m_sName + "': " + BlockText(*pVorher) + " und " +
                                         BlockText(*pBlock) + " belegen beide die Adresse " + Hex(dwStart) + ".",
                                     sFunktion);
        // Joins a block that begins right behind the last run: 40 bytes from 0x20 end at 0x47, so
        // a block at 0x48 continues that run.
        if (!aLaeufe.empty() && dwStart == dwBelegtBis)
            aLaeufe.back().aDaten.insert(aLaeufe.back().aDaten.end(), pBlock->Daten().begin(), pBlock->Daten().end());
        else
            aLaeufe.push_back(TLauf{static_cast<uint32_t>(dwStart), pBlock->Daten()});
        pVorher = pBlock;
        dwBelegtBis = dwStart + pBlock->Laenge();
    }
    return aLaeufe;
}

void TAssembler::Linken()
{
    Platzieren("TAssembler::Linken()");
}

void TAssembler::Schreiben(TStream* pStream, const std::string& sText, const char* sFunktion)
{
    if (pStream == nullptr)
        EAssemblerLinker::Werfen("Kein Ausgabestrom"_ansi, "Der Ausgabe fehlt ihr Strom.", sFunktion);
    pStream->WriteBuffer(sText.data(), static_cast<int>(sText.size()));
}

void TAssembler::MakeIntelHex(TStream* pStream)
{
    const char* sFunktion = "TAssembler::MakeIntelHex()";
    const std::vector<TLauf> aLaeufe = Platzieren(sFunktion);
    std::string sText;
    // 0 is the upper word a reader assumes at the start, so an image below 0x10000 needs no type
    // 04 record.
    uint16_t wOberesWort = 0;
    for (const TLauf& Lauf : aLaeufe)
    {
        uint64_t dwAdresse = Lauf.dwStart;
        size_t nPos = 0;
        while (nPos < Lauf.aDaten.size())
        {
            const auto wOben = static_cast<uint16_t>(dwAdresse >> 16);
            // Compared before each record, also across runs: a run at 0x10100 after one that ended
            // above 0x10000 gets no second type 04 record.
            if (wOben != wOberesWort)
            {
                const uint8_t aWort[2] = {static_cast<uint8_t>(wOben >> 8), static_cast<uint8_t>(wOben)};
                IntelRecord(sText, 0, 0x04, aWort, 2);
                wOberesWort = wOben;
            }
            // A record's 16-bit address must not wrap within it: at 0xFFF8 only 8 bytes are left,
            // so 20 bytes there are split into 8 and 12.
            const uint64_t nBisGrenze = 0x10000 - (dwAdresse & 0xFFFF);
            const auto nAnzahl = static_cast<uint32_t>(
                std::min<uint64_t>({nMaxRecordBytes, Lauf.aDaten.size() - nPos, nBisGrenze}));
            IntelRecord(sText, static_cast<uint16_t>(dwAdresse), 0x00, Lauf.aDaten.data() + nPos, nAnzahl);
            nPos += nAnzahl;
            dwAdresse += nAnzahl;
        }
    }
    sText += ":00000001FF\r\n";
    Schreiben(pStream, sText, sFunktion);
}

void TAssembler::MakeS19(TStream* pStream)
{
    const char* sFunktion = "TAssembler::MakeS19()";
    const std::vector<TLauf> aLaeufe = Platzieren(sFunktion);
    if (m_sName.Length() > 252)
        EAssemblerLinker::Werfen("Name zu lang"_ansi,
                                 "Assembler '"_ansi + m_sName + "': der Name passt mit " +
                                     AnsiString(m_sName.Length()) + " Bytes nicht in den S0-Satz (höchstens 252)."_ansi,
                                 sFunktion);
    for (const TLauf& Lauf : aLaeufe)
    {
        // A run is never empty, so the subtraction cannot wrap. Its last byte belongs to a block,
        // so the loop below finds one to name; it searches in creation order, not by address.
        const uint64_t dwLetzte = uint64_t(Lauf.dwStart) + Lauf.aDaten.size() - 1;
        if (dwLetzte > 0xFFFF)
        {
            // Name the first block that reaches above 0xFFFF.
            for (const auto& pBlock : m_aBloecke)
                if (pBlock->Laenge() > 0 && uint64_t(pBlock->Klasse()->Start()) + pBlock->Laenge() - 1 > 0xFFFF)
                    EAssemblerLinker::Werfen("Adresse zu groß für S1-Sätze"_ansi,
                                             "Assembler '"_ansi + m_sName + "': " + BlockText(*pBlock) +
                                                 " liegt über der Adresse 0xFFFF."_ansi,
                                             sFunktion);
        }
    }
    std::string sText;
    SRecord(sText, '0', 0, reinterpret_cast<const uint8_t*>(m_sName.data()), static_cast<uint32_t>(m_sName.Length()));
    for (const TLauf& Lauf : aLaeufe)
        for (size_t nPos = 0; nPos < Lauf.aDaten.size(); nPos += nMaxRecordBytes)
        {
            const auto nAnzahl = static_cast<uint32_t>(std::min<size_t>(nMaxRecordBytes, Lauf.aDaten.size() - nPos));
            SRecord(sText, '1', static_cast<uint16_t>(Lauf.dwStart + nPos), Lauf.aDaten.data() + nPos, nAnzahl);
        }
    SRecord(sText, '9', 0, nullptr, 0);
    Schreiben(pStream, sText, sFunktion);
}
