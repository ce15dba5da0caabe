// ZeichensatzExport: the library's exports that read and write the character-set text for the
// compile road: the glyph image with each column word low byte first, and bytes as S-record text.
#pragma once

#include <cstdint>

#include "AnsiString.h"

class TStream;
class TMemoryStream;

namespace NobexKavPreview {

// Reads the glyph image (0x0000..0x0BFF) of a character-set text and writes it to pOut, 3072 bytes,
// every column word low byte first (0xFF for bytes no record wrote). False when a stream is
// missing or a record is refused; sFehler then says why, naming the line. The 3072 bytes are
// written in every case but a missing stream.
bool _LoadS19ToHexStream(TMemoryStream* pOut, TStream* pS19, AnsiString& sFehler);
bool _LoadS19ToHexStream(TMemoryStream* pOut, TStream* pS19);

// Reads the S-record file sDatei over the window dwStart..dwEnde and writes the whole window
// (dwEnde - dwStart + 1 bytes, 0xFF where no record wrote) to pOut at its position; the result is
// the reader's. False without touching pOut when the file does not exist or cannot be read.
bool _LoadS19ToStream(TStream* pOut, const AnsiString& sDatei, std::uint32_t dwStart, std::uint32_t dwEnde);

// The whole of pImage as S0, S1 records of 32 bytes from wStart on, and S9; no header line. pOut is
// emptied first. False, pOut untouched, when a stream is missing, the bytes would pass address 0xFFFF
// or anything fails.
bool _MakeStreamToS19(TStream* pImage, TMemoryStream* pOut, std::uint16_t wStart);

} // namespace NobexKavPreview
