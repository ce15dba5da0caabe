/*
 * Answers four host requests for a controller under test and builds the objects they concern. The
 * constructor installs one answer per code; an answer goes from the sending object to its child by
 * type, then can change that child, write its record and post refreshes, or only fill the caller's
 * list. Erzeuge must run before the helpers that use the four object pointers, which are null
 * until then. A test can then alter stored records, send a request and read the resulting
 * refreshes.
 */
#include "TReglerTestModul.h"

#include <gtest/gtest.h>

#include <memory>

#include "AnsiString.h"
#include "Messages.h"
#include "T_DB_EnumDataBasis.h"

namespace RtrTest {

using NobexBasic::tagRecModifyObject;
using NobexBasic::tagWmUserDevice;
using TEnumBool = NobexBasic::T_DB_EnumDataBasis::TEnumBool;

namespace {

template <class T>
T* Kind(ModulTestHost::TModulTestHost& Host, const TDataBasis& Eltern)
{
    for (TDataBasis* p : Host.Kav().KinderVon(Eltern.GetHandle()))
        if (auto* pKind = dynamic_cast<T*>(p))
            return pKind;
    return nullptr;
}

void PosteAktualisierung(ModulTestHost::TModulTestHost& Host)
{
    // Posting lets the answer return to its sender before the views react; the order of the two
    // lines is the order in which Refreshs lists them.
    PostMessage(Host.Handle(), NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(-1), -1);
    PostMessage(Host.Handle(), NobexBasic::WM_USER_AKTUALISIEREANDERE, 0, 0);
}

bool IstBetriebsartHeizenAus(int m)
{
    return m == 1 || m == 4;
}

// No mode is in both sets (1 and 4 against 0 and 3), so one request switches off at most one of
// the two messages; mode 2 matches neither.
bool IstBetriebsartKuehlenAus(int m)
{
    return m == 0 || m == 3;
}

} // namespace

TReglerTestModul::TReglerTestModul()
{
    // Code 42: with one control circuit the set points of circuit 2 are switched off.
    Host.SetUserDeviceHandler(42, [this](tagWmUserDevice& Anfrage) -> LRESULT {
        // A null pObject and an object of another class both give null here, so the check below
        // covers them together with a missing child.
        auto* pRegler = dynamic_cast<TReglerFunktion*>(Anfrage.pObject);
        auto* pSollwerte = pRegler != nullptr ? Kind<TReglerSollwerte>(Host, *pRegler) : nullptr;
        if (pSollwerte == nullptr)
            return 0;
        // Only the value 0 calls for a change; with 1, for instance, the request counts as done
        // and nothing is written or posted.
        if (pRegler->GetValueOfRegelkreise() != 0)
            return 1;
        if (!pSollwerte->ModifyValueEigeneSollwerteRk2(TEnumBool::ebFalse, Anfrage.bValue != 0))
            return 0;
        Host.Kav().SchreibeDatensatz(pSollwerte);
        PosteAktualisierung(Host);
        return 1;
    });
    // Code 44: the output follows the operating mode; a failure puts its members back.
    Host.SetUserDeviceHandler(44, [this](tagWmUserDevice& Anfrage) -> LRESULT {
        auto* pRegler = dynamic_cast<TReglerFunktion*>(Anfrage.pObject);
        auto* pAusgabe = pRegler != nullptr ? Kind<TReglerStellgroessenStatusAusgabe>(Host, *pRegler) : nullptr;
        if (pAusgabe == nullptr)
            return 0;
        const int m = pRegler->GetValueOfReglerBetriebsart();
        // Taken before the first change because a later step can fail after an earlier one has
        // already altered the output.
        const auto StandVorher = pAusgabe->HoleAusgabeStand();
        bool bOk = pAusgabe->ModifyValueAusgabeStellgroessen();
        // Mode 3 goes on to switch cooling off, mode 1 heating, mode 2 neither. Once a step fails,
        // bOk keeps the rest from running.
        if (bOk && IstBetriebsartKuehlenAus(m))
            bOk = pAusgabe->ModifyValueMeldungKuehlen(TEnumBool::ebFalse, Anfrage.bValue != 0);
        if (bOk && IstBetriebsartHeizenAus(m))
            bOk = pAusgabe->ModifyValueMeldungHeizen(TEnumBool::ebFalse, Anfrage.bValue != 0);
        if (!bOk) {
            pAusgabe->SetzeAusgabeStand(StandVorher);
            return 0;
        }
        Host.Kav().SchreibeDatensatz(pAusgabe);
        PosteAktualisierung(Host);
        return 1;
    });
    // Code 57: what switching the set points of circuit 2 off would need.
    Host.SetUserDeviceHandler(57, [this](tagWmUserDevice& Anfrage) -> LRESULT {
        auto* pRegler = dynamic_cast<TReglerFunktion*>(Anfrage.pObject);
        auto* pSollwerte = pRegler != nullptr ? Kind<TReglerSollwerte>(Host, *pRegler) : nullptr;
        // pData carries no type, so the sender of this code and of 58 must pass the address of
        // exactly this kind of list.
        auto* pListe = static_cast<std::list<tagRecModifyObject>*>(Anfrage.pData);
        if (pSollwerte == nullptr)
            return 0;
        if (pRegler->GetValueOfRegelkreise() != 0)
            return 1;
        return pSollwerte->PrepareResCheckValueEigeneSollwerteRk2(TEnumBool::ebFalse, pListe, Anfrage.bValue != 0) ? 1 : 0;
    });
    // Code 58: what adapting the output to the operating mode would need.
    Host.SetUserDeviceHandler(58, [this](tagWmUserDevice& Anfrage) -> LRESULT {
        auto* pRegler = dynamic_cast<TReglerFunktion*>(Anfrage.pObject);
        auto* pAusgabe = pRegler != nullptr ? Kind<TReglerStellgroessenStatusAusgabe>(Host, *pRegler) : nullptr;
        auto* pListe = static_cast<std::list<tagRecModifyObject>*>(Anfrage.pData);
        if (pAusgabe == nullptr)
            return 0;
        const int m = pRegler->GetValueOfReglerBetriebsart();
        // Starts as true so that a mode in neither set, such as 2, is answered with 1 and leaves
        // the list alone.
        bool bOk = true;
        if (IstBetriebsartKuehlenAus(m))
            bOk = pAusgabe->PrepareResCheckValueMeldungKuehlen(TEnumBool::ebFalse, pListe, Anfrage.bValue != 0);
        else if (IstBetriebsartHeizenAus(m))
            bOk = pAusgabe->PrepareResCheckValueMeldungHeizen(TEnumBool::ebFalse, pListe, Anfrage.bValue != 0);
        return bOk ? 1 : 0;
    });
}

void TReglerTestModul::Erzeuge()
{
    Regler = Host.Kav().Uebernehme(
        std::make_unique<TReglerFunktion>(Host.Host(), ncSystem, ncOrdner, Ansi("Raumtemperaturregler-Funktion"), 0));
    Regler->SetPosId(3);
    Host.Kav().SchreibeDatensatz(Regler);
    Regler->CreateObjects();

    // Read after the controller's record is written; it becomes the parent of all three children,
    // by which Kind later finds them.
    const int nRegler = Regler->GetHandle();
    Sollwerte = Host.Kav().Uebernehme(std::make_unique<TReglerSollwerte>(Host.Host(), ncSystem, nRegler, Ansi("Sollwerte"), 0));
    Funktionalitaet = Host.Kav().Uebernehme(
        std::make_unique<TReglerFunktionalitaet>(Host.Host(), ncSystem, nRegler, Ansi("Funktionalität"), 0));
    Ausgabe = Host.Kav().Uebernehme(std::make_unique<TReglerStellgroessenStatusAusgabe>(
        Host.Host(), ncSystem, nRegler, Ansi("Stellgrößen- und Status-Ausgabe"), 0));
    // The positions the panel's host gives them: set points 1, functionality 2, outputs 3.
    int nPos = 0;
    for (TDataBasis* pKind : std::initializer_list<TDataBasis*>{Sollwerte, Funktionalitaet, Ausgabe}) {
        pKind->SetPosId(++nPos);
        Host.Kav().SchreibeDatensatz(pKind);
        pKind->CreateObjects();
    }
    Ausgabe->ModifyValueMeldungHeizen(TEnumBool::ebTrue, false);
    // The loop wrote this record before the heating message was switched on, so without a second
    // write the store would lag behind the object.
    Host.Kav().SchreibeDatensatz(Ausgabe);
    Host.Pump();
    Vergiss();
}

TDatenStruktur* TReglerTestModul::Datensatz(const TDataBasis& Objekt)
{
    return Host.Kav().Finde(Objekt.GetSystemHandle(), Objekt.GetParentHandle(), Objekt.GetHandle());
}

std::vector<TDatenStruktur*> TReglerTestModul::Kette(const TDatenStruktur& Datensatz)
{
    std::vector<TDatenStruktur*> lst;
    // A chain 5, 6, 0 gives the records 5 and 6, without the starting one. The limit of ten ends a
    // chain that runs in a circle; a handle with no record ends it too.
    for (int nNext = Datensatz.Next; nNext > 0 && lst.size() < 10;) {
        TDatenStruktur* p = Host.Kav().Finde(Datensatz.System, -1, nNext);
        if (p == nullptr)
            break;
        lst.push_back(p);
        nNext = p->Next;
    }
    return lst;
}

std::vector<TDatenStruktur*> TReglerTestModul::Nebendatensaetze(int nOwner)
{
    std::vector<TDatenStruktur*> lst;
    for (TDatenStruktur& d : Host.Kav().Datensaetze())
        if (d.Typ == 2 && d.Parent == nOwner)
            lst.push_back(&d);
    return lst;
}

void TReglerTestModul::SetzeRegler(
    const std::function<void(TDatenStruktur&, TDatenStruktur&, TDatenStruktur&, TDatenStruktur&)>& fn)
{
    TDatenStruktur* pHaupt = Datensatz(*Regler);
    ASSERT_NE(pHaupt, nullptr);
    const auto lstKette = Kette(*pHaupt);
    // fn receives references to elements 0 to 2, so the size must hold first. A failed ASSERT
    // leaves only this function: fn is not run and the calling test goes on.
    ASSERT_EQ(lstKette.size(), 3u);
    fn(*pHaupt, *lstKette[0], *lstKette[1], *lstKette[2]);
    Regler->InitFromDB(*pHaupt);
}

void TReglerTestModul::Setze(TDataBasis& Objekt, const std::function<void(TDatenStruktur&)>& fn)
{
    TDatenStruktur* pHaupt = Datensatz(Objekt);
    ASSERT_NE(pHaupt, nullptr);
    fn(*pHaupt);
    Objekt.InitFromDB(*pHaupt);
}

void TReglerTestModul::SetzeSollwerte(const std::function<void(TDatenStruktur&, TDatenStruktur&)>& fn)
{
    TDatenStruktur* pHaupt = Datensatz(*Sollwerte);
    ASSERT_NE(pHaupt, nullptr);
    const auto lstKette = Kette(*pHaupt);
    ASSERT_EQ(lstKette.size(), 1u);
    fn(*pHaupt, *lstKette[0]);
    Sollwerte->InitFromDB(*pHaupt);
}

int TReglerTestModul::Variante(const TDataBasis& Objekt, int nDon) const
{
    return Host.VarianteVon(Objekt.GetHandle(), nDon);
}

std::vector<UINT> TReglerTestModul::Refreshs()
{
    Host.Pump();
    std::vector<UINT> lst;
    // bGepostet leaves out sent messages with the same numbers. After a change through code 42 the
    // result holds WM_USER_ABGLEICHFORMVERW, then WM_USER_AKTUALISIEREANDERE. The log is not
    // emptied here; Vergiss does that.
    for (const auto& Nachricht : Host.Kav().Nachrichten())
        if (Nachricht.bGepostet &&
            (Nachricht.nMsg == NobexBasic::WM_USER_ABGLEICHFORMVERW || Nachricht.nMsg == NobexBasic::WM_USER_AKTUALISIEREANSICHT ||
             Nachricht.nMsg == NobexBasic::WM_USER_AKTUALISIEREANDERE || Nachricht.nMsg == NobexBasic::WM_USER_SETACTIVECELL))
            lst.push_back(Nachricht.nMsg);
    return lst;
}

void TReglerTestModul::Vergiss()
{
    // Run before clearing, since a message still waiting would otherwise have its effects logged
    // in the test's next step.
    Host.Pump();
    Host.Kav().ClearNachrichten();
    Host.ClearAufrufe();
}

} // namespace RtrTest
