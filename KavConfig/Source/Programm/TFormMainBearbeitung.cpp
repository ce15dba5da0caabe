// TFormMainBearbeitung: the editing and group-address commands of the main window.
#include "TFormMainBearbeitung.h"

#include <optional>
#include <vector>

#include "Clipboard.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexHostMessages.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCtrlTree.h"
#include "TCursorHourGlass.h"
#include "TDMKav.h"
#include "TDataBasis.h"
#include "TDeviceInstanzKav.h"
#include "TDlgJumpToObj.h"
#include "TDlgLinkToGrpAdr.h"
#include "TDlgLinkToInternpAdr.h"
#include "TDlgMyInputQuery.h"
#include "TFormMainKav.h"
#include "TFormVerwKav.h"
#include "TEtsObjekt.h"
#include "TObjektBasis.h"
#include "TStringList.h"
#include "TTreeViewModel.h"
#include "TUlvoInternGrpSub.h"
#include "TUpdateGuard.h"

namespace KavConfig {

namespace {

constexpr int ncTypEtsObjekt = 806;
constexpr int ncTypUlvoObjekt = 807;
constexpr int ncTypInternGrp = 5006;

bool IstKommObjekt(const NobexBasic::TDataBasis* p)
{
    return p != nullptr && (p->GetTyp() == ncTypEtsObjekt || p->GetTyp() == ncTypUlvoObjekt);
}

} // namespace

void TFormMainBearbeitung::BindeAktionen(TDMKav& DM)
{
    LOGFKT("TFormMain::BindeAktionen");
    const std::pair<const char*, std::function<void()>> aBindung[] = {
        {"ACollapseAll", [this] { TreeCollapseAll(); }},
        {"AExpandAll", [this] { TreeExpandAll(); }},
        {"AExpand", [this] { TreeExpand(); }},
        {"ACollapse", [this] { TreeCollapse(); }},
        {"ACopy", [this] { Kopieren(); }},
        {"APaste", [this] { Einfuegen(); }},
        {"ADefault", [this] { ResetAktDevInst(); }},
        {"AQuickHelp", [this] { StartQuickHelp(); }},
        {"ARename", [this] { RenameNode(); }},
        {"AZeileAdd", [this] { AddData(6335); }},
        {"ALogikgatterAdd", [this] { AddData(6347); }},
        {"ALogikgatterEingangAdd", [this] { AddData(6349); }},
        {"ATastsensorAdd", [this] { AddData(6353); }},
        {"ASzeneAdd", [this] { AddData(6385); }},
        {"ADelete", [this] { DeleteData(); }},
        {"ATastsensorDelete", [this] { DeleteData(); }},
        {"AZeileDelete", [this] { DeleteData(); }},
        {"ALogikgatterDelete", [this] { DeleteData(); }},
        {"ALogikgatterEingangDelete", [this] { DeleteData(); }},
        {"ASzeneDelete", [this] { DeleteData(); }},
        {"AMoveNodeUp", [this] { MoveNodeUpDown(false); }},
        {"AMoveNodeDown", [this] { MoveNodeUpDown(true); }},
        {"AJumpToObject", [this] { JumpToObject(); }},
        {"ACheckDs", [this] { CheckDatensaetze(); }},
        {"ADefragMemory", [this] { OptimizeMemory(); }},
        {"ALinkObjToGrpAdr", [this] { CreateDlgLinkToGrpAdr(true); }},
        {"ACreateGrpAdr", [this] { CreateDlgLinkToGrpAdr(false); }},
        {"ALinkObjToInternAdr", [this] { CreateDlgLinkInternGrpAdr(); }},
        {"ACreateInternGrp", [this] { CreateInternGrpAdr(); }},
        {"ADeleteInternGrp", [this] { DeleteInternGrpAdr(); }},
        {"AUpdateEtsObjectNames", [this] { UpdateEtsObjectNames(); }},
        {"AProjektierungsfenster", [this] { CreateFormVerw(m_Main.FensterErzeugen); }},
    };
    for (const auto& [sName, fn] : aBindung)
        if (TAction* p = DM.FindeAktion(sName))
            p->fnHandler = fn;
}

TFormVerwKav* TFormMainBearbeitung::Fenster() const
{
    LOGFKT("TFormMain::Fenster");
    return dynamic_cast<TFormVerwKav*>(m_Main.FormVerw);
}

TDeviceInstanzKav* TFormMainBearbeitung::Geraet() const
{
    LOGFKT("TFormMain::Geraet");
    return m_Main.AktDevInst;
}

NobexBasic::TDataBasis* TFormMainBearbeitung::Auswahl(int nIndex) const
{
    LOGFKT("TFormMain::Auswahl");
    TFormVerwKav* p = Fenster();
    return p != nullptr ? p->GetSelData(nIndex) : nullptr;
}

void TFormMainBearbeitung::DisplayLastError(const char* sSchritt) const
{
    LOGFKT("TFormMain::DisplayLastError");
    const DWORD dwFehler = GetLastError();
    if (dwFehler != ERROR_SUCCESS)
        m_Main.ShowMessageBox(SystemErrorText(dwFehler), AnsiString(sSchritt), MB_OK | MB_ICONINFORMATION);
}

// --- Tree view commands ---------------------------------------------------------------------------------

void TFormMainBearbeitung::TreeCollapseAll()
{
    LOGFKT("TFormMain::TreeCollapseAll");
    if (TFormVerwKav* p = Fenster())
        p->TreeCollapseAll();
}

void TFormMainBearbeitung::TreeExpandAll()
{
    LOGFKT("TFormMain::TreeExpandAll");
    if (TFormVerwKav* p = Fenster())
    {
        TCursorHourGlass Sanduhr;
        const TUpdateGuard Pause(p);
        p->TreeExpandAll();
    }
}

void TFormMainBearbeitung::TreeExpand()
{
    LOGFKT("TFormMain::TreeExpand");
    if (TFormVerwKav* p = Fenster())
    {
        TCursorHourGlass Sanduhr;
        const TUpdateGuard Pause(p);
        p->TreeExpand();
    }
}

void TFormMainBearbeitung::TreeCollapse()
{
    LOGFKT("TFormMain::TreeCollapse");
    if (TFormVerwKav* p = Fenster())
        p->TreeCollapse();
}

// --- Clipboard ---------------------------------------------------------------------------------------

void TFormMainBearbeitung::Kopieren()
{
    LOGFKT("TFormMain::Kopieren");
    TDataBasis* pObjekt = Auswahl(0);
    TDeviceInstanzKav* pGeraet = Geraet();
    if (pObjekt == nullptr || pGeraet == nullptr)
        return;
    TStringList Zeilen;
    if (!pGeraet->GetCopyData(pObjekt, &Zeilen))
        return;
    std::string sText;
    for (int i = 0; i < Zeilen.Count(); ++i)
        sText += (i > 0 ? "\r\n" : "") + Zeilen[i].str();
    AnsiString sVersion;
    const UINT nFormat = RegisterClipboardFormat(pGeraet->GetVersion(sVersion));

    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE, sText.size() + 1);
    if (hBlock == nullptr)
    {
        DisplayLastError("Clipboard/GlobalAlloc");
        return;
    }
    auto* pZiel = static_cast<char*>(GlobalLock(hBlock));
    if (pZiel == nullptr)
    {
        DisplayLastError("Clipboard/GlobalLock");
        GlobalFree(hBlock);
        return;
    }
    sText.copy(pZiel, sText.size());
    pZiel[sText.size()] = '\0';
    if (!GlobalUnlock(hBlock) && GetLastError() != ERROR_SUCCESS)
        DisplayLastError("Clipboard/GlobalUnlock");
    if (!OpenClipboard(m_Main.GetHandle()))
    {
        DisplayLastError("OpenClipboard");
        GlobalFree(hBlock);
        return;
    }
    // Not emptied first: the data of other formats stays.
    if (SetClipboardData(nFormat, hBlock) == nullptr)
    {
        DisplayLastError("SetClipboardData");
        GlobalFree(hBlock);
    }
    CloseClipboard();
}

