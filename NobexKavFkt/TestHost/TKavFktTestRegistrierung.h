// TKavFktTestRegistrierung: registers a creator for a line-function number for the length of a test
// and puts back what was registered before.
#pragma once

#include <optional>

#include "TKavFktRegister.h"

namespace KavTestHost {

class TKavFktTestRegistrierung
{
public:
    TKavFktTestRegistrierung(int nFunktion, NobexKavFkt::TKavFktRegister::TErzeuger fnErzeuger) : m_nFunktion(nFunktion)
    {
        if (const auto* pVorher = NobexKavFkt::TKavFktRegister::Finde(nFunktion))
            m_fnVorher = *pVorher;
        NobexKavFkt::TKavFktRegister::Registriere(nFunktion, std::move(fnErzeuger));
    }
    ~TKavFktTestRegistrierung() { NobexKavFkt::TKavFktRegister::Registriere(m_nFunktion, m_fnVorher.value_or(nullptr)); }
    TKavFktTestRegistrierung(const TKavFktTestRegistrierung&) = delete;
    TKavFktTestRegistrierung& operator=(const TKavFktTestRegistrierung&) = delete;

private:
    int m_nFunktion;
    std::optional<NobexKavFkt::TKavFktRegister::TErzeuger> m_fnVorher;
};

} // namespace KavTestHost
