// Tests of the list view model: items keep their data and order; bad positions are range errors.
#include "TListViewModel.h"

#include <gtest/gtest.h>

#include "Exception.h"

TEST(TListViewModel, ItemsKeepCaptionSubItemsAndDataInOrder)
{
    TListView list;
    int a = 0, b = 0;
    TListItem* p1 = list.Add();
    p1->sCaption = "Zeile 1";
    p1->lstSubItems = {"Schalten", "1/0/1"};
    p1->pData = &a;
    TListItem* p2 = list.Add();
    p2->sCaption = "Zeile 2";
    p2->pData = &b;

    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(0), p1); // items keep their address while others are added
    EXPECT_EQ(list.Item(0)->lstSubItems[1], "1/0/1");
    EXPECT_EQ(list.IndexOfData(&b), 1);
    EXPECT_EQ(list.IndexOfData(nullptr), -1);

    list.Delete(0);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(0)->sCaption, "Zeile 2");
    EXPECT_EQ(list.IndexOfData(&a), -1);

    EXPECT_THROW(list.Item(1), ERangeError);
    EXPECT_THROW(list.Delete(-1), ERangeError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}
