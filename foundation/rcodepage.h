#pragma once
// Code page tables: Windows-1251 (the game's text) to and from Unicode and
// UTF-8, and DOS code page 866 to Windows-1251. No locale is involved, so the
// results are the same on every machine.
#include <cstdint>
#include <string>
#include <string_view>

// Unicode code point of a Windows-1251 byte. The one unassigned byte (0x98)
// maps to U+0098 so that every byte survives a round trip.
char32_t cp1251ToUnicode(uint8_t byte);
// Windows-1251 byte of a code point, or -1 when the code page cannot hold it.
int unicodeToCp1251(char32_t codePoint);

std::string cp1251ToUtf8(std::string_view text);
// False (and out unchanged) when the text is not valid UTF-8 or holds a
// character that Windows-1251 cannot represent; badChar then receives it.
bool utf8ToCp1251(std::string_view text, std::string& out, char32_t* badChar = nullptr);

// Windows-1251 byte for a DOS code page 866 byte. Letters map to the same
// letters; box-drawing characters map to look-alike ASCII.
uint8_t cp866ToCp1251(uint8_t byte);
