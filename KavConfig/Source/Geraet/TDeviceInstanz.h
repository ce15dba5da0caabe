// TDeviceInstanz: one engineering-tool device while the program creates, edits, imports, copies,
// downloads or reconstructs it: its project records in a record store, the model objects built from
// them, the handle table, the group-address nodes, the device blob and its binary sections, and the
// names of the device's files. TDeviceInstanzKav (the panel) is the only derived class.
//
// Record store: system handle -> (parent handle -> records of that parent, in insertion order).
// Every record of the device lies under its System and its Parent; a system object's System is its
// own handle. The store keeps an index by Handle beside it, so that finding a record is not a walk
// over the device (a loop over the device's records stays linear). A record handed out with handle 0
// (a side record whose handle its owner draws afterwards) is indexed again under the handle written
// into it at the next look-up.
//
// Handle table: InitData builds TEibHandle from the handles of the loaded records; a record the store
// inserts is marked used (SetUsed), a record it erases gives its handle back (FreeHandle) unless a
// registered model object or another record still holds it; DeletePointerFromList gives the handle
// of the deleted object back when no record remains.
//
// Life: constructor -> CreateNewDevice (a new device) or GetDataFromServer (a stored one) -> editing
// through the host messages -> WriteBlob -> destructor. GUI thread only; loading is not re-entrant.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "AnsiString.h"
#include "Ets2Protocol.h"
#include "NobexHostMessages.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "TFlacherIndex.h"
#include "TFormVerw.h"
#include "WinTypes.h"

class TMemoryStream;
struct RecDlgProgress;
class TEtsProgressDialog;
class TEtsGruppenAdressen;
class TEtsMainGroup;
class TEtsMiddleGroup;
class TEtsSubGroup;
class TEtsDeviceParam;
struct tagDAL_OBJECT_INFO;

namespace NobexBasic {
class TDataBasis;
class TEibHandle;
}
namespace EtsBridge {
class TEts2Cdi;
}
namespace NobexUlvoEts {
class TGrpAdrOrdner;
class TGrpAdrOrdnerIntern;
class TUlvoGrpAdrBasis;
class TObjektBasis;
class TEtsObjekt;
class TUlvoInternGrpSub;
class TUlvoGrpAdrSub;
struct RecObjektData;
class TVariable;
class TRegister;
class TMemoryTimer;
}

namespace KavConfig {

class TDM;
class TFormMain;
class TRessourcenManager;

// One association of a device object in ETS2: its sub group and the group address.
struct RecGroupAddress
{
    std::int32_t lSubGroupId = 0;
    std::uint16_t wAdresse = 0;
    friend bool operator==(const RecGroupAddress&, const RecGroupAddress&) = default;
};

// A communication object of the model whose device object the project does not deliver: its handle,
// object number and name, and the link's answer to the read (DAL_END, DAL_ERR or another).
struct RecFehlendesEtsObjekt
{
    int nHandle = 0;
    int nObjektNummer = 0;
    AnsiString sName;
    int nErgebnis = 0;
};

// The ETS2 information of a device, as dialogs and the print show it.
struct tagRecDeviceEtsInfo
{
    AnsiString sGeraeteName;
    AnsiString sBeschreibung;
    AnsiString sProjektName;
    AnsiString sPhysAdr;
    std::uint16_t wPhysAdr = 0;
    AnsiString sReserve;
    std::int32_t nReserve = 0;
    std::int32_t nEtsDeviceId = 0;
};

class TDeviceInstanz
{
public:
    using TDatenStruktur = NobexBasic::TDatenStruktur;
    using TDataBasis = NobexBasic::TDataBasis;
    using MMDaten = std::multimap<int, TDatenStruktur>;
    using MDaten = std::map<int, TDatenStruktur>;
    using MDatenSystemMap = std::map<int, std::unique_ptr<MMDaten>>;
    using MPointerList = TFormVerw::MPointerList;
    using MGrpAdr = TFormVerw::MGrpAdr;
    using MZeichenMap = std::map<int, std::vector<unsigned long>>;
    using TIteratorPair = std::pair<MMDaten::iterator, MMDaten::iterator>;

    TDeviceInstanz(TFormMain* pFormMain, const EtsBridge::DAL_DEVICE& Device, TFormVerw* pFormVerw);
    virtual ~TDeviceInstanz();
    TDeviceInstanz(const TDeviceInstanz&) = delete;
    TDeviceInstanz& operator=(const TDeviceInstanz&) = delete;

