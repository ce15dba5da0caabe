/*
 * Fills one measurement record from the room-temperature area and creates up to two objects below
 * it. The sensor choice is decoded first, because it determines which of the calibrations, the
 * weighting, the polling time and the external sensor's object are read at all.
 */
#include "TRecoKavRaumtemperaturMessung.h"

#include "TDatenStruktur.h"
#include "TRecoDataManagament.h"

namespace NobexKavReco {

namespace {

constexpr const char* sAbfragezeit = "Abfragezeit für externen Fühler (0..255) * 1 min; 0 = inaktiv";
constexpr const char* sZyklisch = "Zyklisches Senden der Raumtemperatur (0..255) * 1 min; 0 = inaktiv";

} // namespace

TRecoKavRaumtemperaturMessung::TRecoKavRaumtemperaturMessung(TRecoDataManagament* pBereich1,
                                                             TRecoDataManagament* pTemperatur, TUlvoDatenbank* pDb,
                                                             const AnsiString& sGruppe, TRecoErrors* pFehler,
                                                             TRecoObjectManagement* pObjekte, int nParent)
    : TRecoKavTeil(pBereich1, pTemperatur, pDb, sGruppe, pFehler, pObjekte), m_nParent(nParent)
{
}

bool TRecoKavRaumtemperaturMessung::RecoObjekt(const AnsiString& sName, const AnsiString& sFunktion, int nP9,
                                               int nPosBasis, std::uint16_t wObjekt)
{
    // Adds the handle of the measurement record, so RecoParameter must have set m_nHandle before
    // the first call.
    return TRecoKavTeil::RecoObjekt(m_nHandle, sName, sFunktion, nP9, nPosBasis, wObjekt);
}

bool TRecoKavRaumtemperaturMessung::InitialisiereDatensaetze(TDatenStruktur* p)
{
    // Written before the area is read, because fields that the sensor choice skips keep these
    // values; with the internal sensor alone, Param4, Param6 and Param7 stay as set here.
    p->Param3 = 0;
    p->Param4 = 4;
    p->Param5 = 0;
    p->Param6 = 0;
    p->Param7 = 0;
    p->Param8 = 3;
    p->Param9 = 15;
    return true;
}

bool TRecoKavRaumtemperaturMessung::RecoParameter()
{
    if (!m_pDb || !m_pObjekte || !m_pBereich)
        return false;
    TDatenStruktur* p = NeuerSatz(6336, m_nParent);
    if (!p)
        return false;
    p->Param1 = 3;
    p->Name = m_sGruppe;
    m_nHandle = p->Handle;
    InitialisiereDatensaetze(p);

    TRecoDataManagament& t = *m_pBereich;
    std::uint8_t bArt = 0;
    if (!t.GetByte(4, bArt))
        return false;
    p->Param3 = bArt == 255 ? 0 : bArt == 0 ? 1 : 2;
    // The shares are steps of 10 % on a scale of 255: 77 is 30 % and gives 2, 128 is 50 % and
    // gives 4, which is also the default.
    if (p->Param3 == 2)
        p->Param4 = Abbilden(bArt, {{26, 0}, {51, 1}, {77, 2}, {102, 3}, {128, 4}, {153, 5}, {179, 6}, {204, 7}, {230, 8}},
                             4, "Messwertbildung intern zu extern", "50% zu 50%");
    std::uint8_t b = 0;
    if (p->Param3 == 0 || p->Param3 == 2)
    {
        if (!t.GetByte(5, b))
            return false;
        // The cast restores the sign: 0xF6 becomes -10, which is -1.0 K.
        p->Param5 = static_cast<std::int8_t>(b);
    }
    if (p->Param3 == 1 || p->Param3 == 2)
    {
        if (!t.GetByte(6, b))
            return false;
        p->Param6 = static_cast<std::int8_t>(b);
        std::uint16_t w = 0;
        if (!t.GetWord(10, w))
            return false;
        // Six units of 10 s make a minute and a remainder is dropped, so 95 gives 15. The largest
        // word accepted is 1535, giving 255; from 1536 on the time is set to 0, inactive.
        p->Param7 = w / 6 <= 255 ? w / 6 : (Standardwert(sAbfragezeit, "0"), 0);
        if (!t.GetWord(0, w))
            return false;
        if (w != wKeinObjekt && !RecoObjekt("Externer Temp.-Fuehler", "Temperaturwert, EIS 5", 73, 20, w))
            return false;
    }
    if (!t.GetByte(7, b))
        return false;
    p->Param8 = b;
    std::uint16_t w = 0;
    if (!t.GetWord(8, w))
        return false;
    // Same conversion as for polling, but a time that is too long becomes 15 minutes.
    p->Param9 = w / 6 <= 255 ? w / 6 : (Standardwert(sZyklisch, "15"), 15);
    if (!t.GetWord(2, w))
        return false;
    // A device without this object still counts as a success.
    return w == wKeinObjekt || RecoObjekt("Ist-Temperatur", "Temperaturwert, EIS 5", 72, 10, w);
}

} // namespace NobexKavReco
