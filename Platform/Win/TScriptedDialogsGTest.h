// TScriptedDialogsGTest: GoogleTest glue for the scripted dialog face - for test programs only.
//
// TScriptedDialogsGuard installs a TScriptedDialogFace for its scope; at its end (or at Check()) it
// adds a GoogleTest failure for every unexpected dialog and every queued answer left unused.
// TScriptedDialogsTest is a fixture that holds one guard for each test:
//
//     class TMyTest : public TScriptedDialogsTest {};
//     TEST_F(TMyTest, AsksFirst) { Dialogs->Expect(IDYES, "Frage"); ...; }
//
// Header only, so that the Win library itself does not link GoogleTest.
#pragma once

#include "TScriptedDialogFace.h"

#include <gtest/gtest.h>

#include <memory>

class TScriptedDialogsGuard
{
public:
    TScriptedDialogsGuard() : m_pFace(std::make_shared<TScriptedDialogFace>()), m_scope(m_pFace) {}
    ~TScriptedDialogsGuard() { Check(); }
    TScriptedDialogsGuard(const TScriptedDialogsGuard&) = delete;
    TScriptedDialogsGuard& operator=(const TScriptedDialogsGuard&) = delete;

    TScriptedDialogFace& Face() { return *m_pFace; }
    TScriptedDialogFace* operator->() { return m_pFace.get(); }

    // Reports what went wrong so far and forgets it.
    void Check()
    {
        for (const std::string& sFailure : m_pFace->Failures())
            ADD_FAILURE() << "Scripted dialogs: " << sFailure;
        for (const std::string& sUnused : m_pFace->Unused())
            ADD_FAILURE() << "Scripted dialogs: " << sUnused;
        m_pFace->Reset();
    }

private:
    std::shared_ptr<TScriptedDialogFace> m_pFace;
    TUserDialogFaceScope m_scope;
};

class TScriptedDialogsTest : public ::testing::Test
{
protected:
    TScriptedDialogsGuard Dialogs;
};
