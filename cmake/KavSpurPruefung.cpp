// kav-spurpruefung: the entry-trace check, run by CTest beside the layering check.
//
// Every member function that the model libraries and the main program define in a source file
// (Class::Method outside a class body) begins with LOGFKT, so that a trace shows each method that
// ran. Functions of a class body and free functions are not judged: the trace names a qualified
// method. The check reads the sources as text: comments, literals and preprocessor lines are blanked,
// then the top-level blocks are walked (namespaces are transparent) and each block that follows a
// qualified function head is a body whose first statement must be LOGFKT.
//
//   kav-spurpruefung <source root> <folder>...          lists every method without its trace; 1 if any
//   kav-spurpruefung --fix <source root> <folder>...    inserts LOGFKT("Class::Method"); where missing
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

// A method body found in a source: where its opening brace is and what it is called.
struct TMethode
{
    std::string sName;        // "TClass::Method"
    size_t nBodyOpen = 0;     // offset of the body's '{'
    size_t nLine = 0;         // line of the '{' (1-based)
    bool bHatSpur = false;    // the body's first statement is LOGFKT
    size_t nSpurText = 0;     // offset of the trace's first character (when bHatSpur)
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

// The qualified name of the function whose head is sKopf (the text before its body), or "" when
// the head is no member function's: "TFoo::Bar", "TFoo::~TFoo", "TFoo::operator==".
// nParamEnde receives the offset in sKopf of the parameter list's ')'.
std::string MethodenName(const std::string& sKopf, size_t& nParamEnde)
{
    // The first '(' outside brackets and templates; an operator's symbol (operator==, operator<,
    // operator<<=, operator()) is no bracket, no initialiser and no parameter list.
    int nWinkel = 0;
    size_t nAuf = std::string::npos;
    for (size_t i = 0; i < sKopf.size(); ++i) {
        const char c = sKopf[i];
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
            nAuf = i;
            break;
        } else if (c == '=' || c == ';')
            return {};
    }
    if (nAuf == std::string::npos)
        return {};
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
        return {};
    const std::string sName = sVor.substr(a, e - a);
    // The qualifier: Class:: (or Class<T>::) directly before the name.
    size_t q = a;
    while (q > 0 && std::isspace(static_cast<unsigned char>(sVor[q - 1])))
        --q;
    if (q < 2 || sVor[q - 1] != ':' || sVor[q - 2] != ':')
        return {};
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
    size_t k = q;
    while (k > 0 && IsIdent(sVor[k - 1]))
        --k;
    if (k == q)
        return {};
    const std::string sKlasse = sVor.substr(k, q - k);
    const size_t nZu = PassendeKlammer(sKopf, nAuf, '(', ')');
    if (nZu == std::string::npos)
        return {};
    nParamEnde = nZu;
    return sKlasse + "::" + sName;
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

// Every member function defined outside a class body in the text t (already blanked). A function
// qualified by a namespace (void NobexKav::Frei()) is a free function, no method.
std::vector<TMethode> Methoden(const std::string& t, const std::set<std::string>& setNamensraeume)
{
    std::vector<TMethode> vErgebnis;
    size_t nKopfAnfang = 0;
    size_t i = 0;
    while (i < t.size()) {
        const char c = t[i];
        if (c == ';' || c == '}') {
            nKopfAnfang = i + 1;
            ++i;
            continue;
        }
        if (c != '{') {
            ++i;
            continue;
        }
        const std::string sKopf = t.substr(nKopfAnfang, i - nKopfAnfang);
        const std::string sKopfGetrimmt = Getrimmt(sKopf);
        // namespace X { and extern "C" { are transparent.
        if (sKopfGetrimmt.rfind("namespace", 0) == 0 || sKopfGetrimmt == "extern"
            || sKopfGetrimmt.find(" namespace ") != std::string::npos) {
            nKopfAnfang = i + 1;
            ++i;
            continue;
        }
        size_t nParamEnde = 0;
        std::string sName = MethodenName(sKopf, nParamEnde);
        if (!sName.empty() && setNamensraeume.count(sName.substr(0, sName.find("::"))) != 0)
            sName.clear();
        if (sName.empty()) {
            // A class, an initialiser, a free function: skipped whole.
            // The next head begins after its closing brace (a free function has no ';' after it).
            const size_t nZu = PassendeKlammer(t, i, '{', '}');
            if (nZu == std::string::npos)
                break;
            i = nZu + 1;
            nKopfAnfang = i;
            continue;
        }
        // A constructor's initialiser list may hold member{...}: the body's brace follows ')' or '}'.
        size_t nBody = i;
        const std::string sNachParam = sKopf.substr(nParamEnde + 1);
        const bool bInitListe = [&] {
            for (size_t k = 0; k < sNachParam.size(); ++k)
                if (sNachParam[k] == ':' && (k + 1 >= sNachParam.size() || sNachParam[k + 1] != ':')
                    && (k == 0 || sNachParam[k - 1] != ':'))
                    return true;
            return false;
        }();
        if (bInitListe) {
            while (nBody < t.size()) {
                size_t p = nBody;
                while (p > 0 && std::isspace(static_cast<unsigned char>(t[p - 1])))
                    --p;
                const char cVor = p > 0 ? t[p - 1] : ' ';
                if (cVor == ')' || cVor == '}')
                    break;
                const size_t nZu = PassendeKlammer(t, nBody, '{', '}');
                if (nZu == std::string::npos)
                    return vErgebnis;
                nBody = t.find('{', nZu + 1);
                if (nBody == std::string::npos)
                    return vErgebnis;
            }
        }
        TMethode m;
        m.sName = sName;
        m.nBodyOpen = nBody;
        m.nLine = static_cast<size_t>(std::count(t.begin(), t.begin() + static_cast<long>(nBody), '\n')) + 1;
        size_t f = nBody + 1;
        while (f < t.size() && std::isspace(static_cast<unsigned char>(t[f])))
            ++f;
        m.bHatSpur = t.compare(f, 6, "LOGFKT") == 0 && (f + 6 >= t.size() || !IsIdent(t[f + 6]));
        m.nSpurText = f;
        vErgebnis.push_back(m);
        const size_t nZu = PassendeKlammer(t, nBody, '{', '}');
        if (nZu == std::string::npos)
            break;
        i = nZu + 1;
        nKopfAnfang = i;
    }
    return vErgebnis;
}

// Inserts the missing traces into the file's text (offsets from the end, so earlier ones stay).
std::string MitSpur(std::string s, const std::vector<TMethode>& vFehlend)
{
    for (auto it = vFehlend.rbegin(); it != vFehlend.rend(); ++it) {
        const size_t p = it->nBodyOpen;
        // The indent of the line that holds the brace, plus four.
        size_t z = s.rfind('\n', p);
        z = (z == std::string::npos) ? 0 : z + 1;
        std::string sEinzug;
        while (z < p && (s[z] == ' ' || s[z] == '\t'))
            sEinzug += s[z++];
        const bool bCrLf = s.find("\r\n") != std::string::npos;
        const std::string sNl = bCrLf ? "\r\n" : "\n";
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
    for (size_t nDatei = 0; nDatei < vDateien.size(); ++nDatei) {
        const fs::path& p = vDateien[nDatei];
        const std::string& sText = vTexte[nDatei];
        std::vector<TMethode> vFehlend;
        for (const auto& m : Methoden(Entkommentiert(sText), setNamensraeume)) {
            if (!m.bHatSpur) {
                vFehlend.push_back(m);
                continue;
            }
            // A trace that names another method misleads whoever reads the trace: it is reported
            // (and left for a person to correct: the name in the head may be the wrong one).
            const std::string sSpur = SpurName(sText, m.nSpurText);
            if (!SpurPasst(sSpur, m.sName)) {
                std::cout << fs::relative(p, root).generic_string() << ":" << m.nLine << ": " << m.sName
                          << " begins with LOGFKT(\"" << sSpur << "\")\n";
                ++nFalsch;
            }
        }
        for (const auto& m : vFehlend)
            std::cout << fs::relative(p, root).generic_string() << ":" << m.nLine << ": " << m.sName
                      << " does not begin with LOGFKT\n";
        nFehlend += vFehlend.size();
        if (bFix && !vFehlend.empty()) {
            const fs::path tmp = p.string() + ".spur";
            {
                std::ofstream out(tmp, std::ios::binary);
                out << MitSpur(sText, vFehlend);
                if (!out) {
                    std::cerr << "kav-spurpruefung: cannot write '" << tmp.string() << "'\n";
                    return 2;
                }
            }
            fs::rename(tmp, p);
        }
    }
    if (nFehlend > 0 && !bFix)
        std::cout << nFehlend << " method(s) without their entry trace (kav-spurpruefung --fix inserts it)\n";
    if (nFalsch > 0)
        std::cout << nFalsch << " entry trace(s) naming another method\n";
    return (nFehlend > 0 && !bFix) || nFalsch > 0 ? 1 : 0;
}
