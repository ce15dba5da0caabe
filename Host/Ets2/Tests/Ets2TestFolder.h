// Ets2TestFolder: a fresh temporary folder per test, removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace Ets2Test
{

// Ties a uniquely named directory to an object's lifetime: the constructor makes it, the accessors
// build paths in it, the destructor deletes it with its contents.
class TTestFolder
{
public:
    TTestFolder()
    {
        // mkdtemp replaces the six X characters in place, hence the non-const string.
        std::string sTemplate = (std::filesystem::temp_directory_path() / "ets2test-XXXXXX").string();
        if (char* p = mkdtemp(sTemplate.data()))
            m_path = p;
    }
    ~TTestFolder()
    {
        // With an error_code a failed removal doesn't throw, which in a destructor would terminate
        // the test program.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy's destructor would delete the folder while the other object still uses it.
    TTestFolder(const TTestFolder&) = delete;
    TTestFolder& operator=(const TTestFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& sName) const { return (m_path / sName).string(); }

private:
    std::filesystem::path m_path;
};

} // namespace Ets2Test