    // --- Virtual operations (the panel edition supplies the abstract ones).
    virtual bool CreateNewDevice(HWND hMain) = 0;
    virtual bool UserDeviceMessage(HWND hMain, NobexBasic::tagWmUserDevice* pAnfrage) = 0;
    virtual bool WmUserDatenTransport(HWND hMain, NobexBasic::tagRecDatenTransport* pAnfrage) = 0;
    virtual AnsiString GetVersion(AnsiString& sText) = 0;
    virtual bool VersionCheck(NobexBasic::TDatenManager<TDatenStruktur>* pDaten, const AnsiString& sVersion,
                              bool bMeldungen) = 0;
    virtual void InitDataMainStruktur() = 0;
    virtual bool CopyDBDatenToStruktur(std::vector<int>& lstHandles) = 0;
    virtual void CopyStrukturDatenToDB(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, TMemoryStream* pStream) = 0;
    virtual std::map<AnsiString, std::unique_ptr<TMemoryStream>>& GetImagesMap() = 0;
    virtual bool DatenAbgleich(bool bParameter1, bool bParameter2) = 0;
    virtual bool ModifyE2IMemoryData(std::list<NobexBasic::tagRecModifyE2iData>* pListe) = 0;
    virtual bool GetImage(const AnsiString& sName, TMemoryStream*& pBild);
    virtual bool DeviceCommand(int nArgument1, int nArgument2);
    virtual bool ConvertDataVersion(TMemoryStream* pBlob, const AnsiString& sVersion);
    virtual int CreateDsRegisterVariablenAndTimerAfterReco();
    virtual int OptimizeMemory();

    // --- Checks of the whole device (TDeviceInstanz_Pruefung.cpp).
    // The resource manager of the device; null here, the panel makes its own.
    virtual TRessourcenManager* GetPointerRessourcenManager();
    // Whether one more link to the sub group is allowed; the warning with bMeldung.
    virtual bool DeviceRessourceCheckVerbindungen(int nNeueGruppenId, bool bMeldung);
    // Records and ETS database; true when no fault was found. Without a report the findings are
    // shown in one box; with one they are only appended.
    virtual bool CheckDatenstruktur(AnsiString* pBericht);
    // Major and minor number of the character set's version line into pVersion[0], [1].
    bool GetCharSetVersion(long* pVersion);
    // The device's ETS objects against the device objects of ETS2: a missing one is reported, a
    // surplus one set to 0 in ETS2. True when nothing stays unrepaired.
    bool EtsObjektCheck(AnsiString* pBericht);
    // The model's communication objects whose device object the project does not deliver, read as
    // the flag check reads it (by id, filtered to this device), in handle order; none without a link.
    std::vector<RecFehlendesEtsObjekt> FehlendeEtsObjekte();
    // True when the project delivers the device object of every communication object of the model;
    // otherwise one box naming the device and those objects, and false. A download and an edit stop
    // there: the project was changed behind the program's back.
    bool CheckEtsObjekteVorhanden();
    bool GetObjectNrFromParameterId(long lParameterRef, long lWert, int* pObjektNr,
                                    std::list<EtsBridge::DAL_DEVICE_OBJECT>& lstObjekte);
    // The device's device parameters and device objects in ETS2, appended to the lists.
    void CreateEtsDBList(std::list<EtsBridge::DAL_DEVICE_PARAM>& lstParams,
                         std::list<EtsBridge::DAL_DEVICE_OBJECT>& lstObjekte);
    bool GetEtsIdFromObjNr(std::list<EtsBridge::DAL_DEVICE_PARAM>& lstParams,
                           std::list<EtsBridge::DAL_DEVICE_OBJECT>& lstObjekte, int nObjektNr, char cSizeCode,
                           long& lCommObjectId, long& lDeviceObjectId, long& lParameterId);
    // The first ETS object of that object number, in handle order; null when none.
    NobexUlvoEts::TEtsObjekt* GetObjectFromObjectNr(int nObjektNr);
    // The detail text of the data-structure check's box.
    static AnsiString DetailTextDatenstruktur();

