// TEts2Cdi_Extended1: the ETS2 link with the request events - decodes ETS2's requests and calls the
// bound event of each kind on a worker thread of that kind.
//
// Binding: assign the std::function members below (before ETS2 sends requests). Every request event
// has the same head:
//     bool& bSendReturn   true on entry; left true: the link answers ETS2 with nResult as soon as
//                         the event returned; set false: ETS2 keeps waiting until ReturnToEts
//     int&  nResult       0 on entry
//     DWORD dwRunTime     the link's run-time counter in seconds
// followed by the fields of the request block (Ets2Protocol.h). Each kind has its own worker thread;
// a new request of a kind starts when the previous one of that kind has ended. An event that is not
// bound, and the kinds that have no event, are accepted without answer. An event that throws leaves
// its request unanswered. OnWmUserSvStop is called on the client window's thread, not on a worker.
#pragma once

#include "TEts2Cdi.h"

#include "TStringList.h"

#include <functional>
#include <map>
#include <memory>

namespace EtsBridge
{

class TEts2CdiWorker;

class TEts2Cdi_Extended1 : public TEts2Cdi
{
public:
    TEts2Cdi_Extended1(void* pOwner, const AnsiString& sModulName, bool bShowStatusWindow = false);
    ~TEts2Cdi_Extended1() override;

    // 1100: device id (offset 0), mode value (offset 12; -2 a project import), text (from offset 16).
    std::function<void(bool& bSendReturn, int& nResult, DWORD dwRunTime, long lDeviceId, long lMode,
                       const AnsiString& sText)> OnCdiCreateDevice;
    // 1101: device id.
    std::function<void(bool& bSendReturn, int& nResult, DWORD dwRunTime, long lDeviceId)> OnCdiDeleteDevice;
    // 1102: device id and the list the event fills with the exported files; afterwards the link answers
    // ETS2 with the files' short names (at most 1023 characters together).
    std::function<void(bool& bSendReturn, int& nResult, DWORD dwRunTime, long lDeviceId, TStringList* pFiles)>
        OnCdiExportDevice;
    // 1103: device id (offset 2).
    std::function<void(bool& bSendReturn, int& nResult, DWORD dwRunTime, long lDeviceId)> OnCdiImportDevice;
    // 1201: device id.
    std::function<void(bool& bSendReturn, int& nResult, DWORD dwRunTime, long lDeviceId)> OnCdiEditParameters;
    // 1202: 16-bit value (offset 0), device-object id (offset 2).
    std::function<void(bool& bSendReturn, int& nResult, DWORD dwRunTime, unsigned short wValue, long lDeviceObjectId)>
        OnCdiEditObject;
    // 1300 and 1301: 16-bit value (0), device id (2), 16-bit value (6), group-address id (8).
    std::function<void(bool& bSendReturn, int& nResult, DWORD dwRunTime, unsigned short wValue0, long lDeviceId,
                       unsigned short wValue6, long lSubGroupId)> OnCdiLinkObjToSubGroup;
    std::function<void(bool& bSendReturn, int& nResult, DWORD dwRunTime, unsigned short wValue0, long lDeviceId,
                       unsigned short wValue6, long lSubGroupId)> OnCdiUnlinkObjFromSubGroup;
    // 1501: window support (first word, as a pointer-sized value), device id, new and old physical
    // address, programming record, mode.
    std::function<void(bool& bSendReturn, int& nResult, DWORD dwRunTime, void* pWndSupport, long lDeviceId,
                       unsigned short wNewPhysAddr, unsigned short wOldPhysAddr, tagEIB_BASE_PROGRAMMING Prog,
                       unsigned short wMode)> OnCdiDoDownload2;
    // 1605: new device id (offset 2), source device id (offset 6), flag (word at offset 10 not 0).
    std::function<void(bool& bSendReturn, int& nResult, DWORD dwRunTime, long lNewDeviceId, long lSourceDeviceId,
                       bool bFlag)> OnCdiCopyDevice;
    // 1700: device id (offset 2), the long at offset 8, mode (offset 16), path (offset 20, 260 bytes).
    std::function<void(bool& bSendReturn, int& nResult, DWORD dwRunTime, long lDeviceId, long lValue8, long lMode,
                       const AnsiString& sPath)> OnCdiDoReconstruct;
    // 1701: 16-bit value (offset 0), device id (offset 2).
    std::function<void(bool& bSendReturn, int& nResult, DWORD dwRunTime, unsigned short wValue, long lDeviceId)>
        OnCdiDoPrint;
    // ETS2's stop message.
    std::function<void()> OnWmUserSvStop;

protected:
    void OnCdiRequest(WORD nFkt, std::vector<std::uint8_t> Block, HWND hServer) override;
    void OnSvStop() override;

private:
    // Runs one request on the worker of its kind: fnEvent gets the head and returns after the event.
    void RunRequest(WORD nFkt, HWND hServer, std::function<void(bool&, int&, DWORD)> fnEvent);
    void AnswerExport(HWND hServer, const TStringList& files);

    std::mutex m_workersMutex;
    std::map<WORD, std::unique_ptr<TEts2CdiWorker>> m_workers;
};

} // namespace EtsBridge
