// TFormCharTab: the character-table window - the 256 glyphs of a device's display font as 16 rows
// of 16 enlarged characters; the key combination and the character under the mouse in the status
// bar; select, copy, edit a glyph in the one-character dialog, import a character-set file, export
// the font.
//
// The caller hands in its character-set stream (not owned) and its window handle. Every accepted
// change and every import writes the stream at once as a complete character-set text and posts
// WM_USER_UPDATEPREVIEWCHARDATA to the caller; a close after changes asks whether to keep them, and
// No gives the stream its content at opening back. The close posts WM_USER_CHARTABCLOSED and the
// window deletes itself. The character map holds the glyphs as last loaded; edits go to the rows.
//
// While the table is built the platform's queue runs once per row (the progress dialog's cancel
// arrives then): meanwhile menu commands, imports and mouse edits are refused, and a close waits
// until the build has ended.
#pragma once

#include <QImage>
#include <QMainWindow>

#include <memory>
#include <vector>

#include "TDispIdRow.h"
#include "TStringList.h"
#include "TZeichensatzLeser.h"
#include "WinTypes.h"

class QAction;
class QLabel;
class QMenu;
class TMemoryStream;
class TStream;

namespace NobexKavPreviewFenster {

class TDlgCharMod;
class TQtCanvas;

// The numbers of the messages posted to the caller and received from the progress dialog.
struct TCharTabMessages
{
    static constexpr UINT WM_USER_CHARTABCLOSED = WM_USER + 115;
    static constexpr UINT WM_USER_PROGRESSSTOP = WM_USER + 123;
    static constexpr UINT WM_USER_SETCHARTABWINDOW = WM_USER + 161;
    static constexpr UINT WM_USER_UPDATEPREVIEWCHARDATA = WM_USER + 162;
    static constexpr UINT WM_USER_SETMODALCHARTABWINDOW = WM_USER + 181;
};

class TFormCharTab : public QMainWindow
{
    Q_OBJECT
public:
    // The visible window over the caller's stream; pTexte is copied and padded to 31 texts.
    TFormCharTab(QWidget* pOwner, HWND hCaller, TStream* pCharSet, const TStringList* pTexte);
    ~TFormCharTab() override;

    // Part of the character-set text's rules on this window's own map.
    bool LoadS19Stream(TStream* pS19) { return m_Leser.LoadS19Stream(pS19); }
    // The table's glyphs (the map's for codes the rows do not hold) as a character-set text.
    void SaveS19Stream(TMemoryStream* pOut) const;

    void BuildTable();
    void DrawTable();
    void DrawSelection();
    int SelectCharAtMouse();
    void EditSelectedChar();

    // The image's events at image coordinates, and the menu commands.
    void PaintBox1Click(int x, int y);
    void PaintBox1DblClick(int x, int y);
    void PaintBox1MouseMove(int x, int y);
    void MDateiClick();
    void MBearbeitenClick();
    void MImportClick();
    void MExportClick();
    void MCloseClick();
    void MZeichenClick();
    void MCopyClick();

    // Deletes the window without the close question (the main program closing its device).
    void OhneFrageLoeschen();

    // For the exports and tests.
    HWND GetHandle() const { return m_hWnd; }
    const std::vector<NobexKavPreview::TDispIdRow>& Rows() const { return m_vecRows; }
    const NobexKavPreview::MZeichenMap& ZeichenMap() const { return m_mapZeichen; }
    const QImage& Bild() const { return m_Bild; }
    int GetSelected() const { return m_nSelected; }
    bool GetModified() const { return m_bModified; }
    NobexKavPreview::TRect GetFrame() const { return m_rFrame; }
    struct TGitter
    {
        int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0, nCellWidth = 0, nCellHeight = 0;
    } Gitter;
    QWidget* Image1 = nullptr;
    QLabel* aPanels[2] = {nullptr, nullptr};
    QAction* MImport = nullptr;
    QAction* MExport = nullptr;
    QAction* MClose = nullptr;
    QAction* MCopy = nullptr;
    QAction* MWork = nullptr;
    QMenu* MDatei = nullptr;
    QMenu* MBearbeiten = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // closeEvent's body, under the guard there.
    void Schliessen(QCloseEvent& Event);
    LRESULT Dispatch(UINT nMsg, WPARAM wParam, LPARAM lParam);
    AnsiString Text(int n) const { return m_Texte.Get(n); }
    // The character code under (x, y), -1 for none; j the index in its row.
    int CodeAt(int x, int y, int* pnRow = nullptr, int* pnIndex = nullptr) const;
    void SchreibeStream();
    void Poste(UINT nMsg, LPARAM lParam = 0) const;
    void Groesse(int nClientWidth, int nClientHeight);
    void ZeichneAufBild(const std::function<void(TQtCanvas&)>& fn);

    HWND m_hWnd = nullptr;
    HWND m_hCaller = nullptr;
    TStream* m_pCharSet = nullptr;
    std::unique_ptr<TMemoryStream> m_pBackup;
    TStringList m_Texte;
    NobexKavPreview::MZeichenMap m_mapZeichen;
    NobexKavPreview::TZeichensatzLeser m_Leser;
    std::vector<NobexKavPreview::TDispIdRow> m_vecRows;
    QImage m_Bild;
    int m_nZoom = 2;
    int m_nSelected = -1;
    NobexKavPreview::TRect m_rFrame{-1, -1, -1, -1};
    int m_nMausX = -1;
    int m_nMausY = -1;
    bool m_bModified = false;
    bool m_bAbbruch = false;
    bool m_bBaut = false;
    bool m_bSchliessenNachBau = false;
    bool m_bOhneFrage = false;
    TDlgCharMod* m_pDialog = nullptr;
};

} // namespace NobexKavPreviewFenster
