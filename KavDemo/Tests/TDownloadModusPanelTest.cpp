// The download request's mode bits on the real target-system object and the simulated panel (one
// process, TDemoImProzess): mode 0 sends nothing and answers 0; mode 1 programs the physical address
// only; mode 3 whose address programming fails does nothing else; modes 4 and 5 never program the
// address; a read-out that fails ends the request with 0 before the compile.
#include "TDemoImProzess.h"

#include "RecPanelZustand.h"
#include "TFormMainKav.h"
#include "TPanelSimBus.h"
#include "TUserDialog.h"

#include <gtest/gtest.h>

namespace {

using namespace KavDemo;
using PanelSim::TEnumFehlerArt;

// Answers every dialog with its default button and keeps what it showed.
class TProtokollDialoge : public IUserDialogFace
{
public:
    int Show(TUserDialogRequest& r) override
    {
        lstGezeigt.push_back(r.sCaption.str() + ": " + r.sText.str());
        return r.nDefaultAnswer;
    }
    std::vector<std::string> lstGezeigt;
};

struct TModusFall
{
    const char* sName;
    std::uint16_t wMode;
    TEnumFehlerArt::TEnum eFehler;   // armed at the first call of sFehlerBei
    const char* sFehlerBei;          // "" none
    int nAntwort;
    bool bAdresse;                   // the address programming was tried (DbDoDownload2 on the bus)
    bool bAuslesen;                  // the read-out ran ('@')
    bool bKompiliert;                // the compiler wrote its download description
};

void PrintTo(const TModusFall& f, std::ostream* os) { *os << f.sName; }

class TDownloadModusPanelTest : public ::testing::TestWithParam<TModusFall>
{
protected:
    void SetUp() override { SetUserDialogFace(pDialoge); }
    void TearDown() override { SetUserDialogFace(nullptr); }
    std::shared_ptr<TProtokollDialoge> pDialoge = std::make_shared<TProtokollDialoge>();
};

TEST_P(TDownloadModusPanelTest, AnswersAndBusCalls)
{
    const TModusFall& f = GetParam();
    TDemoImProzess Demo;
    ASSERT_EQ(Demo.Create(), 1);
    const std::vector<std::uint8_t> Blob = Demo.Blob();
    if (*f.sFehlerBei)
        Demo.Bus().FehlerSetzen(f.eFehler, f.sFehlerBei, 1, true);
    const PanelSim::RecPanelZaehler a = Demo.Bus().GetZustand().zaehler;
    EXPECT_EQ(Demo.Download(f.wMode), f.nAntwort);
    const PanelSim::RecPanelZaehler b = Demo.Bus().GetZustand().zaehler;
    EXPECT_EQ(b.Aufrufe("DbDoDownload2") > a.Aufrufe("DbDoDownload2"), f.bAdresse);
    EXPECT_EQ(b.Aufrufe("@") > a.Aufrufe("@"), f.bAuslesen);
    EXPECT_EQ(std::filesystem::exists(Demo.Ordner().Beschreibung()), f.bKompiliert);
    if (f.wMode == 0 || f.wMode == 1 || f.wMode == 3)
    {
        EXPECT_EQ(Demo.Blob(), Blob) << "no blob write";
        if (f.wMode == 0) {
            EXPECT_EQ(b.nAufrufe, a.nAufrufe) << "nothing on the bus";
        }
    }
    if (f.bKompiliert && f.nAntwort == 1) {
        EXPECT_EQ(Demo.Beschreibung().Abweichung(Demo.Bus().GetZustand()), "");
    }
    if (f.nAntwort == 0 && f.wMode != 0) {
        EXPECT_FALSE(pDialoge->lstGezeigt.empty()) << "the failure was shown";
    }
    EXPECT_FALSE(Demo.Form().AktDevInst == nullptr && f.nAntwort == 1);
}

const TModusFall aModusFaelle[] = {
    {"Modus0", 0, TEnumFehlerArt::Timeout, "", 0, false, false, false},
    {"Modus1NurAdresse", 1, TEnumFehlerArt::Timeout, "", 1, true, false, false},
    {"Modus3AdresseScheitert", 3, TEnumFehlerArt::Linklost, "DbDoDownload2", 0, true, false, false},
    {"Modus4OhneAdresse", 4, TEnumFehlerArt::Timeout, "", 1, false, true, true},
    {"Modus5OhneAdresse", 5, TEnumFehlerArt::Timeout, "", 1, false, true, true},
    {"AuslesenScheitert", 2, TEnumFehlerArt::Linklost, "@", 0, false, true, false},
};

INSTANTIATE_TEST_SUITE_P(Tabelle, TDownloadModusPanelTest, ::testing::ValuesIn(aModusFaelle),
                         [](const auto& info) { return std::string(info.param.sName); });

} // namespace
