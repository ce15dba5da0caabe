/*
 * Lets the user edit seven pairs of system texts through a dialog request made of named fields.
 * ShowModal has Anfrage fill the request from the RECTexte, shows it, and on mrOk has Uebernehmen
 * copy the fields back. Both directions use TextFeld for the field name and TextIndex for the
 * place in the RECTexte, so a text returns to where it came from.
 */
#include "TFDlgSysText.h"

#include "Exception.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"

namespace NobexKav {

namespace {

// Rows in the order the dialog shows them, with the RECTexte index of their language-1 text.
struct TZeile
{
    const char* pszCaption; // UTF-8
    int nIndex;
};
// Each index is the language-1 half of a pair, with language 2 directly after it; 10 and 11 belong
// to no row. The array size comes from nZeilen, so a new row needs both changed: a missing entry
// would be filled with a null caption and index 0, which is the text of "Zurück".
constexpr TZeile aZeilen[TFDlgSysText::nZeilen] = {
    {"Alarmliste", 4},
    {"Meldung: Leere Alarmliste", 6},
    {"Ok", 12},
    {"Zurück", 0},
    {"Speichern", 2},
    {"Passwort", 8},
    {"NN: Nicht Normiert", 14},
};

} // namespace

TFDlgSysText::TFDlgSysText(void* pOwner, RECTexte* pTexte) : m_pOwner(pOwner), m_pTexte(pTexte)
{
    LOGFKT("TFDlgSysText::TFDlgSysText");
    if (m_pTexte == nullptr)
        throw Exception("TFDlgSysText: keine Systemtexte übergeben"_ansi);
}

TFDlgSysText::~TFDlgSysText()
{
    LOGFKT("TFDlgSysText::~TFDlgSysText");
}

AnsiString TFDlgSysText::TextFeld(int nZeile, int nSprache)
{
    LOGFKT("TFDlgSysText::TextFeld");
    return "Text" + IntToStr(nZeile) + "." + IntToStr(nSprache);
}

int TFDlgSysText::TextIndex(int nZeile, int nSprache)
{
    LOGFKT("TFDlgSysText::TextIndex");
    // Rows and languages count from 1, so the check must precede the array access. Row 4, language
    // 2 reads aZeilen[3], whose index is 0, and gives 0 + 2 - 1 = 1.
    if (nZeile < 1 || nZeile > nZeilen || nSprache < 1 || nSprache > 2)
        throw ERangeError("TFDlgSysText: kein Textfeld in Zeile " + IntToStr(nZeile) + ", Sprache " +
                          IntToStr(nSprache));
    return aZeilen[nZeile - 1].nIndex + nSprache - 1;
}

TUserDialogRequest TFDlgSysText::Anfrage() const
{
    LOGFKT("TFDlgSysText::Anfrage");
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::Custom;
    Anfrage.sName = pszDialogName;
    Anfrage.sCaption = "Systemtexte ändern"_ansi;
    Anfrage.hOwner = static_cast<HWND>(m_pOwner);
    Anfrage.nDefaultAnswer = mrCancel;
    for (int nZeile = 1; nZeile <= nZeilen; ++nZeile) {
        Anfrage.SetField("Zeile" + IntToStr(nZeile), Ansi(aZeilen[nZeile - 1].pszCaption));
        for (int nSprache = 1; nSprache <= 2; ++nSprache)
            Anfrage.SetField(TextFeld(nZeile, nSprache), m_pTexte->Text(TextIndex(nZeile, nSprache)));
    }
    Anfrage.SetField("Spalte1", "Sprache 1");
    Anfrage.SetField("Spalte2", "Sprache 2");
    Anfrage.SetField("MaxLength", IntToStr(nMaxLaenge));
    Anfrage.SetField("Button1", "&Ok");
    Anfrage.SetField("Button1Result", IntToStr(mrOk));
    Anfrage.SetField("Button2", "Abbre&chen");
    Anfrage.SetField("Button2Result", IntToStr(mrCancel));
    Anfrage.SetField("Button3", "&Hilfe");
    Anfrage.SetField("Button3Result", IntToStr(mrNone));
    return Anfrage;
}

int TFDlgSysText::ShowModal()
{
    LOGFKT("TFDlgSysText::ShowModal");
    // The local variable hides the method of the same name, hence the explicit this. The object is
    // not const because the edited texts come back in its fields.
    TUserDialogRequest Anfrage = this->Anfrage();
    const int nAntwort = UserDialogs().Show(Anfrage);
    // Closing the window any other way is a cancel, as with a modal form.
    m_nModalResult = nAntwort == mrOk ? mrOk : mrCancel;
    if (m_nModalResult == mrOk)
        Uebernehmen(Anfrage);
    return m_nModalResult;
}

void TFDlgSysText::Uebernehmen(const TUserDialogRequest& Anfrage)
{
    LOGFKT("TFDlgSysText::Uebernehmen");
    for (int nZeile = 1; nZeile <= nZeilen; ++nZeile) {
        for (int nSprache = 1; nSprache <= 2; ++nSprache) {
            const auto it = Anfrage.Fields.find(TextFeld(nZeile, nSprache));
            if (it == Anfrage.Fields.end())
                continue;
            AnsiString sText = it->second;
            // SubString counts from 1, so a text of 30 bytes keeps bytes 1 to 22.
            if (sText.Length() > nMaxLaenge)
                sText = sText.SubString(1, nMaxLaenge);
            m_pTexte->Text(TextIndex(nZeile, nSprache)) = sText;
        }
    }
}

} // namespace NobexKav
