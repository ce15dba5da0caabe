// KavTestHilfe: small helpers of the NobexKav tests: a record's line, a readable form of memory-data
// requests, a recorder for them on the fake host window, and the captions of a property grid.
#pragma once

#include <list>
#include <ostream>
#include <string>
#include <vector>

#include "NobexHostMessages.h"
#include "TDataBasis.h"
#include "TDatenStruktur.h"
#include "TDrawGridSE.h"
#include "TFakeHostWindow.h"

namespace NobexBasic {
// Shows a record as its text line in test failures.
inline void PrintTo(const TDatenStruktur& d, std::ostream* os) { *os << AnsiToUtf8(d.GetDatensatzString()); }
} // namespace NobexBasic

namespace KavTest {

// The line of the record that the object writes into an empty record, as UTF-8.
inline std::string Zeile(NobexBasic::TDataBasis& Objekt)
{
    NobexBasic::TDatenStruktur d;
    Objekt.Write(d);
    return AnsiToUtf8(d.GetDatensatzString());
}

// A record read from a line given as UTF-8.
inline NobexBasic::TDatenStruktur Datensatz(const std::string& sZeileUtf8)
{
    NobexBasic::TDatenStruktur d;
    d.Fill(Utf8ToAnsi(sZeileUtf8));
    return d;
}

// One memory-data entry in one line: kind, memory, owner, name, function, type, identifier,
// position offset, the flags K L S U(Ü) A St (the letters, or one "-" each), create or delete, ask.
inline std::string Beschreibe(const NobexBasic::tagRecModifyE2iData& e)
{
    const NobexBasic::tagRecModifyObject& o = e.recObjekt;
    std::string s = "art=" + std::to_string(e.bArt) + " mem=" + std::to_string(e.emdMemory) +
                    " owner=" + std::to_string(o.nParentHandle) + " '" + AnsiToUtf8(o.sName) + "' '" +
                    AnsiToUtf8(o.sFunktionsName) + "' typ=" + std::to_string(o.eObjektTyp) +
                    " id=" + std::to_string(o.eIdentifier) + " pos=" + std::to_string(o.nPosOffset) + " ";
    s += o.fKommunikation ? "K" : "-";
    s += o.fLesen ? "L" : "-";
    s += o.fSchreiben ? "S" : "-";
    s += o.fUebertragen ? "U" : "-";
    s += o.fAktualisieren ? "A" : "-";
    s += o.fStatusabfrage ? "St" : "-";
    s += o.fNeu ? " neu" : " weg";
    s += o.fAbfrage ? " fragen" : "";
    return s;
}

// Records every WM_USER_MODIFYE2IMEMORYDATA the host gets (a copy of its list, which lives only
// while the message runs) and answers nAntwort.
class TModifyMitschnitt
{
public:
    explicit TModifyMitschnitt(NobexBasicTest::TFakeHostWindow& Host)
    {
        Host.SetAntwort(NobexBasic::WM_USER_MODIFYE2IMEMORYDATA, [this](WPARAM, LPARAM lParam) -> LRESULT {
            const auto* pListe = reinterpret_cast<const std::list<NobexBasic::tagRecModifyE2iData>*>(lParam);
            lstAnfragen.emplace_back(pListe->begin(), pListe->end());
            return nAntwort;
        });
    }
    // Each request as its entries' lines.
    std::vector<std::vector<std::string>> Zeilen() const
    {
        std::vector<std::vector<std::string>> lstZeilen;
        for (const auto& lstAnfrage : lstAnfragen) {
            lstZeilen.emplace_back();
            for (const auto& e : lstAnfrage)
                lstZeilen.back().push_back(Beschreibe(e));
        }
        return lstZeilen;
    }

    std::vector<std::vector<NobexBasic::tagRecModifyE2iData>> lstAnfragen;
    LRESULT nAntwort = 1;
};

// The captions of column 0, row by row, as UTF-8.
inline std::vector<std::string> Captions(const TDrawGridSE& Grid)
{
    std::vector<std::string> lstCaptions;
    for (int nZeile = 0; nZeile < Grid.RowCount(); ++nZeile) {
        const TCell* pCell = Grid.GetCell(0, nZeile);
        lstCaptions.push_back(pCell ? AnsiToUtf8(pCell->sText) : std::string());
    }
    return lstCaptions;
}

// The grid row of the nTh row (from 1) captioned sCaption; -1 when there is none.
inline int FindeZeile(const TDrawGridSE& Grid, const std::string& sCaption, int nTh = 1)
{
    const auto lstCaptions = Captions(Grid);
    for (int nZeile = 0; nZeile < static_cast<int>(lstCaptions.size()); ++nZeile)
        if (lstCaptions[static_cast<std::size_t>(nZeile)] == sCaption && --nTh == 0)
            return nZeile;
    return -1;
}

} // namespace KavTest
