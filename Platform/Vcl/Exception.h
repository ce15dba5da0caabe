// Exception: the base of every exception the system throws, with a Message and a class name.
//
// Message is Windows-1252 text, as the user sees it. what() gives the same text as UTF-8 so that
// anything that only knows std::exception can print it. ClassName() answers the unqualified name of
// the most derived class (found through RTTI, so a derived class need not override it).
#pragma once

#include "AnsiString.h"

#include <exception>
#include <string>

class Exception : public std::exception
{
public:
    explicit Exception(const AnsiString& sMessage) : Message(sMessage) {}
    ~Exception() override = default;

    virtual AnsiString ClassName() const;
    const char* what() const noexcept override;

    AnsiString Message;

private:
    mutable std::string m_sWhat; // UTF-8 copy of Message, refreshed by what()
};

// An index or value outside its range (AnsiString's 1-based index, list positions).
class ERangeError : public Exception
{
public:
    using Exception::Exception;
};

// A text that is no number or date: "'abc' is not a valid integer value".
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// A position outside a string list: "List index out of bounds (5)".
class EStringListError : public Exception
{
public:
    using Exception::Exception;
};

// A file or folder operation that failed for a reason other than opening or creating a file.
class EInOutError : public Exception
{
public:
    using Exception::Exception;
};

// Stream failures; the file errors name the file and the reason the system gave.
class EStreamError : public Exception
{
public:
    using Exception::Exception;
};

class EFOpenError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};

class EFCreateError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};

class EReadError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};

class EWriteError : public EStreamError
{
public:
    using EStreamError::EStreamError;
};