void TFormMainBearbeitung::Einfuegen()
{
    LOGFKT("TFormMain::Einfuegen");
    TDeviceInstanzKav* pGeraet = Geraet();
    TDataBasis* pZiel = Auswahl(0);
    if (pGeraet == nullptr || pZiel == nullptr)
        return;
    AnsiString sVersion;
    const UINT nFormat = RegisterClipboardFormat(pGeraet->GetVersion(sVersion));
    TStringList Zeilen;
    if (OpenClipboard(m_Main.GetHandle()))
    {
        if (HANDLE hBlock = GetClipboardData(nFormat))
        {
            if (const auto* pText = static_cast<const char*>(GlobalLock(hBlock)))
            {
                // Up to the zero byte, never past the block.
                const std::size_t nGroesse = GlobalSize(hBlock);
                std::size_t n = 0;
                while (n < nGroesse && pText[n] != '\0')
                    ++n;
                Zeilen.SetText(AnsiString(std::string(pText, n)));
                GlobalUnlock(hBlock);
            }
        }
        CloseClipboard();
    }
    if (pGeraet->Einfuegen(pZiel, &Zeilen))
    {
        if (TFormVerwKav* p = Fenster())
        {
            p->UpdateTreeNamesAndIcon();
            p->AktualisiereAnsicht(nullptr, 1, 0);
        }
    }
    else
        m_Main.ShowMessageBox(Ansi("Einfügen abgebrochen"), AnsiString("Fehler"), MB_OK | MB_ICONSTOP);
}

