/*
 * Fills one dialog request from the record and the settings file, shows it, and reads the choice
 * back from the same request object. Languages travel as line numbers, so the order of lstSprachen
 * links the names shown to the extension that is stored. Only a valid choice that differs from the
 * current one reaches the file.
 */
#include "DlgSprache.h"

#include "IniFile.h"
#include "MessageBox.h"
#include "SysUtils.h"
#include "TUserDialog.h"

namespace {

constexpr const char* sSektion = "Sprache";
constexpr const char* sSchluessel = "Aktuell";

} // namespace

bool StartDlgSpracheinstellung(const RecDlgSprache& rec)
{
    const AnsiString sAktuell = GetPrivateProfileString(sSektion, sSchluessel, "", rec.sIniDatei);
    int nAktuell = -1;
    AnsiString sNamen;
    for (std::size_t i = 0; i < rec.lstSprachen.size(); ++i)
    {
        // The first match wins if an extension is listed twice; without a match nAktuell stays -1,
        // and every valid line then counts as a change.
        if (rec.lstSprachen[i].first == sAktuell && nAktuell < 0)
            nAktuell = static_cast<int>(i);
        sNamen += (i > 0 ? AnsiString("\r\n") : AnsiString()) + rec.lstSprachen[i].second;
    }
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::Custom;
    Anfrage.sName = "TDlgSpracheinstellung";
    Anfrage.sCaption = rec.sCaption;
    Anfrage.hOwner = rec.hOwner;
    Anfrage.nDefaultAnswer = IDCANCEL;
    Anfrage.SetField(DlgSpracheField::Prompt, rec.sAufforderung);
    Anfrage.SetField(DlgSpracheField::Ok, rec.sOk);
    Anfrage.SetField(DlgSpracheField::Abbrechen, rec.sAbbrechen);
    Anfrage.SetField(DlgSpracheField::Sprachen, sNamen);
    Anfrage.SetField(DlgSpracheField::Auswahl, IntToStr(nAktuell));
    if (UserDialogs().Show(Anfrage) != IDOK)
        return false;
    const int nWahl = StrToIntDef(Anfrage.Field(DlgSpracheField::Auswahl), -1);
    // Text that is no number has become -1 above, so this range check covers it too and must come
    // before the index below.
    if (nWahl < 0 || nWahl >= static_cast<int>(rec.lstSprachen.size()) || nWahl == nAktuell)
        return false;
    const AnsiString& sExt = rec.lstSprachen[static_cast<std::size_t>(nWahl)].first;
    // Written through to the file now, so that a failure shows here, with the file and why.
    if (!WritePrivateProfileString(sSektion, sSchluessel, sExt, rec.sIniDatei) ||
        !WritePrivateProfileString(nullptr, nullptr, nullptr, rec.sIniDatei))
    {
        MessageBox(rec.hOwner, rec.sFehler + "\n" + LastProfileWriteError(), rec.sFehlerCaption, MB_OK | MB_ICONERROR);
        return false;
    }
    MessageBox(rec.hOwner, rec.sNeustart, rec.sGeaendert, MB_OK | MB_ICONINFORMATION);
    return true;
}