    // --- Record store and registry.
    TDatenStruktur* GetDatenSatz(const TDataBasis* pObjekt);
    // Found, or created under (system, parent); parent below 0: any parent, created under -1.
    TDatenStruktur* GetDatenSatz(int nSystem, int nParent, int nHandle);
    // Found only; null when there is none (no record is created).
    TDatenStruktur* FindDatenSatz(int nSystem, int nParent, int nHandle);
    bool GetDataPointer(int nHandle, TDataBasis*& pObjekt) const;
    TDataBasis* FindHandle(int nHandle) const;
    TIteratorPair GetChildIteratorPair(const TDataBasis* pParent, TIteratorPair& Paar);
    bool GetAllPointerFromDatentyp(short nTyp, std::list<TDataBasis*>& lstObjekte, const TDataBasis* pParent);
    // Registers the object (owned from now on) and answers true. A handle registered for another
    // object refuses it: the record check's box names the handle, the records are put back as the
    // registered object writes them (a record the refused object wrote of its own goes; over the
    // registered one's record, its side records go and the registered object writes it anew), the
    // caller keeps the refused object, and the answer is false. The same object again is no refusal.
    bool SetPointer2List(TDataBasis* pObjekt);
    // SetPointer2List for an object the caller made with new and hands over whole: a refused one is
    // freed here, and the caller must not use it after false.
    bool UebernimmObjekt(TDataBasis* pNeu);
    bool DeletePointerFromList(TDataBasis* pObjekt);
    void DeleteDatenSatzAndNext(const TDataBasis* pObjekt);
    void DeleteDatenSatzAndNext(int nSystem, int nParent, int nHandle);
    void DeleteNextDatenSatz(int nSystem, int nParent, int nHandle);
    void DeleteDatensatz(const TDatenStruktur& Datensatz);
    bool WriteAll();
    void DeleteAll();
    bool CleanUpBlob(bool bAusfuehren);
    bool CleanUpBlobDataDB();
    // Empties the store, the registry and the load-time records before a load; nErwartet: the number
    // of records the load brings (room is made for their index). The store's nodes are kept for the
    // next load to read into (see NeuerKnoten).
    void ClearDataMaps(std::size_t nErwartet = 0);
    // One loaded record into the store and the load-time records; the first record of a handle wins.
    void FillDataMaps(const TDatenStruktur& Datensatz);
    // The records of a load, each in a node of its own, in line order, move into the store without a
    // copy, in the order of their types (stable): the first record of a handle wins, lstHandles gets
    // the handle of every record in that order. InitDataMainStruktur makes an object of each record
    // for which pfFuerObjekte answers true (only then a copy stays beside).
    void FillDataMaps(std::vector<MMDaten::node_type>& lstKnoten, std::vector<int>& lstHandles,
                      bool (*pfFuerObjekte)(const TDatenStruktur&));
    bool CheckDatensaetze(AnsiString& sBericht, bool bFragen);
    // The records whose parent is no record of the device (parent 0 is the top).
    std::vector<TDatenStruktur> Waisen();
    const MPointerList& GetPointerList() const { return m_mapObjekte; }
    const MDatenSystemMap& GetDatenSystemMap() const { return m_mapSysteme; }
    // Number of records in the store.
    int GetAnzahlDatensaetze() const;

    // --- Identity and file names.
    void SetDevice(TDataBasis* pSystem) { m_pDevice = pSystem; }
    TDataBasis* GetDevice() const { return m_pDevice; }
    // The device's ETS device record (its name is the caption of the device's boxes).
    const EtsBridge::DAL_DEVICE& GetDeviceRecord() const { return m_Device; }
    void SetCompilerFileName(const AnsiString& sName) { m_sCompilerFileName = sName; }
    AnsiString GetCompilerFileName(bool bNurName);
    void SetBlobFileName(const AnsiString& sName) { m_sBlobFileName = sName; }
    AnsiString GetBlobFileName(bool bNurName);
    AnsiString GetPhysAdr(long lDeviceId);
    std::uint16_t GetPhysAdrValue(long lDeviceId);
    tagRecDeviceEtsInfo GetDeviceEtsInfo();
    long GetEtsDeviceId() const { return m_lEtsDeviceId; }
    // The default read-out image ("x19") and reconstruction text ("vtr") of the device.
    const AnsiString& GetRecoFileX19() const { return m_sRecoFileX19; }
    const AnsiString& GetRecoFileVtr() const { return m_sRecoFileVtr; }
    NobexBasic::TEibHandle* GetHandleManager() const { return m_pHandleManager.get(); }

