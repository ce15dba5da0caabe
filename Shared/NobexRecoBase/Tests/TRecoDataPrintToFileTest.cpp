// The model-tree print: a golden file of a small tree (a folder that prints its name only, a group
// title, a check box, a row of three texts, an empty cell, a node without object), the progress
// steps, an empty tree, and a file that cannot be written.
#include "NobexDialogs.h"
#include "RecoTestHilfe.h"
#include "TCell.h"
#include "TDataBasis.h"
#include "TDrawGridSE.h"
#include "TGrpAdrOrdner.h"
#include "TRecoDataPrintToFile.h"
#include "TTreeViewModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace NobexRecoBase;

namespace {

// A model object with the rows the print must handle (the folder is a landed one).
class TDruckObjekt : public NobexBasic::TDataBasis
{
public:
    TDruckObjekt(const AnsiString& sName, int nHandle, int nPosition)
        : TDataBasis(nullptr, 1, 0, sName, nHandle)
    {
        SetPosId(nPosition);
    }
    int GetTyp() const override { return 6331; }
    int ListStyle() const override { return 1; }
    int GetIcon() const override { return 0; }
    void BuildInfoWindow(TDrawGridSE* pGrid, TListView*, bool, int, int) override
    {
        pGrid->SetColCount(3);
        AddRowEditFeld(pGrid, "Helligkeit", 1, "50 %", 0, false);
        TCell Titel;
        Titel.eTyp = TCell::ctGroupTitle;
        Titel.sText = "Anzeige";
        pGrid->SetRowCount(pGrid->RowCount() + 1);
        pGrid->SetCell(0, pGrid->RowCount() - 1, Titel);
        TCell Text;
        Text.eTyp = TCell::ctText;
        Text.sText = "verdeckt";
        pGrid->SetCell(1, pGrid->RowCount() - 1, Text);
        pGrid->SetRowCount(pGrid->RowCount() + 1);
        Text.sText = "Sperre";
        pGrid->SetCell(0, pGrid->RowCount() - 1, Text);
        TCell Haken;
        Haken.eTyp = TCell::ctCheckBox;
        Haken.bChecked = bHaken;
        pGrid->SetCell(1, pGrid->RowCount() - 1, Haken);
        pGrid->SetRowCount(pGrid->RowCount() + 1);
        for (const char* s : {"Eins", "Zwei", "Drei"})
        {
            Text.sText = s;
            pGrid->SetCell(static_cast<int>(s[0] == 'E' ? 0 : s[0] == 'Z' ? 1 : 2), pGrid->RowCount() - 1, Text);
        }
        AddRowTextFeld(pGrid, "Leer", 2, "", 0, true);
        pGrid->SetRowCount(pGrid->RowCount() + 1);   // a row without cells
    }
    bool bHaken = false;
};

class RecoDruck : public TScriptedDialogsTest
{
protected:
    void SetUp() override
    {
        std::string sVorlage = (std::filesystem::temp_directory_path() / "recodruck-XXXXXX").string();
        ASSERT_NE(mkdtemp(sVorlage.data()), nullptr);
        Ordner = sVorlage;
    }
    void TearDown() override { std::filesystem::remove_all(Ordner); }
    static std::string Lies(const std::filesystem::path& p)
    {
        std::ifstream f(p, std::ios::binary);
        std::ostringstream o;
        o << f.rdbuf();
        return o.str();
    }
    std::vector<TUserDialogRequest> Fortschritt() const
    {
        std::vector<TUserDialogRequest> v;
        for (const TUserDialogRequest& r : const_cast<TScriptedDialogsGuard&>(Dialogs)->Shown())
            if (r.eKind == TUserDialogKind::Progress)
                v.push_back(r);
        return v;
    }

    std::filesystem::path Ordner;
    TTreeView Baum;
    TDrawGridSE Grid;
};

TEST_F(RecoDruck, GoldenFileOfASmallTree)
{
    NobexUlvoEts::TGrpAdrOrdner Geraete(nullptr, 1, 0, "Gruppenadressen", 10);
    TDruckObjekt Tafel(Ansi("Raumbediengerät"), 11, 2), Taster("Taster", 12, 0);
    Taster.bHaken = true;
    TDruckObjekt Zweites("Zweites", 13, 0);
    TTreeNode* pOrdner = Baum.Items().AddChildObject(nullptr, "", &Geraete);
    Baum.Items().AddChildObject(pOrdner, "", &Tafel);
    TTreeNode* pTaster = Baum.Items().AddChildObject(pOrdner, "", &Taster);
    Baum.Items().AddChildObject(pTaster, "", nullptr);   // no object: ends that branch
    Baum.Items().AddChildObject(nullptr, "", &Zweites);
    const std::filesystem::path p = Ordner / "Baum.txt";
    TRecoDataPrintToFile Druck(&Baum.Items(), &Grid, nullptr, "Titel", p.string().c_str());
    ASSERT_TRUE(Druck.Start());
    const std::string sGolden = Lies(std::filesystem::path(KAV_TEST_DATA_DIR) / "Baumdruck.txt");
    EXPECT_EQ(Lies(p), sGolden);
    EXPECT_EQ(Grid.Tag, 0);

    // Start, one step per printed object (1 to 4 of 5 nodes), stop.
    const auto v = Fortschritt();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].sCaption, "Titel");
    EXPECT_EQ(v[0].Field("State"), "start");
    EXPECT_EQ(v[0].Field("Maximum"), "5");
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(v[i].Field("Position"), AnsiString(i));
    EXPECT_EQ(v[2].sText, Ansi("[2] Raumbediengerät"));
    EXPECT_EQ(v[5].Field("State"), "stop");
}

TEST_F(RecoDruck, AnEmptyTreeWritesAnEmptyFile)
{
    const std::filesystem::path p = Ordner / "leer.txt";
    TRecoDataPrintToFile Druck(&Baum.Items(), &Grid, nullptr, "Titel", p.string().c_str());
    ASSERT_TRUE(Druck.Start());
    ASSERT_TRUE(std::filesystem::exists(p));
    EXPECT_EQ(std::filesystem::file_size(p), 0u);
}

// A file that cannot be written (its name is taken by a folder): the file error leaves Start, no
// partial file stays beside it and the progress dialog is closed.
TEST_F(RecoDruck, AnUnwritableFileLeavesNothingOpen)
{
    TDruckObjekt Tafel("Tafel", 11, 0);
    Baum.Items().AddChildObject(nullptr, "", &Tafel);
    const std::filesystem::path p = Ordner / "Baum.txt";
    std::filesystem::create_directory(p);
    TRecoDataPrintToFile Druck(&Baum.Items(), &Grid, nullptr, "Titel", p.string().c_str());
    EXPECT_THROW(Druck.Start(), EStreamError);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Ordner), std::filesystem::directory_iterator()), 1);
    EXPECT_TRUE(std::filesystem::is_directory(p));
    const auto v = Fortschritt();
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.back().Field("State"), "stop");
}

} // namespace
