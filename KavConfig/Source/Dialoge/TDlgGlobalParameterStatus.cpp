/*
 * Builds a report on how the parameter transfer went for each device and offers it for viewing,
 * saving and printing. FormCreate has to run before ShowModal, as it fills m_lstBericht, the
 * caption and the button states that ShowModal puts into the request. The report is a list of text
 * runs, each with its own font; Text, Rtf and the printout are all made from that one list, so
 * they agree in content. Saving goes from BtnSaveAsClick through OpenSaveAsDialog to
 * SpeichereBericht, where the file's extension picks the format.
 */
#include "TDlgGlobalParameterStatus.h"

#include <algorithm>
#include <cstdio>

#include "ApplicationException.h"
#include "DateiFehlerBox.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "NobexLogFkt.h"
#include "GeraeteAnzeige.h"
#include "TDM.h"
#include "TDataBasis.h"
#include "TDeviceInstanz.h"
#include "TFormMain.h"
#include "TMemoryStream.h"
#include "TRtfSchreiber.h"
#include "TStringList.h"
#include "TUserDialog.h"
#include "KavKonstanten.h"

namespace KavConfig {

using namespace KavKonstanten;

namespace {

using NobexReport::TTextLauf;

constexpr const char* sCourier = "Courier New";
constexpr std::uint32_t clSchwarz = 0x000000;
constexpr std::uint32_t clGruen = 0x008000;
constexpr std::uint32_t clRot = 0x0000FF;

// An extension of the table with its dot, for file names.
AnsiString MitPunkt(const char* pszEndung)
{
    return AnsiString(".") + pszEndung;
}

// A filter entry of the save dialog: the description, " (*.ext)" and the pattern "*.ext".
AnsiString FilterEintrag(const AnsiString& sBeschreibung, const char* pszEndung)
{
    // With "abc" the entry ends in (*.abc)|*.abc: the part before the bar is shown, the one after
    // it filters.
    const AnsiString sMuster = "*" + MitPunkt(pszEndung);
    return sBeschreibung + " (" + sMuster + ")|" + sMuster;
}

} // namespace

TDlgGlobalParameterStatus::TDlgGlobalParameterStatus(void* pOwner, TStringList* pParamTabelle,
                                                     std::vector<SDeviceData*>* pListe, NobexBasic::TDataBasis* pObjekt,
                                                     TFormMain* pMain, TDeviceInstanz* pInstanz)
    : m_pOwner(pOwner), m_pParamTabelle(pParamTabelle), m_pListe(pListe), m_pObjekt(pObjekt), m_pMain(pMain),
      m_pInstanz(pInstanz)
{
    LOGFKT("TDlgGlobalParameterStatus::TDlgGlobalParameterStatus");
}

void TDlgGlobalParameterStatus::FormCreate()
{
    LOGFKT("TDlgGlobalParameterStatus::FormCreate");
    Caption = GetKavText(9477);
    FillMemoWitchDeviceStatus();
    const bool bGeraete = m_pListe != nullptr && !m_pListe->empty();
    bBtnSaveAsEnabled = bGeraete;
    bBtnPrintEnabled = bGeraete;
}

int TDlgGlobalParameterStatus::ShowModal()
{
    LOGFKT("TDlgGlobalParameterStatus::ShowModal");
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::Custom;
    Anfrage.sName = pszDialogName;
    Anfrage.sCaption = Caption;
    Anfrage.hOwner = m_pMain != nullptr ? m_pMain->GetHandle() : nullptr;
    Anfrage.nDefaultAnswer = mrOk;
    Anfrage.pModel = this;
    // Both forms are fixed here, at the time of showing; a later refill of the report would not
    // reach this request.
    Anfrage.SetField("Text", Text());
    Anfrage.SetField("Rtf", Rtf());
    Anfrage.SetField("Speichern", bBtnSaveAsEnabled ? "1" : "0");
    Anfrage.SetField("Drucken", bBtnPrintEnabled ? "1" : "0");
    UserDialogs().Show(Anfrage);
    // OK and closing the window in any way end with OK.
    return mrOk;
}

void TDlgGlobalParameterStatus::OutText(const AnsiString& sText, const TTextLauf* pSchrift)
{
    LOGFKT("TDlgGlobalParameterStatus::OutText");
    // Without a font of its own the run takes m_Start, the base font. The run is a copy, so
    // callers may go on changing theirs.
    TTextLauf Lauf = pSchrift != nullptr ? *pSchrift : m_Start;
    Lauf.sText = sText;
    m_lstBericht.push_back(std::move(Lauf));
}

void TDlgGlobalParameterStatus::OutLine(const AnsiString& sText, const TTextLauf* pSchrift)
{
    LOGFKT("TDlgGlobalParameterStatus::OutLine");
    OutText(sText + "\r\n", pSchrift);
}

void TDlgGlobalParameterStatus::LeereZeile()
{
    LOGFKT("TDlgGlobalParameterStatus::LeereZeile");
    OutText("\r\n", nullptr);
}

void TDlgGlobalParameterStatus::FillMemoWitchDeviceStatus()
{
    LOGFKT("TDlgGlobalParameterStatus::FillMemoWitchDeviceStatus");
    // Emptied first, so a second call replaces the report instead of lengthening it. If one of the
    // four pointers is null it stays empty; only the parameter table may be missing.
    m_lstBericht.clear();
    if (m_pListe == nullptr || m_pObjekt == nullptr || m_pMain == nullptr || m_pInstanz == nullptr)
        return;
    // One font serves the whole method and keeps its settings from step to step, so each part must
    // set what it needs; a part left out, such as the head, changes what the next one starts from.
    TTextLauf Schrift = m_Start;

    // Title.
    Schrift.sSchrift = sCourier;
    Schrift.dwFarbe = clSchwarz;
    Schrift.bFett = Schrift.bUnterstrichen = true;
    Schrift.nGroesse = 14;
    OutLine(GetKavText(9474), &Schrift);
    Schrift.nGroesse = m_Start.nGroesse;
    LeereZeile();

    if (m_bKopf)
    {
        Schrift.bUnterstrichen = false;
        AnsiString s;
        MakeDateTimeStamp(s);
        OutLine(s, &Schrift);
        LeereZeile();
        const tagRecDeviceEtsInfo Info = m_pInstanz->GetDeviceEtsInfo();
        OutLine(GetKavText(9150) + ": " + Info.sProjektName, &Schrift);
        OutLine(GetKavText(9023) + ": " + Info.sGeraeteName, &Schrift);
        // Reduced to one line so that it cannot break up the head; an empty description shows as a
        // dash.
        const AnsiString sBeschreibung = EinZeilig(Info.sBeschreibung);
        OutLine(GetKavText(9444) + ": " + (sBeschreibung.IsEmpty() ? AnsiString("-") : sBeschreibung), &Schrift);
        AnsiString sVersion;
        GetFormatedVersion(m_pMain->GetDM().GetFileVersion(), m_pMain->GetDM().GetVersionAnzahlStellen(), sVersion);
        OutLine(GetKavText(9464) + ": " + sVersion, &Schrift);
        AnsiString sGeraeteVersion;
        m_pInstanz->GetVersion(sGeraeteVersion);
        OutLine(sGeraeteVersion, &Schrift);
        LeereZeile();
        LeereZeile();
    }

    // The object.
    Schrift.bFett = Schrift.bUnterstrichen = true;
    OutLine(m_pObjekt->GetName(false), &Schrift);
    LeereZeile();

    if (m_bTabelle && m_pParamTabelle != nullptr)
    {
        Schrift.bFett = Schrift.bUnterstrichen = false;
        for (int i = 0; i < m_pParamTabelle->Count(); ++i)
            OutLine(m_pParamTabelle->Get(i), &Schrift);
        Schrift.nGroesse = m_Start.nGroesse;
        LeereZeile();
        LeereZeile();
    }

    std::vector<const SDeviceData*> lstGeaendert;
    std::vector<const SDeviceData*> lstAndere;
    // Every device lands in exactly one of the two lists. A null entry goes to lstAndere, where
    // AddDeviceStatus skips it.
    for (const SDeviceData* p : *m_pListe)
        (p != nullptr && p->bStatus == TEnumGlobalParameterStatus::gsOk ? lstGeaendert : lstAndere).push_back(p);

    // Writes a heading and the devices below it. Schrift is captured by reference: the Courier
    // settings made here stay for the second call, while the heading works on a copy in the base
    // font.
    const auto Abschnitt = [&](int nUeberschrift, const std::vector<const SDeviceData*>& lst, std::uint32_t dwFarbe) {
        TTextLauf Ueberschrift = Schrift;
        Ueberschrift.sSchrift = m_Start.sSchrift;
        Ueberschrift.dwFarbe = clSchwarz;
        Ueberschrift.bFett = Ueberschrift.bUnterstrichen = true;
        OutLine(GetKavText(nUeberschrift), &Ueberschrift);
        Schrift.sSchrift = sCourier;
        Schrift.dwFarbe = clSchwarz;
        Schrift.bFett = Schrift.bUnterstrichen = false;
        if (lst.empty())
        {
            OutLine("---", &Schrift);
            return;
        }
        // Copied after Schrift is reset, so it differs from it in the colour alone.
        TTextLauf Farbe = Schrift;
        Farbe.dwFarbe = dwFarbe;
        for (const SDeviceData* p : lst)
            AddDeviceStatus(p, &Schrift, &Farbe);
    };
    Abschnitt(9445, lstGeaendert, clGruen);
    LeereZeile();
    LeereZeile();
    Abschnitt(9446, lstAndere, clRot);
}

bool TDlgGlobalParameterStatus::AddDeviceStatus(const SDeviceData* pDevice, const TTextLauf* pSchrift,
                                                const TTextLauf* pFarbe)
{
    LOGFKT("TDlgGlobalParameterStatus::AddDeviceStatus");
    if (pDevice == nullptr || pSchrift == nullptr || pFarbe == nullptr)
        return false;
    AnsiString sAdresse;
    PhysAddressToString(sAdresse, pDevice->wPhysAdr);
    AnsiString sStatus;
    StatusToString(sStatus, pDevice->bStatus);
    // Address and name are printed in the plain font, status and message in the section's colour;
    // the line break comes with the second run only. %-20s pads a five-letter name with 15 blanks,
    // which lines up the status column; a name longer than 20 is not cut and pushes it right.
    OutText(VclFormat::FormatC("%s %-20s  ", sAdresse.c_str(), pDevice->sName.c_str()), pSchrift);
    OutText(VclFormat::FormatC("%s  %s\r\n", sStatus.c_str(), pDevice->szMeldung), pFarbe);
    return true;
}

bool TDlgGlobalParameterStatus::PhysAddressToString(AnsiString& sText, std::uint16_t wAdresse)
{
    LOGFKT("TDlgGlobalParameterStatus::PhysAddressToString");
    sText = PhysAdrText(wAdresse);
    return true;
}

bool TDlgGlobalParameterStatus::StatusToString(AnsiString& sText, int nStatus)
{
    LOGFKT("TDlgGlobalParameterStatus::StatusToString");
    switch (nStatus)
    {
    case TEnumGlobalParameterStatus::gsNichtBearbeitet: sText = GetKavText(9449); break;
    case TEnumGlobalParameterStatus::gsNichtKompatibel: sText = GetKavText(9450); break;
    case TEnumGlobalParameterStatus::gsKeinGegenstueck: sText = GetKavText(9451); break;
    case TEnumGlobalParameterStatus::gsOk: sText = GetKavText(9452); break;
    default: sText = GetKavText(9448); break;
    }
    return true;
}

void TDlgGlobalParameterStatus::MakeDateTimeStamp(AnsiString& sText) const
{
    LOGFKT("TDlgGlobalParameterStatus::MakeDateTimeStamp");
    // In this format nn stands for the minutes, since mm is the month. fnJetzt supplies the time,
    // so the stamp follows whatever clock is set there.
    sText = FormatDateTime("yyyy-mm-dd hh:nn:ss", fnJetzt());
}

void TDlgGlobalParameterStatus::GetFormatedVersion(const AnsiString& sVersion, int n, AnsiString& sText)
{
    LOGFKT("TDlgGlobalParameterStatus::GetFormatedVersion");
    sText = AnsiString();
    if (sVersion.IsEmpty() || n < 1 || n > 4)
        return;
    // The added zeros make sure that four numbers can be read: "3.7" becomes "3.7.0.0.0", read as
    // 3, 7, 0, 0, and n = 3 gives "3.7.0". What follows the fourth number is ignored. Text in
    // place of a number makes the count fall short of 4, and the result stays empty.
    const AnsiString s = sVersion + ".0.0.0";
    int a[4] = {};
    if (std::sscanf(s.c_str(), "%d.%d.%d.%d", &a[0], &a[1], &a[2], &a[3]) != 4)
        return;
    for (int i = 0; i < n; ++i)
        sText += (i > 0 ? AnsiString(".") : AnsiString()) + IntToStr(a[i]);
}

void TDlgGlobalParameterStatus::BtnSaveAsClick()
{
    LOGFKT("TDlgGlobalParameterStatus::BtnSaveAsClick");
    AnsiString sDatei = ExtractFilePath(m_pMain != nullptr ? m_pMain->GetDM().GetExeFileName() : AnsiString()) +
                        "GlobalParameterStatus" + MitPunkt(sExtRtf);
    OpenSaveAsDialog(sDatei);
}

bool TDlgGlobalParameterStatus::OpenSaveAsDialog(AnsiString& sDatei)
{
    LOGFKT("TDlgGlobalParameterStatus::OpenSaveAsDialog");
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::FileSave;
    Anfrage.hOwner = m_pMain != nullptr ? m_pMain->GetHandle() : nullptr;
    Anfrage.SetField(UserDialogField::FileName, sDatei);
    Anfrage.SetField(UserDialogField::InitialDir, ExtractFilePath(sDatei));
    // Filters count from 1: all files, rich text, plain text. SaveDialogTypeChange and the preset
    // index 2 rely on this order.
    Anfrage.SetField(UserDialogField::Filter, GetKavText(9453) + " (*.*)|*.*|" + FilterEintrag(GetKavText(9454), sExtRtf) +
                                                  "|" + FilterEintrag(GetKavText(9455), sExtTxt));
    Anfrage.SetField(UserDialogField::FilterIndex, "2");
    Anfrage.SetField(UserDialogField::DefaultExt, sExtRtf);
    // Another filter gives the name in the box that filter's extension; the name confirmed is taken
    // as it stands.
    Anfrage.fnFilterChange = [](const AnsiString& sName, int nFilterIndex) {
        return SaveDialogTypeChange(sName, nFilterIndex);
    };
    // sDatei changes only once the dialog is confirmed: first to the name chosen, then to the one
    // really written, which can have another extension.
    if (UserDialogs().Show(Anfrage) != IDOK)
        return false;
    sDatei = Anfrage.Field(UserDialogField::FileName);
    if (sDatei.IsEmpty())
        return false;
    // A file that cannot be written is the error box naming it and why; the report stays open.
    return MitDateiFehlerBox(Anfrage.hOwner, ApplicationTitle(), [&] { sDatei = SpeichereBericht(sDatei); });
}

AnsiString TDlgGlobalParameterStatus::SaveDialogTypeChange(const AnsiString& sDatei, int nFilterIndex)
{
    LOGFKT("TDlgGlobalParameterStatus::SaveDialogTypeChange");
    if (nFilterIndex == 2)
        return ChangeFileExt(sDatei, MitPunkt(sExtRtf));
    if (nFilterIndex == 3)
        return ChangeFileExt(sDatei, MitPunkt(sExtTxt));
    return sDatei;
}

AnsiString TDlgGlobalParameterStatus::SpeichereBericht(const AnsiString& sDatei) const
{
    LOGFKT("TDlgGlobalParameterStatus::SpeichereBericht");
    // ExtractFileExt keeps the dot and SubString counts from 1, so ".abc" with start 2 and length
    // 3 gives "abc".
    AnsiString sExt = ExtractFileExt(sDatei);
    if (!sExt.IsEmpty())
        sExt = sExt.SubString(2, sExt.Length() - 1);
    const bool bText = sExt == sExtTxt;
    // Only the text extension gives plain text. Any other, or none, is replaced by the rich-text
    // one, so name and content match: Bericht.abc is written as rich text under that extension.
    const AnsiString sName = ChangeFileExt(sDatei, MitPunkt(bText ? sExtTxt : sExtRtf));
    const AnsiString sInhalt = bText ? Text() : Rtf();
    TMemoryStream Stream;
    // The whole report is in memory before the file is written. An error raised on saving passes
    // to OpenSaveAsDialog, which shows the box.
    Stream.Write(sInhalt.c_str(), sInhalt.Length());
    Stream.SaveToFile(sName, VclFileIo::TNameOf::User); // the file dialog's choice
    return sName;
}

void TDlgGlobalParameterStatus::BtnPrintClick()
{
    LOGFKT("TDlgGlobalParameterStatus::BtnPrintClick");
    // Hands over the runs themselves, not the text made from them, so no file needs to be saved
    // first.
    NobexReport::TTextDruck::Drucke(m_lstBericht, GetKavText(9457), m_pMain != nullptr ? m_pMain->GetHandle() : nullptr);
}

AnsiString TDlgGlobalParameterStatus::Text() const
{
    LOGFKT("TDlgGlobalParameterStatus::Text");
    return TRtfSchreiber::Text(m_lstBericht);
}

AnsiString TDlgGlobalParameterStatus::Rtf() const
{
    LOGFKT("TDlgGlobalParameterStatus::Rtf");
    return TRtfSchreiber::Rtf(m_lstBericht);
}

} // namespace KavConfig
