// UlvoEtsTestHost: the base library's fake host window with the helpers the tests of the ETS project
// objects share: record lines of an object with its side records, a scripted flag host.
#pragma once

#include <string>
#include <vector>

#include "TDatenStruktur.h"
#include "TFakeHostWindow.h"

namespace UlvoEtsTest {

using NobexBasic::TDatenStruktur;
using NobexBasicTest::TFakeHostWindow;

// The text lines of a record and of the side records its Next chain names in the host's store.
inline std::vector<std::string> Zeilen(TFakeHostWindow& Host, const TDatenStruktur& Datensatz)
{
    std::vector<std::string> lstZeilen{Datensatz.GetDatensatzString().str()};
    for (int nNext = Datensatz.Next; nNext != 0 && lstZeilen.size() < 100;)
    {
        const TDatenStruktur* pSeite = Host.Finde(Datensatz.System, -1, nNext);
        if (!pSeite)
        {
            lstZeilen.push_back("missing side record " + std::to_string(nNext));
            break;
        }
        lstZeilen.push_back(pSeite->GetDatensatzString().str());
        nNext = pSeite->Next;
    }
    return lstZeilen;
}

// Copies a host's records through their text form into another host (the way a blob carries them).
inline void KopiereUeberText(TFakeHostWindow& Von, TFakeHostWindow& Nach)
{
    for (const TDatenStruktur& Datensatz : Von.Datensaetze())
    {
        TDatenStruktur Neu;
        Neu.Fill(Datensatz.GetDatensatzString());
        Nach.Datensaetze().push_back(Neu);
    }
}

} // namespace UlvoEtsTest
