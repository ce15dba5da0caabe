// An edit through "kav-ets2 send" against the real program is one unit: what the program changed
// through the link (objects with their ids and flags, associations, group addresses, parameters,
// the blob) stays only when the edit is saved and answered 1; discarded, not answered, or cut off by
// a signal to send or to the program, the device is put back as it was. Each test on a folder of the
// demo's set-up (KavDemo), the panel device created by the program; the programs each in a process
// of their own.
#include "Ets2TestProgram.h"
#include "TDemoProgramme.h"
#include "TEts2Kommandozeile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <signal.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace
{

namespace fs = std::filesystem;
using Ets2Test::Children;
using Ets2Test::Eventually;
using Ets2Test::Gone;
using Ets2Test::RecProgramRun;
using Ets2Test::TKavEts2;
using Ets2Test::TTestFolder;

// The panel's line: the value line function carries object 23 (type 6335 is the line).
const char* const pszWertZeile = "select 6335 \"Zeile\"\nset \"Zeilenfunktion\" \"Wert\"\n";
const char* const pszKeineZeile = "select 6335 \"Zeile\"\nset \"Zeilenfunktion\" \"Keine Funktion\"\n"
                                  "answer Yes \"Bestätigen\"\n";
// The recovery question of a device kept as not closed, answered so that the device stays as the
// project holds it.
const char* const pszNichtWiederherstellen = "answer No \"Bestätigen\"\n";

class KavEts2BearbeitungTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A folder named as a German user's folders are.
        o.Basis = m_Ordner.Path() / "Projekt ü";
        KavDemo::TDemoProgramme p(o, fs::path(KAV_CONFIG_PROGRAM).parent_path());
        std::ostringstream out;
        ASSERT_NO_THROW(nGeraet = p.Einrichten(out));
        sGeraet = std::to_string(nGeraet);
        const RecProgramRun r = Sende({"create", sGeraet});
        ASSERT_EQ(r.sOut, "result 1\n") << r.sErr;
    }
    void TearDown() override
    {
        // A program that outlived its send (killed by the test) ends with the test.
        for (const pid_t nPid : m_vProgramme)
            if (!Gone(nPid))
                ::kill(nPid, SIGKILL);
    }

    // kav-ets2 on the folder's database and folders.
    std::vector<std::string> Ets2Args(const std::vector<std::string>& Args) const
    {
        std::vector<std::string> a = {"--db", o.Datenbank().string(), "--work-dir", o.Ets().string(), "--plugin-dir",
                                      o.Plugin().string(), "--module", o.sModul};
        a.insert(a.end(), Args.begin(), Args.end());
        return a;
    }
    RecProgramRun Ets2(const std::vector<std::string>& Args) const { return TKavEts2(o.Basis, Ets2Args(Args)).Wait(); }

    // "send REQUEST..." to the real program with the user script sSkript ("": none, the variable
    // empty); bFenster: with its windows, offscreen (the group-address dialog needs them).
    std::unique_ptr<TKavEts2> Starte(std::vector<std::string> Anfrage, const std::string& sSkript = "",
                                     bool bFenster = false)
    {
        Anfrage.insert(Anfrage.begin(), "send");
        Anfrage.insert(Anfrage.end(), {"--program", KAV_CONFIG_PROGRAM, "--panel", o.Panel().string()});
        // The program's runtime folder in the test's own: a program that the test kills leaves
        // nothing in the temp folder.
        const fs::path Laufzeit = m_Ordner.Path() / "laufzeit";
        std::error_code ec;
        if (fs::create_directory(Laufzeit, ec))
            fs::permissions(Laufzeit, fs::perms::owner_all, ec);
        std::map<std::string, std::string> env = {{"KAV_PROGRAM_FILE", o.ProgrammDatei().string()},
                                                  {"KAV_WINDOWS", bFenster ? "1" : "0"},
                                                  {"QT_QPA_PLATFORM", "offscreen"},
                                                  {"KAV_USER_SCRIPT", ""},
                                                  {"XDG_RUNTIME_DIR", Laufzeit.string()}};
        if (!sSkript.empty())
        {
            const fs::path Skript = o.Basis / ("edit" + std::to_string(++m_nSkripte) + ".script");
            std::ofstream(Skript, std::ios::binary) << sSkript;
            env["KAV_USER_SCRIPT"] = Skript.string();
        }
        return std::make_unique<TKavEts2>(o.Basis, Ets2Args(Anfrage), env);
    }
    // Sende with a user script checks that the program got to the script's last step: what the
    // request answered alone does not show it (a box the script did not expect ends the program
    // before the discard, and the request is answered 0 and put back all the same).
    RecProgramRun Sende(const std::vector<std::string>& Anfrage, const std::string& sSkript = "", bool bFenster = false)
    {
        const RecProgramRun r = Starte(Anfrage, sSkript, bFenster)->Wait();
        if (!sSkript.empty())
        {
            EXPECT_NE(r.sErr.find(AlleSchritte(sSkript)), std::string::npos)
                << "the program did not get to the user script's last step:\n" << sSkript << "---\n" << r.sErr;
        }
        return r;
    }
    // What the program says once it has carried out every step of sSkript (each of its lines a step).
    static std::string AlleSchritte(const std::string& sSkript)
    {
        return "KavConfig: user script: all its steps done (the last on line " +
               std::to_string(std::count(sSkript.begin(), sSkript.end(), '\n')) + ")\n";
    }

    // Whether the program keeps the device as not closed: its next opening asks first.
    bool NichtGeschlossen() const
    {
        return Ets2::TEts2Kommandozeile::NichtGeschlossen(o.Programm() / "KavConfig.ini", nGeraet);
    }

    // The device's rows as text: its parameters, its objects with their ids, flags and names, their
    // associations, its blob (size and checksum), and every group address of the database with its
    // id. Read by SQLite itself, as another reader of the file sees them.
    std::string Stand() const
    {
        sqlite3* pDb = nullptr;
        std::string s;
        if (sqlite3_open_v2(o.Datenbank().c_str(), &pDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        {
            sqlite3_close(pDb);
            return "(cannot open)";
        }
        for (const char* pszSql :
             {"SELECT 'parameter', id, parameter_id, value FROM device_parameter WHERE device_id = ?1 ORDER BY id",
              "SELECT 'object', id, number, size_code, name, comm_flag, read_flag, write_flag, trans_flag, update_flag,"
              " comm_object_id FROM device_object WHERE device_id = ?1 ORDER BY id",
              "SELECT 'association', a.id, a.sub_group_id, a.device_object_id, a.sending FROM association a"
              " JOIN device_object o ON o.id = a.device_object_id WHERE o.device_id = ?1 ORDER BY a.id",
              "SELECT 'blob', data FROM device_blob WHERE device_id = ?1",
              "SELECT 'main group', id, number, project_id FROM main_group UNION ALL"
              " SELECT 'middle group', id, number, main_group_id FROM middle_group UNION ALL"
              " SELECT 'sub group', id, number, middle_group_id FROM sub_group"})
        {
            sqlite3_stmt* q = nullptr;
            if (sqlite3_prepare_v2(pDb, pszSql, -1, &q, nullptr) != SQLITE_OK)
                s += std::string("(") + sqlite3_errmsg(pDb) + ")\n";
            if (sqlite3_bind_parameter_count(q) > 0)
                sqlite3_bind_int(q, 1, nGeraet);
            while (q && sqlite3_step(q) == SQLITE_ROW)
            {
                for (int i = 0; i < sqlite3_column_count(q); ++i)
                {
                    std::string sWert;
                    if (sqlite3_column_type(q, i) == SQLITE_BLOB)
                    {
                        // Its size and checksum (FNV-1a).
                        const auto* p = static_cast<const unsigned char*>(sqlite3_column_blob(q, i));
                        const int n = sqlite3_column_bytes(q, i);
                        std::uint64_t nHash = 14695981039346656037ull;
                        for (int k = 0; k < n; ++k)
                            nHash = (nHash ^ p[k]) * 1099511628211ull;
                        sWert = std::to_string(n) + " bytes " + std::to_string(nHash);
                    }
                    else if (const auto* p = sqlite3_column_text(q, i))
                        sWert = reinterpret_cast<const char*>(p);
                    else
                        sWert = "-";
                    s += (i ? " " : "") + sWert;
                }
                s += "\n";
            }
            sqlite3_finalize(q);
        }
        sqlite3_close(pDb);
        return s;
    }
    std::size_t Zeilen(const std::string& sStand, const std::string& sArt) const
    {
        std::size_t n = 0;
        std::istringstream in(sStand);
        for (std::string s; std::getline(in, s);)
            n += s.starts_with(sArt + " ") ? 1 : 0;
        return n;
    }

    // The value line with an association: the saved edit adds object 23, which then sends on 1/2/3.
    void WertZeileVerbunden()
    {
        const RecProgramRun r = Sende({"edit", sGeraet}, std::string(pszWertZeile) + "action ABeenden\n");
        ASSERT_EQ(r.sOut, "result 1\n") << r.sErr;
        ASSERT_EQ(Ets2({"add-group", "1/2/3", "Wert"}).nRc, 0);
        const RecProgramRun l = Ets2({"link-object", sGeraet, "23", "1/2/3", "--send"});
        ASSERT_EQ(l.nRc, 0) << l.sErr;
    }

    // After an edit put back: a download reads every object of the device and answers 1, and the
    // next edit (answering the recovery question where the program asks it) is saved.
    void FolgendeAnfragenGehen()
    {
        const RecProgramRun d = Sende({"download", sGeraet});
        EXPECT_EQ(d.sOut, "result 1\n") << d.sErr;
        EXPECT_EQ(d.sErr.find("DAL_END"), std::string::npos) << "a read of the device failed:\n" << d.sErr;
        const std::string sSkript = std::string(NichtGeschlossen() ? pszNichtWiederherstellen : "")
                                    + "select 6332 \"Display\"\nset \"Kontrast\" \"Hoch\"\naction ABeenden\n";
        const RecProgramRun e = Sende({"edit", sGeraet}, sSkript);
        EXPECT_EQ(e.nRc, 0) << e.sErr;
        EXPECT_EQ(e.sOut, "result 1\n") << e.sErr;
        EXPECT_FALSE(NichtGeschlossen()) << "a saved edit closes the device";
    }

    // What send says of a device kept as not closed after sWie.
    std::string NichtGeschlossenGesagt(const std::string& sWie) const
    {
        return "kav-ets2: " + sWie + "\nkav-ets2: the next opening of device " + sGeraet +
               " asks \"Sollen die Daten der letzten automatischen Sicherung wiederhergestellt werden?\" (caption "
               "\"Bestätigen\"); a user script answers it first: answer No \"Bestätigen\" (or answer Yes "
               "\"Bestätigen\" to restore the copy); without a user script (KAV_USER_SCRIPT) the console answers it "
               "with its default, Yes, which restores the copy\n";
    }
    std::string ZurueckGesagt() const
    {
        return "kav-ets2: device " + sGeraet + " was put back as it was before the request\n";
    }

    KavDemo::RecDemoOrdner o;
    int nGeraet = 0;
    std::string sGeraet;
    std::vector<pid_t> m_vProgramme;

private:
    TTestFolder m_Ordner;
    int m_nSkripte = 0;
};

// Mended: the value line removed (its object gone with its association) and then discarded left the
// project without them while the blob still held the line: the next download failed to read 10
// objects and answered 1, the next edit died. The discard puts the device back.
TEST_F(KavEts2BearbeitungTest, ALinkedLineFunctionRemovedAndDiscardedIsPutBack)
{
    ASSERT_NO_FATAL_FAILURE(WertZeileVerbunden());
    const std::string sVorher = Stand();
    ASSERT_EQ(Zeilen(sVorher, "object"), 24u) << sVorher;
    ASSERT_EQ(Zeilen(sVorher, "association"), 1u) << sVorher;

    const RecProgramRun r = Sende({"edit", sGeraet}, std::string(pszKeineZeile) + "action AVerwerfen\n");
    EXPECT_EQ(r.nRc, 1);
    EXPECT_EQ(r.sOut, "result 0\n") << r.sErr;
    EXPECT_TRUE(r.sErr.ends_with(
        NichtGeschlossenGesagt("the program answered 0: it closed device " + sGeraet +
                               " without saving it (discarded with AVerwerfen, or its save failed) and keeps it as "
                               "not closed") + ZurueckGesagt()))
        << r.sErr;
    EXPECT_EQ(Stand(), sVorher);
    FolgendeAnfragenGehen();
}

// Mended: a line function added and then discarded left its object in the project (and a group
// address made meanwhile stayed too). Both go with the discard.
TEST_F(KavEts2BearbeitungTest, ALineFunctionAndAGroupAddressAddedAndDiscardedArePutBack)
{
    const std::string sVorher = Stand();
    ASSERT_EQ(Zeilen(sVorher, "object"), 23u) << sVorher;
    const RecProgramRun r = Sende({"edit", sGeraet},
                                  std::string(pszWertZeile) + "action ACreateGrpAdr\nanswer OK\naction AVerwerfen\n",
                                  true);
    EXPECT_EQ(r.nRc, 1);
    EXPECT_EQ(r.sOut, "result 0\n") << r.sErr;
    // The discard answered: not a program that ended before it.
    EXPECT_TRUE(r.sErr.ends_with(
        NichtGeschlossenGesagt("the program answered 0: it closed device " + sGeraet +
                               " without saving it (discarded with AVerwerfen, or its save failed) and keeps it as "
                               "not closed") + ZurueckGesagt()))
        << r.sErr;
    EXPECT_EQ(Stand(), sVorher);
    FolgendeAnfragenGehen();
}

// Mended: two edits without a user ran out of time; the second restored the automatic save copy
// with the console's default answers, which gave every object a new id and lost the association,
// and the next download wrote another object table. Nor did send say that the program kept the
// device as not closed. Each edit is put back, and says so.
TEST_F(KavEts2BearbeitungTest, TwoEditsThatTimeOutArePutBackAndSayTheDeviceIsNotClosed)
{
    // The demo's saved edit, which leaves the program's save copy of the device.
    ASSERT_EQ(Sende({"edit", sGeraet}, "select 6332 \"Display\"\nset \"Kontrast\" \"Hoch\"\naction ABeenden\n").sOut,
              "result 1\n");
    ASSERT_EQ(Ets2({"add-group", "1/2/3", "Licht"}).nRc, 0);
    ASSERT_EQ(Ets2({"link-object", sGeraet, "4", "1/2/3", "--send"}).nRc, 0);
    const std::string sVorher = Stand();
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE("edit " + std::to_string(i + 1));
        const RecProgramRun r = Sende({"edit", sGeraet, "--timeout-ms", "4000"});
        EXPECT_EQ(r.nRc, 1);
        EXPECT_EQ(r.sOut, "result 0\n") << r.sErr;
        EXPECT_NE(r.sErr.find("(KAV_USER_SCRIPT is empty, so a headless program has none and the wait runs out)"),
                  std::string::npos)
            << r.sErr;
        EXPECT_TRUE(r.sErr.ends_with("kav-ets2: the program is being stopped\n" +
                                     NichtGeschlossenGesagt("the edit of device " + sGeraet + " was not saved (the "
                                                            "program was stopped before it answered), and the program "
                                                            "keeps the device as not closed") +
                                     ZurueckGesagt()))
            << r.sErr;
        // The second one took the save copy: the program made the device's objects anew.
        if (i == 1)
        {
            EXPECT_NE(r.sErr.find("Erzeuge Ets-Objekte"), std::string::npos) << r.sErr;
        }
        EXPECT_EQ(Stand(), sVorher);
    }
    FolgendeAnfragenGehen();
}

