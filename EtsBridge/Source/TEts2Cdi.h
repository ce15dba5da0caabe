// TEts2Cdi: the client end of the link to the engineering tool ETS2 - its calls into ETS2's project,
// module profile, progress meter and bus access.
//
// Life and calling order
//   construct (on the GUI thread)   creates the hidden client window on the calling thread, connects
//                                   to ETS2 through the process's cross-process transport when the
//                                   environment names one, and posts the connect message
//                                   (Ets2Protocol.h). The link is "in order" as soon as ETS2's server
//                                   window is known (its alive answer, or any request of ETS2).
//   calls                           synchronous on the calling thread: send the request block, wait
//                                   for the acknowledgement, wait for the reply, each wait pumping the
//                                   calling thread's message queue every 10 ms (the client window's
//                                   messages are handled by its owner thread, so call from there).
//   ReturnToEts                     answers a request that was left waiting and forgets the server
//                                   window until ETS2's next request.
//   ETS2's process gone             the end of the cross-process connection (ETS2 killed or crashed,
//                                   no stop message sent) is taken as ETS2's stop message: OnSvStop
//                                   runs on the client window's thread. IsEts2Weg is true from then
//                                   on (any thread): a call under way stops waiting, the profile
//                                   is no longer written, and a request stops at its next step.
//   destroy                         tells ETS2 that the client stops, then destroys the window.
//
// States:   not in order --(alive / request of ETS2)--> in order --(ReturnToEts, server gone)--> not in order
//
// Failures: the calls throw Exception ("not in order", "WaitSvAck(FKT_...)", "WaitSvCopyData(FKT_...)",
// "CdsRx", "CdsRx->GetcbData() != sizeof(BLOCK_...)"), except where a call's comment says otherwise:
// the bus calls answer EIB_LINK_ERROR (-100) and the profile calls false.
//
// Requests of ETS2 arrive at the client window; this class accepts them without answer.
// TEts2Cdi_Extended1 decodes them and calls its bound events.
#pragma once

#include "Ets2Protocol.h"

#include "AnsiString.h"
#include "WinTypes.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class TCrossProcessConnection;

namespace EtsBridge
{

class TEts2Cdi
{
public:
    // pOwner: the owning form (kept for the call's shape). bShowStatusWindow: the original's status
    // window; there is none here.
    TEts2Cdi(void* pOwner, const AnsiString& sModulName, bool bShowStatusWindow = false);
    virtual ~TEts2Cdi();
    TEts2Cdi(const TEts2Cdi&) = delete;
    TEts2Cdi& operator=(const TEts2Cdi&) = delete;

    // Link state and handles.
    bool IsInOrder() const;
    // True once the ETS2 that started this program is gone: its cross-process connection ended, or
    // the socket it named could not be reached. Never true without a cross-process connection named.
    bool IsEts2Weg() const;
    HWND GetClientWnd() const { return m_hClient; }
    HWND GetServerWnd() const;
    AnsiString GetModulName() const { return m_sModulName; }
    // Seconds since the link was created (the run-time counter of the request events).
    DWORD GetRunTime() const;

    // Waits until ETS2 acknowledged / replied to nFkt, polling every 10 ms with the message queue
    // pumped, at most dwTimeoutMs on the program's clock. True when the mark carries nFkt; the mark is
    // cleared in every case.
    bool WaitSvAck(unsigned short nFkt, unsigned long dwTimeoutMs);
    bool WaitSvCopyData(unsigned short nFkt, unsigned long dwTimeoutMs);
    // The last reply block ETS2 sent (valid until the link's next request).
    const std::vector<std::uint8_t>& GetCdsRx() const { return m_CdsRx; }

    // ETS2 identification (function 1000); true, or throws.
    bool GetEtsInfo(tagETSINFO& info);