    // --- Blob.
    // One section of a blob text: where its content lies, found by FindeSektion.
    struct TSektion
    {
        bool bGefunden = false;      // the opening tag is there
        bool bGeschlossen = false;   // ... and its closing tag after it
        std::string_view sInhalt;    // the content (line ends next to the tags dropped), in the text
        std::size_t nNachEnde = 0;   // the position after the closing tag
    };
    // The first section of that name from position nAb on, by the rules of ParseData.
    static TSektion FindeSektion(std::string_view sText, std::string_view sName, std::size_t nAb = 0);
    // The bytes of a memory stream as text, in place.
    static std::string_view TextVon(TMemoryStream& Stream);
    bool ParseData(TMemoryStream* pQuelle, TMemoryStream* pZiel, const AnsiString& sName);
    // The name of the first section of the blob text that opens and does not close; empty when every
    // section that opens closes.
    AnsiString OffeneSektion(TMemoryStream& Blob) const;
    // The names of every section a blob text may have, in the order of OffeneSektion's check.
    std::array<const AnsiString*, 8> SektionsNamen() const;
    // What follows the last section of a text to read whole (an import file) that is not blank: the
    // bytes from there on belong to no section (junk or another file appended). Empty when nothing
    // but blanks and line ends follows; else what is there ("nach </CharSet> folgen 12 Bytes, ...").
    AnsiString RestNachLetzterSektion(TMemoryStream& Text) const;
    bool ReplaceData(TMemoryStream* pBlob, TMemoryStream* pInhalt, const AnsiString& sName);
    bool AddGlobalParamTagToBlob(TMemoryStream* pBlob);
    AnsiString GetBlobInfoString(AnsiString& sText);
    void LoadBlobInfo(TMemoryStream* pBlob);
    void LoadHeaderData(TMemoryStream* pBlob);
    void LoadCompilerData(TMemoryStream* pBlob);
    void LoadCharSetData(TMemoryStream* pBlob, TMemoryStream* pZeichensatz);
    bool VersionCheckCharData(TMemoryStream* pZeichensatz);
    bool ClearDatenStream();
    bool InitData();
    // InitData for a text that names no creator of its own (a rebuilt or merged one): the device
    // keeps the creator version and date that the data module holds, also when the load throws.
    bool InitDataMitErsteller();
    // nSchritt: the caller's step counter, advanced by one per progress text.
    bool GetDataFromServer(HWND hMain, bool bFensterFuellen, RecDlgProgress* pProgress, int* pSchritt,
                           int nBlobDestination);
    void GetGrpAdrFromServer();
    // A blob whose section sOffen does not close: reports it and offers the auto-save copy in its
    // place; true when the copy (complete itself) is now the blob stream's content.
    bool AutoSaveStattBlob(HWND hMain, const AnsiString& sOffen);
    // Stores the device; true when the device was stored (blob file and engineering tool).
    bool WriteBlob(int nBlobDestination);
    TMemoryStream* GetBlobStream() const { return m_pBlob.get(); }
    TMemoryStream* GetZeichensatzStream() const { return m_pZeichensatz.get(); }
    TMemoryStream* GetCompilerDatenStream() const { return m_pCompilerDaten.get(); }
    // The download description the compiler leaves for this device; nothing else reads it.
    TMemoryStream* GetNewDataStream() const { return m_pCompiler.get(); }
    // The picture of the first display level 0; null without one (TDeviceInstanz_Download.cpp).
    virtual TMemoryStream* GetUsedImageStream();
    const MZeichenMap& GetZeichenMap() const { return m_mapZeichen; }

    // --- Group addresses.
    NobexUlvoEts::TGrpAdrOrdner* GetGrpAdrOrdner() const { return m_pGrpAdrOrdner.get(); }
    NobexUlvoEts::TGrpAdrOrdnerIntern* GetGrpAdrOrdnerIntern() const { return m_pGrpAdrOrdnerIntern; }
    const MGrpAdr& GetMainGrpMap() const { return m_mapMainGrp; }
    const MGrpAdr& GetMidSubGrpMap() const { return m_mapMidSubGrp; }
    // --- Group-address tree, new addresses and internal groups (TDeviceInstanz_Gruppenadressen.cpp).
    // The nodes of the tree are made on demand: when a part of it is opened, an address is looked up
    // or a new one is created. Three levels: the main program's level setting is 3 (read at every use).
    bool DreiStufig() const;
    TEtsGruppenAdressen* GetEtsGruppenAdressen() const;
    // The node of a sub group, loaded first when needed; false when ETS2 has none.
    bool GetGrpAdrDataPointer(int nSubGroupId, NobexUlvoEts::TUlvoGrpAdrBasis*& pKnoten);
    // Loads the part of the tree below a node (null: only nodes for what the reader holds); the reader.
    TEtsGruppenAdressen* LoadGrpAdr(TDataBasis* pKnoten);
    // Loads the whole tree, once per instance; the reader (null without the engineering tool).
    TEtsGruppenAdressen* LoadGrpAdrAll();
    int GetAddrFromSubId(long lSubGroupId);
    // Makes the nodes of every middle and sub group the reader holds and the group map lacks.
    bool InitNewGrpAdr();
    // The ETS id of the sub group with that address; false with the message when it is missing or its
    // size type does not fit nTypPlusEins - 1 (a free group fits every type).
    bool KonvertEtsGAId(long& lEtsId, short nAdresse, int nTypPlusEins, AnsiString& sMeldung);
    // Creates the address in the ETS2 project and its nodes; null on failure. With two levels the
    // caller passes middle 0 and the 11-bit sub number.
    NobexUlvoEts::TUlvoGrpAdrSub* CreateGrpAddr(short nMain, short nMiddle, short nSub, const AnsiString& sName);
    // The nodes of one address; groups not given are looked up by the address.
    bool InsertGrpAddr(unsigned short wAdresse, TEtsMainGroup* pMain, TEtsMiddleGroup* pMiddle, TEtsSubGroup* pSub);
    void LinkObjectToGrpAddr(NobexUlvoEts::TObjektBasis* pObjekt, short nMain, short nMiddle, short nSub,
                             const AnsiString& sName);
    // The text of the address to propose for a new group address; "" when none is free.
    AnsiString GetNextHighestAndFreeGrpAdr(bool& bDreiStufig);
    void GetUlvoObjWithLinkedSubGrp(long lSubGroupId, std::list<NobexUlvoEts::TObjektBasis*>* pObjekte);
    AnsiString GetNextHighestAndFreeInternGrp();
    bool CreateAndLinkInternGrpAdr(NobexUlvoEts::TObjektBasis* pObjekt, int nNummer, const AnsiString& sName);
    bool DeleteInternGrpAdr(NobexUlvoEts::TUlvoInternGrpSub* pGruppe, bool bFragenWennVerbunden);

