// GeraeteAnzeige: how a device of the engineering tool is shown in one line - the one printer of
// physical addresses (area, line and device with two, two and three digits, "01.01.006"; the packed
// address 0, not resolved, prints "-.-.-" whatever the separator) and its description on one line.
#pragma once

#include <cstdint>

#include "AnsiString.h"

namespace KavConfig {

// "%02d" separator "%02ld" separator "%03ld" of the three parts.
AnsiString PhysAdrText(int nBereich, int nLinie, int nGeraet, char cTrenner = '.');
// The packed address (area in bits 15-12, line in bits 11-8, device in bits 7-0); 0 gives "-.-.-".
AnsiString PhysAdrText(std::uint16_t wAdresse, char cTrenner = '.');

// Every CR LF of the text as one blank.
AnsiString EinZeilig(const AnsiString& sText);

} // namespace KavConfig
