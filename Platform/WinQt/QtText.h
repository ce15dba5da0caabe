// QtText: the one place where the system's Windows-1252 text meets Qt's strings.
#pragma once

#include "AnsiString.h"

#include <QString>

namespace WinQt {

inline QString ZuQt(const AnsiString& s) { return QString::fromStdString(AnsiToUtf8(s)); }
inline AnsiString VonQt(const QString& s) { return Utf8ToAnsi(s.toStdString()); }

} // namespace WinQt