    // --- Links to sub groups (TDeviceInstanz_Verbindungen.cpp): ETS2's association and the model's
    // link are made together; a refusal leaves both alone.
    bool LinkToSubGroup(long lSubGroupId, int nObjektHandle, bool bWriteToEts);
    bool LinkEtsObjToSubGroup(TDataBasis* pObjekt, NobexUlvoEts::TUlvoGrpAdrSub* pGruppe, bool bQuietIfLinked,
                              bool bWriteToEts);
    bool LinkUlvoObjToSubGroup(TDataBasis* pObjekt, NobexUlvoEts::TUlvoGrpAdrSub* pGruppe, bool bWriteToEts);
    // ETS2's side of a new (bSendend) or former sending address; the object orders its own links.
    bool GrpAdrSendend(long lSubGroupId, long lDeviceObjectId, bool bSendend);
    // The association of a link that an import brought (the menu import, and the import and
    // reconstruction requests), bSendend as the object's sending address. A refusal of ETS2 is shown
    // with the object's name and the address, and answered false.
    bool ImportVerbindungInEts(long lDeviceObjectId, long lSubGroupId, std::uint16_t wAdresse, const AnsiString& sObjekt,
                               bool bSendend);
    // The link in the ETS object only (its record is left to the caller).
    void RemoveObjektVerbindung(long lSubGroupId, long lDeviceObjectId);
    // The link dialog of one object; true when the user confirmed.
    bool OpenDlgGrpAdrToObject(NobexUlvoEts::TObjektBasis* pObjekt);

    // --- Names and associations in ETS2 (TDeviceInstanz_Assoziationen.cpp).
    // The name request of an object (function 4500).
    static std::vector<std::uint8_t> NamensBlock(const NobexUlvoEts::TEtsObjekt& Objekt);
    bool UpdateAllEtsObjectName();
    // Clears the update flag of every ETS object (opening, import, copy); the other flags stay.
    void ResetAllObjectUpdateFlag();
    // The associations of a device object, the sending one first; appended to the table.
    bool GetEtsAssociationTable(long lDeviceObjectId, std::list<RecGroupAddress>& Tabelle, AnsiString& sFehler);
    // Replaces the links of every ETS object by its associations in ETS2 (opening for editing).
    bool UpdateObjectAssociations();


