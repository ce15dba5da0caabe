/*
 * Checks the memory and file streams: positions, short reads, growth, copying, and saving to and
 * loading from disk. Write and Read report how many bytes they moved, while WriteBuffer and
 * ReadBuffer throw unless the full count goes through, and the tests use both to tell the two
 * contracts apart. Each test works on its own streams and, where files are needed, its own
 * TempDir, whose files are read back independently of the streams. Failed operations must leave
 * the old content in place.
 */
#include "TMemoryStream.h"

#include "Exception.h"
#include "TempDir.h"
#include "VclFileIo.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <string>

namespace
{

std::string Content(const TMemoryStream& stream)
{
    // Built from pointer and size, so zero bytes inside the content survive. The cast is there to
    // call Size() on a const stream.
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(const_cast<TMemoryStream&>(stream).Size()));
}

std::string ReadString(TStream& stream, int nCount)
{
    // A negative count must not turn into a huge size_t, so the buffer is empty then, while Read
    // still gets the negative count itself. The string is cut afterwards to what was really read.
    std::string s(static_cast<std::size_t>(std::max(nCount, 0)), '\0');
    s.resize(static_cast<std::size_t>(stream.Read(s.data(), nCount)));
    return s;
}

TEST(TMemoryStreamTest, ReadWriteAndSeekAtTheEdges)
{
    TMemoryStream stream;
    EXPECT_EQ(stream.Write("abcdef", 6), 6);
    EXPECT_EQ(stream.Position(), 6);
    EXPECT_EQ(stream.Size(), 6);

    struct Step { long long nOffset; int nOrigin; long long nPosition; int nRead; const char* pRead; };
    // The steps build on each other: the first seeks to 2 and reads three bytes, so the second
    // starts from 5, gets only "f" and ends at 6. Reordering them changes the expected positions.
    const Step aSteps[] = {
        {2, soFromBeginning, 2, 3, "cde"},
        {0, soFromCurrent, 5, 10, "f"},   // short read at the end
        {0, soFromCurrent, 6, 1, ""},     // nothing at the end
        {-2, soFromEnd, 4, 1, "e"},
        {-1, soFromCurrent, 4, 0, ""},    // a zero count reads nothing
        {1, soFromCurrent, 5, -1, ""},    // nor does a negative one
        {10, soFromBeginning, 10, 1, ""}, // past the end
        {-1, soFromBeginning, -1, 1, ""}, // before the start: allowed, but reads nothing
    };
    for (const auto& s : aSteps)
    {
        EXPECT_EQ(stream.Seek(s.nOffset, s.nOrigin), s.nPosition) << s.nOffset << "/" << s.nOrigin;
        EXPECT_EQ(ReadString(stream, s.nRead), s.pRead) << s.nOffset << "/" << s.nOrigin;
    }
    // Write reports 0 here, and the WriteBuffer call below turns the same refusal into an
    // exception.
    EXPECT_EQ(stream.Write("X", 1), 0); // still before the start
    char c = 0;
    EXPECT_THROW(stream.ReadBuffer(&c, 1), EReadError);
    EXPECT_THROW(stream.WriteBuffer("X", 1), EWriteError);
    // 7 is none of the three origins.
    EXPECT_THROW(stream.Seek(0, 7), EStreamError);
    EXPECT_EQ(Content(stream), "abcdef");

    // A write past the end fills the gap with zeros.
    stream.SetPosition(8);
    stream.WriteBuffer("XY", 2);
    // The size was 6 and the write began at 8, so bytes 6 and 7 are the zeros. The explicit length
    // 10 keeps the literal from ending at the first of them.
    EXPECT_EQ(Content(stream), std::string("abcdef\0\0XY", 10));
    EXPECT_EQ(stream.Position(), 10);
}

