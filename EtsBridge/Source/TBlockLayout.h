// TBlockLayout: a block's fields named once (offset, wire type, member), written and read by one walker.
//
// A layout lists a record's fields in the order of the block: offset, wire type, text length or byte
// count, and the member that holds the value. WriteFields puts every field through TBlockWriter,
// ReadFields takes every field back through TBlockReader, so the two directions cannot drift apart.
// The member's type chooses the wire type (WORD u16, std::int16_t i16, std::int32_t i32, DWORD u32,
// AnsiString text); a field of another width (a DWORD in 16 bits, a flag in 8 or 32 bits) names it.
// A block of fixed size adds its name, its size and how strictly a received block's size is checked
// (TBlockLayout); blocks with variable parts write and read their fixed head with it and handle the
// rest themselves.
#pragma once

#include "Ets2Protocol.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>
#include <type_traits>

namespace EtsBridge
{

// Wire type of a field.
enum class TEnumFeldArt
{
    U8,
    U16,
    I16,
    U32,
    I32,
    Text,   // zero-terminated text in a field of nLength bytes
    Bytes,  // nLength bytes of a byte array, from its index nFrom
};

template <class TRecord, class TMember>
struct TBlockField
{
    std::size_t nOffset;
    TMember TRecord::*pMember;
    TEnumFeldArt eArt;
    std::size_t nLength = 0;
    std::size_t nFrom = 0;
    bool bWriteOnly = false;   // a second copy of a value on the wire: written, not read back
};

namespace BlockLayoutDetail
{
template <class T>
constexpr TEnumFeldArt ArtOf()
{
    if constexpr (std::is_same_v<T, WORD>)
        return TEnumFeldArt::U16;
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return TEnumFeldArt::I16;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return TEnumFeldArt::I32;
    else if constexpr (std::is_same_v<T, DWORD>)
        return TEnumFeldArt::U32;
    else
        static_assert(std::is_same_v<T, WORD>, "name the wire type of this field");
}

// Bytes a number takes on the wire.
constexpr std::size_t WidthOf(TEnumFeldArt eArt)
{
    return eArt == TEnumFeldArt::U8 ? 1 : eArt == TEnumFeldArt::U16 || eArt == TEnumFeldArt::I16 ? 2 : 4;
}

template <std::size_t N>
std::span<const BYTE> ByteView(const std::array<BYTE, N>& a) { return a; }
template <std::size_t N>
std::span<BYTE> ByteView(std::array<BYTE, N>& a) { return a; }
inline std::span<const BYTE> ByteView(const tagEIB_BASE_PROGRAMMING& p) { return p.abData; }
inline std::span<BYTE> ByteView(tagEIB_BASE_PROGRAMMING& p) { return p.abData; }
} // namespace BlockLayoutDetail

// A number, its wire type from the member's type.
template <class TRecord, class TMember>
constexpr TBlockField<TRecord, TMember> Field(std::size_t nOffset, TMember TRecord::*p)
{
    return {nOffset, p, BlockLayoutDetail::ArtOf<TMember>()};
}

// A number of the wire type named (a DWORD in 16 bits, a flag as 0/1 in 8 or 32 bits).
template <class TRecord, class TMember>
constexpr TBlockField<TRecord, TMember> Field(std::size_t nOffset, TMember TRecord::*p, TEnumFeldArt eArt)
{
    return {nOffset, p, eArt};
}

// A text field of nLength bytes.
template <class TRecord>
constexpr TBlockField<TRecord, AnsiString> TextField(std::size_t nOffset, AnsiString TRecord::*p, std::size_t nLength)
{
    return {nOffset, p, TEnumFeldArt::Text, nLength};
}

// nLength bytes of a byte array member, from its index nFrom.
template <class TRecord, class TMember>
constexpr TBlockField<TRecord, TMember> BytesField(std::size_t nOffset, TMember TRecord::*p, std::size_t nFrom,
                                                   std::size_t nLength)
{
    return {nOffset, p, TEnumFeldArt::Bytes, nLength, nFrom};
}

// A value the block carries twice: this copy is written and not read.
template <class TRecord, class TMember>
constexpr TBlockField<TRecord, TMember> CopyField(std::size_t nOffset, TMember TRecord::*p, TEnumFeldArt eArt)
{
    return {nOffset, p, eArt, 0, 0, true};
}

template <class TRecord, class TMember>
void WriteField(TBlockWriter& w, std::size_t nBase, const TRecord& rec, const TBlockField<TRecord, TMember>& f)
{
    const TMember& v = rec.*f.pMember;
    const std::size_t nAt = nBase + f.nOffset;
    if constexpr (std::is_same_v<TMember, AnsiString>)
        w.SetText(nAt, f.nLength, v);
    else if constexpr (!std::is_arithmetic_v<TMember>)
        w.SetBytes(nAt, BlockLayoutDetail::ByteView(v).subspan(f.nFrom, f.nLength).data(), f.nLength);
    else
    {
        // Modulo 2^32: a negative number keeps its two's-complement bits, a flag is 0 or 1.
        const auto u = static_cast<std::uint32_t>(v);
        const std::size_t nWidth = BlockLayoutDetail::WidthOf(f.eArt);
        if (nWidth == 1)
            w.SetU8(nAt, static_cast<std::uint8_t>(u));
        else if (nWidth == 2)
            w.SetU16(nAt, static_cast<std::uint16_t>(u));
        else
            w.SetU32(nAt, u);
    }
}

template <class TRecord, class TMember>
void ReadField(const TBlockReader& r, std::size_t nBase, TRecord& rec, const TBlockField<TRecord, TMember>& f)
{
    if (f.bWriteOnly)
        return;
    TMember& v = rec.*f.pMember;
    const std::size_t nAt = nBase + f.nOffset;
    if constexpr (std::is_same_v<TMember, AnsiString>)
        v = r.Text(nAt, f.nLength);
    else if constexpr (!std::is_arithmetic_v<TMember>)
    {
        const std::uint8_t* p = r.Bytes(nAt, f.nLength);
        auto to = BlockLayoutDetail::ByteView(v).subspan(f.nFrom, f.nLength);
        std::copy(p, p + f.nLength, to.begin());
    }
    else
    {
        const std::size_t nWidth = BlockLayoutDetail::WidthOf(f.eArt);
        const std::uint32_t u = nWidth == 1 ? r.U8(nAt) : nWidth == 2 ? r.U16(nAt) : r.U32(nAt);
        // A signed field is widened with its sign.
        if (f.eArt == TEnumFeldArt::I16)
            v = static_cast<TMember>(static_cast<std::int16_t>(u));
        else if (f.eArt == TEnumFeldArt::I32)
            v = static_cast<TMember>(static_cast<std::int32_t>(u));
        else
            v = static_cast<TMember>(u);
    }
}

// Every field of the list, at offset nBase of the block.
template <class TRecord, class... TFields>
void WriteFields(TBlockWriter& w, std::size_t nBase, const TRecord& rec, const std::tuple<TFields...>& fields)
{
    std::apply([&](const auto&... f) { (WriteField(w, nBase, rec, f), ...); }, fields);
}

template <class TRecord, class... TFields>
void ReadFields(const TBlockReader& r, std::size_t nBase, TRecord& rec, const std::tuple<TFields...>& fields)
{
    std::apply([&](const auto&... f) { (ReadField(r, nBase, rec, f), ...); }, fields);
}

// How a received block's size is checked against the layout's size.
enum class TEnumGroesse
{
    Exactly,
    AtLeast,
};

// A block: its name (in the errors), its size (the fixed head of a block with variable parts), the
// smallest size a received block may have and whether it must have exactly that size, its fields.
template <class... TFields>
struct TBlockLayout
{
    const char* pszName;
    std::size_t nSize;
    TEnumGroesse eGroesse;
    std::size_t nReadMin;
    std::tuple<TFields...> Fields;

