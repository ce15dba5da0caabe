// TZeile: one menu line of display level 1 or of a level-2 menu: designation, line text in two
// languages with its x position, line number, display level, service line and password flags, and the
// one line function that it creates, replaces and removes through its factory (CreateFunction).
//
// Calling order expected from the module host:
//   new:     constructor (main window, folder's system, folder's handle, "Zeile", 0) -> SetPosId(n)
//            -> SetZeilenNummer(n) -> SetBezeichnungZeile("Zeile") -> SetDisplayEbene(level)
//            -> record fetched, Write, object listed, tree node
//   loaded:  constructor with the record's values -> InitFromDB -> DatenAbgleich (finds the function)
//
// Record (Typ 6335): Handle, Name = designation, Parent = the level folder, System, Next = side
// record, Param1 position id, Param4 function number, Param5 function handle, Param6 x position,
// Param8 stored value (8-bit, kept as read), Param9 line number, Param12 display level, Bool4
// selectable with the rotary knob, Bool5 service line, Bool6 password protection, String4 text of
// language 1. The side record (Typ 2) holds the text of language 2 in String4; every Write replaces it.
//
// Function change (CreateFunction), as the host sees it: code 47 (may the line change?), 48
// (communication objects below the line go, the user may be asked), 17 (alarm messages), 1 (old
// function object and its records, only when there is one), 64 (registers), the new function with its
// defaults and objects, and code 0 (registered). A number outside the list or a class that this build
// lacks is reported after 47, before anything is removed.
//
// Taking a change back: before the old function goes, the line keeps a copy of it (number, type, name,
// its record with its side records, and the same of its alarm message). When the new function cannot
// get its objects or is not registered, what it made is removed (48, 17, 64) and the old function is
// made again from the copy, as loading makes it: the factory's class for the old number, InitFromDB
// from the copied records, code 0, the alarm message with its own handle and records, DatenAbgleich,
// then RestoreObjects for its communication objects and registers. If that fails too, whatever it
// made goes as well and the line ends without function (number 0), as a failed change is specified.
// What the copy cannot bring back: the old objects' group-address links (the host deleted them with
// the objects once the user agreed at code 48, and no request lets the line read an object's links)
// and a menu item's level-2 lines (the host deleted them at code 47); the restored objects get new
// numbers and handles, and a restored menu item asks for a fresh level-2 menu.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "TCell.h"
#include "T_DB_EnumZeile.h"
#include "TFunktionsContainerKav.h"

namespace NobexKavFkt {
class TKavAlarmMeldung;
}

