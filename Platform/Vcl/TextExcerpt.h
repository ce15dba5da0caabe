// TextExcerpt: a piece of outside text (a line of a file that could not be read) as an error
// message quotes it: short, and readable whatever the file held.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The first characters of s, every byte that is no printable ASCII written as \xNN, and "..." after
// them when s goes on: at most nMax characters before the "...", so that a damaged (binary or huge)
// file gives a short message.
std::string TextExcerpt(std::string_view s, std::size_t nMax = 48);
