// What a link carries, through the roads that make a device's objects anew, with the real programs
// (kav-ets2 send, the main program, the simulated panel; TDemoProgramme on a folder of the demo's
// set-up): an import into a device of another project and a reconstruction (mode 2) keep every
// association of the device in the project, each object's sending address (an internal group, or the
// same external one) and its internal groups, in the project database and in the blob; so does the
// next edit, and the panel reads back with the associations after the next download.
#include "TDemoProgramme.h"
#include "Ets2TestFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using KavDemo::RecDemoAnfrage;
using KavDemo::TDemoProgramme;

// The panel's objects that carry the cases: the display's actual temperature sends on the internal
// group int/1 (the device links it so when it is made), the first key has no internal group.
constexpr int nIstTemperatur = 10;
constexpr int nTaste1 = 6;

// The project database's rows of sSql (one parameter, ?1 = n), each as its columns separated by
// blanks, one line a row; blob columns as their text.
std::string Zeilen(const fs::path& Datenbank, const char* pszSql, int n)
{
    sqlite3* pDb = nullptr;
    std::string s;
    if (sqlite3_open_v2(Datenbank.c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    {
        sqlite3_close(pDb);
        return "(cannot open)";
    }
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(pDb, pszSql, -1, &q, nullptr) != SQLITE_OK)
        s = std::string("(") + sqlite3_errmsg(pDb) + ")";
    sqlite3_bind_int(q, 1, n);
    while (q && sqlite3_step(q) == SQLITE_ROW)
    {
        for (int i = 0; i < sqlite3_column_count(q); ++i)
        {
            const auto* p = static_cast<const char*>(sqlite3_column_blob(q, i));
            s += (i ? " " : "") + (p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(q, i))) : "-");
        }
        s += "\n";
    }
    sqlite3_finalize(q);
    sqlite3_close(pDb);
    return s;
}

// A device's associations: object number, group address, sending mark.
std::string Assoziationen(const fs::path& Datenbank, int nGeraet)
{
    return Zeilen(Datenbank,
                  "SELECT o.number, m.number || '/' || mi.number || '/' || s.number, a.sending FROM association a"
                  " JOIN device_object o ON o.id = a.device_object_id JOIN sub_group s ON s.id = a.sub_group_id"
                  " JOIN middle_group mi ON mi.id = s.middle_group_id JOIN main_group m ON m.id = mi.main_group_id"
                  " WHERE o.device_id = ?1 ORDER BY o.number, a.id",
                  nGeraet);
}

std::string Blob(const fs::path& Datenbank, int nGeraet)
{
    std::string s = Zeilen(Datenbank, "SELECT data FROM device_blob WHERE device_id = ?1", nGeraet);
    return s.empty() ? s : s.substr(0, s.size() - 1);
}

// The records of a blob text's DB section, each as its fields.
std::vector<std::vector<std::string>> Datensaetze(const std::string& sText)
{
    std::vector<std::vector<std::string>> lst;
    const std::size_t nAnfang = sText.find("<DB>\r\n"), nEnde = sText.find("</DB>");
    if (nAnfang == std::string::npos || nEnde == std::string::npos)
        return lst;
    std::istringstream in(sText.substr(nAnfang + 6, nEnde - nAnfang - 6));
    for (std::string sZeile; std::getline(in, sZeile);)
    {
        std::vector<std::string> Felder;
        std::istringstream z(sZeile);
        for (std::string f; std::getline(z, f, ',');)
            Felder.push_back(f);
        if (Felder.size() > 34)
            lst.push_back(std::move(Felder));
    }
    return lst;
}

// Fields of a record: 0 Handle, 2 Typ, 5 Next, 5 + k Param k, 24 + k Bool k.
int Param(const std::vector<std::string>& d, int k)
{
    return std::stoi(d[static_cast<std::size_t>(5 + k)]);
}