namespace NobexKav {

class TZeile : public TFunktionsContainerKav, public T_DB_EnumZeile
{
public:
    // Container constructor, the defaults ("Zeile" / "Line", x position 1, line number 1, level 1,
    // selectable with the knob), the function list and the global-parameter map.
    TZeile(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TZeile() override;

    // --- TDataBasis / container operations.
    int GetQuickHelpIndexOffset() const override;  // 1410
    // The plain name (without the function's).
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;                   // 6335
    int ListStyle() const override;                // 1
    // 66 when the function reports an alarm, else 33.
    int GetIcon() const override;
    bool AllowChild(int nTyp) const override;      // false
    void Write(TDatenStruktur& rDatensatz) override;
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override;
    void Drop(NobexBasic::TDataBasis* pObjekt) override;
    // Group "Allgemein" (rows 1 to 9), then the function choice and the function's rows.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;
    bool GlobalParameterEnabled() const override;  // true
    // The function's parameters first (the container); with its result 4 the line's own marked
    // parameters and the text of language 2 in the target's side record.
    int WriteGlobalParameter(TDatenManager<TDatenStruktur>* pTabelle, TDatenStruktur* pDatensatz,
                             AnsiString& sMeldung) override;
    // No communication objects of its own.
    bool CreateObjects() override;
    bool DeleteObjects();

    // --- The factory.
    bool CreateFunction(int& rNummer) override;
    // The 14 functions, for every line on either level.
    void FillFunctionList() override;
    // DeleteFunction(true).
    bool DeleteFunction() override;
    // Removes the function with everything below the line: code 48 (ask flag), 17, the container's
    // code 1, 64. True when all steps succeeded; 17 and 64 run whenever 48 succeeded.
    bool DeleteFunction(bool bAbfrage);
    void SetParentFunktion(TEnumFunktion eFunktion) override;  // no effect
    // Code 47: may the line replace its current function by this number.
    bool CheckCreateFunction(int nNummer);

    // --- Line settings.
    void SetZeilenNummer(int nNummer) { m_nZeilenNummer = nNummer; }
    int GetZeilenNummer() const { return m_nZeilenNummer; }
    void SetDisplayEbene(TEnumDisplayEbene eEbene) { m_eDisplayEbene = eEbene; }
    TEnumDisplayEbene GetDisplayEbene() const { return m_eDisplayEbene; }
    bool IsZeileFromDisplayEbene1() const { return m_eDisplayEbene == edeDisplayEbene1; }
    void SetBezeichnungZeile(const AnsiString& sBezeichnung) { SetName(sBezeichnung); }
    // The function's knob-press action, 0 without function.
    int GetDrehknopfFunktion() const;
    bool GetAnwahlUeberDrehknopf() const { return m_bAnwahlUeberDrehknopf; }
    const AnsiString& GetText1() const { return m_sText1; }
    const AnsiString& GetText2() const { return m_sText2; }
    int GetXPosition() const { return m_nXPosition; }
    bool IsServiceZeile() const { return m_bServiceZeile; }
    bool IsPasswortSchutz() const { return m_bPasswortSchutz; }

    // False when x + length - 1 exceeds the maximum for either text; else true, and pNeuX (when
    // given) receives the largest x at which both texts still fit.
    static bool CheckDisplayLength(const AnsiString& sText1, const AnsiString& sText2, int nX, int nMaximum,
                                   int* pNeuX);
    // The parameters that the global-parameter dialog may copy: ids 2, 3, 4, 5, 8, 9.
    void SetGlobalParameter();

    // --- Grid handlers installed by BuildInfoWindow.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridGroupTitleClick(TObject* pSender, TCell& Cell, int nCol, int nRow, int nState);

private:
    // The rename of the designation when its edit is left: sets the two flags for the exit tail.
    void Umbenennen(const AnsiString& sNeu, bool& bSchreiben, bool& bCode66);
    // A model object below the line as its records stand: own record first, then its side records in
    // chain order.
    struct TObjektKopie
    {
        int nHandle = 0;
        AnsiString sName;
        std::vector<TDatenStruktur> lstDatensaetze;
    };
    // What is needed to make a function again after it went: number, type, the function's records and
    // those of its alarm message.
    struct TFunktionsKopie
    {
        int nNummer = 0;
        int nTyp = 0;
        TObjektKopie Funktion;
        std::optional<TObjektKopie> Alarm;
    };
    // How far DeleteFunction got: 48 refused (nothing changed), a later step failed, or all done.
    enum class TEntfernung { Abgelehnt, Teilweise, Fertig };

    TEntfernung EntferneFunktion(bool bAbfrage);
    // Codes 48 (no question) and 64 for what a failed function left below the line.
    void EntferneObjekteUnterZeile();
    // The copy of the current function; empty without one.
    std::optional<TFunktionsKopie> KopiereFunktion() const;
    TObjektKopie KopiereObjekt(const NobexBasic::TDataBasis& Objekt) const;
    // After a failed change: the old function comes back from the copy (or keeps its object when its
    // removal was refused), else the line is left without function. Answers the number it carries.
    int NachFehlschlag(const std::optional<TFunktionsKopie>& Kopie, int nAlteNummer);
    // Makes the copied function again and registers it; true when it carries its objects again. The
    // alarm message it registered on the way is answered in pAlarm (null when none).
    bool StelleFunktionWiederHer(const TFunktionsKopie& Kopie, NobexKavFkt::TKavAlarmMeldung*& pAlarm);
    // Makes the copied alarm message again with its own handle and registers it; null when it cannot.
    NobexKavFkt::TKavAlarmMeldung* StelleAlarmWiederHer(const TObjektKopie& Kopie);
    // Reads the object's copied records: the side records are put back under their handles for
    // InitFromDB and deleted again afterwards (registration writes a new chain). False when a handle
    // is taken by another record.
    bool LeseKopie(NobexBasic::TDataBasis& Objekt, const TObjektKopie& Kopie);
    // Removes what a failed restore left: the restored function with everything below the line, and
    // the restored alarm message while the host still lists it under that handle.
    void RaeumeAuf(NobexKavFkt::TKavAlarmMeldung* pAlarm, int nAlarmHandle);
    // The text of the function list entry of a number, "---" when none.
    AnsiString FunktionsText(int nNummer) const;

    AnsiString m_sText1 = "Zeile";
    AnsiString m_sText2 = "Line";
    int m_nXPosition = 1;
    int m_nZeilenNummer = 1;
    std::int8_t m_nGespeicherterWert = 0;  // Param8, written back as read
    bool m_bAnwahlUeberDrehknopf = true;
    bool m_bServiceZeile = false;
    bool m_bPasswortSchutz = false;
    TEnumDisplayEbene m_eDisplayEbene = edeDisplayEbene1;
    int m_nMaxTextLaenge = 22;
    TCell::TEnumGroupTitleState m_eGroupTitleState = TCell::gtsOffen;
    int m_nQuickHelpIndexOffset = 1410;
    bool m_bGroupTitleFilter = false;
    bool m_bTexteGeaendert = false;
    bool m_bGeaendert = false;
};

} // namespace NobexKav
