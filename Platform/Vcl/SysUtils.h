// SysUtils: number and text conversions, Format, files and folders, and dates of the Vcl stand-in.
//
// Numbers: integer conversions accept decimal and '$'/0x hexadecimal; floating-point conversions
// use the global DecimalSeparator in both directions and no thousands separator. A text that is no
// number raises EConvertError with the text the user sees ("'abc' is not a valid integer value").
//
// Paths: every file function accepts '/' and '\' as separators. The path is Windows-1252 text like
// all text of the system (TSystemPathArg: an AnsiString or a literal, no std::string); it is turned
// into the native UTF-8 path only at the system call.
#pragma once

#include "AnsiString.h"
#include "Exception.h"
#include "TNativePath.h"

#include <string>
#include <type_traits>

// The decimal separator of float-to-text and text-to-float. Starts as the separator of the user's
// locale (LC_ALL / LC_NUMERIC / LANG of the environment); tests and callers may set it.
extern char DecimalSeparator;

// The decimal separator that the environment's LC_NUMERIC names ('.' when it names none or an
// unknown locale). Reads it without changing the program's locale.
char LocaleDecimalSeparator();

AnsiString IntToStr(int n);
AnsiString IntToStr(unsigned int n);
AnsiString IntToStr(long n);
AnsiString IntToStr(unsigned long n);
AnsiString IntToStr(long long n);
AnsiString IntToStr(unsigned long long n);

// Leading blanks are skipped, a sign may follow, then decimal digits or '$'/'0x' and hex digits
// (hex up to 32 bits wraps into the sign as the original: "$FFFFFFFF" is -1). Anything else,
// trailing blanks included, or a value outside the type raises EConvertError.
int StrToInt(const AnsiString& s);
int StrToIntDef(const AnsiString& s, int nDefault);
long long StrToInt64(const AnsiString& s);
long long StrToInt64Def(const AnsiString& s, long long nDefault);

// Blanks at both ends are allowed; the number is digits with at most one DecimalSeparator and an
// optional exponent (e/E, sign, digits). '.' is refused when the separator is ','. Values beyond
// the range of double raise EConvertError ("'x' is not a valid floating point value").
double StrToFloat(const AnsiString& s);

// Shortest form with up to 15 significant digits: fixed notation for magnitudes from 1E-4 up to
// 15 integer digits, else scientific as "1.5E20" / "1E-5"; DecimalSeparator as separator.
// NaN and infinities give "NAN", "INF", "-INF".
AnsiString FloatToStr(double d);

// Case-insensitive comparison by the Windows-1252 collation of AnsiString::AnsiCompareIC.
int AnsiCompareText(const AnsiString& s1, const AnsiString& s2);

namespace VclFormat
{
AnsiString FormatC(const char* fmt, ...);

template <typename T>
auto Arg(const T& v)
{
    if constexpr (std::is_same_v<T, AnsiString> || std::is_same_v<T, std::string>)
        return v.c_str();
    else
    {
        static_assert(std::is_arithmetic_v<T> || std::is_pointer_v<T> || std::is_enum_v<T> || std::is_array_v<T>,
                      "Format takes numbers, pointers and texts only");
        return v;
    }
}
} // namespace VclFormat

// printf-style formatting into an AnsiString (conversions and flags as printf; a "%f" follows the
// C library's locale, not DecimalSeparator). AnsiString and std::string arguments are passed as
// their text, so Format("%s=%d", sName, n) works directly.
template <typename... Args>
AnsiString Format(const AnsiString& fmt, const Args&... args)
{
    return VclFormat::FormatC(fmt.c_str(), VclFormat::Arg(args)...);
}

// Files and folders. The bool functions answer false on failure and never throw.
bool FileExists(const TSystemPathArg& sFileName);      // a file (not a folder) of that name exists
bool FileExists(const TNativePath& sFileName);
bool DirectoryExists(const TSystemPathArg& sDirectory);
// Creates the folder and all missing parents; true when the folder exists afterwards.
// An empty name raises EInOutError ("Unable to create directory").
bool ForceDirectories(const TSystemPathArg& sDirectory);
AnsiString ExtractFilePath(const TSystemPathArg& sFileName); // up to and including the last separator
AnsiString ExtractFileName(const TSystemPathArg& sFileName); // after the last separator
AnsiString ExtractFileExt(const TSystemPathArg& sFileName);  // from the last '.' of the name on, "" if none
AnsiString ChangeFileExt(const TSystemPathArg& sFileName, const AnsiString& sExtension);
bool DeleteFile(const TSystemPathArg& sFileName);
// Renames a file or folder; fails, as the original does, when the new name exists already.
bool RenameFile(const TSystemPathArg& sOldName, const TSystemPathArg& sNewName);

// Days since 1899-12-30 00:00, the time of day as the fraction (0.25 is 06:00).
using TDateTime = double;

TDateTime Now(); // local time, to the millisecond

// Format letters (case does not matter): d dd day, m mm month, yy yyyy year, h hh hour,
// n nn minute, s ss second, z zzz millisecond; an m or mm that follows an h or hh gives the minute.
// Text in '...' or "..." is copied without its quotes, every other character as it stands.
// Day and month names (ddd, mmm and longer) are not supported and give the two-digit number.
AnsiString FormatDateTime(const AnsiString& sFormat, TDateTime dt);

// Years 1..9999; an invalid date raises EConvertError ("Invalid argument to date encode").
TDateTime EncodeDate(unsigned short wYear, unsigned short wMonth, unsigned short wDay);
void DecodeDate(TDateTime dt, unsigned short& wYear, unsigned short& wMonth, unsigned short& wDay);