    // The same layout accepting received blocks from n bytes on.
    constexpr TBlockLayout ReadingAtLeast(std::size_t n) const
    {
        TBlockLayout l = *this;
        l.eGroesse = TEnumGroesse::AtLeast;
        l.nReadMin = n;
        return l;
    }
};

template <class... TFields>
constexpr TBlockLayout<TFields...> BlockLayout(const char* pszName, std::size_t nSize, TEnumGroesse eGroesse,
                                               TFields... fields)
{
    return {pszName, nSize, eGroesse, nSize, std::tuple<TFields...>(fields...)};
}

// A writer of the layout's size with every field set; variable parts are appended to it.
template <class TRecord, class TLayout>
TBlockWriter WriteBlock(const TRecord& rec, const TLayout& layout)
{
    TBlockWriter w(layout.nSize, layout.pszName);
    WriteFields(w, 0, rec, layout.Fields);
    return w;
}

// Checks the received block's size, then reads every field.
template <class TRecord, class TLayout>
TRecord ReadBlock(const TBlockReader& r, const TLayout& layout)
{
    if (layout.eGroesse == TEnumGroesse::Exactly)
        r.RequireExactly(layout.nReadMin);
    else
        r.RequireAtLeast(layout.nReadMin);
    TRecord rec;
    ReadFields(r, 0, rec, layout.Fields);
    return rec;
}

} // namespace EtsBridge
