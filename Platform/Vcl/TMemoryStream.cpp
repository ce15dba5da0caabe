/*
 * Implements byte streams around a position, in memory and on a POSIX file descriptor. TStream
 * builds whole-buffer transfers, copying and a default size on the virtual Read, Write and Seek,
 * so both stream kinds share them. The memory stream keeps its bytes in a vector and its position
 * as a plain number beside it; the file stream leaves the position to the kernel. Whole files are
 * loaded and saved through VclFileIo, not through TFileStream.
 */
#include "TMemoryStream.h"

#include "Exception.h"
#include "VclFileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace
{

// Counts are int, so a memory stream holds at most 2 GiB (a stray seek must not allocate more).
constexpr long long c_nMaxSize = 0x7FFFFFFF;

[[noreturn]] void ThrowOrigin(int nOrigin)
{
    throw EStreamError(AnsiString("Invalid stream seek origin ") + AnsiString(nOrigin));
}

} // namespace

// ---- TStream

long long TStream::Size()
{
    // The position is taken first because the seek to the end moves it, and it is put back before
    // the size is returned. Both classes below override this with a way that does not move.
    const long long nPosition = Seek(0, soFromCurrent);
    const long long nSize = Seek(0, soFromEnd);
    Seek(nPosition, soFromBeginning);
    return nSize;
}

void TStream::ReadBuffer(void* pBuffer, int nCount)
{
    // An empty transfer never reaches Read. A negative count raises, since Read answers 0 for it
    // and 0 differs from the count.
    if (nCount != 0 && Read(pBuffer, nCount) != nCount)
        throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* pBuffer, int nCount)
{
    if (nCount != 0 && Write(pBuffer, nCount) != nCount)
        throw EWriteError("Stream write error");
}

long long TStream::CopyFrom(TStream* pSource, long long nCount)
{
    // The source is rewound and its size becomes the count; an empty source leaves 0 and the loop
    // does not run.
    if (nCount == 0)
    {
        pSource->SetPosition(0);
        nCount = pSource->Size();
    }
    if (nCount < 0)
        return 0;
    // The buffer holds at most 64 KiB: 100000 bytes go over as 65536 and then 34464.
    std::vector<unsigned char> aBuffer(static_cast<std::size_t>(std::min<long long>(std::max(nCount, 0LL), 65536)));
    long long nLeft = nCount;
    while (nLeft > 0)
    {
        const int nChunk = static_cast<int>(std::min<long long>(nLeft, static_cast<long long>(aBuffer.size())));
        // Raises when the source ends early; the chunks written before that stay in this stream.
        pSource->ReadBuffer(aBuffer.data(), nChunk);
        WriteBuffer(aBuffer.data(), nChunk);
        nLeft -= nChunk;
    }
    return nCount;
}

// ---- TMemoryStream

int TMemoryStream::Read(void* pBuffer, int nCount)
{
    const long long nSize = Size();
    if (nCount <= 0 || m_nPosition < 0 || m_nPosition >= nSize)
        return 0;
    // With 10 bytes, position 7 and nCount 5 this gives 3. The check above keeps the difference
    // positive.
    const int n = static_cast<int>(std::min<long long>(nCount, nSize - m_nPosition));
    std::memcpy(pBuffer, m_aData.data() + m_nPosition, static_cast<std::size_t>(n));
    m_nPosition += n;
    return n;
}

int TMemoryStream::Write(const void* pBuffer, int nCount)
{
    if (nCount <= 0 || m_nPosition < 0)
        return 0;
    // Summed in 64 bits, so a position near the limit does not wrap at int. A write that would
    // pass the limit stores nothing and answers 0, which WriteBuffer turns into EWriteError.
    const long long nEnd = m_nPosition + nCount;
    if (nEnd > c_nMaxSize)
        return 0;
    const auto* pBytes = static_cast<const unsigned char*>(pBuffer);
    if (m_nPosition == Size())
    {
        // Appended without first filling the new room with zeros.
        m_aData.insert(m_aData.end(), pBytes, pBytes + nCount);
        m_nPosition = nEnd;
        return nCount;
    }
    // With 4 bytes stored, position 6 and a count of 3, the vector grows to 9: bytes 4 and 5 stay
    // zero, 6 to 8 are copied. data() is taken after this, since growing may move the bytes.
    if (nEnd > Size())
        m_aData.resize(static_cast<std::size_t>(nEnd), 0);
    std::memcpy(m_aData.data() + m_nPosition, pBuffer, static_cast<std::size_t>(nCount));
    m_nPosition = nEnd;
    return nCount;
}

long long TMemoryStream::Seek(long long nOffset, int nOrigin)
{
    // The result is not checked against the size: seeking far past the end allocates nothing until
    // a Write happens there.
    switch (nOrigin)
    {
    case soFromBeginning: m_nPosition = nOffset; break;
    case soFromCurrent: m_nPosition += nOffset; break;
    case soFromEnd: m_nPosition = Size() + nOffset; break;
    default: ThrowOrigin(nOrigin);
    }
    return m_nPosition;
}

void TMemoryStream::SetSize(long long nSize)
{
    if (nSize < 0 || nSize > c_nMaxSize)
        throw EStreamError(AnsiString("Invalid stream size ") + AnsiString(nSize));
    m_aData.resize(static_cast<std::size_t>(nSize), 0);
    // Only ever lowers the position: 8 becomes 5 when the size drops to 5, and growing leaves it
    // alone.
    m_nPosition = std::min(m_nPosition, nSize);
}