    // --- Communication objects, links and memory items.
    using TEnumObjectIdentifier = std::uint8_t;
    TEtsDeviceParam* GetEtsDeviceParam();
    // Before a download (TDeviceInstanz_Download.cpp): the links' addresses refreshed from their
    // ETS ids; and the addresses of every object's associations for the compiler.
    bool UpdateGroupAddressFromId();
    bool UpdateObjectAssociations(std::map<std::uint32_t, std::uint16_t>& mapAdressen);
    NobexUlvoEts::TObjektBasis* FindObject(TEnumObjectIdentifier eIdentifier, int nParentHandle);
    NobexUlvoEts::TObjektBasis* FindObjectByIdent(TEnumObjectIdentifier eIdentifier);
    std::uint8_t GetObjectType(TEnumObjectIdentifier eIdentifier, int nParentHandle);
    NobexUlvoEts::TEtsObjekt* GetObjectFromDeviceObjectId(long lDeviceObjectId);
    TDataBasis* AddEtsObjectByDisplayOrder(short nDisplayOrder, long lWert, int nPosOffset, TDataBasis* pParent,
                                           bool bAbfrage, bool bKnoten);
    bool DeleteEtsObjectByDisplayOrder(short nDisplayOrder, bool bAbfrage);
    // Removes a communication object whose synchronisation with ETS2 failed. The panel keeps such
    // an object (the user is told): answers false and changes nothing.
    virtual bool DeleteEtsObjekt(NobexUlvoEts::TEtsObjekt* pObjekt);
    // Deletes the ETS objects of the table's records in ETS2 (reset, import, reconstruction); a
    // failure is shown with the record's name and number and the walk goes on.
    void LoescheEtsObjekte(NobexBasic::TDatenManager<TDatenStruktur>& Tabelle, bool bAbfrage);
    // One ETS object per info, in list order, below the parent: registered, hidden without a tree node,
    // brought in step with ETS2 and written. The last one made, null for an empty list.
    TDataBasis* CreateObjects(std::list<tagDAL_OBJECT_INFO>& lstInfos, int nPosOffset, TDataBasis* pParent,
                              long lDisplayOrder, bool bKnoten);
    bool GetEtsObjectByDisplayOrder(short nDisplayOrder, long& lWert, std::list<NobexUlvoEts::TEtsObjekt*>* pObjekte);
    TDataBasis* CreateMultiTypeObject(NobexBasic::tagRecModifyObject* pRec, bool bKnoten);
    bool CheckObjectParamResult(char cErgebnis, short nDisplayOrder, int nWert);
    bool DeleteObjektInstanzen(std::list<tagDAL_OBJECT_INFO>& lstInfos);
    bool CheckIfDeleteObjectsAllowed(std::list<int> lstDisplayOrder);
    bool GetUlvoObject(std::list<NobexUlvoEts::TEtsObjekt*>* pObjekte);
    bool ModifyUlvoObject(std::list<NobexUlvoEts::TEtsObjekt*>* pObjekte);
    // Throws Exception for an object that is no communication object.
    bool CheckObjectVerbunden(TDataBasis* pObjekt);
    bool UnLinkFromSubGroup(long lSubGroupId, long lDeviceObjectId);
    bool UnLinkFromSubGroup(long lSubGroupId, TDataBasis* pObjekt);
    bool UnLinkAllSubGroups(TDataBasis* pObjekt);
    bool UnLinkFromInternGroup(int nHandle, TDataBasis* pObjekt);
    bool UnLinkAllInternGroups(TDataBasis* pObjekt);
    void GetUsedGaIds(std::list<int>& lstIds, short nTyp);
    static AnsiString GetGroupAddressString(short nAdresse, bool bDreiStufig);
    bool GetSubGroupAddressInfo(long lSubGroupId, long& lId, std::uint16_t& wAdresse);
    NobexUlvoEts::TUlvoInternGrpSub* CreateInternGrpAdr(int nNummer, const AnsiString& sName, bool bKnoten,
                                                       bool bWarnen);
    bool LinkToInternGroup(int nGruppe, int nObjekt);
    bool GetObjektDataFromSubGroup(NobexUlvoEts::TUlvoGrpAdrSub* pGruppe, std::list<NobexUlvoEts::RecObjektData>* pZeilen);
    bool GetObjektDataFromInternGroup(NobexUlvoEts::TUlvoInternGrpSub* pGruppe,
                                      std::list<NobexUlvoEts::RecObjektData>* pZeilen);
    bool GetGrpAdrNr(long lSubGroupId, AnsiString* pText);
    // The text of one link of an object: GetGrpAdrNr, or for a link without an id its address.
    bool GetLinkText(long lSubGroupId, std::uint16_t wAdresse, AnsiString* pText);
    bool GetGrpAdrNrAsZahl(long lSubGroupId, int* pAdresse);
    bool ChangeObjektFlag(NobexBasic::tagRecDatenTransport* pAnfrage);
    bool CheckObjektFlag(NobexBasic::tagRecDatenTransport* pAnfrage);
    bool SetObjFktToData(int nHandle, char cWert);
    bool SetObjectNameInETS3(NobexUlvoEts::TEtsObjekt* pObjekt);
    // The same with the ETS2 information asked before (a walk over all objects asks once: the
    // version cannot change meanwhile).
    bool SetObjectNameInETS3(NobexUlvoEts::TEtsObjekt* pObjekt, const EtsBridge::tagETSINFO& Info);
    bool UpdateObjNameFromAllChildObj(TDataBasis* pParent, const AnsiString& sName);
    bool CheckUlvoObjectsForDelete(TDataBasis* pOwner, bool bRekursiv);
    bool GetAllObjectHandleFromParent(std::list<int>* pHandles, TDataBasis* pOwner, bool bRekursiv);
    bool DeleteAllUlvoObjectsFromParent(TDataBasis* pOwner, bool bAbfrage);
    bool DeleteAllEtsObjectsFromParent(TDataBasis* pOwner, bool bAbfrage);
    bool GetAllObjektPointer(std::list<NobexUlvoEts::TEtsObjekt*>* pObjekte, TDataBasis* pOwner);
    // The communication objects below the owner (their handles as GetAllObjectHandleFromParent
    // collects them) leave through one delete list of ModifyE2IMemoryData; its answer. False for null.
    bool DeleteAllObjectsFromParent(TDataBasis* pOwner, bool bRekursiv);
    // The registered model objects of the owner's child records in record order, with bRekursiv each
    // followed by its own descendants (depth first); appended. True when the list is not empty.
    bool GetAllPointerFromParent(std::list<TDataBasis*>* pObjekte, const TDataBasis* pOwner, bool bRekursiv);
    // The owner's children of that type; with bRekursiv every child is followed by all its
    // descendants, whatever their type (callers filter them). True when the list is not empty.
    bool GetAllPointerFromParentWithDatentyp(int nTyp, std::list<TDataBasis*>* pObjekte, const TDataBasis* pOwner,
                                             bool bRekursiv);
    NobexUlvoEts::TVariable* CreateVariable(NobexBasic::tagRecModifyVariable* pRec, std::uint8_t emdMemory,
                                           unsigned long dwPosition, unsigned char bBit);
    NobexUlvoEts::TRegister* CreateRegister(NobexBasic::tagRecModifyRegister* pRec, std::uint8_t emdMemory,
                                           unsigned long dwPosition, unsigned char bBit);
    NobexUlvoEts::TMemoryTimer* CreateMemoryTimer(NobexBasic::tagRecModifyTimer* pRec, std::uint8_t emdMemory,
                                                 unsigned long dwPosition, unsigned char bBit);
    bool DeleteVariable(NobexBasic::tagRecModifyVariable* pRec);
    bool DeleteRegister(NobexBasic::tagRecModifyRegister* pRec);
    bool DeleteMemoryTimer(NobexBasic::tagRecModifyTimer* pRec);
    // The association question: true for Yes.
    bool FrageAssoziationenLoeschen();
    // Removes a model object with its tree node, record and side records.
    void EntferneObjekt(TDataBasis* pObjekt);

