/*
 * Runs menu line records through a compile, a read-out file and a reconstruction, so that a test
 * can set the rebuilt records against the ones it started from. SetUp makes the folder the lines
 * hang under; lines and alarms must be added before Kompiliere turns the host's records into text,
 * compiles that and fills m_Bild with the section bytes. Schreibe puts m_Bild and then Patches
 * into the file named by m_sDatei, which Rekonstruiere reads. Once that file is loaded,
 * Rekonstruiere replaces pDb and pFehler, so record pointers from an earlier run no longer hold.
 */
#include "TRecoZeilenBank.h"

#include "TRecoRundreiseHilfen.h"

#include "TDisplayEbene1.h"
#include "TKavAlarmMeldung.h"
#include "TZeilenFunktionsKatalog.h"
#include "TZielsystem.h"

#include <gtest/gtest.h>
#include "TRecoDataManagament.h"
#include "TRecoObjectManagement.h"
#include "TRecoReadHexFile.h"
#include "TStringList.h"

#include <algorithm>
#include <fstream>

using NobexBasic::TDatenStruktur;

namespace RecoTest {

namespace {

// Both ends belong to the window, hence the + 1 where Kompiliere cuts the block: 0x116 to 0x1FA is
// 229 bytes.
struct RecSektion
{
    const char* sName;
    std::uint32_t dwStart, dwEnde; // what the read-out reads of the block
};

// m_Bild is filled from these windows alone, so a table searched through Byte has to lie inside
// one. The line descriptors, 0x7B46 to 0x803D, fit into UserSoftwareUPC.
constexpr RecSektion aSektionen[] = {{"BcuSoftware", 0x116, 0x1FA},
                                     {"UserKonfigTabelle", 0x6000, 0x6033},
                                     {"UserSoftwareUPC", 0x6034, 0x871D},
                                     {"UserSoftwareRBG", 0x10000, 0x1DDFF},
                                     {"UserSoftwareRBGEEPROM", 0x100, 0x299}};
// The compiled block may reach beyond the read-out's window; it is read whole and cut.
constexpr std::uint32_t dwBlockEnde = 0x1DDFF;

} // namespace

void TRecoZeilenBank::SetUp()
{
    TCompilerFixture::SetUp();
    SollTreiber({0x43});
    // The model's handles start above the fixture's panel records.
    for (int h = 1; h < 1000; ++h)
        Host.HandleManager().SetUsed(h);
    // Made after the handles below 1000 are marked as used, and before any line, because NeueZeile
    // takes hOrdner as the parent.
    auto* pOrdner =
        Host.Uebernehme(std::make_unique<NobexKav::TDisplayEbene1>(Host.Host(), 1, hDisplay, "Display-Ebene 1", 0));
    Host.SchreibeDatensatz(pOrdner);
    hOrdner = pOrdner->GetHandle();
}

void TRecoZeilenBank::TearDown()
{
    Host.Pump();
    TCompilerFixture::TearDown();
}

NobexKav::TZeile* TRecoZeilenBank::NeueZeile(int n, const char* sText1, const char* sText2)
{
    auto* p = Host.Uebernehme(std::make_unique<NobexKav::TZeile>(Host.Host(), 1, hOrdner, "Zeile", 0));
    p->SetPosId(n);
    p->SetZeilenNummer(n);
    p->SetBezeichnungZeile(Ansi(sText1));
    p->SetDisplayEbene(NobexKav::T_DB_EnumZeile::edeDisplayEbene1);
    // The second text goes into the first side record, so writing the line must already have
    // created that record.
    TDatenStruktur* d = Host.SchreibeDatensatz(p);
    d->String4 = Ansi(sText1);
    Neben(d)->String4 = Ansi(sText2);
    pLetzteZeile = p;
    return p;
}

// Follows Next nNr times among the host's records: 0 gives d itself, and a chain that ends early
// gives null.
TDatenStruktur* TRecoZeilenBank::Neben(TDatenStruktur* d, int nNr)
{
    for (int i = 0; i < nNr && d; ++i)
        d = d->Next ? Host.FindeHandle(d->Next) : nullptr;
    return d;
}

std::string TRecoZeilenBank::Eingabe()
{
    std::string s = Panel();
    for (const TDatenStruktur& d : Host.Datensaetze())
        s += d.GetDatensatzString().str() + "\r\n";
    // The communication objects and registers as the device instance stores them.
    int h = 5000;
    // Handles from 5000 on keep these records apart from the model's, which must therefore stay
    // below 5000.
    for (const auto& o : Host.KommObjekte())
    {
        TDatenStruktur d;
        d.Handle = h++;
        d.Typ = 806;
        d.System = 1;
        d.Parent = o.nOwner;
        d.Name = o.sName;
        d.String2 = o.sFunktionsName;
        d.Param1 = o.nPosId;
        d.Param4 = o.nObjektNr;
        d.Param8 = o.eObjektTyp;
        d.Param9 = o.nIdentifier;
        d.Bool3 = o.fStatusabfrage;
        d.Bool4 = o.fKommunikation;
        d.Bool5 = o.fLesen;
        d.Bool6 = o.fUebertragen;
        d.Bool7 = o.fSchreiben;
        d.Bool8 = o.fAktualisieren;
        s += d.GetDatensatzString().str() + "\r\n";
    }
    // h runs on from the last object, so no register shares a handle with one.
    for (const auto& r : Host.Register())
    {
        TDatenStruktur d;
        d.Handle = h++;
        d.Typ = 900;
        d.System = 1;
        d.Parent = r.nOwner;
        d.Name = r.sName;
        d.Param4 = r.nFunktionsNr;
        d.Param8 = r.eSizeType;
        d.Param14 = r.ePrioritaet;
        d.Param16 = r.nWert;
        // The device instance's order of the five flags.
        bool* ab[] = {&d.Bool4, &d.Bool5, &d.Bool7, &d.Bool6, &d.Bool3};
        // afFlags[2] lands in Bool7 and afFlags[3] in Bool6; the two are crossed against the
        // numbering of the fields.
        for (int i = 0; i < 5; ++i)
            *ab[i] = r.afFlags[i];
        s += d.GetDatensatzString().str() + "\r\n";
    }
    return s;
}

// Also returns false when a section cannot be read; m_Bild then holds the sections read so far and
// no read-out file is written.
bool TRecoZeilenBank::Kompiliere()
{
    if (!Kompilieren(Eingabe()))
        return false;
    const std::string sBeschreibung = (WorkDir() / "Beschreibung.x19").string();
    // The stream is a temporary, closed at the end of this statement, so the reader below finds
    // the complete file.
    std::ofstream(sBeschreibung, std::ios::binary) << Text(pZiel->pZielsystem->pDescription.get());
    for (const RecSektion& r : aSektionen)
    {
        TMemoryStream s;
        TStringList* pListe = nullptr;
        NobexRecoBase::TRecoReadHexFile Leser;
        // The end asked for is start + 0xFFFF, capped at dwBlockEnde and never below the window's
        // own end: BcuSoftware is read up to 0x10115, UserSoftwareRBG up to 0x1DDFF.
        if (!Leser.ReadHexFile(&s, pListe, AnsiString(sBeschreibung), r.sName, r.dwStart,
                               std::max(r.dwEnde, std::min<std::uint32_t>(dwBlockEnde, r.dwStart + 0xFFFF)), 0))
            return false;
        const auto* p = static_cast<const std::uint8_t*>(s.Memory());
        std::vector<std::uint8_t> a(p, p + (r.dwEnde - r.dwStart + 1));
        auto& m = m_Bild[r.sName];
        for (std::size_t i = 0; i < a.size(); ++i)
            m[r.dwStart + static_cast<std::uint32_t>(i)] = a[i];
    }
    Schreibe();
    return true;
}

// m_Bild itself stays unpatched, so Byte and the lookups built on it still give the compiled
// values after a patch.
void TRecoZeilenBank::Schreibe()
{
    TAuslesedateiSchreiber Schreiber;
    for (const auto& [sSektion, m] : m_Bild)
        for (const auto& [dwAdresse, b] : m)
            Schreiber.Setze(sSektion, dwAdresse, {b});
    // Patches come after the image so that their bytes replace the compiled ones at the same
    // address.
    for (const auto& [sSektion, Patch] : Patches)
        Schreiber.Setze(sSektion, Patch.first, Patch.second);
    m_sDatei = (WorkDir() / "Zeilen.x19").string();
    Schreiber.Schreiben(m_sDatei);
}

// Searches 159 slots of 8 bytes for the one whose second byte is the index. A match in the third
// slot is read at 0x7B57 and returns the slot's start, 0x7B56. Without a match the test fails and
// gets 0.
std::uint32_t TRecoZeilenBank::Descriptor(int nIndex)
{
    for (std::uint32_t i = 0; i < 159; ++i)
        if (Byte("UserSoftwareUPC", 0x7B46 + 8 * i + 1) == nIndex)
            return 0x7B46 + 8 * i;
    ADD_FAILURE() << "no descriptor for line index " << nIndex;
    return 0;
}

std::uint32_t TRecoZeilenBank::AlarmEintrag(int n)
{
    const std::uint8_t bDp = Byte("UserSoftwareRBG", Eintrag(n) + 2);
    for (std::uint32_t i = 0; i < 12; ++i)
        if (Byte("UserSoftwareRBG", 0x125F2 + 22 * i + 1) == bDp)
            return 0x125F2 + 22 * i;
    ADD_FAILURE() << "no alarm entry for line " << n;
    return 0;
}

// Looking up an address that is not in m_Bild adds it there with the value 0, and the next
// Schreibe would write that byte too.
std::uint8_t TRecoZeilenBank::Byte(const std::string& sSektion, std::uint32_t dwAdresse)
{
    return m_Bild[sSektion][dwAdresse];
}

// Data point numbers count from 1 and a block has 26 bytes: number 3 gives 0x113A9 + 52 = 0x113DD.
// The entry must hold a number of at least 1.
std::uint32_t TRecoZeilenBank::Datenpunkt(int n)
{
    return 0x113A9 + 26u * (Byte("UserSoftwareRBG", Eintrag(n) + 2) - 1u);
}

// Needs the file from Kompiliere. If it cannot be loaded, the test fails and pDb, pFehler and
// bErgebnis keep their state from the run before.
bool TRecoZeilenBank::Rekonstruiere(int n, int nSprache, NobexKav::T_DB_EnumZeile::TEnumDisplayEbene eEbene,
                                    int nSeite)
{
    using NobexKavReco::TRecoKav;
    TRecoKav r(AnsiString(m_sDatei), nullptr);
    AnsiString sFehler;
    if (!r.CreateAllRequiredDataManager({}, sFehler))
    {
        ADD_FAILURE() << AnsiToUtf8(sFehler);
        return false;
    }
    pDb = std::make_unique<NobexRecoBase::TUlvoDatenbank>();
    pFehler = std::make_unique<NobexRecoBase::TRecoErrors>();
    std::uint32_t dwObjekte = 0;
    r.Bereich(TRecoKav::bKonfig)->GetDWord(8, dwObjekte);
    // The object tables as the driver makes them, over this test's database.
    NobexRecoBase::TRecoObjectManagement Objekte(r.Bereich(TRecoKav::bObjekte), r.Bereich(TRecoKav::bGruppenAdressen),
                                                 r.Bereich(TRecoKav::bVerbindungen), pDb.get(), pFehler.get(),
                                                 dwObjekte, 2, 8, 6, 7, true, 0, 2, 4, 4, 0, true, 2, 4, 2);
    Objekte.SetObjectNrOffset(1000);
    pFenster = std::make_unique<NobexBasicTest::TFakeHostWindow>();
    // nSprache is captured by value because the handler stays in pFenster after this method has
    // returned.
    pFenster->SetAntwort(NobexBasic::WM_USER_USERDEVICEMESSAGE, [nSprache](WPARAM, LPARAM l) -> LRESULT {
        auto* p = reinterpret_cast<NobexBasic::tagWmUserDevice*>(l);
        // The program answers by the sender's type: a request without the line record is not its.
        if (p->bCode != 66 || nSprache == 0 || !p->pDatensatz || p->pDatensatz->Typ != 6335 ||
            p->nHandle != p->pDatensatz->Handle)
            return 0;
        *static_cast<int*>(p->pData) = nSprache;
        return 1;
    });
    // The level-1 folder the lines hang under.
    TDatenStruktur* pOrdner = pDb->CreateDatensatz(1, 6374, 0);
    NobexKavReco::TRecoKavZeile z(r.Bereich(TRecoKav::bUserSoftware), r.Bereich(TRecoKav::bFlash), pDb.get(), "Zeile",
                                  pFehler.get(), &Objekte, r.Bereich(TRecoKav::bAllgemein),
                                  r.Bereich(TRecoKav::bEeprom), pOrdner->Handle, n, eEbene, 1, nSeite,
                                  pFenster->Handle());
    bErgebnis = z.RecoParameter();
    return bErgebnis;
}

// Collects by ascending handle and stops at the first handle without a record, so it relies on pDb
// numbering without gaps. A negative type takes all, including the folder made by Rekonstruiere.
std::vector<TDatenStruktur*> TRecoZeilenBank::Ist(int nTyp)
{
    std::vector<TDatenStruktur*> v;
    for (int h = 1; h < 0xFFFF; ++h)
    {
        TDatenStruktur* p = pDb->GetByHandle(h);
        if (!p)
            break;
        if (nTyp < 0 || p->Typ == nTyp)
            v.push_back(p);
    }
    return v;
}

TDatenStruktur* TRecoZeilenBank::IstErster(int nTyp)
{
    const auto v = Ist(nTyp);
    return v.empty() ? nullptr : v.front();
}

// The counterpart of Neben for rebuilt records: Next is looked up in pDb, so a record of the host
// must not be passed here.
TDatenStruktur* TRecoZeilenBank::IstNeben(TDatenStruktur* d, int nNr)
{
    for (int i = 0; i < nNr && d; ++i)
        d = d->Next ? pDb->GetByHandle(d->Next) : nullptr;
    return d;
}

// A function number the catalogue does not have gives an empty name.
AnsiString TRecoZeilenBank::FunktionsName(int nFunktion)
{
    const auto* p = NobexKav::TZeilenFunktionsKatalog::Finde(nFunktion);
    return p ? p->sText : AnsiString();
}

// The alarm gets the function's own parent, so it lies beside the function under the same line.
TDatenStruktur* TRecoZeilenBank::Alarm(TDatenStruktur& Funktion, const TSatzAenderung& fnSatz)
{
    auto p = std::make_unique<NobexKavFkt::TKavAlarmMeldung>(Host.Host(), 1, Funktion.Parent, "AlarmMeldung-Schalten",
                                                             0);
    p->SetDefaultFunctionValues();
    p->CreateObjects();
    auto* pRoh = Host.Uebernehme(std::move(p));
    TDatenStruktur* d = Host.SchreibeDatensatz(pRoh);
    // Type 6377 keeps the alarm switch and the alarm's handle in its own record; other types keep
    // them in their first side record, which must exist.
    if (Funktion.Typ == 6377)
    {
        Funktion.Param10 = 1;
        Funktion.Param11 = d->Handle;
    }
    else
    {
        Neben(&Funktion)->Param2 = 1;
        Neben(&Funktion)->Param3 = d->Handle;
    }
    if (fnSatz)
        fnSatz(*d);
    return d;
}

namespace {

// The fields of a record with its type and system; side-record names without the owner's handle.
std::map<std::string, std::string> FelderMitTyp(const TDatenStruktur& d)
{
    std::map<std::string, std::string> m = Felder(d);
    std::string sName = AnsiToUtf8(d.Name);
    // A side record "Zeile 1000" is compared as "Zeile", since handles differ between model and
    // rebuilt database. A name without a space stays whole.
    if (d.Typ == 2)
        sName = sName.substr(0, sName.find_last_of(' '));
    m["Name"] = sName;
    m["Typ"] = std::to_string(d.Typ);
    m["System"] = std::to_string(d.System);
    return m;
}

} // namespace

// Walks the fields of Soll, so a field found only in Ist goes unnoticed.
void TRecoZeilenBank::Vergleiche(const std::string& sSatz, const TDatenStruktur& Soll, const TDatenStruktur& Ist,
                                 const std::vector<std::string>& Ausser)
{
    const auto s = FelderMitTyp(Soll), i = FelderMitTyp(Ist);
    for (const auto& [k, w] : s)
    {
        if (std::find(Ausser.begin(), Ausser.end(), k) == Ausser.end())
        {
            // EXPECT lets the loop go on, so one run reports all differing fields; at() throws if
            // Ist lacks the field.
            EXPECT_EQ(i.at(k), w) << sSatz << "." << k;
        }
    }
}

// Needs a Rekonstruiere that loaded its file, since pFehler is created there.
std::vector<std::string> TRecoZeilenBank::Fehlerzeilen()
{
    std::vector<std::string> v;
    const TStringList& l = pFehler->Lines();
    for (int i = 0; i < l.Count(); ++i)
        v.push_back(AnsiToUtf8(l.Strings[i]));
    return v;
}

} // namespace RecoTest
