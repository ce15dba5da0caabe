// kav-spurpruefung: the entry-trace check, run by CTest beside the layering check.
//
// Every member function that the model libraries and the main program define in a source file
// begins with LOGFKT, so that a trace shows each method that ran. That is:
//   - a body of Class::Method outside a class body;
//   - a body written inside a class or struct that a source file defines (at namespace level, named
//     or in an anonymous namespace, nested, or local to a function; one without a name goes by the
//     name it is declared with); a struct with data members only has no method, and a lambda is no
//     method; the try block of a function-try-block is its body;
//   - Class::Class() = default;, Class::~Class() = default; and every other member defaulted outside
//     its class (a copy, a move, a comparison): it is a definition in the source like a written body
//     (a special member defaulted there is user-provided, never trivial), so it is written as a body
//     that begins with its trace.
// Free functions are not judged (the trace names a qualified method), nor friends defined in a class,
// nor a member defaulted or deleted inside its class (the compiler's own member, trivial where it can
// be). Inline functions of headers are exempt. The check reads the sources as text: comments, literals
// and preprocessor lines are blanked, then the blocks are walked (namespaces are transparent) and
// each block that follows a function head of a method is a body whose first statement must be LOGFKT.
//
//   kav-spurpruefung <source root> <folder>...          lists every method without its trace; 1 if any
//   kav-spurpruefung --fix <source root> <folder>...    inserts LOGFKT("Class::Method"); where missing
//                                                       and writes a defaulted constructor or destructor
//                                                       as a body with it; a defaulted copy, move or
//                                                       comparison is left listed (its memberwise body
//                                                       is written by hand)
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A method found in a source: where its body's opening brace is and what it is called.
struct TMethode
{
    std::string sName;         // "TClass::Method"
    size_t nBodyOpen = 0;      // offset of the body's '{' (of the '=' of "= default" when bDefaultet)
    size_t nLine = 0;          // line of the '{' or of the "= default" (1-based)
    bool bHatSpur = false;     // the body's first statement is LOGFKT
    size_t nSpurText = 0;      // offset of the trace's first character (when bHatSpur)
    bool bDefaultet = false;   // Class::Member(...) = default; outside its class, no body
    size_t nKopfAnfang = 0;    // offset of the defaulted member's head (when bDefaultet)
    size_t nDefaultEnde = 0;   // offset of the ';' after "= default" (when bDefaultet)
    bool bMitglieder = false;  // a defaulted copy, move or comparison: its body works memberwise
};

// The name that the trace at nSpur passes (LOGFKT("TFoo::Bar") gives TFoo::Bar), or "" when it
// passes no plain literal.
std::string SpurName(const std::string& s, size_t nSpur)
{
    size_t a = s.find('(', nSpur);
    if (a == std::string::npos)
        return {};
    ++a;
    while (a < s.size() && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    if (a >= s.size() || s[a] != '"')
        return {};
    const size_t e = s.find('"', a + 1);
    return e == std::string::npos ? std::string() : s.substr(a + 1, e - a - 1);
}

// A trace names its method when it passes the method's own name after a class. The class may be
// another one: a form whose methods are spread over helper units traces them with the form's name
// (TFormMain::Kopieren in TFormMainBearbeitung). A constructor or destructor may pass the name of
// the form's create or destroy event (TFormVerw::FormCreate), so any qualified name serves there.
bool SpurPasst(const std::string& sSpur, const std::string& sName)
{
    const size_t nSpurTrenner = sSpur.rfind("::");
    if (nSpurTrenner == std::string::npos || nSpurTrenner == 0)
        return false;
    const size_t nTrenner = sName.rfind("::");
    const std::string sKlasse = sName.substr(0, nTrenner);
    const std::string sMethode = sName.substr(nTrenner + 2);
    if (sMethode == sKlasse || sMethode == "~" + sKlasse)
        return true;
    return sSpur.compare(nSpurTrenner + 2, std::string::npos, sMethode) == 0;
}

bool IsIdent(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The text with comments, string and character literals and preprocessor lines replaced by blanks;
// line ends stay, so offsets and lines are those of the file.
std::string Entkommentiert(const std::string& s)
{
    std::string r = s;
    size_t i = 0;
    const size_t n = s.size();
    bool bZeilenAnfang = true;
    auto blank = [&](size_t a, size_t b) {
        for (size_t k = a; k < b && k < n; ++k)
            if (r[k] != '\n')
                r[k] = ' ';
    };
    while (i < n) {
        const char c = s[i];
        if (bZeilenAnfang && c == '#') {
            size_t j = i;
            while (j < n && s[j] != '\n') {
                if (s[j] == '\\' && j + 1 < n && s[j + 1] == '\n')
                    ++j;
                ++j;
            }
            blank(i, j);
            i = j;
            continue;
        }
        if (c == '\n') {
            bZeilenAnfang = true;
            ++i;
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(c)))
            bZeilenAnfang = false;
        if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            size_t j = s.find('\n', i);
            if (j == std::string::npos)
                j = n;
            blank(i, j);
            i = j;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t j = s.find("*/", i + 2);
            j = (j == std::string::npos) ? n : j + 2;
            blank(i, j);
            i = j;
        } else if (c == 'R' && i + 1 < n && s[i + 1] == '"' && (i == 0 || !IsIdent(s[i - 1]))) {
            const size_t p = s.find('(', i + 2);
            if (p == std::string::npos) {
                ++i;
                continue;
            }
            const std::string sEnde = ")" + s.substr(i + 2, p - i - 2) + "\"";
            size_t j = s.find(sEnde, p);
            j = (j == std::string::npos) ? n : j + sEnde.size();
            blank(i, j);
            i = j;
        } else if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1]))))) {
            size_t j = i + 1;
            while (j < n && s[j] != c && s[j] != '\n') {
                if (s[j] == '\\')
                    ++j;
                ++j;
            }
            blank(i, j + 1);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return r;
}

