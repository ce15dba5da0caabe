// The file layer's two ways with a symbolic link at a name: a replacing write of the program's own
// name replaces the link and leaves the file it named as it was, one of the user's name follows it;
// a file of the program's own opened in place refuses a link and anything but a regular file.
#include "Exception.h"
#include "TempDir.h"
#include "VclFileIo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <ostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using VclFileIo::TNameOf;

struct RecLinkFall
{
    const char* pszName;
    TNameOf::TEnum eName;
    bool bLinkBleibt;       // the name is still the link afterwards
    const char* pszZiel;    // what the file the link named holds afterwards
};

void PrintTo(const RecLinkFall& f, std::ostream* pOut) { *pOut << f.pszName; }

class TWriteWholeFileLinkTest : public ::testing::TestWithParam<RecLinkFall>
{
};

TEST_P(TWriteWholeFileLinkTest, ALinkAtTheName)
{
    const RecLinkFall& f = GetParam();
    TempDir dir;
    TempDir::WriteBytes(dir.Path() / "ziel.db", "kostbar");
    ASSERT_EQ(::chmod((dir.Path() / "ziel.db").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir.Path() / "ziel.db", dir.Path() / "Export.rbg");

    VclFileIo::WriteWholeFile(dir / "Export.rbg", "neu", f.eName);

    EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "ziel.db"), f.pszZiel);
    EXPECT_EQ(std::filesystem::is_symlink(dir.Path() / "Export.rbg"), f.bLinkBleibt);
    EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "Export.rbg"), "neu");
    EXPECT_EQ(dir.EntryCount(), 2) << "no temporary file left";
    struct stat st{};
    ASSERT_EQ(::lstat((dir.Path() / (f.bLinkBleibt ? "ziel.db" : "Export.rbg")).c_str(), &st), 0);
    if (f.bLinkBleibt)
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "the replaced file keeps its mode";
    else
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link's mode is not taken over: a regular file of the default mode";
}

const RecLinkFall aLinkFaelle[] = {
    {"ProgramsOwnNameReplacesTheLink", TNameOf::Program, false, "kostbar"},
    {"UsersNameIsFollowed", TNameOf::User, true, "neu"},
};

INSTANTIATE_TEST_SUITE_P(Namen, TWriteWholeFileLinkTest, ::testing::ValuesIn(aLinkFaelle),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST(WriteWholeFileTest, ALinkToAFolderOrADanglingLinkAtTheProgramsNameIsReplacedToo)
{
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "ordner");
    std::filesystem::create_symlink(dir.Path() / "ordner", dir.Path() / "a.log");
    std::filesystem::create_symlink(dir.Path() / "fehlt", dir.Path() / "b.log");
    VclFileIo::WriteWholeFile(dir / "a.log", "a", TNameOf::Program);
    VclFileIo::WriteWholeFile(dir / "b.log", "b", TNameOf::Program);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "ordner"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "fehlt"));
    EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "a.log"), "a");
    EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "b.log"), "b");
    EXPECT_THROW(VclFileIo::WriteWholeFile(dir / "ordner", "x", TNameOf::Program), EFCreateError);
}

