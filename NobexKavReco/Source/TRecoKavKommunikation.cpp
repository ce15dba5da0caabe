// TRecoKav: the communication data text of a read-out - group addresses, associations and objects
// of the image's tables as an INI-style text file.
#include "TRecoKav.h"

#include "DetailMessageBox.h"
#include "Exception.h"
#include "TRecoDataManagament.h"
#include "TRecoObjectManagement.h"
#include "TStringList.h"
#include "VclFileIo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <list>
#include <map>
#include <vector>

namespace NobexKavReco {

namespace {

constexpr const char* sMethode = "TRecoKav::CreateCommunicationPart";
constexpr const char* sQuelle = "RecoKav";
// The object table's reader holds 120 entries after its header.
constexpr unsigned nMaxObjekte = 120;

bool Melden(const char* sUtf8, int nZeile, const AnsiString& sDetail = AnsiString())
{
    _ShowDetailMessageBox(Ansi(sUtf8), "Pertano", sDetail, sQuelle, AnsiString(nZeile), sMethode, MB_ICONERROR);
    return false;
}

AnsiString Zahl(std::uint32_t n) { return AnsiString(n); }

// The lines with CR LF into the file.
bool Speichern(const std::vector<AnsiString>& aZeilen, const AnsiString& sFileName)
{
    TMemoryStream s;
    for (const AnsiString& z : aZeilen)
    {
        const AnsiString t = z + "\r\n";
        s.WriteBuffer(t.data(), t.Length());
    }
    s.Seek(0, soFromBeginning);
    try
    {
        s.SaveToFile(sFileName, VclFileIo::TNameOf::Program);
    }
    catch (const Exception& e)
    {
        // The file is replaced only once written whole; the user learns why there is none.
        return Melden("Die Kommunikationsdaten konnten nicht gespeichert werden.", __LINE__, e.Message);
    }
    return true;
}

// The file of an earlier read-out at the name, which a failed run must not leave for the current
// device. A regular file goes; so does a symbolic link at the name (the link itself, never what it
// names), as a good run would put its file in the link's place. A file that cannot be removed is
// named in a box.
void FruehereDateiEntfernen(const AnsiString& sFileName)
{
    const TNativePath sPfad = NativePath(sFileName);
    struct stat st {};
    if (::lstat(sPfad.c_str(), &st) != 0)
        return;
    if ((S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) && ::unlink(sPfad.c_str()) != 0)
    {
        const int nFehler = errno;
        Melden("Die Kommunikationsdaten eines früheren Auslesens wurden nicht entfernt.", __LINE__,
               VclFileIo::FileErrorText("Cannot delete file", sFileName, nFehler));
    }
}

} // namespace

bool TRecoKav::CreateCommunicationPart(const AnsiString& sFileName)
{
    if (KommunikationsText(sFileName))
        return true;
    FruehereDateiEntfernen(sFileName);
    return false;
}

bool TRecoKav::KommunikationsText(const AnsiString& sFileName)
{
    if (!CreateDataManagementUserSoftware())
        return Melden("Der Daten-Manager für die User-Software konnte nicht erstellt werden.", __LINE__);
    if (!CreateDataManagementBcuSoftware())
        return Melden("Der Daten-Manager für die Bcu-Software konnte nicht erstellt werden.", __LINE__);
    if (!CreateDataManagementKonfigTabelle())
        return Melden("Der Daten-Manager für die Konfig-Tabelle konnte nicht erstellt werden.", __LINE__);
    if (!CreateObjektManagement({}))
        return Melden("Der Daten-Manager für die Objekte konnte nicht erstellt werden.", __LINE__);
    TRecoDataManagament* pGa = Bereich(bGruppenAdressen);
    TRecoDataManagament* pVb = Bereich(bVerbindungen);
    TRecoDataManagament* pOb = Bereich(bObjekte);
    if (!pGa || !pVb || !pOb || !m_pObjekte)
        return false;

    std::vector<AnsiString> aZeilen;
    // Group addresses; entry 0 is the device's own address.
    aZeilen.push_back("[Group_Address_Entry]");
    std::uint8_t n = 0;
    if (!pGa->GetByte(0, n))
        return false;
    // The count includes the device's own address; a count of 0 is taken modulo 256 and fails on
    // the first address, which its one-byte table cannot hold (the reader reports it).
    const unsigned nAdressen = static_cast<std::uint8_t>(n - 1u);
    aZeilen.push_back("NumberOfGroupAddresses=" + Zahl(nAdressen));
    std::map<unsigned, std::uint16_t> mapAdressen;
    for (unsigned i = 1; i <= nAdressen; ++i)
    {
        std::uint16_t w = 0;
        if (!pGa->GetWord(2 * i + 1, w))
            return false;
        aZeilen.push_back(Zahl(i) + "=" + Zahl(w));
        mapAdressen[i] = w;
    }

    // Associations: the indices are the table positions; internal links are left out.
    aZeilen.push_back("[Group_Association_Entry]");
    std::uint16_t wAnzahl = 0;
    if (!pVb->GetWord(0, wAnzahl))
        return false;
    std::uint32_t nAssoziationen = wAnzahl;
    std::vector<int> aObjekte;
    for (unsigned i = 1; i <= wAnzahl; ++i)
    {
        std::uint16_t wNummer = 0, wObjekt = 0;
        if (!pVb->GetWord(4 * i - 2, wNummer) || !pVb->GetWord(4 * i, wObjekt))
            return false;
        if (wNummer & 0x8000)
        {
            --nAssoziationen;
            continue;
        }
        aZeilen.push_back(Zahl(i) + "_ObjectNumber=" + Zahl(wObjekt));
        aZeilen.push_back(Zahl(i) + "_NumberGaConnection=" + Zahl(wNummer));
        aObjekte.push_back(wObjekt);
        bool bIntern = false;
        std::list<std::uint16_t> Bus, Intern;
        m_pObjekte->GetObjektGroupAddresses(wObjekt, bIntern, Bus, Intern);
        // Without a sending address the flag stays empty and the section goes on.
        AnsiString sFlag;
        const auto it = mapAdressen.find(wNummer);
        if (!Bus.empty() && it != mapAdressen.end())
            sFlag = it->second == Bus.front() ? "1" : "0";
        aZeilen.push_back(Zahl(i) + "_fSending=" + sFlag);
    }
    aZeilen.insert(aZeilen.begin() + 1, "NumberOfAssociation=" + Zahl(nAssoziationen));
    std::sort(aObjekte.begin(), aObjekte.end());
    aObjekte.erase(std::unique(aObjekte.begin(), aObjekte.end()), aObjekte.end());

    // Objects.
    std::uint16_t wObjekte = 0;
    if (!pOb->GetWord(0, wObjekte))
        return false;
    if (wObjekte > nMaxObjekte)
    {
        AnsiString sDetail;
        sDetail.sprintf("Anzahl der Objekte: %u\nHöchstens: %u"_ansi.c_str(), unsigned(wObjekte), nMaxObjekte);
        return Melden("Die Objekt-Tabelle des Gerätes ist ungültig.", __LINE__, sDetail);
    }
    aZeilen.push_back("[Group_Object_Entry]");
    aZeilen.push_back("NumberOfObjects=" + Zahl(wObjekte));
    for (unsigned j = 0; j < wObjekte; ++j)
    {
        std::uint8_t bFlags = 0, bTyp = 0, bBits = 0;
        m_pObjekte->GetObjektData(static_cast<int>(j), bFlags, bTyp, bBits);
        const bool bDa = std::binary_search(aObjekte.begin(), aObjekte.end(), static_cast<int>(j));
        aZeilen.push_back("Object-Number=" + Zahl(j));
        aZeilen.push_back(Zahl(j) + (bDa ? "_fPresent=1" : "_fPresent=0"));
        aZeilen.push_back(Zahl(j) + "_Flags=" + Zahl(bFlags));
        aZeilen.push_back(Zahl(j) + "_DataPointType=" + Zahl(bTyp));
        aZeilen.push_back(Zahl(j) + "_LengthInBits=" + Zahl(bBits));
    }

    return Speichern(aZeilen, sFileName);
}

} // namespace NobexKavReco