// The offset of the brace that closes the one at nOpen (or npos).
size_t PassendeKlammer(const std::string& t, size_t nOpen, char cAuf, char cZu)
{
    int nTiefe = 0;
    for (size_t i = nOpen; i < t.size(); ++i) {
        if (t[i] == cAuf)
            ++nTiefe;
        else if (t[i] == cZu && --nTiefe == 0)
            return i;
    }
    return std::string::npos;
}

std::string Getrimmt(const std::string& s)
{
    const auto a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos)
        return {};
    const auto b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// A function head split up: the class that qualifies the name ("" when unqualified), the name
// ("Bar", "~TFoo", "operator==") and the offsets in the head of the parameter list's '(' and ')'.
struct TKopf
{
    std::string sKlasse;
    std::string sName;
    size_t nParamAnfang = 0;
    size_t nParamEnde = 0;
};

// Reads sKopf (the text before a body or before "= default") as a function head; false when it is
// none (a declaration, an initialiser, a class head).
bool KopfLesen(const std::string& sKopf, TKopf& k)
{
    // The first '(' outside brackets, templates and attributes ([[deprecated("...")]]); an operator's
    // symbol (operator==, operator<, operator<<=, operator()) is no bracket, no initialiser and no
    // parameter list.
    int nWinkel = 0;
    size_t nAuf = std::string::npos;
    for (size_t i = 0; i < sKopf.size(); ++i) {
        const char c = sKopf[i];
        if (c == '[' && sKopf.compare(i, 2, "[[") == 0) {
            const size_t nZu = sKopf.find("]]", i + 2);
            if (nZu == std::string::npos)
                return false;
            i = nZu + 1;
            continue;
        }
        if (c == 'o' && sKopf.compare(i, 8, "operator") == 0 && (i == 0 || !IsIdent(sKopf[i - 1]))
            && (i + 8 >= sKopf.size() || !IsIdent(sKopf[i + 8]))) {
            size_t j = i + 8;
            while (j < sKopf.size() && std::isspace(static_cast<unsigned char>(sKopf[j])))
                ++j;
            if (sKopf.compare(j, 2, "()") == 0)
                j += 2;
            else
                while (j < sKopf.size() && std::string_view("=<>!+-*/%&|^~[],").find(sKopf[j]) != std::string_view::npos)
                    ++j;
            i = j - 1;
            continue;
        }
        if (c == '<')
            ++nWinkel;
        else if (c == '>' && nWinkel > 0)
            --nWinkel;
        else if (c == '(' && nWinkel == 0) {
            // decltype(auto), explicit(true), __attribute__((...)) stand before the name: their
            // parentheses are no parameter list.
            size_t w = i;
            while (w > 0 && std::isspace(static_cast<unsigned char>(sKopf[w - 1])))
                --w;
            size_t v = w;
            while (v > 0 && IsIdent(sKopf[v - 1]))
                --v;
            const std::string_view sWort(sKopf.data() + v, w - v);
            if (sWort == "decltype" || sWort == "explicit" || sWort == "__attribute__" || sWort == "__declspec"
                || sWort == "alignas") {
                const size_t nZu = PassendeKlammer(sKopf, i, '(', ')');
                if (nZu == std::string::npos)
                    return false;
                i = nZu;
                continue;
            }
            nAuf = i;
            break;
        } else if ((c == '=' && nWinkel == 0) || c == ';')
            // An initialiser; a template's default argument (template <typename T = int>) is none.
            return false;
    }
    if (nAuf == std::string::npos)
        return false;
    const std::string sVor = Getrimmt(sKopf.substr(0, nAuf));
    // The name: an identifier, or operator followed by its symbol.
    size_t e = sVor.size();
    size_t a = e;
    const size_t nOp = sVor.rfind("operator");
    // An operator's name runs to the parameter list: operator==, operator(), operator bool.
    if (nOp != std::string::npos && (nOp == 0 || !IsIdent(sVor[nOp - 1]))
        && (nOp + 8 >= sVor.size() || !IsIdent(sVor[nOp + 8]))) {
        a = nOp;
    } else {
        while (a > 0 && IsIdent(sVor[a - 1]))
            --a;
        if (a > 0 && sVor[a - 1] == '~')
            --a;
    }
    if (a == e)
        return false;
    const size_t nZu = PassendeKlammer(sKopf, nAuf, '(', ')');
    if (nZu == std::string::npos)
        return false;
    k = TKopf{};
    k.sName = sVor.substr(a, e - a);
    k.nParamAnfang = nAuf;
    k.nParamEnde = nZu;
    // The qualifier: Class:: (or Class<T>::) directly before the name.
    size_t q = a;
    while (q > 0 && std::isspace(static_cast<unsigned char>(sVor[q - 1])))
        --q;
    if (q < 2 || sVor[q - 1] != ':' || sVor[q - 2] != ':')
        return true;
    q -= 2;
    if (q > 0 && sVor[q - 1] == '>') {
        int nT = 0;
        while (q > 0) {
            --q;
            if (sVor[q] == '>')
                ++nT;
            else if (sVor[q] == '<' && --nT == 0)
                break;
        }
    }
    size_t j = q;
    while (j > 0 && IsIdent(sVor[j - 1]))
        --j;
    if (j == q)
        return false;
    k.sKlasse = sVor.substr(j, q - j);
    return true;
}

