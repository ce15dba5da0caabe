// GaCheckDaten: the record table of the group-address check's face tests - one communication object
// (handle 5, "Licht", 1 bit) linked to the address 0x0A03, which the project lacks, so the check has
// something to show.
#pragma once

#include "TDatenManager.h"
#include "TDatenStruktur.h"

inline void EinObjektMitFehlenderAdresse(NobexBasic::TDatenManager<NobexBasic::TDatenStruktur>& Tabelle)
{
    NobexBasic::TDatenStruktur d;
    d.Typ = 806;
    d.Handle = 5;
    d.Name = "Licht";
    d.Param8 = 1;
    d.Param15 = 0x0A03;
    Tabelle.AddDatensatz(&d);
}
