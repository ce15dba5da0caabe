// TObjektBasis: base of the communication objects (TEtsObjekt 806, TUlvoObjekt 807): number, type,
// place in the device memory, the six flags and the links to group addresses and internal groups.
//
// Links. The sub-group links (RecGrpAdrId: ETS sub-group id, 16-bit group address) are kept with the
// sending address first and the others ascending by address; the internal links are the handles of
// internal groups. bSendIntern marks that the sending address is an internal group. A link with id 0
// is known by its address alone: read back from a device image before its conversion, or a sending
// address that an import or a reconstruction kept although the project has no group of it (ETS2
// holds no association of it). A limit of
// links (GetNumberSelectableGrpAdr, above 0) counts both lists together: CheckAnzahlVerbindungen
// tells before a link is made - in ETS2 as well - whether one more is allowed.
//
// Record (both object types):
//   Param1 position id          Param2 parameter id         Param4 object number
//   Param6 TEnumIOTyp           Param8 TEnumObjectType      Param9 identifier
//   Param11 RAM byte position   Param12 RAM bit             Param13 selectable links (-1 no limit)
//   Param14/15 first sub-group link: ETS id / 16-bit address (0/0 none)
//   Param16 display order       Param18 flag-access bits (0 K, 1 L, 2 Ü, 3 S, 4 A, 5 status)
//   Param19 handle of the first internal group (0 none)
//   Bool3 status  Bool4 K (communication)  Bool5 L (read)  Bool6 Ü (transmit)  Bool7 S (write)
//   Bool8 A (update)  Bool10 the sending address is internal  String2 function name
//   Next: the first side record (Typ 2, Parent = the object). It always exists and holds the memory
//   kind in Param1; side record k holds sub-group link k+1 in Param14/15 and internal link k+1 in
//   Param19. Write reuses the chain the record names and deletes what it no longer needs
//   (WM_USER_DELETENEXTDATENSATZ); InitFromDB follows it (a chain that loops or names a record
//   twice ends there).
//
// Messages to the host: WM_USER_GETGRPADRNRASZAHL (UpdateAssociatedAddress), WM_USER_GETGRPADRNR
// (the grid's address text), WM_USER_OPENDLGGRPADRTOOBJECT (the ellipsis of the address row),
// WM_USER_LINKTOSUBGROUP / WM_USER_LINKTOINTERNGROUP and WM_USER_UPDATEICON (Drop).
#pragma once

#include <cstdint>
#include <vector>

#include "T_DB_EnumMemoryData.h"
#include "T_DB_EnumObjektBasis.h"
#include "TDataBasis.h"

namespace NobexUlvoEts {

class TObjektBasis : public NobexBasic::TDataBasis, public T_DB_EnumObjektBasis
{
public:
    // One sub-group link.
    struct RecGrpAdrId
    {
        long id = 0;                  // ETS sub-group id
        unsigned short address = 0;   // 16-bit group address
        friend bool operator==(const RecGrpAdrId&, const RecGrpAdrId&) = default;
    };

    // Flag-access bits of Param18: which flag cells of the grid the user may change.
    static constexpr int ncZugriffKommunikation = 0x01;
    static constexpr int ncZugriffLesen = 0x02;
    static constexpr int ncZugriffUebertragen = 0x04;
    static constexpr int ncZugriffSchreiben = 0x08;
    static constexpr int ncZugriffAktualisieren = 0x10;
    static constexpr int ncZugriffStatus = 0x20;
    // Row ids of the grid.
    enum TEnumRowId
    {
        ridName = 1,
        ridNummer = 2,
        ridFunktion = 3,
        ridObjektTyp = 4,
        ridGruppenAdressen = 5,
        ridKommunikation = 6,
        ridLesen = 7,
        ridSchreiben = 8,
        ridUebertragen = 9,
        ridAktualisieren = 10,
        ridStatusabfrage = 11,
    };

