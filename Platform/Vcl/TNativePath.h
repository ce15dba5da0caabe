// TNativePath: a path in this machine's own form (UTF-8 bytes, '/' between folders), as the
// system calls take it; TSystemPathArg and TPathArg: the parameters by which a file function says
// which kind of path it takes.
//
// The system's file functions (FileExists, LoadFromFile, the profile functions, ...) take system
// paths: Windows-1252 text (AnsiString) with '\' or '/' between folders, which they convert once,
// at the system call. A native path is already converted: made into an AnsiString it would be
// converted a second time, and a folder "Büro" would become "BÃ¼ro". So no AnsiString can be made
// of a TNativePath (it converts to neither std::string nor const char*); where a path of this
// machine must become system text, SystemPath (Paths.h) converts it and refuses what Windows-1252
// cannot carry.
//
// Every file function says in its parameter's type which kind it takes:
//   const TNativePath&     a path of this machine (a std::filesystem::path becomes one by itself);
//   const TSystemPathArg&  system text: an AnsiString or a literal;
//   TPathArg               either, each by its own type (the Windows-shaped functions, whose file
//                          name may also be NULL).
// A std::string, a const char* or a std::string_view is none of them: what its bytes are is not
// said, and a native path among them would be converted a second time. Such a call does not
// compile; the caller names the kind (TNativePath(s) for bytes of this machine, AnsiString(s) for
// system text).
#pragma once

#include "AnsiString.h"

#include <cstddef>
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
    explicit TNativePath(const char* s) : m_s(s ? s : "") {}
    // A path of the standard library is one of this machine.
    TNativePath(const std::filesystem::path& p) : m_s(p.string()) {}

    // The bytes, for the system calls and for messages at the console.
    const std::string& str() const { return m_s; }
    const char* c_str() const { return m_s.c_str(); }
    bool empty() const { return m_s.empty(); }
    operator std::filesystem::path() const { return std::filesystem::path(m_s); }

    friend bool operator==(const TNativePath&, const TNativePath&) = default;

    // The path with a tail of its own kind appended, as it stands (a folder with its trailing '/'
    // and a file name, a file and an ending): another native path, or a literal of the sources
    // (UTF-8, as this machine's paths are).
    friend TNativePath operator+(const TNativePath& a, const TNativePath& b) { return TNativePath(a.m_s + b.m_s); }
    template <std::size_t N>
    friend TNativePath operator+(const TNativePath& a, const char (&b)[N])
    {
        return TNativePath(a.m_s + b);
    }

private:
    std::string m_s;
};

// The native path of a system path: '\' becomes '/', the Windows-1252 text becomes UTF-8.
class TSystemPathArg;
TNativePath NativePath(const TSystemPathArg& sPath);

// A native path as a message in system text shows it: a character that Windows-1252 lacks as '?'.
// Text for the user only, never a path again.
AnsiString ShownPath(const TNativePath& sPath);

// A file name as system text (Windows-1252 bytes, '\' or '/' between folders): an AnsiString or a
// literal. It is an AnsiString, so the function that takes it reads it as one.
class TSystemPathArg : public AnsiString
{
public:
    TSystemPathArg(const AnsiString& s) : AnsiString(s) {}
    TSystemPathArg(AnsiString&& s) : AnsiString(std::move(s)) {}
    template <std::size_t N>
    TSystemPathArg(const char (&s)[N]) : AnsiString(s)
    {
    }
    // Bytes of unsaid kind, and a path already converted: AnsiString(s), SystemPath(s) or a
    // function that takes the native path.
    TSystemPathArg(const std::string&) = delete;
    TSystemPathArg(const TNativePath&) = delete;
};

// A file name of either kind, each said by its type, or NULL: the parameter of the Windows-shaped
// file functions. It holds a copy of what it was given.
class TPathArg
{
public:
    TPathArg(std::nullptr_t) {}
    TPathArg(const AnsiString& s) : m_eArt(TArt::System), m_sSystem(s) {}
    template <std::size_t N>
    TPathArg(const char (&s)[N]) : m_eArt(TArt::System), m_sSystem(s)
    {
    }
    TPathArg(const TNativePath& s) : m_eArt(TArt::Native), m_sNative(s) {}
    TPathArg(const std::filesystem::path& p) : m_eArt(TArt::Native), m_sNative(p) {}
    TPathArg(const std::string&) = delete;

    bool IsNull() const { return m_eArt == TArt::Null; }
    // NULL or "".
    bool IsEmpty() const
    {
        return m_eArt == TArt::Null || (m_eArt == TArt::System ? m_sSystem.IsEmpty() : m_sNative.empty());
    }
    // The path of this machine: the system text converted once, a native path as it is ("" for NULL).
    TNativePath Native() const { return m_eArt == TArt::System ? NativePath(m_sSystem) : m_sNative; }
    // The system text when the name is one (a function that names the file in a message names it
    // as given), else nullptr.
    const AnsiString* System() const { return m_eArt == TArt::System ? &m_sSystem : nullptr; }

private:
    enum class TArt
    {
        Null,
        System,
        Native
    };
    TArt m_eArt = TArt::Null;
    AnsiString m_sSystem;
    TNativePath m_sNative;
};
