// ReglerHostAnfragen: the requests that all four controller objects send to the host window, and the
// record and editor helpers they share.
//
// The controller objects never create communication objects or records themselves: they ask the host
// (the main window, which hands the requests on to the open device instance) through the messages of
// NobexHostMessages.h. The request records live on the caller's stack while the message is sent.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <vector>

#include "AnsiString.h"
#include "NobexHostMessages.h"
#include "TDataBasis.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "TObject.h"
#include "WinTypes.h"

namespace NobexModulRtr {

class TReglerFunktion;

using TModifyListe = std::list<NobexBasic::tagRecModifyObject>;


// Data-transport code 17: may the existing objects of these DON numbers go? The host asks the user
// where group addresses are linked. True to go on.
bool FrageObjekteLoeschen(NobexBasic::TDataBasis& Sender, const std::list<int>& lstDon);

// The controller function whose child the object is (WM_USER_GETDATAPOINTER with the parent handle),
// null when the host knows none. The children keep the answer from their constructor (the host makes
// and loads the controller function before them and deletes it after them) and ask afresh where a
// step names it.
TReglerFunktion* HoleReglerFunktion(const NobexBasic::TDataBasis& Kind);

// WM_USER_GETHIGHACCESS: true when the main program runs with full access.
bool HatVollzugriff(const NobexBasic::TDataBasis& Objekt);

// Fetches the object's own record (WM_USER_GETNEBENDATENSATZ: parent and system handle, own handle)
// and writes the object into it; nothing happens while no device is open.
void SchreibeEigenenDatensatz(NobexBasic::TDataBasis& Objekt);

void PosteAnHost(const NobexBasic::TDataBasis& Objekt, UINT nMsg, WPARAM wParam, LPARAM lParam);

// Appends one resource-check entry: only the DON number and the variant are set.
void HaengeAn(TModifyListe& lstListe, int nDon, int nVariante);

// The low byte of a record field as a signed code (a field of 257 reads as 1, 255 as -1).
constexpr std::int8_t LowByte(int nFeld)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(nFeld & 0xFF));
}

// The new value of a combo row from its in-place editor: the chosen position for a yes/no row, else the
// stored value of the chosen entry. False when the sender is no combo editor or nothing is chosen.
bool LiesComboWert(TObject* pEditor, bool bJaNein, int& nWert);
// The value of the spin editor as a signed 16-bit number, or as its decimal value. False when the
// sender is no spin editor.
bool LiesSpinWert(TObject* pEditor, int& nWert);
bool LiesSpinWert(TObject* pEditor, double& dWert);

// Paste: the first record of the type on the clipboard into rZiel; false when there is none.
bool KopiereErstenDatensatz(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pTabelle, int nTyp,
                            NobexBasic::TDatenStruktur& rZiel);

// The guarded change of a child of the controller function (set points, functionality, output) after
// the caller has put the new value into the member:
//   1. fnVorbereiten fills a fresh list with what the new value needs;
//   2. the kept controller function pRegler runs the resource check on it
//      (TReglerFunktion::CallDONRessourcenCheck); without one the preparation's answer stands;
//   3. fnAendern changes the objects (the host may ask before linked objects go).
// All three true: the record is written and WM_USER_ABGLEICHFORMVERW and WM_USER_AKTUALISIEREANSICHT
// are posted with (column, row). Otherwise fnZuruecknehmen puts the old value back, nothing is written
// and only WM_USER_AKTUALISIEREANSICHT is posted. Answers whether the change was taken.
bool GeschuetzteAenderung(NobexBasic::TDataBasis& Kind, TReglerFunktion* pRegler,
                          const std::function<bool(TModifyListe*)>& fnVorbereiten,
                          const std::function<bool()>& fnAendern, const std::function<void()>& fnZuruecknehmen,
                          int nSpalte, int nZeile);

} // namespace NobexModulRtr
