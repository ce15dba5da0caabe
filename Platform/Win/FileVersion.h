// FileVersion: the version block of a program file - the build stamps it into the program, these
// functions find it in the file's bytes and answer queries of its values.
//
// The block (the same bytes wherever it lies in the file; little-endian):
//   offset  size  field
//   0       8     the mark "KAVVERS" and the layout's number 0x01
//   8       2     the block's length in bytes, this header included
//   10      ...   the entries, one after the other up to the block's end:
//                   2  the key's length k (1 or more)
//                   k  the key: a query path such as "\VarFileInfo\Translation" or
//                      "\StringFileInfo\040704E4\FileVersion" (Windows-1252)
//                   2  the value's length v
//                   v  the value: for "\VarFileInfo\Translation" pairs of 16-bit words (language,
//                      code page); for a text its bytes and a closing 0
// A mark whose length or entries do not fit, or that has no entry, is no block; the search goes on
// behind it.
//
// Calling order as on Windows: GetFileVersionInfo copies the block into the caller's buffer, then
// VerQueryValue reads values out of that buffer. A block longer than the buffer is cut to it: the
// entries that no longer fit are not found.
#pragma once

#include "TNativePath.h"
#include "WinTypes.h"

#include <array>
#include <cstddef>
#include <string_view>

// Copies the version block of the file (a system path, or a path of this machine: TPathArg) into
// pData (dwLen bytes); FALSE when the file cannot be read, holds no block, or dwLen cannot hold the
// block's header. dwHandle is unused.
BOOL GetFileVersionInfo(const TPathArg& sFileName, DWORD dwHandle, DWORD dwLen, void* pData);

// The value of sSubBlock (a key, compared without regard to case) in a block that GetFileVersionInfo
// filled: *ppBuffer points at it inside the block, *puLen is its length in bytes (a text's closing 0
// included). FALSE, and both outputs untouched, when the key is missing or the block is malformed.
BOOL VerQueryValue(const void* pBlock, const char* pszSubBlock, void** ppBuffer, UINT* puLen);

namespace FileVersion {

inline constexpr std::array<char, 8> acMark = {'K', 'A', 'V', 'V', 'E', 'R', 'S', '\x01'};
inline constexpr std::size_t nHeaderSize = 10;

// One entry of a block to stamp: the key and the value's bytes as they are stored.
struct TEntry
{
    std::string_view sKey;
    std::string_view sValue;
};

// A text entry: the text and its closing 0.
template <std::size_t N>
constexpr TEntry Text(std::string_view sKey, const char (&sText)[N])
{
    return {sKey, std::string_view(sText, N)};
}

template <std::size_t N>
constexpr std::size_t BlockSize(const TEntry (&aEntries)[N])
{
    std::size_t n = nHeaderSize;
    for (const TEntry& e : aEntries)
        n += 4 + e.sKey.size() + e.sValue.size();
    return n;
}

// The block of the entries, for a constant the build places into the program file:
//   constexpr FileVersion::TEntry aEntries[] = {...};
//   constinit const auto aBlock = FileVersion::Block<FileVersion::BlockSize(aEntries)>(aEntries);
template <std::size_t nSize, std::size_t N>
constexpr std::array<char, nSize> Block(const TEntry (&aEntries)[N])
{
    static_assert(nSize <= 0xFFFF, "a version block's length has 16 bits");
    std::array<char, nSize> a{};
    std::size_t i = 0;
    for (char c : acMark)
        a[i++] = c;
    const auto Word = [&](std::size_t n) {
        a[i++] = static_cast<char>(n & 0xFF);
        a[i++] = static_cast<char>((n >> 8) & 0xFF);
    };
    const auto Bytes = [&](std::string_view s) {
        Word(s.size());
        for (char c : s)
            a[i++] = c;
    };
    Word(nSize);
    for (const TEntry& e : aEntries)
    {
        Bytes(e.sKey);
        Bytes(e.sValue);
    }
    return a;
}

} // namespace FileVersion
