/*
 * Sorts window messages in two stages: a first switch decides whether a message belongs here at
 * all, a second one unpacks wParam and lParam and calls the matching method of the device
 * instance. Between the two, the handle manager request and a missing instance are settled, so the
 * second switch can rely on a non-null pInstanz. The return value tells only that the message was
 * taken; the outcome travels in nErgebnis, as a pointer or as 1 or 0. No state is kept between
 * calls.
 */
#include "TDeviceNachrichtenVerteiler.h"
#include "NobexLogFkt.h"

#include "Exception.h"
#include "MessageBox.h"
#include "NobexHostMessages.h"
#include "TDataBasis.h"
#include "TDeviceInstanzKav.h"
#include "TEibHandle.h"
#include "TFormMain.h"
#include "TObjektBasis.h"

namespace KavConfig {

using namespace NobexBasic;

bool TDeviceNachrichtenVerteiler::Verteile(TFormMain& Main, TDeviceInstanzKav* pInstanz, UINT nMsg, WPARAM wParam,
                                           LPARAM lParam, LRESULT& nErgebnis)
{
    LOGFKT("TDeviceNachrichtenVerteiler::Verteile");
    // Set before any test, so each early return and the delete request, which assigns no result,
    // answer 0.
    nErgebnis = 0;
    const HWND hMain = Main.GetHandle();
    // A new message needs a case in both switches: listed only here it is taken and answered 0,
    // listed only below it is never reached because this default returns false.
    switch (nMsg)
    {
    case WM_USER_GETDATAPOINTER:
    case WM_USER_GETNEBENDATENSATZ:
    case WM_USER_DELETENEXTDATENSATZ:
    case WM_USER_GETHANDLEMANAGER:
    case WM_USER_USERDEVICEMESSAGE:
    case WM_USER_DATENTRANSPORT:
    case WM_USER_GETDATENSATZ:
    case WM_USER_MODIFYE2IMEMORYDATA:
    case WM_USER_FINDOBJECT:
    case WM_USER_DEVICECOMMAND:
    case WM_USER_OBJEKTFLAG:
    case WM_USER_GETGRPADRNR:
    case WM_USER_GETGRPADRNRASZAHL:
    case WM_USER_SETOBJFKTTODATA:
    case WM_USER_GETPHYSADR:
    case WM_USER_LINKTOSUBGROUP:
    case WM_USER_SETGRPADRSENDEND:
    case WM_USER_RESETGRPADRSENDEND:
    case WM_USER_OPENDLGGRPADRTOOBJECT:
    case WM_USER_LINKTOINTERNGROUP:
        break;
    default:
        return false;
    }
    // Handled before the null test because the main window answers this one, and pInstanz is
    // passed on even when it is null.
    if (nMsg == WM_USER_GETHANDLEMANAGER)
    {
        nErgebnis = reinterpret_cast<LRESULT>(Main.GetHandleManager(pInstanz));
        return true;
    }
    if (pInstanz == nullptr)
        return true;

    // The side-record requests pack system and parent into wParam; a parent 0xFFFF means any parent.
    const int nSystem = HIWORD(wParam);
    // For example, wParam 0x00020005 gives system 2 and parent 5, while 0x0002FFFF gives system 2
    // and parent -1. The other messages read wParam whole and ignore both values.
    const int nParent = LOWORD(wParam) == 0xFFFF ? -1 : static_cast<int>(LOWORD(wParam));
    switch (nMsg)
    {
    case WM_USER_GETDATAPOINTER:
        nErgebnis = reinterpret_cast<LRESULT>(pInstanz->FindHandle(static_cast<int>(wParam)));
        break;
    case WM_USER_GETNEBENDATENSATZ:
        nErgebnis = reinterpret_cast<LRESULT>(pInstanz->GetDatenSatz(nSystem, nParent, static_cast<int>(lParam)));
        break;
    case WM_USER_DELETENEXTDATENSATZ:
        pInstanz->DeleteNextDatenSatz(nSystem, nParent, static_cast<int>(lParam));
        break;
    case WM_USER_USERDEVICEMESSAGE:
        nErgebnis = pInstanz->UserDeviceMessage(hMain, reinterpret_cast<tagWmUserDevice*>(lParam)) ? 1 : 0;
        break;
    case WM_USER_DATENTRANSPORT:
        nErgebnis = pInstanz->WmUserDatenTransport(hMain, reinterpret_cast<tagRecDatenTransport*>(lParam)) ? 1 : 0;
        break;
    // Here all of wParam is the system number, with no parent packed in, so the parent is fixed at
    // -1.
    case WM_USER_GETDATENSATZ:
        nErgebnis = reinterpret_cast<LRESULT>(
            pInstanz->GetDatenSatz(static_cast<int>(wParam), -1, static_cast<int>(lParam)));
        break;
    case WM_USER_MODIFYE2IMEMORYDATA:
        nErgebnis = pInstanz->ModifyE2IMemoryData(reinterpret_cast<std::list<tagRecModifyE2iData>*>(lParam)) ? 1 : 0;
        break;
    // Only the low byte of wParam counts: 0x0103 searches with 3.
    case WM_USER_FINDOBJECT:
        nErgebnis = reinterpret_cast<LRESULT>(
            pInstanz->FindObject(static_cast<std::uint8_t>(wParam & 0xFF), static_cast<int>(lParam)));
        break;
    case WM_USER_DEVICECOMMAND:
        nErgebnis = pInstanz->DeviceCommand(static_cast<int>(wParam), static_cast<int>(lParam)) ? 1 : 0;
        break;
    // An Exception ends here as a message box and the answer 0; the other cases have no handler,
    // so theirs pass on to the caller of Verteile.
    case WM_USER_OBJEKTFLAG:
        try
        {
            auto* pAnfrage = reinterpret_cast<tagRecDatenTransport*>(lParam);
            // A wParam other than 0 only checks the flag, 0 changes it; both use the same request
            // record.
            nErgebnis = (wParam != 0 ? pInstanz->CheckObjektFlag(pAnfrage) : pInstanz->ChangeObjektFlag(pAnfrage)) ? 1 : 0;
        }
        catch (const Exception& e)
        {
            Main.ShowMessageBox("Fehler beim Zugriff auf die Ets Datenbank.\n\n" + e.Message, "Fehler",
                                MB_OK | MB_ICONWARNING);
            nErgebnis = 0;
        }
        break;
    case WM_USER_GETGRPADRNR:
        nErgebnis = pInstanz->GetGrpAdrNr(static_cast<long>(wParam), reinterpret_cast<AnsiString*>(lParam)) ? 1 : 0;
        break;
    case WM_USER_GETGRPADRNRASZAHL:
        nErgebnis = pInstanz->GetGrpAdrNrAsZahl(static_cast<long>(wParam), reinterpret_cast<int*>(lParam)) ? 1 : 0;
        break;
    case WM_USER_SETOBJFKTTODATA:
        nErgebnis = pInstanz->SetObjFktToData(static_cast<int>(wParam), static_cast<char>(lParam & 0xFF)) ? 1 : 0;
        break;
    // The sender owns the string that lParam points to. With a null lParam the address is not
    // fetched, and the answer is still 1.
    case WM_USER_GETPHYSADR:
        if (auto* pText = reinterpret_cast<AnsiString*>(lParam))
            *pText = pInstanz->GetPhysAdr(static_cast<long>(wParam));
        nErgebnis = 1;
        break;
    case WM_USER_LINKTOSUBGROUP:
        nErgebnis = pInstanz->LinkToSubGroup(static_cast<long>(wParam), static_cast<int>(lParam), true) ? 1 : 0;
        break;
    // Set and reset share one call; the comparison passes true for set and false for reset.
    case WM_USER_SETGRPADRSENDEND:
    case WM_USER_RESETGRPADRSENDEND:
        nErgebnis = pInstanz->GrpAdrSendend(static_cast<long>(wParam), static_cast<long>(lParam),
                                            nMsg == WM_USER_SETGRPADRSENDEND)
                        ? 1
                        : 0;
        break;
    case WM_USER_OPENDLGGRPADRTOOBJECT:
        nErgebnis = pInstanz->OpenDlgGrpAdrToObject(reinterpret_cast<NobexUlvoEts::TObjektBasis*>(lParam)) ? 1 : 0;
        break;
    case WM_USER_LINKTOINTERNGROUP:
        nErgebnis = pInstanz->LinkToInternGroup(static_cast<int>(wParam), static_cast<int>(lParam)) ? 1 : 0;
        break;
    default:
        break;
    }
    return true;
}

} // namespace KavConfig
