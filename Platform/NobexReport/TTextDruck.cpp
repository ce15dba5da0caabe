/*
 * Wraps a print job for callers with plain runs of text: one way lets the user-dialog service show
 * the job's dialog, the other prints straight into a file.
 */
#include "TTextDruck.h"

#include "TDruckAuftrag.h"
#include "MessageBox.h"
#include "TUserDialog.h"

namespace NobexReport {

bool TTextDruck::Drucke(const std::vector<TTextLauf>& lstLaeufe, const AnsiString& sTitel, HWND hOwner)
{
    TDruckAuftrag Auftrag(lstLaeufe, sTitel);
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::Custom;
    Anfrage.sName = TDruckAuftrag::pszDialogName;
    Anfrage.sCaption = "Drucken";
    Anfrage.hOwner = hOwner;
    Anfrage.nDefaultAnswer = IDCANCEL;
    Anfrage.pModel = &Auftrag;
    Anfrage.SetField("Title", sTitel);
    // Both are needed: the model's OkHandler answers IDOK without printing, so only Gedruckt()
    // tells that Drucke ran and succeeded.
    return UserDialogs().Show(Anfrage) == IDOK && Auftrag.Gedruckt();
}

bool TTextDruck::DruckeInDatei(const std::vector<TTextLauf>& lstLaeufe, const AnsiString& sTitel,
                               const TSystemPathArg& sDatei)
{
    return TDruckAuftrag(lstLaeufe, sTitel).DruckeInDatei(sDatei);
}

} // namespace NobexReport
