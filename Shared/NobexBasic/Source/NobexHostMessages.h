// NobexHostMessages: the window messages from the model libraries to their host window (the main
// window) and the records that travel with them; one definition for the main program and every library.
//
// A model object reaches the host only through these messages, sent (SendMessage: a question, the
// result is the answer) or posted (PostMessage: a notification) to the host window handle given to its
// constructor. Records go by pointer in lParam, are built by the sender on its stack, are valid only
// while the SendMessage call runs and are never posted. A sent device message answers 0 when no device
// is open.
//
// Two message numbers carry two names each, because callers name them by what they do:
//   WM_USER_SETMODIFIED          == WM_USER_DATACHANGED    (+106, posted by TDataBasis::Write)
//   WM_USER_GETDATENSATZBYHANDLE == WM_USER_GETDATENSATZ   (+140, sent by TDataBasis::GetDatensatz)
#pragma once

#include "AnsiString.h"
#include "WinTypes.h"

#include <cstdint>

namespace NobexBasic {

class TDataBasis;
class TDatenStruktur;

// --- Message numbers (WM_USER = 1024) -------------------------------------------------------------
// s = sent, p = posted; wParam / lParam as the senders fill them.

constexpr UINT WM_USER_GETDATAPOINTER = WM_USER + 101;        // s: handle / 0 -> TDataBasis* or 0
constexpr UINT WM_USER_AKTUALISIEREANSICHT = WM_USER + 102;   // p: column / row to re-activate (-1 none)
constexpr UINT WM_USER_GETNEBENDATENSATZ = WM_USER + 103;     // s: MAKEWPARAM(parent, system) / handle -> TDatenStruktur*
                                                              //    (parent 0xFFFF = any parent; found or newly inserted)
constexpr UINT WM_USER_DELETEDS = WM_USER + 104;              // s: MAKEWPARAM(parent, system) / own handle; no effect
constexpr UINT WM_USER_DELETENEXTDATENSATZ = WM_USER + 105;   // s: MAKEWPARAM(owner, system) / first side record:
                                                              //    deletes it and the chain behind it
constexpr UINT WM_USER_SETMODIFIED = WM_USER + 106;           // p: 0 / 0: project data modified
constexpr UINT WM_USER_DATACHANGED = WM_USER_SETMODIFIED;
constexpr UINT WM_USER_GETHANDLEMANAGER = WM_USER + 107;      // s: 0 / 0 -> TEibHandle* of the device or 0
constexpr UINT WM_USER_TIMEOUTSTART = WM_USER + 108;          // function code / time-out in ms
constexpr UINT WM_USER_USERDEVICEMESSAGE = WM_USER + 109;     // s: 0 / tagWmUserDevice* -> 1 done, 0 not done
constexpr UINT WM_USER_OBJECTTOGRID = WM_USER + 110;          // 0 / model object: its UpdateGrid
constexpr UINT WM_USER_LOADCOLOR = WM_USER + 111;             // s: 0 / 0: project windows take the grid colours
constexpr UINT WM_USER_SETACTIVECELL = WM_USER + 112;         // p: column / row
constexpr UINT WM_USER_LOADSIZE = WM_USER + 113;              // s: 0 / 0: project windows take the column sizes
constexpr UINT WM_USER_UPDATETREENAMES = WM_USER + 114;       // p: ignored (0, 0 or -1, -1)
constexpr UINT WM_USER_CHARTABCLOSED = WM_USER + 115;         // p: character-table window closed
constexpr UINT WM_USER_DEVICECOMMAND = WM_USER + 120;         // argument / argument
constexpr UINT WM_USER_LINKTOSUBGROUP = WM_USER + 121;        // s: ETS id of the group address / object handle
constexpr UINT WM_USER_UNLINKTOSUBGROUP = WM_USER + 122;      // not available (message box only)
constexpr UINT WM_USER_PROGRESSSTOP = WM_USER + 123;          // ignored / not 0 = stop
constexpr UINT WM_USER_GETGRPADRNR = WM_USER + 124;           // s: ETS id / AnsiString* to fill
constexpr UINT WM_USER_GETGRPADRNRASZAHL = WM_USER + 125;     // s: ETS id / int* to fill
constexpr UINT WM_USER_SETGRPADRSENDEND = WM_USER + 126;      // s: ETS id of the address / id of the object
constexpr UINT WM_USER_RESETGRPADRSENDEND = WM_USER + 127;    // s: as +126, for the previous sending address
constexpr UINT WM_USER_OBJEKTFLAG = WM_USER + 128;            // s: 0 change, not 0 check / tagRecDatenTransport*
constexpr UINT WM_USER_OPENDLGGRPADRTOOBJECT = WM_USER + 129; // s: 0 / object
constexpr UINT WM_USER_FORMVERWCREATE = WM_USER + 130;        // p: 0 / project window
constexpr UINT WM_USER_FORMVERWDESTROY = WM_USER + 131;       // s: 0 / project window
constexpr UINT WM_USER_FORMVERWACTIVATE = WM_USER + 132;      // p: 0 / project window
constexpr UINT WM_USER_ABGLEICHFORMVERW = WM_USER + 133;      // p: ignored: bring the tree in line with the device
constexpr UINT WM_USER_GETPHYSADR = WM_USER + 134;            // s: ETS device id / AnsiString* to fill
constexpr UINT WM_USER_CHECKDATENSTRUKTUR = WM_USER + 136;    // s: 0 / 0
constexpr UINT WM_USER_DATENTRANSPORT = WM_USER + 137;        // s: 0 / tagRecDatenTransport*
constexpr UINT WM_USER_DELETEZELLENKOMPONENTE = WM_USER + 138; // to a project window: remove the in-place editor
constexpr UINT WM_USER_AKTUALISIEREANDERE = WM_USER + 139;    // p: 0 / 0: refresh every other project window
constexpr UINT WM_USER_GETDATENSATZBYHANDLE = WM_USER + 140;  // s: system / handle -> TDatenStruktur* (any parent)
constexpr UINT WM_USER_GETDATENSATZ = WM_USER_GETDATENSATZBYHANDLE;
constexpr UINT WM_USER_TREEUPDATE = WM_USER + 141;            // s: 1 begin, other end / 0
constexpr UINT WM_USER_UPDATEICON = WM_USER + 142;            // p: object / object or 0
constexpr UINT WM_USER_LADEGRUPPENADRESSEN = WM_USER + 143;   // s: 0 / tree node data
constexpr UINT WM_USER_OPENPROJEKTIERUNGSFENSTER = WM_USER + 144;
constexpr UINT WM_USER_SETSTATUSBAR = WM_USER + 145;          // p: code / value
constexpr UINT WM_USER_LINKTOINTERNGROUP = WM_USER + 148;     // s: internal group handle / object handle
constexpr UINT WM_USER_TREESORT = WM_USER + 149;              // p/s: 0 one level, not 0 recursive / object or 0
constexpr UINT WM_USER_RESSOURCENCHANGED = WM_USER + 150;     // p: ignored
constexpr UINT WM_USER_GETHIGHACCESS = WM_USER + 152;         // s: 0 / 0 -> 1 full access, 0 restricted
constexpr UINT WM_USER_SETOBJFKTTODATA = WM_USER + 158;       // argument / byte argument
constexpr UINT WM_USER_FOCUSCONTROL = WM_USER + 159;          // to a project window: 0 / control
constexpr UINT WM_USER_PREVIEWMESSAGE = WM_USER + 160;        // p: 0 / 0: new key layout for the preview
constexpr UINT WM_USER_SETCHARTABWINDOW = WM_USER + 161;      // p: 0 / character-table window
constexpr UINT WM_USER_UPDATEPREVIEWCHARDATA = WM_USER + 162; // p: 0 / 0
constexpr UINT WM_USER_SELECTNODE = WM_USER + 171;            // - / object
constexpr UINT WM_USER_MODIFYE2IMEMORYDATA = WM_USER + 176;   // s: 0 / std::list<tagRecModifyE2iData>* -> nonzero = all done
constexpr UINT WM_USER_FINDOBJECT = WM_USER + 177;            // s: identifier (low byte) / owner handle -> object or 0
constexpr UINT WM_USER_SETMODALCHARTABWINDOW = WM_USER + 181; // p: 0 / window; no effect
constexpr UINT WM_USER_GLOBALPARAMETERINITDATA = WM_USER + 183; // p: column / row
constexpr UINT WM_USER_GETSHOWGLOBALPARAMETERTAG = WM_USER + 184; // 0 / 0 -> 1 or 0
constexpr UINT WM_USER_PROGRESSSTOPEX = WM_USER + 185;        // from the extended progress dialog

// --- Request records of WM_USER_USERDEVICEMESSAGE and WM_USER_DATENTRANSPORT ----------------------
//
// Both records have one shape. The request's type is pObject->GetTyp(), or pDatensatz->Typ when
// pObject is null. The sender fills what its code needs; every other field stays 0, null or empty.
//
// The fields carry a second set of names, used by the device instance's dispatch; the accessor
// functions below give them, so both spellings reach the same field:
//
//   field       other name        meaning
//   nHandle     nSenderHandle()   handle of the sending object
//   bCode       (same)            request code
//   pObject     pSender()         sending object
//   pDatensatz  pSenderRecord()   record that stands for the sender when pObject is null
//   nHandle2    nValue()          a second handle / first numeric argument
//   sText       (same)            text argument or answer
//   nFrei1,     (none)            two 32-bit words that no receiver reads
//   nFrei2
//   pData       (same)            argument or answer area of the sender
//   nValue1     nParam1()         integer arguments
//   nValue2     nParam2()
//   nValue3     nParam3()
//   nValue4     nParam4()         the position offset of data-transport code 8; user-device codes 3,
//                                 25 and 30 read only its low byte, as their ask flag, and code 59
//                                 as the scenes' reset-send flag
//   bValue      bFlag()           byte argument: a flag or a small number
struct tagRecHostAnfrage
{
    std::int32_t nHandle = 0;
    std::uint8_t bCode = 0;
    TDataBasis* pObject = nullptr;
    TDatenStruktur* pDatensatz = nullptr;
    std::int32_t nHandle2 = 0;
    AnsiString sText;
    std::int32_t nFrei1 = 0;
    std::int32_t nFrei2 = 0;
    void* pData = nullptr;
    std::int32_t nValue1 = 0;
    std::int32_t nValue2 = 0;
    std::int32_t nValue3 = 0;
    std::int32_t nValue4 = 0;
    std::uint8_t bValue = 0;

