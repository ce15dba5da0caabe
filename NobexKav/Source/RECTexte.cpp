/*
 * Gives access by index to the 16 named text members, so that loops can run over them.
 */
#include "RECTexte.h"

#include "Exception.h"
#include "NobexLogFkt.h"
#include "SysUtils.h"

namespace NobexKav {

const AnsiString& RECTexte::Text(int nIndex) const
{
    LOGFKT("RECTexte::Text");
    const AnsiString* const apTexte[nAnzahl] = {
        &sZurueck1,  &sZurueck2,  &sSpeichern1,     &sSpeichern2,     &sAlarmliste1, &sAlarmliste2,
        &sAlarmlisteLeer1, &sAlarmlisteLeer2, &sPasswort1, &sPasswort2, &sPasswortMaske1, &sPasswortMaske2,
        &sOk1,       &sOk2,       &sNN1,            &sNN2};
    // Checked before the array is read: -1 and 16 both throw, 0 and 15 are the outermost valid
    // indices.
    if (nIndex < 0 || nIndex >= nAnzahl)
        throw ERangeError("RECTexte: Text " + IntToStr(nIndex) + " gibt es nicht (0..15)");
    return *apTexte[nIndex];
}

AnsiString& RECTexte::Text(int nIndex)
{
    LOGFKT("RECTexte::Text");
    // Casting const away is allowed because *this is not const here.
    return const_cast<AnsiString&>(static_cast<const RECTexte&>(*this).Text(nIndex));
}

} // namespace NobexKav
