// TTabellenFixture: the firmware tables' test fixture - record lines built field by field, a
// compiler over them (not run), blocks of an assembler of the test's own, and hex text of bytes.
//
//   auto pCompiler = Compiler({TSatz(10, 806, 1).P(4, 3).P(15, 0x0A03)});
//   TAsmBlock* pBlock = NeuerBlock("UserVerbindungsTabelle", 0x63F6, 2050);
//   TVerbindungsTabelle Tabelle(pCompiler.get(), pBlock); ...
//   EXPECT_EQ(Hex(pBlock), "03 00 ...");
#pragma once

#include "TCompilerFixture.h"

#include "E_ErrorStr.h"
#include "MessageBox.h"
#include "TAsmBlock.h"
#include "TAssembler.h"

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace KavCompilerTest {

// One record, built field by field.
class TSatz
{
public:
    TSatz(int nHandle, int nTyp, int nParent = 0)
    {
        Ds.Handle = nHandle;
        Ds.Name = AnsiString("R" + std::to_string(nHandle));
        Ds.Typ = static_cast<short>(nTyp);
        Ds.Parent = nParent;
    }
    TSatz& Next(int nNext)
    {
        Ds.Next = nNext;
        return *this;
    }
    TSatz& P(int nNummer, int nWert)
    {
        int* aParam[] = {&Ds.Param1,  &Ds.Param2,  &Ds.Param3,  &Ds.Param4,  &Ds.Param5,  &Ds.Param6,  &Ds.Param7,
                         &Ds.Param8,  &Ds.Param9,  &Ds.Param10, &Ds.Param11, &Ds.Param12, &Ds.Param13, &Ds.Param14,
                         &Ds.Param15, &Ds.Param16, &Ds.Param17, &Ds.Param18, &Ds.Param19};
        *aParam[nNummer - 1] = nWert;
        return *this;
    }
    TSatz& B(int nNummer, bool bWert = true)
    {
        bool* aBool[] = {&Ds.Bool1, &Ds.Bool2, &Ds.Bool3, &Ds.Bool4, &Ds.Bool5,
                         &Ds.Bool6, &Ds.Bool7, &Ds.Bool8, &Ds.Bool9, &Ds.Bool10};
        *aBool[nNummer - 1] = bWert;
        return *this;
    }
    std::string Zeile() const { return Ds.GetDatensatzString().str() + "\r\n"; }

    NobexBasic::TDatenStruktur Ds;
};

class TTabellenFixture : public TCompilerFixture
{
protected:
    static std::string Text(std::initializer_list<TSatz> Saetze)
    {
        std::string s;
        for (const TSatz& Satz : Saetze)
            s += Satz.Zeile();
        return s;
    }
    std::unique_ptr<KavCompiler::TCompiler> Compiler(std::initializer_list<TSatz> Saetze)
    {
        return NeuerCompiler(Text(Saetze));
    }

    // A block of the test's own assembler over one class start .. start + size - 1.
    TAsmBlock* NeuerBlock(const char* sName, std::uint32_t dwStart, std::uint32_t dwGroesse, bool bHighByteFirst = false)
    {
        TAsmKlasse* pKlasse = Asm.NewKlasse(sName, 1, dwStart, dwStart + dwGroesse - 1, TAsmKlasse::akDaten);
        return Asm.NewBlock(sName, pKlasse, bHighByteFirst);
    }

    static std::string Hex(const std::vector<std::uint8_t>& aBytes)
    {
        std::string s;
        char aZiffern[4];
        for (std::uint8_t b : aBytes)
        {
            std::snprintf(aZiffern, sizeof aZiffern, "%02X", b);
            if (!s.empty())
                s += ' ';
            s += aZiffern;
        }
        return s;
    }
    static std::string Hex(const TAsmBlock* pBlock) { return Hex(pBlock->Daten()); }

    // Expects the compiler's error box with that caption and finding (the whole finding: the box's
    // text is it, then the source position), then its E_ErrorStr.
    template <class F>
    void ErwarteBefund(const AnsiString& sCaption, const AnsiString& sBefund, F&& Aufruf)
    {
        Dialogs->Expect(IDOK, sCaption + "-Error", sBefund + "\n");
        EXPECT_THROW(Aufruf(), KavZielsystem::E_ErrorStr) << AnsiToUtf8(sBefund);
        const auto shown = Dialogs->Shown();
        if (!shown.empty())
        {
            EXPECT_TRUE(shown.back().sText.str().starts_with((sBefund + "\nFile: ").str()))
                << AnsiToUtf8(shown.back().sText);
        }
        Dialogs.Check();
    }

    TAssembler Asm{"AsmTest"};
};

} // namespace KavCompilerTest
