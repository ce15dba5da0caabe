/*
 * Converts numbers to and from text, turns dates into text, formats printf-style, and handles
 * files and paths through POSIX calls. The integer readers share ParseInteger and the float reader
 * uses ParseFloat; both report failure as a bool, so the public function decides between
 * EConvertError and a default. Dates pass through one pair of calendar routines: DaysFromCivil
 * builds the day number, and Split takes it apart with CivilFromDays for DecodeDate and
 * FormatDateTime. FloatToStr and StrToFloat share the changeable DecimalSeparator, so a text
 * written under one separator may be refused under another.
 */
#include "SysUtils.h"

#include "VclFileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <locale.h>

char LocaleDecimalSeparator()
{
    // A private locale object, made current for this thread only while localeconv reads it.
    locale_t loc = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (loc == static_cast<locale_t>(nullptr))
        return '.';
    // localeconv reports on the calling thread's current locale, so the new object is switched in
    // first. It must be switched out again before freelocale, because a locale in use must not be
    // freed.
    const locale_t old = ::uselocale(loc);
    const lconv* pConv = std::localeconv();
    // The character is copied out while the locale is still current, since pConv may point into
    // its data. A separator of several bytes or outside ASCII does not fit one char and leaves
    // '.'.
    char c = '.';
    if (pConv && pConv->decimal_point && pConv->decimal_point[0] && !pConv->decimal_point[1] &&
        static_cast<unsigned char>(pConv->decimal_point[0]) < 0x80)
        c = pConv->decimal_point[0];
    ::uselocale(old);
    ::freelocale(loc);
    return c;
}

// Set during dynamic initialization: a static object of another source file whose constructor runs
// earlier still sees the zero character here.
char DecimalSeparator = LocaleDecimalSeparator();

AnsiString IntToStr(int n) { return AnsiString(std::to_string(n)); }
AnsiString IntToStr(unsigned int n) { return AnsiString(std::to_string(n)); }
AnsiString IntToStr(long n) { return AnsiString(std::to_string(n)); }
AnsiString IntToStr(unsigned long n) { return AnsiString(std::to_string(n)); }
AnsiString IntToStr(long long n) { return AnsiString(std::to_string(n)); }
AnsiString IntToStr(unsigned long long n) { return AnsiString(std::to_string(n)); }

namespace
{

AnsiString NotInteger(const AnsiString& s) { return AnsiString("'") + s + "' is not a valid integer value"; }
AnsiString NotFloat(const AnsiString& s) { return AnsiString("'") + s + "' is not a valid floating point value"; }

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the digits into the unsigned twin of T, where overflow is well defined, and applies the
// sign at the end. nOut is written only on success.
template <typename T>
bool ParseInteger(const std::string& s, T& nOut)
{
    using U = std::make_unsigned_t<T>;
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool bNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        bNegative = s[i++] == '-';
    int nBase = 10;
    if (i < s.size() && s[i] == '$')
    {
        nBase = 16;
        ++i;
    }
    else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X'))
    {
        nBase = 16;
        i += 2;
    }
    // Decimal values are range-checked with their sign; hex covers the whole unsigned width.
    const U nLimit = nBase == 16 ? std::numeric_limits<U>::max()
                                 : (bNegative ? U(std::numeric_limits<T>::max()) + 1 : U(std::numeric_limits<T>::max()));
    // The limit for a negative decimal is one higher, because the lowest value of T has no
    // positive counterpart: for int, "-2147483648" passes and "2147483648" does not.
    U nValue = 0;
    const std::size_t nFirst = i;
    for (; i < s.size(); ++i)
    {
        const int d = HexDigit(s[i]);
        if (d < 0 || d >= nBase)
            return false;
        // Tests before multiplying, so nValue never wraps. For a positive int and the digit 8 the
        // bound is (2147483647 - 8) / 10 = 214748363; a prefix of 214748364 is therefore refused.
        if (nValue > (nLimit - U(d)) / U(nBase))
            return false;
        nValue = nValue * U(nBase) + U(d);
    }
    // No digit was read: an empty text, a lone sign, "$" and "0x" all end here.
    if (i == nFirst)
        return false;
    // Negation is done unsigned, so the lowest value needs no special case. A sign also applies to
    // hex: "-$10" gives -16.
    nOut = static_cast<T>(bNegative ? U(0) - nValue : nValue);
    return true;
}

locale_t CLocale()
{
    // Created once on first use and kept for the life of the process. Passing it to strtod_l makes
    // '.' the decimal point whatever locale the program has set.
    static const locale_t s_loc = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return s_loc;
}

// Checks the grammar by hand while copying the number into sC with '.' as the point, then leaves
// the conversion to strtod_l. Checking first keeps out forms that strtod would accept, such as
// "inf", "nan" and hex floats.
bool ParseFloat(const std::string& s, double& dOut)
{
    const char cSeparator = DecimalSeparator;
    std::size_t i = 0, n = s.size();
    while (i < n && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    while (n > i && (s[n - 1] == ' ' || s[n - 1] == '\t'))
        --n;
    std::string sC; // the number in C notation
    if (i < n && (s[i] == '+' || s[i] == '-'))
        sC += s[i++];
    int nDigits = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++nDigits)
        sC += s[i];
    if (i < n && s[i] == cSeparator)
    {
        sC += '.';
        for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++nDigits)
            sC += s[i];
    }
    // Digits are counted on both sides of the separator, so "5." and ".5" pass (with '.' as
    // separator) while a lone separator fails.
    if (nDigits == 0)
        return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E'))
    {
        sC += 'e';
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-'))
            sC += s[i++];
        const std::size_t nFirst = i;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
            sC += s[i];
        if (i == nFirst)
            return false;
    }
    // Whatever is left over, such as a second separator or a blank inside the number, makes the
    // whole text invalid.
    if (i != n)
        return false;
    // strtod_l sets errno on a range error but does not clear it on success, so an old ERANGE has
    // to be removed first.
    errno = 0;
    const double d = ::strtod_l(sC.c_str(), nullptr, CLocale());
    if (errno == ERANGE && std::isinf(d))
        return false; // beyond double; an underflow keeps its (zero or subnormal) value
    dOut = d;
    return true;
}

} // namespace

