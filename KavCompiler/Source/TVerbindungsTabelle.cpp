// TVerbindungsTabelle: building the connection table.
#include "TVerbindungsTabelle.h"

#include "CompilerFehler.h"
#include "TAsmBlock.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TGruppenAdressTabelle.h"

#include <algorithm>

namespace KavCompiler {

// Turns the links between group addresses and objects into word pairs. Einlesen loads the links
// through the base class; Erstellen looks each link's address up in the finished group-address
// table and writes its position with the object number, in list order.
TVerbindungsTabelle::TVerbindungsTabelle(TCompiler* pCompiler, TAsmBlock* pBlock) : Compiler(pCompiler), Block(pBlock)
{
}

void TVerbindungsTabelle::Einlesen()
{
    CompilerLogEintrag("TVerbindungsTabelle::Einlesen()");
    TDbVerbindungsTabelle::Einlesen(Compiler);
}

void TVerbindungsTabelle::Erstellen()
{
    CompilerLogEintrag("TVerbindungsTabelle::Erstellen()");
    if (!Compiler->GruppenAdressTabelle)
        CompilerFehler("TVerbindungsTabelle::Erstellen()", "Keine Gruppenadresstabelle zur Verbindungstabelle");
    const std::vector<std::uint32_t>& Adressen = Compiler->GruppenAdressTabelle->AdressTabelle;
    // The count comes from its own field while the loop walks VerbindungsListe, so the two must
    // agree for the block to be readable.
    Block->AddData(static_cast<std::uint16_t>(nAnzahlVerbindungen));
    for (const TDbKavVerbindung& Verbindung : VerbindungsListe)
    {
        std::uint16_t wReferenz = 0;
        const auto it = std::find(Adressen.begin(), Adressen.end(), Verbindung.nGruppenAdresse);
        if (it != Adressen.end())
        {
            // The first match counts. An address at index 4 gives 5, or 0x8005 when it is
            // internal; adding 1 keeps 0 free for "not found".
            wReferenz = static_cast<std::uint16_t>(it - Adressen.begin() + 1);
            // Internal groups are flagged; 0x80000 itself counts as internal, as in the address table.
            if (Verbindung.nGruppenAdresse >= dwInterneGruppenAdresse)
                wReferenz = static_cast<std::uint16_t>(wReferenz + 0x8000);
        }
        Block->AddData(wReferenz);
        Block->AddData(Verbindung.wObjektNr);
    }
}

} // namespace KavCompiler
