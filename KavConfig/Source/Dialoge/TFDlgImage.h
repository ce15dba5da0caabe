// TFDlgImage: the dialog "Bilderliste" - the device's display pictures (133 x 48, monochrome, kept
// as BMP bytes by name) with a "[kein Bild]" entry, a preview of the selected one, adding from BMP
// files, deleting, a new empty picture file and the export of a picture for editing (both opened in
// the program the desktop associates with BMP files), and OK with the chosen name.
//
// Calling order: construct with the picture-name text and the images map (both must outlive the
// dialog), ShowModal. The dialog works on copies of the pictures: OK (1) moves them into the map and
// the chosen name into the text (empty for "[kein Bild]"); Cancel (2) drops them and leaves both.
//
// The dialog is a model (TUserDialogRequest::pModel, name "TFDlgImage"): a face shows ListView(),
// Vorschau() and the buttons' states and calls the handlers.
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "AnsiString.h"
#include "TListViewModel.h"
#include "TMemoryStream.h"
#include "TMonoBild.h"
#include "TUserDialog.h"
#include "WinTypes.h"

namespace KavConfig {

class TFDlgImage : public TUserDialogModel
{
public:
    using MImages = std::map<AnsiString, std::unique_ptr<TMemoryStream>>;
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static constexpr const char* pszDialogName = "TFDlgImage";
    static constexpr int nBildHoehe = 48;
    static constexpr int nBildBreite = 133;

    // pBild and pImages must not be null (else Exception).
    TFDlgImage(void* pOwner, int nMaxBilder, AnsiString* pBild, MImages* pImages, HWND hMain);

    int ShowModal();

    // --- The dialog, for the faces and play steps.
    TListViewModel& ListView() { return m_ListView; }
    // The selected picture (none for "[kein Bild]" or no selection).
    const std::optional<TMonoBild>& Vorschau() const { return m_Vorschau; }
    bool AddEnabled() const { return m_bAdd; }
    bool DeleteEnabled() const { return m_bDelete; }
    bool BearbeitenEnabled() const { return m_bBearbeiten; }
    const MImages& Arbeitskopie() const { return m_mapBilder; }

    // Selects only the item at nIndex (none outside the list) and runs ListViewChange.
    void Auswaehlen(int nIndex);
    void ListViewChange();
    void ButtonAddClick();
    void ButtonDeleteClick();
    void ButtonNewClick();
    void ButtonBearbeitenClick();
    // Whether the open-picture dialog may close with the file (the messages shown where not).
    bool OpenPictureDialogCanClose(const AnsiString& sDatei);

    // A name a picture may have in the blob: not empty, no CR, LF, "<" or ">".
    static bool NameErlaubt(const AnsiString& sName);
    // Why the list does not take the name (the prompt that asks for another), or empty when it does.
    AnsiString NamensFehler(const AnsiString& sName) const;

protected:
    int OkHandler() override;   // ButtonOkClick

private:
    void Init();
    void ShowImage();
    // A file dialog of the service; the chosen name, or empty after Cancel.
    AnsiString DateiDialog(TUserDialogKind eKind, const AnsiString& sTitel, const AnsiString& sVorschlag);
    static std::vector<std::uint8_t> Bytes(const TMemoryStream& s);

    void* m_pOwner;
    int m_nMaxBilder;
    AnsiString* m_pBild;
    MImages* m_pImages;
    HWND m_hMain;
    MImages m_mapBilder;
    AnsiString m_sBild;
    TListViewModel m_ListView;
    std::optional<TMonoBild> m_Vorschau;
    bool m_bAdd = true, m_bDelete = false, m_bBearbeiten = false;
};

} // namespace KavConfig
