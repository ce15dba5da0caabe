// TDbWippeStatus: reading a rocker's status record.
#include "TDbWippeStatus.h"

#include "CompilerFehler.h"
#include "TCompilerLog.h"

namespace KavCompiler {

void TDbWippeStatus::Einlesen(TCompilerQuelle* pSrc, std::int32_t hWippe)
{
    CompilerLogEintrag("TDbWippeStatus::Einlesen()");
    for (const NobexBasic::TDatenStruktur* pKind : pSrc->KinderVon(hWippe))
        if (pKind->Typ == ncTs2WippeStatus)
        {
            eStatusObjektAnzeigenUeber = static_cast<std::uint8_t>(pKind->Param3 & 0xFF);
            nStatusHandle = pKind->Handle;
            return;
        }
    CompilerFehler("TDbWippeStatus::Einlesen()", "Suchfehler: Find<int>(\"Typ\", ncTs2WippeStatus)");
}

std::uint8_t TDbWippeStatus::GetStatusLedByte(std::uint8_t bSeite) const
{
    CompilerLogEintrag("TDbWippeStatus::GetStatusLedByte()");
    // Left / right code per setting: both, left, right, inverted both, inverted left, inverted
    // right, always on, always off.
    static constexpr std::uint8_t aCodes[8][2] = {{2, 2}, {2, 0}, {0, 2}, {3, 3}, {3, 0}, {0, 3}, {1, 1}, {0, 0}};
    if (eStatusObjektAnzeigenUeber > 7)
        CompilerFehler("TDbWippeStatus::Einlesen()",
                       "Dieses enum 'TEnumStatusObjektAnzeigenUeber' wird nicht unterstuetzt!");
    return aCodes[eStatusObjektAnzeigenUeber][bSeite != 0 ? 1 : 0];
}

} // namespace KavCompiler
