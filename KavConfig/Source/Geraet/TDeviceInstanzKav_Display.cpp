// TDeviceInstanzKav: the room panel's display levels and lines - the display with level 0 (the lines
// of its presentation) and level 1, lines and their numbering, level-2 displays below menu lines,
// the presentation dialog, and finding a line by number or flat index.
#include "TDeviceInstanzKav.h"

#include <algorithm>

#include "KavDatenTypen.h"
#include "KavKonstanten.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "Messages.h"
#include "NobexKavTexte.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TCursorHourGlass.h"
#include "TDM.h"
#include "TDisplay.h"
#include "TDisplayEbene0.h"
#include "TDisplayEbene1.h"
#include "TDisplayEbene2.h"
#include "TFunktionBasisKav.h"
#include "TFormMain.h"
#include "TGeraetDialoge.h"
#include "TMyRegistry.h"
#include "TZeile.h"
#include "TZeileDisplayEbene0.h"

namespace KavConfig {

using namespace NobexBasic;
using namespace NobexKav;
using namespace NobexKavFkt;

namespace {

// Limit of lines below one parent, for level 1 as well as level 2. GetPointerZeileFromIndex counts
// with the same block size as a plain number, so the two have to change together.
constexpr int ncMaxZeilen = 12;

// The presentations of level 0: the lines made, with height and function of each.
struct TAnordnung
{
    // Only the first nZeilen entries of both arrays count; the rest are zero by initialisation and
    // are not read.
    int nZeilen;
    std::uint8_t aHoehe[4];
    std::uint8_t aFunktion[4];
};
constexpr TAnordnung aAnordnungen[6] = {
    {4, {0, 0, 0, 0}, {4, 4, 4, 4}}, {2, {1, 1}, {0, 0}},       {1, {2}, {0}},
    {3, {1, 0, 0}, {0, 4, 4}},       {3, {0, 0, 1}, {4, 4, 0}}, {3, {0, 1, 0}, {4, 0, 4}},
};

// The program-wide reference to the open presentation dialog.
TGeraetDialoge::TDialog* g_pDlgDarstellungZeilen = nullptr;

} // namespace

// Builds from the top down: the display is registered and has its node before the two levels are
// hung below it. A panel that already has a display is refused.
bool TDeviceInstanzKav::CreateDisplay(HWND hMain, TDataBasis* pPanel, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateDisplay");
    if (pPanel == nullptr || HasChildOfTyp(pPanel, ncKavDisplay))
        return false;
    auto* pDisplay = new TDisplay(hMain, pPanel->GetSystemHandle(), pPanel->GetHandle(), GetNobexKavText(ktDisplay), 0);
    if (!NeuesObjektEintragen(pDisplay, 1))
        return false;
    if (bKnoten && !KnotenAnlegen(pPanel, pDisplay, "CreateDisplay"))
        return false;
    pDisplay->CreateObjects();
    // Written after CreateObjects, so that the record follows whatever that call changes in the
    // object.
    pDisplay->Write(*GetDatenSatz(pDisplay));
    // Both results are stored before they are combined. With the calls inside the && a failure of
    // level 0 would keep level 1 from being made.
    const bool bEbene0 = CreateDisplayEbene0(hMain, pDisplay, true);
    const bool bEbene1 = CreateDisplayEbene1(hMain, pDisplay, true);
    return bEbene0 && bEbene1;
}

bool TDeviceInstanzKav::CreateDisplayEbene0(HWND hMain, TDataBasis* pDisplay, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateDisplayEbene0");
    if (pDisplay == nullptr || HasChildOfTyp(pDisplay, ncKavDisplayEbene0))
        return false;
    auto* pEbene0 = new TDisplayEbene0(hMain, pDisplay->GetSystemHandle(), pDisplay->GetHandle(),
                                       GetNobexKavText(ktDisplayEbene0), 0);
    if (!NeuesObjektEintragen(pEbene0, 1))
        return false;
    if (bKnoten && !KnotenAnlegen(pDisplay, pEbene0, "CreateDisplayEbene0"))
        return false;
    pEbene0->CreateObjects();
    // The level object's own presentation value decides which lines are made, without a dialog.
    // The level has to be registered by now, because CreateZeileDisplayEbene0 finds it by its type
    // and is not given the pointer.
    auto bDarstellung = static_cast<std::uint8_t>(pEbene0->GetDarstellungDerZeilen());
    ModifyDarstellungDerZeilen(&bDarstellung, false);
    return true;
}

bool TDeviceInstanzKav::CreateDisplayEbene1(HWND hMain, TDataBasis* pDisplay, bool bKnoten)
{
    LOGFKT("TDeviceInstanzKav::CreateDisplayEbene1");
    if (pDisplay == nullptr || HasChildOfTyp(pDisplay, ncKavDisplayEbene1))
        return false;
    auto* pEbene1 = new TDisplayEbene1(hMain, pDisplay->GetSystemHandle(), pDisplay->GetHandle(),
                                       GetNobexKavText(ktDisplayEbene1), 0);
    if (!NeuesObjektEintragen(pEbene1, 2))
        return false;
    if (bKnoten && !KnotenAnlegen(pDisplay, pEbene1, "CreateDisplayEbene1"))
        return false;
    // Level 1 starts with one line; DeleteZeile refuses to remove the last one when called with
    // bCheckLast.
    return CreateZeile(pEbene1);
}

bool TDeviceInstanzKav::CreateDisplayEbene2(TDataBasis* pObjekt)
{
    LOGFKT("TDeviceInstanzKav::CreateDisplayEbene2");
    auto* pZeile = dynamic_cast<TZeile*>(pObjekt);
    if (pZeile == nullptr || HasChildOfTyp(pZeile, ncKavDisplayEbene2))
        return false;
    auto* pEbene2 = new TDisplayEbene2(MainHandle(), pZeile->GetSystemHandle(), pZeile->GetHandle(),
                                       GetNobexKavText(ktDisplayEbene2) + "-" + IntToStr(pZeile->GetZeilenNummer()), 0);
    if (!NeuesObjektEintragen(pEbene2, 1))
        return false;
    if (!KnotenAnlegen(pZeile, pEbene2, "CreateDisplayEbene2"))
        return false;
    return CreateZeile(pEbene2);
}

// Removes the display below a line but leaves the line itself. It returns false without any change
// if the object is no TZeile, has no such display or the question is not answered with yes.
bool TDeviceInstanzKav::DeleteDisplayEbene2(TDataBasis* pObjekt, bool bAbfrage)
{
    LOGFKT("TDeviceInstanzKav::DeleteDisplayEbene2");
    auto* pZeile = dynamic_cast<TZeile*>(pObjekt);
    if (pZeile == nullptr)
        return false;
    // The first match is enough, because CreateDisplayEbene2 refuses a second display below the
    // same line.
    TDataBasis* pEbene2 = nullptr;
    for (TDataBasis* pKind : GetChildObjects(pZeile))
        if (pKind->GetTyp() == ncKavDisplayEbene2)
        {
            pEbene2 = pKind;
            break;
        }
    if (pEbene2 == nullptr)
        return false;
    if (bAbfrage && MessageBox(MainHandle(), GetNobexKavText(ktFrageDisplayEbene2Loeschen), GetKavText(9149),
                               MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // The lines go first and through DeleteZeile, so that their ETS objects, registers and nodes
    // are cleared too. They are collected beforehand because the deletion changes the object list.
    // bCheckLast is false, as otherwise the last line would be refused.
    std::list<TDataBasis*> lstZeilen;
    GetAllPointerFromDatentyp(ncKavZeileDisplayEbene1, lstZeilen, pEbene2);
    for (TDataBasis* p : lstZeilen)
        DeleteZeile(p, false, false);
    EntferneObjekt(pEbene2);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    return true;
}

// The callers take the result as the number of lines below pParent and *pPos as the place for a
// new one. DeleteZeile needs only the number and passes nullptr.
int TDeviceInstanzKav::GetTreePosZeile(TDataBasis* pParent, int* pPos)
{
    LOGFKT("TDeviceInstanzKav::GetTreePosZeile");
    return GetTreePosLowestFree(pParent, ncKavZeileDisplayEbene1, pPos);
}

// Serves level 1 and level 2 alike; both use the class TZeile and the same type number, and the
// parent tells them apart.
bool TDeviceInstanzKav::CreateZeile(TDataBasis* pParent)
{
    LOGFKT("TDeviceInstanzKav::CreateZeile");
    if (pParent == nullptr)
        return false;
    int nPos = 1;
    // Checked before anything is made: with 11 lines the twelfth is still created, with 12 the
    // user gets the message and nothing changes.
    if (GetTreePosZeile(pParent, &nPos) >= ncMaxZeilen)
    {
        MessageBox(MainHandle(), GetNobexKavText(ktMaxZeilen), GetKavText(9149), MB_OK);
        return false;
    }
    const AnsiString sZeile = GetNobexKavText(ktZeile);
    auto* pZeile = new TZeile(MainHandle(), pParent->GetSystemHandle(), pParent->GetHandle(), sZeile, 0);
    // Position and line number start out equal, but both are needed: GetPointerZeileDisplayEbene1
    // searches by position, GetPointerZeileDisplayEbene2 by line number.
    pZeile->SetPosId(nPos);
    pZeile->SetZeilenNummer(nPos);
    pZeile->SetBezeichnungZeile(sZeile);
    // A parent of any type other than level 1 counts as level 2, so callers must pass one of these
    // two displays.
    pZeile->SetDisplayEbene(pParent->GetTyp() == ncKavDisplayEbene1 ? TZeile::edeDisplayEbene1
                                                                    : TZeile::edeDisplayEbene2);
    if (!NeuesObjektEintragen(pZeile, nPos))
        return false;
    return KnotenAnlegen(pParent, pZeile, "CreateZeile");
}

// Takes a line of level 1 or 2 out of the model from the outside in: ETS objects, registers, tree
// node, child objects, then the line itself. It calls DeleteDisplayEbene2 for a jumping menu item,
// which in turn calls this method for the lines of that display.
bool TDeviceInstanzKav::DeleteZeile(TDataBasis* pObjekt, bool bCheckLast, bool bAbfrage)
{
    LOGFKT("TDeviceInstanzKav::DeleteZeile");
    if (pObjekt == nullptr)
        return false;
    TDataBasis* pParent = FindHandle(pObjekt->GetParentHandle());
    if (pParent == nullptr)
        return false;
    if (bCheckLast && GetTreePosZeile(pParent, nullptr) <= 1)
    {
        MessageBox(MainHandle(), GetNobexKavText(ktLetzteZeile), GetKavText(9149), MB_OK);
        return false;
    }
    auto* pZeile = dynamic_cast<TZeile*>(pObjekt);
    if (pZeile == nullptr)
        return false;
    // A menu item that jumps into its level-2 display goes only together with that display.
    if (pZeile->GetFunktionsNr() == TZeile::efMenuepunkt &&
        pZeile->GetDrehknopfFunktion() == T_DB_EnumFunktionBasisKav::efdSprungInUnterebene)
    {
        if (!bAbfrage || MessageBox(MainHandle(), GetNobexKavText(ktFrageZeileLoeschen), GetKavText(9149),
                                    MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        // The user has just agreed, so neither this call nor the ETS step below asks again.
        if (!DeleteDisplayEbene2(pZeile, false))
            return false;
        bAbfrage = false;
    }
    // The last step that can refuse. From here on the method has no further way out and runs to
    // the end.
    if (!DeleteAllEtsObjectsFromParent(pZeile, bAbfrage))
        return false;
    DeleteAllRegisterFromParent(pZeile);
    // The node is removed while pZeile still exists, since DeleteNode is given the object itself.
    if (TFormVerw* pFormVerw = GetFormVerw())
        pFormVerw->DeleteNode(nullptr, pZeile);
    // The child records are copied by value first. The loop below deletes records, and walking the
    // container's iterators meanwhile could leave them invalid.
    std::vector<TDatenStruktur> lstKinder;
    TIteratorPair Paar;
    GetChildIteratorPair(pZeile, Paar);
    for (auto it = Paar.first; it != Paar.second; ++it)
        lstKinder.push_back(it->second);
    // Records without an object are passed over, and the line itself is left for the end.
    for (const TDatenStruktur& d : lstKinder)
        if (TDataBasis* pKind = FindHandle(d.Handle); pKind != nullptr && pKind != pZeile)
        {
            DeletePointerFromList(pKind);
            DeleteDatenSatzAndNext(d.System, d.Parent, d.Handle);
        }
    // The copy keeps the three keys at hand, because pZeile must not be touched once it has left
    // the list.
    const TDatenStruktur d = *GetDatenSatz(pZeile);
    DeletePointerFromList(pZeile);
    DeleteDatenSatzAndNext(d.System, d.Parent, d.Handle);
    // Comes after the line's object and record are gone, so that it no longer counts among the
    // siblings whose positions are adjusted.
    ModifyTreePosId(pParent, ncKavZeileDisplayEbene1);
    PostRefresh(WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    PostRefresh(WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(-1), -1);
    PostRefresh(WM_USER_UPDATETREENAMES, static_cast<WPARAM>(-1), -1);
    return true;
}

// Makes one line of level 0 from a table entry. ModifyDarstellungDerZeilen passes the same value
// as number and position.
bool TDeviceInstanzKav::CreateZeileDisplayEbene0(int nNummer, std::uint8_t bHoehe, int nPos, std::uint8_t bFunktion)
{
    LOGFKT("TDeviceInstanzKav::CreateZeileDisplayEbene0");
    auto* pEbene0 = dynamic_cast<TDisplayEbene0*>(GetPointerFromDatenTyp(GetDevice(), ncKavDisplayEbene0));
    if (pEbene0 == nullptr)
        return false;
    auto* pZeile = new TZeileDisplayEbene0(MainHandle(), pEbene0->GetSystemHandle(), pEbene0->GetHandle(),
                                           GetNobexKavText(ktZeile), 0);
    pZeile->SetPosId(nPos);
    pZeile->SetZeilenNummer(nNummer);
    pZeile->SetZeilenHoehe(static_cast<TZeileDisplayEbene0::TEnumZeilenHoehe>(bHoehe));
    if (!NeuesObjektEintragen(pZeile, nPos))
        return false;
    if (!KnotenAnlegen(pEbene0, pZeile, "CreateZeileDisplayEbene0"))
        return false;
    // The function is set once the line is registered and has its node; the record is written
    // after that so that it includes the function.
    pZeile->SetZeilenfunktion(static_cast<TZeileDisplayEbene0::TEnumZeilenFunktion>(bFunktion));
    pZeile->Write(*GetDatenSatz(pZeile));
    return true;
}

// Searches by line number. If the ETS step refuses, the line stays and the search goes on, ending
// in false when no other line matches.
bool TDeviceInstanzKav::DeleteZeileDisplayEbene0(int nNummer, bool bAbfrage)
{
    LOGFKT("TDeviceInstanzKav::DeleteZeileDisplayEbene0");
    TDataBasis* pEbene0 = GetPointerFromDatenTyp(GetDevice(), ncKavDisplayEbene0);
    if (pEbene0 == nullptr)
        return false;
    for (TDataBasis* pKind : GetChildObjects(pEbene0))
    {
        auto* pZeile = dynamic_cast<TZeileDisplayEbene0*>(pKind);
        if (pZeile == nullptr || pZeile->GetZeilenNummer() != nNummer || !DeleteAllEtsObjectsFromParent(pZeile, bAbfrage))
            continue;
        DeleteAllRegisterFromParent(pZeile);
        EntferneDatensatzZuerst(pZeile);
        return true;
    }
    return false;
}

// Replaces the lines of level 0 by those of the chosen presentation, even if it is the current
// one. Without the dialog the value behind pDarstellung is used as it stands.
bool TDeviceInstanzKav::ModifyDarstellungDerZeilen(std::uint8_t* pDarstellung, bool bDialog)
{
    LOGFKT("TDeviceInstanzKav::ModifyDarstellungDerZeilen");
    if (pDarstellung == nullptr)
        return false;
    if (bDialog && !CreateDlgDarstellungDerZeilen(pDarstellung))
        return false;
    // Keeps the table index within 0 to 5, and stands after the dialog so that its answer is
    // checked as well.
    if (*pDarstellung > 5)
        return false;
    const TAnordnung& a = aAnordnungen[*pDarstellung];
    // Each number is cleared before it is made anew. Going from four lines to presentation 1,
    // numbers 1 and 2 are deleted and created with height 1, while 3 and 4 are only deleted.
    for (int n = 1; n <= 4; ++n)
    {
        if (GetPointerZeileDisplayEbene0(n) != nullptr && !DeleteZeileDisplayEbene0(n, false))
            return false;
        if (n <= a.nZeilen && !CreateZeileDisplayEbene0(n, a.aHoehe[n - 1], n, a.aFunktion[n - 1]))
            return false;
    }
    return true;
}

// The dialog works on a copy, so the caller's value changes only on OK. While one dialog is open,
// a second call returns false.
bool TDeviceInstanzKav::CreateDlgDarstellungDerZeilen(std::uint8_t* pDarstellung)
{
    LOGFKT("TDeviceInstanzKav::CreateDlgDarstellungDerZeilen");
    if (pDarstellung == nullptr || g_pDlgDarstellungZeilen != nullptr)
        return false;
    std::uint8_t bWert = *pDarstellung;
    std::unique_ptr<TGeraetDialoge::TDialog> pDlg;
    {
        // The hourglass lives only in this block and is gone before the dialog waits for the user.
        TCursorHourGlass Sanduhr;
        bool bQuickHelp = false;
        TMyRegistry().ReadIniBool(DM().GetIniFileName(), KavKonstanten::sIniOptions, 0, bQuickHelp,
                                  KavKonstanten::sIniShowQuickHelpIndex);
        // The dialog receives the address of bWert, which is declared before pDlg and therefore
        // outlives it.
        pDlg = TGeraetDialoge::DarstellungZeilen(MainHandle(), &bWert, bQuickHelp, DM().GetQuickHelpFile());
    }
    g_pDlgDarstellungZeilen = pDlg.get();
    int nErgebnis = TGeraetDialoge::mrCancel;
    try
    {
        nErgebnis = pDlg->ShowModal();
    }
    catch (...)
    {
        // Without this reset an exception would leave a pointer to a destroyed dialog, and the
        // check at the top would refuse every later call.
        g_pDlgDarstellungZeilen = nullptr;
        throw;
    }
    g_pDlgDarstellungZeilen = nullptr;
    if (nErgebnis != TGeraetDialoge::mrOk)
        return false;
    *pDarstellung = bWert;
    return true;
}

// Goes through the whole object list, not the children of level 0. A null result also tells
// ModifyDarstellungDerZeilen that there is nothing to delete for this number.
TDataBasis* TDeviceInstanzKav::GetPointerZeileDisplayEbene0(int nNummer)
{
    LOGFKT("TDeviceInstanzKav::GetPointerZeileDisplayEbene0");
    for (const auto& [nHandle, pObjekt] : GetPointerList())
        if (pObjekt->GetTyp() == ncKavZeileDisplayEbene0)
            if (auto* p = dynamic_cast<TZeileDisplayEbene0*>(pObjekt.get()); p != nullptr && p->GetZeilenNummer() == nNummer)
                return p;
    return nullptr;
}

// Compares the position, not the line number, so the answer follows the order in the tree after
// MoveNodeUpDown has changed positions.
TDataBasis* TDeviceInstanzKav::GetPointerZeileDisplayEbene1(int nPos)
{
    LOGFKT("TDeviceInstanzKav::GetPointerZeileDisplayEbene1");
    TDataBasis* pEbene1 = GetPointerFromDatenTyp(GetDevice(), ncKavDisplayEbene1);
    if (pEbene1 == nullptr)
        return nullptr;
    std::list<TDataBasis*> lstZeilen;
    GetAllPointerFromDatentyp(ncKavZeileDisplayEbene1, lstZeilen, pEbene1);
    for (TDataBasis* p : lstZeilen)
        if (dynamic_cast<TZeile*>(p) != nullptr && p->GetPosId() == nPos)
            return p;
    return nullptr;
}

// nPos picks the level-1 line by position, nNummer the line below it by line number. The result is
// null if that line has no level-2 display.
TDataBasis* TDeviceInstanzKav::GetPointerZeileDisplayEbene2(int nPos, int nNummer)
{
    LOGFKT("TDeviceInstanzKav::GetPointerZeileDisplayEbene2");
    TDataBasis* pZeile1 = GetPointerZeileDisplayEbene1(nPos);
    if (pZeile1 == nullptr)
        return nullptr;
    TDataBasis* pEbene2 = nullptr;
    for (TDataBasis* pKind : GetChildObjects(pZeile1))
        if (pKind->GetTyp() == ncKavDisplayEbene2)
        {
            pEbene2 = pKind;
            break;
        }
    if (pEbene2 == nullptr)
        return nullptr;
    std::list<TDataBasis*> lstZeilen;
    GetAllPointerFromDatentyp(ncKavZeileDisplayEbene1, lstZeilen, pEbene2);
    for (TDataBasis* p : lstZeilen)
        if (auto* pZeile = dynamic_cast<TZeile*>(p); pZeile != nullptr && pZeile->GetZeilenNummer() == nNummer)
            return pZeile;
    return nullptr;
}

TDataBasis* TDeviceInstanzKav::GetPointerZeileFromIndex(int nIndex)
{
    LOGFKT("TDeviceInstanzKav::GetPointerZeileFromIndex");
    if (nIndex < 0)
        return nullptr;
    if (nIndex <= 3)
        return GetPointerZeileDisplayEbene0(nIndex + 1);
    if (nIndex <= 15)
        return GetPointerZeileDisplayEbene1(nIndex - 3);
    return GetPointerZeileDisplayEbene2((nIndex - 4) / 12, (nIndex - 4) % 12 + 1);
}

} // namespace KavConfig
