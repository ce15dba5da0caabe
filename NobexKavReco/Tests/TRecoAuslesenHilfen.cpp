/*
 * Gives the read-out tests a recording bus, file readers and a host window. The bus wrapper
 * appends a line to Zeilen before it forwards a call, so a call that fails is in the trace too;
 * Verdichtet later parses those lines again, which ties it to their exact wording. The file
 * helpers split a read-out file into sections, whose hex text an external srec_cat run can decode
 * independently of the assembler that wrote it.
 */
#include "TRecoAuslesenHilfen.h"


#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace RecoTest {

namespace {

// nStellen is a minimum width filled with zeros: Hex(0x12, 4) gives 0x0012, Hex(0x116) gives
// 0x116.
std::string Hex(std::uint32_t n, int nStellen = 0)
{
    char sz[16];
    std::snprintf(sz, sizeof sz, "0x%0*X", nStellen, unsigned(n));
    return sz;
}

} // namespace

// The caller passes the panel's result as an argument, so the panel has already carried out the
// call when the result is replaced here. StopComm and SetAddress are the callers; an entry for
// another call kind has no effect.
std::int16_t TAufrufSpur::Ergebnis(const char* sArt, std::int16_t nPanel) const
{
    const auto it = Verweigert.find(sArt);
    return it == Verweigert.end() ? nPanel : it->second;
}

std::int16_t TAufrufSpur::StartComm()
{
    Zeilen.push_back("StartComm");
    return m_bus.StartComm();
}

std::int16_t TAufrufSpur::StopComm()
{
    Zeilen.push_back("StopComm");
    return Ergebnis("StopComm", m_bus.StopComm());
}

std::int16_t TAufrufSpur::SetAddress(std::uint16_t wFirst, std::uint16_t wPhysAdr)
{
    Zeilen.push_back("SetAddress " + std::to_string(wFirst) + " " + Hex(wPhysAdr, 4));
    return Ergebnis("SetAddress", m_bus.SetAddress(wFirst, wPhysAdr));
}

std::int16_t TAufrufSpur::GetRomMask(std::uint16_t& wMask)
{
    Zeilen.push_back("GetRomMask");
    return m_bus.GetRomMask(wMask);
}

std::int16_t TAufrufSpur::ResetBcu(std::uint16_t wPhysAdr)
{
    Zeilen.push_back("ResetBcu");
    return m_bus.ResetBcu(wPhysAdr);
}

std::int16_t TAufrufSpur::ReadMemBlock(std::uint16_t wStart, std::uint16_t wEnd, std::vector<std::uint8_t>& data)
{
    Zeilen.push_back("ReadMemBlock " + Hex(wStart) + "-" + Hex(wEnd));
    return m_bus.ReadMemBlock(wStart, wEnd, data);
}

std::int16_t TAufrufSpur::WriteMemBlock(std::uint16_t wStart, std::uint16_t wEnd, const std::vector<std::uint8_t>& data,
                                        const std::vector<std::uint8_t>& mask)
{
    Zeilen.push_back("WriteMemBlock " + Hex(wStart));
    return m_bus.WriteMemBlock(wStart, wEnd, data, mask);
}

std::int16_t TAufrufSpur::ReadUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd, std::vector<std::uint8_t>& data)
{
    // The inclusive end becomes a length: 0x6000 to 0x600A is written as "0x6000 11". Verdichtet
    // reads both numbers back.
    Zeilen.push_back("ReadUserMemBlock " + Hex(dwStart) + " " + std::to_string(dwEnd + 1 - dwStart));
    return m_bus.ReadUserMemBlock(dwStart, dwEnd, data);
}