int StrToInt(const AnsiString& s)
{
    int n = 0;
    if (!ParseInteger(s.str(), n))
        throw EConvertError(NotInteger(s));
    return n;
}

int StrToIntDef(const AnsiString& s, int nDefault)
{
    int n = 0;
    // The default also stands in for a number that is well formed but too large for int.
    return ParseInteger(s.str(), n) ? n : nDefault;
}

long long StrToInt64(const AnsiString& s)
{
    long long n = 0;
    if (!ParseInteger(s.str(), n))
        throw EConvertError(NotInteger(s));
    return n;
}

long long StrToInt64Def(const AnsiString& s, long long nDefault)
{
    long long n = 0;
    return ParseInteger(s.str(), n) ? n : nDefault;
}

double StrToFloat(const AnsiString& s)
{
    double d = 0;
    if (!ParseFloat(s.str(), d))
        throw EConvertError(NotFloat(s));
    return d;
}

AnsiString FloatToStr(double d)
{
    if (std::isnan(d))
        return "NAN";
    if (std::isinf(d))
        return d < 0 ? "-INF" : "INF";
    // Catches negative zero too, which therefore loses its sign.
    if (d == 0)
        return "0";
    // 15 significant digits, correctly rounded, as "d.dddddddddddddde+XX".
    char aBuffer[40];
    const auto result = std::to_chars(aBuffer, aBuffer + sizeof aBuffer, std::fabs(d), std::chars_format::scientific, 14);
    *result.ptr = '\0';
    std::string sDigits;
    const char* p = aBuffer;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            sDigits += *p;
    // The exponent is read after rounding, so a carry is already in it: 9.9999999999999999 arrives
    // as 1.00000000000000e+01 and gives "10".
    const int nExponent = *p ? std::atoi(p + 1) : 0;
    if (nExponent == 308 && !std::isfinite(::strtod_l((sDigits + "e" + std::to_string(nExponent - 14)).c_str(), nullptr,
                                                     CLocale())))
    {
        // Near the largest double the rounded 15 digits lie beyond it and would not read back:
        // those values are cut to 15 digits instead (1.79769313486231E308).
        const auto r = std::to_chars(aBuffer, aBuffer + sizeof aBuffer, std::fabs(d), std::chars_format::scientific, 16);
        sDigits.clear();
        for (const char* q = aBuffer; q < r.ptr && *q != 'e' && sDigits.size() < 15; ++q)
            if (*q != '.')
                sDigits += *q;
    }
    // Trailing zeros carry no information here; the fixed notation below puts back those the
    // integer part needs.
    while (sDigits.size() > 1 && sDigits.back() == '0')
        sDigits.pop_back();

    std::string s = d < 0 ? "-" : "";
    if (nExponent >= -4 && nExponent <= 14)
    {
        if (nExponent < 0)
        {
            s += '0';
            s += DecimalSeparator;
            // 0.00012 has the digits "12" and exponent -4: three zeros go between the separator
            // and the digits, giving "0.00012".
            s.append(static_cast<std::size_t>(-nExponent - 1), '0');
            s += sDigits;
        }
        else
        {
            // Count of integer digits. 1234.5 has exponent 3, so "12345" is split after four
            // digits; 1200 has only "12" and is filled up with two zeros.
            const std::size_t nInt = static_cast<std::size_t>(nExponent) + 1;
            if (sDigits.size() <= nInt)
                s += sDigits + std::string(nInt - sDigits.size(), '0');
            else
            {
                s += sDigits.substr(0, nInt);
                s += DecimalSeparator;
                s += sDigits.substr(nInt);
            }
        }
    }
    else
    {
        s += sDigits[0];
        if (sDigits.size() > 1)
        {
            s += DecimalSeparator;
            s += sDigits.substr(1);
        }
        s += 'E';
        s += std::to_string(nExponent);
    }
    return AnsiString(std::move(s));
}