// True when sText holds the word sWort (not as part of a longer identifier).
bool HatWort(const std::string& sText, std::string_view sWort)
{
    for (size_t p = sText.find(sWort); p != std::string::npos; p = sText.find(sWort, p + 1))
        if ((p == 0 || !IsIdent(sText[p - 1])) && (p + sWort.size() >= sText.size() || !IsIdent(sText[p + sWort.size()])))
            return true;
    return false;
}

// True when s, the text between a parameter list and the '{' that follows, is that of a function
// head: qualifiers, a trailing return type, try of a function-try-block or a constructor's initialiser
// list. A data member such as decltype(x) m_y{} has other text there.
bool FunktionsSchwanz(const std::string& s)
{
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c)) || c == '&') {
            ++i;
            continue;
        }
        if (c == ':')
            return s.compare(i, 2, "::") != 0;
        if (s.compare(i, 2, "->") == 0)
            return true;
        if (!IsIdent(c))
            return false;
        size_t e = i;
        while (e < s.size() && IsIdent(s[e]))
            ++e;
        const std::string sWort = s.substr(i, e - i);
        if (sWort == "requires")
            return true;
        if (sWort != "const" && sWort != "volatile" && sWort != "noexcept" && sWort != "override"
            && sWort != "final" && sWort != "throw" && sWort != "try")
            return false;
        i = e;
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        if ((sWort == "noexcept" || sWort == "throw") && i < s.size() && s[i] == '(') {
            const size_t z = PassendeKlammer(s, i, '(', ')');
            if (z == std::string::npos)
                return false;
            i = z + 1;
        }
    }
    return true;
}

// The qualified name of the member function whose head is sKopf (outside a class body), or "" when
// the head is no member function's: "TFoo::Bar", "TFoo::~TFoo", "TFoo::operator==".
// nParamEnde receives the offset in sKopf of the parameter list's ')'.
// A macro that expands to definitions (NAME(...) without ';') may stand before the head: what
// follows its parentheses is read again.
std::string MethodenName(const std::string& sKopf, size_t& nParamEnde)
{
    TKopf k;
    for (size_t nAb = 0; nAb < sKopf.size(); nAb += k.nParamEnde + 1) {
        if (!KopfLesen(sKopf.substr(nAb), k))
            return {};
        if (!k.sKlasse.empty()) {
            nParamEnde = nAb + k.nParamEnde;
            return k.sKlasse + "::" + k.sName;
        }
        if (FunktionsSchwanz(sKopf.substr(nAb + k.nParamEnde + 1)))
            return {};
    }
    return {};
}

// The name of the member function of class sKlasse whose head sKopf stands inside the class body
// ("TMeter::Text"), or "" when the head is none: a data member with its initialiser, a friend (a
// free function), a nested type.
std::string KlassenMethode(const std::string& sKopf, const std::string& sKlasse, size_t& nParamEnde)
{
    TKopf k;
    if (!KopfLesen(sKopf, k) || !k.sKlasse.empty() || HatWort(sKopf, "friend"))
        return {};
    for (const char* psz : {"decltype", "alignas", "alignof", "sizeof", "noexcept", "__attribute__"})
        if (k.sName == psz)
            return {};
    if (!FunktionsSchwanz(sKopf.substr(k.nParamEnde + 1)))
        return {};
    nParamEnde = k.nParamEnde;
    return sKlasse + "::" + k.sName;
}

