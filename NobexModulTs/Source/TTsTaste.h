// TTsTaste: one key of the push-button sensor: a function container holding exactly one key function,
// the factory that turns a function number into a function object, and the communication objects of
// the function under the key's DON number (100 x key number).
//
// A key never makes a communication object itself: it names its DON number and the variant of its
// function's type and asks the host to check the resources (user-device code 54) and to make exactly
// that variant exist (code 3; variant 0 removes every object under the DON number).
//
// Function change (CreateFunction), each failure answering false:
//   side of the key number -> type of the number -> resource check (54) -> name from the list ->
//   old function's objects removed (3, variant 0, asking) -> old function object removed (1) ->
//   new function object (handle 0) -> its objects (3, variant, -1000) -> side, defaults -> new
//   object registered (0) -> function handle and number taken over.
//   A refusal after the old function went brings it back (TFunktionsContainer::WechsleFunktion): the
//   new objects removed (3, variant 0), the old function object made again from its record and
//   registered (0), its objects made (3), so that the key, its function and both records are as
//   they were.
//
// Record (type 6356): the container's fields (Param3 function handle, Param4 function number) and
// Param5 = key number.
#pragma once

#include <memory>
#include <optional>

#include "TFunktionsContainer.h"
#include "T_DB_EnumFunktionBasis.h"
#include "T_DB_EnumTsTaste.h"

namespace NobexModulTs {

class TTsTaste : public TFunktionsContainer, public T_DB_EnumTsTaste, public T_DB_EnumFunktionBasis
{
public:
    static constexpr int ncTyp = 6356;

    // The container (handle 0 draws a new handle), the key number, caption "Funktion der Taste" and
    // the function list. No function object: the host calls CreateFunction (new key) or InitFromDB
    // and DatenAbgleich (loaded key).
    TTsTaste(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nTastenNummer, int nHandle);
    ~TTsTaste() override;

    int GetTyp() const override;                  // 6356
    int GetIcon() const override;                 // 63
    bool AllowChild(int nTyp) const override;     // false
    // The container's fields, then Param5 = key number.
    void Write(TDatenStruktur& rDatensatz) override;
    bool AllowDrop(TDataBasis* pObjekt) override; // false
    // The container's fields, then the key number from Param5.
    void InitFromDB(TDatenStruktur& rDatensatz) override;

    bool CreateFunction(int nNummer) override;
    int GetFunctionType() const override;
    void FillFunctionList() override;
    // Without a function object false. Otherwise the function's objects (DeleteObjects) and then the
    // function object (the container's DeleteFunction) are removed; true when both were. When the host
    // keeps the function object, its objects are made again.
    bool DeleteFunction(bool bAbfrage) override;

    // Type id of a function number (6358 to 6365 for 0 to 7), -1 for any other number.
    int GetFunctionTypeFromNumber(int nNummer) const;
    // The key's DON number and the variant of the type into the record, true. A type without variant
    // shows "Unknown function" / "Error" and answers false.
    bool GetDONObjectDataFromFktType(int nTyp, tagRecModifyObject& rObjekt);
    // Resource check for the objects of a type; false at once for a type below 0.
    bool DoRessourcenCheck(int nTyp);
    // Makes the objects of the current function exist (code 3, companion -1000); false without
    // function or variant.
    bool CreateObjects(bool bAbfrage);
    // Removes the objects of the current function (code 3, variant 0); true without function. A type
    // outside 6358 to 6365 shows "Unknown Function" / "Error" and answers false.
    bool DeleteObjects(bool bAbfrage);
    bool ModifyTastenFunktionObjekte(int nDonNummer, int nVariante, int nBegleitwert, bool bAbfrage);
    // -1 for a number of 0 or less, 0 for an odd, 1 for an even number.
    int GetTastenSeite(int nTastenNummer) const;
    // The function's status LED; "Immer AUS" without function object.
    TEnumFktStatusLed GetFktStatusLed() const;

    int GetTastenNummer() const { return m_nTastenNummer; }
    // 100 x key number.
    int GetDonNummer() const { return m_nTastenNummer * 100; }

private:
    // The variant of a type, without a message; empty for a type without one.
    static std::optional<int> VarianteVonTyp(int nTyp);
    // A new, unregistered object of the class of the type id, with that name and handle (0 draws a new
    // one); null for a type without class.
    std::unique_ptr<TFunktionBasis> ErzeugeFunktion(int nTyp, const AnsiString& sName, int nHandle) const;
    // CreateObjects without asking; true without sending for a function whose type has no variant.
    bool ObjekteAnlegen();

    int m_nTastenNummer = 0;
};

} // namespace NobexModulTs