    // The device blob (function 2101): *ppData points into the received block (valid until the link's
    // next request; size 0 gives nullptr). Throws on every failure ("no _lDeviceId" for id 0).
    bool BlobRead(BYTE** ppData, DWORD* pdwSize, long lDeviceId);
    // Stores the device blob (function 2100); true when ETS2 acknowledged within 10 s. Throws when the
    // link is not in order or the id is 0.
    bool BlobWrite(const BYTE* pData, DWORD dwSize, long lDeviceId);

    // Record reads: mode DAL_MODE_FIRST / NEXT / BY_ID; a filter of -1 matches all. Answers DAL_OK (record
    // delivered), DAL_END or DAL_ERR; throws when the link fails. The record's wSize is sent along.
    int DalGetProjectData(int nMode, long lId, DAL_PROJECT* pRec);
    int DalGetAreaData(int nMode, long lId, long lFilter, DAL_AREA* pRec);
    int DalGetAreaData(int nMode, long lId, DAL_AREA* pRec, long lFilter) { return DalGetAreaData(nMode, lId, lFilter, pRec); }
    int DalGetLineData(int nMode, long lId, long lFilter, DAL_LINE* pRec);
    int DalGetLineData(int nMode, long lId, DAL_LINE* pRec, long lFilter) { return DalGetLineData(nMode, lId, lFilter, pRec); }
    // Filters: line, area, product, project.
    int DalGetDeviceData(int nMode, long lId, long lFilter1, long lFilter2, long lFilter3, long lFilter4, DAL_DEVICE* pRec);
    int DalGetDeviceObjectData(int nMode, long lId, long lDeviceFilter, DAL_DEVICE_OBJECT* pRec);
    int DalGetDeviceParamData(int nMode, long lId, long lDeviceFilter, DAL_DEVICE_PARAM* pRec);
    int DalGetParameterData(int nMode, long lId, long lFilter1, long lFilter2, DAL_PARAMETER* pRec);
    int DalGetCommunicationObjectData(int nMode, long lId, long lParamRefFilter, long lFilter2, DAL_COMM_OBJECT* pRec);
    int DalGetSubgroupToObjectData(int nMode, long lId, long lSubGroupFilter, long lDeviceObjectFilter,
                                   DAL_SUB_TO_OBJECT* pRec);
    int DalGetMaingroupData(int nMode, long lId, long lFilter, DAL_MAINGROUP* pRec);
    int DalGetMiddlegroupData(int nMode, long lId, long lFilter, DAL_MIDDLEGROUP* pRec);
    int DalGetSubgroupData(int nMode, long lId, long lFilter, DAL_SUBGROUP* pRec);

    // Associations and device parameters. Throw when the link fails.
    // -1 could not be made, -2 refused (wrong object type), anything else success.
    short CoLinkObjectToSubGroup(long lDeviceObjectId, long lSubGroupId, short nPosition, bool bFlag1, bool bFlag2,
                                 bool bFlag3);
    bool CoUnlinkObjectFromSubGroup(long lDeviceObjectId, long lSubGroupId, bool bFlag);
    int CoSetDeviceParameterValueLong(long lDeviceParamId, long lValue, bool bFlag1, bool bFlag2);
    // Creates the group address main/middle/sub (three-level numbers) in the project of the device
    // lDeviceId, with sName when it is new (cut to 99 characters). Answers the id of the new or the
    // existing sub group, 0 when ETS2 refused (a number out of range, 0/0/0, an unknown device).
    long CoCreateGroupAddress(short nMain, short nMiddle, short nSub, const AnsiString& sName, long lDeviceId);