// Each communication object (type 806) of the text with its record and side records, by number.
std::map<int, std::vector<const std::vector<std::string>*>> Objekte(const std::vector<std::vector<std::string>>& lst)
{
    std::map<std::string, const std::vector<std::string>*> mapHandle;
    for (const auto& d : lst)
        mapHandle[d[0]] = &d;
    std::map<int, std::vector<const std::vector<std::string>*>> map;
    for (const auto& d : lst)
        if (d[2] == "806")
            for (const std::vector<std::string>* p = &d; p != nullptr && map[Param(d, 4)].size() < 100;)
            {
                map[Param(d, 4)].push_back(p);
                const auto it = mapHandle.find((*p)[5]);
                p = (*p)[5] != "0" && it != mapHandle.end() ? it->second : nullptr;
            }
    return map;
}

// The links of the communication object of number nNummer as its records hold them:
// "Bool10=B intern=N extern=M/I/S,..." with the number of its internal groups and the external
// addresses in the order of the record and its side records; "(ohne Id)" marks an address without
// the id of a sub group.
std::string Links(const std::string& sText, int nNummer)
{
    const auto mapObjekte = Objekte(Datensaetze(sText));
    const auto it = mapObjekte.find(nNummer);
    if (it == mapObjekte.end())
        return "(no object " + std::to_string(nNummer) + ")";
    int nIntern = 0;
    std::string sExtern;
    for (const std::vector<std::string>* p : it->second)
    {
        if (const int nAdresse = Param(*p, 15); nAdresse != 0)
            sExtern += (sExtern.empty() ? "" : ",") + std::to_string(nAdresse >> 11 & 0xF) + "/" +
                       std::to_string(nAdresse >> 8 & 7) + "/" + std::to_string(nAdresse & 0xFF) +
                       (Param(*p, 14) == 0 ? "(ohne Id)" : "");
        nIntern += Param(*p, 19) != 0 ? 1 : 0;
    }
    return "Bool10=" + (*it->second.front())[34] + " intern=" + std::to_string(nIntern) + " extern=" + sExtern;
}

// The internal groups of the text by the objects linked to each ("10 16" for the group of objects
// 10 and 16), sorted: what the groups join, whatever their numbers (a rebuild numbers them anew).
std::string InterneGruppen(const std::string& sText)
{
    std::map<int, std::string> mapGruppe;
    for (const auto& [nNummer, lstKette] : Objekte(Datensaetze(sText)))
        for (const std::vector<std::string>* p : lstKette)
            if (const int nGruppe = Param(*p, 19); nGruppe != 0)
                mapGruppe[nGruppe] += (mapGruppe[nGruppe].empty() ? "" : " ") + std::to_string(nNummer);
    std::vector<std::string> lst;
    for (const auto& [nGruppe, sObjekte] : mapGruppe)
        lst.push_back(sObjekte);
    std::sort(lst.begin(), lst.end());
    std::string s;
    for (const std::string& sGruppe : lst)
        s += (s.empty() ? "" : "|") + sGruppe;
    return s;
}

std::string Zeile(const std::string& sText, const std::string& sSchluessel)
{
    const std::size_t n = sText.find("\r\n" + sSchluessel + "=");
    return n == std::string::npos ? std::string() : sText.substr(n + 2, sText.find('\r', n + 2) - n - 2);
}

