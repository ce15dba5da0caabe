// TVkEingangsparameter: resolving the inputs' objects.
#include "TVkEingangsparameter.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TObjektTabelle.h"

namespace KavCompiler {

// Finds the object that belongs to each gate input. Einlesen loads the rows through the base
// class; Erstellen then matches each row's handle against the parents in the object table and
// writes to both sides: the number into the row, the address into the object. The object table
// must be loaded by then.
TVkEingangsparameter::TVkEingangsparameter(TCompiler* pCompilerArg) : pCompiler(pCompilerArg)
{
}

TVkEingangsparameter::~TVkEingangsparameter() = default;

void TVkEingangsparameter::Einlesen()
{
    CompilerLogEintrag("TVkEingangsparameter::Einlesen()");
    TDbVkEingangsparameter::Einlesen(pCompiler);
}

void TVkEingangsparameter::Erstellen()
{
    CompilerLogEintrag("TVkEingangsparameter::Erstellen()");
    for (TDbKavVkEingang& Zeile : EingangsListe)
        ErstellenVkEingang(Zeile);
}

void TVkEingangsparameter::ErstellenVkEingang(TDbKavVkEingang& Zeile)
{
    CompilerLogEintrag("TVkEingangsparameter::ErstellenVkEingang()");
    TDbKavObjekt* pObjekt = nullptr;
    for (TDbKavObjekt& Objekt : pCompiler->ObjektTabelle->Objekte)
        if (Objekt.nParent == Zeile.nHandle)
        {
            if (pObjekt != nullptr)
                CompilerFehler("TVkEingangsparameter::ErstellenVkEingang()", "Zu viele Objekte für einen Eingang"_ansi);
            pObjekt = &Objekt;
        }
    Zeile.wObjektNummer = 0xFFFF;
    // Identifier 26 marks an input object; another one is treated like a missing object and raises
    // the error below.
    if (pObjekt != nullptr && pObjekt->eObjectIdentifier == 26)
    {
        Zeile.wObjektNummer = pObjekt->wObjektNummer;
        // The address follows the input's own number, not its place in the list: input 1 gets 0,
        // input 8 gets 7.
        pObjekt->wAdresse = static_cast<std::uint16_t>(Zeile.nNummer - 1);
    }
    if (Zeile.wObjektNummer == 0xFFFF)
        CompilerFehler("TVkEingangsparameter::ErstellenVkEingang()", "Kein passendes Eingangsobjekt für Eingang gefunden "_ansi);
}

} // namespace KavCompiler