    // ETS2's progress meter. Throw when the link fails.
    long CoMeterDlgOpen(HWND hParent, int nKind);
    bool CoMeterSetCaption(long lMeter, const AnsiString& sCaption);
    bool CoMeterSetText(long lMeter, int nLine, const AnsiString& sText);   // line 1 or 2
    bool CoMeterSetPosition(long lMeter, unsigned short wPosition);
    bool CoMeterGetAbortFlag(long lMeter);
    bool CoMeterDlgClose(long lMeter);
    // True once ETS2 told that the user aborted the meter (WM_USER_SV_METER_ABORT): no call to ETS2,
    // cheap enough for every byte of a long pass. Notices waiting in the calling thread's queue are
    // taken first, so one that came while the caller worked counts at once. Call on the client
    // window's thread. A meter's notice is forgotten when it is closed or another ETS2 connects.
    bool CoMeterAbortNotified(long lMeter);

    // Device-object flags and the sending flag of an association: 1 success, 0 failure; throw when the
    // link fails.
    int SqlSetDeviceObjectCommFlag(long lDeviceObjectId, bool bValue);
    int SqlSetDeviceObjectReadFlag(long lDeviceObjectId, bool bValue);
    int SqlSetDeviceObjectWriteFlag(long lDeviceObjectId, bool bValue);
    int SqlSetDeviceObjectTransFlag(long lDeviceObjectId, bool bValue);
    int SqlSetDeviceObjectUpdateFlag(long lDeviceObjectId, bool bValue);
    int SqlSetSubGroupToObjectSendFlag(long lLinkId, bool bValue);

    // Module profile: the INI file <plug-in folder>\<module name>.ini (the folder from GetEtsInfo, asked
    // on every call). Read: the value or the default, at most 255 characters. Any failure answers
    // false, throws nothing and leaves sValue (or the file) unchanged. Once ETS2 is gone (IsEts2Weg)
    // every write answers false and changes nothing. A section named with its brackets ("[Switches]",
    // as its line in the file shows it) is that section (ProfileSection).
    bool ProfileRead(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sDefault, AnsiString& sValue);
    bool ProfileWrite(const AnsiString& sSection, const AnsiString& sKey, const AnsiString& sValue);
    // The section's name in the file: one enclosing pair of brackets taken off (they are no part of an
    // INI section's name); any other text as it is.
    static AnsiString ProfileSection(const AnsiString& sSection);
    // The profile's path, for diagnostics; throws like GetEtsInfo.
    AnsiString GetProfileFileName();

    // Bus access. Each answers ETS2's 16-bit result sign-extended (0 success) or EIB_LINK_ERROR when
    // the link fails (not in order, no acknowledgement or reply in time, reply of the wrong size); no
    // exception leaves them. An address range with end below start shows an "EtsBridge-Error" box and
    // answers EIB_LINK_ERROR.
    std::int32_t EibStartComm();
    std::int32_t EibStopComm();
    std::int32_t EibSetAddress(WORD wFirst, WORD wAddress);
    std::int32_t EibGetRomMask(WORD* pwMaskVersion);
    std::int32_t EibResetEibBcu(WORD wAddress);
    std::int32_t EibReadMemBlock(BYTE* pBuffer, WORD wBufferStart, WORD wMemStart, WORD wMemEnd);
    std::int32_t EibWriteMemBlock(const BYTE* pData, WORD wBufferStart, WORD wMemStart, WORD wMemEnd, const BYTE* pMask);
    std::int32_t EibWriteUserMemBlock(const BYTE* pImage, DWORD dwImageBase, DWORD dwMemStart, DWORD dwMemEnd,
                                      const BYTE* pMask);
    std::int32_t EibReadUserMemBlock(BYTE* pImage, DWORD dwImageBase, DWORD dwMemStart, DWORD dwMemEnd);
    // Runs a procedure of 16-byte records (header, connect, ..., 0xFF) with its segment chain. pProc
    // holds nRecords records: the request carries them up to the end record, and none beyond
    // nRecords is read. A procedure whose first command is no connect (also one of fewer than two
    // records) throws Exception "*lpByte != ADM1_Connect", one without end record among its
    // nRecords "EIB_PROCEDURE: no end record (0xFF) within <n> records".
    std::int32_t EibExecuteProcedure(void* pWndSupport, WORD wPa, std::int32_t bLocal, const EIB_PROCEDURE* pProc,
                                     std::size_t nRecords, const _EIB_DOWNLOAD_IMAGE_SEGMENT* pSegment);
    // Has ETS2 program the physical address (function 5101, the layout of ETS2's download request).
    std::int32_t EibDbDoDownload2(void* pWndSupport, std::int32_t lDeviceId, WORD wNewPhysAddr, WORD wOldPhysAddr,
                                  const tagEIB_BASE_PROGRAMMING* pProg, WORD wMode);

