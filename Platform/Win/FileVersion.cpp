#include "FileVersion.h"

#include "VclFileIo.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

using FileVersion::nHeaderSize;

std::size_t Word(const unsigned char* p)
{
    return static_cast<std::size_t>(p[0]) | (static_cast<std::size_t>(p[1]) << 8);
}

// Walks the entries of a block of nSize bytes; fn(key, value, value length) answers true to stop.
// False when an entry does not fit into the block.
template <typename F>
bool Entries(const unsigned char* p, std::size_t nSize, F fn)
{
    std::size_t i = nHeaderSize;
    while (i < nSize)
    {
        if (i + 2 > nSize)
            return false;
        const std::size_t nKey = Word(p + i);
        if (nKey == 0 || i + 2 + nKey + 2 > nSize)
            return false;
        const std::string_view sKey(reinterpret_cast<const char*>(p + i + 2), nKey);
        const std::size_t nValue = Word(p + i + 2 + nKey);
        const std::size_t nAt = i + 2 + nKey + 2;
        if (nAt + nValue > nSize)
            return false;
        if (fn(sKey, p + nAt, nValue))
            return true;
        i = nAt + nValue;
    }
    return true;
}

bool IsBlock(const unsigned char* p, std::size_t nLeft)
{
    if (nLeft < nHeaderSize || std::memcmp(p, FileVersion::acMark.data(), FileVersion::acMark.size()) != 0)
        return false;
    // A block has at least one entry: the mark followed by some length is no block (the mark's own
    // constant may stand in a program beside one).
    const std::size_t nSize = Word(p + 8);
    return nSize > nHeaderSize && nSize <= nLeft && Entries(p, nSize, [](auto, auto, auto) { return false; });
}

bool SameKey(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

BOOL GetFileVersionInfo(const TPathArg& sFileName, DWORD /*dwHandle*/, DWORD dwLen, void* pData)
{
    if (sFileName.IsNull() || pData == nullptr || dwLen < nHeaderSize)
        return FALSE;
    std::string sFile;
    try
    {
        // An executable (a debug build too) of the program's own.
        sFile = VclFileIo::ReadWholeFile(sFileName.Native(), VclFileIo::MiB(512), VclFileIo::TNameOf::Program);
    }
    catch (const std::exception&)
    {
        return FALSE;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(sFile.data());
    const std::string_view sMark(FileVersion::acMark.data(), FileVersion::acMark.size());
    for (std::size_t i = sFile.find(sMark); i != std::string::npos; i = sFile.find(sMark, i + 1))
    {
        if (!IsBlock(p + i, sFile.size() - i))
            continue;
        const std::size_t nSize = std::min<std::size_t>(Word(p + i + 8), dwLen);
        auto* pZiel = static_cast<unsigned char*>(pData);
        std::memcpy(pZiel, p + i, nSize);
        // Cut to the buffer: its length says so, and the entries beyond are not found.
        pZiel[8] = static_cast<unsigned char>(nSize & 0xFF);
        pZiel[9] = static_cast<unsigned char>((nSize >> 8) & 0xFF);
        return TRUE;
    }
    return FALSE;
}

BOOL VerQueryValue(const void* pBlock, const char* pszSubBlock, void** ppBuffer, UINT* puLen)
{
    if (pBlock == nullptr || pszSubBlock == nullptr)
        return FALSE;
    const auto* p = static_cast<const unsigned char*>(pBlock);
    if (std::memcmp(p, FileVersion::acMark.data(), FileVersion::acMark.size()) != 0)
        return FALSE;
    const std::size_t nSize = Word(p + 8);
    if (nSize < nHeaderSize)
        return FALSE;
    const std::string_view sKey(pszSubBlock);
    const unsigned char* pFound = nullptr;
    std::size_t nFound = 0;
    // An entry cut by a short buffer ends the walk; those before it are found.
    Entries(p, nSize, [&](std::string_view s, const unsigned char* pValue, std::size_t nValue) {
        if (!SameKey(s, sKey))
            return false;
        pFound = pValue;
        nFound = nValue;
        return true;
    });
    if (pFound == nullptr)
        return FALSE;
    if (ppBuffer != nullptr)
        *ppBuffer = const_cast<unsigned char*>(pFound);
    if (puLen != nullptr)
        *puLen = static_cast<UINT>(nFound);
    return TRUE;
}
