// TRecoTeileHilfen: the part readers' test bench - the areas of a panel image as readers over
// literal bytes (0xFF where the test sets nothing), object tables with 120 free objects, one record
// database and error list, and the shown error list.
#pragma once

#include "TDatenStruktur.h"
#include "TMemoryStream.h"
#include "TRecoDataManagament.h"
#include "TRecoErrors.h"
#include "TRecoObjectManagement.h"
#include "TScriptedDialogsGTest.h"
#include "TUlvoDatenbank.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace RecoTest {

// One area: its bytes and a reader over them.
class TTestBereich
{
public:
    TTestBereich(std::uint32_t dwStart, std::uint32_t dwEnde, bool bLowByteFirst = true);
    void Setze(std::uint32_t dwAdresse, std::vector<std::uint8_t> Bytes);
    void SetzeWort(std::uint32_t dwAdresse, std::uint16_t w);
    // A text of the panel's text tables (Windows-1252 from UTF-8), with its 0 byte.
    void SetzeText(std::uint32_t dwAdresse, const std::string& sUtf8);
    NobexRecoBase::TRecoDataManagament* Leser();

private:
    std::uint32_t m_dwStart, m_dwEnde;
    bool m_bLowByteFirst;
    std::vector<std::uint8_t> m_ab;
    TMemoryStream m_s;
    std::unique_ptr<NobexRecoBase::TRecoDataManagament> m_pLeser;
};

class TRecoTeileBank
{
public:
    static constexpr std::uint32_t dwModul = 0x7B06;       // the module's general area
    static constexpr std::uint32_t dwObjekte = 0x6500;     // the object table

    TRecoTeileBank();
    // The module's general area (64 bytes) with every object word 0xFFFF.
    TTestBereich Allgemein{dwModul, dwModul + 63};
    TTestBereich Flash{0x10000, 0x1DDFF};
    TTestBereich Eeprom{0x0, 0x2F4};
    TTestBereich UserSoftware{0x6000, 0x871D};
    // The panel's own push-button sensor (general 12 bytes, eight key slots) and the bus-side scene
    // block, quiet until a test sets more: eight keys, all empty, not locked; twelve switching
    // outputs without objects or value texts, no scene in use.
    TTestBereich TasterAllgemein{0, 11};
    TTestBereich Tasten{0, 111};
    TTestBereich Szenen{0, 49};
    NobexRecoBase::TUlvoDatenbank Db;
    NobexRecoBase::TRecoErrors Fehler;
    // Made on first use, over the user software's object table (120 objects of one byte, no links).
    NobexRecoBase::TRecoObjectManagement* Objekte();
    // One without an object table: every object record it is asked for is refused.
    NobexRecoBase::TRecoObjectManagement* ObjekteVerweigert();

    // Every record, in handle order.
    std::vector<NobexBasic::TDatenStruktur*> Saetze();
    std::vector<NobexBasic::TDatenStruktur*> Saetze(int nTyp);
    NobexBasic::TDatenStruktur* Objekt(const std::string& sNameUtf8);
    // The error list's lines as the box shows them (UTF-8), through the scripted face.
    std::vector<std::string> FehlerZeilen(TScriptedDialogsGuard& Dialogs);

private:
    TMemoryStream m_sGa, m_sVb, m_sOb;
    std::unique_ptr<NobexRecoBase::TRecoDataManagament> m_pGa, m_pVb, m_pOb;
    std::unique_ptr<NobexRecoBase::TRecoObjectManagement> m_pObjekte, m_pObjekteVerweigert;
};

// "01 02; 3x FF" as bytes (a count with x repeats the next byte).
std::vector<std::uint8_t> HexBytes(const std::string& s);
// The fields Param1..19 and Bool1..10 of a record as text: "P 1 0 ... B 0 1 ...".
std::string FelderText(const NobexBasic::TDatenStruktur& d);

} // namespace RecoTest
