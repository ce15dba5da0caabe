// Record round trip of the display model's line functions, the alarm message and the call-system
// message (the other panel parts have their own round-trip tests): an object loaded from a record with
// a value in every field writes a record that, loaded into another object, is written back unchanged,
// side records included; and writing an object twice leaves exactly one chain of side records.
#include <functional>

#include "KavModulHost.h"
#include "TZeileTestBasis.h"

#include "TKavAlarmMeldung.h"
#include "TKavFktAscii.h"
#include "TKavFktDatumUhrzeit.h"
#include "TKavFktHelligkeitswert.h"
#include "TKavFktJalousie.h"
#include "TKavFktLichtszene.h"
#include "TKavFktMenuepunkt.h"
#include "TKavFktSchalten.h"
#include "TKavFktWert.h"
#include "TKavFktZugangskontrolle.h"
#include "TKavFktZwangsfuehrung.h"

using namespace KavZeileTest;
using namespace NobexKavFkt;
using KavModulHost::Abbild;

namespace {

using TErzeuger = std::function<std::unique_ptr<TDataBasis>(void*, int, int, const AnsiString&, int)>;

template <class T>
TErzeuger Erzeuger()
{
    return [](void* pHost, int nSystem, int nParent, const AnsiString& sName, int nHandle) {
        return std::unique_ptr<TDataBasis>(std::make_unique<T>(pHost, nSystem, nParent, sName, nHandle));
    };
}

struct TRundreiseFall
{
    const char* pszName;
    int nTyp;
    const char* pszObjektName;
    TErzeuger fnErzeuger;
    bool bUnterZeile; // parent is the menu line (else a folder of its own)
    int nNeben;       // side records the type keeps
};

void PrintTo(const TRundreiseFall& Fall, std::ostream* os) { *os << Fall.pszName; }

const TRundreiseFall aFaelle[] = {
    {"DatumUhrzeit", ncKavFktDatumUhrzeit, "Datum + Uhrzeit", Erzeuger<TKavFktDatumUhrzeit>(), true, 0},
    {"Helligkeitswert", ncKavFktHelligkeitswert, "Helligkeitswert", Erzeuger<TKavFktHelligkeitswert>(), true, 0},
    {"Schalten", ncKavFktSchalten, "Schalten", Erzeuger<TKavFktSchalten>(), true, 1},
    {"Jalousie", ncKavFktJalousie, "Jalousie", Erzeuger<TKavFktJalousie>(), true, 1},
    {"Zwangsfuehrung", ncKavFktZwangsfuehrung, "Zwangsführung", Erzeuger<TKavFktZwangsfuehrung>(), true, 2},
    {"Ascii", ncKavFktAscii, "ASCII-Text", Erzeuger<TKavFktAscii>(), true, 1},
    {"Lichtszene", ncKavFktLichtszene, "Lichtszenennebenstelle", Erzeuger<TKavFktLichtszene>(), true, 1},
    {"Zugangskontrolle", ncKavFktZugangskontrolle, "Zugangskontrolle", Erzeuger<TKavFktZugangskontrolle>(), true, 1},
    {"Menuepunkt", ncKavFktMenuepunkt, "Menüpunkt", Erzeuger<TKavFktMenuepunkt>(), true, 0},
    {"Wert", ncKavFktWert, "Wert", Erzeuger<TKavFktWert>(), true, 1},
    {"AlarmMeldung", ncKavAlarmMeldung, "AlarmMeldung-Schalten", Erzeuger<TKavAlarmMeldung>(), true, 1},
    {"RufsystemMeldung", ncKavRufsystemMeldung, "Meldung", Erzeuger<NobexKav::TRufsystemMeldung>(), false, 1},
};

class TKavDatensatzRundreiseTest : public TZeileTestBasis, public ::testing::WithParamInterface<TRundreiseFall>
{
protected:
    TKavDatensatzRundreiseTest() : TZeileTestBasis(false) {}

    // A record as a loaded project holds it: every number field, flag and text set to a value of its
    // own, and the type's side records filled as well.
    TDatenStruktur& Saat(int nParent)
    {
        const int nHandle = Host.HandleManager().GetNew();
        TDatenStruktur& d = *Host.GetDatenSatz(nSystem, nParent, nHandle);
        d.Typ = static_cast<short>(GetParam().nTyp);
        d.Name = Utf8ToAnsi(GetParam().pszObjektName);
        Fuelle(d, 0);
        d.Param1 = 2; // position id
        int nVorher = nHandle;
        for (int i = 1; i <= GetParam().nNeben; ++i) {
            const int nNeben = Host.HandleManager().GetNew();
            Host.Finde(nSystem, -1, nVorher)->Next = nNeben;
            TDatenStruktur& n = *Host.GetDatenSatz(nSystem, nHandle, nNeben);
            n.Typ = ncNebenDatensatz;
            n.Name = "Next from " + d.Name + " " + IntToStr(nHandle);
            Fuelle(n, i);
            nVorher = nNeben;
        }
        return *Host.Finde(nSystem, -1, nHandle);
    }