// The offset in sKopf after its last access label (public:, protected:, private:), 0 when none.
size_t NachZugriff(const std::string& sKopf)
{
    size_t nNach = 0;
    for (const char* psz : {"public", "protected", "private"}) {
        const std::string_view sWort(psz);
        for (size_t p = sKopf.find(sWort); p != std::string::npos; p = sKopf.find(sWort, p + 1)) {
            if ((p > 0 && IsIdent(sKopf[p - 1])) || (p + sWort.size() < sKopf.size() && IsIdent(sKopf[p + sWort.size()])))
                continue;
            size_t e = p + sWort.size();
            while (e < sKopf.size() && std::isspace(static_cast<unsigned char>(sKopf[e])))
                ++e;
            if (e < sKopf.size() && sKopf[e] == ':' && sKopf.compare(e, 2, "::") != 0)
                nNach = std::max(nNach, e + 1);
        }
    }
    return nNach;
}

// The offset in sKopf (a head among a function's statements) after its leading labels: case 1:,
// default:, Weiter:; 0 when none.
size_t NachMarke(const std::string& sKopf)
{
    size_t i = 0;
    for (;;) {
        size_t a = i;
        while (a < sKopf.size() && std::isspace(static_cast<unsigned char>(sKopf[a])))
            ++a;
        size_t w = a;
        while (w < sKopf.size() && IsIdent(sKopf[w]))
            ++w;
        if (w == a)
            return i;
        // The label's ':' is the first single one (case A::B: holds a "::").
        size_t z = sKopf.compare(a, w - a, "case") == 0 && w - a == 4 ? w : std::string::npos;
        if (z == std::string::npos) {
            z = w;
            while (z < sKopf.size() && std::isspace(static_cast<unsigned char>(sKopf[z])))
                ++z;
            if (z >= sKopf.size() || sKopf[z] != ':' || sKopf.compare(z, 2, "::") == 0)
                return i;
        }
        while (z < sKopf.size() && (sKopf[z] != ':' || sKopf.compare(z, 2, "::") == 0))
            z += sKopf.compare(z, 2, "::") == 0 ? 2 : 1;
        if (z >= sKopf.size())
            return i;
        i = z + 1;
    }
}

// The name of the class that the (trimmed) head sKopf defines: class TMeter, struct TFoo::TInner,
// template <typename T> class TBar final : public TBase give TMeter, TInner and TBar; an export macro
// (class KAV_EXPORT TX) or an attribute (struct __attribute__((packed)) TX) before the name is passed
// over. "" when the head defines no class; bUnbenannt tells a class without a name (struct { ... } x;).
std::string KlassenName(const std::string& sKopf, bool& bUnbenannt)
{
    bUnbenannt = false;
    const size_t n = sKopf.size();
    size_t i = 0;
    auto leer = [&] {
        while (i < n && std::isspace(static_cast<unsigned char>(sKopf[i])))
            ++i;
    };
    auto wort = [&](std::string_view sWort) {
        if (sKopf.compare(i, sWort.size(), sWort) != 0 || (i + sWort.size() < n && IsIdent(sKopf[i + sWort.size()])))
            return false;
        i += sWort.size();
        leer();
        return true;
    };
    auto klammer = [&](char cAuf, char cZu) {
        const size_t z = PassendeKlammer(sKopf, i, cAuf, cZu);
        i = z == std::string::npos ? n : z + 1;
        leer();
    };
    leer();
    if (wort("template")) {
        if (i >= n || sKopf[i] != '<')
            return {};
        klammer('<', '>');
    }
    wort("typedef");
    if (!wort("class") && !wort("struct") && !wort("union"))
        return {};
    auto istMakro = [](std::string_view sWort) {
        return std::any_of(sWort.begin(), sWort.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); })
            && std::none_of(sWort.begin(), sWort.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
    };
    std::string sName;
    while (i < n) {
        if (sKopf.compare(i, 2, "[[") == 0) {
            klammer('[', ']');
            continue;
        }
        if (!IsIdent(sKopf[i]))
            break;
        size_t e = i;
        while (e < n && IsIdent(sKopf[e]))
            ++e;
        const std::string sWort = sKopf.substr(i, e - i);
        i = e;
        leer();
        if (sWort == "alignas" || sWort == "__attribute__" || sWort == "__declspec") {
            if (i < n && sKopf[i] == '(')
                klammer('(', ')');
            continue;
        }
        // An upper-case word before the name is a macro (an export mark, maybe with arguments).
        const bool bFinal = sKopf.compare(i, 5, "final") == 0 && (i + 5 >= n || !IsIdent(sKopf[i + 5]));
        if (sName.empty() && istMakro(sWort) && i < n && (IsIdent(sKopf[i]) || sKopf[i] == '(') && !bFinal) {
            if (sKopf[i] == '(')
                klammer('(', ')');
            continue;
        }
        sName = sWort;
        if (i < n && sKopf[i] == '<')
            klammer('<', '>');
        if (sKopf.compare(i, 2, "::") != 0)
            break;
        i += 2;
        leer();
    }
    if (sName.empty() && (i == n || (sKopf[i] == ':' && sKopf.compare(i, 2, "::") != 0))) {
        bUnbenannt = true;
        return {};
    }
    if (sName.empty() || sName == "final")
        return {};
    wort("final");
    if (i == n || (sKopf[i] == ':' && sKopf.compare(i, 2, "::") != 0))
        return sName;
    return {};
}

