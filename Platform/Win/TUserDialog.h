// TUserDialog: the user-dialog service - the one road to every message box, question, detail box,
// file dialog, progress dialog and named custom dialog.
//
// Calling order: code that wants the user fills a TUserDialogRequest and calls
// UserDialogs().Show(request) on its own thread (MessageBox, the detail box of FaultReport and the
// dialog libraries do this). The service hands the request to the face in effect, on the calling
// thread, and returns the face's answer; the face may write results back into the request (the
// chosen file name, fields of a custom dialog).
//
// Custom dialogs with a model: the request's pModel is the caller's object behind the dialog (valid
// during Show). A face shows that object and hands every click and key to its handlers; a face
// decides nothing itself. An OK answered without the model's OK handler having run (a scripted or
// console answer) is run by the service after the face returns: OK on the dialog as it opened.
//
// Faces:  a Qt face           the GUI's dialogs (added with the main program's windows)
//         TScriptedDialogFace answers queued by a test; an unexpected box fails the test
//         TConsoleDialogFace  headless runs: text to standard error, the default button
// The console face is in effect until a program or test installs another (SetUserDialogFace or,
// for a scope, TUserDialogFaceScope). Installing is thread-safe; a face must itself be safe for
// calls from every thread that shows dialogs.
#pragma once

#include "AnsiString.h"
#include "WinTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>

enum class TUserDialogKind
{
    MessageBox,     // text, caption, MB_* flags; answer IDOK, IDYES ...
    DetailBox,      // a message box with a detail text and the source position (fields below)
    FileOpen,       // answer IDOK with field FileName, or IDCANCEL
    FileSave,       // the same; field FileName may propose a name
    Progress,       // a non-modal progress display; answer IDCANCEL when the user asked to stop, else 0
    Custom          // a dialog named by sName, its inputs and outputs in Fields
};

// Names of the fields the service's own kinds use. Libraries that add custom dialogs name theirs.
namespace UserDialogField
{
inline constexpr const char* SourceFile = "SourceFile";   // DetailBox: reporting source unit
inline constexpr const char* Line = "Line";               // DetailBox: line number as text
inline constexpr const char* Function = "Function";       // DetailBox: qualified method name
inline constexpr const char* FileName = "FileName";       // FileOpen/FileSave: proposed in, chosen out
inline constexpr const char* Filter = "Filter";           // FileOpen/FileSave: "Text|*.txt|All|*.*"
inline constexpr const char* InitialDir = "InitialDir";   // FileOpen/FileSave
inline constexpr const char* DefaultExt = "DefaultExt";   // FileOpen/FileSave
inline constexpr const char* FilterIndex = "FilterIndex"; // FileOpen/FileSave: 1-based filter shown in, chosen out
inline constexpr const char* CreatePrompt = "CreatePrompt"; // FileSave: "1" asks before a name that does not exist is taken
inline constexpr const char* PathMustExist = "PathMustExist"; // FileSave: "1" refuses a name whose folder does not exist
} // namespace UserDialogField

// The object behind a custom dialog that has one; its handlers are the dialog's behaviour.
class TUserDialogModel
{
public:
    virtual ~TUserDialogModel() = default;
    // Presses OK as a user does: runs the OK handler and answers the modal result it gives
    // (0: the dialog stays open).
    int PressOk()
    {
        m_bOkPressed = true;
        return OkHandler();
    }
    bool OkPressed() const { return m_bOkPressed; }
    // The service calls this before each Show.
    void ResetOkPressed() { m_bOkPressed = false; }

protected:
    virtual int OkHandler() = 0;

private:
    bool m_bOkPressed = false;
};

struct TUserDialogRequest
{
    TUserDialogKind eKind = TUserDialogKind::MessageBox;
    AnsiString sName;               // Custom: the dialog's name
    AnsiString sCaption;
    AnsiString sText;
    AnsiString sDetail;             // DetailBox: the detail text
    UINT nFlags = 0;                // MB_* buttons, icon and default button (MessageBox.h)
    int nDefaultAnswer = 0;         // answer of the default button; the service fills it from nFlags
    HWND hOwner = nullptr;
    std::map<AnsiString, AnsiString> Fields;
    TUserDialogModel* pModel = nullptr;   // Custom: the dialog's model, or none (a dialog on fields)
    // FileOpen/FileSave, may be empty: called while the dialog is open when the user picks another
    // filter, with the name in the file-name box and the new 1-based filter index; answers the name
    // the box shows then (the dialog's type-change handler).
    std::function<AnsiString(const AnsiString& sName, int nFilterIndex)> fnFilterChange;
    // Progress, may be empty: called once on the face's thread at the moment the user presses the
    // dialog's Cancel, by a face whose dialog stays open between requests; the answers of the
    // requests that follow still say IDCANCEL.
    std::function<void()> fnAbbruch;

    AnsiString Field(const AnsiString& sField) const;
    void SetField(const AnsiString& sField, const AnsiString& sValue) { Fields[sField] = sValue; }
};

// "message box", "detail box", ...; for diagnostics and recorded requests.
const char* UserDialogKindName(TUserDialogKind eKind);

class IUserDialogFace
{
public:
    virtual ~IUserDialogFace() = default;
    // Called by TUserDialogService::Show on the thread that wants the dialog; returns when the
    // dialog is closed (a progress request returns at once). nDefaultAnswer is filled in.
    virtual int Show(TUserDialogRequest& request) = 0;
    // Called by code that waits for other work (a reply over the bus) while a progress dialog may be
    // open, on the thread that showed it: a face whose dialog stays open between requests lets it
    // repaint and take its Cancel there, and lets no other window take the user's input. The
    // default does nothing.
    virtual void FortschrittBedienen() {}
};

class TUserDialogService
{
public:
    int Show(TUserDialogRequest& request);
    // The face's FortschrittBedienen (above).
    void FortschrittBedienen() { Face()->FortschrittBedienen(); }
    // Installs a face (nullptr: the console face) and returns the one that was in effect.
    std::shared_ptr<IUserDialogFace> SetFace(std::shared_ptr<IUserDialogFace> pFace);
    std::shared_ptr<IUserDialogFace> Face() const;

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<IUserDialogFace> m_pFace;
};

TUserDialogService& UserDialogs();
std::shared_ptr<IUserDialogFace> SetUserDialogFace(std::shared_ptr<IUserDialogFace> pFace);

// Installs a face for a scope and restores the previous one at its end.
class TUserDialogFaceScope
{
public:
    explicit TUserDialogFaceScope(std::shared_ptr<IUserDialogFace> pFace) : m_pPrevious(SetUserDialogFace(std::move(pFace))) {}
    ~TUserDialogFaceScope() { SetUserDialogFace(m_pPrevious); }
    TUserDialogFaceScope(const TUserDialogFaceScope&) = delete;
    TUserDialogFaceScope& operator=(const TUserDialogFaceScope&) = delete;

private:
    std::shared_ptr<IUserDialogFace> m_pPrevious;
};
