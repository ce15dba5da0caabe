// Spaeter: the dialog tests' way to play a modal dialog that a face opens and waits on.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

// Runs fn on the next modal dialog once it is shown.
inline void Spaeter(std::function<void(QDialog&)> fn)
{
    QTimer::singleShot(0, [fn] {
        auto* pDlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(pDlg, nullptr);
        // The dialog is the active window, as a user's dialog is (keys and focus go there).
        QApplication::setActiveWindow(pDlg);
        fn(*pDlg);
        // A step that failed leaves no dialog open behind it.
        if (::testing::Test::HasFatalFailure() && pDlg->isVisible())
            pDlg->reject();
    });
}
