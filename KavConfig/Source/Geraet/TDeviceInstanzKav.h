// TDeviceInstanzKav: the device instance of a room operating panel - its data version, the new
// panel, the blob text into records and model objects and back, the message dispatch of the panel's
// model objects, the communication-object table of its modules and the changes of its object table
// (communication objects, registers, variables and timers placed through the resource manager).
//
// The module half (creating each module's objects, reading each module's records, the module
// handlers, adding and deleting) lies in one source per module (TDeviceInstanzKav_<Module>.cpp) on the
// frame of TDeviceInstanzKav_Module.cpp. A module handler's frame: handled false; no record 0; the
// sender type (object, else record, else 0); handled true; by type and code the module's operation,
// answered 1 or 0; a type the module does not claim: handled false, 0.
//
// Dispatch order of a request the instance does not answer itself: system, room panel, push-button
// sensor, logic gates, controller, scenes; the first handler that answers non-zero gives the result.
#pragma once

#include <initializer_list>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "KavKonstanten.h"
#include "TDeviceInstanz.h"
#include "TImportErgebnis.h"
#include "TRessourcenManager.h"

namespace NobexKav {
class TKavSystem;
class TKavRaumbediengeraet;
class TRufsystem;
}

namespace NobexModulSz {
class TSzene;
}

namespace NobexModulTs {
class TTsTaste;
class TTsWippe;
}

class TGraphic;

namespace KavConfig {

class TDonToMultiTypeObject;
struct RecNewGroupAddr;

class TDeviceInstanzKav : public TDeviceInstanz
{
public:
    using MImages = std::map<AnsiString, std::unique_ptr<TMemoryStream>>;
    using TEnumObjectIdentifier = std::uint8_t;

    TDeviceInstanzKav(TFormMain* pFormMain, const EtsBridge::DAL_DEVICE& Device, TFormVerw* pFormVerw);
    ~TDeviceInstanzKav() override;

    // --- Device instance operations.
    bool CreateNewDevice(HWND hMain) override;
    bool UserDeviceMessage(HWND hMain, NobexBasic::tagWmUserDevice* pAnfrage) override;
    bool WmUserDatenTransport(HWND hMain, NobexBasic::tagRecDatenTransport* pAnfrage) override;
    AnsiString GetVersion(AnsiString& sText) override;
    bool VersionCheck(NobexBasic::TDatenManager<TDatenStruktur>* pDaten, const AnsiString& sVersion,
                      bool bMeldungen) override;
    bool VersionConvertDBData(NobexBasic::TDatenManager<TDatenStruktur>* pDaten, int nMajor, int nMinor);
    // VersionCheck of a load's records (nodes in line order); a conversion may change them.
    bool VersionPruefen(std::vector<MMDaten::node_type>& lstKnoten, const AnsiString& sVersion);
    void InitDataMainStruktur() override;
    bool CopyDBDatenToStruktur(std::vector<int>& lstHandles) override;
    void CopyStrukturDatenToDB(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, TMemoryStream* pStream) override;
    MImages& GetImagesMap() override { return m_mapImages; }
    bool DatenAbgleich(bool bParameter1, bool bParameter2) override;
    bool ModifyE2IMemoryData(std::list<NobexBasic::tagRecModifyE2iData>* pListe) override;
    virtual TRessourcenManager* GetPointerRessourcenManager();
    virtual bool ModifyDatensatz(std::list<tagRecModifiedMemoryPos> lstMoves);
    virtual bool CheckForDeleteGlobalDeviceObjects(char cArt);

    NobexKav::TKavSystem* CreateSystem(HWND hMain, bool bKnoten);
    bool InitDataMainStruktur_System(TDatenStruktur& Datensatz);
    bool AddData_System(TDataBasis* pParent, short nTyp);
    bool DeleteData_System(TDataBasis* pObjekt);

