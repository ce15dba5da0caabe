// TEts2Datenbank: the stand-in's project database in SQLite (topology, objects, groups, blobs).
//
// One object per open file; not shared between threads. Reads are plain queries; every change
// (Co.../Sql.../blob calls of the link, and the command line's seeding) runs in one transaction of
// its own, so a killed process loses nothing that was committed and leaves no half change behind.
// The file uses SQLite's write-ahead log.
//
// Numbers: physical address = area << 12 | line << 8 | device; group-address word =
// main << 11 | middle << 8 | sub. The product-description tables (parameter, communication_object)
// say which device parameters a device of a product has and which device objects a parameter value
// makes appear; a device gets its parameters and objects from them when it is created, and
// SetDeviceParameterValue brings its objects in step with the new value.
//
// Walks: Find...(filter, afterId, rec) gives the record with the smallest id above afterId that
// matches the filter (id and filters of -1 match all); the link's walk modes are built on it.
#pragma once

#include "AnsiString.h"
#include "TNativePath.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ets2
{

class TEts2SqlVerbindung;
class TEts2SqlTransaktion;

struct RecProject
{
    std::int32_t nId = 0;
    AnsiString sName;
};

struct RecArea
{
    std::int32_t nId = 0;
    std::int32_t nProjectId = 0;
    int nNumber = 0;
    AnsiString sName;
};

struct RecLine
{
    std::int32_t nId = 0;
    std::int32_t nAreaId = 0;
    int nNumber = 0;
    AnsiString sName;
};

struct RecDevice
{
    std::int32_t nId = 0;
    std::int32_t nLineId = 0;
    std::int32_t nAreaId = 0;      // derived from the line
    std::int32_t nProjectId = 0;   // derived from the line's area
    std::int32_t nProductId = 0;   // shared by devices of the same kind
    int nNumber = 0;               // device part of the physical address
    std::uint16_t wPhysAdr = 0;    // area << 12 | line << 8 | device
    AnsiString sDescription;
    AnsiString sName;
};

// Room for the address lists in the link's device-object record (its text fields less the zero).
constexpr int nGrpAdrText3Max = 999;
constexpr int nGrpAdrText2Max = 1101;

struct RecDeviceObject
{
    std::int32_t nId = 0;
    std::int32_t nDeviceId = 0;
    std::int32_t nCommObjectId = 0; // 0: not from the product description
    int nNumber = 0;
    int nSizeCode = 0;
    int nCommFlag = 1, nReadFlag = 0, nWriteFlag = 1, nTransFlag = 1, nUpdateFlag = 0;
    AnsiString sName;
    // Addresses of the object's associations, sending one first, separated by one blank; as many
    // whole addresses as the link's record has room for (nGrpAdrText3Max, nGrpAdrText2Max bytes).
    AnsiString sGrpAdr3;            // "main/middle/sub"
    AnsiString sGrpAdr2;            // "main/sub" with an 11-bit sub
};

struct RecDeviceParam
{
    std::int32_t nId = 0;
    std::int32_t nDeviceId = 0;
    std::int32_t nParameterId = 0;
    std::int32_t nValue = 0;
};

// Product description: a parameter that devices of a product carry.
struct RecParameter
{
    std::int32_t nId = 0;
    std::int32_t nProductId = 0;
    AnsiString sName;
    int nDisplayOrder = 0;
    std::int32_t nDefaultValue = 0;
};

// Product description: a communication object; present on a device when it has no parameter, or
// when the device's value of its parameter equals nParameterValue.
struct RecCommObject
{
    std::int32_t nId = 0;
    std::int32_t nProductId = 0;
    std::int32_t nParameterId = 0;  // 0: always present
    std::int32_t nParameterValue = 0;
    int nNumber = 0;
    int nSizeCode = 0;
    AnsiString sName;
    AnsiString sFunction;
    int nCommFlag = 1, nReadFlag = 0, nWriteFlag = 1, nTransFlag = 1, nUpdateFlag = 0;
};

struct RecMainGroup
{
    std::int32_t nId = 0;
    std::int32_t nProjectId = 0;
    int nNumber = 0;
    AnsiString sName;
};

struct RecMiddleGroup
{
    std::int32_t nId = 0;
    std::int32_t nMainGroupId = 0;
    int nNumber = 0;
    AnsiString sName;
};

struct RecSubGroup
{
    std::int32_t nId = 0;
    std::int32_t nMiddleGroupId = 0;
    int nNumber = 0;
    std::uint16_t wGrpAdr = 0;
    int nSizeCode = -1;             // size code of the linked objects, -1 while none is linked
    AnsiString sName;
};

struct RecSubToObject
{
    std::int32_t nId = 0;
    std::int32_t nSubGroupId = 0;
    std::int32_t nDeviceObjectId = 0;
    bool bSending = false;
};

// Id and up to four filters of a walk; -1 matches all. The meaning of each filter per table is
// given at the Find... functions.
struct RecDalFilter
{
    std::int32_t nId = -1;
    std::array<std::int32_t, 4> aFilter{-1, -1, -1, -1};
};

// A file that a request laid into the work folder (a project import's copy of its export file):
// its name, a path of this machine, and which file it is, so that a put-back removes that file
// only, never another one or a link put at its name since: device and inode, and, as a file made
// later may get the same inode, its size and the time of its last write (nanoseconds).
struct RecAblage
{
    std::string sDatei;
    std::uint64_t nGeraet = 0;
    std::uint64_t nKnoten = 0;
    std::int64_t nGroesse = 0;
    std::int64_t nGeschriebenNs = 0;
};

// The group addresses made through the link for a device while its state was kept (by
// GetOrCreateGroupAddressOfDevice): the sub groups, and the middle and main groups made with them.
struct RecNeueGruppen
{
    std::vector<std::int32_t> vHaupt, vMittel, vUnter;
    bool Leer() const { return vHaupt.empty() && vMittel.empty() && vUnter.empty(); }
};

// What a request may change of one device, row for row with the rows' ids: its parameter values,
// its device objects with their associations, and its blob (empty aBlob with bBlob false: none);
// the file it laid into the work folder and the group addresses it made through the link, which go
// when the device is put back (a group only while nothing else uses it: no association, and none in
// the state kept for another device, which its put-back brings back). An edit's also names the
// settings file of the program that edits the device (a path of this machine), so that a later
// put-back can say whether that program keeps the device as not closed.
struct RecGeraetStand
{
    std::int32_t nDeviceId = 0;
    std::vector<RecDeviceParam> lstParameter;
    std::vector<RecDeviceObject> lstObjekte;
    std::vector<RecSubToObject> lstAssoziationen;
    bool bBlob = false;
    std::vector<std::uint8_t> aBlob;
    std::optional<RecAblage> Ablage;
    RecNeueGruppen NeueGruppen;
    std::string sProgrammIni;
};

// A device that a request of a stand-in has open in a program: who holds it, and what puts it back
// when that stand-in dies before the request ended (a request that is one unit, a create, copy,
// import, edit or reconstruction say, that has not completed).
struct RecGeraetSperre
{
    // nStart of a lock whose holder could not put its device back when its request ended: it left
    // the lock with its kept state, as a gone holder's, for the next start to try again.
    static constexpr std::int64_t nAufgegeben = -1;

    std::int32_t nDeviceId = 0;
    std::int64_t nPid = 0;
    std::int64_t nStart = 0;      // the holder's start time: a pid used again is another process
    AnsiString sHost;
    AnsiString sOrdner;           // the holder's work folder ("" when it has none)
    AnsiString sAnfrage;          // the request ("edit", "import", ...)
    std::optional<RecGeraetStand> Stand;
    AnsiString sStandFehler;      // a kept state that cannot be read: why (it is not applied)
    AnsiString sZurueckFehler;    // a kept state whose put-back failed: why (the lock stays with it)
    bool bNichtSchreibbar = false; // it failed because nothing can be written (a full disk, read-only)
    bool Aufgegeben() const { return nStart == nAufgegeben; }
};

class TEts2Datenbank
{
public:
    enum class TEnumFlag { Comm, Read, Write, Trans, Update };
    // CreateOrOpen: a missing or empty file becomes a new project database. Existing: the file must
    // be one already. ReadOnly: as Existing, for reading only (also in a folder that cannot be
    // written); every change fails. Inspect: as ReadOnly where no side file can be made at all (a full
    // disk): the file alone, unless a write-ahead log holds changes (then read with it).
    enum class TEnumOpen { CreateOrOpen, Existing, ReadOnly, Inspect };

    // Opens the project database at sPath (a path of this machine) and completes its schema. A file
    // with content must be a project database of this stand-in in this schema version; any other
    // file (another program's SQLite database, no database at all) is refused before anything is
    // written, so that it stays byte for byte as it was; so is anything but a regular file (a FIFO,
    // a device), on which SQLite would fail with no more than "disk I/O error". With bSeitenPruefen
    // a file whose pages are damaged (SQLite's PRAGMA quick_check, which reads the whole file) is
    // refused as well, before anything is written: a command that writes asks for it once. Throws
    // EEts2Datenbank naming the file.
    explicit TEts2Datenbank(const TNativePath& sPath, TEnumOpen eOpen = TEnumOpen::CreateOrOpen,
                            bool bSeitenPruefen = false);
    ~TEts2Datenbank();
    TEts2Datenbank(const TEts2Datenbank&) = delete;
    TEts2Datenbank& operator=(const TEts2Datenbank&) = delete;

    const std::string& GetPath() const;

    // --- Walks (filters in order of aFilter) ---
    bool FindProject(const RecDalFilter& f, std::int64_t nAfterId, RecProject& rec);           // -
    bool FindArea(const RecDalFilter& f, std::int64_t nAfterId, RecArea& rec);                 // project
    bool FindLine(const RecDalFilter& f, std::int64_t nAfterId, RecLine& rec);                 // area
    bool FindDevice(const RecDalFilter& f, std::int64_t nAfterId, RecDevice& rec);             // line, area, product, project
    bool FindDeviceObject(const RecDalFilter& f, std::int64_t nAfterId, RecDeviceObject& rec); // device
    bool FindDeviceParam(const RecDalFilter& f, std::int64_t nAfterId, RecDeviceParam& rec);   // device
    bool FindParameter(const RecDalFilter& f, std::int64_t nAfterId, RecParameter& rec);       // product, display order
    bool FindCommObject(const RecDalFilter& f, std::int64_t nAfterId, RecCommObject& rec);     // parameter, product
    bool FindMainGroup(const RecDalFilter& f, std::int64_t nAfterId, RecMainGroup& rec);       // project
    bool FindMiddleGroup(const RecDalFilter& f, std::int64_t nAfterId, RecMiddleGroup& rec);   // main group
    bool FindSubGroup(const RecDalFilter& f, std::int64_t nAfterId, RecSubGroup& rec);         // middle group
    bool FindSubToObject(const RecDalFilter& f, std::int64_t nAfterId, RecSubToObject& rec);   // sub group, device object

    // --- Building a project (command line, tests); each call one transaction, returns the new id.
    // Numbers out of range, unknown parents and duplicate numbers throw EEts2Datenbank.
    std::int32_t CreateProject(const AnsiString& sName);
    std::int32_t CreateArea(std::int32_t nProjectId, int nNumber, const AnsiString& sName);
    std::int32_t CreateLine(std::int32_t nAreaId, int nNumber, const AnsiString& sName);
    // Also gives the device the parameters and objects of its product description.
    std::int32_t CreateDevice(std::int32_t nLineId, int nNumber, std::int32_t nProductId,
                              const AnsiString& sName, const AnsiString& sDescription);
    std::int32_t AddParameter(const RecParameter& rec);
    std::int32_t AddCommObject(const RecCommObject& rec);
    std::int32_t AddDeviceParam(std::int32_t nDeviceId, std::int32_t nParameterId, std::int32_t nValue);
    std::int32_t AddDeviceObject(const RecDeviceObject& rec);
    std::int32_t AddMainGroup(std::int32_t nProjectId, int nNumber, const AnsiString& sName);
    std::int32_t AddMiddleGroup(std::int32_t nMainGroupId, int nNumber, const AnsiString& sName);
    std::int32_t AddSubGroup(std::int32_t nMiddleGroupId, int nNumber, const AnsiString& sName);
    // The sub group of main/middle/sub in the project; made (with its parents) when missing. A new
    // sub group gets sName, new parents no name; an existing sub group keeps its name. Numbers out of
    // range and 0/0/0 (no group address) throw EEts2Datenbank.
    std::int32_t GetOrCreateGroupAddress(std::int32_t nProjectId, int nMain, int nMiddle, int nSub,
                                         const AnsiString& sName);
    // The same in the project of a device (the link's FKT_CoCreateGroupAddress); an unknown device
    // throws EEts2Datenbank as well. One transaction, which also adds the groups it made to the state
    // kept in the device's lock (MerkeStand), if one is kept: a put-back removes them again.
    std::int32_t GetOrCreateGroupAddressOfDevice(std::int32_t nDeviceId, int nMain, int nMiddle, int nSub,
                                                 const AnsiString& sName);
    bool DeleteDevice(std::int32_t nDeviceId);

    // --- Changes asked through the link; each one transaction ---
    // 1 done, 0 no such device parameter.
    int SetDeviceParameterValue(std::int32_t nDeviceParamId, std::int32_t nValue);
    // -1 unknown object or group, -2 the group carries objects of another size, 1 done.
    // Position 1 makes the group the object's sending address; any other position appends it
    // (sending only when it is the object's first association).
    int LinkObjectToSubGroup(std::int32_t nDeviceObjectId, std::int32_t nSubGroupId, int nPosition);
    // true when the association existed and was removed.
    bool UnlinkObjectFromSubGroup(std::int32_t nDeviceObjectId, std::int32_t nSubGroupId);
    // 1 done, 0 no such device object.
    int SetDeviceObjectFlag(std::int32_t nDeviceObjectId, TEnumFlag eFlag, bool bValue);
    // 1 done, 0 no such association.
    int SetSubGroupToObjectSendFlag(std::int32_t nLinkId, bool bValue);
    bool SetDeviceObjectName(std::int32_t nDeviceObjectId, const AnsiString& sName);
    // false: no such device. Storing replaces the old blob.
    bool WriteBlob(std::int32_t nDeviceId, const std::vector<std::uint8_t>& data);
    // false: no such device; a device without a blob gives true and an empty blob.
    bool ReadBlob(std::int32_t nDeviceId, std::vector<std::uint8_t>& data);

    // The device as it is now, and the device put back to such a state (one transaction): a copy or
    // import that the program refuses leaves its target as it was, and so does an edit not saved.
    // StelleGeraetHer also forgets a state kept for the device by MerkeStand, and removes the state's
    // new group addresses that no other device's object is associated with, nor an association of a
    // state kept for another device (a middle or main group only while no other group stands below it).
    RecGeraetStand SichereGeraet(std::int32_t nDeviceId);
    // Whether the device is as Stand keeps it (its rows and blob; the file beside is not looked at);
    // only reads (also on a full disk).
    bool GeraetWie(const RecGeraetStand& Stand);
    void StelleGeraetHer(const RecGeraetStand& Stand);

    // One transaction over many calls: each call's own transaction becomes a part of it, and the
    // other connections see what was changed meanwhile at once at Bestaetigen(), or never (its end
    // without Bestaetigen(), or this process's death, takes it all back). While it lives, other
    // connections read the state before it and wait to write.
    class TAenderung
    {
    public:
        explicit TAenderung(TEts2Datenbank& db);
        ~TAenderung();
        TAenderung(const TAenderung&) = delete;
        TAenderung& operator=(const TAenderung&) = delete;
        void Bestaetigen();

    private:
        std::unique_ptr<TEts2SqlTransaktion> m_pTransaktion;
    };

    // --- Locks of devices open in a program; each call one transaction ---
    // fnVerwaist says whether a lock's holder is gone. SperreGeraete takes the locks of all the
    // devices for Ich's holder, or none: it answers the lock of a holder that is not gone which
    // stands in the way. A gone holder's lock is taken over, its kept state put back first (those
    // are added to vHergestellt); a put-back that fails throws EEts2Datenbank naming the device, and
    // nothing is taken.
    using TFnVerwaist = std::function<bool(const RecGeraetSperre&)>;
    std::optional<RecGeraetSperre> SperreGeraete(const std::vector<std::int32_t>& vDevices, const RecGeraetSperre& Ich,
                                                 const TFnVerwaist& fnVerwaist,
                                                 std::vector<RecGeraetSperre>& vHergestellt);
    // Removes the locks of gone holders, their devices put back by their kept state; answers those
    // (and those whose kept state could not be read, with sStandFehler, their devices unchanged). A
    // put-back that fails (sZurueckFehler) leaves its lock with the kept state, for the next try;
    // the others go on.
    std::vector<RecGeraetSperre> RaeumeVerwaisteSperren(const TFnVerwaist& fnVerwaist);
    // Removes the holder's locks of the devices; a lock that still keeps a state (its put-back
    // failed) stays with it, given up (RecGeraetSperre::nAufgegeben): the next start puts the device
    // back.
    void GibGeraeteFrei(const std::vector<std::int32_t>& vDevices, const RecGeraetSperre& Ich);
    // Keeps (forgets) in the device's lock the state that puts it back should its holder die. While
    // a state is kept, no new device object or association takes an id that the database held when it
    // was kept: a put-back brings the rows back with their ids even when other devices made rows
    // meanwhile (an edit holds no transaction, and SQLite would give the largest id again once its
    // row is gone).
    void MerkeStand(const RecGeraetStand& Stand);
    void VergissStand(std::int32_t nDeviceId);
    // The state kept in the device's lock (with the group addresses made meanwhile); none when no
    // state is kept or it cannot be read.
    std::optional<RecGeraetStand> GemerkterStand(std::int32_t nDeviceId);
    std::vector<RecGeraetSperre> Sperren();

    // Texts of a group address in the three-level and the two-level form.
    static AnsiString GrpAdrText3(std::uint16_t wGrpAdr);
    static AnsiString GrpAdrText2(std::uint16_t wGrpAdr);

private:
    void CreateSchema();
    void FillGroupAddressTexts(RecDeviceObject& rec);
    void ApplyProductDescription(std::int32_t nDeviceId);
    void PromoteSending(std::int32_t nDeviceObjectId);
    // GetOrCreateGroupAddress inside the caller's transaction; pNeu (if any) is told the groups it made.
    std::int32_t GroupAddressIn(std::int32_t nProjectId, int nMain, int nMiddle, int nSub, const AnsiString& sName,
                                RecNeueGruppen* pNeu = nullptr);
    // StelleGeraetHer inside the caller's transaction.
    void StelleGeraetHerIn(const RecGeraetStand& Stand);
    // Adds groups made for the device to the state kept in its lock (none kept: nothing), inside the
    // caller's transaction.
    void MerkeNeueGruppenIn(std::int32_t nDeviceId, const RecNeueGruppen& Neu);
    std::vector<RecGeraetSperre> SperrenIn(const char* pszWhere, std::int32_t nDeviceId);

    std::unique_ptr<TEts2SqlVerbindung> m_pDb;
};

} // namespace Ets2
