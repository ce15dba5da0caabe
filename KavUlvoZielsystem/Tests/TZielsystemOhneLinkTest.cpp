// The target system without the link to the tool: refused at construction, nothing read through it.
#include "EZielsystem.h"
#include "TZielsystem.h"

#include <gtest/gtest.h>

using namespace KavUlvoZielsystem;

namespace {

TEST(TZielsystemOhneLink, ConstructionIsRefusedWithAnError)
{
    for (const bool b8263 : {false, true})
    {
        try
        {
            TZielsystem Ziel(nullptr, b8263);
            ADD_FAILURE() << "a target system without a link was built";
        }
        catch (const EZielsystem& e)
        {
            EXPECT_EQ(e.sTitel.str(), "Zielsystem");
            EXPECT_EQ(e.sText.str(), "Keine Verbindung zur ETS");
            EXPECT_EQ(e.sFunktion.str(), "TZielsystem::TZielsystem");
        }
    }
}

} // namespace
