// Constructs the entry-trace check must see through; each method below without LOGFKT is listed
// in Erwartet.txt, with the line of its body's brace.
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
