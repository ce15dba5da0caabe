// TTsWippe: one rocker of the push-button sensor (the two keys of a pair used together): a function
// container with the rocker's function list, the factory of the rocker functions and the requests for
// their communication objects.
//
// The rocker names, for its number n and its function, the DON number 2000 + 100 x n and a variant,
// and has the host check the resources and make exactly that variant exist (user-device codes 54 and
// 3). Function number -> type id -> variant:
//   0 "Keine Funktion" 6367 -1 (no object)   1 "Schalten" 6368 1   2 "Dimmen" 6369 2
//   3 "Jalousie" 6370 3   4 (not in the list) 6371 -1   type 6372 (stored records only): no variant
//
// Function change (CreateFunction): resource check for the requested type (54), then the container's
// WechsleFunktion: old objects removed (3, variant 0, asking), old function removed (1), new
// function object, its objects (3, none for a negative variant), registered (0); a refusal after the
// old function went brings it back with its record and objects.
//
// Record (type 6366): the container's fields (Param3 function handle, Param4 function number) and
// Param5 = rocker number. Children: the function object and the rocker status (TTsWippeStatus).
#pragma once

#include <memory>

#include "NobexHostMessages.h"
#include "TFunktionsContainer.h"
#include "T_DB_EnumFunktionBasis.h"
#include "T_DB_EnumTsWippe.h"

namespace NobexModulTs {

class TTsWippe : public TFunktionsContainer, public T_DB_EnumTsWippe, public T_DB_EnumFunktionBasis
{
public:
    static constexpr int ncKavTsWippe = 6366;

    // As the container; caption "Funktion der Wippe", the function list filled. No function object:
    // the host calls CreateFunction for a new rocker, InitFromDB and DatenAbgleich for a loaded one
    // (which is constructed with rocker number 0).
    TTsWippe(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nWippenNummer,
             int nHandle);
    ~TTsWippe() override;

    int GetTyp() const override;  // 6366
    int GetIcon() const override; // 64
    // The container's fields, Param5 = rocker number.
    void Write(TDatenStruktur& rDatensatz) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;

    // True when the function of the number exists afterwards; the function number is then the one
    // made (0 for a number the list lacks). False, everything kept, when a step is refused.
    bool CreateFunction(int nNummer) override;
    int GetFunctionType() const override; // the function object's type, -1 without one
    void FillFunctionList() override;
    // Removes the function's objects (asking when bAbfrage) and the function object through the host.
    // False without function object, or when either is refused; a refused removal of the function
    // object puts its communication objects back.
    bool DeleteFunction(bool bAbfrage) override;

    // Type id of a function number (table above), -1 for any other number.
    int GetFunctionTypeFromNumber(int nNummer) const;
    // The rocker's DON number and the type's variant into rObjekt. A type other than 6367 to 6371 shows
    // "Unknown function" / "Error" and answers false.
    bool GetDONObjectDataFromFktType(int nTyp, tagRecModifyObject& rObjekt);
    // Resource check (user-device code 54) for the objects of the type; false for a negative type.
    bool DoRessourcenCheck(int nTyp);
    // Creates the objects of the current function (companion value -1000). False without function;
    // true without sending when the function has no objects.
    using TFunktionsContainer::CreateObjects;
    bool CreateObjects(bool bAbfrage);
    // Removes the objects of the current function (variant 0). True without function or for a function
    // without objects; a type the rocker does not know shows "unbekannte Funktion" / "Fehler", false.
    bool DeleteObjects(bool bAbfrage);
    bool ModifyWippenFunktionObjekte(int nDonNummer, int nVariante, int nBegleitwert, bool bAbfrage);
    // User-device code 5 with the number; the host answers 1 for every number.
    bool CallCheckCreateFunction(int nNummer);

    int GetWippenNummer() const { return m_nWippenNummer; }
    int GetDonNummer() const { return 2000 + 100 * m_nWippenNummer; }

private:
    // The variant of a function type, without a message; false for a type without one.
    static bool VarianteVonTyp(int nTyp, int& nVariante);
    // A new, unregistered object of the class of the type id (6367 to 6371), with that name and handle
    // (0 draws a new one); null for another type.
    std::unique_ptr<TFunktionBasis> ErzeugeFunktion(int nTyp, const AnsiString& sName, int nHandle) const;

    int m_nWippenNummer = 0;
};

} // namespace NobexModulTs
