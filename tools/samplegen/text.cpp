/*
 * Converts text between UTF-8 and the single-byte Windows-1251 code page, and changes letter case
 * on text already in that code page. cp1251 decodes each UTF-8 sequence of one to three bytes into
 * a code point and maps it to a byte. The mapped characters are ASCII, the contiguous Cyrillic
 * block U+0410..U+044F, U+0401/U+0451 and the kExtras table. toUtf8 runs the same mapping
 * backwards and encodes each code point again as one to three UTF-8 bytes. swapCase and foldCase
 * rely on the case layout of the code page's bytes.
 */
#include "samplegen/text.h"

#include <stdexcept>

namespace samplegen {
namespace {

// One code point paired with its byte; both conversion directions search the table linearly.
struct Extra {
    char32_t code;
    unsigned char byte;
};

// The non-letter characters of code page 1251 that the generator's texts use.
constexpr Extra kExtras[] = {
    {0x00A0, 0xA0}, {0x00AB, 0xAB}, {0x00BB, 0xBB}, {0x2013, 0x96},
    {0x2014, 0x97}, {0x2116, 0xB9}, {0x2026, 0x85}, {0x00B0, 0xB0},
};

}  // namespace

std::string cp1251(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    // The index is advanced at the end of decoding by the sequence length, not in the loop header.
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        char32_t code;
        size_t len;
        if (c < 0x80) {
            code = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            code = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            code = c & 0x0F;
            len = 3;
        } else {
            // Four-byte leads and stray continuation bytes end up here, so only code points up to
            // U+FFFF are ever decoded.
            throw std::invalid_argument("cp1251: unsupported UTF-8 sequence");
        }
        if (i + len > utf8.size())
            throw std::invalid_argument("cp1251: truncated UTF-8");
        // Only the low six bits of each following byte are taken; its high bits are not looked at.
        for (size_t k = 1; k < len; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += len;

        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code >= 0x410 && code <= 0x44F) {
            out.push_back(static_cast<char>(0xC0 + (code - 0x410)));
        } else if (code == 0x401) {
            out.push_back(static_cast<char>(0xA8));
        } else if (code == 0x451) {
            out.push_back(static_cast<char>(0xB8));
        } else {
            // Any code point not covered above must be one of the table's entries or the whole
            // conversion fails.
            bool found = false;
            for (const Extra& e : kExtras) {
                if (e.code == code) {
                    out.push_back(static_cast<char>(e.byte));
                    found = true;
                    break;
                }
            }
            if (!found)
                throw std::invalid_argument("cp1251: character not in the code page");
        }
    }
    return out;
}

std::string toUtf8(std::string_view text)
{
    std::string out;
    // Each Cyrillic byte becomes two UTF-8 bytes, so twice the input size is reserved; three-byte
    // characters may still grow the string.
    out.reserve(text.size() * 2);
    auto put = [&out](char32_t code) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            // Code points from U+0800 take three bytes; nothing above U+FFFF can arrive from the
            // mappings below.
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    };
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            put(c);
        } else if (c >= 0xC0) {
            put(0x410 + (c - 0xC0));
        } else if (c == 0xA8) {
            put(0x401);
        } else if (c == 0xB8) {
            put(0x451);
        } else {
            // Bytes 0x80..0xBF that are neither A8, B8 nor in kExtras come out as '?'.
            char32_t code = U'?';
            for (const Extra& e : kExtras)
                if (e.byte == c)
                    code = e.code;
            put(code);
        }
    }
    return out;
}

std::string swapCase(std::string_view text)
{
    std::string out(text);
    for (char& ch : out) {
        unsigned char c = static_cast<unsigned char>(ch);
        // Capital and small letters differ only in bit 0x20, both for ASCII and for 0xC0..0xDF
        // against 0xE0..0xFF.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            c ^= 0x20;
        else if (c >= 0xC0)
            c ^= 0x20;
        else if (c == 0xA8)
            c = 0xB8;
        else if (c == 0xB8)
            c = 0xA8;
        ch = static_cast<char>(c);
    }
    return out;
}

std::string foldCase(std::string_view text)
{
    std::string out(text);
    for (char& ch : out) {
        unsigned char c = static_cast<unsigned char>(ch);
        // Only small letters change: a-z and 0xE0..0xFF drop 0x20 and B8 becomes A8. Capitals and
        // all other bytes pass through unchanged.
        if (c >= 'a' && c <= 'z')
            c -= 0x20;
        else if (c >= 0xE0)
            c -= 0x20;
        else if (c == 0xB8)
            c = 0xA8;
        ch = static_cast<char>(c);
    }
    return out;
}

}  // namespace samplegen