void TMemoryStream::Clear()
{
    m_aData.clear();
    m_aData.shrink_to_fit();
    m_nPosition = 0;
}

void TMemoryStream::LoadFromFile(const TSystemPathArg& sFileName, std::uint64_t nMaxBytes,
                                 VclFileIo::TNameOf::TEnum eName)
{
    // Reads into a local string first, so an exception here leaves the old content and position.
    const std::string s = VclFileIo::ReadWholeFile(sFileName, nMaxBytes, eName);
    m_aData.assign(s.begin(), s.end());
    m_nPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream* pStream)
{
    pStream->SetPosition(0);
    // Filled completely before the move below replaces the content; ReadBuffer raises on a short
    // read. The source's own position has been moved by then.
    std::vector<unsigned char> aData(static_cast<std::size_t>(std::max(pStream->Size(), 0LL)));
    pStream->ReadBuffer(aData.data(), static_cast<int>(aData.size()));
    m_aData = std::move(aData);
    m_nPosition = 0;
}

void TMemoryStream::SaveToFile(const TSystemPathArg& sFileName, VclFileIo::TNameOf::TEnum eName) const
{
    VclFileIo::WriteWholeFile(sFileName,
                              std::string_view(reinterpret_cast<const char*>(m_aData.data()), m_aData.size()), eName);
}

void TMemoryStream::SaveToStream(TStream* pStream) const
{
    pStream->WriteBuffer(m_aData.data(), static_cast<int>(m_aData.size()));
}

// ---- TFileStream

TFileStream::TFileStream(const TSystemPathArg& sFileName, unsigned short wMode) : m_sFileName(sFileName)
{
    const TNativePath sPath = NativePath(sFileName);
    // All bits of fmCreate must be set. Such a file is opened for reading and writing, and the
    // access bits below are not looked at.
    if ((wMode & fmCreate) == fmCreate)
    {
        m_fd = ::open(sPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (m_fd < 0)
            throw EFCreateError(VclFileIo::FileErrorText("Cannot create file", sFileName, errno));
        return;
    }
    int nFlags = O_RDONLY;
    // Only the two low bits choose the access, so fmOpenReadWrite with fmShareDenyNone (0x0042)
    // still gives 2.
    switch (wMode & 0x0003)
    {
    case fmOpenWrite: nFlags = O_WRONLY; break;
    case fmOpenReadWrite: nFlags = O_RDWR; break;
    default: break;
    }
    m_fd = ::open(sPath.c_str(), nFlags | O_CLOEXEC);
    if (m_fd < 0)
        throw EFOpenError(VclFileIo::FileErrorText("Cannot open file", sFileName, errno));
    // POSIX lets a folder be opened read-only, so it is refused here. The descriptor is closed by
    // hand because the destructor does not run when the constructor throws.
    struct stat st{};
    if (::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode))
    {
        ::close(m_fd);
        m_fd = -1;
        throw EFOpenError(VclFileIo::FileErrorText("Cannot open file", sFileName, EISDIR));
    }
}

TFileStream::~TFileStream()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int TFileStream::Read(void* pBuffer, int nCount)
{
    int nDone = 0;
    while (nDone < nCount)
    {
        // A read may deliver less than asked or be interrupted by a signal, so it goes on until
        // the count is reached, the file ends or an error occurs; the last two show as a short
        // count.
        const ssize_t n = ::read(m_fd, static_cast<char*>(pBuffer) + nDone, static_cast<std::size_t>(nCount - nDone));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        nDone += static_cast<int>(n);
    }
    return nDone;
}

int TFileStream::Write(const void* pBuffer, int nCount)
{
    int nDone = 0;
    while (nDone < nCount)
    {
        const ssize_t n = ::write(m_fd, static_cast<const char*>(pBuffer) + nDone, static_cast<std::size_t>(nCount - nDone));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        nDone += static_cast<int>(n);
    }
    return nDone;
}

long long TFileStream::Seek(long long nOffset, int nOrigin)
{
    int nWhence = SEEK_SET;
    switch (nOrigin)
    {
    case soFromBeginning: nWhence = SEEK_SET; break;
    case soFromCurrent: nWhence = SEEK_CUR; break;
    case soFromEnd: nWhence = SEEK_END; break;
    default: ThrowOrigin(nOrigin);
    }
    // lseek refuses a result before the start of the file, so that raises here, while
    // TMemoryStream::Seek just stores it.
    const off_t n = ::lseek(m_fd, static_cast<off_t>(nOffset), nWhence);
    if (n < 0)
        throw EStreamError(VclFileIo::FileErrorText("Cannot seek in file", m_sFileName, errno));
    return n;
}

long long TFileStream::Size()
{
    struct stat st{};
    if (::fstat(m_fd, &st) != 0)
        throw EStreamError(VclFileIo::FileErrorText("Cannot read the size of file", m_sFileName, errno));
    return st.st_size;
}

void TFileStream::SetSize(long long nSize)
{
    // A negative size never reaches ftruncate, so errno says nothing about it and EINVAL is
    // reported instead.
    if (nSize < 0 || ::ftruncate(m_fd, static_cast<off_t>(nSize)) != 0)
        throw EStreamError(VclFileIo::FileErrorText("Cannot set the size of file", m_sFileName, nSize < 0 ? EINVAL : errno));
    // ftruncate leaves the file position where it was; past the new end, the next write would
    // leave a gap.
    if (Position() > nSize)
        Seek(0, soFromEnd);
}
