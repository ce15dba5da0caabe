// Constructs the entry-trace check must see through; each method below without LOGFKT is listed
// in Erwartet.txt, with the line of its body's brace (of a defaulted member, of its "= default").
#include "Beispiel.h"

namespace NobexA {
namespace NobexB {

TFoo::TFoo(int a) : TBase(a), m_n{a}, m_v({1, 2}), m_s{}
{
    x();
}

TFoo::TFoo() : m_n{0} {}

TFoo::~TFoo() { }

int TFoo::operator()(int a) const { return a; }

bool TFoo::operator==(const TFoo& o) const
{
    return true;
}

int TFoo::Get() const noexcept
{
    return 1;
}

template <typename T>
T TBar<T>::Wert() const
{
    return T{};
}

auto TFoo::Trailing() -> int
{
    return 2;
}

std::vector<int> TFoo::Liste(std::map<int, int> m) const
{
    std::vector<int> v{1};
    return v;
}

TFoo::TInner::TInner(int n) : m_n(n)
{
}

void TFoo::TInner::Mach()
{
}

TFoo::operator bool() const
{
    return true;
}

TFoo& TFoo::operator=(const TFoo&) = default;

static int s_a[] = {1, 2};
int TFoo::s_n{3};

void frei()
{
}

void TFoo::NachFreier()
{
}

int TFoo::operator<(const TFoo&) const
{
    return 0;
}

int TFoo::operator<<=(int n)
{
    return 0;
}

void TFoo::MitLambda()
{
    auto f = [](int a) { return a; };
}

void TFoo::MitSpur()
{
    LOGFKT("TFoo::MitSpur");
    const char* psz = "{ not a brace }";
}

void TFoo::FalscheSpur()
{
    LOGFKT("TFoo::MitSpur");
}

TFoo::TFoo(const TFoo& o) : TBase{o}, m_x(o.m_x > 1 ? 2 : 3)
{
    LOGFKT("TForm::FormCreate");
}

void TFoo::Standard(int a = (1 > 2))
{
}

} // namespace NobexB
} // namespace NobexA

// A free function qualified by its namespace is no method.
void NobexA::Frei()
{
}

// Classes the source defines itself: the bodies written in them are methods too; a friend is a free
// function, a member defaulted or deleted in its class has no body, a lambda is no method.
namespace {

class TLokal : public TBase
{
public:
    explicit TLokal(int n) : TBase(n), m_n{n} {}
    TLokal(const TLokal&) = delete;
    ~TLokal() = default;
    int Wert() const noexcept { return m_n; }
    static TLokal Neu() { return TLokal(1); }
    [[deprecated("alt")]] int Alt() const { return 0; }
    bool operator()(int a, int b) const
    {
        return a < b;
    }
    void MitSpur()
    {
        LOGFKT("TLokal::MitSpur");
    }
    friend bool operator==(const TLokal& a, const TLokal& b) { return a.m_n == b.m_n; }
    explicit operator bool() const { return m_n != 0; }

protected:
    struct TGeschachtelt
    {
        void Mach() {}
    };
    enum class EArt { Eins, Zwei };

private:
    int m_n{0};
    std::function<void(int)> m_fn{};
    decltype(m_n) m_m{};
    std::vector<int> m_v = {1, 2};
};

// A record: data members only, no method.
struct TZeile
{
    int nNummer = 0;
    const char* pszName;
    int aFlags[2] = {0, 0};
};

template <typename T>
struct TVorlage
{
    T Wert() const { return T{}; }
};

} // namespace

namespace NobexA {

struct TBenannt final
{
    TBenannt()
    {
        auto f = [](int a) { return a; };
    }
};

} // namespace NobexA

// A macro that defines methods, without ';' after it, hides no head.
KAV_METHODE(Eins)
KAV_METHODE(Zwei)
void TFoo::NachMakro()
{
}

// A class local to a method or to a free function.
void TFoo::MitLokalerKlasse()
{
    LOGFKT("TFoo::MitLokalerKlasse");
    struct TWaechter
    {
        explicit TWaechter(bool& b) : m_b(b) { m_b = true; }
        ~TWaechter() { m_b = false; }
        bool& m_b;
    } const Waechter{m_bAktiv};
    if (m_bAktiv) {
        struct { int a; } x{};
    }
}

void frei2()
{
    struct TImFreien
    {
        int Wert() const { return 2; }
    };
}

// Members defaulted in the source: a constructor or destructor becomes a body with its trace, a copy,
// move or comparison is written out by hand.
TBaz::TBaz() = default;
TBaz::~TBaz() = default;
TBaz::TBaz(TBaz&&) noexcept = default;
TBaz& TBaz::operator=(TBaz&&) noexcept = default;
bool TBaz::operator==(const TBaz&) const = default;

// Heads read through: a template's default argument, a brace in a parameter list, decltype(auto)
// and explicit(...) before the name, an export macro or an attribute before a class's name, a
// function-try-block (its handler is part of the constructor), a class without a name (it goes by
// its declarator's), a class after a case label.
template <typename T = int>
void TFoo::Vorlage()
{
}

void TFoo::MitListe(std::vector<int> v = {})
{
}

namespace {

class KAV_EXPORT TExportiert
{
public:
    template <typename T = int>
    void Vorlage() {}
    void MitListe(std::vector<int> v = {}) {}
    decltype(auto) Automatisch() { return m_n; }
    explicit(true) TExportiert(int n) : m_n(n) {}
    int m_n = 0;
};

struct __attribute__((packed)) TGepackt
{
    void Mach() {}
};

class TVersuch
{
public:
    TVersuch() try : m_n(0)
    {
        m_n = 1;
    } catch (...) {
        m_n = 2;
    }
    int m_n;
};

struct
{
    int Wert() const { return 1; }
} s_Unbenannt;

} // namespace

void TFoo::MitFall(int n)
{
    LOGFKT("TFoo::MitFall");
    switch (n) {
    case 1:
        struct TImFall
        {
            void Mach() {}
        };
        break;
    }
}
