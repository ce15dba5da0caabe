// TRecoReadHexFile: one named block of a read-out file as the flat image of its address window,
// appended to a memory stream.
//
// The read-out file holds the panel's memories as Markentext sections of Intel HEX or S1 text;
// ReadHexFile loads the file, reads the block into a TCdiHexData over the window (bytes the block
// does not cover are 0xFF) and appends the window's bytes. It keeps no state.
#pragma once

#include "AnsiString.h"
#include "TMemoryStream.h"

#include <cstdint>

class TStringList;

namespace NobexRecoBase {

class TRecoReadHexFile
{
public:
    TRecoReadHexFile();
    ~TRecoReadHexFile();

    // Appends dwEnd - dwStart + 1 bytes of block sBlock of file sPath to pDest; true when appended.
    // A missing or oversized file is reported here, a missing or faulty block by the image; every
    // failure answers false (nothing escapes). pListe is left as it is.
    bool ReadHexFile(TMemoryStream* pDest, TStringList*& pListe, const AnsiString& sPath, const AnsiString& sBlock,
                     std::uint32_t dwStart, std::uint32_t dwEnd, std::uint32_t dwOffset);

    // A read-out file is about 200 KB; a larger file than this is no read-out file.
    static constexpr std::uint64_t nMaxDateiGroesse = 16u * 1024 * 1024;
};

} // namespace NobexRecoBase
