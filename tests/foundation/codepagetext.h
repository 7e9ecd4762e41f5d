#pragma once
// Test text in the game's code pages, made from readable UTF-8.
#include "rcodepage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// Windows-1251 bytes of UTF-8 test text.
inline std::string win(const char* utf8)
{
    std::string out;
    EXPECT_TRUE(utf8ToCp1251(utf8, out)) << utf8;
    return out;
}

// The same Windows-1251 text in DOS code page 866, found through the
// reader's own table; bytes below 0x80 stay as they are.
inline std::string toDos(const std::string& windows)
{
    std::string out;
    for (char c : windows) {
        uint8_t byte = uint8_t(c);
        for (int d = 0x80; d < 0x100 && byte >= 0x80; ++d)
            if (cp866ToCp1251(uint8_t(d)) == byte && (d < 0xB0 || d >= 0xE0)) {
                byte = uint8_t(d);
                break;
            }
        out += char(byte);
    }
    return out;
}