// The names of the namespaces that the text t (already blanked) opens: namespace A { and
// namespace A::B { give A and B.
void NamensraeumeSammeln(const std::string& t, std::set<std::string>& setNamen)
{
    for (size_t p = t.find("namespace"); p != std::string::npos; p = t.find("namespace", p + 9)) {
        if ((p > 0 && IsIdent(t[p - 1])) || (p + 9 < t.size() && IsIdent(t[p + 9])))
            continue;
        size_t a = p + 9;
        while (a < t.size() && std::isspace(static_cast<unsigned char>(t[a])))
            ++a;
        while (a < t.size() && IsIdent(t[a])) {
            size_t e = a;
            while (e < t.size() && IsIdent(t[e]))
                ++e;
            setNamen.insert(t.substr(a, e - a));
            if (t.compare(e, 2, "::") != 0)
                break;
            a = e + 2;
        }
    }
}

// Every method in the text t (already blanked): the bodies of Class::Method outside a class, the
// bodies written in the classes the text defines, and the members defaulted outside their class. A
// function qualified by a namespace (void NobexKav::Frei()) is a free function, no method.
class TMethodenLeser
{
public:
    TMethodenLeser(const std::string& t, const std::set<std::string>& setNamensraeume)
        : m_t(t), m_setNamensraeume(setNamensraeume)
    {
    }

    std::vector<TMethode> Methoden()
    {
        m_vErgebnis.clear();
        m_bEnde = false;
        Bereich(0, m_t.size(), EBereich::Namensraum, {});
        std::stable_sort(m_vErgebnis.begin(), m_vErgebnis.end(),
                         [](const TMethode& a, const TMethode& b) { return a.nBodyOpen < b.nBodyOpen; });
        return m_vErgebnis;
    }

private:
    // What the blocks of a stretch of text are: namespace level (namespaces are transparent), a
    // class body, or the statements of a function (every block is transparent but a class).
    enum class EBereich { Namensraum, Klasse, Code };

    // Walks t[a, e): each '{' is judged by its head, the text since the last ';', '{' or '}'. A brace
    // inside parentheses (a default argument {}, a lambda passed on) ends no head.
    void Bereich(size_t a, size_t e, EBereich eArt, const std::string& sKlasse)
    {
        size_t nKopfAnfang = a;
        size_t i = a;
        int nRund = 0;
        while (i < e && !m_bEnde) {
            const char c = m_t[i];
            if (c == ';' && eArt == EBereich::Namensraum)
                Defaultet(nKopfAnfang, i);
            if (c == ';' || c == '}') {
                nKopfAnfang = i + 1;
                nRund = 0;
                ++i;
                continue;
            }
            if (c == '(' || (c == ')' && nRund > 0))
                nRund += c == '(' ? 1 : -1;
            if (c != '{') {
                ++i;
                continue;
            }
            if (nRund > 0) {
                const size_t nZu = PassendeKlammer(m_t, i, '{', '}');
                if (nZu == std::string::npos || nZu >= e) {
                    m_bEnde = true;
                    return;
                }
                // A lambda there may define a class of its own.
                Bereich(i + 1, nZu, EBereich::Code, {});
                i = nZu + 1;
                continue;
            }
            std::string sKopf = m_t.substr(nKopfAnfang, i - nKopfAnfang);
            if (eArt == EBereich::Klasse)
                sKopf.erase(0, NachZugriff(sKopf));
            else if (eArt == EBereich::Code)
                sKopf.erase(0, NachMarke(sKopf));
            const std::string sKopfGetrimmt = Getrimmt(sKopf);
            bool bUnbenannt = false;
            std::string sNeueKlasse = KlassenName(sKopfGetrimmt, bUnbenannt);
            if (bUnbenannt) {
                // A class without a name goes by the name it is declared with (struct { ... } x;,
                // typedef struct { ... } TName;); an anonymous union in a class by that class's.
                const size_t nZu = PassendeKlammer(m_t, i, '{', '}');
                sNeueKlasse = nZu == std::string::npos ? std::string() : Deklarator(nZu + 1);
                if (sNeueKlasse.empty())
                    sNeueKlasse = sKlasse;
            }
            // namespace X { and extern "C" { are transparent, in a function every block but a class.
            const bool bDurchsichtig = eArt == EBereich::Namensraum
                ? sKopfGetrimmt.rfind("namespace", 0) == 0 || sKopfGetrimmt == "extern"
                    || sKopfGetrimmt.find(" namespace ") != std::string::npos
                : eArt == EBereich::Code && sNeueKlasse.empty();
            if (bDurchsichtig) {
                nKopfAnfang = i + 1;
                ++i;
                continue;
            }
            const size_t nZu = PassendeKlammer(m_t, i, '{', '}');
            if (nZu == std::string::npos || nZu >= e) {
                m_bEnde = true;
                return;
            }
            std::string sName;
            size_t nParamEnde = 0;
            if (!sNeueKlasse.empty()) {
                Bereich(i + 1, nZu, EBereich::Klasse, sNeueKlasse);
            } else {
                if (eArt == EBereich::Namensraum) {
                    sName = MethodenName(sKopf, nParamEnde);
                    if (!sName.empty() && m_setNamensraeume.count(sName.substr(0, sName.find("::"))) != 0)
                        sName.clear();
                } else {
                    sName = KlassenMethode(sKopf, sKlasse, nParamEnde);
                }
                if (sName.empty())
                    // A free function, a friend, an initialiser, an enumeration: no method, but a
                    // class may be defined in it.
                    Bereich(i + 1, nZu, EBereich::Code, {});
            }
            if (!sName.empty()) {
                const size_t nBody = RumpfAnfang(i, sKopf.substr(nParamEnde + 1));
                const size_t nRumpfZu = nBody == std::string::npos ? nBody : PassendeKlammer(m_t, nBody, '{', '}');
                if (nRumpfZu == std::string::npos || nRumpfZu >= e) {
                    m_bEnde = true;
                    return;
                }
                Rumpf(sName, nBody);
                // A class may be defined in a method's body (an RAII guard, a comparison).
                Bereich(nBody + 1, nRumpfZu, EBereich::Code, {});
                i = NachHandlern(nRumpfZu + 1, e);
            } else {
                i = nZu + 1;
            }
            nKopfAnfang = i;
        }
    }

