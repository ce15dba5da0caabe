#include "TKavFktRegister.h"

#include <map>

#include "NobexLogFkt.h"
#include "TFunktionBasisKav.h"

namespace NobexKavFkt {

namespace {

// Made on first use, so that registrations from other files' statics find it whatever their order.
std::map<int, TKavFktRegister::TErzeuger>& Erzeuger()
{
    static std::map<int, TKavFktRegister::TErzeuger> mapErzeuger;
    return mapErzeuger;
}

} // namespace

bool TKavFktRegister::Registriere(int nFunktion, TErzeuger fnErzeuger)
{
    LOGFKT("TKavFktRegister::Registriere");
    if (fnErzeuger)
        Erzeuger()[nFunktion] = std::move(fnErzeuger);
    else
        Erzeuger().erase(nFunktion);
    return true;
}

const TKavFktRegister::TErzeuger* TKavFktRegister::Finde(int nFunktion)
{
    LOGFKT("TKavFktRegister::Finde");
    const auto it = Erzeuger().find(nFunktion);
    return it == Erzeuger().end() ? nullptr : &it->second;
}

} // namespace NobexKavFkt
