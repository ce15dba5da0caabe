/*
 * Reads and writes one record as a comma-separated line that closes with an end mark, and gives
 * access to its fields by name. Reading tries a quick single pass first; a line it turns down goes
 * to the exact reader, which either accepts it or raises the message for its first fault. Writing
 * and the quick pass use member lists in line order, while name lookup, comparison and the exact
 * reader use the field table, so both must keep the same order. The quick pass skips zeros and
 * empty texts, so it needs a freshly made record.
 */
#include "TDatenStruktur.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "NobexLogFkt.h"
#include "HexDigit.h"

namespace NobexBasic {

namespace {

// Typ is a kind of its own because its item is held to the range of short and it is read as d.Typ,
// not through an int member pointer. In lookups and comparisons it counts as a number like Zahl.
enum class TArt { Zahl, Typ, Flag, Text };

// One row of the field table. eArt decides which member pointer may be used: pnZahl for Zahl,
// pbFlag for Flag, psText for Text, none for Typ. The others stay null, so eArt has to be checked
// before a pointer is applied to a record.
struct tagFeld
{
    const char* pszName;
    TArt eArt;
    int TDatenStruktur::*pnZahl = nullptr;
    bool TDatenStruktur::*pbFlag = nullptr;
    AnsiString TDatenStruktur::*psText = nullptr;
};

using D = TDatenStruktur;

// The 40 fields in the order of the record line.
const std::array<tagFeld, 40> g_Felder = {{
    {"Handle", TArt::Zahl, &D::Handle},   {"Name", TArt::Text, nullptr, nullptr, &D::Name},
    {"Typ", TArt::Typ},                   {"Parent", TArt::Zahl, &D::Parent},
    {"System", TArt::Zahl, &D::System},   {"Next", TArt::Zahl, &D::Next},
    {"Param1", TArt::Zahl, &D::Param1},   {"Param2", TArt::Zahl, &D::Param2},
    {"Param3", TArt::Zahl, &D::Param3},   {"Param4", TArt::Zahl, &D::Param4},
    {"Param5", TArt::Zahl, &D::Param5},   {"Param6", TArt::Zahl, &D::Param6},
    {"Param7", TArt::Zahl, &D::Param7},   {"Param8", TArt::Zahl, &D::Param8},
    {"Param9", TArt::Zahl, &D::Param9},   {"Param10", TArt::Zahl, &D::Param10},
    {"Param11", TArt::Zahl, &D::Param11}, {"Param12", TArt::Zahl, &D::Param12},
    {"Param13", TArt::Zahl, &D::Param13}, {"Param14", TArt::Zahl, &D::Param14},
    {"Param15", TArt::Zahl, &D::Param15}, {"Param16", TArt::Zahl, &D::Param16},
    {"Param17", TArt::Zahl, &D::Param17}, {"Param18", TArt::Zahl, &D::Param18},
    {"Param19", TArt::Zahl, &D::Param19}, {"Bool1", TArt::Flag, nullptr, &D::Bool1},
    {"Bool2", TArt::Flag, nullptr, &D::Bool2}, {"Bool3", TArt::Flag, nullptr, &D::Bool3},
    {"Bool4", TArt::Flag, nullptr, &D::Bool4}, {"Bool5", TArt::Flag, nullptr, &D::Bool5},
    {"Bool6", TArt::Flag, nullptr, &D::Bool6}, {"Bool7", TArt::Flag, nullptr, &D::Bool7},
    {"Bool8", TArt::Flag, nullptr, &D::Bool8}, {"Bool9", TArt::Flag, nullptr, &D::Bool9},
    {"Bool10", TArt::Flag, nullptr, &D::Bool10}, {"String1", TArt::Text, nullptr, nullptr, &D::String1},
    {"String2", TArt::Text, nullptr, nullptr, &D::String2}, {"String3", TArt::Text, nullptr, nullptr, &D::String3},
    {"String4", TArt::Text, nullptr, nullptr, &D::String4}, {"String5", TArt::Text, nullptr, nullptr, &D::String5},
}};

// Follows the comma of the last text. The quick reader and the writer handle it with a fixed
// length of 4, so a mark of another length means changing those places and the 9-byte comparison
// too.
const char* const g_pszEnde = "Ende";

// Field number of a name, -1 when the record has no such field.
int FeldNummer(const AnsiString& sFeld)
{
    // Built once, at the first call. The keys are views of the string literals in g_Felder, which
    // live as long as the program, so nothing is copied. Names match exactly, including upper and
    // lower case: "Param1" gives 6, "param1" gives -1.
    static const std::unordered_map<std::string_view, int> Index = [] {
        std::unordered_map<std::string_view, int> m;
        for (int i = 0; i < static_cast<int>(g_Felder.size()); ++i)
            m.emplace(g_Felder[i].pszName, i);
        return m;
    }();
    const auto it = Index.find(std::string_view(sFeld.str()));
    return it == Index.end() ? -1 : it->second;
}

// The default argument is evaluated where the function is called, so the exception carries the
// place of the call and not this line.
[[noreturn]] void FeldNichtVorhanden(const AnsiString& sFeld, const std::source_location& Ort = std::source_location::current())
{
    throw E_DatenStruktur("Feld nicht vorhanden: " + sFeld, Ort);
}

bool IstZahlFeld(int nFeld) { return g_Felder[nFeld].eArt == TArt::Zahl || g_Felder[nFeld].eArt == TArt::Typ; }

// Only for fields that pass IstZahlFeld: for a flag or a text pnZahl is null and must not be
// applied.
int ZahlVon(const TDatenStruktur& d, int nFeld)
{
    return g_Felder[nFeld].eArt == TArt::Typ ? d.Typ : d.*(g_Felder[nFeld].pnZahl);
}

// Field number of a name of the wanted kind; raises "Feld nicht vorhanden" otherwise.
int FeldDerArt(const AnsiString& sFeld, bool (*pfPasst)(int))
{
    const int nFeld = FeldNummer(sFeld);
    // The test for -1 comes first, as pfPasst indexes g_Felder with the number. A field of the
    // wrong kind gives the same message as an unknown one: "Bool1" asked for as a number raises
    // "Feld nicht vorhanden: Bool1".
    if (nFeld < 0 || !pfPasst(nFeld))
        FeldNichtVorhanden(sFeld);
    return nFeld;
}

bool IstFlagFeld(int nFeld) { return g_Felder[nFeld].eArt == TArt::Flag; }
bool IstTextFeld(int nFeld) { return g_Felder[nFeld].eArt == TArt::Text; }
// Flags are left out, so sorting by one raises "Feld nicht vorhanden".
bool IstSortFeld(int nFeld) { return IstZahlFeld(nFeld) || IstTextFeld(nFeld); }

// The seven bytes that a text item writes as %XX (see the quoting rule in the header).
bool MussKodiert(char c)
{
    // Comma, CR and LF must be in this set, as they would split an item or a line. The percent
    // sign must be in it so that a text which already looks like a code survives: "%2C" is written
    // as "%252C" and read back as "%2C".
    return c == ',' || c == '"' || c == '\r' || c == '\n' || c == '<' || c == '>' || c == '%';
}

// Writes the text by the quoting rule from p on (room for three bytes per byte); the end.
char* TextSchreiben(char* p, const AnsiString& sText)
{
    static const char g_Hex[] = "0123456789ABCDEF";
    for (char c : sText.str())
    {
        if (MussKodiert(c))
        {
            // Splits the byte into two hex digits: a comma, 0x2C, gives index 2 and index 12, so
            // "%2C".
            const auto b = static_cast<unsigned char>(c);
            *p++ = '%';
            *p++ = g_Hex[b >> 4];
            *p++ = g_Hex[b & 0x0F];
        }
        else
            *p++ = c;
    }
    return p;
}



// Undoes TextSchreiben. Only codes of the seven bytes are turned back; any other percent sign
// stands for itself, so "%41" stays "%41" and "50%" stays "50%".
AnsiString TextLesen(std::string_view sItem)
{
    std::string sText;
    sText.reserve(sItem.size());
    for (std::size_t i = 0; i < sItem.size(); ++i)
    {
        // The bound makes sure that both digits lie inside the item, as a view has no terminator
        // to stop at.
        if (sItem[i] == '%' && i + 2 < sItem.size() && HexDigitValue(sItem[i + 1]) >= 0 && HexDigitValue(sItem[i + 2]) >= 0)
        {
            const char c = static_cast<char>(HexDigitValue(sItem[i + 1]) * 16 + HexDigitValue(sItem[i + 2]));
            if (MussKodiert(c))
            {
                sText += c;
                // Passes the two digits; the loop itself passes the percent sign. A decoded
                // percent sign is therefore not looked at again, and "%252C" does not turn into a
                // comma.
                i += 2;
                continue;
            }
        }
        sText += sItem[i];
    }
    return AnsiString(std::move(sText));
}

AnsiString Eintrag(int nFeld) // "Eintrag 7 (Param1)"
{
    return "Eintrag " + AnsiString(nFeld + 1) + " (" + g_Felder[nFeld].pszName + ")";
}

// A decimal integer of the given range: an optional minus sign and digits, nothing else.
long long ZahlLesen(std::string_view sItem, int nFeld, long long nMin, long long nMax)
{
    long long n = 0;
    const char* pEnde = sItem.data() + sItem.size();
    const auto [p, ec] = std::from_chars(sItem.data(), pEnde, n);
    // An overflowing number still consumes all its digits, so it gets past this test and is
    // reported as out of range below. "12x", "+5" and an empty item end here as not being a
    // number.
    if (sItem.empty() || p != pEnde || (ec != std::errc() && ec != std::errc::result_out_of_range))
        throw E_DatenStruktur(Eintrag(nFeld) + ": \"" + AnsiString(sItem) + Ansi("\" ist keine Zahl"));
    if (ec == std::errc::result_out_of_range || n < nMin || n > nMax)
        throw E_DatenStruktur(Eintrag(nFeld) + ": \"" + AnsiString(sItem) + Ansi("\" liegt außerhalb von ") +
                              AnsiString(nMin) + ".." + AnsiString(nMax));
    return n;
}

// The line's items split at every comma and checked in line order, each fault with its own message
// (the road of a line that the quick reader does not take).
void GenauLesen(std::string_view sRest, TDatenStruktur& d)
{
    // The items are views into the line, so the line must outlive this function's work. A line
    // with n commas gives n + 1 items, hence at least one, which is what makes Items.back() valid
    // below.
    std::vector<std::string_view> Items;
    Items.reserve(TDatenStruktur::nAnzahlEintraege);
    for (;;)
    {
        const auto nKomma = sRest.find(',');
        Items.push_back(sRest.substr(0, nKomma));
        if (nKomma == std::string_view::npos)
            break;
        sRest.remove_prefix(nKomma + 1);
    }

    constexpr int nAnzahl = TDatenStruktur::nAnzahlEintraege;
    const int nItems = static_cast<int>(Items.size());
    const bool bEnde = Items.back() == g_pszEnde;
    // The number of items and the end mark are checked before a field is written. This also
    // guarantees that Items[i] exists for the loop over the fields.
    if (nItems < nAnzahl)
        throw E_DatenStruktur(Ansi("Datensatz unvollständig: ") + AnsiString(nItems) + " statt " +
                              AnsiString(nAnzahl) + Ansi(" Einträge") +
                              (bEnde ? AnsiString() : AnsiString(", Endekennung \"Ende\" fehlt")));
    if (nItems > nAnzahl)
        throw E_DatenStruktur("Datensatz zu lang: " + AnsiString(nItems) + " statt " + AnsiString(nAnzahl) +
                              Ansi(" Einträge"));
    if (!bEnde)
        throw E_DatenStruktur("Eintrag " + AnsiString(nAnzahl) + " (Endekennung): \"" + AnsiString(Items.back()) +
                              "\" statt \"Ende\"");

    // Every field is assigned here, zeros and empty texts included, so whatever a quick pass left
    // behind in the record is overwritten. An exception part way leaves the earlier fields already
    // replaced.
    for (int i = 0; i < static_cast<int>(g_Felder.size()); ++i)
    {
        const tagFeld& f = g_Felder[i];
        switch (f.eArt)
        {
        case TArt::Text:
            d.*(f.psText) = TextLesen(Items[i]);
            break;
        case TArt::Flag:
            // Any number other than 0 counts as true: "5" reads as true and is written back as
            // "1".
            d.*(f.pbFlag) = ZahlLesen(Items[i], i, INT_MIN, INT_MAX) != 0;
            break;
        case TArt::Typ:
            d.Typ = static_cast<short>(ZahlLesen(Items[i], i, SHRT_MIN, SHRT_MAX));
            break;
        case TArt::Zahl:
            d.*(f.pnZahl) = static_cast<int>(ZahlLesen(Items[i], i, INT_MIN, INT_MAX));
            break;
        }
    }
}

// The number fields between Typ and the texts, in line order: 22 numbers, then the 10 flags.
constexpr int TDatenStruktur::*g_ZahlenNachTyp[] = {
    &D::Parent,  &D::System,  &D::Next,    &D::Param1,  &D::Param2,  &D::Param3,  &D::Param4,  &D::Param5,
    &D::Param6,  &D::Param7,  &D::Param8,  &D::Param9,  &D::Param10, &D::Param11, &D::Param12, &D::Param13,
    &D::Param14, &D::Param15, &D::Param16, &D::Param17, &D::Param18, &D::Param19};
constexpr bool TDatenStruktur::*g_Flags[] = {&D::Bool1, &D::Bool2, &D::Bool3, &D::Bool4, &D::Bool5,
                                             &D::Bool6, &D::Bool7, &D::Bool8, &D::Bool9, &D::Bool10};
constexpr AnsiString TDatenStruktur::*g_Texte[] = {&D::String1, &D::String2, &D::String3, &D::String4, &D::String5};
// Must equal the length of g_ZahlenNachTyp, as the quick reader uses it to tell a number from a
// flag: position 21 is Param19, position 22 is Bool1.
constexpr int nZahlenNachTyp = 22;
constexpr int nZahlenUndFlags = nZahlenNachTyp + 10;

// The quick reader: one pass over a usual line, each item read where it is found, into a record that
// was just made (an item "0" leaves its field as it is). It keeps to the line order of the fields and
// stops at the first line end; any item that is not as usual ends it with false, and the exact reader
// decides on the line then.
class TSchnellLeser
{
public:
    // pEnde may be the end of a whole text with many lines, not of this line. Each read has to
    // stop at the line end by itself.
    TSchnellLeser(const char* pAnfang, const char* pEnde) : p(pAnfang), m_pEnde(pEnde)
    {
        LOGFKT("TSchnellLeser::TSchnellLeser");
    }

