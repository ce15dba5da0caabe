// Tests of the display-level folders and the module folders.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "NobexHostMessages.h"
#include "TDisplayEbene1.h"
#include "TDisplayEbene2.h"
#include "TKavTestHost.h"
#include "TOrdnerHardwareModul.h"
#include "TOrdnerSoftwareModul.h"
#include "TScriptedDialogsGTest.h"

using namespace NobexBasic;
using namespace NobexKav;
using KavTestHost::TKavTestHost;

namespace {

// One row of the table at the end: how to build a folder, and the values the shared test body
// expects from it.
struct TOrdnerFall
{
    const char* pszName;
    // Takes the host as an argument because the rows are made before a fixture, and with it a
    // host, exists.
    std::function<std::unique_ptr<TOrdner>(void*)> fnErzeuge;
    int nTyp;
    int nIcon;
    int nPosId;
    // Name expected after a rename to "Umbenannt" and a following DatenAbgleich; "Umbenannt"
    // itself means that the type keeps the new name.
    const char* pszNameNachAbgleich;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TOrdnerFall; without it, a failure prints the row as raw bytes.
void PrintTo(const TOrdnerFall& Fall, std::ostream* os) { *os << Fall.pszName; }

// System 9 and parent 20 are fixed here, and the test expects both again in the written record.
// Only the name's pointer is captured, so pass string literals.
template <class T>
std::function<std::unique_ptr<TOrdner>(void*)> Erzeuger(const char* pszName)
{
    return [pszName](void* pHost) { return std::make_unique<T>(pHost, 9, 20, pszName, 0); };
}

class TKavOrdnerTest : public ::testing::TestWithParam<TOrdnerFall>
{
protected:
    // Declared before Host, so it is built first and still exists while Host is destroyed.
    TScriptedDialogsGuard Dialogs;
    TKavTestHost Host;
};

} // namespace

TEST_P(TKavOrdnerTest, FolderTypeRecordAndStandardName)
{
    const TOrdnerFall& Fall = GetParam();
    std::unique_ptr<TOrdner> pOrdner = Fall.fnErzeuge(Host.Host());
    EXPECT_EQ(pOrdner->GetTyp(), Fall.nTyp);
    EXPECT_EQ(pOrdner->GetIcon(), Fall.nIcon);
    EXPECT_EQ(pOrdner->ListStyle(), 0);
    EXPECT_EQ(pOrdner->GetQuickHelpIndexOffset(), 0);
    EXPECT_FALSE(pOrdner->GlobalParameterEnabled());
    // The table's four folder types and 6335: no folder takes itself or another folder as a child.
    for (int nTyp : {6335, 6374, 6384, 6390, 6391})
        EXPECT_FALSE(pOrdner->AllowChild(nTyp));
    EXPECT_FALSE(pOrdner->AllowDrop(pOrdner.get()));
    AnsiString sMeldung;
    EXPECT_EQ(pOrdner->WriteGlobalParameter(nullptr, nullptr, sMeldung), 1);

    pOrdner->SetPosId(Fall.nPosId);
    TDatenStruktur d;
    // The position id travels in Param1, for example 45 for the hardware folder.
    pOrdner->Write(d);
    EXPECT_EQ(d.Typ, Fall.nTyp);
    EXPECT_EQ(d.Param1, Fall.nPosId);
    EXPECT_EQ(d.Parent, 20);
    EXPECT_EQ(d.System, 9);
    EXPECT_EQ(AnsiToUtf8(pOrdner->GetName(true)), AnsiToUtf8(d.Name)); // never with the position

    pOrdner->SetName("Umbenannt");
    // Three types return to their standard name; the level-2 folder keeps "Umbenannt".
    EXPECT_TRUE(pOrdner->DatenAbgleich(false, false));
    EXPECT_EQ(AnsiToUtf8(pOrdner->GetName(false)), Fall.pszNameNachAbgleich);
}

// pszName becomes the test name's suffix, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Ordner, TKavOrdnerTest,
    ::testing::Values(
        TOrdnerFall{"DisplayEbene1", Erzeuger<TDisplayEbene1>("Display-Ebene 1"), 6374, 32, 2, "Display-Ebene 1"},
        TOrdnerFall{"DisplayEbene2", Erzeuger<TDisplayEbene2>("Display-Ebene 2-3"), 6384, 32, 1, "Umbenannt"},
        TOrdnerFall{"HardwareModul", Erzeuger<TOrdnerHardwareModul>("e2i-Module"), 6391, 69, 45, "e2i-Module"},
        TOrdnerFall{"SoftwareModul", Erzeuger<TOrdnerSoftwareModul>("Software-Module"), 6390, 68, 40, "Software-Module"}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST(TKavOrdner, LevelOneFolderWithoutStandardNameKeepsItsNameAndReportsFalse)
{
    TScriptedDialogsGuard Dialogs;
    TKavTestHost Host;
    // Set before DatenAbgleich runs: with 0 as the answer to code 15, the level-1 folder has no
    // standard name to take over.
    Host.SetDatenTransportHandler(15, [](tagRecDatenTransport&) { return LRESULT(0); });
    TDisplayEbene1 Ordner(Host.Host(), 9, 20, "Eigener Name", 0);
    EXPECT_FALSE(Ordner.DatenAbgleich(true, true));
    EXPECT_EQ(Ordner.GetName(false), "Eigener Name");
    // The module folders keep the folder base's rule: true whatever the host answers.
    TOrdnerSoftwareModul Software(Host.Host(), 9, 20, "Eigener Name", 0);
    EXPECT_TRUE(Software.DatenAbgleich(true, true));
    EXPECT_EQ(Software.GetName(false), "Eigener Name");
}