    // --- Module handlers: (main window, request, out handled) -> the answer; *pErgebnis is set true
    // when the module has handled the request. Slot order as the dispatch asks them.
    // Asks the handlers in order; the first that has handled the request answers it, none: false.
    template <class TRec>
    bool FrageModule(HWND hMain, TRec* pAnfrage,
                     std::initializer_list<int (TDeviceInstanzKav::*)(HWND, TRec*, bool*)> lstHandler);
    virtual int UserDeviceMessage_System(HWND hMain, NobexBasic::tagWmUserDevice* pAnfrage, bool* pErgebnis);
    virtual int WmUserDatenTransport_System(HWND hMain, NobexBasic::tagRecDatenTransport* pAnfrage, bool* pErgebnis);
    virtual int UserDeviceMessage_Raumbediengeraet(HWND hMain, NobexBasic::tagWmUserDevice* pAnfrage, bool* pErgebnis);
    virtual int WmUserDatenTransport_Raumbediengeraet(HWND hMain, NobexBasic::tagRecDatenTransport* pAnfrage,
                                                      bool* pErgebnis);
    virtual int UserDeviceMessage_ModulTastsensorFunktion(HWND hMain, NobexBasic::tagWmUserDevice* pAnfrage,
                                                          bool* pErgebnis);
    virtual int WmUserDatenTransport_ModulTastsensorFunktion(HWND hMain, NobexBasic::tagRecDatenTransport* pAnfrage,
                                                             bool* pErgebnis);
    virtual int UserDeviceMessage_VerknuepfungsKontroller(HWND hMain, NobexBasic::tagWmUserDevice* pAnfrage,
                                                          bool* pErgebnis);
    virtual int WmUserDatenTransport_VerknuepfungsKontroller(HWND hMain, NobexBasic::tagRecDatenTransport* pAnfrage,
                                                             bool* pErgebnis);
    virtual int UserDeviceMessage_ModulReglerFunktion(HWND hMain, NobexBasic::tagWmUserDevice* pAnfrage,
                                                      bool* pErgebnis);
    virtual int WmUserDatenTransport_ModulReglerFunktion(HWND hMain, NobexBasic::tagRecDatenTransport* pAnfrage,
                                                         bool* pErgebnis);
    virtual int UserDeviceMessage_ModulSzenenFunktion(HWND hMain, NobexBasic::tagWmUserDevice* pAnfrage,
                                                      bool* pErgebnis);
    virtual int WmUserDatenTransport_ModulSzenenFunktion(HWND hMain, NobexBasic::tagRecDatenTransport* pAnfrage,
                                                         bool* pErgebnis);

    // --- Module half (module host): loaders, add and delete, creations of a new device.
    bool InitDaten_Raumbediengeraet(TDatenStruktur& Datensatz);
    bool InitDaten_ModulTastsensorFunktion(TDatenStruktur& Datensatz);
    bool InitDaten_VerknuepfungsKontroller(TDatenStruktur& Datensatz);
    bool InitDaten_ModulReglerFunktion(TDatenStruktur& Datensatz);
    bool InitDaten_ModulSzenenFunktion(TDatenStruktur& Datensatz);
    bool AddData_Raumbediengeraet(TDataBasis* pParent, short nTyp);
    bool AddData_ModulTastsensorFunktion(TDataBasis* pParent, short nTyp);
    bool AddData_VerknuepfungsKontroller(TDataBasis* pParent, short nTyp);
    bool AddData_ModulReglerFunktion(TDataBasis* pParent, short nTyp);
    bool AddData_ModulSzenenFunktion(TDataBasis* pParent, short nTyp);
    bool DeleteData_Raumbediengeraet(TDataBasis* pObjekt);
    bool DeleteData_ModulTastsensorFunktion(TDataBasis* pObjekt);
    bool DeleteData_VerknuepfungsKontroller(TDataBasis* pObjekt);
    bool DeleteData_ModulReglerFunktion(TDataBasis* pObjekt);
    bool DeleteData_ModulSzenenFunktion(TDataBasis* pObjekt);
    bool CreateRaumbediengeraet(HWND hMain, TDataBasis* pSystem, bool bKnoten);
    bool CreateReglerFunktion(HWND hMain, TDataBasis* pOrdner, bool bKnoten);
    bool CreateVerknuepfungsKontroller(HWND hMain, TDataBasis* pOrdner, bool bKnoten);
    virtual int GetAnzahlTastenFromInternalTsModul();
    // Push-button sensor below the parent: 1 created, 2 an existing sensor stopped it, 0 failure.
    std::uint8_t CreateModulTastsensorFunktion(HWND hMain, TDataBasis* pParent, bool bExtern, bool bKnoten, int nTasten);
    bool CreateSzenenFunktion(HWND hMain, TDataBasis* pParent, bool bKnoten);

