// TFDlgGaCheck: the group-address check of an import - the group addresses that the imported
// communication objects use, compared with those of the ETS2 project; shown through the user-dialog
// service only when an address is missing or of the wrong type.
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "AnsiString.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "TFormVerw.h"

namespace KavConfig {

// One used address of the conversion table; the key is the old address.
struct TRecGroupAddrInfo
{
    std::uint16_t wIstAdresse = 0;   // as found in the imported records
    int nTyp = -1;                   // size type the first object linked to it needs
    AnsiString sStatus;              // "Ok", "falscher Typ" or "fehlt"
    std::uint16_t wSollAdresse = 0;  // the address to use instead; 0 drops the link
};

// A group address to be created in the ETS2 project.
struct RecNewGroupAddr
{
    int nAdresse = 0;
    AnsiString sName;
    int nTyp = -1;
};

class TFDlgGaCheck
{
public:
    using MGrpAdr = TFormVerw::MGrpAdr;
    using MKonvertierung = std::map<unsigned long, TRecGroupAddrInfo>;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr const char* pszDialogName = "TFDlgGaCheck";

    // pNeu and pTabelle must not be null (else Exception); the maps are read only.
    TFDlgGaCheck(std::list<RecNewGroupAddr>* pNeu, MKonvertierung* pTabelle, bool bDreiStufig,
                 const MGrpAdr& mapMidSubGrp, const MGrpAdr& mapMainGrp);

    // 1 when the import may go on; otherwise the dialog's answer.
    int CheckGaConsistence(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pDaten);

    // A printed address (main/middle/sub or main/sub) into its word; false for anything else.
    static bool AdresseAusText(const AnsiString& sText, bool bDreiStufig, std::uint16_t& wAdresse);

private:
    bool SubGruppenTyp(std::uint16_t wAdresse, int& nTyp) const;
    void Eintragen(std::uint16_t wAdresse, const NobexBasic::TDatenStruktur& Objekt);
    int ShowModal();

    std::list<RecNewGroupAddr>* m_pNeu;
    MKonvertierung* m_pTabelle;
    bool m_bDreiStufig;
    const MGrpAdr& m_mapMidSubGrp;
    const MGrpAdr& m_mapMainGrp;
    bool m_bBefund = false;
};

} // namespace KavConfig
