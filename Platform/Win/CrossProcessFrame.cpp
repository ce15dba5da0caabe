// CrossProcessFrame: explicit little-endian encoding of the transport's frames.
#include "CrossProcessFrame.h"

#include "AnsiString.h"

#include <cstring>
#include <string>

namespace
{
// Builds a frame by appending to one growing buffer. Nothing is aligned or padded, so the order of
// the calls is the wire layout, and TFrameReader must be called in the same order.
class TFrameWriter
{
public:
    void U8(std::uint8_t v) { m_b.push_back(v); }
    void U16(std::uint16_t v) { Le(v, 2); }
    void U32(std::uint32_t v) { Le(v, 4); }
    void U64(std::uint64_t v) { Le(v, 8); }
    void Bytes(const void* p, std::size_t n)
    {
        const auto* q = static_cast<const std::uint8_t*>(p);
        m_b.insert(m_b.end(), q, q + n);
    }
    // A 16-bit byte count followed by the bytes without a terminator: "ab" becomes 02 00 61 62.
    // The size check comes before the narrowing cast, which would otherwise wrap 65536 to 0 while
    // all the bytes still followed.
    void Name(const std::string& s)
    {
        if (s.size() > 0xFFFF)
            throw ECrossProcess("cross-process frame: name of " + AnsiString(std::to_string(s.size())) + " bytes too long");
        U16(static_cast<std::uint16_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    std::vector<std::uint8_t>& Data() { return m_b; }

private:
    // Lowest byte first through shifts, so the host's byte order does not matter: U16(0x1234)
    // appends 34 12.
    void Le(std::uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            m_b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> m_b;
};

// Reads fields from a buffer it does not own, which must outlive the reader. m_nPos never exceeds
// m_n, because each read passes Need before it advances.
class TFrameReader
{
public:
    TFrameReader(const std::uint8_t* p, std::size_t n) : m_p(p), m_n(n) {}
    std::uint8_t U8() { return static_cast<std::uint8_t>(Le(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Le(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Le(4)); }
    std::uint64_t U64() { return Le(8); }
    // Returns a pointer into the caller's buffer, not a copy; Name and ReadMessage copy from it at
    // once.
    const std::uint8_t* Bytes(std::size_t n)
    {
        Need(n);
        const std::uint8_t* p = m_p + m_nPos;
        m_nPos += n;
        return p;
    }
    std::string Name()
    {
        const std::uint16_t n = U16();
        const std::uint8_t* p = Bytes(n);
        return std::string(reinterpret_cast<const char*>(p), n);
    }
    // Called after the last field, so a frame longer than its type calls for is refused instead of
    // being partly ignored.
    void End() const
    {
        if (m_nPos != m_n)
            throw ECrossProcess("cross-process frame: " + AnsiString(std::to_string(m_n - m_nPos))
                                + " bytes after the last field");
    }

private:
    void Need(std::size_t n) const
    {
        // Compares with the bytes left instead of testing m_nPos + n, which could wrap for a large
        // n. With 10 bytes and m_nPos 8, a 4-byte field gives 4 > 2 and throws.
        if (n > m_n - m_nPos)
            throw ECrossProcess("truncated frame: " + AnsiString(std::to_string(m_n)) + " bytes, a field needs "
                                + AnsiString(std::to_string(m_nPos + n)));
    }
    std::uint64_t Le(int n)
    {
        Need(static_cast<std::size_t>(n));
        std::uint64_t v = 0;
        // Goes from the last byte to the first, as the last is the most significant: 34 12 gives
        // 0x12, then 0x1234.
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | m_p[m_nPos + i];
        m_nPos += n;
        return v;
    }
    const std::uint8_t* m_p;
    std::size_t m_n;
    std::size_t m_nPos = 0;
};

// The part shared by Post and Send. ReadMessage mirrors it field by field, so the two must change
// together.
void WriteMessage(TFrameWriter& w, const TCrossProcessFrame& f)
{
    w.U32(f.nTarget);
    w.U32(f.nMsg);
    w.Name(f.sMsgName);
    w.U8(static_cast<std::uint8_t>(f.eWParam));
    w.U64(f.wParam);
    w.U64(static_cast<std::uint64_t>(f.lParam));
    w.U8(f.bCopyData ? 1 : 0);
    // Empty data still writes dwData and a zero length, so it stays distinct from a message
    // without copy data.
    if (f.bCopyData)
    {
        w.U64(f.dwData);
        w.U32(static_cast<std::uint32_t>(f.Data.size()));
        w.Bytes(f.Data.data(), f.Data.size());
    }
}

void ReadMessage(TFrameReader& r, TCrossProcessFrame& f)
{
    f.nTarget = r.U32();
    f.nMsg = r.U32();
    f.sMsgName = r.Name();
    const std::uint8_t nKind = r.U8();
    // Checked before the cast, so eWParam holds no value above ReceiverWindow. A kind added after
    // that one is refused here until this bound moves.
    if (nKind > static_cast<std::uint8_t>(ECrossProcessParam::ReceiverWindow))
        throw ECrossProcess("cross-process frame: unknown wParam kind " + AnsiString(std::to_string(nKind)));
    f.eWParam = static_cast<ECrossProcessParam>(nKind);
    f.wParam = r.U64();
    f.lParam = static_cast<std::int64_t>(r.U64());
    const std::uint8_t nData = r.U8();
    if (nData > 1)
        throw ECrossProcess("cross-process frame: data flag " + AnsiString(std::to_string(nData)));
    f.bCopyData = nData == 1;
    if (f.bCopyData)
    {
        f.dwData = r.U64();
        const std::uint32_t n = r.U32();
        // Bytes checks the claimed length against what is left before assign allocates, so a false
        // length throws without reserving memory for it.
        const std::uint8_t* p = r.Bytes(n);
        f.Data.assign(p, p + n);
    }
}
} // namespace

// Returns the whole frame with its 4-byte length prefix, whereas DecodeCrossProcessFrame expects a
// buffer that starts at the type byte.
std::vector<std::uint8_t> EncodeCrossProcessFrame(const TCrossProcessFrame& f)
{
    TFrameWriter w;
    w.U32(0); // length, filled below
    w.U8(static_cast<std::uint8_t>(f.eType));
    switch (f.eType)
    {
    case ECrossProcessFrame::Hello:
        w.U32(CROSS_PROCESS_MAGIC);
        w.U16(f.nVersion);
        if (f.Windows.size() > 0xFFFF)
            throw ECrossProcess("cross-process frame: too many windows");
        w.U16(static_cast<std::uint16_t>(f.Windows.size()));
        for (const auto& win : f.Windows)
        {
            w.U32(win.nId);
            w.Name(win.sName);
        }
        break;
    case ECrossProcessFrame::Post:
        WriteMessage(w, f);
        break;
    case ECrossProcessFrame::Send:
        w.U32(f.nCallId);
        WriteMessage(w, f);
        break;
    case ECrossProcessFrame::Reply:
        w.U32(f.nCallId);
        w.U8(f.nStatus);
        w.U64(static_cast<std::uint64_t>(f.nResult));
        break;
    }
    std::vector<std::uint8_t>& b = w.Data();
    // The prefix does not count itself. A Reply has 1 + 4 + 1 + 8 = 14 bytes after it, so the
    // buffer holds 18 and starts with 0E 00 00 00.
    const std::size_t nLength = b.size() - 4;
    if (nLength > CROSS_PROCESS_MAX_FRAME)
        throw ECrossProcess("cross-process frame of " + AnsiString(std::to_string(nLength)) + " bytes too long");
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<std::uint8_t>(nLength >> (8 * i));
    // b is a reference to the writer's member, so without the move the whole buffer would be
    // copied.
    return std::move(b);
}

// Throws ECrossProcess on malformed input; the frame is local until the return, so a caller never
// sees one half filled.
TCrossProcessFrame DecodeCrossProcessFrame(const std::uint8_t* p, std::size_t n)
{
    TFrameReader r(p, n);
    TCrossProcessFrame f;
    const std::uint8_t nType = r.U8();
    switch (nType)
    {
    case static_cast<std::uint8_t>(ECrossProcessFrame::Hello):
    {
        f.eType = ECrossProcessFrame::Hello;
        if (r.U32() != CROSS_PROCESS_MAGIC)
            throw ECrossProcess("cross-process hello: wrong magic");
        f.nVersion = r.U16();
        // Tested before the window list is read, so a list from another version is not
        // interpreted.
        if (f.nVersion != CROSS_PROCESS_VERSION)
            throw ECrossProcess("cross-process hello: version " + AnsiString(std::to_string(f.nVersion)) + ", expected "
                                + AnsiString(std::to_string(CROSS_PROCESS_VERSION)));
        const std::uint16_t nCount = r.U16();
        // The count is not used to reserve space; one that is too high ends in the truncation
        // error at the first missing field.
        for (std::uint16_t i = 0; i < nCount; ++i)
        {
            TCrossProcessWindowInfo win;
            win.nId = r.U32();
            win.sName = r.Name();
            f.Windows.push_back(std::move(win));
        }
        break;
    }
    case static_cast<std::uint8_t>(ECrossProcessFrame::Post):
        f.eType = ECrossProcessFrame::Post;
        ReadMessage(r, f);
        break;
    case static_cast<std::uint8_t>(ECrossProcessFrame::Send):
        f.eType = ECrossProcessFrame::Send;
        f.nCallId = r.U32();
        ReadMessage(r, f);
        break;
    case static_cast<std::uint8_t>(ECrossProcessFrame::Reply):
        f.eType = ECrossProcessFrame::Reply;
        f.nCallId = r.U32();
        f.nStatus = r.U8();
        f.nResult = static_cast<std::int64_t>(r.U64());
        break;
    default:
        throw ECrossProcess("cross-process frame: unknown type " + AnsiString(std::to_string(nType)));
    }
    r.End();
    return f;
}