    // --- Frame shared by the modules (TDeviceInstanzKav_Module.cpp).
    // The project window's add and delete: the modules in module order until one answers true; then
    // WM_USER_ABGLEICHFORMVERW (0, 0) is posted whatever they answered. False only without parent / object.
    bool AddData(TDataBasis* pParent, short nTyp);
    virtual bool DeleteData(TDataBasis* pObjekt);
    // Sender type of a module request: the sender object's type, else its record's Typ, else 0.
    static int GetModulSenderTyp(const NobexBasic::tagRecHostAnfrage* pAnfrage);
    // Whether a child of the parent (by its records) has a model object of that type.
    bool HasChildOfTyp(const TDataBasis* pParent, int nTyp);
    // The registered model objects of the parent's child records, in record order (GetAllPointerFromParent
    // without descending); empty for null.
    std::list<TDataBasis*> GetChildObjects(const TDataBasis* pParent);
    // Lowest free position id among the parent's child records of that Typ (a gap, else the largest
    // + 1, 1 when there are none; equal ids count as no gap); answers their number.
    int GetTreePosLowestFree(const TDataBasis* pParent, int nTyp, int* pPos);
    // Rule on a list of position ids, for the callers that collect their ids otherwise.
    static int GetLowestFreePos(std::vector<int> lstIds);
    // A new object's position id, registration (ownership moves to the instance), then its record and
    // Write; false when the registration was refused: the object is freed then (UebernimmObjekt) and
    // has written no record.
    [[nodiscard]] bool NeuesObjektEintragen(TDataBasis* pObjekt, int nPosId);
    // The object's tree node below the parent's; on failure the "Creating Treenode" box, false.
    bool KnotenAnlegen(TDataBasis* pParent, TDataBasis* pObjekt, const char* sMethode);
    // A named-resource list for the object: the detail box and false when the object is missing,
    // else the answer of ModifyE2IMemoryData.
    bool SpeicherDatenAnlegen(int nHandle, TDataBasis* pObjekt, std::list<NobexBasic::tagRecModifyE2iData>& lstListe,
                              const AnsiString& sFehler, const char* sDatei, int nZeile, const char* sMethode);
    // Posts a refresh message to the main window.
    void PostRefresh(UINT nMsg, WPARAM wParam, LPARAM lParam);
    // An object whose own deletion step has run (a key, rocker, rocker status or level-0 line): its
    // record with the side records chained to it, then its tree node, then the object itself.
    void EntferneDatensatzZuerst(TDataBasis* pObjekt);
    // Whether the device's memory takes the new communication objects once the removed ones are
    // freed; the resource manager reports a shortage itself. False without a resource manager.
    bool DeviceRessourceCheckObjects(std::list<tagRecObjectType> lstNeu, std::list<tagRecObjectType> lstAlt);
    // Every register among the parent's children leaves the registry and the records; false for null.
    bool DeleteAllRegisterFromParent(TDataBasis* pParent);
    // The image dialog: the user picks one of the device's images, whose name goes through the pointer;
    // true when it ended with OK. False for null.
    bool ModifyBackgroundImage(AnsiString* pBild);

