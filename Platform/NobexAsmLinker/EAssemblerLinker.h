// EAssemblerLinker: the assembler's exception, with the six texts that the caller's error box shows.
//
// Texts in this order: title, heading, detail, source file, source line, function. Message is the
// detail text, which names the assembler, block and class concerned.
#pragma once

#include "Exception.h"

#include <source_location>

class EAssemblerLinker : public Exception
{
public:
    EAssemblerLinker(const AnsiString& sTitel, const AnsiString& sText, const AnsiString& sDetail,
                     const AnsiString& sQuelldatei, const AnsiString& sZeile, const AnsiString& sFunktion);

    // Throws with the title "Assembler/Linker" and the file and line of the caller.
    [[noreturn]] static void Werfen(const AnsiString& sText, const AnsiString& sDetail, const AnsiString& sFunktion,
                                    std::source_location Ort = std::source_location::current());

    AnsiString Titel;
    AnsiString Text;
    AnsiString Detail;
    AnsiString Quelldatei;
    AnsiString Zeile;
    AnsiString Funktion;
};
