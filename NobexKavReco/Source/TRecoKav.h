// TRecoKav: the reconstruction driver - turns a read-out file into project-record text, and
// writes the communication data text of a read-out.
//
// Calling order: construct (read-out file, host window) -> RecoDeviceImage (or
// CreateCommunicationPart) once -> delete. The first call opens the image's areas (five blocks of
// the file, the three communication tables, the six parameter areas of the panel module) and the
// object tables; they stay until destruction. RecoDeviceImage runs the system, room panel,
// software-module and hardware-module parts in this order into one record database and hands back
// its text followed by the start image's data. Nothing throws to the caller: a failure is false and
// a line in the error text; default values are collected and shown once at the end.
#pragma once

#include "AnsiString.h"
#include "TMemoryStream.h"
#include "TRecoObjectManagement.h"

#include <map>
#include <memory>

namespace EtsBridge {
class TEts2Cdi;
}
namespace NobexRecoBase {
class TRecoDataManagament;
class TRecoErrors;
class TUlvoDatenbank;
} // namespace NobexRecoBase

namespace NobexKavReco {

using NobexRecoBase::tagRecEtsDbObjectData;
using NobexRecoBase::TRecoDataManagament;
using NobexRecoBase::TRecoObjectManagement;

class TRecoKav
{
public:
    TRecoKav(const AnsiString& sReadOutFile, void* hHost);
    ~TRecoKav();
    TRecoKav(const TRecoKav&) = delete;
    TRecoKav& operator=(const TRecoKav&) = delete;

    bool RecoDeviceImage(TMemoryStream* pOut, bool bSaveToFile, const AnsiString& sSaveFileName,
                         const AnsiString& sDeviceText, const AnsiString& sVersionText,
                         std::multimap<int, tagRecEtsDbObjectData> ObjectData, AnsiString& sErrorText);
    static bool AddImageDataToBlobData(TMemoryStream* pOut, TMemoryStream* pImageData);
    bool RecoSystemParam(const AnsiString& sDeviceText);
    bool RecoRaumbediengeraetParam();
    bool RecoSoftwareModuleParam();
    bool RecoHardwareModuleParam();
    // The communication data text ("ItRecoCommunicationData.txt") of the image's tables, written
    // whole or not at all. On failure no file of that name from an earlier read-out stays: it is
    // removed (a symbolic link at the name is removed itself, never what it names); a file that
    // cannot be removed is named in a box.
    bool CreateCommunicationPart(const AnsiString& sFileName);

    // Areas of the image.
    bool CreateAllRequiredDataManager(std::multimap<int, tagRecEtsDbObjectData> ObjectData, AnsiString& sErrorText);
    bool CreateDataManagementUserSoftware();
    bool CreateDataManagementBcuSoftware();
    bool CreateDataManagementKonfigTabelle();
    bool CreateDataManagementRaumbediengeraetFlash();
    bool CreateDataManagementRaumbediengeraetEeprom();
    bool CreateObjektManagement(std::multimap<int, tagRecEtsDbObjectData> ObjectData);
    bool GetUpControllerRbgModulparameterStartAdresse(std::uint32_t& dwStart);
    bool CreateDataManagementUpControllerAllgemeineRbgParam(std::uint32_t dwStart);
    bool CreateDataManagementUpControllerLichtszenenParameter(std::uint32_t dwStart);
    bool CreateDataManagementUpControllerRbgRufsystem(std::uint32_t dwStart);
    bool CreateDataManagementUpControllerRbgTemperaturErfassung(std::uint32_t dwStart);
    bool CreateDataManagementUpControllerAllgemeineRbgTastsensorParam(std::uint32_t dwStart);
    bool CreateDataManagementUpControllerRbgTastsensorTastenParam(std::uint32_t dwStart);

    // The password a stored display password out of range is rebuilt as: the word the compiler
    // writes for a password text that is no number, from its setting "Compiler"/"DefaultPasswort" of
    // the module profile (read through the link when one is given; "7395" without).
    void SetEts2Cdi(EtsBridge::TEts2Cdi* pEts2Cdi);
    // The setting read as the compiler reads it - an integer (optional sign, decimal digits, the
    // whole text, within 32 bits), its low 16 bits; a setting that is none gives 7395 - as the
    // display password text, at least four digits ("123" gives "0123", "-1" gives "65535").
    static AnsiString StandardPasswort(const AnsiString& sEinstellung);
    static constexpr const char* sStandardPasswortVorgabe = "7395";

    // The areas, for the tests and the part readers' owners.
    enum TEnumBereich
    {
        bUserSoftware, bBcuSoftware, bFlash, bEeprom, bGruppenAdressen, bObjekte, bVerbindungen, bKonfig,
        bAllgemein, bTastsensorAllgemein, bTastsensorTasten, bTemperatur, bRufsystem, bSzenen, nBereiche
    };
    TRecoDataManagament* Bereich(TEnumBereich e) const { return m_apBereich[e].get(); }
    TRecoObjectManagement* Objekte() const { return m_pObjekte.get(); }

private:
    template <class TModul>
    bool ModulTeil(const char* sOrdner);
    bool Rekonstruieren(TMemoryStream* pOut, bool bSaveToFile, const AnsiString& sSaveFileName,
                        const AnsiString& sDeviceText, const AnsiString& sVersionText,
                        std::multimap<int, tagRecEtsDbObjectData> ObjectData, AnsiString& sErrorText);
    bool KommunikationsText(const AnsiString& sFileName);
    bool HexBlock(TEnumBereich e, const char* sBlock, std::uint32_t dwStart, std::uint32_t dwEnde);
    bool Teilbereich(TEnumBereich eQuelle, TEnumBereich eZiel, std::uint32_t dwStart, std::uint32_t nGrenze,
                     std::uint32_t nKopie, bool bLowByteFirst);

    std::unique_ptr<NobexRecoBase::TUlvoDatenbank> m_pDb;
    std::unique_ptr<TRecoDataManagament> m_apBereich[nBereiche];
    std::unique_ptr<TRecoObjectManagement> m_pObjekte;
    std::unique_ptr<NobexRecoBase::TRecoErrors> m_pFehler;
    std::unique_ptr<TMemoryStream> m_apStream[nBereiche];
    std::unique_ptr<TMemoryStream> m_pBildDaten;
    AnsiString m_sReadOutFile;
    bool m_bByteOrderAsStored = true;
    void* m_hHost;
    AnsiString m_sStandardPasswort = "7395";
};

} // namespace NobexKavReco