    // --- Push-button sensor (TDeviceInstanzKav_ModulTastsensorFunktion.cpp).
    bool CreateTsSperrverhalten(HWND hMain, TDataBasis* pSensor, bool bKnoten);
    // The actuation with the keys or rockers of all pairs.
    bool CreateTsBetaetigung(HWND hMain, TDataBasis* pSensor, bool bKnoten);
    // A key (rocker) whose number exists already answers true and makes none.
    bool CreateTsTaste(HWND hMain, TDataBasis* pBetaetigung, bool bKnoten, int nFunktion, int nTaste);
    bool CreateTsWippe(HWND hMain, TDataBasis* pBetaetigung, bool bKnoten, int nFunktion, int nWippe);
    bool CreateTsWippeStatus(HWND hMain, TDataBasis* pWippe, bool bKnoten, int nWippe);
    bool CreateTastsensorRegister(int nHandle, TDataBasis* pObjekt);
    bool CreateTastsensorTimer(int nHandle, TDataBasis* pObjekt);
    bool CreateTastsensorVariablen(int nHandle, TDataBasis* pObjekt);
    // A plugged-on module with everything below it.
    bool DeleteModulTastsensorFunktion(TDataBasis* pObjekt, int nReserve);
    bool DeleteTsTaste(TDataBasis* pBetaetigung, int nTaste);
    // 1 deleted, 2 the user declined, 0 failure (or nothing there).
    std::uint8_t DeleteTastenPaar(TDataBasis* pBetaetigung, int nTaste1, bool bAbfrage, int nTaste2);
    std::uint8_t DeleteTsWippe(TDataBasis* pBetaetigung, int nWippe, bool bAbfrage);
    bool DeleteTsWippeStatus(TDataBasis* pWippe);
    // Puts pair nPaar into mode bModus (1 two keys, 2 rocker, other: neither).
    bool ModifyTsBetaetigung(HWND hMain, TDataBasis* pBetaetigung, bool bAbfrage, std::uint8_t bModus, int nPaar);
    // Changes the sensor's number of rockers (pairs).
    bool ModifyTastsensorFunktion(HWND hMain, TDataBasis* pSensor, int nPaare);
    bool FillListNodeObjects(std::list<NobexUlvoEts::TEtsObjekt*>* pListe, TDataBasis* pObjekt);
    // Asks at most once, at the first linked communication object below either object; false: declined.
    bool CheckChildObjVerbunden(TDataBasis* pObjekt1, TDataBasis* pObjekt2);
    // False when the parent already holds 6 children (with bAnzeigen after the detail box).
    bool CheckCountModule(TDataBasis* pParent, bool bAnzeigen);
    int GetTreePosModul(TDataBasis* pParent, int* pPos);
    // The key or rocker behind key nTaste of the preview, or null.
    TDataBasis* GetPointerFromPreviewTaste(int nTaste);
    NobexModulTs::TTsTaste* GetTsTaste(TDataBasis* pBetaetigung, int nTaste);
    NobexModulTs::TTsWippe* GetTsWippe(TDataBasis* pBetaetigung, int nWippe);
    // Register 0 of the two objects exchange byte and bit positions, both records written (two
    // plugged-on modules moved past each other); false when an object or its register 0 is missing.
    bool SwapUIDRegister(TDataBasis* pObjekt1, TDataBasis* pObjekt2);
    // Code 5 of a key or rocker before it creates a function: every key function may be created.
    bool CheckCreateKeyFunction(int nNummer);

    // --- Controller (TDeviceInstanzKav_ModulReglerFunktion.cpp).
    bool CreateReglerSollwerte(HWND hMain, TDataBasis* pRegler, bool bKnoten);
    bool CreateReglerFunktionalitaet(HWND hMain, TDataBasis* pRegler, bool bKnoten);
    // The outputs, with the heating message switched on.
    bool CreateReglerStellgroessenStatusAusgabe(HWND hMain, TDataBasis* pRegler, bool bKnoten);
    bool CreateReglerVariablen(int nHandle, TDataBasis* pObjekt);
    bool CreateReglerTimer(int nHandle, TDataBasis* pObjekt);
    // After a change of the number of circuits: one circuit switches the own set points of circuit 2 off.
    bool UpdateTableSollwerte(TDataBasis* pRegler, bool bAbfrage);
    // After a change of the operating mode: the outputs, and the message the mode cannot use off.
    bool UpdateTableStellgroessenStatusAusgabe(TDataBasis* pRegler, bool bAbfrage);
    bool PrepareResCheckTableSollwerte(TDataBasis* pRegler, std::list<NobexBasic::tagRecModifyObject>* pListe,
                                       bool bAbfrage);
    bool PrepareResCheckTableStellgroessenStatusAusgabe(TDataBasis* pRegler,
                                                        std::list<NobexBasic::tagRecModifyObject>* pListe, bool bAbfrage);

