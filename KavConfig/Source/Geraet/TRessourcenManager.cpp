/*
 * Keeps account of the panel's RAM, EEPROM, object numbers, timers and links, and finds a place
 * for each new item. SetUpdatedDmData comes first: it sorts the records into four lists, from
 * which the counts are taken, while positions and areas are read from the model objects through
 * messages to the host window. Requests for a place run through Platziere, which searches the gaps
 * and, if none fits, lets OptimizeMemory plan a new layout. That plan goes back to the caller as
 * moves; no item is moved here. CheckSystemRessourcen judges a planned change by counts and sums,
 * not by gaps.
 */
#include "TRessourcenManager.h"

#include <algorithm>
#include <array>

#include "DetailMessageBox.h"
#include "E_DetailMsgBox.h"
#include "Exception.h"
#include "KavTexte.h"
#include "Messages.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "TDataBasis.h"
#include "TMemoryData.h"
#include "TMemoryStream.h"
#include "TObjektBasis.h"

namespace KavConfig {

using namespace NobexBasic;
using NobexUlvoEts::T_DB_EnumMemoryData;
using NobexUlvoEts::TMemoryData;
using NobexUlvoEts::TObjektBasis;

namespace {

constexpr const char* ncQuelle = "RessourcenManager";
// The manager's texts are user-interface texts of the main program, by their text ids.
constexpr int ktFehlerAllgemein = 9397;   // "Im Ressourcen-Manager ist ein Fehler aufgetreten."
constexpr int ktFehlerPosition = 9339;    // "Fehler beim Ermitteln der benötigten Speicher Position."
constexpr int ktOptimiert = 9338;         // "Der gesammte Speicher wurde optimiert."
constexpr int ktMaxObjekte = 9324;        // "Maximale Anzahl der Objekte erreicht."
constexpr int ktMaxTimer = 9342;          // "Maximale Anzahl der Timer erreicht."
constexpr int ktNeueObjektNummer = 9337;  // "Fehler beim Ermitteln einer neuen Objekt-Nummer."
constexpr int ktNeueTimerNummer = 9352;   // "Fehler beim Ermitteln einer neuen Timer-Nummer."
constexpr int ktZuWenig = 9386;           // "Nicht genügend System-Resourcen vorhanden."
// Words of the resource text.
constexpr int ktObjekte = 9344;
constexpr int ktMax = 9345;
constexpr int ktUsed = 9346;
constexpr int ktTimer = 9347;
constexpr int ktRam = 9387;
constexpr int ktEeprom = 9388;

AnsiString UnbekannteArt(int nArt)
{
    return AnsiString("Unbekannter Enum-Typ") + "\n _emdMemory == " + IntToStr(nArt);
}

// The three areas GetHoechstePosition has an answer for. Platziere asks here first and so turns an
// unknown kind into a message instead of running into the exception thrown there.
bool IstBekannteArt(int nArt)
{
    return nArt == T_DB_EnumMemoryData::emdRam || nArt == T_DB_EnumMemoryData::emdEeprom ||
           nArt == T_DB_EnumMemoryData::emdEepromKlein;
}

// One step of the optimisation: object type code and memory-item size of the same byte size, from
// the largest to the smallest; the bit objects last.
struct TSchritt
{
    // Compared with the recorded code of each object; 0 leaves the objects out of the step.
    unsigned char eObjektTyp;
    // Compared with the recorded code of timers, variables and registers; 0 leaves them out of the
    // step.
    unsigned char eSizeType;
};

// The object codes must stay paired with the byte sizes of GetObjectMemorySize, such as code 12
// with 6 bytes. An item size without a row here is not visited by OptimizeMemory and would get no
// move, so a new size needs a row at its place in the descending order.
constexpr std::array<TSchritt, 25> ncSchritte{{
    {0, 33}, {0, 24}, {0, 23}, {0, 22}, {15, 14}, {0, 13}, {0, 12}, {0, 11}, {14, 10}, {0, 9}, {13, 8}, {0, 7},
    {12, 6}, {0, 5}, {11, 4}, {10, 3}, {9, 2}, {8, 1}, {7, 0}, {6, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0},
}};

// The free pieces between a used element and the next one (or the end marker), in the order the
// placement tries them. Lengths are worked out signed: elements that overlap give no piece.
void FreieStuecke(const TElement& A, const TElement& N, std::vector<TElement>& vecStuecke)
{
    // The caller passes the same vector for every pair of neighbours, so the pieces of the pair
    // before have to go.
    vecStuecke.clear();
    if (N.nStartByte == A.nStartByte)
    {
        // Both elements share one byte, so only the bits between them can be free: bits 0 to 2
        // used and the next element at bit 5 give 5 - 0 - 3 = 2 bits from bit 3. A result of 0
        // bits is entered too, but it is too short for any item that has a size.
        const int nBits = N.bStartBit - A.bStartBit - A.bLaengeBit;
        if (nBits >= 0)
            vecStuecke.emplace_back(A.nStartByte, static_cast<unsigned char>(A.bStartBit + A.bLaengeBit), 0,
                                    static_cast<unsigned char>(nBits));
        return;
    }
    // A bit element has a byte length of 0 but occupies its start byte, so whole free bytes begin
    // one byte further on.
    const int nEnde = A.nStartByte + (A.nLaengeByte != 0 ? A.nLaengeByte : 1);
    if (N.nStartByte != nEnde && N.nStartByte - nEnde > 0)
        vecStuecke.emplace_back(nEnde, 0, N.nStartByte - nEnde, 0);
    if (A.bLaengeBit != 0)
    {
        // The bits left over behind a bit element in its own byte: start bit 2 and 3 bits used
        // leave 8 - 2 - 3 = 3 bits from bit 5.
        const int nRest = 8 - A.bStartBit - A.bLaengeBit;
        if (nRest > 0)
            vecStuecke.emplace_back(A.nStartByte, static_cast<unsigned char>(A.bStartBit + A.bLaengeBit), 0,
                                    static_cast<unsigned char>(nRest));
    }
    // The bits in front of the next element in its byte. The end marker has start bit 0 and adds
    // nothing here.
    if (N.bStartBit != 0)
        vecStuecke.emplace_back(N.nStartByte, 0, 0, N.bStartBit);
}

// Compares lengths and ignores the position. Both sides must be normalised, or 8 bits and 1 byte
// would count as different.
bool Gleich(const TElement& a, const TElement& b)
{
    return a.nLaengeByte == b.nLaengeByte && a.bLaengeBit == b.bLaengeBit;
}

// Bytes decide before bits, so any piece with a whole byte is greater than any piece of bits. This
// holds for normalised lengths only.
bool Groesser(const TElement& a, const TElement& b)
{
    return a.nLaengeByte > b.nLaengeByte || (a.nLaengeByte == b.nLaengeByte && a.bLaengeBit > b.bLaengeBit);
}

} // namespace

// Stores the limits that the checks measure against. The item lists are filled by
// SetUpdatedDmData, which has to run before a count means anything.
TRessourcenManager::TRessourcenManager(int nMaxObjekte, int nMaxAssoziationen, int nMaxGrpAdr, int nRamGroesse,
                                       int nEepromGroesse, int nKleinerBereichGroesse, int nMaxTimer)
    : m_nMaxObjekte(nMaxObjekte), m_nMaxAssoziationen(nMaxAssoziationen), m_nMaxGrpAdr(nMaxGrpAdr),
      m_nRamGroesse(nRamGroesse), m_nEepromGroesse(nEepromGroesse), m_nKleinerBereichGroesse(nKleinerBereichGroesse),
      m_nMaxTimer(nMaxTimer)
{
    LOGFKT("TRessourcenManager::TRessourcenManager");
}

TRessourcenManager::~TRessourcenManager()
{
    LOGFKT("TRessourcenManager::~TRessourcenManager");
}

// Only reports; the calling method still has to return its own failure value. Callers hand in
// __LINE__ and their method name, so the box names the place of the failure and not this helper.
void TRessourcenManager::FehlerBox(const AnsiString& sMeldung, const AnsiString& sDetails, int nZeile,
                                   const char* sMethode) const
{
    LOGFKT("TRessourcenManager::FehlerBox");
    _ShowDetailMessageBox(sMeldung, AnsiString("Fehler"), sDetails, AnsiString(ncQuelle), IntToStr(nZeile),
                          AnsiString(sMethode), MB_ICONWARNING);
}

// --- Snapshot, numbers and the group-address budget --------------------------------------------------

void TRessourcenManager::SetUpdatedDmData(TDatenManager<TDatenStruktur>* pDaten, HWND hHost)
{
    LOGFKT("TRessourcenManager::SetUpdatedDmData");
    // The snapshot is replaced as a whole, never merged: data manager and lists start empty again.
    // With a null pDaten they stay empty, and the host window is still taken over.
    m_pDaten.reset();
    TMemoryStream Leer;
    m_pDaten = std::make_unique<TDatenManager<TDatenStruktur>>(&Leer);
    m_vecObjekte.clear();
    m_vecTimer.clear();
    m_vecVariablen.clear();
    m_vecRegister.clear();
    if (pDaten != nullptr)
        for (TDatenStruktur* p = pDaten->GetFirst(); p != nullptr; p = pDaten->GetNext())
        {
            m_pDaten->AddDatensatz(p);
            // Param4 serves as the object or timer number. Param8 is the object type code for
            // objects and the size code for timers, variables and registers.
            const TEintrag e{p->Handle, p->Param4, p->Param8};
            switch (p->Typ)
            {
            case ncEtsObjekt: m_vecObjekte.push_back(e); break;
            case ncMemoryTimer: m_vecTimer.push_back(e); break;
            case ncVariable: m_vecVariablen.push_back(e); break;
            case ncRegister: m_vecRegister.push_back(e); break;
            // Other record types are in the data manager but in none of the lists, so they count
            // towards no limit.
            default: break;
            }
        }
    // Must be the window that answers WM_USER_GETDATAPOINTER, since every position, area and link
    // is read from the objects it hands out.
    m_hHost = hHost;
}

// Asks the host window and waits for the answer, which carries an address as a number. It is read
// as a TDataBasis pointer because the dynamic_cast has to start from the type the host hands out.
// The result is null for an answer of 0 and for an item that is no TObjektBasis, so callers have
// to test it.
TObjektBasis* TRessourcenManager::GetPointerToObject(int nHandle) const
{
    LOGFKT("TRessourcenManager::GetPointerToObject");
    auto* p = reinterpret_cast<TDataBasis*>(SendMessage(m_hHost, WM_USER_GETDATAPOINTER, static_cast<WPARAM>(nHandle), 0));
    return dynamic_cast<TObjektBasis*>(p);
}

// The same request for timers, variables and registers; the handle of a communication object gives
// null here.
TMemoryData* TRessourcenManager::GetPointerToMemoryData(int nHandle) const
{
    LOGFKT("TRessourcenManager::GetPointerToMemoryData");
    auto* p = reinterpret_cast<TDataBasis*>(SendMessage(m_hHost, WM_USER_GETDATAPOINTER, static_cast<WPARAM>(nHandle), 0));
    return dynamic_cast<TMemoryData*>(p);
}

// Counts the records of the last SetUpdatedDmData. An object made since then is missing until the
// next snapshot, which matters when several are created in a row.
int TRessourcenManager::GetNumberOfUsedObject() const
{
    LOGFKT("TRessourcenManager::GetNumberOfUsedObject");
    return static_cast<int>(m_vecObjekte.size());
}

int TRessourcenManager::GetNumberOfUsedTimer() const
{
    LOGFKT("TRessourcenManager::GetNumberOfUsedTimer");
    return static_cast<int>(m_vecTimer.size());
}

// Without objects the result is -1. The flag formula relies on that: (-1 + 2) / 2 = 0 bytes.
int TRessourcenManager::GetHighestUsedObjectNumber() const
{
    LOGFKT("TRessourcenManager::GetHighestUsedObjectNumber");
    int nHoechste = -1;
    for (const TEintrag& e : m_vecObjekte)
        nHoechste = std::max(nHoechste, e.nNummer);
    return nHoechste;
}

int TRessourcenManager::GetUsedNumberRegister() const
{
    LOGFKT("TRessourcenManager::GetUsedNumberRegister");
    return static_cast<int>(m_vecRegister.size());
}

long TRessourcenManager::GetNextFreeObjectNr(std::list<long> lstNummern)
{
    LOGFKT("TRessourcenManager::GetNextFreeObjectNr");
    // The lowest number from 0 that is not in use, so that numbers freed below the lowest in use come
    // back and the numbers stay inside the firmware's object table.
    lstNummern.sort();
    // Equal numbers are neighbours after the sort, and unique drops only neighbours.
    lstNummern.unique();
    long nFrei = 0;
    for (long n : lstNummern)
    {
        // Skips negative numbers, since the search starts at 0.
        if (n < nFrei)
            continue;
        // The list ascends, so the first number that differs from nFrei lies above a gap. For 3,
        // 0, 1 the sorted run raises nFrei to 1 and then 2; 3 does not match and 2 is returned. An
        // empty list gives 0.
        if (n != nFrei)
            break;
        ++nFrei;
    }
    return nFrei;
}

int TRessourcenManager::NaechsteFreieNummer(const std::vector<TEintrag>& vecEintraege)
{
    LOGFKT("TRessourcenManager::NaechsteFreieNummer");
    std::list<long> lstNummern;
    for (const TEintrag& e : vecEintraege)
        lstNummern.push_back(e.nNummer);
    return static_cast<int>(GetNextFreeObjectNr(std::move(lstNummern)));
}

// Gives -1 after showing a box when there are too many objects. It reserves nothing: a second call
// on the same snapshot returns the same number.
int TRessourcenManager::GetNextFreeObjectNumber()
{
    LOGFKT("TRessourcenManager::GetNextFreeObjectNumber");
    // More than the limit, not "as many": the resource check before a creation refuses the 103rd.
    if (GetNumberOfUsedObject() > m_nMaxObjekte)
    {
        FehlerBox(GetKavText(ktMaxObjekte), AnsiString(), __LINE__,
                  "TRessourcenManager::GetNextFreeObjectNumber");
        return -1;
    }
    return NaechsteFreieNummer(m_vecObjekte);
}

int TRessourcenManager::GetNextFreeTimerNumber()
{
    LOGFKT("TRessourcenManager::GetNextFreeTimerNumber");
    // Here reaching the limit already refuses, because the number asked for belongs to one timer
    // more.
    if (GetNumberOfUsedTimer() >= m_nMaxTimer)
    {
        FehlerBox(GetKavText(ktMaxTimer), AnsiString(), __LINE__,
                  "TRessourcenManager::GetNextFreeTimerNumber");
        return -1;
    }
    return NaechsteFreieNummer(m_vecTimer);
}

// nAlt objects disappear in the same change and make room: with the limit reached, replacing one
// object by one other still passes. CheckTimerNumber works alike.
bool TRessourcenManager::CheckObjectNumber(int nNeu, int nAlt) const
{
    LOGFKT("TRessourcenManager::CheckObjectNumber");
    return GetNumberOfUsedObject() + nNeu - nAlt <= m_nMaxObjekte;
}

bool TRessourcenManager::CheckTimerNumber(int nNeu, int nAlt) const
{
    LOGFKT("TRessourcenManager::CheckTimerNumber");
    return GetNumberOfUsedTimer() + nNeu - nAlt <= m_nMaxTimer;
}

// Appends one entry per link and keeps duplicates, because callers count the links before they
// reduce the list to different addresses. Objects the host cannot supply are left out.
void TRessourcenManager::GetAllUsedGAIds(std::list<int>& lstGruppenIds, std::list<int>& lstInternIds) const
{
    LOGFKT("TRessourcenManager::GetAllUsedGAIds");
    for (const TEintrag& e : m_vecObjekte)
    {
        const TObjektBasis* pObjekt = GetPointerToObject(e.nHandle);
        if (pObjekt == nullptr)
            continue;
        // A link without an id (an address the project lacks) counts by its address: as -(address
        // + 1), which no ETS id (always above 0) takes.
        for (const TObjektBasis::RecGrpAdrId& Link : pObjekt->vecGrpAdrId)
            lstGruppenIds.push_back(Link.id != 0 ? static_cast<int>(Link.id) : -(static_cast<int>(Link.address) + 1));
        for (int nIntern : pObjekt->vecInternGrp)
            lstInternIds.push_back(nIntern);
    }
}

bool TRessourcenManager::CheckVerbindung(int nNeueGruppenId) const
{
    LOGFKT("TRessourcenManager::CheckVerbindung");
    std::list<int> lstGruppen;
    std::list<int> lstIntern;
    GetAllUsedGAIds(lstGruppen, lstIntern);
    lstGruppen.push_back(nNeueGruppenId);
    // Taken before unique, since each link is an association while an address counts once. Links
    // to 5, 5 and 7, one internal link and the new id 7 make 5 associations but only 2 group
    // addresses.
    const int nAssoziationen = static_cast<int>(lstGruppen.size() + lstIntern.size());
    // Sorting brings equal ids together; unique would otherwise leave scattered duplicates and the
    // address count would be too high.
    lstGruppen.sort();
    lstGruppen.unique();
    const int nGruppen = static_cast<int>(lstGruppen.size());
    return nGruppen <= m_nMaxGrpAdr && nAssoziationen <= m_nMaxAssoziationen;
}

// --- Sizes, positions and the RAM check --------------------------------------------------------------

bool TRessourcenManager::GetObjectMemorySize(unsigned char eObjektTyp, tagRecMemorySize& Groesse) const
{
    LOGFKT("TRessourcenManager::GetObjectMemorySize");
    static constexpr std::array<int, 8> ncBytes{1, 2, 3, 4, 6, 8, 10, 14}; // codes 8 to 15
    // For codes 1 to 7 the code itself is the length in bits.
    if (eObjektTyp >= 1 && eObjektTyp <= 7)
    {
        Groesse = {0, eObjektTyp};
        return true;
    }
    if (eObjektTyp >= 8 && eObjektTyp <= 15)
    {
        // Whole bytes from the table: code 12 reads entry 4, which is 6 bytes.
        Groesse = {ncBytes[eObjektTyp - 8], 0};
        return true;
    }
    const AnsiString sText = VclFormat::FormatC("unknown '_eotObjType = %d'", static_cast<int>(eObjektTyp));
    FehlerBox(sText, AnsiString(), __LINE__, "TRessourcenManager::GetObjectRamSize()");
    // The box has already been shown, so the exception has a type of its own by which
    // CheckSystemRessourcen recognises it and shows no second one.
    throw E_DetailMsgBox(sText);
}

// The value of the size code is the length in bytes. Null and items of other types count 0; a size
// code that is not valid throws, and the public queries turn that into a box.
int TRessourcenManager::GetMemoryDataSize(TMemoryData* pItem) const
{
    LOGFKT("TRessourcenManager::GetMemoryDataSize");
    if (pItem == nullptr)
        return 0;
    const int nTyp = pItem->GetTyp();
    if (nTyp != ncRegister && nTyp != ncMemoryTimer && nTyp != ncVariable)
        return 0;
    const int nSize = static_cast<int>(pItem->eSizeType);
    if (T_DB_EnumMemoryData::IsValidSizeType(nSize))
        return nSize;
    throw Exception(AnsiString("Unknown TEnumSizeType: ") + IntToStr(nSize) + "\n\nName: " + pItem->GetName(true) +
                    "\nDatenTyp: " + IntToStr(nTyp) + "\nHandle: " + IntToStr(pItem->GetHandle()) +
                    "\n\nFile: " + ncQuelle + "\nLine: " + IntToStr(__LINE__) +
                    "\nFunction: TRessourcenManager::GetMemoryDataSize");
}

void TRessourcenManager::CalculateMemorySize(tagRecMemorySize& Summe, bool bAddieren, int nBytes, unsigned char bBits)
{
    LOGFKT("TRessourcenManager::CalculateMemorySize");
    if (bAddieren)
    {
        Summe.nBytes += nBytes;
        Summe.bBits = static_cast<unsigned char>(Summe.bBits + bBits);
        // One carry is enough as long as both bit counts are below 8. 2 bytes 5 bits plus 6 bits
        // give 11 bits, stored as 3 bytes 3 bits.
        if (Summe.bBits >= 8)
        {
            Summe.nBytes += 1;
            Summe.bBits = static_cast<unsigned char>(Summe.bBits - 8);
        }
        return;
    }
    // The bytes go first and the bits then borrow from what is left. If no byte is left to borrow,
    // the bit count stays as it is, so that it cannot wrap around.
    Summe.nBytes -= nBytes;
    if (bBits == 0)
        return;
    // Borrows a byte for a sum without bits: 3 bytes less 3 bits become 2 bytes 5 bits.
    if (Summe.bBits == 0 && Summe.nBytes != 0)
    {
        Summe.nBytes -= 1;
        Summe.bBits = static_cast<unsigned char>(8 - bBits);
    }
    else if (Summe.bBits >= bBits)
        Summe.bBits = static_cast<unsigned char>(Summe.bBits - bBits);
    else if (Summe.nBytes != 0)
    {
        // Borrows when some bits are there but too few: 2 bytes 2 bits less 5 bits become 1 byte
        // and 2 + 8 - 5 = 5 bits.
        Summe.nBytes -= 1;
        Summe.bBits = static_cast<unsigned char>(Summe.bBits + 8 - bBits);
    }
}

bool TRessourcenManager::GetUsedElements(unsigned char bArt, std::list<TElement>& lstBelegt) const
{
    LOGFKT("TRessourcenManager::GetUsedElements");
    try
    {
        for (const TEintrag& e : m_vecObjekte)
        {
            tagRecMemorySize Groesse;
            // The size comes before the area test, so a type code without a size ends the run even
            // if the object lies in another area.
            GetObjectMemorySize(static_cast<unsigned char>(e.nParam8), Groesse);
            // The snapshot entry has no position; area, byte and bit come from the model object as
            // it is now.
            const TObjektBasis* pObjekt = GetPointerToObject(e.nHandle);
            if (pObjekt != nullptr && pObjekt->bMemory == bArt)
                lstBelegt.emplace_back(static_cast<int>(pObjekt->dwRamPosition), pObjekt->bRamBit, Groesse.nBytes,
                                       Groesse.bBits);
        }
        for (const std::vector<TEintrag>* pListe : {&m_vecTimer, &m_vecVariablen, &m_vecRegister})
            for (const TEintrag& e : *pListe)
            {
                TMemoryData* pItem = GetPointerToMemoryData(e.nHandle);
                if (pItem != nullptr && pItem->eMemoryDirection == bArt)
                    lstBelegt.emplace_back(static_cast<int>(pItem->dwAdresse), pItem->bBit, GetMemoryDataSize(pItem), 0);
            }
    }
    catch (const Exception& e)
    {
        FehlerBox(GetKavText(ktFehlerAllgemein), e.Message, __LINE__, "TRessourcenManager::GetUsedElements");
        // The list may be half filled by now. Callers must drop it, or the items missing from it
        // would look like free memory.
        return false;
    }
    return true;
}

// Best fit: a piece of exactly the wanted length is taken at once, otherwise the smallest larger
// one. nHoechste is the first byte behind the area. The list is taken by value because it is
// thinned out and sorted here. Without a fitting piece the result is false and position and bit
// stay untouched.
bool TRessourcenManager::GetMemoryPosition(int& nPosition, unsigned char& bBit, tagRecMemorySize Groesse,
                                           std::list<TElement> lstBelegt, int nHoechste)
{
    LOGFKT("TRessourcenManager::GetMemoryPosition");
    // An item of size 0 occupies nothing; taken as a piece of its own it would open a gap inside the
    // item that starts at the same place.
    lstBelegt.remove_if([](const TElement& e) { return e.nLaengeByte == 0 && e.bLaengeBit == 0; });
    // The search below finds pieces next to used elements, so an empty area needs its own answer.
    if (lstBelegt.empty())
    {
        nPosition = 0;
        bBit = 0;
        return true;
    }
    // Stable: elements with equal keys keep their order.
    lstBelegt.sort([](const TElement& a, const TElement& b) {
        // FreieStuecke expects neighbours in address order; the start bit as second key puts the
        // bit objects of one byte in sequence.
        return a.nStartByte < b.nStartByte || (a.nStartByte == b.nStartByte && a.bStartBit < b.bStartBit);
    });
    const TElement Gesucht = TElement(0, 0, Groesse.nBytes, Groesse.bBits).Normalisiert();
    // An element without length at the end of the area, so the last used element also has a
    // neighbour and the room behind it becomes a piece.
    const TElement Ende(nHoechste, 0, 0, 0);
    bool bKandidat = false;
    TElement Kandidat;
    std::vector<TElement> vecStuecke;
    for (auto it = lstBelegt.begin(); it != lstBelegt.end(); ++it)
    {
        const auto itNaechstes = std::next(it);
        FreieStuecke(*it, itNaechstes != lstBelegt.end() ? *itNaechstes : Ende, vecStuecke);
        for (const TElement& Stueck : vecStuecke)
        {
            const TElement s = Stueck.Normalisiert();
            if (Gleich(s, Gesucht))
            {
                nPosition = Stueck.nStartByte;
                bBit = Stueck.bStartBit;
                return true;
            }
            // Replaced only by a strictly smaller piece, so the first of equal ones stays: for 2
            // bytes and pieces of 5, 3 and 3 bytes the first 3 wins. For a bit object any fitting
            // rest of a started byte beats a whole free byte. A byte item never gets a bit rest,
            // since that is always shorter than a byte.
            if (Groesser(s, Gesucht) && (!bKandidat || Groesser(Kandidat.Normalisiert(), s)))
            {
                Kandidat = Stueck;
                bKandidat = true;
            }
        }
    }
    if (!bKandidat)
        return false;
    nPosition = Kandidat.nStartByte;
    bBit = Kandidat.bStartBit;
    return true;
}

// The first byte behind the highest used RAM piece. Gaps further down play no part, as the flag
// tables need the room above all items.
unsigned int TRessourcenManager::GetHighestFreeRamPos() const
{
    LOGFKT("TRessourcenManager::GetHighestFreeRamPos");
    std::list<TElement> lstBelegt;
    if (!GetUsedElements(T_DB_EnumMemoryData::emdRam, lstBelegt))
        return 0;
    // A bit object's byte counts as used, so the flag tables never start inside it.
    int nHoechste = 0;
    for (const TElement& e : lstBelegt)
        nHoechste = std::max(nHoechste, e.EndByte());
    return static_cast<unsigned int>(nHoechste);
}

// Flags take half a byte per object number and half a byte per register, each part rounded up.
// Objects go by the highest number, since numbers left free below it take flag room too; registers
// go by their count. Highest number 4 and 3 registers give (4 + 2) / 2 + (3 + 1) / 2 = 3 + 2 = 5
// bytes. -1 for either argument means nothing is added.
int TRessourcenManager::GetRamSizeObjRegRamFlags(int nObjektNr, int nZusatzRegister) const
{
    LOGFKT("TRessourcenManager::GetRamSizeObjRegRamFlags");
    const int nHoechste = std::max(GetHighestUsedObjectNumber(), nObjektNr);
    const int nRegister = GetUsedNumberRegister() + (nZusatzRegister > 0 ? nZusatzRegister : 0);
    return (nHoechste + 2) / 2 + (nRegister + 1) / 2;
}

// The object part of the formula above for the present state, without a planned object.
int TRessourcenManager::GetRamSizeObjectFlags() const
{
    LOGFKT("TRessourcenManager::GetRamSizeObjectFlags");
    return (GetHighestUsedObjectNumber() + 2) / 2;
}

int TRessourcenManager::GetRamSizeRegisterFlags() const
{
    LOGFKT("TRessourcenManager::GetRamSizeRegisterFlags");
    return (GetUsedNumberRegister() + 1) / 2;
}

// The flags lie at the top of the RAM and the items below. With 100 bytes of RAM and 5 flag bytes
// the items may end at byte 95 at the latest, the exact touch included.
bool TRessourcenManager::CheckRamSize(int nObjektNr, int nZusatzRegister) const
{
    LOGFKT("TRessourcenManager::CheckRamSize");
    return m_nRamGroesse - GetRamSizeObjRegRamFlags(nObjektNr, nZusatzRegister) >=
           static_cast<int>(GetHighestFreeRamPos());
}

void TRessourcenManager::GetUsedRamEepromSize(tagRecMemorySize& Ram, tagRecMemorySize& Eeprom,
                                              tagRecMemorySize& KleinerBereich) const
{
    LOGFKT("TRessourcenManager::GetUsedRamEepromSize");
    Ram = {};
    Eeprom = {};
    KleinerBereich = {};
    // Picks the sum that belongs to an area and returns it by reference, so that
    // CalculateMemorySize adds to the caller's variable. An unknown kind throws into the handler
    // below.
    auto Summe = [&](int nArt) -> tagRecMemorySize& {
        switch (nArt)
        {
        case T_DB_EnumMemoryData::emdRam: return Ram;
        case T_DB_EnumMemoryData::emdEeprom: return Eeprom;
        case T_DB_EnumMemoryData::emdEepromKlein: return KleinerBereich;
        default: throw Exception(UnbekannteArt(nArt));
        }
    };
    try
    {
        for (const TEintrag& e : m_vecObjekte)
        {
            const TObjektBasis* pObjekt = GetPointerToObject(e.nHandle);
            if (pObjekt == nullptr)
                continue;
            tagRecMemorySize Groesse;
            GetObjectMemorySize(static_cast<unsigned char>(e.nParam8), Groesse);
            // Adds lengths without regard to positions, so gaps between items do not show in these
            // figures.
            CalculateMemorySize(Summe(pObjekt->bMemory), true, Groesse.nBytes, Groesse.bBits);
        }
        for (const std::vector<TEintrag>* pListe : {&m_vecTimer, &m_vecVariablen, &m_vecRegister})
            for (const TEintrag& e : *pListe)
            {
                TMemoryData* pItem = GetPointerToMemoryData(e.nHandle);
                if (pItem != nullptr)
                    CalculateMemorySize(Summe(pItem->eMemoryDirection), true, GetMemoryDataSize(pItem), 0);
            }
    }
    catch (const Exception& e)
    {
        FehlerBox(GetKavText(ktFehlerAllgemein), e.Message, __LINE__, "TRessourcenManager::GetUsedRamEepromSize");
    }
}

// The first byte that items of the area may no longer use. Only the RAM is shortened by the flag
// bytes.
int TRessourcenManager::GetHoechstePosition(int nArt, int nRamFlags) const
{
    LOGFKT("TRessourcenManager::GetHoechstePosition");
    switch (nArt)
    {
    case T_DB_EnumMemoryData::emdRam: return m_nRamGroesse - nRamFlags;
    case T_DB_EnumMemoryData::emdEeprom: return m_nEepromGroesse;
    case T_DB_EnumMemoryData::emdEepromKlein: return m_nKleinerBereichGroesse;
    default: throw Exception(UnbekannteArt(nArt));
    }
}

// bOptimiert works in both directions. Coming in as true it says that an optimisation has already
// been made, so no further one is tried. Going out as true together with the result false it says
// that pMoves holds a complete new layout; the new item still has no place, and the caller has to
// apply the moves and ask again.
bool TRessourcenManager::Platziere(int nArt, tagRecMemorySize Groesse, int nObjektNr, int nZusatzRegister,
                                   int& nPosition, unsigned char& bBit, std::list<tagRecModifiedMemoryPos>* pMoves,
                                   bool& bOptimiert, AnsiString& sMeldung)
{
    LOGFKT("TRessourcenManager::Platziere");
    // The RAM check and the top of the RAM count the flag bytes of the new object number or register,
    // so that a new item never lies where the grown flag tables begin.
    bool bGefunden = false;
    // Applies to requests for EEPROM as well: flags and items must fit into the RAM together
    // before any place is given. A failure leads straight to the optimisation below.
    if (CheckRamSize(nObjektNr, nZusatzRegister))
    {
        if (!IstBekannteArt(nArt))
        {
            sMeldung = UnbekannteArt(nArt);
            return false;
        }
        const int nHoechste = GetHoechstePosition(nArt, GetRamSizeObjRegRamFlags(nObjektNr, nZusatzRegister));
        std::list<TElement> lstBelegt;
        // The box has been shown by GetUsedElements; sMeldung is not set on this path.
        if (!GetUsedElements(static_cast<unsigned char>(nArt), lstBelegt))
            return false;
        // Searched with local variables, so the caller's position and bit change only on success.
        int nPos = 0;
        unsigned char bB = 0;
        bGefunden = GetMemoryPosition(nPos, bB, Groesse, std::move(lstBelegt), nHoechste);
        if (bGefunden)
        {
            nPosition = nPos;
            bBit = bB;
            bOptimiert = false;
            sMeldung = AnsiString();
            return true;
        }
    }
    // A second failure after an optimisation is final. Without this test the caller could go on
    // optimising and asking without end.
    if (bOptimiert)
        sMeldung = GetKavText(ktFehlerPosition);
    else if (pMoves != nullptr && OptimizeMemory(pMoves))
    {
        sMeldung = GetKavText(ktOptimiert);
        bOptimiert = true;
    }
    else
        // No complete optimisation: nothing to apply, the caller gives up.
        sMeldung = GetKavText(ktFehlerPosition);
    return false;
}

bool TRessourcenManager::GetObjNrAndMemoryPos(tagRecModifyObject* pAnfrage, int nArt, int& nPosition,
                                              unsigned char& bBit, int& nObjektNr,
                                              std::list<tagRecModifiedMemoryPos>* pMoves, bool& bOptimiert,
                                              AnsiString& sMeldung)
{
    LOGFKT("TRessourcenManager::GetObjNrAndMemoryPos");
    try
    {
        // The number has to be known before the place, because a higher object number enlarges the
        // flag tables and lowers the end of the usable RAM.
        const int nNummer = GetNextFreeObjectNumber();
        if (nNummer == -1)
        {
            sMeldung = GetKavText(ktNeueObjektNummer);
            return false;
        }
        tagRecMemorySize Groesse;
        GetObjectMemorySize(pAnfrage->eObjektTyp, Groesse);
        if (!Platziere(nArt, Groesse, nNummer, -1, nPosition, bBit, pMoves, bOptimiert, sMeldung))
            return false;
        // Handed out only once a place is found; on failure the caller's number is unchanged.
        nObjektNr = nNummer;
        return true;
    }
    catch (const Exception& e)
    {
        FehlerBox(GetKavText(ktFehlerAllgemein), e.Message, __LINE__, "TRessourcenManager::GetObjNrAndMemoryPos");
        return false;
    }
}

bool TRessourcenManager::GetTimerNrAndMemoryPos(tagRecModifyTimer* pAnfrage, int nArt, int& nPosition,
                                                unsigned char& bBit, int& nTimerNr,
                                                std::list<tagRecModifiedMemoryPos>* pMoves, bool& bOptimiert,
                                                AnsiString& sMeldung)
{
    LOGFKT("TRessourcenManager::GetTimerNrAndMemoryPos");
    try
    {
        const int nNummer = GetNextFreeTimerNumber();
        if (nNummer == -1)
        {
            sMeldung = GetKavText(ktNeueTimerNummer);
            return false;
        }
        const tagRecMemorySize Groesse{static_cast<signed char>(pAnfrage->eSizeType), 0};
        // The two -1 mean no new object and no new register: a timer takes no flag bytes.
        if (!Platziere(nArt, Groesse, -1, -1, nPosition, bBit, pMoves, bOptimiert, sMeldung))
            return false;
        nTimerNr = nNummer;
        return true;
    }
    catch (const Exception& e)
    {
        FehlerBox(GetKavText(ktFehlerAllgemein), e.Message, __LINE__, "TRessourcenManager::GetTimerNrAndMemoryPos");
        return false;
    }
}

bool TRessourcenManager::GetVariableMemoryPos(tagRecModifyVariable* pAnfrage, int nArt, int& nPosition,
                                              unsigned char& bBit, std::list<tagRecModifiedMemoryPos>* pMoves,
                                              bool& bOptimiert, AnsiString& sMeldung)
{
    LOGFKT("TRessourcenManager::GetVariableMemoryPos");
    try
    {
        // The size code is used directly as the number of bytes. Variables have no number of their
        // own, so finding a place is all there is to do.
        const tagRecMemorySize Groesse{static_cast<signed char>(pAnfrage->eSizeType), 0};
        return Platziere(nArt, Groesse, -1, -1, nPosition, bBit, pMoves, bOptimiert, sMeldung);
    }
    catch (const Exception& e)
    {
        FehlerBox(GetKavText(ktFehlerAllgemein), e.Message, __LINE__, "TRessourcenManager::GetVariableMemoryPos");
        return false;
    }
}

bool TRessourcenManager::GetRegisterMemoryPos(tagRecModifyRegister* pAnfrage, int nArt, int& nPosition,
                                              unsigned char& bBit, std::list<tagRecModifiedMemoryPos>* pMoves,
                                              bool& bOptimiert, AnsiString& sMeldung)
{
    LOGFKT("TRessourcenManager::GetRegisterMemoryPos");
    try
    {
        // The new register takes half a flag byte as well.
        const tagRecMemorySize Groesse{static_cast<signed char>(pAnfrage->eSizeType), 0};
        // The 1 plans one register more. With 4 registers the flags take (4 + 1) / 2 = 2 bytes;
        // the fifth raises them to (5 + 1) / 2 = 3, and the usable RAM ends a byte earlier.
        return Platziere(nArt, Groesse, -1, 1, nPosition, bBit, pMoves, bOptimiert, sMeldung);
    }
    catch (const Exception& e)
    {
        FehlerBox(GetKavText(ktFehlerAllgemein), e.Message, __LINE__, "TRessourcenManager::GetRegisterMemoryPos");
        return false;
    }
}

// --- Optimisation, resource check and figures --------------------------------------------------------

bool TRessourcenManager::OptimizeMemory(std::list<tagRecModifiedMemoryPos>* pMoves)
{
    LOGFKT("TRessourcenManager::OptimizeMemory");
    // The moves are collected apart and handed out only when every item found its place: applying the
    // moves of a failed run would lay moved items over items not yet moved.
    std::list<tagRecModifiedMemoryPos> lstMoves;
    // Each area is filled from its byte 0. The small area runs the whole table as well, so that an item
    // of another size there is placed too instead of being overlaid.
    for (const unsigned char bArt :
         {T_DB_EnumMemoryData::emdRam, T_DB_EnumMemoryData::emdEeprom, T_DB_EnumMemoryData::emdEepromKlein})
    {
        // Starts empty for each area and is carried through all the steps, so it describes the new
        // layout alone; the present positions play no part.
        std::list<TElement> lstPlatziert;
        // Large before small leaves no gaps between whole bytes, and the bits then share bytes.
        // Items of 4 and 2 bytes and objects of 5 and 3 bits go to byte 0, byte 4, byte 6 bit 0
        // and byte 6 bit 5.
        for (const TSchritt& s : ncSchritte)
            if (!FindTypeAndSaveNewMemoryPos(bArt, s.eObjektTyp, s.eSizeType, lstPlatziert, &lstMoves))
                return false;
    }
    // Appends to what the caller's list already holds. With a null list the run only tells whether
    // a complete layout exists.
    if (pMoves != nullptr)
        pMoves->splice(pMoves->end(), lstMoves);
    return true;
}

bool TRessourcenManager::FindTypeAndSaveNewMemoryPos(unsigned char bArt, unsigned char eObjektTyp,
                                                     unsigned char eSizeType, std::list<TElement>& lstPlatziert,
                                                     std::list<tagRecModifiedMemoryPos>* pMoves)
{
    LOGFKT("TRessourcenManager::FindTypeAndSaveNewMemoryPos");
    try
    {
        // The end of the area for the objects and registers that exist now; the item still waiting
        // for a place is not considered here.
        const int nHoechste = GetHoechstePosition(bArt, GetRamSizeObjRegRamFlags(-1, -1));
        // Places one item and enters it in lstPlatziert at once, so that the next search goes
        // round it. A false result ends the whole optimisation, not just this step.
        auto Setze = [&](int nHandle, tagRecMemorySize Groesse) {
            int nPosition = 0;
            unsigned char bBit = 0;
            if (!GetMemoryPosition(nPosition, bBit, Groesse, lstPlatziert, nHoechste))
                return false;
            if (pMoves != nullptr)
                pMoves->push_back({nHandle, nPosition, bBit});
            lstPlatziert.emplace_back(nPosition, bBit, Groesse.nBytes, Groesse.bBits);
            return true;
        };
        if (eObjektTyp != 0)
            for (const TEintrag& e : m_vecObjekte)
            {
                if (static_cast<unsigned char>(e.nParam8) != eObjektTyp)
                    continue;
                const TObjektBasis* pObjekt = GetPointerToObject(e.nHandle);
                // Each area is a run of its own; an object of another area gets its move there.
                if (pObjekt == nullptr || pObjekt->bMemory != bArt)
                    continue;
                tagRecMemorySize Groesse;
                GetObjectMemorySize(eObjektTyp, Groesse);
                if (!Setze(e.nHandle, Groesse))
                    return false;
            }
        if (eSizeType != 0)
            for (const std::vector<TEintrag>* pListe : {&m_vecTimer, &m_vecVariablen, &m_vecRegister})
                for (const TEintrag& e : *pListe)
                {
                    // The step is chosen by the recorded size code, the length that is placed
                    // comes from the item itself.
                    if (static_cast<unsigned char>(e.nParam8) != eSizeType)
                        continue;
                    TMemoryData* pItem = GetPointerToMemoryData(e.nHandle);
                    if (pItem == nullptr || pItem->eMemoryDirection != bArt)
                        continue;
                    if (!Setze(e.nHandle, {GetMemoryDataSize(pItem), 0}))
                        return false;
                }
    }
    catch (const Exception& e)
    {
        FehlerBox(GetKavText(ktFehlerAllgemein), e.Message, __LINE__,
                  "TRessourcenManager::FindTypeAndSaveNewMemoryPos");
        return false;
    }
    return true;
}

bool TRessourcenManager::CheckSystemRessourcen(std::list<tagRecObjectType> lstNeueObjekte,
                                               std::list<tagRecObjectType> lstAlteObjekte,
                                               std::list<tagRecSizeType> lstNeueItems,
                                               std::list<tagRecSizeType> lstAlteItems,
                                               std::list<tagRecSizeType> lstNeueTimer,
                                               std::list<tagRecSizeType> lstAlteTimer)
{
    LOGFKT("TRessourcenManager::CheckSystemRessourcen");
    tagRecMemorySize Ram;
    tagRecMemorySize Eeprom;
    tagRecMemorySize Klein;
    // The starting point is the memory used now; the checks below add the planned items to these
    // same three sums and take the old ones off.
    GetUsedRamEepromSize(Ram, Eeprom, Klein);
    bool bOk = false;
    // A planned item of an unknown kind or an object type without size refuses the change; the
    // exception would otherwise leave the host's message handler.
    try
    {
        // The order matters only for the sums: each call goes on from the result of the one
        // before, and the first refusal ends the chain.
        bOk = CheckSysResForNewObject(Ram, Eeprom, lstNeueObjekte, lstAlteObjekte) &&
              CheckTimerNumber(static_cast<int>(lstNeueTimer.size()), static_cast<int>(lstAlteTimer.size())) &&
              CheckSysResForMemoryData(Ram, Eeprom, Klein, lstNeueTimer, lstAlteTimer) &&
              CheckSysResForMemoryData(Ram, Eeprom, Klein, lstNeueItems, lstAlteItems);
    }
    catch (const E_DetailMsgBox&)
    {
        return false; // its box has been shown
    }
    catch (const Exception& e)
    {
        FehlerBox(GetKavText(ktFehlerAllgemein), e.Message, __LINE__, "TRessourcenManager::CheckSystemRessourcen");
        return false;
    }
    if (bOk)
    {
        // The highest object number after the change: new objects take the free numbers up to the
        // highest first.
        int nHoechsteNeu = -1;
        const int nZuwachs = static_cast<int>(lstNeueObjekte.size()) - static_cast<int>(lstAlteObjekte.size());
        if (nZuwachs > 0)
        {
            const int nHoechste = GetHighestUsedObjectNumber();
            // Numbers free below the highest one. Highest number 9 with 8 objects leaves 9 + 1 - 8
            // = 2; five more objects fill these two and need three new numbers, so the highest
            // becomes 9 + 5 - 2 = 12.
            const int nFrei = nHoechste + 1 - GetNumberOfUsedObject();
            if (nZuwachs - nFrei > 0)
                nHoechsteNeu = nHoechste + nZuwachs - nFrei;
        }
        const int nVerfuegbar = m_nRamGroesse - GetRamSizeObjRegRamFlags(nHoechsteNeu, -1);
        // A started byte counts as used: for a limit of 100, 99 bytes 7 bits and 100 bytes 0 bits
        // fit, 100 bytes 1 bit does not.
        auto Passt = [](const tagRecMemorySize& s, int nGrenze) {
            return s.nBytes < nGrenze || (s.nBytes == nGrenze && s.bBits == 0);
        };
        // Compares totals only. Whether one gap is large enough for an item shows later in
        // Platziere, which can ask for an optimisation.
        bOk = Passt(Ram, nVerfuegbar) && Passt(Eeprom, m_nEepromGroesse) && Passt(Klein, m_nKleinerBereichGroesse);
    }
    if (bOk)
        return true;
    AnsiString sText;
    // The details show the present figures, without the planned change that was refused.
    FehlerBox(GetKavText(ktZuWenig), GetRessourcenDetailText(sText), __LINE__,
              "TRessourcenManager::CheckSystemRessourcen");
    return false;
}

bool TRessourcenManager::CheckSysResForNewObject(tagRecMemorySize& Ram, tagRecMemorySize& Eeprom,
                                                 const std::list<tagRecObjectType>& lstNeu,
                                                 const std::list<tagRecObjectType>& lstAlt)
{
    LOGFKT("TRessourcenManager::CheckSysResForNewObject");
    if (!lstNeu.empty())
    {
        // Asked only when objects are added, so a change that just removes objects is never
        // refused for their number.
        if (!CheckObjectNumber(static_cast<int>(lstNeu.size()), static_cast<int>(lstAlt.size())))
            return false;
        for (const tagRecObjectType& o : lstNeu)
        {
            tagRecMemorySize Groesse;
            GetObjectMemorySize(o.eObjektTyp, Groesse);
            CalculateMemorySize(o.emdMemory == T_DB_EnumMemoryData::emdRam ? Ram : Eeprom, true, Groesse.nBytes,
                                Groesse.bBits);
        }
    }
    // Taken off after the new objects were added, so that the sum has as many bytes as possible
    // for the bits to borrow from.
    for (const tagRecObjectType& o : lstAlt)
    {
        tagRecMemorySize Groesse;
        GetObjectMemorySize(o.eObjektTyp, Groesse);
        CalculateMemorySize(o.emdMemory == T_DB_EnumMemoryData::emdRam ? Ram : Eeprom, false, Groesse.nBytes,
                            Groesse.bBits);
    }
    return true;
}

// Adjusts the sums by whole bytes and never refuses by its result; the caller compares the sums
// with the limits. An unknown kind leaves by exception, which the caller turns into a refusal.
bool TRessourcenManager::CheckSysResForMemoryData(tagRecMemorySize& Ram, tagRecMemorySize& Eeprom,
                                                  tagRecMemorySize& KleinerBereich,
                                                  const std::list<tagRecSizeType>& lstNeu,
                                                  const std::list<tagRecSizeType>& lstAlt)
{
    LOGFKT("TRessourcenManager::CheckSysResForMemoryData");
    auto Summe = [&](int nArt) -> tagRecMemorySize& {
        switch (nArt)
        {
        case T_DB_EnumMemoryData::emdRam: return Ram;
        case T_DB_EnumMemoryData::emdEeprom: return Eeprom;
        case T_DB_EnumMemoryData::emdEepromKlein: return KleinerBereich;
        default: throw Exception(UnbekannteArt(nArt));
        }
    };
    for (const tagRecSizeType& s : lstNeu)
        Summe(s.emdMemory).nBytes += s.eSizeType;
    for (const tagRecSizeType& s : lstAlt)
        Summe(s.emdMemory).nBytes -= s.eSizeType;
    return true;
}

bool TRessourcenManager::GetRessourcenDataStatusBar(tagRecRessourcenStatus& Status)
{
    LOGFKT("TRessourcenManager::GetRessourcenDataStatusBar");
    tagRecMemorySize Ram;
    tagRecMemorySize Eeprom;
    tagRecMemorySize Klein;
    GetUsedRamEepromSize(Ram, Eeprom, Klein);
    // The flag tables belong to the used RAM but to no item, so they are added on top of the item
    // sizes.
    Ram.nBytes += GetRamSizeObjRegRamFlags(-1, -1);
    std::list<int> lstGruppen;
    std::list<int> lstIntern;
    GetAllUsedGAIds(lstGruppen, lstIntern);
    // Counted with the duplicates still in the list, as in CheckVerbindung; the group addresses
    // are counted after they are gone.
    Status.nAssoziationen = static_cast<int>(lstGruppen.size() + lstIntern.size());
    lstGruppen.sort();
    lstGruppen.unique();
    Status.nGruppenAdressen = static_cast<int>(lstGruppen.size());
    Status.nObjekte = GetNumberOfUsedObject();
    Status.nTimer = GetNumberOfUsedTimer();
    Status.nRamBytes = Ram.nBytes;
    Status.nRamBits = Ram.bBits;
    // Both EEPROM areas appear as one figure.
    Status.nEepromBytes = Eeprom.nBytes + Klein.nBytes;
    Status.nEepromBits = Eeprom.bBits;
    return true;
}

// Fills the caller's string and returns the same one, so the call can stand directly as an
// argument; the string must outlive the use of the result.
AnsiString& TRessourcenManager::GetRessourcenDetailText(AnsiString& sText)
{
    LOGFKT("TRessourcenManager::GetRessourcenDetailText");
    tagRecRessourcenStatus Status;
    GetRessourcenDataStatusBar(Status);
    // One line of the form word, limit, used. The memory lines show whole bytes and leave out the
    // started bits.
    auto Zeile = [](int nWort, int nMax, int nUsed) {
        return GetKavText(nWort) + ": " + GetKavText(ktMax) + " = " + IntToStr(nMax) + " " + GetKavText(ktUsed) +
               " = " + IntToStr(nUsed);
    };
    sText = Zeile(ktObjekte, m_nMaxObjekte, Status.nObjekte) + "\r\n" +
            Zeile(ktTimer, m_nMaxTimer, Status.nTimer) + "\r\n" +
            Zeile(ktRam, m_nRamGroesse, Status.nRamBytes) + "\r\n" +
            Zeile(ktEeprom, m_nEepromGroesse, Status.nEepromBytes);
    return sText;
}

} // namespace KavConfig
