// TRecoKavTeil: the base of every part reader of the panel reconstruction - what they share.
//
// A part reader is created by its parent part with the readers of the areas it reads, the record
// database, its group text (the name of the part in the error list), the error list and the
// object tables; RecoParameter() is called once; then the parent deletes it. None of these is
// owned. RecoParameter creates the part's records (System 1, Parent = the handle passed in), reads
// each parameter at its offset or address, maps it (a value outside the mapping takes the default
// and adds one error line), creates the part's communication objects and rebuilds its sub-parts.
// A failed read ends it with false (the reader has shown its box); records made so far stay.
#pragma once

#include "AnsiString.h"
#include "TRecoBasisClass.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace NobexBasic {
class TDatenStruktur;
}
namespace NobexRecoBase {
class TRecoDataManagament;
class TRecoErrors;
class TRecoObjectManagement;
class TUlvoDatenbank;
} // namespace NobexRecoBase

namespace NobexKavReco {

using NobexBasic::TDatenStruktur;
using NobexRecoBase::TRecoDataManagament;
using NobexRecoBase::TRecoErrors;
using NobexRecoBase::TRecoObjectManagement;
using NobexRecoBase::TUlvoDatenbank;

// The object word that means "no object".
inline constexpr std::uint16_t wKeinObjekt = 0xFFFF;

class TRecoKavTeil : public NobexRecoBase::TRecoBasisClass
{
public:
    TRecoKavTeil(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pBereich, TUlvoDatenbank* pDb,
                 const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte);
    ~TRecoKavTeil() override = default;

    // Called once by the parent part: rebuilds this part; true = the part was rebuilt.
    virtual bool RecoParameter() = 0;

    // 22 bytes at an absolute address of pBereich as text (up to a 0 byte).
    static bool GetText(TRecoDataManagament* pBereich, std::uint32_t dwAdresse, AnsiString& sText);
    // One character per byte, no code-page conversion, until a 0 byte or nLaenge bytes.
    static bool BinToText(const std::uint8_t* pDaten, std::uint32_t nLaenge, AnsiString& sText);
    // The host's answer to code 66 for a display line record pZeile (the host answers by the sender's
    // type): 1 or 2 names the line after its text of that language, 0 (also without a host) "Zeile n".
    static int ZeilenBezeichnungSprache(void* hHost, TDatenStruktur* pZeile);

protected:
    // A communication object under nParent with the position id posBase + object number.
    bool RecoObjekt(int nParent, const AnsiString& sName, const AnsiString& sFunktion, int nP9, int nPosBasis,
                    std::uint16_t wObjekt);
    // A record of this reconstruction (System 1).
    TDatenStruktur* NeuerSatz(int nTyp, int nParent);
    // A side record chained behind pVor (Typ 2, Parent = pHaupt, Name "Next from <group> <handle>").
    TDatenStruktur* Folgesatz(TDatenStruktur* pHaupt, TDatenStruktur* pVor);
    // The same, named from the owner's handle ("Next from <group> <pHaupt's handle>"), as the model
    // names every side record of a chain.
    TDatenStruktur* Nebensatz(TDatenStruktur* pHaupt, TDatenStruktur* pVor);
    // A line register (900) under nParent named "Zeilenregister:" + sName; its place in the register
    // table (Param11, Param12) is left 0 for the device to place.
    bool Zeilenregister(int nParent, const AnsiString& sName, int nRegister, int nGroesse, int nRichtung,
                        int nPrioritaet, bool b3, bool b4, bool b5, bool b6, bool b7, int nParam16);
    // One default-value error line: group ": " parameter " = " default (texts in UTF-8).
    void Standardwert(const char* sParameter, const char* sStandard);
    // The value of a table row, or nStandard with an error line when nWert has no row.
    int Abbilden(int nWert, std::initializer_list<std::pair<int, int>> Tabelle, int nStandard, const char* sParameter,
                 const char* sStandard);
    // The same for a field the image holds whatever the setting it depends on: the error line only
    // when bMelden (the field is in use); a field not in use takes its default silently.
    int Abbilden(int nWert, std::initializer_list<std::pair<int, int>> Tabelle, int nStandard, const char* sParameter,
                 const char* sStandard, bool bMelden);

    TRecoDataManagament* m_pUserSoftware;
    TRecoDataManagament* m_pBereich;
    TUlvoDatenbank* m_pDb;
    AnsiString m_sGruppe;
    TRecoErrors* m_pFehler;
    TRecoObjectManagement* m_pObjekte;
};

} // namespace NobexKavReco
