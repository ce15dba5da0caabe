// TDatenStruktur: the generic project record, its one-line text form and its fields by name.
//
// Record text form: one line per record, 41 items separated by commas, in this order:
//
//   Handle,Name,Typ,Parent,System,Next,Param1,...,Param19,Bool1,...,Bool10,String1,...,String5,Ende
//
// Numbers are decimal (Typ is 16-bit, the others 32-bit signed); a flag is written 0 or 1 and read as
// any decimal number, not 0 meaning true. Texts are Windows-1252 bytes. A record text file starts
// with the header line (GetHeaderString) and the comment line (GetKommentarString); lines that begin
// with "#" are no records.
//
// Quoting rule for the texts (Name, String1 to String5): a text that holds none of the seven bytes
//   ,  "  CR  LF  <  >  %
// is written exactly as it is, so a plain record's line is the line the system has always written.
// In any other text each of these seven bytes is written as "%" and two upper-case hex digits:
//   , %2C   " %22   CR %0D   LF %0A   < %3C   > %3E   % %25
// and every other byte stays as it is. So a text is always one item, and no line break or section tag
// ("<DB>", "</DB>") can appear inside a record line. Reading decodes exactly these seven codes (hex
// digits in either case); any other "%" stays as it is, so an older line holding a bare "%" reads back
// unchanged.
//
// Fields by name (IsEqual, GetField..., the table's Filter, Find and Sort), case-sensitive:
//   numbers  Handle, Typ, Parent, System, Next, Param1 to Param19
//   flags    Bool1 to Bool10
//   texts    Name, String1 to String5
// A name that is no field of the asked kind raises E_DatenStruktur "Feld nicht vorhanden: " + name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "AnsiString.h"
#include "E_DatenStruktur.h"

namespace NobexBasic {

class TFeldVergleich;

class TDatenStruktur
{
public:
    // The comparison that the table's Filter and Find use.
    using TVergleich = TFeldVergleich;

    // Number of items of a record line, the end mark included.
    static constexpr int nAnzahlEintraege = 41;

    // An empty record: every number 0, every flag false, every text empty.
    TDatenStruktur() = default;

    int Handle = 0;
    AnsiString Name;
    short Typ = 0;   // record type id; 2 marks a side record, reached from its owner through Next
    int Parent = 0;  // handle of the owning record, 0 for none
    int System = 0;  // handle of the system record
    int Next = 0;    // handle of the next side record, 0 ends the chain
    int Param1 = 0;  // position id of the object among its siblings
    int Param2 = 0;
    int Param3 = 0;
    int Param4 = 0;
    int Param5 = 0;
    int Param6 = 0;
    int Param7 = 0;
    int Param8 = 0;
    int Param9 = 0;
    int Param10 = 0;
    int Param11 = 0;
    int Param12 = 0;
    int Param13 = 0;
    int Param14 = 0;
    int Param15 = 0;
    int Param16 = 0;
    int Param17 = 0;
    int Param18 = 0;
    int Param19 = 0;
    bool Bool1 = false;
    bool Bool2 = false;
    bool Bool3 = false;
    bool Bool4 = false;
    bool Bool5 = false;
    bool Bool6 = false;
    bool Bool7 = false;
    bool Bool8 = false;
    bool Bool9 = false;
    bool Bool10 = false;
    AnsiString String1;
    AnsiString String2;
    AnsiString String3;
    AnsiString String4;
    AnsiString String5;

    // Makes the record empty as a new one is (every number 0, every flag false, every text empty);
    // the texts keep their room. For a record that is read anew in place of a new one.
    void Leeren();

    // The record as one line of the record text form (no line end). The argument is not used.
    AnsiString GetDatensatzString(const AnsiString& sUnbenutzt = AnsiString()) const;
    // The same line appended to sZiel (a table's text is written without one string per line).
    void DatensatzAnhaengen(std::string& sZiel) const;
    // "#Handle,Name,...,String5,Endekennung"; the same for every record. The argument is not used.
    AnsiString GetHeaderString(const AnsiString& sUnbenutzt = AnsiString()) const;
    // "#Vexa Diveroziri GmbH"; the same for every record. The argument is not used.
    AnsiString GetKommentarString(const AnsiString& sUnbenutzt = AnsiString()) const;

    // Reads the record from one line of the record text form (a trailing CR or CR LF is ignored).
    // A malformed line raises E_DatenStruktur naming the item and what is wrong; the record is then
    // unchanged.
    void Fill(const AnsiString& sZeile);
    // Reads the line into a record that was just made, as Fill does. On a malformed line it raises
    // the same E_DatenStruktur as Fill, but the record is then left partly read: for a table that
    // drops every record of a text with a bad line (one record less copied per line).
    void FillNeu(std::string_view sZeile);
    // The quick road of a record text read line after line: reads the line that begins sText into a
    // record that was just made, when it is a usual line ending with LF, CR LF or the end of the text,
    // and answers the bytes it took with the line end. 0 for any other line: the record may then be
    // partly read, and the line goes to FillNeu in a fresh record (which has every message).
    std::size_t ZeileLesen(std::string_view sText);

    // True when the named field equals the value; the three forms know the numbers, the flags and
    // the texts. An unknown name raises E_DatenStruktur "Feld nicht vorhanden: " + name.
    bool IsEqual(const AnsiString& sFeld, int nWert) const;
    bool IsEqual(const AnsiString& sFeld, bool bWert) const;
    bool IsEqual(const AnsiString& sFeld, const AnsiString& sWert) const;
    bool IsEqual(const AnsiString& sFeld, const char* pszWert) const { return IsEqual(sFeld, AnsiString(pszWert)); }

    int GetFieldInt(const AnsiString& sFeld) const;
    bool GetFieldBool(const AnsiString& sFeld) const;
    const AnsiString& GetFieldString(const AnsiString& sFeld) const;

    // Field-wise equality (used by tests and by callers that compare a record with its copy).
    friend bool operator==(const TDatenStruktur& a, const TDatenStruktur& b);
};

// One comparison "named field equals value", with the name looked up once (IsEqual and the table's
// Filter and Find, which compare many records).
class TFeldVergleich
{
public:
    // Each raises E_DatenStruktur "Feld nicht vorhanden: " + name for a name that is no field of the
    // value's kind (numbers, flags, texts).
    TFeldVergleich(const AnsiString& sFeld, int nWert);
    TFeldVergleich(const AnsiString& sFeld, bool bWert);
    TFeldVergleich(const AnsiString& sFeld, const AnsiString& sWert);

    bool Passt(const TDatenStruktur& d) const;

private:
    int m_nFeld; // field number in line order
    int m_nWert = 0;
    bool m_bWert = false;
    AnsiString m_sWert;
};

// The order of the table's Sort: ascending by one field, the numbers compared as signed integers, the
// texts as Windows-1252 texts (AnsiCompare). Flags are no sort field.
class TSortDaten
{
public:
    // Raises E_DatenStruktur "Feld nicht vorhanden: " + name for a name that is no sort field.
    explicit TSortDaten(const AnsiString& sFeld);

    // True when a comes strictly before b.
    bool sort_daten(const TDatenStruktur& a, const TDatenStruktur& b) const;
    bool operator()(const TDatenStruktur& a, const TDatenStruktur& b) const { return sort_daten(a, b); }

private:
    int m_nFeld; // field number in line order
};

} // namespace NobexBasic
