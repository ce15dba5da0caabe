// TReglerFunktionalitaet: the functionality object of the room temperature controller: the operating
// mode after a reset and the presence detection with its comfort extension.
//
// A child of the controller function (its parent handle); its rows do not depend on the controller
// function, but the resource check of its presence object runs through it.
//
// Record: the own record (Typ 6344): Param3..Param6 and Bool3; no side record.
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "AnsiString.h"
#include "NobexHostMessages.h"
#include "TDataBasis.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "T_DB_EnumReglerFunktionalitaet.h"

class TDrawGridSE;
class TObject;
class TCell;

namespace NobexModulRtr {

class TReglerFunktion;

class TReglerFunktionalitaet : public NobexBasic::TDataBasis, public T_DB_EnumReglerFunktionalitaet
{
public:
    using TModifyListe = std::list<NobexBasic::tagRecModifyObject>;

    // The base constructor, the help offset 480 and the defaults.
    TReglerFunktionalitaet(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);

    int GetQuickHelpIndexOffset() const override;
    ~TReglerFunktionalitaet() override;
    AnsiString GetName(bool bMitPosition) const override;
    int GetTyp() const override;
    int ListStyle() const override;
    int GetIcon() const override;
    bool AllowChild(int nTyp) const override;
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override;
    void Drop(NobexBasic::TDataBasis* pObjekt) override;
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, NobexBasic::TDatenStruktur>& mapDatensaetze) override;
    bool ModifyObject(int nVariante, int nDon, int nBegleitwert, bool bAbfrage) override;
    // Takes the five values of the first record of Typ 6344; the presence object and the record stay.
    bool Paste(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pTabelle, AnsiString& sText) override;
    bool CreateObjects() override;
    bool DeleteObjects();

    int GetValueOfAnwesenheitsErfassung() const;
    // The presence object (DON 3070): variant 1 with presence detection, else 0.
    bool ModifyPraesenzObjekt(bool bLoeschen, bool bAbfrage);
    bool PrepareResCheckPraesenzObjekte(TModifyListe* pListe, bool bLoeschen);

    // Grid handlers, bound by BuildInfoWindow.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nSpalte, int nZeile);
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile,
                              double dWert);
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nSpalte, int nZeile,
                               double dWert);

private:
    void LiesWerte(const NobexBasic::TDatenStruktur& Datensatz);
    int Variante(bool bLoeschen) const;

    int m_nHelpOffset = 480;
    // The parent controller function, taken once in the constructor; null when the host knew none.
    TReglerFunktion* m_pReglerFunktion = nullptr;
    std::int8_t m_eBetriebsmodusNachReset = ebnrKomfort;  // Param3
    std::int8_t m_eAnwesenheitsErfassung = eaeKeine;      // Param4
    std::int8_t m_eArtPraesenz = eapPraesenztaste;        // Param6
    bool m_bKomfortverlaengerung = true;                  // Bool3
    int m_nDauerKomfortverlaengerung = 30;                // Param5, minutes
};

} // namespace NobexModulRtr
