// TStream, TMemoryStream and TFileStream: byte streams with a position, as the original's.
//
// Read and Write move the position by the bytes transferred and answer that count (short at the
// end; 0 for a negative count or a position before the start). ReadBuffer and WriteBuffer
// transfer all or raise EReadError / EWriteError. Seek may move past the end; a write there fills
// the gap with zero bytes. The position may even be set before the start, as the original allows,
// but nothing is read or written there.
#pragma once

#include "AnsiString.h"
#include "VclFileIo.h"

#include <vector>

enum TSeekOrigin : unsigned short
{
    soFromBeginning = 0,
    soFromCurrent = 1,
    soFromEnd = 2
};

class TStream
{
public:
    virtual ~TStream() = default;

    virtual int Read(void* pBuffer, int nCount) = 0;
    virtual int Write(const void* pBuffer, int nCount) = 0;
    // Answers the new position; an unknown origin raises EStreamError.
    virtual long long Seek(long long nOffset, int nOrigin) = 0;
    virtual long long Size();
    virtual void SetSize(long long nSize) = 0;

    long long Position() { return Seek(0, soFromCurrent); }
    void SetPosition(long long nPosition) { Seek(nPosition, soFromBeginning); }

    void ReadBuffer(void* pBuffer, int nCount);
    void WriteBuffer(const void* pBuffer, int nCount);
    // Copies nCount bytes from the source's position; nCount 0 copies the whole source from its
    // start. Answers the count copied; a source that ends early raises EReadError.
    long long CopyFrom(TStream* pSource, long long nCount);
};

class TMemoryStream : public TStream
{
public:
    TMemoryStream() = default;
    TMemoryStream(const TMemoryStream&) = delete;
    TMemoryStream& operator=(const TMemoryStream&) = delete;

    int Read(void* pBuffer, int nCount) override;
    int Write(const void* pBuffer, int nCount) override;
    long long Seek(long long nOffset, int nOrigin) override;
    long long Size() override { return static_cast<long long>(m_aData.size()); }
    // New bytes are zero; a position past the new end moves to the end. A negative size raises EStreamError.
    void SetSize(long long nSize) override;

    void* Memory() { return m_aData.data(); }
    const void* Memory() const { return m_aData.data(); }
    void Clear();

    // Replace the content and set the position to 0. A failed load leaves the stream as it was.
    // The file is read only within nMaxBytes and only as eName allows (VclFileIo::ReadWholeFile).
    void LoadFromFile(const TSystemPathArg& sFileName, std::uint64_t nMaxBytes, VclFileIo::TNameOf::TEnum eName);
    void LoadFromStream(TStream* pStream); // the whole source stream, from its start
    // Write the whole content, whatever the position. SaveToFile replaces the file only once the
    // new content is written completely; eName says what a link at the name leads to
    // (VclFileIo::TNameOf).
    void SaveToFile(const TSystemPathArg& sFileName, VclFileIo::TNameOf::TEnum eName) const;
    void SaveToStream(TStream* pStream) const; // at the target's position

private:
    std::vector<unsigned char> m_aData;
    long long m_nPosition = 0;
};

// File open modes. The share flags are accepted and ignored: files are not locked.
enum : unsigned short
{
    fmOpenRead = 0x0000,
    fmOpenWrite = 0x0001,
    fmOpenReadWrite = 0x0002,
    fmShareExclusive = 0x0010,
    fmShareDenyWrite = 0x0020,
    fmShareDenyNone = 0x0040,
    fmCreate = 0xFF00
};

// A stream on a file. fmCreate creates or truncates the file (EFCreateError on failure), the
// other modes open an existing one (EFOpenError). It writes in place: for user data that must
// survive a failed write, build it in a TMemoryStream and use SaveToFile.
class TFileStream : public TStream
{
public:
    TFileStream(const TSystemPathArg& sFileName, unsigned short wMode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    int Read(void* pBuffer, int nCount) override;
    int Write(const void* pBuffer, int nCount) override;
    long long Seek(long long nOffset, int nOrigin) override;
    long long Size() override;
    void SetSize(long long nSize) override;

    const AnsiString& FileName() const { return m_sFileName; }

private:
    AnsiString m_sFileName;
    int m_fd = -1;
};
