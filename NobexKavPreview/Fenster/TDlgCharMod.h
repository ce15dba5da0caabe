// TDlgCharMod: the one-character dialog - edits one display glyph as a grid of framed dots that
// the user toggles with any mouse button, beside a preview at the table's scale.
//
// Results (exec): 1 OK when the glyph was changed since opening or since the last Verwerfen (a dot
// toggled and toggled back counts as a change), 2 Cancel for OK without a change or any other close,
// 3 Abort from the abort button. After 1 the caller reads GetWorte().
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

#include "TDispChar.h"

class QGroupBox;
class QPushButton;
class TStringList;

namespace NobexKavPreviewFenster {

class TQtCanvas;

class TDlgCharMod : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ncOk = 1;
    static constexpr int ncCancel = 2;
    static constexpr int ncAbort = 3;

    // vecWorte: the glyph's six column words. pTexte with 31 entries or more gives the captions
    // (15 dialog, 26 OK, 27 abort, 28 discard, 29 preview); otherwise the design captions stay.
    TDlgCharMod(QWidget* pOwner, std::vector<unsigned long> vecWorte, const TStringList* pTexte);
    ~TDlgCharMod() override;

    // The edit character's words.
    std::vector<unsigned long> GetWorte() const;
    bool GetModified() const { return m_bModified; }
    const NobexKavPreview::TDispCharEdit& EditZeichen() const { return *m_pEdit; }
    const NobexKavPreview::TDispChar& VorschauZeichen() const { return *m_pVorschau; }

    // The handlers, called by the drawings and the buttons (and by tests as a user would).
    void PaintBoxEditMouseDown(int x, int y);
    void ButtonVerwerfenClick();
    void BitBtn1Click();
    void BitBtn2Click();
    // Paint the edit grid with its frame and silver unset dots, and the preview.
    void PaintBoxEditPaint(TQtCanvas& Canvas);
    void PaintBoxShowPaint(TQtCanvas& Canvas);

    QPushButton* BitBtn1 = nullptr;
    QPushButton* ButtonVerwerfen = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QWidget* PaintBoxEdit = nullptr;
    QWidget* PaintBoxShow = nullptr;

protected:
    void reject() override;

private:
    static void Einrichten(NobexKavPreview::TDispCharBasis& z, int nLeft, int nTop,
                           const std::vector<unsigned long>& vecWorte);

    std::vector<unsigned long> m_vecWorteStart;
    std::unique_ptr<NobexKavPreview::TDispChar> m_pVorschau;
    std::unique_ptr<NobexKavPreview::TDispCharEdit> m_pEdit;
    bool m_bModified = false;
};

} // namespace NobexKavPreviewFenster
