// TempDir: a fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include "AnsiString.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

class TempDir
{
public:
    TempDir()
    {
        std::string sPattern = (std::filesystem::temp_directory_path() / "vcltest-XXXXXX").string();
        if (::mkdtemp(sPattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = sPattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The path of a name inside the folder, as the system's text (the folder name is ASCII).
    AnsiString operator/(const AnsiString& sName) const { return Utf8ToAnsi(m_path.string()) + "/" + sName; }

    static std::string ReadBytes(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void WriteBytes(const std::filesystem::path& path, const std::string& sBytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << sBytes;
    }
    // Names in the folder, to show that no temporary file is left behind.
    int EntryCount() const
    {
        return static_cast<int>(std::distance(std::filesystem::directory_iterator(m_path), std::filesystem::directory_iterator()));
    }

private:
    std::filesystem::path m_path;
};