    // --- Logic gates (TDeviceInstanzKav_VerknuepfungsKontroller.cpp).
    // The gate variables "Gatter1" to "Gatter4" (256, 512, 768, 1024) for the controller folder.
    bool CreateVerknuepfungsKontrollerVariablen(int nHandle, TDataBasis* pObjekt);
    // A gate with two inputs and its output, its tree node when bKnoten (the inputs and the output
    // get theirs always); the limit box at four gates.
    bool CreateLogikgatter(HWND hMain, TDataBasis* pOrdner, bool bKnoten);
    // An input (limit box at eight) or the output (box at a second one); one whose object is
    // refused is taken out again, false.
    bool CreateLogikgatterEingang(TDataBasis* pGatter);
    bool CreateLogikgatterAusgang(TDataBasis* pGatter);
    // The gate after the association question: its objects, every input, then the output, each as
    // the device deletes one object, then the gate with one pair of refresh messages. An input is not
    // deleted alone when it is the gate's last (box).
    bool DeleteLogikgatter(TDataBasis* pGatter);
    bool DeleteLogikgatterEingang(TDataBasis* pEingang);
    bool DeleteLogikgatterAusgang(TDataBasis* pAusgang);
    // True when the gate may go: no linked object below it, or the user agreed.
    bool CheckLogikgatterChildObjVerbunden(TDataBasis* pGatter);
    // The number of the parent's child records of the type; the position id is the lowest gap from
    // nStart, the memory position the first gap above the smallest one in use (1 when none). A record
    // of a type other than the gate, input and output raises "... - Unbekannter Datentyp".
    int GetSpeicherAndTreePosModulVk(TDataBasis* pParent, int& nPosId, int nStart, short nTyp, int& nSpeicher);

    // --- Scenes (TDeviceInstanzKav_ModulSzenenFunktion.cpp).
    // One scene at the lowest free position (its number, 1 to 8); the ninth is refused with a box.
    bool CreateSzene(TDataBasis* pFunktion, bool bKnoten);
    int GetTreePosSzene(TDataBasis* pFunktion, int* pPos);
    bool DeleteSzene(TDataBasis* pSzene);
    // The scene function's scenes in record order.
    std::list<NobexModulSz::TSzene*> GetSzenen(TDataBasis* pFunktion);
    // The association question for the objects of the function and of its scenes (first linked one).
    bool CheckAssoziationenSzenenFunktionsObj(TDataBasis* pFunktion);
    bool DeleteSzenenInstanzen(TDataBasis* pFunktion);
    bool CreateSzenenInstanz(TDataBasis* pFunktion);
    bool ModifyDefaultValueSzenenAusgaenge(TDataBasis* pFunktion, int nAusgang, bool bFlag);
    bool AskUserBeforModifyDatentyp(TDataBasis* pFunktion, int nAusgang);
    bool AskUserBeforModifyWerteTyp(TDataBasis* pFunktion, int nAusgang);
    // The question listing the scenes that use the output (format and closing text by id); true without one.
    bool FrageSzenenAusgang(TDataBasis* pFunktion, int nAusgang, int nFormat, int nSchluss);

