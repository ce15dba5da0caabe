// TGeraetDialoge: the dialogs that the device instance opens - the picture list, the line
// arrangement, the group-address check of an import and the link selection of an object - as it
// calls them; the dialogs' folder defines them (TGeraetDialoge.cpp there), so that the device
// instance names none of the dialog classes while the dialogs read the device instance.
//
// Calling order: a dialog that is made under the wait cursor and shown after it (arrangement, link
// selection) comes back as a TDialog, shown once with ShowModal; the picture list and the check are
// made and run in one call. The pointers are the dialogs' own (see TFDlgImage, TDlgDarstellungZeilen,
// TFDlgGaCheck, TDlgSelGrpAddr) and must outlive the dialog.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "AnsiString.h"
#include "TDatenManager.h"
#include "TDatenStruktur.h"
#include "TFormVerw.h"
#include "TObjektBasis.h"
#include "WinTypes.h"

class TEtsGruppenAdressen;
class TMemoryStream;

namespace NobexUlvoEts {
class TUlvoInternGrpSub;
}

namespace KavConfig {

class TDeviceInstanz;

// One used address of the conversion table; the key is the old address.
struct TRecGroupAddrInfo
{
    std::uint32_t dwIstAdresse = 0;   // as found in the imported records (equals the key)
    int nObjektTyp = 0;               // object-type code (Param8, KNX code + 1) of the first object using it
    AnsiString sObjektTypText;
    std::uint8_t byStatus = 0;        // 0 Ok, 1 wrong type, 2 missing
    AnsiString sStatusText;           // "Ok", "falscher Typ", "fehlt"
    AnsiString sVerknuepfteObjekte;   // "Im Gerät verknüpfte Objekte:" and per use CR LF "Objekt<n>: <name>"
    std::uint32_t dwSollAdresse = 0;  // the address to use instead; 0 drops the links
};

// A group address to be created in the ETS2 project.
struct RecNewGroupAddr
{
    int nAdresse = 0;
    AnsiString sName;
    int nTyp = -1;   // KNX object-type code (record code - 1)
};

class TGeraetDialoge
{
public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    using MImages = std::map<AnsiString, std::unique_ptr<TMemoryStream>>;
    using MKonvertierung = std::map<unsigned long, TRecGroupAddrInfo>;

    // A dialog that is made and not shown yet; ShowModal gives its result (mrOk for OK).
    class TDialog
    {
    public:
        virtual ~TDialog() = default;
        virtual int ShowModal() = 0;
    };

    // "Bilderliste" (TFDlgImage): its ShowModal's result.
    static int Bilderliste(void* pOwner, int nMaxBilder, AnsiString* pBild, MImages* pImages, HWND hMain);
    // "Auswahl der Zeilenanordnung" (TDlgDarstellungZeilen).
    static std::unique_ptr<TDialog> DarstellungZeilen(void* pOwner, std::uint8_t* pDarstellung,
                                                      bool bShowQuickHelpIndex, const AnsiString& sRtfHilfe);
    // The group-address check of an import (TFDlgGaCheck): CheckGaConsistence's result, 1 when the
    // import goes on.
    static int GaPruefung(std::list<RecNewGroupAddr>* pNeu, MKonvertierung* pTabelle, bool bDreiStufig,
                          const TFormVerw::MGrpAdr& mapMidSubGrp, const TFormVerw::MGrpAdr& mapMainGrp,
                          NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>* pDaten);
    // The link selection of an object (TDlgSelGrpAddr), with the device instance that creates typed
    // addresses.
    static std::unique_ptr<TDialog> Verknuepfungen(void* pOwner, TEtsGruppenAdressen* pEtsGrpAdr,
                                                   const TFormVerw::MGrpAdr* pMapGrpAdr,
                                                   std::vector<NobexUlvoEts::TObjektBasis::RecGrpAdrId>* pGrpAdrId,
                                                   NobexUlvoEts::TObjektBasis* pObjekt, int nStufen,
                                                   const std::list<NobexUlvoEts::TUlvoInternGrpSub*>* pInterne,
                                                   std::vector<int>* pInternGrp, TDeviceInstanz* pInstanz);
};

} // namespace KavConfig