    std::int32_t& nSenderHandle() noexcept { return nHandle; }
    TDataBasis*& pSender() noexcept { return pObject; }
    TDatenStruktur*& pSenderRecord() noexcept { return pDatensatz; }
    std::int32_t& nValue() noexcept { return nHandle2; }
    std::int32_t& nParam1() noexcept { return nValue1; }
    std::int32_t& nParam2() noexcept { return nValue2; }
    std::int32_t& nParam3() noexcept { return nValue3; }
    std::int32_t& nParam4() noexcept { return nValue4; }
    std::uint8_t& bFlag() noexcept { return bValue; }
    // The flag in the low byte of nParam4.
    bool bParam4Flag() const noexcept { return (nValue4 & 0xFF) != 0; }
};

// The record of WM_USER_USERDEVICEMESSAGE.
struct tagWmUserDevice : tagRecHostAnfrage
{
};

// The record of WM_USER_DATENTRANSPORT (and of WM_USER_OBJEKTFLAG).
struct tagRecDatenTransport : tagRecHostAnfrage
{
};

// --- Modify records of WM_USER_MODIFYE2IMEMORYDATA ------------------------------------------------
//
// One tagRecModifyE2iData per communication object, register, variable or timer to create (fNeu) or
// to delete; the sender builds the list, sends its address and frees it. The device instance works on
// copies, so what it writes into a record (pObjekt, wEtsObjektNr, nFunktion) does not reach the sender.
// A tagRecModifyObject alone also describes a planned change in the lists of a resource check
// (user-device code 54): then only wEtsObjektNr (the DON number) and nFunktion (the variant) are set.

// One communication object.
struct tagRecModifyObject
{
    std::int32_t nParentHandle = 0;     // owner's handle
    TDataBasis* pParent = nullptr;      // owner; null: looked up by nParentHandle ("Parent not found")
    TDataBasis* pObjekt = nullptr;      // filled in by the device with the created object
    std::int16_t wEtsObjektNr = 0;      // DON number of the table; overwritten with object number + 1000
    std::int32_t nFunktion = 0;         // variant / selection of the table; overwritten with the object type
    std::int32_t nPosOffset = 0;        // added to the object number to give the position id in the tree
    std::int32_t nIndex = 0;            // slot of the table row; carried, not interpreted
    AnsiString sName;
    AnsiString sFunktionsName;
    std::uint8_t eObjektTyp = 0;        // TEnumObjectType: 1..7 bits, 8 = 1 byte ... 15 = 14 bytes
    std::int32_t eIdentifier = 0;       // TEnumObjectIdentifier (0..255, compared as a byte)
    std::uint8_t bReserve = 0;          // carried, not interpreted (0 everywhere)
    bool fUebertragen = false;          // transmit
    bool fKommunikation = false;
    bool fLesen = false;
    bool fSchreiben = false;
    bool fAktualisieren = false;
    bool fStatusabfrage = false;
    bool fNeu = false;                  // true create, false delete
    bool fAbfrage = false;              // ask before links to group addresses are lost
};

// One register or variable; a timer has bTimerArt in addition.
struct tagRecModifyRegister
{
    std::int32_t nParentHandle = 0;
    TDataBasis* pParent = nullptr;
    AnsiString sName;
    std::uint8_t eSizeType = 0;         // TEnumSizeType
    std::int32_t nFunktionsNr = 0;      // the owner finds the item again by it; -1 is stored as it stands
                                        // (the compiler numbers such items) and a removal with -1
                                        // removes the owner's first item of -1
    bool fNeu = false;
    std::uint8_t bReserve = 0;          // passed as 0, not interpreted
    std::uint8_t ePrioritaet = 0;       // TEnumTransmissionPriority
    std::int32_t nWert = 0;
    bool fSpeicherFlag1 = false;
    bool fSpeicherFlag2 = false;
    bool fSpeicherFlag3 = false;
    bool fSpeicherFlag4 = false;
    bool fSpeicherFlag5 = false;
};

struct tagRecModifyVariable
{
    std::int32_t nParentHandle = 0;
    TDataBasis* pParent = nullptr;
    AnsiString sName;
    std::uint8_t eSizeType = 0;
    std::int32_t nFunktionsNr = 0;
    bool fNeu = false;
    std::uint8_t bReserve = 0;
    std::uint8_t ePrioritaet = 0;
    std::int32_t nWert = 0;
    bool fSpeicherFlag1 = false;
    bool fSpeicherFlag2 = false;
    bool fSpeicherFlag3 = false;
    bool fSpeicherFlag4 = false;
    bool fSpeicherFlag5 = false;
};

struct tagRecModifyTimer
{
    std::int32_t nParentHandle = 0;
    TDataBasis* pParent = nullptr;
    AnsiString sName;
    std::uint8_t eSizeType = 0;
    std::int32_t nFunktionsNr = 0;
    bool fNeu = false;
    std::uint8_t bTimerArt = 0;         // handed to the new timer's own setting
    std::uint8_t bReserve = 0;
    std::uint8_t ePrioritaet = 0;
    std::int32_t nWert = 0;
    bool fSpeicherFlag1 = false;
    bool fSpeicherFlag2 = false;
    bool fSpeicherFlag3 = false;
    bool fSpeicherFlag4 = false;
    bool fSpeicherFlag5 = false;
};

// bArt: which part is meant; only that part is read.
constexpr std::uint8_t ncModifyArtObjekt = 0;
constexpr std::uint8_t ncModifyArtRegister = 1;
constexpr std::uint8_t ncModifyArtVariable = 2;
constexpr std::uint8_t ncModifyArtTimer = 3;

struct tagRecModifyE2iData
{
    std::uint8_t bArt = ncModifyArtObjekt;
    std::uint8_t emdMemory = 0;         // TEnumMemoryDirection: 0 RAM, 3 EEPROM, 4 small EEPROM area
    tagRecModifyObject recObjekt;
    tagRecModifyRegister recRegister;
    tagRecModifyVariable recVariable;
    tagRecModifyTimer recTimer;
};

} // namespace NobexBasic
