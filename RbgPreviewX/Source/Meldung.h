// Meldung: a message box of the preview's windows through the user-dialog service, with Qt texts.
#pragma once

#include "MessageBox.h"
#include "QtText.h"

namespace RbgPreviewX {

inline int Meldung(const QString& sText, const QString& sTitel, UINT uTyp)
{
    return MessageBox(nullptr, WinQt::VonQt(sText).c_str(), WinQt::VonQt(sTitel).c_str(), uTyp);
}

} // namespace RbgPreviewX
