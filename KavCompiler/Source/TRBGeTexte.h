// TRBGeTexte: the display texts of both languages and the enumeration texts. Filled by its own compiler issue; here it reads and writes nothing yet.
#pragma once

#include <cstdint>

class TAsmBlock;

namespace KavCompiler {

class TCompiler;

class TRBGeTexte
{
public:
    TRBGeTexte(TCompiler* pCompiler, TAsmBlock* pBlockSpr1Arg, TAsmBlock* pBlockSpr2Arg, TAsmBlock* pBlockEnumArg, int nHandleArg);
    ~TRBGeTexte();
    TRBGeTexte(const TRBGeTexte&) = delete;
    TRBGeTexte& operator=(const TRBGeTexte&) = delete;

    // Read phase (the pipeline's read table).
    void Einlesen();
    // Build phase (the pipeline's build table).
    void Erstellen();

    TCompiler* Compiler = nullptr;
    TAsmBlock* BlockSpr1 = nullptr;
    TAsmBlock* BlockSpr2 = nullptr;
    TAsmBlock* BlockEnum = nullptr;
    int nHandle = 0;
};

} // namespace KavCompiler
