// TDlgSelGrpAddr: the selection dialog of the links of one communication object - the group
// addresses of the project and the internal groups of the device that fit the object's type, the
// ones linked now, and OK hands the chosen ones back; shown through the user-dialog service.
//
// Calling order: construct with copies of the object's two link lists (both must outlive the
// dialog), ShowModal, delete. Only OK (1) overwrites the two vectors (sub-group links with address 0
// in the order chosen, internal groups by handle); any other answer leaves them alone.
//
// The request (kind Custom, name "TDlgSelGrpAddr") carries, Windows-1252, lines separated by CR LF:
//   "Auswahl"     the entries that fit: "E:<ETS id>;<address>;<name>" or "I:<handle>;int/<n>;<name>"
//   "Zugewiesen"  in: the entries linked now ("E:<id>" / "I:<handle>"); out: the user's choice
//   "Limit"       how many links the object may have (0: no limit)
//   "Stufen"      the address levels of the printed addresses (2 or 3)
// The face answers 1 for "&Ok". A choice that names no entry of "Auswahl", or more entries than the
// limit, is refused with a message and changes nothing.
#pragma once

#include <list>
#include <vector>

#include "AnsiString.h"
#include "TFormVerw.h"
#include "TObjektBasis.h"

class TEtsGruppenAdressen;

namespace NobexUlvoEts {
class TUlvoInternGrpSub;
}

namespace KavConfig {

class TDlgSelGrpAddr
{
public:
    static constexpr int mrOk = 1;
    static constexpr int mrAbort = 3;
    static constexpr const char* pszDialogName = "TDlgSelGrpAddr";

    // pGrpAdrId and pInternGrp must not be null (else Exception).
    TDlgSelGrpAddr(void* pOwner, TEtsGruppenAdressen* pEtsGrpAdr, const TFormVerw::MGrpAdr* pMapGrpAdr,
                   std::vector<NobexUlvoEts::TObjektBasis::RecGrpAdrId>* pGrpAdrId, NobexUlvoEts::TObjektBasis* pObjekt,
                   int nStufen, const std::list<NobexUlvoEts::TUlvoInternGrpSub*>* pInterne,
                   std::vector<int>* pInternGrp);

    int ShowModal();

private:
    struct RAdr
    {
        AnsiString sName;
        AnsiString sAdresse;
        unsigned short wAdresse = 0;
        bool bZugewiesen = false;
        long lId = 0;
        bool bIntern = false;
        AnsiString Schluessel() const;
    };

    void MakeAdrList();

    void* m_pOwner;
    TEtsGruppenAdressen* m_pEtsGrpAdr;
    const TFormVerw::MGrpAdr* m_pMapGrpAdr;
    std::vector<NobexUlvoEts::TObjektBasis::RecGrpAdrId>* m_pGrpAdrId;
    NobexUlvoEts::TObjektBasis* m_pObjekt;
    int m_nStufen;
    const std::list<NobexUlvoEts::TUlvoInternGrpSub*>* m_pInterne;
    std::vector<int>* m_pInternGrp;
    std::vector<RAdr> m_lstAdr;
};

} // namespace KavConfig