TEST(TMemoryStreamTest, SetSizeAndClear)
{
    TMemoryStream stream;
    stream.WriteBuffer("abcdef", 6);
    stream.SetSize(3); // the position follows the end
    EXPECT_EQ(stream.Position(), 3);
    EXPECT_EQ(Content(stream), "abc");
    stream.SetPosition(1);
    stream.SetSize(5); // grows with zeros, the position stays
    EXPECT_EQ(Content(stream), std::string("abc\0\0", 5));
    EXPECT_EQ(stream.Position(), 1);
    EXPECT_THROW(stream.SetSize(-1), EStreamError);
    EXPECT_THROW(stream.SetSize(1LL << 40), EStreamError);
    // Both refused sizes must leave the stream at its 5 bytes.
    EXPECT_EQ(stream.Size(), 5);
    stream.SetPosition(1LL << 40); // a stray position must not allocate a terabyte
    EXPECT_EQ(stream.Write("x", 1), 0);
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(TMemoryStreamTest, CopyFromCopiesFromThePositionOrTheWholeSource)
{
    TMemoryStream source;
    source.WriteBuffer("0123456789", 10);
    TMemoryStream target;
    source.SetPosition(4);
    EXPECT_EQ(target.CopyFrom(&source, 3), 3);
    EXPECT_EQ(Content(target), "456");
    EXPECT_EQ(source.Position(), 7);
    // The source stands at 7 here, yet a count of 0 rewinds it and copies all 10 bytes, appended
    // after the "456" already in the target.
    EXPECT_EQ(target.CopyFrom(&source, 0), 10); // 0: all of it, from the start
    EXPECT_EQ(Content(target), "4560123456789");
    source.SetPosition(8);
    // Only two bytes remain after position 8, so a request for five cannot be met and throws. A
    // negative count copies nothing and does not throw.
    EXPECT_THROW(target.CopyFrom(&source, 5), EReadError);
    EXPECT_EQ(target.CopyFrom(&source, -1), 0);

    // Larger than one copy chunk.
    TMemoryStream big;
    std::string sBig(200000, '\0');
    for (std::size_t i = 0; i < sBig.size(); ++i)
        sBig[i] = static_cast<char>(i * 7);
    big.WriteBuffer(sBig.data(), static_cast<int>(sBig.size()));
    TMemoryStream copy;
    // The source's position is at its end after the write, so this also relies on the rewind for
    // count 0.
    EXPECT_EQ(copy.CopyFrom(&big, 0), 200000);
    EXPECT_EQ(Content(copy), sBig);
}

TEST(TMemoryStreamTest, FilesHoldTheBytesUnchanged)
{
    TempDir dir;
    // These are bytes that a text mode or a C string would alter or stop at: zero, 0x1A, CR LF, a
    // lone LF and 0xFF.
    const std::string sBytes("\x00\x1A\r\n\n\xFF", 6);
    TMemoryStream stream;
    stream.WriteBuffer(sBytes.data(), 6);
    stream.SetPosition(2); // the whole content is saved, whatever the position
    stream.SaveToFile(dir / "daten.bin", VclFileIo::TNameOf::Program);
    EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "daten.bin"), sBytes);

    TMemoryStream loaded;
    // Loading must replace this content, not append to it, and set the position back to 0.
    loaded.WriteBuffer("old", 3);
    loaded.LoadFromFile(dir / "daten.bin", VclFileIo::MiB(1), VclFileIo::TNameOf::User);
    EXPECT_EQ(Content(loaded), sBytes);
    EXPECT_EQ(loaded.Position(), 0);

    try
    {
        loaded.LoadFromFile(dir / "fehlt.bin", VclFileIo::MiB(1), VclFileIo::TNameOf::User);
        ADD_FAILURE() << "no error";
    }
    catch (const EFOpenError& e)
    {
        // The / binds tighter than the +, so the full path is built first and then joined into the
        // message.
        EXPECT_EQ(e.Message, "Cannot open file \"" + dir / "fehlt.bin" + "\". No such file or directory");
    }
    EXPECT_EQ(Content(loaded), sBytes);
    try
    {
        // The backslash counts as a folder separator, and the folder does not exist, so creating
        // the file fails.
        loaded.SaveToFile(dir / "kein\\ordner.bin", VclFileIo::TNameOf::Program);
        ADD_FAILURE() << "no error";
    }
    catch (const EFCreateError& e)
    {
        EXPECT_EQ(e.Message, "Cannot create file \"" + dir / "kein\\ordner.bin" + "\". No such file or directory");
    }
}