// An edit of one object is an edit of its device: the device is locked and put back alike.
TEST_F(KavEts2BearbeitungTest, AnObjectsEditDiscardedPutsItsDeviceBack)
{
    const std::string sVorher = Stand();
    // The first object's id, from the rows "object ID NUMBER ...".
    std::istringstream Zeilen(sVorher.substr(sVorher.find("\nobject ") + 1));
    std::string sArt, sObjekt;
    Zeilen >> sArt >> sObjekt;
    const RecProgramRun r = Sende({"edit-object", sObjekt}, std::string(pszWertZeile) + "action AVerwerfen\n");
    EXPECT_EQ(r.sOut, "result 0\n") << r.sErr;
    EXPECT_TRUE(r.sErr.ends_with(ZurueckGesagt())) << r.sErr;
    EXPECT_EQ(Stand(), sVorher);
}

// With windows, an edit that makes an internal group and closes the device is saved as without them:
// the blob write is answered (no "Beim Speichern der Daten ist ein Fehler aufgetreten."), the request
// answers 1 and the project's blob holds the new group.
TEST_F(KavEts2BearbeitungTest, AnInternalGroupMadeWithWindowsIsSaved)
{
    const auto Blob = [&] {
        const fs::path Datei = o.Basis / "blob.bin";
        EXPECT_EQ(Ets2({"blob", sGeraet, "--out", Datei.string()}).nRc, 0);
        std::ifstream in(Datei, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // An internal group's record in the blob: its name, then its type.
    const std::string sGruppe = "Neue interne Gruppe,5006,";
    ASSERT_EQ(Blob().find(sGruppe), std::string::npos);
    const RecProgramRun r = Sende({"edit", sGeraet}, "action ACreateInternGrp\nanswer OK\naction ABeenden\n", true);
    EXPECT_EQ(r.nRc, 0) << r.sErr;
    EXPECT_EQ(r.sOut, "result 1\n") << r.sErr;
    EXPECT_EQ(r.sErr.find("Beim Speichern der Daten"), std::string::npos) << r.sErr;
    EXPECT_NE(Blob().find(sGruppe), std::string::npos) << "the saved blob lacks the new internal group";
    EXPECT_FALSE(NichtGeschlossen()) << "a saved edit closes the device";
}

// Who is stopped at which moment of an edit that has changed the device through the link.
struct RecBearbeitungStopp
{
    const char* pszName;
    bool bEntfernt;   // the linked value line removed, else the value line added and a group made
    int nSignal;      // SIGTERM or SIGKILL
    bool bProgramm;   // to the program (send goes on), else to send (the program ends by itself)
};

void PrintTo(const RecBearbeitungStopp& r, std::ostream* os)
{
    *os << r.pszName;
}

class KavEts2BearbeitungStoppTest : public KavEts2BearbeitungTest,
                                    public ::testing::WithParamInterface<RecBearbeitungStopp>
{
};

// Mended: an edit cut off by a signal to send or to its program left what it had done through the
// link. The device is put back: at once, or after a kill -9 of send at the next start.
TEST_P(KavEts2BearbeitungStoppTest, LeavesTheDeviceAsItWasBefore)
{
    const RecBearbeitungStopp& c = GetParam();
    if (c.bEntfernt)
    {
        ASSERT_NO_FATAL_FAILURE(WertZeileVerbunden());
    }
    const std::string sVorher = Stand();
    const std::string sSkript = std::string(NichtGeschlossen() ? pszNichtWiederherstellen : "")
                                + (c.bEntfernt ? pszKeineZeile : std::string(pszWertZeile) + "action ACreateGrpAdr\nanswer OK\n")
                                + "hold\n";
    const std::unique_ptr<TKavEts2> send = Starte({"edit", sGeraet}, sSkript, !c.bEntfernt);
    ASSERT_TRUE(Eventually([&] {
        return send->ErrorsSoFar().find("KavConfig: user script: hold\n" + AlleSchritte(sSkript)) != std::string::npos;
    })) << send->ErrorsSoFar();
    const std::vector<pid_t> vProgramm = Children(send->Pid());
    ASSERT_EQ(vProgramm.size(), 1u);
    m_vProgramme = vProgramm;
    const std::string sMitten = Stand();
    ASSERT_NE(sMitten, sVorher) << "the edit changed nothing through the link";
    if (!c.bEntfernt)
    {
        EXPECT_EQ(Zeilen(sMitten, "sub group"), 1u) << sMitten;
    }

    ::kill(c.bProgramm ? vProgramm[0] : send->Pid(), c.nSignal);
    const RecProgramRun r = send->Wait();
    EXPECT_EQ(r.nRc, c.bProgramm || c.nSignal == SIGTERM ? 1 : 128 + SIGKILL) << r.sErr;
    const std::string sNichtGespeichert = "the edit of device " + sGeraet + " was not saved (";
    const std::string sOffen = "), and the program keeps the device as not closed";
    if (c.bProgramm)
    {
        const std::string sSignal = c.nSignal == SIGTERM ? "15 (SIGTERM)" : "9 (SIGKILL)";
        EXPECT_EQ(r.sOut, "result 0\n");
        EXPECT_TRUE(r.sErr.ends_with("kav-ets2: the program went away before it answered FKT_CdiEditParameters\n"
                                     "kav-ets2: the program is being stopped\n"
                                     "kav-ets2: the program ended by signal " + sSignal + " before it answered; "
                                     "if it wrote anything above, that says why\n" +
                                     NichtGeschlossenGesagt(sNichtGespeichert + "the program ended before it answered" + sOffen) +
                                     ZurueckGesagt()))
            << r.sErr;
    }
    else if (c.nSignal == SIGTERM)
    {
        EXPECT_EQ(r.sOut, "");
        EXPECT_TRUE(r.sErr.ends_with("kav-ets2: send stopped by SIGTERM; the program it started was ended\n" +
                                     NichtGeschlossenGesagt(sNichtGespeichert + "send was stopped by SIGTERM" + sOffen) +
                                     ZurueckGesagt()))
            << r.sErr;
    }

    // The next start puts back what a killed send could not.
    const RecProgramRun list = Ets2({"list"});
    EXPECT_EQ(list.nRc, 0) << list.sErr;
    if (!c.bProgramm && c.nSignal == SIGKILL)
    {
        EXPECT_TRUE(list.sErr.starts_with("kav-ets2: device " + sGeraet + " was put back as it was before the 'edit' "
                                          "that kav-ets2 (pid " + std::to_string(send->Pid()) + " on "))
            << list.sErr;
        EXPECT_TRUE(list.sErr.ends_with(" did not finish: that stand-in ended before the request did\n" +
                                        NichtGeschlossenGesagt("the edit of device " + sGeraet + " was not saved, and "
                                                               "the program keeps the device as not closed")))
            << list.sErr;
    }
    else
        EXPECT_EQ(list.sErr, "");
    EXPECT_EQ(Stand(), sVorher);
    EXPECT_EQ(Ets2({"list"}).sErr, "") << "put back once";
    FolgendeAnfragenGehen();
}

const RecBearbeitungStopp aStopps[] = {
    {"AddedSigtermToSend", false, SIGTERM, false},
    {"AddedSigkillToSend", false, SIGKILL, false},
    {"AddedSigtermToTheProgram", false, SIGTERM, true},
    {"AddedSigkillToTheProgram", false, SIGKILL, true},
    {"RemovedSigtermToSend", true, SIGTERM, false},
    {"RemovedSigkillToSend", true, SIGKILL, false},
    {"RemovedSigtermToTheProgram", true, SIGTERM, true},
    {"RemovedSigkillToTheProgram", true, SIGKILL, true},
};

INSTANTIATE_TEST_SUITE_P(Moments, KavEts2BearbeitungStoppTest, ::testing::ValuesIn(aStopps),
                         [](const auto& info) { return std::string(info.param.pszName); });

// The program's box about an import file with bytes after its last section names the import's copy
// in the work folder, the file it read: send names the --unpack file that copy came from.
TEST_F(KavEts2BearbeitungTest, AnImportRefusedForItsFileNamesTheUnpackFile)
{
    const std::string sZweites = Ets2({"add-device", "1.1.6", "--product", "317"}).sOut;
    ASSERT_EQ(sZweites, "device 2\n");
    ASSERT_EQ(Sende({"create", "2"}).sOut, "result 1\n");
    const RecProgramRun e = Sende({"export", sGeraet});
    ASSERT_TRUE(e.sOut.starts_with("result 1\nfile ")) << e.sErr;
    const std::string sExport = e.sOut.substr(14, e.sOut.find('\n', 14) - 14);
    std::ifstream in(sExport, std::ios::binary);
    const std::string sDaten((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(sDaten.empty()) << sExport;
    const fs::path Datei = o.Basis / "angehängt.rbg";
    std::ofstream(Datei, std::ios::binary) << sDaten << std::string(100, 'x');

    const RecProgramRun r =
        Sende({"import", "2", "--unpack", Datei.string(), "--former-id", sGeraet});
    EXPECT_EQ(r.sOut, "result 0\n") << r.sErr;
    const fs::path Kopie = o.Ets() / (sGeraet + ".rbg");
    EXPECT_NE(r.sErr.find(Kopie.string() + ":\n  nach </CharSet> folgen 102 Bytes"), std::string::npos) << r.sErr;
    EXPECT_NE(r.sErr.find("kav-ets2: '" + Kopie.string() + "', where the program reads the import, is the import's copy of the "
                          "--unpack file '" + Datei.string() + "'\n"
                          "kav-ets2: device 2 was put back as it was before the request\n"),
              std::string::npos)
        << r.sErr;
}

} // namespace
