/*
 * Talks to the host window for the controller objects: questions go out with SendMessage and wait
 * for the answer, while notices go out with PostMessage and return at once. The editor and
 * clipboard helpers turn a cell editor or a table into a plain value and report failure through
 * their bool. GeschuetzteAenderung joins both kinds: its caller's callbacks and the resource check
 * decide, and the record is written before the notices are posted.
 */
#include "ReglerHostAnfragen.h"

#include "Messages.h"
#include "NobexLogFkt.h"
#include "ReglerTypen.h"
#include "TDrawGridSEComboBox.h"
#include "TNobSpinEdit.h"
#include "TReglerFunktion.h"

namespace NobexModulRtr {

using NobexBasic::TDataBasis;
using NobexBasic::TDatenStruktur;
using NobexBasic::tagRecDatenTransport;
using NobexBasic::tagRecModifyObject;
using NobexBasic::tagWmUserDevice;

namespace {

// SendMessage returns only after the window has handled the message, so lParam may point to a
// record on the caller's stack.
LRESULT SendeAnHost(const TDataBasis& Objekt, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    LOGFKT("SendeAnHost");
    return SendMessage(static_cast<HWND>(Objekt.GetMainHandle()), nMsg, wParam, lParam);
}

} // namespace

bool FrageObjekteLoeschen(TDataBasis& Sender, const std::list<int>& lstDon)
{
    LOGFKT("FrageObjekteLoeschen");
    // The host gets the address of this local copy, so the caller's list stays out of its reach.
    std::list<int> lstNummern = lstDon;
    tagRecDatenTransport Anfrage;
    Anfrage.nHandle = Sender.GetHandle();
    Anfrage.bCode = 17;
    Anfrage.pObject = &Sender;
    Anfrage.pData = &lstNummern;
    return SendeAnHost(Sender, NobexBasic::WM_USER_DATENTRANSPORT, 0, reinterpret_cast<LPARAM>(&Anfrage)) != 0;
}

TReglerFunktion* HoleReglerFunktion(const TDataBasis& Kind)
{
    LOGFKT("HoleReglerFunktion");
    TDataBasis* pObjekt = Kind.GetDataPointerFromHandle(Kind.GetParentHandle());
    // Gives null both for a null pointer and for a parent of another class.
    return dynamic_cast<TReglerFunktion*>(pObjekt);
}

bool HatVollzugriff(const TDataBasis& Objekt)
{
    LOGFKT("HatVollzugriff");
    return SendeAnHost(Objekt, NobexBasic::WM_USER_GETHIGHACCESS, 0, 0) != 0;
}

void SchreibeEigenenDatensatz(TDataBasis& Objekt)
{
    LOGFKT("SchreibeEigenenDatensatz");
    // Only the low 16 bits of each handle travel in wParam: parent 0x12 and system handle 3 give
    // 0x00030012.
    auto* pDatensatz = reinterpret_cast<TDatenStruktur*>(
        SendeAnHost(Objekt, NobexBasic::WM_USER_GETNEBENDATENSATZ,
                    MAKEWPARAM(Objekt.GetParentHandle() & 0xFFFF, Objekt.GetSystemHandle() & 0xFFFF),
                    Objekt.GetHandle()));
    if (pDatensatz != nullptr)
        Objekt.Write(*pDatensatz);
}

// PostMessage does not wait, so lParam must not point to a local of the caller.
void PosteAnHost(const TDataBasis& Objekt, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    LOGFKT("PosteAnHost");
    PostMessage(static_cast<HWND>(Objekt.GetMainHandle()), nMsg, wParam, lParam);
}

void HaengeAn(TModifyListe& lstListe, int nDon, int nVariante)
{
    LOGFKT("HaengeAn");
    tagRecModifyObject Eintrag;
    Eintrag.wEtsObjektNr = static_cast<std::int16_t>(nDon);
    Eintrag.nFunktion = nVariante;
    lstListe.push_back(std::move(Eintrag));
}

bool LiesComboWert(TObject* pEditor, bool bJaNein, int& nWert)
{
    LOGFKT("LiesComboWert");
    auto* pCombo = dynamic_cast<TDrawGridSEComboBox*>(pEditor);
    if (pCombo == nullptr)
        return false;
    if (bJaNein) {
        nWert = pCombo->ItemIndex();
        return nWert >= 0;
    }
    // Overwrites the caller's value even when ItemValue() then fails.
    nWert = -1;
    return pCombo->ItemValue(nWert);
}

bool LiesSpinWert(TObject* pEditor, int& nWert)
{
    LOGFKT("LiesSpinWert");
    auto* pSpin = dynamic_cast<TNobSpinEdit*>(pEditor);
    if (pSpin == nullptr)
        return false;
    nWert = pSpin->Value();
    return true;
}

bool LiesSpinWert(TObject* pEditor, double& dWert)
{
    LOGFKT("LiesSpinWert");
    auto* pSpin = dynamic_cast<TNobSpinEdit*>(pEditor);
    if (pSpin == nullptr)
        return false;
    dWert = pSpin->ValueAsDouble();
    return true;
}

bool KopiereErstenDatensatz(NobexBasic::TDatenManager<TDatenStruktur>* pTabelle, int nTyp, TDatenStruktur& rZiel)
{
    LOGFKT("KopiereErstenDatensatz");
    return pTabelle != nullptr && pTabelle->Find<int>("Typ", nTyp, rZiel);
}

bool GeschuetzteAenderung(TDataBasis& Kind, TReglerFunktion* pRegler,
                          const std::function<bool(TModifyListe*)>& fnVorbereiten,
                          const std::function<bool()>& fnAendern, const std::function<void()>& fnZuruecknehmen,
                          int nSpalte, int nZeile)
{
    LOGFKT("GeschuetzteAenderung");
    TModifyListe lstListe;
    bool bOk = fnVorbereiten(&lstListe);
    if (bOk && pRegler != nullptr)
        bOk = pRegler->CallDONRessourcenCheck(&Kind, lstListe);
    if (bOk)
        bOk = fnAendern();
    if (bOk) {
        // Written first, so that the record is current when the host gets to the posted messages.
        SchreibeEigenenDatensatz(Kind);
        PosteAnHost(Kind, NobexBasic::WM_USER_ABGLEICHFORMVERW, static_cast<WPARAM>(nSpalte), nZeile);
    } else {
        // Reached after a failure in any of the three steps, so the callback must work whether or
        // not fnAendern has run.
        fnZuruecknehmen();
    }
    PosteAnHost(Kind, NobexBasic::WM_USER_AKTUALISIEREANSICHT, static_cast<WPARAM>(nSpalte), nZeile);
    return bOk;
}

} // namespace NobexModulRtr
