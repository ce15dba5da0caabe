// ZielsystemTexte: the text table of the target-system core, texts 2200 to 2264 (Windows-1252).
#pragma once

#include "AnsiString.h"

namespace KavUlvoZielsystem {

constexpr int nZsTextErster = 2200;
constexpr int nZsTextLetzter = 2264;

// The text of number n; "" for a number outside the table.
const AnsiString& ZsText(int n);

} // namespace KavUlvoZielsystem