    // Posts WM_USER_CL_RETURN with the client window and nValue to ETS2 when its server window is
    // known, and forgets the server window; true in every case.
    bool ReturnToEts(int nValue);

protected:
    // Called on the client window's thread for every request of ETS2 that passed the size check;
    // hServer is the sender. This class accepts it without answer.
    virtual void OnCdiRequest(WORD nFkt, std::vector<std::uint8_t> Block, HWND hServer);
    // Called on the client window's thread for ETS2's stop message.
    virtual void OnSvStop() {}
    // Posts the answer of a request to hServer (any thread).
    void PostReturn(HWND hServer, int nResult);

private:
    LRESULT WindowProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    void SetServer(HWND hServer);

    // Sends one request and waits for acknowledgement and (with bReply) the reply; throws the link's
    // texts. sPrefix is "" or "Thread->" for the reply-block texts of the Co... calls.
    void Call(WORD nFkt, const std::vector<std::uint8_t>& Block, bool bReply);
    // The reply's size check: throws "<prefix>CdsRx" or "<prefix>CdsRx->GetcbData() != sizeof(<block>)".
    void CheckReply(std::size_t nSize, const char* sBlock, const char* sPrefix = "");
    void CheckReplyAtLeast(std::size_t nSize, const char* sBlock);
    // Co.../Sql... call with a 16-bit result reply.
    std::int16_t CallForReturn(WORD nFkt, const std::vector<std::uint8_t>& Block, const char* sBlock,
                               const char* sPrefix);
    template <class TRecord>
    int DalCall(WORD nFkt, int nMode, long lId, long lFilter1, long lFilter2, long lFilter3, long lFilter4, TRecord* pRec);
    // Bus call with a 2-byte result reply; EIB_LINK_ERROR on any link failure.
    std::int32_t EibCallForResult(WORD nFkt, const std::vector<std::uint8_t>& Block, const char* sBlock);
    std::int32_t EibRangeError(const char* sText);
    bool WaitMark(std::atomic<int>& mark, unsigned short nFkt, unsigned long dwTimeoutMs);

    void* m_pOwner;
    std::shared_ptr<TCrossProcessConnection> m_pTransport;   // ETS2 in another process, when there is one
    // Set once that ETS2 is gone; shared with the connection's end callback (any thread).
    std::shared_ptr<std::atomic<bool>> m_pEts2Weg = std::make_shared<std::atomic<bool>>(false);
    const AnsiString m_sModulName;
    const bool m_bShowStatusWindow;
    HWND m_hClient = nullptr;
    mutable std::mutex m_mutex;
    HWND m_hServer = nullptr;       // guarded by m_mutex
    HWND m_hLastServer = nullptr;   // guarded by m_mutex; told when the client stops
    UINT m_nConnectMsg = 0;
    std::uint64_t m_nStartMs = 0;

    // Arrival marks: the function code of the last acknowledgement / reply, -1 when none.
    std::atomic<int> m_nAckFkt{-1};
    std::atomic<int> m_nCopyDataFkt{-1};
    std::vector<std::uint8_t> m_CdsRx;   // written by the client window's thread
    bool m_bCdsRx = false;
    std::set<long> m_setMeterAbgebrochen;   // guarded by m_mutex; meters ETS2 told aborted
};

} // namespace EtsBridge
