// E_Basis: base of the exceptions of the model libraries: error number, class name, source position,
// error-log key and comment.
//
// Message is the comment, the text the user reads in a message box; the other values name where the
// error was raised and are shown by GetDetails() (for the detail part of an error box and the log).
// A derived exception passes its own class-name text ("E_DataBasis", "E_InstVerw", ...).
#pragma once

#include "AnsiString.h"
#include "Exception.h"

namespace NobexBasic {

class E_Basis : public Exception
{
public:
    E_Basis(int nErrorNr, const AnsiString& sKlasse, const AnsiString& sDatei, int nZeile,
            const AnsiString& sErrorLogKey, const AnsiString& sKommentar);
    ~E_Basis() override = default;

    int GetErrorNr() const { return m_nErrorNr; }
    const AnsiString& GetKlasse() const { return m_sKlasse; }
    const AnsiString& GetDatei() const { return m_sDatei; }
    int GetZeile() const { return m_nZeile; }
    const AnsiString& GetErrorLogKey() const { return m_sErrorLogKey; }
    const AnsiString& GetKommentar() const { return m_sKommentar; }

    // "E_DataBasis Nr. 3, TDataBasis.cpp Zeile 120, Key 0": the raising place, without the comment.
    AnsiString GetDetails() const;

private:
    int m_nErrorNr;
    AnsiString m_sKlasse;
    AnsiString m_sDatei;
    int m_nZeile;
    AnsiString m_sErrorLogKey;
    AnsiString m_sKommentar;
};

} // namespace NobexBasic
