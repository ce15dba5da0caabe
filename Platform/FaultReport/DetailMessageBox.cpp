/*
 * Packs the texts of a fault message into one dialog request of the kind DetailBox and hands it to
 * UserDialogs(), whose answer goes back to the caller unchanged.
 */
#include "DetailMessageBox.h"

#include "TUserDialog.h"

// Converting the arguments to AnsiString selects the other overload; passing the pointers on as
// they are would make this function call itself without end.
int _ShowDetailMessageBox(const char* sMessage, const char* sCaption, const char* sDetail, const char* sSourceFile,
                          const char* sLine, const char* sFunction, UINT nStyle)
{
    // A NULL text is an empty one.
    return _ShowDetailMessageBox(AnsiString(sMessage), AnsiString(sCaption), AnsiString(sDetail), AnsiString(sSourceFile),
                                 AnsiString(sLine), AnsiString(sFunction), nStyle);
}

int _ShowDetailMessageBox(const AnsiString& sMessage, const AnsiString& sCaption, const AnsiString& sDetail,
                          const AnsiString& sSourceFile, const AnsiString& sLine, const AnsiString& sFunction,
                          UINT nStyle)
{
    TUserDialogRequest request;
    request.eKind = TUserDialogKind::DetailBox;
    request.sText = sMessage;
    request.sCaption = sCaption;
    request.sDetail = sDetail;
    request.nFlags = nStyle;
    request.SetField(UserDialogField::SourceFile, sSourceFile);
    request.SetField(UserDialogField::Line, sLine);
    request.SetField(UserDialogField::Function, sFunction);
    return UserDialogs().Show(request);
}