std::int16_t TAufrufSpur::WriteUserMemBlock(std::uint32_t dwStart, std::uint32_t dwEnd,
                                            const std::vector<std::uint8_t>& data, const std::vector<std::uint8_t>& mask)
{
    // A write to 0xFFB00 is logged as a command without its address, for example "Command AA 43
    // FF"; Verdichtet looks for these texts.
    std::string s = dwStart == 0xFFB00 ? "Command" : "WriteUserMemBlock " + Hex(dwStart);
    for (std::uint8_t b : data)
    {
        // Room for a space, two digits and the closing 0.
        char sz[4];
        std::snprintf(sz, sizeof sz, " %02X", b);
        s += sz;
    }
    // Each mask byte other than 0xFF adds its own " (mask)". Such a line no longer equals the
    // plain command texts Verdichtet compares whole.
    for (std::uint8_t b : mask)
        if (b != 0xFF)
            s += " (mask)";
    Zeilen.push_back(s);
    return m_bus.WriteUserMemBlock(dwStart, dwEnd, data, mask);
}

std::int16_t TAufrufSpur::ExecuteProcedure(std::uint16_t wWindow, std::uint16_t wPhysAdr, bool bLocal,
                                           const std::vector<std::uint8_t>& procedure,
                                           const std::vector<Ets2::RecEts2Segment>& segments)
{
    Zeilen.push_back("ExecuteProcedure");
    return m_bus.ExecuteProcedure(wWindow, wPhysAdr, bLocal, procedure, segments);
}

std::int16_t TAufrufSpur::DbDoDownload2(std::uint16_t wWindow, std::int32_t nDeviceId, std::uint16_t wNewPhysAdr,
                                        std::uint16_t wOldPhysAdr, const std::array<std::uint8_t, 12>& programming,
                                        std::uint16_t wMode)
{
    Zeilen.push_back("DbDoDownload2");
    return m_bus.DbDoDownload2(wWindow, nDeviceId, wNewPhysAdr, wOldPhysAdr, programming, wMode);
}

// Works on a copy and leaves Zeilen as it is. A sequence is folded only when it is complete, from
// the three opening commands through at least one piece to the closing command; otherwise its
// first line is copied and the search goes on at the next line.
std::vector<std::string> TAufrufSpur::Verdichtet() const
{
    std::vector<std::string> v;
    for (std::size_t i = 0; i < Zeilen.size();)
    {
        // 'A', 'I' d, 'J' m, pieces, 'C' FF
        if (i + 3 < Zeilen.size() && Zeilen[i] == "Command AA 41" && Zeilen[i + 1].rfind("Command AA 49 ", 0) == 0 &&
            Zeilen[i + 2].rfind("Command AA 4A ", 0) == 0)
        {
            const std::string sDev = Zeilen[i + 1].substr(std::string("Command AA 49 ").size());
            const std::string sTyp = Zeilen[i + 2].substr(std::string("Command AA 4A ").size());
            std::size_t k = i + 3;
            std::vector<std::pair<std::uint32_t, unsigned>> stuecke;
            while (k < Zeilen.size() && Zeilen[k].rfind("ReadUserMemBlock ", 0) == 0)
            {
                // 17 is the length of "ReadUserMemBlock " with its space; the address and the
                // length follow.
                std::istringstream in(Zeilen[k].substr(17));
                std::string sAdr;
                unsigned n = 0;
                in >> sAdr >> n;
                // Base 16 accepts the 0x prefix that Hex wrote.
                stuecke.emplace_back(static_cast<std::uint32_t>(std::stoul(sAdr, nullptr, 16)), n);
                ++k;
            }
            if (k < Zeilen.size() && Zeilen[k] == "Command AA 43 FF" && !stuecke.empty())
            {
                // The range runs from the first piece's start to the last piece's end: 23 pieces
                // of 11 bytes and one of 3 from 0x10000 on are 256 bytes, so it ends at 0x100FF. A
                // gap between pieces would not show.
                std::string s = "Memory dev " + sDev + " type " + sTyp + " " + Hex(stuecke.front().first) + "-" +
                                Hex(stuecke.back().first + stuecke.back().second - 1) + ":";
                // Runs of equal piece lengths as "11 x23".
                for (std::size_t j = 0; j < stuecke.size();)
                {
                    std::size_t e = j;
                    // The first comparison is of piece j with itself, so e moves at least one on
                    // and the outer loop ends.
                    while (e < stuecke.size() && stuecke[e].second == stuecke[j].second)
                        ++e;
                    s += " " + std::to_string(stuecke[j].second);
                    if (e - j > 1)
                        s += " x" + std::to_string(e - j);
                    j = e;
                }
                v.push_back(s);
                // Continues behind the closing command, which is part of the folded line.
                i = k + 1;
                continue;
            }
        }
        v.push_back(Zeilen[i]);
        ++i;
    }
    return v;
}

