/*
 * Converts between Windows-1251 bytes and Unicode, using arithmetic for the contiguous Cyrillic
 * block and a table for 0x80..0xBF. UTF-8 is encoded and decoded by hand. Code page 866 maps to
 * Windows-1251 by fixed offsets for its letters and by tables for the rest. utf8ToCp1251 decodes
 * one sequence at a time and stops at the first character it cannot convert.
 */
#include "rcodepage.h"

namespace {
// Unicode code points of the bytes 0x80 to 0xBF; 0xC0 to 0xFF are U+0410 to U+044F.
constexpr char16_t kCp1251High[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Code page 866 bytes 0xB0 to 0xDF (box drawing) and 0xF0 to 0xFF.
constexpr uint8_t kCp866Box[48] = {
    '#', '#', '#', '|', '+', '+', '+', '+', '+', '+', '|', '+', '+', '+', '+', '+',
    '+', '+', '+', '+', '-', '+', '+', '+', '+', '+', '+', '+', '+', '-', '+', '+',
    '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '#', '#', '#', '#', '#',
};
constexpr uint8_t kCp866Tail[16] = {
    0xA8, 0xB8, 0xAA, 0xBA, 0xAF, 0xBF, 0xA1, 0xA2, 0xB0, 0x95, 0xB7, 'v', 0xB9, 0xA4, '#', 0xA0,
};

// Writes at most three bytes, which covers every code point cp1251ToUnicode returns; U+0410 gives
// 0xD0 0x90.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[i]; -1 for malformed input.
long decodeUtf8(std::string_view text, size_t& i)
{
    const uint8_t lead = uint8_t(text[i]);
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        return -1;
    }
    // A sequence cut off by the end of the text is malformed.
    if (i + extra >= text.size())
        return -1;
    for (int k = 1; k <= extra; ++k) {
        const uint8_t b = uint8_t(text[i + k]);
        if ((b & 0xC0) != 0x80)
            return -1;
        c = (c << 6) | (b & 0x3F);
    }
    // Rejects overlong forms, values past U+10FFFF and surrogates.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return -1;
    // i moves only past a valid sequence.
    i += extra + 1;
    return long(c);
}
}  // namespace

char32_t cp1251ToUnicode(uint8_t byte)
{
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return char32_t(0x0410 + (byte - 0xC0));
    return kCp1251High[byte - 0x80];
}

int unicodeToCp1251(char32_t c)
{
    if (c < 0x80)
        return int(c);
    if (c >= 0x0410 && c <= 0x044F)
        return int(0xC0 + (c - 0x0410));
    // Bytes 0x80..0xBF follow no arithmetic rule, so the table is searched linearly.
    for (int i = 0; i < 64; ++i)
        if (kCp1251High[i] == c)
            return 0x80 + i;
    return -1;
}

std::string cp1251ToUtf8(std::string_view text)
{
    std::string out;
    // Reserves two output bytes per input byte, which is all that ASCII and the Cyrillic block
    // need.
    out.reserve(text.size() * 2);
    for (char ch : text)
        appendUtf8(out, cp1251ToUnicode(uint8_t(ch)));
    return out;
}

bool utf8ToCp1251(std::string_view text, std::string& out, char32_t* badChar)
{
    // Builds into a local string so that out is left untouched on failure.
    std::string result;
    result.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const long c = decodeUtf8(text, i);
        const int byte = c < 0 ? -1 : unicodeToCp1251(char32_t(c));
        if (byte < 0) {
            if (badChar)
                *badChar = c < 0 ? char32_t(0xFFFD) : char32_t(c);
            return false;
        }
        result += char(byte);
    }
    out = std::move(result);
    return true;
}

uint8_t cp866ToCp1251(uint8_t byte)
{
    if (byte < 0x80)
        return byte;
    // The 866 letters sit at fixed offsets from their Windows-1251 bytes: 0x80 becomes 0xC0 here
    // and 0xE0 becomes 0xF0 below.
    if (byte < 0xB0)
        return uint8_t(byte + 0x40);  // А..п
    if (byte < 0xE0)
        return kCp866Box[byte - 0xB0];
    if (byte < 0xF0)
        return uint8_t(byte + 0x10);  // р..я
    return kCp866Tail[byte - 0xF0];
}