// The associations the panel reports in the read-out's communication text.
std::string PanelAssoziationen(const fs::path& Datei)
{
    std::ifstream in(Datei, std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t nAnfang = s.find("[Group_Address_Entry]"), nEnde = s.find("[Group_Object_Entry]");
    return nAnfang == std::string::npos || nEnde == std::string::npos ? std::string("(none)")
                                                                        : s.substr(nAnfang, nEnde - nAnfang);
}

class KavEts2VerbindungenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A folder named as a German user's folders are.
        o.Basis = m_Ordner.Path() / "Projekt ü";
        p = std::make_unique<TDemoProgramme>(o, fs::path(KAV_CONFIG_PROGRAM).parent_path());
        std::ostringstream out;
        ASSERT_NO_THROW(nGeraet = p->Einrichten(out));
    }

    // One request, headless; a script answers the boxes it names.
    void Sende(const std::string& sSchritt, const std::vector<std::string>& Anfrage, const std::string& sSkript = "")
    {
        ASSERT_NO_THROW(p->Sende(sSchritt, Anfrage, {.sSkript = sSkript, .mapEnv = {{"KAV_WINDOWS", "0"}}}))
            << p->Log();
    }
    void Ets2(const std::vector<std::string>& Args) { ASSERT_NO_THROW(p->Ets2(Args[0], Args)) << p->Log(); }

    KavDemo::RecDemoOrdner o;
    std::unique_ptr<TDemoProgramme> p;
    int nGeraet = 0;

private:
    Ets2Test::TTestFolder m_Ordner;
};