    // --- Room panel (TDeviceInstanzKav_Raumbediengeraet.cpp).
    bool CreateRaumtemperaturMessung(HWND hMain, TDataBasis* pPanel, bool bKnoten);
    // The call system with its five messages.
    bool CreateRufsystem(HWND hMain, NobexKav::TKavRaumbediengeraet* pPanel, bool bKnoten);
    // One further message of the call system.
    bool CreateRufsystem(HWND hMain, NobexKav::TRufsystem* pRufsystem, bool bKnoten);
    int GetTreePosMeldung(TDataBasis* pRufsystem, int* pPos);
    bool CreateRaumbediengeraetVariablen(int nHandle, NobexKav::TKavRaumbediengeraet* pPanel);
    bool CreateRaumbediengeraetRegister(int nHandle, NobexKav::TKavRaumbediengeraet* pPanel);
    bool CreateRaumbediengeraetTimer(int nHandle, NobexKav::TKavRaumbediengeraet* pPanel);
    bool DeleteAlarmFunktion(TDataBasis* pObjekt, std::uint8_t bAbfrage);
    bool CheckAnzahlAlarmMeldungen(TDataBasis* pObjekt);
    bool DeleteDependendFunction(TDataBasis* pObjekt);
    bool CheckCreateKeyFunction(TDataBasis* pObjekt, int nNummer);
    bool GetParamAnwahlUeberDrehknopfMoeglich(TDataBasis* pObjekt);
    bool IsZeileFromDisplayEbene1(TDataBasis* pObjekt);
    bool CheckAbgleichZeilenBezeichungZuSprache(int* pSprache);

    // --- Display levels and lines (TDeviceInstanzKav_Display.cpp).
    bool CreateDisplay(HWND hMain, TDataBasis* pPanel, bool bKnoten);
    bool CreateDisplayEbene0(HWND hMain, TDataBasis* pDisplay, bool bKnoten);
    bool CreateDisplayEbene1(HWND hMain, TDataBasis* pDisplay, bool bKnoten);
    bool CreateDisplayEbene2(TDataBasis* pZeile);
    bool DeleteDisplayEbene2(TDataBasis* pZeile, bool bAbfrage);
    bool CreateZeile(TDataBasis* pParent);
    bool DeleteZeile(TDataBasis* pZeile, bool bCheckLast, bool bAbfrage);
    int GetTreePosZeile(TDataBasis* pParent, int* pPos);
    bool CreateZeileDisplayEbene0(int nNummer, std::uint8_t bHoehe, int nPos, std::uint8_t bFunktion);
    bool DeleteZeileDisplayEbene0(int nNummer, bool bAbfrage);
    bool ModifyDarstellungDerZeilen(std::uint8_t* pDarstellung, bool bDialog);
    bool CreateDlgDarstellungDerZeilen(std::uint8_t* pDarstellung);
    // The level-0 line with that number; the level-1 line with that position id; the line with that
    // number of the level-2 display below the level-1 line with that position id. Null when none.
    TDataBasis* GetPointerZeileDisplayEbene0(int nNummer);
    TDataBasis* GetPointerZeileDisplayEbene1(int nPos);
    TDataBasis* GetPointerZeileDisplayEbene2(int nPos, int nNummer);
    // The line with that flat index (0..3 level 0, 4..15 level 1, 16.. level 2), or null.
    TDataBasis* GetPointerZeileFromIndex(int nIndex);

    // --- Multi-type objects.
    TDonToMultiTypeObject* GetDonToMultiTypeObject() const { return m_pDonToMultiTypeObject.get(); }
    bool ModifyDonToMultiTypeObject(int nParentHandle, long lAuswahl, short nObjektNr, int nReserve, bool bAbfrage);
    bool CheckIfDeleteMultiTypeObjectsAllowed(std::list<int> lstObjektNr);
    bool FillObjectListFromE2iData(std::list<NobexUlvoEts::TEtsObjekt*>* pObjekte,
                                   std::list<NobexBasic::tagRecModifyE2iData>* pListe);
    bool FillListWithObjectIdentFromE2iData(std::list<TEnumObjectIdentifier>* pIdents,
                                            std::list<NobexBasic::tagRecModifyE2iData>* pListe);
    TDataBasis* GetPointerFromDatenTyp(TDataBasis* pParent, short nTyp);
    // 0 not linked (or null), 1 the user agreed to lose the links, 2 refused.
    int CheckObjVerbundenMessageBox(TDataBasis* pObjekt);

