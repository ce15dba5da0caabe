/*
 * Collects the descriptive texts of one program file into an array that GetItem reads by index.
 * Both constructors do all the work up front: they check that the file exists, store its name at
 * index 0 and let ReadFileVersionInfo fill the remaining places. Reading stops at the first
 * missing piece, so an object is usable in every case and absent values stay empty.
 */
#include "TFileInfo.h"
#include "NobexLogFkt.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "FileVersion.h"
#include "SysUtils.h"

namespace KavConfig {

namespace {

// The names of the values 1 to 10.
constexpr const char* apszNamen[TFileInfo::fiAnzahl - 1] = {
    "CompanyName",      "FileDescription", "FileVersion",    "InternalName", "LegalCopyright",
    "OriginalFilename", "ProductName",     "ProductVersion", "Comments",     "LegalTrademarks"};

// The block is read into a buffer of this size; what lies beyond is not read.
constexpr DWORD nPuffer = 2048;

} // namespace

TFileInfo::TFileInfo(const TSystemPathArg& sFileName)
{
    LOGFKT("TFileInfo::TFileInfo");
    if (sFileName.IsEmpty() || !FileExists(sFileName))
        return;
    m_asItems[fiFileName] = sFileName;
    ReadFileVersionInfo(sFileName);
}

TFileInfo::TFileInfo(const TNativePath& sFileName)
{
    LOGFKT("TFileInfo::TFileInfo");
    if (sFileName.empty() || !FileExists(sFileName))
        return;
    m_asItems[fiFileName] = ShownPath(sFileName);
    ReadFileVersionInfo(sFileName);
}

AnsiString TFileInfo::GetItem(int nIndex) const
{
    LOGFKT("TFileInfo::GetItem");
    if (nIndex < 0 || nIndex >= fiAnzahl)
        return AnsiString();
    return m_asItems[static_cast<std::size_t>(nIndex)];
}

void TFileInfo::ReadFileVersionInfo(const TPathArg& sFileName)
{
    LOGFKT("TFileInfo::ReadFileVersionInfo");
    std::vector<char> aPuffer(nPuffer);
    if (!GetFileVersionInfo(sFileName, 0, nPuffer, aPuffer.data()))
        return;
    void* pWert = nullptr;
    UINT nLaenge = 0;
    // One translation entry is two 16-bit words, hence the minimum of four bytes; p[0] to p[3]
    // below rely on it.
    if (!VerQueryValue(aPuffer.data(), "\\VarFileInfo\\Translation", &pWert, &nLaenge) || nLaenge < 4)
        return;
    // The first language and code page.
    const auto* p = static_cast<const unsigned char*>(pWert);
    char sSprache[16];
    // Both words are stored low byte first: the bytes 09 04 E4 04 give "040904E4", the name of the
    // string table to query.
    std::snprintf(sSprache, sizeof sSprache, "%04X%04X", p[0] | (p[1] << 8), p[2] | (p[3] << 8));
    // Index 0 already holds the file name. Name i - 1 belongs to index i, so apszNamen and the
    // enum must keep the same order.
    for (int i = 1; i < fiAnzahl; ++i)
    {
        const AnsiString sPfad = AnsiString("\\StringFileInfo\\") + sSprache + "\\" + apszNamen[i - 1];
        if (!VerQueryValue(aPuffer.data(), sPfad.c_str(), &pWert, &nLaenge) || nLaenge == 0)
            continue;
        // Up to the closing 0, or the value's length when it has none.
        const char* s = static_cast<const char*>(pWert);
        m_asItems[static_cast<std::size_t>(i)] = AnsiString(s, static_cast<int>(strnlen(s, nLaenge)));
    }
}

} // namespace KavConfig
