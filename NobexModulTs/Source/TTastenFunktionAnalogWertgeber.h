// TTastenFunktionAnalogWertgeber: the key function that sends a temperature or brightness value (EIS 5)
// or a 16-bit value (EIS 10), with the optional adjustment by a long press. The key's function list
// does not offer it and the key's factory refuses its number 6: objects come only from stored records.
//
// Record (type 6364): Param3 value adjustment, Param4 function, Param5 status LED, Param6 pause between
// telegrams, Param7 brightness step, Param8 brightness value, Param9 temperature step, Param10
// temperature value, Param11 step code of the EIS 10 value, Param12 EIS 10 value (the ints whole).
#pragma once

#include <cstdint>

#include "TFunktionBasis.h"

namespace NobexModulTs {

class TTsTaste;

class T_DB_EnumTastenFunktionAnalogWertgeber
{
public:
    enum TEnumWerteVerstellungLang : int
    {
        ewvlGesperrt = 0,
        ewvlFreigegeben = 1
    };
    enum TEnumAnalogWertgeberFunktion : int
    {
        eawfTemperatur = 0,   // "Temperaturwertgeber, EIS 5"
        eawfHelligkeit = 1,   // "Helligkeitswertgeber (EIS 5)"
        eawfWertEis10 = 2     // "Wertgeber, Eis10"
    };
    enum TEnumZeitZwTelegrammen : int
    {
        ezzt0_5s = 0,
        ezzt1s = 1,
        ezzt2s = 2,
        ezzt3s = 3
    };
    // Index into the step list 1, 2, 5, 10, 20, 50, 75, 100, 200, 500, 750, 1000.
    enum eSchrittweiteWertgeberEis10 : int
    {
        esw1 = 0, esw2 = 1, esw5 = 2, esw10 = 3, esw20 = 4, esw50 = 5,
        esw75 = 6, esw100 = 7, esw200 = 8, esw500 = 9, esw750 = 10, esw1000 = 11
    };
};

class TTastenFunktionAnalogWertgeber : public TFunktionBasis, public T_DB_EnumTastenFunktionAnalogWertgeber
{
public:
    static constexpr int ncTyp = 6364;

    // Looks up its key (WM_USER_GETDATAPOINTER with the parent handle) once; null when there is none.
    TTastenFunktionAnalogWertgeber(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                   int nHandle);
    ~TTastenFunktionAnalogWertgeber() override;

    int GetQuickHelpIndexOffset() const override;  // 1100
    int GetTyp() const override;                   // 6364
    void Write(TDatenStruktur& rDatensatz) override;
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void InitFromDB(TDatenStruktur& rDatensatz) override;
    // Takes Param3 to Param12, status LED and function included (no communication object changes).
    bool Paste(TDatenManager<TDatenStruktur>* pTabelle, AnsiString& sText) override;

    void GridComboBoxChange(TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    // Rows 10 and 12 from the spin editor (snapped to its increment), row 14 from the edit.
    void GridExitCell(TDrawGridSE* pGrid, TObject* pSender, TCell& Cell, int nCol, int nRow) override;
    TEnumFktStatusLed GetFktStatusLed() const override;
    void SetDefaultFunctionValues() override;
    void SetFktStatusLed(TEnumFktStatusLed eStatusLed) override;

    // Range check of a numeric text: above nMax it becomes nMax, below nMin nMin (true). A text that
    // is no number answers false, unchanged, after the conversion error's message in a box captioned
    // "Fehler" when bMeldung is set.
    bool CheckAndSetWert(AnsiString& sText, long long nMin, long long nMax, bool bMeldung);
    // The key re-creates its communication objects for the current function (TTsTaste::CreateObjects
    // with the flag); false without a key.
    bool ModifyAnalogWertgeberObjekte(bool bAbfrage);

private:
    int m_nQuickHelpIndexOffset = 1100;
    int m_nHelpIndexStatusLed = 1054;
    std::int8_t m_eWerteVerstellungLang = ewvlGesperrt;
    std::int8_t m_eFunktion = eawfTemperatur;
    std::int8_t m_eStatusLed = efslStatusanzeige;
    std::int8_t m_eZeitZwTelegrammen = ezzt1s;
    int m_nHelligkeitSchritt = 50;
    int m_nHelligkeitWert = 500;
    int m_nTemperaturSchritt = 1;
    int m_nTemperaturWert = 25;
    std::int8_t m_eSchrittweiteEis10 = esw10;
    AnsiString m_sWertEis10;   // the edit row's text, rebuilt from the value at every grid build
    int m_nWertEis10 = 0;
    TTsTaste* m_pTaste = nullptr;  // not owned
};

} // namespace NobexModulTs