    // --- Object-table changes.
    bool RessourcenCheckE2IMemoryData(std::list<NobexBasic::tagRecModifyE2iData>* pListe);
    bool DoDonRessourcenCheck(TDataBasis* pObjekt, std::list<NobexBasic::tagRecModifyObject>* pListe);
    bool ModifyObject(NobexBasic::tagRecModifyObject* pRec, std::uint8_t emdMemory, bool* pGefragt);
    bool ModifyRegister(NobexBasic::tagRecModifyRegister* pRec, std::uint8_t emdMemory);
    bool ModifyVariable(NobexBasic::tagRecModifyVariable* pRec, std::uint8_t emdMemory);
    bool ModifyMemoryTimer(NobexBasic::tagRecModifyTimer* pRec, std::uint8_t emdMemory);
    NobexUlvoEts::TObjektBasis* FindObjectByIdentifier(std::uint8_t bIdentifier, int nParentHandle);
    NobexUlvoEts::TRegister* GetRegister(int nParentHandle, int nFunktionsNr);
    bool CheckUlvoObjectsForDeleteWithIdentifier(TDataBasis* pObjekt, bool bRekursiv,
                                                 std::list<TEnumObjectIdentifier>* pIdents);

    // --- Pictures of the display (TDeviceInstanzKav_Bilder.cpp). Text form: two upper-case hex digits
    // per byte, high nibble first; reading also takes a-f, ignores a last odd digit and stops at a bad
    // digit with its message (false, the bytes before it kept).
    static bool KonvertImageStringToStream(const AnsiString& sText, TMemoryStream* pStream);
    static bool KonvertImageStringToStream(TMemoryStream* pStream, AnsiString& sText);
    // The pictures of the Image section of a blob text (sub-sections Image0 to Image9, Name and Value)
    // into the map; a name already there keeps its picture, a picture that does not convert is
    // reported and left out.
    void BilderLesen(TMemoryStream& Blob, MImages& mapBilder);
    // The named picture's stream (position unchanged), or null.
    TMemoryStream* LoadBackgroundImage(const AnsiString& sName);
    using TDeviceInstanz::GetImage;
    virtual bool GetImage(const AnsiString& sName, TGraphic* pGrafik);
    TMemoryStream* GetUsedImageStream() override;

    // --- Checks of the panel's data (TDeviceInstanzKav_Pruefung.cpp).
    // The instance's check, then the display lines' registers; one box for all findings. True when
    // no fault was found.
    bool CheckDatenstruktur(AnsiString* pBericht) override;
    // True when every display line whose function keeps a value has its register.
    bool CheckDisplayFunktionRegister(AnsiString* pBericht);
    // 1 when the resource manager placed everything anew and the records took the moves, else 0.
    int OptimizeMemory() override;
    // The modules' named registers, variables and timers after a reconstruction; 0 at the first failure.
    int CreateDsRegisterVariablenAndTimerAfterReco() override;

    // --- Tree editing (TDeviceInstanzKav_Baum.cpp). Direction 1: towards the next higher position
    // id, else the next lower; at either end a beep and false, nothing changed.
    virtual bool MoveNodeUpDown(TDataBasis* pObjekt, std::uint8_t bRichtung);
    // The model object behind a preview event: 1 key, 2 LED (key index), 3 display line (flat index);
    // null for any other kind.
    virtual TDataBasis* GetEventData(unsigned int nArt, int nWert);
    // The object's communication objects (after the association question with bAbfrage), its node,
    // the object and its records; false when the user refused.
    virtual bool DeleteInstanz(TDataBasis* pObjekt, bool bAbfrage);
    // DeleteInstanz on each child of that type; the first refusal stops (later children stay).
    bool DeleteAllChildsFromDatentyp(TDataBasis* pParent, short nTyp, bool bAbfrage);
    // The hardware-module folder below the system object at position id 45.
    virtual bool CreateHardwareModulOrdner(bool bKnoten);
    virtual bool GetRessourceData(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle);
    virtual bool GetCopyData(TDataBasis* pObjekt, TStringList* pZeilen);
    virtual bool Einfuegen(TDataBasis* pObjekt, TStringList* pZeilen);

