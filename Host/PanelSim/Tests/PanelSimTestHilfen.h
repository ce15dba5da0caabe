// PanelSimTestHilfen: a fresh temporary folder per test, and the literal byte forms the tests send.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace PanelSimTest
{

using Bytes = std::vector<std::uint8_t>;

// Owns one folder for the lifetime of the object; copying is deleted because the first copy
// destroyed would remove the folder under the other.
class TTestOrdner
{
public:
    TTestOrdner()
    {
        // mkdtemp overwrites the six X in place, so the path is built in a writable string.
        std::string s = (std::filesystem::temp_directory_path() / "panelsimtest-XXXXXX").string();
        if (char* p = mkdtemp(s.data()))
            m_path = p;
    }
    ~TTestOrdner()
    {
        // With an error_code, remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TTestOrdner(const TTestOrdner&) = delete;
    TTestOrdner& operator=(const TTestOrdner&) = delete;
    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& sName) const { return (m_path / sName).string(); }

private:
    std::filesystem::path m_path;
};

// Binary mode keeps each CR LF as stored; a file that cannot be opened reads as an empty string.
inline std::string Lesen(const std::string& sDatei)
{
    std::ifstream in(sDatei, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void Schreiben(const std::string& sDatei, const std::string& s)
{
    std::ofstream out(sDatei, std::ios::binary | std::ios::trunc);
    out << s;
}

// "B0 11 F0" -> {0xB0, 0x11, 0xF0}.
inline Bytes Hexbytes(const std::string& s)
{
    Bytes v;
    std::istringstream in(s);
    std::string sOktett;
    while (in >> sOktett)
        v.push_back(static_cast<std::uint8_t>(std::stoul(sOktett, nullptr, 16)));
    return v;
}

inline std::string Hex(const Bytes& v)
{
    std::string s;
    // Holds a space, two digits and the closing NUL.
    char sz[4];
    for (std::uint8_t b : v)
    {
        std::snprintf(sz, sizeof sz, s.empty() ? "%02X" : " %02X", b);
        s += sz;
    }
    return s;
}

} // namespace PanelSimTest
