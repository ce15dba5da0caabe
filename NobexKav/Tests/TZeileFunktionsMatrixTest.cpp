// Factory matrix: one menu line is stepped through all line functions with the real classes. After each
// step the line holds exactly what the new function makes on a line that never had a function (its
// objects, registers, child objects and records), and no record or object of an earlier function is
// left behind.
#include "KavModulHost.h"
#include "TZeileTestBasis.h"

#include "TZeilenFunktionsKatalog.h"

using namespace KavZeileTest;
using KavModulHost::ObjekteUndRegister;

namespace {

class TZeileFunktionsMatrixTest : public TZeileTestBasis
{
protected:
    TZeileFunktionsMatrixTest() : TZeileTestBasis(false) {}

    // Picks the function in the line's choice row as the user does; leaving a menu item that opened
    // a level-2 menu asks whether it may go (answered Yes).
    void Waehle(TZeile* p, int nNummer)
    {
        if (p->GetFunktionsNr() == T_DB_EnumFunktionsContainerKav::efMenuepunkt && Modul.Ebene2(p) != nullptr)
            Dialogs->Expect(IDYES, "Hinweis", Ansi("Display-Ebene 2 und alle"));
        Grid.Reset(2);
        p->BuildInfoWindow(&Grid, &ListView, false, -1, -1);
        WaehleWert(0, nNummer);
        Grid.UserLeaveCell();
        Host.Pump();
        Host.ClearNachrichten();
    }

    // What a line holds: its objects and registers, its child objects by type, and how many records
    // and objects the device has.
    struct TBestand
    {
        std::vector<std::string> lstObjekte;
        std::vector<int> lstKinder;
        std::size_t nDatensaetze = 0;
        int nObjekte = 0;
    };
    TBestand Bestand(const TZeile* p)
    {
        TBestand b;
        b.lstObjekte = ObjekteUndRegister(Host, p->GetHandle());
        for (TDataBasis* pKind : Host.KinderVon(p->GetHandle()))
            b.lstKinder.push_back(pKind->GetTyp());
        std::sort(b.lstKinder.begin(), b.lstKinder.end());
        b.nDatensaetze = Host.Datensaetze().size();
        b.nObjekte = Host.AnzahlObjekte();
        return b;
    }

    // Records that belong to nothing: a record whose object the device does not list, or a side
    // record that no chain of its owner reaches.
    std::vector<std::string> Verwaiste()
    {
        std::vector<const TDatenStruktur*> lstErreicht;
        for (const auto& d : Host.Datensaetze())
            if (d.Typ != NobexKavFkt::ncNebenDatensatz)
                for (const TDatenStruktur* p : KavModulHost::Kette(Host, nSystem, d.Handle))
                    lstErreicht.push_back(p);
        std::vector<std::string> lst;
        for (const auto& d : Host.Datensaetze()) {
            const bool bNeben = d.Typ == NobexKavFkt::ncNebenDatensatz;
            if ((bNeben && std::find(lstErreicht.begin(), lstErreicht.end(), &d) == lstErreicht.end()) ||
                (!bNeben && Host.Objekt(d.Handle) == nullptr))
                lst.push_back(AnsiToUtf8(d.GetDatensatzString()));
        }
        return lst;
    }

    KavModulHost::TKavModulHost Modul{Host, nSystem};
};

} // namespace

TEST_F(TZeileFunktionsMatrixTest, EveryStepLeavesExactlyTheNewFunction)
{
    // The reference line shows what each function makes on a line without function.
    TZeile* pReferenz = NeueZeile(2);
    Host.Pump();
    Host.ClearNachrichten();
    const TBestand Leer = Bestand(pZeile);
    ASSERT_TRUE(Leer.lstObjekte.empty());
    ASSERT_TRUE(Verwaiste().empty());

    for (const int nNummer : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 12, 0}) {
        SCOPED_TRACE("function " + std::to_string(nNummer));
        // The reference: from no function to this one and back.
        const TBestand ReferenzVorher = Bestand(pReferenz);
        Waehle(pReferenz, nNummer);
        const TBestand Referenz = Bestand(pReferenz);
        Waehle(pReferenz, 0);
        EXPECT_EQ(Bestand(pReferenz).nDatensaetze, ReferenzVorher.nDatensaetze);
        EXPECT_EQ(Bestand(pReferenz).nObjekte, ReferenzVorher.nObjekte);
        EXPECT_TRUE(Bestand(pReferenz).lstObjekte.empty());

        // The stepped line: whatever it held before, now exactly the new function.
        Waehle(pZeile, nNummer);
        const TBestand Jetzt = Bestand(pZeile);
        EXPECT_EQ(pZeile->GetFunktionsNr(), nNummer);
        const TZeilenFunktionsKatalog::TEintrag* pEintrag = TZeilenFunktionsKatalog::Finde(nNummer);
        ASSERT_NE(pEintrag, nullptr);
        EXPECT_EQ(pZeile->GetFunctionType(), nNummer == 0 ? -1 : pEintrag->nTyp);
        EXPECT_EQ(Datensatz(pZeile)->Param4, nNummer);
        EXPECT_EQ(Datensatz(pZeile)->Param5, pZeile->GetFunktionHandle());
        EXPECT_EQ(Jetzt.lstObjekte, Referenz.lstObjekte);
        EXPECT_EQ(Jetzt.lstKinder, Referenz.lstKinder);
        EXPECT_EQ(Jetzt.nDatensaetze - Leer.nDatensaetze, Referenz.nDatensaetze - ReferenzVorher.nDatensaetze);
        EXPECT_EQ(Jetzt.nObjekte - Leer.nObjekte, Referenz.nObjekte - ReferenzVorher.nObjekte);
        EXPECT_EQ(Verwaiste(), std::vector<std::string>{});
    }
    EXPECT_EQ(Bestand(pZeile).nDatensaetze, Leer.nDatensaetze);
    EXPECT_EQ(Bestand(pZeile).nObjekte, Leer.nObjekte);
    EXPECT_TRUE(Host.KommObjekte().empty());
    EXPECT_TRUE(Host.Register().empty());
}