    // The device back to its defaults: its communication objects leave ETS2, a new default device
    // is built and the project windows are filled anew (TDeviceInstanzKav_Reset.cpp).
    virtual bool Reset(bool bFortschritt);
    // Fills every project window anew from the model objects and rebuilds its group-address part
    // (after a reset or an import).
    void FensterNeuAufbauen();

    // --- Import of device data in the blob text form (TDeviceInstanzKav_Import.cpp): an exported
    // file, the auto-save copy or a configuration read back from a panel, called by the main window.
    // The imported records replace the device's; its communication objects are deleted in ETS2 and
    // made anew from them; with bMitGruppenAdressen the links are checked (the group-address check
    // dialog), missing addresses created and changed ones renumbered, without it every link is dropped.
    // False for a refused version, a missing group-address reader, an exception or any failure of
    // the merge; a cancelled check (or a No to the association question) answers true and changes
    // nothing, and GetImportErgebnis tells it apart from a success. The caller reports a failure:
    // GetImportFehler holds the text of the exception that ended it (empty for any other end).
    virtual bool UlvoImport(TMemoryStream* pDaten, bool bMitGruppenAdressen);
    TImportErgebnis::Enum GetImportErgebnis() const { return m_eImportErgebnis; }
    const AnsiString& GetImportFehler() const { return m_sImportFehler; }
    // Replaces the device with the imported records (their ids are made this device's on the way).
    bool UlvoImportAbgleich(NobexBasic::TDatenManager<TDatenStruktur>* pDaten, bool bMitGruppenAdressen);
    // The current model as records (CopyStrukturDatenToDB with DataSrc 1), into an empty table.
    void ModellInTabelle(NobexBasic::TDatenManager<TDatenStruktur>& Tabelle);
    // The display orders of the device's ETS objects, which an import deletes.
    std::list<int> EtsObjektOrdnungen();
    // Creates the addresses in list order; the first failure is reported and stops (false).
    bool ImportCreateNewGroupAddresses(std::list<RecNewGroupAddr> lstAdressen);
    // Main, middle and sub number of an address word (two levels: middle 0, 11-bit sub).
    static void GetMainMiddleAndSubGroupAddr(int nAdresse, bool bDreiStufig, short& nMain, short& nMiddle,
                                             short& nSub);
    // Param14 of the record from its address Param15; a failure clears both (with its message).
    // The name is not used.
    bool KonvertGaIdRecursivSub(TDatenStruktur* pDatensatz, int nErwartet, AnsiString& sMeldung, AnsiString sName);
    // The record text of the table with the lines before and after (either may be null), position 0.
    static void WriteDatenToStream(NobexBasic::TDatenManager<TDatenStruktur>* pDaten, TMemoryStream* pStream,
                                   TStringList* pVorher, TStringList* pNachher);

    // --- Tree editing used here.
    bool GetDefaultName(TDataBasis* pObjekt, AnsiString* pName);
    bool ModifyTreePosId(TDataBasis* pObjekt, short nTyp);
    bool AutoLink();

private:
    struct TAufteilung;
    // Splits a modify list into deletions and creations and checks it against the resources.
    bool Aufteilen(std::list<NobexBasic::tagRecModifyE2iData>& lstListe, TAufteilung& Ergebnis);
    bool FrageAssoziationen();
    void FehlerBox(const AnsiString& sMeldung, const AnsiString& sDetails, int nZeile, const char* sMethode);

    std::unique_ptr<TDonToMultiTypeObject> m_pDonToMultiTypeObject;
    TImportErgebnis::Enum m_eImportErgebnis = TImportErgebnis::ieImportiert;
    AnsiString m_sImportFehler;
    int m_nMajorVersion = 1;
    int m_nMinorVersion = 6;
    AnsiString m_sVersionTyp = "ULVO/Pertano";
    AnsiString m_sVersionFormat = KavKonstanten::sFormatZeichensatzVersion;
    std::unique_ptr<TRessourcenManager> m_pRessourcenManager;
    MImages m_mapImages;
};

} // namespace KavConfig
