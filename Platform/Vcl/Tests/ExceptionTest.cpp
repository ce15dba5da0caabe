/*
 * Pins how the exception types describe themselves: ClassName() must follow the dynamic type even
 * through a base reference, and what() must deliver as UTF-8 the text that Message holds in
 * Windows-1252.
 */
#include "Exception.h"

#include <gtest/gtest.h>

namespace SomeLibrary
{
class E_Sample : public Exception
{
public:
    using Exception::Exception;
};
} // namespace SomeLibrary

namespace
{

TEST(ExceptionTest, ClassNameIsTheUnqualifiedMostDerivedName)
{
    // The reference member keeps the dynamic type; a member held by value would slice each case
    // down to Exception.
    struct Case { const Exception& e; const char* pName; };
    const Exception e("x");
    const EConvertError eConvert("x");
    const EFOpenError eOpen("x");
    const SomeLibrary::E_Sample eSample("x");
    for (const auto& c : {Case{e, "Exception"}, {eConvert, "EConvertError"}, {eOpen, "EFOpenError"}, {eSample, "E_Sample"}})
        EXPECT_EQ(c.e.ClassName(), c.pName);
}

TEST(ExceptionTest, WhatGivesTheMessageAsUtf8)
{
    try
    {
        throw EConvertError(Ansi("'Größe' ist ungültig"));
    }
    catch (const std::exception& e)
    {
        EXPECT_STREQ(e.what(), "'Größe' ist ungültig");
        const auto* pException = dynamic_cast<const Exception*>(&e);
        ASSERT_NE(pException, nullptr);
        // The literal is split because the hex escape would otherwise take the following e as a
        // third digit.
        EXPECT_EQ(pException->Message, "'Gr\xF6\xDF" "e' ist ung\xFCltig");
    }
    // A message changed after construction shows in what() too.
    Exception e("first");
    e.Message = "second";
    EXPECT_STREQ(e.what(), "second");
}

} // namespace
