// TDbParameterRBGAlarm: reading the alarm messages.
#include "TDbParameterRBGAlarm.h"

#include "CompilerFehler.h"
#include "TCompiler.h"
#include "TCompilerLog.h"
#include "TDbFkt.h"
#include "TDbKavRBGZeile.h"

#include <algorithm>
#include <memory>

namespace KavCompiler {

using NobexBasic::TDatenStruktur;

// Reads the alarm messages of one panel into numbered rows. The table filters all alarm records,
// keeps those whose handle is in the panel's child list, and numbers them in that order. Each row
// then takes its main values from the alarm record and the alarm condition from the side record
// that follows it. Module number and data point number are left untouched for the later builder.
void TDbKavAlarm::Einlesen(TCompiler* pCompiler, int nSrcHandle)
{
    CompilerLogEintrag("TDbKavAlarm::Einlesen()");
    // The model writes one side record with every alarm message.
    const auto Kette = ZeilenKette(pCompiler, nSrcHandle, "TDbKavAlarm::Einlesen()");
    const TDatenStruktur& R = Kette[0];
    nParent = R.Parent;
    nHandle = R.Handle;
    nParam1 = R.Param1;
    nPrioritaet = R.Param10;
    // The byte fields take only the low eight bits of their parameters, so 256 would be stored as
    // 0.
    eLcdBeleuchtung = static_cast<std::uint8_t>(R.Param11 & 0xFF);
    eAkustischerAlarm = static_cast<std::uint8_t>(R.Param12 & 0xFF);
    bWiedervorlage = static_cast<std::uint8_t>(R.Param13 & 0xFF);
    eZeitWiedervorlage = static_cast<std::uint8_t>(R.Param14 & 0xFF);
    bAlarmWert = static_cast<std::uint8_t>(R.Param15 & 0xFF);
    bQuittierWert = static_cast<std::uint8_t>(R.Param16 & 0xFF);
    // These assignments replace the preset "0" even when the record's text is empty.
    sText1 = R.String3;
    sText2 = R.String4;
    sWert = R.String5;
    const TDatenStruktur& N = Kette[1];
    nNebenParam5 = N.Param5;
    nNebenParam6 = N.Param6;
    eAlarmbedingung = static_cast<std::uint8_t>(N.Param7 & 0xFF);
    sNebenString2 = N.String2;
    sNebenString3 = N.String3;
}

void TDbParameterRBGAlarm::Einlesen(TCompiler* pCompiler)
{
    CompilerLogEintrag("TDbParameterRBGAlarm::Einlesen()");
    const std::vector<std::int32_t>& Kinder = PanelKinder(pCompiler, nModulHandle, "TDbParameterRBGAlarm::Einlesen()");
    // Reset here because the loop below counts up once per accepted record.
    nAnzahlAlarme = 0;
    std::unique_ptr<TCompiler::TDaten> pAlarme(pCompiler->Src->Filter<int>("Typ", ncKavAlarmMeldung));
    if (!pAlarme)
        CompilerFehler("TDbParameterRBGAlarm::Einlesen()", "Suchfehler: Src->Filter<int>(Typ, ncKavAlarmMeldung)");
    // The alarm messages of this panel, in the filtered table's order; the child list is ascending
    // (TDbKavModul::MakeChildList).
    std::vector<int> Handles;
    // The filter selects by type alone and may return messages of other panels; the child list
    // sorts those out.
    for (const TDatenStruktur* pDs = pAlarme->GetFirst(); pDs != nullptr; pDs = pAlarme->GetNext())
        if (std::binary_search(Kinder.begin(), Kinder.end(), pDs->Handle))
        {
            Handles.push_back(pDs->Handle);
            ++nAnzahlAlarme;
        }
    for (std::size_t i = 0; i < Handles.size(); ++i)
    {
        TDbKavAlarm Alarm;
        // Numbers start at 1 and run without gaps within this panel: if the filtered order is own,
        // foreign, own, the two own messages get 1 and 2. Reading the record afterwards does not
        // touch the number.
        Alarm.nAlarmNr = static_cast<std::int32_t>(i + 1);
        Alarm.Einlesen(pCompiler, Handles[i]);
        Alarme.push_back(Alarm);
    }
}

} // namespace KavCompiler
