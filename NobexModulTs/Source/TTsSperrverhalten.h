// TTsSperrverhalten: the lock behaviour of a push-button sensor: whether and how its rockers can be
// locked through the lock object (single rockers, the whole sensor, all like one rocker), and the
// lock object's polarity.
//
// It owns the module's lock object (DON number 1810, variant 1) and keeps it present exactly while the
// lock behaviour is not "Tastsensor nicht gesperrt" (code 2): CreateObjects after the host created the
// node, and every accepted change of the lock behaviour, ask the host to make it so (user-device code
// 3); a refused change is undone. The number of keys comes from the host (constructor,
// SetTastenanzahl), never from the record.
//
// Record (type 6354, child of the sensor node's record): the TDataBasis fields, Param3 lock behaviour,
// Param4 like rocker (sign-extended bytes), Bool3 polarity, Bool4 to Bool7 rocker 1 to 4 locked.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "TDataBasis.h"
#include "T_DB_EnumTsSperrverhalten.h"

class TCell;
class TDrawGridSE;
class TObject;

namespace NobexModulTs {

using NobexBasic::TDataBasis;
using NobexBasic::TDatenManager;
using NobexBasic::TDatenStruktur;

class TTsSperrverhalten : public TDataBasis, public T_DB_EnumTsSperrverhalten
{
public:
    static constexpr int ncKavTsSperrverhalten = 6354;
    static constexpr int ncDonSperrObjekt = 1810;

    // Not locked, polarity "Nicht invertiert", like rocker 2, no rocker locked.
    TTsSperrverhalten(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nAnzahlTasten,
                      int nHandle);
    ~TTsSperrverhalten() override;

    int GetQuickHelpIndexOffset() const override; // 1025
    AnsiString GetName(bool bMitPosition) const override; // the name, never with position
    int GetTyp() const override;                  // 6354
    int ListStyle() const override;               // 1
    int GetIcon() const override;                 // 60 for lock behaviour 0 to 3, else -1
    bool AllowChild(int nTyp) const override;     // false
    void Write(TDatenStruktur& rDatensatz) override;
    // Renames the object with the host's default name of its type (data-transport code 15); false,
    // name kept, when the host has none.
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool AllowDrop(TDataBasis* pObjekt) override; // false
    void Drop(TDataBasis* pObjekt) override;      // nothing
    // No rows (and nothing posted) unless the sensor has 1 to 4 rockers; see the .cpp for the rows.
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    bool Einfuegen(std::map<int, TDatenStruktur>& mapDatensaetze) override;
    // The parameters of the first record of type 6354; neither the record nor the lock object changes.
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    bool CreateObjects() override; // ModifySperrObjekt(false, false)
    bool DeleteObjects();          // ModifySperrObjekt(true, false)
    // Variant 1 when not bLoeschen and the behaviour is not code 2, else 0; DON 1810, companion value 1.
    bool ModifySperrObjekt(bool bLoeschen, bool bAbfrage);

    // A value of 0 or more becomes the number of keys; nothing else happens.
    void SetTastenanzahl(int nAnzahlTasten);
    int GetTastenanzahl() const { return m_nAnzahlTasten; }

    // Plain access, as the host uses it when the number of rockers falls; no check, no write.
    TEnumSperrverhalten GetSperrverhalten() const { return static_cast<TEnumSperrverhalten>(m_eSperrverhalten); }
    void SetSperrverhalten(TEnumSperrverhalten eWert) { m_eSperrverhalten = eWert; }
    TEnumVerhaltenWieWippe GetVerhaltenWieWippe() const
    {
        return static_cast<TEnumVerhaltenWieWippe>(m_eVerhaltenWieWippe);
    }
    void SetVerhaltenWieWippe(TEnumVerhaltenWieWippe eWert) { m_eVerhaltenWieWippe = eWert; }
    TEnumPolaritaet GetPolaritaet() const { return static_cast<TEnumPolaritaet>(m_ePolaritaet); }
    // Rocker 1 to 4; other numbers answer false and are not stored.
    bool GetWippeGesperrt(int nWippe) const;
    void SetWippeGesperrt(int nWippe, bool bGesperrt);

    // Grid handlers, bound by BuildInfoWindow; only the combo change acts.
    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridEllipseClick(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridExit(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridSpinEditChange(TObject* pSender, TCell& Cell, int nCol, int nRow);
    void GridSpinEditOverflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow, double dWert);
    void GridSpinEditUnderflow(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow, double dWert);

private:
    void LeseParameter(const TDatenStruktur& rDatensatz);

    int m_nHelpOffset = 1025;
    int m_nAnzahlTasten = 0;
    std::array<bool, 4> m_abWippeGesperrt = {false, false, false, false};
    std::int8_t m_ePolaritaet = epNichtInvertiert;
    std::int8_t m_eSperrverhalten = esvNichtGesperrt;
    std::int8_t m_eVerhaltenWieWippe = evwWippe2;
};

} // namespace NobexModulTs
