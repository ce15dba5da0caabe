// AsmTestHilfen: shared helpers of the assembler tests: hex text of a stream, a temporary folder and
// the independent readers objcopy and srec_cat / srec_cmp.
#pragma once

#include "TMemoryStream.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace AsmTest
{

std::string Text(TMemoryStream& Stream);
std::vector<std::string> Zeilen(const std::string& sText); // split at CR LF; the last line needs one too

class TTestOrdner
{
public:
    TTestOrdner();
    ~TTestOrdner();
    TTestOrdner(const TTestOrdner&) = delete;
    TTestOrdner& operator=(const TTestOrdner&) = delete;

    std::string Datei(const std::string& sName) const { return (m_Pfad / sName).string(); }

private:
    std::filesystem::path m_Pfad;
};

void DateiSchreiben(const std::string& sDatei, const std::string& sInhalt);
std::vector<uint8_t> DateiLesen(const std::string& sDatei);
// Runs a program with its arguments (no shell); answers its exit code.
int Ausfuehren(const std::vector<std::string>& aArgumente);

} // namespace AsmTest
