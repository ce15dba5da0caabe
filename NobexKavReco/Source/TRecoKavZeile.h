// TRecoKavZeile: one menu line of display level 1 or of a level-2 page, rebuilt from a panel image -
// the line record (Typ 6335) with its texts in two languages, the record of the function the line
// carries, that function's communication objects and register and, for switching and value lines,
// the line's alarm message (Typ 6388).
//
// Where a line finds its data: the line entry (8 bytes of the display flash, by level, page and line
// number) gives the line mode, kind and positions and the data point number; the line data
// descriptor (bus-side memory, found by the line index) gives the data point kind, a second number
// and the object numbers; the data point parameter block (26 bytes of the display flash) gives the
// limits, factor, step and the address of the function's texts. The readers over these blocks are
// made on demand and owned.
//
// Only a line of display level 1 opens a level-2 page (line mode 0 = menu item with a jump into the
// level below); on a level-2 line mode 0 is no function, so image data can never nest pages.
//
// Created by its level with the level's areas, RecoParameter() is called once, then it is deleted.
#pragma once

#include "TRecoKavTeil.h"
#include "T_DB_EnumFunktionWert.h"
#include "T_DB_EnumKavAlarmMeldung.h"
#include "T_DB_EnumKavFktAscii.h"
#include "T_DB_EnumKavFktDatumUhrzeit.h"
#include "T_DB_EnumZeile.h"

#include <cstdint>
#include <memory>
#include <vector>

class TMemoryStream;

namespace NobexKavReco {

class TRecoKavZeile : public TRecoKavTeil
{
public:
    using TEnumDisplayEbene = NobexKav::T_DB_EnumZeile::TEnumDisplayEbene;
    using TEnumEISTyp = NobexKavFkt::T_DB_EnumFunktionWert::TEnumEISTyp;
    using TEnumEis6AnzeigeFormat = NobexKavFkt::T_DB_EnumFunktionWert::TEnumEis6AnzeigeFormat;
    using TEnumAlarmAnzeigeStyle = NobexKavFkt::T_DB_EnumKavAlarmMeldung::TEnumAlarmAnzeigeStyle;
    using TEnumArtZeilenFunktion = NobexKavFkt::T_DB_EnumKavFktDatumUhrzeit::TEnumArtZeilenFunktion;
    using TEnumRueckmeldeArt = NobexKavFkt::T_DB_EnumKavFktAscii::TEnumRueckmeldeArt;

    // pBereich1: the bus-side processor's user memory; pBereich2: the display processor's flash (both
    // by absolute address); pBereich3, pBereich4: the panel's general parameter block and the display
    // EEPROM, only handed on to a level-2 page. nParent: the level-1 folder or the level-2 page record.
    // eEbene: edeDisplayEbene1 for a line of level 1, edeDisplayEbene2 for a line of page nSeite
    // (the number of the level-1 line that opens the page; 0 on level 1). hHost answers code 66.
    TRecoKavZeile(TRecoDataManagament* pBereich1, TRecoDataManagament* pBereich2, TUlvoDatenbank* pDb,
                  const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte,
                  TRecoDataManagament* pBereich3, TRecoDataManagament* pBereich4, int nParent, int nZeile,
                  TEnumDisplayEbene eEbene, int nByteOrderAsStored, int nSeite, void* hHost);
    ~TRecoKavZeile() override;

    // Rebuilds the line; true also for an empty line (nothing made). False on a failure; what was
    // made stays in the database.
    bool RecoParameter() override;

    // --- Line functions: the line record's handle in, the function record's handle out.
    bool RecoParameterFunktionDatumUhrzeit(int nZeile, TEnumArtZeilenFunktion eArt, int nMaxPos, int& nHandle);
    bool RecoParameterFunktionMenuepunkt(int nZeile, std::uint8_t bZeilenModus, int& nHandle);
    bool RecoParameterFunktionWert(int nZeile, std::uint8_t bDatenpunktArt, int& nHandle);
    bool RecoParameterFunktionSchalten(int nZeile, int& nHandle);
    bool RecoParameterFunktionHelligkeitswert(int nZeile, int& nHandle);
    bool RecoParameterFunktionJalousie(int nZeile, int& nHandle);
    bool RecoParameterFunktionAsciiText(int nZeile, int& nHandle, bool bMitRueckmeldung,
                                        TEnumRueckmeldeArt eRueckmeldeArt);
    bool RecoParameterFunktionLichtszenenNebenstelle(int nZeile, int& nHandle);
    bool RecoParameterFunktionZwangsfuehrung(int nZeile, int& nHandle);
    bool RecoParameterFunktionZugangskontrolle(int nZeile, std::uint8_t bDatenpunktArt, int& nHandle);

    // The line's alarm message: 0 = made, 1 = the line has none (outputs untouched), 2 = failure.
    std::uint8_t RecoParameterAlarmfunktion(TDatenStruktur* pZeile, TEnumAlarmAnzeigeStyle eStyle, bool& bHatAlarm,
                                            int& nAlarmHandle, TEnumEISTyp eTyp, TEnumEis6AnzeigeFormat eFormat);