// --- Editing -----------------------------------------------------------------------------------------

void TFormMainBearbeitung::ResetAktDevInst()
{
    LOGFKT("TFormMain::ResetAktDevInst");
    if (m_Main.ShowMessageBox("Durch diesen Vorgang gehen ALLE parametrierten Daten verloren.\nFortsetzen?",
                   "Best\xE4tigen", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    TCursorHourGlass Sanduhr;
    ProcessMessages();
    TDeviceInstanzKav* pGeraet = Geraet();
    // With a device the auto-save timer stops; it runs again on every exit, also when a call to ETS2
    // throws during the reset.
    const TFormMainKav::TAutoSavePause AutoSave(m_Main, pGeraet != nullptr);
    // The remaining window's tree stays in update until the device is rebuilt, and ends it on every exit.
    std::optional<TUpdateGuard<TFormVerw>> Pause;
    if (Fenster() != nullptr)
    {
        std::vector<TFormVerw*> lstWeg;
        TFormVerw* pNull = nullptr;
        for (TFormVerw* p : m_Main.ListFormVerw)
        {
            auto* pKav = dynamic_cast<TFormVerwKav*>(p);
            if (pKav != nullptr)
                pKav->DeactivateActiveGridCell();
            if (pKav != nullptr && pKav->GetNummer() != 0)
                lstWeg.push_back(p);
            else if (pNull == nullptr)
                pNull = p;
        }
        if (pNull != nullptr)
        {
            m_Main.FormVerw = pNull;
            for (auto& [lId, pInstanz] : m_Main.MapDevInst)
                if (pInstanz)
                    pInstanz->SetFormVerw(pNull);
            Pause.emplace(pNull);
        }
        // Each leaves the main window's list through WM_USER_FORMVERWDESTROY.
        for (TFormVerw* p : lstWeg)
            if (FensterZerstoeren)
                FensterZerstoeren(p);
    }
    if (TFormVerwKav* p = Fenster())
        p->DeleteTreeViewNodes();
    bool bOk = false;
    if (pGeraet != nullptr)
    {
        try
        {
            bOk = pGeraet->Reset(true);
        }
        catch (...)
        {
            // A reset cut off (ETS2 gave no answer) leaves the tree emptied above: the windows show
            // what the device holds now, then the error goes on to the command's report.
            pGeraet->FensterNeuAufbauen();
            throw;
        }
    }
    if (bOk && Fenster() != nullptr)
    {
        m_Main.AbgleichFormVerw(m_Main.FormVerw);
        Fenster()->AktualisiereAnsicht(Fenster()->GetTree().Selected(), 1, 0);
    }
}

void TFormMainBearbeitung::StartQuickHelp()
{
    LOGFKT("TFormMain::StartQuickHelp");
    if (TFormVerwKav* p = Fenster(); p != nullptr && !p->HatMeldeFenster())
        p->CreateMeldeFenster();
}

void TFormMainBearbeitung::CreateFormVerw(const std::function<TFormVerwKav*(bool bMitHost)>& fnNeuesFenster)
{
    LOGFKT("TFormMain::CreateFormVerw");
    TCursorHourGlass Sanduhr;
    TFormVerwKav* pNeu = fnNeuesFenster ? fnNeuesFenster(true) : nullptr;
    if (pNeu == nullptr)
        return;
    pNeu->Assign(Fenster());
    pNeu->SetDeviceInstanz(Geraet());
}

void TFormMainBearbeitung::test1Click()
{
    LOGFKT("TFormMain::test1Click");
    TFormVerwKav* pFenster = Fenster();
    TDeviceInstanzKav* pGeraet = Geraet();
    if (pFenster != nullptr && pGeraet != nullptr)
        pFenster->UpdateTree(pGeraet->GetPointerList());
}

void TFormMainBearbeitung::RenameNode()
{
    LOGFKT("TFormMain::RenameNode");
    TFormVerwKav* pFenster = Fenster();
    if (pFenster == nullptr)
        return;
    TCursorHourGlass Sanduhr;
    const TUpdateGuard Pause(pFenster);
    TDataBasis* pObjekt = Auswahl(0);
    if (pFenster->GetTree().Selected() == nullptr || pObjekt == nullptr)
        return;
    AnsiString sName = pObjekt->GetName(false);
    TDlgMyInputQuery Dlg(m_Main.GetHandle(), "Umbenennen", "Bitte geben Sie einen neuen Namen ein.", &sName, true);
    if (Dlg.ShowModal() != TDlgMyInputQuery::mrOk)
        return;
    pObjekt->SetName(sName);
    if (TDeviceInstanzKav* pGeraet = Geraet())
        pObjekt->Write(*pGeraet->GetDatenSatz(pObjekt));
    SendMessage(m_Main.GetHandle(), NobexBasic::WM_USER_UPDATETREENAMES, 0, 0);
    SendMessage(m_Main.GetHandle(), NobexBasic::WM_USER_TREESORT, 0, 0);
}

void TFormMainBearbeitung::AddData(short nTyp)
{
    LOGFKT("TFormMain::AddData");
    TFormVerwKav* pFenster = Fenster();
    if (pFenster == nullptr)
        return;
    TCursorHourGlass Sanduhr;
    const TUpdateGuard Pause(pFenster);
    TTreeNode* pNode = pFenster->GetTree().Selected();
    auto* pObjekt = pNode != nullptr ? static_cast<TDataBasis*>(pNode->Data()) : nullptr;
    if (pObjekt == nullptr || Geraet() == nullptr)
        return;
    Geraet()->AddData(pObjekt, nTyp);
    SendMessage(m_Main.GetHandle(), NobexBasic::WM_USER_TREESORT, 0, reinterpret_cast<LPARAM>(pObjekt));
}

void TFormMainBearbeitung::DeleteData()
{
    LOGFKT("TFormMain::DeleteData");
    TFormVerwKav* pFenster = Fenster();
    if (pFenster == nullptr)
        return;
    TCursorHourGlass Sanduhr;
    const TUpdateGuard Pause(pFenster);
    std::vector<TDataBasis*> lstObjekte;
    for (int i = 0; TDataBasis* p = pFenster->GetSelData(i); ++i)
        lstObjekte.push_back(p);
    TDeviceInstanzKav* pGeraet = Geraet();
    if (pGeraet == nullptr)
        return;
    // An object may have gone with one deleted before it (an input with its gate): the pointer is
    // compared with the device's objects and their members before it is used.
    auto Lebt = [&](const TDataBasis* p) {
        for (const auto& [nHandle, pObjekt] : pGeraet->GetPointerList())
        {
            if (pObjekt.get() == p)
                return true;
            for (int i = 0, n = pObjekt ? pObjekt->HasMember(true) : 0; i < n; ++i)
                if (pObjekt->GetMember(i, true) == p)
                    return true;
        }
        return false;
    };
    for (TDataBasis* p : lstObjekte)
    {
        if (!Lebt(p))
            continue;
        if (!pGeraet->DeleteData(p))
            break;
    }
}

void TFormMainBearbeitung::MoveNodeUpDown(bool bAbwaerts)
{
    LOGFKT("TFormMain::MoveNodeUpDown");
    TFormVerwKav* pFenster = Fenster();
    if (pFenster == nullptr)
        return;
    const TUpdateGuard Pause(pFenster);
    TTreeNode* pNode = pFenster->GetTree().Selected();
    auto* pObjekt = pNode != nullptr ? static_cast<TDataBasis*>(pNode->Data()) : nullptr;
    if (pObjekt != nullptr && Geraet() != nullptr)
        Geraet()->MoveNodeUpDown(pObjekt, bAbwaerts ? 1 : 0);
}

void TFormMainBearbeitung::JumpToObject()
{
    LOGFKT("TFormMain::JumpToObject");
    TDlgJumpToObj Dlg(m_Main.GetHandle());
    if (Dlg.ShowModal() != TDlgJumpToObj::mrOk)
        return;
    const int nNummer = Dlg.ObjNr();
    bool bGewaehlt = false;
    if (nNummer >= 0 && Geraet() != nullptr)
        if (TDataBasis* pObjekt = Geraet()->GetObjectFromObjectNr(nNummer))
            if (TFormVerwKav* pFenster = Fenster(); pFenster != nullptr && pFenster->GetNodeFromData(pObjekt) != nullptr)
            {
                pFenster->SelectNode(pObjekt);
                bGewaehlt = true;
            }
    if (!bGewaehlt)
        m_Main.ShowMessageBox("Objekt nicht gefunden.", "Gehe zu Objekt", MB_OK);
}

void TFormMainBearbeitung::DeactivateActiveGridCell()
{
    LOGFKT("TFormMain::DeactivateActiveGridCell");
    for (TFormVerw* p : m_Main.ListFormVerw)
        if (auto* pKav = dynamic_cast<TFormVerwKav*>(p))
            pKav->DeactivateActiveGridCell();
}

void TFormMainBearbeitung::CheckDatensaetze()
{
    LOGFKT("TFormMain::CheckDatensaetze");
    TDeviceInstanzKav* pGeraet = Geraet();
    if (pGeraet == nullptr)
        return;
    AnsiString sFehler = "unbekannter Fehler";
    if (pGeraet->CheckDatensaetze(sFehler, true))
        m_Main.ShowMessageBox("Es wurden keine Fehler gefunden.", Ansi("Datensatzüberprüfung"), MB_OK);
    else
        m_Main.ShowMessageBox(Ansi("Beim Pürfen der Datensaetze ist folgender Fehler aufgetreten:\n\n") + sFehler,
                   "Fehler", MB_OK);
}

void TFormMainBearbeitung::OptimizeMemory()
{
    LOGFKT("TFormMain::OptimizeMemory");
    if (TDeviceInstanzKav* pGeraet = Geraet())
        pGeraet->OptimizeMemory();
}

// --- Group addresses -------------------------------------------------------------------------------------

bool TFormMainBearbeitung::LadeGruppenAdressen(TDataBasis* pKnoten)
{
    LOGFKT("TFormMain::LadeGruppenAdressen");
    TDeviceInstanzKav* pGeraet = Geraet();
    if (pGeraet == nullptr)
        return false;
    return pGeraet->LoadGrpAdr(pKnoten) != nullptr;
}

void TFormMainBearbeitung::CreateDlgLinkToGrpAdr(bool bMitObjekt)
{
    LOGFKT("TFormMain::CreateDlgLinkToGrpAdr");
    TDeviceInstanzKav* pGeraet = Geraet();
    if (Fenster() == nullptr || pGeraet == nullptr)
        return;
    TDataBasis* pObjekt = nullptr;
    if (bMitObjekt)
    {
        pObjekt = Auswahl(0);
        if (!IstKommObjekt(pObjekt))
            return;
    }
    bool bDreiStufig = true;
    const AnsiString sVorschlag = pGeraet->GetNextHighestAndFreeGrpAdr(bDreiStufig);
    short nMain = 0, nMiddle = 0, nSub = 0;
    AnsiString sName;
    TDlgLinkToGrpAdr Dlg(m_Main.GetHandle(), bDreiStufig, &nMain, &nMiddle, &nSub, &sName, sVorschlag);
    if (Dlg.ShowModal() != TDlgLinkToGrpAdr::mrOk)
        return;
    if (pObjekt != nullptr)
        pGeraet->LinkObjectToGrpAddr(dynamic_cast<NobexUlvoEts::TObjektBasis*>(pObjekt), nMain, nMiddle, nSub, sName);
    else
    {
        // Without an object the address is created in the project and gets its nodes.
        if (pGeraet->CreateGrpAddr(nMain, nMiddle, nSub, sName) != nullptr)
            PostMessage(m_Main.GetHandle(), NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1);
    }
}

void TFormMainBearbeitung::CreateDlgLinkInternGrpAdr()
{
    LOGFKT("TFormMain::CreateDlgLinkInternGrpAdr");
    TDeviceInstanzKav* pGeraet = Geraet();
    TDataBasis* pObjekt = Auswahl(0);
    if (Fenster() == nullptr || pGeraet == nullptr || !IstKommObjekt(pObjekt))
        return;
    int nNummer = 0;
    AnsiString sName;
    TDlgLinkToInternpAdr Dlg(m_Main.GetHandle(), &nNummer, &sName, pGeraet->GetNextHighestAndFreeInternGrp(), false);
    if (Dlg.ShowModal() == TDlgLinkToInternpAdr::mrOk)
        pGeraet->CreateAndLinkInternGrpAdr(dynamic_cast<NobexUlvoEts::TObjektBasis*>(pObjekt), nNummer, sName);
}

void TFormMainBearbeitung::CreateInternGrpAdr()
{
    LOGFKT("TFormMain::CreateInternGrpAdr");
    TDeviceInstanzKav* pGeraet = Geraet();
    if (Fenster() == nullptr || pGeraet == nullptr)
        return;
    int nNummer = 0;
    AnsiString sName;
    TDlgLinkToInternpAdr Dlg(m_Main.GetHandle(), &nNummer, &sName, pGeraet->GetNextHighestAndFreeInternGrp(), true);
    if (Dlg.ShowModal() == TDlgLinkToInternpAdr::mrOk)
        pGeraet->CreateInternGrpAdr(nNummer, sName, true, true);
    PostMessage(m_Main.GetHandle(), NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    PostMessage(m_Main.GetHandle(), NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1);
}

void TFormMainBearbeitung::DeleteInternGrpAdr()
{
    LOGFKT("TFormMain::DeleteInternGrpAdr");
    TFormVerwKav* pFenster = Fenster();
    TDeviceInstanzKav* pGeraet = Geraet();
    if (pFenster == nullptr || pGeraet == nullptr)
        return;
    std::vector<TDataBasis*> lstObjekte;
    for (int i = 0; TDataBasis* p = pFenster->GetSelData(i); ++i)
        lstObjekte.push_back(p);
    bool bGeloescht = false;
    for (TDataBasis* p : lstObjekte)
    {
        if (p->GetTyp() != ncTypInternGrp)
            continue;
        if (!pGeraet->DeleteInternGrpAdr(dynamic_cast<NobexUlvoEts::TUlvoInternGrpSub*>(p), true))
            break;
        bGeloescht = true;
    }
    if (!bGeloescht)
        return;
    PostMessage(m_Main.GetHandle(), NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    PostMessage(m_Main.GetHandle(), NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1);
    pFenster->UpdateTreeNamesAndIcon();
}

bool TFormMainBearbeitung::MakeNode(TDataBasis* pParent, TDataBasis* pObjekt, bool bSichtbar)
{
    LOGFKT("TFormMain::MakeNode");
    if (TFormVerwKav* p = Fenster())
        p->AddChildNode2Data(pParent, pObjekt, bSichtbar);
    return true;
}

void TFormMainBearbeitung::CreateGroupAddressNodes(NobexUlvoEts::TUlvoGrpAdrBasis* pMain,
                                                   NobexUlvoEts::TUlvoGrpAdrBasis* pMiddle,
                                                   NobexUlvoEts::TUlvoGrpAdrBasis* pSub)
{
    LOGFKT("TFormMain::CreateGroupAddressNodes");
    for (TFormVerw* p : std::vector<TFormVerw*>(m_Main.ListFormVerw))
        if (auto* pKav = dynamic_cast<TFormVerwKav*>(p))
            pKav->CreateGroupAddressNodes(pMain, pMiddle, pSub, p == m_Main.FormVerw);
}

void TFormMainBearbeitung::UpdateEtsObjectNames()
{
    LOGFKT("TFormMain::UpdateEtsObjectNames");
    if (TDeviceInstanzKav* pGeraet = Geraet())
        pGeraet->UpdateAllEtsObjectName();
}

std::uint16_t TFormMainBearbeitung::MergeGrpAdrStringToWord(const AnsiString& sText)
{
    LOGFKT("TFormMain::MergeGrpAdrStringToWord");
    const int nPunkt2 = sText.LastDelimiter(".");
    const int nSub = nPunkt2 > 0 ? StrToIntDef(sText.SubString(nPunkt2 + 1, sText.Length() - nPunkt2), -1) : -1;
    const AnsiString sVorne = nPunkt2 > 0 ? sText.SubString(1, nPunkt2 - 1) : AnsiString();
    const int nPunkt1 = sVorne.LastDelimiter(".");
    const int nMiddle = nPunkt1 > 0 ? StrToIntDef(sVorne.SubString(nPunkt1 + 1, sVorne.Length() - nPunkt1), -1) : -1;
    const int nMain = nPunkt1 > 0 ? StrToIntDef(sVorne.SubString(1, nPunkt1 - 1), -1) : -1;
    // A part out of its range would spill into its neighbour and give another address.
    if (nMain < 0 || nMain > 15 || nMiddle < 0 || nMiddle > 15 || nSub < 0 || nSub > 255)
        return 0;
    return static_cast<std::uint16_t>((nMain << 12) | (nMiddle << 8) | nSub);
}

} // namespace KavConfig
