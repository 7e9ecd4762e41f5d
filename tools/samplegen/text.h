// Windows-1251 text for the generator: the game stores every text as single
// bytes of that code page, while the sources are written in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace samplegen {

// UTF-8 to Windows-1251. Covers ASCII, the Russian alphabet with Ё/ё and a few
// punctuation marks; anything else throws std::invalid_argument.
std::string cp1251(std::string_view utf8);

// Windows-1251 to UTF-8 (for messages and listings). Bytes without a mapping
// become '?'.
std::string toUtf8(std::string_view cp1251Text);

// Swaps the letter case of every Latin and Russian letter of a Windows-1251
// text (a-z, а-я, ё and their capitals).
std::string swapCase(std::string_view cp1251Text);

// Upper-cases Latin and Russian letters the way the game's case-insensitive
// comparisons fold them.
std::string foldCase(std::string_view cp1251Text);

}  // namespace samplegen