    // The level-2 page below a menu-item line of level 1.
    bool RecoParameterDisplayEbene2(int nZeile);

    // --- Addresses (0 with the box "Unbekannte Display-Ebene!" for another level).
    static std::uint32_t GetStartAddressParameterDisplayZeile(int nZeile, int nSeite, int nEbene);
    static void GetStartAddressTexteDisplay(int nZeile, int nSeite, int nEbene, std::uint32_t& dwText1,
                                            std::uint32_t& dwText2);
    static int GetZeilenIndex(int nZeile, int nSeite, int nEbene);

    // --- Readers of the line's blocks (owned; made again on each call).
    bool CreateDatenmanagerParameterDisplayZeile(std::uint32_t dwAdresse);
    bool CreateDatenmanagerZeilenDatenpunktDescriptor();
    bool CreateDatenmanagerParameterDatenpunkt(std::uint8_t bDatenpunkt);
    bool CreateDmUpControllerAlarmParameter();
    // 0 = the alarm entry of the line's data point was found, 1 = there is none, 2 = failure.
    std::uint8_t CreateDmParameterFuerAlarme();

    // count texts stored one after another at an address of the display flash, each up to its 0 byte.
    bool GetTexteZeilenFunktion(std::uint32_t dwAdresse, int nAnzahl, std::vector<AnsiString>& Texte);

    // A register record (Typ 900) under the line, Name "Zeilenregister:" + sName.
    bool RecoRegister(const AnsiString& sName, int nRegister, int nGroesse, int nRichtung, int nPrioritaet, bool b3,
                      bool b4, bool b5, bool b6, bool b7, int nParam16);

    // Which language's text names the line: the host's answer to code 66 (1, 2), else 0.
    int GetAbgleichZeilenBezeichnungSprache();

    // The text of a raw value or a float's bits for a value type; false for a type without a text.
    static bool ConvertDWordToString(std::uint32_t dwWert, TEnumEISTyp eTyp, AnsiString& sText,
                                     TEnumEis6AnzeigeFormat eFormat);
    // The single-precision float whose bits are dwWert, widened, as the two halves of a double.
    static void Convert32FloatTo64Double(std::uint32_t dwWert, int& nLow, int& nHigh);
    // The single-precision float whose bits are dwWert in fixed point with 2 decimals of its 8
    // significant digits ("0,10", "-12,50", "20,00"), with the program's decimal separator.
    static AnsiString FloatText(std::uint32_t dwWert);
    // The same float widened to a double in the general format (up to 15 significant digits).
    static AnsiString FloatTextAllgemein(std::uint32_t dwWert);

    int GetZeilenHandle() const { return m_nZeilenHandle; }

private:
    // An object of the line under the line record, named after the line.
    bool RecoObjektZeile(const AnsiString& sObjekt, int nTyp, int nOffset, std::uint16_t wObjekt);
    // x position byte + 1 of the line entry, the default above the largest, with an error line when
    // the field is in use (bInGebrauch).
    bool Position(std::uint32_t nByte, int& nZiel, const AnsiString& sParameter, int nStandard,
                  const char* sStandard, bool bInGebrauch = true);
    // The function texts at the address of the data point block's double word 1.
    bool FunktionsTexte(int nAnzahl, std::vector<AnsiString>& Texte);
    // Shared by the functions: a record of this line with Name and, when asked, a side record.
    TDatenStruktur* FunktionsSatz(int nTyp, const char* sNameUtf8, TDatenStruktur** ppSeite);
    void Fehler(const AnsiString& sParameter, const char* sStandardUtf8);
    // One reader over nLaenge bytes of pQuelle at dwAdresse.
    bool Leser(TRecoDataManagament* pQuelle, std::uint32_t dwAdresse, std::uint32_t nLaenge,
               std::unique_ptr<TMemoryStream>& pStream, std::unique_ptr<TRecoDataManagament>& pLeser);

    TRecoDataManagament* m_pBereich3;
    TRecoDataManagament* m_pBereich4;
    std::unique_ptr<TMemoryStream> m_pDescriptorStream, m_pDatenpunktStream, m_pEintragStream, m_pAlarmBlockStream,
        m_pAlarmEintragStream;
    std::unique_ptr<TRecoDataManagament> m_pDescriptor, m_pDatenpunkt, m_pEintrag, m_pAlarmBlock, m_pAlarmEintrag;
    int m_nParent;
    int m_nZeilenHandle = 0;
    TDatenStruktur* m_pZeile = nullptr;
    int m_nZeile;
    int m_nByteOrderAsStored;
    AnsiString m_sFehlerKontext;
    TEnumDisplayEbene m_eEbene;
    int m_nSeite;
    std::uint8_t m_bDatenpunkt = 0;
    void* m_hHost;
};

} // namespace NobexKavReco
