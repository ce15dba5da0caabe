// The line functions of TRecoKavZeile but date/time and menu item.
#include "TRecoKavZeile.h"

namespace NobexKavReco {

bool TRecoKavZeile::RecoParameterFunktionWert(int, std::uint8_t, int& nHandle) { nHandle = 0; return true; }
bool TRecoKavZeile::RecoParameterFunktionSchalten(int, int& nHandle) { nHandle = 0; return true; }
bool TRecoKavZeile::RecoParameterFunktionHelligkeitswert(int, int& nHandle) { nHandle = 0; return true; }
bool TRecoKavZeile::RecoParameterFunktionJalousie(int, int& nHandle) { nHandle = 0; return true; }
bool TRecoKavZeile::RecoParameterFunktionAsciiText(int, int& nHandle, bool, TEnumRueckmeldeArt) { nHandle = 0; return true; }
bool TRecoKavZeile::RecoParameterFunktionLichtszenenNebenstelle(int, int& nHandle) { nHandle = 0; return true; }
bool TRecoKavZeile::RecoParameterFunktionZwangsfuehrung(int, int& nHandle) { nHandle = 0; return true; }
bool TRecoKavZeile::RecoParameterFunktionZugangskontrolle(int, std::uint8_t, int& nHandle) { nHandle = 0; return true; }
std::uint8_t TRecoKavZeile::RecoParameterAlarmfunktion(TDatenStruktur*, TEnumAlarmAnzeigeStyle, bool&, int&,
                                                       TEnumEISTyp, TEnumEis6AnzeigeFormat) { return 1; }
bool TRecoKavZeile::CreateDmUpControllerAlarmParameter() { return false; }
std::uint8_t TRecoKavZeile::CreateDmParameterFuerAlarme() { return 1; }
bool TRecoKavZeile::ConvertDWordToString(std::uint32_t, TEnumEISTyp, AnsiString&, TEnumEis6AnzeigeFormat) { return false; }
void TRecoKavZeile::Convert32FloatTo64Double(std::uint32_t, int& nLow, int& nHigh) { nLow = nHigh = 0; }

} // namespace NobexKavReco
