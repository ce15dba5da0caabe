// TDlgBitmapEditor: the bitmap editor dialog around a TCtrlBitmapEditor - zoom box, undo and redo,
// clipboard, loading a picture file, and OK, Cancel and Apply, which hand the picture back.
//
// ImageChanged carries the edited picture on Apply and on OK; Closed follows OK and every rejection.
// While Apply emits, SetImage is ignored, so an owner that answers with SetImage keeps the history.
// The last picture folder is the per-user setting ImageDir (INI format, organisation
// "Vexa Diveroziri GmbH", application "Bramwel").
#pragma once

#include "Editorfenster.h"
#include "TDlgBitmapEditorBase.h"

#include <QColor>
#include <QImage>

class QButtonGroup;
class QMimeData;

namespace RbgPreviewX {

class TCtrlBitmapEditor;

class TDlgBitmapEditor : public TDlgBitmapEditorBase
{
    Q_OBJECT
public:
    static constexpr const char* pSchluesselBildordner = "/HW Plug-Ins/Bramwel_020251/ImageDir";

    explicit TDlgBitmapEditor(QWidget* pParent = nullptr, const char* pName = nullptr, bool bModal = false,
                              Qt::WindowFlags fl = flEditorfenster);

    // A picture on the clipboard: its "image/bmp", else Qt's own picture where the platform offers
    // that instead. The picture is null when neither is there (or the bitmap does not decode).
    static bool ZwischenablageHatBild(const QMimeData* pDaten);
    static QImage ZwischenablageBild(const QMimeData* pDaten);

    TCtrlBitmapEditor& Canvas() { return *m_pCanvas; }
    QButtonGroup& PixelModusGruppe() { return *m_pGruppeModus; }
    QButtonGroup& WerkzeugGruppe() { return *m_pGruppeWerkzeug; }

    void SetImage(const QImage& img);
    QImage GetImage() const;
    void SetZoom(int nProzent);
    int GetZoom() const;
    bool IsDirty() const;
    void SetBackgroundColor(const QColor& c);
    QColor GetBackgroundColor() const;
    void SetPixelOffColor(const QColor& c);
    QColor GetPixelOffColor() const;
    void SetPixelOnColor(const QColor& c);
    QColor GetPixelOnColor() const;

signals:
    void ImageChanged(const QImage& img);
    void Closed();

protected slots:
    void OnOpenImage();
    void OnCmbZoom(const QString& sText);
    void OnBtnCut();
    void OnBtnCopy();
    void OnBtnPaste();
    void OnPbApply();
    void reject() override;
    void accept() override;
    void languageChange() override;
    void UpdateButtons();

private:
    TCtrlBitmapEditor* m_pCanvas;
    QButtonGroup* m_pGruppeModus;
    QButtonGroup* m_pGruppeWerkzeug;
    bool m_bApplying = false;
    bool m_bZoomFuehrt = false;
};

} // namespace RbgPreviewX
