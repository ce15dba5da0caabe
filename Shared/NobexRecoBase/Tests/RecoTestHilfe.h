// Helpers of the reconstruction base's tests: streams from text, the boxes the scripted face saw.
#pragma once

#include "TMemoryStream.h"
#include "TScriptedDialogsGTest.h"

#include <memory>
#include <string>
#include <vector>

namespace RecoTest {

inline std::unique_ptr<TMemoryStream> Stream(const std::string& s)
{
    auto p = std::make_unique<TMemoryStream>();
    p->WriteBuffer(s.data(), static_cast<int>(s.size()));
    p->SetPosition(0);
    return p;
}

inline std::string Text(const TMemoryStream& s)
{
    return std::string(static_cast<const char*>(s.Memory()), static_cast<std::size_t>(const_cast<TMemoryStream&>(s).Size()));
}

// What one box showed, in the system's 8-bit text.
struct TBox
{
    std::string sCaption, sText, sDetail, sFunction;
    unsigned nFlags = 0;
    bool bDetail = false;
};

inline std::vector<TBox> Boxen(TScriptedDialogsGuard& Dialogs)
{
    std::vector<TBox> v;
    for (const TUserDialogRequest& r : Dialogs->Shown())
    {
        if (r.eKind == TUserDialogKind::Progress)
            continue;
        v.push_back({r.sCaption.str(), r.sText.str(), r.sDetail.str(), r.Field(UserDialogField::Function).str(),
                     static_cast<unsigned>(r.nFlags), r.eKind == TUserDialogKind::DetailBox});
    }
    return v;
}

} // namespace RecoTest
