// TVerknuepfungsparameter: building the logic-gate block.
#include "TVerknuepfungsparameter.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TFunktionen.h"
#include "TModulTabelle.h"
#include "TObjektTabelle.h"
#include "TVariablenTabelle.h"
#include "TVkAusgangsparameter.h"
#include "TVkEingangsparameter.h"

namespace KavCompiler {

namespace {

// Builds the logic-gate block and finishes the marks on the gates' objects. Erstellen writes the
// driver descriptor, then walks the modules of the logic type and passes each gate below them to
// ErstellenVerknuepfung. That method collects the lock, input and output objects in the gate row,
// stamps the object rows, and then packs the row into its record. It relies on the input and
// output builders having set object numbers and addresses before, and on bGatterNummer as set by
// Erstellen.
constexpr const char* sWo = "TVerknuepfungsparameter::ErstellenVerknuepfung()";

} // namespace

TVerknuepfungsparameter::TVerknuepfungsparameter(TCompiler* pCompilerArg, TAsmBlock* pBlockArg, int nHandleArg)
    : TDbVerknuepfungsparameter(nHandleArg), pCompiler(pCompilerArg), pBlock(pBlockArg), nModulHandleBau(nHandleArg)
{
}

TVerknuepfungsparameter::~TVerknuepfungsparameter() = default;

void TVerknuepfungsparameter::Einlesen()
{
    CompilerLogEintrag("TVerknuepfungsparameter::Einlesen()");
    TDbVerknuepfungsparameter::Einlesen(pCompiler);
}

void TVerknuepfungsparameter::Erstellen()
{
    CompilerLogEintrag("TVerknuepfungsparameter::Erstellen()");
    tagModulTreiberInfo Descriptor;
    // The descriptor of the target driver is fetched by module type, so the header is written even
    // when there is no gate.
    pCompiler->GetSollModulTreiberDescriptor(wModulTypVerknuepfung, Descriptor);
    pBlock->AddData(Descriptor.wModulTyp);
    pBlock->AddData(Descriptor.bKennung);
    pBlock->AddData(Descriptor.bVersion);

    for (const TDbKavModul& Modul : pCompiler->ModulTabelle->ModulListe)
    {
        if (Modul.wModulTyp != wModulTypVerknuepfung)
            continue;
        // Gate numbers start at 1 again for each logic module and follow the order of
        // VerknuepfungsListe within it.
        bGatterNummer = 1;
        for (TDbKavVerknuepfung& Gatter : VerknuepfungsListe)
            if (Gatter.nParent == Modul.nHandle)
            {
                Gatter.wModulIndex = Modul.wModulIndex;
                ErstellenVerknuepfung(Gatter);
                ++bGatterNummer;
            }
    }
}

// Run this once per gate and build: stamping adds the gate number to the object addresses, so a
// second run would add it again.
void TVerknuepfungsparameter::ErstellenVerknuepfung(TDbKavVerknuepfung& Gatter)
{
    CompilerLogEintrag("TVerknuepfungsparameter::ErstellenVerknuepfung()");
    for (const TDbKavModul& Modul : pCompiler->ModulTabelle->ModulListe)
        if (Modul.nHandle == nModulHandleBau)
            Gatter.wModulIndex = Modul.wModulIndex;

    auto& Objekte = pCompiler->ObjektTabelle->Objekte;
    TDbKavObjekt* pEigenes = nullptr;
    for (TDbKavObjekt& Objekt : Objekte)
        if (Objekt.nParent == Gatter.nHandle)
        {
            // A gate may own one object directly, the lock object; objects of its inputs and
            // outputs hang below their own rows and are not met here.
            if (pEigenes != nullptr)
                CompilerFehler(sWo, "Zu viele Objekte für eine Verknüpfung"_ansi);
            pEigenes = &Objekt;
            Objekt.wModulIndex = Gatter.wModulIndex;
        }
    // 0xFFFF means "no lock object" and goes into the record as it is. An own object with an
    // identifier other than 25 is not taken as the lock.
    Gatter.wSperrobjekt = 0xFFFF;
    if (pEigenes != nullptr && pEigenes->eObjectIdentifier == 25)
    {
        Gatter.wSperrobjekt = pEigenes->wObjektNummer;
        pEigenes->wAdresse = 9;
    }
    // A missing lock object is an error only when the gate asks for one.
    if (Gatter.wSperrobjekt == 0xFFFF && Gatter.bSperrobjektVorhanden == 1)
        CompilerFehler(sWo, "Kein passendes Sperrobjekt für Verknuepfung gefunden "_ansi);

    // Objects of an input or output row: the module index and the gate number in the high byte.
    auto Stempeln = [&](std::int32_t nOwner) {
        for (TDbKavObjekt& Objekt : Objekte)
            if (Objekt.nParent == nOwner)
            {
                Objekt.wModulIndex = Gatter.wModulIndex;
                // The low byte already holds the address inside the gate. Input 3 of gate 2 has
                // address 2 and becomes 2 + 512 = 0x0202; the output of gate 1 becomes 0x0108.
                Objekt.wAdresse = static_cast<std::uint16_t>(Objekt.wAdresse + bGatterNummer * 256);
            }
    };

    // Slots without an input keep 0xFFFF, since the record has eight input words whatever the
    // number of inputs.
    for (std::uint16_t& w : Gatter.wEingangsobjekt)
        w = 0xFFFF;
    // m is both the next free slot and the count of inputs found; the slots fill in the order of
    // EingangsListe.
    unsigned m = 0;
    for (const TDbKavVkEingang& Eingang : pCompiler->VkEingangsparameter->EingangsListe)
    {
        if (Eingang.nParent != Gatter.nHandle)
            continue;
        // The check stands before the store because the record has only eight slots; a ninth input
        // must not reach the arrays.
        if (m == 8)
            CompilerFehler(sWo, "Zu viele Eingänge für Verknüpfung gefunden"_ansi);
        Gatter.wEingangsobjekt[m] = Eingang.wObjektNummer;
        if (Eingang.wObjektNummer == 0xFFFF)
            CompilerFehler(sWo, "Kein gültiges Eingangsobjekt für Verknüpfung"_ansi);
        switch (Eingang.eVerhalten)
        {
        case 1: Gatter.bEingangInvertiert[m] = 0; break;
        case 2: Gatter.bEingangInvertiert[m] = 1; break;
        default: CompilerFehler(sWo, "Dieses enum 'TEnumVerhaltenEingang' wird nicht unterstuetzt!");
        }
        ++m;
        Stempeln(Eingang.nHandle);
    }
    if (m == 0)
        CompilerFehler(sWo, "Keinen Eingang für Verknüpfung gefunden"_ansi);
    Gatter.bAnzahlEingaenge = static_cast<std::uint8_t>(m);

    // The flag tells a gate without an output row apart from one whose row was found; the former
    // stops the build below.
    bool bAusgang = false;
    for (const TDbKavVkAusgang& Ausgang : pCompiler->VkAusgangsparameter->AusgangsListe)
    {
        if (Ausgang.nParent != Gatter.nHandle)
            continue;
        bAusgang = true;
        Gatter.wAusgangsobjekt = Ausgang.wObjektNummer;
        if (Ausgang.wObjektNummer == 0xFFFF)
            CompilerFehler(sWo, "Kein gültiges Ausgangsobjekt für Verknüpfung"_ansi);
        switch (Ausgang.eVerhalten)
        {
        case 1: Gatter.bAusgangInvertiert = 0; break;
        case 2: Gatter.bAusgangInvertiert = 1; break;
        default: CompilerFehler(sWo, "Dieses enum 'TEnumVerhaltenEingang' wird nicht unterstuetzt!");
        }
        Stempeln(Ausgang.nHandle);
    }
    if (!bAusgang)
        CompilerFehler(sWo, "Keinen Ausgang für Verknüpfung gefunden"_ansi);

    // Bit k belongs to input slot k. With only slots 0 and 2 inverted the mask is 0x05.
    Gatter.bInvertierMaske = 0;
    for (int k = 7; k >= 0; --k)
        TFunktionen::SetBitfeld(Gatter.bInvertierMaske, 1, k, Gatter.bEingangInvertiert[k] == 1 ? 1 : 0);

    int nVariablen = 0;
    // The count goes up only for variables whose parent is this module; four pass and the fifth
    // stops the build. The number itself is not written.
    for (const TDbKavVariable& Variable : pCompiler->VariablenTabelle->Variablen)
        if (Variable.nParent == nModulHandleBau && ++nVariablen == 5)
            CompilerFehler(sWo, "Zu viele Variablen für Verknüpfung"_ansi);

    // The record's kind codes differ from the model's: 1 and 2 change places, 0 and 3 stay.
    std::uint8_t bArt = 0;
    switch (Gatter.eArtDerVerknuepfung)
    {
    case 0: bArt = 0; break;
    case 1: bArt = 2; break;
    case 2: bArt = 1; break;
    case 3: bArt = 3; break;
    default: CompilerFehler(sWo, "Dieses enum 'TEnumArtDerVerknuepfung' wird nicht unterstuetzt!");
    }
    std::uint8_t b = 0;
    // Kind 1 with three inputs gives 2 in the low half and 3 in the high half, so 0x32.
    TFunktionen::SetBitfeld(b, 4, 0, bArt);
    TFunktionen::SetBitfeld(b, 4, 4, Gatter.bAnzahlEingaenge);
    pBlock->AddData(b);
    pBlock->AddData(Gatter.bInvertierMaske);

    // The lock polarity and the output filter go where the panel's reconstruction reads them back;
    // the model's defaults (1, 1) give 0 in both.
    b = 0;
    TFunktionen::SetBitfeld(b, 1, 2, Gatter.bVerhaltenSperrobjekt == 2 ? 1 : 0);
    TFunktionen::SetBitfeld(b, 1, 1, Gatter.bAusgangInvertiert == 1 ? 1 : 0);
    // Only 1 and 2 are valid here. Lock polarity 2, an inverted output and send mode 2 together
    // give 0x07.
    switch (Gatter.eSendenBei)
    {
    case 1: TFunktionen::SetBitfeld(b, 1, 0, 0); break;
    case 2: TFunktionen::SetBitfeld(b, 1, 0, 1); break;
    default: CompilerFehler(sWo, "Dieses enum 'TEnumSendenBei' wird nicht unterstuetzt!");
    }
    pBlock->AddData(b);
    b = 0;
    // The filter codes are swapped round too: 3 gives 0x10, 2 gives 0x20, and other values leave
    // the byte 0.
    TFunktionen::SetBitfeld(b, 2, 4, Gatter.bFiltern == 3 ? 1 : Gatter.bFiltern == 2 ? 2 : 0);
    pBlock->AddData(b);

    for (std::uint16_t w : Gatter.wEingangsobjekt)
        pBlock->AddData(w);
    pBlock->AddData(Gatter.wAusgangsobjekt);
    pBlock->AddData(Gatter.wSperrobjekt);
    // This fixed word closes the record: 4 bytes, 8 input words and 3 more words make 26 bytes.
    pBlock->AddData(static_cast<std::uint16_t>(0xFFFF));
}

} // namespace KavCompiler