    // --- Import, copy and reconstruction requests (TDeviceInstanz_Import.cpp). Each runs once on a
    // fresh instance with the request's open meter: the device is built from the data, and the ids of
    // its ETS objects and links are made those of this ETS2 device and project. The caller writes
    // every object into its record and saves the blob afterwards. A set abort flag ends an entry point
    // with false at its next test; steps that changed ETS2 already are not undone. Import and copy
    // refuse a text that makes no loadable device (GeraeteTextLaden) before they change anything of
    // ETS2; sQuelle names the text (the import file, the source device) in the refusal.
    bool UlvoCdiImport(TMemoryStream* pBlob, TEtsProgressDialog* pMeter, const AnsiString& sQuelle = AnsiString());
    // A copy carries no links. bFlag is accepted and not read.
    bool UlvoCdiCopy(TMemoryStream* pBlob, bool bFlag, TEtsProgressDialog* pMeter,
                     const AnsiString& sQuelle = AnsiString());
    // What keeps a device text from being read whole: empty, a section cut short (as the blob load
    // checks it), no version, no record section, bytes after the last section. Empty when nothing of
    // these is wrong.
    AnsiString GeraeteTextFehler(TMemoryStream& Text);
    // What keeps the loaded records from making a device: records of a type no model object has,
    // a record whose parent is no record of the device, no system record. Empty when none.
    AnsiString DatensatzFehler();
    // Every exception, also of the link, ends it with false.
    bool ReconstructionItToolImport(TMemoryStream* pText, TEtsProgressDialog* pMeter);
    // cModus 0: the links take the ids of this project's sub groups (a link whose address the
    // project lacks is dropped after its message; a sending one stays by its address alone), the
    // associations the model lacks are removed, and the links are made in ETS2 (ImportLinksInEts; a
    // refused one is shown and goes like an unknown address); 1: every link is removed.
    bool KonvertEtsIds(char cModus, TEtsProgressDialog* pMeter);
    // False only for null; bUnbekannt tells whether a link's address is not in the project. The
    // sending address stays as it was (TObjektBasis::ReplaceSubGroupLinks).
    bool KonvertEtsGAIds(TDataBasis* pObjekt, bool& bUnbekannt);
    // Makes the object's converted links in ETS2, the sending address as such (ImportVerbindungInEts);
    // while it sends on an address without an association, no association carries ETS2's sending
    // mark. A refused link leaves the object too (a refused sending one stays by its address alone,
    // as an unknown address); false then.
    bool ImportLinksInEts(NobexUlvoEts::TEtsObjekt& Objekt);
    // Removes the object's associations in ETS2 that the model does not hold.
    bool UnlinkUnknownGA(TDataBasis* pObjekt);

    // The current project window (null: none); the main window sets it when a window becomes current.
    void SetFormVerw(TFormVerw* pFormVerw) { m_pFormVerw = pFormVerw; }
    // The character map, for the main window's reload after the character-set editor changed it.
    MZeichenMap& GetZeichenMap() { return m_mapZeichen; }
    // The device's auto-save copy: AutoSave folder of the data folder, the ETS2 device id, ".kvq".
    const AnsiString& GetAutoSaveFileName() const { return m_sAutoSaveFile; }

    // Conversion marks of an older data version, read by the main window after a load.
    bool bKonvWriteAll = false;
    bool bKonvHardwareOrdner = false;
    bool bKonvResetUpdateFlags = false;
    bool bKonvCheckDatenstruktur = false;
    // The association question may be asked (not during a bulk operation).
    bool bAskAssociations = true;
    bool bBulkOperation = false;

protected:
    TFormMain* GetFormMain() const { return m_pFormMain; }
    TFormVerw* GetFormVerw() const { return m_pFormVerw; }
    TDM& DM() const;
    EtsBridge::TEts2Cdi* Link() const;
    HWND MainHandle() const;
    // Shows a progress step of the load.
    void Fortschritt(RecDlgProgress* pProgress, int* pSchritt, const AnsiString& sText);
    // The folder of the program file.
    AnsiString ProgrammOrdner() const;
    // The device number the file names carry: the system object's, else the ETS device id.
    long DeviceNummer() const;
    AnsiString NeuerDateiName(const AnsiString& sOrdner, const AnsiString& sEndung) const;

