// ApplicationException: what the application does with an exception that the system's code lets out
// of an event, and the class library's error box.
//
// The program installs its handler of unhandled exceptions (SetApplicationExceptionHandler, on the
// GUI thread, before its loop runs). Every edge where the toolkit or the message loop calls the
// system's code - a Qt slot, an event handler, a model's or a delegate's call, a timer, a window
// procedure run by the loop - catches what its call lets out and hands it to
// HandleApplicationException, then returns as after a normal end: no exception ever unwinds through
// the toolkit's code. Without a handler the message goes to standard error. While the handler runs
// (its box is open and runs its own loop), a further exception goes to standard error only, so no
// box opens inside another's loop.
//
// A file that cannot be read or written from a window is no exception for the handler: the window's
// step runs under MitDateiFehlerBox (DateiFehlerBox.h), which ends it with the error box.
#pragma once

#include <exception>
#include <functional>

class AnsiString;

using TApplicationExceptionHandler = std::function<void(std::exception_ptr)>;

// Installs the handler (null: none); answers the one before.
TApplicationExceptionHandler SetApplicationExceptionHandler(TApplicationExceptionHandler fnHandler);
// Installs a handler for its scope and puts the one before back at its end.
class TApplicationExceptionScope
{
public:
    explicit TApplicationExceptionScope(TApplicationExceptionHandler fnHandler)
        : m_fnVorher(SetApplicationExceptionHandler(std::move(fnHandler)))
    {
    }
    ~TApplicationExceptionScope() { SetApplicationExceptionHandler(std::move(m_fnVorher)); }
    TApplicationExceptionScope(const TApplicationExceptionScope&) = delete;
    TApplicationExceptionScope& operator=(const TApplicationExceptionScope&) = delete;

private:
    TApplicationExceptionHandler m_fnVorher;
};
// Hands the exception to the handler (see above); never throws.
void HandleApplicationException(std::exception_ptr pAusnahme) noexcept;
// The message of an exception as the boxes show it: Exception's Message, another's what() as system
// text, "Unknown Exception" for one that is no std::exception.
AnsiString ApplicationExceptionText(std::exception_ptr pAusnahme);

// The application's title: the running program's file name without folder and extension.
AnsiString ApplicationTitle();
