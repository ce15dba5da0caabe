/*
 * Implements what the part readers share: reading texts, creating and chaining records, mapping
 * stored values to settings, and asking the host how to name a line. The record helpers go through
 * NeuerSatz, so a missing database reaches the caller as a null record or false. The mapping
 * helpers never fail; they fall back to a default and report it through Standardwert.
 */
#include "TRecoKavTeil.h"

#include "Messages.h"
#include "NobexHostMessages.h"

#include "TDatenStruktur.h"
#include "TMemoryStream.h"
#include "TRecoDataManagament.h"
#include "TRecoErrors.h"
#include "TRecoObjectManagement.h"
#include "TUlvoDatenbank.h"

namespace NobexKavReco {

TRecoKavTeil::TRecoKavTeil(TRecoDataManagament* pUserSoftware, TRecoDataManagament* pBereich, TUlvoDatenbank* pDb,
                           const AnsiString& sGruppe, TRecoErrors* pFehler, TRecoObjectManagement* pObjekte)
    : NobexRecoBase::TRecoBasisClass(pUserSoftware, pBereich, pDb, sGruppe, pFehler), m_pUserSoftware(pUserSoftware),
      m_pBereich(pBereich), m_pDb(pDb), m_sGruppe(sGruppe), m_pFehler(pFehler), m_pObjekte(pObjekte)
{
}

bool TRecoKavTeil::GetText(TRecoDataManagament* pBereich, std::uint32_t dwAdresse, AnsiString& sText)
{
    if (!pBereich)
        return false;
    TMemoryStream s;
    // The size check keeps BinToText from reading past the end of a short block. On failure sText
    // keeps its old value.
    if (!pBereich->GetMemoryBlock(dwAdresse, 22, &s) || s.Size() < 22)
        return false;
    return BinToText(static_cast<const std::uint8_t*>(s.Memory()), 22, sText);
}

bool TRecoKavTeil::BinToText(const std::uint8_t* pDaten, std::uint32_t nLaenge, AnsiString& sText)
{
    if (!pDaten || nLaenge == 0)
        return false;
    // A first byte of 0 gives an empty text and still counts as success; the bytes 41 42 00 (hex)
    // give "AB".
    std::string s;
    for (std::uint32_t i = 0; i < nLaenge && pDaten[i] != 0; ++i)
        s += static_cast<char>(pDaten[i]);
    sText = AnsiString(std::move(s));
    return true;
}

bool TRecoKavTeil::RecoObjekt(int nParent, const AnsiString& sName, const AnsiString& sFunktion, int nP9,
                              int nPosBasis, std::uint16_t wObjekt)
{
    if (!m_pObjekte)
        return false;
    // wKeinObjekt is not filtered here, so the caller tests for it first, as RecoObjektZeile does.
    // Base 1000 and object 12 give position id 1012.
    return m_pObjekte->CreateObjektDatensatz(wObjekt, nParent, sName, sFunktion, nPosBasis + wObjekt, nP9, -1, -1, -1,
                                             255, false, NobexUlvoEts::T_DB_EnumMemoryData::emdRam, false);
}

TDatenStruktur* TRecoKavTeil::NeuerSatz(int nTyp, int nParent)
{
    return m_pDb ? m_pDb->CreateDatensatz(1, nTyp, nParent) : nullptr;
}

TDatenStruktur* TRecoKavTeil::Folgesatz(TDatenStruktur* pHaupt, TDatenStruktur* pVor)
{
    // Neither pHaupt nor pVor may be null. The new record is linked behind pVor only after it
    // exists, so a failed creation leaves the chain as it was.
    TDatenStruktur* p = NeuerSatz(2, pHaupt->Handle);
    if (!p)
        return nullptr;
    p->Name = "Next from " + m_sGruppe + " " + AnsiString(pVor->Handle);
    pVor->Next = p->Handle;
    return p;
}

TDatenStruktur* TRecoKavTeil::Nebensatz(TDatenStruktur* pHaupt, TDatenStruktur* pVor)
{
    TDatenStruktur* p = NeuerSatz(2, pHaupt->Handle);
    if (!p)
        return nullptr;
    // With owner 40 and predecessor 41 the name ends in 40 here, but in 41 in Folgesatz; the link
    // runs from pVor in both.
    p->Name = "Next from " + m_sGruppe + " " + AnsiString(pHaupt->Handle);
    pVor->Next = p->Handle;
    return p;
}

void TRecoKavTeil::Standardwert(const char* sParameter, const char* sStandard)
{
    if (m_pFehler)
        m_pFehler->ErrorDefaultParam(m_sGruppe, Ansi(sParameter), Ansi(sStandard), "");
}

int TRecoKavTeil::Abbilden(int nWert, std::initializer_list<std::pair<int, int>> Tabelle, int nStandard,
                           const char* sParameter, const char* sStandard)
{
    // The first matching row wins. With rows {0,1} and {1,2} and default 1, the value 1 gives 2,
    // while 5 gives 1 and an error line.
    for (const auto& [nVon, nNach] : Tabelle)
        if (nVon == nWert)
            return nNach;
    Standardwert(sParameter, sStandard);
    return nStandard;
}

int TRecoKavTeil::Abbilden(int nWert, std::initializer_list<std::pair<int, int>> Tabelle, int nStandard,
                           const char* sParameter, const char* sStandard, bool bMelden)
{
    if (bMelden)
        return Abbilden(nWert, Tabelle, nStandard, sParameter, sStandard);
    for (const auto& [nVon, nNach] : Tabelle)
        if (nVon == nWert)
            return nNach;
    return nStandard;
}

int TRecoKavTeil::ZeilenBezeichnungSprache(void* hHost, TDatenStruktur* pZeile)
{
    if (!hHost || !pZeile)
        return 0;
    // The request carries pointers to this local and to the record. SendMessage returns only after
    // the window has handled the message, so they stay valid; a posted message would outlive them.
    int nSprache = 0;
    NobexBasic::tagWmUserDevice Anfrage;
    Anfrage.nHandle = pZeile->Handle;
    Anfrage.bCode = 66;
    Anfrage.pDatensatz = pZeile;
    Anfrage.pData = &nSprache;
    const LRESULT n =
        SendMessage(static_cast<HWND>(hHost), NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage));
    // A result of 0 means the host did not answer, and nSprache is then ignored.
    return n != 0 ? nSprache : 0;
}

bool TRecoKavTeil::Zeilenregister(int nParent, const AnsiString& sName, int nRegister, int nGroesse, int nRichtung,
                                  int nPrioritaet, bool b3, bool b4, bool b5, bool b6, bool b7, int nParam16)
{
    TDatenStruktur* p = NeuerSatz(900, nParent);
    if (!p)
        return false;
    p->Name = "Zeilenregister:" + sName;
    p->Param4 = nRegister;
    p->Param8 = nGroesse;
    p->Param10 = nRichtung;
    p->Param11 = 0;
    p->Param12 = 0;
    p->Param14 = nPrioritaet;
    p->Param15 = 0;
    p->Bool3 = b3;
    p->Bool4 = b4;
    p->Bool5 = b5;
    p->Bool6 = b6;
    p->Bool7 = b7;
    p->Param16 = nParam16;
    return true;
}

} // namespace NobexKavReco