// A write that fails halfway (here: the file size limit) leaves the old file as it was.
TEST(TMemoryStreamTest, FailedSaveKeepsTheOldFile)
{
    TempDir dir;
    TempDir::WriteBytes(dir.Path() / "blob.txt", "old content");
    TMemoryStream stream;
    const std::string sNew(5000, 'n');
    stream.WriteBuffer(sNew.data(), static_cast<int>(sNew.size()));

    rlimit limitOld{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limitOld), 0);
    // By default SIGXFSZ ends the process; when it is ignored, the write past the limit fails with
    // an error that SaveToFile can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limitSmall = limitOld;
    // Only the soft limit drops, so it can be raised again without privileges. The 5000 bytes
    // cannot fit into 1000.
    limitSmall.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limitSmall), 0);
    // The new file was made, its bytes refused: the write's own failure, an EFCreateError as well.
    AnsiString sMeldung;
    try
    {
        stream.SaveToFile(dir / "blob.txt", VclFileIo::TNameOf::Program);
    }
    catch (const VclFileIo::EFileNotWritten& e)
    {
        sMeldung = e.Message;
    }
    ::setrlimit(RLIMIT_FSIZE, &limitOld);
    // Compared only after the limit is lifted. Had nothing been thrown, the message would be empty
    // and fail here.
    EXPECT_EQ(sMeldung, "Cannot write file \"" + dir / "blob.txt" + "\". File too large");
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "blob.txt"), "old content");
    // Only the old file may remain in the folder, with no partly written one beside it.
    EXPECT_EQ(dir.EntryCount(), 1);
}

TEST(TMemoryStreamTest, LoadFromStreamTakesTheWholeSource)
{
    TMemoryStream source;
    source.WriteBuffer("abc", 3);
    TMemoryStream target;
    // The source stands at its end after the write, yet its whole content is taken.
    target.LoadFromStream(&source);
    EXPECT_EQ(Content(target), "abc");
    EXPECT_EQ(target.Position(), 0);
    target.SetPosition(2);
    TMemoryStream saved;
    saved.WriteBuffer("_", 1);
    // The whole content goes out although the position is 2, and it lands at the target's
    // position, after the "_".
    target.SaveToStream(&saved);
    EXPECT_EQ(Content(saved), "_abc");
}

TEST(TFileStreamTest, CreateWriteReopenAndRead)
{
    TempDir dir;
    const AnsiString sName = dir / Ansi("Größe.bin");
    {
        TFileStream file(sName, fmCreate);
        file.WriteBuffer("hello world", 11);
        EXPECT_EQ(file.Size(), 11);
        file.SetSize(5);
        // The position was 11 and is pulled back to the new end. The block then closes the file
        // before its bytes are checked.
        EXPECT_EQ(file.Position(), 5);
    }
    EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "Größe.bin"), "hello");
    {
        TFileStream file(sName, fmOpenRead | fmShareDenyWrite);
        EXPECT_EQ(file.Seek(-3, soFromEnd), 2);
        EXPECT_EQ(ReadString(file, 10), "llo");
        EXPECT_EQ(file.Write("x", 1), 0); // opened for reading
        EXPECT_THROW(file.WriteBuffer("x", 1), EWriteError);
        // Unlike the memory stream, a file stream refuses a position before the start.
        EXPECT_THROW(file.Seek(-1, soFromBeginning), EStreamError);
        TMemoryStream memory;
        // The earlier read left the file at its end; loading still starts from the beginning.
        memory.LoadFromStream(&file);
        EXPECT_EQ(Content(memory), "hello");
    }
    {
        TFileStream file(sName, fmOpenReadWrite);
        // Opening for read and write keeps the content, and the seek makes the write append.
        file.Seek(0, soFromEnd);
        file.WriteBuffer("!", 1);
    }
    EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "Größe.bin"), "hello!");
    EXPECT_THROW(TFileStream(dir / "fehlt", fmOpenRead), EFOpenError);
    EXPECT_THROW(TFileStream(dir / "kein/ordner", fmCreate), EFCreateError);
    EXPECT_THROW(TFileStream(dir / "", fmOpenRead), EFOpenError);
}

} // namespace
