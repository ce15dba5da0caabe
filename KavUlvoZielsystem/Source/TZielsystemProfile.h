// TZielsystemProfile: typed access to the module profile through the link (bool, 8-, 16-, 32-bit
// unsigned, text), and the read that writes the value back so that every setting used stands in the
// profile.
//
// Numbers are written as unsigned decimal and read as signed 32-bit decimal, keeping the low bits of
// the type; a text that is no such number raises EConvertError.
#pragma once

#include "AnsiString.h"

#include <cstdint>

namespace EtsBridge {
class TEts2Cdi;
}

namespace KavUlvoZielsystem {

class TZielsystemProfile
{
public:
    explicit TZielsystemProfile(EtsBridge::TEts2Cdi* pEts2Cdi) : pEts2Cdi(pEts2Cdi) {}

    bool ProfileRead(const AnsiString& sSection, const AnsiString& sKey, bool bDefault);
    std::uint8_t ProfileRead(const AnsiString& sSection, const AnsiString& sKey, std::uint8_t bDefault);
    std::uint16_t ProfileRead(const AnsiString& sSection, const AnsiString& sKey, std::uint16_t wDefault);
    std::uint32_t ProfileRead(const AnsiString& sSection, const AnsiString& sKey, std::uint32_t dwDefault);
    AnsiString ProfileRead(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault);

    void ProfileWrite(const AnsiString& sSection, const AnsiString& sKey, bool b);
    void ProfileWrite(const AnsiString& sSection, const AnsiString& sKey, std::uint8_t b);
    void ProfileWrite(const AnsiString& sSection, const AnsiString& sKey, std::uint16_t w);
    void ProfileWrite(const AnsiString& sSection, const AnsiString& sKey, std::uint32_t dw);
    void ProfileWrite(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& s);

    template <class T>
    T ProfileRW(const AnsiString& sSection, const AnsiString& sKey, T vDefault)
    {
        const T v = ProfileRead(sSection, sKey, vDefault);
        ProfileWrite(sSection, sKey, v);
        return v;
    }
    AnsiString ProfileRW(const AnsiString& sSection, const AnsiString& sKey, const char* sDefault)
    {
        return ProfileRW<AnsiString>(sSection, sKey, AnsiString(sDefault));
    }

    EtsBridge::TEts2Cdi* pEts2Cdi;

private:
    std::int32_t ReadZahl(const AnsiString& sSection, const AnsiString& sKey, std::uint32_t dwDefault);
};

} // namespace KavUlvoZielsystem
