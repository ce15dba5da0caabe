#include "Exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

AnsiString Exception::ClassName() const
{
    const char* pMangled = typeid(*this).name();
    int nStatus = 0;
    std::unique_ptr<char, decltype(&std::free)> pName(abi::__cxa_demangle(pMangled, nullptr, nullptr, &nStatus),
                                                      &std::free);
    std::string sName = (nStatus == 0 && pName) ? pName.get() : pMangled;
    // The original answers the bare class name; drop any namespace.
    const auto nColon = sName.rfind("::");
    if (nColon != std::string::npos)
        sName.erase(0, nColon + 2);
    return AnsiString(std::move(sName));
}

const char* Exception::what() const noexcept
{
    try
    {
        m_sWhat = AnsiToUtf8(Message);
        return m_sWhat.c_str();
    }
    catch (...)
    {
        return Message.c_str(); // out of memory: the raw bytes are better than nothing
    }
}
