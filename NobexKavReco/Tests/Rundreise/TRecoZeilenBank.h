// TRecoZeilenBank: menu lines of display level 1 as the panel's model writes them (line, function and
// side records through the model classes on the test host; their communication objects and registers
// as the device instance would store them), compiled with the compiler's fixture, the images taken
// into a read-out file by the read-out file writer (with bytes patched in where a test needs values
// the compiler never writes), and one line rebuilt from that file.
#pragma once

#include "TAuslesedateiSchreiber.h"
#include "TCompilerFixture.h"
#include "TFakeHostWindow.h"
#include "TKavTestHost.h"
#include "TRecoErrors.h"
#include "TRecoKav.h"
#include "TRecoKavZeile.h"
#include "TUlvoDatenbank.h"
#include "TZeile.h"

#include <map>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace RecoTest {

class TRecoZeilenBank : public KavCompilerTest::TCompilerFixture
{
public:
    static constexpr int hDisplay = 60; // the display of the compiler fixture's panel

    void SetUp() override;
    void TearDown() override;

    using TSatzAenderung = std::function<void(NobexBasic::TDatenStruktur&)>;
    // A level-1 line n (texts in two languages, named after the first) with the function
    // nFunktion of the line's function list, made by the model class T under the line as the line's
    // factory makes it; fnModell runs before the defaults are set (the variant of the class),
    // fnSatz changes the written function record as a user's edits would; fnNachher runs on the
    // model once its objects exist (changes that replace objects, as the grid makes them).
    template <class T>
    T* Zeile(int n, int nFunktion, const std::function<void(T&)>& fnModell = {}, const TSatzAenderung& fnSatz = {},
             const std::function<void(T&)>& fnNachher = {}, const char* sText1 = "Licht",
             const char* sText2 = "Light")
    {
        NobexKav::TZeile* pZeile = NeueZeile(n, sText1, sText2);
        auto p = std::make_unique<T>(Host.Host(), 1, pZeile->GetHandle(), FunktionsName(nFunktion), 0);
        if (fnModell)
            fnModell(*p);
        p->SetDefaultFunctionValues();
        p->CreateObjects();
        if (fnNachher)
            fnNachher(*p);
        T* pRoh = Host.Uebernehme(std::move(p));
        NobexBasic::TDatenStruktur* d = Host.SchreibeDatensatz(pRoh);
        if (fnSatz)
            fnSatz(*d);
        NobexBasic::TDatenStruktur* z = Host.FindeHandle(pZeile->GetHandle());
        z->Param4 = nFunktion;
        z->Param5 = pRoh->GetHandle();
        return pRoh;
    }
    static AnsiString FunktionsName(int nFunktion);
    // The alarm message of a switching or value function (its record pFunktion) as the function makes
    // it when the user switches the alarm on; fnSatz changes the alarm's record.
    NobexBasic::TDatenStruktur* Alarm(NobexBasic::TDatenStruktur& Funktion, const TSatzAenderung& fnSatz = {});
    // A line without a function.
    NobexKav::TZeile* NeueZeile(int n, const char* sText1 = "Licht", const char* sText2 = "Light");
    // The side record behind a record (nNr = 1 the first).
    NobexBasic::TDatenStruktur* Neben(NobexBasic::TDatenStruktur* d, int nNr = 1);
    NobexBasic::TDatenStruktur* Satz(NobexBasic::TDataBasis* p) { return Host.FindeHandle(p->GetHandle()); }

    // The compile input: the fixture's panel, the model's records, objects and registers.
    std::string Eingabe();
    // Compiles and writes the read-out file (patches applied); false when the compile fails.
    bool Kompiliere();
    // Writes the read-out file again, with the patches set since.
    void Schreibe();
    // The compiled line data descriptor of a line index, and the alarm entry of level-1 line n.
    std::uint32_t Descriptor(int nIndex);
    std::uint32_t AlarmEintrag(int n);
    // Rebuilds line n of level 1 (or of page nSeite on level 2) from the read-out file; the host
    // answers code 66 with nSprache (0 = the setting is off).
    bool Rekonstruiere(int n, int nSprache = 1, NobexKav::T_DB_EnumZeile::TEnumDisplayEbene eEbene =
                                                     NobexKav::T_DB_EnumZeile::edeDisplayEbene1,
                       int nSeite = 0);

    // The rebuilt records.
    std::vector<NobexBasic::TDatenStruktur*> Ist(int nTyp = -1);
    NobexBasic::TDatenStruktur* IstErster(int nTyp);
    NobexBasic::TDatenStruktur* IstNeben(NobexBasic::TDatenStruktur* d, int nNr = 1);
    // Every field of two records but their handles and those listed; side records' names are
    // compared without the owner's handle. The caption names the record and the field.
    static void Vergleiche(const std::string& sSatz, const NobexBasic::TDatenStruktur& Soll,
                           const NobexBasic::TDatenStruktur& Ist, const std::vector<std::string>& Ausser = {});
    // The error lines (UTF-8) of the last reconstruction.
    std::vector<std::string> Fehlerzeilen();

    // The first 8-byte line entry of level-1 line n and its data point's parameter block.
    static std::uint32_t Eintrag(int n) { return 0x10C49 + 8u * (n - 1); }
    std::uint32_t Datenpunkt(int n);

    KavTestHost::TKavTestHost Host;
    NobexKav::TZeile* pLetzteZeile = nullptr;
    int hOrdner = 0;
    // Bytes written over the compiled image, by section.
    std::vector<std::pair<std::string, std::pair<std::uint32_t, std::vector<std::uint8_t>>>> Patches;
    void Setze(const std::string& sSektion, std::uint32_t dwAdresse, std::vector<std::uint8_t> Bytes)
    {
        Patches.push_back({sSektion, {dwAdresse, std::move(Bytes)}});
    }
    // The compiled byte at an address of a section.
    std::uint8_t Byte(const std::string& sSektion, std::uint32_t dwAdresse);

    std::string m_sDatei;
    std::map<std::string, std::map<std::uint32_t, std::uint8_t>> m_Bild;
    std::unique_ptr<NobexRecoBase::TUlvoDatenbank> pDb;
    std::unique_ptr<NobexRecoBase::TRecoErrors> pFehler;
    std::unique_ptr<NobexBasicTest::TFakeHostWindow> pFenster;
    bool bErgebnis = false;
};

} // namespace RecoTest
