/*
 * Builds the assembler's exception from six texts and throws it with the position of the line that
 * called Werfen. The detail text goes to the base class too, so a plain Exception handler sees it
 * as Message.
 */
#include "EAssemblerLinker.h"

#include <string_view>

EAssemblerLinker::EAssemblerLinker(const AnsiString& sTitel, const AnsiString& sText, const AnsiString& sDetail,
                                   const AnsiString& sQuelldatei, const AnsiString& sZeile, const AnsiString& sFunktion)
    : Exception(sDetail), Titel(sTitel), Text(sText), Detail(sDetail), Quelldatei(sQuelldatei), Zeile(sZeile),
      Funktion(sFunktion)
{
}

void EAssemblerLinker::Werfen(const AnsiString& sText, const AnsiString& sDetail, const AnsiString& sFunktion,
                              std::source_location Ort)
{
    std::string_view sDatei = Ort.file_name();
    // Keeps only the part behind the last slash: "/src/TAssembler.cpp" gives "TAssembler.cpp"; a
    // name without a slash stays whole.
    const auto nSlash = sDatei.find_last_of('/');
    if (nSlash != std::string_view::npos)
        sDatei.remove_prefix(nSlash + 1);
    throw EAssemblerLinker("Assembler/Linker", sText, sDetail, AnsiString(sDatei),
                           AnsiString(static_cast<unsigned long>(Ort.line())), sFunktion);
}
