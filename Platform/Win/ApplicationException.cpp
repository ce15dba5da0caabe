#include "ApplicationException.h"

#include "AnsiString.h"
#include "Exception.h"
#include "Paths.h"

#include <filesystem>
#include <iostream>

namespace {

TApplicationExceptionHandler& Handler()
{
    static TApplicationExceptionHandler fn;
    return fn;
}

// Whether the handler runs on this thread: a box it opens runs a loop in which guarded calls may
// throw again.
thread_local bool g_bImHandler = false;

void AufStandardfehler(std::exception_ptr pAusnahme) noexcept
{
    try
    {
        std::cerr << AnsiToUtf8(ApplicationTitle()) << ": unhandled exception: "
                  << AnsiToUtf8(ApplicationExceptionText(pAusnahme)) << std::endl;
    }
    catch (...)
    {
    }
}

} // namespace

TApplicationExceptionHandler SetApplicationExceptionHandler(TApplicationExceptionHandler fnHandler)
{
    TApplicationExceptionHandler fnAlt = std::move(Handler());
    Handler() = std::move(fnHandler);
    return fnAlt;
}

void HandleApplicationException(std::exception_ptr pAusnahme) noexcept
{
    if (!pAusnahme)
        return;
    if (!Handler() || g_bImHandler)
    {
        AufStandardfehler(pAusnahme);
        return;
    }
    g_bImHandler = true;
    try
    {
        // A copy: the handler may install another one while it runs.
        const TApplicationExceptionHandler fn = Handler();
        fn(pAusnahme);
    }
    catch (...)
    {
        // The handler's own failure (its box could not be shown) does not leave either.
        AufStandardfehler(std::current_exception());
    }
    g_bImHandler = false;
}

AnsiString ApplicationExceptionText(std::exception_ptr pAusnahme)
{
    try
    {
        std::rethrow_exception(pAusnahme);
    }
    catch (const Exception& e)
    {
        return e.Message;
    }
    catch (const std::exception& e)
    {
        return Utf8ToAnsi(e.what());
    }
    catch (...)
    {
    }
    return "Unknown Exception";
}

AnsiString ApplicationTitle()
{
    const TNativePath sProgramm = NativeRunningProgramFileName();
    return Utf8ToAnsi(std::filesystem::path(sProgramm.str()).stem().string());
}