    // Section names and tags.
    AnsiString m_sVersion = "Version", m_sHeader = "Header", m_sDB = "DB", m_sCompData = "CompData",
               m_sGlobalParam = "GlobalParam", m_sImage = "Image", m_sCharSet = "CharSet", m_sBlobInfo = "BlobInfo";

    std::uint8_t DataSrc = 1;
    AnsiString m_sErrorLogKey = "0";
    AnsiString m_sDataSrcFileName = "0";
    AnsiString m_sRecoFileVtr;
    AnsiString m_sRecoFileX19;
    AnsiString m_sAutoSaveOrdner;
    AnsiString m_sAutoSaveFile;

    // Load-time records, empty outside loading: the records InitDataMainStruktur makes the model
    // objects from, the first of each handle in the order FillDataMaps got them (the load sorts them
    // by type). They are the load's own copies; the store holds every loaded record itself.
    std::vector<TDatenStruktur> m_lstLadeTyp;
    // Ends the load: the load-time records and the handles noted as loaded are dropped.
    void LadeDatenVerwerfen();
    // The records of the last load that no model object takes ("Typ 189, Name: ..."), filled by
    // InitDataMainStruktur; each is shown in a box of its own unless m_bTypenSammeln is set (an
    // import or copy names them all in its one refusal).
    std::vector<AnsiString> m_lstUnbekannteTypen;
    bool m_bTypenSammeln = false;
    // The text of an import or copy into the instance, loaded; false, after one box naming sQuelle
    // and what is wrong, when it makes no loadable device (the load's own boxes, such as the version
    // road's, come first where the load refuses it).
    bool GeraeteTextLaden(TMemoryStream& Text, const AnsiString& sQuelle);
    // A node with an empty record under the key 0 for a load to read a record into: one of the
    // store's that the last ClearDataMaps kept, else a new one. A reload so frees and allocates no
    // node per record.
    MMDaten::node_type NeuerKnoten();

    MZeichenMap m_mapZeichen;
    std::unique_ptr<TMemoryStream> m_pBlob;
    std::unique_ptr<TMemoryStream> m_pZeichensatz;
    std::unique_ptr<TMemoryStream> m_pCompilerDaten;
    std::unique_ptr<TMemoryStream> m_pCompiler;
    std::unique_ptr<NobexBasic::TEibHandle> m_pHandleManager;
    std::unique_ptr<TEtsDeviceParam> m_pEtsDeviceParam;
    std::unique_ptr<TEtsGruppenAdressen> m_pEtsGruppenAdressen;
    std::unique_ptr<NobexUlvoEts::TGrpAdrOrdner> m_pGrpAdrOrdner;
    NobexUlvoEts::TGrpAdrOrdnerIntern* m_pGrpAdrOrdnerIntern = nullptr; // a registered object
    MGrpAdr m_mapMainGrp;
    MGrpAdr m_mapMidSubGrp;
    bool m_bGrpAdrAllGeladen = false;   // the whole tree was loaded once
    // The tree node of an object shows its icon anew.
    void SetzeIcon(TDataBasis* pObjekt);

private:
    struct TOrt
    {
        int nSystem = 0;
        MMDaten::iterator it;
        std::uint64_t nFolge = 0; // insertion order, for the first of several matches
    };

    // The record (system, parent below 0: any) of a handle; null when absent.
    TOrt* Suche(int nSystem, int nParent, int nHandle);
    void IndexNachtragen();
    void Einfuegen(int nSystem, MMDaten& Map, MMDaten::iterator it);
    void Entfernen(int nSystem, MMDaten& Map, MMDaten::iterator it);
    bool HandleGehalten(int nHandle) const;
    void DeleteRegistry();
    // True for the first loaded record of the handle since ClearDataMaps (and notes the handle).
    bool ErsterGeladener(int nHandle);

    TFormMain* m_pFormMain;
    TFormVerw* m_pFormVerw;
    EtsBridge::DAL_DEVICE m_Device;
    long m_lEtsDeviceId;
    AnsiString m_sCompilerFileName;
    AnsiString m_sBlobFileName;
    TDataBasis* m_pDevice = nullptr;
    MDatenSystemMap m_mapSysteme;
    MPointerList m_mapObjekte;
    TFlacherIndex<TOrt> m_mapIndex; // record places by handle
    std::vector<bool> m_aGeladen;              // load-time: handles 0 to 0xFFFF loaded so far
    std::unordered_set<int> m_setGeladenSonst; // ... and the other handles
    std::vector<TOrt> m_lstOhneHandle;  // records handed out with handle 0
    // The store before the last load, kept by ClearDataMaps: the next load reads its records into
    // these nodes instead of freeing them and allocating new ones. Never reached through the store.
    std::vector<std::unique_ptr<MMDaten>> m_lstKnotenVorrat;
    std::uint64_t m_nFolge = 0;
};

} // namespace KavConfig
