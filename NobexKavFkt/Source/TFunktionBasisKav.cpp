#include "TFunktionBasisKav.h"

#include <list>

#include "DetailMessageBox.h"
#include "KavDatenTypen.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCell.h"
#include "TComboWert.h"
#include "TDrawGridSE.h"
#include "TStringList.h"

namespace NobexKavFkt {

using namespace NobexBasic;

namespace {

// Source unit named in the detail error boxes of this class.
constexpr const char* pszQuelle = "FunktionBasisKav";

} // namespace

TFunktionBasisKav::TFunktionBasisKav(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName,
                                     int nHandle)
    : TDataBasis(pMainHandle, nSystemHandle, nParentHandle, std::move(sName), nHandle)
{
    LOGFKT("TFunktionBasisKav::TFunktionBasisKav");
    m_nXPositionDesWertes = 18;
}

TFunktionBasisKav::~TFunktionBasisKav()
{
    LOGFKT("TFunktionBasisKav::~TFunktionBasisKav");
}

AnsiString TFunktionBasisKav::GetName(bool bMitPosition) const
{
    LOGFKT("TFunktionBasisKav::GetName");
    return TDataBasis::GetName(bMitPosition);
}

bool TFunktionBasisKav::IsVisible() const
{
    LOGFKT("TFunktionBasisKav::IsVisible");
    return false;
}

// --- Global parameters: the own marks, then the carried functions'. ----------------------------------

std::vector<TFunktionBasisKav*> TFunktionBasisKav::GetUnterfunktionen() const { return {}; }

void TFunktionBasisKav::BeginGlobalParameter()
{
    LOGFKT("TFunktionBasisKav::BeginGlobalParameter");
    TDataBasis::BeginGlobalParameter();
    for (TFunktionBasisKav* p : GetUnterfunktionen())
        p->BeginGlobalParameter();
}

void TFunktionBasisKav::EndGlobalParameter()
{
    LOGFKT("TFunktionBasisKav::EndGlobalParameter");
    TDataBasis::EndGlobalParameter();
    for (TFunktionBasisKav* p : GetUnterfunktionen())
        p->EndGlobalParameter();
}

bool TFunktionBasisKav::SetGlobalParameterValue(int nId, tagEnumGlobalParameterValue eWert)
{
    LOGFKT("TFunktionBasisKav::SetGlobalParameterValue");
    // Every function takes the mark of its own id, so none is skipped once one has answered.
    bool bGeaendert = TDataBasis::SetGlobalParameterValue(nId, eWert);
    for (TFunktionBasisKav* p : GetUnterfunktionen())
        bGeaendert = p->SetGlobalParameterValue(nId, eWert) || bGeaendert;
    return bGeaendert;
}

bool TFunktionBasisKav::SetGlobalParameterValue(int nId, TComboBox* pComboBox)
{
    LOGFKT("TFunktionBasisKav::SetGlobalParameterValue");
    bool bGeaendert = TDataBasis::SetGlobalParameterValue(nId, pComboBox);
    for (TFunktionBasisKav* p : GetUnterfunktionen())
        bGeaendert = p->SetGlobalParameterValue(nId, pComboBox) || bGeaendert;
    return bGeaendert;
}

bool TFunktionBasisKav::ChangeGlobalParameter() const
{
    LOGFKT("TFunktionBasisKav::ChangeGlobalParameter");
    if (TDataBasis::ChangeGlobalParameter())
        return true;
    for (const TFunktionBasisKav* p : GetUnterfunktionen())
        if (p->ChangeGlobalParameter())
            return true;
    return false;
}

void TFunktionBasisKav::Write(TDatenStruktur& rDatensatz)
{
    LOGFKT("TFunktionBasisKav::Write");
    TDataBasis::Write(rDatensatz);
    rDatensatz.Param4 = static_cast<std::int8_t>(m_eFktDrueckenDesDrehknopfes);
    rDatensatz.Param7 = m_nXPositionDesWertes;
}

void TFunktionBasisKav::InitFromDB(TDatenStruktur& rDatensatz)
{
    LOGFKT("TFunktionBasisKav::InitFromDB");
    TDataBasis::InitFromDB(rDatensatz);
    m_eFktDrueckenDesDrehknopfes =
        static_cast<TEnumFktDrueckenDesDrehknopfes>(static_cast<std::int8_t>(LOBYTE(rDatensatz.Param4)));
    m_nXPositionDesWertes = rDatensatz.Param7;
}

int TFunktionBasisKav::GetXPositionDesWertes() const
{
    LOGFKT("TFunktionBasisKav::GetXPositionDesWertes");
    return m_nXPositionDesWertes;
}

bool TFunktionBasisKav::HaveAlarm() const
{
    LOGFKT("TFunktionBasisKav::HaveAlarm");
    return false;
}

bool TFunktionBasisKav::GetDisplayText(AnsiString& /*sText*/, int& /*nPosition*/)
{
    LOGFKT("TFunktionBasisKav::GetDisplayText");
    return false;
}

// --- Grid handlers ----------------------------------------------------------------------------------

void TFunktionBasisKav::GridComboBoxChange(TObject* pSender, TCell& /*Cell*/, int nCol, int nRow)
{
    LOGFKT("TFunktionBasisKav::GridComboBoxChange");
    if (pSender == nullptr)
        return;
    // The base has no row of its own: the tail runs with nothing to do.
    GridHandlerAbschluss(TGridAenderung(), nCol, nRow);
}

void TFunktionBasisKav::GridEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TFunktionBasisKav::GridEditChange");
}

