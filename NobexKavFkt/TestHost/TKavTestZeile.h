// TKavTestZeile: a stand-in menu line (record type 6335) for tests of line functions that run
// without the display model: it carries the two line settings that the functions ask the host about.
//
// Write puts them where the line keeps them (Bool4 selectable with the rotary knob, Param12 display
// level), so that the test host answers codes 49 and 50 from the record as for a real line.
#pragma once

#include "TDataBasis.h"

namespace KavTestHost {

class TKavTestZeile : public NobexBasic::TDataBasis
{
public:
    TKavTestZeile(void* pMainHandle, int nSystemHandle, int nParentHandle, AnsiString sName, int nHandle);

    int GetTyp() const override;
    int ListStyle() const override { return 1; }
    int GetIcon() const override { return 33; }
    void Write(NobexBasic::TDatenStruktur& rDatensatz) override;

    bool bAnwahlUeberDrehknopf = true; // Bool4
    int nDisplayEbene = 0;             // Param12: 0 display level 1, 1 display level 2
};

} // namespace KavTestHost
