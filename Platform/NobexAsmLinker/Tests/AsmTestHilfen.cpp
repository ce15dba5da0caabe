/*
 * Turns the assembler's stream into text and lines, keeps files in a temporary folder and starts
 * outside programs that read them. The folder object must outlive each use of its files, because
 * its destructor deletes them.
 */
#include "AsmTestHilfen.h"

#include "Process.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace AsmTest
{

std::string Text(TMemoryStream& Stream)
{
    return std::string(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
}

std::vector<std::string> Zeilen(const std::string& sText)
{
    std::vector<std::string> aZeilen;
    size_t nPos = 0;
    while (nPos < sText.size())
    {
        const size_t nEnde = sText.find("\r\n", nPos);
        if (nEnde == std::string::npos)
        {
            // A last line without CR LF gets a marker, so a comparison with the expected lines
            // fails.
            aZeilen.push_back(sText.substr(nPos) + "<ohne CR LF>");
            break;
        }
        aZeilen.push_back(sText.substr(nPos, nEnde - nPos));
        nPos = nEnde + 2;
    }
    return aZeilen;
}

TTestOrdner::TTestOrdner()
{
    // mkdtemp replaces the six X in place, so the text must be a writable string.
    std::string sMuster = (std::filesystem::temp_directory_path() / "asmtest-XXXXXX").string();
    if (char* p = mkdtemp(sMuster.data()))
        m_Pfad = p;
    else
        throw std::runtime_error("mkdtemp failed");
}

TTestOrdner::~TTestOrdner()
{
    // A failed deletion is reported in ec instead of being thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_Pfad, ec);
}

void DateiSchreiben(const std::string& sDatei, const std::string& sInhalt)
{
    std::ofstream f(sDatei, std::ios::binary);
    f << sInhalt;
}

std::vector<uint8_t> DateiLesen(const std::string& sDatei)
{
    std::ifstream f(sDatei, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

int Ausfuehren(const std::vector<std::string>& aArgumente)
{
    TProcess Prozess = TProcess::Start(aArgumente);
    return Prozess.Wait();
}

} // namespace AsmTest