void TFunktionBasisKav::GridEllipseClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TFunktionBasisKav::GridEllipseClick");
}

void TFunktionBasisKav::GridExit(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                                 int /*nRow*/)
{
    LOGFKT("TFunktionBasisKav::GridExit");
}

void TFunktionBasisKav::GridExitCell(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/,
                                     int /*nRow*/)
{
    LOGFKT("TFunktionBasisKav::GridExitCell");
}

void TFunktionBasisKav::GridSpinEditChange(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/)
{
    LOGFKT("TFunktionBasisKav::GridSpinEditChange");
}

void TFunktionBasisKav::GridSpinEditOverflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                             int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TFunktionBasisKav::GridSpinEditOverflow");
}

void TFunktionBasisKav::GridSpinEditUnderflow(TDrawGridSE* /*pGrid*/, TObject* /*pSender*/, TCell& /*Cell*/,
                                              int /*nCol*/, int /*nRow*/, double /*dWert*/)
{
    LOGFKT("TFunktionBasisKav::GridSpinEditUnderflow");
}

void TFunktionBasisKav::GridGroupTitleClick(TObject* /*pSender*/, TCell& /*Cell*/, int /*nCol*/, int /*nRow*/,
                                            int /*nState*/)
{
    LOGFKT("TFunktionBasisKav::GridGroupTitleClick");
}

void TFunktionBasisKav::GridHandlerAbschluss(const TGridAenderung& Aenderung, int nCol, int nRow)
{
    LOGFKT("TFunktionBasisKav::GridHandlerAbschluss");
    if (Aenderung.bWrite)
        SchreibeEigenenDatensatz();
    if (Aenderung.bAbgleich)
        PostToHost(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nCol), nRow);
    if (Aenderung.bAnsicht)
        PostToHost(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nCol), nRow);
    if (Aenderung.bAndere)
        PostToHost(WM_USER_AKTUALISIEREANDERE, 0, 0);
    if (Aenderung.bTreeNames)
        PostToHost(WM_USER_UPDATETREENAMES, 0, 0);
    if (Aenderung.bRessourcen)
        PostToHost(WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(this));
}

void TFunktionBasisKav::MeldeRessourcenAenderung(bool& rGeaendert)
{
    LOGFKT("TFunktionBasisKav::MeldeRessourcenAenderung");
    if (!rGeaendert)
        return;
    PostToHost(WM_USER_RESSOURCENCHANGED, 0, reinterpret_cast<LPARAM>(GetDataPointerFromHandle(m_nParentHandle)));
    rGeaendert = false;
}

bool TFunktionBasisKav::UebernimmXPosition(int nWert, bool& rGeaendert, TGridAenderung& Aenderung)
{
    LOGFKT("TFunktionBasisKav::UebernimmXPosition");
    if (nWert == m_nXPositionDesWertes)
        return false;
    m_nXPositionDesWertes = nWert;
    rGeaendert = true;
    Aenderung.bWrite = true;
    Aenderung.bAndere = true;
    return true;
}

TDatenStruktur* TFunktionBasisKav::GetGeladenenNebenDatensatz(int nNext) const
{
    LOGFKT("TFunktionBasisKav::GetGeladenenNebenDatensatz");
    if (nNext <= 0)
        return nullptr;
    TDatenStruktur* pNeben = GetDatensatz(m_nSystemHandle, nNext);
    if (pNeben == nullptr || pNeben->Typ != ncNebenDatensatz)
        return nullptr;
    return pNeben;
}

LRESULT TFunktionBasisKav::SendeUserDevice(tagWmUserDevice& Anfrage) const
{
    LOGFKT("TFunktionBasisKav::SendeUserDevice");
    return SendToHost(WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage));
}

// --- Objects ----------------------------------------------------------------------------------------

bool TFunktionBasisKav::CreateObjects()
{
    LOGFKT("TFunktionBasisKav::CreateObjects");
    return true;
}

bool TFunktionBasisKav::DeleteAlarmMeldung()
{
    LOGFKT("TFunktionBasisKav::DeleteAlarmMeldung");
    return true;
}

T_DB_EnumFunktionBasisKav::TEnumFktDrueckenDesDrehknopfes TFunktionBasisKav::GetDrehknopfFunktion() const
{
    LOGFKT("TFunktionBasisKav::GetDrehknopfFunktion");
    return m_eFktDrueckenDesDrehknopfes;
}

