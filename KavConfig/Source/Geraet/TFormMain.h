// TFormMain: what the device instance needs of the main window, as an interface; the main program's
// window implements it, tests use a fake.
//
// The main window owns the link to the engineering tool, the current device instance and the list
// of project windows; its window handle is the host window of every model object, and its message
// dispatch hands the device messages to the current instance (TDeviceNachrichtenVerteiler). The
// instance calls these operations on the GUI thread only.
#pragma once

#include <vector>

#include "AnsiString.h"
#include "WinTypes.h"

namespace EtsBridge {
class TEts2Cdi;
}
namespace NobexBasic {
class TDataBasis;
class TEibHandle;
}
namespace NobexUlvoEts {
class TUlvoGrpAdrBasis;
}

namespace KavConfig {

class TDM;
class TDeviceInstanz;
class TFormVerw;

class TFormMain
{
public:
    virtual ~TFormMain() = default;

    // The window handle: host window of the model objects, target of the posted refresh messages.
    virtual HWND GetHandle() const = 0;
    // The link to the engineering tool; null while there is none (the instance's reads then fail
    // quietly as a failed read would).
    virtual EtsBridge::TEts2Cdi* GetEts2Cdi() const = 0;
    // The data module with the program's settings.
    virtual TDM& GetDM() const = 0;
    // The project windows in list order.
    virtual std::vector<TFormVerw*> GetFormVerwListe() const = 0;

    // Whether the device's ETS application is the 8263 edition.
    virtual bool IsApplication8263(long lEtsDeviceId) = 0;
    // Makes the tree nodes of the given group-address nodes in every project window (nulls skipped).
    virtual void CreateGroupAddressNodes(NobexUlvoEts::TUlvoGrpAdrBasis* pMain, NobexUlvoEts::TUlvoGrpAdrBasis* pMiddle,
                                         NobexUlvoEts::TUlvoGrpAdrBasis* pSub) = 0;
    // Makes the tree node of an object below a folder in the project windows.
    virtual bool MakeNode(NobexBasic::TDataBasis* pOrdner, NobexBasic::TDataBasis* pObjekt, int nArt) = 0;
    // Kinds 1 to 5: a fixed state text while nValue is 1; kind 7: sText in the first panel.
    virtual void SetStatusBar(int nArt, int nWert, const AnsiString& sText) = 0;
    // Recomputes the status bar, the resource figures included.
    virtual void UpdateStatusBar() = 0;
    // Objects of the instance leave it and are destroyed next, their members with them: pObjekt, or
    // every object of the instance when null. The main window lets go of what still calls them (the
    // floating property grid). Nothing by default.
    virtual void ObjekteGehen(const TDeviceInstanz& /*Instanz*/, const NobexBasic::TDataBasis* /*pObjekt*/) {}

    // The handle manager of the device instance, the answer to WM_USER_GETHANDLEMANAGER; null without
    // an instance.
    NobexBasic::TEibHandle* GetHandleManager(const TDeviceInstanz* pInstanz) const;
    // The application's message box over this window: the button pressed (IDOK, IDYES, ...).
    int ShowMessageBox(const AnsiString& sText, const AnsiString& sCaption, UINT nFlags) const;
};

} // namespace KavConfig
