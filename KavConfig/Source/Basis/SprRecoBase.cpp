// SprRecoBase: the user-interface texts of the reconstruction commands and their messages: 24201 to
// 24252 of the reconstruction's own table (RecoTexte, UTF-8; KavTexte turns them into Windows-1252),
// but for 24244, which the program words its own way.
#include "KavTexte.h"
#include "RecoTexte.h"

namespace KavConfig {

std::span<const TKavTextEintrag> KavSprRecoBase()
{
    static const std::vector<TKavTextEintrag> lstTexte = [] {
        constexpr std::string_view sFirmware = "Das Gerät hat die Falsche Firmware.";
        std::vector<TKavTextEintrag> lst;
        for (const NobexBasic::TTextEintrag& e : NobexRecoBase::GetRecoTextEintraege())
            if (e.nId >= 24201 && e.nId <= 24252)
                lst.push_back({e.nId, e.nId == 24244 ? sFirmware : e.sUtf8});
        return lst;
    }();
    return lstTexte;
}

} // namespace KavConfig