// A user's name that leads to a pipe (itself or through a link) is refused at once, before anything
// is written: the pipe stays, nothing waits for a reader, no temporary file is left.
TEST(WriteWholeFileTest, AUsersNameAtAPipeIsRefusedAndThePipeStays)
{
    for (const bool bLink : {false, true})
    {
        SCOPED_TRACE(bLink ? "link to a pipe" : "pipe");
        TempDir dir;
        ASSERT_EQ(::mkfifo((dir.Path() / "rohr").c_str(), 0600), 0);
        if (bLink)
            std::filesystem::create_symlink(dir.Path() / "rohr", dir.Path() / "Bericht.txt");
        const AnsiString sName = bLink ? dir / "Bericht.txt" : dir / "rohr";
        auto Schreiben = std::async(std::launch::async, [&] {
            try
            {
                VclFileIo::WriteWholeFile(sName, "neu", TNameOf::User);
                return std::string("written");
            }
            catch (const EFCreateError& e)
            {
                return std::string(e.Message.c_str());
            }
        });
        if (Schreiben.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        {
            ADD_FAILURE() << "the write waits";
            VclFileIo::TFd(::open((dir.Path() / "rohr").c_str(), O_RDONLY | O_NONBLOCK));
        }
        EXPECT_EQ(Schreiben.get(), "Cannot create file \"" + sName.str() + "\". It is not a regular file");
        EXPECT_TRUE(std::filesystem::is_fifo(dir.Path() / "rohr"));
        EXPECT_EQ(dir.EntryCount(), bLink ? 2 : 1) << "no temporary file left";
    }
}

// What stands at the name of a file opened in place, and the error the open gives ("" none).
struct RecOeffnenFall
{
    const char* pszName;
    void (*fnAnlegen)(const std::filesystem::path& Ordner, const std::filesystem::path& Name);
    const char* pszFehler;
};

void PrintTo(const RecOeffnenFall& f, std::ostream* pOut) { *pOut << f.pszName; }

class TOpenOwnFileTest : public ::testing::TestWithParam<RecOeffnenFall>
{
};

TEST_P(TOpenOwnFileTest, RefusesAnythingButARegularFileAtTheName)
{
    const RecOeffnenFall& f = GetParam();
    TempDir dir;
    TempDir::WriteBytes(dir.Path() / "ziel.db", "kostbar");
    f.fnAnlegen(dir.Path(), dir.Path() / "Zielsystem.log");
    const AnsiString sName = dir / "Zielsystem.log";
    if (*f.pszFehler == '\0')
    {
        VclFileIo::TFd fd = VclFileIo::OpenOwnFile(sName, O_WRONLY | O_APPEND);
        ASSERT_EQ(::write(fd.Get(), "z", 1), 1);
        EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "Zielsystem.log").back(), 'z') << "written at the end";
        EXPECT_EQ(::fcntl(fd.Get(), F_GETFL) & O_NONBLOCK, 0);
    }
    else
    {
        try
        {
            VclFileIo::OpenOwnFile(sName, O_WRONLY | O_APPEND);
            ADD_FAILURE() << "opened";
        }
        catch (const EFOpenError& e)
        {
            EXPECT_EQ(e.Message, "Cannot open file \"" + sName + "\". " + f.pszFehler);
        }
    }
    EXPECT_EQ(TempDir::ReadBytes(dir.Path() / "ziel.db"), "kostbar");
}

const RecOeffnenFall aOeffnenFaelle[] = {
    {"Missing", [](const auto&, const auto&) {}, ""},
    {"RegularFile", [](const auto&, const auto& n) { TempDir::WriteBytes(n, "alt\n"); }, ""},
    {"LinkToAFile", [](const auto& o, const auto& n) { std::filesystem::create_symlink(o / "ziel.db", n); },
     "A symbolic link stands at its name"},
    {"DanglingLink", [](const auto& o, const auto& n) { std::filesystem::create_symlink(o / "fehlt", n); },
     "A symbolic link stands at its name"},
    {"HardLinkToAFile", [](const auto& o, const auto& n) { std::filesystem::create_hard_link(o / "ziel.db", n); },
     "Another name links to the same file (a hard link)"},
    {"Fifo", [](const auto&, const auto& n) { ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0); }, "It is not a regular file"},
    {"Folder", [](const auto&, const auto& n) { std::filesystem::create_directory(n); }, "It is not a regular file"},
};

INSTANTIATE_TEST_SUITE_P(Namen, TOpenOwnFileTest, ::testing::ValuesIn(aOeffnenFaelle),
                         [](const auto& info) { return std::string(info.param.pszName); });

