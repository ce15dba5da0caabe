/*
 * Packs the module's questions and orders into messages for the window that GetMainHandle names,
 * and turns the host's answers into bool. What needs an answer goes through SendeAnHost, which
 * waits for it; PosteAnHost does not wait. To change communication objects, a caller gathers
 * records from ObjektVorlage in a list and hands it over with SendeModifyListe.
 */
#include "SzHostAnfragen.h"

#include "Messages.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"
#include "SzTexte.h"
#include "SzTypen.h"
#include "TDrawGridSEComboBox.h"

namespace NobexModulSz {

using NobexBasic::TDataBasis;
using NobexBasic::tagRecModifyE2iData;
using NobexBasic::tagWmUserDevice;

int AusgangVonZeile(int nRowId, int nOffset)
{
    const int k = nRowId - nOffset;
    // Row 25 with offset 20 gives output 5, rows 20 and 33 give 0; since outputs count from 1, 0
    // can stand for none.
    return k >= 1 && k <= ncAnzahlAusgaenge ? k : 0;
}

LRESULT SendeAnHost(const TDataBasis& Objekt, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    LOGFKT("SendeAnHost");
    return SendMessage(static_cast<HWND>(Objekt.GetMainHandle()), nMsg, wParam, lParam);
}

void PosteAnHost(const TDataBasis& Objekt, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    LOGFKT("PosteAnHost");
    PostMessage(static_cast<HWND>(Objekt.GetMainHandle()), nMsg, wParam, lParam);
}

bool SendeUserDevice(TDataBasis& Sender, std::uint8_t bCode, int nValue1, bool bParam4Flag, void* pData)
{
    LOGFKT("SendeUserDevice");
    tagWmUserDevice Anfrage;
    Anfrage.nHandle = Sender.GetHandle();
    Anfrage.bCode = bCode;
    Anfrage.pObject = &Sender;
    Anfrage.nValue1 = nValue1;
    Anfrage.nValue4 = bParam4Flag ? 1 : 0;
    Anfrage.pData = pData;
    // Must be sent, not posted: the host gets the address of a local that is gone once this
    // function returns.
    return SendeAnHost(Sender, NobexBasic::WM_USER_USERDEVICEMESSAGE, 0, reinterpret_cast<LPARAM>(&Anfrage)) != 0;
}

bool ObjektVorhanden(const TDataBasis& Owner, int nIdentifier)
{
    LOGFKT("ObjektVorhanden");
    // Only the low byte of the identifier travels: 0x105 would ask for 5.
    return SendeAnHost(Owner, NobexBasic::WM_USER_FINDOBJECT, static_cast<WPARAM>(nIdentifier & 0xFF),
                       Owner.GetHandle()) != 0;
}

tagRecModifyE2iData ObjektVorlage(TDataBasis& Owner, int nIdentifier, const AnsiString& sName,
                                  const AnsiString& sFunktionsName, std::uint8_t eObjektTyp, const bool (&afFlags)[6],
                                  int nPosOffset, bool bAbfrage)
{
    LOGFKT("ObjektVorlage");
    tagRecModifyE2iData Eintrag;
    Eintrag.bArt = NobexBasic::ncModifyArtObjekt;
    // A reference, since a copy would lose the values set below.
    auto& o = Eintrag.recObjekt;
    o.nParentHandle = Owner.GetHandle();
    o.pParent = &Owner;
    o.eIdentifier = nIdentifier;
    o.sName = sName;
    o.sFunktionsName = sFunktionsName;
    o.eObjektTyp = eObjektTyp;
    o.fUebertragen = afFlags[0];
    o.fKommunikation = afFlags[1];
    o.fLesen = afFlags[2];
    o.fSchreiben = afFlags[3];
    o.fAktualisieren = afFlags[4];
    o.fStatusabfrage = afFlags[5];
    o.nPosOffset = nPosOffset;
    o.fAbfrage = bAbfrage;
    return Eintrag;
}

bool SendeModifyListe(const TDataBasis& Owner, TModifyE2iListe& lstListe)
{
    LOGFKT("SendeModifyListe");
    return SendeAnHost(Owner, NobexBasic::WM_USER_MODIFYE2IMEMORYDATA, 0, reinterpret_cast<LPARAM>(&lstListe)) != 0;
}

bool LiesComboWert(TObject* pEditor, int& nWert)
{
    LOGFKT("LiesComboWert");
    auto* pCombo = dynamic_cast<TDrawGridSEComboBox*>(pEditor);
    // With another kind of editor the && stops before ItemValue, so nWert keeps its old value.
    return pCombo != nullptr && pCombo->ItemValue(nWert);
}

AnsiString Kuerze(const AnsiString& sText, int nMax)
{
    LOGFKT("Kuerze");
    // SubString counts from 1, so with nMax 3 "Ausgang" becomes "Aus".
    return sText.Length() > nMax ? sText.SubString(1, nMax) : sText;
}

AnsiString MitNummer(int nTextId, int nNummer)
{
    LOGFKT("MitNummer");
    return Format(GetSzText(nTextId), nNummer);
}

} // namespace NobexModulSz
