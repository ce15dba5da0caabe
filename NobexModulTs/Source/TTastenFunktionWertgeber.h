// TTastenFunktionWertgeber: the key function "Wertgeber": the key sends a 1-byte value; with the
// adjustment enabled a long press changes the value by a step width at a set pause.
//
// Record (type 6363): Param3 value adjustment by long press, Param5 status LED, Param6 pause between
// telegrams, Param7 step width (whole int), Param8 value (whole int).
#pragma once

#include <cstdint>

#include "TFunktionBasis.h"

namespace NobexModulTs {

class T_DB_EnumTastenFunktionWertgeber
{
public:
    enum TEnumWerteVerstellungLang : int
    {
        ewvlGesperrt = 0,
        ewvlFreigegeben = 1
    };
    enum TEnumZeitZwTelegrammen : int
    {
        ezzt0_5s = 0,
        ezzt1s = 1,
        ezzt2s = 2,
        ezzt3s = 3
    };
};

class TTastenFunktionWertgeber : public TFunktionBasis, public T_DB_EnumTastenFunktionWertgeber
{
public:
    static constexpr int ncTyp = 6363;

    TTastenFunktionWertgeber(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TTastenFunktionWertgeber() override;

    int GetQuickHelpIndexOffset() const override;  // 1090
    int GetTyp() const override;                   // 6363
    void Write(TDatenStruktur& rDatensatz) override;
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // Takes Param3, Param6, Param7 and Param8; the status LED stays the key's own.
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Rows 7 (value) and 10 (step width) from the spin editor.
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    TEnumFktStatusLed GetFktStatusLed() const override;
    void SetDefaultFunctionValues() override;
    void SetFktStatusLed(TEnumFktStatusLed eStatusLed) override;

private:
    int m_nQuickHelpIndexOffset = 1090;
    int m_nHelpIndexStatusLed = 1054;
    std::int8_t m_eWerteVerstellungLang = ewvlGesperrt;
    std::int8_t m_eStatusLed = efslBetaetigungsanzeige;
    std::int8_t m_eZeitZwTelegrammen = ezzt1s;
    int m_nSchrittweite = 10;
    int m_nWert = 255;
};

} // namespace NobexModulTs