int AnsiCompareText(const AnsiString& s1, const AnsiString& s2) { return s1.AnsiCompareIC(s2); }

AnsiString VclFormat::FormatC(const char* fmt, ...)
{
    AnsiString s;
    va_list args;
    va_start(args, fmt);
    // Measuring consumes args, so the second pass, which writes the text, needs its own copy. Each
    // list must be closed with va_end, also when nothing is written.
    va_list args2;
    va_copy(args2, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    if (n > 0)
    {
        // One more byte than the text, because vsnprintf also writes a terminating zero; the
        // resize below drops it. A formatting error (negative n) gives an empty result.
        std::string sOut(static_cast<std::size_t>(n) + 1, '\0');
        std::vsnprintf(sOut.data(), sOut.size(), fmt, args2);
        sOut.resize(static_cast<std::size_t>(n));
        s = AnsiString(std::move(sOut));
    }
    va_end(args2);
    return s;
}

// ---- files and folders

namespace
{

bool StatPath(const TNativePath& sPath, struct stat& st)
{
    // stat follows symbolic links, so a link counts as what it points to, and a dangling link as
    // absent.
    return !sPath.empty() && ::stat(sPath.c_str(), &st) == 0;
}

bool StatPath(const AnsiString& sPath, struct stat& st)
{
    return StatPath(NativePath(sPath), st);
}

} // namespace

bool FileExists(const TSystemPathArg& sFileName)
{
    struct stat st{};
    return StatPath(sFileName, st) && !S_ISDIR(st.st_mode);
}

bool FileExists(const TNativePath& sFileName)
{
    struct stat st{};
    return StatPath(sFileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const TSystemPathArg& sDirectory)
{
    struct stat st{};
    return StatPath(sDirectory, st) && S_ISDIR(st.st_mode);
}

bool ForceDirectories(const TSystemPathArg& sDirectory)
{
    if (sDirectory.IsEmpty())
        throw EInOutError("Unable to create directory");
    const std::string sPath = NativePath(sDirectory).str();
    // Create each missing level from the root down.
    for (std::size_t i = 1; i <= sPath.size(); ++i)
    {
        // Starting at index 1 passes over a leading '/'. For "/a/b" the levels are "/a" and
        // "/a/b"; a doubled or final '/' yields a level ending in '/', which is skipped.
        if (i < sPath.size() && sPath[i] != '/')
            continue;
        const std::string sLevel = sPath.substr(0, i);
        if (sLevel.back() == '/')
            continue;
        if (::mkdir(sLevel.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST is accepted above even if the existing entry is a file, so only this last check
    // proves that the path is a folder.
    return DirectoryExists(sDirectory);
}

AnsiString ExtractFilePath(const TSystemPathArg& sFileName)
{
    return sFileName.SubString(1, sFileName.LastDelimiter("/\\"));
}

AnsiString ExtractFileName(const TSystemPathArg& sFileName)
{
    // Without a separator LastDelimiter gives 0 and the whole text is taken. The count may exceed
    // the rest, which relies on SubString stopping at the end.
    return sFileName.SubString(sFileName.LastDelimiter("/\\") + 1, sFileName.Length());
}

AnsiString ExtractFileExt(const TSystemPathArg& sFileName)
{
    // Separators are searched along with the dot so that a dot in a folder name does not count:
    // "dir.d/file" stops at '/' and has no extension.
    const int n = sFileName.LastDelimiter("./\\");
    return (n > 0 && sFileName[n] == '.') ? sFileName.SubString(n, sFileName.Length()) : AnsiString();
}

AnsiString ChangeFileExt(const TSystemPathArg& sFileName, const AnsiString& sExtension)
{
    const int n = sFileName.LastDelimiter("./\\");
    const int nKeep = (n > 0 && sFileName[n] == '.') ? n - 1 : sFileName.Length();
    return sFileName.SubString(1, nKeep) + sExtension;
}

bool DeleteFile(const TSystemPathArg& sFileName)
{
    return !sFileName.IsEmpty() && ::unlink(NativePath(sFileName).c_str()) == 0;
}

bool RenameFile(const TSystemPathArg& sOldName, const TSystemPathArg& sNewName)
{
    if (sOldName.IsEmpty() || sNewName.IsEmpty())
        return false;
    const TNativePath sOld = NativePath(sOldName);
    const TNativePath sNew = NativePath(sNewName);
    // RENAME_NOREPLACE lets the kernel refuse an existing target within the rename itself; plain
    // rename would replace an existing file.
    if (::renameat2(AT_FDCWD, sOld.c_str(), AT_FDCWD, sNew.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the no-replace flag: check first.
    struct stat st{};
    if (::lstat(sNew.c_str(), &st) == 0)
        return false;
    return ::rename(sOld.c_str(), sNew.c_str()) == 0;
}

// ---- dates

namespace
{

constexpr long long c_nUnixEpochDay = 25569; // 1970-01-01 in days since 1899-12-30
constexpr long long c_nMsPerDay = 86400000;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // The year is counted from March, so the leap day falls at its end and month lengths follow
    // one formula. Eras are blocks of 400 years with 146097 days. For 2000-03-01, era is 5 and doe
    // 0: 5 * 146097 - 719468 = 11017.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil: mp counts months from March (0), so January and February, 10 and 11,
// belong to the next calendar year.
void CivilFromDays(long long z, int& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

bool IsLeapYear(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

struct TDateParts
{
    int nYear = 0;
    unsigned nMonth = 0, nDay = 0, nHour = 0, nMinute = 0, nSecond = 0, nMs = 0;
};

// The original's reading: the integral part is the day, the fraction's magnitude the time of day
// (so -1.25 is 1899-12-29 06:00). Values outside the years 1..9999 give all zeros.
TDateParts Split(TDateTime dt)
{
    TDateParts r;
    const double dFirst = static_cast<double>(DaysFromCivil(1, 1, 1) + c_nUnixEpochDay);
    const double dLast = static_cast<double>(DaysFromCivil(9999, 12, 31) + c_nUnixEpochDay);
    if (!std::isfinite(dt) || std::trunc(dt) < dFirst || std::trunc(dt) > dLast)
        return r;
    double dDay = std::trunc(dt);
    long long nMs = std::llround(std::fabs(dt - dDay) * static_cast<double>(c_nMsPerDay));
    // Rounding to milliseconds can reach a full day; it is carried into the date so that the hour
    // never becomes 24.
    if (nMs >= c_nMsPerDay)
    {
        nMs -= c_nMsPerDay;
        dDay += 1;
    }
    CivilFromDays(static_cast<long long>(dDay) - c_nUnixEpochDay, r.nYear, r.nMonth, r.nDay);
    r.nHour = static_cast<unsigned>(nMs / 3600000);
    r.nMinute = static_cast<unsigned>(nMs / 60000 % 60);
    r.nSecond = static_cast<unsigned>(nMs / 1000 % 60);
    r.nMs = static_cast<unsigned>(nMs % 1000);
    return r;
}

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

void AppendNumber(std::string& s, long long n, int nWidth)
{
    std::string sDigits = std::to_string(n);
    if (static_cast<int>(sDigits.size()) < nWidth)
        s.append(static_cast<std::size_t>(nWidth) - sDigits.size(), '0');
    s += sDigits;
}

} // namespace

TDateTime EncodeDate(unsigned short wYear, unsigned short wMonth, unsigned short wDay)
{
    static constexpr unsigned c_aDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is checked before it indexes c_aDays; the order of these conditions matters.
    if (wYear < 1 || wYear > 9999 || wMonth < 1 || wMonth > 12 || wDay < 1 ||
        wDay > c_aDays[wMonth - 1] + (wMonth == 2 && IsLeapYear(wYear) ? 1 : 0))
        throw EConvertError("Invalid argument to date encode");
    return static_cast<double>(DaysFromCivil(wYear, wMonth, wDay) + c_nUnixEpochDay);
}

void DecodeDate(TDateTime dt, unsigned short& wYear, unsigned short& wMonth, unsigned short& wDay)
{
    const TDateParts p = Split(dt);
    wYear = static_cast<unsigned short>(p.nYear);
    wMonth = static_cast<unsigned short>(p.nMonth);
    wDay = static_cast<unsigned short>(p.nDay);
}

TDateTime Now()
{
    using namespace std::chrono;
    const auto tNow = system_clock::now();
    const std::time_t t = system_clock::to_time_t(tNow);
    // Taken from the same clock reading as t, because time_t carries no milliseconds of its own.
    const auto nMs = duration_cast<milliseconds>(tNow.time_since_epoch()).count() % 1000;
    std::tm tmLocal{};
    ::localtime_r(&t, &tmLocal);
    const double dDay = static_cast<double>(
        DaysFromCivil(tmLocal.tm_year + 1900, static_cast<unsigned>(tmLocal.tm_mon + 1), static_cast<unsigned>(tmLocal.tm_mday)) +
        c_nUnixEpochDay);
    const long long nTimeMs = (tmLocal.tm_hour * 3600LL + tmLocal.tm_min * 60LL + tmLocal.tm_sec) * 1000 + (nMs < 0 ? 0 : nMs);
    return dDay + static_cast<double>(nTimeMs) / static_cast<double>(c_nMsPerDay);
}

AnsiString FormatDateTime(const AnsiString& sFormat, TDateTime dt)
{
    const TDateParts p = Split(dt);
    const std::string& f = sFormat.str();
    std::string s;
    char cLastSpecifier = 0;
    for (std::size_t i = 0; i < f.size();)
    {
        const char c = f[i];
        if (c == '"' || c == '\'')
        {
            const std::size_t nEnd = f.find(c, i + 1);
            // An unclosed quote runs to the end of the format.
            const std::size_t nStop = nEnd == std::string::npos ? f.size() : nEnd;
            s.append(f, i + 1, nStop - i - 1);
            i = nStop == f.size() ? nStop : nStop + 1;
            continue;
        }
        const char cLower = LowerAscii(c);
        std::size_t nRun = 1;
        while (i + nRun < f.size() && LowerAscii(f[i + nRun]) == cLower)
            ++nRun;
        const int nWide = nRun >= 2 ? 2 : 1;
        switch (cLower)
        {
        case 'd': AppendNumber(s, p.nDay, nWide); break;
        case 'm':
            // Only another format letter replaces cLastSpecifier, not literal text, so in "hh:mm"
            // the colon does not break the link and mm gives minutes; in "hh:nn mm" it gives the
            // month.
            AppendNumber(s, cLastSpecifier == 'h' ? p.nMinute : p.nMonth, nWide);
            break;
        case 'y':
            if (nRun <= 2)
                AppendNumber(s, p.nYear % 100, 2);
            else
                AppendNumber(s, p.nYear, 4);
            break;
        case 'h': AppendNumber(s, p.nHour, nWide); break;
        case 'n': AppendNumber(s, p.nMinute, nWide); break;
        case 's': AppendNumber(s, p.nSecond, nWide); break;
        case 'z': AppendNumber(s, p.nMs, nRun >= 3 ? 3 : 1); break;
        default:
            s.append(f, i, nRun);
            i += nRun;
            continue;
        }
        cLastSpecifier = cLower;
        i += nRun;
    }
    return AnsiString(std::move(s));
}
