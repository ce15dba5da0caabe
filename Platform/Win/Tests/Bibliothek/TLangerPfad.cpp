// A stand-in of the optional long-path library for the loader's tests and the data module's: its
// long form of a path is the path with "Lang" appended, answered only for a buffer of 260
// characters, as the callers give. Built without KAV_LANGER_PFAD it exports another name only.
#include <cstdint>
#include <cstring>
#include <string>

#ifdef KAV_LANGER_PFAD
extern "C" __attribute__((visibility("default"))) std::uint32_t GetLongPathName_Self(const char* pszPfad, char* pszLang,
                                                                                    std::uint32_t nGroesse)
{
    const std::string s = std::string(pszPfad) + "Lang";
    if (nGroesse != 260 || s.size() >= nGroesse)
        return 0;
    std::memcpy(pszLang, s.c_str(), s.size() + 1);
    return static_cast<std::uint32_t>(s.size());
}
#else
extern "C" __attribute__((visibility("default"))) std::uint32_t GetShortPathName_Self(const char*, char* pszKurz,
                                                                                     std::uint32_t nGroesse)
{
    if (nGroesse > 0)
        pszKurz[0] = '\0';
    return 0;
}
#endif
