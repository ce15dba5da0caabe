#include "TUserDialog.h"

#include "MessageBox.h"
#include "TConsoleDialogFace.h"

AnsiString TUserDialogRequest::Field(const AnsiString& sField) const
{
    auto it = Fields.find(sField);
    return it == Fields.end() ? AnsiString() : it->second;
}

const char* UserDialogKindName(TUserDialogKind eKind)
{
    switch (eKind)
    {
    case TUserDialogKind::MessageBox: return "message box";
    case TUserDialogKind::DetailBox: return "detail box";
    case TUserDialogKind::FileOpen: return "file open dialog";
    case TUserDialogKind::FileSave: return "file save dialog";
    case TUserDialogKind::Progress: return "progress dialog";
    case TUserDialogKind::Custom: return "custom dialog";
    }
    return "dialog";
}

int TUserDialogService::Show(TUserDialogRequest& request)
{
    if (request.nDefaultAnswer == 0)
    {
        switch (request.eKind)
        {
        case TUserDialogKind::MessageBox:
        case TUserDialogKind::DetailBox: request.nDefaultAnswer = MessageBoxDefaultAnswer(request.nFlags); break;
        case TUserDialogKind::FileOpen:
        case TUserDialogKind::FileSave:
        case TUserDialogKind::Custom: request.nDefaultAnswer = IDCANCEL; break;
        case TUserDialogKind::Progress: break;
        }
    }
    // The face runs without the lock, so that it may show further dialogs or be replaced meanwhile.
    if (request.pModel == nullptr)
        return Face()->Show(request);
    request.pModel->ResetOkPressed();
    int nAnswer = Face()->Show(request);
    if (nAnswer == IDOK && !request.pModel->OkPressed())
    {
        // OK on the dialog as it opened; an OK the model refuses leaves it as Cancel would.
        nAnswer = request.pModel->PressOk();
        if (nAnswer == 0)
            nAnswer = IDCANCEL;
    }
    return nAnswer;
}

std::shared_ptr<IUserDialogFace> TUserDialogService::SetFace(std::shared_ptr<IUserDialogFace> pFace)
{
    std::lock_guard lock(m_mutex);
    std::shared_ptr<IUserDialogFace> pPrevious = std::move(m_pFace);
    m_pFace = std::move(pFace);
    return pPrevious;
}

std::shared_ptr<IUserDialogFace> TUserDialogService::Face() const
{
    std::lock_guard lock(m_mutex);
    if (!m_pFace)
    {
        // Never destroyed, like the service.
        static const auto* pConsole = new std::shared_ptr<IUserDialogFace>(std::make_shared<TConsoleDialogFace>());
        return *pConsole;
    }
    return m_pFace;
}

TUserDialogService& UserDialogs()
{
    // Never destroyed: dialogs may still be shown while static objects are destroyed.
    static TUserDialogService* pService = new TUserDialogService;
    return *pService;
}

std::shared_ptr<IUserDialogFace> SetUserDialogFace(std::shared_ptr<IUserDialogFace> pFace)
{
    return UserDialogs().SetFace(std::move(pFace));
}
