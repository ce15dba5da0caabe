// TNativePath: a path in this machine's own form (UTF-8 bytes, '/' between folders), as the
// system calls take it.
//
// The system's file functions (FileExists, LoadFromFile, the profile functions, ...) take system
// paths: Windows-1252 text (AnsiString) with '\' or '/' between folders, which they convert once,
// at the system call. A native path is already converted: made into an AnsiString it would be
// converted a second time, and a folder "Büro" would become "BÃ¼ro". So no AnsiString can be made
// of a TNativePath (it converts to neither std::string nor const char*); where a path of this
// machine must become system text, SystemPath (Paths.h) converts it and refuses what Windows-1252
// cannot carry.
#pragma once

#include "AnsiString.h"

#include <filesystem>
#include <string>
#include <utility>

class TNativePath
{
public:
    TNativePath() = default;
    // Bytes that already are a path of this machine (a command-line argument, an environment
    // value, what a system call answers).
    explicit TNativePath(std::string s) : m_s(std::move(s)) {}

    // The bytes, for the system calls and for messages at the console.
    const std::string& str() const { return m_s; }
    const char* c_str() const { return m_s.c_str(); }
    bool empty() const { return m_s.empty(); }
    operator std::filesystem::path() const { return std::filesystem::path(m_s); }

    friend bool operator==(const TNativePath&, const TNativePath&) = default;

private:
    std::string m_s;
};

// The native path of a system path: '\' becomes '/', the Windows-1252 text becomes UTF-8.
TNativePath NativePath(const AnsiString& sPath);