// A whole-file read's bound and what may stand at the name: each case at the name "Modul.hex" with a
// bound of 1 KiB, read as a name of the program's own and as a user's. A read that has not ended
// after 5 s fails the test (a pipe's open waiting for a writer) and is released by a writer.
struct RecLesenFall
{
    const char* pszName;
    std::function<void(const std::filesystem::path&)> fnAnlegen;
    const char* pszProgramm;   // the error with TNameOf::Program ("" none: the file is read)
    const char* pszBenutzer;   // the error with TNameOf::User
    std::size_t nGelesen;      // bytes read when there is no error
};

void PrintTo(const RecLesenFall& f, std::ostream* pOut) { *pOut << f.pszName; }

class TReadWholeFileTest : public ::testing::TestWithParam<RecLesenFall>
{
};

const char* const pszZuGross = "Cannot read file \"%s\". It holds more than 1 KiB, the most this file may hold";
const char* const pszKeineDatei = "Cannot open file \"%s\". It is not a regular file";

TEST_P(TReadWholeFileTest, ReadsOnlyWithinTheBoundAndOnlyWhatTheNameMayLeadTo)
{
    const RecLesenFall& f = GetParam();
    TempDir dir;
    f.fnAnlegen(dir.Path() / "Modul.hex");
    const AnsiString sName = dir / "Modul.hex";
    for (const TNameOf::TEnum eName : {TNameOf::Program, TNameOf::User})
    {
        SCOPED_TRACE(eName == TNameOf::Program ? "Program" : "User");
        const char* pszFehler = eName == TNameOf::Program ? f.pszProgramm : f.pszBenutzer;
        auto Lesen = std::async(std::launch::async, [&] {
            try
            {
                return std::string("read ") + std::to_string(VclFileIo::ReadWholeFile(sName, VclFileIo::KiB(1), eName).size());
            }
            catch (const Exception& e)
            {
                return std::string(e.Message.c_str());
            }
        });
        if (Lesen.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        {
            ADD_FAILURE() << "the read waits";
            VclFileIo::TFd(::open(sName.c_str(), O_WRONLY | O_NONBLOCK));   // a writer that ends at once
        }
        AnsiString sErwartet;
        if (*pszFehler)
            sErwartet.printf(pszFehler, sName.c_str());
        else
            sErwartet = AnsiString(("read " + std::to_string(f.nGelesen)).c_str());
        EXPECT_EQ(AnsiString(Lesen.get().c_str()), sErwartet);
    }
}

const RecLesenFall aLesenFaelle[] = {
    {"AtTheBound", [](const auto& n) { TempDir::WriteBytes(n, std::string(1024, 'x')); }, "", "", 1024},
    {"LinkToAFileAtTheBound",
     [](const auto& n) {
         TempDir::WriteBytes(n.parent_path() / "ziel.bin", std::string(1024, 'x'));
         std::filesystem::create_symlink(n.parent_path() / "ziel.bin", n);
     },
     "", "", 1024},
    {"OneBytePastTheBound", [](const auto& n) { TempDir::WriteBytes(n, std::string(1025, 'x')); }, pszZuGross,
     pszZuGross, 0},
    {"HugeSparseFile",
     [](const auto& n) {
         TempDir::WriteBytes(n, "");
         std::filesystem::resize_file(n, std::uintmax_t(1) << 40);
     },
     pszZuGross, pszZuGross, 0},
    {"LinkToDevZero", [](const auto& n) { std::filesystem::create_symlink("/dev/zero", n); }, pszKeineDatei,
     pszZuGross, 0},
    {"FifoWithoutWriter", [](const auto& n) { ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0); }, pszKeineDatei, "", 0},
};

INSTANTIATE_TEST_SUITE_P(Namen, TReadWholeFileTest, ::testing::ValuesIn(aLesenFaelle),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST(BoundTextTest, NamesTheBoundInItsLargestWholeUnit)
{
    EXPECT_EQ(VclFileIo::BoundText(VclFileIo::MiB(16)), "16 MiB");
    EXPECT_EQ(VclFileIo::BoundText(VclFileIo::KiB(1536)), "1536 KiB");
    EXPECT_EQ(VclFileIo::BoundText(1000), "1000 bytes");
}

} // namespace