bool TFunktionBasisKav::RestoreObjects()
{
    LOGFKT("TFunktionBasisKav::RestoreObjects");
    return CreateObjects();
}

// --- Queries and helpers ----------------------------------------------------------------------------

bool TFunktionBasisKav::CheckParamFktDrueckenDrehknopfes()
{
    LOGFKT("TFunktionBasisKav::CheckParamFktDrueckenDrehknopfes");
    if (m_eFktDrueckenDesDrehknopfes == efdKeineFunktion)
        return true;
    const AnsiString sText = Format(
        Ansi("Es ist eine Funktion für den Drehknopf parametriert, deshalb kann der Drehknopf nicht \n\r"
             "deaktiviert werden.\n\nBevor Sie den Drehknopf deaktivieren, muss die '%s' \n\r"
             "auf '%s' parametriert sein."),
        Ansi("Funktion bei Drücken des Drehknopfes"), Ansi("Keine Funktion"));
    MessageBox(nullptr, sText, Ansi("Drehknopf-Funktion ändern"), MB_OK | MB_ICONWARNING);
    return false;
}

bool TFunktionBasisKav::FrageZeile(std::uint8_t bCode, const char* pszMethode, int nZeile)
{
    LOGFKT("TFunktionBasisKav::FrageZeile");
    TDataBasis* pZeile = GetDataPointerFromHandle(m_nParentHandle);
    if (pZeile == nullptr) {
        _ShowDetailMessageBox(AnsiString("Vorgang wurde durch einen Fehler abgebrochen."), AnsiString("Fehler"),
                              "Parent not found. Handle: " + IntToStr(m_nParentHandle), AnsiString(pszQuelle),
                              IntToStr(nZeile), AnsiString(pszMethode), MB_ICONWARNING);
        return false;
    }
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = m_nParentHandle;
    Anfrage.bCode = bCode;
    Anfrage.pObject = pZeile;
    return SendeUserDevice(Anfrage) != 0;
}

bool TFunktionBasisKav::GetParamAnwahlUeberDrehknopfMoeglich()
{
    LOGFKT("TFunktionBasisKav::GetParamAnwahlUeberDrehknopfMoeglich");
    return FrageZeile(49, "TFunktionBasisKav::GetParamAnwahlUeberDrehknopfMoeglich", __LINE__);
}

bool TFunktionBasisKav::IsZeileFromDisplayEbene1()
{
    LOGFKT("TFunktionBasisKav::IsZeileFromDisplayEbene1");
    return FrageZeile(50, "TFunktionBasisKav::IsZeileFromDisplayEbene1", __LINE__);
}

bool TFunktionBasisKav::CheckDisplayLength(const AnsiString& sText, int nPosition, int nBreite)
{
    LOGFKT("TFunktionBasisKav::CheckDisplayLength");
    return sText.Length() + nPosition <= nBreite;
}

void TFunktionBasisKav::FillEinheitenListe(TStringList* pListe, AnsiString& sEinheit, int& nIndex)
{
    LOGFKT("TFunktionBasisKav::FillEinheitenListe");
    nIndex = 0;
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = m_nHandle;
    Anfrage.bCode = 13;
    Anfrage.pObject = this;
    Anfrage.sText = sEinheit;
    Anfrage.pData = pListe;
    const LRESULT nAntwort = SendeUserDevice(Anfrage);
    if (pListe == nullptr)
        return;
    if (nAntwort == 0)
        pListe->Clear();
    const int nPos = pListe->IndexOf(sEinheit);
    nIndex = nPos < 0 ? 0 : nPos;
}

void TFunktionBasisKav::AddRowComboBoxStyle(TDrawGridSE* pGrid, const AnsiString& sCaption, int nRowId,
                                            TStringList* pItems, int nSelected, TComboBoxStyle eStyle,
                                            bool bCellFlag, int nHelpIndex, bool bAnhaengen)
{
    LOGFKT("TFunktionBasisKav::AddRowComboBoxStyle");
    if (pGrid == nullptr)
        return;
    std::list<TComboWert> lstWerte;
    const int nAnzahl = pItems != nullptr ? pItems->Count() : 0;
    for (int i = 0; i < nAnzahl; ++i)
        lstWerte.emplace_back(pItems->Get(i), i, -1, -1, -1);
    // The TDataBasis combo row gives caption, help index and the transfer mark; style and flag follow.
    AddRowComboBox(pGrid, sCaption, nRowId, lstWerte, nSelected, nHelpIndex, bAnhaengen);
    if (TCell* pCombo = pGrid->GetCell(1, pGrid->RowCount() - 1)) {
        pCombo->eComboStyle = eStyle;
        pCombo->bFlag = bCellFlag;
        pGrid->Repaint();
    }
}

} // namespace NobexKavFkt