// The fixture device: the actual temperature sends on int/1 and has 1/2/4 and 1/2/5; the first key
// sends on 1/2/6 and has 1/2/3. The second device lies in another project, which has 1/2/3 to
// 1/2/5 but not 1/2/6: the key's sending address is unknown there.
TEST_F(KavEts2VerbindungenTest, ImportAndReconstructionKeepTheLinksAndTheirSendingAddress)
{
    const std::string sEins = std::to_string(nGeraet);
    Sende("create", {"create", sEins});
    for (const char* pszGruppe : {"1/2/3", "1/2/4", "1/2/5", "1/2/6"})
        Ets2({"add-group", pszGruppe, "Gruppe"});
    Ets2({"link-object", sEins, std::to_string(nIstTemperatur), "1/2/4"});
    Ets2({"link-object", sEins, std::to_string(nIstTemperatur), "1/2/5"});
    Ets2({"link-object", sEins, std::to_string(nTaste1), "1/2/6", "--send"});
    Ets2({"link-object", sEins, std::to_string(nTaste1), "1/2/3"});
    // The edit takes the associations into the device's links.
    const std::string sKontrast = "select 6332 \"Display\"\nset \"Kontrast\" \"Hoch\"\naction ABeenden\n";
    Sende("edit", {"edit", sEins}, sKontrast);
    Ets2({"init", "Zweites Haus"});
    Ets2({"add-device", "2.1.7", "--product", "317", "--project", "2"});
    for (const char* pszGruppe : {"1/2/3", "1/2/4", "1/2/5"})
        Ets2({"add-group", pszGruppe, "Zweite", "--project", "2"});
    Sende("create 2", {"create", "2"});
    ASSERT_FALSE(HasFatalFailure());

    const std::string sVorher = Blob(o.Datenbank(), nGeraet);
    const std::string sAssoziationenVorher = Assoziationen(o.Datenbank(), nGeraet);
    ASSERT_EQ(sAssoziationenVorher, "6 1/2/6 1\n6 1/2/3 0\n10 1/2/4 1\n10 1/2/5 0\n");
    const std::string sIstTemperatur = "Bool10=1 intern=1 extern=1/2/4,1/2/5";
    const std::string sInterneGruppen = InterneGruppen(sVorher);
    ASSERT_EQ(sInterneGruppen, "10 16|3 22|5 21");
    ASSERT_EQ(Links(sVorher, nIstTemperatur), sIstTemperatur);
    ASSERT_EQ(Links(sVorher, nTaste1), "Bool10=0 intern=0 extern=1/2/6,1/2/3");
    // In the other project the key keeps its sending address by its address; ETS2 has no group of
    // it, and none of the key's associations is marked as its sending one.
    const std::string sTasteFremd = "Bool10=0 intern=0 extern=1/2/6(ohne Id),1/2/3";
    const std::string sAssoziationenFremd = "6 1/2/3 0\n10 1/2/4 1\n10 1/2/5 0\n";
    const std::string sUnbekannt = "answer OK \"Fehler\"\n";
    const auto PruefeZwei = [&](const std::string& sWann) {
        SCOPED_TRACE(sWann);
        const std::string sZwei = Blob(o.Datenbank(), 2);
        EXPECT_EQ(Links(sZwei, nIstTemperatur), sIstTemperatur);
        EXPECT_EQ(Links(sZwei, nTaste1), sTasteFremd);
        EXPECT_EQ(InterneGruppen(sZwei), sInterneGruppen);
        EXPECT_EQ(Assoziationen(o.Datenbank(), 2), sAssoziationenFremd);
    };
    const auto PruefeEins = [&](const std::string& sWann) {
        SCOPED_TRACE(sWann);
        const std::string sNachher = Blob(o.Datenbank(), nGeraet);
        EXPECT_EQ(Links(sNachher, nIstTemperatur), Links(sVorher, nIstTemperatur));
        EXPECT_EQ(Links(sNachher, nTaste1), Links(sVorher, nTaste1));
        EXPECT_EQ(InterneGruppen(sNachher), sInterneGruppen);
        EXPECT_EQ(Assoziationen(o.Datenbank(), nGeraet), sAssoziationenVorher);
        // The rebuilt data name no creator: the device keeps its own.
        EXPECT_EQ(Zeile(sNachher, "SW-Created-Version"), Zeile(sVorher, "SW-Created-Version"));
        EXPECT_EQ(Zeile(sNachher, "SW-Created-Date"), Zeile(sVorher, "SW-Created-Date"));
    };

    // The project import into the other project's device: the exported file of the first one.
    Sende("export", {"export", sEins});
    const fs::path Export = o.Basis / "export.rbg";
    fs::copy_file(o.Programm() / "Pertano" / "AutoSave" / (sEins + ".rbg"), Export);
    Sende("import", {"import", "2", "--unpack", Export.string(), "--former-id", sEins}, sUnbekannt);
    PruefeZwei("imported");

    // The panel read out, then each device rebuilt from the image: the first in its own project,
    // the second in the other.
    Sende("download", {"download", sEins, "--mode", "2"});
    const fs::path Auslesen = o.Basis / "readout";
    fs::create_directories(Auslesen);
    Sende("read-out", {"reconstruct", sEins, "--mode", "0", "--path", Auslesen.string()});
    const std::string sPanelVorher = PanelAssoziationen(Auslesen / "ItRecoCommunicationData.txt");
    Sende("reconstruct", {"reconstruct", sEins, "--mode", "2", "--path", (Auslesen / "1105.x19").string()});
    PruefeEins("reconstructed");
    EXPECT_NE(Zeile(Blob(o.Datenbank(), nGeraet), "SW-Created-Version"), "SW-Created-Version=unknown");
    Sende("reconstruct 2", {"reconstruct", "2", "--mode", "2", "--path", (Auslesen / "1105.x19").string()}, sUnbekannt);
    PruefeZwei("reconstructed");

    // One more edit of each, and a download: the panel reads back with the associations, and a
    // rebuild from that image gives the links again.
    Sende("edit again", {"edit", sEins}, sKontrast);
    Sende("edit 2 again", {"edit", "2"}, sKontrast);
    PruefeEins("edited");
    PruefeZwei("edited");
    Sende("download again", {"download", sEins, "--mode", "2"});
    const fs::path Wieder = o.Basis / "readout again";
    fs::create_directories(Wieder);
    Sende("read-out again", {"reconstruct", sEins, "--mode", "0", "--path", Wieder.string()});
    EXPECT_EQ(PanelAssoziationen(Wieder / "ItRecoCommunicationData.txt"), sPanelVorher);
    EXPECT_NE(sPanelVorher.find("NumberOfAssociation=4"), std::string::npos) << sPanelVorher;
    Sende("reconstruct again", {"reconstruct", sEins, "--mode", "2", "--path", (Wieder / "1105.x19").string()});
    PruefeEins("reconstructed from the image after the edit");
}

} // namespace
