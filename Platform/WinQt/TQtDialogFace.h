// TQtDialogFace: the Qt face of the user-dialog service - the GUI's message boxes, detail boxes, file
// dialogs, the non-modal progress dialog and the custom dialogs drawn by name.
//
// - Message box: the buttons, icon and default button of the MB_* flags; the answer of the button
//   pressed; closing the box answers Cancel where the box has it, else its default answer.
// - Detail box: the text with its icon; the detail text, source file, line and function behind the
//   box's expandable details.
// - File dialogs: the filter "Text|*.txt|All|*.*" as Qt's "Text (*.txt);;All (*.*)", the proposed
//   name and folder; IDOK with the field FileName, or IDCANCEL.
// - Progress: one non-modal dialog, opened by "start", moved by "set", closed by "stop"; the answer
//   is IDCANCEL once the user pressed its Cancel button, else 0. The press runs the request's
//   fnAbbruch at once. The dialog handles its events at each request and in FortschrittBedienen,
//   and the user's input goes to it alone then.
// - Custom: the drawing registered for the request's name; an unregistered name answers the request's
//   default answer and says so on standard error. ZeigeMitFoto grabs the drawing once shown and
//   closes it as Cancel (the user script's dialog screenshots).
// Calls from another thread are run on the GUI thread while the caller waits.
#pragma once

#include "TUserDialog.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <mutex>

class QProgressDialog;
class QWidget;

namespace WinQt {

class TQtDialogFace : public IUserDialogFace
{
public:
    // Draws one custom dialog modally with the parent and answers its modal result; writes its
    // outputs into the request's fields.
    using TZeichnung = std::function<int(TUserDialogRequest& request, QWidget* pParent)>;

    // fnParent gives the window the dialogs belong to (null: the active window).
    explicit TQtDialogFace(std::function<QWidget*()> fnParent = {});
    ~TQtDialogFace() override;

    void RegisterCustomDialog(const AnsiString& sName, TZeichnung fnZeichnung);
    // Whether a drawing is registered for the custom dialog of that name.
    bool HasCustomDialog(const AnsiString& sName);
    int Show(TUserDialogRequest& request) override;
    void FortschrittBedienen() override;
    // Shows a custom dialog as Show does, grabs it into the PNG file sDatei once it is shown (the
    // shown top-level window named as the request, else the modal dialog) and closes it as the
    // Escape key does; bGeschrieben tells whether the picture was written.
    int ZeigeMitFoto(TUserDialogRequest& request, const QString& sDatei, bool& bGeschrieben);

    // "Text|*.txt|All|*.*" -> "Text (*.txt);;All (*.*)"; a last name without pattern is dropped.
    static QString QtFilter(const AnsiString& sFilter);
    // The caption of a message-box answer: "OK", "Abbrechen", "Ja" ...
    static QString ButtonText(int nAnswer);

private:
    int ShowHere(TUserDialogRequest& request);
    int MessageBoxZeigen(TUserDialogRequest& request, bool bDetail);
    int DateiDialog(TUserDialogRequest& request);
    int Fortschritt(TUserDialogRequest& request);
    QWidget* Parent() const;

    std::function<QWidget*()> m_fnParent;
    std::mutex m_mutex;
    std::map<AnsiString, TZeichnung> m_Zeichnungen;
    QPointer<QProgressDialog> m_pFortschritt;
};

} // namespace WinQt