    // The offset of the body's '{' of a method whose head ends at the '{' at i (npos when the text
    // ends first). A constructor's initialiser list may hold member{...}: the body's brace follows
    // ')' or '}'. sNachParam is the head's text after its parameter list.
    size_t RumpfAnfang(size_t i, const std::string& sNachParam) const
    {
        bool bInitListe = false;
        for (size_t k = 0; k < sNachParam.size(); ++k)
            if (sNachParam[k] == ':' && (k + 1 >= sNachParam.size() || sNachParam[k + 1] != ':')
                && (k == 0 || sNachParam[k - 1] != ':'))
                bInitListe = true;
        size_t nBody = i;
        while (bInitListe) {
            size_t p = nBody;
            while (p > 0 && std::isspace(static_cast<unsigned char>(m_t[p - 1])))
                --p;
            const char cVor = p > 0 ? m_t[p - 1] : ' ';
            if (cVor == ')' || cVor == '}')
                break;
            const size_t nZu = PassendeKlammer(m_t, nBody, '{', '}');
            if (nZu == std::string::npos)
                return nZu;
            nBody = m_t.find('{', nZu + 1);
            if (nBody == std::string::npos)
                return nBody;
        }
        return nBody;
    }

    // The first word of the declaration after a class body that ends before p: } x;, } const x{...};,
    // } *p; give x, x and p; "" when none follows.
    std::string Deklarator(size_t p) const
    {
        while (p < m_t.size()) {
            if (std::isspace(static_cast<unsigned char>(m_t[p])) || m_t[p] == '*' || m_t[p] == '&') {
                ++p;
                continue;
            }
            size_t w = p;
            while (w < m_t.size() && IsIdent(m_t[w]))
                ++w;
            const std::string sWort = m_t.substr(p, w - p);
            if (sWort != "const" && sWort != "volatile")
                return sWort;
            p = w;
        }
        return {};
    }

    // The offset after the handlers (catch (...) { ... }) of a function-try-block whose try block
    // closes before p; p when none follows. A class may be defined in a handler.
    size_t NachHandlern(size_t p, size_t e)
    {
        for (;;) {
            size_t k = p;
            while (k < e && std::isspace(static_cast<unsigned char>(m_t[k])))
                ++k;
            if (m_t.compare(k, 5, "catch") != 0 || (k + 5 < e && IsIdent(m_t[k + 5])))
                return p;
            const size_t nAuf = m_t.find('(', k);
            const size_t nZuRund = nAuf == std::string::npos ? nAuf : PassendeKlammer(m_t, nAuf, '(', ')');
            const size_t nAufGeschweift = nZuRund == std::string::npos ? nZuRund : m_t.find('{', nZuRund);
            const size_t nZu = nAufGeschweift == std::string::npos ? nAufGeschweift
                                                                    : PassendeKlammer(m_t, nAufGeschweift, '{', '}');
            if (nZu == std::string::npos || nZu >= e)
                return p;
            Bereich(nAufGeschweift + 1, nZu, EBereich::Code, {});
            p = nZu + 1;
        }
    }