void BeispielProfil(ZsTest::TZsUmgebung& u, const char* sFirmware)
{
    for (auto [k, v] : BeispielProfilSchluessel(sFirmware))
        u.SetzeProfil("Reconstruction", k, v);
}

// A file that can't be opened gives an empty string, the same as an empty file.
std::string Lesen(const std::string& sDatei)
{
    std::ifstream in(sDatei, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void Schreiben(const std::string& sDatei, const std::string& s)
{
    std::ofstream out(sDatei, std::ios::binary | std::ios::trunc);
    out << s;
}

// Stops at the first place that is not a complete section and returns the sections found up to
// there, so a test should check the count or the names.
std::vector<std::pair<std::string, std::string>> Sektionen(const std::string& sDatei)
{
    std::vector<std::pair<std::string, std::string>> v;
    const std::string s = Lesen(sDatei);
    std::size_t p = 0;
    while (p < s.size())
    {
        const std::size_t e = s.find(">\r\n", p);
        if (s[p] != '<' || e == std::string::npos)
            break;
        const std::string sName = s.substr(p + 1, e - p - 1);
        const std::string sZu = "</" + sName + ">\r\n";
        // The closing tag must carry the same name and its line end; text between the tags is not
        // interpreted.
        const std::size_t z = s.find(sZu, e);
        if (z == std::string::npos)
            break;
        // Skips the three characters of ">", CR and LF that end the opening tag.
        std::string sInhalt = s.substr(e + 3, z - e - 3);
        if (sInhalt.rfind("SX \r\n", 0) == 0)
            sInhalt.erase(0, 5);
        v.emplace_back(sName, sInhalt);
        p = z + sZu.size();
    }
    return v;
}

std::vector<std::uint8_t> SrecCat(const std::string& sHex, const char* sFormat, std::uint32_t dwStart)
{
    // mkdtemp replaces the six X in place, so the array must be writable; each call gets its own
    // folder.
    char szOrdner[] = "/tmp/recosreccat-XXXXXX";
    if (!mkdtemp(szOrdner))
        return {};
    const std::filesystem::path o(szOrdner);
    Schreiben((o / "in.hex").string(), sHex);
    char szOffset[32];
    // The negative offset moves dwStart to 0: a record at 0x6000 lands at byte 0 of the binary
    // file when dwStart is 0x6000.
    std::snprintf(szOffset, sizeof szOffset, "-0x%X", unsigned(dwStart));
    const std::string sCmd = "srec_cat " + (o / "in.hex").string() + " -" + sFormat + " -offset " + szOffset +
                             " -o " + (o / "out.bin").string() + " -binary 2>/dev/null";
    std::vector<std::uint8_t> v;
    // Any other exit status, also that of a missing srec_cat, leaves v empty.
    if (std::system(sCmd.c_str()) == 0)
    {
        const std::string b = Lesen((o / "out.bin").string());
        v.assign(b.begin(), b.end());
    }
    // With an error code the removal reports failure without throwing, so the bytes are still
    // returned.
    std::error_code ec;
    std::filesystem::remove_all(o, ec);
    return v;
}

// The caller's pointer variable is captured by reference and read at each message. It may be null
// or change after the window is made, but must outlive the window.
THostFenster::THostFenster(bool*& pAbbruch)
    : m_h(CreateStandInWindow([&pAbbruch](HWND, UINT nMsg, WPARAM, LPARAM) -> LRESULT {
          if (nMsg == NobexBasic::WM_USER_PROGRESSSTOPEX && pAbbruch)
              *pAbbruch = true;
          return 0;
      }, "RecoHost"))
{
}

THostFenster::~THostFenster()
{
    DestroyWindow(m_h);
}

} // namespace RecoTest
