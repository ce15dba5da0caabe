// The screen cursor on Qt: the hourglass is Qt's wait cursor while a guard lives, also when an
// exception ends its scope; nested guards push one cursor.
#include "TCursorHourGlass.h"
#include "TQtSanduhr.h"
#include "TQtTestApplication.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <stdexcept>

namespace {

// The shape Qt shows over the application's windows; -1 for none of its own.
int Form()
{
    const QCursor* p = QGuiApplication::overrideCursor();
    return p != nullptr ? static_cast<int>(p->shape()) : -1;
}

} // namespace

TEST(TQtSanduhrTest, TheGuardShowsTheWaitCursorWhileItLivesAlsoOnAnException)
{
    WinQt::TestApplication();
    ASSERT_EQ(Form(), -1);
    {
        TCursorHourGlass Aussen;
        EXPECT_EQ(Form(), Qt::WaitCursor);
        {
            TCursorHourGlass Innen;
            EXPECT_EQ(Form(), Qt::WaitCursor);
        }
        EXPECT_EQ(Form(), Qt::WaitCursor);
        // An operation that ends early hands the default back while the guard still lives.
        TCursorHourGlass::SetScreenCursor(TCursorHourGlass::crDefault);
        EXPECT_EQ(Form(), -1);
    }
    EXPECT_EQ(Form(), -1);
    try
    {
        TCursorHourGlass Sanduhr;
        ASSERT_EQ(Form(), Qt::WaitCursor);
        throw std::runtime_error("Abbruch");
    }
    catch (const std::runtime_error&)
    {
    }
    EXPECT_EQ(Form(), -1);
    EXPECT_FALSE(WinQt::TQtSanduhr::Gezeigt());
}

TEST(TQtSanduhrTest, ADialogsOwnCursorStaysAboveAndBelowTheGuards)
{
    WinQt::TestApplication();
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        TCursorHourGlass Sanduhr;
        EXPECT_EQ(Form(), Qt::WaitCursor);
    }
    EXPECT_EQ(Form(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(Form(), -1);
}
