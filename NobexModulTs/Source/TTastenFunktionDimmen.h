// TTastenFunktionDimmen: the key function "Dimmen": the key switches on a short and dims on a long
// press; the dimming steps, the time between switching and dimming, the telegram repetition and the
// key's status LED.
//
// Record (type 6360): Param3 telegram repetition, Param4 stop telegram, Param5 command, Param6 status
// LED, Param7 step brighter, Param8 step darker, Param9 time base, Param10 time factor (whole int),
// Param11 interval between dimming telegrams.
#pragma once

#include <cstdint>

#include "TFunktionBasis.h"

namespace NobexModulTs {

class T_DB_EnumTastenFunktionDimmen
{
public:
    enum TEnumTelegrammWiederholung : int
    {
        etwNein = 0,
        etwJa = 1
    };
    enum TEnumDimmenTastenFunktion : int
    {
        edtfDunkler = 0,        // "Dunkler (AUS)"
        edtfHeller = 1,         // "Heller (EIN)"
        edtfHellerDunkler = 2   // "Heller / Dunkler (UM)"
    };
    // Steps of dimming up and down: 1.5 %, 3 %, 6 %, 12.5 %, 25 %, 50 %, 100 %.
    enum TEnumHellerDimmen : int
    {
        ehd1_5 = 0, ehd3 = 1, ehd6 = 2, ehd12_5 = 3, ehd25 = 4, ehd50 = 5, ehd100 = 6
    };
    enum TEnumDunklerDimmen : int
    {
        edd1_5 = 0, edd3 = 1, edd6 = 2, edd12_5 = 3, edd25 = 4, edd50 = 5, edd100 = 6
    };
    enum TEnumSchaltenDimmenBasis : int
    {
        esdb100ms = 0
    };
    enum TEnumZeitZwischenDimmtelegrammen : int
    {
        ezd200ms = 0, ezd300ms = 1, ezd400ms = 2, ezd500ms = 3, ezd750ms = 4, ezd1s = 5, ezd2s = 6
    };
};

class TTastenFunktionDimmen : public TFunktionBasis, public T_DB_EnumTastenFunktionDimmen
{
public:
    static constexpr int ncTyp = 6360;

    TTastenFunktionDimmen(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);
    ~TTastenFunktionDimmen() override;

    int GetQuickHelpIndexOffset() const override;  // 1065
    int GetTyp() const override;                   // 6360
    void Write(TDatenStruktur& rDatensatz) override;
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // Takes Param3, Param4, Param5 and Param7 to Param11; the status LED stays the key's own.
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Row 12, the time factor, from the spin editor.
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    TEnumFktStatusLed GetFktStatusLed() const override;
    void SetDefaultFunctionValues() override;
    void SetFktStatusLed(TEnumFktStatusLed eStatusLed) override;

private:
    int m_nQuickHelpIndexOffset = 1065;
    int m_nHelpIndexStatusLed = 1054;
    std::int8_t m_eTelegrammWiederholung = etwNein;
    std::int8_t m_eStoptelegramm = 1;
    std::int8_t m_eTastenFunktion = edtfHellerDunkler;
    std::int8_t m_eStatusLed = efslBetaetigungsanzeige;
    std::int8_t m_eHellerDimmen = ehd100;
    std::int8_t m_eDunklerDimmen = edd100;
    std::int8_t m_eSchaltenDimmenBasis = esdb100ms;
    int m_nSchaltenDimmenFaktor = 4;
    std::int8_t m_eZeitZwischenDimmtelegrammen = ezd200ms;
};

} // namespace NobexModulTs
