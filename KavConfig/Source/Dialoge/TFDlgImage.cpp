/*
 * Keeps the working map of BMP streams, the list rows and the preview in step while the user adds,
 * deletes and exports pictures. Init rebuilds the rows from the map, and each picture row's pData
 * points at the map's stream without owning it, so a handler that adds or erases a picture has to
 * run Init afterwards. Init ends in ListViewChange, which derives the preview and the button
 * states from the selected row. OkHandler is the one place that writes to the caller's name and
 * map.
 */
#include "TFDlgImage.h"
#include "NobexLogFkt.h"

#include <fstream>
#include <iterator>

#include "ApplicationException.h"
#include "DateiFehlerBox.h"
#include "Exception.h"
#include "KavTexte.h"
#include "MessageBox.h"
#include "Paths.h"
#include "Process.h"
#include "SysUtils.h"
#include "TDlgMyInputQuery.h"

namespace KavConfig {

namespace {

// The most a picture file may hold: far beyond any display's picture.
constexpr std::uint64_t nMaxBildDatei = VclFileIo::MiB(16);

constexpr const char* pszFilter = "Bitmap (*.bmp)|*.bmp";
// Plain messages carry the program's name as caption.
constexpr const char* pszProgramm = "KavConfig";

// The stream is left at position 0 so that a reader starts at the first byte; after Write it would
// stand at the end. An empty vector still yields a valid stream, not null.
std::unique_ptr<TMemoryStream> Stream(const std::vector<std::uint8_t>& a)
{
    auto p = std::make_unique<TMemoryStream>();
    if (!a.empty())
        p->Write(a.data(), static_cast<int>(a.size()));
    p->Seek(0, soFromBeginning);
    return p;
}

} // namespace

// Each picture is copied byte by byte into a new stream. A null stream in the caller's map becomes
// an empty one, so a null pData marks the "[kein Bild]" row alone. Init comes last, as it needs
// the filled map and m_sBild to choose the selected row.
TFDlgImage::TFDlgImage(void* pOwner, int nMaxBilder, AnsiString* pBild, MImages* pImages, HWND hMain)
    : m_pOwner(pOwner), m_nMaxBilder(nMaxBilder), m_pBild(pBild), m_pImages(pImages), m_hMain(hMain)
{
    LOGFKT("TFDlgImage::TFDlgImage");
    if (m_pBild == nullptr || m_pImages == nullptr)
        throw Exception("TFDlgImage: no picture name or no images map");
    // The dialog works on copies: nothing is shared with the device's map until OK.
    for (const auto& [sName, pStream] : *m_pImages)
        m_mapBilder[sName] = Stream(pStream ? Bytes(*pStream) : std::vector<std::uint8_t>{});
    m_sBild = *m_pBild;
    Init();
}

std::vector<std::uint8_t> TFDlgImage::Bytes(const TMemoryStream& s)
{
    LOGFKT("TFDlgImage::Bytes");
    const auto* p = static_cast<const std::uint8_t*>(s.Memory());
    const auto n = static_cast<std::size_t>(const_cast<TMemoryStream&>(s).Size());
    return p != nullptr ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>{};
}

bool TFDlgImage::NameErlaubt(const AnsiString& sName)
{
    LOGFKT("TFDlgImage::NameErlaubt");
    if (sName.IsEmpty())
        return false;
    for (char c : sName.str())
        if (c == '\r' || c == '\n' || c == '<' || c == '>')
            return false;
    return true;
}

// An empty name also fails NameErlaubt, so it is tested first to be reported as missing. The
// lookup uses the working copy: a picture deleted in this dialog frees its name at once.
AnsiString TFDlgImage::NamensFehler(const AnsiString& sName) const
{
    LOGFKT("TFDlgImage::NamensFehler");
    if (sName.IsEmpty())
        return "Name fehlt";
    if (!NameErlaubt(sName))
        return Ansi("Name enthält ein nicht erlaubtes Zeichen (<, > oder Zeilenumbruch)");
    if (m_mapBilder.count(sName) != 0)
        return "Name schon vorhanden";
    return AnsiString();
}

// The face gets this object through pModel and runs the handlers on it. An answer other than mrOk
// comes back as mrCancel.
int TFDlgImage::ShowModal()
{
    LOGFKT("TFDlgImage::ShowModal");
    TUserDialogRequest Anfrage;
    Anfrage.eKind = TUserDialogKind::Custom;
    Anfrage.sName = pszDialogName;
    Anfrage.sCaption = "Bilderliste";
    Anfrage.hOwner = m_hMain != nullptr ? m_hMain : static_cast<HWND>(m_pOwner);
    Anfrage.nDefaultAnswer = mrCancel;
    Anfrage.pModel = this;
    Anfrage.SetField("ButtonAdd", Ansi("&Hinzufügen"));
    Anfrage.SetField("ButtonNew", "&Neu");
    Anfrage.SetField("ButtonDelete", Ansi("&Löschen"));
    Anfrage.SetField("ButtonBearbeiten", "&Bearbeiten");
    Anfrage.SetField("ButtonOk", GetKavText(9049));
    Anfrage.SetField("ButtonCancel", GetKavText(9050));
    Anfrage.SetField("ButtonHelp", GetKavText(9166));
    return UserDialogs().Show(Anfrage) == mrOk ? mrOk : mrCancel;
}

// When m_sBild is empty or no longer in the map, "[kein Bild]" stays selected. Auswaehlen does not
// change m_sBild, so a rebuild goes back to the picture last added or the one the dialog began
// with.
void TFDlgImage::Init()
{
    LOGFKT("TFDlgImage::Init");
    m_ListView.Clear();
    TListItem* pKein = m_ListView.Add();
    pKein->sCaption = "[kein Bild]";
    pKein->nImageIndex = 0;
    pKein->bSelected = true;
    for (const auto& [sName, pStream] : m_mapBilder)
    {
        TListItem* p = m_ListView.Add();
        p->sCaption = sName;
        p->pData = pStream.get();
        p->nImageIndex = 1;
        if (sName == m_sBild)
        {
            pKein->bSelected = false;
            p->bSelected = true;
        }
    }
    ListViewChange();
}

void TFDlgImage::ShowImage()
{
    LOGFKT("TFDlgImage::ShowImage");
    // Cleared first, so that the early return and a failed read do not leave the picture of the
    // row selected before.
    m_Vorschau.reset();
    const TListItem* p = m_ListView.Selected();
    if (p == nullptr || p->pData == nullptr)
        return;
    try
    {
        m_Vorschau = TMonoBild::Lesen(Bytes(*static_cast<const TMemoryStream*>(p->pData)));
    }
    catch (const Exception&)
    {
        // A stored picture that does not read shows an empty preview.
    }
}

void TFDlgImage::Auswaehlen(int nIndex)
{
    LOGFKT("TFDlgImage::Auswaehlen");
    for (int i = 0; i < m_ListView.Count(); ++i)
        m_ListView.Item(i)->bSelected = i == nIndex;
    ListViewChange();
}

void TFDlgImage::ListViewChange()
{
    LOGFKT("TFDlgImage::ListViewChange");
    ShowImage();
    if (const TListItem* p = m_ListView.Selected())
    {
        m_bDelete = p->pData != nullptr;
        m_bBearbeiten = p->pData != nullptr;
    }
    // Count() includes the "[kein Bild]" row, hence <=. With a limit of 3, 2 pictures make 3 rows
    // and adding stays open; 3 pictures make 4 rows and it closes. ButtonAddClick tests the same
    // limit on the map's size.
    m_bAdd = m_ListView.Count() <= m_nMaxBilder;
}

AnsiString TFDlgImage::DateiDialog(TUserDialogKind eKind, const AnsiString& sTitel, const AnsiString& sVorschlag)
{
    LOGFKT("TFDlgImage::DateiDialog");
    TUserDialogRequest r;
    r.eKind = eKind;
    r.sCaption = sTitel;
    r.hOwner = m_hMain;
    r.SetField(UserDialogField::Filter, pszFilter);
    r.SetField(UserDialogField::DefaultExt, "bmp");
    r.SetField(UserDialogField::FileName, sVorschlag);
    if (UserDialogs().Show(r) != IDOK)
        return AnsiString();
    return r.Field(UserDialogField::FileName);
}

// A file that does not exist is refused without a message here, an unreadable one with the
// exception's text, and a picture over 48 high or 133 wide with the permitted format; 133 x 48
// itself passes. A colour depth other than 1 bit brings a notice, yet the file is accepted.
bool TFDlgImage::OpenPictureDialogCanClose(const AnsiString& sDatei)
{
    LOGFKT("TFDlgImage::OpenPictureDialogCanClose");
    if (!FileExists(sDatei))
        return false;
    TMonoBild Bild;
    try
    {
        TMemoryStream s;
        s.LoadFromFile(sDatei, nMaxBildDatei, VclFileIo::TNameOf::User);
        Bild = TMonoBild::Lesen(Bytes(s));
    }
    catch (const Exception& e)
    {
        MessageBox(m_hMain, e.Message, AnsiString(pszProgramm), MB_OK);
        return false;
    }
    if (Bild.Hoehe() > nBildHoehe || Bild.Breite() > nBildBreite)
    {
        MessageBox(m_hMain,
                   "Das Bild kann nicht geladen werden.\nBitte laden sie nur Bilder mit dem Format:" +
                       IntToStr(nBildHoehe) + " x " + IntToStr(nBildBreite),
                   AnsiString(pszProgramm), MB_OK);
        return false;
    }
    if (Bild.FarbTiefe() != 1)
        MessageBox(m_hMain,
                   Ansi("Es können nur Monochrome Bilder angezeigt werden.\nDas Bild wird geladen und in 1Bit "
                        "Farbtiefe konvertiert."),
                   AnsiString(pszProgramm), MB_OK);
    return true;
}

void TFDlgImage::ButtonAddClick()
{
    LOGFKT("TFDlgImage::ButtonAddClick");
    if (static_cast<int>(m_mapBilder.size()) >= m_nMaxBilder)
    {
        MessageBox(m_hMain,
                   Ansi("Es können keine weiteren Hintergrundbilder geladen werden.\nUm ein neues Bild hinzuzufügen "
                        "löschen Sie bitte ein vohandenes Hintergrundbild aus der Liste."),
                   GetKavText(9149), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The open dialog stays open until a file passes or the user cancels.
    AnsiString sDatei;
    do
    {
        sDatei = DateiDialog(TUserDialogKind::FileOpen, AnsiString(), AnsiString());
        if (sDatei.IsEmpty())
            return;
    } while (!OpenPictureDialogCanClose(sDatei));
    TMonoBild Bild;
    try
    {
        // OpenPictureDialogCanClose keeps nothing of what it read, so the file is read a second
        // time; the catch covers a file that changed or vanished in between.
        TMemoryStream s;
        s.LoadFromFile(sDatei, nMaxBildDatei, VclFileIo::TNameOf::User);
        Bild = TMonoBild::Lesen(Bytes(s));
    }
    catch (const Exception& e)
    {
        MessageBox(m_hMain, e.Message, AnsiString(pszProgramm), MB_OK);
        return;
    }
    Bild.Groesse(nBildBreite, nBildHoehe);
    // The file's name is the first proposal: "Logo.BMP" gives "logo". A name typed at the prompt
    // is trimmed but not lower-cased.
    AnsiString sName = ChangeFileExt(ExtractFileName(sDatei), "").LowerCase();
    // A taken name, or one the blob cannot hold, is asked again, saying why.
    for (AnsiString sGrund = NamensFehler(sName); !sGrund.IsEmpty(); sGrund = NamensFehler(sName))
    {
        AnsiString sAntwort;
        TDlgMyInputQuery Frage(m_pOwner, "Bitte geben Sie einen neuen Namen ein.", sGrund, &sAntwort, false);
        if (Frage.ShowModal() != TDlgMyInputQuery::mrOk)
            return;
        sName = sAntwort.Trim();
        if (sName.IsEmpty())
            return;
    }
    m_mapBilder[sName] = Stream(Bild.Schreiben());
    // Makes Init select the new picture.
    m_sBild = sName;
    Init();
}

void TFDlgImage::ButtonDeleteClick()
{
    LOGFKT("TFDlgImage::ButtonDeleteClick");
    const TListItem* p = m_ListView.Selected();
    if (p == nullptr || p->pData == nullptr)
        return;
    if (MessageBox(m_hMain, Ansi("Soll das Bild aus der Liste gelöscht werden?"), Ansi("Löschen"),
                   MB_OKCANCEL) != IDOK)
        return;
    // The erase frees the stream that the row's pData points to, so Init must follow directly; p
    // itself is not to be used after Init has cleared the rows.
    m_mapBilder.erase(p->sCaption);
    Init();
}

// Changes neither the map nor the list: the blank picture exists as a file, and the user brings it
// in later through ButtonAddClick.
void TFDlgImage::ButtonNewClick()
{
    LOGFKT("TFDlgImage::ButtonNewClick");
    const AnsiString sDatei = DateiDialog(TUserDialogKind::FileSave, "Neues Bild erstellen", AnsiString());
    if (sDatei.IsEmpty())
        return;
    MessageBox(m_hMain,
               Ansi("Um das neu erstellte Bild in die Liste einzufügen, speichern Sie es bitte nach dem Bearbeiten ab "
                    "und fügen es über die Taste \"Hinzufügen\" ein."),
               GetKavText(9149), MB_OK | MB_ICONINFORMATION);
    // A blank (white) picture to draw on.
    TMonoBild Bild;
    Bild.Groesse(nBildBreite, nBildHoehe);
    // The file dialog's choice; one that cannot be written is the error box, and nothing opens.
    if (!MitDateiFehlerBox(m_hMain, ApplicationTitle(), [&] { Stream(Bild.Schreiben())->SaveToFile(sDatei, VclFileIo::TNameOf::User); }))
        return;
    ShellExecute(m_hMain, "open", sDatei, nullptr, nullptr, SW_SHOW);
}

// Exports the stored bytes as they are; the edited file returns through ButtonAddClick. There
// "logo.bmp" proposes "logo", which is still taken unless the entry was deleted first, so another
// name is asked for.
void TFDlgImage::ButtonBearbeitenClick()
{
    LOGFKT("TFDlgImage::ButtonBearbeitenClick");
    const TListItem* p = m_ListView.Selected();
    if (p == nullptr)
        return;
    const auto it = m_mapBilder.find(p->sCaption);
    if (it == m_mapBilder.end())
        return;
    MessageBox(m_hMain,
               Ansi("Um das Bild zu bearbeiten, speichern Sie es als Datei ab und verändern Sie es in einem "
                    "Bildverarbeitungsprogramm.\nDanach können Sie das Bild wieder über die Taste \"Hinzufügen\" "
                    "einfügen."),
               GetKavText(9149), MB_OK | MB_ICONINFORMATION);
    const AnsiString sDatei = DateiDialog(TUserDialogKind::FileSave, "Neues Bild erstellen", it->first + ".bmp");
    if (sDatei.IsEmpty())
        return;
    // The file dialog's choice; one that cannot be written is the error box, and nothing opens.
    if (!MitDateiFehlerBox(m_hMain, ApplicationTitle(), [&] { it->second->SaveToFile(sDatei, VclFileIo::TNameOf::User); }))
        return;
    ShellExecute(m_hMain, "open", sDatei, nullptr, nullptr, SW_SHOW);
}

// The name is read before the rows are cleared; with no selection the caller's name stays as it
// was. The move replaces the caller's whole map, and a moved-from map has no guaranteed content,
// hence the clear. The rows go too, since their pData now point at streams the caller owns.
int TFDlgImage::OkHandler()
{
    LOGFKT("TFDlgImage::OkHandler");
    if (const TListItem* p = m_ListView.Selected())
        *m_pBild = p->pData != nullptr ? p->sCaption : AnsiString();
    *m_pImages = std::move(m_mapBilder);
    m_mapBilder.clear();
    m_ListView.Clear();
    m_Vorschau.reset();
    return mrOk;
}

} // namespace KavConfig