    size_t Zeile(size_t nOffset) const
    {
        return static_cast<size_t>(std::count(m_t.begin(), m_t.begin() + static_cast<long>(nOffset), '\n')) + 1;
    }

    // The method sName with its body's brace at nBody.
    void Rumpf(const std::string& sName, size_t nBody)
    {
        TMethode m;
        m.sName = sName;
        m.nBodyOpen = nBody;
        m.nLine = Zeile(nBody);
        size_t f = nBody + 1;
        while (f < m_t.size() && std::isspace(static_cast<unsigned char>(m_t[f])))
            ++f;
        m.bHatSpur = m_t.compare(f, 6, "LOGFKT") == 0 && (f + 6 >= m_t.size() || !IsIdent(m_t[f + 6]));
        m.nSpurText = f;
        m_vErgebnis.push_back(m);
    }

    // The declaration t[nKopfAnfang, nSemikolon) at namespace level when it is a member defaulted
    // outside its class: TFoo::~TFoo() = default;, TFoo& TFoo::operator=(TFoo&&) noexcept = default;.
    void Defaultet(size_t nKopfAnfang, size_t nSemikolon)
    {
        const std::string sKopf = m_t.substr(nKopfAnfang, nSemikolon - nKopfAnfang);
        const size_t nGleich = sKopf.rfind('=');
        if (nGleich == std::string::npos || Getrimmt(sKopf.substr(nGleich + 1)) != "default")
            return;
        const std::string sVorGleich = sKopf.substr(0, nGleich);
        TKopf k;
        if (!KopfLesen(sVorGleich, k) || k.sKlasse.empty() || m_setNamensraeume.count(k.sKlasse) != 0
            || !FunktionsSchwanz(sVorGleich.substr(k.nParamEnde + 1)))
            return;
        const std::string sParameter = Getrimmt(sVorGleich.substr(k.nParamAnfang + 1, k.nParamEnde - k.nParamAnfang - 1));
        TMethode m;
        m.sName = k.sKlasse + "::" + k.sName;
        m.nBodyOpen = nKopfAnfang + nGleich;
        m.nLine = Zeile(m.nBodyOpen);
        m.bDefaultet = true;
        m.nKopfAnfang = nKopfAnfang + sKopf.find_first_not_of(" \t\r\n");
        m.nDefaultEnde = nSemikolon;
        // A destructor or a constructor without parameters does nothing of its own beyond its members'
        // construction or destruction, which a body keeps; a copy, a move or a comparison works on
        // every member and is written out by hand.
        const bool bKonstruktor = k.sName == k.sKlasse && (sParameter.empty() || sParameter == "void");
        m.bMitglieder = !(bKonstruktor || k.sName == "~" + k.sKlasse);
        m_vErgebnis.push_back(m);
    }

    const std::string& m_t;
    const std::set<std::string>& m_setNamensraeume;
    std::vector<TMethode> m_vErgebnis;
    bool m_bEnde = false;  // a brace without its partner: the rest of the text is not read
};

