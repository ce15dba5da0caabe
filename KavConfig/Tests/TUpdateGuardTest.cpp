// The update guard ends what it began on every way out of its scope, in the order given, and a
// begin that fails ends the updates begun before it.
#include "TUpdateGuard.h"

#include "TDrawGridSE.h"
#include "TTreeViewModel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using KavConfig::TUpdateGuard;

// A project window's tree as the guard sees it; the second begin of "B" fails when asked to.
struct TFenster
{
    std::string sName;
    std::vector<std::string>* pLog;
    bool bBeginScheitert = false;
    void TreeBeginUpdate()
    {
        if (bBeginScheitert)
            throw std::runtime_error("begin");
        pLog->push_back(sName + " begin");
    }
    void TreeEndUpdate() { pLog->push_back(sName + " end"); }
};

// Leaves its scope early or by an exception while the tree and the grid are in update.
bool Bearbeite(TTreeNodes& Nodes, TDrawGridSE& Grid, bool bWerfen)
{
    const TUpdateGuard UpdateBaum(Nodes);
    const TUpdateGuard UpdateGrid(&Grid);
    if (!Nodes.IsUpdating() || !Grid.IsUpdating())
        return false;
    if (bWerfen)
        throw std::runtime_error("mitten im Update");
    return true;
}

TEST(TUpdateGuardTest, EarlyReturnAndExceptionEndTheUpdate)
{
    TTreeView Baum;
    TDrawGridSE Grid;
    EXPECT_TRUE(Bearbeite(Baum.Items(), Grid, false));
    EXPECT_FALSE(Baum.Items().IsUpdating());
    EXPECT_FALSE(Grid.IsUpdating());
    EXPECT_THROW(Bearbeite(Baum.Items(), Grid, true), std::runtime_error);
    EXPECT_FALSE(Baum.Items().IsUpdating());
    EXPECT_FALSE(Grid.IsUpdating());
}

TEST(TUpdateGuardTest, SeveralWindowsBeginAndEndInOrderAndAFailedBeginEndsTheOthers)
{
    std::vector<std::string> lstLog;
    TFenster A{"A", &lstLog}, B{"B", &lstLog}, C{"C", &lstLog};
    {
        const TUpdateGuard<TFenster> Update({&A, nullptr, &B});
        lstLog.push_back("work");
    }
    EXPECT_EQ(lstLog, (std::vector<std::string>{"A begin", "B begin", "work", "A end", "B end"}));

    lstLog.clear();
    B.bBeginScheitert = true;
    EXPECT_THROW(TUpdateGuard<TFenster>({&A, &B, &C}), std::runtime_error);
    EXPECT_EQ(lstLog, (std::vector<std::string>{"A begin", "A end"}));
}

} // namespace
