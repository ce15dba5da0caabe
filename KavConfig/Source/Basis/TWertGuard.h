// TWertGuard: gives a flag (or another value) a value for one scope and, on every exit of the scope
// - a return or an exception, for instance of the ETS2 link - the value it is to have afterwards: the
// one it had before, unless the caller names another.
//
//     const TWertGuard Masse(bBulkOperation, true, false);   // set now, cleared on every exit
//     const TWertGuard Fragen(bAskAssociations, true);       // set now, the old value back on exit
#pragma once

#include <utility>

namespace KavConfig {

template <class T>
class TWertGuard
{
public:
    TWertGuard(T& rWert, T Neu) : TWertGuard(rWert, std::move(Neu), T(rWert)) {}
    TWertGuard(T& rWert, T Neu, T Danach) : m_rWert(rWert), m_Danach(std::move(Danach))
    {
        m_rWert = std::move(Neu);
    }
    ~TWertGuard() { m_rWert = std::move(m_Danach); }
    TWertGuard(const TWertGuard&) = delete;
    TWertGuard& operator=(const TWertGuard&) = delete;

private:
    T& m_rWert;
    T m_Danach;
};

} // namespace KavConfig