// Inserts the missing traces into the file's text (offsets from the end, so earlier ones stay).
std::string MitSpur(std::string s, const std::vector<TMethode>& vFehlend)
{
    for (auto it = vFehlend.rbegin(); it != vFehlend.rend(); ++it) {
        const size_t p = it->nBodyOpen;
        // The indent of the line that holds the brace (of a defaulted member the line its head
        // begins on), plus four.
        const size_t nEinzugVon = it->bDefaultet ? it->nKopfAnfang : p;
        size_t z = s.rfind('\n', nEinzugVon);
        z = (z == std::string::npos) ? 0 : z + 1;
        std::string sEinzug;
        while (z < nEinzugVon && (s[z] == ' ' || s[z] == '\t'))
            sEinzug += s[z++];
        const bool bCrLf = s.find("\r\n") != std::string::npos;
        const std::string sNl = bCrLf ? "\r\n" : "\n";
        if (it->bDefaultet) {
            // "= default;" becomes a body on lines of its own that holds only the trace.
            size_t a = p;
            while (a > 0 && std::isspace(static_cast<unsigned char>(s[a - 1])))
                --a;
            s.replace(a, it->nDefaultEnde + 1 - a, sNl + sEinzug + "{" + sNl + sEinzug + "    LOGFKT(\"" + it->sName
                      + "\");" + sNl + sEinzug + "}");
            continue;
        }
        // A body on one line ({} or { return x; }) is opened up.
        size_t f = p + 1;
        while (f < s.size() && (s[f] == ' ' || s[f] == '\t'))
            ++f;
        const bool bEinzeilig = f < s.size() && s[f] != '\n' && s[f] != '\r';
        std::string sEinfuegen = sNl + sEinzug + "    LOGFKT(\"" + it->sName + "\");";
        if (bEinzeilig) {
            // The brace goes onto its own line, as in every other body of the project.
            const size_t nZu = PassendeKlammer(s, p, '{', '}');
            const std::string sRest = Getrimmt(s.substr(p + 1, nZu - p - 1));
            size_t a = p;
            while (a > 0 && (s[a - 1] == ' ' || s[a - 1] == '\t'))
                --a;
            const std::string sNeu = sNl + sEinzug + "{" + sEinfuegen
                + (sRest.empty() ? "" : sNl + sEinzug + "    " + sRest) + sNl + sEinzug + "}";
            s.replace(a, nZu + 1 - a, sNeu);
        } else {
            s.insert(p + 1, sEinfuegen);
        }
    }
    if (!vFehlend.empty() && s.find("\"NobexLogFkt.h\"") == std::string::npos) {
        // The include goes after the file's own header's include (the first #include line).
        const size_t nInc = s.find("#include");
        const size_t nZeile = nInc == std::string::npos ? 0 : s.find('\n', nInc) + 1;
        s.insert(nZeile, std::string("#include \"NobexLogFkt.h\"") + (s.find("\r\n") != std::string::npos ? "\r\n" : "\n"));
    }
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> vArgs(argv + 1, argv + argc);
    bool bFix = false;
    if (!vArgs.empty() && vArgs.front() == "--fix") {
        bFix = true;
        vArgs.erase(vArgs.begin());
    }
    if (vArgs.size() < 2) {
        std::cerr << "usage: kav-spurpruefung [--fix] <source root> <folder>...\n";
        return 2;
    }
    const fs::path root = vArgs.front();
    std::vector<fs::path> vDateien;
    for (size_t k = 1; k < vArgs.size(); ++k) {
        const fs::path dir = root / vArgs[k];
        if (!fs::is_directory(dir)) {
            std::cerr << "kav-spurpruefung: the folder '" << dir.string() << "' does not exist\n";
            return 2;
        }
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            const std::string sRel = fs::relative(e.path(), root).generic_string();
            if (!e.is_regular_file() || e.path().extension() != ".cpp" || sRel.find("/Tests/") != std::string::npos)
                continue;
            vDateien.push_back(e.path());
        }
    }
    std::sort(vDateien.begin(), vDateien.end());
    std::vector<std::string> vTexte;
    std::set<std::string> setNamensraeume;
    for (const auto& p : vDateien) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        vTexte.push_back(ss.str());
        NamensraeumeSammeln(Entkommentiert(vTexte.back()), setNamensraeume);
    }
    size_t nFehlend = 0;
    size_t nFalsch = 0;
    size_t nVonHand = 0;
    for (size_t nDatei = 0; nDatei < vDateien.size(); ++nDatei) {
        const fs::path& p = vDateien[nDatei];
        const std::string& sText = vTexte[nDatei];
        const std::string sDatei = fs::relative(p, root).generic_string();
        std::vector<TMethode> vFehlend;
        for (const auto& m : TMethodenLeser(Entkommentiert(sText), setNamensraeume).Methoden()) {
            if (!m.bHatSpur) {
                vFehlend.push_back(m);
                continue;
            }
            // A trace that names another method misleads whoever reads the trace: it is reported
            // (and left for a person to correct: the name in the head may be the wrong one).
            const std::string sSpur = SpurName(sText, m.nSpurText);
            if (!SpurPasst(sSpur, m.sName)) {
                std::cout << sDatei << ":" << m.nLine << ": " << m.sName << " begins with LOGFKT(\"" << sSpur << "\")\n";
                ++nFalsch;
            }
        }
        std::vector<TMethode> vFix;
        for (const auto& m : vFehlend) {
            std::cout << sDatei << ":" << m.nLine << ": " << m.sName;
            if (!m.bDefaultet)
                std::cout << " does not begin with LOGFKT\n";
            else if (!m.bMitglieder)
                std::cout << " is defaulted without LOGFKT\n";
            else
                std::cout << " is defaulted memberwise without LOGFKT (its body is written by hand)\n";
            if (m.bMitglieder)
                ++nVonHand;
            else
                vFix.push_back(m);
        }
        nFehlend += vFehlend.size();
        if (bFix && !vFix.empty()) {
            const fs::path tmp = p.string() + ".spur";
            {
                std::ofstream out(tmp, std::ios::binary);
                out << MitSpur(sText, vFix);
                if (!out) {
                    std::cerr << "kav-spurpruefung: cannot write '" << tmp.string() << "'\n";
                    return 2;
                }
            }
            fs::rename(tmp, p);
        }
    }
    if (nFehlend > nVonHand && !bFix)
        std::cout << nFehlend - nVonHand << " method(s) without their entry trace (kav-spurpruefung --fix inserts it)\n";
    if (nVonHand > 0)
        std::cout << nVonHand << " defaulted member(s) to be written out with their entry trace (--fix leaves them)\n";
    if (nFalsch > 0)
        std::cout << nFalsch << " entry trace(s) naming another method\n";
    return (nFehlend > nVonHand && !bFix) || nVonHand > 0 || nFalsch > 0 ? 1 : 0;
}
