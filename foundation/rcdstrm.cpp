/*
 * Counts the upper-cased Cyrillic letters in every byte that is read or written, once as
 * Windows-1251 and once as code page 866 translated to Windows-1251. isDos then picks the reading
 * whose letter frequencies lie closer to those of Russian text. Bytes pass through unchanged; with
 * no inner stream, reads and writes are only counted.
 */
#include "rcdstrm.h"

#include "rcodepage.h"

#include <cctype>
#include <cstring>

namespace {
// How often each letter А..Я occurs in 10,000 letters of Russian text.
constexpr int kReference[32] = {
    896, 197, 400, 153, 280, 856, 64, 193, 739, 94, 322, 358, 417, 662, 940, 421,
    561, 554, 611, 179, 34,  93,  87, 118, 32,  48, 2,   225, 125, 33,  63,  243,
};

// Windows-1251 lower-case letters 0xE0..0xFF map to 0xC0..0xDF, ё maps to Ё, and Latin a..z map to
// A..Z.
uint8_t winToUpper(uint8_t c)
{
    if (c >= 0xE0)
        return uint8_t(c - 0x20);
    if (c == 0xB8)
        return 0xA8;
    return (c >= 'a' && c <= 'z') ? uint8_t(c - 0x20) : c;
}

long deviation(const int32_t* letters, int32_t total)
{
    long sum = 0;
    for (int i = 0; i < 32; ++i) {
        const double d = double(letters[i]) * 10000.0 / double(total) - kReference[i];
        sum += long(d * d);
    }
    return sum;
}
}  // namespace

rCodePageStream::rCodePageStream(rStream* inner) : rPipeStream(inner, 0)
{
    // Zeroes the letter arrays, which are not initialised anywhere else.
    discardBuffer();
}

void rCodePageStream::discardBuffer()
{
    rPipeStream::discardBuffer();
    std::memset(windowsLetters_, 0, sizeof windowsLetters_);
    std::memset(dosLetters_, 0, sizeof dosLetters_);
    windowsTotal_ = 0;
    dosTotal_ = 0;
}

void rCodePageStream::count(const uint8_t* bytes, uint32_t n)
{
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t c = bytes[i];
        if (c >= 0xC0) {
            const uint8_t upper = winToUpper(c);
            if (upper >= 0xC0) {
                ++windowsLetters_[upper - 0xC0];
                ++windowsTotal_;
            }
        }
        // These are the 866 letter ranges that land on 0xC0..0xFF after translation, so after
        // upper-casing the index is always 0..31.
        if ((c >= 0x80 && c < 0xB0) || (c >= 0xE0 && c < 0xF0)) {
            const uint8_t upper = winToUpper(cp866ToCp1251(c));
            ++dosLetters_[upper - 0xC0];
            ++dosTotal_;
        }
    }
}

uint32_t rCodePageStream::readSome(void* destination, uint32_t n)
{
    const uint32_t got = pipe() ? rPipeStream::readSome(destination, n) : n;
    count(static_cast<const uint8_t*>(destination), got);
    return got;
}

bool rCodePageStream::write(const void* source, uint32_t n)
{
    if (pipe() && !rPipeStream::write(source, n))
        return false;
    count(static_cast<const uint8_t*>(source), n);
    return true;
}

bool rCodePageStream::isDos() const
{
    // When either reading has 100 letters or fewer, the larger count decides.
    if (windowsTotal_ <= 100 || dosTotal_ <= 100)
        return dosTotal_ > windowsTotal_;
    // Each deviation sums the squared differences between letters per 10,000 and kReference; the
    // smaller sum wins.
    return deviation(dosLetters_, dosTotal_) < deviation(windowsLetters_, windowsTotal_);
}
