// ZsBusTest: the fixture of the target-system tests that reach the bus - test clock, scripted
// dialogs, the scripted panel bus behind the stand-in, the link, and a facade on the EIB medium for
// the panel 1.1.5.
#pragma once

#include "EZielsystem.h"
#include "TClock.h"
#include "TScriptedDialogsGTest.h"
#include "TSkriptBus.h"
#include "TZielsystem.h"
#include "TZsUmgebung.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace ZsTest {

class ZsBusTest : public ::testing::Test
{
protected:
    std::unique_ptr<KavUlvoZielsystem::TZielsystem> Neu()
    {
        auto p = std::make_unique<KavUlvoZielsystem::TZielsystem>(&Umgebung.Link(), false);
        p->SetMedium(KavUlvoZielsystem::mdEib);
        p->SetNewPhysAddr(0x1105);
        p->SetOldPhysAddr(0x1105);
        p->SetMode(2);
        return p;
    }

    // The EZielsystem fn throws, as "text | detail"; "" when none.
    static std::string Fehler(const std::function<void()>& fn)
    {
        try
        {
            fn();
        }
        catch (const KavUlvoZielsystem::EZielsystem& e)
        {
            return (e.sText + " | " + e.sDetail).str();
        }
        return "";
    }

    TTestClock Uhr;
    TScriptedDialogsGuard Dialogs;
    TSkriptBus Bus;
    TZsUmgebung Umgebung{Bus};
};

} // namespace ZsTest
