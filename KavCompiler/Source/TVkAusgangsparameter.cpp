// TVkAusgangsparameter: resolving the outputs' objects.
#include "TVkAusgangsparameter.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TObjektTabelle.h"

namespace KavCompiler {

// Finds the object that belongs to each gate output. Einlesen loads the rows through the base
// class; Erstellen then searches the object table for each row's handle, stores the object's
// number in the row and the address in the object. The object table must therefore be loaded
// before Erstellen runs.
TVkAusgangsparameter::TVkAusgangsparameter(TCompiler* pCompilerArg) : pCompiler(pCompilerArg)
{
}

TVkAusgangsparameter::~TVkAusgangsparameter() = default;

void TVkAusgangsparameter::Einlesen()
{
    CompilerLogEintrag("TVkAusgangsparameter::Einlesen()");
    TDbVkAusgangsparameter::Einlesen(pCompiler);
}

void TVkAusgangsparameter::Erstellen()
{
    CompilerLogEintrag("TVkAusgangsparameter::Erstellen()");
    for (TDbKavVkAusgang& Zeile : AusgangsListe)
        ErstellenVkAusgang(Zeile);
}

void TVkAusgangsparameter::ErstellenVkAusgang(TDbKavVkAusgang& Zeile)
{
    CompilerLogEintrag("TVkAusgangsparameter::ErstellenVkAusgang()");
    TDbKavObjekt* pObjekt = nullptr;
    for (TDbKavObjekt& Objekt : pCompiler->ObjektTabelle->Objekte)
        if (Objekt.nParent == Zeile.nHandle)
        {
            // The search goes on after a match so that a second object for the same output is
            // noticed.
            if (pObjekt != nullptr)
                CompilerFehler("TVkAusgangsparameter::ErstellenVkAusgang()", "Zu viele Objekte für einen Ausgang"_ansi);
            pObjekt = &Objekt;
        }
    Zeile.wObjektNummer = 0xFFFF;
    // Only identifier 27 counts as an output object. With another identifier the number stays
    // 0xFFFF and ends in the same error below as no object.
    if (pObjekt != nullptr && pObjekt->eObjectIdentifier == 27)
    {
        Zeile.wObjektNummer = pObjekt->wObjektNummer;
        pObjekt->wAdresse = static_cast<std::uint16_t>(8);
    }
    if (Zeile.wObjektNummer == 0xFFFF)
        CompilerFehler("TVkAusgangsparameter::ErstellenVkAusgang()", "Kein passendes Ausgangsobjekt für Ausgang gefunden "_ansi);
}

} // namespace KavCompiler
