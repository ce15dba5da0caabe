// TCompiler: the simulation output of a preview compile - the display processor's parameter data
// cut out of its two images as hex text, the dump text and its file.
#include "TCompiler.h"

#include "CompilerFehler.h"
#include "CompilerTexte.h"
#include "THexFileData.h"
#include "TMemoryStream.h"

namespace KavCompiler {

namespace {

struct RecTeil
{
    const char* sTag;
    const char* sKey; // "<window>.<part>" settings prefix
    std::uint32_t dwStart;
    std::uint32_t dwEnde;
    int nStream;
};

constexpr RecTeil aFlashTeile[] = {
    {"Parameter", "Flash.Parameter", 0x1004B, 0x1271E, 3},
    {"Texte1", "Flash.Text1", 0x12800, 0x13F5F, 4},
    {"Texte2", "Flash.Text2", 0x14200, 0x1595F, 5},
    {"RegisterTabelle", "Flash.RegisterTabelle", 0x15C00, 0x160C7, 6},
    {"TexteEnum", "Flash.TexteEnum", 0x16100, 0x1DDFF, 7}, // the 32000-byte enumeration block
};

constexpr RecTeil aEepromTeile[] = {
    {"Timer", "Eeprom.Timer", 0x29A, 0x2F4, 8}, // the 91-byte heating-clock block
    {"Szenen", "Eeprom.Szenen", 0x100, 0x297, 9},
    {"Passwort", "Eeprom.Passwort", 0x298, 0x299, 10},
};

// The largest image window a setting may ask for (the display processor's flash is 128 KiB).
constexpr std::uint32_t nMaxFenster = 0x100000;

void Anhaengen(TMemoryStream* pZiel, const AnsiString& s)
{
    pZiel->WriteBuffer(s.data(), s.Length());
}

} // namespace

void TCompiler::SimulationsDatenSchreiben()
{
    Log("TCompiler::SimulationsDatenSchreiben()");
    TSimulationsDaten& Sim = *SimulationsDaten;
    TMemoryStream* pDump = Sim.Stream(0);
    for (int i = 0; i < 3; ++i)
        Sim.Stream(i)->Clear();
    for (auto [pQuelle, nZiel] : {std::pair{UserSoftwareRBG.get(), 1}, std::pair{UserSoftwareRBGEEPROM.get(), 2}})
    {
        pQuelle->SetPosition(0);
        if (pQuelle->Size() > 0)
            Sim.Stream(nZiel)->WriteBuffer(pQuelle->Memory(), static_cast<int>(pQuelle->Size()));
    }

    auto Fenster = [&](const char* sFenster, std::uint32_t dwStart, std::uint32_t dwEnde, TMemoryStream* pHex) {
        const AnsiString s(sFenster);
        const std::uint32_t a = ProfileRWHex("Simulation", s + ".dwStart", dwStart);
        const std::uint32_t e = ProfileRWHex("Simulation", s + ".dwEnd", dwEnde);
        const std::uint32_t o = ProfileRWHex("Simulation", s + ".dwOffset", 0);
        const std::uint32_t b = ProfileRWHex("Simulation", s + ".bInit", 0xAA);
        const std::uint32_t c = ProfileRWHex("Simulation", s + ".bSollCheckSumme", 0);
        // The window comes from the profile: a reversed or oversized one would make the image
        // allocate gigabytes; refuse it with the setting's name.
        if (e < a || e - a >= nMaxFenster)
        {
            AnsiString sBefund;
            sBefund.sprintf("Simulation: Fenster %s.dwStart=0x%X dwEnd=0x%X ist ungültig", sFenster, unsigned(a),
                            unsigned(e));
            CompilerFehler("TCompiler::SimulationsDatenSchreiben()", Ansi(sBefund.str()));
        }
        auto p = std::make_unique<KavUlvoZielsystem::THexFileData>(a, e, o, static_cast<std::uint8_t>(b),
                                                                   static_cast<std::uint8_t>(c));
        pHex->SetPosition(0);
        p->Read(pHex, AnsiString(), AnsiString(), nullptr);
        return p;
    };
    auto Teile = [&](const KavUlvoZielsystem::THexFileData& Bild, const auto& aTeile) {
        for (const RecTeil& t : aTeile)
        {
            TMemoryStream* pTeil = Sim.Stream(t.nStream);
            pTeil->Clear();
            const AnsiString sKey(t.sKey);
            const std::uint32_t a = ProfileRWHex("Simulation", sKey + ".dwStart", t.dwStart);
            const std::uint32_t e = ProfileRWHex("Simulation", sKey + ".dwEnd", t.dwEnde);
            std::string sText;
            if (e >= a)
                sText.reserve(2 * std::size_t(e - a + 1));
            for (std::uint64_t dw = a; dw <= e; ++dw)
            {
                char ac[3];
                std::snprintf(ac, sizeof ac, "%02X", unsigned(Bild.GetData(static_cast<std::uint32_t>(dw))));
                sText += ac;
            }
            if (!sText.empty())
                pTeil->WriteBuffer(sText.data(), static_cast<int>(sText.size()));
            pTeil->SetPosition(0);
            Anhaengen(pDump, AnsiString("<") + t.sTag + ">\r\n");
            if (!sText.empty())
                pDump->WriteBuffer(sText.data(), static_cast<int>(sText.size()));
            Anhaengen(pDump, AnsiString("\r\n</") + t.sTag + ">\r\n");
        }
    };

    {
        const auto pFlash = Fenster("DataFlash", 0x10000, 0x1DFFF, Sim.Stream(1));
        Teile(*pFlash, aFlashTeile);
    }
    {
        const auto pEeprom = Fenster("DataEeprom", 0, 0x2FF, Sim.Stream(2));
        Teile(*pEeprom, aEepromTeile);
    }

    const AnsiString sDatei = ProfileRW("Simulation", "sOutputPfad", ".\\317\\Nobex\\Pertano\\Log\\RBGDaten.sim");
    const AnsiString sPfad = PfadImEtsWorkDir(sDatei);
    pDump->SaveToFile(sPfad, VclFileIo::TNameOf::Program); // a new file beside the target, renamed over it when complete
}

} // namespace KavCompiler