    // Marks the end of the line's items only when every read before it answered true.
    const char* Position() const
    {
        LOGFKT("TSchnellLeser::Position");
        return p;
    }

    // A decimal number of 1 to 18 digits with an optional minus sign, in the range, and its comma.
    bool Zahl(long long nMin, long long nMax, long long& n)
    {
        LOGFKT("TSchnellLeser::Zahl");
        // The scan runs on a copy, so p stays at the start of the item when it is not a number.
        const char* q = p;
        const bool bMinus = q != m_pEnde && *q == '-';
        if (bMinus)
            ++q;
        const char* const pZiffern = q;
        long long nWert = 0;
        for (; q != m_pEnde; ++q)
        {
            // The subtraction is unsigned, so a character below '0' wraps to a huge value and the
            // single comparison with 9 rejects it as well.
            const unsigned nZiffer = static_cast<unsigned char>(*q) - static_cast<unsigned>('0');
            if (nZiffer > 9)
                break;
            // 18 digits always fit into long long, so the sum below cannot overflow. A longer item
            // is left to the exact reader, which still accepts it when leading zeros make it long.
            if (q - pZiffern >= 18)
                return false;
            nWert = nWert * 10 + nZiffer;
        }
        if (q == m_pEnde || *q != ',' || q == pZiffern)
            return false;
        n = bMinus ? -nWert : nWert;
        p = q + 1;
        // p has already moved past the item here, even when the range test fails. That does no
        // harm because false ends the whole quick pass.
        return n >= nMin && n <= nMax;
    }
    bool Int(int& n)
    {
        LOGFKT("TSchnellLeser::Int");
        long long nWert = 0;
        if (!Zahl(INT_MIN, INT_MAX, nWert))
            return false;
        n = static_cast<int>(nWert);
        return true;
    }
    // The 22 numbers after Typ and the 10 flags. Most of them are 0: a run of four is passed in one
    // step.
    bool ZahlenUndFlags(TDatenStruktur& d)
    {
        LOGFKT("TSchnellLeser::ZahlenUndFlags");
        int i = 0;
        while (i < nZahlenUndFlags)
        {
            // The first condition keeps the step inside the numbers and flags. With two flags left
            // and texts "0" and "0" after them, the line also shows "0,0,0,0," and the texts would
            // be swallowed without it.
            if (i + 4 <= nZahlenUndFlags && m_pEnde - p >= 8 && std::memcmp(p, "0,0,0,0,", 8) == 0)
            {
                p += 8;
                i += 4;
                continue;
            }
            // A zero needs no write, as the field of a fresh record is already 0 or false.
            if (m_pEnde - p >= 2 && p[0] == '0' && p[1] == ',')
            {
                p += 2;
                ++i;
                continue;
            }
            long long n = 0;
            if (!Zahl(INT_MIN, INT_MAX, n))
                return false;
            if (i < nZahlenNachTyp)
                d.*g_ZahlenNachTyp[i] = static_cast<int>(n);
            else
                d.*g_Flags[i - nZahlenNachTyp] = n != 0;
            ++i;
        }
        return true;
    }
    // A text item and its comma; an empty one leaves the text as it is.
    bool Text(AnsiString& s)
    {
        LOGFKT("TSchnellLeser::Text");
        const char* q = p;
        bool bProzent = false;
        for (; q != m_pEnde && *q != ','; ++q)
        {
            // A line that breaks off early must not take its missing items from the next line.
            if (*q == '\n')
                return false;
            // Remembers whether there is anything to decode; a text without a percent sign is
            // copied in one piece.
            bProzent |= *q == '%';
        }
        if (q == m_pEnde)
            return false;
        if (q != p)
        {
            const std::string_view sItem(p, static_cast<std::size_t>(q - p));
            if (bProzent)
                s = TextLesen(sItem);
            else
                s.str().assign(sItem);
        }
        p = q + 1;
        return true;
    }
    // The five texts and the end mark; five empty texts are the usual case.
    bool TexteUndEnde(TDatenStruktur& d)
    {
        LOGFKT("TSchnellLeser::TexteUndEnde");
        // The comma after the last flag is already consumed, so five empty texts show up as just
        // their five commas, followed by the mark.
        if (m_pEnde - p >= 9 && std::memcmp(p, ",,,,,Ende", 9) == 0)
        {
            p += 9;
            return true;
        }
        for (AnsiString TDatenStruktur::*psText : g_Texte)
            if (!Text(d.*psText))
                return false;
        if (m_pEnde - p < 4 || std::memcmp(p, g_pszEnde, 4) != 0)
            return false;
        p += 4;
        return true;
    }

private:
    const char* p;
    const char* const m_pEnde;
};

// The usual line from pAnfang on: the position after its end mark, null as soon as something is not
// as usual (the record may then be partly read).
const char* SchnellLesen(const char* pAnfang, const char* pEnde, TDatenStruktur& d)
{
    TSchnellLeser Leser(pAnfang, pEnde);
    long long n = 0;
    // The reads must stand in line order, as each starts where the one before stopped. A Typ of
    // 40000 fails here, and the exact reader then reports it as outside -32768..32767.
    if (!Leser.Int(d.Handle) || !Leser.Text(d.Name) || !Leser.Zahl(SHRT_MIN, SHRT_MAX, n))
        return nullptr;
    d.Typ = static_cast<short>(n);
    if (!Leser.ZahlenUndFlags(d) || !Leser.TexteUndEnde(d))
        return nullptr;
    return Leser.Position();
}

} // namespace

AnsiString TDatenStruktur::GetDatensatzString(const AnsiString&) const
{
    LOGFKT("TDatenStruktur::GetDatensatzString");
    std::string sZeile;
    DatensatzAnhaengen(sZeile);
    return AnsiString(std::move(sZeile));
}

// Appends the line without a line end; the caller adds it. The line never begins with "#", as its
// first item is a number, so it cannot be taken for a comment when read back.
void TDatenStruktur::DatensatzAnhaengen(std::string& sZiel) const
{
    LOGFKT("TDatenStruktur::DatensatzAnhaengen");
    // The line is made in a buffer with room for its longest form (a number 11 bytes, a text byte 3)
    // and appended in one piece.
    std::size_t nPlatz = 30 * 11 + 10 + 40 + 4 + 3 * Name.str().size();
    for (AnsiString TDatenStruktur::*psText : g_Texte)
        nPlatz += 3 * (this->*psText).str().size();
    char aPuffer[1024];
    std::string sGross;
    // The fixed part is 384 bytes, so texts of up to 213 bytes together (384 + 639 = 1023) fit
    // into the local buffer. From 214 on (1026) the string provides the room. It is not resized
    // afterwards, so the pointers into it stay valid.
    if (nPlatz > sizeof aPuffer)
        sGross.resize(nPlatz);
    char* const pAnfang = nPlatz > sizeof aPuffer ? sGross.data() : aPuffer;
    char* p = pAnfang;
    // One digit is written directly; the rest goes through to_chars, where 11 bytes hold the
    // longest int, -2147483648. Its error code can therefore be ignored.
    const auto Zahl = [&p](int n) {
        if (n >= 0 && n <= 9)
            *p++ = static_cast<char>('0' + n);
        else
            p = std::to_chars(p, p + 11, n).ptr;
        *p++ = ',';
    };
    const auto Text = [&p](const AnsiString& sText) {
        p = TextSchreiben(p, sText);
        *p++ = ',';
    };
    Zahl(Handle);
    Text(Name);
    Zahl(Typ);
    for (int TDatenStruktur::*pnZahl : g_ZahlenNachTyp)
        Zahl(this->*pnZahl);
    for (bool TDatenStruktur::*pbFlag : g_Flags)
    {
        *p++ = (this->*pbFlag) ? '1' : '0';
        *p++ = ',';
    }
    for (AnsiString TDatenStruktur::*psText : g_Texte)
        Text(this->*psText);
    // Exactly four characters, without the terminating zero.
    p = std::copy_n(g_pszEnde, 4, p);
    sZiel.append(pAnfang, p);
}

AnsiString TDatenStruktur::GetHeaderString(const AnsiString&) const
{
    LOGFKT("TDatenStruktur::GetHeaderString");
    // The "#" makes DatensaetzeLesen pass over this line, so the names are not read as a record.
    AnsiString sZeile = "#";
    for (const tagFeld& f : g_Felder)
        sZeile += AnsiString(f.pszName) + ",";
    return sZeile + "Endekennung";
}

AnsiString TDatenStruktur::GetKommentarString(const AnsiString&) const
{
    LOGFKT("TDatenStruktur::GetKommentarString");
    return "#Vexa Diveroziri GmbH";
}

// Sets the fields to 0, false and empty, the state the quick reader expects, so the record can
// then be read into again.
void TDatenStruktur::Leeren()
{
    LOGFKT("TDatenStruktur::Leeren");
    Handle = 0;
    Name.str().clear();
    Typ = 0;
    for (int TDatenStruktur::*pnZahl : g_ZahlenNachTyp)
        this->*pnZahl = 0;
    for (bool TDatenStruktur::*pbFlag : g_Flags)
        this->*pbFlag = false;
    for (AnsiString TDatenStruktur::*psText : g_Texte)
        (this->*psText).str().clear();
}

// The fresh record is also needed for reading: an item "0" or an empty text is skipped by the
// quick pass and would otherwise keep this record's old value.
void TDatenStruktur::Fill(const AnsiString& sZeile)
{
    LOGFKT("TDatenStruktur::Fill");
    // Read into a copy first, so that a bad item leaves this record as it was.
    TDatenStruktur Neu;
    Neu.FillNeu(sZeile.str());
    *this = std::move(Neu);
}

// Expects a record just made and a single line; trailing CR and LF are dropped. Raises
// E_DatenStruktur on a bad line and may leave the record partly filled, which Fill avoids with its
// copy.
void TDatenStruktur::FillNeu(std::string_view sZeile)
{
    LOGFKT("TDatenStruktur::FillNeu");
    while (!sZeile.empty() && (sZeile.back() == '\n' || sZeile.back() == '\r'))
        sZeile.remove_suffix(1);
    const char* const pEnde = sZeile.data() + sZeile.size();
    // The quick pass has to end exactly at the line's end. With "Ende,5" it stops after the mark,
    // and the exact reader then reports the line as too long.
    if (SchnellLesen(sZeile.data(), pEnde, *this) != pEnde)
        GenauLesen(sZeile, *this);
}

// Reads the first line of a longer text into a fresh record and answers the number of bytes used,
// line end included, so the caller can step to the next line. 0 means that the line was not taken;
// the record may then be partly filled and must be reset before another try, as DatensaetzeLesen
// does.
std::size_t TDatenStruktur::ZeileLesen(std::string_view sText)
{
    LOGFKT("TDatenStruktur::ZeileLesen");
    const char* const pEnde = sText.data() + sText.size();
    const char* p = SchnellLesen(sText.data(), pEnde, *this);
    if (p == nullptr)
        return 0;
    // The line ends here: with LF, CR LF, or the end of the text after an optional CR.
    if (p != pEnde && *p == '\r')
        ++p;
    if (p == pEnde)
        return static_cast<std::size_t>(p - sText.data());
    // Something other than a line end follows the mark, so the line is left to the exact reader.
    if (*p != '\n')
        return 0;
    return static_cast<std::size_t>(p + 1 - sText.data());
}

// Looks the field up anew on each call. To test many records against one value, make one
// TFeldVergleich and call Passt, as TDatenManager::Filter does.
bool TDatenStruktur::IsEqual(const AnsiString& sFeld, int nWert) const
{
    LOGFKT("TDatenStruktur::IsEqual");
    return TFeldVergleich(sFeld, nWert).Passt(*this);
}

bool TDatenStruktur::IsEqual(const AnsiString& sFeld, bool bWert) const
{
    LOGFKT("TDatenStruktur::IsEqual");
    return TFeldVergleich(sFeld, bWert).Passt(*this);
}

bool TDatenStruktur::IsEqual(const AnsiString& sFeld, const AnsiString& sWert) const
{
    LOGFKT("TDatenStruktur::IsEqual");
    return TFeldVergleich(sFeld, sWert).Passt(*this);
}

int TDatenStruktur::GetFieldInt(const AnsiString& sFeld) const
{
    LOGFKT("TDatenStruktur::GetFieldInt");
    return ZahlVon(*this, FeldDerArt(sFeld, IstZahlFeld));
}

bool TDatenStruktur::GetFieldBool(const AnsiString& sFeld) const
{
    LOGFKT("TDatenStruktur::GetFieldBool");
    return this->*(g_Felder[FeldDerArt(sFeld, IstFlagFeld)].pbFlag);
}

// The reference points into this record, so it follows later changes and ends with the record.
const AnsiString& TDatenStruktur::GetFieldString(const AnsiString& sFeld) const
{
    LOGFKT("TDatenStruktur::GetFieldString");
    return this->*(g_Felder[FeldDerArt(sFeld, IstTextFeld)].psText);
}

bool operator==(const TDatenStruktur& a, const TDatenStruktur& b)
{
    // Goes through the field table, so a field added there is compared without a change here.
    for (int i = 0; i < static_cast<int>(g_Felder.size()); ++i)
    {
        const tagFeld& f = g_Felder[i];
        const bool bGleich = f.eArt == TArt::Text   ? a.*(f.psText) == b.*(f.psText)
                             : f.eArt == TArt::Flag ? a.*(f.pbFlag) == b.*(f.pbFlag)
                                                    : ZahlVon(a, i) == ZahlVon(b, i);
        if (!bGleich)
            return false;
    }
    return true;
}

// Finds the field once, so that Passt needs no name lookup. Each constructor accepts only fields
// of its own kind, which guarantees that Passt compares with the value that was set here.
TFeldVergleich::TFeldVergleich(const AnsiString& sFeld, int nWert)
    : m_nFeld(FeldDerArt(sFeld, IstZahlFeld)), m_nWert(nWert)
{
    LOGFKT("TFeldVergleich::TFeldVergleich");
}

TFeldVergleich::TFeldVergleich(const AnsiString& sFeld, bool bWert)
    : m_nFeld(FeldDerArt(sFeld, IstFlagFeld)), m_bWert(bWert)
{
    LOGFKT("TFeldVergleich::TFeldVergleich");
}

TFeldVergleich::TFeldVergleich(const AnsiString& sFeld, const AnsiString& sWert)
    : m_nFeld(FeldDerArt(sFeld, IstTextFeld)), m_sWert(sWert)
{
    LOGFKT("TFeldVergleich::TFeldVergleich");
}

bool TFeldVergleich::Passt(const TDatenStruktur& d) const
{
    LOGFKT("TFeldVergleich::Passt");
    const tagFeld& f = g_Felder[m_nFeld];
    switch (f.eArt)
    {
    case TArt::Text:
        return d.*(f.psText) == m_sWert;
    case TArt::Flag:
        return d.*(f.pbFlag) == m_bWert;
    // Zahl and Typ, both read through ZahlVon.
    default:
        return ZahlVon(d, m_nFeld) == m_nWert;
    }
}

TSortDaten::TSortDaten(const AnsiString& sFeld) : m_nFeld(FeldDerArt(sFeld, IstSortFeld))
{
    LOGFKT("TSortDaten::TSortDaten");
}

// Strictly less: equal values answer false both ways, as the standard sort algorithms require. A
// stable sort then keeps the order of such records.
bool TSortDaten::sort_daten(const TDatenStruktur& a, const TDatenStruktur& b) const
{
    LOGFKT("TSortDaten::sort_daten");
    if (IstZahlFeld(m_nFeld))
        return ZahlVon(a, m_nFeld) < ZahlVon(b, m_nFeld);
    // The constructor lets only numbers and texts through, so psText is set here.
    const auto psText = g_Felder[m_nFeld].psText;
    return (a.*psText).AnsiCompare(b.*psText) < 0;
}

} // namespace NobexBasic