    // Small values (they fit the byte fields), different in every field and every record of the chain.
    static void Fuelle(TDatenStruktur& d, int nRecord)
    {
        int* apParam[] = {&d.Param1, &d.Param2, &d.Param3, &d.Param4, &d.Param5, &d.Param6, &d.Param7,
                          &d.Param8, &d.Param9, &d.Param10, &d.Param11, &d.Param12, &d.Param13, &d.Param14,
                          &d.Param15, &d.Param16, &d.Param17, &d.Param18, &d.Param19};
        for (int i = 0; i < 19; ++i)
            *apParam[i] = (i + nRecord) % 6 + 1;
        bool* apBool[] = {&d.Bool1, &d.Bool2, &d.Bool3, &d.Bool4, &d.Bool5, &d.Bool6, &d.Bool7, &d.Bool8, &d.Bool9, &d.Bool10};
        for (int i = 0; i < 10; ++i)
            *apBool[i] = (i + nRecord) % 2 == 0;
        AnsiString* apString[] = {&d.String1, &d.String2, &d.String3, &d.String4, &d.String5};
        for (int i = 0; i < 5; ++i)
            *apString[i] = "T" + IntToStr(nRecord) + "." + IntToStr(i + 1);
    }

    // The object loaded from the record as the host loads one (constructor with the record's values,
    // InitFromDB, listed).
    TDataBasis* Lade(const TDatenStruktur& d)
    {
        TDatenStruktur Kopie = d;
        std::unique_ptr<TDataBasis> p = GetParam().fnErzeuger(Host.Host(), d.System, d.Parent, d.Name, d.Handle);
        p->InitFromDB(Kopie);
        return Host.Uebernehme(std::move(p));
    }

    int Eltern()
    {
        if (GetParam().bUnterZeile)
            return pZeile->GetHandle();
        return Host.Uebernehme(std::make_unique<TDisplayEbene1>(Host.Host(), nSystem, 20, "Rufsystem", 0))->GetHandle();
    }

    int Nebensaetze(int nHandle)
    {
        int n = 0;
        for (const auto& d : Host.Datensaetze())
            n += d.Typ == ncNebenDatensatz && d.Parent == nHandle ? 1 : 0;
        return n;
    }
};

} // namespace

TEST_P(TKavDatensatzRundreiseTest, LoadedObjectWritesWhatTheNextLoadReadsBack)
{
    const int nParent = Eltern();
    TDataBasis* pErster = Lade(Saat(nParent));
    // The first object writes into a new record, so the record holds only what Write writes.
    const int nErster = pErster->GetHandle();
    Host.LoescheDatensatzMitKette(nSystem, nErster);
    Host.SchreibeDatensatz(pErster);
    const std::vector<std::string> lstErster = Abbild(Host, nSystem, nErster);
    ASSERT_EQ(lstErster.size(), static_cast<std::size_t>(GetParam().nNeben) + 1);

    // A second object loaded from what the first wrote (its side records included) writes the same
    // into a new record of its own.
    TDatenStruktur Kopie = *Host.Finde(nSystem, -1, nErster);
    Kopie.Handle = Host.HandleManager().GetNew();
    TDataBasis* pZweiter = Lade(Kopie);
    Host.SchreibeDatensatz(pZweiter);
    EXPECT_EQ(Abbild(Host, nSystem, pZweiter->GetHandle()), lstErster);

    // Writing twice: the old chain goes, exactly one chain of the same shape stays.
    const std::size_t nDatensaetze = Host.Datensaetze().size();
    Host.SchreibeDatensatz(pErster);
    EXPECT_EQ(Abbild(Host, nSystem, nErster), lstErster);
    EXPECT_EQ(Nebensaetze(nErster), GetParam().nNeben);
    EXPECT_EQ(Host.Datensaetze().size(), nDatensaetze);
}

INSTANTIATE_TEST_SUITE_P(Typen, TKavDatensatzRundreiseTest, ::testing::ValuesIn(aFaelle),
                         [](const ::testing::TestParamInfo<TRundreiseFall>& Info) { return std::string(Info.param.pszName); });
