// The logic-gate controller folder on the real device instance: a new device's folder below the
// software-module folder with its four gate variables, and a second folder refused.
#include <string>
#include <vector>

#include "KavConfigTestUmgebung.h"
#include "TEtsDeviceParam.h"

namespace {

using namespace KavConfigTest;
using NobexBasic::TDatenStruktur;

// Runs on the device instance that TEts2Test provides as pInstanz; the helper below is shared by
// the checks on folders and variables.
class TVerknuepfungsKontrollerTest : public TEts2Test
{
protected:
    // Walks the record maps of every system and copies the records of type nTyp. nParent narrows
    // them to the children of one handle, -1 takes them whatever their parent.
    std::vector<TDatenStruktur> VomTyp(int nTyp, int nParent = -1) const
    {
        std::vector<TDatenStruktur> lst;
        for (const auto& [nSystem, pMap] : pInstanz->GetDatenSystemMap())
            for (const auto& [nP, d] : *pMap)
                if (d.Typ == nTyp && (nParent == -1 || d.Parent == nParent))
                    lst.push_back(d);
        return lst;
    }
};

TEST_F(TVerknuepfungsKontrollerTest, NewDeviceHasTheFolderWithFourGateVariables)
{
    std::list<tagDAL_OBJECT_INFO> lst;
    ASSERT_EQ(pInstanz->GetEtsDeviceParam()->SetDeviceParamData(61, 4, lst), 0);
    ASSERT_TRUE(pInstanz->CreateNewDevice(Main.GetHandle()));
    const auto lstOrdner = VomTyp(6346);
    // Stops the test here when the folder is missing, because the next lines read element 0.
    ASSERT_EQ(lstOrdner.size(), 1u);
    EXPECT_EQ(AnsiToUtf8(lstOrdner[0].Name), "Verknüpfungs-Kontroller");
    EXPECT_EQ(lstOrdner[0].Param1, 4);
    EXPECT_EQ(lstOrdner[0].Parent, VomTyp(6390).at(0).Handle);
    std::vector<std::pair<std::string, int>> lstVariablen;
    // Restricted to the folder's children, so that a 902 record elsewhere in the device does not
    // count.
    for (const TDatenStruktur& d : VomTyp(902, lstOrdner[0].Handle))
        lstVariablen.push_back({AnsiToUtf8(d.Name), d.Param4});
    EXPECT_EQ(lstVariablen, (std::vector<std::pair<std::string, int>>{
                                {"Gatter1", 256}, {"Gatter2", 512}, {"Gatter3", 768}, {"Gatter4", 1024}}));
    // Counted before the refused call: a false result alone would not show a record left behind.
    const int nVorher = pInstanz->GetAnzahlDatensaetze();
    EXPECT_FALSE(pInstanz->CreateVerknuepfungsKontroller(Main.GetHandle(), pInstanz->FindHandle(VomTyp(6390).at(0).Handle), true));
    EXPECT_EQ(pInstanz->GetAnzahlDatensaetze(), nVorher);
}

} // namespace