    TObjektBasis(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, TEnumObjectType eTyp,
                 int nIdentifier, int nHandle);
    ~TObjektBasis() override;

    // --- Members that the device instance reads directly. Change the links only through the
    // operations below.
    TEnumObjectIdentifier eIdentifier = 0;
    int nObjektNummer = 0;
    long nDisplayOrder = 0;
    unsigned char bMemory = T_DB_EnumMemoryData::emdRam;   // memory kind: 0 RAM, 3 EEPROM, 4 small EEPROM
    unsigned long dwRamPosition = 0;                       // byte position in its memory area
    unsigned char bRamBit = 0;                             // 0 to 7
    std::vector<RecGrpAdrId> vecGrpAdrId;                  // sub-group links, sending address first
    std::vector<int> vecInternGrp;                         // handles of the linked internal groups

    // --- Identity and place.
    TEnumObjectIdentifier GetIdentifier() const;
    void SetIdentifier(TEnumObjectIdentifier eId);
    int GetObjektNummer() const;
    void SetObjektNummer(int nNummer);
    long GetDisplayOrder() const;
    void SetDisplayOrder(long nOrder);
    unsigned char GetMemory() const;
    void SetMemory(unsigned char bKind);
    void SetRamPosition(unsigned long dwPosition, unsigned char bBit);
    const AnsiString& GetObjFunctionName() const;
    void SetObjFunctionName(const AnsiString& sName);
    // The object type (0 none, 1 to 15 sizes, 16 variable data).
    virtual TEnumObjectType GetObjektTyp() const;
    void SetObjektTyp(TEnumObjectType eTyp);
    // The size code of a group address that fits: type - 1, -1 for type 0.
    char GetEtsObjektTyp() const;
    TEnumIOTyp GetIOTyp() const;
    void SetIOTyp(TEnumIOTyp eTyp);
    // How many links (sub-group and internal) the object may have; 0 or less: no limit.
    int GetNumberSelectableGrpAdr() const;
    void SetNumberSelectableGrpAdr(int nAnzahl);
    long GetParameterId() const;
    void SetParameterId(long lId);
    int GetFlagZugriff() const;
    void SetFlagZugriff(int nBits);

    // --- Flags. GetFlags gives them in the order read, write, communication, transmit, update,
    // status; SetFlags takes communication, read, write, transmit, update, status (the last flag is
    // not used here). The base sets its own copy and answers true.
    void GetFlags(bool& bLesen, bool& bSchreiben, bool& bKommunikation, bool& bUebertragen, bool& bAktualisieren,
                  bool& bStatus) const;
    virtual bool SetFlags(bool bKommunikation, bool bLesen, bool bSchreiben, bool bUebertragen, bool bAktualisieren,
                          bool bStatus, bool bUnbenutzt);
    // One flag, as the grid changes it; true when it was taken.
    virtual bool ChangeFlag(TEnumObjektFlag eFlag, bool bWert);
    bool GetFlag(TEnumObjektFlag eFlag) const;
    // Enables (or disables) the status-flag cell of the grid (access bit 5).
    virtual void EnableCellFlagStatus(bool bEnable);

    // --- Links.
    // True when one more link is allowed: no limit, or fewer links than the limit. Otherwise false,
    // and with bMeldung a message box tells the user.
    bool CheckAnzahlVerbindungen(bool bMeldung = true) const;
    // Adds a sub-group link unless the id is linked already or the limit is reached (message box).
    // The first link, or one added with bSendend, becomes the sending address.
    bool AddSubGroupLink(long lId, unsigned short wAdresse, bool bSendend);
    // Removes the link of that id; when it was the sending one, the new first link is the sending
    // address. False when the id was not linked.
    bool DeleteSubGroupLink(long lId);
    // Removes the link without an id (an address the project does not know) of that address, with
    // the same rule for the sending one. False when there is none.
    bool DeleteAddressLink(unsigned short wAdresse);
    void ClearAllSubGroupLink();
    // Puts lstLinks in place of the sub-group links (a conversion or a rebuild of the links, not an
    // edit): the sending address stays of its kind - an internal group that sends goes on sending,
    // otherwise the first of lstLinks sends (an internal group when lstLinks is empty). A second link of
    // one id (of one address for links without an id) is dropped; a link beyond the limit is refused
    // as AddSubGroupLink refuses it.
    void ReplaceSubGroupLinks(const std::vector<RecGrpAdrId>& lstLinks);
    bool ExistSubGroupId(long lId) const;
    // Adds an internal link unless it exists or the limit is reached; the first link of the object,
    // or one added with bSendend, becomes the sending address.
    bool AddInternGroupLink(int nHandle, bool bSendend);
    bool DeleteInternGroupLink(long lHandle);
    bool ExistInternGroup(int nHandle) const;
    bool IsSendIntern() const;
    // Makes a linked sub group the sending address (moves it to the front). False when the id is not
    // linked. TEtsObjekt also tells ETS2.
    virtual bool SetGrpAdrSend(long lId);
    // Refreshes the addresses of the sub-group links from their ETS ids (WM_USER_GETGRPADRNRASZAHL);
    // false, with one line per unknown id appended to sFehler, when an id cannot be resolved (that
    // link keeps its address). A link without an id (a sending address that names no group of the
    // project) has nothing to refresh and keeps its address.
    bool UpdateAssociatedAddress(AnsiString& sFehler);
    // The addresses as the grid shows them, separated by blanks (internal first when sending).
    AnsiString GetGruppenAdressenText() const;

    // "1 Bit" ... "14 Byte", "VARDATA", "Frei" for type 0; "unbekannter Objekttyp " + number else.
    static AnsiString GetObjektTypText(int nObjektTyp);

    // --- TDataBasis.
    int ListStyle() const override;
    int GetIcon() const override;
    // Sub groups (5003) and internal groups (5006) may be dropped on an object.
    bool AllowDrop(NobexBasic::TDataBasis* pObjekt) override;
    // Links to the dropped group through the host, then posts WM_USER_UPDATEICON (this, 0).
    void Drop(NobexBasic::TDataBasis* pObjekt) override;
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView* pListView, bool bErsteZeileAnhaengen, int nSpalte,
                         int nZeile) override;
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;
    void InitFromDB(NobexBasic::TDatenStruktur& rDatensatz) override;

    // Grid handlers (bound by BuildInfoWindow).
    void GridComboBoxChange(TObject* pEditor, TCell& Zelle, int nSpalte, int nZeile);
    void GridEllipseClick(TObject* pEditor, TCell& Zelle, int nSpalte, int nZeile);

protected:
    // Icon without links and with links.
    virtual int IconFrei() const = 0;
    virtual int IconVerbunden() const = 0;
    // Writes the object into its own record after a change from the grid.
    void WriteOwnRecord();
    void SetFlagDirect(TEnumObjektFlag eFlag, bool bWert);

    TEnumObjectType m_eObjektTyp;
    TEnumIOTyp m_eIOTyp = eioBeide;
    AnsiString m_sObjFunctionName;
    int m_nNumberSelectableGrpAdr = -1;
    long m_lParameterId = 0;
    int m_nFlagZugriff = ncZugriffKommunikation | ncZugriffLesen | ncZugriffUebertragen | ncZugriffSchreiben |
                         ncZugriffAktualisieren;
    bool m_bKommunikation = false;
    bool m_bLesen = false;
    bool m_bSchreiben = false;
    bool m_bUebertragen = false;
    bool m_bAktualisieren = false;
    bool m_bStatus = false;
    bool m_bSendIntern = false;

private:
    // Puts a non-sending link at its place among the links after the first.
    void InsertSorted(const RecGrpAdrId& Link);
    void SortLinks();
    // Erases the link at it (false at end()); an internal group sends when no sub-group link is left.
    bool EraseSubGroupLink(std::vector<RecGrpAdrId>::iterator it);
};

} // namespace NobexUlvoEts
